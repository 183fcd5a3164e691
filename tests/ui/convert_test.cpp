/*
 * Runs the conversion command from the main window, by F9 or IDM_CONVERT, through its boxes for
 * the old file, the new file and the conversion itself. The tests write old files byte by byte,
 * register a handler for each box they expect, then give the command and compare messages and file
 * contents once it has returned. Refusals are tried inside a handler, since the box stays open and
 * takes the next name. Failures on disk come from a file system put in with SetProgramFileSystem,
 * which has to be taken out again before that object goes out of scope.
 */
#include <cerrno>

#include "catalog/catalogfiles.h"
#include "files/convert_dlg.h"
#include "files/filedlgs_dlg.h"
#include "platform/dialog.h"
#include "resources/commandids.h"
#include "resources/ids_convert.h"
#include "resources/ids_files.h"
#include "storage/faultyfilesystem.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "uitest.h"

namespace {

// A version 5 record as the old program wrote it: terminated fields, the
// names empty but for their comma, the codes as single bytes.
std::string OldRecord(const std::string& title, const std::string& year,
                      const std::string& cassette, char mpaa) {
    // Fills with zero bytes up to the width, or cuts there: "12" in width 5 is two digits and
    // three zeros. A text as long as the width would leave no terminator, so a title may have at
    // most 40 characters.
    auto field = [](const std::string& text, std::size_t width) {
        std::string f = text;
        f.resize(width, '\0');
        return f;
    };
    // The widths add up to 41 + 5 + 4 * 31 + 3 + 5 + 5 + 1 = 184 bytes, the record length that the
    // size checks in these tests rely on. Changing one field breaks them.
    std::string b = field(title, 41) + field(year, 5);
    for (int i = 0; i < 4; ++i) b += field(",", 31);
    b += "ABC";
    b += field(cassette, 5) + field("", 5);
    b += mpaa;
    return b;
}

// The record that OldRecord should turn into. Its "ABC" is split into subject, form and rating,
// the cassette goes through StoreRight, and the names that held just a comma are expected as
// MakeRecord leaves them.
CatalogRecord Converted(const std::string& title, const std::string& year,
                        const std::string& cassette, char mpaa) {
    CatalogRecord r = MakeRecord(title, year);
    r.subject = 'A';
    r.form = 'B';
    r.rating = 'C';
    StoreRight(r.cassette, cassette);
    r.mpaa = mpaa;
    return r;
}

// Every test starts with a default catalog of one record, whose bytes are kept in catalog_ to show
// later that it was not touched. The three old records in old_ are out of order and mix upper and
// lower case, so that the sorting of the conversion shows. They are not on disk yet: a test writes
// them under the name it wants to try.
class ConvertTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        catalog_ = RecordBytes(MakeRecord("Alien", "1979"));
        WriteFile("lumidata.dat", catalog_);
        old_ = OldRecord("Vertigo", "1958", "12", 'D') + OldRecord("casablanca", "1942", "3", 'E') +
               OldRecord("Heat", "1995", "7", 'F');
    }
    void TearDown() override {
        // A test that stops at an ASSERT may leave its own file system installed, and that local
        // object is gone by now. The default is put back before the base class tears down.
        SetProgramFileSystem(nullptr);
        UiTest::TearDown();
    }
    // The old-file box takes `oldName`.
    static void ChooseOldFile(const std::string& oldName) {
        // The name is captured by value because the handler runs when the box opens, after this
        // function has returned.
        TestDriver::OnDialog(kFileConvertOldFileTemplate, [oldName](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, oldName);
            TestDriver::Click(box, IDOK);
        });
    }
    // Converts BASEFIL5.DAT by F9, the new-file box given each of
    // `refused` (each refused, the box staying open) and then "new".
    void ConvertRefusingNewNames(const std::vector<std::string>& refused) {
        // The handlers for all three boxes are in place before F9 is pressed, since the whole
        // command runs inside that key press.
        ChooseOldFile("BASEFIL5.DAT");
        TestDriver::OnDialog(kFileConvertNewFileTemplate, [refused](HWND box) {
            for (const std::string& name : refused) {
                TestDriver::Type(box, IDC_FILE_NAME, name);
                TestDriver::PressKey(box, Qt::Key_Return);
            }
            // If one of the refused names had been accepted, the box would be closed before this
            // one is typed and new.dat would not be made. With an empty list this is a plain
            // conversion to new.dat.
            TestDriver::Type(box, IDC_FILE_NAME, "new");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::OnDialog(kFileConvertTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        TestDriver::PressKey(window_, Qt::Key_F9);
    }
    // The old-file box takes `oldName`, the new-file box `newName`.
    void ChooseFiles(const std::string& oldName, const std::string& newName) {
        ChooseOldFile(oldName);
        // The conversion box and the command itself are left to the caller, so tests can treat
        // that last step differently.
        TestDriver::OnDialog(kFileConvertNewFileTemplate, [newName](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, newName);
            TestDriver::Click(box, IDOK);
        });
    }
    std::string catalog_, old_;
};

}  // namespace

