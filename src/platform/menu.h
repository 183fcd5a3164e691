#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// A window's menu is addressed through its window.
using HMENU = HWND;

HMENU GetMenu(HWND window);
// Replaces the text of the item with command `id`; false when there is none.
bool ModifyMenu(HMENU menu, UINT id, UINT flags, UINT newId, std::string_view text);
// The text of the item with command `id`, as stored.
std::string GetMenuString(HMENU menu, UINT id);
void DrawMenuBar(HWND window);
