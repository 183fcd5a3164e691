/*
 * Checks how an edited description list is stored: entries are trimmed, cut or padded to 15
 * characters, joined into one configuration file, and written to a temporary file first. Memory
 * and disk are separate here: writing or restoring changes only files, and Lists() follows when
 * InitDescLists runs again. Tests that load the lists create a TempFolder before that, since file
 * names are taken relative to it. The later tests make file system calls fail to show that the old
 * file survives until the new one is whole.
 */
#include "descriptions/customize.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "descriptions/desclists.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/tempfolder.h"

namespace {

std::string DefaultColors() {
    return DescriptionEntry("Color") + DescriptionEntry("Black and White") +
           DescriptionEntry("Colorized B+W") + DescriptionEntry("Color/B+W Mix");
}

// An ASSERT in a helper returns from the helper alone, so a test goes on after a failed load,
// marked as failed.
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
    // 400 and 408 lie just outside the range of commands. Forms is set beforehand to show that a
    // command without a list leaves the argument alone.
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
    EXPECT_EQ(set[0], DescriptionEntry("Action"));
    EXPECT_EQ(set[39], DescriptionEntry("Western"));
    EXPECT_EQ(CurrentDescriptionSet(Lists(), ListId::ColorTypes).size(), 4u);
    // Indexes start at 0, so 4 lies just past the four colour entries and gives an empty string.
    // Science-Fiction fills all 15 characters and needs no padding.
    EXPECT_EQ(DefaultDescription(ListId::Formats, 6), DescriptionEntry("3/4 inch Video"));
    EXPECT_EQ(DefaultDescription(ListId::Subjects, 31), "Science-Fiction");
    EXPECT_EQ(DefaultDescription(ListId::ColorTypes, 4), "");
}

TEST(Customize, ConfigurationBytesOfAChangedSet) {
    std::vector<std::string> lines = {"  Technicolor", "Monochrome     ", "exactly15chars!",
                                      "more than fifteen characters"};
    // Leading blanks go, short text is padded, 15 characters stay as they are and longer text is
    // cut, so four lines give 4 * 15 = 60 bytes.
    EXPECT_EQ(ConfigurationBytes(ListId::ColorTypes, lines),
              "Technicolor    Monochrome     exactly15chars!more than fifte");
    // Nothing but blanks, no NUL, whatever the lines hold.
    std::string bytes = ConfigurationBytes(ListId::ColorTypes, {std::string("Sep\0ia", 6), "\t"});
    // Text ends at its NUL, so the six bytes give only Sep. The tab becomes blank, and the two
    // lines not given are blank as well: 3 * 15 = 45 blanks.
    EXPECT_EQ(bytes, DescriptionEntry("Sep") + std::string(45, ' '));
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST(Customize, WritingASetIsReadBackByInitDescLists) {
    TempFolder folder;
    LoadLists();
    std::vector<std::string> set = CurrentDescriptionSet(Lists(), ListId::ColorTypes);
    // Places in the set follow the codes from A on, so index 2 is looked up as C below.
    set[2] = "Sepia";
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes, set), 0);
    EXPECT_EQ(folder.Read("lumicolr.cfg"),
              DescriptionEntry("Color") + DescriptionEntry("Black and White") +
                  DescriptionEntry("Sepia") + DescriptionEntry("Color/B+W Mix"));
    EXPECT_FALSE(std::filesystem::exists(TemporaryConfigurationName(ListId::ColorTypes)));
    // Only the file changed so far.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'C'),
              DescriptionEntry("Colorized B+W"));
    LoadLists();
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'C'), DescriptionEntry("Sepia"));
}