TEST_F(ConvertTest, ConvertsAVersion5FileAndLeavesTheCatalogOpen) {
    // The name is in mixed case on purpose: it has to be recognized as BASEFIL5.DAT however it is
    // spelled.
    WriteFile("BaseFil5.Dat", old_);
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> listed;
    TestDriver::OnDialog(kFileConvertOldFileTemplate, [&](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "*.dat");
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_FOLDER), folder_.string());
        for (int i = 0; i < ListGetCount(box, IDC_FILE_LIST); ++i)
            listed.push_back(ListGetText(box, IDC_FILE_LIST, i));
        // Choosing a line only copies its name into the edit field; the double click is what
        // accepts it.
        TestDriver::ChooseListLine(box, IDC_FILE_LIST, 0);
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "BaseFil5.Dat");
        TestDriver::DoubleClickListLine(box, IDC_FILE_LIST, 0);
        // Anything the double click posts is delivered here, while the handler is still running.
        TestDriver::DrainPostedMessages();
    });
    TestDriver::OnDialog(kFileConvertNewFileTemplate, [](HWND box) {
        // The default catalog exists: nothing is proposed.
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        // Typed without an extension; the conversion box is expected to show films.dat.
        TestDriver::Type(box, IDC_FILE_NAME, "films");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    // The texts are copied out inside the handler, because the controls cannot be read once the
    // box has closed.
    std::string shownOld, shownNew, before, after;
    TestDriver::OnDialog(kFileConvertTemplate, [&](HWND box) {
        shownOld = GetDlgItemText(box, IDC_CNV_OLD_FILE);
        shownNew = GetDlgItemText(box, IDC_CNV_NEW_FILE);
        before = GetDlgItemText(box, IDC_CNV_RECORDS);
        // The conversion is finished when the click returns and the box can still be read, so the
        // count is seen going from 0 to 3.
        TestDriver::Click(box, IDOK);
        after = GetDlgItemText(box, IDC_CNV_RECORDS);
    });
    TestDriver::PressKey(window_, Qt::Key_F9);

    // The files are listed without regard to case, and the parent folder comes last.
    EXPECT_EQ(listed, (std::vector<std::string>{"BaseFil5.Dat", "lumidata.dat", "[..]"}));
    EXPECT_EQ(shownOld, (folder_ / "BaseFil5.Dat").string());
    EXPECT_EQ(shownNew, (folder_ / "films.dat").string());
    EXPECT_EQ(before, "0");
    EXPECT_EQ(after, "3");
    // Sorted by title without regard to case. In plain byte order the lower-case "casablanca"
    // would come after "Vertigo".
    EXPECT_EQ(ReadFile("films.dat"), RecordBytes(Converted("casablanca", "1942", "3", 'E')) +
                                         RecordBytes(Converted("Heat", "1995", "7", 'F')) +
                                         RecordBytes(Converted("Vertigo", "1958", "12", 'D')));
    EXPECT_EQ(ReadFile("BaseFil5.Dat"), old_);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    EXPECT_EQ(TestDriver::OpenedDialogs(),
              (std::vector<std::string>{kFileConvertOldFileTemplate, kFileConvertNewFileTemplate,
                                        kFileConvertTemplate}));
    // The catalog that was open stays open.
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()), (folder_ / "lumidata.dat").string());
    // Still the one record of the open catalog, not the three just converted.
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog_);
}

