#pragma once

#include "platform/types.h"

// The main window's command table: WM_COMMAND from the menu, the
// accelerators and the dialogs.
LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam);
// Exit: asks first when transactions are pending; also the window's close.
void LeaveProgram(HWND window);
// The current catalog has just become this window's: its loans are read,
// its journal is kept from now on, and edits one left behind are offered
// back and, taken, shown in Review.
void TakeBackJournal(HWND window);
// The journal's part of it alone.
void OfferJournal(HWND window);
// The desktop's session is ending: asks about pending edits as Exit does;
// false keeps the session (and the program) going.
bool QueryEndSession(HWND window);
// Makes the catalog chosen by New or Open the current one (UM_FILECHANGE).
void FileChange(HWND window);
