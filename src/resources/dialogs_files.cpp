#include "resources/dialogs.h"
#include "resources/ids_files.h"

namespace {

using C = ControlTemplate::Class;
constexpr unsigned kEdit = WS_TABSTOP_ | WS_BORDER_ | ES_AUTOHSCROLL | WS_GROUP_ | TEXT_FILENAMES;

// A name, the folder it goes in, and the two buttons.
DialogTemplate NameBox(const char* name, const char* caption, const char* label, const char* ok) {
    // The two buttons, 50 wide at 52 and 118, leave 52 free on each side of the 220.
    return {name,
            caption,
            220,
            84,
            {
                {C::Static, label, IDC_FILE_NAME_LABEL, 8, 8, 204, 10, SS_LEFT},
                {C::Edit, "", IDC_FILE_NAME, 8, 20, 204, 12, kEdit},
                {C::Static, "", IDC_FILE_FOLDER, 8, 38, 204, 10, SS_LEFT | TEXT_FILENAMES},
                {C::Button, ok, IDOK, 52, 60, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
                {C::Button, "Cancel", IDCANCEL, 118, 60, 50, 14, BS_PUSHBUTTON | WS_TABSTOP_},
            }};
}

// A name, a list of the files and folders to choose it from, and the two
// buttons.
DialogTemplate OpenBox(const char* name, const char* caption, const char* label, const char* ok) {
    // Keep the "&Files in" label ahead of the list with nothing focusable between them: in a
    // Windows dialog a label's mnemonic moves the focus to the next control that can take it. The
    // folder line in between is a static, so it is passed over.
    return {name,
            caption,
            220,
            170,
            {
                {C::Static, label, IDC_FILE_NAME_LABEL, 8, 8, 204, 10, SS_LEFT},
                {C::Edit, "", IDC_FILE_NAME, 8, 20, 204, 12, kEdit},
                {C::Static, "&Files in", IDC_FILE_LIST_LABEL, 8, 38, 40, 10, SS_LEFT},
                {C::Static, "", IDC_FILE_FOLDER, 48, 38, 164, 10, SS_LEFT | TEXT_FILENAMES},
                {C::ListBox, "", IDC_FILE_LIST, 8, 50, 140, 110,
                 LBS_NOTIFY | WS_VSCROLL_ | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_ | TEXT_FILENAMES},
                {C::Button, ok, IDOK, 158, 50, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
                {C::Button, "Cancel", IDCANCEL, 158, 70, 54, 14, BS_PUSHBUTTON | WS_TABSTOP_},
            }};
}

}  // namespace

const std::vector<DialogTemplate>& FileDialogTemplates() {
    // Program-wide: a constant table, built once as the program starts (its vectors cannot be made
    // at compile time).
    static const std::vector<DialogTemplate> templates = {
        NameBox(kNewFileTemplate, "New File", "New File &Name:", "Select"),
        NameBox(kSaveAsTemplate, "Save As ", "Save As File &Name:", "Save"),
        NameBox(kExportCsvTemplate, "Export CSV", "Export to File &Name:", "&Export"),
        NameBox(kSavePngTemplate, "Save Statistics", "Save to File &Name:", "&Save"),
        OpenBox(kOpenTemplate, "Open ", "Open File &Name:", "&Open"),
        OpenBox(kImportCsvFileTemplate, "Import CSV", "Import File &Name:", "&Open"),
    };
    return templates;
}
