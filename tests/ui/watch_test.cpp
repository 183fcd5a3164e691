#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "descriptions/customize.h"
#include "descriptions/desclists.h"
#include "platform/menu.h"
#include "platform/timer.h"
#include "resources/commandids.h"
#include "resources/ids_files.h"
#include "resources/ids_translatecase.h"
#include "resources/ids_update.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"
#include "uitest.h"

// Qt's headers last: their keywords clash with names of ours.
#include <QTest>

namespace {

// A subject set whose first entry (code 'A') is `first`.
std::string SubjectFile(const std::string& first) {
    std::string bytes = DescriptionEntry(first);
    for (int i = 1; i < 42; ++i) bytes += DescriptionEntry("Subject " + std::to_string(i));
    return bytes;
}

// A second holder stands for another Lumitape window on the catalog.
class WatchTest : public UiTest {
protected:
    void TearDown() override {
        other_.Release(PosixFileSystem());
        UiTest::TearDown();
    }
    void Tick() { SendMessage(window_, WM_TIMER, kWatchTimer, 0); }
    // The long format's codes line of the record on the top row.
    std::string CodesLine() {
        SendMessage(window_, WM_COMMAND, IDM_LONGFORMAT, 0);
        auto drawn = TestDriver::Paint(window_);
        return drawn.size() > 1 ? drawn[1].text : "";
    }
    // Every text of the view as painted, in the short format.
    std::string ShortView() {
        SendMessage(window_, WM_COMMAND, IDM_SHORTFORMAT, 0);
        std::string all;
        for (const auto& t : TestDriver::Paint(window_)) all += t.text + "|";
        return all;
    }
    void OpenByKeys(const std::string& name) {
        TestDriver::OnDialog(kOpenTemplate, [name](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, name);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(window_, Qt::Key_O, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
    }
    bool WindowHolds(const std::string& name) {
        FileLock probe;
        int e = probe.Take(PosixFileSystem(), (folder_ / name).string());
        probe.Release(PosixFileSystem());
        return e == EWOULDBLOCK;
    }
    // Starts on a catalog the other window holds, for viewing only.
    void StartViewOnly(const std::string& catalog) {
        WriteFile("lumidata.dat", catalog);
        ASSERT_EQ(other_.Take(PosixFileSystem(), (folder_ / "lumidata.dat").string()), 0);
        TestDriver::AnswerMessageBoxes({IDOK});
        ASSERT_NE(Start(), nullptr);
        ASSERT_TRUE(TestSession().CatalogViewOnly);
        TestDriver::ClearMessageBoxes();
    }
    // The other window's update: a new file under the name, which it locks.
    void OtherWindowWrites(const std::string& catalog) {
        WriteFile("theirs.new", catalog);
        std::filesystem::rename(folder_ / "theirs.new", folder_ / "lumidata.dat");
        ASSERT_EQ(other_.Take(PosixFileSystem(), (folder_ / "lumidata.dat").string()), 0);
    }
    std::string LetGo() {
        return (folder_ / "lumidata.dat").string() +
               " is no longer open in another Lumitape window.\nEdit it here? Titles can then "
               "be added, changed and saved in this window.";
    }
    FileLock other_;
};

}  // namespace

// Each folder has its own description files: a catalog opened in another
// folder shows that folder's texts, and none of the folder left behind.
TEST_F(WatchTest, ACatalogInAnotherFolderShowsThatFoldersDescriptions) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Rio Bravo", "1959", {.subject = 'A'})));
    std::filesystem::create_directories(folder_ / "crime");
    std::filesystem::create_directories(folder_ / "plain");
    WriteFile("crime/films.dat", RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    WriteFile("crime/lumisubj.cfg", SubjectFile("Crime Here"));
    WriteFile("plain/films.dat", RecordBytes(MakeRecord("Ran", "1985", {.subject = 'A'})));
    ASSERT_NE(Start(), nullptr);
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();

    OpenByKeys("crime/films.dat");
    EXPECT_NE(CodesLine().find("Crime Here"), std::string::npos) << CodesLine();
    OpenByKeys("../plain/films.dat");
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();

    // New makes its catalog in the folder it names, and takes its texts.
    TestDriver::OnDialog(kNewFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "../crime/more");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_N, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    ASSERT_EQ(std::filesystem::weakly_canonical(std::string(TestSession().CurrentCatalog.Path())),
              folder_ / "crime/more.dat");
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::Subjects, 'A'),
              DescriptionEntry("Crime Here"));
    EXPECT_TRUE(MessageTexts().empty());
}

// A folder whose description file is damaged: its failure is shown, and
// the list it spoiled has its defaults, not the texts of the folder left.
TEST_F(WatchTest, ADamagedDescriptionFileInTheNewFolderGivesTheDefaults) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    WriteFile("lumisubj.cfg", SubjectFile("Crime Here"));
    std::filesystem::create_directories(folder_ / "damaged");
    WriteFile("damaged/films.dat", RecordBytes(MakeRecord("Ran", "1985", {.subject = 'A'})));
    WriteFile("damaged/lumisubj.cfg", "short");
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(CodesLine().find("Crime Here"), std::string::npos) << CodesLine();

    OpenByKeys("damaged/films.dat");
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "InitDescLists()");
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();
}

