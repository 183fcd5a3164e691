#pragma once

#include "platform/types.h"
#include "storage/openedfile.h"

// The three boxes of the Convert File command, each handed the command's
// job: the old file (the job keeps it, fully qualified, once chosen), the
// new file (held in the session's PendingCatalog, which it does not make
// current), and the conversion with its counter.
BOOL FILECONVERTOLDFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FILECONVERTNEWFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FILECONVERTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Convert File command: runs the three boxes in turn, each only when
// the one before ended with a choice.
void MwpFileConvert(HWND window);
