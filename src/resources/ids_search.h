#pragma once

#include "resources/ids_common.h"
#include "resources/ids_wholecat.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kSearchTemplate[] = "SearchBox";

// Control ids of "SearchBox": a check box per key, which shows the key
// once it is set, the format buttons of "WholeCatBox" (IDC_LONGFORMAT,
// IDC_SHORTFORMAT), and the counters of the pass.
enum : int {
    IDC_SEARCH_TITLE = 200,
    IDC_SEARCH_YEAR = 201,
    IDC_SEARCH_SUBJECT = 202,
    IDC_SEARCH_FORM = 203,
    IDC_SEARCH_RATING = 204,
    IDC_SEARCH_ACTOR = 205,
    IDC_SEARCH_DIRECTOR = 206,
    IDC_SEARCH_CASSETTE = 207,
    IDC_SEARCH_MPAA = 208,
    IDC_SEARCH_COLOR = 209,
    IDC_SEARCH_SOUND = 210,
    IDC_SEARCH_FORMAT = 211,
    IDC_SEARCH_COMMENT = 212,
    IDC_SEARCH_RECORDS_IN = 300,
    IDC_SEARCH_RECORDS_OUT = 301,
};
