#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kTranslateCaseTemplate[] = "TranslateCaseBox";

// Control ids of "TranslateCaseBox": the counter of the pass and a group
// of radio buttons each for names and for titles.
enum : int {
    IDC_TC_COUNT = 401,
    IDC_TC_NAMES_KEEP = 420,
    IDC_TC_NAMES_NORMAL = 421,
    IDC_TC_NAMES_UPPER = 422,
    IDC_TC_TITLES_KEEP = 423,
    IDC_TC_TITLES_NORMAL = 424,
    IDC_TC_TITLES_UPPER = 425,
};
