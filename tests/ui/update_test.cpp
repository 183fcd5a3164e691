/*
 * Drives the running program through its keys, menu commands and dialogs, then checks the pass
 * that merges pending transactions into a catalog file. Each dialog's handler is registered before
 * the key or command that opens the dialog, and runs while that call is still in progress. A
 * successful pass posts a reload, so tests that look at the view or the counts afterwards first
 * drain the posted messages. Results are judged on four things that must agree: the files on disk,
 * the pending list in the session, the status menu, and the messages shown. Catalogs are plain
 * runs of 384-byte records, so files are compared byte for byte.
 */
#include "transactions/update.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "files/filedlgs_dlg.h"
#include "paintlog.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_acd.h"
#include "resources/ids_fields.h"
#include "resources/ids_files.h"
#include "resources/ids_update.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"
#include "transactions/update_dlg.h"
#include "uitest.h"

namespace {

// Holds the steps shared by the tests: starting the program on a known catalog and putting
// transactions straight into the pending list, without going through the entry dialog.
class UpdateTest : public UiTest {
protected:
    // The file must be written before Start, because the program reads and checks the catalog as
    // it starts. The ASSERT inside returns from this helper alone, so a test carries on after a
    // failed start. Calling it again in a loop needs a Stop in between.
    void StartWith(std::initializer_list<CatalogRecord> records) {
        std::string bytes;
        for (const CatalogRecord& r : records) bytes += RecordBytes(r);
        old_ = bytes;
        WriteFile("lumidata.dat", bytes);
        ASSERT_NE(Start(), nullptr);
        // tm counts years from 1900 and months from 0, so 126, 11 and 22 give 22 December 2026,
        // the date expected in the record that is typed in below.
        std::tm day{};
        day.tm_year = 126;
        day.tm_mon = 11;
        day.tm_mday = 22;
        TestDriver::SetClock(day);
    }
    // The list takes over the new node, and its head is stored back because the node may become
    // the first one. Nodes are placed by title, with a delete ahead of an add of the same title,
    // whatever the order of the calls.
    void Queue(char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
    }
    // The catalog's bytes as StartWith wrote them. They serve as the expected content of an
    // untouched catalog and of the backup after a pass.
    std::string old_;
};

}  // namespace

// Follows one title from typing to disk: add it, see it in the review, run the update, then check
// every trace the pass leaves. The other tests queue records directly, so this one also covers the
// way from the entry dialog into the list.
TEST_F(UpdateTest, WholeCycleByKeyboard) {
    StartWith({MakeRecord("Alien", "1979"), MakeRecord("Vertigo", "1958")});
    // The handlers nest because the title and year boxes open from inside the entry dialog. Each
    // box's handler is set just before the Alt key that opens it, and the last Return accepts the
    // entry.
    TestDriver::OnDialog(kACDTemplate, [](HWND acd) {
        TestDriver::OnDialog(kTitleTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_TITLE_EDIT, "Casablanca");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(acd, Qt::Key_I, Qt::AltModifier);
        TestDriver::OnDialog(kYearTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_YEAR_EDIT, "1942");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(acd, Qt::Key_Y, Qt::AltModifier);
        TestDriver::PressKey(acd, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);

    std::vector<std::string> lines;
    TestDriver::OnDialog(kReviewTemplate, [&](HWND box) {
        for (int i = 0; i < ListGetCount(box, IDC_REVIEW_LIST); ++i)
            lines.push_back(ListGetText(box, IDC_REVIEW_LIST, i));
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_V, Qt::ControlModifier);
    // The title column shows the whole 40-character field: the 10 letters of Casablanca and 30
    // blanks.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"\tAdd\tCasablanca" + std::string(30, ' ') + "\t[1942]"}));

    std::vector<std::string> counters;
    TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_UPD_OLD_FILE), (folder_ / "lumidata.dat").string());
        EXPECT_EQ(GetDlgItemText(box, IDC_UPD_NEW_FILE), (folder_ / "lumidata.dat").string());
        EXPECT_EQ(GetDlgItemText(box, IDC_UPD_OLD_RECORDS), "2");
        EXPECT_EQ(GetDlgItemText(box, IDC_UPD_TRANSACTIONS), "1");
        TestDriver::PressKey(box, Qt::Key_Return);
        // Read after Return, while the dialog still exists. The first two counters run down as
        // input is used up, 2 to 0 and 1 to 0, while the third runs up to 2 + 1 = 3.
        for (int id : {IDC_UPD_OLD_RECORDS, IDC_UPD_TRANSACTIONS, IDC_UPD_NEW_RECORDS})
            counters.push_back(GetDlgItemText(box, id));
    });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(counters, (std::vector<std::string>{"0", "0", "3"}));

    CatalogRecord added = MakeRecord("Casablanca", "1942");
    // The 9 bytes are eight digits and the terminating zero. The date is that of the clock set in
    // StartWith.
    std::memcpy(added.entryDate, "20261222", 9);
    EXPECT_EQ(ReadFile("lumidata.dat"), RecordBytes(MakeRecord("Alien", "1979")) +
                                            RecordBytes(added) +
                                            RecordBytes(MakeRecord("Vertigo", "1958")));
    // The replaced catalog survives as the backup, and the work file is gone because it has become
    // the catalog.
    EXPECT_EQ(ReadFile("lumidata.bak"), old_);
    EXPECT_FALSE(Exists("lumidata.new"));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "3");
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    // The view shows the new catalog from its first record.
    EXPECT_EQ(TestSession().TheView.vertPos, 0);
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 3);
    // Title fields are padded with blanks to a fixed width, so the comparison takes exactly 10
    // characters. Casablanca sorts between Alien and Vertigo, hence index 1.
    EXPECT_EQ(std::string(TestSession().TheRecordWindow.buffer[1].title, 10), "Casablanca");
    EXPECT_TRUE(MessageTexts().empty());
}

