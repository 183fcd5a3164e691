/*
 * Drives the program's file boxes (New, Open, Save As and the old-file box of Convert) as a user
 * would and checks what follows: the current catalog's path, the record count in the status, the
 * messages shown and the files on disk. A handler is registered under a box's name before the
 * command that opens the box is sent; it runs while that command is being carried out, and the
 * checks come after the command returns. Files are laid out in folder_ before Start(), since the
 * program picks its first catalog from there. The process's current folder is shared state:
 * opening or creating a catalog can move it, and several checks depend on where it stands.
 */
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "descriptions/customize_dlg.h"
#include "files/filedlgs_dlg.h"
#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_customize.h"
#include "resources/ids_files.h"
#include "resources/ids_update.h"
#include "transactions/pending.h"
#include "uitest.h"

using FileDialogTest = UiTest;

// The folder holds only lumidemo.dat, so the program starts on that one-record catalog and the
// name lumidata.dat is still free for New to propose.
TEST_F(FileDialogTest, NewProposesTheDefaultCatalogAndSwitchesToIt) {
    WriteFile("lumidemo.dat", RecordBytes(MakeRecord("Alien", "1979")));
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    // This only registers the handler; it runs when Ctrl+N below opens the box.
    TestDriver::OnDialog("NewFileBox", [this](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "lumidata.dat");
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_FOLDER), folder_.string());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ReadFile("lumidata.dat"), "");
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    // The menu's count and the record window's buffer are checked separately, because either could
    // still hold the one record of lumidemo.dat after the switch.
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 0);
}

// When lumidata.dat exists there is no default to propose, so the box starts without a name and OK
// stays disabled until one is typed. The handler then goes through two refusals and one success in
// the same open box.
TEST_F(FileDialogTest, NewWithTheDefaultTakenAsksForAName) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    WriteFile("old.dat", "");
    ASSERT_NE(Start(), nullptr);
    // One answer is queued for the first message, the Replace question. The wildcard message that
    // follows is a plain refusal and needs no choice.
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    TestDriver::OnDialog("NewFileBox", [](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        // Typed without an extension, the name becomes old.dat, which is why it meets the existing
        // file.
        TestDriver::Type(box, IDC_FILE_NAME, "old");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        TestDriver::Click(box, IDOK);  // existing: Cancel keeps the dialog open
        TestDriver::Type(box, IDC_FILE_NAME, "f*.dat");
        TestDriver::Click(box, IDOK);  // wildcards
        TestDriver::Type(box, IDC_FILE_NAME, "westerns");
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_NEW, 0);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Replace existing old.dat?", "Wildcards not allowed"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "EditFile");
    EXPECT_TRUE(Exists("westerns.dat"));
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "westerns.dat").string());
}

// New may take an existing file as it is; one that is no catalog is told
// once, though both the record count and the view look at it.
TEST_F(FileDialogTest, NewOnAnInvalidFileReportsItOnce) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    // 385 bytes do not divide into whole records, which is what makes the file invalid.
    WriteFile("broken.dat", std::string(385, 'x'));
    ASSERT_NE(Start(), nullptr);
    TestDriver::OnDialog("NewFileBox", [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "broken");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "Replace existing broken.dat?",
                  "Found fractional record\nFile cannot be valid Lumitape data file"}));
    // The switch to the file goes ahead although its content is unusable: it counts as holding no
    // records, and its 385 bytes are neither cut nor rewritten.
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / "broken.dat").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 0);
    EXPECT_EQ(ReadFile("broken.dat").size(), 385u);
}