// Another window on the same folder customizes a set, or restores the
// defaults: this window shows the texts that are now in the folder.
TEST_F(WatchTest, ACustomizeInAnotherWindowIsSeenHere) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();
    std::vector<std::string> lines = {"Crime Here"};
    for (int i = 1; i < 42; ++i) lines.push_back("Subject " + std::to_string(i));
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::Subjects, lines), 0);
    Tick();
    EXPECT_NE(CodesLine().find("Crime Here"), std::string::npos) << CodesLine();
    RestoreDefaultSet(PosixFileSystem(), ListId::Subjects);
    Tick();
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();
    EXPECT_TRUE(MessageTexts().empty());
}

// On a folder of this machine the system tells of each change: no timer
// looks every second, and a set another window customizes is shown all the
// same, as is the defaults' return.
TEST_F(WatchTest, AChangeIsSeenWithoutTheTimer) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    ASSERT_NE(Start(), nullptr);
    UINT interval = 0;
    bool callback = false;
    EXPECT_FALSE(TimerInfo(window_, kWatchTimer, interval, callback));
    auto shows = [this](const char* text) {
        // The notice comes through Qt's event loop, as the program's does.
        return QTest::qWaitFor([&] {
            TestDriver::DrainPostedMessages();
            return CodesLine().find(text) != std::string::npos;
        });
    };
    std::vector<std::string> lines = {"Crime Here"};
    for (int i = 1; i < 42; ++i) lines.push_back("Subject " + std::to_string(i));
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::Subjects, lines), 0);
    EXPECT_TRUE(shows("Crime Here")) << CodesLine();
    // Another program writes the file in place.
    {
        std::fstream file(folder_ / "lumisubj.cfg",
                          std::ios::in | std::ios::out | std::ios::binary);
        file.write(DescriptionEntry("In Place").data(), 15);
    }
    EXPECT_TRUE(shows("In Place")) << CodesLine();
    RestoreDefaultSet(PosixFileSystem(), ListId::Subjects);
    EXPECT_TRUE(shows("Action")) << CodesLine();
    EXPECT_FALSE(TimerInfo(window_, kWatchTimer, interval, callback));
    EXPECT_TRUE(MessageTexts().empty());
}

// The other window's update replaces the catalog: the view-only window
// shows the new file, its count, and no title that is gone.
TEST_F(WatchTest, TheViewOnlyWindowShowsTheCatalogTheOtherWindowWrote) {
    StartViewOnly(RecordBytes(MakeRecord("Alien", "1979", {.subject = 'A'})) +
                  RecordBytes(MakeRecord("Brazil", "1985", {.subject = 'A'})) +
                  RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    ASSERT_EQ(MenuText(IDM_STATUS_RECORDS), "3");
    ASSERT_NE(ShortView().find("Brazil"), std::string::npos);

    OtherWindowWrites(RecordBytes(MakeRecord("Alien", "1979", {.subject = 'A'})) +
                      RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    Tick();
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    std::string view = ShortView();
    EXPECT_EQ(view.find("Brazil"), std::string::npos) << view;
    EXPECT_NE(view.find("Heat"), std::string::npos) << view;
    // End, in a window one record high, shows the last title, not an
    // empty slot for the one deleted.
    SendMessage(window_, WM_COMMAND, IDM_LONGFORMAT, 0);
    TestDriver::SetClientSize(window_, 800, 8 * TestSession().TheView.lineHeight);
    TestDriver::PressKey(window_, Qt::Key_End);
    int low = -1, high = -1;
    GetScrollRange(window_, SB_VERT, low, high);
    EXPECT_EQ(high, 1);
    auto drawn = TestDriver::Paint(window_);
    ASSERT_FALSE(drawn.empty());
    EXPECT_NE(drawn[0].text.find("Heat"), std::string::npos) << drawn[0].text;
    // Nothing more to do while it stays as it is; still view only.
    Tick();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(TestSession().CatalogViewOnly);
    EXPECT_EQ(GetMenuState(GetMenu(window_), IDM_UPDATE), MF_GRAYED);
}

// Once the other window has let the catalog go, this one offers to edit
// it, once; No keeps it view only until the other window has had it again.
TEST_F(WatchTest, WhenTheOtherWindowLetsGoEditingHereIsOffered) {
    StartViewOnly(RecordBytes(MakeRecord("Alien", "1979", {.subject = 'A'})));
    // Letting go changes no file: a window that only views looks by timer.
    UINT interval = 0;
    bool callback = false;
    EXPECT_TRUE(TimerInfo(window_, kWatchTimer, interval, callback));

    // Not while a box of this window is open.
    other_.Release(PosixFileSystem());
    TestDriver::OnDialog(kReviewTemplate, [this](HWND box) {
        Tick();
        TestDriver::Click(box, IDCANCEL);
    });
    TestDriver::PressKey(window_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(MessageTexts().empty());

    TestDriver::AnswerMessageBoxes({IDNO});
    Tick();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{LetGo()});
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MainWndProc()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_TRUE(TestSession().CatalogViewOnly);
    EXPECT_FALSE(WindowHolds("lumidata.dat"));
    Tick();
    EXPECT_EQ(MessageTexts().size(), 1u);

    // The other window opens it again, and closes it.
    ASSERT_EQ(other_.Take(PosixFileSystem(), (folder_ / "lumidata.dat").string()), 0);
    Tick();
    other_.Release(PosixFileSystem());
    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDYES});
    Tick();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LetGo()});
    EXPECT_FALSE(TestSession().CatalogViewOnly);
    EXPECT_TRUE(WindowHolds("lumidata.dat"));
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "");
    EXPECT_EQ(GetMenuState(GetMenu(window_), IDM_UPDATE), MF_ENABLED);
    EXPECT_FALSE(TimerInfo(window_, kWatchTimer, interval, callback));

    // And an update here writes it.
    auto* n = new TransactionNode;
    n->code = 'A';
    n->record = MakeRecord("Heat", "1995", {.subject = 'A'});
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
    TestDriver::ClearMessageBoxes();
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(ReadFile("lumidata.dat"),
              RecordBytes(MakeRecord("Alien", "1979", {.subject = 'A'})) +
                  RecordBytes(MakeRecord("Heat", "1995", {.subject = 'A'})));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
}

