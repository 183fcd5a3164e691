/*
 * Checks that catalog records leave as CSV text and come back as the bytes that were stored. Tests
 * either pass CSV text straight to the importer or write fixed-size records to a file in a
 * temporary folder, export that file and import the result. Exported text is compared literally,
 * and Python reads some of it as an independent judge. RecordBytes comparisons cover whole
 * records, so padding and untouched fields count too. Tests that start from a catalog file must
 * write it before exporting. The last two tests cover the neighbours of an import: the search for
 * duplicate titles and the order of the pending transaction list.
 */
#include "files/csv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "descriptions/desclists.h"
#include "files/csvimport.h"
#include "storage/filesystem.h"
#include "support/csvexport.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/duplicates.h"
#include "transactions/pending.h"
#include "transactions/update.h"

namespace {

// The twenty columns in export order, line end included. Tests below index cells by this order: 2
// is Actor 1, 9 the cassette, 16 the first comment, and 20 the first column after the catalog's
// own.
const std::string kHeader =
    "Title,Year,Actor 1,Actor 2,Actor 3,Director,Subject,Form,Rating,Cassette,Index,MPAA,Color,"
    "Sound,Format,Length,Comment 1,Comment 2,Comment 3,Entry Date\r\n";

class CsvTest : public ::testing::Test {
protected:
    // Export and import turn codes into descriptions and back through Lists(), so these must be
    // filled first. A fatal failure here keeps the test body from running.
    void SetUp() override {
        Failure failure;
        ASSERT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
    }
    TempFolder folder;
};

TEST_F(CsvTest, ExportWritesEveryFieldAsAUserReadsIt) {
    // Names are stored as "Last,First" and leave as "First Last". Codes leave as their
    // descriptions, and a code without an entry keeps its character, as in [code 9], instead of
    // vanishing. Stored text is Windows-1252 and the output UTF-8, so the single byte E9 becomes
    // C3 A9 and 80 becomes E2 82 AC.
    CatalogRecord r = MakeRecord("Paris, Texas", "1984");
    StoreLeft(r.actor1, "Stanton,Harry Dean");
    StoreLeft(r.director, "Wenders,Wim");
    r.subject = '&';  // Western
    r.mpaa = 'B';
    r.color = 'A';
    r.sound = '9';  // a code no entry has
    StoreRight(r.cassette, "12");
    StoreRight(r.index, "3");
    StoreRight(r.length, "145");
    StoreLeft(r.comment1, "Says \"hello\"");
    StoreLeft(r.comment2, "Caf\xE9 \x80 5");
    // Nine bytes are the eight digits and the terminating NUL; the field must hold both.
    std::memcpy(r.entryDate, "19900412", 9);
    EXPECT_EQ(CatalogToCsv(Lists(), {r}),
              kHeader +
                  "\"Paris, Texas\",1984,Harry Dean Stanton,,,Wim Wenders,Western,,,12,3,"
                  "MPAA PG Rated,Color,[code 9],,145,\"Says \"\"hello\"\"\",Caf\xC3\xA9 "
                  "\xE2\x82\xAC 5,,1990-04-12\r\n");
}

// One import and what it must give. Problems are listed in the order reported, each with line,
// column and message. An empty title means that the first record is not compared. Note that
// subject stands last here, though it comes before the comment in the CSV.
struct RowCase {
    const char* name;
    std::string csv;  // after a header of Title,Year,Actor 1,Subject,Comment 1
    std::vector<CsvProblem> problems = {};
    std::string title = {};
    std::string year = {};
    std::string actor1 = {};
    std::string comment1 = {};
    char subject = 0;
};

TEST_F(CsvTest, AwkwardRows) {
    using namespace std::string_literals;
    // Exactly fills the title field; one character more must be refused.
    const std::string t40(40, 'T');
    const std::vector<RowCase> cases = {
        {"quotes", "\"The \"\"Best\"\" Years\",1946,,,\r\n", {}, "The \"Best\" Years", "1946"},
        {"commas", "\"Paris, Texas\",1984,,,\r\n", {}, "Paris, Texas", "1984"},
        {"line break in a comment",
         "A,1950,,,\"one\r\ntwo\"\r\nB,19x1,,,\r\n",
         {{4, 1, IDS_CSV_BAD_YEAR}},
         "A",
         "1950",
         "",
         "one two"},
        {"LF line ends, short year", "A, 85 ,,,\n", {}, "A", "  85"},
        {"letters of 1252", "Caf\xC3\xA9 \xE2\x82\xAC,,,,\r\n", {}, "Caf\xE9 \x80"},
        {"letter outside 1252",
         "\xCE\xA9mega,1950,,,\r\nB,1951,,,\r\n",
         {{2, 0, IDS_CSV_NOT_1252}}},
        // A file that is no UTF-8 is read as Windows-1252 as a whole.
        {"no UTF-8", "Caf\xE9,1950,,,\r\n", {}, "Caf\xE9", "1950"},
        // A field ends at its first NUL: what followed would be lost. Other
        // control characters would reach a port raw.
        {"NUL in a title", "Jaws\0 2,1978,,,\r\nB,1951,,,\r\n"s, {{2, 0, IDS_CSV_CONTROL}}},
        {"NUL in a name", "A,,Keir\0 Dullea,,\r\n"s, {{2, 2, IDS_CSV_CONTROL}}},
        {"tab in a title", "Jaws\t2,1978,,,\r\n", {{2, 0, IDS_CSV_CONTROL}}},
        {"escape and delete",
         "A,,,,\"x\x1b[1m\"\r\nB,19\x7f,,,\r\n",
         {{2, 4, IDS_CSV_CONTROL}, {3, 1, IDS_CSV_CONTROL}}},
        {"40 characters fit", t40 + ",,,,\r\n", {}, t40},
        {"41 do not", t40 + "T,,,,\r\n", {{2, 0, IDS_CSV_TOO_LONG}}},
        {"comment of 61", "A,,,,\"" + std::string(61, 'c') + "\"\r\n", {{2, 4, IDS_CSV_TOO_LONG}}},
        {"name longer than its field",
         "A,,Bartholomew Fitzgerald-Montgomery,,\r\n",
         {{2, 2, IDS_CSV_TOO_LONG}}},
        {"year of five digits", "A,19855,,,\r\n", {{2, 1, IDS_CSV_BAD_YEAR}}},
        {"year with a sign", "A,-12,,,\r\n", {{2, 1, IDS_CSV_BAD_YEAR}}},
        {"two problems in a row",
         "A,19x5,,Space Opera,x\r\nB,,Bartholomew Fitzgerald-Montgomery,,\"" +
             std::string(61, 'c') + "\"\r\n",
         {{2, 1, IDS_CSV_BAD_YEAR}, {3, 2, IDS_CSV_TOO_LONG}, {3, 4, IDS_CSV_TOO_LONG}}},
        {"description in any case", "A,,,  wESTERN ,\r\n", {}, "A", "", "", "", '&'},
        {"name with particles",
         "A,,Mary Ellen van der Berg,,\r\n",
         {},
         "A",
         "",
         "van der Berg,Mary Ellen"},
        {"name as Last, First", "A,,\"Lloyd, Harold\",,\r\n", {}, "A", "", "Lloyd,Harold"},
        {"more fields than named", "A,1950,,,,x\r\n", {{2, -1, IDS_CSV_EXTRA_FIELDS}}},
        {"quote never closed",
         "A,1950,,,\r\n\"B,1951\r\n",
         {{3, -1, IDS_CSV_OPEN_QUOTE}},
         "A",
         "1950"},
    };
    // Texts too long are refused here, as the user may choose.
    ImportChoices refuseLong;
    // With this off, an overlong text refuses its row with IDS_CSV_TOO_LONG, which the length
    // cases above count on.
    refuseLong.cutToFit = false;
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CsvImport import;
        // The header names no Entry Date, so the date passed in, 20261222, becomes the entry date
        // of the new records.
        ASSERT_TRUE(ImportCsvText(Lists(), "Title,Year,Actor 1,Subject,Comment 1\r\n" + c.csv,
                                  "20261222", import, refuseLong));
        // Fatal on a mismatch, because the loop below indexes both lists up to the expected size.
        ASSERT_EQ(import.problems.size(), c.problems.size());
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_EQ(import.problems[i].line, c.problems[i].line);
            EXPECT_EQ(import.problems[i].column, c.problems[i].column);
            EXPECT_EQ(import.problems[i].message, c.problems[i].message);
        }
        // Only the first record is compared. Later rows, and rows kept after a refused one, are
        // covered by the count at the end of the loop.
        if (!c.title.empty()) {
            ASSERT_GE(import.records.size(), 1u);
            const CatalogRecord& r = import.records[0];
            CatalogRecord want;
            // Starting from a blank record makes the comparison cover the fields the CSV doesn't
            // name: the import must leave those blank as well.
            BlankRecord(want);
            StoreLeft(want.title, c.title);
            // Years are set to the right, so " 85 " from the file has to end up as two blanks and
            // 85.
            StoreRight(want.year, c.year);
            if (!c.actor1.empty()) StoreLeft(want.actor1, c.actor1);
            StoreLeft(want.comment1, c.comment1);
            want.subject = c.subject;
            std::memcpy(want.entryDate, "20261222", 9);
            EXPECT_EQ(RecordBytes(r), RecordBytes(want));
        }
        // Every row is queued or refused, never both.
        std::size_t refused = 0;
        long last = 0;
        for (const CsvProblem& p : import.problems)
            if (p.line != last && p.message != IDS_CSV_OPEN_QUOTE) ++refused, last = p.line;
        EXPECT_EQ(import.records.size() + refused, static_cast<std::size_t>(import.rows));
    }
}

