#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kShowRecordTemplate[] = "ShowRecordBox";

// Control ids of "ShowRecordBox": the record's seven long-format lines,
// one static each, in consecutive ids.
enum : int { IDC_SHOWRECORD_FIRST = 285, IDC_SHOWRECORD_LAST = 291 };
// The loan of the record's cassette, if it is lent.
enum : int { IDC_SHOWRECORD_LOAN = 292 };
