/*
 * Checks the printed report from its page layout to the text sent to a direct printer port, along
 * with the texts that name printers. ReportHeaderLine and ReportRecordLines give the lines;
 * DirectReportText joins them into a job's bytes, adding headers, headings and page ends as
 * records arrive through Add. Its page and line position outlast Clear, so a job can be taken in
 * pieces. The strongest check builds the same job a second, slower way from the display lines and
 * compares the two byte for byte. The remaining tests cover loan headings and the splitting of
 * printer entries and list texts.
 */
#include "printing/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "catalog/displaylines.h"
#include "printing/printerchoice.h"
#include "storage/filesystem.h"
#include "support/lists.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

// Takes calendar values and shifts them to what std::tm holds: years since 1900 and months from 0,
// so March 1992 becomes 92 and 2. The weekday and day of the year stay 0.
std::tm Time(int year, int month, int day, int h, int m, int s) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

// The text of a direct job as the display lines give it, page by page.
std::string DisplayLinesText(const std::vector<CatalogRecord>& records, bool longFormat,
                             const std::tm& start, const std::string& title) {
    // The page break is found by counting records, not lines, which works because without headings
    // each record takes the same room.
    const int perPage = ReportRecordsPerPage(kDirectPageLines, longFormat);
    std::string text;
    // onPage at 0 means a header is due. It is written only when a record arrives, so a job that
    // ends on a full page gets no empty page after it.
    int page = 1, onPage = 0;
    for (const CatalogRecord& r : records) {
        if (onPage == 0)
            text += PortText(ReportHeaderLine(0, page, start, title) + "\n" +
                             ReportHeaderLine(1, page, start, title) + "\n" +
                             ReportHeaderLine(2, page, start, title) + "\n\n");
        // Long lines carry their own line end, and the one added after the record then makes a
        // blank line. The single short line gets its end only from the separator or page end
        // below.
        for (const std::string& line : ReportRecordLines(Lists(), r, longFormat))
            text += PortText(line) + (longFormat ? "\r\n" : "");
        // With 56 short records to a page, the first 55 end in CR LF and the 56th in form feed and
        // CR, which replace the line end.
        if (++onPage < perPage) {
            text += "\r\n";
        } else {
            text += "\f\r";
            ++page;
            onPage = 0;
        }
    }
    return text;
}

class ReportLines : public ::testing::Test {
protected:
    // The record lines are formatted with the shared lists from Lists(), so they must be filled
    // first. A failed assertion here keeps the test body from running.
    void SetUp() override {
        Failure failure;
        ASSERT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
    }
    TempFolder folder_;
};

}  // namespace

TEST(ReportHeader, LinesOfThePageHeader) {
    std::tm start = Time(1992, 3, 5, 14, 7, 9);
    EXPECT_EQ(ReportHeaderLine(0, 12, start, "x"),
              "     LUMITAPE Version 7.2.1W                                       Page 12");
    // The month is stored as 2 and printed as 03; hours, minutes and seconds are padded to two
    // digits as well.
    EXPECT_EQ(ReportHeaderLine(1, 1, start, "x"), "     03-05-1992 at 14:07:09");
    // The full year, past the turn of the century too.
    EXPECT_EQ(ReportHeaderLine(1, 1, Time(2026, 12, 22, 7, 53, 0), "x"),
              "     12-22-2026 at 07:53:00");
    EXPECT_EQ(ReportHeaderLine(2, 1, start, "My Films"), "     My Films");
}