TEST_F(CsvTest, ColumnsAreMatchedByNameInAnyOrder) {
    // The mapping has one entry for each column of the file: the catalog column it feeds, or -1 if
    // it is ignored. Shelf is unknown and gets -1. Title appears twice, apart from case; the first
    // one wins and the second gets -1, so the title is Rope and not Other.
    CsvImport import;
    ASSERT_TRUE(ImportCsvText(
        Lists(), "year,Shelf,TITLE,ActOr 1,Title\r\n1950,x,Rope,James Stewart,Other\r\n",
        "20261222", import));
    EXPECT_EQ(import.mapping, (std::vector<int>{static_cast<int>(CsvColumn::Year), -1,
                                                static_cast<int>(CsvColumn::Title),
                                                static_cast<int>(CsvColumn::Actor1), -1}));
    ASSERT_EQ(import.records.size(), 1u);
    EXPECT_EQ(FieldText(import.records[0].title), std::string("Rope") + std::string(36, ' '));
    EXPECT_EQ(FieldText(import.records[0].actor1).substr(0, 14), "Stewart,James ");

    // Without a Title column, or without any header at all, the import as a whole fails instead of
    // listing problems by row.
    EXPECT_FALSE(ImportCsvText(Lists(), "Year,Actor 1\r\n1950,x\r\n", "20261222", import));
    EXPECT_FALSE(ImportCsvText(Lists(), "", "20261222", import));
}

