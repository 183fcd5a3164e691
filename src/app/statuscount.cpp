/*
 * Turns a count into decimal text that replaces a menu item's label.
 */
#include "app/statuscount.h"

#include <cstdio>

#include "platform/menu.h"
#include "platform/window.h"

void SetStatusCount(HWND window, int item, int count) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    // The item keeps its id, so the next call can find it again.
    ModifyMenu(GetMenu(window), static_cast<UINT>(item), MF_BYCOMMAND | MF_STRING,
               static_cast<UINT>(item), text);
    DrawMenuBar(window);
}
