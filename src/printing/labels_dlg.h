#pragma once

#include <string>

#include "catalog/recordwindow.h"
#include "platform/types.h"
#include "printing/labels.h"

enum : int {
    IDS_LABELBOX_CAPTION = 440,
    IDS_LABELBOX_NO_DC = 441,
    IDS_LABELBOX_BAD_FIRST = 442,
    IDS_LABELJOB_CAPTION = 444,
    IDS_LABELJOB_NO_DC = 445,
    IDS_LABELJOB_NO_START = 446,
    IDS_LABELJOB_NO_ABORTBOX = 447,
    IDS_LABELJOB_NAME = 513,
};

BOOL PRINTLABELSDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
// Offers the location sort that label printing needs; 1 after the sort,
// 2 when refused.
BOOL LABELSORTDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

// The labels of the cassette range of the displayed file, through the
// printer driver or as plain text to the chosen parallel port.
void LabelJob(HWND main);
void DirectLabelJob(HWND main);

// The main window's Labels command: the location sort unless the view is
// in that order already, then the Print Labels box.
void MwpLabels(HWND main);
// The main window's answer to the box's OK: the job for the chosen printer.
void MwpPrintLabels(HWND main);
