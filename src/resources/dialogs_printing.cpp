#include <vector>

#include "resources/dialogs.h"
#include "resources/ids_printing.h"

namespace {
using C = ControlTemplate::Class;

// The printer setup box: a printer or a direct port for the run.
const DialogTemplate kPrinterSetupBox = {
    kPrinterSetupTemplate,
    "",
    180,
    112,
    {
        {C::Static, "&Printer:", IDC_PRSETUP_LABEL, 8, 6, 100, 9, SS_LEFT},
        {C::ListBox, "", IDC_PRSETUP_LIST, 8, 17, 164, 66, LBS_NOTIFY | WS_TABSTOP_},
        {C::Button, "Ok", IDC_PRSETUP_OK, 8, 90, 48, 14,
         BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDC_PRSETUP_CANCEL, 66, 90, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
        {C::Button, "&Setup...", IDC_PRSETUP_SETUP, 124, 90, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

// A printer's page setup: the paper, for the run.
const DialogTemplate kPageSetupBox = {
    kPageSetupTemplate,
    "Page Setup",
    180,
    92,
    {
        {C::Static, "Printer:", -1, 8, 6, 34, 9, SS_LEFT},
        {C::Static, "", IDC_PAGESETUP_PRINTER, 44, 6, 128, 9, SS_LEFT},
        {C::Static, "&Paper:", -1, 8, 20, 100, 9, SS_LEFT},
        {C::ListBox, "", IDC_PAGESETUP_PAPER, 8, 31, 164, 34, LBS_NOTIFY | WS_TABSTOP_},
        {C::Button, "OK", IDOK, 66, 70, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Cancel", IDCANCEL, 124, 70, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

// Program-wide: a constant table, built once as the program starts (its vectors cannot be made
// at compile time).
const DialogTemplate kPrintFileBox = {
    "PrintFileBox",
    "Print File",
    220,
    136,
    {
        {C::Static, "Printer", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Print Currently Displayed File", -1, 36, 12, 170, 10, SS_LEFT},
        {C::Static, "Report Title:", -1, 8, 34, 50, 9, SS_LEFT},
        {C::Edit, "", IDC_PRINTFILE_TITLE, 60, 32, 152, 12, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP_},
        {C::Button, "Printer Information", -1, 8, 50, 204, 52, BS_GROUPBOX},
        {C::Static, "Printer:", -1, 16, 62, 36, 9, SS_LEFT},
        {C::Static, "", IDC_PRINTFILE_PRINTER, 54, 62, 152, 9, SS_LEFT},
        {C::Static, "Driver:", -1, 16, 74, 36, 9, SS_LEFT},
        {C::Static, "", IDC_PRINTFILE_DRIVER, 54, 74, 152, 9, SS_LEFT},
        {C::Static, "Port:", -1, 16, 86, 36, 9, SS_LEFT},
        {C::Static, "", IDC_PRINTFILE_PORT, 54, 86, 152, 9, SS_LEFT},
        {C::Button, "Change Printer", IDC_CHANGE_PRINTER, 8, 112, 64, 14,
         BS_PUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Preview", IDC_PRINT_PREVIEW, 78, 112, 42, 14, BS_PUSHBUTTON | WS_TABSTOP_},
        {C::Button, "OK", IDOK, 126, 112, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_},
        {C::Button, "Cancel", IDCANCEL, 172, 112, 40, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

// The progress box of every print job, the one modeless box.
const DialogTemplate kAbortBox = {
    "AbortBox",
    "Print Job",
    160,
    104,
    {
        {C::Static, "Printer", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "text", IDC_ABORT_TITLE, 32, 8, 120, 9, SS_CENTER},
        {C::Static, "Processing Print Job.", IDC_ABORT_STATUS, 32, 20, 120, 9, SS_CENTER},
        {C::Static, "Record Number:", -1, 16, 40, 86, 9, SS_LEFT},
        {C::Static, "0", IDC_ABORT_RECORD, 104, 40, 40, 9, SS_RIGHT},
        {C::Static, "Page/Label Number:", -1, 16, 54, 86, 9, SS_LEFT},
        {C::Static, "0", IDC_ABORT_PAGE, 104, 54, 40, 9, SS_RIGHT},
        {C::Button, "Cancel", IDCANCEL, 56, 80, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_},
    },
};

}  // namespace

const std::vector<DialogTemplate>& PrintingDialogTemplates() {
    // Program-wide: a constant table, built once as the program starts (its vectors cannot be made
    // at compile time).
    static const std::vector<DialogTemplate> templates = {kPrinterSetupBox, kPageSetupBox,
                                                          kPrintFileBox, kAbortBox};
    return templates;
}
