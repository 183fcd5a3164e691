#pragma once

#include "platform/types.h"
#include "resources/stringids.h"

// The update dialog: OK runs the pass and ends with 1 after a complete
// one; Cancel or a failure end it with 0, the transactions still pending.
BOOL UPDATEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The review dialog: withdraws the selected transactions.
BOOL REVIEWDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