// Checks the order of the list, files matching the pattern first and then folders in brackets, and
// that a refused file leaves the box open for another try. notes.txt does not match *.dat and must
// not be listed.
TEST_F(FileDialogTest, OpenListsFoldersAndRejectsABadFile) {
    WriteFile("lumidata.dat", "");
    std::filesystem::create_directory(folder_ / "more");
    WriteFile("more/films.dat",
              RecordBytes(MakeRecord("Heat", "1995")) + RecordBytes(MakeRecord("Ran", "1985")));
    WriteFile("more/broken.dat", std::string(385, 'x'));
    WriteFile("notes.txt", "");
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> first, second;
    TestDriver::OnDialog("OpenBox", [&](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "*.dat");
        for (int i = 0; i < ListGetCount(box, IDC_FILE_LIST); ++i)
            first.push_back(ListGetText(box, IDC_FILE_LIST, i));
        // A folder chosen and opened moves into it.
        TestDriver::DoubleClickListLine(box, IDC_FILE_LIST, 2);
        TestDriver::DrainPostedMessages();
        for (int i = 0; i < ListGetCount(box, IDC_FILE_LIST); ++i)
            second.push_back(ListGetText(box, IDC_FILE_LIST, i));
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_FOLDER), (folder_ / "more").string());
        // Both names are now taken relative to the folder "more". The first is refused with a
        // message, so the second can be typed into the same box.
        TestDriver::Type(box, IDC_FILE_NAME, "broken");
        TestDriver::Click(box, IDOK);
        TestDriver::Type(box, IDC_FILE_NAME, "films");
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    EXPECT_EQ(first, (std::vector<std::string>{"lumidata.dat", "[..]", "[more]"}));
    EXPECT_EQ(second, (std::vector<std::string>{"broken.dat", "films.dat", "[..]"}));
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"broken.dat is not a valid Lumitape data file."}));
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "more" / "films.dat").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    // Opening films.dat took the process into "more", so the current folder is put back.
    std::filesystem::current_path(folder_);
}

// Save As runs two boxes in turn: SaveAsBox takes the name and UpdateBox then writes the pending
// transactions into that file instead of the catalog.
TEST_F(FileDialogTest, SaveAsWritesTheTargetAndLeavesTheCatalog) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Ran", "1985")));
    ASSERT_NE(Start(), nullptr);
    auto* n = new TransactionNode;
    n->code = 'A';
    n->record = MakeRecord("Heat", "1995");
    // The insertion returns the list's head, which has to be stored back because the new node may
    // become the first one.
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
    TestDriver::OnDialog("SaveAsBox", [](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "lumidata.dat");
        TestDriver::Type(box, IDC_FILE_NAME, "copy");
        TestDriver::Click(box, IDOK);
    });
    std::string newFile;
    TestDriver::OnDialog("UpdateBox", [&](HWND box) {
        newFile = GetDlgItemText(box, IDC_UPD_NEW_FILE);
        TestDriver::Click(box, IDOK);
    });
    TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(newFile, (folder_ / "copy.dat").string());
    // The new file holds the catalog's one record plus the one pending addition, with Heat merged
    // in ahead of Ran and not appended. The catalog itself still has only Ran.
    EXPECT_EQ(ReadFile("copy.dat"),
              RecordBytes(MakeRecord("Heat", "1995")) + RecordBytes(MakeRecord("Ran", "1985")));
    EXPECT_EQ(ReadFile("lumidata.dat"), RecordBytes(MakeRecord("Ran", "1985")));
    // The target serves this one update and must be empty afterwards, while the catalog in use
    // stays the old one.
    EXPECT_TRUE(TestSession().SaveAsTarget.Empty());
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
}

TEST_F(FileDialogTest, SaveAsCancelledLeavesNoTarget) {
    WriteFile("lumidata.dat", "");
    ASSERT_NE(Start(), nullptr);
    TestDriver::OnDialog("SaveAsBox", [](HWND box) { TestDriver::Click(box, IDCANCEL); });
    SendMessage(window_, WM_COMMAND, IDM_SAVEAS, 0);
    EXPECT_TRUE(TestSession().SaveAsTarget.Empty());
    // The missing "UpdateBox" is the point: cancelling the name also cancels the update that would
    // have followed.
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{"SaveAsBox"}));
}