// The other window writes the catalog and lets it go at once: this window
// shows what it wrote before it offers to edit it.
TEST_F(WatchTest, ACatalogWrittenAndLetGoIsShownBeforeEditingIsOffered) {
    StartViewOnly(RecordBytes(MakeRecord("Alien", "1979", {.subject = 'A'})));
    OtherWindowWrites(RecordBytes(MakeRecord("Brazil", "1985", {.subject = 'A'})));
    other_.Release(PosixFileSystem());
    Tick();
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    EXPECT_NE(ShortView().find("Brazil"), std::string::npos);
    EXPECT_TRUE(MessageTexts().empty());
    TestDriver::AnswerMessageBoxes({IDYES});
    Tick();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LetGo()});
    EXPECT_FALSE(TestSession().CatalogViewOnly);
    EXPECT_EQ(TestSession().CatalogAsOpened,
              IdentifyFile(PosixFileSystem(), (folder_ / "lumidata.dat").string()));
}

namespace {

// Another window watching the catalog for viewing only, whose tick comes
// just after this window's new catalog takes the name and tries, as it
// does, to take the lock of the file now under the name.
class WatcherAtTheRename : public FileSystemWrapper {
public:
    explicit WatcherAtTheRename(std::string catalog)
        : FileSystemWrapper(PosixFileSystem()), catalog_(std::move(catalog)) {}
    ~WatcherAtTheRename() override { watcher_.Release(PosixFileSystem()); }
    int Rename(const std::string& from, const std::string& to) override {
        int e = FileSystemWrapper::Rename(from, to);
        if (!e && to == catalog_) found_ = watcher_.Take(PosixFileSystem(), catalog_);
        return e;
    }
    int found_ = -1;

private:
    std::string catalog_;
    FileLock watcher_;
};

}  // namespace

// A window that rewrites its catalog holds the new file from the moment it
// has the name: a view-only window cannot take it in between and leave the
// writer view only.
TEST_F(WatchTest, TheNewCatalogIsHeldFromTheMomentItHasTheName) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("alien", "1979", {.subject = 'A'})));
    ASSERT_NE(Start(), nullptr);
    const std::string catalog = (folder_ / "lumidata.dat").string();
    struct Case {
        const char* command;
        std::function<void()> run;
    } cases[] = {
        {"update",
         [this] {
             auto* n = new TransactionNode;
             n->code = 'A';
             n->record = MakeRecord("Heat", "1995", {.subject = 'A'});
             TestSession().PendingTransactions =
                 InsertTransaction(TestSession().PendingTransactions, n);
             TestDriver::OnDialog(kUpdateTemplate,
                                  [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
             TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
         }},
        {"translate case",
         [this] {
             TestDriver::OnDialog(kTranslateCaseTemplate, [](HWND box) {
                 TestDriver::Click(box, IDC_TC_TITLES_UPPER);
                 TestDriver::Click(box, IDOK);
             });
             TestDriver::PressKey(window_, Qt::Key_F8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const FileIdentity before = IdentifyFile(PosixFileSystem(), catalog);
        {
            WatcherAtTheRename watcher(catalog);
            SetProgramFileSystem(&watcher);
            c.run();
            TestDriver::DrainPostedMessages();
            SetProgramFileSystem(nullptr);
            EXPECT_EQ(watcher.found_, EWOULDBLOCK);
        }
        EXPECT_NE(IdentifyFile(PosixFileSystem(), catalog), before);
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_FALSE(TestSession().CatalogViewOnly);
        EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "");
        EXPECT_TRUE(WindowHolds("lumidata.dat"));
        EXPECT_FALSE(WindowHolds("lumidata.bak"));
    }
}
