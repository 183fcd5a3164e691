#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// One row of what a window paints itself, as a screen reader reads it.
struct AccessibleRow {
    int key = 0;       // stays with the same thing (a record) as the rows scroll
    std::string text;  // stored text, as shown
    int top = 0;       // client-area pixels
    int height = 0;
    bool selected = false;
};

using AccessibleRows = std::function<std::vector<AccessibleRow>()>;

// The client area of `window` is a list to the screen reader: `rows` gives
// the rows on the screen, top first; the top row has the keyboard.
void SetAccessibleRows(HWND window, AccessibleRows rows);
// Tells the screen reader that the rows have moved or their selection changed.
void NotifyAccessibleRows(HWND window);
