#pragma once

#include "platform/types.h"

// The Add/Change/Delete dialog; its parameter is the command 210, 220 or
// 230. OK queues the transactions and ends with 1; Cancel ends with 0.
BOOL ACDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum : int {
    IDS_ACD_CAPTION = 32,
    IDS_ACD_BAD_CODE = 33,
    IDS_ACD_NO_MEMORY = 34,
    // A format with the catalog's name and the records it would hold.
    IDS_ACD_CATALOG_FULL = 1035,
};
