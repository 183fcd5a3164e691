#pragma once

#include "resources/ids_common.h"
#include "resources/ids_printing.h"
#include "resources/ids_wholecat.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kPrintLabelsTemplate[] = "PrintLabelsBox";
inline constexpr char kLabelSortTemplate[] = "LabelSortBox";

// Control ids of "PrintLabelsBox", which shows the printer as "PrintFileBox"
// does (IDC_PRINTFILE_PRINTER ...). The format buttons' ids are the label
// formats themselves. "LabelSortBox" has the counters of a sort
// (IDC_SORT_RECORDS_IN ...) and OK and Cancel.
enum : int {
    IDC_LABEL_START = 901,
    IDC_LABEL_END = 902,
    IDC_LABEL_STOCKS = 903,
    IDC_LABEL_SINGLE = 904,
    IDC_LABEL_MULTIPLE = 905,
    // The first free label of a partly used sheet.
    IDC_LABEL_FIRST = 906,
};