TEST_F(ConvertTest, OldFileBoxRefusesWhatItCannotUse) {
    // 385 bytes fit neither old record length: two records take 366 or 368 bytes, three take 549
    // or 552.
    WriteFile("broken.dat", std::string(385, 'x'));
    // Two records of 183 bytes, the length that goes with this name.
    WriteFile("BASEFILE.DAT", std::string(183 * 2, ' '));
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> relisted;
    TestDriver::OnDialog(kFileConvertOldFileTemplate, [&](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "");
        TestDriver::Click(box, IDOK);
        TestDriver::Type(box, IDC_FILE_NAME, "nothere.dat");
        // The 2 in the expected message is ENOENT, the system's number for a missing file.
        TestDriver::Click(box, IDOK);
        TestDriver::Type(box, IDC_FILE_NAME, "broken.dat");
        TestDriver::Click(box, IDOK);
        // The pattern is in upper case, yet the relisting below has to find the lower-case names
        // too.
        TestDriver::Type(box, IDC_FILE_NAME, "*.DAT");
        TestDriver::Click(box, IDOK);  // a pattern relists
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "*.DAT");
        for (int i = 0; i < ListGetCount(box, IDC_FILE_LIST); ++i)
            relisted.push_back(ListGetText(box, IDC_FILE_LIST, i));
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
    // Exactly three messages for four attempts: the pattern is no error and raises none.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"No filename specified", "Error 2 opening nothere.dat.",
                                        "broken.dat is not a valid Lumitape data file."}));
    const auto& boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "FileConvertOldFileDlg");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    EXPECT_EQ(boxes[1].style & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    EXPECT_EQ(relisted,
              (std::vector<std::string>{"BASEFILE.DAT", "broken.dat", "lumidata.dat", "[..]"}));
    // Cancel ends the command.
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{kFileConvertOldFileTemplate}));
}

// The old-file box goes by length alone; the conversion box wants one of
// the two old names and a length that fits that version.
TEST_F(ConvertTest, ConversionBoxRefusesFilesOfNoKnownVersion) {
    // 552 bytes are three whole records of 184, so the length is right and only the name is wrong.
    WriteFile("old5.dat", std::string(184 * 3, ' '));
    // Here the name is right and the length is not: 552 is 3 * 183 + 3, which leaves a remainder.
    WriteFile("BASEFILE.DAT", std::string(184 * 3, ' '));  // a multiple of 184, not 183
    // Its existence brings up the replace question, and its content shows whether a refused
    // conversion wrote anything.
    WriteFile("out.dat", "prior");
    ASSERT_NE(Start(), nullptr);
    for (const char* name : {"old5.dat", "BASEFILE.DAT", "lumidata.dat"}) {
        // Messages pile up across rounds, so they are cleared to let each name be compared on its
        // own.
        TestDriver::ClearMessageBoxes();
        ChooseFiles(name, "out");
        TestDriver::OnDialog(kFileConvertTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
        SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
        std::string path = (folder_ / name).string();
        EXPECT_EQ(MessageTexts(),
                  (std::vector<std::string>{
                      "Replace existing out.dat?",
                      path + " is not a valid Lumitape Version 4, 5 or 6 data file."}))
            << name;
        EXPECT_EQ(TestDriver::MessageBoxes().back().style & MB_ICONMASK,
                  static_cast<UINT>(MB_ICONHAND));
        // Agreeing to replace the file must not empty it; the old content stays when the
        // conversion is refused.
        EXPECT_EQ(ReadFile("out.dat"), "prior") << name;
    }
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog_);
}

