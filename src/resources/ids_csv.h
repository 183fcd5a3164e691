#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kImportCsvTemplate[] = "ImportCsvBox";

// Control ids of "ImportCsvBox", the preview of an import.
enum : int {
    IDC_CSV_FILE = 620,
    IDC_CSV_COLUMNS = 621,
    IDC_CSV_ROWS = 622,
    IDC_CSV_PROBLEMS = 623,
    IDC_CSV_SUMMARY = 624,
};
