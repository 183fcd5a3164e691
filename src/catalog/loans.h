#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// Cassettes lent out. A loan belongs to the cassette, so every title on it
// is on loan; the catalog's records stay as they are, and the loans live in
// a text file beside the catalog ("lumidata.lon" for "lumidata.dat"):
//
//     LUMILOANS 1
//     L <tab> cassette <tab> since <tab> due <tab> borrower
//     N <tab> borrower
//
// one line each, ended by a line feed, dates as YYYY-MM-DD (due may be
// empty). The N lines are the names of earlier borrowers, offered back
// when the next cassette is lent. The file is rewritten whole through the
// replacement helper, the previous one kept as "lumidata.lbk".

inline constexpr std::size_t kBorrowerSize = 40;  // the longest name kept
inline constexpr std::string_view kLoansMagic = "LUMILOANS 1\n";

struct Loan {
    std::string cassette;  // the record's cassette number without its blanks
    std::string borrower;
    std::string since;  // YYYY-MM-DD
    std::string due;    // YYYY-MM-DD, or empty for no date due
    bool operator==(const Loan&) const = default;
};

struct LoanBook {
    std::vector<Loan> loans;             // in the order they were made
    std::vector<std::string> borrowers;  // every name lent to, as first typed
    bool operator==(const LoanBook&) const = default;
};

// "lumidata.dat" -> "lumidata.lon", and its backup "lumidata.lbk".
std::string LoansFileName(const std::string& catalog);
std::string LoansBackupName(const std::string& catalog);

// A record's cassette number as loans know it: the field without its
// blanks; empty for a record that has none, which cannot be lent.
std::string CassetteKey(const CatalogRecord& record);

// Whether `text` is a date of the calendar written YYYY-MM-DD.
bool ValidLoanDate(std::string_view text);
// Whether `name` may be a borrower's: not blank, at most kBorrowerSize
// bytes, no control character (the file's tab and line end among them),
// no blank at either end.
bool ValidBorrower(std::string_view name);

// The file's bytes, and back: false for anything that is not such a file
// whole (a wrong magic, a line of a kind or field it cannot hold, two loans
// of one cassette, a last line without its end).
std::string LoansBytes(const LoanBook& book);
bool ParseLoans(std::string_view bytes, LoanBook& book);

enum class LoansState { None, Read, Unreadable };
// Reads the loans of `catalog`; no file is an empty book (None).
// Unreadable leaves `book` empty, with the reason in `failure`.
LoansState ReadLoans(FileSystem& fs, const std::string& catalog, LoanBook& book, Failure& failure);
// Writes `book` as the loans of `catalog`, keeping the previous file as its
// backup; a failure names the step's file. A book its reader would refuse
// is not written (EINVAL).
Failure WriteLoans(FileSystem& fs, const std::string& catalog, const LoanBook& book);
// The loans of `from` become those of `to` (a Save As, a conversion): a
// catalog without a loans file hands on none and leaves what `to` has.
Failure CopyLoans(FileSystem& fs, const std::string& from, const std::string& to);

const Loan* FindLoan(const LoanBook& book, std::string_view cassette);
// Lends a cassette not yet lent and notes the borrower's name; false when
// it is out already.
bool LendCassette(LoanBook& book, const Loan& loan);
// False when the cassette was not lent.
bool ReturnCassette(LoanBook& book, std::string_view cassette);
// Past its date due on `today` (YYYY-MM-DD).
bool Overdue(const Loan& loan, std::string_view today);

// "On loan to NAME since DATE", with ", due DATE" when it has one and
// ", overdue" once that is past.
std::string LoanText(const Loan& loan, std::string_view today);
// "Cassette N: on loan to NAME since DATE ...", which heads the cassette's
// titles in a printed loans view.
std::string CassetteLoanHeading(const Loan& loan, std::string_view today);

// The titles of `catalog` on lent cassettes, written to a new `result` as
// records: overdue loans first (the earliest due first), then the others
// by cassette number, each cassette's titles in the catalog's order. A
// cassette that no title has any more keeps its place as a record of its
// own, titled so, with the loan in its first comment; those cassettes go
// to `untitled` when it is given. The number of records written, or -1
// with the failures.
long WriteLoansView(FileSystem& fs, const std::string& catalog, const std::string& result,
                    const LoanBook& book, std::string_view today, Failures& failures,
                    std::vector<std::string>* untitled = nullptr);
inline constexpr std::string_view kNoTitleOnCassette = "(No title has this cassette)";
// Whether `record` of a loans view is the line of a cassette no title has,
// told by its cassette among the view's `untitled` ones: a real title may
// carry the same text.
bool UntitledLoanRecord(const std::vector<std::string>& untitled, const CatalogRecord& record);

// Cassettes on loan among those of `records` (all of them when null).
long LoansOut(const LoanBook& book, const std::vector<std::string>* cassettes);
// Cassettes on loan among the titles of the file `path` (a view); -1 with
// `error` set when it cannot be read.
long LoansOutIn(FileSystem& fs, const std::string& path, const LoanBook& book, int& error);
