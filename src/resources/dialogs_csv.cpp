#include "resources/dialogs.h"
#include "resources/ids_csv.h"

namespace {
using C = ControlTemplate::Class;
constexpr unsigned kList =
    LBS_USETABSTOPS | WS_VSCROLL_ | WS_HSCROLL_ | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_;
}  // namespace

// What an import will do, before anything is queued: the columns it takes,
// the first rows, and the rows it refuses.
extern const DialogTemplate kImportCsvBox = {
    kImportCsvTemplate,
    "Import CSV",
    400,
    262,
    {
        {C::Static, "File:", -1, 8, 8, 30, 10, SS_LEFT},
        {C::Static, "", IDC_CSV_FILE, 40, 8, 352, 10, SS_LEFT | TEXT_FILENAMES},
        {C::Static, "&Columns:", -1, 8, 24, 120, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_COLUMNS, 8, 36, 120, 126, kList},
        {C::Static, "First &rows:", -1, 136, 24, 256, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_ROWS, 136, 36, 256, 126, kList},
        {C::Static, "Rows refused, and titles already &there:", -1, 8, 168, 384, 10, SS_LEFT},
        {C::ListBox, "", IDC_CSV_PROBLEMS, 8, 180, 384, 54, kList},
        {C::Static, "", IDC_CSV_SUMMARY, 8, 242, 220, 10, SS_LEFT},
        {C::Button, "&Import", IDOK, 276, 240, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 338, 240, 54, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
