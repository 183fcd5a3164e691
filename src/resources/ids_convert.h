#pragma once

#include "resources/ids_common.h"
#include "resources/ids_files.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kFileConvertOldFileTemplate[] = "FileConvertOldFileBox";
inline constexpr char kFileConvertNewFileTemplate[] = "FileConvertNewFileBox";
inline constexpr char kFileConvertTemplate[] = "FileConvertBox";

// Control ids of "FileConvertBox"; the old and new file boxes before it
// are file boxes (resources/ids_files.h).
enum : int {
    IDC_CNV_OLD_FILE = 610,
    IDC_CNV_NEW_FILE = 611,
    IDC_CNV_RECORDS = 401,
};
