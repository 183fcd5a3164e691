/*
 * Drives label printing from the Labels command through the sort box and the print box to the
 * finished output. Jobs end in one of three places: a file that stands in for a parallel port, a
 * job recorded by the test driver, or a PDF that is read back. A test starts the program on a
 * small catalog, sets the stock, format and range in the session or types them into the box, then
 * prints and compares the result with text built from the same records. Dialog handlers, failures
 * and cancels have to be registered before the call that opens the box or runs the job, because
 * that call returns only when the box or job is done.
 */
#include "printing/labels.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <cstdlib>
#include <cstring>

#include "catalog/catalogfiles.h"
#include "catalog/displaylines.h"
#include "pdftext.h"
#include "platform/dialog.h"
#include "platform/printer.h"
#include "platform/window_p.h"
#include "printing/labels_dlg.h"
#include "printing/printerchoice.h"
#include "printing/printfile_dlg.h"
#include "printing/printjob_dlg.h"
#include "printing/printsetup_dlg.h"
#include "resources/commandids.h"
#include "resources/ids_labels.h"
#include "resources/ids_printing.h"
#include "resources/ids_wholecat.h"
#include "uitest.h"
#include "views/sort_wnd.h"

namespace {

using Lines = std::vector<std::string>;

// Holds the session settings, port files and catalog the tests share. StartWith comes before Short
// and Long, which read the records it made, and before PrintLabels, which needs its window.
class LabelsTest : public UiTest {
protected:
    // Puts the session's label choices at known values, so that what a test finds in the box comes
    // from its own steps: no stock chosen, several titles to a label, first label 1.
    void SetUp() override {
        UiTest::SetUp();
        TestSession().ThePrinterChoice = PrinterChoice{};
        TestSession().CurrentStock = kNoLabelStock;
        TestSession().LabelFormat = IDC_LABEL_MULTIPLE;
        TestSession().FirstLabel = 1;
        TestDriver::PrinterProfile profile;
        // The string holds device, driver and port. The print box shows its parts separately, here
        // as "Laser", "PS.DRV" and "LPT2:".
        profile.defaultDevice = "Laser,PS,LPT2:";
        profile.devices = {{"Laser", "PS,LPT2:"}};
        profile.drivers = {"PS"};
        TestDriver::SetPrinterProfile(profile);
        // Output for the two ports lands in plain files of the test folder. DirectPort 1 writes
        // lpt1 and DirectPort 2 writes lpt2, while 0 goes through the printer.
        setenv("LUMITAPE_LPT1", (folder_ / "lpt1").c_str(), 1);
        setenv("LUMITAPE_LPT2", (folder_ / "lpt2").c_str(), 1);
        // The files exist and are empty from the start, so a test can show that nothing was
        // printed by comparing them with an empty string.
        WriteFile("lpt1", "");
        WriteFile("lpt2", "");
    }
    // The environment belongs to the whole process and outlasts the test, so the port variables
    // have to be removed here or later tests would inherit them.
    void TearDown() override {
        unsetenv("LUMITAPE_LPT1");
        unsetenv("LUMITAPE_LPT2");
        TestSession().ThePrinterChoice = PrinterChoice{};
        UiTest::TearDown();
    }
    // A catalog whose title order is also its cassette order.
    void StartWith(const std::vector<int>& cassettes) {
        // A test may call this more than once, and the indexes given to Short and Long count from
        // the latest catalog.
        records_.clear();
        std::string bytes;
        for (std::size_t i = 0; i < cassettes.size(); ++i) {
            char title[32];
            // Three digits with leading zeros keep the titles in index order: "Film 002" sorts
            // before "Film 010". The title's first word also serves to find labels in a PDF.
            std::snprintf(title, sizeof title, "Film %03d", static_cast<int>(i));
            CatalogRecord r = MakeRecord(title, "1950");
            StoreRight(r.cassette, std::to_string(cassettes[i]));
            StoreLeft(r.actor1, "Someone");
            records_.push_back(r);
            bytes += RecordBytes(r);
        }
        WriteFile("lumidata.dat", bytes);
        // A failed ASSERT leaves this helper only. The calling test runs on, with the failure
        // recorded.
        ASSERT_NE(Start(), nullptr);
    }
    // Sets what the print box would otherwise set, for tests that print without opening it. Both
    // range ends must be four characters, padded on the left, such as "  10": five bytes are
    // copied, the last being the terminating zero.
    void Use(int row, int format, const char* start, const char* end) {
        TestSession().CurrentStock = kLabelStocks[row];
        TestSession().LabelFormat = format;
        std::memcpy(TestSession().RangeStart, start, 5);
        std::memcpy(TestSession().RangeEnd, end, 5);
    }
    // SendMessage returns after the handler has run, so the port file or the recorded job can be
    // examined on the next line.
    void PrintLabels() { SendMessage(window_, UM_PRINTLABELS, 0, 0); }
    // Expected text of one title in the several-titles format: a single line cut to the width of
    // the stock. The index is the record's place in StartWith's list.
    std::string Short(int i, std::size_t width) const {
        return FormatShortLine(records_[i], false).substr(0, width) + "\r\n";
    }
    // Expected text of a label that holds one title: four data lines. The cut is made before the
    // margin is added, so a margin of 14 and a width of 54 give lines of up to 68 characters.
    std::string Long(int i, const std::string& margin, std::size_t width) const {
        std::string text;
        for (int line = 0; line < 4; ++line) {
            std::string t;
            FormatDataLine(TestSession().DescriptionLists, records_[i], line, false, t);
            text += margin + t.substr(0, width) + "\r\n";
        }
        return text;
    }
    // Ports get their vertical spacing as empty lines, so gaps and unused labels are spelled out
    // with this.
    static std::string Blanks(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "\r\n";
        return text;
    }
    // Copies of the catalog's records in file order, from which the expected text is formatted.
    std::vector<CatalogRecord> records_;
};

}  // namespace