TEST_F(ConvertTest, CancelInTheNewFileBoxEndsTheCommand) {
    WriteFile("BASEFIL5.DAT", old_);
    ASSERT_NE(Start(), nullptr);
    // Removed only after Start(), so that the name is free when the new-file box looks for a
    // proposal.
    std::filesystem::remove(folder_ / "lumidata.dat");
    ChooseOldFile("BASEFIL5.DAT");
    TestDriver::OnDialog(kFileConvertNewFileTemplate, [&](HWND box) {
        // Without a default catalog here, its name is proposed.
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), "lumidata.dat");
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_FOLDER), folder_.string());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDOK)));
        // The proposal is already stored in the session while the box is open, before anything is
        // confirmed.
        EXPECT_EQ(std::string(TestSession().PendingCatalog.Path()),
                  (folder_ / "lumidata.dat").string());
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
    // Cancelling has to take the stored proposal back, and the proposal alone must not have
    // created a file.
    EXPECT_TRUE(TestSession().PendingCatalog.Empty());
    EXPECT_FALSE(Exists("lumidata.dat"));
    EXPECT_EQ(TestDriver::OpenedDialogs(),
              (std::vector<std::string>{kFileConvertOldFileTemplate, kFileConvertNewFileTemplate}));
}

TEST_F(ConvertTest, NewFileCannotBeTheOldFile) {
    WriteFile("BASEFIL5.DAT", old_);
    ASSERT_NE(Start(), nullptr);
    ChooseOldFile("BASEFIL5.DAT");
    TestDriver::OnDialog(kFileConvertNewFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "BASEFIL5.DAT");
        TestDriver::Click(box, IDOK);  // refused, the box stays open
        TestDriver::Type(box, IDC_FILE_NAME, "new");
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog(kFileConvertTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
    // Only the first name raises a message; the second goes through to the conversion.
    EXPECT_EQ(
        MessageTexts(),
        (std::vector<std::string>{
            "BASEFIL5.DAT is the file being converted.\nThe converted file needs another name."}));
    EXPECT_EQ(ReadFile("BASEFIL5.DAT"), old_);
    EXPECT_EQ(ReadFile("new.dat").size(), 3 * kRecordSize);
}

TEST_F(ConvertTest, AFailedWriteIsShownAndLeavesNoPartialFile) {
    WriteFile("BASEFIL5.DAT", old_);
    ASSERT_NE(Start(), nullptr);
    // Its calls are counted: two to measure the old file, two to hold the new one, three to read
    // the old one, one to remove and one to create the work file, which makes the tenth the write.
    // A file operation added before that point moves the failure to another step, and the number
    // has to follow.
    FaultyFileSystem faulty(PosixFileSystem());
    // The box opens and closes the old file to measure it, and opens and
    // locks the new one to hold it; the conversion opens, reads and closes
    // the old file, removes a stale work file, creates it and writes.
    faulty.FailAt(10, ENOSPC);
    ChooseFiles("BASEFIL5.DAT", "new");
    TestDriver::OnDialog(kFileConvertTemplate, [&](HWND box) {
        // Installed only once the conversion box is up, so that the calls made by Start() and the
        // two file boxes are not counted.
        SetProgramFileSystem(&faulty);
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
    SetProgramFileSystem(nullptr);
    // Shows that the tenth call was reached and failed; otherwise the checks below would test a
    // different course of events.
    EXPECT_EQ(faulty.Failures(), 1);
    ASSERT_EQ(MessageTexts(), (std::vector<std::string>{"fwrite() error"}));
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "TranslateCaseDlg()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
              static_cast<UINT>(MB_ICONEXCLAMATION));
    // After a failed write neither the target nor the work file beside it may remain. A refused
    // rename differs: there the empty target stays.
    EXPECT_FALSE(Exists("new.dat"));
    EXPECT_FALSE(Exists("new.dat.cnv"));
    EXPECT_EQ(ReadFile("BASEFIL5.DAT"), old_);
}

// However it is spelled, the open catalog (or the file it is about to be
// saved as) is no place for a converted file: the box refuses it before
// any question and the catalog keeps its records, its view and its edits.
TEST_F(ConvertTest, NewFileCannotBeTheOpenCatalog) {
    WriteFile("BASEFIL5.DAT", old_);
    WriteFile("copy.dat", "");
    // The folder has to exist for the path sub/../lumidata.dat to lead back to the catalog.
    std::filesystem::create_directory(folder_ / "sub");
    // A link has another name but is the same file, so comparing the paths as text would not be
    // enough to refuse it.
    std::filesystem::create_symlink(folder_ / "lumidata.dat", folder_ / "link.dat");
    ASSERT_NE(Start(), nullptr);
    // Puts the session in the state of a save under a new name, with copy.dat as its target.
    TestSession().SaveAsTarget.SetPath((folder_ / "copy.dat").string());
    ConvertRefusingNewNames({"lumidata", "sub/../lumidata.dat", "link.dat", "copy"});
    const std::string open =
        " is the catalog that is open.\nThe converted file needs another name.";
    // The messages give the name as typed with the extension added, not the path it leads to. All
    // four files exist, yet no replace question is among the messages.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"lumidata.dat" + open, "sub/../lumidata.dat" + open,
                                        "link.dat" + open,
                                        "copy.dat is where the catalog is being saved.\nThe "
                                        "converted file needs another name."}));
    for (const auto& box : TestDriver::MessageBoxes()) {
        EXPECT_EQ(box.caption, "EditFile");
        EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    }
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog_);
    EXPECT_EQ(ReadFile("copy.dat"), "");
    // The link must still be a link: putting a converted file in its place would have turned it
    // into an ordinary file.
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.dat"));
    EXPECT_EQ(ReadFile("new.dat").size(), 3 * kRecordSize);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
}

