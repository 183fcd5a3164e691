#include "resources/dialogs.h"
#include "resources/ids_update.h"

namespace {
using C = ControlTemplate::Class;
}

// The update pass with its counters.
extern const DialogTemplate kUpdateBox = {
    kUpdateTemplate,
    "Update - Save - Save As",
    300,
    124,
    {
        {C::Static, "Update", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Update - Save - Save As", -1, 36, 12, 200, 10, SS_LEFT},
        {C::Static, "Old File:", -1, 8, 32, 84, 9, SS_LEFT},
        {C::Static, "", IDC_UPD_OLD_FILE, 96, 32, 196, 9, SS_LEFT | TEXT_FILENAMES},
        {C::Static, "Old File Records:", -1, 8, 44, 84, 9, SS_LEFT},
        {C::Static, "", IDC_UPD_OLD_RECORDS, 96, 44, 60, 9, SS_LEFT},
        {C::Static, "New File:", -1, 8, 56, 84, 9, SS_LEFT},
        {C::Static, "", IDC_UPD_NEW_FILE, 96, 56, 196, 9, SS_LEFT | TEXT_FILENAMES},
        {C::Static, "New File Records:", -1, 8, 68, 84, 9, SS_LEFT},
        {C::Static, "", IDC_UPD_NEW_RECORDS, 96, 68, 60, 9, SS_LEFT},
        {C::Static, "Transactions:", -1, 8, 80, 84, 9, SS_LEFT},
        {C::Static, "", IDC_UPD_TRANSACTIONS, 96, 80, 60, 9, SS_LEFT},
        {C::Button, "O&K", IDOK, 96, 100, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Canc&el", IDCANCEL, 156, 100, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};

// The pending transactions, to withdraw some before the update.
extern const DialogTemplate kReviewBox = {
    kReviewTemplate,
    "Review",
    330,
    170,
    {
        {C::Static, "MagnifyingGlass", -1, 8, 6, 20, 20, SS_ICON},
        {C::Static, "Review Pending Transactions Awaiting Update", -1, 36, 12, 280, 10, SS_LEFT},
        {C::ListBox, "", IDC_REVIEW_LIST, 8, 30, 314, 110,
         LBS_NOTIFY | LBS_MULTIPLESEL | LBS_USETABSTOPS | WS_VSCROLL_ | WS_HSCROLL_ | WS_BORDER_ |
             WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "O&K", IDOK, 110, 148, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Canc&el", IDCANCEL, 170, 148, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
    },
};
