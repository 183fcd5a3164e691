#include "catalog/loans.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "pdftext.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/menu.h"
#include "platform/window_p.h"
#include "printing/printerchoice.h"
#include "resources/commandids.h"
#include "resources/ids_acd.h"
#include "resources/ids_csv.h"
#include "resources/ids_files.h"
#include "resources/ids_loans.h"
#include "resources/ids_printing.h"
#include "resources/ids_statistics.h"
#include "resources/ids_update.h"
#include "resources/ids_view.h"
#include "resources/ids_wholecat.h"
#include "storage/filelock.h"
#include "uitest.h"

namespace {

using Lines = std::vector<std::string>;

CatalogRecord On(const std::string& title, const std::string& year, const std::string& cassette) {
    return MakeRecord(title, year, {.cassette = cassette});
}

// In key order, as an update writes them: Alien and Heat share cassette 12.
const CatalogRecord kAlien = On("Alien", "1979", "12");
const CatalogRecord kBrazil = On("Brazil", "1985", "7");
const CatalogRecord kDune = MakeRecord("Dune", "1984");
const CatalogRecord kHeat = On("Heat", "1995", "12");

class LoansUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TestSession().ThePrinterChoice = PrinterChoice{};
        std::strcpy(TestSession().ReportTitle, "Lumitape Report");
        setenv("LUMITAPE_LPT1", (folder_ / "lpt1").c_str(), 1);
        WriteFile("lpt1", "");
        WriteFile("lumidata.dat", CatalogBytes({kAlien, kBrazil, kDune, kHeat}));
    }
    void TearDown() override {
        unsetenv("LUMITAPE_LPT1");
        TestSession().ThePrinterChoice = PrinterChoice{};
        UiTest::TearDown();
    }
    void StartOn(int day) {
        std::tm t{};
        t.tm_year = 127;
        t.tm_mon = 0;
        t.tm_mday = day;
        t.tm_hour = 10;
        TestDriver::SetClock(t);
        ASSERT_NE(Start(), nullptr);
        TestDriver::SetClock(t);
    }
    // A menu opened with Alt and its letter, and the item of `item`'s
    // letter chosen by key.
    void Menu(Qt::Key menu, Qt::Key item) {
        TestDriver::PressKey(window_, menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr) << "the menu did not open";
        QTest::keyClick(popup, item);
        TestDriver::DrainPostedMessages();
    }
    // The record on row `i` of the long format clicked.
    void Select(int i) {
        QWidget* client = platform_internal::MainOf(window_)->Client();
        const int line = TestSession().TheView.lineHeight;
        QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(30, 8 * line * i + 2));
        TestDriver::DrainPostedMessages();
    }
    // Lend by keys: the borrower typed, the date due, Return.
    void LendByKeys(const std::string& borrower, const std::string& due) {
        TestDriver::OnDialog(kLendTemplate, [=](HWND box) {
            TestDriver::Type(box, IDC_LEND_BORROWER, borrower);
            TestDriver::Type(box, IDC_LEND_DUE, due);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        Menu(Qt::Key_E, Qt::Key_L);
    }
    bool Grayed(int id) const {
        return (GetMenuState(GetMenu(window_), static_cast<UINT>(id)) & MF_GRAYED) != 0;
    }
    // The loan line of the Record box of row `i`, opened by a right click.
    std::string ShownLoan(int i) {
        std::string loan;
        TestDriver::OnDialog(kShowRecordTemplate, [&](HWND box) {
            loan = GetDlgItemText(box, IDC_SHOWRECORD_LOAN);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        QWidget* client = platform_internal::MainOf(window_)->Client();
        const int line = TestSession().TheView.lineHeight;
        QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, QPoint(30, 8 * line * i + 2));
        TestDriver::DrainPostedMessages();
        return loan;
    }
    void UpdateByKeys() {
        TestDriver::OnDialog(kUpdateTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
    }
    static std::string Titles(const std::string& bytes) {
        std::string out;
        for (const CatalogRecord& r : CatalogRecords(bytes))
            out += Trimmed(FieldText(r.title)) + "/" + CassetteKey(r) + " ";
        return out;
    }
    // A catalog of seven titles, five on the overdue cassette 7 and two on
    // 12, shown by View > Loans in the long format.
    void ShowSevenTitlesOnLoan() {
        WriteFile("lumidata.dat",
                  CatalogBytes({kAlien, On("Brazil", "1985", "7"), On("Bugsy", "1991", "7"),
                                On("Cabaret", "1972", "7"), On("Diner", "1982", "7"),
                                On("Elf", "2003", "7"), kHeat}));
        WriteFile("lumidata.lon",
                  "LUMILOANS 1\n"
                  "L\t12\t2027-01-02\t\tAnn Lee\n"
                  "L\t7\t2026-12-01\t2027-01-01\tBo\n"
                  "N\tAnn Lee\nN\tBo\n");
        StartOn(4);
        Menu(Qt::Key_V, Qt::Key_L);
        ASSERT_TRUE(TestSession().LoansViewShown);
    }
    static std::string Run(const std::string& program, const QStringList& arguments) {
        QProcess p;
        p.start(QString::fromStdString(program), arguments);
        p.waitForFinished(30000);
        return p.readAllStandardOutput().toStdString();
    }
};

}  // namespace

// Lent by keys, the cassette is on loan with every title on it: the menu
// bar and Show Record say so, Lend is grayed and Return is not. A title
// without a cassette number cannot be lent, and the menu bar says why.
// Returned, the loan goes and the name is offered at the next loan.
TEST_F(LoansUiTest, LendShowAndReturnByKeys) {
    StartOn(4);
    EXPECT_TRUE(Grayed(IDM_LEND));
    EXPECT_TRUE(Grayed(IDM_RETURN));
    TestDriver::PressKey(window_, Qt::Key_Space);  // Alien, on the top row
    ASSERT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]");
    EXPECT_FALSE(Grayed(IDM_LEND));
    std::string what, since;
    TestDriver::OnDialog(kLendTemplate, [&](HWND box) {
        what = GetDlgItemText(box, IDC_LEND_WHAT);
        since = GetDlgItemText(box, IDC_LEND_SINCE);
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_LEND_BORROWER));
        EXPECT_EQ(ListGetCount(box, IDC_LEND_NAMES), 0);
        TestDriver::Type(box, IDC_LEND_BORROWER, "Ann Lee");
        TestDriver::Type(box, IDC_LEND_DUE, "2027-01-10");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    Menu(Qt::Key_E, Qt::Key_L);
    EXPECT_EQ(what, "Cassette 12: Alien [1979]");
    EXPECT_EQ(since, "2027-01-04");
    EXPECT_EQ(ReadFile("lumidata.lon"),
              "LUMILOANS 1\nL\t12\t2027-01-04\t2027-01-10\tAnn Lee\nN\tAnn Lee\n");
    const std::string loan = "On loan to Ann Lee since 2027-01-04, due 2027-01-10";
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]  " + loan);
    EXPECT_EQ(ShownLoan(0), "        " + loan);
    EXPECT_EQ(ShownLoan(3), "        " + loan);
    EXPECT_TRUE(Grayed(IDM_LEND));
    EXPECT_FALSE(Grayed(IDM_RETURN));
    // The catalog is as it was, and nothing is pending.
    EXPECT_EQ(ReadFile("lumidata.dat"), CatalogBytes({kAlien, kBrazil, kDune, kHeat}));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");

    Select(3);  // Heat, on the same cassette
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Heat [1995]  " + loan);
    Select(2);  // Dune, without a cassette number
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Dune [1984]");
    EXPECT_TRUE(Grayed(IDM_LEND));
    EXPECT_TRUE(Grayed(IDM_RETURN));
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "No cassette number: cannot be lent");
    EXPECT_EQ(ShownLoan(2), "");
    // Sent rather than chosen, it is refused with the reason.
    TestDriver::ClearMessageBoxes();
    SendMessage(window_, WM_COMMAND, IDM_LEND, 0);
    EXPECT_EQ(MessageTexts(),
              (Lines{"This title has no cassette number: only a cassette can be lent."}));
    EXPECT_FALSE(TestDriver::OpenedDialogs().empty() &&
                 TestDriver::OpenedDialogs().back() == kLendTemplate);

    Select(3);
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "");
    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDYES});
    Menu(Qt::Key_E, Qt::Key_T);
    EXPECT_EQ(MessageTexts(), (Lines{"Cassette 12 back from Ann Lee?"}));
    EXPECT_EQ(ReadFile("lumidata.lon"), "LUMILOANS 1\nN\tAnn Lee\n");
    EXPECT_EQ(ReadFile("lumidata.lbk"),
              "LUMILOANS 1\nL\t12\t2027-01-04\t2027-01-10\tAnn Lee\nN\tAnn Lee\n");
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Heat [1995]");
    EXPECT_TRUE(Grayed(IDM_RETURN));

    // The name comes back: chosen from the list, in the Borrower field.
    Select(1);
    std::vector<std::string> offered;
    TestDriver::OnDialog(kLendTemplate, [&](HWND box) {
        for (int i = 0; i < ListGetCount(box, IDC_LEND_NAMES); ++i)
            offered.push_back(ListGetText(box, IDC_LEND_NAMES, i));
        TestDriver::ChooseListLine(box, IDC_LEND_NAMES, 0);
        EXPECT_EQ(GetDlgItemText(box, IDC_LEND_BORROWER), "Ann Lee");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    Menu(Qt::Key_E, Qt::Key_L);
    EXPECT_EQ(offered, (Lines{"Ann Lee"}));
    EXPECT_EQ(ReadFile("lumidata.lon"), "LUMILOANS 1\nL\t7\t2027-01-04\t\tAnn Lee\nN\tAnn Lee\n");
}

// The "Lent before" list takes a Tab stop only once it offers a name: empty,
// Tab and Backtab pass it by, between Borrower and Date lent.
TEST_F(LoansUiTest, EmptyLentBeforeListTakesNoTabStop) {
    StartOn(4);
    // The controls Tab reaches from Borrower, then Backtab from there.
    auto tabs = [&] {
        std::vector<int> ids;
        TestDriver::OnDialog(kLendTemplate, [&](HWND box) {
            TestDriver::PressKey(box, Qt::Key_Tab);
            ids.push_back(GetDlgCtrlID(GetFocus()));
            TestDriver::PressKey(box, Qt::Key_Tab);
            ids.push_back(GetDlgCtrlID(GetFocus()));
            TestDriver::PressKey(box, Qt::Key_Backtab, Qt::ShiftModifier);
            ids.push_back(GetDlgCtrlID(GetFocus()));
            TestDriver::PressKey(box, Qt::Key_Backtab, Qt::ShiftModifier);
            ids.push_back(GetDlgCtrlID(GetFocus()));
            TestDriver::PressKey(box, Qt::Key_Escape);
        });
        Menu(Qt::Key_E, Qt::Key_L);
        return ids;
    };
    Select(0);
    EXPECT_EQ(tabs(),
              (std::vector<int>{IDC_LEND_SINCE, IDC_LEND_DUE, IDC_LEND_SINCE, IDC_LEND_BORROWER}));

    LendByKeys("Ann Lee", "");
    Select(1);
    EXPECT_EQ(tabs(), (std::vector<int>{IDC_LEND_NAMES, IDC_LEND_SINCE, IDC_LEND_NAMES,
                                        IDC_LEND_BORROWER}));
}

// What the Lend box refuses keeps it open on the field to mend, and lends
// nothing; Cancel lends nothing either.
TEST_F(LoansUiTest, LendBoxRefusesWhatItCannotKeep) {
    StartOn(4);
    TestDriver::PressKey(window_, Qt::Key_Space);
    struct Case {
        const char* borrower;
        const char* since;
        const char* due;
        const char* said;
        int field;
    };
    const Case kCases[] = {
        {"  ", "2027-01-04", "",
         "Type the borrower's name: at most 40 characters, no tab or control character.",
         IDC_LEND_BORROWER},
        {"Ann", "2027-02-30", "", "Type the date lent as YYYY-MM-DD.", IDC_LEND_SINCE},
        {"Ann", "2027-01-04", "2027-01-03",
         "Type the date due as YYYY-MM-DD, on or after the date lent, or leave it empty.",
         IDC_LEND_DUE},
        {"Ann", "2027-01-04", "soon",
         "Type the date due as YYYY-MM-DD, on or after the date lent, or leave it empty.",
         IDC_LEND_DUE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.said);
        TestDriver::ClearMessageBoxes();
        bool stayed = false, focused = false;
        TestDriver::OnDialog(kLendTemplate, [&](HWND box) {
            TestDriver::Type(box, IDC_LEND_BORROWER, c.borrower);
            TestDriver::Type(box, IDC_LEND_SINCE, c.since);
            TestDriver::Type(box, IDC_LEND_DUE, c.due);
            TestDriver::PressKey(box, Qt::Key_Return);
            stayed = IsWindow(box) && !box->ended;
            focused = GetFocus() == GetDlgItem(box, c.field);
            TestDriver::PressKey(box, Qt::Key_Escape);
        });
        Menu(Qt::Key_E, Qt::Key_L);
        EXPECT_EQ(MessageTexts(), (Lines{c.said}));
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(focused);
        EXPECT_FALSE(Exists("lumidata.lon"));
    }
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]");
}

