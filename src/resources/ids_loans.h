#pragma once

#include "resources/ids_common.h"

// Name of the dialog template whose control ids follow.
inline constexpr char kLendTemplate[] = "LendBox";

// Control ids of "LendBox": the cassette lent, the borrower with the names
// lent to before, and the dates.
enum : int {
    IDC_LEND_WHAT = 960,
    IDC_LEND_BORROWER = 961,
    IDC_LEND_NAMES = 962,
    IDC_LEND_SINCE = 963,
    IDC_LEND_DUE = 964,
};
