#pragma once

#include "platform/types.h"
#include "resources/stringids.h"

// The Add/Change/Delete dialog; its parameter is the command 210, 220 or
// 230. OK queues the transactions and ends with 1; Cancel ends with 0.
BOOL ACDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
