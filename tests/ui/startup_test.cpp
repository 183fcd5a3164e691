/*
 * Starts the program in a prepared folder and checks what it makes of it: which catalog it opens,
 * which messages it shows, and which files it creates, leaves alone or deletes. Files, environment
 * and simulated failures have to be in place before Start(), because the program looks at them
 * while its window comes up. After that the tests read the session, the menu bar and the recorded
 * message boxes, whose order is part of what is expected. Closing and the removal of work files
 * are covered too; they need the posted messages worked off before the result can be seen.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstring>

#include "app/mainwnd.h"
#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "descriptions/desclists.h"
#include "platform/timer.h"
#include "resources/commandids.h"
#include "resources/ids_update.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"
#include "uitest.h"

using StartupTest = UiTest;

// With neither a data file nor a demonstration file, a start is no error: an empty catalog is made
// and opened, and the view shows that same file.
TEST_F(StartupTest, EmptyFolderCreatesEmptyCatalogSilently) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(Exists("lumidata.dat"));
    EXPECT_EQ(ReadFile("lumidata.dat"), "");
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
}

TEST_F(StartupTest, DemonstrationCatalogWhenNoDataFile) {
    std::string bytes =
        RecordBytes(MakeRecord("Casablanca", "1942")) + RecordBytes(MakeRecord("Vertigo", "1958"));
    WriteFile("lumidemo.dat", bytes);
    ASSERT_NE(Start(), nullptr);
    // Falling back on the demonstration must not create an empty data file, since the next start
    // would prefer that one.
    EXPECT_FALSE(Exists("lumidata.dat"));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidemo.dat").string());
    EXPECT_NE(GetWindowText(window_).find((folder_ / "lumidemo.dat").string()), std::string::npos);
}

TEST_F(StartupTest, DataFileWinsOverDemonstration) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    // The demonstration is empty and the data file has one record, so a count of 1 tells which of
    // them was opened.
    WriteFile("lumidemo.dat", "");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
}

// Each problem of the catalog is told once, though both the record count
// and the view look at the file.
TEST_F(StartupTest, InvalidCatalogIsReportedOnceAndCountsZero) {
    const std::string fractional =
        "Found fractional record\nFile cannot be valid Lumitape data file";
    // Neither 385 nor 383 bytes make a whole number of records. `told` lists the texts in the
    // order of their boxes: first the one naming the file, then the one about the fraction.
    struct Case {
        const char* name;
        std::size_t size;
        std::vector<std::string> told;
    } cases[] = {
        {"lumidata.dat", 385, {"LUMIDATA.DAT is not a valid Lumitape data file", fractional}},
        {"lumidemo.dat", 383, {"LUMIDEMO.DAT is not a valid Lumitape data file", fractional}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver::ClearMessageBoxes();
        // A data file wins over the demonstration, so none may be left when the second case runs.
        std::filesystem::remove(folder_ / "lumidata.dat");
        WriteFile(c.name, std::string(c.size, 'x'));
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(MessageTexts(), c.told);
        const auto& boxes = TestDriver::MessageBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].caption, "MainWndProc()");
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONHAND);
        EXPECT_EQ(boxes[1].caption, "FileRecords()");
        EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
        EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 0);
        // The program goes on, and the file is left as it was.
        EXPECT_TRUE(IsWindow(window_));
        EXPECT_EQ(ReadFile(c.name).size(), c.size);
        // The running program is ended before its file is taken away, and the next case begins
        // with a new start.
        Stop();
        std::filesystem::remove(folder_ / c.name);
    }
}

TEST_F(StartupTest, UnreadableDataFileShowsOpenError) {
    WriteFile("lumidata.dat", "");
    // A file without read permission, as the system refuses it to anyone
    // but root.
    FaultyFileSystem refusing(PosixFileSystem());
    refusing.RefuseOpen((folder_ / "lumidata.dat").string(), EACCES);
    SetProgramFileSystem(&refusing);
    HWND window = Start();
    // Put back before the first assertion: a failed ASSERT returns from the test, and the program
    // would be left with a pointer to the destroyed `refusing`.
    SetProgramFileSystem(nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(TestDriver::MessageBoxes().empty());
    // 13 is EACCES on Linux, the error set up above; the text gives the name without its folder.
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "Error 13 opening lumidata.dat.");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Error");
}

TEST_F(StartupTest, CatalogPathTooLongIsToldAndNeverCut) {
    // A folder too deep for a catalog path of 127 characters.
    std::filesystem::path deep = folder_ / std::string(120, 'd');
    // The last folder's 120 letters, two slashes and the 12 characters of lumidata.dat already
    // make 134, over 127 whatever folder_ is. The program looks for its catalog in the current
    // directory, so the change of directory must come before Start().
    std::filesystem::create_directory(deep);
    std::filesystem::current_path(deep);
    ASSERT_NE(Start(), nullptr);
    const std::string path = (deep / "lumidata.dat").string();
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"The path " + path +
                                        " is too long: a path can have at most 127 characters."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONHAND);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    // No catalog is open, and no part of the path stands for one.
    EXPECT_TRUE(TestSession().CurrentCatalog.Empty());
    EXPECT_TRUE(TestSession().DisplayedFile.Empty());
    // A path cut short would still show a long run of the letter in the window's title.
    EXPECT_EQ(GetWindowText(window_).find(std::string(100, 'd')), std::string::npos);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_FALSE(std::filesystem::exists(path));

    // An update has no catalog to write: it names none and writes nothing.
    TestDriver::ClearMessageBoxes();
    // The node goes into the session's list and is released with it by FreeTransactions at the end
    // of the test.
    auto* added = new TransactionNode;
    added->code = 'A';
    added->record = MakeRecord("Alien", "1979");
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, added);
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"No catalog is open: open one or make a new one first."});
    // The refused update leaves the transaction pending, so the user can still apply it once a
    // catalog is open.
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    EXPECT_TRUE(std::filesystem::is_empty(deep));
    FreeTransactions(TestSession().PendingTransactions);
    std::filesystem::current_path(folder_);
}

TEST_F(StartupTest, ShortColorConfigurationEndsTheProgram) {
    // One byte short of the 60 that four descriptions of 15 characters need.
    WriteFile("lumicolr.cfg", std::string(59, 'x'));
    ASSERT_NE(Start(), nullptr);
    const auto& boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The description set " + (folder_ / "lumicolr.cfg").string() +
                                 " is shorter than its list.\nDelete or rename it to use the "
                                 "original descriptions.");
    EXPECT_EQ(boxes[0].caption, "InitDescLists()");
    EXPECT_EQ(boxes[1].text, "Could not initialize description lists");
    EXPECT_EQ(boxes[1].caption, "MainWndProc()");
    // Start() still returned a window; that the program is ending shows in the posted quit.
    EXPECT_TRUE(TestDriver::QuitPosted());
}

TEST_F(StartupTest, ColorConfigurationReplacesDescriptions) {
    // Four descriptions of 15 characters, padded with blanks and joined without separators or line
    // ends. The codes follow the position: 'A' finds the first and 'D' the fourth.
    std::string cfg = "Technicolor    Monochrome     Tinted         Hand-coloured  ";
    ASSERT_EQ(cfg.size(), 60u);
    WriteFile("lumicolr.cfg", cfg);
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
              "Technicolor    ");
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'D'),
              "Hand-coloured  ");
    // The file replaces the color types; the list of formats keeps its own text.
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::Formats, 'A'),
              "VHS Video      ");
}

TEST_F(StartupTest, ClockTimerAndMetrics) {
    ASSERT_NE(Start(), nullptr);
    // Both start with the opposite of what is expected, so a TimerInfo() that did not fill them in
    // would fail the checks.
    UINT ms = 0;
    bool callback = true;
    ASSERT_TRUE(TimerInfo(window_, kClockTimer, ms, callback));
    EXPECT_EQ(ms, 60000u);
    EXPECT_FALSE(callback);
    EXPECT_GT(TestSession().TheView.lineHeight, 0);
    // The width is tested as a multiple of the measured capital, since its size in pixels depends
    // on the font.
    EXPECT_EQ(TestSession().TheView.lineWidth, 68 * TestSession().TheView.capitalWidth);
    EXPECT_EQ(TestSession().TheView.format, IDM_LONGFORMAT);
}

TEST_F(StartupTest, TimerFailureIsReportedAndStartGoesOn) {
    // Set before Start(), because the clock timer is asked for while the program starts.
    TestDriver::FailNextTimer();
    ASSERT_NE(Start(), nullptr);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], "Could not set timer\nUsed by other programs");
    EXPECT_TRUE(IsWindow(window_));
}

TEST_F(StartupTest, ClosingDeletesSearchAndSortFiles) {
    // The search result is in the work folder, the first sort file beside
    // the catalog.
    const std::string search = "work/lumisrch-" + std::to_string(getpid()) + ".dat";
    std::filesystem::create_directory(folder_ / "work");
    setenv("TMP", (folder_ / "work").c_str(), 1);
    WriteFile(search, "x");
    WriteFile("lumisort.dat", "y");
    ASSERT_NE(Start(), nullptr);
    // Removed before the window is closed, so the environment cannot lead to the file any more:
    // the program has to use the work folder it found at its start.
    unsetenv("TMP");
    SendMessage(window_, WM_CLOSE, 0, 0);
    // Works off what closing has posted before the window, the files and the quit are looked at.
    TestDriver::DrainPostedMessages();
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_FALSE(Exists(search));
    EXPECT_FALSE(Exists("lumisort.dat"));
    EXPECT_TRUE(Exists("lumidata.dat"));
    EXPECT_TRUE(TestDriver::QuitPosted());
    ASSERT_FALSE(TestDriver::HelpRequests().empty());
    EXPECT_EQ(TestDriver::HelpRequests().back().command, static_cast<UINT>(HELP_QUIT));
}

TEST_F(StartupTest, ExitWithoutPendingTransactionsClosesAtOnce) {
    ASSERT_NE(Start(), nullptr);
    SendMessage(window_, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(StartupTest, ExitWithPendingTransactionsAsksAndCancelStays) {
    ASSERT_NE(Start(), nullptr);
    // Filled in the order code, record, next node.
    TestSession().PendingTransactions =
        new TransactionNode{'A', MakeRecord("Heat", "1995"), nullptr};
    // Queued ahead, because the question is asked and answered while SendMessage() runs. Cancel
    // has to keep both the window and the pending transaction.
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    SendMessage(window_, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "Unprocessed Transactions Pending\nProcess before exiting program?");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style, MB_ICONQUESTION | MB_YESNOCANCEL);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
}

// Needs no window. lumiwin.hlp has 11 characters: 115 + 11 = 126 still fits, 116 + 11 = 127 does
// not, and then "?" takes the place of the file name.
TEST(HelpPath, DirectoryOfTheProgramOrUnusable) {
    EXPECT_EQ(HelpPathFor("/opt/lumitape/bin/lumitape"), "/opt/lumitape/bin/lumiwin.hlp");
    std::string dir115 = "/" + std::string(113, 'd') + "/";
    ASSERT_EQ(dir115.size(), 115u);
    EXPECT_EQ(HelpPathFor(dir115 + "lumitape"), dir115 + "lumiwin.hlp");
    std::string dir116 = "/" + std::string(114, 'd') + "/";
    EXPECT_EQ(HelpPathFor(dir116 + "lumitape"), dir116 + "?");
}

// A catalog name that is a link to nowhere is not made through the link,
// at start-up or by the first update after it.
TEST_F(StartupTest, DataFileLinkToNowhereIsNotFollowed) {
    std::filesystem::create_symlink(folder_ / "victim" / "new3", folder_ / "lumidata.dat");
    // With the folder there, just the file itself is missing, so creating it through the link
    // would succeed and show up as victim/new3.
    std::filesystem::create_directory(folder_ / "victim");
    ASSERT_NE(Start(), nullptr);
    ASSERT_FALSE(MessageTexts().empty());
    // 40 is ELOOP on Linux, which open() gives for a link it was told not to follow.
    EXPECT_EQ(MessageTexts()[0], "Error 40 opening lumidata.dat.");
    EXPECT_FALSE(Exists("victim/new3"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "lumidata.dat"));
}

// Work files that runs ended by a crash or SIGKILL left in the work folder
// go at the next start, once its window is first painted; a running
// program's stay.
TEST_F(StartupTest, StartRemovesWorkFilesOfEndedRuns) {
    // Gets the number of a process that has certainly ended. _exit() keeps the child from running
    // the parent's exit handlers, and waitpid() matters because an ended child still holds its
    // number until it is waited for.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    std::filesystem::create_directory(folder_ / "work");
    setenv("TMP", (folder_ / "work").c_str(), 1);
    // Two forms of name carry the process number, the search result and the "lx" file; both must
    // be recognised.
    const std::vector<std::string> stale = {"work/lumisrch-" + gone + ".dat",
                                            "work/lx" + gone + "-4"};
    for (const std::string& name : stale) WriteFile(name, "records");
    // Process 1 runs as long as the system does, so a file with its number belongs to a running
    // program.
    WriteFile("work/lumisrch-1.dat", "records");
    ASSERT_NE(Start(), nullptr);
    for (const std::string& name : stale) EXPECT_TRUE(Exists(name)) << name;
    // Painting comes first and the posted messages after it, since the removal waits for the first
    // paint. That is why the files were still there right after Start().
    QApplication::processEvents();
    TestDriver::DrainPostedMessages();
    unsetenv("TMP");
    for (const std::string& name : stale) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_TRUE(Exists("work/lumisrch-1.dat"));
}
