#pragma once

#include "platform/types.h"
#include "storage/report.h"

// Shows string `messageId` under caption `captionId` (each at most 79
// characters; string 0 stands in for an id without text) and returns the
// button pressed.
int ErrorBox(HWND owner, int messageId, int captionId, UINT style);

// Shows each report of an engine routine in turn.
void ShowReports(HWND owner, const Reports& reports, UINT style);
