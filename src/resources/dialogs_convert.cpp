/*
 * Holds the three boxes of a file conversion in one table, which ConvertDialogTemplates builds on
 * its first call and then returns by reference. The two file boxes use the same ids for the name,
 * its label and the folder, so code that fills those fields can serve both; just the old file's
 * box adds a list to pick from. The last box shows both files as static text under ids of its own,
 * with a record count that starts at 0.
 */
#include "resources/dialogs.h"
#include "resources/ids_convert.h"

namespace {

using C = ControlTemplate::Class;
// Shared by the name fields of both file boxes. ES_AUTOHSCROLL lets a name longer than the
// 204-unit field scroll, and TEXT_FILENAMES is also set on the other controls here that show files
// or folders, so a new one should carry it too.
constexpr unsigned kEdit = WS_TABSTOP_ | WS_BORDER_ | ES_AUTOHSCROLL | WS_GROUP_ | TEXT_FILENAMES;

}  // namespace

// Converting an old catalog: the old file, the new file, then the box that
// shows both and runs the conversion.
const std::vector<DialogTemplate>& ConvertDialogTemplates() {
    // Program-wide: a constant table, built once as the program starts (its vectors cannot be made
    // at compile time).
    static const std::vector<DialogTemplate> templates = {
        {"FileConvertOldFileBox",
         "Old File to Convert",
         220,
         170,
         {
             {C::Static, "Old File &Name:", IDC_FILE_NAME_LABEL, 8, 8, 204, 10, SS_LEFT},
             {C::Edit, "", IDC_FILE_NAME, 8, 20, 204, 12, kEdit},
             {C::Static, "&Files in", IDC_FILE_LIST_LABEL, 8, 38, 40, 10, SS_LEFT},
             {C::Static, "", IDC_FILE_FOLDER, 48, 38, 164, 10, SS_LEFT | TEXT_FILENAMES},
             {C::ListBox, "", IDC_FILE_LIST, 8, 50, 140, 110,
              LBS_NOTIFY | WS_VSCROLL_ | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_ | TEXT_FILENAMES},
             {C::Button, "&OK", IDOK, 158, 50, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
             {C::Button, "Cancel", IDCANCEL, 158, 70, 54, 14, BS_PUSHBUTTON | WS_TABSTOP_},
         }},
        {"FileConvertNewFileBox",
         "New (Converted) File",
         220,
         84,
         {
             {C::Static, "New File &Name:", IDC_FILE_NAME_LABEL, 8, 8, 204, 10, SS_LEFT},
             {C::Edit, "", IDC_FILE_NAME, 8, 20, 204, 12, kEdit},
             {C::Static, "", IDC_FILE_FOLDER, 8, 38, 204, 10, SS_LEFT | TEXT_FILENAMES},
             {C::Button, "Select", IDOK, 52, 60, 50, 14,
              BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
             {C::Button, "Cancel", IDCANCEL, 118, 60, 50, 14, BS_PUSHBUTTON | WS_TABSTOP_},
         }},
        {"FileConvertBox",
         "Convert File",
         260,
         136,
         {
             {C::Static, "Conversion", -1, 8, 6, 20, 20, SS_ICON},
             {C::Static, "Convert File from Prior Version", -1, 36, 12, 200, 10, SS_LEFT},
             {C::Button, "Old File", -1, 8, 30, 244, 24, BS_GROUPBOX},
             {C::Static, "", IDC_CNV_OLD_FILE, 16, 41, 228, 9, SS_LEFT | TEXT_FILENAMES},
             {C::Button, "New File", -1, 8, 58, 244, 24, BS_GROUPBOX},
             {C::Static, "", IDC_CNV_NEW_FILE, 16, 69, 228, 9, SS_LEFT | TEXT_FILENAMES},
             {C::Static, "Records Processed:", -1, 8, 92, 80, 9, SS_LEFT},
             {C::Static, "0", IDC_CNV_RECORDS, 92, 92, 60, 9, SS_LEFT},
             {C::Button, "OK", IDOK, 72, 112, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
             {C::Button, "Cancel", IDCANCEL, 140, 112, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
         }},
    };
    // The table is const and shared by all callers; one that needs a changed layout has to work on
    // a copy.
    return templates;
}