TEST_F(CsvTest, FileThatCannotBeReadIsReported) {
    CsvImport import;
    Failure failure;
    EXPECT_FALSE(ImportCsvFile(Lists(), PosixFileSystem(), folder.File("none.csv"), "20261222",
                               import, failure));
    // The failure carries the path and the system's error number, so that a missing file can be
    // told from other causes.
    EXPECT_EQ(failure, Failure(IDS_CSV_READ_FAILED, IDS_CSV_IMPORT_CAPTION, folder.File("none.csv"),
                               ENOENT));
    // This file can be read but has no Title column. The result is false again, and only the
    // message tells the two cases apart.
    folder.Write("years.csv", "Year\r\n1950\r\n");
    EXPECT_FALSE(ImportCsvFile(Lists(), PosixFileSystem(), folder.File("years.csv"), "20261222",
                               import, failure));
    EXPECT_EQ(failure.message, IDS_CSV_NO_TITLE);
}

// A surname of more than one word, which "First Last" would not tell
// apart, comes back from an export as it was stored.
TEST_F(CsvTest, NamesComeBackFromAnExportAsStored) {
    CatalogRecord r = MakeRecord("The Phantom of the Opera", "2004");
    StoreLeft(r.actor1, "Bonham Carter,Helena");
    StoreLeft(r.actor2, "van der Berg,Mary Ellen");
    StoreLeft(r.actor3, "Butler,Gerard");
    StoreLeft(r.director, "Lloyd Webber,Andrew");
    std::memcpy(r.entryDate, "20041210", 9);
    CsvImport import;
    // The export holds an entry date, which must win over the date passed in: the record keeps
    // 20041210.
    ASSERT_TRUE(ImportCsvText(Lists(), CatalogToCsv(Lists(), {r}), "20261222", import));
    EXPECT_TRUE(import.problems.empty());
    ASSERT_EQ(import.records.size(), 1u);
    EXPECT_EQ(RecordBytes(import.records[0]), RecordBytes(r));
    // These are cells before CSV quoting. A surname of several words keeps the "Last, First" form,
    // because the import could not tell where the surname starts in "Helena Bonham Carter". A
    // plain surname such as Butler is written first name first.
    EXPECT_EQ(RecordToCsvRow(Lists(), r)[2], "Bonham Carter, Helena");
    EXPECT_EQ(RecordToCsvRow(Lists(), r)[4], "Gerard Butler");
}

