/*
 * Plain values without methods: numbers start at zero, handles at null and the title empty, while
 * the format starts at 700, so a new state holds no measured size, menu or cursor until other code
 * stores one.
 */
#pragma once

#include <string>

#include "platform/menu.h"
#include "platform/window.h"

// The main window's view: metrics, scroll state and display format.
struct ViewState {
    int minimized = 0;
    int recordSelected = 0;
    int capitalWidth = 0;
    int averageCharWidth = 0;
    int clientWidth = 0;
    int lineHeight = 0;
    int clientHeight = 0;
    HCURSOR waitCursor = nullptr;
    HMENU menu = nullptr;
    HCURSOR savedCursor = nullptr;
    int horzStep = 0;
    int horzMax = 0;
    int horzPos = 0;
    int visibleLines = 0;
    int lineWidth = 0;
    int clickY = 0;
    int clickRow = 0;
    int vertStep = 0;
    int vertPos = 0;
    int vertMax = 0;
    std::string title;
    int format = 700;
};
