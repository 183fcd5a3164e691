#include "descriptions/customize.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "descriptions/desclists.h"
#include "testfiles.h"

namespace {

std::string Padded(const std::string& s) { return s + std::string(15 - s.size(), ' '); }

std::string DefaultColors() {
    return Padded("Color") + Padded("Black and White") + Padded("Colorized B+W") +
           Padded("Color/B+W Mix");
}

void LoadLists() {
    Failure failure;
    ASSERT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
}

}  // namespace

TEST(Customize, CommandsNameTheirLists) {
    struct Case {
        int command;
        ListId list;
        const char* file;
    } cases[] = {
        {401, ListId::Subjects, "lumisubj.cfg"},   {402, ListId::Forms, "lumiform.cfg"},
        {403, ListId::Ratings, "lumiratg.cfg"},    {404, ListId::Formats, "lumifmat.cfg"},
        {405, ListId::ColorTypes, "lumicolr.cfg"}, {406, ListId::SoundTypes, "lumisoun.cfg"},
        {407, ListId::MpaaCodes, "lumimpaa.cfg"},
    };
    for (const Case& c : cases) {
        ListId list = ListId::Subjects;
        ASSERT_TRUE(ListOfCommand(c.command, list)) << c.command;
        EXPECT_EQ(list, c.list) << c.command;
        EXPECT_STREQ(InfoOf(list).configFile, c.file);
    }
    ListId list = ListId::Forms;
    EXPECT_FALSE(ListOfCommand(400, list));
    EXPECT_FALSE(ListOfCommand(408, list));
    EXPECT_EQ(list, ListId::Forms);
}

TEST(Customize, SetAndDefaultsAsStored) {
    TempFolder folder;
    LoadLists();
    std::vector<std::string> set = CurrentDescriptionSet(Lists(), ListId::Subjects);
    ASSERT_EQ(set.size(), 42u);
    EXPECT_EQ(set[0], Padded("Action"));
    EXPECT_EQ(set[39], Padded("Western"));
    EXPECT_EQ(CurrentDescriptionSet(Lists(), ListId::ColorTypes).size(), 4u);
    EXPECT_EQ(DefaultDescription(ListId::Formats, 6), Padded("3/4 inch Video"));
    EXPECT_EQ(DefaultDescription(ListId::Subjects, 31), "Science-Fiction");
    EXPECT_EQ(DefaultDescription(ListId::ColorTypes, 4), "");
}

TEST(Customize, ConfigurationBytesOfAChangedSet) {
    std::vector<std::string> lines = {"  Technicolor", "Monochrome     ", "exactly15chars!",
                                      "more than fifteen characters"};
    EXPECT_EQ(ConfigurationBytes(ListId::ColorTypes, lines),
              "Technicolor    Monochrome     exactly15chars!more than fifte");
    // Nothing but blanks, no NUL, whatever the lines hold.
    std::string bytes = ConfigurationBytes(ListId::ColorTypes, {std::string("Sep\0ia", 6), "\t"});
    EXPECT_EQ(bytes, Padded("Sep") + std::string(45, ' '));
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST(Customize, WritingASetIsReadBackByInitDescLists) {
    TempFolder folder;
    LoadLists();
    std::vector<std::string> set = CurrentDescriptionSet(Lists(), ListId::ColorTypes);
    set[2] = "Sepia";
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes, set), 0);
    EXPECT_EQ(folder.Read("lumicolr.cfg"), Padded("Color") + Padded("Black and White") +
                                               Padded("Sepia") + Padded("Color/B+W Mix"));
    EXPECT_FALSE(std::filesystem::exists(TemporaryConfigurationName(ListId::ColorTypes)));
    // Only the file changed so far.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'C'), Padded("Colorized B+W"));
    LoadLists();
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'C'), Padded("Sepia"));
}

TEST(Customize, AnUnchangedSetWritesTheDefaults) {
    TempFolder folder;
    LoadLists();
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::Subjects,
                                  CurrentDescriptionSet(Lists(), ListId::Subjects)),
              0);
    std::string bytes = folder.Read("lumisubj.cfg");
    ASSERT_EQ(bytes.size(), 630u);
    EXPECT_EQ(bytes.substr(0, 15), Padded("Action"));
    EXPECT_EQ(bytes.substr(39 * 15, 15), Padded("Western"));
    EXPECT_EQ(bytes.substr(41 * 15), Padded("Miscellaneous"));
}

