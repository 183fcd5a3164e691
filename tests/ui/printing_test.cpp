#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "catalog/displaylines.h"
#include "pdftext.h"
#include "platform/cp1252.h"
#include "platform/dialog.h"
#include "platform/printer.h"
#include "platform/printer_p.h"
#include "platform/timer.h"
#include "printing/printerchoice.h"
#include "printing/printfile_dlg.h"
#include "printing/printjob_dlg.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/commandids.h"
#include "resources/ids_printing.h"
#include "uitest.h"

// Qt's headers last: their keywords clash with names of ours.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/window_p.h"

namespace {

using Lines = std::vector<std::string>;

class PrintingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TestSession().ThePrinterChoice = PrinterChoice{};
        std::strcpy(TestSession().ReportTitle, "Lumitape Report");
        TestDriver::PrinterProfile profile;
        profile.defaultDevice = "Laser,PS,LPT2:";
        profile.devices = {
            {"Office Jet", "PRNDRV,LPT1:,COM1:"}, {"Laser", "PS,LPT2:"}, {"Ghost", "GONE,LPT1:"}};
        profile.drivers = {"PRNDRV", "PS"};
        profile.pageLines = 66;
        TestDriver::SetPrinterProfile(profile);
        setenv("LUMITAPE_LPT1", (folder_ / "lpt1").c_str(), 1);
        setenv("LUMITAPE_LPT2", (folder_ / "lpt2").c_str(), 1);
        WriteFile("lpt1", "");
        WriteFile("lpt2", "");
        std::tm t{};
        t.tm_year = 92;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 14;
        t.tm_min = 7;
        t.tm_sec = 9;
        TestDriver::SetClock(t);
    }
    void TearDown() override {
        unsetenv("LUMITAPE_LPT1");
        unsetenv("LUMITAPE_LPT2");
        TestSession().ThePrinterChoice = PrinterChoice{};
        UiTest::TearDown();
    }
    // A catalog of `count` titles, shown in `format`.
    void StartWith(int count, int format) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += RecordBytes(Film(i));
        WriteFile("lumidata.dat", bytes);
        ASSERT_NE(Start(), nullptr);
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(format), 0);
    }
    static CatalogRecord Film(int i) {
        char title[24];
        std::snprintf(title, sizeof title, "Film %03d", i);
        return MakeRecord(title, "1950");
    }
    static Lines ListLines(HWND box) {
        Lines lines;
        for (int i = 0; i < ListGetCount(box, IDC_PRSETUP_LIST); ++i)
            lines.push_back(ListGetText(box, IDC_PRSETUP_LIST, i));
        return lines;
    }
    static std::string Header(int page, const std::string& title) {
        std::tm t{};
        t.tm_year = 92;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 14;
        t.tm_min = 7;
        t.tm_sec = 9;
        return PortText(ReportHeaderLine(0, page, t, "") + "\n" + ReportHeaderLine(1, page, t, "") +
                        "\n" + ReportHeaderLine(2, page, t, title) + "\n\n");
    }
    static std::string LongText(const CatalogRecord& r) {
        std::string text;
        for (int i = 0; i < 7; ++i) {
            std::string line;
            FormatDataLine(TestSession().DescriptionLists, r, i, true, line);
            text += line + "\r\n";
        }
        return text;
    }
    void RunPrintCommand() { SendMessage(window_, WM_COMMAND, IDM_PRINTFILE, 0); }
    void ChooseInSetupBox(const std::string& entry) {
        TestDriver::OnDialog(kPrinterSetupTemplate, [entry](HWND box) {
            int i = ListFindString(box, IDC_PRSETUP_LIST, -1, entry);
            ASSERT_NE(i, LB_ERR) << entry;
            TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, i);
            TestDriver::Click(box, IDC_PRSETUP_OK);
        });
        DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
    }
};

}  // namespace

TEST_F(PrintingTest, SetupBoxListsEveryPortAndPreselectsTheDefault) {
    ASSERT_NE(Start(), nullptr);
    Lines lines;
    std::string selected;
    TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
        lines = ListLines(box);
        selected = ListGetText(box, IDC_PRSETUP_LIST, ListGetCurSel(box, IDC_PRSETUP_LIST));
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, 1);
        TestDriver::Click(box, IDC_PRSETUP_OK);
    });
    DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
    EXPECT_EQ(lines,
              (Lines{"Office Jet on LPT1:", "Office Jet on COM1:", "Laser on LPT2:",
                     "Ghost on LPT1:", "PDF file on FILE:", "Direct to LPT1:", "Direct to LPT2:"}));
    EXPECT_EQ(selected, "Laser on LPT2:");
    EXPECT_EQ(TestSession().ThePrinterChoice.DeviceName, "Office Jet");
    EXPECT_EQ(TestSession().ThePrinterChoice.DriverName, "PRNDRV.DRV");
    EXPECT_EQ(TestSession().ThePrinterChoice.PortName, "COM1:");
    EXPECT_EQ(TestSession().ThePrinterChoice.DirectPort, 0);
    EXPECT_EQ(std::string(TestSession().ThePrinterChoice.SavedDevMode.data()), "Office Jet");
    EXPECT_TRUE(TestDriver::Problems().empty());
}

TEST_F(PrintingTest, WithoutPrintersThePdfFilePrinterIsTheDefault) {
    TestDriver::SetPrinterProfile({});
    ASSERT_NE(Start(), nullptr);
    Lines lines;
    int selected = LB_ERR;
    TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
        lines = ListLines(box);
        selected = ListGetCurSel(box, IDC_PRSETUP_LIST);
        TestDriver::Click(box, IDC_PRSETUP_CANCEL);
    });
    DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
    EXPECT_EQ(lines, (Lines{"PDF file on FILE:", "Direct to LPT1:", "Direct to LPT2:"}));
    EXPECT_EQ(selected, 0);
    Lines shown;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        for (int id : {IDC_PRINTFILE_PRINTER, IDC_PRINTFILE_DRIVER, IDC_PRINTFILE_PORT})
            shown.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDCANCEL);
    });
    DialogBox(kPrintFileTemplate, window_, PRINTFILEDLG, SessionParam(TestSession()));
    EXPECT_EQ(shown, (Lines{"PDF file", "PDF.DRV", "FILE:"}));
    EXPECT_TRUE(MessageTexts().empty());
}