// The full benchmark catalog goes out as CSV and comes back through the
// pending additions and an update into an empty catalog, byte for byte.
TEST_F(CsvTest, FullCatalogRoundTripsThroughExportImportAndUpdate) {
    const std::string source = folder.File("source.dat");
    std::string command = std::string(LUMITAPE_BINARY_DIR) + "/genbench " + source;
    ASSERT_EQ(std::system(command.c_str()), 0);

    Failure failure;
    // A successful export returns the number of records written, and a failed one -1.
    ASSERT_EQ(ExportCsvFile(Lists(), PosixFileSystem(), source, folder.File("out.csv"), failure),
              32767)
        << failure.message;
    const std::string csv = folder.Read("out.csv");
    EXPECT_EQ(csv.substr(0, kHeader.size()), kHeader);

    CsvImport import;
    ASSERT_TRUE(ImportCsvFile(Lists(), PosixFileSystem(), folder.File("out.csv"), "20261222",
                              import, failure));
    EXPECT_TRUE(import.problems.empty());
    ASSERT_EQ(import.records.size(), 32767u);
    std::vector<TransactionNode*> nodes;
    // Each imported record becomes an addition, code A. The nodes are allocated singly here and
    // then linked into one list by AddTransactions.
    for (const CatalogRecord& r : import.records) nodes.push_back(new TransactionNode{'A', r});
    TransactionNode* list = AddTransactions(nullptr, nodes);
    ASSERT_EQ(CountTransactions(list), 32767);

    // The update starts from a catalog that exists but holds no records, so everything in the
    // result comes from the pending list.
    folder.Write("lumidata.dat", "");
    UpdateCounters counters;
    Failures failures;
    ASSERT_TRUE(RunUpdate(PosixFileSystem(), UpdateFileNames(folder.File("lumidata.dat"), ""), list,
                          nullptr, counters, failures));
    FreeTransactions(list);
    // Equal bytes mean equal record order as well as equal fields. A mismatch prints only false,
    // where EXPECT_EQ would print both catalogs.
    EXPECT_TRUE(folder.Read("lumidata.dat") == folder.Read("source.dat"));
}

