#pragma once

#include "platform/types.h"

// The case translation dialog: OK rewrites the catalog with the chosen
// styles and ends with 1 once the new catalog is in place; after a failure
// it stays open. Cancel ends it with 0.
BOOL TRANSLATECASEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum : int {
    IDC_TC_COUNT = 401,
    IDC_TC_NAMES_KEEP = 420,
    IDC_TC_NAMES_NORMAL = 421,
    IDC_TC_NAMES_UPPER = 422,
    IDC_TC_TITLES_KEEP = 423,
    IDC_TC_TITLES_NORMAL = 424,
    IDC_TC_TITLES_UPPER = 425,
};
