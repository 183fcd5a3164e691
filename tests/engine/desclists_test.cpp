/*
 * Tests how the description lists are filled, from built-in defaults or from configuration files,
 * and how a code is looked up in them. Each test makes a TempFolder before it calls Init, so the
 * configuration files found are those it wrote there. Init fills the one shared set of lists that
 * Lists() returns, and the tests then read it through DescriptionLookup or slot by slot. The
 * failure tests also compare the whole Failure, with its message, file name and error number.
 */
#include "descriptions/desclists.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "storage/faultyfilesystem.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/tempfolder.h"

namespace {

// The lists outlive a call: what one call does not reach stays as the call before left it, which
// the short-file test relies on.
bool Init(FileSystem& fs, Failure& failure) { return InitDescLists(Lists(), fs, failure); }

}  // namespace

TEST(DescLists, DefaultsWithoutConfigurationFiles) {
    TempFolder folder;
    Failure failure;
    ASSERT_TRUE(Init(PosixFileSystem(), failure));
    struct Case {
        ListId list;
        char code;
        const char* text;
    } cases[] = {
        {ListId::Subjects, 'A', "Action"},
        {ListId::Subjects, '&', "Western"},
        {ListId::Subjects, '*', "Miscellaneous"},
        {ListId::Subjects, '0', "Supernatural"},
        {ListId::Forms, 'X', "Variety"},
        {ListId::Ratings, 'A', "**** Excellent"},
        {ListId::MpaaCodes, 'H', "[not assigned]"},
        {ListId::ColorTypes, 'D', "Color/B+W Mix"},
        {ListId::SoundTypes, 'G', "Silent Sound"},
        {ListId::Formats, 'N', "Other Format"},
        {ListId::Formats, 'G', "3/4 inch Video"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescriptionLookup(Lists(), c.list, c.code), DescriptionEntry(c.text)) << c.text;
    for (ListId id : {ListId::Subjects, ListId::Forms, ListId::Ratings, ListId::Formats,
                      ListId::ColorTypes, ListId::SoundTypes, ListId::MpaaCodes}) {
        const ListInfo& info = InfoOf(id);
        // Slots within the list hold a text padded to 15 characters, and those after it are empty.
        // For Ratings that means slots 0 to 7 are filled and slot 8 onwards has size 0.
        for (int i = 0; i < kDescSlots; ++i)
            EXPECT_EQ(ListOf(Lists(), id).Slot(i).size(), i < info.entries ? 15u : 0u)
                << info.configFile;
    }
}

TEST(DescLists, CodesOutsideAListHaveNoDescription) {
    TempFolder folder;
    Failure failure;
    ASSERT_TRUE(Init(PosixFileSystem(), failure));
    // 'I' is the ninth code, one past the eight ratings. The others are a code beyond the four
    // color types, the zero of a field with no value, and a letter that is no code.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Ratings, 'I'), "");
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, '&'), "");
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Subjects, 0), "");
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Subjects, 'a'), "");
}

TEST(DescLists, ConfigurationFileReplacesASet) {
    TempFolder folder;
    // A configuration file is plain entries of 15 bytes with nothing between them, so the four
    // color types take 60 bytes. The last entry needs its length spelled out, or the string would
    // end at the NUL.
    std::string colors = DescriptionEntry("Technicolor") + DescriptionEntry("Monochrome") +
                         DescriptionEntry("Sepia") + std::string("Hand\0colored   ", 15);
    folder.Write("lumicolr.cfg", colors + "trailing bytes are never read");
    Failure failure;
    ASSERT_TRUE(Init(PosixFileSystem(), failure));
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'A'), DescriptionEntry("Technicolor"));
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'C'), DescriptionEntry("Sepia"));
    // An entry holding a NUL ends there.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'D'), "Hand");
    EXPECT_EQ(ListOf(Lists(), ListId::ColorTypes).Slot(4), "");
}

TEST(DescLists, ShortFileStopsTheCallAndSparesLaterLists) {
    TempFolder folder;
    Failure failure;
    // Fills all lists with defaults first, so that the second call has known contents to replace
    // or to leave alone.
    ASSERT_TRUE(Init(PosixFileSystem(), failure));
    // Mark a list after Color Types in the processing order.
    ListOf(Lists(), ListId::Forms).slotBytes[0] = 'Q';
    // 42 entries of 15 bytes make 630, a complete file. The color file is one byte short of its
    // 60.
    folder.Write("lumisubj.cfg", std::string(630, 's'));
    folder.Write("lumicolr.cfg", std::string(59, 'c'));
    EXPECT_FALSE(Init(PosixFileSystem(), failure));
    // The file is named, so the user knows which one to delete.
    EXPECT_EQ(failure, (Failure{IDS_ID_SHORT, IDS_INITDESC_CAPTION, folder.File("lumicolr.cfg")}));
    // Subjects came before the failure and keeps its new texts: a failed call does not undo the
    // lists already read.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Subjects, 'A'), std::string(15, 's'));
    // Had the call gone on to Forms, its default text would have replaced the mark.
    EXPECT_EQ(ListOf(Lists(), ListId::Forms).slotBytes[0], 'Q');
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::ColorTypes, 'A'), DescriptionEntry("Color"));
}

TEST(DescLists, FileFailures) {
    TempFolder folder;
    folder.Write("lumiratg.cfg", std::string(120, 'r'));
    FaultyFileSystem faulty(PosixFileSystem());
    Failure failure;
    // Ratings is the only file: open, 8 reads, close.
    const std::string file = folder.File("lumiratg.cfg");
    // The number picks the call that fails, counted afresh from each FailAt: 1 is the open, 5 the
    // fourth read, and 10 the close after reads 2 to 9.
    faulty.FailAt(1, EACCES);
    EXPECT_FALSE(Init(faulty, failure));
    EXPECT_EQ(failure, (Failure{IDS_ID_READ_FAILED, IDS_INITDESC_CAPTION, file, EACCES}));
    faulty.FailAt(5, EIO);
    EXPECT_FALSE(Init(faulty, failure));
    EXPECT_EQ(failure, (Failure{IDS_ID_READ_FAILED, IDS_INITDESC_CAPTION, file, EIO}));
    faulty.FailAt(10, EIO);
    EXPECT_FALSE(Init(faulty, failure));
    EXPECT_EQ(failure, (Failure{IDS_ID_CLOSE_FAILED, IDS_INITDESC_CAPTION, file, EIO}));
    // Call number 0 never comes, so this run goes through without a fault.
    faulty.FailAt(0, 0);
    EXPECT_TRUE(Init(faulty, failure));
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Ratings, 'H'), std::string(15, 'r'));
}

TEST(DescLists, ScanLimitOfALookup) {
    TempFolder folder;
    Failure failure;
    ASSERT_TRUE(Init(PosixFileSystem(), failure));
    // Scanning all 42 positions of a short list finds its empty slots.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Ratings, 'Z', 42), "");
    // 'X' is at position 23 counted from 0, so a limit of 23 stops just before it and 24 takes it
    // in.
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Forms, 'X', 23), "");
    EXPECT_EQ(DescriptionLookup(Lists(), ListId::Forms, 'X', 24), DescriptionEntry("Variety"));
}
