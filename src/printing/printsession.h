#pragma once

#include <map>
#include <string>

#include "printing/labels.h"
#include "printing/printerchoice.h"
#include "resources/ids_labels.h"
#include "transactions/transactionsession.h"

// The printer the session's jobs use.
struct PrintSession : TransactionSession {
    PrinterChoice ThePrinterChoice;
    // The paper chosen in each printer's page setup, by device (in lower
    // case): 1 Letter, 2 A4.
    std::map<std::string, int> PageSetups;

    // The label settings of the run; the cassette range is shared with the
    // location sort.
    LabelStock CurrentStock = kNoLabelStock;
    int LabelFormat = IDC_LABEL_MULTIPLE;
    // The label of the first sheet the next job begins at; the box sets it,
    // 1 unless the user gives another.
    int FirstLabel = 1;

    // The report's title: 31 characters, blank-padded once the user typed
    // it.
    char ReportTitle[32] = "Lumitape Report";
};
