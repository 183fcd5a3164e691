#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kStatisticsTemplate[] = "StatisticsBox";

// Control ids of "StatisticsBox".
enum : int {
    IDC_STAT_GROUPS = 940,   // the charts, one line each
    IDC_STAT_CHART = 941,    // the chart of the chosen line
    IDC_STAT_NUMBERS = 942,  // its numbers as text
    IDC_STAT_SUMMARY = 943,
    IDC_STAT_CATALOG = 944,  // radio: the whole catalog
    IDC_STAT_VIEW = 945,     // radio: the displayed view
    IDC_STAT_PRINT = 946,
    IDC_STAT_SAVE = 947,
    IDC_STAT_GROUPS_LABEL = 948,
    IDC_STAT_NUMBERS_LABEL = 949,
    IDC_STAT_PREVIEW = 950,
};
