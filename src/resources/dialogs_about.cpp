#include <string>
#include <vector>

#include "resources/dialogs.h"

// The About and author boxes, and the three system information boxes.

namespace {

using C = ControlTemplate::Class;

ControlTemplate Ok(int x, int y) {
    return {C::Button, "OK", 1, x, y, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_};
}

// Labels with their values beside them, one row each.
DialogTemplate InfoBox(const char* name, const char* caption,
                       const std::vector<std::pair<const char*, int>>& rows, int valueWidth = 92) {
    DialogTemplate d{name, caption, 128 + valueWidth, 0, {}};
    int y = 8;
    for (const auto& [label, id] : rows) {
        d.controls.push_back({C::Static, label, -1, 8, y, 110, 9, SS_LEFT});
        d.controls.push_back({C::Static, "", id, 120, y, valueWidth, 9, SS_LEFT});
        y += 12;
    }
    d.controls.push_back(Ok((d.cx - 48) / 2, y + 6));
    d.cy = y + 28;
    return d;
}

}  // namespace

const std::vector<DialogTemplate>& AboutDialogTemplates() {
    static const std::vector<DialogTemplate> templates = {
        {"AboutBox",
         "",
         200,
         118,
         {
             {C::Static, "", 410, 0, 4, 200, 40, SS_CENTER},
             {C::Static, "Videocassette", -1, 8, 50, 20, 20, SS_ICON},
             {C::Static, "Program for Catloging Videocassettes", -1, 30, 52, 162, 9, SS_CENTER},
             {C::Static, "Version 7.2.1", -1, 30, 64, 162, 9, SS_CENTER},
             {C::Static, "Your films on tape and on the shelf, in order", -1, 10, 78, 180, 9, SS_CENTER},
             Ok(76, 96),
         }},
        {"AuthorBox",
         "",
         300,
         192,
         {
             {C::Static, "", 410, 0, 4, 300, 112, SS_CENTER},
             {C::Static, "Lumitape is made by the Lumitape team.", -1, 10, 120, 280, 9, SS_CENTER},
             {C::Static, "Questions, ideas and reports of trouble are welcome:", -1, 10, 132, 280, 9, SS_CENTER},
             {C::Static, "write to the team through the project's issue tracker.", -1, 10, 144, 280, 9, SS_CENTER},
             {C::Static, "Thank you for keeping your catalog with Lumitape.", -1, 10, 156, 280, 9, SS_CENTER},
             Ok(126, 172),
         }},
        InfoBox("MemoryBox", "System Information - Memory",
                {{"Free Global Memory", 226},
                 {"Largest Global Block", 228},
                 {"Free Local Memory", 227},
                 {"Largest Local Block", 229},
                 {"CPU", 230},
                 {"Math Coprocessor", 231},
                 {"Windows Mode", 232},
                 {"Protected Mode", 233},
                 {"EMS Frame", 234}},
                // Room for the processor's full name, some forty
                // characters.
                170),
        InfoBox("DisplayBox", "System Information - Display",
                {{"Width in millimeters:", 240},
                 {"Height in millimeters:", 241},
                 {"Width in pixels:", 242},
                 {"Height in raster lines:", 243},
                 {"Horizontal pixels per inch:", 244},
                 {"Vertical pixels per inch:", 245},
                 {"Number of device colors:", 246},
                 {"Number of color planes:", 247},
                 {"Color bits per pixel:", 248}}),
        InfoBox("ClientAreaBox", "Client Area Logical Coordinates",
                {{"Left x-coordinate:", 251},
                 {"Top y-coordinate:", 250},
                 {"Right x-coordinate:", 252},
                 {"Bottom y-coordinate:", 253}}),
    };
    return templates;
}
