#pragma once

#include "platform/types.h"

enum : int {
    IDS_PRINTFILE_CAPTION = 432,
    IDS_PRINTFILE_NO_DC = 433,
};

BOOL PRINTFILEDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// The report of the displayed file, through the printer driver or as
// plain text to the chosen parallel port.
void ReportJob(HWND main);
void DirectReportJob(HWND main);
