/*
 * Follows the command line from its arguments to an open catalog: parsing, the choice of the work
 * folder and catalog name, and the start of the window. Tests that start the program call Enter
 * first, where -1 means go on to Start and 1 means end. The steps share the current folder, the
 * environment and the session's NamedCatalog, so the fixture restores or clears what outlives a
 * test, and loops reset it between rows. The checks of a catalog argument and of shipped files are
 * also called directly, and a last test covers the wait for the font configuration.
 */
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/mainwnd.h"
#include "app/startup.h"
#include "catalog/catalogfiles.h"
#include "descriptions/desclists.h"
#include "resources/commandids.h"
#include "uitest.h"

namespace {

TEST(CommandLineTest, ReadsOptionsAndOneCatalog) {
    struct Case {
        std::vector<std::string> args;
        // The three flags and the catalog are compared just for rows that parse; for a refused row
        // the loop moves on after the message, so their values there have no effect.
        bool ok, help, version, desktop;
        std::string catalog;
        std::string error;  // a part of the message
    } cases[] = {
        {{}, true, false, false, false, "", ""},
        {{"--help"}, true, true, false, false, "", ""},
        {{"--version"}, true, false, true, false, "", ""},
        {{"--desktop"}, true, false, false, true, "", ""},
        {{"--desktop", "/films/westerns.dat"}, true, false, false, true, "/films/westerns.dat", ""},
        {{"films"}, true, false, false, false, "films", ""},
        // After "--" a name may start with a dash.
        {{"--", "-odd.dat"}, true, false, false, false, "-odd.dat", ""},
        {{"--bogus"}, false, false, false, false, "", "unknown option '--bogus'"},
        {{"-h"}, false, false, false, false, "", "unknown option '-h'"},
        {{"--help", "--bogus"}, false, false, false, false, "", "unknown option '--bogus'"},
        {{"a.dat", "b.dat"},
         false,
         false,
         false,
         false,
         "",
         "one catalog at a time: 'a.dat', 'b.dat'"},
        {{""}, false, false, false, false, "", "the catalog's name is empty"},
    };
    for (const Case& c : cases) {
        // The brackets keep the arguments apart in a failure's trace: the row with two catalogs
        // reads [a.dat][b.dat].
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        // A new CommandLine for each row keeps a flag set by one row from showing up in the next.
        CommandLine line;
        std::string error;
        ASSERT_EQ(ParseCommandLine(c.args, line, error), c.ok) << error;
        // Each refusal has to name its own cause and also carry the hint to try --help.
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find("Try 'lumitape --help'"), std::string::npos);
            continue;
        }
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.desktop, c.desktop);
        EXPECT_EQ(line.catalog, c.catalog);
    }
}

// Each test starts the program as main() does, after the command line.
class CommandLineStartTest : public UiTest {
protected:
    // The tests change both variables, which belong to the whole process. They are saved here as
    // copies, since the pointer from getenv may not survive a later setenv. A variable that is not
    // set is saved as nullopt, to keep it apart from one with a value.
    void SetUp() override {
        UiTest::SetUp();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Undoes what would leak into later tests: the catalog name in the session and the two
    // variables. A variable that was unset before is unset again, not given a value.
    void TearDown() override {
        TestSession().NamedCatalog.clear();
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        UiTest::TearDown();
    }

    // What EnterWorkFolder gives; the program's file is `module`.
    int Enter(std::vector<std::string> args, const std::string& module = "/nowhere/lumitape") {
        // A refused command line is recorded as a failure but does not stop the call. The default
        // module lies in a folder that is not expected to exist, so a test that needs shipped
        // files has to pass a module of its own.
        CommandLine line;
        std::string error;
        EXPECT_TRUE(ParseCommandLine(args, line, error)) << error;
        return EnterWorkFolder(line, module, TestSession().NamedCatalog);
    }
    static std::string Here() { return std::filesystem::current_path().string(); }
    void MakeFolder(const std::string& name) {
        std::filesystem::create_directories(folder_ / name);
    }

    // Each variable's name with its value from before the test, or nullopt where it was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(CommandLineStartTest, CatalogFileOpensInItsOwnFolder) {
    // Both lumidata.dat files hold one record and westerns.dat holds two. The count of 2 below
    // therefore shows that the named catalog was opened and not a default one of either folder.
    MakeFolder("films");
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    WriteFile("films/lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    WriteFile("films/westerns.dat", RecordBytes(MakeRecord("Rio Bravo", "1959")) +
                                        RecordBytes(MakeRecord("Shane", "1953")));
    // The description files of the catalog's folder are the ones read.
    WriteFile("films/lumicolr.cfg", std::string("Technicolor    ") + std::string(45, ' '));
    const std::string path = (folder_ / "films/westerns.dat").string();

    ASSERT_EQ(Enter({path}), -1);
    EXPECT_EQ(Here(), (folder_ / "films").string());
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), path);
    // The title is searched for the full path, though the program by now works inside the
    // catalog's folder.
    EXPECT_NE(GetWindowText(window_).find(path), std::string::npos) << GetWindowText(window_);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");
    // The lookup gives the description with its padding: 11 letters and 4 spaces, 15 characters in
    // all. 'A' stands for the entry at the start of the file.
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
              "Technicolor    ");
}

