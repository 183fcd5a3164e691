#pragma once

#include "printing/printerchoice.h"
#include "transactions/transactionsession.h"

// The printer the session's jobs use.
struct PrintSession : TransactionSession {
    PrinterChoice ThePrinterChoice;
};
