#pragma once

#include "platform/types.h"

// Writes a number into a status item of the menu bar and redraws it.
void SetStatusCount(HWND window, int item, int count);