TEST_F(CommandLineStartTest, RelativeCatalogAndFolderAndNoArgument) {
    MakeFolder("films");
    WriteFile("films/lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    WriteFile("films/noir.dat", "");
    struct Case {
        std::vector<std::string> args;
        std::string folder;   // where the program works
        std::string catalog;  // what it opens there
    } cases[] = {
        {{"films/noir.dat"}, "films", "noir.dat"},
        {{"films/noir"}, "films", "noir.dat"},  // ".dat" as the file boxes add it
        {{"films"}, "films", "lumidata.dat"},
        {{"films/"}, "films", "lumidata.dat"},
        {{}, ".", "lumidata.dat"},  // from a terminal: where it was started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        // Enter moves the process into the catalog's folder, and relative arguments count from the
        // current one. Without this reset the second row would look for films/noir inside films.
        std::filesystem::current_path(folder_);
        ASSERT_EQ(Enter(c.args), -1);
        // The folders are compared as places on disk, not as text, because the last row's path
        // ends in "/." and the current folder's does not.
        EXPECT_TRUE(std::filesystem::equivalent(Here(), folder_ / c.folder)) << Here();
        ASSERT_NE(Start(), nullptr);
        // For the last row, normalizing turns the folder's "/." ending into "/", so that joining
        // the catalog's name gives the plain path the program reports.
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()),
                  ((folder_ / c.folder).lexically_normal() / c.catalog).string());
        // The last row has no lumidata.dat in its folder, and still no message may come: the
        // question about a missing catalog is for one that was named.
        EXPECT_TRUE(MessageTexts().empty());
        // The window is closed and the name cleared, so that each row starts from the same state
        // as the first.
        Stop();
        TestSession().NamedCatalog.clear();
    }
}

TEST_F(CommandLineStartTest, MissingCatalogIsMadeAfterTheQuestion) {
    const std::string path = (folder_ / "new.dat").string();
    TestDriver::AnswerMessageBoxes({IDYES});
    // The question comes from Enter, before there is a window. It already shows the full path with
    // the ".dat" that the argument left out.
    ASSERT_EQ(Enter({"new"}), -1);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              path + " does not exist.\nMake it a new empty catalog?");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style, MB_ICONQUESTION | MB_YESNO);
    // Clearing the list here makes the next check speak of Start alone: having agreed once, the
    // user must not be asked again.
    TestDriver::ClearMessageBoxes();
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(ReadFile("new.dat"), "");
    // A named catalog takes the place of the default one, which must not be made beside it.
    EXPECT_FALSE(Exists("lumidata.dat"));
    EXPECT_NE(GetWindowText(window_).find(path), std::string::npos);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
}