// With an empty list the pass stops before it touches a file: the user gets an information box,
// and neither a rewritten catalog nor a backup appears.
TEST_F(UpdateTest, NothingToProcess) {
    StartWith({MakeRecord("Alien", "1979")});
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, WM_COMMAND, IDM_UPDATE, 0);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "No transactions to process");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Update()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONASTERISK);
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
    EXPECT_FALSE(Exists("lumidata.bak"));
}

// One command, one message: the box counts the catalog without a word, and
// the pass says once why it leaves the catalog alone.
TEST_F(UpdateTest, InvalidCatalogKeepsEverything) {
    const std::string path = (folder_ / "lumidata.dat").string();
    struct Case {
        const char* name;
        bool folder;
        std::vector<std::string> atStart;
        std::string atUpdate;
    } cases[] = {
        {"fragment",
         false,
         {"LUMIDATA.DAT is not a valid Lumitape data file",
          "Found fractional record\nFile cannot be valid Lumitape data file"},
         path + " is not a valid Lumitape data file and is left as it is.\nThe transactions are "
                "still pending."},
        {"folder",
         true,
         {path + " is a folder, not a Lumitape data file."},
         path + " is a folder, not a Lumitape data file.\nNothing was written; the transactions "
                "are still pending."},
    };
    // Each case starts and stops the program itself, since the messages shown at the start are
    // part of what is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder)
            std::filesystem::create_directory(folder_ / "lumidata.dat");
        else
            WriteFile("lumidata.dat", std::string(385, 'x'));
        // Cleared twice in each round: here to drop the previous case's messages, and again after
        // the start so that the update's single message can be compared alone. The 385 bytes
        // written above are one record of 384 and one byte over, which makes the fragment.
        TestDriver::ClearMessageBoxes();
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(MessageTexts(), c.atStart);
        TestDriver::ClearMessageBoxes();
        Queue('A', MakeRecord("Alien", "1979"));
        TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
        SendMessage(window_, WM_COMMAND, IDM_UPDATE, 0);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.atUpdate});
        EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
        EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
        // A folder has no content to read back, so the bytes are compared for the fragment alone.
        if (!c.folder) {
            EXPECT_EQ(ReadFile("lumidata.dat"), std::string(385, 'x'));
        }
        EXPECT_FALSE(Exists("lumidata.bak"));
        // The refused pass left the node in the list, so the test has to release it before the
        // next start.
        FreeTransactions(TestSession().PendingTransactions);
        Stop();
        // remove_all because the name may be a file or a folder, and the next case needs it free.
        std::filesystem::remove_all(folder_ / "lumidata.dat");
    }
}

