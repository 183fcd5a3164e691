#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// A window's menu is addressed through its window.
using HMENU = HWND;

HMENU GetMenu(HWND window);
// Replaces the text of the item with command `id`; false when there is none.
// A status text of the menu bar (a label with an id) without text shows
// nothing.
bool ModifyMenu(HMENU menu, UINT id, UINT flags, UINT newId, std::string_view text);
// The text of the item with command `id`, as stored.
std::string GetMenuString(HMENU menu, UINT id);
void DrawMenuBar(HWND window);
// Grays the item with command `id` (MF_GRAYED) or enables it (MF_ENABLED).
// A grayed item cannot be chosen, and the accelerator of its command does
// nothing. Returns the item's previous state, or -1 when there is none.
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
// MF_GRAYED or MF_ENABLED for the item with command `id`, -1 without one.
int GetMenuState(HMENU menu, UINT id);