TEST_F(LabelsTest, FirstOpeningChoosesTheFirstStockAndEditsTheRange) {
    StartWith({1});
    // Four characters and the terminating zero, as in Use. The box has to show these spaces
    // unchanged.
    std::memcpy(TestSession().RangeStart, "  10", 5);
    std::memcpy(TestSession().RangeEnd, "  12", 5);
    Lines shown;
    int stocks = 0, selected = -1;
    bool several = false;
    // The handler runs inside the DialogBox call below, once the box is open. It works by
    // reference on locals of the test, which are checked after the box has closed.
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        for (int id : {int{IDC_LABEL_START}, int{IDC_LABEL_END}, int{IDC_PRINTFILE_PRINTER},
                       int{IDC_PRINTFILE_DRIVER}, int{IDC_PRINTFILE_PORT}})
            shown.push_back(GetDlgItemText(box, id));
        stocks = ListGetCount(box, IDC_LABEL_STOCKS);
        selected = ListGetCurSel(box, IDC_LABEL_STOCKS);
        several = IsDlgButtonChecked(box, IDC_LABEL_MULTIPLE) == BST_CHECKED;
        // Neither value is in stored form: one is too short and the other has a space on both
        // sides. They are expected back as "   7" and "  42", trimmed and aligned to the right.
        TestDriver::Type(box, IDC_LABEL_START, "7");
        TestDriver::Type(box, IDC_LABEL_END, " 42 ");
        TestDriver::ChooseListLine(box, IDC_LABEL_STOCKS, 2);
        TestDriver::Click(box, IDC_LABEL_SINGLE);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_LABEL_MULTIPLE), static_cast<UINT>(BST_UNCHECKED));
        TestDriver::Click(box, IDCANCEL);
    });
    // Cancel returns 0, yet the range, stock and format changed in the box are kept in the
    // session. Only the printing is called off.
    EXPECT_EQ(DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
              0);
    EXPECT_EQ(shown, (Lines{"  10", "  12", "Laser", "PS.DRV", "LPT2:"}));
    EXPECT_EQ(stocks, kLabelStockCount);
    // The session held no stock, so the box falls back to the first line of the list.
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(several);
    EXPECT_STREQ(TestSession().RangeStart, "   7");
    EXPECT_STREQ(TestSession().RangeEnd, "  42");
    EXPECT_STREQ(TestSession().CurrentStock.listText, kLabelStocks[2].listText);
    EXPECT_EQ(TestSession().LabelFormat, IDC_LABEL_SINGLE);

    // The next opening keeps the choices.
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        selected = ListGetCurSel(box, IDC_LABEL_STOCKS);
        several = IsDlgButtonChecked(box, IDC_LABEL_MULTIPLE) == BST_CHECKED;
        TestDriver::Click(box, IDCANCEL);
    });
    DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession()));
    EXPECT_EQ(selected, 2);
    EXPECT_FALSE(several);
    // Lets anything the box may have posted run, so that the check for no print jobs also covers a
    // job started late.
    TestDriver::DrainPostedMessages();
    EXPECT_TRUE(TestDriver::PrintJobs().empty());
    EXPECT_TRUE(TestDriver::Problems().empty());
}

TEST_F(LabelsTest, OkPrintsThroughTheChangedPrinter) {
    StartWith({3, 4});
    Use(0, IDC_LABEL_MULTIPLE, "   3", "   4");
    Lines shown;
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        // Registered before the click on Change Printer, because that click opens the setup box
        // and does not return until it is closed.
        TestDriver::OnDialog(kPrinterSetupTemplate, [](HWND setup) {
            TestDriver::ChooseListLine(
                setup, IDC_PRSETUP_LIST,
                ListFindString(setup, IDC_PRSETUP_LIST, -1, "Direct to LPT2:"));
            TestDriver::Click(setup, IDC_PRSETUP_OK);
        });
        TestDriver::Click(box, IDC_CHANGE_PRINTER);
        for (int id : {IDC_PRINTFILE_PRINTER, IDC_PRINTFILE_DRIVER, IDC_PRINTFILE_PORT})
            shown.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDOK);
    });
    std::string jobName;
    TestDriver::OnDialog(kAbortTemplate,
                         [&](HWND box) { jobName = GetDlgItemText(box, IDC_ABORT_TITLE); });
    EXPECT_EQ(DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
              1);
    // The messages posted by then have to run before the job's name and output are compared.
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(shown, (Lines{"Direct to LPT2:", "ASCII", "LPT2:"}));
    EXPECT_EQ(jobName, "Lumitape Labels");
    // In this stock a label takes four lines and the gap two. One title leaves 3 + 2 empty lines
    // before the next label, and the last title is followed directly by the page end.
    EXPECT_EQ(ReadFile("lpt2"), Short(0, 55) + Blanks(3 + 2) + Short(1, 55) + "\f\r");
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// The printer setup box opened from Change Printer gives the keyboard back
// to that button when it closes, in both boxes that have one: Space opens
// it again.
TEST_F(LabelsTest, ChangePrinterKeepsTheFocusWhenTheSetupCloses) {
    StartWith({3, 4});
    struct Case {
        const char* box;
        DLGPROC proc;
        int tabs;  // Tab presses from the first control to Change Printer
    };
    for (const Case& c : {Case{kPrintFileTemplate, PRINTFILEDLG, 1},
                          Case{kPrintLabelsTemplate, PRINTLABELSDLG, 2}}) {
        SCOPED_TRACE(c.box);
        int setups = 0;
        TestDriver::OnDialog(c.box, [&](HWND box) {
            for (int i = 0; i < c.tabs; ++i) TestDriver::PressKey(box, Qt::Key_Tab);
            // Guards the tab counts in the table: if a control is added ahead of the button, the
            // test stops here and does not press Space on something else.
            ASSERT_EQ(GetFocus(), GetDlgItem(box, IDC_CHANGE_PRINTER));
            // The second round is the real check. Space reaches the button again only if closing
            // the setup box gave it the focus, and no Tab is pressed in between.
            for (int i = 0; i < 2; ++i) {
                TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND setup) {
                    ++setups;
                    TestDriver::PressKey(setup, Qt::Key_Escape);
                });
                TestDriver::PressKey(box, Qt::Key_Space);
            }
            TestDriver::PressKey(box, Qt::Key_Escape);
        });
        EXPECT_EQ(DialogBox(c.box, window_, c.proc, SessionParam(TestSession())), 0);
        EXPECT_EQ(setups, 2);
    }
    EXPECT_TRUE(TestDriver::Problems().empty());
}