// Alt with a letter that is no mnemonic of the box does nothing in Report
// Title: the report goes out under the title the box showed.
TEST_F(PrintingTest, AnAltLetterIsNoTextInReportTitle) {
    StartWith(1, IDM_SHORTFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 1;
    std::string shown;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        ASSERT_EQ(GetFocus(), GetDlgItem(box, IDC_PRINTFILE_TITLE));
        for (Qt::Key key : {Qt::Key_P, Qt::Key_C, Qt::Key_4})
            TestDriver::PressKey(box, key, Qt::AltModifier);
        shown = GetDlgItemText(box, IDC_PRINTFILE_TITLE);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(shown, "Lumitape Report");
    EXPECT_EQ(ReadFile("lpt1"), Header(1, "Lumitape Report" + std::string(16, ' ')) +
                                    FormatShortLine(Film(0), true) + "\r\n\f\r");
}

// A Tab or another control character pasted into Report Title would go raw
// to a port: OK refuses it, saying why, with the box left open.
TEST_F(PrintingTest, AControlCharacterPastedIntoReportTitleIsRefused) {
    StartWith(1, IDM_SHORTFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 1;
    TestDriver::AnswerMessageBoxes({IDOK});
    std::string afterRefusal;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        SetDlgItemText(box, IDC_PRINTFILE_TITLE, "");
        QApplication::clipboard()->setText("Films\tof 1942");
        TestDriver::PressKey(box, Qt::Key_V, Qt::ControlModifier);
        TestDriver::PressKey(box, Qt::Key_Return);
        afterRefusal = GetDlgItemText(box, IDC_PRINTFILE_TITLE);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(MessageTexts(),
              (Lines{"Tab, line breaks and other control characters cannot be stored."}));
    EXPECT_EQ(afterRefusal, "Films\tof 1942");
    EXPECT_EQ(ReadFile("lpt1"), "");
}

// The keyboard's line is the one chosen, also where the box opens with no
// line chosen, as when the printer chosen last has gone from the system.
TEST_F(PrintingTest, TheKeysChooseTheLineTheyHighlight) {
    TestDriver::SetPrinterProfile({});
    StartWith(1, IDM_SHORTFORMAT);
    struct Case {
        std::vector<int> keys;
        std::string chosen;
    };
    const Case cases[] = {{{Qt::Key_Return}, "PDF file"},
                          {{Qt::Key_Home, Qt::Key_Return}, "PDF file"},
                          {{Qt::Key_Down, Qt::Key_Return}, "LPT1"},
                          {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "LPT2"},
                          {{Qt::Key_End, Qt::Key_Up, Qt::Key_Home, Qt::Key_Return}, "PDF file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        TestSession().ThePrinterChoice = PrinterChoice{};
        TestSession().ThePrinterChoice.DeviceName = "Gone";
        TestSession().ThePrinterChoice.PortName = "LPT9:";
        int selected = 0;
        TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
            selected = ListGetCurSel(box, IDC_PRSETUP_LIST);
            QWidget* focused = box->widget->focusWidget();
            ASSERT_EQ(focused, GetDlgItem(box, IDC_PRSETUP_LIST)->widget.data());
            for (int key : c.keys) QTest::keyClick(focused, static_cast<Qt::Key>(key));
        });
        TestDriver::PressKey(window_, Qt::Key_F7);
        // Highlighted as it took the focus, and so chosen.
        EXPECT_EQ(selected, 0);
        const PrinterChoice& now = TestSession().ThePrinterChoice;
        EXPECT_EQ(now.DirectPort == 1   ? "LPT1"
                  : now.DirectPort == 2 ? "LPT2"
                                        : now.DeviceName,
                  c.chosen);
    }
    // A report then goes to the port chosen, the Print File box showing it.
    TestSession().ThePrinterChoice.DirectPort = 1;
    Lines shown;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        for (int id : {IDC_PRINTFILE_PRINTER, IDC_PRINTFILE_DRIVER, IDC_PRINTFILE_PORT})
            shown.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(shown, (Lines{"Direct to LPT1:", "ASCII", "LPT1:"}));
    EXPECT_EQ(ReadFile("lpt1"), Header(1, "Lumitape Report" + std::string(16, ' ')) +
                                    FormatShortLine(Film(0), true) + "\r\n\f\r");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PrintingTest, APrinterThatFailsClosesThePrintFileBox) {
    TestDriver::PrinterProfile profile;
    profile.defaultDevice = "Ghost,GONE,LPT1:";
    profile.devices = {{"Ghost", "GONE,LPT1:"}};
    TestDriver::SetPrinterProfile(profile);
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(DialogBox(kPrintFileTemplate, window_, PRINTFILEDLG, SessionParam(TestSession())), 0);
    EXPECT_EQ(MessageTexts(), (Lines{"GetPrinterDC() failed"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "PrintFileDlg()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(PrintingTest, DirectPortKeepsTheLastPrinterForTheNextVisit) {
    ASSERT_NE(Start(), nullptr);
    ChooseInSetupBox("Office Jet on COM1:");
    ChooseInSetupBox("Direct to LPT2:");
    EXPECT_EQ(TestSession().ThePrinterChoice.DirectPort, 2);
    EXPECT_EQ(TestSession().ThePrinterChoice.DeviceName, "Office Jet");
    std::string selected;
    TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
        selected = ListGetText(box, IDC_PRSETUP_LIST, ListGetCurSel(box, IDC_PRSETUP_LIST));
        TestDriver::Click(box, IDC_PRSETUP_CANCEL);
    });
    DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
    EXPECT_EQ(selected, "Office Jet on COM1:");
    EXPECT_EQ(TestSession().ThePrinterChoice.DirectPort, 2);

    Lines shown;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        for (int id : {IDC_PRINTFILE_PRINTER, IDC_PRINTFILE_DRIVER, IDC_PRINTFILE_PORT})
            shown.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDCANCEL);
    });
    DialogBox(kPrintFileTemplate, window_, PRINTFILEDLG, SessionParam(TestSession()));
    EXPECT_EQ(shown, (Lines{"Direct to LPT2:", "ASCII", "LPT2:"}));
}

TEST_F(PrintingTest, MissingDriverIsReportedAndTheBoxStaysOpen) {
    ASSERT_NE(Start(), nullptr);
    TestSession().ThePrinterChoice.DirectPort = 1;
    TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, 3);  // Ghost: no driver file
        TestDriver::Click(box, IDC_PRSETUP_OK);
        EXPECT_TRUE(IsWindow(box));
        TestDriver::Click(box, IDC_PRSETUP_SETUP);
        TestDriver::Click(box, IDC_PRSETUP_CANCEL);
    });
    DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
    EXPECT_EQ(MessageTexts(),
              (Lines{"Cannot access specified driver", "Cannot access specified driver"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "PrSetupDlg()");
    // The failed Ok already chose the driver path.
    EXPECT_EQ(TestSession().ThePrinterChoice.DirectPort, 0);
    EXPECT_TRUE(TestSession().ThePrinterChoice.DeviceName.empty());
}

TEST_F(PrintingTest, SetupOpensTheDriversSettingsAndChangesNoPrinter) {
    TestDriver::PrinterProfile profile;
    profile.devices = {{"Office Jet", "PRNDRV,LPT1:"}, {"Plain", "PLAIN,LPT1:"}};
    profile.drivers = {"PRNDRV", "PLAIN"};
    profile.driversWithoutSetup = {"PLAIN"};
    TestDriver::SetPrinterProfile(profile);
    ASSERT_NE(Start(), nullptr);
    TestSession().ThePrinterChoice.DirectPort = 2;
    int pageSetups = 0;
    for (int i = 0; i < 2; ++i)
        TestDriver::OnDialog(kPageSetupTemplate, [&](HWND page) {
            ++pageSetups;
            TestDriver::Click(page, IDCANCEL);
        });
    TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, 0);
        TestDriver::Click(box, IDC_PRSETUP_SETUP);
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, 1);
        TestDriver::Click(box, IDC_PRSETUP_SETUP);
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST,
                                   ListFindString(box, IDC_PRSETUP_LIST, -1, "Direct to LPT1:"));
        TestDriver::Click(box, IDC_PRSETUP_SETUP);
        TestSession().ThePrinterChoice.DirectPort = 2;
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, 0);
        TestDriver::Click(box, IDC_PRSETUP_SETUP);
        TestDriver::Click(box, IDC_PRSETUP_CANCEL);
    });
    DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
    EXPECT_EQ(TestDriver::PrinterSetupRequests(),
              (Lines{"Office Jet,PRNDRV.DRV,LPT1:", "Office Jet,PRNDRV.DRV,LPT1:"}));
    EXPECT_EQ(pageSetups, 2);
    EXPECT_EQ(MessageTexts(),
              (Lines{"Error in setting up printer", "Error in setting up printer"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "PrSetupCallDriver()");
    EXPECT_EQ(TestSession().ThePrinterChoice.DirectPort, 0);
    EXPECT_TRUE(TestSession().ThePrinterChoice.DeviceName.empty());
}

TEST_F(PrintingTest, PrinterContextComesFromTheDefaultPrinter) {
    TestDriver::PrinterProfile profile;
    profile.defaultDevice = "Office Jet,PRNDRV,LPT1:";
    profile.devices = {{"Office Jet", "PRNDRV,LPT1:"}};
    profile.drivers = {"PRNDRV"};
    TestDriver::SetPrinterProfile(profile);
    HDC dc = GetPrinterDC(TestSession().ThePrinterChoice, TestSession().PageSetups);
    ASSERT_NE(dc, nullptr);
    DeleteDC(dc);
    EXPECT_EQ(TestSession().ThePrinterChoice.DeviceName, "Office Jet");
    EXPECT_EQ(TestSession().ThePrinterChoice.DriverName, "PRNDRV.DRV");
    EXPECT_EQ(TestSession().ThePrinterChoice.PortName, "LPT1:");
    dc = GetPrinterDC(TestSession().ThePrinterChoice,
                      TestSession().PageSetups);  // from the stored names now
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
    TestSession().ThePrinterChoice = PrinterChoice{};
    profile.defaultDevice = "Office Jet,PRNDRV";
    TestDriver::SetPrinterProfile(profile);
    EXPECT_EQ(GetPrinterDC(TestSession().ThePrinterChoice, TestSession().PageSetups), nullptr);
    EXPECT_TRUE(TestSession().ThePrinterChoice.DeviceName.empty());
}

// The default printer's entry keeps any name whole, commas, quotes and
// blanks included: the setup box preselects that printer and the jobs print
// on it.
TEST_F(PrintingTest, DefaultPrinterOfAnyNameIsFoundWhole) {
    const char* const names[] = {"Office Jet",  "HP,Office", "A, B,C",    "\"Quoted\" Laser",
                                 "Laser \"5\"", " Leading",  "Trailing ", ",",
                                 "\"",          "\"A,B\"",   "\"\"x"};
    ASSERT_NE(Start(), nullptr);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TestDriver::PrinterProfile profile;
        profile.defaultDevice = DefaultDeviceEntry(name, "PRNDRV", "LPT1:");
        profile.devices = {{name, "PRNDRV,LPT1:"}, {"Other", "PRNDRV,LPT1:"}};
        profile.drivers = {"PRNDRV"};
        TestDriver::SetPrinterProfile(profile);
        TestSession().ThePrinterChoice = PrinterChoice{};
        std::string selected;
        TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND box) {
            selected = ListGetText(box, IDC_PRSETUP_LIST, ListGetCurSel(box, IDC_PRSETUP_LIST));
            TestDriver::Click(box, IDC_PRSETUP_CANCEL);
        });
        DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
        EXPECT_EQ(selected, std::string(name) + " on LPT1:");
        HDC dc = GetPrinterDC(TestSession().ThePrinterChoice, TestSession().PageSetups);
        EXPECT_NE(dc, nullptr);
        if (dc) DeleteDC(dc);
        EXPECT_EQ(TestSession().ThePrinterChoice.DeviceName, name);
        EXPECT_EQ(TestSession().ThePrinterChoice.DriverName, "PRNDRV.DRV");
        EXPECT_EQ(TestSession().ThePrinterChoice.PortName, "LPT1:");
    }
}

