/*
 * Checks the loans kept beside a catalog, from the book in memory to the bytes on disk and the
 * view made for the user. Most tests start from the book built by TwoLoans, lend or return through
 * the public calls, and compare results with text or records written out by hand. The file tests
 * write, read back and then damage a loans file in a temporary folder, looking at the backup and
 * the work file as well. The view tests pass the loans and a fixed "today" in, so overdue results
 * don't depend on the clock.
 */
#include "catalog/loans.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "printing/statistics.h"
#include "resources/stringids.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

// Only the title and the cassette number matter to the loan tests, so the year is the same
// throughout.
CatalogRecord On(const std::string& title, const std::string& cassette) {
    return MakeRecord(title, "1980", {.cassette = cassette});
}

// Cassette 7 goes out twice, with a return between, since a cassette already out can't be lent
// again. That leaves two loans, 12 to Ann Lee and 7 to Cy, but three borrowers: Bo has no loan
// left and survives only as a name.
LoanBook TwoLoans() {
    LoanBook book;
    LendCassette(book, {"12", "Ann Lee", "2027-01-02", ""});
    LendCassette(book, {"7", "Bo", "2026-12-20", "2027-01-01"});
    ReturnCassette(book, "7");
    LendCassette(book, {"7", "Cy", "2026-12-24", "2027-01-10"});
    return book;
}

}  // namespace

// The file as it lies on the disk, written out by hand: loans in the
// order they were made, then every name ever lent to.
TEST(LoansFile, BytesAreExactAndReadBack) {
    const LoanBook book = TwoLoans();
    // An L line holds cassette, day lent, day due and borrower. Ann Lee's loan has no due day, so
    // its empty field shows as two tabs in a row.
    const std::string bytes =
        "LUMILOANS 1\n"
        "L\t12\t2027-01-02\t\tAnn Lee\n"
        "L\t7\t2026-12-24\t2027-01-10\tCy\n"
        "N\tAnn Lee\n"
        "N\tBo\n"
        "N\tCy\n";
    EXPECT_EQ(LoansBytes(book), bytes);
    LoanBook read;
    ASSERT_TRUE(ParseLoans(bytes, read));
    EXPECT_EQ(read, book);
    // The magic alone, line end included, is a valid empty file. Parsing into the book just filled
    // shows that old contents are replaced, not added to.
    ASSERT_TRUE(ParseLoans(kLoansMagic, read));
    EXPECT_TRUE(read.loans.empty() && read.borrowers.empty());
}

TEST(LoansFile, RefusesWhatItCannotHold) {
    const std::string m(kLoansMagic);
    // Each text breaks one rule, so a reader that drops a check fails on its own case. The number
    // 12345, for instance, has five characters where a record's cassette field has four, and
    // 2027-02-30 has the right form but is no day of the calendar.
    const char* const kBad[] = {
        "",
        "LUMILOANS 2\n",
        "LUMILOANS 1",          // cut inside the magic
        "LUMILOANS 1\nN\tAnn",  // last line without its end
        "LUMILOANS 1\nX\tAnn\n",
        "LUMILOANS 1\nN\t\n",
        "LUMILOANS 1\nN\t   \n",
        "LUMILOANS 1\nN\tAnn\nN\tAnn\n",
        "LUMILOANS 1\nN\tA\x01n\n",
        "LUMILOANS 1\nN\tA\x7fn\n",
        "LUMILOANS 1\r\nN\tAnn\r\n",  // line ends of another system
        "LUMILOANS 1\nN\tAnn\r\n",
        "LUMILOANS 1\nN\t Ann\n",  // blanks the Lend box never keeps
        "LUMILOANS 1\nN\tAnn \n",
        "LUMILOANS 1\nL\t12\t2027-01-02\t\tAnn\n",  // a borrower not named
        "LUMILOANS 1\nL\t12\t2027-01-02\tAnn\nN\tAnn\n",
        "LUMILOANS 1\nL\t12\t2027-01-02\t\tAnn\textra\nN\tAnn\n",
        "LUMILOANS 1\nL\t\t2027-01-02\t\tAnn\nN\tAnn\n",
        "LUMILOANS 1\nL\t12345\t2027-01-02\t\tAnn\nN\tAnn\n",
        "LUMILOANS 1\nL\t1 2\t2027-01-02\t\tAnn\nN\tAnn\n",
        "LUMILOANS 1\nL\t12\t2027-02-30\t\tAnn\nN\tAnn\n",
        "LUMILOANS 1\nL\t12\t2027-01-02\t2027-01-01\tAnn\nN\tAnn\n",  // due before lent
        "LUMILOANS 1\nL\t12\t2027-01-02\t\tAnn\nL\t12\t2027-01-03\t\tAnn\nN\tAnn\n",
    };
    for (const char* bad : kBad) {
        SCOPED_TRACE(bad);
        LoanBook book;
        // A refused file must not leave the caller with names from an earlier book.
        book.borrowers.push_back("left from before");
        EXPECT_FALSE(ParseLoans(bad, book));
        EXPECT_TRUE(book.borrowers.empty());
    }
    LoanBook book;
    // The limits themselves are accepted: a loan due on the day it was made, and a name of exactly
    // kBorrowerSize characters. One character more is refused.
    EXPECT_TRUE(ParseLoans(m + "L\t12\t2027-01-02\t2027-01-02\tAnn\nN\tAnn\n", book));
    const std::string longest(kBorrowerSize, 'x');
    EXPECT_TRUE(ParseLoans(m + "N\t" + longest + "\n", book));
    EXPECT_FALSE(ParseLoans(m + "N\t" + longest + "x\n", book));
}

