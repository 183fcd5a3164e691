#include <cerrno>
#include <filesystem>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "descriptions/customize.h"
#include "descriptions/desclists.h"
#include "platform/menu.h"
#include "resources/commands.h"
#include "resources/ids_files.h"
#include "storage/filelock.h"
#include "transactions/pending.h"
#include "uitest.h"

namespace {

std::string Padded(const std::string& s) { return s + std::string(15 - s.size(), ' '); }

// A subject set whose first entry (code 'A') is `first`.
std::string SubjectFile(const std::string& first) {
    std::string bytes = Padded(first);
    for (int i = 1; i < 42; ++i) bytes += Padded("Subject " + std::to_string(i));
    return bytes;
}

CatalogRecord Film(const std::string& title, const std::string& year) {
    CatalogRecord r = MakeRecord(title, year);
    r.subject = 'A';
    return r;
}

// A second holder stands for another Lumitape window on the catalog.
class WatchTest : public UiTest {
protected:
    void TearDown() override {
        other_.Release(PosixFileSystem());
        UiTest::TearDown();
    }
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
        TestDriver::OnDialog("OpenBox", [name](HWND box) {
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
        ASSERT_TRUE(CatalogViewOnly);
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
    WriteFile("lumidata.dat", RecordBytes(Film("Rio Bravo", "1959")));
    std::filesystem::create_directories(folder_ / "crime");
    std::filesystem::create_directories(folder_ / "plain");
    WriteFile("crime/films.dat", RecordBytes(Film("Heat", "1995")));
    WriteFile("crime/lumisubj.cfg", SubjectFile("Crime Here"));
    WriteFile("plain/films.dat", RecordBytes(Film("Ran", "1985")));
    ASSERT_NE(Start(), nullptr);
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();

    OpenByKeys("crime/films.dat");
    EXPECT_NE(CodesLine().find("Crime Here"), std::string::npos) << CodesLine();
    OpenByKeys("../plain/films.dat");
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();

    // New makes its catalog in the folder it names, and takes its texts.
    TestDriver::OnDialog("NewFileBox", [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "../crime/more");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_N, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    ASSERT_EQ(std::filesystem::weakly_canonical(std::string(CurrentCatalog.Path())),
              folder_ / "crime/more.dat");
    EXPECT_EQ(DescriptionLookup(ListId::Subjects, 'A'), Padded("Crime Here"));
    EXPECT_TRUE(MessageTexts().empty());
}

// A folder whose description file is damaged: its failure is shown, and
// the list it spoiled has its defaults, not the texts of the folder left.
TEST_F(WatchTest, ADamagedDescriptionFileInTheNewFolderGivesTheDefaults) {
    WriteFile("lumidata.dat", RecordBytes(Film("Heat", "1995")));
    WriteFile("lumisubj.cfg", SubjectFile("Crime Here"));
    std::filesystem::create_directories(folder_ / "damaged");
    WriteFile("damaged/films.dat", RecordBytes(Film("Ran", "1985")));
    WriteFile("damaged/lumisubj.cfg", "short");
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(CodesLine().find("Crime Here"), std::string::npos) << CodesLine();

    OpenByKeys("damaged/films.dat");
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "InitDescLists()");
    EXPECT_NE(CodesLine().find("Action"), std::string::npos) << CodesLine();
}
