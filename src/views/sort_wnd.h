#pragma once

#include <string>

#include "catalog/catalogfiles.h"
#include "platform/types.h"

// Where the sort's and the search's work files go: the first of TMPDIR, TMP
// and /tmp that is a folder, else the current one; only a folder whose
// work names fit the sort file's name, and empty when none does.
std::string WorkFileFolder();

// Sorts `input` by `key` into a temporary file whose full name goes to
// the session's SortFileName; the counters show in `dialog`, which owns the messages.
// 1 on success, 0 after a reported failure.
int SortFile(CatalogSession& session, const std::string& input, char key, HWND dialog);

// The display format chosen in a dialog: the main window takes it (command
// 700 or 701) and is redrawn at once, and the dialog's radio buttons show it.
void SetDialogFormat(HWND dialog, int format);

// The Whole Catalog dialog.
BOOL WHOLECATDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