// The loans view's export: our columns, then who has each title's cassette,
// since when and until when, as Python's csv module reads them; our import
// takes the catalog's columns and leaves the three, so that the file reads
// back to the records an export of the same titles gives.
TEST_F(CsvTest, LoansViewExportSaysWhoHasEachCassetteAndReadsBack) {
    // Alien and Heat share cassette 12, so a single loan of that cassette must show up in both
    // rows.
    const std::vector<CatalogRecord> records = {
        MakeRecord("Brazil", "1985", {.cassette = "7", .entryDate = "19911103"}),
        MakeRecord("Alien", "1979", {.cassette = "12", .index = "1", .entryDate = "19911103"}),
        MakeRecord("Heat", "1995", {.cassette = "12", .index = "2", .entryDate = "19911103"})};
    LoanBook book;
    // A loan gives cassette, borrower, date lent and date due. The first borrower begins with an
    // equals sign to test the guard against formulas; the second has an accent and a comma, and no
    // due date.
    ASSERT_TRUE(LendCassette(book, {"7", "=Bo", "2026-12-01", "2027-01-01"}));
    ASSERT_TRUE(LendCassette(book, {"12", "Zo\xEB, Ann", "2027-01-02", ""}));
    std::string view;
    for (const CatalogRecord& r : records) view += RecordBytes(r);
    folder.Write("view.dat", view);
    Failure failure;
    // Passing the loan book is what adds the three columns. The count returned is that of titles,
    // 3, and not of loans, 2.
    ASSERT_EQ(ExportCsvFile(Lists(), PosixFileSystem(), folder.File("view.dat"),
                            folder.File("loans.csv"), failure, ',', false, {}, &book),
              3);
    ASSERT_EQ(ExportCsvFile(Lists(), PosixFileSystem(), folder.File("view.dat"),
                            folder.File("plain.csv"), failure),
              3);
    // Dropping the last two characters of kHeader removes its line end, so the loan columns
    // continue the header row.
    const std::string csv = folder.Read("loans.csv");
    EXPECT_EQ(csv,
              kHeader.substr(0, kHeader.size() - 2) + ",Borrower,Lent,Due\r\n" +
                  "Brazil,1985,,,,,,,,7,,,,,,,,,,1991-11-03,'=Bo,2026-12-01,2027-01-01\r\n"
                  "Alien,1979,,,,,,,,12,1,,,,,,,,,1991-11-03,\"Zo\xC3\xAB, Ann\",2027-01-02,\r\n"
                  "Heat,1995,,,,,,,,12,2,,,,,,,,,1991-11-03,\"Zo\xC3\xAB, Ann\",2027-01-02,\r\n");

    // Opening with newline='' leaves line ends to the csv module, as it requires. Each printed row
    // is title, cassette and everything from cell 20 on, joined by slashes, so a missing due date
    // shows as a slash at the end.
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
        "    print('/'.join([r[0], r[9]] + r[20:]))\" " +
        folder.File("loans.csv") + " > " + folder.File("rows.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A name a spreadsheet would take for a formula is kept a text.
    EXPECT_EQ(folder.Read("rows.txt"),
              "Title/Cassette/Borrower/Lent/Due\n"
              "Brazil/7/'=Bo/2026-12-01/2027-01-01\n"
              "Alien/12/Zo\xC3\xAB, Ann/2027-01-02/\n"
              "Heat/12/Zo\xC3\xAB, Ann/2027-01-02/\n");

    CsvImport withLoans, plain;
    ASSERT_TRUE(ImportCsvText(Lists(), csv, "20261222", withLoans));
    ASSERT_TRUE(ImportCsvText(Lists(), folder.Read("plain.csv"), "20261222", plain));
    EXPECT_TRUE(withLoans.problems.empty());
    ASSERT_EQ(withLoans.mapping.size(), static_cast<std::size_t>(kCsvColumns + 3));
    // The loan columns match no catalog column, so they are ignored and don't make the rows count
    // as having extra fields.
    EXPECT_EQ(std::vector<int>(withLoans.mapping.end() - 3, withLoans.mapping.end()),
              (std::vector<int>{-1, -1, -1}));
    ASSERT_EQ(withLoans.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(RecordBytes(withLoans.records[i]), RecordBytes(plain.records[i])) << i;
        EXPECT_EQ(FieldText(withLoans.records[i].title), FieldText(records[i].title));
        EXPECT_EQ(FieldText(withLoans.records[i].cassette), FieldText(records[i].cassette));
    }
}

// A spreadsheet opens an export with every text as it stands: no cell a
// formula, accents and quotes whole, the leading zeros of a cassette number
// kept; and our own import reads the same file back as stored.
TEST_F(CsvTest, SpreadsheetReadsEveryTextAsTextAndImportReadsItBack) {
    struct Case {
        const char* title;
        const char* shown;  // by the spreadsheet, UTF-8
    };
    // A text that begins with a formula sign gets an apostrophe in front, which the import takes
    // off again. A text that already has apostrophes before such a sign needs one more: if '=1+1
    // went out unchanged, it would come back as =1+1. 'Allo has no sign after its apostrophe and
    // stays as it is.
    const std::vector<Case> cases = {
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"+44 Minutes", "'+44 Minutes"},
        {"-30-", "'-30-"},
        {"@Home", "'@Home"},
        {"'=1+1", "''=1+1"},
        {"''@x", "'''@x"},
        {"'Allo 'Allo!", "'Allo 'Allo!"},
        {"Caf\xE9 \"Noir\" \x80", "Caf\xC3\xA9 \"Noir\" \xE2\x82\xAC"},
    };
    std::vector<CatalogRecord> records;
    std::string catalog;
    for (const Case& c : cases) {
        records.push_back(MakeRecord(c.title, "1950"));
        std::memcpy(records.back().entryDate, "19900412", 9);
    }
    // The number is expected in quotes in the file, unlike a plain 12, so that its leading zeros
    // survive.
    StoreRight(records[0].cassette, "007");
    StoreLeft(records[1].comment1, "=1+1");
    // A lone minus sign is guarded like a longer text that begins with one.
    StoreLeft(records[1].comment2, "-");
    for (const CatalogRecord& r : records) catalog += RecordBytes(r);
    folder.Write("lumidata.dat", catalog);

    EXPECT_EQ(CatalogToCsv(Lists(), {records[0], records[1]}),
              kHeader +
                  "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",1950,,,,,,,,\"007\",,,,,,,,,,"
                  "1990-04-12\r\n'+44 Minutes,1950,,,,,,,,,,,,,,,'=1+1,'-,,1990-04-12\r\n");

    // Six variants in all. ImportCsvFile below is told neither the separator nor whether there is
    // a byte order mark, so it has to work out both from the file.
    for (char separator : {',', ';', '\t'})
        for (bool bom : {false, true}) {
            SCOPED_TRACE(std::string("separator ") + separator + (bom ? " with BOM" : ""));
            ASSERT_EQ(ExportOutCsv(folder, separator, bom), static_cast<long>(records.size()));
            const std::string out = folder.File("out.csv");

            // The separator stands in single quotes for the shell; bare, a semicolon would end the
            // command and a tab would vanish between arguments.
            const std::string command = std::string("python3 ") + LUMITAPE_SOURCE_DIR +
                                        "/tests/scripts/spreadsheet_cells.py " + out + " '" +
                                        separator + "' " + folder.File("cells.txt");
            ASSERT_EQ(std::system(command.c_str()), 0);
            // The script writes one line for each row, with cells split by the character 1F and
            // each cell preceded by its kind, such as string: or formula:.
            std::vector<std::vector<std::string>> rows;
            std::stringstream lines(folder.Read("cells.txt"));
            for (std::string line; std::getline(lines, line);) {
                rows.emplace_back();
                std::stringstream cells(line);
                for (std::string cell; std::getline(cells, cell, '\x1f');)
                    rows.back().push_back(cell);
            }
            // The header is row 0, so record i is found in row i + 1.
            ASSERT_EQ(rows.size(), cases.size() + 1);
            EXPECT_EQ(rows[0][0], "string:Title");
            for (std::size_t i = 0; i < cases.size(); ++i) {
                ASSERT_GE(rows[i + 1].size(), 20u);
                EXPECT_EQ(rows[i + 1][0], std::string("string:") + cases[i].shown);
                for (const std::string& cell : rows[i + 1])
                    EXPECT_NE(cell.substr(0, 8), "formula:") << cell;
            }
            // Row 1 is the first record with its cassette 007, and row 2 the second with its two
            // guarded comments.
            EXPECT_EQ(rows[1][9], "string:007");
            EXPECT_EQ(rows[2][16], "string:'=1+1");
            EXPECT_EQ(rows[2][17], "string:'-");

            CsvImport import;
            Failure failure;
            ASSERT_TRUE(
                ImportCsvFile(Lists(), PosixFileSystem(), out, "20261222", import, failure));
            EXPECT_TRUE(import.problems.empty());
            // All records are joined and compared with the catalog at once, so the guards must be
            // gone and order, padding and entry dates intact.
            std::string back;
            for (const CatalogRecord& r : import.records) back += RecordBytes(r);
            EXPECT_TRUE(back == catalog);
        }
}

