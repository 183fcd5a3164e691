#pragma once

#include <string>

#include "platform/types.h"

inline constexpr char kMainClassName[] = "LumiWClass";

// String ids of the main window's group (those that other parts report with
// too are in platform/errorbox.h).
enum : int {
    IDS_NO_MEMORY = 2,
    IDS_BAD_DATA_FILE = 4,
    IDS_BAD_DEMO_FILE = 5,
    IDS_BAD_FORMAT = 6,
    IDS_NO_SELECTION = 8,
    IDS_BAD_EDIT_CODE = 9,
    IDS_NO_SEARCH_FILE = 11,
    IDS_SORT_ERROR = 12,
    IDS_NO_DESCLISTS = 13,
    IDS_PENDING_AT_EXIT = 14,
};

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class (first instance only), creates and shows the main
// window, sets up help and returns it; null on failure.
HWND CreateMainWindow(bool firstInstance, int showState);

// The entry point: creates the window and runs the loop; the exit code.
int WinMain(bool firstInstance, int showState);

// The help file where the program finds the files it ships with (beside it
// in a build tree, in share/lumitape once installed): that folder (with its
// last separator) and "lumiwin.hlp", or "?" in place of the name when the
// folder takes more than 115 characters.
std::string HelpPathFor(const std::string& modulePath);

// Writes a number into a status item of the menu bar and redraws it.
void SetStatusCount(HWND window, int item, int count);
