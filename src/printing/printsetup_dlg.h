#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/printer.h"
#include "platform/types.h"
#include "printing/printerchoice.h"

// String ids of the printer setup box.
enum : int {
    IDS_PRSETUPCALL_CAPTION = 424,
    IDS_PRSETUP_FAILED = 425,
    IDS_PRSETUP_CAPTION = 456,
    IDS_PRSETUP_NO_MEMORY = 457,
    IDS_PRSETUP_NO_DRIVER = 458,
};

// A context of the chosen printer, filling the choice from the default
// printer while none is known; null when there is none. The caller
// deletes it.
HDC GetPrinterDC(PrinterChoice& choice, const PageSetups& papers);

BOOL PRSETUPDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
int FillPrinterList(HWND box);
// 1: a direct port, or a printer whose driver exists (names filled);
// 0: no [devices] entry; -1: the driver cannot be found.
int ReadPrinterSelection(HWND box, std::string& device, std::string& port, std::string& driver);
std::vector<char> CopyDeviceMode(const std::string& device, const std::string& port,
                                 const std::string& driver);
int PrSetupCallDriver(HWND box);
