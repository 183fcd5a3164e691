// The text written straight to a port, read as a print queue's text filter
// (cups-filters' texttopdf) reads it: the program's pages are the filter's
// pages, every line whole within its page of 80 columns and 60 lines.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalogfiles.h"
#include "pdftext.h"
#include "platform/dialog.h"
#include "printing/labels.h"
#include "printing/labels_dlg.h"
#include "printing/printerchoice.h"
#include "printing/statistics_dlg.h"
#include "resources/commandids.h"
#include "resources/ids_labels.h"
#include "resources/ids_statistics.h"
#include "uitest.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kTextToPdf = "/usr/lib/cups/filter/texttopdf";

class PortReadersTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TestSession().ThePrinterChoice = PrinterChoice{};
        TestSession().ThePrinterChoice.DirectPort = 1;
        std::strcpy(TestSession().ReportTitle, "Lumitape Report");
        setenv("LUMITAPE_LPT1", (folder_ / "lpt1").c_str(), 1);
        WriteFile("lpt1", "");
        std::string bytes;
        for (int i = 0; i < 60; ++i) {
            char title[41];
            std::snprintf(title, sizeof title, "The Longest Title Of Them All, %03d", i);
            CatalogRecord r = MakeRecord(title, std::to_string(1900 + i * 2).c_str());
            // Enough kinds of each for statistics of more than one page.
            r.subject = static_cast<char>('A' + i % 26);
            r.rating = static_cast<char>('A' + i % 6);
            r.format = static_cast<char>('A' + i % 9);
            StoreRight(r.length, std::to_string(60 + i * 3));
            StoreLeft(r.actor1, "Kowalczykowski,Bartholomew Jr.");
            StoreLeft(r.actor2, "Fitzgerald-Montgomery,Anne");
            StoreLeft(r.director, "Lloyd Webber,Andrew");
            StoreRight(r.cassette, std::to_string(i + 1));
            StoreLeft(r.comment1, std::string(60, 'w'));
            bytes += RecordBytes(r);
        }
        WriteFile("lumidata.dat", bytes);
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override {
        unsetenv("LUMITAPE_LPT1");
        TestSession().ThePrinterChoice = PrinterChoice{};
        UiTest::TearDown();
    }

    // The port's pages as the program means them: the text between page
    // ends, its lines with text.
    static std::vector<Lines> PortPages(const std::string& port) {
        std::vector<Lines> pages;
        std::size_t from = 0;
        for (std::size_t end; (end = port.find('\f', from)) != std::string::npos; from = end + 1) {
            if (port.compare(from, 1, "\r") == 0) ++from;
            pages.push_back(pdftext::Lines(port.substr(from, end - from)));
        }
        if (!pdftext::Lines(port.substr(from)).empty())
            pages.push_back(pdftext::Lines(port.substr(from)));
        return pages;
    }
    // The pages texttopdf makes of the port's text on Letter paper, in its
    // 12-point Courier of ten characters and six lines to the inch from 18
    // points in, with `options` of the queue.
    std::vector<Lines> FilterPages(const std::string& options) {
        const std::string pdf = (folder_ / "port.pdf").string();
        const std::string command = std::string(kTextToPdf) + " 1 user port 1 'media=Letter " +
                                    options + "' " + (folder_ / "lpt1").string() + " > " + pdf +
                                    " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(pdftext::Info(pdf, "Page size:"), "612 x 792 pts (letter)");
        return pdftext::Pages(pdf, 18, 12);
    }
};

}  // namespace

TEST_F(PortReadersTest, ReportsAndLabelsReadAsTheirPages) {
    struct Case {
        const char* name;
        int format;  // a report's, 0 for labels, -1 for statistics
        const char* options;
    };
    // A report's page is 60 lines, what a Letter page holds inside the
    // filter's margins; continuous labels are fed as a form of 11 inches
    // (66 lines) without margins.
    for (const Case& c :
         {Case{"long report", IDM_LONGFORMAT, ""}, Case{"short report", IDM_SHORTFORMAT, ""},
          Case{"labels", 0, " page-top=0 page-bottom=0"}, Case{"statistics", -1, ""}}) {
        SCOPED_TRACE(c.name);
        WriteFile("lpt1", "");
        if (c.format < 0) {
            TestDriver::OnDialog(kStatisticsTemplate, [](HWND box) {
                TestDriver::Click(box, IDC_STAT_PRINT);
                TestDriver::Click(box, IDCANCEL);
            });
            SendMessage(window_, WM_COMMAND, IDM_STATISTICS, 0);
        } else if (c.format) {
            SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(c.format), 0);
            SendMessage(window_, WM_COMMAND, IDM_PRINTFILE, 0);
        } else {
            TestSession().CurrentStock = kLabelStocks[0];
            TestSession().LabelFormat = IDC_LABEL_MULTIPLE;
            TestSession().FirstLabel = 1;
            std::memcpy(TestSession().RangeStart, "   1", 5);
            std::memcpy(TestSession().RangeEnd, "  60", 5);
            SendMessage(window_, UM_PRINTLABELS, 0, 0);
        }
        TestDriver::DrainPostedMessages();
        const std::string port = ReadFile("lpt1");
        const std::vector<Lines> want = PortPages(port);
        ASSERT_GE(want.size(), 2u);
        const std::vector<Lines> got = FilterPages(c.options);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t p = 0; p < want.size(); ++p)
            EXPECT_EQ(got[p], want[p]) << "page " << p + 1;
    }
    EXPECT_TRUE(TestDriver::Problems().empty());
}