TEST(ReportLayout, RecordsPerPage) {
    // A height of 66 lines leaves 63 usable. Four go to the header and its blank line, which
    // leaves 59 short records. A long record takes eight lines with its blank one, so 59 / 8 gives
    // 7. Likewise 20 lines leave 17, then 13 short records or one long.
    struct Case {
        int pageHeight, lineHeight;
        bool longFormat;
        int usable, perPage;
    } cases[] = {
        {66 * 20, 20, false, 63, 59},    {66 * 20, 20, true, 63, 7},
        {66 * 20 + 19, 20, true, 63, 7},  // a part line does not count
        {20 * 10, 10, true, 17, 1},      {20 * 10, 10, false, 17, 13},
    };
    for (const Case& c : cases) {
        int usable = ReportUsableLines(c.pageHeight, c.lineHeight);
        EXPECT_EQ(usable, c.usable) << c.pageHeight << "/" << c.lineHeight;
        EXPECT_EQ(ReportRecordsPerPage(usable, c.longFormat), c.perPage) << c.pageHeight;
    }
    EXPECT_EQ(ReportRecordsPerPage(kDirectPageLines, true), 7);
    EXPECT_EQ(ReportRecordsPerPage(kDirectPageLines, false), 56);
}

TEST_F(ReportLines, RecordLinesAreTheIndentedDisplayLines) {
    CatalogRecord r = MakeRecord("Casablanca");
    std::vector<std::string> lines = ReportRecordLines(Lists(), r, true);
    ASSERT_EQ(lines.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        std::string expected;
        // The flag true asks for the indented form, the one the report prints.
        FormatDataLine(Lists(), r, i, true, expected);
        EXPECT_EQ(lines[i], expected) << i;
    }
    EXPECT_EQ(ReportRecordLines(Lists(), r, false),
              std::vector<std::string>{FormatShortLine(r, true)});
}

TEST_F(ReportLines, DirectShortPageEndsWithTheFiftySixthLine) {
    // The buffer starts without a header; the first Add writes it ahead of the record.
    DirectReportText text(Lists(), false, Time(1992, 3, 5, 14, 7, 9), "T");
    std::string header =
        "     LUMITAPE Version 7.2.1W                                       Page 1\r\n"
        "     03-05-1992 at 14:07:09\r\n"
        "     T\r\n\r\n";
    CatalogRecord r = MakeRecord("Alien");
    std::string line = FormatShortLine(r, true);
    // Add returns true for the record that ends a page, here index 55, the 56th.
    for (int i = 0; i < 56; ++i) EXPECT_EQ(text.Add(r), i == 55) << i;
    std::string expected = header;
    for (int i = 0; i < 55; ++i) expected += line + "\r\n";
    expected += line + "\f\r";
    EXPECT_EQ(text.Text(), expected);
    // The page number moves on with the page end, before page 2 has any text.
    EXPECT_EQ(text.Page(), 2);
    // The next record opens page 2 with its header.
    text.Clear();
    // Clear empties the text but not the position, so this record still opens page 2.
    text.Add(r);
    std::string page2 =
        "     LUMITAPE Version 7.2.1W                                       Page 2\r\n";
    EXPECT_EQ(text.Text().substr(0, page2.size()), page2);
}

TEST_F(ReportLines, DirectLongRecordIsSevenLinesAndABlankOne) {
    DirectReportText text(Lists(), true, Time(1992, 3, 5, 14, 7, 9), "T");
    CatalogRecord r = MakeRecord("Alien");
    // The first record brings the page header along. Clearing after it leaves the second record's
    // text to be compared alone.
    text.Add(r);
    text.Clear();
    // Seven long records fit on a page, so the second does not end it.
    EXPECT_FALSE(text.Add(r));
    std::string expected;
    for (const std::string& l : ReportRecordLines(Lists(), r, true)) expected += l + "\r\n";
    EXPECT_EQ(text.Text(), expected + "\r\n");
}

