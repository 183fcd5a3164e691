#pragma once

#include <string>

#include "platform/types.h"

// The help engine: HELP_INDEX, HELP_CONTEXT (a context number) and
// HELP_QUIT on a help file. The file name "WINHELP.HLP" stands for the help
// window's own page on how to use help. Returns false when the request
// cannot be met: a file that cannot be read or parsed, or a context without
// a topic, is reported in a message box first.
bool WinHelp(HWND window, const char* helpFile, UINT command, unsigned long data);

// The help file whose topics F1 opens in the program's dialogs.
void SetHelpFileOfDialogs(const std::string& path);
const std::string& HelpFileOfDialogs();

// What the help window shows. Under the test driver no window appears, but
// these answer as if it had.
bool HelpWindowOpen();
int HelpShownContext();        // -1 while the window is closed
std::string HelpShownTitle();  // empty while the window is closed
