#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "platform/types.h"

// Printers: the profile that lists them, printer device contexts, the
// driver's settings dialog, and the two parallel ports written directly.
//
// The profile comes from the system's printers: [windows] device is the
// default printer as "name,CUPS,CUPS:" and every printer has a [devices]
// entry "CUPS,CUPS:". The one driver is "CUPS.DRV", printing through the
// system's print service.

// A profile entry; `key` empty lists the keys of the section, each ended
// by a NUL. Sections and keys ignore case.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue);
std::vector<std::string> GetProfileKeys(std::string_view section);

// Beside the system's printers there is always the PDF file printer
// "PDF file" (driver "PDF.DRV", port "FILE:"), the default printer when the
// system has none. Its documents go to a PDF file the user names when the
// document starts; cancelling that fails STARTDOC with SP_APPABORT.
inline constexpr char kPdfPrinterName[] = "PDF file";

// The [windows] device entry of a printer, "device,driver,port"; a device
// name with a comma, or starting with a double quote, is put in double
// quotes with each quote inside doubled.
std::string DefaultDeviceEntry(std::string_view device, std::string_view driver,
                               std::string_view port);

// Whether the driver file (such as "CUPS.DRV") can be found.
bool DriverFileExists(std::string_view driverFile);

// A printer context of a driver module ("CUPS"), device and port; null
// when there is no such printer. Under the test driver it prints to a PDF
// file in the temp folder and records what it draws.
// The paper chosen in each printer's page setup, by device: 1 Letter, 2 A4;
// a printer without one prints on its own.
using PageSetups = std::map<std::string, int>;
HDC CreateDC(std::string_view driver, std::string_view device, std::string_view port,
             const PageSetups& papers);
void DeleteDC(HDC dc);
// Removes the print jobs' work files that runs no longer going left in the
// temp folder.
void RemoveStalePrintWork();

// Printer escapes. Results are negative on failure.
enum : int { NEWFRAME = 1, SETABORTPROC = 9, STARTDOC = 10, ENDDOC = 11 };
enum : int { SP_ERROR = -1, SP_APPABORT = -2 };
// Asked while the printer spools; FALSE cancels the job.
using AbortProcedure = BOOL (*)(HDC dc, int code);
int Escape(HDC dc, int escape, std::string_view data = {});
// The abort procedure, and what it is for: `data` goes with the context,
// for the procedure to find by AbortData.
int Escape(HDC dc, int escape, AbortProcedure proc, void* data = nullptr);
void* AbortData(HDC dc);

// A copy of the printer's current settings, beginning with the device
// name; empty when the driver cannot be found.
std::vector<char> CopyPrinterSettings(std::string_view device, std::string_view port,
                                      std::string_view driverFile);
// Runs the driver's settings dialog for a printer, its page setup; false
// when the driver cannot be found or has no such dialog. The paper chosen
// there goes to `papers`, and every context made with them of that printer
// prints on it.
bool PrinterSettingsDialog(HWND owner, std::string_view device, std::string_view port,
                           std::string_view driverFile, PageSetups& papers);

// The file a parallel port (1 or 2) is written through: $LUMITAPE_LPT1 or
// $LUMITAPE_LPT2, else /dev/lp0 or /dev/lp1.
std::string DirectPortPath(int port);