TEST_F(CsvTest, ExportThatCannotBeWrittenIsReportedAndLeavesNothing) {
    folder.Write("lumidata.dat", RecordBytes(MakeRecord("Rope")));
    Failure failure;
    // The folder gone does not exist, so the target can't be created and the failure names the
    // target with ENOENT.
    const std::string target = folder.File("gone/out.csv");
    EXPECT_EQ(
        ExportCsvFile(Lists(), PosixFileSystem(), folder.File("lumidata.dat"), target, failure),
        -1);
    EXPECT_EQ(failure, Failure(IDS_CSV_EXPORT_FAILED, IDS_CSV_EXPORT_CAPTION, target, ENOENT));
    // Here the target could be written but the source is missing. The message differs, and no
    // empty out.csv may stay behind.
    EXPECT_EQ(ExportCsvFile(Lists(), PosixFileSystem(), folder.File("none.dat"),
                            folder.File("out.csv"), failure),
              -1);
    EXPECT_EQ(failure.message, IDS_CSV_EXPORT_SOURCE);
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.csv")));
}

// Titles that differ only in case and blanks are one title; each group is
// written together where its first title stands, also when other titles
// sort between them.
TEST(FindDuplicateTitles, GroupsTitlesOfOneKeyWhereTheFirstStands) {
    TempFolder folder;
    // "A B" and "AB" share a key, though "Aa" stands between them, and so do "Zed" and "zed" with
    // trailing blanks. The year is part of the key, which keeps the AB of 1951 out. The result is
    // 4 because it counts the records written, not the two groups.
    const std::vector<CatalogRecord> catalog = {MakeRecord("A B"), MakeRecord("Aa"),
                                                MakeRecord("AB"),  MakeRecord("AB", "1951"),
                                                MakeRecord("Zed"), MakeRecord("zed  ")};
    std::string bytes;
    for (const CatalogRecord& r : catalog) bytes += RecordBytes(r);
    folder.Write("lumidata.dat", bytes);
    Failures failures;
    EXPECT_EQ(FindDuplicateTitles(PosixFileSystem(), folder.File("lumidata.dat"),
                                  folder.File("dups.dat"), failures),
              4);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(folder.Read("dups.dat") == RecordBytes(catalog[0]) + RecordBytes(catalog[2]) +
                                               RecordBytes(catalog[4]) + RecordBytes(catalog[5]));

    DuplicateIndex index;
    index.AddCatalog(PosixFileSystem(), folder.File("lumidata.dat"), failures);
    // The list runs from the deletion to the addition through the third member. Both nodes live on
    // the stack, so this list must not go to FreeTransactions.
    TransactionNode pending{'A', MakeRecord("Vertigo", "1958")};
    TransactionNode deleted{'D', MakeRecord("Psycho", "1960"), &pending};
    index.AddPending(&deleted);
    // Find ignores case and blanks as well, and pending tells a title in the catalog from one
    // waiting to be added. A pending deletion is not indexed, so Psycho is not found, and AB of
    // 1952 fails on its year alone.
    ASSERT_NE(index.Find(MakeRecord(" a  b ")), nullptr);
    EXPECT_FALSE(index.Find(MakeRecord(" a  b "))->pending);
    ASSERT_NE(index.Find(MakeRecord("VERTIGO", "1958")), nullptr);
    EXPECT_TRUE(index.Find(MakeRecord("VERTIGO", "1958"))->pending);
    EXPECT_EQ(index.Find(MakeRecord("Psycho", "1960")), nullptr);
    EXPECT_EQ(index.Find(MakeRecord("AB", "1952")), nullptr);
}

