#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kACDTemplate[] = "ACDBox";

// Control ids of "ACDBox": the mode, and for each field the check box that
// opens its box and the static that shows it.
enum : int {
    IDC_ACD_TITLE_CHECK = 200,
    IDC_ACD_YEAR_CHECK = 201,
    IDC_ACD_SUBJECT_CHECK = 202,
    IDC_ACD_FORM_CHECK = 203,
    IDC_ACD_RATING_CHECK = 204,
    IDC_ACD_DIRECTOR_CHECK = 206,
    IDC_ACD_CASSETTE_CHECK = 207,
    IDC_ACD_MPAA_CHECK = 208,
    IDC_ACD_COLOR_CHECK = 209,
    IDC_ACD_SOUND_CHECK = 210,
    IDC_ACD_FORMAT_CHECK = 211,
    IDC_ACD_COMMENT_CHECK = 212,
    IDC_ACD_TITLE_TEXT = 220,
    IDC_ACD_YEAR_TEXT = 221,
    IDC_ACD_CASSETTE_TEXT = 222,
    IDC_ACD_MPAA_TEXT = 254,
    IDC_ACD_SUBJECT_TEXT = 255,
    IDC_ACD_FORM_TEXT = 256,
    IDC_ACD_RATING_TEXT = 257,
    IDC_ACD_ACTOR1_TEXT = 258,
    IDC_ACD_ACTOR2_TEXT = 259,
    IDC_ACD_ACTOR3_TEXT = 260,
    IDC_ACD_DIRECTOR_TEXT = 261,
    IDC_ACD_ACTOR1_CHECK = 262,
    IDC_ACD_ACTOR2_CHECK = 263,
    IDC_ACD_ACTOR3_CHECK = 264,
    IDC_ACD_INDEX_CHECK = 265,
    IDC_ACD_INDEX_TEXT = 266,
    IDC_ACD_COLOR_TEXT = 267,
    IDC_ACD_SOUND_TEXT = 268,
    IDC_ACD_FORMAT_TEXT = 269,
    // The comment's three lines.
    IDC_ACD_COMMENT1_TEXT = 270,
    IDC_ACD_COMMENT2_TEXT = 271,
    IDC_ACD_COMMENT3_TEXT = 272,
    IDC_ACD_LENGTH_CHECK = 305,
    IDC_ACD_LENGTH_TEXT = 306,
    IDC_ACD_ADD = 800,
    IDC_ACD_CHANGE = 801,
    IDC_ACD_DELETE = 802,
};