TEST(LoansFile, Dates) {
    // Years divisible by 100 are leap years only when 400 divides them, hence 2000 but not 1900.
    // The form is strict, with leading zeros and hyphens. 1899-12-31 is a real day but lies before
    // the years accepted.
    const std::pair<const char*, bool> kDates[] = {
        {"2027-01-04", true},  {"2024-02-29", true},  {"2000-02-29", true},  {"1900-02-29", false},
        {"2027-02-29", false}, {"2027-13-01", false}, {"2027-00-10", false}, {"2027-04-31", false},
        {"2027-1-04", false},  {"27-01-04", false},   {"2027/01/04", false}, {"", false},
        {"1899-12-31", false}, {"2027-01-0x", false},
    };
    for (const auto& [text, valid] : kDates) EXPECT_EQ(ValidLoanDate(text), valid) << text;
}

TEST(Loans, LendReturnAndTheirText) {
    LoanBook book = TwoLoans();
    // Cassette 12 is still out, and an empty number names no cassette. Dee must not join the
    // borrowers through either refused call, which the list compared below would show.
    EXPECT_FALSE(LendCassette(book, {"12", "Dee", "2027-01-03", ""}));
    EXPECT_FALSE(LendCassette(book, {"", "Dee", "2027-01-03", ""}));
    EXPECT_FALSE(ReturnCassette(book, "99"));
    ASSERT_NE(FindLoan(book, "7"), nullptr);
    EXPECT_EQ(FindLoan(book, "7")->borrower, "Cy");
    // A record without a cassette has the key "", so looking that up must not find a loan.
    EXPECT_EQ(FindLoan(book, ""), nullptr);
    // Every borrower is kept once, returned or not.
    EXPECT_EQ(book.borrowers, (std::vector<std::string>{"Ann Lee", "Bo", "Cy"}));

    EXPECT_EQ(LoanText(*FindLoan(book, "12"), "2027-01-04"), "On loan to Ann Lee since 2027-01-02");
    // The due day itself still counts as in time; the loan is overdue from the day after,
    // 2027-01-11 here.
    EXPECT_EQ(LoanText(*FindLoan(book, "7"), "2027-01-10"),
              "On loan to Cy since 2026-12-24, due 2027-01-10");
    EXPECT_EQ(LoanText(*FindLoan(book, "7"), "2027-01-11"),
              "On loan to Cy since 2026-12-24, due 2027-01-10, overdue");
}

TEST(Loans, CassetteKeyIsTheNumberWithoutBlanks) {
    EXPECT_EQ(CassetteKey(On("Alien", "12")), "12");
    EXPECT_EQ(CassetteKey(MakeRecord("Alien")), "");
    CatalogRecord odd = On("Alien", "1");
    // A tab separates the fields of a loans file, so a cassette field containing one gives no key
    // at all.
    odd.cassette[3] = '\t';
    EXPECT_EQ(CassetteKey(odd), "");
}

