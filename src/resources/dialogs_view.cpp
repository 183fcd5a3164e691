#include "resources/dialogs.h"
#include "resources/ids_view.h"

namespace {
using C = ControlTemplate::Class;
}

// The read-only view of one record: its seven long-format lines.
extern const DialogTemplate kShowRecordBox = {
    kShowRecordTemplate,
    "Record",
    344,
    124,
    {
        {C::Static, "", IDC_SHOWRECORD_FIRST, 8, 8, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_FIRST + 1, 8, 20, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_FIRST + 2, 8, 32, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_FIRST + 3, 8, 44, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_FIRST + 4, 8, 56, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_FIRST + 5, 8, 68, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_LAST, 8, 80, 328, 10, SS_LEFT},
        {C::Static, "", IDC_SHOWRECORD_LOAN, 8, 92, 328, 10, SS_LEFT},
        {C::Button, "OK", IDOK, 148, 106, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
    },
};