TEST(Customize, AnUnchangedSetWritesTheDefaults) {
    TempFolder folder;
    LoadLists();
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::Subjects,
                                  CurrentDescriptionSet(Lists(), ListId::Subjects)),
              0);
    std::string bytes = folder.Read("lumisubj.cfg");
    // 42 entries of 15 bytes make 630; entry 39 starts at 585 and the last one at 615.
    ASSERT_EQ(bytes.size(), 630u);
    EXPECT_EQ(bytes.substr(0, 15), DescriptionEntry("Action"));
    EXPECT_EQ(bytes.substr(39 * 15, 15), DescriptionEntry("Western"));
    EXPECT_EQ(bytes.substr(41 * 15), DescriptionEntry("Miscellaneous"));
}

TEST(Customize, ANewSetReplacesALongerFileWhole) {
    TempFolder folder;
    // 100 bytes are more than the 60 written, so bytes of the old file left at the end would show.
    folder.Write("lumicolr.cfg", std::string(100, 'x'));
    ASSERT_EQ(WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes, {"A", "B", "C", "D"}), 0);
    EXPECT_EQ(folder.Read("lumicolr.cfg"), DescriptionEntry("A") + DescriptionEntry("B") +
                                               DescriptionEntry("C") + DescriptionEntry("D"));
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
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'A'), DescriptionEntry("Color"));
}

// Every call of the write failing in turn, once or for good, or the power
// going: the configuration file is the old one or the whole new one, and
// the old one whenever the write reports a failure before the rename.
TEST(Customize, FailedWritesLeaveTheOldFile) {
    // No entry is the same in both sets, so a file mixed from old and new matches neither.
    const std::string old = DescriptionEntry("Red") + DescriptionEntry("Green") +
                            DescriptionEntry("Blue") + DescriptionEntry("Gray");
    const std::string fresh = DescriptionEntry("Sepia") + DescriptionEntry("Tinted") +
                              DescriptionEntry("Toned") + DescriptionEntry("Hand");
    const std::vector<std::string> set = {"Sepia", "Tinted", "Toned", "Hand"};
    TempFolder folder;
    for (auto kind : {FaultyFileSystem::Kind::Once, FaultyFileSystem::Kind::FromThenOn,
                      FaultyFileSystem::Kind::PowerCut}) {
        for (int error : {EIO, ENOSPC}) {
            ForEachFailingCall(
                {kind, error},
                [&] {
                    // Each run starts from the old file alone, without what a failed run before it
                    // left.
                    folder.Clear();
                    folder.Write("lumicolr.cfg", old);
                },
                [&](FaultyFileSystem& faulty) {
                    return WriteDescriptionSet(faulty, ListId::ColorTypes, set);
                },
                [&](int result, FaultyFileSystem&, bool completed) {
                    std::string now = folder.Read("lumicolr.cfg");
                    if (completed) {
                        EXPECT_EQ(result, 0);
                        EXPECT_EQ(now, fresh);
                        return;
                    }
                    EXPECT_NE(result, 0);
                    // A failure after the rename is still reported though the new file is in
                    // place, so both contents are allowed with an error.
                    EXPECT_TRUE(now == old || now == fresh);
                    // The temporary file goes again, unless its removal fails too.
                    if (now == old && kind == FaultyFileSystem::Kind::Once) {
                        EXPECT_FALSE(std::filesystem::exists(
                            TemporaryConfigurationName(ListId::ColorTypes)));
                    }
                    // Whatever is left there, the next start can read it.
                    Failure failure;
                    EXPECT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
                },
                50);
        }
    }
}

TEST(Customize, FailedWriteWithoutAnOldFileLeavesNone) {
    // These five calls come before the rename, so a failure in one of them leaves no configuration
    // file, and the clean-up, which does not fail here, removes the temporary one.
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
    // The first call is the removal itself; its error is passed on and the file keeps its bytes.
    faulty.FailAt(1, EIO);
    EXPECT_EQ(RestoreDefaultSet(faulty, ListId::ColorTypes), EIO);
    EXPECT_EQ(folder.Read("lumicolr.cfg"), DefaultColors());
}