TEST(Loans, FileBesideTheCatalogKeepsItsBackup) {
    TempFolder folder;
    LoanBook book;
    Failure failure;
    // A missing loans file is a state of its own, apart from an unreadable one, as a catalog may
    // simply have no loans.
    EXPECT_EQ(ReadLoans(PosixFileSystem(), "films.dat", book, failure), LoansState::None);
    EXPECT_EQ(LoansFileName("films.dat"), "films.lon");
    // The dot belongs to the folder's name, not to an extension, so the new extension is appended
    // to the whole path instead of replacing ".x/films".
    EXPECT_EQ(LoansBackupName("dir.x/films"), "dir.x/films.lbk");

    LoanBook first;
    LendCassette(first, {"3", "Ann", "2027-01-01", ""});
    ASSERT_TRUE(WriteLoans(PosixFileSystem(), "films.dat", first).Ok());
    // The first write has no earlier file to keep, so no backup appears; the second write turns
    // the first one's bytes into the backup.
    EXPECT_FALSE(folder.Exists("films.lbk"));
    const LoanBook second = TwoLoans();
    ASSERT_TRUE(WriteLoans(PosixFileSystem(), "films.dat", second).Ok());
    EXPECT_EQ(folder.Read("films.lon"), LoansBytes(second));
    EXPECT_EQ(folder.Read("films.lbk"), LoansBytes(first));
    EXPECT_FALSE(folder.Exists("films.lon.new"));
    EXPECT_EQ(ReadLoans(PosixFileSystem(), "films.dat", book, failure), LoansState::Read);
    EXPECT_EQ(book, second);

    // The loan line ends after its cassette number. The book still holds the second set of loans
    // at this point and must come back empty with the failure.
    folder.Write("films.lon", "LUMILOANS 1\nL\t3\n");
    EXPECT_EQ(ReadLoans(PosixFileSystem(), "films.dat", book, failure), LoansState::Unreadable);
    EXPECT_EQ(failure, Failure(IDS_LOAN_UNREADABLE, IDS_LOAN_CAPTION, "films.lon", EINVAL));
    EXPECT_TRUE(book.loans.empty());
}

TEST(Loans, FollowTheCatalogToAnotherFile) {
    TempFolder folder;
    const LoanBook book = TwoLoans();
    ASSERT_TRUE(WriteLoans(PosixFileSystem(), "films.dat", book).Ok());
    // The older file is not even a valid loans file, yet the copy keeps its bytes as the backup.
    folder.Write("copy.lon", "older");
    ASSERT_TRUE(CopyLoans(PosixFileSystem(), "films.dat", "copy.dat").Ok());
    EXPECT_EQ(folder.Read("copy.lon"), LoansBytes(book));
    EXPECT_EQ(folder.Read("copy.lbk"), "older");
    EXPECT_EQ(folder.Read("films.lon"), LoansBytes(book));
    // A catalog without loans hands on none, and takes none away.
    ASSERT_TRUE(CopyLoans(PosixFileSystem(), "none.dat", "copy.dat").Ok());
    EXPECT_EQ(folder.Read("copy.lon"), LoansBytes(book));
    EXPECT_FALSE(folder.Exists("none.lon"));
}

// Overdue first, the earliest due first; then by cassette number as a
// number; each cassette's titles in catalog order; a cassette no title
// has any more shown by a record of its own.
TEST(LoansView, OverdueFirstAndCassettesWithoutTitles) {
    TempFolder folder;
    folder.Write("films.dat",
                 CatalogBytes({On("Alien", "12"), On("Brazil", "3"), On("Casablanca", "7"),
                               On("Dune", "12"), On("Eraserhead", "100"), On("Fargo", "5")}));
    LoanBook book;
    // Lent in mixed order, so the view's order must come from sorting. On 2027-01-04, cassettes 3
    // and 12 are overdue and 7 is due that day. Nobody has borrowed 5, so Fargo stays out, and 99
    // holds no title.
    LendCassette(book, {"100", "Ann", "2027-01-01", ""});
    LendCassette(book, {"12", "Bo", "2026-12-01", "2027-01-02"});
    LendCassette(book, {"99", "Cy", "2026-11-01", ""});
    LendCassette(book, {"3", "Di", "2026-12-01", "2026-12-31"});
    LendCassette(book, {"7", "Ed", "2026-12-01", "2027-01-04"});
    Failures failures;
    // The stale entry must be gone afterwards: the list is filled anew on each call.
    std::vector<std::string> untitled{"stale"};
    EXPECT_EQ(WriteLoansView(PosixFileSystem(), "films.dat", "view.dat", book, "2027-01-04",
                             failures, &untitled),
              6);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(untitled, (std::vector<std::string>{"99"}));
    std::vector<std::string> shown;
    for (const CatalogRecord& r : CatalogRecords(folder.Read("view.dat")))
        shown.push_back(Trimmed(FieldText(r.title)) + "/" + CassetteKey(r));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Brazil/3", "Alien/12", "Dune/12", "Casablanca/7",
                                        "(No title has this cassette)/99", "Eraserhead/100"}))
        << "overdue 3 and 12, then 7 (due today), 99, 100 as numbers";
    // Index 4 is the line made for cassette 99, after Brazil, Alien, Dune and Casablanca.
    CatalogRecord none = CatalogRecords(folder.Read("view.dat"))[4];
    EXPECT_EQ(Trimmed(FieldText(none.comment1)), "On loan to Cy since 2026-11-01");
    // The number stands at the right of its four-character field, padded with blanks.
    EXPECT_EQ(FieldText(none.cassette), "  99");
    // Told apart by its cassette, not its text: a title of that name on a
    // cassette that has titles is one; and the view's statistics count
    // its five titles, not the loan's line.
    EXPECT_TRUE(UntitledLoanRecord(untitled, none));
    EXPECT_FALSE(UntitledLoanRecord(untitled, On(std::string(kNoTitleOnCassette), "12")));
    EXPECT_FALSE(UntitledLoanRecord({}, none));
    CollectionStatistics stats;
    Failure failure;
    ASSERT_TRUE(CountCollection(PosixFileSystem(), "view.dat", {}, stats, failure, untitled));
    EXPECT_EQ(stats.titles, 5);
    EXPECT_EQ(stats.uncassetted, 0);
}

