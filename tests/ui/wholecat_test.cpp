/*
 * Sorts a whole catalog from the main window into year or cassette order and checks what the view
 * shows, which files are left and which messages come up. The fixture runs the program on three
 * records whose title, year and cassette orders all differ, so the sequence shown tells which
 * order was applied. Answers to the box are registered before the key or command that opens it,
 * since the box runs inside that call. A sort writes a work file that the view then displays,
 * while the catalog stays the current one. File system wrappers installed around a sort bring
 * about failures and missing folders, and are taken out again before the results are checked.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "resources/commandids.h"
#include "resources/ids_wholecat.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "uitest.h"
#include "views/sort_wnd.h"

namespace {

class WholeCatTest : public UiTest {
protected:
    // By title the records run Alien, Casablanca, Vertigo; by year 1942, 1958, 1979, which is
    // Casablanca, Vertigo, Alien; by cassette 7, 30, 120, which is Casablanca, Alien, Vertigo. TMP
    // and the catalog are set up before Start, so the program finds both from its first moment and
    // its work files land below the test's folder.
    void SetUp() override {
        UiTest::SetUp();
        setenv("TMP", folder_.c_str(), 1);
        WriteFile(
            "lumidata.dat",
            RecordBytes(MakeRecord("Alien", "1979", {.cassette = "30", .index = "1"})) +
                RecordBytes(MakeRecord("Casablanca", "1942", {.cassette = "7", .index = "1"})) +
                RecordBytes(MakeRecord("Vertigo", "1958", {.cassette = "120", .index = "1"})));
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override {
        unsetenv("TMP");
        UiTest::TearDown();
    }
    // Takes exactly four characters without looking for an end of string, so test titles need at
    // least four, and their first four must differ.
    std::string Shown(int i) const {
        return std::string(TestSession().TheRecordWindow.buffer[i].title, 4);
    }
    // Joins the prefixes in buffer order, so a missing, extra or misplaced record changes the
    // string: title order gives "AlieCasaVert".
    std::string ShownTitles() const {
        std::string titles;
        for (int i = 0; i < TestSession().TheRecordWindow.recordsInBuffer; ++i) titles += Shown(i);
        return titles;
    }
    // The Whole Catalog box, an order chosen by its mnemonic and confirmed.
    void SortBy(Qt::Key mnemonic) {
        TestDriver::OnDialog(kWholeCatTemplate, [mnemonic](HWND box) {
            TestDriver::PressKey(box, mnemonic, Qt::AltModifier);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(window_, Qt::Key_W, Qt::ControlModifier);
    }
    // Sort work files anywhere below the test's folder.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> found;
        for (auto& e : std::filesystem::recursive_directory_iterator(folder_))
            if (e.path().filename().string().rfind("lx", 0) == 0)
                found.push_back(e.path().string());
        return found;
    }
};

// A system without /tmp.
class NoSlashTmp : public FileSystemWrapper {
public:
    NoSlashTmp() : FileSystemWrapper(PosixFileSystem()) {}
    // Just the status query for the exact path "/tmp" fails; paths below it and the other
    // operations reach the real file system. A sort that finds no earlier folder usable then has
    // to fall back to the current folder.
    int Status(const std::string& path, bool followLinks, FileStatus& status) override {
        if (path == "/tmp") return ENOENT;
        return FileSystemWrapper::Status(path, followLinks, status);
    }
};

// A folder where no file can be created, as a read-only or full TMP.
class RefusingFolder : public FileSystemWrapper {
public:
    explicit RefusingFolder(std::string folder)
        : FileSystemWrapper(PosixFileSystem()), folder_(std::move(folder)) {}
    // Opening for reading still works, so a catalog in the same folder stays readable while a sort
    // cannot create its output there. The match is on leading text, which covers subfolders as
    // well.
    int Open(const std::string& path, Mode mode, int& fd) override {
        if (mode != Mode::Read && path.rfind(folder_, 0) == 0) return EROFS;
        return FileSystemWrapper::Open(path, mode, fd);
    }

private:
    std::string folder_;
};

}  // namespace

// With the focus on no edit, the plain mnemonic keys act as with Alt:
// y chooses year order, - the short format.
TEST_F(WholeCatTest, PlainMnemonicKeysChooseOrderAndFormat) {
    TestDriver::OnDialog(kWholeCatTemplate, [&](HWND box) {
        TestDriver::PressKey(box, Qt::Key_Y);
        TestDriver::PressKey(box, Qt::Key_Minus);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_ORDER_YEAR), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_SHORTFORMAT), BST_CHECKED);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_YEAR);
    EXPECT_EQ(TestSession().TheView.format, IDM_SHORTFORMAT);
    EXPECT_EQ(Shown(0) + Shown(1) + Shown(2), "CasaVertAlie");
}

TEST_F(WholeCatTest, YearOrderInTheShortFormat) {
    const std::string search = "lumisrch-" + std::to_string(getpid()) + ".dat";
    // Puts a leftover search file in place, named with this process's number, so that the later
    // check for its absence proves a removal and not merely that it never existed.
    WriteFile(search, "stale");
    std::vector<std::string> counters;
    TestDriver::OnDialog(kWholeCatTemplate, [&](HWND box) {
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_ORDER_TITLE), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_LONGFORMAT), BST_CHECKED);
        TestDriver::PressKey(box, Qt::Key_Y, Qt::AltModifier);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_ORDER_TITLE), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_ORDER_YEAR), BST_CHECKED);
        TestDriver::Click(box, IDC_SHORTFORMAT);
        // The format changes at the click, before the box is confirmed; the cancel test depends on
        // the same rule.
        EXPECT_EQ(TestSession().TheView.format, IDM_SHORTFORMAT);
        TestDriver::PressKey(box, Qt::Key_Return);
        // The sort runs while Return is being handled and the box can still be read afterwards, so
        // these are the final counts: three records in and three out.
        for (int id : {IDC_SORT_RECORDS_IN, IDC_SORT_RECORDS_OUT})
            counters.push_back(GetDlgItemText(box, id));
    });
    SendMessage(window_, WM_COMMAND, IDM_WHOLECATALOG, 0);
    EXPECT_EQ(counters, (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_YEAR);
    EXPECT_EQ(Shown(0) + Shown(1) + Shown(2), "CasaVertAlie");
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().SortFileName));
    EXPECT_EQ(std::string(TestSession().SortFileName).rfind(folder_.string() + "/lx", 0), 0u);
    EXPECT_FALSE(Exists(search));
    // The catalog itself is untouched and stays current.
    EXPECT_EQ(ReadFile("lumidata.dat").size(), 3 * 384u);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
              (folder_ / "lumidata.dat").string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "3");
    EXPECT_TRUE(MessageTexts().empty());

    // Closing the program removes the sorted file.
    std::string sorted = TestSession().SortFileName;
    Stop();
    EXPECT_FALSE(std::filesystem::exists(sorted));
}

TEST_F(WholeCatTest, TheNextSortOverwritesTheSortedCopyUnderANewName) {
    const std::string catalog = ReadFile("lumidata.dat");
    ASSERT_EQ(ShownTitles(), "AlieCasaVert");
    SortBy(Qt::Key_Y);
    // A copy is needed because the next sort changes the name held in the session.
    const std::string first = TestSession().SortFileName;
    struct stat before {};
    ASSERT_EQ(::stat(first.c_str(), &before), 0);

    SortBy(Qt::Key_C);
    const std::string second = TestSession().SortFileName;
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{second}));
    struct stat after {};
    ASSERT_EQ(::stat(second.c_str(), &after), 0);
    // The second sort is expected to keep the first one's file and give it a new name: the old
    // path is gone, one work file is left, and the inode is the same.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    // Casa, Alie, Vert: the catalog's second, first and third records.
    std::ifstream in(second, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, catalog.substr(384, 384) + catalog.substr(0, 384) + catalog.substr(768, 384));
    EXPECT_EQ(ShownTitles(), "CasaAlieVert");
}

TEST_F(WholeCatTest, LocationOrderWidensTheCassetteRange) {
    SendMessage(window_, WM_COMMAND, IDM_VIEW_CASSETTE, 0);
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_CASSETTE);
    EXPECT_EQ(Shown(0) + Shown(1) + Shown(2), "CasaAlieVert");
    // The range is kept as four characters aligned to the right. Cassettes 7, 30 and 120 sort as
    // numbers here; as plain text 120 would come first.
    EXPECT_EQ(std::string(TestSession().RangeStart, 4), "   7");
    EXPECT_EQ(std::string(TestSession().RangeEnd, 4), " 120");
    // Back to the catalog's own order.
    SendMessage(window_, WM_COMMAND, IDM_VIEW_TITLE, 0);
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_TITLE);
    EXPECT_EQ(Shown(0), "Alie");
}

TEST_F(WholeCatTest, CancelKeepsTheFormatAndTheView) {
    TestDriver::OnDialog(kWholeCatTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_SHORTFORMAT);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_WHOLECATALOG, 0);
    // Cancel drops the sort but not the format, which already took effect when it was clicked.
    EXPECT_EQ(TestSession().TheView.format, IDM_SHORTFORMAT);
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_TITLE);
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
}

TEST_F(WholeCatTest, FailedSortIsReported) {
    FaultyFileSystem faulty(PosixFileSystem());
    // The two removals, counting the catalog (open, close), opening it
    // again: the sixth call reads it.
    faulty.FailAt(6, ENOSPC);
    SetProgramFileSystem(&faulty);
    SendMessage(window_, WM_COMMAND, IDM_VIEW_YEAR, 0);
    // The wrapper is a local object and the program runs on until TearDown, so it must be
    // uninstalled before the test returns.
    SetProgramFileSystem(nullptr);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"fread() failed", "Sort Error"}));
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_EQ(ReadFile("lumidata.dat").size(), 3 * 384u);
}

TEST_F(WholeCatTest, FailedSortShowsTheCatalog) {
    // The view shows a sorted file, which the next sort deletes first.
    SortBy(Qt::Key_Y);
    ASSERT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().SortFileName));
    SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 1));
    // Selecting a record other than the first gives the later check for 0 something to prove: the
    // failed sort must reset the selection.
    ASSERT_EQ(TestSession().TheView.recordSelected, 1);

    // The folder refused is the one TMP names, which also holds the catalog. The sort loses its
    // old file and cannot create a new one, yet the view can still be filled from the catalog.
    RefusingFolder readOnly(folder_.string());
    SetProgramFileSystem(&readOnly);
    SortBy(Qt::Key_C);
    SetProgramFileSystem(nullptr);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Unable to open output file for sort", "Sort Error"}));
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_TITLE);
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_EQ(ShownTitles(), "AlieCasaVert");
    EXPECT_EQ(TestSession().TheRecordWindow.totalRecords, 3);
    EXPECT_EQ(TestSession().TheView.recordSelected, 0);
    EXPECT_TRUE(WorkFiles().empty());

    // Reloading the view reads the catalog, without a word.
    TestDriver::ClearMessageBoxes();
    SendMessage(window_, UM_REFILLBUFFER, 0, 0);
    TestDriver::PressKey(window_, Qt::Key_PageDown);
    TestDriver::Paint(window_);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(ShownTitles(), "AlieCasaVert");
}

TEST_F(WholeCatTest, CatalogEndingInAFractionIsSortedWholeAndReported) {
    // Three records of 384 bytes and 100 more make 1252 bytes: three whole records and a fraction.
    // The sort must warn once, still deliver the three, and leave the catalog with its odd tail.
    std::string catalog = ReadFile("lumidata.dat") + std::string(100, 'x');
    WriteFile("lumidata.dat", catalog);
    SortBy(Qt::Key_Y);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "Found fractional record\nFile cannot be valid Lumitape data file");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "FileRecords()");
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_YEAR);
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().SortFileName));
    EXPECT_EQ(ShownTitles(), "CasaVertAlie");
    EXPECT_EQ(TestSession().TheRecordWindow.totalRecords, 3);
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog);
}

TEST_F(WholeCatTest, TmpTooLongForTheSortFileNameIsNotUsed) {
    // The longest work name is "lx", the process, a dash and six digits
    // after the folder and a slash; the sort file name holds 127 characters.
    const std::size_t longest = ("lx" + std::to_string(getpid()) + "-999999").size();
    // The 1 is for the slash. With process 4242 the longest name is "lx4242-999999", 13
    // characters, so a folder of 113 fits exactly (113 + 1 + 13 = 127) and one of 114 does not.
    const std::size_t fits = 127 - 1 - longest;
    for (std::size_t length : {fits, fits + 1, std::size_t{126}}) {
        SCOPED_TRACE(length);
        std::filesystem::path tmp =
            folder_ / std::string(length - folder_.string().size() - 1, 't');
        std::filesystem::create_directories(tmp);
        setenv("TMP", tmp.c_str(), 1);
        NoSlashTmp noSlashTmp;
        SetProgramFileSystem(&noSlashTmp);
        SortBy(Qt::Key_Y);
        // The second sort follows a first in the same folder, so the limit is tried on replacing a
        // work file as well as on creating one.
        SortBy(Qt::Key_C);
        SetProgramFileSystem(nullptr);
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(ShownTitles(), "CasaAlieVert");
        std::string used = length <= fits ? tmp.string() : folder_.string();
        EXPECT_EQ(std::string(TestSession().SortFileName).rfind(used + "/lx", 0), 0u)
            << TestSession().SortFileName;
        EXPECT_EQ(WorkFiles(), (std::vector<std::string>{TestSession().SortFileName}));
        // In the round that fits, this also deletes the current work file, so the next round's
        // first sort has to cope with its predecessor being gone, without a message.
        std::filesystem::remove_all(tmp);
    }
    Stop();
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(WholeCatTest, WorkFilesGoToTmpdirThenTmpThenSlashTmp) {
    std::filesystem::create_directories(folder_ / "a");
    std::filesystem::create_directories(folder_ / "b");
    WriteFile("plain", "");
    const std::string a = (folder_ / "a").string(), b = (folder_ / "b").string();
    const std::string plain = (folder_ / "plain").string(), none = (folder_ / "none").string();
    // The path comes to 127 characters, which leaves no room for a slash and a name. It is created
    // for real, so that its length and not its absence rules it out.
    const std::string deep =
        folder_.string() + "/" + std::string(126 - folder_.string().size(), 'd');
    std::filesystem::create_directories(deep);
    struct Case {
        // An empty optional leaves the variable unset, which is a different case from one set to
        // an empty string; both must lead on to the next choice.
        std::optional<std::string> tmpdir, tmp;
        bool slashTmp;
        std::string used;
    } cases[] = {
        {a, b, true, a},
        {plain, b, true, b},
        {none, b, true, b},
        {"", b, true, b},
        {deep, b, true, b},  // too long for the sort file's name
        {std::nullopt, b, true, b},
        {plain, none, true, "/tmp"},
        {std::nullopt, std::nullopt, true, "/tmp"},
        {plain, deep, false, folder_.string()},
    };
    NoSlashTmp noSlashTmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir.value_or("-") + " " + c.tmp.value_or("-") + " " + c.used);
        c.tmpdir ? setenv("TMPDIR", c.tmpdir->c_str(), 1) : unsetenv("TMPDIR");
        c.tmp ? setenv("TMP", c.tmp->c_str(), 1) : unsetenv("TMP");
        SetProgramFileSystem(c.slashTmp ? nullptr : &noSlashTmp);
        SortBy(Qt::Key_Y);
        SetProgramFileSystem(nullptr);
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(ShownTitles(), "CasaVertAlie");
        EXPECT_EQ(std::string(TestSession().SortFileName).rfind(c.used + "/lx", 0), 0u)
            << TestSession().SortFileName;
    }
    const std::string last = TestSession().SortFileName;
    Stop();
    EXPECT_FALSE(std::filesystem::exists(last));
    // TearDown clears TMP alone, and a TMPDIR left behind would take precedence over the TMP of a
    // later test in this process.
    unsetenv("TMPDIR");
}

TEST_F(WholeCatTest, NoFolderShortEnoughForTheSortIsReported) {
    // Two names of 60 and their slashes add 122 characters to the test's folder, too many even
    // with a process number of one digit, where at most 116 would fit.
    std::filesystem::path deep = folder_ / std::string(60, 'd') / std::string(60, 'd');
    std::filesystem::create_directories(deep);
    setenv("TMP", deep.c_str(), 1);
    // The current folder is the last choice, so it must be too long as well for the sort to run
    // out of places.
    std::filesystem::current_path(deep);
    NoSlashTmp noSlashTmp;
    SetProgramFileSystem(&noSlashTmp);
    SortBy(Qt::Key_Y);
    SetProgramFileSystem(nullptr);
    std::filesystem::current_path(folder_);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"TMP and current folder paths are too long for sort files",
                                        "Sort Error"}));
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_TITLE);
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_EQ(ShownTitles(), "AlieCasaVert");
    EXPECT_TRUE(WorkFiles().empty());
}

// A stopped clock shows the counters once, at the end, with the values a
// sort of 300 records in key order ends on: ten runs of 33 and one of 3.
TEST_F(WholeCatTest, CountersFollowTheClockAndEndExact) {
    Stop();
    WriteFile("lumidata.dat", FilmCatalog(300));
    ASSERT_NE(Start(), nullptr);
    TestDriver::SetTicks(0, 0);
    SortBy(Qt::Key_Y);
    // The list holds the texts the counter showed, so a single entry also proves that no
    // intermediate count appeared.
    EXPECT_EQ(TestDriver::TextsShown(kWholeCatTemplate, IDC_SORT_RECORDS_IN),
              (std::vector<std::string>{"300"}));
    EXPECT_EQ(TestDriver::TextsShown(kWholeCatTemplate, IDC_SORT_RECORDS_OUT),
              (std::vector<std::string>{"300"}));
    EXPECT_EQ(TestDriver::TextsShown(kWholeCatTemplate, IDC_SORT_MERGE_COUNT),
              (std::vector<std::string>{"300"}));
    EXPECT_EQ(TestDriver::TextsShown(kWholeCatTemplate, IDC_SORT_TEMP_FILES),
              (std::vector<std::string>{"2"}));
    EXPECT_EQ(TestSession().TheRecordWindow.totalRecords, 300);
}
