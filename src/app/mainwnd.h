#pragma once

#include <memory>
#include <string>

#include "app/mainstrings.h"
#include "platform/types.h"

struct Session;

inline constexpr char kMainClassName[] = "LumiWClass";

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class (first instance only), creates and shows the main
// window, which owns `session` (a new one when none is given), sets up
// help and returns it; null on failure.
HWND CreateMainWindow(bool firstInstance, int showState,
                      std::shared_ptr<Session> session = nullptr);

// The entry point: creates the window, which owns `session`, and runs the
// loop; the exit code.
int WinMain(bool firstInstance, int showState, std::shared_ptr<Session> session = nullptr);

// The help file where the program finds the files it ships with (beside it
// in a build tree, in share/lumitape once installed): that folder (with its
// last separator) and "lumiwin.hlp", or "?" in place of the name when the
// folder takes more than 115 characters.
std::string HelpPathFor(const std::string& modulePath);
