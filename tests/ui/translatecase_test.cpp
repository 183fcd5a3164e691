/*
 * Drives the dialog that translates the case of titles and names, then checks the catalog file
 * byte for byte. Each test writes lumidata.dat, starts the main window on it and queues a script
 * of clicks for the dialog; the checks follow once the box has closed. The failure tests either
 * spoil the file itself or put another file system under the program for the click on OK alone.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "files/translatecase_dlg.h"
#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_translatecase.h"
#include "resources/ids_update.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"
#include "uitest.h"

namespace {

// One name fills both actors and the director, so a single expected name checks all three fields.
CatalogRecord Film(const std::string& title, const std::string& name, const std::string& cassette,
                   const std::string& note = "") {
    return MakeRecord(
        title, "1990",
        {.actor1 = name, .actor2 = name, .director = name, .cassette = cassette, .comment1 = note});
}

class TranslateCaseTest : public UiTest {
protected:
    // The base class must run first, since it fills folder_.
    void SetUp() override {
        UiTest::SetUp();
        setenv("TMP", folder_.c_str(), 1);
    }
    // A faulty file system is a local of its test and gone by now, so the program must let go of
    // it before the base class closes the window.
    void TearDown() override {
        SetProgramFileSystem(nullptr);
        unsetenv("TMP");
        UiTest::TearDown();
    }
    // Keeps the written bytes in old_ for later comparison. A failed ASSERT leaves only this
    // helper: the test itself would run on.
    void StartWith(std::initializer_list<CatalogRecord> records) {
        old_.clear();
        for (const CatalogRecord& r : records) old_ += RecordBytes(r);
        WriteFile("lumidata.dat", old_);
        ASSERT_NE(Start(), nullptr);
    }
    // The script is queued first because DialogBox returns only once the box has ended. The result
    // is 1 after a translation and 0 after Cancel.
    int RunDialog(TestDriver::Script script) {
        TestDriver::OnDialog(kTranslateCaseTemplate, std::move(script));
        return DialogBox(kTranslateCaseTemplate, window_, TRANSLATECASEDLG,
                         SessionParam(TestSession()));
    }
    std::string Shown(int i) const {
        return Trimmed(FieldText(TestSession().TheRecordWindow.buffer[i].title));
    }
    std::string old_;
};

// Walks the ids from IDC_TC_NAMES_KEEP to IDC_TC_TITLES_UPPER, so the choices must keep
// consecutive ids. The result rises by id, with the names' choice before the titles'.
std::vector<int> Checked(HWND box) {
    std::vector<int> ids;
    for (int id = IDC_TC_NAMES_KEEP; id <= IDC_TC_TITLES_UPPER; ++id)
        if (IsDlgButtonChecked(box, id) == BST_CHECKED) ids.push_back(id);
    return ids;
}

// Between them the samples hold plain capitals, a Mc name, Roman numerals, lower case and an
// apostrophe. The cassettes 30, 7 and 12 give a sorted view an order other than the file's.
const CatalogRecord kAlien = Film("ALIEN", "WEAVER,SIGOURNEY", "30");
const CatalogRecord kFox = Film("RETURN OF THE FOX II", "MCKAY,ANN", "7");
const CatalogRecord kTower = Film("the last tower iv: the end", "o'hara,dan", "12");

}  // namespace

TEST_F(TranslateCaseTest, F8TranslatesTitlesAndNamesAndShowsTheNewCatalog) {
    StartWith({kAlien, kFox, kTower});
    // The point lies one pixel into the ninth text line from the top, where record 1, the second
    // one, is drawn.
    SendMessage(window_, WM_LBUTTONDOWN, 0,
                MAKELPARAM(2, 8 * TestSession().TheView.lineHeight + 1));
    ASSERT_EQ(TestSession().TheView.recordSelected, 1);

    std::vector<std::vector<int>> states;
    std::string counter;
    TestDriver::OnDialog(kTranslateCaseTemplate, [&](HWND box) {
        states.push_back(Checked(box));
        // Upper and then normal for the titles: the later click must win within its group, and the
        // names' click must leave the titles' choice alone.
        TestDriver::Click(box, IDC_TC_TITLES_UPPER);
        TestDriver::Click(box, IDC_TC_TITLES_NORMAL);
        TestDriver::Click(box, IDC_TC_NAMES_UPPER);
        states.push_back(Checked(box));
        TestDriver::Click(box, IDOK);
        counter = GetDlgItemText(box, IDC_TC_COUNT);
    });
    TestDriver::PressKey(window_, Qt::Key_F8);

    EXPECT_EQ(states, (std::vector<std::vector<int>>{{IDC_TC_NAMES_KEEP, IDC_TC_TITLES_KEEP},
                                                     {IDC_TC_NAMES_UPPER, IDC_TC_TITLES_NORMAL}}));
    EXPECT_EQ(counter, "3");
    // Titles become normal and names upper: "o'hara,dan" gives "O'HARA,DAN", while the numeral in
    // "iv:" comes out as IV rather than Iv.
    EXPECT_EQ(ReadFile("lumidata.dat"),
              RecordBytes(Film("Alien", "WEAVER,SIGOURNEY", "30")) +
                  RecordBytes(Film("Return Of The Fox II", "MCKAY,ANN", "7")) +
                  RecordBytes(Film("The Last Tower IV: The End", "O'HARA,DAN", "12")));
    EXPECT_EQ(ReadFile("lumidata.bak"), old_);
    EXPECT_FALSE(Exists("lumidata.new"));
    EXPECT_TRUE(MessageTexts().empty());
    // The view reads the rewritten file, and the selection made from the
    // old one is gone.
    EXPECT_EQ(Shown(1), "Return Of The Fox II");
    EXPECT_EQ(TestSession().TheView.recordSelected, 0);
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()), (folder_ / "lumidata.dat").string());
}

TEST_F(TranslateCaseTest, CancelLeavesEverything) {
    StartWith({kAlien, kFox});
    EXPECT_EQ(RunDialog([](HWND box) {
                  TestDriver::Click(box, IDC_TC_TITLES_UPPER);
                  TestDriver::Click(box, IDCANCEL);
              }),
              0);
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
    EXPECT_FALSE(Exists("lumidata.bak"));
    EXPECT_FALSE(Exists("lumidata.new"));
}

TEST_F(TranslateCaseTest, AFailureIsShownAndTheDialogStaysForAnotherTry) {
    StartWith({kAlien, kFox});
    // With the file away the first OK cannot open it. The script puts it back while the same
    // dialog is still open, so the second OK can succeed.
    std::filesystem::rename(folder_ / "lumidata.dat", folder_ / "away.dat");
    // Starts as true so that a script that never ran fails the test.
    bool endedAfterFailure = true;
    int result = RunDialog([&](HWND box) {
        TestDriver::Click(box, IDC_TC_NAMES_NORMAL);
        TestDriver::Click(box, IDOK);
        endedAfterFailure = box->ended;
        std::filesystem::rename(folder_ / "away.dat", folder_ / "lumidata.dat");
        TestDriver::Click(box, IDOK);
    });
    EXPECT_FALSE(endedAfterFailure);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "Could not open the catalog " + (folder_ / "lumidata.dat").string() +
                  ":\nNo such file or directory.\nThe catalog is unchanged.");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "TranslateCaseDlg()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
              static_cast<UINT>(MB_ICONEXCLAMATION));
    // Only names were chosen: the titles keep their capitals, and MCKAY becomes McKay, not Mckay.
    EXPECT_EQ(ReadFile("lumidata.dat"),
              RecordBytes(Film("ALIEN", "Weaver,Sigourney", "30")) +
                  RecordBytes(Film("RETURN OF THE FOX II", "McKay,Ann", "7")));
}

// A catalog that ends in part of a record is named as not valid, once.
TEST_F(TranslateCaseTest, ACatalogWithAFragmentIsNamedAsNotValid) {
    old_ = RecordBytes(kAlien);
    WriteFile("lumidata.dat", old_ + "xyz");
    ASSERT_NE(Start(), nullptr);
    // Drops whatever the start may have reported, so that the list below holds the dialog's
    // message alone.
    TestDriver::ClearMessageBoxes();
    RunDialog([&](HWND box) {
        TestDriver::Click(box, IDC_TC_TITLES_NORMAL);
        TestDriver::Click(box, IDOK);
        // Closes the box if the failed OK has left it open, so that DialogBox can return.
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{(folder_ / "lumidata.dat").string() +
                                        " is not a valid Lumitape data file: it ends in part of a "
                                        "record.\nThe catalog is unchanged."}));
    EXPECT_EQ(ReadFile("lumidata.dat"), old_ + "xyz");
}

TEST_F(TranslateCaseTest, AFailedRenameKeepsTheCatalogAndSaysWhy) {
    StartWith({kAlien, kFox});
    FaultyFileSystem faulty(PosixFileSystem());
    bool ended = true;
    RunDialog([&](HWND box) {
        // Open, remove a stale new file, create it, read, write, two closes
        // and a sync, an open of the new file to lock it and the backup's
        // four steps: the fourteenth call renames the new file over the
        // catalog.
        faulty.FailAt(14, EIO);
        // Installed only around OK, so that the count to fourteen begins with the translation's
        // own first call. A file call added to or dropped from the steps before the rename shifts
        // that number.
        SetProgramFileSystem(&faulty);
        TestDriver::Click(box, IDC_TC_TITLES_NORMAL);
        TestDriver::Click(box, IDOK);
        SetProgramFileSystem(nullptr);
        ended = box->ended;
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_FALSE(ended);
    // Exactly one failure shows that the count was reached and the error really given.
    EXPECT_EQ(faulty.Failures(), 1);
    std::string catalog = (folder_ / "lumidata.dat").string();
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Could not put the new catalog in place as " + catalog +
                                        ":\nInput/output error.\nThe catalog is unchanged."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "TranslateCaseDlg()");
    EXPECT_EQ(ReadFile("lumidata.dat"), old_);
    EXPECT_FALSE(Exists("lumidata.new"));
}

// The translated catalog took the catalog's name but the folder could not
// be flushed: the user is told why, and the translation stands.
TEST_F(TranslateCaseTest, ACatalogInPlaceButNotConfirmedIsShownAsTranslated) {
    StartWith({kAlien, kFox});
    const std::string catalog = (folder_ / "lumidata.dat").string();
    UnconfirmedRename faulty(catalog);
    // The result is 1 and no Cancel is needed: the new catalog is in place, so the dialog ends as
    // after a success, in spite of the warning.
    EXPECT_EQ(RunDialog([&](HWND box) {
                  SetProgramFileSystem(&faulty);
                  TestDriver::Click(box, IDC_TC_TITLES_NORMAL);
                  TestDriver::Click(box, IDOK);
                  SetProgramFileSystem(nullptr);
              }),
              1);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"The case of the catalog " + catalog +
                                        " has been translated, but the system could not confirm "
                                        "that it is safely on disk:\nInput/output error."}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "TranslateCaseDlg()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
              static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(ReadFile("lumidata.bak"), old_);
    EXPECT_EQ(Shown(0), "Alien");
}

// A sorted view was made from the old catalog: afterwards the catalog itself
// is shown, in its own order, and labels no longer take the old sort for
// the current one.
TEST_F(TranslateCaseTest, ASortedViewGivesWayToTheCatalog) {
    StartWith({kAlien, kFox, kTower});
    SendMessage(window_, WM_COMMAND, IDM_VIEW_CASSETTE, 0);
    ASSERT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_CASSETTE);
    // Cassettes sort by number: 7 comes before 12 and 30, where plain text order would put 12
    // first.
    ASSERT_EQ(Shown(0), "RETURN OF THE FOX II");
    EXPECT_EQ(RunDialog([](HWND box) {
                  TestDriver::Click(box, IDC_TC_TITLES_NORMAL);
                  TestDriver::Click(box, IDOK);
              }),
              1);
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_TITLE);
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_EQ(Shown(0) + "|" + Shown(1) + "|" + Shown(2),
              "Alien|Return Of The Fox II|The Last Tower IV: The End");
    EXPECT_EQ(TestSession().TheView.vertPos, 0);
}

// Two tapes of one title and year: a deletion queued before the translation
// still takes the tape it was made from at the next update.
TEST_F(TranslateCaseTest, PendingDeletionStillFindsItsRecord) {
    // The two differ only in cassette and comment, so title, year and names cannot tell which one
    // is meant.
    const CatalogRecord first = Film("HEAT", "PACINO,AL", "1", "first tape");
    const CatalogRecord second = Film("HEAT", "PACINO,AL", "2", "second tape");
    StartWith({first, second, kTower});
    auto* node = new TransactionNode;
    node->code = 'D';
    node->record = second;
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, node);

    // Titles and names both change, so the record as it was queued no longer equals any in the
    // file.
    EXPECT_EQ(RunDialog([](HWND box) {
                  TestDriver::Click(box, IDC_TC_TITLES_NORMAL);
                  TestDriver::Click(box, IDC_TC_NAMES_NORMAL);
                  TestDriver::Click(box, IDOK);
              }),
              1);
    ASSERT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    TestDriver::OnDialog(kUpdateTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, WM_COMMAND, IDM_UPDATE, 0);
    TestDriver::DrainPostedMessages();

    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    // The second tape is gone and the first stays. The comments keep their lower case, since only
    // titles and names are translated.
    EXPECT_EQ(ReadFile("lumidata.dat"),
              RecordBytes(Film("Heat", "Pacino,Al", "1", "first tape")) +
                  RecordBytes(Film("The Last Tower IV: The End", "O'Hara,Dan", "12")));
    EXPECT_TRUE(MessageTexts().empty());
}