// Withdrawing works by line, not by title. An edit is a delete and an add of the same title, and
// choosing just the add leaves the delete pending.
TEST_F(UpdateTest, ReviewWithdrawsTheChosenLines) {
    StartWith({MakeRecord("Heat", "1995")});
    CatalogRecord edited = MakeRecord("Heat", "1995");
    StoreLeft(edited.comment1, "edited");
    Queue('A', edited);
    Queue('D', MakeRecord("Heat", "1995"));
    Queue('A', MakeRecord("Alien", "1979"));
    Queue('A', MakeRecord("Zardoz", "1974"));
    std::vector<std::string> words;
    // One answer for each click on OK below, in that order. No returns to the dialog with the
    // choice kept, so the second click asks again about the same lines.
    TestDriver::AnswerMessageBoxes({IDNO, IDYES});
    TestDriver::OnDialog(kReviewTemplate, [&](HWND box) {
        // Eight characters are enough to tell the lines apart: a tab, Add, a tab and three letters
        // of the title, or a tab, Delete and a tab. They show the list sorted by title with Heat's
        // delete before its add, although the add was queued first.
        for (int i = 0; i < ListGetCount(box, IDC_REVIEW_LIST); ++i)
            words.push_back(ListGetText(box, IDC_REVIEW_LIST, i).substr(0, 8));
        TestDriver::ChooseListLine(box, IDC_REVIEW_LIST, 0);
        TestDriver::ChooseListLine(box, IDC_REVIEW_LIST, 2);
        TestDriver::Click(box, IDOK);  // No: stays open
        TestDriver::Click(box, IDOK);  // Yes
    });
    SendMessage(window_, WM_COMMAND, IDM_REVIEW, 0);
    EXPECT_EQ(words,
              (std::vector<std::string>{"\tAdd\tAli", "\tDelete\t", "\tAdd\tHea", "\tAdd\tZar"}));
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 2u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "Remove selected transactions from list?");
    std::vector<std::string> left;
    // The code letter and five characters of the title make one word for each node. Heat has four
    // letters, so its fifth character is a blank of the padding.
    for (TransactionNode* n = TestSession().PendingTransactions; n; n = n->next)
        left.push_back(std::string(1, n->code) + std::string(n->record.title, 5));
    EXPECT_EQ(left, (std::vector<std::string>{"DHeat ", "AZardo"}));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "2");
}

// Cancel at the question must count as No for the list: the chosen line stays pending.
TEST_F(UpdateTest, ReviewCancelOfTheQuestionRemovesNothing) {
    StartWith({});
    Queue('A', MakeRecord("Alien", "1979"));
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    TestDriver::OnDialog(kReviewTemplate, [](HWND box) {
        TestDriver::ChooseListLine(box, IDC_REVIEW_LIST, 0);
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_REVIEW, 0);
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
}

// Closing the window must not lose pending work. Cancel keeps the window and the list, and Yes
// goes through the update dialog before the window is destroyed.
TEST_F(UpdateTest, ClosingTheWindowAsksLikeExit) {
    StartWith({MakeRecord("Alien", "1979")});
    Queue('A', MakeRecord("Heat", "1995"));
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    SendMessage(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window_));
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0],
              "Unprocessed Transactions Pending\nProcess before exiting program?");

    // Yes runs the update; it completes, so the program ends.
    TestDriver::AnswerMessageBoxes({IDYES});
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window_));
    // Two records of 384 bytes. Heat sorts after Alien, so its title starts at byte 384, the first
    // byte of the second record.
    EXPECT_EQ(ReadFile("lumidata.dat").size(), 2 * 384u);
    EXPECT_EQ(ReadFile("lumidata.dat").substr(384, 4), "Heat");
}

// The answer Yes permits the exit only if the update completes. When it fails, the window, the
// transactions and the catalog must all be as before, or the edits would be lost with the program.
TEST_F(UpdateTest, ExitStaysOpenWhenTheUpdateFails) {
    StartWith({MakeRecord("Alien", "1979")});
    Queue('A', MakeRecord("Heat", "1995"));
    // The update cannot create its work file.
    std::filesystem::create_directory(folder_ / "lumidata.new");
    // A folder that is not empty cannot be removed by a plain unlink or rmdir, so a cleanup of old
    // work files does not clear the way for the new one.
    std::filesystem::create_directory(folder_ / "lumidata.new" / "x");
    TestDriver::AnswerMessageBoxes({IDYES});
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
    // The first message is the question about pending transactions, the second the reason the
    // update failed.
    ASSERT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(MessageTexts()[1], "Could not create the new catalog " +
                                     (folder_ / "lumidata.new").string() +
                                     ":\nIs a directory.\nThe catalog is unchanged; the "
                                     "transactions are still pending.");
}

// The request for another catalog waits in PendingCatalog until the message handles it. The same
// request is answered twice here, first with Cancel and then with No.
TEST_F(UpdateTest, FileChangeWithPendingEditsAsksFirst) {
    StartWith({MakeRecord("Alien", "1979")});
    WriteFile("other.dat",
              RecordBytes(MakeRecord("Heat", "1995")) + RecordBytes(MakeRecord("Ran", "1985")));
    Queue('A', MakeRecord("Vertigo", "1958"));
    TestSession().PendingCatalog.SetPath((folder_ / "other.dat").string());

    // Cancel: nothing changes.
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    SendMessage(window_, UM_FILECHANGE, 0, 0);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "Save current changes : " + (folder_ / "lumidata.dat").string());
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "File Change Requested");
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    // After Cancel the requested path is still there, which is why the second message below needs
    // no new SetPath.
    EXPECT_FALSE(TestSession().PendingCatalog.Empty());

    // No: the edits are dropped and the other catalog is shown.
    TestDriver::AnswerMessageBoxes({IDNO});
    SendMessage(window_, UM_FILECHANGE, 0, 0);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / "other.dat").string());
    // No drops the edits without writing them: the list is empty, and the old catalog still has
    // the bytes it started with.
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 2);
    EXPECT_TRUE(TestSession().PendingCatalog.Empty());
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
}

