#pragma once

#include "platform/types.h"

// The help context of a command, or 0 when it has none.
int HelpContextOfCommand(int command);
// The help context of a non-client hit-test code, or 0.
int HelpContextOfHitTest(int hitTest);

// Opens help at a context and leaves help mode.
void ShowHelpContext(HWND window, int context);

// The main window's messages that context help takes part in. Each returns
// true when it handled the message, with its result in `result`.
bool HelpKeyDown(HWND window, UINT key, LRESULT& result, WPARAM wParam, LPARAM lParam);
// A command chosen in help mode: help on it instead of running it.
void HelpOnCommand(HWND window, int command);
LRESULT HelpSetCursor(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT HelpInitMenu(HWND window);
LRESULT HelpEnterIdle(HWND window, WPARAM wParam, LPARAM lParam);
LRESULT HelpNcLButtonDown(HWND window, WPARAM wParam, LPARAM lParam);