TEST(LoansView, NoLoansWritesAnEmptyView) {
    TempFolder folder;
    folder.Write("films.dat", CatalogBytes({On("Alien", "12")}));
    Failures failures;
    EXPECT_EQ(
        WriteLoansView(PosixFileSystem(), "films.dat", "view.dat", {}, "2027-01-04", failures), 0);
    EXPECT_EQ(folder.Read("view.dat"), "");
    // Naming the catalog itself as the view is refused with -1. With no loans to show, writing it
    // would otherwise leave the catalog empty.
    EXPECT_EQ(
        WriteLoansView(PosixFileSystem(), "films.dat", "films.dat", {}, "2027-01-04", failures),
        -1);
    EXPECT_EQ(folder.Read("films.dat"), CatalogBytes({On("Alien", "12")}));
}

TEST(Loans, OutAmongShownCassettes) {
    // A null list counts all loans. With 7 and 8 shown, only 7 counts: 8 is not out, and 12 is out
    // but not shown.
    const LoanBook book = TwoLoans();
    EXPECT_EQ(LoansOut(book, nullptr), 2);
    const std::vector<std::string> shown = {"7", "8"};
    EXPECT_EQ(LoansOut(book, &shown), 1);
}

// The writer never leaves a file its reader refuses: a book holding what
// the file cannot (a name with its separators, too long a name, a date
// out of order) is not written, and the file on the disk stays as it was.
TEST(Loans, WriterRefusesABookItsReaderWouldRefuse) {
    TempFolder folder;
    ASSERT_TRUE(WriteLoans(PosixFileSystem(), "films.dat", TwoLoans()).Ok());
    const std::string before = folder.Read("films.lon");
    // The second name carries a line end and a whole loan line, which a reader would take for a
    // loan of cassette 4.
    const Loan kBad[] = {
        {"3", "Ann\tLee", "2027-01-01", ""},
        {"3", "Ann\nL\t4\t2027-01-01\t\tEve", "2027-01-01", ""},
        {"3", std::string(kBorrowerSize + 1, 'x'), "2027-01-01", ""},
        {"3", " Ann", "2027-01-01", ""},
        {"3", "Ann", "2027-1-1", ""},
        {"3", "Ann", "2027-01-02", "2027-01-01"},
        {"3\t4", "Ann", "2027-01-01", ""},
    };
    for (const Loan& bad : kBad) {
        SCOPED_TRACE(bad.borrower + "/" + bad.cassette + "/" + bad.since + "/" + bad.due);
        LoanBook book = TwoLoans();
        // Put into the book directly, past whatever LendCassette checks. The borrower is added as
        // well, so that a missing name can't be the reason for the refusal.
        book.loans.push_back(bad);
        book.borrowers.push_back(bad.borrower);
        const Failure written = WriteLoans(PosixFileSystem(), "films.dat", book);
        EXPECT_EQ(written, Failure(IDS_LOAN_WRITE, IDS_LOAN_CAPTION, "films.lon", EINVAL));
        EXPECT_EQ(folder.Read("films.lon"), before);
        // A refused book leaves no work file behind either.
        EXPECT_FALSE(folder.Exists("films.lon.new"));
    }
}