// Yes to saving is not enough to switch. If the update dialog is then cancelled, the edits are
// still unsaved, so the program must stay on the catalog they belong to, and they must not end up
// in the other file.
TEST_F(UpdateTest, FileChangeKeepsTheCatalogWhenItsUpdateDoesNotRun) {
    StartWith({MakeRecord("Alien", "1979")});
    WriteFile("other.dat", "");
    Queue('A', MakeRecord("Vertigo", "1958"));
    TestSession().PendingCatalog.SetPath((folder_ / "other.dat").string());
    TestDriver::AnswerMessageBoxes({IDYES});
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDCANCEL); });
    SendMessage(window_, UM_FILECHANGE, 0, 0);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    EXPECT_EQ(ReadFile("other.dat"), "");
}

// Yes applies the edits to the old catalog, then the new one is shown;
// its fault is told once, though the pass asked for a reload of its own.
TEST_F(UpdateTest, FileChangeAfterTheUpdateShowsTheNewCatalogOnce) {
    StartWith({MakeRecord("Alien", "1979")});
    WriteFile("broken.dat", std::string(385, 'x'));
    Queue('A', MakeRecord("Vertigo", "1958"));
    TestSession().PendingCatalog.SetPath((folder_ / "broken.dat").string());
    TestDriver::AnswerMessageBoxes({IDYES});
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, UM_FILECHANGE, 0, 0);
    // Gives the reload posted by the pass its chance to run after the switch. A second report of
    // the broken catalog would appear here.
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(ReadFile("lumidata.dat"), RecordBytes(MakeRecord("Alien", "1979")) +
                                            RecordBytes(MakeRecord("Vertigo", "1958")));
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / "broken.dat").string());
    // The whole list is compared, not just its first entry, so a repeated message fails the test.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "Save current changes : " + (folder_ / "lumidata.dat").string(),
                  "Found fractional record\nFile cannot be valid Lumitape data file"}));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 0);
    EXPECT_TRUE(TestSession().PendingCatalog.Empty());
}

// The catalog deleted while the program runs is an empty one: Update and
// Save As write the additions instead of keeping them from being saved.
TEST_F(UpdateTest, CatalogDeletedWhileRunningTakesTheAdditions) {
    for (bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "Update");
        StartWith({MakeRecord("Alien", "1979")});
        // Removed after the start, so the program has already loaded Alien. The result must still
        // hold Heat alone: records seen earlier are not written back.
        std::filesystem::remove(folder_ / "lumidata.dat");
        TestDriver::ClearMessageBoxes();
        Queue('A', MakeRecord("Heat", "1995"));
        std::string oldRecords, newFile;
        if (saveAs)
            TestDriver::OnDialog(kSaveAsTemplate, [](HWND box) {
                TestDriver::Type(box, IDC_FILE_NAME, "copy");
                TestDriver::PressKey(box, Qt::Key_Return);
            });
        // For Save As this box follows the name box, so both handlers are in place before the one
        // key press that leads through them.
        TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
            oldRecords = GetDlgItemText(box, IDC_UPD_OLD_RECORDS);
            newFile = GetDlgItemText(box, IDC_UPD_NEW_FILE);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        if (saveAs)
            TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
        else
            TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
        const std::string written = saveAs ? "copy.dat" : "lumidata.dat";
        // The dialog counts the file as it is now, not the one record read at the start.
        EXPECT_EQ(oldRecords, "0");
        EXPECT_EQ(newFile, (folder_ / written).string());
        EXPECT_EQ(ReadFile(written), RecordBytes(MakeRecord("Heat", "1995")));
        // Update creates the catalog anew. Save As writes the copy and does not bring back the
        // missing one, and with nothing to replace there is no backup in either case.
        EXPECT_EQ(Exists("lumidata.dat"), !saveAs);
        EXPECT_FALSE(Exists("lumidata.bak"));
        EXPECT_EQ(TestSession().PendingTransactions, nullptr);
        EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
        // Only the catalog that stays missing after Save As is reported,
        // once, though the view and the record count both look for it.
        std::vector<std::string> told;
        if (saveAs) told.assign(1, "Could not open file");
        EXPECT_EQ(MessageTexts(), told);
        Stop();
        // Takes away the file this round wrote, so the Save As round starts without results of the
        // Update round.
        std::filesystem::remove(folder_ / written);
    }
}

