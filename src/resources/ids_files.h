#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kNewFileTemplate[] = "NewFileBox";
inline constexpr char kSaveAsTemplate[] = "SaveAsBox";
inline constexpr char kOpenTemplate[] = "OpenBox";
inline constexpr char kExportCsvTemplate[] = "ExportCsvBox";
inline constexpr char kImportCsvFileTemplate[] = "ImportCsvFileBox";
inline constexpr char kSavePngTemplate[] = "SavePngBox";

// Control ids of the file boxes: "NewFileBox", "SaveAsBox" and "OpenBox",
// and the old and new file boxes of a conversion.
enum : int {
    IDC_FILE_LIST = 600,  // the boxes that open a file
    IDC_FILE_NAME = 601,
    IDC_FILE_FOLDER = 602,
    IDC_FILE_NAME_LABEL = 603,
    IDC_FILE_LIST_LABEL = 604,
};
