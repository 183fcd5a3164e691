#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kUpdateTemplate[] = "UpdateBox";
inline constexpr char kReviewTemplate[] = "ReviewBox";

// Control ids of "UpdateBox": the files and the counters of the pass.
enum : int {
    IDC_UPD_OLD_RECORDS = 274,
    IDC_UPD_TRANSACTIONS = 275,
    IDC_UPD_NEW_RECORDS = 276,
    IDC_UPD_OLD_FILE = 277,
    IDC_UPD_NEW_FILE = 278,
};

// Control ids of "ReviewBox".
enum : int { IDC_REVIEW_LIST = 273 };
