#pragma once

#include <string>
#include <vector>

// Menu resources: pop-ups, command items, separators, static labels and the
// break that starts a new row of the menu bar.
struct MenuNode {
    enum class Kind { Popup, Command, Separator, Static, RowBreak };
    Kind kind = Kind::Command;
    int id = -1;
    std::string text;
    std::vector<MenuNode> children;
};

struct MenuResource {
    const char* name;
    std::vector<MenuNode> bar;
};

// Null when there is no menu of that name.
const MenuResource* FindMenuResource(const char* name);

// Accelerators: a control character (Ctrl+letter) or a virtual key, with or
// without Shift, giving a command.
struct Accelerator {
    enum class Type { Char, VirtKey };
    Type type;
    unsigned key;  // control character 1-26, or a virtual key
    bool shift;
    int command;
};

struct AcceleratorTable {
    const char* name;
    std::vector<Accelerator> keys;
};

const AcceleratorTable* FindAcceleratorTable(const char* name);