// A loans view's short report: each group's titles under a heading, the
// page ending where the next title, with the heading it opens, would pass
// line 60. The records that end a page, by group sizes.
TEST_F(ReportLines, DirectHeadingsCountAndNeverEndAPage) {
    struct Case {
        const char* what;
        std::vector<int> groups;  // titles per cassette
        // Titles are numbered from 0 across all groups: 54 means the 55th title ends the page. In
        // the case of 53 and 2, the first group fills 4 + 1 + 53 = 58 lines, the next heading and
        // title reach 60, and title 53 ends the page.
        std::vector<int> pageEnds;
    };
    const Case kCases[] = {
        // 4 + 1 + 55 = 60 lines: full.
        {"a group fills the page", {55, 1}, {54}},
        // 4 + 1 + 54 leaves one line, too few for a heading and its title.
        {"no heading alone at the foot", {54, 1}, {53}},
        // The same line takes the group's next title.
        {"a group goes on at the foot", {56}, {54}},
        {"a heading above the last line", {53, 2}, {53}},
        // The job's last page end ends it: no empty page follows.
        {"the last title leaves a full page open", {55}, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DirectReportText text(Lists(), false, Time(1992, 3, 5, 14, 7, 9), "T");
        std::vector<int> ends;
        int n = 0;
        for (std::size_t g = 0; g < c.groups.size(); ++g)
            for (int i = 0; i < c.groups[g]; ++i, ++n) {
                // Add cannot look ahead, so the caller tells it how many lines the next title
                // needs: 1 for a title, 2 when it opens a group with a heading, and 0 when nothing
                // follows. The 0 is what keeps a full last page from being ended.
                const bool last = i + 1 == c.groups[g];
                const bool nextHeaded = last && g + 1 < c.groups.size();
                const bool none = last && !nextHeaded;
                if (text.Add(MakeRecord("Alien"), i == 0 ? "Cassette" : "",
                             none ? 0 : 1 + (nextHeaded ? 1 : 0)))
                    ends.push_back(n);
            }
        EXPECT_EQ(ends, c.pageEnds);
        // Every page holds at most 60 lines: the page end takes the place
        // of a last line end.
        std::string_view all = text.Text();
        std::size_t from = 0;
        // A page end is two bytes, form feed and CR, so the next page starts at end + 2. Sixty
        // lines hold only 59 line feeds, because the last line is closed by the form feed.
        for (std::size_t end; (end = all.find('\f', from)) != std::string_view::npos;
             from = end + 2)
            EXPECT_LE(std::count(all.begin() + from, all.begin() + end, '\n'), 59);
        const std::tm t = Time(1992, 3, 5, 14, 7, 9);
        // The header, a blank line, the heading and then the first title, in this order. PortText
        // turns the plain line feeds into the CR LF of the job.
        const std::string top =
            PortText(ReportHeaderLine(0, 1, t, "T") + "\n" + ReportHeaderLine(1, 1, t, "T") + "\n" +
                     ReportHeaderLine(2, 1, t, "T") + "\n\n") +
            "     Cassette\r\n" + FormatShortLine(MakeRecord("Alien"), true);
        EXPECT_EQ(all.substr(0, top.size()), top);
    }
}

TEST(ReportHeading, TooWideALineGoesOnOnASecondOne) {
    // A loan without a due date ends with the day it began; the second argument is the day the
    // report is made.
    Loan loan{"12", "Ann Lee", "2027-01-02", ""};
    EXPECT_EQ(ReportHeadingLines(CassetteLoanHeading(loan, "2027-01-04")),
              std::vector<std::string>{"     Cassette 12: on loan to Ann Lee since 2027-01-02"});
    // With the indent, the line is 77 characters long up to "since", and the date would take it to
    // 89. The break falls at the blank before the date, and the second line is indented like the
    // first. Due on the 1st and printed on the 4th, the loan is overdue.
    loan = {"1234", std::string(40, 'W'), "2026-12-01", "2027-01-01"};
    EXPECT_EQ(ReportHeadingLines(CassetteLoanHeading(loan, "2027-01-04")),
              (std::vector<std::string>{
                  "     Cassette 1234: on loan to " + std::string(40, 'W') + " since",
                  "     2026-12-01, due 2027-01-01, overdue"}));
}

TEST(ReportHeading, EachCassettesFirstTitleIsHeadedByItsLoan) {
    LoanBook book;
    ASSERT_TRUE(LendCassette(book, {"7", "Bo", "2026-12-01", "2027-01-01"}));
    ASSERT_TRUE(LendCassette(book, {"12", "Ann", "2027-01-02", ""}));
    // The object remembers what it has headed, so the order of the calls below matters: the same
    // record gets its heading once and then an empty string, which is what Add takes for a title
    // without a heading.
    LoanHeadings headings(book, "2027-01-04");
    auto on = [](const char* cassette) { return MakeRecord("A", "1950", {.cassette = cassette}); };
    EXPECT_EQ(headings.Of(on("7")),
              "Cassette 7: on loan to Bo since 2026-12-01, due 2027-01-01, overdue");
    EXPECT_EQ(headings.Of(on("7")), "");
    EXPECT_EQ(headings.Of(on("12")), "Cassette 12: on loan to Ann since 2027-01-02");
    EXPECT_EQ(headings.Of(on("12")), "");
    EXPECT_EQ(headings.Of(on("5")), "");  // on no loan
}

// The job formats its text by its own means, straight into its buffer: it
// must be the display lines' text to the byte, whatever the fields hold.
TEST_F(ReportLines, DirectTextIsTheDisplayLinesText) {
    // Writes bytes into a field without the usual storing rules. The field starts as blanks with a
    // closing NUL, but a value as long as the field overwrites that NUL: 41 letters leave the
    // title unterminated.
    auto raw = [](char* field, std::size_t width, std::string_view bytes) {
        std::memset(field, ' ', width - 1);
        field[width - 1] = '\0';
        for (std::size_t i = 0; i < bytes.size() && i < width; ++i) field[i] = bytes[i];
    };
    // Starts from a record with its codes and main fields filled and applies the change last, so
    // each case differs only in the fields it names.
    auto with = [&](auto change) {
        CatalogRecord r = MakeRecord("Casablanca");
        r.format = 'A';
        r.subject = 'B';
        r.form = 'A';
        r.rating = 'C';
        r.color = 'A';
        r.sound = 'B';
        r.mpaa = 'A';
        StoreLeft(r.length, "102");
        StoreLeft(r.director, "Curtiz, Michael");
        StoreLeft(r.actor1, "Bogart, Humphrey");
        StoreLeft(r.cassette, "12");
        StoreRight(r.index, "3");
        change(r);
        return r;
    };
    std::vector<CatalogRecord> records = {
        with([](CatalogRecord&) {}),
        // Line ends inside a field go out as CR LF; blanks of every kind
        // are trimmed.
        with([&](CatalogRecord& r) { raw(r.title, sizeof r.title, "\t\vOne\nTwo\r\f"); }),
        with([&](CatalogRecord& r) { raw(r.comment1, sizeof r.comment1, "a\n\nb\n"); }),
        // A field without its NUL ends at its width; one with a NUL ends
        // there.
        with([&](CatalogRecord& r) { raw(r.title, sizeof r.title, std::string(41, 'T')); }),
        with([&](CatalogRecord& r) { raw(r.title, sizeof r.title, std::string("Ab\0cd", 5)); }),
        with([&](CatalogRecord& r) { raw(r.year, sizeof r.year, std::string(5, '9')); }),
        // Names with and without their comma, or with nothing around it.
        with([&](CatalogRecord& r) {
            // Blanks around both parts of a name, then a name with nothing before the comma and
            // one with nothing after it.
            raw(r.actor1, sizeof r.actor1, "  Hepburn ,  Audrey  ");
            raw(r.actor2, sizeof r.actor2, ",Greta");
            raw(r.actor3, sizeof r.actor3, "Garbo,");
        }),
        with([&](CatalogRecord& r) {
            // A comma with only blanks around it, a name with more than one comma, and a director
            // with none.
            raw(r.actor1, sizeof r.actor1, " , ");
            raw(r.actor2, sizeof r.actor2, "A,B,C");
            raw(r.director, sizeof r.director, "Solo");
        }),
        // Without a director, length or codes.
        with([&](CatalogRecord& r) {
            // An empty value still leaves the field full of blanks, so this covers blank fields
            // rather than fields that begin with NUL.
            raw(r.director, sizeof r.director, "");
            raw(r.length, sizeof r.length, "");
            r.format = r.subject = r.form = r.rating = r.color = r.sound = r.mpaa = 0;
        }),
        with([](CatalogRecord& r) { r.format = r.subject = r.mpaa = '~'; }),
        // Lines past 80 characters are cut, before their line ends become
        // CR LF; bytes past 127 are text.
        with([&](CatalogRecord& r) {
            // A line feed goes out as two bytes, so cutting at 80 before or after that change
            // gives different text. These fields are filled with line feeds to tell the two orders
            // apart.
            raw(r.comment2, sizeof r.comment2, std::string(60, '\n'));
            raw(r.comment3, sizeof r.comment3, std::string(60, '\xa0'));
            raw(r.title, sizeof r.title, std::string(39, 'x') + "\n");
            raw(r.actor1, sizeof r.actor1, std::string(30, 'n'));
            raw(r.actor2, sizeof r.actor2, std::string(14, 'n') + "," + std::string(15, '\n'));
            raw(r.actor3, sizeof r.actor3, std::string(30, '\xff'));
        }),
    };
    // And records of random bytes, mostly blanks, commas, line ends and
    // NULs.
    std::mt19937 random(7);
    // The length must be given because the text has a NUL inside. Its 14 characters and the
    // literal's own closing NUL make 15, so NUL and the blank are each drawn twice as often as a
    // letter. "ABC" is added separately because the hex escape before it would otherwise swallow
    // those letters as digits.
    const std::string alphabet = std::string("  \t\n\r\v\f,\0aZ9\xa0\xff", 15) + "ABC";
    // Every fourth record takes bytes of any value; the others draw from the alphabet, where
    // trimming, commas and early ends come up far more often.
    for (int i = 0; i < 2000; ++i) {
        CatalogRecord r;
        // Filling the record as raw bytes ignores field borders, so terminators and padding may be
        // missing or stand anywhere.
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        for (std::size_t b = 0; b < sizeof r; ++b)
            bytes[b] = i % 4 == 0
                           ? static_cast<unsigned char>(random())
                           : static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
        records.push_back(r);
    }
    const std::tm start = Time(1992, 3, 5, 14, 7, 9);
    for (bool longFormat : {true, false}) {
        SCOPED_TRACE(longFormat ? "long" : "short");
        // The second title has a line feed in it, so the header's line ends are compared as well.
        for (const std::string title : {"Lumitape Report", "Two\nLines"}) {
            DirectReportText text(Lists(), longFormat, start, title);
            std::string got;
            for (std::size_t i = 0; i < records.size(); ++i) {
                text.Add(records[i]);
                // Taken now and then, as a job hands on its blocks.
                if (i % 5 == 0) {
                    // Taking the text every fifth record cuts the job in the middle of pages, so a
                    // header or page end that depended on the buffer's content would go wrong
                    // here.
                    got += text.Text();
                    text.Clear();
                }
            }
            got += text.Text();
            const std::string expected = DisplayLinesText(records, longFormat, start, title);
            // Equal sizes are required first, since substr throws when it starts past the end of
            // the shorter text.
            ASSERT_EQ(got.size(), expected.size());
            // Comparing in blocks of 4096 bytes keeps a failure message to the block that differs
            // and gives its offset.
            for (std::size_t at = 0; at < got.size(); at += 4096)
                ASSERT_EQ(got.substr(at, 4096), expected.substr(at, 4096)) << "at byte " << at;
        }
    }
}

TEST(PrinterProfileText, DriverFileNames) {
    // The ending .DRV is added when the name has no dot after its first character, so ".X" still
    // gets one while "A.B.C" stays as it is.
    struct Case {
        const char* driver;
        const char* file;
    } cases[] = {{"PRNDRV", "PRNDRV.DRV"},
                 {"PRNDRV.EXE", "PRNDRV.EXE"},
                 {".X", ".X.DRV"},
                 {"A.B.C", "A.B.C"},
                 {"", ".DRV"}};
    for (const Case& c : cases) EXPECT_EQ(DriverFileName(c.driver), c.file) << c.driver;
    EXPECT_EQ(DriverModuleName("PRNDRV.DRV"), "PRNDRV");
    // The module name stops at the first dot, not the last.
    EXPECT_EQ(DriverModuleName("A.B.C"), "A");
}

TEST(PrinterProfileText, DefaultDeviceEntry) {
    DefaultDevice d;
    ASSERT_TRUE(ParseDefaultDevice("Office Jet,PRNDRV,LPT1:", d));
    EXPECT_EQ(d.device, "Office Jet");
    EXPECT_EQ(d.driver, "PRNDRV");
    EXPECT_EQ(d.port, "LPT1:");
    // Blanks before the driver and the port are dropped. Only the first two commas split the
    // entry, so the port keeps any later one.
    ASSERT_TRUE(ParseDefaultDevice("Laser, PS,  COM1:,x", d));
    EXPECT_EQ(d.driver, "PS");
    EXPECT_EQ(d.port, "COM1:,x");
    // All three fields are needed: an entry without a port is refused.
    EXPECT_FALSE(ParseDefaultDevice("Office Jet,PRNDRV", d));
    EXPECT_FALSE(ParseDefaultDevice("", d));
    // Quoted devices, and quotes that make no quoted field.
    struct Case {
        const char* entry;
        const char* device;
        const char* driver;
    } cases[] = {
        {"\"HP,Office\",PS,LPT1:", "HP,Office", "PS"},
        {"\"Say \"\"Hi\"\", A\", PS,LPT1:", "Say \"Hi\", A", "PS"},
        {"\"Best\" Laser,PS,LPT1:", "\"Best\" Laser", "PS"},
        {"\"HP,PS,LPT1:", "\"HP", "PS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(ParseDefaultDevice(c.entry, d));
        EXPECT_EQ(d.device, c.device);
        EXPECT_EQ(d.driver, c.driver);
        EXPECT_EQ(d.port, "LPT1:");
    }
    // The quoted comma does not split, which leaves two fields and no port. Read as plain text,
    // the same entry would have had three fields and passed.
    EXPECT_FALSE(ParseDefaultDevice("\"A,B\",PS", d));
}

TEST(PrinterProfileText, ListTextsOfADevicesEntry) {
    using V = std::vector<std::string>;
    // The first field is the driver and is left out; each port after it gives one text. A missing
    // port or a trailing comma gives a text that ends after "on ".
    EXPECT_EQ(PrinterListTexts("Office Jet", "PRNDRV,LPT1:,COM1:"),
              (V{"Office Jet on LPT1:", "Office Jet on COM1:"}));
    EXPECT_EQ(PrinterListTexts("Office Jet", "PRNDRV"), (V{"Office Jet on "}));
    EXPECT_EQ(PrinterListTexts("P", "D,LPT1:,"), (V{"P on LPT1:", "P on "}));
}

TEST(PrinterProfileText, ListTextReadBack) {
    // The split is at the last " on ", so a device name may itself end in "on". The blank before
    // the word is required, which is why "on LPT1:" is refused, while an empty port is accepted.
    struct Case {
        const char* text;
        bool ok;
        const char* device;
        const char* port;
    } cases[] = {{"Office Jet on LPT1:", true, "Office Jet", "LPT1:"},
                 {"Office Jet on ", true, "Office Jet", ""},
                 {"P on on COM1:", true, "P on", "COM1:"},
                 {"Nothing", false, "", ""},
                 {"on LPT1:", false, "", ""}};
    for (const Case& c : cases) {
        std::string device, port;
        EXPECT_EQ(SplitPrinterListText(c.text, device, port), c.ok) << c.text;
        // After a refusal the two outputs are not looked at, so nothing is promised about them.
        if (c.ok) {
            EXPECT_EQ(device, c.device) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}
