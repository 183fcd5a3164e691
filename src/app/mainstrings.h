#pragma once

// String ids of the main window's group (those that other parts report with
// too are in platform/errorbox.h).
enum : int {
    IDS_NO_MEMORY = 2,
    IDS_BAD_DATA_FILE = 4,
    IDS_BAD_DEMO_FILE = 5,
    IDS_BAD_FORMAT = 6,
    IDS_NO_SELECTION = 8,
    IDS_BAD_EDIT_CODE = 9,
    IDS_NO_SEARCH_FILE = 11,
    IDS_SORT_ERROR = 12,
    IDS_NO_DESCLISTS = 13,
    IDS_PENDING_AT_EXIT = 14,
};
