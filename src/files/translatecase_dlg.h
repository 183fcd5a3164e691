#pragma once

#include "platform/types.h"

// The case translation dialog: OK rewrites the catalog with the chosen
// styles and ends with 1 once the new catalog is in place; after a failure
// it stays open. Cancel ends it with 0.
BOOL TRANSLATECASEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