// Whatever the pass wrote, the view then shows the catalog as it is now
// from its first record, and no record of the window loaded before.
TEST_F(UpdateTest, AfterThePassTheViewShowsTheCatalogAsItIsNow) {
    struct Case {
        bool saveAs;
        bool deleted;
        std::vector<std::string> shown;
        std::string records;
    } cases[] = {
        {false, false, {"Alien", "Heat"}, "4"},
        {true, false, {"Alien", "Vertigo"}, "3"},
        {false, true, {"Heat"}, "1"},
        {true, true, {}, "0"},
    };
    // Save As leaves the program on its own catalog, so the view and the count belong to that file
    // and not to the copy: 3 records with Vertigo second, where Update gives 4 with Heat second.
    // If the file was deleted, Update leaves Heat alone and Save As leaves nothing to show.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saveAs ? "Save As" : "Update") + (c.deleted ? ", deleted" : ""));
        StartWith({MakeRecord("Alien", "1979"), MakeRecord("Vertigo", "1958"),
                   MakeRecord("Zardoz", "1974")});
        // A record takes 8 lines, so 16 lines show exactly two of them, which is why two titles at
        // most are expected.
        TestDriver::SetClientSize(window_, 700, 16 * TestSession().TheView.lineHeight);
        // Moves the view off its start, so that ending at position 0 proves the pass reset it. The
        // paint then fills the window with records of the old file.
        TestDriver::PressKey(window_, Qt::Key_Down);
        TestDriver::Paint(window_);
        if (c.deleted) std::filesystem::remove(folder_ / "lumidata.dat");
        TestDriver::ClearMessageBoxes();
        Queue('A', MakeRecord("Heat", "1995"));
        if (c.saveAs)
            TestDriver::OnDialog(kSaveAsTemplate, [](HWND box) {
                TestDriver::Type(box, IDC_FILE_NAME, "copy");
                TestDriver::PressKey(box, Qt::Key_Return);
            });
        // Collects titles from the texts as painted. A title stands on the first line of its
        // 8-line record, after 8 other characters and before the bracket of the year. With the
        // bracket found at 13, for example, 13 - 8 = 5 characters are taken, the length of Alien.
        auto titlesShown = [this] {
            std::vector<std::string> titles;
            for (const auto& t : TestDriver::Paint(window_)) {
                auto bracket = t.text.find(" [");
                if (t.y % (8 * TestSession().TheView.lineHeight) == 0 &&
                    bracket != std::string::npos)
                    titles.push_back(t.text.substr(8, bracket - 8));
            }
            return titles;
        };
        // A value no paint can give. Should the handler never run, the comparison with an empty
        // list fails instead of passing by default.
        std::vector<std::string> beforeReload{"not painted"};
        TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
            TestDriver::Click(box, IDOK);
            // The reload the pass posted is still queued: nothing of the
            // file the view held may be painted meanwhile.
            beforeReload = titlesShown();
        });
        if (c.saveAs)
            TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
        else
            TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
        EXPECT_EQ(beforeReload, std::vector<std::string>{});
        EXPECT_EQ(titlesShown(), c.shown);
        EXPECT_EQ(TestSession().TheView.vertPos, 0);
        // The count must come from the same file as the view. For Save As without deletion that is
        // 3, although the copy holds 4.
        EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), c.records);
        std::vector<std::string> told;
        if (c.saveAs && c.deleted) told.assign(1, "Could not open file");
        EXPECT_EQ(MessageTexts(), told);
        Stop();
        for (const char* name : {"lumidata.dat", "lumidata.bak", "copy.dat"})
            std::filesystem::remove(folder_ / name);
    }
}

// A catalog that exists but cannot be opened is not treated like a missing one, which would count
// as empty and be replaced by the additions alone.
TEST_F(UpdateTest, UnreadableCatalogKeepsEverything) {
    StartWith({MakeRecord("Alien", "1979")});
    Queue('A', MakeRecord("Heat", "1995"));
    // Passes calls on to the real file system until the chosen one. The fault is armed inside the
    // handler, after the dialog has opened, so the first call counted is one the pass makes.
    FaultyFileSystem faulty(PosixFileSystem());
    TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
        // The pass cannot open the catalog that is there.
        faulty.FailAt(1, EACCES);
        SetProgramFileSystem(&faulty);
        TestDriver::PressKey(box, Qt::Key_Return);
        // Taken out again as soon as the key press returns, because the pass is over by then and
        // the object lives only in this test.
        SetProgramFileSystem(nullptr);
    });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Could not read the catalog " +
                                        (folder_ / "lumidata.dat").string() +
                                        ":\nPermission denied.\nIt is left as it is; "
                                        "the transactions are still pending."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Update()");
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
    EXPECT_FALSE(Exists("lumidata.bak"));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
}

