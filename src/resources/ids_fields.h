#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kTitleTemplate[] = "TitleBox";
inline constexpr char kCassetteTemplate[] = "CassetteBox";
inline constexpr char kIndexTemplate[] = "IndexBox";
inline constexpr char kYearTemplate[] = "YearBox";
inline constexpr char kLengthTemplate[] = "LengthBox";
inline constexpr char kCommentTextTemplate[] = "CommentTextBox";
inline constexpr char kCommentSearchTemplate[] = "CommentSearchBox";
inline constexpr char kActorTemplate[] = "ActorBox";
inline constexpr char kActor2Template[] = "Actor2Box";
inline constexpr char kActor3Template[] = "Actor3Box";
inline constexpr char kDirectorTemplate[] = "DirectorBox";
inline constexpr char kSubjectTemplate[] = "SubjectBox";
inline constexpr char kFormatTemplate[] = "FormatBox";
inline constexpr char kFormTemplate[] = "FormBox";
inline constexpr char kColorTemplate[] = "ColorBox";
inline constexpr char kSoundTemplate[] = "SoundBox";
inline constexpr char kRatingTemplate[] = "RatingBox";
inline constexpr char kMPAATemplate[] = "MPAABox";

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
