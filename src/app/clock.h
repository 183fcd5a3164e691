#pragma once

#include "platform/types.h"

// The clock in the main window's title, rewritten at every tick of the
// clock timer (WM_TIMER) and left out while the window is minimised.
void UpdateClockTitle(HWND window);
LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam);