TEST(Customize, ANewSetReplacesALongerFileWhole) {
    TempFolder folder;
    folder.Write("lumicolr.cfg", std::string(100, 'x'));
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes, {"A", "B", "C", "D"}), 0);
    EXPECT_EQ(folder.Read("lumicolr.cfg"), Padded("A") + Padded("B") + Padded("C") + Padded("D"));
}

TEST(Customize, RestoreDeletesTheFile) {
    TempFolder folder;
    folder.Write("lumicolr.cfg", std::string(60, 'x'));
    folder.Write("lumiform.cfg", std::string(360, 'y'));
    ASSERT_EQ(RestoreDefaultSet(PosixFileSystem(), ListId::ColorTypes), 0);
    EXPECT_FALSE(std::filesystem::exists("lumicolr.cfg"));
    EXPECT_TRUE(std::filesystem::exists("lumiform.cfg"));
    // Without a file there is nothing to delete, and that is no error.
    EXPECT_EQ(RestoreDefaultSet(PosixFileSystem(), ListId::ColorTypes), 0);
    LoadLists();
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'A'), Padded("Color"));
}

// Every call of the write failing in turn, once or for good, or the power
// going: the configuration file is the old one or the whole new one, and
// the old one whenever the write reports a failure before the rename.
TEST(Customize, FailedWritesLeaveTheOldFile) {
    const std::string old = Padded("Red") + Padded("Green") + Padded("Blue") + Padded("Gray");
    const std::string fresh = Padded("Sepia") + Padded("Tinted") + Padded("Toned") + Padded("Hand");
    const std::vector<std::string> set = {"Sepia", "Tinted", "Toned", "Hand"};
    for (auto kind : {FaultyFileSystem::Kind::Once, FaultyFileSystem::Kind::FromThenOn,
                      FaultyFileSystem::Kind::PowerCut}) {
        for (int error : {EIO, ENOSPC}) {
            bool completed = false;
            for (long n = 1; n < 50 && !completed; ++n) {
                TempFolder folder;
                folder.Write("lumicolr.cfg", old);
                FaultyFileSystem faulty(PosixFileSystem());
                faulty.FailAt(n, error, kind);
                int result = WriteDescriptionSet(faulty, ListId::ColorTypes, set);
                std::string now = folder.Read("lumicolr.cfg");
                SCOPED_TRACE("call " + std::to_string(n) + " error " + std::to_string(error));
                if (faulty.Failures() == 0) {
                    EXPECT_EQ(result, 0);
                    EXPECT_EQ(now, fresh);
                    completed = true;
                    continue;
                }
                EXPECT_NE(result, 0);
                EXPECT_TRUE(now == old || now == fresh);
                // The temporary file goes again, unless its removal fails too.
                if (now == old && kind == FaultyFileSystem::Kind::Once) {
                    EXPECT_FALSE(
                        std::filesystem::exists(TemporaryConfigurationName(ListId::ColorTypes)));
                }
                // Whatever is left there, the next start can read it.
                Failure failure;
                EXPECT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
            }
            EXPECT_TRUE(completed);
        }
    }
}

TEST(Customize, FailedWriteWithoutAnOldFileLeavesNone) {
    for (long n = 1; n <= 5; ++n) {  // remove a stale file, open, write, sync, close
        TempFolder folder;
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.FailAt(n, EIO);
        EXPECT_EQ(WriteDescriptionSet(faulty, ListId::ColorTypes, {"Sepia"}), EIO) << n;
        EXPECT_FALSE(std::filesystem::exists("lumicolr.cfg")) << n;
        EXPECT_FALSE(std::filesystem::exists(TemporaryConfigurationName(ListId::ColorTypes))) << n;
    }
}

TEST(Customize, FailedRestoreKeepsTheFile) {
    TempFolder folder;
    folder.Write("lumicolr.cfg", DefaultColors());
    FaultyFileSystem faulty(PosixFileSystem());
    faulty.FailAt(1, EIO);
    EXPECT_EQ(RestoreDefaultSet(faulty, ListId::ColorTypes), EIO);
    EXPECT_EQ(folder.Read("lumicolr.cfg"), DefaultColors());
}
