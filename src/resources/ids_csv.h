#pragma once

#include "resources/ids_common.h"

// Control ids of "ImportCsvBox", the preview of an import.
enum : int {
    IDC_CSV_FILE = 620,
    IDC_CSV_COLUMNS = 621,
    IDC_CSV_ROWS = 622,
    IDC_CSV_PROBLEMS = 623,
    IDC_CSV_SUMMARY = 624,
    IDC_CSV_ENCODING = 625,  // how the file was read
    IDC_CSV_VALUES = 626,    // each value of a coded column with its description
    IDC_CSV_CHOICES = 627,   // the fields for the chosen column, or descriptions for the value
    IDC_CSV_COMMA = 628,     // the separator, three radio buttons
    IDC_CSV_SEMICOLON = 629,
    IDC_CSV_TAB = 630,
    IDC_CSV_CUT = 631,  // texts too long are cut to fit rather than refused
};

// Control ids of "ExportCsvOptionsBox", asked after the export's name.
enum : int {
    IDC_CSVX_COMMA = 640,
    IDC_CSVX_SEMICOLON = 641,
    IDC_CSVX_TAB = 642,
    IDC_CSVX_BOM = 643,
};