// A catalog another window has open would change under its hands.
TEST_F(ConvertTest, NewFileCannotBeACatalogOpenInAnotherWindow) {
    WriteFile("BASEFIL5.DAT", old_);
    WriteFile("other.dat", "prior");
    FileLock other;
    // This lock plays the part of the other window. Take returns 0 when it holds the file.
    ASSERT_EQ(other.Take(ProgramFileSystem(), (folder_ / "other.dat").string()), 0);
    ASSERT_NE(Start(), nullptr);
    ConvertRefusingNewNames({"other"});
    // Given back only after the command has returned, so the file was locked during every step of
    // it.
    other.Release(ProgramFileSystem());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"other.dat is open in another Lumitape "
                                                        "window.\nThe converted file needs "
                                                        "another name."}));
    EXPECT_EQ(ReadFile("other.dat"), "prior");
    EXPECT_EQ(ReadFile("new.dat").size(), 3 * kRecordSize);
}

TEST_F(ConvertTest, FoldersAreRefusedAsFileNames) {
    WriteFile("BASEFIL5.DAT", old_);
    // A folder whose name looks like a data file, so the extension alone does not tell them apart.
    std::filesystem::create_directory(folder_ / "films.dat");
    ASSERT_NE(Start(), nullptr);
    TestDriver::OnDialog(kFileConvertOldFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "films.dat");
        TestDriver::PressKey(box, Qt::Key_Return);  // refused, the box stays open
        TestDriver::Type(box, IDC_FILE_NAME, "BASEFIL5.DAT");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::OnDialog(kFileConvertNewFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "films.dat");
        TestDriver::PressKey(box, Qt::Key_Return);
        // The refusal left this box open too, and cancelling here keeps the conversion box from
        // opening.
        TestDriver::Click(box, IDCANCEL);
    });
    TestDriver::PressKey(window_, Qt::Key_F9);
    // Two equal messages, one from each box.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>(2, "films.dat is a folder, not a file.")));
    for (const auto& shown : TestDriver::MessageBoxes())
        EXPECT_EQ(shown.style & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    EXPECT_EQ(TestDriver::OpenedDialogs(),
              (std::vector<std::string>{kFileConvertOldFileTemplate, kFileConvertNewFileTemplate}));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "films.dat"));
}