TEST_F(CommandLineStartTest, MissingCatalogRefusedEndsTheProgram) {
    TestDriver::AnswerMessageBoxes({IDNO});
    // Here 1 is the program's exit code. Refusing must leave the folder as it was, without a
    // catalog or anything else in it.
    EXPECT_EQ(Enter({"new.dat"}), 1);
    EXPECT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_FALSE(Exists("new.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(CommandLineStartTest, NamedCatalogOfBadLengthIsToldByName) {
    WriteFile("odd.dat", std::string(385, 'x'));
    // Enter goes on with this file; its length is found wrong when Start reads it.
    ASSERT_EQ(Enter({"odd.dat"}), -1);
    ASSERT_NE(Start(), nullptr);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], "odd.dat is not a valid Lumitape data file.");
    // The mask leaves just the icon bits, so the box's buttons are not part of this check.
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONHAND);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    // The refused file must keep its 385 bytes: it is neither cut nor written over.
    EXPECT_EQ(ReadFile("odd.dat").size(), 385u);
}

// A catalog whose path is longer than 127 characters is told so by its
// whole path, made or not; no cut path is shown or used.
TEST_F(CommandLineStartTest, NamedCatalogWithAPathTooLongIsToldWhole) {
    // The long folder name alone takes 120 characters. With "/new.dat" that makes 128 and with
    // "/films.dat" 130, so both paths are over the limit wherever the test folder lies.
    const std::filesystem::path deep = folder_ / std::string(120, 'd');
    std::filesystem::create_directory(deep);
    WriteFile((deep / "films.dat").string(), RecordBytes(MakeRecord("Heat", "1995")));
    const std::string tooLong = " is too long: a path can have at most 127 characters.";
    for (const char* name : {"films.dat", "new.dat"}) {
        SCOPED_TRACE(name);
        const std::string path = (deep / name).string();
        std::filesystem::current_path(folder_);
        // The answer is for the question about new.dat, which does not exist. What Enter shows is
        // then cleared, so that the list checked after Start holds the message about the path
        // alone.
        TestDriver::AnswerMessageBoxes({IDYES});
        ASSERT_EQ(Enter({path}), -1);
        TestDriver::ClearMessageBoxes();
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"The path " + path + tooLong});
        EXPECT_TRUE(TestSession().CurrentCatalog.Empty());
        // A run of 100 letters would also be found in a shortened path, so this catches a cut path
        // in the title as well as a whole one.
        EXPECT_EQ(GetWindowText(window_).find(std::string(100, 'd')), std::string::npos);
        EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
        Stop();
        TestSession().NamedCatalog.clear();
    }
    // Although the question was answered with Yes, the file must not be made, under this name or
    // by way of a cut path.
    EXPECT_FALSE(std::filesystem::exists(deep / "new.dat"));
    EXPECT_EQ(ReadFile((deep / "films.dat").string()), RecordBytes(MakeRecord("Heat", "1995")));
    std::filesystem::current_path(folder_);
}

