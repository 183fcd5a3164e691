#pragma once

#include "platform/types.h"

// The Customize Descriptions dialog, opened with the command 401-407 of the
// list it edits as its parameter. Ends with 1 after the set was written or
// deleted (and the lists rebuilt), 0 on Cancel.
BOOL CUSTOMIZEDESCSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
