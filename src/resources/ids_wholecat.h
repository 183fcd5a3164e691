#pragma once

#include "resources/commandids.h"
#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kWholeCatTemplate[] = "WholeCatBox";

// Control ids of "WholeCatBox".
enum : int {
    // The sort order's check boxes: each is the command of the view it
    // asks the main window for.
    IDC_ORDER_TITLE = IDM_VIEW_TITLE,
    IDC_ORDER_YEAR = IDM_VIEW_YEAR,
    IDC_ORDER_CASSETTE = IDM_VIEW_CASSETTE,
    // The display format's radio buttons, here and in "SearchBox": each is
    // the main window's command for its format.
    IDC_LONGFORMAT = IDM_LONGFORMAT,
    IDC_SHORTFORMAT = IDM_SHORTFORMAT,
    // The counters of a sort, here and in "LabelSortBox".
    IDC_SORT_RECORDS_IN = 300,
    IDC_SORT_RECORDS_OUT = 301,
    IDC_SORT_MERGE_COUNT = 302,
    IDC_SORT_TEMP_FILES = 304,
};
