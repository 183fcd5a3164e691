#pragma once

#include "platform/types.h"
#include "storage/openedfile.h"

// The old catalog file chosen for conversion (its full path once chosen).
// The new file is held in PendingCatalog, which it does not make current.
extern OpenedFile OldFileChoice;

// The three boxes of the Convert File command: the old file, the new file,
// and the conversion with its counter.
BOOL FILECONVERTOLDFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FILECONVERTNEWFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FILECONVERTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Convert File command: runs the three boxes in turn, each only when
// the one before ended with a choice.
void MwpFileConvert(HWND window);