TEST_F(LabelsTest, DirectJobPrintsOnlyTheRange) {
    // The first record lies below the range and is skipped. The two tens share a label, eleven and
    // twelve get one each, and thirteen ends the job.
    StartWith({9, 10, 10, 11, 12, 13, 12});
    Use(0, IDC_LABEL_MULTIPLE, "  10", "  12");
    TestSession().ThePrinterChoice.DirectPort = 1;
    PrintLabels();
    // The first title above the range ends the job: the last 12 is not read.
    EXPECT_EQ(ReadFile("lpt1"), Short(1, 55) + Short(2, 55) + Blanks(2 + 2) + Short(3, 55) +
                                    Blanks(3 + 2) + Short(4, 55) + "\f\r");
}

TEST_F(LabelsTest, EmptyRangeStillEndsThePage) {
    StartWith({1, 2});
    // The start lies above the end, so no record can match.
    Use(0, IDC_LABEL_SINGLE, "   2", "   1");
    TestSession().ThePrinterChoice.DirectPort = 2;
    PrintLabels();
    EXPECT_EQ(ReadFile("lpt2"), "\f\r");
    // The same empty range through the printer still makes a complete job, with one page that has
    // no text on it.
    TestSession().ThePrinterChoice.DirectPort = 0;
    PrintLabels();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
    EXPECT_EQ(job.title, "Lumitape Labels");
    EXPECT_TRUE(job.ended);
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_TRUE(job.pages[0].empty());
}

TEST_F(LabelsTest, DirectSpineSheetsAreIndentedFifteenLabelsAPage) {
    std::vector<int> cassettes;
    // One label more than a page holds: fifteen labels of four lines fill 60 lines, and the
    // sixteenth goes to a second page.
    for (int i = 1; i <= 16; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    Use(1, IDC_LABEL_SINGLE, "   1", "  16");
    TestSession().ThePrinterChoice.DirectPort = 1;
    PrintLabels();
    std::string expected;
    for (int i = 0; i < 16; ++i) {
        expected += Long(i, std::string(14, ' '), 54);
        // The page end follows the fifteenth label, index 14. The one after the loop closes the
        // second page.
        if (i == 14) expected += "\f\r";
    }
    EXPECT_EQ(ReadFile("lpt1"), expected + "\f\r");
}

TEST_F(LabelsTest, PrinterJobDrawsFaceLabelsInTwoColumns) {
    std::vector<int> cassettes;
    // Ten face labels fill a page, so the eleventh shows where a new page begins. At four texts a
    // label the pages hold 40 and 4 texts.
    for (int i = 1; i <= 11; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    Use(2, IDC_LABEL_SINGLE, "   1", "  11");
    PrintLabels();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
    EXPECT_TRUE(job.ended);
    ASSERT_EQ(job.pages.size(), 2u);
    ASSERT_EQ(job.pages[0].size(), 40u);
    ASSERT_EQ(job.pages[1].size(), 4u);

    // The expected places are worked out from a device context for the same printer choice, so the
    // test holds no device coordinates of its own.
    HDC dc = GetPrinterDC(TestSession().ThePrinterChoice, TestSession().PageSetups);
    ASSERT_NE(dc, nullptr);
    LabelGeometry at = LabelPlacement(
        kLabelStocks[2], GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY),
        GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY));
    DeleteDC(dc);
    // With equal columns the x checks below would pass even if all labels were drawn in one
    // column.
    ASSERT_NE(at.column1X, at.column2X);
    const auto& page = job.pages[0];
    // Measured from the first two lines of the first label, which lie one line apart.
    const int lineHeight = page[1].y - page[0].y;
    ASSERT_GT(lineHeight, 0);
    for (int label = 0; label < 10; ++label) {
        // Labels 0 to 4 go down the first column and 5 to 9 down the second. Label 7 is third in
        // its column, so it starts 2 * 11 = 22 lines below the top.
        const auto& first = page[label * 4];
        EXPECT_EQ(first.x, label < 5 ? at.column1X : at.column2X) << label;
        // Four texts, then seven empty lines of the eleven-line label.
        EXPECT_EQ(first.y, at.topY + label % 5 * 11 * lineHeight) << label;
        std::string title;
        FormatDataLine(TestSession().DescriptionLists, records_[label], 0, false, title);
        EXPECT_EQ(first.text, title.substr(0, 30));
    }
    EXPECT_EQ(job.pages[1][0].x, at.column1X);
    EXPECT_EQ(job.pages[1][0].y, at.topY);
}

TEST_F(LabelsTest, LabelsCommandInLocationOrderOpensThePrintBoxAtOnce) {
    StartWith({5, 6});
    // The view counts as sorted by cassette already, so the command has no need of the sort box.
    TestSession().TheRecordWindow.viewKind = VIEW_CASSETTE;
    TestDriver::ClearOpenedDialogs();
    TestDriver::OnDialog(kPrintLabelsTemplate, [](HWND box) { TestDriver::Click(box, IDCANCEL); });
    TestDriver::PressKey(window_, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(TestDriver::OpenedDialogs(), (Lines{kPrintLabelsTemplate}));
}

TEST_F(LabelsTest, LabelsCommandSortsIntoLocationOrderFirst) {
    StartWith({7, 3, 9});
    ASSERT_NE(TestSession().TheRecordWindow.viewKind, VIEW_CASSETTE);
    TestDriver::ClearOpenedDialogs();
    std::string recordsIn;
    Lines range;
    TestDriver::OnDialog(kLabelSortTemplate, [&](HWND box) {
        // The click runs the sort to its end, so the record count can be read from the box right
        // after it.
        TestDriver::Click(box, IDOK);
        recordsIn = GetDlgItemText(box, IDC_SORT_RECORDS_IN);
    });
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        range = {GetDlgItemText(box, IDC_LABEL_START), GetDlgItemText(box, IDC_LABEL_END)};
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_LABELS, 0);
    EXPECT_EQ(TestDriver::OpenedDialogs(), (Lines{kLabelSortTemplate, kPrintLabelsTemplate}));
    EXPECT_EQ(recordsIn, "3");
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_CASSETTE);
    EXPECT_EQ(range, (Lines{TestSession().RangeStart, TestSession().RangeEnd}));
    // The catalog begins with cassette 7, so a start of 3 shows that the range was taken after the
    // sort.
    EXPECT_STREQ(TestSession().RangeStart, "   3");
    EXPECT_TRUE(TestDriver::Problems().empty());
}