// On a full disk the update names the file it could not write and the
// reason, and says the transactions wait.
TEST_F(UpdateTest, FullDiskNamesTheFileAndKeepsTheTransactions) {
    struct FullDisk : FileSystemWrapper {
        FullDisk() : FileSystemWrapper(PosixFileSystem()) {}
        // Errors are returned as the error number itself. Opening still works, so the pass gets as
        // far as creating its work file and fails on writing it, which gives another message than
        // a failed create.
        int Write(int, const void*, std::size_t) override { return ENOSPC; }
    } full;
    StartWith({MakeRecord("Alien", "1979")});
    Queue('A', MakeRecord("Heat", "1995"));
    TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
        SetProgramFileSystem(&full);
        TestDriver::PressKey(box, Qt::Key_Return);
        SetProgramFileSystem(nullptr);
    });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "Could not write the new catalog " + (folder_ / "lumidata.new").string() +
                  ":\nNo space left on device.\nThe catalog is unchanged; the "
                  "transactions are still pending."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Update()");
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
    // The half-made work file is removed after the failure, so it does not take up space on the
    // full disk.
    EXPECT_FALSE(Exists("lumidata.new"));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
}

// An update or Save As whose result would hold more than 32767 records
// writes nothing, says so, and keeps the transactions.
TEST_F(UpdateTest, FullCatalogTakesNoMoreRecords) {
    // The largest catalog allowed, 32767 records, so a single added title is one too many. It is
    // written directly because StartWith builds catalogs from a short list of records.
    const std::string full = FilmCatalog(32767);
    WriteFile("lumidata.dat", full);
    ASSERT_NE(Start(), nullptr);
    TestDriver::ClearMessageBoxes();
    Queue('A', MakeRecord("Zardoz", "1974"));
    // Both rounds use the one program run and the one transaction queued above. The second round
    // therefore also proves that the first refusal kept the transaction usable.
    for (bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "Update");
        TestDriver::ClearMessageBoxes();
        if (saveAs)
            TestDriver::OnDialog(kSaveAsTemplate, [](HWND box) {
                TestDriver::Type(box, IDC_FILE_NAME, "copy");
                TestDriver::PressKey(box, Qt::Key_Return);
            });
        TestDriver::OnDialog(kUpdateTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        if (saveAs)
            TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
        else
            TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
        const std::string result = (folder_ / (saveAs ? "copy.dat" : "lumidata.dat")).string();
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
                  result +
                      " would hold 32768 records, more than the 32767 a catalog can hold.\n"
                      "Nothing was written; the transactions are still pending. Withdraw "
                      "additions with Review or delete some titles, then update again.");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Update()");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        // Compared inside EXPECT_TRUE because the content is about 12 MB, and EXPECT_EQ would
        // print both sides on a failure.
        EXPECT_TRUE(ReadFile("lumidata.dat") == full);
        EXPECT_FALSE(Exists("lumidata.bak"));
        EXPECT_FALSE(Exists("lumidata.new"));
        // The name chosen for Save As exists, empty, as the box made it.
        if (saveAs) {
            EXPECT_EQ(ReadFile("copy.dat"), "");
        }
        // Must hold before the next line follows the head of the list, so it is an ASSERT.
        ASSERT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
        EXPECT_EQ(std::string(TestSession().PendingTransactions->record.title, 6), "Zardoz");
        EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
        EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "32767");
    }
}

// The new catalog took the catalog's name but the folder could not be
// flushed: the user is told, with the file and the system's reason, and the
// pass counts as done.
TEST_F(UpdateTest, ACatalogInPlaceButNotConfirmedEndsThePass) {
    StartWith({MakeRecord("Alien", "1979")});
    Queue('A', MakeRecord("Heat", "1995"));
    const std::string catalog = (folder_ / "lumidata.dat").string();
    UnconfirmedRename faulty(catalog);
    TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
        SetProgramFileSystem(&faulty);
        TestDriver::PressKey(box, Qt::Key_Return);
        SetProgramFileSystem(nullptr);
    });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(
        MessageTexts(),
        (std::vector<std::string>{"The catalog " + catalog +
                                  " has been updated, but the system could not confirm that it is "
                                  "safely on disk:\nInput/output error."}));
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Update()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
              static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(ReadFile("lumidata.dat"),
              RecordBytes(MakeRecord("Alien", "1979")) + RecordBytes(MakeRecord("Heat", "1995")));
    // The replacement did happen, so the backup is kept and the list is emptied. Transactions left
    // pending would be applied a second time by the next update.
    EXPECT_EQ(ReadFile("lumidata.bak"), old_);
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
}

