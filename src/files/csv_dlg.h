#pragma once

#include "platform/types.h"

// Export CSV: the displayed titles to a CSV file the user names.
void MwpExportCsv(HWND window);
// Import CSV: a CSV file the user chooses, shown in the preview box, whose
// rows become pending additions.
void MwpImportCsv(HWND window);

// The preview of an import; OK queues its rows and ends with 1.
BOOL IMPORTCSVDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
