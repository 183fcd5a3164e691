#include "resources/dialogs.h"
#include "resources/ids_loans.h"

namespace {
using C = ControlTemplate::Class;
}

// Lending the selected title's cassette.
extern const DialogTemplate kLendBox = {
    kLendTemplate,
    "Lend Cassette",
    250,
    150,
    {
        {C::Static, "", IDC_LEND_WHAT, 8, 8, 234, 10, SS_LEFT},
        {C::Static, "&Borrower:", -1, 8, 26, 60, 9, SS_LEFT},
        {C::Edit, "", IDC_LEND_BORROWER, 72, 24, 170, 12,
         ES_LEFT | ES_AUTOHSCROLL | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "&Lent before:", -1, 8, 42, 60, 9, SS_LEFT},
        {C::ListBox, "", IDC_LEND_NAMES, 72, 40, 170, 48,
         LBS_NOTIFY | LBS_SORT | WS_VSCROLL_ | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "&Date lent:", -1, 8, 96, 60, 9, SS_LEFT},
        {C::Edit, "", IDC_LEND_SINCE, 72, 94, 60, 12,
         ES_LEFT | ES_AUTOHSCROLL | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "Date d&ue:", -1, 8, 112, 60, 9, SS_LEFT},
        {C::Edit, "", IDC_LEND_DUE, 72, 110, 60, 12,
         ES_LEFT | ES_AUTOHSCROLL | WS_BORDER_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Static, "YYYY-MM-DD, or none", -1, 138, 112, 104, 9, SS_LEFT},
        {C::Button, "O&K", IDOK, 66, 130, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Canc&el", IDCANCEL, 136, 130, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
