#include "resources/dialogs.h"
#include "resources/ids_csv.h"

namespace {
using C = ControlTemplate::Class;
// Tab stops let one list string line up as several columns, and the horizontal scroll bar is there
// for rows wider than the list.
constexpr unsigned kList =
    LBS_USETABSTOPS | WS_VSCROLL_ | WS_HSCROLL_ | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_;
}  // namespace

// What an import will do, before anything is queued: the columns it takes
// and the field of each, the values it maps and their descriptions, the
// first rows, and the rows it refuses. A column or value chosen shows its
// choices in the list beside the values.
extern const DialogTemplate kImportCsvBox = {
    kImportCsvTemplate,
    "Import CSV",
    400,
    342,
    {
        {C::Static, "File:", -1, 8, 8, 30, 10, SS_LEFT},
        {C::Static, "", IDC_CSV_FILE, 40, 8, 352, 10, SS_LEFT | TEXT_FILENAMES},
        {C::Static, "", IDC_CSV_ENCODING, 8, 20, 384, 10, SS_LEFT},
        {C::Static, "&Columns:", -1, 8, 34, 120, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_COLUMNS, 8, 46, 120, 96, kList},
        {C::Static, "First &rows:", -1, 136, 34, 256, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_ROWS, 136, 46, 256, 96, kList},
        {C::Static, "&Values and their descriptions:", -1, 8, 148, 184, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_VALUES, 8, 160, 184, 64, kList},
        {C::Static, "Field or &description:", -1, 200, 148, 192, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_CHOICES, 200, 160, 192, 64, kList},
        // In a group box, the separators are read with their caption.
        {C::Button, "Separator", -1, 8, 226, 184, 24, BS_GROUPBOX},
        {C::Button, "Co&mma", IDC_CSV_COMMA, 14, 235, 44, 12,
         BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Semicolon", IDC_CSV_SEMICOLON, 60, 235, 54, 12, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "&Tab", IDC_CSV_TAB, 116, 235, 36, 12, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "C&ut texts too long to fit", IDC_CSV_CUT, 200, 235, 192, 12,
         BS_CHECKBOX | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "Rows refused or changed, and titles already t&here:", -1, 8, 254, 384, 10,
         SS_LEFT},
        {C::ListBox, "", IDC_CSV_PROBLEMS, 8, 266, 384, 50, kList},
        {C::Static, "", IDC_CSV_SUMMARY, 8, 322, 260, 10, SS_LEFT},
        {C::Button, "&Import", IDOK, 276, 320, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 338, 320, 54, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

// The export's separator and byte order mark, asked after its name.
extern const DialogTemplate kExportCsvOptionsBox = {
    kExportCsvOptionsTemplate,
    "Export CSV",
    220,
    100,
    {
        {C::Button, "Separator", -1, 8, 4, 204, 30, BS_GROUPBOX},
        {C::Button, "Co&mma", IDC_CSVX_COMMA, 14, 17, 56, 12,
         BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Semicolon", IDC_CSVX_SEMICOLON, 72, 17, 64, 12, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "&Tab", IDC_CSVX_TAB, 140, 17, 60, 12, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "Write a &byte order mark", IDC_CSVX_BOM, 8, 40, 204, 12,
         BS_CHECKBOX | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "(what a spreadsheet on another system needs to read UTF-8)", -1, 8, 54, 204,
         10, SS_LEFT},
        {C::Button, "&Export", IDOK, 52, 76, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 118, 76, 50, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
