#pragma once

#include "platform/types.h"
#include "resources/stringids.h"
#include "storage/failure.h"

// Shows string `messageId` under caption `captionId` (each at most 79
// characters; string 0 stands in for an id without text) and returns the
// button pressed.
int ErrorBox(HWND owner, int messageId, int captionId, UINT style);

// Shows a failure an engine routine handed back and returns the button
// pressed: a plain text (an id below 1000) as ErrorBox shows it, a format
// with the failure's file and, where the format takes it, the system's
// reason for its error; file names are shown as UTF-8.
int ShowFailure(HWND owner, const Failure& failure, UINT style = MB_ICONEXCLAMATION);
// Shows each failure in turn.
void ShowFailures(HWND owner, const Failures& failures, UINT style = MB_ICONEXCLAMATION);

// False after saying so, under `caption`, when edit `editId` holds a
// control character (line breaks too, unless `lineBreaks`), which only a
// paste brings: the box stays open with that character selected.
bool RefuseControlCharacters(HWND dialog, int editId, int caption, bool lineBreaks = false);

// Runs a modal dialog owned by `owner` and returns its result; a dialog
// that cannot be created is reported ("DialogBox() failed" under
// `caption`) and gives -1.
int RunDialog(const char* templateName, HWND owner, DLGPROC proc, LPARAM param = 0,
              int caption = IDS_MAIN_CAPTION);
