#include "printing/report.h"

#include <gtest/gtest.h>

#include "catalog/displaylines.h"
#include "printing/printerchoice.h"
#include "testfiles.h"

namespace {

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

CatalogRecord Film(const std::string& title) {
    CatalogRecord r;
    BlankRecord(r);
    StoreLeft(r.title, title);
    StoreRight(r.year, "1950");
    return r;
}

class ReportLines : public ::testing::Test {
protected:
    void SetUp() override {
        Failure failure;
        ASSERT_TRUE(InitDescLists(PosixFileSystem(), failure));
    }
    TempFolder folder_;
};

}  // namespace

TEST(ReportHeader, LinesOfThePageHeader) {
    std::tm start = Time(1992, 3, 5, 14, 7, 9);
    EXPECT_EQ(ReportHeaderLine(0, 12, start, "x"),
              "     LUMITAPE Version 7.2.1W                                       Page 12");
    EXPECT_EQ(ReportHeaderLine(1, 1, start, "x"), "     03-05-1992 at 14:07:09");
    // The full year, past the turn of the century too.
    EXPECT_EQ(ReportHeaderLine(1, 1, Time(2026, 12, 22, 7, 53, 0), "x"),
              "     12-22-2026 at 07:53:00");
    EXPECT_EQ(ReportHeaderLine(2, 1, start, "My Films"), "     My Films");
}

TEST(ReportLayout, RecordsPerPage) {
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
    CatalogRecord r = Film("Casablanca");
    std::vector<std::string> lines = ReportRecordLines(r, true);
    ASSERT_EQ(lines.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        std::string expected;
        FormatDataLine(r, i, true, expected);
        EXPECT_EQ(lines[i], expected) << i;
    }
    EXPECT_EQ(ReportRecordLines(r, false), std::vector<std::string>{FormatShortLine(r, true)});
}

TEST_F(ReportLines, DirectShortPageEndsWithTheFiftySixthLine) {
    DirectReportText text(false, Time(1992, 3, 5, 14, 7, 9), "T");
    std::string header =
        "     LUMITAPE Version 7.2.1W                                       Page 1\r\n"
        "     03-05-1992 at 14:07:09\r\n"
        "     T\r\n\r\n";
    CatalogRecord r = Film("Alien");
    std::string line = FormatShortLine(r, true);
    std::string out;
    bool ended = false;
    for (int i = 0; i < 56; ++i) {
        out += text.Record(r);
        out += text.AfterRecord(ended);
        EXPECT_EQ(ended, i == 55) << i;
    }
    std::string expected = header;
    for (int i = 0; i < 55; ++i) expected += line + "\r\n";
    expected += line + "\f\r";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(text.Page(), 2);
    // The next record opens page 2 with its header.
    std::string page2 =
        "     LUMITAPE Version 7.2.1W                                       Page 2\r\n";
    EXPECT_EQ(text.Record(r).substr(0, page2.size()), page2);
}

TEST_F(ReportLines, DirectLongRecordIsSevenLinesAndABlankOne) {
    DirectReportText text(true, Time(1992, 3, 5, 14, 7, 9), "T");
    CatalogRecord r = Film("Alien");
    text.Record(r);
    bool ended = false;
    std::string after;
    std::string second = text.Record(r);
    after = text.AfterRecord(ended);
    std::string expected;
    for (const std::string& l : ReportRecordLines(r, true)) expected += l + "\r\n";
    EXPECT_EQ(second, expected);
    EXPECT_EQ(after, "\r\n");
    EXPECT_FALSE(ended);
}

TEST(PrinterProfileText, DriverFileNames) {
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
    EXPECT_EQ(DriverModuleName("A.B.C"), "A");
}

TEST(PrinterProfileText, DefaultDeviceEntry) {
    DefaultDevice d;
    ASSERT_TRUE(ParseDefaultDevice("Office Jet,PRNDRV,LPT1:", d));
    EXPECT_EQ(d.device, "Office Jet");
    EXPECT_EQ(d.driver, "PRNDRV");
    EXPECT_EQ(d.port, "LPT1:");
    ASSERT_TRUE(ParseDefaultDevice("Laser, PS,  COM1:,x", d));
    EXPECT_EQ(d.driver, "PS");
    EXPECT_EQ(d.port, "COM1:,x");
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
    EXPECT_FALSE(ParseDefaultDevice("\"A,B\",PS", d));
}

TEST(PrinterProfileText, ListTextsOfADevicesEntry) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PrinterListTexts("Office Jet", "PRNDRV,LPT1:,COM1:"),
              (V{"Office Jet on LPT1:", "Office Jet on COM1:"}));
    EXPECT_EQ(PrinterListTexts("Office Jet", "PRNDRV"), (V{"Office Jet on "}));
    EXPECT_EQ(PrinterListTexts("P", "D,LPT1:,"), (V{"P on LPT1:", "P on "}));
}

TEST(PrinterProfileText, ListTextReadBack) {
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
        if (c.ok) {
            EXPECT_EQ(device, c.device) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}