TEST_F(CommandLineStartTest, ArgumentsThatCannotBeACatalog) {
    MakeFolder("films");
    struct Case {
        std::string catalog;
        bool ok;
        std::string error;
    } cases[] = {
        {"films", true, ""},
        {"films/new.dat", true, ""},
        {"new", true, ""},
        {"none/new.dat", false, "cannot make none/new.dat: there is no folder none/"},
        {"/dev/null", false, "/dev/null is neither a catalog file nor a folder"},
    };
    // The check looks without making anything: a name that does not exist passes as long as its
    // folder does, which is why "films/new.dat" is accepted and "none/new.dat" is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalog);
        std::string error;
        EXPECT_EQ(CheckCatalogArgument(ProgramFileSystem(), c.catalog, error), c.ok);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A catalog's full path holds at most 127 bytes, and a letter of UTF-8 may
// take two: the name is refused before any window opens.
TEST_F(CommandLineStartTest, ArgumentsWhosePathIsTooLong) {
    const std::string here = folder_.string() + "/";
    // Gives a name that makes the full path exactly `bytes` long. If `here` has 20 bytes,
    // fill(127, ".dat") is 103 letters and ".dat": 20 + 103 + 4 = 127. The size asked for must not
    // be less than `here` and `end` together, as the subtraction is unsigned and would wrap round.
    auto fill = [&](std::size_t bytes, const std::string& end) {
        return std::string(bytes - here.size() - end.size(), 'd') + end;
    };
    // Letters of two bytes each: fewer than 127 letters, more than 127 bytes.
    std::string accented;
    // 60 letters of two bytes are 120 bytes, or 124 with ".dat"; the test folder's own path brings
    // the total over 127.
    for (int i = 0; i < 60; ++i) accented += "\xc3\xa9";
    // "/lumidata.dat" takes 13 bytes, so the two folders have paths of 114 and 115 bytes, and
    // their catalogs 127 and 128. They have to exist: a name that is no folder would get ".dat"
    // instead, and 115 + 4 = 119 bytes would be accepted where the last row expects a refusal.
    MakeFolder(fill(127 - std::string("/lumidata.dat").size(), ""));
    MakeFolder(fill(128 - std::string("/lumidata.dat").size(), ""));
    struct Case {
        std::string catalog;
        bool ok;
    } cases[] = {
        {fill(127, ".dat"), true},
        {fill(128, ".dat"), false},
        // Without an extension, the name gets ".dat".
        {fill(123, ""), true},
        {fill(124, ""), false},
        {accented + ".dat", false},
        // A folder's catalog is its lumidata.dat.
        {fill(127 - std::string("/lumidata.dat").size(), ""), true},
        {fill(128 - std::string("/lumidata.dat").size(), ""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalog);
        std::string error;
        EXPECT_EQ(CheckCatalogArgument(ProgramFileSystem(), c.catalog, error), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find("is too long: a path can have at most 127 bytes"),
                      std::string::npos)
                << error;
        }
    }
    // 114 is 127 less the 13 bytes of "/lumidata.dat", so this is the accepted folder. Checking it
    // must not have made a catalog there.
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / fill(114, "")));
}

// The program's own files: beside it in a build tree, in share/lumitape
// once installed.
TEST_F(CommandLineStartTest, ShippedFilesAreFoundBesideOrInShare) {
    MakeFolder("build");
    MakeFolder("usr/bin");
    MakeFolder("usr/share/lumitape");
    WriteFile("build/lumiwin.hlp", "");
    WriteFile("usr/share/lumitape/lumiwin.hlp", "");
    const std::string f = folder_.string();
    FileSystem& fs = ProgramFileSystem();
    // The folder comes back with a slash at its end, so a file's name can be put straight after
    // it. From usr/bin the search goes to the share folder beside bin.
    EXPECT_EQ(ShippedFileFolder(fs, f + "/build/lumitape", "lumiwin.hlp"), f + "/build/");
    EXPECT_EQ(ShippedFileFolder(fs, f + "/usr/bin/lumitape", "lumiwin.hlp"),
              f + "/usr/share/lumitape/");
    EXPECT_EQ(HelpPathFor(f + "/usr/bin/lumitape"), f + "/usr/share/lumitape/lumiwin.hlp");
    // Found nowhere: the program's own folder, whose help file is missing.
    EXPECT_EQ(ShippedFileFolder(fs, f + "/usr/bin/lumitape", "lumidemo.dat"), f + "/usr/bin/");
}