TEST(AddTransactions, EqualKeysAreKeptInTheirOrderAfterThoseListed) {
    // The comment is no part of the key, so it can tell apart nodes whose titles count as equal.
    auto node = [](char code, const char* title, const char* comment) {
        auto* n = new TransactionNode{code, MakeRecord(title)};
        StoreLeft(n->record.comment1, comment);
        return n;
    };
    TransactionNode* list = InsertTransaction(nullptr, node('A', "Rope", "listed"));
    list = InsertTransaction(list, node('D', "Rope", "deleted"));
    // Rope, rope and ROPE are one key. Alien sorts to the front although it is given between the
    // other two, the deletion stands before the listed addition, and the new additions follow in
    // the order given: first, then second.
    list = AddTransactions(list, {node('A', "rope", "first"), node('A', "Alien", "alien"),
                                  node('A', "ROPE", "second")});
    std::vector<std::string> order;
    for (const TransactionNode* n = list; n; n = n->next)
        order.push_back(n->code + Trimmed(FieldText(n->record.comment1)));
    EXPECT_EQ(order,
              (std::vector<std::string>{"Aalien", "Ddeleted", "Alisted", "Afirst", "Asecond"}));
    // The added nodes are linked into the list by now, so this one call frees them along with the
    // two inserted earlier.
    FreeTransactions(list);
}

}  // namespace