// A loan is of the cassette, not of a record: it stays through an update
// that changes the records, a queued Delete of the cassette's last title
// (then shown as a cassette no title has), and a Save As, whose catalog
// gets the loans too.
TEST_F(LoansUiTest, LoanSurvivesUpdateDeleteAndSaveAs) {
    StartOn(4);
    Select(1);  // Brazil, cassette 7
    LendByKeys("Bo", "");
    const std::string loans = ReadFile("lumidata.lon");
    ASSERT_EQ(loans, "LUMILOANS 1\nL\t7\t2027-01-04\t\tBo\nN\tBo\n");

    // Delete Brazil, the only title of cassette 7, and update.
    TestDriver::OnDialog(kACDTemplate, [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(MenuText(IDM_STATUS_PENDING), "1");
    UpdateByKeys();
    ASSERT_EQ(ReadFile("lumidata.dat"), CatalogBytes({kAlien, kDune, kHeat}));
    EXPECT_EQ(ReadFile("lumidata.lon"), loans);

    Menu(Qt::Key_V, Qt::Key_L);
    EXPECT_EQ(Titles(ReadFile(std::string(TestSession().DisplayedFile.Path()))),
              "(No title has this cassette)/7 ");
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "3");
    TestDriver::PressKey(window_, Qt::Key_Space);
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED),
              "(No title has this cassette) [    ]  On loan to Bo since 2027-01-04");

    // Save As: the copy has the loans too, the catalog keeps its own.
    TestDriver::OnDialog(kSaveAsTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "copy.dat");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
    TestDriver::DrainPostedMessages();
    ASSERT_EQ(ReadFile("copy.dat"), ReadFile("lumidata.dat"));
    EXPECT_EQ(ReadFile("copy.lon"), loans);
    EXPECT_EQ(ReadFile("lumidata.lon"), loans);
}

