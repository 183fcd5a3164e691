#pragma once

#include <Qt>

#include "platform/types.h"

struct AcceleratorTable;

// Our virtual key of a Qt key, or 0 for keys the program never asks about.
UINT VirtualKeyOf(int qtKey);
// The Qt key of one of our virtual keys.
int QtKeyOf(UINT vk);

// The state of the modifier keys with the key message being handled.
void SetKeyModifiers(Qt::KeyboardModifiers mods);
// True while the key is down (Shift and Control, and F1 in menus).
bool IsKeyDown(UINT vk);
void SetKeyDown(UINT vk, bool down);

// The command of an accelerator that matches the key, or -1.
int MatchAccelerator(const AcceleratorTable& table, int qtKey, Qt::KeyboardModifiers mods);
// Makes a table the one the main loop translates.
void LoadAccelerators(const char* name);
