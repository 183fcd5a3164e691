/*
 * Translates between Qt keys and virtual keys by scanning one table, and answers key-state queries
 * from two stores that callers must keep current: the modifier flags and a set of held keys.
 */
#include "platform/keys.h"

#include <QGuiApplication>
#include <set>

namespace {

struct KeyPair {
    int qt;
    UINT vk;
};

// Order matters for VK_RETURN, listed twice: both Qt keys map to it, but the reverse lookup stops
// at the first row and gives Key_Return, never Key_Enter.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},     {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},       {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_F1, VK_F1},       {Qt::Key_F6, VK_F6},
    {Qt::Key_F7, VK_F7},          {Qt::Key_F8, VK_F8},       {Qt::Key_F9, VK_F9},
};

// Program-wide: the window system's keyboard state.
Qt::KeyboardModifiers g_mods;
std::set<UINT> g_down;

}  // namespace

UINT VirtualKeyOf(int qtKey) {
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

int QtKeyOf(UINT vk) {
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

void SetKeyModifiers(Qt::KeyboardModifiers mods) { g_mods = mods; }

bool IsKeyDown(UINT vk) {
    // Shift and Control follow the last SetKeyModifiers call; a SetKeyDown for either is stored
    // but not consulted here.
    if (vk == VK_SHIFT) return (g_mods & Qt::ShiftModifier) != 0;
    if (vk == VK_CONTROL) return (g_mods & Qt::ControlModifier) != 0;
    return g_down.count(vk) != 0;
}

void SetKeyDown(UINT vk, bool down) {
    // Repeated presses keep a single entry, so one release clears the key.
    if (down)
        g_down.insert(vk);
    else
        g_down.erase(vk);
}