TEST_F(LabelsTest, CancelInTheSortBoxStopsTheCommand) {
    StartWith({7, 3});
    // Remembered because a cancelled sort must leave the view in the order it had.
    const int kind = TestSession().TheRecordWindow.viewKind;
    TestDriver::ClearOpenedDialogs();
    TestDriver::OnDialog(kLabelSortTemplate, [](HWND box) { TestDriver::Click(box, IDCANCEL); });
    SendMessage(window_, WM_COMMAND, IDM_LABELS, 0);
    EXPECT_EQ(TestDriver::OpenedDialogs(), (Lines{kLabelSortTemplate}));
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, kind);
}

namespace {

// Work files in `folder` cannot be created, or take no bytes, as when the
// sort's TMP is read-only or its disk is full.
class SortFolderFault : public FileSystemWrapper {
public:
    // With full false, opening a work file for writing fails. With full true it opens, and the
    // writes to it fail.
    SortFolderFault(std::string folder, bool full)
        : FileSystemWrapper(PosixFileSystem()), folder_(std::move(folder)), full_(full) {}
    // Errors are returned as errno values, with 0 for success. The rfind call from position 0
    // tests for a prefix, so files outside the folder and files opened for reading behave as
    // usual.
    int Open(const std::string& path, Mode mode, int& fd) override {
        bool inFolder = mode != Mode::Read && path.rfind(folder_, 0) == 0;
        if (inFolder && !full_) return EROFS;
        int error = FileSystemWrapper::Open(path, mode, fd);
        // Remembered only after a successful open, since otherwise fd names no open file.
        if (inFolder && error == 0) full_fds_.push_back(fd);
        return error;
    }
    int Write(int fd, const void* buffer, std::size_t n) override {
        for (int f : full_fds_)
            if (f == fd) return ENOSPC;
        return FileSystemWrapper::Write(fd, buffer, n);
    }
    // The system hands out closed descriptor numbers again. If the number stayed in the list,
    // writes to an unrelated file opened later would fail too.
    int Close(int fd) override {
        std::erase(full_fds_, fd);
        return FileSystemWrapper::Close(fd);
    }

private:
    // Path prefix that marks the files which fail.
    std::string folder_;
    bool full_;
    // Open descriptors whose writes report a full disk. It stays empty when full_ is false.
    std::vector<int> full_fds_;
};

}  // namespace

