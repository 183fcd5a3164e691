#pragma once

#include "descriptions/desclists.h"
#include "platform/types.h"

// What the Customize Descriptions dialog is handed: the lists it rebuilds
// once a set is written, and the command 401-407 of the list it edits.
struct CustomizeParam {
    DescLists* lists = nullptr;
    DescFileIdentities* built = nullptr;
    int command = 0;
};

// The Customize Descriptions dialog, handed a CustomizeParam. Ends with 1 after the set was written
// or deleted (and the lists rebuilt), 0 on Cancel.
BOOL CUSTOMIZEDESCSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