// View > Loans by keys: the titles of lent cassettes, overdue first, then
// by cassette number, with a cassette no title has; printed to a port, each
// cassette's titles headed by its loan, byte for byte.
TEST_F(LoansUiTest, LoansViewPrintedToAPort) {
    WriteFile("lumidata.lon",
              "LUMILOANS 1\n"
              "L\t12\t2027-01-02\t\tAnn Lee\n"
              "L\t99\t2026-11-20\t\tCy\n"
              "L\t7\t2026-12-01\t2027-01-01\tBo\n"
              "N\tAnn Lee\nN\tBo\nN\tCy\n");
    StartOn(4);
    SendMessage(window_, WM_COMMAND, IDM_SHORTFORMAT, 0);
    Menu(Qt::Key_V, Qt::Key_L);
    ASSERT_TRUE(TestSession().LoansViewShown);
    EXPECT_EQ(Titles(ReadFile(std::string(TestSession().DisplayedFile.Path()))),
              "Brazil/7 Alien/12 Heat/12 (No title has this cassette)/99 ");

    TestSession().ThePrinterChoice.DirectPort = 1;
    TestDriver::OnDialog(kPrintFileTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_P, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    // The header of the job started on 4 January 2027, then each title's short line, indented by
    // ten: cassette and index right-justified in four, the title, the year in brackets.
    const std::string expected =
        "     LUMITAPE Version 7.2.1W                                       Page 1\r\n"
        "     01-04-2027 at 10:00:00\r\n"
        "     Lumitape Report                \r\n"
        "\r\n"
        "     Cassette 7: on loan to Bo since 2026-12-01, due 2027-01-01, overdue\r\n"
        "             7       Brazil [1985]\r\n"
        "     Cassette 12: on loan to Ann Lee since 2027-01-02\r\n"
        "            12       Alien [1979]\r\n"
        "            12       Heat [1995]\r\n"
        "     Cassette 99: on loan to Cy since 2026-11-20\r\n"
        "            99       (No title has this cassette) [    ]\r\n"
        "\f\r";
    EXPECT_EQ(ReadFile("lpt1"), expected);

    // Returned from the view, the cassette leaves it at once.
    TestDriver::PressKey(window_, Qt::Key_Space);
    ASSERT_EQ(MenuText(IDM_STATUS_SELECTED),
              "Brazil [1985]  On loan to Bo since 2026-12-01, due 2027-01-01, overdue");
    TestDriver::AnswerMessageBoxes({IDYES});
    Menu(Qt::Key_E, Qt::Key_T);
    EXPECT_EQ(Titles(ReadFile(std::string(TestSession().DisplayedFile.Path()))),
              "Alien/12 Heat/12 (No title has this cassette)/99 ");
    EXPECT_TRUE(TestSession().LoansViewShown);
}

// In the long format a page of 60 lines holds seven titles, but with their
// headings counted only six: the header's four lines, the overdue
// cassette's heading and its five titles of eight lines, the next
// cassette's heading and first title make 54, and its second title goes
// over to page 2, whose header it follows without a heading.
TEST_F(LoansUiTest, LoansViewLongReportToAPortKeepsEachHeadingWithItsTitles) {
    ShowSevenTitlesOnLoan();
    TestSession().ThePrinterChoice.DirectPort = 1;
    TestDriver::OnDialog(kPrintFileTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_P, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();

    const std::string header =
        "     01-04-2027 at 10:00:00\r\n"
        "     Lumitape Report                \r\n"
        "\r\n";
    // A title's seven lines: no codes, no cast, no director, no comment.
    auto title = [](const std::string& name, const std::string& year, const std::string& c) {
        return "        " + name + " [" + year + "]  \r\n" + std::string(15, ' ') + "\r\n" +
               "        Starring: , , \r\n" + "          Cassette: " + c + " Index: \r\n" +
               "        \r\n        \r\n        \r\n";
    };
    const std::string expected =
        "     LUMITAPE Version 7.2.1W                                       Page 1\r\n" + header +
        "     Cassette 7: on loan to Bo since 2026-12-01, due 2027-01-01, overdue\r\n" +
        title("Brazil", "1985", "7") + "\r\n" + title("Bugsy", "1991", "7") + "\r\n" +
        title("Cabaret", "1972", "7") + "\r\n" + title("Diner", "1982", "7") + "\r\n" +
        title("Elf", "2003", "7") + "\r\n" +
        "     Cassette 12: on loan to Ann Lee since 2027-01-02\r\n" + title("Alien", "1979", "12") +
        "\f\r" + "     LUMITAPE Version 7.2.1W                                       Page 2\r\n" +
        header + title("Heat", "1995", "12") + "\r\n" + "\f\r";
    EXPECT_EQ(ReadFile("lpt1"), expected);
}

// On paper of 60 usable lines the pages break where the port's do, and
// the report of the catalog itself has no heading.
TEST_F(LoansUiTest, LoansViewLongReportOnPaperKeepsEachHeadingWithItsTitles) {
    TestDriver::PrinterProfile profile;
    profile.defaultDevice = "Laser,PS,LPT2:";
    profile.devices = {{"Laser", "PS,LPT2:"}};
    profile.drivers = {"PS"};
    profile.pageLines = 63;
    TestDriver::SetPrinterProfile(profile);
    ShowSevenTitlesOnLoan();
    TestDriver::ClearPrintJobs();
    SendMessage(window_, WM_COMMAND, IDM_PRINTFILE, 0);
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const auto& pages = TestDriver::PrintJobs()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    // Three header texts, the headings and seven lines a title.
    ASSERT_EQ(pages[0].size(), 3u + 2u + 6u * 7u);
    const int line = pages[0][1].y - pages[0][0].y;
    EXPECT_EQ(pages[0][3].text,
              "     Cassette 7: on loan to Bo since 2026-12-01, due 2027-01-01, overdue");
    EXPECT_EQ(pages[0][3].y, pages[0][0].y + 4 * line);
    EXPECT_EQ(pages[0][4].text, "        Brazil [1985]  ");
    EXPECT_EQ(pages[0][3 + 1 + 5 * 7].text,
              "     Cassette 12: on loan to Ann Lee since 2027-01-02");
    EXPECT_EQ(pages[0][3 + 1 + 5 * 7].y, pages[0][0].y + (4 + 1 + 5 * 8) * line);
    EXPECT_EQ(pages[0][3 + 2 + 5 * 7].text, "        Alien [1979]  ");
    ASSERT_EQ(pages[1].size(), 3u + 7u);
    EXPECT_EQ(pages[1][3].text, "        Heat [1995]  ");

    TestDriver::OnDialog(kWholeCatTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_ORDER_TITLE);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_W, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    ASSERT_FALSE(TestSession().LoansViewShown);
    TestDriver::ClearPrintJobs();
    SendMessage(window_, WM_COMMAND, IDM_PRINTFILE, 0);
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    for (const auto& page : TestDriver::PrintJobs()[0].pages)
        for (const auto& text : page) EXPECT_EQ(text.text.find("Cassette 7:"), std::string::npos);
    // Seven titles a page, as without loans.
    EXPECT_EQ(TestDriver::PrintJobs()[0].pages[0].size(), 3u + 7u * 7u);
}

// File > Export of the Loans view, by keys: each title with who has its
// cassette, since when and until when, as Python's csv module reads it;
// the catalog's own export has no such columns. Imported, the three are
// shown as not imported, and nothing is said of them.
TEST_F(LoansUiTest, LoansViewExportedSaysWhoHasEachCassette) {
    WriteFile("lumidata.lon",
              "LUMILOANS 1\n"
              "L\t12\t2027-01-02\t\tZo\xEB Lee\n"
              "L\t7\t2026-12-01\t2027-01-01\tBo\n"
              "N\tZo\xEB Lee\nN\tBo\n");
    StartOn(4);
    auto exportTo = [&](const std::string& name) {
        TestDriver::OnDialog(kExportCsvTemplate, [name](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, name);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::OnDialog(kExportCsvOptionsTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        Menu(Qt::Key_F, Qt::Key_E);
        return Run("python3", {"-c",
                               "import csv,sys\n"
                               "for r in csv.reader(open(sys.argv[1], newline='', "
                               "encoding='utf-8')):\n"
                               "    print('/'.join([r[0], r[9]] + r[20:]))",
                               QString::fromStdString((folder_ / name).string())});
    };
    EXPECT_EQ(exportTo("catalog.csv"), "Title/Cassette\nAlien/12\nBrazil/7\nDune/\nHeat/12\n");
    Menu(Qt::Key_V, Qt::Key_L);
    ASSERT_TRUE(TestSession().LoansViewShown);
    EXPECT_EQ(exportTo("loans.csv"),
              "Title/Cassette/Borrower/Lent/Due\n"
              "Brazil/7/Bo/2026-12-01/2027-01-01\n"
              "Alien/12/Zo\xC3\xAB Lee/2027-01-02/\n"
              "Heat/12/Zo\xC3\xAB Lee/2027-01-02/\n");

    std::vector<std::string> columns, problems;
    TestDriver::OnDialog(kImportCsvFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "loans.csv");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        for (int i = 0; i < ListGetCount(box, IDC_CSV_COLUMNS); ++i)
            columns.push_back(ListGetText(box, IDC_CSV_COLUMNS, i));
        for (int i = 0; i < ListGetCount(box, IDC_CSV_PROBLEMS); ++i)
            problems.push_back(ListGetText(box, IDC_CSV_PROBLEMS, i));
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    TestDriver::ClearMessageBoxes();
    Menu(Qt::Key_F, Qt::Key_I);
    ASSERT_EQ(columns.size(), 23u);
    EXPECT_EQ(Lines(columns.end() - 3, columns.end()),
              (Lines{"Borrower\t(not imported)", "Lent\t(not imported)", "Due\t(not imported)"}));
    // The titles are in the catalog already, which is all that is said.
    for (const std::string& p : problems)
        EXPECT_NE(p.find("already on cassette"), std::string::npos) << p;
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(LoansUiTest, NoLoansIsSaidAndTheViewStays) {
    StartOn(4);
    TestDriver::ClearMessageBoxes();
    Menu(Qt::Key_V, Qt::Key_L);
    EXPECT_EQ(MessageTexts(), (Lines{"No cassette is on loan."}));
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
}

// A loans file that cannot be read is said at the start and left alone:
// nothing can be lent or returned until it is mended.
TEST_F(LoansUiTest, UnreadableLoansAreSaidAndNeverOverwritten) {
    WriteFile("lumidata.lon", "LUMILOANS 1\nL\t12\n");
    StartOn(4);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], (folder_ / "lumidata.lon").string() +
                                     " cannot be read as loans:\nInvalid argument.\nNo loan is "
                                     "changed until it is mended.");
    TestDriver::PressKey(window_, Qt::Key_Space);
    EXPECT_TRUE(Grayed(IDM_LEND));
    SendMessage(window_, WM_COMMAND, IDM_LEND, 0);
    EXPECT_EQ(ReadFile("lumidata.lon"), "LUMILOANS 1\nL\t12\n");
}

// Printed to the PDF file printer, the view's titles under their loans
// are text that pdftotext reads back.
TEST_F(LoansUiTest, LoansViewPrintedToPdf) {
    WriteFile("lumidata.lon",
              "LUMILOANS 1\nL\t7\t2026-12-01\t2027-01-01\tBo\nL\t12\t2027-01-02\t2027-02-01\tAnn "
              "Lee\nN\tBo\nN\tAnn Lee\n");
    StartOn(4);
    SendMessage(window_, WM_COMMAND, IDM_SHORTFORMAT, 0);
    Menu(Qt::Key_V, Qt::Key_L);
    ChoosePdfPrinter(window_, 1);
    const std::string pdf = (folder_ / "loans.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_PRINTFILE_TITLE, "Loans");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_P, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const Lines lines = pdftext::LayoutLines(pdf);
    EXPECT_EQ(lines, (Lines{"LUMITAPE Version 7.2.1W Page 1", "01-04-2027 at 10:00:00", "Loans",
                            "Cassette 7: on loan to Bo since 2026-12-01, due 2027-01-01, overdue",
                            "7 Brazil [1985]",
                            "Cassette 12: on loan to Ann Lee since 2027-01-02, due 2027-02-01",
                            "12 Alien [1979]", "12 Heat [1995]"}));
}

// Statistics counts the cassettes on loan: of the catalog every one lent,
// of the loans view those its titles are on.
TEST_F(LoansUiTest, StatisticsCountTheLoansOut) {
    WriteFile("lumidata.lon",
              "LUMILOANS 1\n"
              "L\t12\t2027-01-02\t\tAnn Lee\n"
              "L\t99\t2026-11-20\t\tCy\n"
              "N\tAnn Lee\nN\tCy\n");
    StartOn(4);
    // Counted apart from the program: the loan lines, and those of them
    // whose cassette a title of the catalog is on.
    long lent = 0, onTitles = 0;
    {
        std::istringstream file(ReadFile("lumidata.lon"));
        std::set<std::string> cassettes;
        for (const CatalogRecord& r : CatalogRecords(ReadFile("lumidata.dat")))
            cassettes.insert(Trimmed(FieldText(r.cassette)));
        for (std::string line; std::getline(file, line);)
            if (line.rfind("L\t", 0) == 0) {
                ++lent;
                onTitles += cassettes.count(line.substr(2, line.find('\t', 2) - 2)) ? 1 : 0;
            }
    }
    ASSERT_EQ(lent, 2);
    ASSERT_EQ(onTitles, 1);
    auto summary = [&] {
        std::string shown;
        TestDriver::OnDialog(kStatisticsTemplate, [&](HWND box) {
            shown = GetDlgItemText(box, IDC_STAT_SUMMARY);
            TestDriver::PressKey(box, Qt::Key_Escape);
        });
        Menu(Qt::Key_V, Qt::Key_T);
        return shown;
    };
    EXPECT_NE(summary().find("Cassettes on loan: " + std::to_string(lent) + "\n"),
              std::string::npos);
    // A view of the whole catalog in year order holds cassette 12 alone
    // of those lent.
    SendMessage(window_, WM_COMMAND, IDM_VIEW_YEAR, 0);
    TestDriver::DrainPostedMessages();
    ASSERT_NE(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_NE(summary().find("Cassettes on loan: " + std::to_string(onTitles) + "\n"),
              std::string::npos);
}

// A window that only views the catalog shows its loans but changes none:
// Lend and Return are grayed, and sent anyway they do nothing.
TEST_F(LoansUiTest, AViewOnlyWindowShowsLoansAndChangesNone) {
    const std::string loans = "LUMILOANS 1\nL\t12\t2027-01-02\t\tAnn\nN\tAnn\n";
    WriteFile("lumidata.lon", loans);
    FileLock other;
    ASSERT_EQ(other.Take(PosixFileSystem(), (folder_ / "lumidata.dat").string()), 0);
    TestDriver::AnswerMessageBoxes({IDOK});
    StartOn(4);
    ASSERT_TRUE(TestSession().CatalogViewOnly);
    TestDriver::PressKey(window_, Qt::Key_Space);
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]  On loan to Ann since 2027-01-02");
    EXPECT_TRUE(Grayed(IDM_LEND));
    EXPECT_TRUE(Grayed(IDM_RETURN));
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "View only: open in another Lumitape window");
    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDYES});
    SendMessage(window_, WM_COMMAND, IDM_RETURN, 0);
    Select(1);
    SendMessage(window_, WM_COMMAND, IDM_LEND, 0);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    EXPECT_EQ(ReadFile("lumidata.lon"), loans);
    other.Release(PosixFileSystem());
}

// On a full disk nothing is lent: the reason is said, the box stays open
// for another try, and the loans in memory are still those on the disk.
TEST_F(LoansUiTest, ALoanTheDiskRefusesIsNotMade) {
    StartOn(4);
    TestDriver::PressKey(window_, Qt::Key_Space);
    FullDisk full;
    SetProgramFileSystem(&full);
    bool stayed = false;
    TestDriver::OnDialog(kLendTemplate, [&](HWND box) {
        TestDriver::Type(box, IDC_LEND_BORROWER, "Ann");
        TestDriver::PressKey(box, Qt::Key_Return);
        stayed = IsWindow(box) && !box->ended;
        SetProgramFileSystem(nullptr);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    TestDriver::ClearMessageBoxes();
    Menu(Qt::Key_E, Qt::Key_L);
    SetProgramFileSystem(nullptr);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("The loans could not be written to " +
                                          (folder_ / "lumidata.lon.new").string() + ":\n",
                                      0),
              0u)
        << MessageTexts()[0];
    EXPECT_TRUE(TestSession().Loans.loans.empty());
    EXPECT_FALSE(Exists("lumidata.lon"));
    EXPECT_FALSE(Exists("lumidata.lon.new"));
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]");
}

// The Loans view's line for a cassette no title has is no title: Change,
// Delete and Lend on it are refused with the reason and the way out, and
// nothing is queued; an export of the view leaves it out. A real title
// that carries the same text is a title like any other.
TEST_F(LoansUiTest, ACassetteWithoutTitleIsNoTitleToEdit) {
    const CatalogRecord odd = On(std::string(kNoTitleOnCassette), "2001", "5");
    WriteFile("lumidata.dat", CatalogBytes({odd, kAlien, kBrazil, kDune, kHeat}));
    WriteFile("lumidata.lon",
              "LUMILOANS 1\nL\t5\t2027-01-02\t\tAnn\nL\t99\t2027-01-03\t\tCy\nN\tAnn\nN\tCy\n");
    StartOn(4);
    Menu(Qt::Key_V, Qt::Key_L);
    ASSERT_EQ(Titles(ReadFile(std::string(TestSession().DisplayedFile.Path()))),
              "(No title has this cassette)/5 (No title has this cassette)/99 ");
    const std::string said =
        "No title is on this cassette, only its loan: Return it to end the loan.";
    Select(1);
    struct Try {
        const char* what;
        std::function<void()> act;
    };
    const Try kTries[] = {
        {"Delete", [&] { TestDriver::PressKey(window_, Qt::Key_D, Qt::ControlModifier); }},
        {"Change", [&] { TestDriver::PressKey(window_, Qt::Key_C, Qt::ControlModifier); }},
        {"Lend", [&] { SendMessage(window_, WM_COMMAND, IDM_LEND, 0); }},
    };
    for (const Try& t : kTries) {
        SCOPED_TRACE(t.what);
        TestDriver::ClearMessageBoxes();
        TestDriver::ClearOpenedDialogs();
        t.act();
        TestDriver::DrainPostedMessages();
        EXPECT_EQ(MessageTexts(), (Lines{said}));
        EXPECT_TRUE(TestDriver::OpenedDialogs().empty());
        EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
    }
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);

    // The view exported: the title on cassette 5 is a row, the loan of 99
    // is not, as Python's csv module reads the file.
    TestDriver::OnDialog(kExportCsvTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "loans.csv");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::OnDialog(kExportCsvOptionsTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    Menu(Qt::Key_F, Qt::Key_E);
    EXPECT_EQ(Run("python3", {"-c",
                              "import csv,sys\n"
                              "for r in list(csv.reader(open(sys.argv[1], newline='')))[1:]:\n"
                              "    print(r[0] + '/' + r[9])",
                              QString::fromStdString((folder_ / "loans.csv").string())}),
              "(No title has this cassette)/5\n");

    // The real title of that name is deleted as any title is.
    Select(0);
    TestDriver::ClearMessageBoxes();
    TestDriver::OnDialog(kACDTemplate, [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
}

// As with a search result, the menu bar keeps the catalog's count and
// caption in the Loans view and drops the selection; Whole Catalog by
// title leaves the view for the catalog, whose records are titles again.
TEST_F(LoansUiTest, TheLoansViewShowsTheMenuBarAsASearchResultDoes) {
    WriteFile("lumidata.lon", "LUMILOANS 1\nL\t99\t2027-01-03\t\tCy\nN\tCy\n");
    StartOn(4);
    TestDriver::PressKey(window_, Qt::Key_Space);
    ASSERT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]");
    const std::string caption = GetWindowText(window_);
    Menu(Qt::Key_V, Qt::Key_L);
    ASSERT_TRUE(TestSession().LoansViewShown);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "4");
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
    EXPECT_EQ(TestSession().TheView.recordSelected, 0);
    EXPECT_EQ(GetWindowText(window_), caption);
    TestDriver::PressKey(window_, Qt::Key_Space);
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED),
              "(No title has this cassette) [    ]  On loan to Cy since 2027-01-03");

    TestDriver::OnDialog(kWholeCatTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_ORDER_TITLE);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_W, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_FALSE(TestSession().LoansViewShown);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "4");
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
    EXPECT_EQ(GetWindowText(window_), caption);
    // The top row is Alien again, a title that may be deleted.
    TestDriver::PressKey(window_, Qt::Key_Space);
    ASSERT_EQ(MenuText(IDM_STATUS_SELECTED), "Alien [1979]");
    TestDriver::OnDialog(kACDTemplate, [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::ClearMessageBoxes();
    TestDriver::PressKey(window_, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
}

// View > Loans while the loans file cannot be read says so, not that no
// cassette is lent, and the catalog stays shown; once the file is mended
// the view reads it again and shows its loans.
TEST_F(LoansUiTest, LoansViewOfAnUnreadableFileSaysSo) {
    WriteFile("lumidata.lon", "LUMILOANS 1\nL\t12\n");
    StartOn(4);
    TestDriver::ClearMessageBoxes();
    Menu(Qt::Key_V, Qt::Key_L);
    EXPECT_EQ(MessageTexts(), (Lines{(folder_ / "lumidata.lon").string() +
                                     " cannot be read as loans:\nInvalid argument.\nNo loan is "
                                     "changed until it is mended."}));
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_FALSE(TestSession().LoansViewShown);

    WriteFile("lumidata.lon", "LUMILOANS 1\nL\t7\t2027-01-03\t\tCy\nN\tCy\n");
    TestDriver::ClearMessageBoxes();
    Menu(Qt::Key_V, Qt::Key_L);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(TestSession().LoansViewShown);
    EXPECT_EQ(Titles(ReadFile(std::string(TestSession().DisplayedFile.Path()))), "Brazil/7 ");
    TestDriver::PressKey(window_, Qt::Key_Space);
    EXPECT_FALSE(Grayed(IDM_RETURN));
}

// A name pasted into the Lend box with the loans file's own separators
// (a tab, a line end) or a control character is refused and lends
// nothing; one pasted too long is cut to the 40 the box holds, and the
// file written reads back with it.
TEST_F(LoansUiTest, PastedNamesAreRefusedOrKeptAsTheFileCanHoldThem) {
    StartOn(4);
    TestDriver::PressKey(window_, Qt::Key_Space);
    std::string pasted;
    auto paste = [&](const QString& text) {
        QApplication::clipboard()->setText(text);
        TestDriver::ClearMessageBoxes();
        bool stayed = false;
        TestDriver::OnDialog(kLendTemplate, [&](HWND box) {
            QWidget* field = GetDlgItem(box, IDC_LEND_BORROWER)->widget;
            field->setFocus();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            pasted = GetDlgItemText(box, IDC_LEND_BORROWER);
            TestDriver::PressKey(box, Qt::Key_Return);
            stayed = IsWindow(box) && !box->ended;
            if (stayed) TestDriver::PressKey(box, Qt::Key_Escape);
        });
        Menu(Qt::Key_E, Qt::Key_L);
        return stayed;
    };
    for (const char* bad : {"Ann\tLee", "Ann\nL\t4\t2027-01-01\t\tEve", "Ann\x01Lee"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(paste(QString::fromLatin1(bad)));
        EXPECT_EQ(pasted, bad);
        EXPECT_EQ(MessageTexts(),
                  (Lines{"Type the borrower's name: at most 40 characters, no tab or control "
                         "character."}));
        EXPECT_FALSE(Exists("lumidata.lon"));
    }
    const std::string name = "Ann " + std::string(50, 'x');
    EXPECT_FALSE(paste(QString::fromStdString(name)));
    EXPECT_TRUE(MessageTexts().empty());
    const std::string kept = name.substr(0, kBorrowerSize);
    const std::string file = ReadFile("lumidata.lon");
    EXPECT_EQ(file, "LUMILOANS 1\nL\t12\t2027-01-04\t\t" + kept + "\nN\t" + kept + "\n");
    LoanBook read;
    EXPECT_TRUE(ParseLoans(file, read));
}
