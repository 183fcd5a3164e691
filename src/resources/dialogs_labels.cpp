/*
 * Defines the two boxes used for printing labels and returns them in one table. The sort box pairs
 * each fixed caption with a counter that starts at 0 and has its own id, so the counts can be
 * updated while the box is open. The print box runs from the number range through printer, format
 * and stock to the first label on a sheet. Its two format buttons form one group: the first opens
 * it with WS_GROUP_, and the stock list after them opens the next.
 */
#include <vector>

#include "resources/dialogs.h"
#include "resources/ids_labels.h"

namespace {
using C = ControlTemplate::Class;

// Offered before labels when the view is not in cassette order; the sort
// counts in it.
const DialogTemplate kLabelSortBox = {
    "LabelSortBox",
    "",
    200,
    92,
    {
        {C::Static, "It is necessary to sort the file into", -1, 8, 8, 184, 9, SS_CENTER},
        {C::Static, "location order before printing labels.", -1, 8, 18, 184, 9, SS_CENTER},
        {C::Static, "Records in:", -1, 8, 36, 48, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_RECORDS_IN, 58, 36, 40, 9, SS_LEFT},
        {C::Static, "Records out:", -1, 100, 36, 48, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_RECORDS_OUT, 150, 36, 42, 9, SS_LEFT},
        {C::Static, "Merge Count:", -1, 8, 48, 48, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_MERGE_COUNT, 58, 48, 40, 9, SS_LEFT},
        {C::Static, "Temp files:", -1, 100, 48, 48, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_TEMP_FILES, 150, 48, 42, 9, SS_LEFT},
        {C::Button, "OK", IDOK, 40, 70, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 108, 70, 52, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

// Program-wide: a constant table, built once as the program starts (its vectors cannot be made
// at compile time).
const DialogTemplate kPrintLabelsBox = {
    "PrintLabelsBox",
    "Print Labels",
    260,
    248,
    {
        {C::Static, "Labels", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Print Labels", -1, 36, 12, 100, 10, SS_LEFT},
        {C::Static, "Printer", -1, 232, 6, 20, 20, SS_ICON},
        {C::Button, "Range of Cassete Numbers to Label", -1, 8, 30, 244, 30, BS_GROUPBOX},
        {C::Static, "Start at number:", -1, 16, 43, 60, 9, SS_LEFT},
        {C::Edit, "", IDC_LABEL_START, 78, 41, 30, 12, ES_LEFT | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "End at number:", -1, 130, 43, 60, 9, SS_LEFT},
        {C::Edit, "", IDC_LABEL_END, 192, 41, 30, 12, ES_LEFT | WS_TABSTOP_},
        {C::Button, "Printer Information", -1, 8, 64, 170, 52, BS_GROUPBOX},
        {C::Static, "Printer:", -1, 16, 76, 36, 9, SS_LEFT},
        {C::Static, "", IDC_PRINTFILE_PRINTER, 54, 76, 120, 9, SS_LEFT},
        {C::Static, "Driver:", -1, 16, 88, 36, 9, SS_LEFT},
        {C::Static, "", IDC_PRINTFILE_DRIVER, 54, 88, 120, 9, SS_LEFT},
        {C::Static, "Port:", -1, 16, 100, 36, 9, SS_LEFT},
        {C::Static, "", IDC_PRINTFILE_PORT, 54, 100, 120, 9, SS_LEFT},
        {C::Button, "Change Printer", IDC_CHANGE_PRINTER, 186, 72, 66, 14,
         BS_PUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Preview", IDC_PRINT_PREVIEW, 186, 92, 66, 14, BS_PUSHBUTTON | WS_TABSTOP_},
        {C::Button, "Label Format", -1, 8, 120, 244, 24, BS_GROUPBOX},
        {C::Button, "Single title per label", IDC_LABEL_SINGLE, 16, 131, 110, 10,
         BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Multiple titles per label", IDC_LABEL_MULTIPLE, 130, 131, 116, 10,
         BS_RADIOBUTTON | WS_TABSTOP_},
        // The list shows all five stocks.
        {C::Button, "Label Stock", -1, 8, 148, 244, 76, BS_GROUPBOX},
        {C::ListBox, "", IDC_LABEL_STOCKS, 16, 159, 228, 46,
         LBS_NOTIFY | LBS_USETABSTOPS | WS_TABSTOP_ | WS_GROUP_},
        // A sheet already partly used is printed from its first free label.
        {C::Static, "Start at label:", -1, 16, 210, 56, 9, SS_LEFT},
        {C::Edit, "", IDC_LABEL_FIRST, 74, 208, 22, 12, ES_LEFT | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "(sheets only)", -1, 102, 210, 100, 9, SS_LEFT},
        {C::Button, "OK", IDOK, 130, 228, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 196, 228, 56, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

}  // namespace

// The table holds copies of the two boxes above, made on the first call. Those boxes are
// themselves built by running code at program start, so the first call has to come after that; a
// static initializer in another file can't rely on it. A new label box has to be added to this
// list as well as defined above, or callers won't find it in the table.
const std::vector<DialogTemplate>& LabelDialogTemplates() {
    // Program-wide: a constant table, built once as the program starts (its vectors cannot be made
    // at compile time).
    static const std::vector<DialogTemplate> templates = {kLabelSortBox, kPrintLabelsBox};
    // Callers get the shared table itself, not a copy, and the reference stays good until statics
    // are destroyed at exit.
    return templates;
}
