#pragma once

#include <string>

#include "catalog/catalogfiles.h"
#include "platform/types.h"

// Loans of cassettes in the main window. Lending and returning act on the
// loans file at once: a loan is no pending edit of the catalog.

// Today's date as loans write it, by the program's clock.
std::string LoanToday();
// The loan of the record's cassette, or null.
const Loan* LoanOfRecord(const CatalogSession& s, const CatalogRecord& record);
// "On loan to NAME since DATE ..." for a record on a lent cassette; empty
// for any other.
std::string LoanLineOf(const CatalogSession& s, const CatalogRecord& record);

// Reads the loans of the catalog just opened; a file that cannot be read
// is said, and no loan is changed while it stays so.
void OpenLoans(HWND main);
// Shows the selected record in the menu bar, title, year and its loan,
// and grays Lend and Return as the selection allows.
void ShowSelectedRecord(HWND main);
// Grays Lend unless the selected title's cassette can be lent, and Return
// unless it is out; says in the menu bar when the title has no cassette
// number to lend.
void ShowLoanCommands(HWND main);

// Whether the selected record is the loans view's line of a cassette no
// title has; said, with what to do, when `refused` names a command.
bool UntitledLoanSelected(HWND main, bool refused);

// The commands; true when the loans changed.
bool LendCommand(HWND main);
bool ReturnCommand(HWND main);
