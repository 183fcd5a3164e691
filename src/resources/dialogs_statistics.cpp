#include "resources/dialogs.h"
#include "resources/ids_statistics.h"

namespace {
using C = ControlTemplate::Class;
}

// The collection at a glance: a chart chosen from the list on the left,
// its numbers as text below it, for the keyboard and a screen reader.
extern const DialogTemplate kStatisticsBox = {
    kStatisticsTemplate,
    "Statistics",
    408,
    262,
    {
        {C::Static, "&Charts:", IDC_STAT_GROUPS_LABEL, 8, 6, 120, 9, SS_LEFT | SS_PREFIX},
        {C::ListBox, "", IDC_STAT_GROUPS, 8, 16, 120, 100,
         LBS_NOTIFY | WS_BORDER_ | WS_VSCROLL_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Whole catalog", IDC_STAT_CATALOG, 8, 122, 120, 12,
         BS_AUTORADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Displayed &view", IDC_STAT_VIEW, 8, 136, 120, 12, BS_AUTORADIOBUTTON},
        {C::Static, "", IDC_STAT_SUMMARY, 8, 154, 120, 80, SS_LEFT},
        {C::Static, "", IDC_STAT_CHART, 136, 6, 264, 150, SS_LEFT},
        {C::Static, "&Numbers:", IDC_STAT_NUMBERS_LABEL, 136, 160, 264, 9, SS_LEFT | SS_PREFIX},
        {C::ListBox, "", IDC_STAT_NUMBERS, 136, 170, 264, 66,
         LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER_ | WS_VSCROLL_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Print...", IDC_STAT_PRINT, 136, 242, 60, 14,
         BS_PUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "P&review", IDC_STAT_PREVIEW, 204, 242, 60, 14, BS_PUSHBUTTON | WS_TABSTOP_},
        {C::Button, "&Save PNG...", IDC_STAT_SAVE, 272, 242, 60, 14, BS_PUSHBUTTON | WS_TABSTOP_},
        {C::Button, "Close", IDCANCEL, 344, 242, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_},
    },
};
