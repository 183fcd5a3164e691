#pragma once

#include "platform/types.h"

// The About and author boxes, with the bitmap they draw a second after
// opening, and the memory, display and client area boxes.
BOOL ABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AUTHORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MEMORYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DISPLAYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CLIENTAREADLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Commands 510 and 530: the box runs with the clock timer ticking into it
// once a second, and the clock is set going again afterwards.
void ShowBitmapBox(HWND window, int command);