TEST_F(CommandLineStartTest, DesktopStartWorksInTheDataFolder) {
    MakeFolder("usr/bin");
    MakeFolder("usr/share/lumitape");
    const std::string demo = RecordBytes(MakeRecord("Casablanca", "1942"));
    WriteFile("usr/share/lumitape/lumidemo.dat", demo);
    const std::string module = (folder_ / "usr/bin/lumitape").string();
    MakeFolder("home");
    // HOME is moved into the test folder so that the user's real data folder is not touched. With
    // XDG_DATA_HOME unset, the program has to fall back to .local/share under HOME and make the
    // whole chain of folders.
    setenv("HOME", (folder_ / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const auto data = folder_ / "home/.local/share/lumitape";

    ASSERT_EQ(Enter({"--desktop"}, module), -1);
    EXPECT_EQ(Here(), data.string());
    // Only the owner may read, write or enter the new data folder: its permission bits must be
    // exactly 0700.
    EXPECT_EQ(std::filesystem::status(data).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (data / "lumidemo.dat").string());
    EXPECT_EQ(ReadFile("home/.local/share/lumitape/lumidemo.dat"), demo);
    // No file under the ".new" name may remain beside the finished copy.
    EXPECT_FALSE(Exists("home/.local/share/lumitape/lumidemo.dat.new"));
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    Stop();

    // Later starts leave what the user has there as it is.
    WriteFile("home/.local/share/lumitape/lumidemo.dat", "");
    std::filesystem::current_path(folder_);
    ASSERT_EQ(Enter({"--desktop"}, module), -1);
    EXPECT_EQ(ReadFile("home/.local/share/lumitape/lumidemo.dat"), "");
    // The demonstration catalog is gone but lumidata.dat is there, so the folder is already in use
    // and the copy must not come back.
    std::filesystem::remove(data / "lumidemo.dat");
    WriteFile("home/.local/share/lumitape/lumidata.dat", "");
    ASSERT_EQ(Enter({"--desktop"}, module), -1);
    EXPECT_FALSE(Exists("home/.local/share/lumitape/lumidemo.dat"));
    // Nothing was made in the home folder itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "home"), {}), 1);

    // XDG_DATA_HOME moves it; a relative one counts for nothing.
    std::filesystem::current_path(folder_);
    setenv("XDG_DATA_HOME", (folder_ / "xdg").c_str(), 1);
    ASSERT_EQ(Enter({"--desktop"}, module), -1);
    EXPECT_EQ(Here(), (folder_ / "xdg/lumitape").string());
    // The process now works in xdg/lumitape, so a relative value taken at its word would lead to a
    // folder inside that one. The expected result is the folder under HOME again.
    setenv("XDG_DATA_HOME", "xdg", 1);
    ASSERT_EQ(Enter({"--desktop"}, module), -1);
    EXPECT_EQ(Here(), data.string());
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CommandLineStartTest, DataFolderProblemsAreTold) {
    WriteFile("plain", "");
    // A plain file stands where the folder's parent should be, so making lumitape below it fails
    // with "Not a directory".
    setenv("XDG_DATA_HOME", (folder_ / "plain").c_str(), 1);
    EXPECT_EQ(Enter({"--desktop"}), 1);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Could not make the data folder " +
                                                        (folder_ / "plain/lumitape").string() +
                                                        ":\nNot a directory."}));
    // After the failure the process must still be in the folder it started from.
    EXPECT_EQ(Here(), folder_.string());

    // Without a demonstration catalog to copy the program still starts there.
    TestDriver::ClearMessageBoxes();
    setenv("XDG_DATA_HOME", (folder_ / "xdg").c_str(), 1);
    // This module has no lumidemo.dat beside it or in a share folder. The failed copy is reported,
    // but unlike a missing data folder it does not end the program: the result is -1 and the work
    // folder is changed.
    EXPECT_EQ(Enter({"--desktop"}, (folder_ / "bin/lumitape").string()), -1);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Could not copy the demonstration catalog to " +
                                        (folder_ / "xdg/lumitape/lumidemo.dat").string() +
                                        ":\nNo such file or directory."}));
    EXPECT_EQ(Here(), (folder_ / "xdg/lumitape").string());
}

}  // namespace

// The font thread goes on to Qt's fonts only once the application object
// is made: a wait before that ends all the same, and so does one after.
TEST(FontConfiguration, WaitEndsBeforeAndAfterTheApplicationIsMade) {
    // In a process of its own, which a wait that never ends cannot hold up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first start and wait come before ApplicationMade, the second after it, and the last wait
    // has no new start before it; all three waits must return. If one does not, the alarm's signal
    // ends the child after 20 seconds, which is not an exit with code 0, so the test fails instead
    // of hanging. _Exit leaves without running exit handlers or static destructors, which a thread
    // still at work could otherwise run into.
    EXPECT_EXIT(
        {
            alarm(20);
            StartReadingFontConfiguration();
            WaitForFontConfiguration();
            StartReadingFontConfiguration();
            ApplicationMade();
            WaitForFontConfiguration();
            WaitForFontConfiguration();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