TEST_F(PrintingTest, TypedTitleIsPaddedPrintedAndShown) {
    StartWith(2, IDM_LONGFORMAT);
    ChooseInSetupBox("Direct to LPT1:");
    std::string shownTitle;
    TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_PRINTFILE_TITLE), "Lumitape Report");
        TestDriver::Type(box, IDC_PRINTFILE_TITLE, "  My Films  ");
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog(kAbortTemplate,
                         [&](HWND box) { shownTitle = GetDlgItemText(box, IDC_ABORT_TITLE); });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    TestDriver::DrainPostedMessages();  // the box's command 110
    std::string title = "My Films" + std::string(23, ' ');
    EXPECT_EQ(shownTitle, title);
    EXPECT_EQ(ReadFile("lpt1"),
              Header(1, title) + LongText(Film(0)) + "\r\n" + LongText(Film(1)) + "\r\n" + "\f\r");
    EXPECT_EQ(ReadFile("lpt2"), "");
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// Across the view's windows of 170 records, and across the job's blocks of
// 16 windows.
TEST_F(PrintingTest, DirectShortReportAcrossBufferWindowsAndPages) {
    for (int count : {171, 16 * 170 * 2 + 1}) {
        SCOPED_TRACE(count);
        StartWith(count, IDM_SHORTFORMAT);
        int firstBefore = TestSession().TheRecordWindow.firstRecord;
        TestSession().ThePrinterChoice.DirectPort = 2;
        RunPrintCommand();
        std::string expected;
        for (int i = 0; i < count; ++i) {
            if (i % 56 == 0) expected += Header(i / 56 + 1, "Lumitape Report");
            expected += FormatShortLine(Film(i), true);
            expected += i % 56 == 55 ? "\f\r" : "\r\n";
        }
        expected += "\f\r";
        EXPECT_EQ(ReadFile("lpt2"), expected);
        EXPECT_EQ(TestSession().TheRecordWindow.firstRecord, firstBefore);
        EXPECT_EQ(std::string(TestSession().TheRecordWindow.buffer[0].title, 8), "Film 000");
        Stop();
    }
}

