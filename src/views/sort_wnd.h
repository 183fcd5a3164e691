#pragma once

#include <string>

#include "platform/types.h"

// The cassette range of label printing, widened by every location sort.
extern char RangeStart[5];
extern char RangeEnd[5];

// Sorts `input` by `key` into a temporary file whose full name goes to
// SortFileName; the counters show in `dialog`, which owns the messages.
// 1 on success, 0 after a reported failure.
int SortFile(const std::string& input, char key, HWND dialog);

// The main window's sorted views: year order (view kind 312) and location
// order (313), with the progress shown in `dialog`. After a failed sort the
// view shows the catalog (311).
void ShowSortedView(HWND window, char key, HWND dialog);

// The Whole Catalog dialog.
BOOL WHOLECATDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum : int {
    IDC_SORT_RECORDS_IN = 300,
    IDC_SORT_RECORDS_OUT = 301,
    IDC_SORT_MERGE_COUNT = 302,
    IDC_SORT_TEMP_FILES = 304,
    IDS_SORT_ERROR = 12,
};