// A catalog kept on another disk behind a link: Ctrl+U rewrites the file
// the link leads to, keeps the backup beside it, and the link stays.
TEST_F(UpdateTest, ACatalogBehindALinkStaysALink) {
    std::filesystem::create_directory(folder_ / "disk");
    const std::string old = RecordBytes(MakeRecord("Alien", "1979"));
    WriteFile("disk/films.dat", old);
    // The target is relative to the folder of the link, and read_symlink gives back this exact
    // text, so the check below would also notice a link that had been made anew with another path.
    std::filesystem::create_symlink("disk/films.dat", folder_ / "lumidata.dat");
    ASSERT_NE(Start(), nullptr);
    Queue('A', MakeRecord("Heat", "1995"));
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_TRUE(MessageTexts().empty());
    ASSERT_TRUE(std::filesystem::is_symlink(folder_ / "lumidata.dat"));
    EXPECT_EQ(std::filesystem::read_symlink(folder_ / "lumidata.dat"), "disk/films.dat");
    EXPECT_EQ(ReadFile("disk/films.dat"), old + RecordBytes(MakeRecord("Heat", "1995")));
    // The backup and the work file take their names and their folder from the file behind the
    // link. Keeping them on that disk lets the new file be renamed into place, which does not work
    // across file systems.
    EXPECT_EQ(ReadFile("disk/films.bak"), old);
    EXPECT_FALSE(Exists("lumidata.bak"));
    EXPECT_FALSE(Exists("lumidata.new"));
    EXPECT_FALSE(Exists("disk/films.new"));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    // The program still knows the catalog by the link's name, not by the path it resolves to.
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
}

// Setting the counters at every step of the pass would cost more than the
// pass: they follow the clock instead, read at every 64th of the 403 steps
// shown, and end on their exact values.
TEST_F(UpdateTest, CountersFollowTheClockAndEndExact) {
    WriteFile("lumidata.dat", FilmCatalog(400));
    ASSERT_NE(Start(), nullptr);
    struct Case {
        // How far the clock moves on at each reading. At 0 time stands still and no counter is set
        // during the pass.
        std::int64_t msPerReading;
        std::size_t shown;  // with the counts on opening and at the end
        const char* added;
        const char* deleted;
    };
    // With 40 ms a reading, each multiple of 64 up to 384 shows a value: 6, and with the first and
    // last 8. The second round works on the result of the first, which has 400 + 1 - 1 = 400
    // records, so it needs a title not yet added and a film not yet deleted.
    for (Case c : {Case{0, 2, "Zulu", "Film 00010"}, Case{40, 8, "Zulu Dawn", "Film 00020"}}) {
        SCOPED_TRACE(c.msPerReading);
        TestDriver::SetTicks(0, c.msPerReading);
        Queue('A', MakeRecord(c.added, "1964"));
        Queue('D', MakeRecord(c.deleted, "2000"));
        std::vector<std::string> final;
        TestDriver::OnDialog(kUpdateTemplate, [&](HWND box) {
            TestDriver::PressKey(box, Qt::Key_Return);
            for (int id : {IDC_UPD_OLD_RECORDS, IDC_UPD_TRANSACTIONS, IDC_UPD_NEW_RECORDS})
                final.push_back(GetDlgItemText(box, id));
        });
        // The driver's log of shown texts runs on over both rounds, so its length before the
        // update marks where this round's part begins.
        std::size_t before = TestDriver::TextsShown(kUpdateTemplate, IDC_UPD_OLD_RECORDS).size();
        TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
        TestDriver::DrainPostedMessages();
        EXPECT_EQ(final, (std::vector<std::string>{"0", "0", "400"}));
        const std::vector<std::string>& all =
            TestDriver::TextsShown(kUpdateTemplate, IDC_UPD_OLD_RECORDS);
        std::vector<std::string> shown(all.begin() + static_cast<long>(before), all.end());
        // Checked first because front and back need at least one element.
        ASSERT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown.front(), "400");
        EXPECT_EQ(shown.back(), "0");
        // The counter of old records must fall with each text. An equal neighbour would mean a
        // value was set again for nothing.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(std::stoi(shown[i - 1]), std::stoi(shown[i]));
    }
}