// A label sort that fails leaves the view in title order: the command stops
// with the sort's report, and no labels are printed from that order.
TEST_F(LabelsTest, FailedSortStopsTheCommand) {
    struct Case {
        bool full;
        const char* report;
    };
    for (const Case& c : {Case{false, "Unable to open output file for sort"},
                          Case{true, "Unable to write to file - disk may be full"}}) {
        SCOPED_TRACE(c.report);
        StartWith({7, 3});
        Use(0, IDC_LABEL_MULTIPLE, "   3", "   7");
        TestSession().ThePrinterChoice.DirectPort = 1;
        const std::filesystem::path tmp = folder_ / "tmp";
        std::filesystem::create_directories(tmp);
        setenv("TMP", tmp.c_str(), 1);
        // Made and installed after the catalog is written and the program runs, so that only the
        // sort meets the fault.
        SortFolderFault fault(tmp.string(), c.full);
        SetProgramFileSystem(&fault);
        TestDriver::ClearOpenedDialogs();
        TestDriver::ClearMessageBoxes();
        TestDriver::OnDialog(kLabelSortTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        // This box must not open. If it did, Return would print to lpt1, and the checks for opened
        // boxes and for an empty port file would both fail.
        TestDriver::OnDialog(kPrintLabelsTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        TestDriver::PressKey(window_, Qt::Key_L, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
        // The fault object is local to this pass of the loop, so the program has to stop using it
        // before it is destroyed.
        SetProgramFileSystem(nullptr);
        unsetenv("TMP");
        EXPECT_EQ(TestDriver::OpenedDialogs(), (Lines{kLabelSortTemplate}));
        Lines texts = MessageTexts();
        ASSERT_FALSE(texts.empty());
        // Two reports are told apart: the first message names the cause, and the last one says
        // that the sort failed.
        EXPECT_EQ(texts.front(), c.report);
        EXPECT_EQ(texts.back(), "Sort Error");
        EXPECT_EQ(ReadFile("lpt1"), "");
        EXPECT_TRUE(TestDriver::PrintJobs().empty());
        EXPECT_NE(TestSession().TheRecordWindow.viewKind, VIEW_CASSETTE);
        EXPECT_TRUE(IsWindowEnabled(window_));
        // The next pass starts the program again on a fresh catalog, so this session has to end
        // first.
        Stop();
    }
}

// Cancel given to the progress box while the job runs stops it at the next
// page end, which comes after the 30th spine label.
TEST_F(LabelsTest, CancelByKeyOrClickStopsTheRunningJobAtThePageEnd) {
    std::vector<int> cassettes;
    for (int i = 1; i <= 50; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    Use(1, IDC_LABEL_SINGLE, "   1", "  50");
    TestSession().ThePrinterChoice.DirectPort = 1;
    CancelSeen seen;
    // Arranged beforehand, because PrintLabels does not return until the job is over.
    CancelJobAt(20, CancelBy::Click, seen);
    PrintLabels();
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_EQ(seen.status, "Aborting Print Job");
    std::string expected;
    // Cancel comes at record 20, within the second page of fifteen, so the job runs on to label
    // 30. Both pages are written whole, each with its page end.
    for (int i = 0; i < 30; ++i)
        expected += Long(i, std::string(14, ' '), 54) + (i % 15 == 14 ? "\f\r" : "");
    EXPECT_EQ(ReadFile("lpt1"), expected);
    EXPECT_TRUE(IsWindowEnabled(window_));

    TestSession().ThePrinterChoice.DirectPort = 0;
    CancelSeen byKey;
    CancelJobAt(20, CancelBy::Space, byKey);
    PrintLabels();
    EXPECT_TRUE(byKey.mainDisabled);
    EXPECT_EQ(byKey.status, "Aborting Print Job");
    // The direct job before it left no entry here, so this one is the printer job.
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
    // Unlike the port, the printer job is not ended. The two finished pages are recorded, a page
    // begun after them may follow but must be empty, and no document is queued.
    EXPECT_FALSE(job.ended);
    ASSERT_GE(job.pages.size(), 2u);
    EXPECT_EQ(job.pages[0].size(), 15u * 4u);
    EXPECT_EQ(job.pages[1].size(), 15u * 4u);
    for (std::size_t p = 2; p < job.pages.size(); ++p) EXPECT_TRUE(job.pages[p].empty());
    EXPECT_TRUE(TestDriver::QueuedDocuments().empty());
    EXPECT_TRUE(IsWindowEnabled(window_));
}

// A cancelled job to a port ends at a page end wherever the Cancel came:
// its page is finished, also when the range or the file ends first or a
// window of the file ends within it, and on a port slower than the job.
TEST_F(LabelsTest, CancelledDirectJobEndsAtAPageEnd) {
    std::vector<int> cassettes;
    for (int i = 1; i <= 200; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    TestSession().ThePrinterChoice.DirectPort = 1;
    // Spine sheets, 15 labels a page.
    auto labels = [&](int n, bool lastPageEnd) {
        // Expected output of the first n labels with a page end after every fifteenth. The flag
        // adds one for a last page that is only partly filled: 20 labels leave five on the second
        // page, while 30 or 180 end on a page end already.
        std::string text;
        for (int i = 0; i < n; ++i)
            text += Long(i, std::string(14, ' '), 54) + (i % 15 == 14 ? "\f\r" : "");
        return n % 15 != 0 && lastPageEnd ? text + "\f\r" : text;
    };
    struct Case {
        const char* name;
        const char* end;
        int cancelAt;  // records printed
        bool slow;
        std::string expected;
    } cases[] = {
        {"the range ends within the page", "  20", 17, false, labels(20, true)},
        {"a window of the file ends within the page", " 200", 168, false, labels(180, false)},
        {"slow port", " 200", 20, true, labels(30, false)},
    };
    // Cancel at record 17 meets the end of the range at 20, so the page is closed early. At record
    // 168 the job goes on to 180, the end of the twelfth page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(1, IDC_LABEL_SINGLE, "   1", c.end);
        // Each case compares the whole file, so the output of the case before has to go.
        WriteFile("lpt1", "");
        SlowPort port;
        if (c.slow) SetProgramFileSystem(&port);
        CancelSeen seen;
        CancelJobAt(c.cancelAt, CancelBy::Escape, seen);
        PrintLabels();
        // Done in every case, since the slow port is a local object and must not stay installed
        // after this pass.
        SetProgramFileSystem(nullptr);
        EXPECT_TRUE(seen.given);
        EXPECT_GT(seen.paintsBefore, 0);
        EXPECT_EQ(seen.status, "Aborting Print Job");
        EXPECT_EQ(ReadFile("lpt1"), c.expected);
        EXPECT_TRUE(IsWindowEnabled(window_));
    }
}

TEST_F(LabelsTest, FailuresAreReported) {
    StartWith({1, 2});
    Use(0, IDC_LABEL_SINGLE, "   1", "   2");
    // The failure is set for one call only and has to be armed before the job that is to meet it.
    TestDriver::FailNextEscape(STARTDOC);
    PrintLabels();
    EXPECT_EQ(MessageTexts(), (Lines{"Unable to start Print Job"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpPrintFile()");
    EXPECT_TRUE(TestDriver::PrintJobs().empty());

    TestDriver::FailNextEscape(NEWFRAME);
    Use(4, IDC_LABEL_SINGLE, "   1", "   2");
    PrintLabels();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    // The job had started when the page change failed, so it is recorded, but never as ended.
    EXPECT_FALSE(TestDriver::PrintJobs()[0].ended);

    TestDriver::ClearMessageBoxes();
    TestSession().ThePrinterChoice.DeviceName = "Gone";
    PrintLabels();
    EXPECT_EQ(MessageTexts(), (Lines{"GetPrinterDC() failed"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpPrintFile()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));

    TestDriver::ClearMessageBoxes();
    // The folder in this path does not exist, so opening the port fails with the system's own
    // text, which the message has to quote.
    setenv("LUMITAPE_LPT1", (folder_ / "missing" / "lpt1").c_str(), 1);
    TestSession().ThePrinterChoice.DirectPort = 1;
    PrintLabels();
    EXPECT_EQ(MessageTexts(),
              (Lines{"Cannot open printer handle " + (folder_ / "missing" / "lpt1").string() +
                     ":\nNo such file or directory.\nNothing was printed."}));
    // The caption tells which route failed: this is the direct one, while the printer failures
    // above carry another name.
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpPrintFileDirect()");
    EXPECT_TRUE(IsWindowEnabled(window_));
}

// Labels go to a direct port also where the printer fails; only labels
// through the printer need it.
TEST_F(LabelsTest, DirectPortNeedsNoWorkingPrinter) {
    // The device names a driver that the profile does not list, so no printer context can be made.
    TestDriver::PrinterProfile profile;
    profile.defaultDevice = "Ghost,GONE,LPT1:";
    profile.devices = {{"Ghost", "GONE,LPT1:"}};
    TestDriver::SetPrinterProfile(profile);
    StartWith({1});
    Use(0, IDC_LABEL_SINGLE, "   1", "   1");
    TestSession().ThePrinterChoice.DirectPort = 1;
    Lines shown;
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        for (int id : {IDC_PRINTFILE_PRINTER, IDC_PRINTFILE_DRIVER, IDC_PRINTFILE_PORT})
            shown.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDOK);
    });
    EXPECT_EQ(DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
              1);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(shown, (Lines{"Direct to LPT1:", "ASCII", "LPT1:"}));
    EXPECT_TRUE(MessageTexts().empty());
    // A label of one title fills its four lines, so only the two gap lines follow before the page
    // end.
    EXPECT_EQ(ReadFile("lpt1"), Long(0, "", 55) + Blanks(2) + "\f\r");

    // Back to the printer, the failure is found while the box is open: OK returns 0, and the
    // message carries the box's caption, not that of the print job.
    TestSession().ThePrinterChoice.DirectPort = 0;
    EXPECT_EQ(DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
              0);
    EXPECT_EQ(MessageTexts(), (Lines{"GetPrinterDC() failed"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "PrintLabelsDlg()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

// Through the PDF file printer on Letter and on A4, as poppler reads the
// file: each stock's labels lie where its geometry puts them on the paper,
// at six lines to the inch, in the font's size, all inside the printable
// area (18 points in from each edge), and each page looks as the preview of
// the same job shows it. A strip of continuous labels holds on a page as
// many as fit there.
TEST_F(LabelsTest, LabelsLieWhereTheStockPutsThemOnLetterAndA4) {
    // Lengths in this test are in points, 72 to the inch, as the PDF gives them.
    constexpr double kBorder = 18;
    constexpr double kDpi = 50;
    // More labels than any stock here holds on a page and fewer than two pages of any, so each job
    // has exactly two pages.
    constexpr int kLabels = 16;
    struct Paper {
        int choice;
        double width, height;
        // Labels expected on a page for each stock. A continuous label of six lines takes 72
        // points: Letter has 792 - 36 = 756 printable points and holds 10, A4 has 842 - 36 = 806
        // and holds 11.
        int perPage[kLabelStockCount];
    };
    std::vector<int> cassettes;
    for (int i = 1; i <= kLabels; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    const double points = pdftext::PdfFontPoints();
    ASSERT_GE(points, 8);
    for (const Paper& paper :
         {Paper{1, 612, 792, {10, 15, 10, 10, 10}}, Paper{2, 595, 842, {11, 15, 10, 11, 11}}}) {
        ChoosePdfPrinter(window_, paper.choice);
        for (int row = 0; row < kLabelStockCount; ++row) {
            const LabelStock& stock = kLabelStocks[row];
            const std::string where =
                "row " + std::to_string(row) + " paper " + (paper.choice == 1 ? "Letter" : "A4");
            Use(row, IDC_LABEL_SINGLE, "   1", "  16");
            TestDriver::OnDialog(kPrintLabelsTemplate, [](HWND box) {
                // Has to be asked for before the click, which makes the preview. The pictures are
                // compared with the printed PDF at the same resolution further down.
                TestDriver::RenderNextPreview(kDpi);
                TestDriver::Click(box, IDC_PRINT_PREVIEW);
                TestDriver::Click(box, IDCANCEL);
            });
            DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession()));
            const std::vector<QImage> shown = TestDriver::PreviewImages();
            const std::string pdf = (folder_ / ("labels.pdf")).string();
            TestDriver::AnswerPrintFiles({pdf});
            PrintLabels();
            const auto words = pdftext::Words(pdf);
            ASSERT_EQ(words.size(), 2u) << where;
            EXPECT_EQ(pdftext::Missized(words, points), Lines{}) << where;
            for (const auto& page : words)
                for (const pdftext::Word& w : page) {
                    // Half a point of tolerance takes up rounding between device units and points.
                    EXPECT_GE(w.xMin, kBorder - 0.5) << where << " " << w.text;
                    EXPECT_GE(w.yMin, kBorder - 0.5) << where << " " << w.text;
                    EXPECT_LE(w.xMax, paper.width - kBorder + 0.5) << where << " " << w.text;
                    EXPECT_LE(w.yMax, paper.height - kBorder + 0.5) << where << " " << w.text;
                }
            // Each label's title line begins with the word "Film"; labels
            // go down the first column, then the second.
            const int perPage = paper.perPage[row];
            // Stocks with no offsets are continuous strips and start at the printable border.
            // Sheets start at the offsets of their own, measured from the paper's edge.
            const bool sheet = stock.left != 0 || stock.top != 0;
            const int labelLines = stock.linesPerLabel + stock.gapLines;
            std::vector<std::vector<const pdftext::Word*>> titles(2);
            for (std::size_t p = 0; p < 2; ++p) {
                for (const pdftext::Word& w : words[p])
                    if (w.text == "Film") titles[p].push_back(&w);
                // Sorts by column, then downwards. Rounding x keeps titles of one column together,
                // since a difference of a fraction of a point would otherwise outweigh their
                // height on the page.
                std::sort(titles[p].begin(), titles[p].end(), [](auto* a, auto* b) {
                    return std::lround(a->xMin) != std::lround(b->xMin) ? a->xMin < b->xMin
                                                                        : a->yMin < b->yMin;
                });
            }
            ASSERT_EQ(titles[0].size(), static_cast<std::size_t>(perPage)) << where;
            ASSERT_EQ(titles[1].size(), static_cast<std::size_t>(kLabels - perPage)) << where;
            // The top of a line as poppler finds it, below the line's place.
            const double ascentGap =
                titles[0][0]->yMin - (sheet ? stock.top * 72.0 / 300 : kBorder);
            // The distance from a line's place to the top of its text is measured on the first
            // label and taken off all others. Its own size is limited here, or a job shifted as a
            // whole would pass.
            EXPECT_NEAR(ascentGap, 0, 0.2 * points) << where;
            for (int label = 0; label < kLabels; ++label) {
                // Place on the page, counted from 0. Face label 12 has place 2 on the second page:
                // 2 * 11 = 22 lines, or 264 points, below the top in the first column.
                const int at = label % perPage;
                const bool second = stock.secondLeft != 0 && at >= perPage / 2;
                const int line = (second ? at - perPage / 2 : at) * labelLines;
                // Stock offsets are in 300ths of an inch, so 72 / 300 turns them into points: an
                // offset of 300 is 72 points.
                const double left =
                    sheet ? (second ? stock.secondLeft : stock.left) * 72.0 / 300 : kBorder;
                const double top = (sheet ? stock.top * 72.0 / 300 : kBorder) + line * 12.0;
                const pdftext::Word& title = *titles[static_cast<std::size_t>(label / perPage)]
                                                    [static_cast<std::size_t>(at)];
                EXPECT_NEAR(title.xMin, left, 0.5) << where << " label " << label;
                EXPECT_NEAR(title.yMin - ascentGap, top, 0.5) << where << " label " << label;
            }
            ASSERT_EQ(shown.size(), 2u) << where;
            // The preview's list counts pages from 0 and the PDF from 1. Some difference in ink is
            // allowed, since the two are drawn by different renderers.
            for (std::size_t i = 0; i < shown.size(); ++i)
                EXPECT_LT(pdftext::InkDifference(
                              pdftext::Render(pdf, static_cast<int>(i + 1), kDpi), shown[i], 10),
                          0.15)
                    << where << " page " << i + 1;
        }
    }
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// A partly used sheet: the first page begins at the label given in the
// box, later pages at label 1.
TEST_F(LabelsTest, SheetsStartAtTheLabelGiven) {
    std::vector<int> cassettes;
    for (int i = 1; i <= 16; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    std::memcpy(TestSession().RangeStart, "   1", 5);
    std::memcpy(TestSession().RangeEnd, "  16", 5);
    // Prints through the box with a given stock and first label. It also checks that the field
    // shows 1 on opening, so the label of an earlier job has not been carried over.
    auto printFrom = [&](int stockRow, const std::string& first) {
        TestDriver::OnDialog(kPrintLabelsTemplate, [stockRow, first](HWND box) {
            TestDriver::ChooseListLine(box, IDC_LABEL_STOCKS, stockRow);
            TestDriver::Click(box, IDC_LABEL_SINGLE);
            EXPECT_EQ(GetDlgItemText(box, IDC_LABEL_FIRST), "1");
            TestDriver::Type(box, IDC_LABEL_FIRST, first);
            TestDriver::Click(box, IDOK);
        });
        EXPECT_EQ(
            DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
            1);
        TestDriver::DrainPostedMessages();
    };
    // Direct: three used spine labels of four lines are left empty.
    TestSession().ThePrinterChoice.DirectPort = 1;
    printFrom(1, "4");
    std::string expected = Blanks(3 * 4);
    // Three places are used up, so the first page takes twelve labels and ends after index 11. The
    // last four go on a second page that starts at its top.
    for (int i = 0; i < 16; ++i) {
        expected += Long(i, std::string(14, ' '), 54);
        if (i == 11) expected += "\f\r";
    }
    EXPECT_EQ(ReadFile("lpt1"), expected + "\f\r");

    // Through a printer: face label 7 is the second of the second column.
    ChoosePdfPrinter(window_, 1);
    // Five titles from place 7 of ten: four fill places 7 to 10, and the fifth goes to the first
    // place of a new page.
    std::memcpy(TestSession().RangeEnd, "   5", 5);
    TestDriver::AnswerPrintFiles({(folder_ / "face.pdf").string()});
    printFrom(2, "7");
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    const TestDriver::PrintJob& job = TestDriver::PrintJobs()[0];
    ASSERT_EQ(job.pages.size(), 2u);
    ASSERT_EQ(job.pages[0].size(), 4u * 4u);
    // Place 7 is the second row of the second column: 1330 * 72 / 300 = 319.2 points from the left
    // and 72 + 132 = 204 from the top. The next three follow 132 points apart.
    for (int label = 0; label < 4; ++label) {
        EXPECT_NEAR(job.pages[0][label * 4].left, 1330 * 72.0 / 300, 0.5);
        EXPECT_NEAR(job.pages[0][label * 4].top, 72 + (label + 1) * 11 * 12.0, 0.5);
    }
    ASSERT_EQ(job.pages[1].size(), 4u);
    // The later page is back in the first column, 340 * 72 / 300 = 81.6 points from the left, and
    // in the top row.
    EXPECT_NEAR(job.pages[1][0].left, 340 * 72.0 / 300, 0.5);
    EXPECT_NEAR(job.pages[1][0].top, 72, 0.5);
    EXPECT_EQ(pdftext::Info((folder_ / "face.pdf").string(), "Pages:"), "2");
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// The box offers the field for sheets alone, starts it at 1 each time,
// and keeps a label the sheet does not have from being taken.
TEST_F(LabelsTest, StartAtLabelIsForSheetsAndWithinTheSheet) {
    StartWith({1});
    Lines messages;
    std::vector<bool> enabled;
    bool openAfterBadLabel = false;
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        for (int row = 0; row < kLabelStockCount; ++row) {
            TestDriver::ChooseListLine(box, IDC_LABEL_STOCKS, row);
            // Asked after each choice, since the field is switched on and off as the stock
            // changes. Of the five rows, 1 and 2 are sheets.
            enabled.push_back(IsWindowEnabled(GetDlgItem(box, IDC_LABEL_FIRST)));
        }
        TestDriver::ChooseListLine(box, IDC_LABEL_STOCKS, 2);  // ten face labels a sheet
        // One above the sheet's ten, one below the first, one that is no number, and an empty
        // field. Each has to bring its own message, four in all.
        for (const char* bad : {"11", "0", "x", ""}) {
            TestDriver::Type(box, IDC_LABEL_FIRST, bad);
            TestDriver::Click(box, IDOK);
        }
        openAfterBadLabel = IsWindow(box) && !box->ended;
        // The highest label of the sheet is still accepted, so the limit is inclusive.
        TestDriver::Type(box, IDC_LABEL_FIRST, "10");
        TestDriver::Click(box, IDOK);
    });
    EXPECT_EQ(DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
              1);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_TRUE(openAfterBadLabel);
    EXPECT_EQ(MessageTexts().size(), 4u);
    EXPECT_EQ(MessageTexts()[0],
              "Start at label must be a label of the sheet, from 1 to the labels it holds.");
    EXPECT_EQ(TestSession().FirstLabel, 10);
    // Runs what OK left waiting while the printer is still the one chosen, before the port is
    // switched below.
    TestDriver::DrainPostedMessages();

    // Straight to a port a face sheet is one column of five.
    TestSession().ThePrinterChoice.DirectPort = 1;
    TestDriver::ClearMessageBoxes();
    TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_LABEL_FIRST), "1");
        // Six would be accepted on the ten-label sheet of a printer. For the port it is one too
        // many, so OK leaves the box open and Cancel has to close it.
        TestDriver::Type(box, IDC_LABEL_FIRST, "6");
        TestDriver::Click(box, IDOK);
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_EQ(DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
              0);
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// The labels' preview draws what the printer job draws, in both columns,
// and for a port the port's pages.
TEST_F(LabelsTest, PreviewShowsTheLabelsAsTheyPrint) {
    std::vector<int> cassettes;
    for (int i = 1; i <= 11; ++i) cassettes.push_back(i);
    StartWith(cassettes);
    Use(2, IDC_LABEL_SINGLE, "   1", "  11");
    // The preview is made first and recorded as a job like any other, so entry 0 is the preview
    // and entry 1 the print that follows.
    TestDriver::OnDialog(kPrintLabelsTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession()));
    PrintLabels();
    ASSERT_EQ(TestDriver::PrintJobs().size(), 2u);
    EXPECT_EQ(TestDriver::PrintJobs()[0].title, "Lumitape Labels");
    EXPECT_EQ(PageTexts(TestDriver::PrintJobs()[0]), PageTexts(TestDriver::PrintJobs()[1]));
    ASSERT_EQ(TestDriver::PrintJobs()[1].pages[0].size(), 40u);
    // One preview was shown, and its page count must be that of the printed job.
    EXPECT_EQ(TestDriver::PreviewPages(),
              (std::vector<int>{static_cast<int>(TestDriver::PrintJobs()[1].pages.size())}));

    // Twenty spine labels for a port: fifteen on the first page.
    TestSession().ThePrinterChoice.DirectPort = 1;
    Use(1, IDC_LABEL_SINGLE, "   1", "  11");
    TestDriver::OnDialog(kPrintLabelsTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_PRINT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession()));
    // A preview for a port draws its pages as a recorded job and must leave the port itself
    // untouched.
    EXPECT_EQ(ReadFile("lpt1"), "");
    ASSERT_EQ(TestDriver::PrintJobs().size(), 3u);
    const auto& pages = TestDriver::PrintJobs()[2].pages;
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 11u * 4u);
    std::string first;
    FormatDataLine(TestSession().DescriptionLists, records_[0], 0, false, first);
    // For a port the margin is part of the text, as 14 spaces, where a printer job moves the
    // drawing position.
    EXPECT_EQ(pages[0][0].text, std::string(14, ' ') + first.substr(0, 54));
    // Text 4 is the first line of the second label. With four lines to a label and no gap it lies
    // four line heights down, which also fixes the top of the page at 0.
    EXPECT_EQ(pages[0][4].y, 4 * (pages[0][1].y - pages[0][0].y));
}

// A control character reaches a range edit only by a paste; it would go
// into the job. OK and Preview refuse it, saying why, and leave the box open
// with that character selected.
TEST_F(LabelsTest, APastedControlCharacterInTheRangeIsRefused) {
    StartWith({1, 2});
    // The field "at" is the index of the control character in the pasted text: the tab in "1\t2"
    // is at 1.
    struct Case {
        int edit;
        const char* pasted;
        int at;
        int button;
    } cases[] = {
        {IDC_LABEL_START, "1\t2", 1, IDOK},
        {IDC_LABEL_END, "\x1b", 0, IDOK},
        {IDC_LABEL_END, "2\n", 1, IDC_PRINT_PREVIEW},
    };
    TestSession().ThePrinterChoice.DirectPort = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        TestDriver::ClearMessageBoxes();
        Use(0, IDC_LABEL_MULTIPLE, "   1", "   2");
        std::string kept;
        int selStart = -1, selLength = -1;
        TestDriver::OnDialog(kPrintLabelsTemplate, [&](HWND box) {
            // The field has to be empty before the paste, so that its text is the pasted string
            // alone and "at" counts from its start.
            SetDlgItemText(box, c.edit, "");
            QApplication::clipboard()->setText(c.pasted);
            SetFocus(GetDlgItem(box, c.edit));
            TestDriver::PressKey(box, Qt::Key_V, Qt::ControlModifier);
            // Return takes the way of OK as the keyboard does. Preview is not the default button
            // and is clicked.
            if (c.button == IDOK)
                TestDriver::PressKey(box, Qt::Key_Return);
            else
                TestDriver::Click(box, c.button);
            kept = GetDlgItemText(box, c.edit);
            EXPECT_EQ(GetFocus(), GetDlgItem(box, c.edit));
            // The selection is read from the Qt widget behind the control. If that is no line
            // edit, both values stay -1 and the checks below fail.
            if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(box, c.edit)->widget.data())) {
                selStart = edit->selectionStart();
                selLength = edit->selectionLength();
            }
            // The refusal leaves the box open, so it is closed here, and DialogBox returns 0.
            TestDriver::Click(box, IDCANCEL);
        });
        EXPECT_EQ(
            DialogBox(kPrintLabelsTemplate, window_, PRINTLABELSDLG, SessionParam(TestSession())),
            0);
        TestDriver::DrainPostedMessages();
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
                  "Tab, line breaks and other control characters cannot be stored.");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "PrintLabelsDlg()");
        // The refused text stays as pasted, with nothing stripped, and just the offending
        // character is selected.
        EXPECT_EQ(kept, c.pasted);
        EXPECT_EQ(selStart, c.at);
        EXPECT_EQ(selLength, 1);
        EXPECT_TRUE(TestDriver::PrintJobs().empty());
        EXPECT_EQ(ReadFile("lpt1"), "");
    }
}
