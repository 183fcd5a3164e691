#pragma once

#include <string>

#include "platform/types.h"

struct Session;

// The catalog view of the main window's client area.
// Offers the records on the screen to the screen reader.
void ViewExpose(HWND window);
void ViewSize(HWND window, int width, int height);
void ViewPaint(HWND window);
void ViewVScroll(HWND window, UINT code, int thumb);
void ViewHScroll(HWND window, UINT code, int thumb);
// Keys of the view; false for a key it leaves to the default procedure.
bool ViewKeyDown(HWND window, UINT key);
void ViewSelect(HWND window, int y);
void ViewShowRecord(HWND window, int y);
// Loads the catalog itself, in its own order, from its first record, and
// shows its record count in the menu bar.
void ViewShowCatalog(HWND window);
// Reloads the window of records at its current first record.
void ViewRefill(HWND window);
// Loads the first records of `path`, which holds `totalRecords`, into the
// window of records and makes it the displayed file; false when it cannot
// be opened, and the view is left as it was.
bool ViewLoadFileStart(Session& session, const std::string& path, int totalRecords);
// Shows the view from its first record, repainted at once, with no record
// selected.
void ViewShowFromTop(HWND window);
// The main window's sorted views: year order (view kind 312) and location
// order (313), with the progress shown in `dialog`. After a failed sort the
// view shows the catalog (311).
void ShowSortedView(HWND window, char key, HWND dialog);
// The main window's UM_SEARCH: searches the current catalog and shows the
// result; when nothing matched it says so and the view stays.
void ShowSearchResult(HWND window, HWND dialog);

// Find Duplicates: the catalog's titles that share their title and year
// become the view; when there are none it says so and the view stays.
void ShowDuplicates(HWND window);

// View > Loans: the titles on lent cassettes become the view, overdue
// first; with none it says so (unless `again`, made again after a return)
// and the view shows the catalog if it showed the loans.
void ShowLoans(HWND window, bool again);

// The Show Record dialog.
BOOL SHOWRECORDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