// The counters are shown on the clock's beat, and at the end exactly: a job
// done within one beat shows them once, at its end. The job reads the clock
// at every page end (56 records), where it moves by `step` ms here.
TEST_F(PrintingTest, DirectReportCountersFollowTheClock) {
    using Texts = std::vector<std::string>;
    struct Case {
        std::int64_t step;
        Texts records, pages;
    } cases[] = {{0, {"171"}, {"4"}},
                 {ProgressPace::kIntervalMs / 2, {"112", "171"}, {"3", "4"}},
                 {ProgressPace::kIntervalMs, {"56", "112", "168", "171"}, {"2", "3", "4"}}};
    StartWith(171, IDM_SHORTFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 2;
    // What the job of the case showed, after those before it.
    auto shown = [](int id, std::size_t before) {
        const Texts& all = TestDriver::TextsShown(kAbortTemplate, id);
        return Texts(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::size_t records = TestDriver::TextsShown(kAbortTemplate, IDC_ABORT_RECORD).size();
        const std::size_t pages = TestDriver::TextsShown(kAbortTemplate, IDC_ABORT_PAGE).size();
        TestDriver::SetTicks(0, c.step);
        RunPrintCommand();
        EXPECT_EQ(shown(IDC_ABORT_RECORD, records), c.records);
        EXPECT_EQ(shown(IDC_ABORT_PAGE, pages), c.pages);
    }
}

TEST_F(PrintingTest, DirectReportOfAnEmptyFileIsOnePageEnd) {
    StartWith(0, IDM_LONGFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 1;
    RunPrintCommand();
    EXPECT_EQ(ReadFile("lpt1"), "\f\r");
}

// Cancel pressed or clicked in the progress box while the main window is
// disabled stops the job at the next page end: pages 1 and 2 of a direct
// long report (7 records a page), two pages of a printer's short report
// (59 a page).
TEST_F(PrintingTest, CancelByKeyOrClickStopsTheRunningJobAtThePageEnd) {
    StartWith(200, IDM_LONGFORMAT);
    std::string twoPages;
    for (int i = 0; i < 14; ++i) {
        if (i % 7 == 0) twoPages += Header(i / 7 + 1, "Lumitape Report");
        twoPages += LongText(Film(i)) + (i % 7 == 6 ? "\f\r" : "\r\n");
    }
    const std::pair<CancelBy, const char*> inputs[] = {{CancelBy::Space, "Space"},
                                                       {CancelBy::Escape, "Escape"},
                                                       {CancelBy::Return, "Return"},
                                                       {CancelBy::Click, "click"}};
    for (const auto& [by, name] : inputs) {
        SCOPED_TRACE(name);
        TestSession().ThePrinterChoice.DirectPort = 1;
        WriteFile("lpt1", "");
        CancelSeen seen;
        CancelJobAt(10, by, seen);
        RunPrintCommand();
        EXPECT_TRUE(seen.given);
        EXPECT_TRUE(seen.mainDisabled);
        EXPECT_EQ(seen.status, "Aborting Print Job");
        EXPECT_EQ(ReadFile("lpt1"), twoPages);
        EXPECT_TRUE(IsWindowEnabled(window_));
    }
    SendMessage(window_, WM_COMMAND, IDM_SHORTFORMAT, 0);
    for (const auto& [by, name] : inputs) {
        SCOPED_TRACE(name);
        TestSession().ThePrinterChoice.DirectPort = 0;
        CancelSeen seen;
        // The printer's job lets input through while a page goes out.
        CancelJobAt(60, by, seen);
        RunPrintCommand();
        EXPECT_TRUE(seen.given);
        EXPECT_TRUE(seen.mainDisabled);
        EXPECT_EQ(seen.status, "Aborting Print Job");
        ASSERT_FALSE(TestDriver::PrintJobs().empty());
        const TestDriver::PrintJob& job = TestDriver::PrintJobs().back();
        EXPECT_FALSE(job.ended);
        ASSERT_GE(job.pages.size(), 2u);
        EXPECT_EQ(job.pages[0].size(), 3u + 59u);
        EXPECT_EQ(job.pages[1].size(), 3u + 59u);
        EXPECT_EQ(job.pages[1].back().text, FormatShortLine(Film(117), true));
        for (std::size_t p = 2; p < job.pages.size(); ++p) EXPECT_TRUE(job.pages[p].empty());
        // What was drawn before the cancel never reaches the queue.
        EXPECT_EQ(TestDriver::QueuedDocuments(), Lines{});
        EXPECT_TRUE(IsWindowEnabled(window_));
    }
    // A job let run to its end goes to the queue as one file of all its
    // pages.
    TestSession().ThePrinterChoice.DirectPort = 0;
    RunPrintCommand();
    ASSERT_TRUE(TestDriver::PrintJobs().back().ended);
    EXPECT_EQ(TestDriver::PrintJobs().back().pages.size(), 4u);
    EXPECT_EQ(TestDriver::QueuedDocuments(), Lines{"Laser: Lumitape Report, A4, 4 pages"});
}

// A file standing in for the port holds the job's text alone afterwards,
// however much it held before: after a whole job and a cancelled one.
TEST_F(PrintingTest, DirectReportLeavesOnlyItsTextInThePortFile) {
    StartWith(20, IDM_LONGFORMAT);
    std::string all, twoPages;
    for (int i = 0; i < 20; ++i) {
        if (i % 7 == 0) all += Header(i / 7 + 1, "Lumitape Report");
        all += LongText(Film(i)) + (i % 7 == 6 ? "\f\r" : "\r\n");
        if (i == 13) twoPages = all;
    }
    all += "\f\r";
    TestSession().ThePrinterChoice.DirectPort = 1;
    const std::string before(100000, 'x');
    WriteFile("lpt1", before);
    RunPrintCommand();
    EXPECT_EQ(ReadFile("lpt1"), all);
    WriteFile("lpt1", before);
    CancelSeen seen;
    CancelJobAt(10, CancelBy::Escape, seen);
    RunPrintCommand();
    EXPECT_TRUE(seen.given);
    EXPECT_EQ(ReadFile("lpt1"), twoPages);
}

TEST_F(PrintingTest, ProgressBoxCancelSaysItIsAborting) {
    ASSERT_NE(Start(), nullptr);
    PrintJob& job = JobOf(window_);
    job.aborted = false;
    job.title = "Job";
    HWND box = CreateDialog(kAbortTemplate, window_, ABORTDLG);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetDlgItemText(box, IDC_ABORT_TITLE), "Job");
    TestDriver::Click(box, IDCANCEL);
    EXPECT_TRUE(job.aborted);
    EXPECT_TRUE(IsWindow(box));
    EXPECT_EQ(GetDlgItemText(box, IDC_ABORT_STATUS), "Aborting Print Job");
    // The printer's abort procedure, set up with the job, stops it.
    HDC dc = CreateDC("PDF", kPdfPrinterName, "FILE:", PageSetups{});
    ASSERT_NE(dc, nullptr);
    Escape(dc, SETABORTPROC, ABORTPROC, &job);
    EXPECT_EQ(ABORTPROC(dc, 0), 0);
    DeleteDC(dc);
    DestroyWindow(box);
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(PrintingTest, DirectPortThatCannotBeOpenedIsReported) {
    StartWith(1, IDM_LONGFORMAT);
    setenv("LUMITAPE_LPT1", (folder_ / "missing" / "lpt1").c_str(), 1);
    TestSession().ThePrinterChoice.DirectPort = 1;
    RunPrintCommand();
    EXPECT_EQ(MessageTexts(),
              (Lines{"Cannot open printer handle " + (folder_ / "missing" / "lpt1").string() +
                     ":\nNo such file or directory.\nNothing was printed."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpPrintFileDirect()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(IsWindowEnabled(window_));

    // The second port, which is a folder here.
    TestDriver::ClearMessageBoxes();
    setenv("LUMITAPE_LPT2", folder_.c_str(), 1);
    TestSession().ThePrinterChoice.DirectPort = 2;
    RunPrintCommand();
    EXPECT_EQ(MessageTexts(), (Lines{"Cannot open printer handle " + folder_.string() +
                                     ":\nIs a directory.\nNothing was printed."}));
}

TEST_F(PrintingTest, PrinterReportLinesAndPageBreaks) {
    StartWith(60, IDM_SHORTFORMAT);
    RunPrintCommand();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
    EXPECT_EQ(job.title, "Lumitape Report");
    EXPECT_TRUE(job.ended);
    // 66 lines a page: 59 records on the first, one on the second, which
    // the closing page break ends.
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].size(), 3u + 59u);
    EXPECT_EQ(job.pages[1].size(), 3u + 1u);
    const auto& first = job.pages[0];
    int lineHeight = first[1].y - first[0].y;
    ASSERT_GT(lineHeight, 0);
    EXPECT_EQ(first[0].y, lineHeight);
    EXPECT_EQ(first[0].text,
              "     LUMITAPE Version 7.2.1W                                       Page 1");
    EXPECT_EQ(first[1].text, "     03-05-1992 at 14:07:09");
    EXPECT_EQ(first[2].text, "     Lumitape Report");
    EXPECT_EQ(first[3].y, 5 * lineHeight);
    EXPECT_EQ(first[3].text, FormatShortLine(Film(0), true));
    EXPECT_EQ(first.back().y, 63 * lineHeight);
    EXPECT_EQ(first.back().text, FormatShortLine(Film(58), true));
    for (const auto& t : first) EXPECT_EQ(t.x, 0);
    EXPECT_EQ(job.pages[1][0].text,
              "     LUMITAPE Version 7.2.1W                                       Page 2");
    EXPECT_EQ(job.pages[1][3].text, FormatShortLine(Film(59), true));
    EXPECT_EQ(TestSession().ThePrinterChoice.DeviceName, "Laser");
}

TEST_F(PrintingTest, PrinterReportInTheLongFormat) {
    StartWith(8, IDM_LONGFORMAT);
    RunPrintCommand();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
    ASSERT_EQ(job.pages.size(), 2u);
    ASSERT_EQ(job.pages[0].size(), 3u + 7u * 7u);
    const auto& page = job.pages[0];
    int lineHeight = page[1].y - page[0].y;
    // Record 2 starts after record 1's seven lines and a blank line.
    EXPECT_EQ(page[3 + 7].y, (5 + 8) * lineHeight);
    std::string line;
    FormatDataLine(TestSession().DescriptionLists, Film(1), 0, true, line);
    EXPECT_EQ(page[3 + 7].text, line);
    EXPECT_EQ(job.pages[1].size(), 3u + 7u);
}

TEST_F(PrintingTest, PrinterJobFailures) {
    StartWith(70, IDM_SHORTFORMAT);
    TestDriver::FailNextEscape(STARTDOC);
    RunPrintCommand();
    EXPECT_EQ(MessageTexts(), (Lines{"Unable to start Print Job"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpPrintFile()");
    EXPECT_TRUE(TestDriver::PrintJobs().empty());

    // A failed page break ends the job without ENDDOC.
    TestDriver::FailNextEscape(NEWFRAME);
    RunPrintCommand();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    EXPECT_FALSE(TestDriver::PrintJobs()[0].ended);
    EXPECT_EQ(TestDriver::PrintJobs()[0].pages.size(), 1u);

    TestDriver::ClearMessageBoxes();
    TestSession().ThePrinterChoice.DeviceName = "Gone";
    RunPrintCommand();
    EXPECT_EQ(MessageTexts(),
              (Lines{"Cannot print - " + std::string(TestSession().DisplayedFile.Path())}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

// A page break ends its page; a page begins with what is drawn on it, or
// when a page break follows another, as the closing one does after a
// full last page.
TEST_F(PrintingTest, PrinterPagesAreThoseThePageBreaksEnd) {
    struct Case {
        int records;
        int format;
        std::size_t pages;
        bool lastEmpty;
    };
    // 59 records fill a page exactly, so the closing page break follows another one and adds an
    // empty second page; 118 give two full pages and an empty third. 178 long records make 25
    // pages of seven and one of three. With no records the closing break alone makes one empty
    // page.
    for (const Case& c : {Case{0, IDM_LONGFORMAT, 1, true}, Case{60, IDM_SHORTFORMAT, 2, false},
                          Case{59, IDM_SHORTFORMAT, 2, true}, Case{118, IDM_SHORTFORMAT, 3, true},
                          Case{178, IDM_LONGFORMAT, 26, false}}) {
        StartWith(c.records, c.format);
        RunPrintCommand();
        ASSERT_EQ(TestDriver::PrintJobs().size(), 1u) << c.records;
        const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
        EXPECT_TRUE(job.ended);
        ASSERT_EQ(job.pages.size(), c.pages) << c.records;
        EXPECT_EQ(job.pages.back().empty(), c.lastEmpty) << c.records;
        // Fresh printers and an empty job record for each case, so that job 0 is the case's own.
        // The last SetUp is matched by the TearDown that the test framework runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(PrintingTest, KeysOpenTheBoxesAndChangePrinterSwitchesToAPort) {
    StartWith(1, IDM_SHORTFORMAT);
    TestDriver::OnDialog(kPrinterSetupTemplate,
                         [](HWND box) { TestDriver::Click(box, IDC_PRSETUP_CANCEL); });
    TestDriver::PressKey(window_, Qt::Key_F7);
    Lines shown;
    bool disabledMeanwhile = false;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_PRINTFILE_PRINTER), "Laser");
        EXPECT_EQ(GetDlgItemText(box, IDC_PRINTFILE_DRIVER), "PS.DRV");
        EXPECT_EQ(GetDlgItemText(box, IDC_PRINTFILE_PORT), "LPT2:");
        TestDriver::OnDialog(kPrinterSetupTemplate, [&, box](HWND setup) {
            disabledMeanwhile = !IsWindowEnabled(box);
            TestDriver::ChooseListLine(
                setup, IDC_PRSETUP_LIST,
                ListFindString(setup, IDC_PRSETUP_LIST, -1, "Direct to LPT1:"));
            TestDriver::Click(setup, IDC_PRSETUP_OK);
        });
        TestDriver::Click(box, IDC_CHANGE_PRINTER);
        for (int id : {IDC_PRINTFILE_PRINTER, IDC_PRINTFILE_DRIVER, IDC_PRINTFILE_PORT})
            shown.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDOK);
    });
    TestDriver::PressKey(window_, Qt::Key_P, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(TestDriver::OpenedDialogs(), (Lines{kPrinterSetupTemplate, kPrintFileTemplate,
                                                  kPrinterSetupTemplate, kAbortTemplate}));
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_EQ(shown, (Lines{"Direct to LPT1:", "ASCII", "LPT1:"}));
    EXPECT_EQ(ReadFile("lpt1"), Header(1, "Lumitape Report" + std::string(16, ' ')) +
                                    FormatShortLine(Film(0), true) + "\r\n\f\r");
    EXPECT_TRUE(TestDriver::Problems().empty());
}

TEST_F(PrintingTest, DirectPortThatRefusesTheTextIsReported) {
    StartWith(3, IDM_LONGFORMAT);
    // A device that is always full.
    setenv("LUMITAPE_LPT1", "/dev/full", 1);
    TestSession().ThePrinterChoice.DirectPort = 1;
    RunPrintCommand();
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0],
              "Could not write to the printer port /dev/full:\nNo space left on device.\nThe "
              "printout is incomplete.");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpPrintFileDirect()");
    EXPECT_TRUE(IsWindowEnabled(window_));
}

// A port that is no file, one that cannot seek or be cut as a printer's
// device cannot, takes the whole text, and the job ends without a message.
TEST_F(PrintingTest, DirectReportToADeviceThatCannotSeek) {
    StartWith(20, IDM_SHORTFORMAT);
    const std::string fifo = (folder_ / "lpt1.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::string received;
    std::thread reader([&] {
        int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        char block[4096];
        for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;)
            received.append(block, static_cast<std::size_t>(got));
        close(fd);
    });
    setenv("LUMITAPE_LPT1", fifo.c_str(), 1);
    TestSession().ThePrinterChoice.DirectPort = 1;
    RunPrintCommand();
    reader.join();
    std::string expected = Header(1, "Lumitape Report");
    for (int i = 0; i < 20; ++i) expected += FormatShortLine(Film(i), true) + "\r\n";
    expected += "\f\r";
    EXPECT_EQ(received, expected);
    EXPECT_EQ(MessageTexts(), Lines{});

    setenv("LUMITAPE_LPT1", "/dev/null", 1);
    RunPrintCommand();
    EXPECT_EQ(MessageTexts(), Lines{});
    EXPECT_TRUE(IsWindowEnabled(window_));
}

// A port slower than the job: the progress box is drawn and answers while
// the port is busy, and shows the page the port takes; a Cancel ends the
// job at the end of that page, of the last page too, which gets its page
// end. A port that fails keeps what it took, with no page end, and is
// reported.
TEST_F(PrintingTest, SlowPortLetsTheBoxAnswerAndStopsWithinThePage) {
    StartWith(200, IDM_LONGFORMAT);
    std::vector<std::string> pages;
    for (int i = 0; i < 200; ++i) {
        if (i % 7 == 0) pages.push_back(Header(i / 7 + 1, "Lumitape Report"));
        pages.back() += LongText(Film(i)) + (i % 7 == 6 ? "\f\r" : "\r\n");
    }
    auto upTo = [&](std::size_t n) {
        std::string text;
        for (std::size_t p = 0; p < n; ++p) text += pages[p];
        return text;
    };
    const std::string all = upTo(pages.size()) + "\f\r";
    TestSession().ThePrinterChoice.DirectPort = 1;
    struct Case {
        const char* name;
        CancelBy by;
        std::size_t cancelAt;  // bytes the port has taken
        std::string page, expected;
    } cases[] = {
        {"Escape in page 3", CancelBy::Escape, upTo(2).size() + pages[2].size() / 2, "3", upTo(3)},
        {"click in page 3", CancelBy::Click, upTo(2).size() + 1, "3", upTo(3)},
        {"Escape in the last page", CancelBy::Escape, upTo(pages.size() - 1).size() + 10, "29",
         all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("lpt1", "");
        SlowPort port;
        SetProgramFileSystem(&port);
        // No beat of the clock: only the port's waits let input through.
        TestDriver::SetTicks(0, 0);
        CancelSeen seen;
        std::size_t takenAtCancel = 0;
        CancelJobWhen(
            [&](HWND) {
                takenAtCancel = port.taken;
                return port.taken >= c.cancelAt;
            },
            c.by, seen);
        RunPrintCommand();
        SetProgramFileSystem(nullptr);
        EXPECT_TRUE(seen.given);
        EXPECT_GT(seen.paintsBefore, 0);
        EXPECT_EQ(seen.status, "Aborting Print Job");
        EXPECT_EQ(seen.page, c.page);
        EXPECT_EQ(TestDriver::TextsShown(kAbortTemplate, IDC_ABORT_PAGE).back(), c.page);
        EXPECT_LT(takenAtCancel, c.expected.size());
        EXPECT_EQ(ReadFile("lpt1"), c.expected);
        EXPECT_EQ(MessageTexts(), Lines{});
        EXPECT_TRUE(IsWindowEnabled(window_));
    }

    WriteFile("lpt1", "");
    const std::size_t failAfter = upTo(1).size() + 100;
    SlowPort failing(failAfter);
    SetProgramFileSystem(&failing);
    RunPrintCommand();
    SetProgramFileSystem(nullptr);
    EXPECT_EQ(ReadFile("lpt1"), all.substr(0, failAfter));
    EXPECT_EQ(MessageTexts(),
              Lines{"Could not write to the printer port " + (folder_ / "lpt1").string() +
                    ":\nInput/output error.\nThe printout is incomplete."});
    EXPECT_TRUE(IsWindowEnabled(window_));
}

// A port that takes nothing more, a printer switched off, keeps the job
// waiting until Cancel; then the job waits a while for it to take the rest
// of its page, and gives up, saying so.
TEST_F(PrintingTest, StalledPortEndsTheJobSomeTimeAfterCancel) {
    StartWith(30, IDM_LONGFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 1;
    const std::size_t stallAt = 1500;
    SlowPort port(stallAt, true);
    SetProgramFileSystem(&port);
    TestDriver::SetTicks(0, 0);
    int busyAtCancel = 0;
    CancelSeen seen;
    CancelJobWhen(
        [&](HWND) {
            // Long after the port stopped taking text, the box still answers.
            if (port.busy < 1000) return false;
            busyAtCancel = port.busy;
            // From here on the clock moves by a second at each reading.
            TestDriver::SetTicks(0, 1000);
            return true;
        },
        CancelBy::Click, seen);
    RunPrintCommand();
    SetProgramFileSystem(nullptr);
    EXPECT_TRUE(seen.given);
    EXPECT_EQ(seen.status, "Aborting Print Job");
    EXPECT_GT(port.busy, busyAtCancel);
    EXPECT_EQ(port.taken, stallAt);
    EXPECT_EQ(ReadFile("lpt1").size(), stallAt);
    EXPECT_EQ(MessageTexts(),
              Lines{"Could not write to the printer port " + (folder_ / "lpt1").string() +
                    ":\nConnection timed out.\nThe printout is incomplete."});
    EXPECT_TRUE(IsWindowEnabled(window_));
}

namespace {

// A printer's port that is busy until the job has paused for `busyMs` in
// all, and whose wait ends at once, saying `waitSays`: a device that says
// it is ready while it takes nothing, or whose wait does not wait. It gives
// up after `giveUpAfter` tries, so that a job that spins ends.
class BusyDevice : public FileSystemWrapper {
public:
    BusyDevice(int waitSays, int busyMs)
        : FileSystemWrapper(PosixFileSystem()), waitSays_(waitSays), busyMs_(busyMs) {}
    int OpenPort(const std::string& path, int& fd) override {
        int e = FileSystemWrapper::OpenPort(path, fd);
        if (e == 0) port_ = fd;
        return e;
    }
    int Status(const std::string& path, bool follow, FileStatus& status) override {
        int e = FileSystemWrapper::Status(path, follow, status);
        if (e == 0 && path.ends_with("lpt1")) status.kind = FileStatus::Kind::Other;
        return e;
    }
    int WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) override {
        if (fd != port_ || paused >= busyMs_)
            return FileSystemWrapper::WriteSome(fd, buffer, n, wrote);
        return ++triesWhileBusy >= kGiveUpAfter ? EIO : EAGAIN;
    }
    int WaitWritable(int fd, int milliseconds) override {
        return fd == port_ ? waitSays_ : FileSystemWrapper::WaitWritable(fd, milliseconds);
    }
    void Pause(int milliseconds) override {
        paused += milliseconds;
        longestPause = std::max(longestPause, milliseconds);
    }
    static constexpr int kGiveUpAfter = 100000;
    int triesWhileBusy = 0;
    int paused = 0;
    int longestPause = 0;

private:
    int port_ = -1;
    int waitSays_;
    int busyMs_;
};

}  // namespace

// A busy device whose wait does not wait, saying it is ready or that it is
// not, is not written to in a loop: the job pauses a little longer at each
// try, never so long that the progress box stops answering, and prints all
// once the device takes the text.
TEST_F(PrintingTest, ABusyDeviceThatDoesNotWaitIsTriedLessAndLessOften) {
    StartWith(3, IDM_SHORTFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 1;
    TestDriver::SetTicks(0, 0);
    WriteFile("lpt1", "");
    RunPrintCommand();
    const std::string all = ReadFile("lpt1");
    ASSERT_FALSE(all.empty());
    for (int waitSays : {0, ETIMEDOUT}) {
        SCOPED_TRACE(waitSays);
        TestDriver::ClearMessageBoxes();
        WriteFile("lpt1", "");
        BusyDevice device(waitSays, 2000);
        SetProgramFileSystem(&device);
        RunPrintCommand();
        SetProgramFileSystem(nullptr);
        EXPECT_EQ(MessageTexts(), Lines{});
        EXPECT_EQ(ReadFile("lpt1"), all);
        // Two seconds of a busy device: some fifty tries, not thousands.
        EXPECT_GE(device.paused, 2000);
        EXPECT_LE(device.triesWhileBusy, 60);
        EXPECT_LE(device.longestPause, 50);
    }
}

// The paper chosen in a printer's page setup holds for the run, for that
// printer alone, and every job prints on it.
TEST_F(PrintingTest, PageSetupIsKeptForTheRunPrinterByPrinter) {
    StartWith(1, IDM_SHORTFORMAT);
    auto setup = [&](const std::string& printer, int choose) {
        int shown = LB_ERR;
        TestDriver::OnDialog(kPrinterSetupTemplate, [&, printer, choose](HWND box) {
            TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST,
                                       ListFindString(box, IDC_PRSETUP_LIST, -1, printer));
            TestDriver::OnDialog(kPageSetupTemplate, [&, choose](HWND page) {
                shown = ListGetCurSel(page, IDC_PAGESETUP_PAPER);
                EXPECT_EQ(ListGetText(page, IDC_PAGESETUP_PAPER, 0), "Printer's default (A4)");
                if (choose < 0) return TestDriver::Click(page, IDCANCEL);
                TestDriver::ChooseListLine(page, IDC_PAGESETUP_PAPER, choose);
                TestDriver::Click(page, IDOK);
            });
            TestDriver::Click(box, IDC_PRSETUP_SETUP);
            TestDriver::Click(box, IDC_PRSETUP_CANCEL);
        });
        DialogBox(kPrinterSetupTemplate, window_, PRSETUPDLG, SessionParam(TestSession()));
        return shown;
    };
    EXPECT_EQ(setup("Laser on LPT2:", 1), 0);  // Letter
    EXPECT_EQ(setup("Laser on LPT2:", -1), 1);
    EXPECT_EQ(setup("Office Jet on LPT1:", -1), 0);
    RunPrintCommand();
    RunPrintCommand();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 2u);
    EXPECT_EQ(TestDriver::PrintJobs()[0].paper, "Letter");
    EXPECT_EQ(TestDriver::PrintJobs()[1].paper, "Letter");
    TestSession().ThePrinterChoice.DeviceName = "Office Jet";
    TestSession().ThePrinterChoice.DriverName = "PRNDRV.DRV";
    RunPrintCommand();
    EXPECT_EQ(TestDriver::PrintJobs()[2].paper, "A4");
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// A report through the PDF file printer: a file the user names, on the
// chosen paper, whose pages hold as text what the direct job's pages hold.
TEST_F(PrintingTest, PdfReportHoldsTheDirectJobsPagesAsText) {
    struct Case {
        int records;
        int format;
        int pages;
    };
    for (const Case& c : {Case{178, IDM_LONGFORMAT, 26}, Case{120, IDM_SHORTFORMAT, 3}}) {
        StartWith(c.records, c.format);
        TestSession().ThePrinterChoice.DirectPort = 1;
        RunPrintCommand();
        std::vector<std::string> direct;
        const std::string text = ReadFile("lpt1");
        for (std::size_t from = 0, ff; (ff = text.find("\f\r", from)) != std::string::npos;
             from = ff + 2)
            direct.push_back(text.substr(from, ff - from));
        ASSERT_EQ(direct.size(), static_cast<std::size_t>(c.pages));

        ChoosePdfPrinter(window_, 1);  // Letter
        const std::string pdf = (folder_ / "films.pdf").string();
        TestDriver::AnswerPrintFiles({pdf});
        RunPrintCommand();
        EXPECT_EQ(TestDriver::ProposedPrintFiles(),
                  (Lines{(folder_ / "Lumitape Report.pdf").string()}));
        EXPECT_EQ(pdftext::Info(pdf, "Pages:"), std::to_string(c.pages));
        EXPECT_EQ(pdftext::Info(pdf, "Page size:"), "612 x 792 pts (letter)");
        // Lines start at the left of the printable area, 18 points in, in
        // the font's own size.
        const double points = pdftext::PdfFontPoints();
        ASSERT_GE(points, 8);
        EXPECT_EQ(pdftext::Missized(pdftext::Words(pdf), points), Lines{});
        std::vector<std::vector<std::string>> pages = pdftext::Pages(pdf, 18, points);
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.pages));
        for (int i = 0; i < c.pages; ++i)
            EXPECT_EQ(pages[i], pdftext::Lines(direct[i])) << "page " << i + 1;
        TearDown();
        SetUp();
    }
}

// On Letter and on A4 the PDF file printer's pages, drawn by poppler, hold
// the ink the preview of the same job shows on each page, and its text is
// the font's size.
TEST_F(PrintingTest, PdfReportPagesLookAsThePreviewShowsThem) {
    constexpr double kDpi = 50;
    for (int paper : {1, 2}) {
        SCOPED_TRACE(paper == 1 ? "Letter" : "A4");
        StartWith(20, IDM_LONGFORMAT);
        ChoosePdfPrinter(window_, paper);
        TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
            TestDriver::RenderNextPreview(kDpi);
            TestDriver::Click(box, IDC_PRINT_PREVIEW);
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
        const std::vector<QImage> shown = TestDriver::PreviewImages();
        const std::string pdf = (folder_ / "films.pdf").string();
        TestDriver::AnswerPrintFiles({pdf});
        RunPrintCommand();
        const double points = pdftext::PdfFontPoints();
        const auto words = pdftext::Words(pdf);
        EXPECT_EQ(pdftext::Missized(words, points), Lines{});
        // Every word starts on the grid of the font's columns, from the
        // printable area's left edge 18 points in, and of the lines, six to
        // the inch, inside the printable area; the page number alone is set
        // flush right, off the columns.
        for (const auto& page : words) {
            ASSERT_FALSE(page.empty());
            const double top = page.front().yMin;
            // The report begins one line down the printable area.
            EXPECT_NEAR(top, 18 + 12, 0.2 * points);
            bool flushRight = false;
            for (const pdftext::Word& w : page) {
                const double column = (w.xMin - 18) / pdftext::Advance(points);
                const double line = (w.yMin - top) / 12;
                flushRight = w.text == "Page" || (flushRight && line < 0.5);
                if (!flushRight) {
                    EXPECT_NEAR(column, std::round(column), 0.05) << w.text;
                }
                EXPECT_NEAR(line, std::round(line), 0.02) << w.text;
                EXPECT_LE(w.yMax, (paper == 1 ? 792 : 842) - 18 + 0.5) << w.text;
            }
        }
        ASSERT_EQ(pdftext::Info(pdf, "Pages:"), std::to_string(shown.size()));
        ASSERT_GE(shown.size(), 2u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QImage drawn = pdftext::Render(pdf, static_cast<int>(i + 1), kDpi);
            ASSERT_FALSE(drawn.isNull());
            EXPECT_LE(std::abs(drawn.width() - shown[i].width()), 1);
            EXPECT_LE(std::abs(drawn.height() - shown[i].height()), 1);
            EXPECT_LT(pdftext::InkDifference(drawn, shown[i], 10), 0.15) << "page " << i + 1;
        }
        TearDown();
        SetUp();
    }
}

// The PDF file printer's file passes the checks of qpdf and mupdf, embeds
// its one font with the text each glyph stands for, and gives back the
// characters a PDF string must escape and those beyond ASCII as printed.
TEST_F(PrintingTest, PdfFileOpensInEveryReaderWithEveryCharacterAsPrinted) {
    const char* titles[] = {"Left (paren", "Right) paren", "Back\\slash \\(both)",
                            "Caf\xE9 \xA3 \x80 \xFC"};
    std::string bytes;
    for (const char* title : titles) bytes += RecordBytes(MakeRecord(title, "1950"));
    WriteFile("lumidata.dat", bytes);
    ASSERT_NE(Start(), nullptr);
    SendMessage(window_, WM_COMMAND, IDM_SHORTFORMAT, 0);
    ChoosePdfPrinter(window_, 2);
    const std::string pdf = (folder_ / "films.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    RunPrintCommand();
    ASSERT_EQ(pdftext::Info(pdf, "Pages:"), "1");

    auto run = [&](const QString& tool, const QStringList& arguments, std::string& errors) {
        QProcess p;
        p.start(tool, arguments);
        if (!p.waitForFinished(-1)) return -1;
        errors = p.readAllStandardError().toStdString();
        return p.exitCode();
    };
    std::string errors;
    EXPECT_EQ(run("qpdf", {"--check", QString::fromStdString(pdf)}, errors), 0) << errors;
    EXPECT_EQ(run("mutool", {"draw", "-o", "/dev/null", QString::fromStdString(pdf)}, errors), 0);
    EXPECT_EQ(errors.find("error"), std::string::npos) << errors;
    // One font, embedded, a subset, with its text.
    const Lines fonts = pdftext::Lines(pdftext::Run("pdffonts", {QString::fromStdString(pdf)}));
    ASSERT_EQ(fonts.size(), 3u);
    std::istringstream font(fonts[2]);
    std::vector<std::string> fields;
    for (std::string f; font >> f;) fields.push_back(f);
    ASSERT_GE(fields.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(fields.end() - 5, fields.end() - 2),
              (Lines{"yes", "yes", "yes"}))
        << fonts[2];

    // Word by word, as pdftotext lays the page out.
    auto words = [](const std::string& text) {
        std::istringstream in(text);
        Lines out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    const Lines page =
        pdftext::Lines(pdftext::Run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}));
    for (const char* title : titles) {
        const Lines line =
            words(FromCp1252(FormatShortLine(MakeRecord(title, "1950"), true)).toStdString());
        EXPECT_NE(std::find_if(page.begin(), page.end(),
                               [&](const std::string& l) { return words(l) == line; }),
                  page.end())
            << FromCp1252(title).toStdString();
    }
}

// A job of the PDF file printer cancelled after some pages leaves no file,
// and the next job writes its own whole.
TEST_F(PrintingTest, CancelledPdfJobWritesNoFile) {
    StartWith(200, IDM_SHORTFORMAT);
    ChoosePdfPrinter(window_, 2);
    const std::string pdf = (folder_ / "films.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    CancelSeen seen;
    CancelJobAt(130, CancelBy::Click, seen);
    RunPrintCommand();
    EXPECT_TRUE(seen.given);
    ASSERT_FALSE(TestDriver::PrintJobs().empty());
    EXPECT_FALSE(TestDriver::PrintJobs().back().ended);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    TestDriver::AnswerPrintFiles({pdf});
    RunPrintCommand();
    EXPECT_EQ(pdftext::Info(pdf, "Pages:"), "4");
}

TEST_F(PrintingTest, PdfFileThatIsNotGivenOrCannotBeWrittenPrintsNothing) {
    StartWith(3, IDM_SHORTFORMAT);
    ChoosePdfPrinter(window_, 0);
    TestDriver::AnswerPrintFiles({""});
    RunPrintCommand();
    // This first job is expected to end quietly: no message, no recorded job, and the main window
    // enabled again.
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(TestDriver::PrintJobs().empty());
    EXPECT_TRUE(IsWindowEnabled(window_));

    const std::string pdf = (folder_ / "missing" / "films.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    RunPrintCommand();
    EXPECT_EQ(MessageTexts(), (Lines{"Could not write the PDF file " + pdf +
                                     ":\nNo such file or directory.\nNothing was printed."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "PDF file");
    EXPECT_TRUE(IsWindowEnabled(window_));
    // The job must not create the missing folder in order to write its file.
    EXPECT_FALSE(Exists("missing"));
}

// Preview shows the report's pages as the printer job draws them, and a
// print from the preview draws them again; the view keeps its own window.
TEST_F(PrintingTest, PreviewShowsThePagesThePrinterJobPrints) {
    StartWith(200, IDM_SHORTFORMAT);
    TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        TestDriver::ClickPrintInNextPreview();
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        EXPECT_TRUE(IsWindow(box));
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    EXPECT_EQ(std::string(TestSession().TheRecordWindow.buffer[0].title, 8), "Film 000");
    ASSERT_EQ(TestDriver::PrintJobs().size(), 3u);  // two previews, one print from there
    RunPrintCommand();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 4u);
    const TestDriver::PrintJob& printed = TestDriver::PrintJobs()[3];
    ASSERT_GE(printed.pages.size(), 4u);
    EXPECT_EQ(printed.pages[3].back().text, FormatShortLine(Film(199), true));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TestDriver::PrintJob& shown = TestDriver::PrintJobs()[static_cast<std::size_t>(i)];
        EXPECT_EQ(shown.title, "Lumitape Report" + std::string(16, ' '));
        EXPECT_TRUE(shown.ended);
        EXPECT_EQ(PageTexts(shown), PageTexts(printed));
    }
    // The preview window counts the pages drawn.
    EXPECT_EQ(TestDriver::PreviewPages(),
              (std::vector<int>(2, static_cast<int>(printed.pages.size()))));
    EXPECT_TRUE(MessageTexts().empty());
}

// A preview through a queue's printer hands nothing to the queue, neither
// while it shows the pages nor after the job; its Print hands the job to
// that queue, once, without the system's print dialog (which would offer
// other printers and the file the job is drawn into).
TEST_F(PrintingTest, PreviewThroughAQueueHandsItNothing) {
    StartWith(120, IDM_SHORTFORMAT);
    auto preview = [&](bool print) {
        TestDriver::OnDialog(kPrintFileTemplate, [print](HWND box) {
            if (print) TestDriver::ClickPrintInNextPreview();
            TestDriver::Click(box, IDC_PRINT_PREVIEW);
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    };
    preview(false);
    EXPECT_EQ(TestDriver::QueuedDocuments(), Lines{});
    RunPrintCommand();
    const Lines once{"Laser: Lumitape Report, A4, 3 pages"};
    EXPECT_EQ(TestDriver::QueuedDocuments(), once);
    preview(false);
    EXPECT_EQ(TestDriver::QueuedDocuments(), once);
    preview(true);
    EXPECT_EQ(TestDriver::QueuedDocuments(), (Lines{once[0], once[0]}));
    EXPECT_EQ(TestDriver::Problems(), Lines{});
}

// For a direct port the preview shows the port's text, page by page, and
// sends nothing to the port.
TEST_F(PrintingTest, PreviewOfADirectJobShowsThePortsPages) {
    StartWith(10, IDM_LONGFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 1;
    QWidget* activeAfter = nullptr;
    QWidget* boxWidget = nullptr;
    TestDriver::OnDialog(kPrintFileTemplate, [&](HWND box) {
        boxWidget = box->widget->window();
        QApplication::setActiveWindow(boxWidget);
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        QApplication::processEvents();
        activeAfter = QApplication::activeWindow();
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    // The box has the keyboard again once the preview closes.
    ASSERT_NE(boxWidget, nullptr);
    EXPECT_EQ(activeAfter, boxWidget);
    EXPECT_EQ(ReadFile("lpt1"), "");
    EXPECT_EQ(TestDriver::PreviewPages(), (std::vector<int>{2}));
    // The window is named after the job, without the blanks of its field.
    EXPECT_EQ(TestDriver::PreviewTitles(), (std::vector<std::string>{"Lumitape Report"}));
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& shown = TestDriver::PrintJobs()[0];
    ASSERT_EQ(shown.pages.size(), 2u);
    RunPrintCommand();
    // Line by line, at their lines, what the port gets on each page.
    std::string port = ReadFile("lpt1");
    std::vector<Lines> portPages(1);
    for (std::size_t at = 0; at < port.size();) {
        std::size_t end = port.find_first_of("\r\f", at);
        if (port[end] == '\f') {
            portPages.emplace_back();
            at = end + 2;
            continue;
        }
        portPages.back().push_back(port.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(portPages.size(), 3u);  // the last page end has nothing after it
    for (std::size_t p = 0; p < 2; ++p) {
        Lines drawn, sent;
        const int lineHeight = shown.pages[p][1].y - shown.pages[p][0].y;
        for (const auto& t : shown.pages[p]) {
            EXPECT_EQ(t.x, 0);
            EXPECT_EQ(t.y % lineHeight, 0);
            EXPECT_EQ(portPages[p][static_cast<std::size_t>(t.y / lineHeight)], t.text);
            drawn.push_back(t.text);
        }
        for (const std::string& line : portPages[p])
            if (!line.empty()) sent.push_back(line);
        EXPECT_EQ(drawn, sent);
    }
}

// Through the PDF file printer the preview asks for no file, and its pages,
// on the paper chosen, hold the texts of the PDF the job writes, in the
// same places.
TEST_F(PrintingTest, PreviewOfThePdfFilePrinterShowsThePagesOfItsFile) {
    TestDriver::SetPrinterProfile({});
    StartWith(60, IDM_SHORTFORMAT);
    ChoosePdfPrinter(window_, 1);
    TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    EXPECT_TRUE(TestDriver::ProposedPrintFiles().empty());
    const std::string pdf = (folder_ / "report.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    RunPrintCommand();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 2u);
    const TestDriver::PrintJob& shown = TestDriver::PrintJobs()[0];
    const TestDriver::PrintJob& written = TestDriver::PrintJobs()[1];
    EXPECT_EQ(shown.paper, "Letter");
    EXPECT_EQ(written.paper, "Letter");
    auto placed = [](const TestDriver::PrintJob& job) {
        std::vector<Lines> pages;
        for (const auto& page : job.pages) {
            pages.emplace_back();
            for (const auto& t : page)
                pages.back().push_back(std::to_string(std::lround(t.left * 10)) + "," +
                                       std::to_string(std::lround(t.top * 10)) + "," + t.text);
        }
        return pages;
    };
    EXPECT_EQ(placed(shown), placed(written));
    EXPECT_EQ(pdftext::Info(pdf, "Pages:"), std::to_string(written.pages.size()));
    EXPECT_EQ(TestDriver::PreviewPages(),
              (std::vector<int>{static_cast<int>(written.pages.size())}));
}

// Print in the preview of the PDF file printer asks for the file as the
// printer does, and writes the pages shown on the paper chosen.
TEST_F(PrintingTest, PrintInThePreviewOfThePdfFilePrinterWritesTheFileNamed) {
    TestDriver::SetPrinterProfile({});
    StartWith(60, IDM_SHORTFORMAT);
    ChoosePdfPrinter(window_, 2);
    const std::string pdf = (folder_ / "shown.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
        TestDriver::ClickPrintInNextPreview();
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    EXPECT_TRUE(TestDriver::Problems().empty()) << TestDriver::Problems().front();
    EXPECT_EQ(TestDriver::ProposedPrintFiles(),
              (Lines{(std::filesystem::current_path() / "Lumitape Report.pdf").string()}));
    ASSERT_EQ(TestDriver::PreviewPages().size(), 1u);
    EXPECT_EQ(pdftext::Info(pdf, "Pages:"), std::to_string(TestDriver::PreviewPages()[0]));
    EXPECT_NE(pdftext::Info(pdf, "Page size:").find("(A4)"), std::string::npos);
    const auto pages = pdftext::Pages(pdf, 0, pdftext::PdfFontPoints());
    ASSERT_FALSE(pages.empty());
    ASSERT_GE(pages[0].size(), 3u);
    EXPECT_NE(pages[0][2].find("Lumitape Report"), std::string::npos);
    EXPECT_NE(ReadFile("shown.pdf").size(), 0u);
}

// A port's page end ends its page: after a full last page the job's final
// page end leaves an empty page, which the preview shows as the paper has it.
TEST_F(PrintingTest, PreviewOfAFullLastPortPageShowsTheEmptyPageAfterIt) {
    StartWith(14, IDM_LONGFORMAT);
    TestSession().ThePrinterChoice.DirectPort = 2;
    TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    EXPECT_EQ(TestDriver::PreviewPages(), (std::vector<int>{3}));
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const auto& pages = TestDriver::PrintJobs()[0].pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 3u + 7u * 7u);
    EXPECT_EQ(pages[1].size(), 3u + 7u * 7u);
    EXPECT_TRUE(pages[2].empty());
    EXPECT_EQ(ReadFile("lpt2"), "");
}

namespace {

// The system's printers, of a print scheduler that tests/scripts/queue_test.sh
// starts for the test with one queue that keeps each job's file as it came.
class RealQueueTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        const char* log = std::getenv("LUMITAPE_QUEUE_LOG");
        const char* output = std::getenv("LUMITAPE_QUEUE_OUTPUT");
        const char* queue = std::getenv("LUMITAPE_QUEUE");
        if (!log || !output || !queue) GTEST_SKIP() << "no print scheduler started for the test";
        log_ = log;
        output_ = output;
        queue_ = queue;
        platform_internal::PrinterOutput::Install(nullptr);
    }
    // The requests of a kind (such as "Create-Job") that the scheduler logged.
    int Requests(const std::string& operation) const {
        std::ifstream in(log_);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("\" 200 ") != std::string::npos &&
                line.find(" " + operation + " ") != std::string::npos)
                ++count;
        return count;
    }
    std::string log_, output_, queue_;
};

}  // namespace

// The scheduler sees no job of a preview, neither while it shows the pages
// nor once printed from; a job printed reaches it once, and the file it
// keeps holds the report's pages with its text at the font's size.
TEST_F(RealQueueTest, APreviewCreatesNoJobAndAPrintedJobOne) {
    StartWith(120, IDM_SHORTFORMAT);
    ChooseInSetupBox(queue_ + " on CUPS:");
    ASSERT_EQ(TestSession().ThePrinterChoice.DeviceName, queue_);
    for (int i = 0; i < 2; ++i) {
        TestDriver::OnDialog(kPrintFileTemplate, [](HWND box) {
            TestDriver::Click(box, IDC_PRINT_PREVIEW);
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, IDM_PRINT, 0);
    }
    ASSERT_EQ(TestDriver::PreviewPages().size(), 2u);
    const std::string shown = std::to_string(TestDriver::PreviewPages()[0]);
    ASSERT_NE(shown, "0");
    EXPECT_EQ(Requests("Create-Job") + Requests("Print-Job"), 0);
    RunPrintCommand();
    EXPECT_TRUE(MessageTexts().empty());
    // The scheduler writes the job's file once it has taken the job.
    std::string pages;
    for (int tries = 0; tries < 300 && pages != shown; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pages = pdftext::Info(output_, "Pages:");
    }
    EXPECT_EQ(pages, shown);
    EXPECT_EQ(Requests("Create-Job") + Requests("Print-Job"), 1);
    EXPECT_EQ(Requests("Cancel-Job"), 0);
    HDC dc = CreateDC("CUPS", queue_, "CUPS:", PageSetups{});
    ASSERT_NE(dc, nullptr);
    const double points = dc->font.pointSizeF();
    DeleteDC(dc);
    EXPECT_EQ(pdftext::Missized(pdftext::Words(output_), points), Lines{});
}
