#pragma once

#include "platform/types.h"

// A run for a screenshot, as where there is no display: LUMITAPE_SCREENSHOT
// names the PNG file the main window's picture goes to, and with
// LUMITAPE_SCREENSHOT_EXIT set the program leaves once it is saved.

// In a screenshot run, installs dialogs that end themselves with OK soon
// after they open: nobody is there to close the boxes the run meets.
void InstallScreenshotDialogsFromEnvironment();

// In a screenshot run, the main window is saved once it has been shown and
// has settled; the program may then leave.
void ScheduleScreenshotFromEnvironment(HWND window);
