/*
 * Checks how the main window shares a catalog with another holder of its lock, and what it does
 * when the catalog is replaced on disk while open. A test writes its catalogs into the test
 * folder, lets `other_` take a lock where a conflict is wanted, and then starts the window,
 * because the lock is tried as a catalog is opened. Answers to message boxes and handlers for
 * dialogs are set up before the key press that needs them. Results are read from menu states,
 * status texts, message boxes, file contents, the session and a probe lock.
 */
#include <cerrno>
#include <filesystem>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "resources/commandids.h"
#include "resources/ids_files.h"
#include "resources/ids_translatecase.h"
#include "storage/filelock.h"
#include "transactions/pending.h"
#include "uitest.h"

namespace {

// The commands that are grayed as a group while a catalog is open for viewing and enabled again
// once the window holds the lock. The same list is used for both checks, so a command that changes
// the catalog has to be added here to be covered by either.
const UINT kChangingCommands[] = {IDM_SAVE,   IDM_SAVEAS, IDM_UPDATE,        IDM_ADD,
                                  IDM_CHANGE, IDM_DELETE, IDM_TRANSLATECASE, IDM_IMPORTCSV};

// The second holder stands for another Lumitape window on the catalog:
// its lock conflicts with the window's as another program's does.
class CatalogAccessTest : public UiTest {
protected:
    // TearDown runs even when a failed ASSERT has left the test early, so the second holder's lock
    // does not outlast its test. It also runs for tests that never took the lock or have already
    // released it, so Release has to accept a lock that is not held.
    void TearDown() override {
        other_.Release(PosixFileSystem());
        UiTest::TearDown();
    }
    // The question is compared as a whole, with the full path of the catalog, even where the test
    // typed just its name. A change of wording in the program has to be repeated here.
    std::string Held(const std::string& name) {
        return (folder_ / name).string() +
               " is open in another Lumitape window, which may change it.\nOpen it here for "
               "viewing only? Nothing can be added, changed or saved while it is open there.";
    }
    // Whether the window holds the lock of `name`: a second holder is
    // refused while it does.
    bool WindowHolds(const std::string& name) {
        // If the window does not hold the lock, the probe gets it. It therefore has to release it
        // before returning, or the check itself would stand in the way of the window's next
        // attempt to lock the file.
        FileLock probe;
        int e = probe.Take(PosixFileSystem(), (folder_ / name).string());
        probe.Release(PosixFileSystem());
        // Any other result, whether 0 or a different error, counts as not held. A false answer
        // therefore does not prove that the file exists.
        return e == EWOULDBLOCK;
    }
    // Puts an edit straight into the session's pending list, without going through the Add box.
    // Inserting may change the head of the list, so the returned pointer has to be stored back.
    // The node is handed over to the list and is not deleted here.
    void Queue(char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
    }
    // Opens a catalog the way a user does, with Ctrl+O, the name and Return. The handler is
    // registered before the key press, since the box may open during it, and it keeps its own copy
    // of the name. Draining the posted messages lets the opening finish before the caller looks at
    // the result.
    void OpenByKeys(const std::string& name) {
        TestDriver::OnDialog("OpenBox", [name](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, name);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(window_, Qt::Key_O, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
    }
    FileLock other_;
};

}  // namespace

TEST_F(CatalogAccessTest, ACatalogOpenElsewhereIsShownForViewingOnly) {
    const std::string films = RecordBytes(MakeRecord("Alien", "1979"));
    WriteFile("lumidata.dat", films);
    // The lock has to be taken before Start, as the window tries for it while starting.
    ASSERT_EQ(other_.Take(PosixFileSystem(), (folder_ / "lumidata.dat").string()), 0);
    TestDriver::AnswerMessageBoxes({IDOK});
    ASSERT_NE(Start(), nullptr);

    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, Held("lumidata.dat"));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MainWndProc()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style,
              static_cast<UINT>(MB_ICONQUESTION | MB_OKCANCEL));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "View only: open in another Lumitape window");
    for (UINT id : kChangingCommands)
        EXPECT_EQ(GetMenuState(GetMenu(window_), id), MF_GRAYED) << id;
    // Commands that leave the catalog's records alone stay usable, Open among them: it is the way
    // to ask for the lock again, as the end of this test does.
    for (UINT id : {IDM_OPEN, IDM_REVIEW, IDM_SEARCH, IDM_PRINT, IDM_EXPORTCSV, IDM_FINDDUPLICATES})
        EXPECT_EQ(GetMenuState(GetMenu(window_), id), MF_ENABLED) << id;

    // Neither a click on a grayed item nor its key opens anything; an item
    // that is not grayed still opens its box.
    TestDriver::OnDialog("ReviewBox", [](HWND box) { TestDriver::Click(box, IDCANCEL); });
    // The click is expected to return true for grayed items as well, so its result does not tell
    // whether a box opened. The list of opened dialogs below does.
    for (UINT id : {IDM_UPDATE, IDM_ADD, IDM_SAVEAS, IDM_TRANSLATECASE, IDM_IMPORTCSV, IDM_REVIEW})
        EXPECT_TRUE(TestDriver::ClickMenuItem(window_, static_cast<int>(id)));
    // The keys reach the commands by another way than the menu click, so graying the items is not
    // enough: the keys have to be refused too.
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    TestDriver::PressKey(window_, Qt::Key_F8);
    TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
    // Sent rather than chosen, as the exit question's Yes would.
    SendMessage(window_, WM_COMMAND, IDM_UPDATE, 0);
    // A single entry proves two things: the review opened once, and no click, key or sent command
    // opened one of the other boxes.
    EXPECT_EQ(TestDriver::OpenedDialogs(), std::vector<std::string>{"ReviewBox"});
    EXPECT_EQ(ReadFile("lumidata.dat"), films);

    // Once the other window has closed, opening the catalog again makes
    // it this window's.
    other_.Release(PosixFileSystem());
    // The name is that of the catalog already shown. Opening it again must not be skipped as a
    // change to the same file, because it is what takes the lock and ends the viewing-only state.
    OpenByKeys("lumidata.dat");
    EXPECT_TRUE(WindowHolds("lumidata.dat"));
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "");
    for (UINT id : kChangingCommands)
        EXPECT_EQ(GetMenuState(GetMenu(window_), id), MF_ENABLED) << id;
}