// An old file of more records than a catalog holds is refused with its
// count before anything is written.
TEST_F(ConvertTest, TooManyRecordsAreRefusedWithTheirCount) {
    std::string big;
    // old_ holds three records, so this reserves 32768 * 184 = 6029312 bytes and the loop does not
    // have to reallocate.
    big.reserve(32768 * old_.size() / 3);
    const std::string record = OldRecord("Vertigo", "1958", "12", 'D');
    // One record more than the limit of 32767, the smallest count that has to be refused.
    for (int i = 0; i < 32768; ++i) big += record;
    WriteFile("BASEFIL5.DAT", big);
    ASSERT_NE(Start(), nullptr);
    ChooseFiles("BASEFIL5.DAT", "new.dat");
    TestDriver::OnDialog(kFileConvertTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_F9);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  (folder_ / "BASEFIL5.DAT").string() +
                  " holds 32768 records, more than the 32767 a catalog can hold.\nNothing was "
                  "converted. Split it into parts of at most 32767 records, each under the same "
                  "name in a folder of its own, and convert each part."}));
    EXPECT_EQ(ReadFile("new.dat"), "");  // as the new-file box made it
    EXPECT_EQ(ReadFile("BASEFIL5.DAT"), big);
}

namespace {

// Refuses (EACCES) to rename anything over `name`.
class RefusedRename : public FaultyFileSystem {
public:
    // The name is compared as plain text, so it has to be the full path in the form the program
    // passes to Rename.
    explicit RefusedRename(std::string name)
        : FaultyFileSystem(PosixFileSystem()), name_(std::move(name)) {}
    int Rename(const std::string& from, const std::string& to) override {
        // Returns the error number without touching the disk. Other renames and the remaining
        // calls go to the base class, so the conversion runs as usual up to this step.
        return to == name_ ? EACCES : FaultyFileSystem::Rename(from, to);
    }

private:
    std::string name_;
};

}  // namespace

// A step that names the file is told with the file and the system's reason
// under the command's caption: the converted file could not take its name,
// or took it without the folder being flushed.
TEST_F(ConvertTest, FailuresThatNameTheNewFileSayWhy) {
    WriteFile("BASEFIL5.DAT", old_);
    ASSERT_NE(Start(), nullptr);
    const std::string target = (folder_ / "new.dat").string();
    RefusedRename refused(target);
    UnconfirmedRename unconfirmed(target);
    // The converted flag tells whether new.dat should hold the records afterwards: a refused
    // rename leaves it empty, while an unconfirmed one has already put the finished file in place.
    // The file systems are locals of this test, and a row only points to one.
    struct Case {
        FileSystem* fs;
        std::string text;
        bool converted;
    } cases[] = {
        {&refused,
         "Could not put the converted file in place as " + target +
             ":\nPermission denied.\nThat file is unchanged.",
         false},
        {&unconfirmed,
         "The converted file " + target +
             " is complete, but the system could not confirm that it is safely on disk:\n"
             "Input/output error.",
         true},
    };
    for (const Case& c : cases) {
        // Without new.dat there is no replace question, so one message per round can be expected.
        // In the first round there is nothing to remove, which is no error.
        std::filesystem::remove(folder_ / "new.dat");
        TestDriver::ClearMessageBoxes();
        // Installed for the whole command, unlike in the test that counts calls, because these
        // failures depend on the target's name and not on how many calls came before.
        SetProgramFileSystem(c.fs);
        ChooseFiles("BASEFIL5.DAT", "new");
        TestDriver::OnDialog(kFileConvertTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
        SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
        SetProgramFileSystem(nullptr);
        EXPECT_EQ(MessageTexts(), (std::vector<std::string>{c.text}));
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpFileConvert()");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
                  static_cast<UINT>(MB_ICONEXCLAMATION));
        // The new-file box made it empty; a failed conversion leaves it so.
        EXPECT_EQ(ReadFile("new.dat").size(), c.converted ? 3 * kRecordSize : 0);
        // The work file has to be gone in both cases: cleaned up after the refusal, renamed to the
        // target in the other.
        EXPECT_FALSE(Exists("new.dat.cnv"));
        EXPECT_EQ(ReadFile("BASEFIL5.DAT"), old_);
    }
}