// The view goes from the old catalog to the new one in one paint, with no
// empty view painted between them.
TEST_F(UpdateTest, AfterThePassTheViewIsPaintedOnce) {
    // More records than the view shows, before and after: the scroll bar
    // stays, and so does the view's width.
    StartWith(
        {MakeRecord("Alien", "1979"), MakeRecord("Vertigo", "1958"), MakeRecord("Zardoz", "1974")});
    TestDriver::SetClientSize(window_, 700, 16 * TestSession().TheView.lineHeight);
    QWidget* main = window_->widget.data();
    // The window's first paints must be over before the log starts. Events are processed again
    // after draining, because a posted message can itself ask for a paint.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QApplication::processEvents();
    TestDriver::DrainPostedMessages();
    QApplication::processEvents();
    Queue('A', MakeRecord("Heat", "1995"));
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    // Starts recording here, so the log holds the paints caused by the update and nothing earlier.
    PaintLog paints;
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    QApplication::processEvents();
    // One rectangle covering the whole client area: a second entry would be an extra paint, and a
    // smaller one would leave part of the old view standing.
    EXPECT_EQ(paints.rects, std::vector<QRect>{QRect(0, 0, TestSession().TheView.clientWidth,
                                                     16 * TestSession().TheView.lineHeight)});
    std::vector<std::string> titles;
    for (const auto& t : TestDriver::Paint(window_)) {
        auto bracket = t.text.find(" [");
        if (t.y % (8 * TestSession().TheView.lineHeight) == 0 && bracket != std::string::npos)
            titles.push_back(t.text.substr(8, bracket - 8));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Alien", "Heat"}));
    // What is on the screen is what a whole paint of the new catalog draws.
    auto onScreen = [main] { return main->screen()->grabWindow(main->winId()).toImage(); };
    QImage shown = onScreen();
    // Forces a full repaint at once. If the single paint had left remains of the old catalog, the
    // picture after it would differ from the one grabbed before.
    InvalidateRect(window_, nullptr, true);
    UpdateWindow(window_);
    EXPECT_EQ(onScreen(), shown);
}

// The backup an update replaces is as large as the catalog, and freeing it
// would hold up the new view: it is moved aside and removed once the new
// view has been painted, and one a crash left is removed at the next start.
TEST_F(UpdateTest, TheOlderBackupIsFreedOnceTheNewViewIsPainted) {
    // Placed before the start, so the update finds a backup it has to replace.
    WriteFile("lumidata.bak", "older backup");
    const std::string retired =
        std::filesystem::path(RetiredBackupName("lumidata.bak")).filename().string();
    StartWith({MakeRecord("Alien", "1979")});
    QWidget* main = window_->widget.data();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QApplication::processEvents();
    TestDriver::DrainPostedMessages();
    Queue('A', MakeRecord("Heat", "1995"));
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });

    // Whether the older backup was still there at each paint of the view.
    struct AtPaint : QObject {
        std::function<bool()> there;
        std::vector<bool> seen;
        // Installed on the application, so it sees events of other objects too and picks out
        // paints of the client area. It runs before the widget paints, and returning false lets
        // the paint go ahead.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && dynamic_cast<ClientArea*>(watched))
                seen.push_back(there());
            return false;
        }
    } atPaint;
    atPaint.there = [&] { return Exists(retired); };
    qApp->installEventFilter(&atPaint);
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    // Right after the key press three generations exist side by side: the new catalog, the one it
    // replaced as the backup, and the older backup under its retired name.
    EXPECT_EQ(ReadFile(retired), "older backup");
    EXPECT_EQ(ReadFile("lumidata.bak"), old_);
    // The removal waits for a paint, which may take several turns of the event loop. The limit of
    // 20 turns makes the test fail instead of hang if it never comes.
    for (int i = 0; i < 20 && Exists(retired); ++i) {
        TestDriver::DrainPostedMessages();
        QApplication::processEvents();
    }
    qApp->removeEventFilter(&atPaint);
    ASSERT_FALSE(atPaint.seen.empty());
    // The first paint must still find the file. Otherwise the removal came before the new view and
    // held it up.
    EXPECT_TRUE(atPaint.seen.front());
    EXPECT_FALSE(Exists(retired));
    EXPECT_EQ(ReadFile("lumidata.bak"), old_);
    EXPECT_EQ(ReadFile("lumidata.dat"),
              RecordBytes(MakeRecord("Alien", "1979")) + RecordBytes(MakeRecord("Heat", "1995")));
    // The session has forgotten the name, so no later removal is tried for it.
    EXPECT_EQ(TestSession().RetiredBackup[0], '\0');
}

TEST_F(UpdateTest, AnOlderBackupLeftByAnEndedRunGoesAtTheNextStart) {
    // Yields the number of a process that has certainly ended. _exit keeps the child from running
    // the exit handlers it inherited from the test program, and waitpid reaps it, so the number no
    // longer belongs to a process.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string left = "lumiold" + std::to_string(child) + ".bak";
    // The name this process uses for its own retired backup. Its owner is still running, so the
    // cleanup has to pass it over.
    const std::string mine =
        std::filesystem::path(RetiredBackupName("lumidata.bak")).filename().string();
    WriteFile(left, "left by a crash");
    WriteFile(mine, "this run's");
    // Like the others but without a process number, so it does not match the pattern and may be a
    // file of the user's.
    WriteFile("lumiold.bak", "not a work file");
    StartWith({MakeRecord("Alien", "1979")});
    // Once the window is first painted.
    QApplication::processEvents();
    TestDriver::DrainPostedMessages();
    EXPECT_FALSE(Exists(left));
    EXPECT_TRUE(Exists(mine));
    EXPECT_TRUE(Exists("lumiold.bak"));
}