// A folder is no catalog: every file box refuses it with a message and
// stays open, and nothing changes.
TEST_F(FileDialogTest, FoldersAreRefusedAsFileNames) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Ran", "1985")));
    std::filesystem::create_directory(folder_ / "films.dat");
    std::filesystem::create_directory(folder_ / "more");
    ASSERT_NE(Start(), nullptr);
    // The names cover different ways to reach a folder: one that looks like a catalog file, dots,
    // and a trailing slash. "more/.." leads back to the folder the program is already in.
    struct Case {
        const char* box;
        int command;
        std::vector<std::string> names;
    } cases[] = {
        {"NewFileBox", IDM_NEW, {"films.dat", "..", "more/"}},
        {"SaveAsBox", IDM_SAVEAS, {"films.dat", "./more/", "more/.."}},
        {"OpenBox", IDM_OPEN, {"films.dat", ".."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        TestDriver::ClearMessageBoxes();
        TestDriver::OnDialog(c.box, [&c](HWND box) {
            // Each refusal leaves the box open, so all names of a case go through one box, and
            // only the Cancel at the end closes it.
            for (const std::string& name : c.names) {
                TestDriver::Type(box, IDC_FILE_NAME, name);
                TestDriver::PressKey(box, Qt::Key_Return);
            }
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, c.command, 0);
        // The message repeats the name as it was typed; "more/.." is not resolved first.
        std::vector<std::string> expected;
        for (const std::string& name : c.names)
            expected.push_back(name + " is a folder, not a file.");
        EXPECT_EQ(MessageTexts(), expected);
        // The style also carries the button bits, so the icon is masked out before it is compared.
        for (const auto& shown : TestDriver::MessageBoxes())
            EXPECT_EQ(shown.style & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
                  (folder_ / "lumidata.dat").string());
        EXPECT_TRUE(TestSession().SaveAsTarget.Empty());
        EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    }
    // The list covers all three rounds. One entry for each box shows that no refusal reopened a
    // box and that Save As never went on to UpdateBox.
    EXPECT_EQ(TestDriver::OpenedDialogs(),
              (std::vector<std::string>{"NewFileBox", "SaveAsBox", "OpenBox"}));
    // Adding the extension to "more/" without looking at the slash would give "more/.dat", a new
    // file inside the folder.
    EXPECT_FALSE(Exists("more/.dat"));
}

// Blanks are part of a file's name: a name chosen from the list is used as
// it is, and a typed one keeps its leading blanks (trailing ones, easily
// typed by mistake, are dropped).
TEST_F(FileDialogTest, NamesKeepTheirBlanks) {
    WriteFile("lumidata.dat", "");
    WriteFile(" old.dat", RecordBytes(MakeRecord("Heat", "1995")));
    // The blank after the extension keeps this name from matching *.dat, so it can be listed only
    // with the pattern "*". Two records here against one in " old.dat" let the count tell which
    // file was opened.
    WriteFile("tail.dat ",
              RecordBytes(MakeRecord("Ran", "1985")) + RecordBytes(MakeRecord("Alien", "1979")));
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> listed;
    auto openListed = [&](const std::string& pattern, const std::string& name) {
        TestDriver::OnDialog("OpenBox", [&listed, pattern, name](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, pattern);
            TestDriver::PressKey(box, Qt::Key_Return);
            listed.clear();
            for (int i = 0; i < ListGetCount(box, IDC_FILE_LIST); ++i)
                listed.push_back(ListGetText(box, IDC_FILE_LIST, i));
            auto line = std::find(listed.begin(), listed.end(), name);
            ASSERT_NE(line, listed.end());
            TestDriver::DoubleClickListLine(box, IDC_FILE_LIST,
                                            static_cast<int>(line - listed.begin()));
            TestDriver::DrainPostedMessages();
        });
        TestDriver::PressKey(window_, Qt::Key_O, Qt::ControlModifier);
    };
    openListed("*.dat", " old.dat");
    EXPECT_EQ(listed, (std::vector<std::string>{" old.dat", "lumidata.dat", "[..]"}));
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / " old.dat").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    openListed("*", "tail.dat ");
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / "tail.dat ").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    // Save As proposes the catalog's own name, blanks and all.
    std::string newFile;
    // Return is pressed without typing, so the proposed name goes through unchanged. It names an
    // existing file, hence the Replace question, and the update is then cancelled so that nothing
    // is written.
    TestDriver::OnDialog("SaveAsBox", [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::OnDialog("UpdateBox", [&](HWND box) {
        newFile = GetDlgItemText(box, IDC_UPD_NEW_FILE);
        TestDriver::Click(box, IDCANCEL);
    });
    TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(newFile, (folder_ / "tail.dat ").string());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Replace existing tail.dat ?"});
    TestDriver::ClearMessageBoxes();

    // " old " loses its last blank, keeps its first and gains the extension, giving " old.dat".
    TestDriver::OnDialog("OpenBox", [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, " old ");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / " old.dat").string());

    // Trailing tabs count as blanks too: two leading blanks stay, the tab and the blank after the
    // name go, and the file becomes "  westerns.dat".
    TestDriver::OnDialog("NewFileBox", [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "  westerns\t ");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "  westerns.dat").string());
    EXPECT_TRUE(Exists("  westerns.dat"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

// Saving as the catalog under another spelling is an update of the
// catalog: it keeps its backup, and a link to it stays a link.
// A path longer than 127 characters is refused whole, never cut to one
// that names another file.
TEST_F(FileDialogTest, PathsTooLongAreToldWholeAndNotUsed) {
    WriteFile("lumidata.dat", "");
    // The folder name alone takes 120 characters, and "/films.dat" adds 10, so the path passes 127
    // however short the test folder's own path is. As a single folder name, 120 characters are
    // still acceptable to the file system.
    const std::filesystem::path deep = folder_ / std::string(120, 'd');
    std::filesystem::create_directory(deep);
    const std::string films = (deep / "films.dat").string();
    WriteFile(films, RecordBytes(MakeRecord("Heat", "1995")));
    ASSERT_NE(Start(), nullptr);
    const std::string tooLong = " is too long: a path can have at most 127 characters.";

    for (auto [name, command] :
         {std::pair{"OpenBox", IDM_OPEN}, {"FileConvertOldFileBox", IDM_CONVERT}}) {
        SCOPED_TRACE(name);
        TestDriver::OnDialog(name, [&](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, films);
            TestDriver::PressKey(box, Qt::Key_Return);
            // The refusal keeps the box open, so it has to be cancelled for the command to return.
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, command, 0);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The path " + films + tooLong});
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
                  (folder_ / "lumidata.dat").string());
        TestDriver::ClearMessageBoxes();
    }

    // Typed relative to the folder the box is in, the name is too long once
    // it is made whole; it is neither created nor cut.
    const std::string typed = std::string(120, 'd') + "/westerns";
    for (auto command : {std::pair{"NewFileBox", IDM_NEW}, std::pair{"SaveAsBox", IDM_SAVEAS}}) {
        SCOPED_TRACE(command.first);
        TestDriver::OnDialog(command.first, [&](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, typed);
            TestDriver::PressKey(box, Qt::Key_Return);
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, command.second, 0);
        // The message shows the path as it would have been used, with the folder in front and .dat
        // added, not the text that was typed.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                      "The path " + (deep / "westerns.dat").string() + tooLong});
        TestDriver::ClearMessageBoxes();
        EXPECT_FALSE(std::filesystem::exists(deep / "westerns.dat"));
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
                  (folder_ / "lumidata.dat").string());
        EXPECT_TRUE(TestSession().SaveAsTarget.Empty());
    }

    // In a folder that deep, New proposes no default catalog.
    std::filesystem::current_path(deep);
    // The default would be this folder plus "/lumidata.dat", at least 133 characters, so the box
    // starts as if there were no default: no name, and OK disabled.
    TestDriver::OnDialog("NewFileBox", [&](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_NEW, 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    std::filesystem::current_path(folder_);
}

// Each round adds one record and saves under a different spelling of the catalog's name: first a
// path through a subfolder, then a symbolic link. Both must be recognized as the catalog itself.
TEST_F(FileDialogTest, SaveAsTheCatalogByAnotherNameKeepsTheBackup) {
    std::string catalog = RecordBytes(MakeRecord("Ran", "1985"));
    WriteFile("lumidata.dat", catalog);
    std::filesystem::create_directory(folder_ / "sub");
    std::filesystem::create_symlink(folder_ / "lumidata.dat", folder_ / "link.dat");
    ASSERT_NE(Start(), nullptr);
    for (const char* name : {"sub/../lumidata.dat", "link.dat"}) {
        SCOPED_TRACE(name);
        auto* n = new TransactionNode;
        n->code = 'A';
        // The spelling doubles as the title, so the two rounds add two distinct records.
        n->record = MakeRecord(name, "2000");
        TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
        TestDriver::AnswerMessageBoxes({IDOK});
        TestDriver::OnDialog("SaveAsBox", [name](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, name);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        std::string newFile;
        TestDriver::OnDialog("UpdateBox", [&](HWND box) {
            newFile = GetDlgItemText(box, IDC_UPD_NEW_FILE);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(window_, Qt::Key_F6, Qt::ShiftModifier);
        // The update box names the catalog's real path, whichever spelling was typed.
        EXPECT_EQ(newFile, (folder_ / "lumidata.dat").string());
        // The backup must equal the catalog as it was before this round. The variable is then
        // moved on to the new content, which the next round expects to find in the backup.
        EXPECT_EQ(ReadFile("lumidata.bak"), catalog);
        catalog = ReadFile("lumidata.dat");
        // The first letter tells the rounds apart: one original record plus one addition makes 2
        // after "sub/../lumidata.dat", and 3 after "link.dat".
        EXPECT_EQ(catalog.size(), (name[0] == 's' ? 2 : 3) * kRecordSize);
        // Putting a new file in place under the typed name would turn the link into a file of its
        // own and leave lumidata.dat without the addition.
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.dat"));
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
                  (folder_ / "lumidata.dat").string());
    }
}

namespace {

// Moves a file box into a folder by a double click on its line.
void EnterListedFolder(HWND box, const std::string& line) {
    // Folder lines carry brackets, so callers pass "[more]". The search ends at the first match,
    // because the double click replaces the very list being walked.
    for (int i = 0; i < ListGetCount(box, IDC_FILE_LIST); ++i)
        if (ListGetText(box, IDC_FILE_LIST, i) == line) {
            TestDriver::DoubleClickListLine(box, IDC_FILE_LIST, i);
            TestDriver::DrainPostedMessages();
            return;
        }
    // This records a failure without leaving the caller, so the handler still reaches the step
    // that closes the box.
    ADD_FAILURE() << "no line " << line;
}

}  // namespace

// A box moves through folders while the user looks for a file; cancelled,
// it leaves the program where it was, and the description files are still
// written beside the catalog.
TEST_F(FileDialogTest, ACancelledBoxLeavesTheProgramsFolder) {
    WriteFile("lumidata.dat", "");
    std::filesystem::create_directory(folder_ / "more");
    WriteFile("more/films.dat", "");
    ASSERT_NE(Start(), nullptr);
    for (auto [box, command] :
         {std::pair{"OpenBox", IDM_OPEN}, {"FileConvertOldFileBox", IDM_CONVERT}}) {
        SCOPED_TRACE(box);
        std::string listed;
        TestDriver::OnDialog(box, [&listed](HWND d) {
            EnterListedFolder(d, "[more]");
            // The folder is read before the cancel, to prove that the box really had moved while
            // the process stayed where it was.
            listed = GetDlgItemText(d, IDC_FILE_FOLDER);
            TestDriver::Click(d, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, command, 0);
        EXPECT_EQ(listed, (folder_ / "more").string());
        EXPECT_EQ(std::filesystem::current_path(), folder_);
    }
    TestDriver::OnDialog("CustomizeDescsBox",
                         [](HWND d) { TestDriver::Click(d, IDC_CUST_ACCEPT_SET); });
    SendMessage(window_, WM_COMMAND, IDM_CUST_SUBJECTS, 0);
    // The description file is written to the current folder, so its place shows where the program
    // stands. The size, 42 * 15 = 630 bytes, shows it was written in full.
    EXPECT_EQ(ReadFile("lumisubj.cfg").size(), 42u * 15);
    EXPECT_FALSE(Exists("more/lumisubj.cfg"));
}

// The program follows the catalog it opens or creates to its folder, where
// the description files then go; Save As leaves it beside the catalog.
TEST_F(FileDialogTest, ACatalogElsewhereTakesTheProgramToItsFolder) {
    WriteFile("lumidata.dat", "");
    std::filesystem::create_directory(folder_ / "more");
    WriteFile("more/films.dat", RecordBytes(MakeRecord("Heat", "1995")));
    ASSERT_NE(Start(), nullptr);
    TestDriver::OnDialog("OpenBox", [](HWND d) {
        TestDriver::Type(d, IDC_FILE_NAME, "more/films");
        TestDriver::PressKey(d, Qt::Key_Return);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "more" / "films.dat").string());
    EXPECT_EQ(std::filesystem::current_path(), folder_ / "more");

    // Even a cancelled Save As must leave the current folder beside the catalog, not back where
    // the program started.
    TestDriver::OnDialog("SaveAsBox", [](HWND d) { TestDriver::Click(d, IDCANCEL); });
    SendMessage(window_, WM_COMMAND, IDM_SAVEAS, 0);
    EXPECT_EQ(std::filesystem::current_path(), folder_ / "more");
    TestDriver::OnDialog("CustomizeDescsBox",
                         [](HWND d) { TestDriver::Click(d, IDC_CUST_ACCEPT_SET); });
    SendMessage(window_, WM_COMMAND, IDM_CUST_SUBJECTS, 0);
    EXPECT_TRUE(Exists("more/lumisubj.cfg"));
    EXPECT_FALSE(Exists("lumisubj.cfg"));

    TestDriver::OnDialog("NewFileBox", [](HWND d) {
        // The name is relative to "more", where the program now is, so the file lands one level
        // up.
        TestDriver::Type(d, IDC_FILE_NAME, "../fresh");
        TestDriver::PressKey(d, Qt::Key_Return);
    });
    SendMessage(window_, WM_COMMAND, IDM_NEW, 0);
    // The catalog's path keeps the ".." as it was joined, whereas the current folder is reported
    // resolved; the two checks therefore expect different spellings of the same place.
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "more/../fresh.dat").string());
    EXPECT_TRUE(Exists("fresh.dat"));
    EXPECT_EQ(std::filesystem::current_path(), folder_);
}

// A search result stays in the work folder wherever the catalog goes, and
// is deleted at the end.
TEST_F(FileDialogTest, SearchResultsStayInTheWorkFolder) {
    std::string films = RecordBytes(MakeRecord("Heat", "1995"));
    WriteFile("lumidata.dat", films);
    std::filesystem::create_directory(folder_ / "more");
    std::filesystem::create_directory(folder_ / "work");
    WriteFile("more/films.dat", films);
    // The work folder is taken from TMP, so it is set before the program starts and removed only
    // after it has stopped.
    setenv("TMP", (folder_ / "work").c_str(), 1);
    const std::string result = "work/lumisrch-" + std::to_string(getpid()) + ".dat";
    // Return accepts the search box as it opens, without any criteria, so every record matches and
    // the result equals the whole catalog.
    auto search = [this] {
        TestDriver::OnDialog("SearchBox", [](HWND d) { TestDriver::PressKey(d, Qt::Key_Return); });
        SendMessage(window_, WM_COMMAND, IDM_SEARCH, 0);
    };
    ASSERT_NE(Start(), nullptr);
    search();
    EXPECT_EQ(ReadFile(result), films);
    TestDriver::OnDialog("OpenBox", [](HWND d) {
        EnterListedFolder(d, "[more]");
        TestDriver::Type(d, IDC_FILE_NAME, "films");
        TestDriver::PressKey(d, Qt::Key_Return);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    ASSERT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "more" / "films.dat").string());
    // The program now stands in "more", yet the second result must appear at the same path in the
    // work folder. Both catalogs hold the same record, so the expected content does not change.
    search();
    EXPECT_EQ(ReadFile(result), films);
    // The result is deleted when the program ends, so the checks for leftovers have to come after
    // this.
    Stop();
    unsetenv("TMP");
    EXPECT_FALSE(Exists(result));
    // rfind with position 0 can match only at the start of the name, so this is a prefix test. The
    // walk covers subfolders as well, to catch a result left in "more".
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder_))
        EXPECT_EQ(e.path().filename().string().rfind("lumisrch", 0), std::string::npos) << e.path();
}

// New and Save As make no file a link to nowhere names, and Save As on a
// full disk leaves no target behind.
TEST_F(FileDialogTest, NewAndSaveAsMakeNoFileThroughALinkNorOnAFullDisk) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Ran", "1985")));
    // elsewhere.dat does not exist. Creating planted.dat in the ordinary way would follow the link
    // and make that file instead.
    std::filesystem::create_symlink(folder_ / "elsewhere.dat", folder_ / "planted.dat");
    ASSERT_NE(Start(), nullptr);
    const std::string refusal = "Cannot create planted.dat: it is a link to " +
                                (folder_ / "elsewhere.dat").string() + ", which is not there.";
    for (auto [box, command, proc] : {std::tuple{"NewFileBox", IDM_NEW, "New"},
                                      std::tuple{"SaveAsBox", IDM_SAVEAS, "Save As"}}) {
        SCOPED_TRACE(proc);
        TestDriver::ClearMessageBoxes();
        bool stayedOpen = false;
        TestDriver::OnDialog(box, [&](HWND b) {
            TestDriver::Type(b, IDC_FILE_NAME, "planted");
            TestDriver::PressKey(b, Qt::Key_Return);
            // The state is noted before the cancel, which would end the box itself. Cancel is
            // clicked only if the box is still open.
            stayedOpen = !b->ended;
            if (stayedOpen) TestDriver::Click(b, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, command, 0);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{refusal});
        EXPECT_FALSE(Exists("elsewhere.dat"));
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
                  (folder_ / "lumidata.dat").string());
    }

    auto* n = new TransactionNode;
    n->code = 'A';
    n->record = MakeRecord("Heat", "1995");
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
    TestDriver::ClearMessageBoxes();
    TestDriver::OnDialog("SaveAsBox", [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "copy");
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog("UpdateBox", [](HWND box) { TestDriver::Click(box, IDOK); });
    // The file system that stands for a full disk is put in just before the command and taken out
    // right after it, so the files above are prepared, and those below checked, on the normal one.
    // It has to outlive the command, since the program is given only a pointer to it.
    FullDisk full;
    SetProgramFileSystem(&full);
    SendMessage(window_, WM_COMMAND, IDM_SAVEAS, 0);
    SetProgramFileSystem(nullptr);
    // The failed write is told in one message. Neither the target nor the ".new" file beside it
    // may remain, and the catalog keeps its single record.
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_FALSE(Exists("copy.dat"));
    EXPECT_FALSE(Exists("copy.dat.new"));
    EXPECT_EQ(ReadFile("lumidata.dat"), RecordBytes(MakeRecord("Ran", "1985")));
}
