#pragma once

#include "platform/types.h"

struct TransactionSession;

// What the Add/Change/Delete dialog is handed: the session it edits, and
// the command 210, 220 or 230.
struct EditCommandParam {
    TransactionSession* session = nullptr;
    int command = 0;
};

// The Add/Change/Delete dialog, handed an EditCommandParam. OK queues the transactions and ends
// with 1; Cancel ends with 0.
BOOL ACDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum : int {
    IDS_ACD_CAPTION = 32,
    IDS_ACD_BAD_CODE = 33,
    IDS_ACD_NO_MEMORY = 34,
    // A format with the catalog's name and the records it would hold.
    IDS_ACD_CATALOG_FULL = 1035,
};
