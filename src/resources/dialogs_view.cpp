#include "resources/dialogs.h"

namespace {
using C = ControlTemplate::Class;
}

// The read-only view of one record: its seven long-format lines.
extern const DialogTemplate kShowRecordBox = {
    "ShowRecordBox",
    "Record",
    344,
    112,
    {
        {C::Static, "", 285, 8, 8, 328, 10, SS_LEFT},
        {C::Static, "", 286, 8, 20, 328, 10, SS_LEFT},
        {C::Static, "", 287, 8, 32, 328, 10, SS_LEFT},
        {C::Static, "", 288, 8, 44, 328, 10, SS_LEFT},
        {C::Static, "", 289, 8, 56, 328, 10, SS_LEFT},
        {C::Static, "", 290, 8, 68, 328, 10, SS_LEFT},
        {C::Static, "", 291, 8, 80, 328, 10, SS_LEFT},
        {C::Button, "OK", 1, 148, 94, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
    },
};
