#pragma once

#include <ctime>

#include "platform/types.h"

// Starts (or restarts) timer `id` of a window. Without a callback the window
// gets WM_TIMER messages; with one, the callback is called. 0 on failure.
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC callback);
bool KillTimer(HWND window, UINT id);
// Interval of a running timer and whether it has a callback (for tests).
bool TimerInfo(HWND window, UINT id, UINT& milliseconds, bool& hasCallback);

// The local time, or the clock a test has set.
std::tm LocalTime();