// The other window may open the catalog after its name was chosen: the
// conversion itself checks again, and writes nothing.
TEST_F(ConvertTest, ACatalogOpenedElsewhereBeforeTheConversionStartsIsLeftAlone) {
    WriteFile("BASEFIL5.DAT", old_);
    WriteFile("new.dat", "prior");
    ASSERT_NE(Start(), nullptr);
    FileLock other;
    const std::string target = (folder_ / "new.dat").string();
    ChooseOldFile("BASEFIL5.DAT");
    TestDriver::OnDialog(kFileConvertNewFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "new");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::AnswerMessageBoxes({IDOK});  // Replace existing new.dat?
    // The lock and the path are captured by reference, which holds because both outlive the
    // command started below. Taking the lock here places it after the new-file box has accepted
    // the name and before the conversion starts.
    TestDriver::OnDialog(kFileConvertTemplate, [&other, &target](HWND box) {
        ASSERT_EQ(other.Take(ProgramFileSystem(), target), 0);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_F9);
    // Released only after the command is over, so the check made by the conversion finds the lock
    // held.
    other.Release(ProgramFileSystem());
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "Replace existing new.dat?",
                  target + " is open in another Lumitape window.\nThe converted file needs "
                           "another name."}));
    // The user had agreed to the replacement, yet the content has to survive because the lock was
    // found first.
    EXPECT_EQ(ReadFile("new.dat"), "prior");
    EXPECT_EQ(ReadFile("BASEFIL5.DAT"), old_);
}

// The cassettes lent from the old catalog are lent from the converted one;
// a new catalog of an old file without loans keeps the loans its name had.
TEST_F(ConvertTest, LoansGoWithTheConvertedCatalog) {
    // The fields are separated by tabs, and the 12 matches the cassette of Vertigo in old_. The
    // text is compared byte for byte below.
    const std::string loans = "LUMILOANS 1\nL\t12\t2027-01-02\t\tAnn\nN\tAnn\n";
    WriteFile("BASEFIL5.DAT", old_);
    WriteFile("BASEFIL5.lon", loans);
    // A single record of the 183-byte kind, with no loans file beside it.
    WriteFile("BASEFILE.DAT", std::string(183, ' '));
    WriteFile("kept.lon", "LUMILOANS 1\nN\tBo\n");
    ASSERT_NE(Start(), nullptr);
    // With no names to refuse, this just converts BASEFIL5.DAT to new.dat.
    ConvertRefusingNewNames({});
    ASSERT_EQ(ReadFile("new.dat").size(), 3 * kRecordSize);
    EXPECT_EQ(ReadFile("new.lon"), loans);
    // The loans are copied and not moved, so the old catalog keeps its own.
    EXPECT_EQ(ReadFile("BASEFIL5.lon"), loans);

    // kept.dat does not exist yet but kept.lon does, so loans are already waiting under the new
    // name.
    ChooseFiles("BASEFILE.DAT", "kept");
    TestDriver::OnDialog(kFileConvertTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_F9);
    // The 183 old bytes have become one record of the current size.
    ASSERT_EQ(ReadFile("kept.dat").size(), kRecordSize);
    EXPECT_EQ(ReadFile("kept.lon"), "LUMILOANS 1\nN\tBo\n");
    // The messages were not cleared in between, so this covers both conversions: neither asked or
    // reported anything about the loans.
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
}
