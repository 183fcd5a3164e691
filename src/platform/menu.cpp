#include "platform/menu.h"

#include <QAction>
#include <QMenuBar>
#include <map>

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

void DrawMenuBar(HWND window) {
    if (!IsWindow(window)) return;
    for (QMenuBar* bar : window->menuRows) bar->update();
}
