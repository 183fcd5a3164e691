#include "platform/menu.h"

#include <QAction>
#include <map>

#include "platform/accessible_p.h"
#include "platform/cp1252.h"
#include "platform/window.h"
#include "platform/window_p.h"

HMENU GetMenu(HWND window) {
    return IsWindow(window) && !window->menuItems.empty() ? window : nullptr;
}

bool ModifyMenu(HMENU menu, UINT id, UINT, UINT newId, std::string_view text) {
    if (!IsWindow(menu)) return false;
    auto it = menu->menuItems.find(static_cast<int>(id));
    if (it == menu->menuItems.end()) return false;
    QAction* action = it->second;
    // Status texts are data, not mnemonics: '&' in a title shows as itself.
    QString shown = FromCp1252(text);
    if (id >= 602 && id <= 604) shown.replace("&", "&&");
    action->setText(shown);
    // A status text without text is not there at all.
    bool status = action->property(kStatusTextProperty).toBool();
    if (status) action->setVisible(!text.empty());
    if (status || (id >= 602 && id <= 604)) platform_internal::AnnounceActionText(action);
    menu->menuTexts[static_cast<int>(newId)] = std::string(text);
    if (newId != id) {
        menu->menuItems.erase(it);
        menu->menuItems[static_cast<int>(newId)] = action;
    }
    return true;
}

std::string GetMenuString(HMENU menu, UINT id) {
    if (!IsWindow(menu)) return {};
    auto it = menu->menuItems.find(static_cast<int>(id));
    if (it == menu->menuItems.end()) return {};
    auto stored = menu->menuTexts.find(static_cast<int>(id));
    if (stored != menu->menuTexts.end()) return stored->second;
    return ToCp1252(it->second->text());
}

void DrawMenuBar(HWND) {
    // Qt's menu bar repaints itself whenever an item's text, state or
    // visibility changes, so nothing is left to draw here; repainting every
    // row again for a text set to what it was cost each command that clears
    // the selection a whole menu bar's paint.
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    int was = GetMenuState(menu, id);
    if (was < 0) return -1;
    menu->menuItems[static_cast<int>(id)]->setEnabled((flags & MF_GRAYED) == 0);
    return was;
}

int GetMenuState(HMENU menu, UINT id) {
    if (!IsWindow(menu)) return -1;
    auto it = menu->menuItems.find(static_cast<int>(id));
    if (it == menu->menuItems.end()) return -1;
    return it->second->isEnabled() ? MF_ENABLED : MF_GRAYED;
}
