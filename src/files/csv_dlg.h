#pragma once

#include <string>

#include "files/csvimport.h"
#include "platform/types.h"

// Export CSV: the displayed titles to a CSV file the user names.
void MwpExportCsv(HWND window);
// Import CSV: a CSV file the user chooses, shown in the preview box, whose
// rows become pending additions.
void MwpImportCsv(HWND window);

// The preview of rows another reader made of `file` (named columns), mapped
// and queued as a CSV file's are; only the separator cannot be chosen.
void RunImportPreview(HWND window, const std::string& file, ImportTable table);

// The preview of an import; OK queues its rows and ends with 1.
BOOL IMPORTCSVDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The export's separator and byte order mark: ends with
// kExportCsvOptionsChosen + 0, 1 or 2 for comma, semicolon or tab, plus 3
// with a byte order mark; 0 when cancelled.
inline constexpr int kExportCsvOptionsChosen = 100;
BOOL EXPORTCSVOPTIONSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
