#pragma once

#include "resources/ids_common.h"

// Control ids of "ShowRecordBox": the record's seven long-format lines,
// one static each, in consecutive ids.
enum : int { IDC_SHOWRECORD_FIRST = 285, IDC_SHOWRECORD_LAST = 291 };
