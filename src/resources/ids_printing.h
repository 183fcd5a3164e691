#pragma once

#include "resources/ids_common.h"
#include "resources/stringids.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kPrintFileTemplate[] = "PrintFileBox";
inline constexpr char kAbortTemplate[] = "AbortBox";

// The printer setup box is known by this name, and its buttons by their
// own ids rather than IDOK and IDCANCEL.
inline constexpr char kPrinterSetupTemplate[] = "502";
enum : int {
    IDC_PRSETUP_OK = 500,
    IDC_PRSETUP_CANCEL = 501,
    IDC_PRSETUP_LABEL = 503,
    IDC_PRSETUP_SETUP = 504,
    IDC_PRSETUP_LIST = 505,
};

// Control ids of "PrintFileBox"; the printer's names, the button that
// changes it and the preview are in "PrintLabelsBox" too.
enum : int {
    IDC_PRINTFILE_TITLE = 220,
    IDC_PRINTFILE_PRINTER = 285,
    IDC_PRINTFILE_DRIVER = 286,
    IDC_PRINTFILE_PORT = 287,
    IDC_PRINT_PREVIEW = 288,
    IDC_CHANGE_PRINTER = 507,
};

// Control ids of "AbortBox", the progress box of every print job.
enum : int {
    IDC_ABORT_PAGE = 400,
    IDC_ABORT_RECORD = 401,
    IDC_ABORT_STATUS = 426,
    IDC_ABORT_TITLE = 603,
};

// The page setup box of a printer, opened by the printer setup box's
// "Setup...": the printer's name and the paper its jobs print on.
inline constexpr char kPageSetupTemplate[] = "PageSetupBox";
enum : int {
    IDC_PAGESETUP_PRINTER = 511,
    IDC_PAGESETUP_PAPER = 512,
};