TEST_F(CatalogAccessTest, CancelAtStartEndsTheProgram) {
    WriteFile("lumidata.dat", "");
    ASSERT_EQ(other_.Take(PosixFileSystem(), (folder_ / "lumidata.dat").string()), 0);
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    // Start still gives a window after Cancel; the end of the program shows as a posted quit, not
    // as a null result.
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Held("lumidata.dat")});
    EXPECT_TRUE(TestDriver::QuitPosted());
}

// The window holds its catalog from start to end; the lock follows the
// catalog to the file an update writes and to the catalog opened next.
TEST_F(CatalogAccessTest, TheLockFollowsTheCatalog) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    WriteFile("films.dat", "");
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(WindowHolds("lumidata.dat"));
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "");

    // The added record brings the count from 1 to 2, which shows below that the update really went
    // through before the lock is looked at.
    Queue('A', MakeRecord("Heat", "1995"));
    TestDriver::OnDialog("UpdateBox", [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    ASSERT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    // The update leaves a new file under the catalog's name. The lock has to be on that file, and
    // the backup must not be left locked.
    EXPECT_TRUE(WindowHolds("lumidata.dat"));
    EXPECT_FALSE(WindowHolds("lumidata.bak"));

    // A second update: the catalog is still as this window wrote it.
    Queue('A', MakeRecord("Ran", "1985"));
    TestDriver::OnDialog("UpdateBox", [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    // If the window took its own first update for a change made by someone else, a message would
    // appear here and the count would stay at 2 instead of reaching 3.
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "3");

    OpenByKeys("films.dat");
    EXPECT_TRUE(WindowHolds("films.dat"));
    EXPECT_FALSE(WindowHolds("lumidata.dat"));
    Stop();
    EXPECT_FALSE(WindowHolds("films.dat"));
}

TEST_F(CatalogAccessTest, OpeningACatalogHeldElsewhereAsksFirst) {
    WriteFile("lumidata.dat", "");
    WriteFile("films.dat", RecordBytes(MakeRecord("Heat", "1995")));
    ASSERT_EQ(other_.Take(PosixFileSystem(), (folder_ / "films.dat").string()), 0);
    ASSERT_NE(Start(), nullptr);
    // A pending edit gives the program a reason to ask about saving, so the order of the two
    // questions can be tested.
    Queue('A', MakeRecord("Alien", "1979"));

    // Cancel: nothing changes, not even the question about the edits.
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    OpenByKeys("films.dat");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Held("films.dat")});
    // After Cancel the old catalog is still current, with its edit pending and its lock held: the
    // program must not let go of the one before the other is agreed to.
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    EXPECT_TRUE(WindowHolds("lumidata.dat"));
    EXPECT_EQ(GetMenuState(GetMenu(window_), IDM_UPDATE), MF_ENABLED);

    // View only, the edits of the catalog left behind saved first.
    TestDriver::ClearMessageBoxes();
    // The answers are used in the order the questions come: IDOK for viewing only, then IDYES for
    // saving the edits.
    TestDriver::AnswerMessageBoxes({IDOK, IDYES});
    TestDriver::OnDialog("UpdateBox", [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    OpenByKeys("films.dat");
    ASSERT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(MessageTexts()[1], "Save current changes : " + (folder_ / "lumidata.dat").string());
    EXPECT_EQ(ReadFile("lumidata.dat"), RecordBytes(MakeRecord("Alien", "1979")));
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / "films.dat").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    // The old lock is released although no new one is gained, since films.dat is still locked by
    // the second holder.
    EXPECT_FALSE(WindowHolds("lumidata.dat"));
    EXPECT_EQ(GetMenuState(GetMenu(window_), IDM_UPDATE), MF_GRAYED);
    EXPECT_EQ(MenuText(IDM_STATUS_ACCESS), "View only: open in another Lumitape window");
}

// A catalog rewritten behind the window's back since it was opened is not
// written over: the pass stops before writing, the edits stay pending.
TEST_F(CatalogAccessTest, UpdateStopsWhenTheCatalogChangedOnDisk) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    ASSERT_NE(Start(), nullptr);
    Queue('A', MakeRecord("Heat", "1995"));
    // Another program's update: a new file under the name.
    const std::string theirs =
        RecordBytes(MakeRecord("Alien", "1979")) + RecordBytes(MakeRecord("Brazil", "1985"));
    WriteFile("theirs.new", theirs);
    // Renaming puts a different file under the name instead of writing into the one the window has
    // open. The window's lock belongs to the earlier file and does not prevent this.
    std::filesystem::rename(folder_ / "theirs.new", folder_ / "lumidata.dat");

    // The update box still opens and takes Return; the change on disk is found by the pass that
    // follows.
    TestDriver::OnDialog("UpdateBox", [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    const std::string catalog = (folder_ / "lumidata.dat").string();
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              catalog +
                  " has been changed on disk since it was opened here, perhaps by another "
                  "program.\nNothing was written; the transactions are still pending. Save As "
                  "writes them, with the catalog as it is now, to a file of another name.");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Update()");
    // The other program's two records are untouched, and neither a backup nor a half-made new file
    // is left behind.
    EXPECT_EQ(ReadFile("lumidata.dat"), theirs);
    EXPECT_FALSE(Exists("lumidata.bak"));
    EXPECT_FALSE(Exists("lumidata.new"));
    ASSERT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");

    // The case translation stops too.
    TestDriver::ClearMessageBoxes();
    // Cancel follows OK so that the box is closed whatever OK did, and the test can go on.
    TestDriver::OnDialog("TranslateCaseBox", [](HWND box) {
        TestDriver::Click(box, IDC_TC_TITLES_UPPER);
        TestDriver::Click(box, IDOK);
        TestDriver::Click(box, IDCANCEL);
    });
    TestDriver::PressKey(window_, Qt::Key_F8);
    EXPECT_EQ(
        MessageTexts(),
        std::vector<std::string>{catalog + " has been changed on disk since it was opened here, "
                                           "perhaps by another program.\nNothing was written. Open "
                                           "the catalog again, then translate the case."});
    EXPECT_EQ(ReadFile("lumidata.dat"), theirs);

    // Save As keeps the catalog as they left it and takes in their record.
    TestDriver::ClearMessageBoxes();
    // The name is typed without an extension and the result is read from mine.dat, so this also
    // covers the added ".dat".
    TestDriver::OnDialog("SaveAsBox", [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "mine");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    // Save As goes through the update box as well, so that box needs a handler of its own here.
    TestDriver::OnDialog("UpdateBox", [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_TRUE(MessageTexts().empty());
    // Alien and Brazil come from the file now on disk and Heat from the pending edit. Had the
    // window used what it read at the start, Brazil would be missing.
    EXPECT_EQ(ReadFile("mine.dat"), RecordBytes(MakeRecord("Alien", "1979")) +
                                        RecordBytes(MakeRecord("Brazil", "1985")) +
                                        RecordBytes(MakeRecord("Heat", "1995")));
    EXPECT_EQ(ReadFile("lumidata.dat"), theirs);
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
}
