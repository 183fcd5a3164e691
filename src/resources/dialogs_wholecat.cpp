#include "resources/dialogs.h"
#include "resources/ids_wholecat.h"

namespace {
using C = ControlTemplate::Class;
}

// The order and the format of the whole catalog's view, with the counters
// of the sort it may start.
extern const DialogTemplate kWholeCatBox = {
    kWholeCatTemplate,
    "Whole Catalog",
    236,
    150,
    {
        {C::Static, "Book", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Whole Catalog", -1, 36, 12, 150, 10, SS_LEFT},
        {C::Button, "&Sort Order", -1, 8, 30, 106, 58, BS_GROUPBOX},
        {C::Button, "T&itle", IDC_ORDER_TITLE, 16, 42, 90, 10,
         BS_CHECKBOX | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Year", IDC_ORDER_YEAR, 16, 56, 90, 10, BS_CHECKBOX | WS_TABSTOP_},
        {C::Button, "&Cassette Number", IDC_ORDER_CASSETTE, 16, 70, 94, 10,
         BS_CHECKBOX | WS_TABSTOP_},
        {C::Button, "R&ecord Format", -1, 122, 30, 106, 58, BS_GROUPBOX},
        {C::Button, "Long Format &+  ", IDC_LONGFORMAT, 130, 46, 94, 10,
         BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Short Format &- ", IDC_SHORTFORMAT, 130, 62, 94, 10,
         BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Static, "Records in:", -1, 8, 96, 54, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_RECORDS_IN, 64, 96, 44, 9, SS_LEFT},
        {C::Static, "Records out:", -1, 122, 96, 54, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_RECORDS_OUT, 178, 96, 50, 9, SS_LEFT},
        {C::Static, "Merge Count:", -1, 8, 108, 54, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_MERGE_COUNT, 64, 108, 44, 9, SS_LEFT},
        {C::Static, "Temp files:", -1, 122, 108, 54, 9, SS_LEFT},
        {C::Static, "0", IDC_SORT_TEMP_FILES, 178, 108, 50, 9, SS_LEFT},
        {C::Button, "O&K", IDOK, 62, 128, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Canc&el", IDCANCEL, 122, 128, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
