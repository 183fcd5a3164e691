#pragma once

#include <string>

#include "platform/types.h"

// The Search dialog: its keys are built in EditRecord, which the caller
// blanks first. OK runs the search through the main window (UM_SEARCH)
// and ends with 1; Cancel ends with 0.
BOOL SEARCHDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The search pass: the records of `catalog` that match the keys in
// EditRecord go to `result`, with the counters shown in `dialog`, which
// owns the messages of its failures. The number of matches, or -1 after a
// failure of the pass.
int MwpSearchFile(const std::string& result, const std::string& catalog, HWND dialog);

// The main window's UM_SEARCH: searches the current catalog and shows the
// result; when nothing matched it says so and the view stays.
void ShowSearchResult(HWND window, HWND dialog);

enum : int {
    IDC_SEARCH_RECORDS_IN = 300,
    IDC_SEARCH_RECORDS_OUT = 301,
    IDS_NO_SEARCH_FILE = 11,
};
