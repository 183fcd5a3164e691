#pragma once

#include <string>
#include <vector>

// Dialog templates: caption, size and controls in dialog units (a quarter
// of the average character width across, an eighth of the line height
// down).

enum : unsigned {
    // Buttons.
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_TYPEMASK = 0xF,
    // Static texts.
    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_ICON = 0x3,
    SS_TYPEMASK = 0xF,
    // The text takes the '&' prefix: "&&" shows one ampersand, a single '&'
    // only marks the letter after it. The control's text keeps both.
    SS_PREFIX = 0x100,
    // Edits.
    ES_LEFT = 0x0,
    ES_MULTILINE = 0x4,
    ES_UPPERCASE = 0x8,
    ES_AUTOVSCROLL = 0x40,
    ES_AUTOHSCROLL = 0x80,
    ES_FIXEDFONT = 0x1000,  // the fixed-pitch font of the system
    // List boxes.
    LBS_NOTIFY = 0x1,
    LBS_SORT = 0x2,
    LBS_MULTIPLESEL = 0x8,
    LBS_USETABSTOPS = 0x80,
    LBS_EXTENDEDSEL = 0x800,
    // Every control.
    WS_TABSTOP_ = 0x00010000,
    WS_GROUP_ = 0x00020000,
    WS_BORDER_ = 0x00800000,
    WS_VSCROLL_ = 0x00200000,
    WS_HSCROLL_ = 0x00100000,
    WS_DISABLED_ = 0x08000000,
    // Edits, statics and list boxes: the texts are file names, bytes to the
    // program and UTF-8 on the screen, rather than stored text.
    TEXT_FILENAMES = 0x00002000,
};

struct ControlTemplate {
    enum class Class { Button, Edit, Static, ListBox };
    Class cls;
    std::string text;  // for SS_ICON, the icon's name
    int id;
    int x, y, cx, cy;
    unsigned style;
};

struct DialogTemplate {
    std::string name;
    std::string caption;
    int cx, cy;
    std::vector<ControlTemplate> controls;
};

// Null when there is no template of that name.
const DialogTemplate* FindDialogTemplate(const char* name);
// For the program's own templates defined in other files.
void AddDialogTemplate(const DialogTemplate* dialog);
// Every template known, the program's own first.
const std::vector<const DialogTemplate*>& AllDialogTemplates();
