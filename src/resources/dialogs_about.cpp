/*
 * Builds the constant layouts of five dialog boxes and hands them out as one table through
 * AboutDialogTemplates. Two are written out control by control; the other three go through
 * InfoBox, which stacks label and value rows and works out the box size from their number.
 * Controls with the id -1 are fixed text or icons, while the value fields start empty and carry an
 * id of their own by which they can be filled.
 */
#include <string>
#include <vector>

#include "resources/dialogs.h"
#include "resources/ids_about.h"

// The About and author boxes, and the three system information boxes.

namespace {

using C = ControlTemplate::Class;

// The caller gives the top left corner. To centre the button, x has to be half of what the box
// width leaves beside its 48 units: 76 in the 200-wide box, 126 in the 300-wide one.
ControlTemplate Ok(int x, int y) {
    return {C::Button, "OK", IDOK, x, y, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_};
}

// Labels with their values beside them, one row each.
DialogTemplate InfoBox(const char* name, const char* caption,
                       const std::vector<std::pair<const char*, int>>& rows, int valueWidth = 92) {
    // The value column starts at 120, so 128 + valueWidth leaves a margin of 8 on the right: 220
    // in all by default, 298 for the memory box's 170. The height stays 0 until the rows are laid
    // out.
    DialogTemplate d{name, caption, 128 + valueWidth, 0, {}};
    int y = 8;
    for (const auto& [label, id] : rows) {
        d.controls.push_back({C::Static, label, -1, 8, y, 110, 9, SS_LEFT});
        d.controls.push_back({C::Static, "", id, 120, y, valueWidth, 9, SS_LEFT});
        y += 12;
    }
    // After n rows y is 8 + 12n. The four rows of ClientAreaBox give y = 56, so the button lands
    // at 86, 62 and the height becomes 84, which leaves 8 under the button.
    d.controls.push_back(Ok((d.cx - 48) / 2, y + 6));
    d.cy = y + 28;
    return d;
}

}  // namespace

// The first call fills the table and later calls return the same one, so the reference stays good
// until statics are destroyed at exit.
const std::vector<DialogTemplate>& AboutDialogTemplates() {
    // Program-wide: a constant table, built once as the program starts (its vectors cannot be made
    // at compile time).
    static const std::vector<DialogTemplate> templates = {
        {"AboutBox",
         "",
         200,
         118,
         {
             {C::Static, "", IDC_BITMAP_PLACE, 0, 4, 200, 40, SS_CENTER},
             {C::Static, "Videocassette", -1, 8, 50, 20, 20, SS_ICON},
             {C::Static, "Program for Catloging Videocassettes", -1, 30, 52, 162, 9, SS_CENTER},
             {C::Static, "Version 7.2.1", -1, 30, 64, 162, 9, SS_CENTER},
             {C::Static, "Your films on tape and on the shelf, in order", -1, 10, 78, 180, 9,
              SS_CENTER},
             Ok(76, 96),
         }},
        {"AuthorBox",
         "",
         300,
         192,
         {
             {C::Static, "", IDC_BITMAP_PLACE, 0, 4, 300, 112, SS_CENTER},
             {C::Static, "Lumitape is made by the Lumitape team.", -1, 10, 120, 280, 9, SS_CENTER},
             {C::Static, "Questions, ideas and reports of trouble are welcome:", -1, 10, 132, 280,
              9, SS_CENTER},
             {C::Static, "write to the team through the project's issue tracker.", -1, 10, 144, 280,
              9, SS_CENTER},
             {C::Static, "Thank you for keeping your catalog with Lumitape.", -1, 10, 156, 280, 9,
              SS_CENTER},
             Ok(126, 172),
         }},
        InfoBox("MemoryBox", "System Information - Memory",
                {{"Free Global Memory", IDC_MEM_FREE_GLOBAL},
                 {"Largest Global Block", IDC_MEM_LARGEST_GLOBAL},
                 {"Free Local Memory", IDC_MEM_FREE_LOCAL},
                 {"Largest Local Block", IDC_MEM_LARGEST_LOCAL},
                 {"CPU", IDC_MEM_CPU},
                 {"Math Coprocessor", IDC_MEM_COPROCESSOR},
                 {"Windows Mode", IDC_MEM_WINDOWS_MODE},
                 {"Protected Mode", IDC_MEM_PROTECTED_MODE},
                 {"EMS Frame", IDC_MEM_EMS_FRAME}},
                // Room for the processor's full name, some forty
                // characters.
                170),
        InfoBox("DisplayBox", "System Information - Display",
                {{"Width in millimeters:", IDC_DISP_WIDTH_MM},
                 {"Height in millimeters:", IDC_DISP_HEIGHT_MM},
                 {"Width in pixels:", IDC_DISP_WIDTH_PIXELS},
                 {"Height in raster lines:", IDC_DISP_HEIGHT_LINES},
                 {"Horizontal pixels per inch:", IDC_DISP_PIXELS_PER_INCH_X},
                 {"Vertical pixels per inch:", IDC_DISP_PIXELS_PER_INCH_Y},
                 {"Number of device colors:", IDC_DISP_COLORS},
                 {"Number of color planes:", IDC_DISP_PLANES},
                 {"Color bits per pixel:", IDC_DISP_BITS_PER_PIXEL}}),
        InfoBox("ClientAreaBox", "Client Area Logical Coordinates",
                {{"Left x-coordinate:", IDC_CLIENT_LEFT},
                 {"Top y-coordinate:", IDC_CLIENT_TOP},
                 {"Right x-coordinate:", IDC_CLIENT_RIGHT},
                 {"Bottom y-coordinate:", IDC_CLIENT_BOTTOM}}),
    };
    return templates;
}
