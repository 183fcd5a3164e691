#pragma once

#include "resources/ids_common.h"

// Control ids of the field entry dialogs.
enum : int {
    // The edit of each one-line text box ("TitleBox" ...), and of the
    // comment boxes.
    IDC_TITLE_EDIT = 220,
    IDC_YEAR_EDIT = 221,
    IDC_CASSETTE_EDIT = 222,
    IDC_INDEX_EDIT = 266,
    IDC_LENGTH_EDIT = 306,
    IDC_COMMENT_EDIT = 225,
    // The name boxes ("ActorBox" ...), whose OK is not IDOK.
    IDC_FIRST_NAME = 223,
    IDC_LAST_NAME = 224,
    IDC_NAME_OK = 500,
    // The choice boxes ("SubjectBox" ...): "[none]", then one radio button
    // per entry of the list from IDC_CHOICE_FIRST on.
    IDC_CHOICE_FIRST = 100,
    IDC_CHOICE_NONE = 999,
};
