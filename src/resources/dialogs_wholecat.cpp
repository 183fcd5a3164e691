#include "resources/dialogs.h"

namespace {
using C = ControlTemplate::Class;
}

// The order and the format of the whole catalog's view, with the counters
// of the sort it may start.
extern const DialogTemplate kWholeCatBox = {
    "WholeCatBox",
    "Whole Catalog",
    236,
    150,
    {
        {C::Static, "Book", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Whole Catalog", -1, 36, 12, 150, 10, SS_LEFT},
        {C::Button, "&Sort Order", -1, 8, 30, 106, 58, BS_GROUPBOX},
        {C::Button, "T&itle", 311, 16, 42, 90, 10, BS_CHECKBOX | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Year", 312, 16, 56, 90, 10, BS_CHECKBOX | WS_TABSTOP_},
        {C::Button, "&Cassette Number", 313, 16, 70, 94, 10, BS_CHECKBOX | WS_TABSTOP_},
        {C::Button, "R&ecord Format", -1, 122, 30, 106, 58, BS_GROUPBOX},
        {C::Button, "Long Format &+  ", 700, 130, 46, 94, 10, BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Short Format &- ", 701, 130, 62, 94, 10, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Static, "Records in:", -1, 8, 96, 54, 9, SS_LEFT},
        {C::Static, "0", 300, 64, 96, 44, 9, SS_LEFT},
        {C::Static, "Records out:", -1, 122, 96, 54, 9, SS_LEFT},
        {C::Static, "0", 301, 178, 96, 50, 9, SS_LEFT},
        {C::Static, "Merge Count:", -1, 8, 108, 54, 9, SS_LEFT},
        {C::Static, "0", 302, 64, 108, 44, 9, SS_LEFT},
        {C::Static, "Temp files:", -1, 122, 108, 54, 9, SS_LEFT},
        {C::Static, "0", 304, 178, 108, 50, 9, SS_LEFT},
        {C::Button, "O&K", 1, 62, 128, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Canc&el", 2, 122, 128, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
