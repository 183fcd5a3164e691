#pragma once

#include "platform/types.h"
#include "resources/stringids.h"

BOOL PRINTFILEDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// The report of the displayed file, through the printer driver or as
// plain text to the chosen parallel port.
void ReportJob(HWND main);
void DirectReportJob(HWND main);
