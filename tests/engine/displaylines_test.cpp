#include "catalog/displaylines.h"

#include <gtest/gtest.h>

#include <cstring>

#include "storage/filesystem.h"
#include "support/lists.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

// The folder is a member, so it exists before SetUp runs and the lists are read with it in place.
// A failed assertion in SetUp keeps the test body from running.
class DisplayLines : public ::testing::Test {
protected:
    void SetUp() override {
        Failure failure;
        ASSERT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
    }
    TempFolder folder_;  // no configuration files: the defaults
};

// Returns a fresh record by value, so a test can overwrite fields without touching another's.
CatalogRecord Casablanca() {
    CatalogRecord r = MakeRecord("Casablanca", "1942",
                                 {.actor1 = "Bogart,Humphrey",
                                  .actor2 = "Bergman,Ingrid",
                                  .actor3 = "Henreid,Paul",
                                  .director = "Curtiz,Michael",
                                  .cassette = "12",
                                  .index = "3",
                                  .comment1 = "Recorded from a good broadcast",
                                  .subject = '4'});  // Romantic
    StoreRight(r.length, "102");
    r.form = 'I';  // Drama
    r.rating = 'A';
    r.mpaa = 'B';
    r.color = 'B';
    r.sound = 'A';
    r.format = 'A';
    return r;
}

}  // namespace

TEST_F(DisplayLines, BlankRecordLongFormat) {
    CatalogRecord r;
    BlankRecord(r);
    std::string expected[8] = {
        std::string(9, ' ') + "[] " + " ",
        std::string(15, ' '),
        std::string(8, ' ') + "Starring: , , ",
        std::string(10, ' ') + "Cassette:  Index: ",
        std::string(8, ' '),
        std::string(8, ' '),
        std::string(8, ' '),
        std::string(40, ' '),
    };
    for (int i = 0; i < 8; ++i) {
        std::string line;
        ASSERT_TRUE(FormatDataLine(Lists(), r, i, true, line));
        EXPECT_EQ(line, expected[i]) << "line " << i;
    }
    std::string line;
    EXPECT_FALSE(FormatDataLine(Lists(), r, 8, true, line));
}

TEST_F(DisplayLines, FullRecordBothVariants) {
    CatalogRecord r = Casablanca();
    struct Case {
        int line;
        const char* plain;
    } cases[] = {
        {0, "Casablanca [1942] VHS Video 102 minutes"},
        {1, "Romantic Drama  **** Excellent  Black and White  Mono Sound"},
        {2, "Starring: Humphrey Bogart, Ingrid Bergman, Paul Henreid"},
        {3, "Director: Michael Curtiz  MPAA PG Rated  Cassette: 12 Index: 3"},
        {4, "Recorded from a good broadcast"},
        {5, ""},
    };
    for (const Case& c : cases) {
        std::string plain, indented;
        ASSERT_TRUE(FormatDataLine(Lists(), r, c.line, false, plain));
        ASSERT_TRUE(FormatDataLine(Lists(), r, c.line, true, indented));
        EXPECT_EQ(plain, c.plain);
        // The flag adds eight blanks in front and changes nothing else while the line is short
        // enough not to be cut.
        EXPECT_EQ(indented, "        " + std::string(c.plain));
    }
}

TEST_F(DisplayLines, TitleLineWithoutLength) {
    CatalogRecord r = Casablanca();
    StoreRight(r.length, "");
    // The blank that would part the format from the length stays at the end.
    EXPECT_EQ(FormatTitleLine(Lists(), r, false), "Casablanca [1942] VHS Video ");
}

TEST_F(DisplayLines, DirectorLineWithoutDirector) {
    CatalogRecord r = Casablanca();
    // A comma with blanks on both sides counts as no director, so the label and the gap after it
    // go as well.
    StoreLeft(r.director, " , ");
    EXPECT_EQ(FormatDirectorLine(Lists(), r, false), "MPAA PG Rated  Cassette: 12 Index: 3");
}

TEST_F(DisplayLines, CodesOutsideTheirScannedPositions) {
    CatalogRecord r = Casablanca();
    r.rating = 'I';  // position 8: past the eight ratings
    r.subject = 0;
    r.color = 'E';
    // Codes with no description leave their separators behind. The subject leaves one blank in
    // front, and the missing rating and color leave three gaps of two, six blanks, before the
    // sound.
    EXPECT_EQ(FormatCodesLine(Lists(), r, false), " Drama      Mono Sound");
}

TEST_F(DisplayLines, LongStarringLineIsCutAt80) {
    CatalogRecord r;
    BlankRecord(r);
    // 14 letters, a comma and 15 letters fill the 30 characters of an actor field.
    std::string last(14, 'L'), first(15, 'F');  // 30 characters shown
    StoreLeft(r.actor1, last + "," + first);
    StoreLeft(r.actor2, last + "," + first);
    StoreLeft(r.actor3, last + "," + first);
    std::string name = first + " " + last;
    ASSERT_EQ(name.size(), 30u);
    // Indent 8, label 10, three names of 30 and two separators of 2 make 112, of which the first
    // 80 are kept.
    std::string full = "        Starring: " + name + ", " + name + ", " + name;
    ASSERT_EQ(full.size(), 112u);
    EXPECT_EQ(FormatStarringLine(r, true), full.substr(0, 80));
}

TEST_F(DisplayLines, ShortLineKeepsStoredNumbers) {
    CatalogRecord r = Casablanca();
    // Cassette and index appear with the padding they are stored with, "  12" and "   3", so the
    // columns of successive lines match up.
    EXPECT_EQ(FormatShortLine(r, false), "  12    3  Casablanca [1942]");
    EXPECT_EQ(FormatShortLine(r, true), "            12    3  Casablanca [1942]");
}

TEST_F(DisplayLines, UnterminatedFieldsStayWithinTheirWidth) {
    CatalogRecord r;
    // No field has a NUL now. A formatter that looked for one would run on into the next field,
    // and the lengths below would come out too long.
    std::memset(&r, 'x', sizeof r);
    std::string line;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(FormatDataLine(Lists(), r, i, true, line));
        EXPECT_LE(line.size(), 80u);
    }
    EXPECT_EQ(FormatShortLine(r, false), std::string(4, 'x') + " " + std::string(4, 'x') + "  " +
                                             std::string(40, 'x') + " [xxxx]");
}

// A comment is its field trimmed of white space at both ends, however long
// the padding and wherever a tab or line end sits in it.
TEST_F(DisplayLines, CommentLinesAreTrimmedAtBothEnds) {
    // As long as a comment can be. Each sample must fit the 61 bytes of the field, since memcpy
    // copies its full size.
    const std::string blanks(60, ' ');
    const std::vector<std::string> comments = {
        "x" + blanks.substr(0, 15),
        "x" + blanks.substr(0, 16),
        "x" + blanks.substr(0, 17),
        "x" + blanks.substr(0, 33),
        "x" + blanks.substr(0, 10) + "y" + blanks.substr(0, 5),
        "x" + blanks.substr(0, 10) + "y" + blanks.substr(0, 21),
        blanks.substr(0, 20) + "a b" + blanks.substr(0, 20),
        "x\t" + blanks.substr(0, 30),
        "x" + blanks.substr(0, 20) + "\t" + blanks.substr(0, 20),
        "x" + blanks.substr(0, 20) + "\r\n",
        "x " + std::string(1, '\xa0') + blanks.substr(0, 20),
        "\t\t" + blanks.substr(0, 10) + "y",
        blanks,
        "",
    };
    for (const std::string& comment : comments) {
        SCOPED_TRACE(comment);
        CatalogRecord r = Casablanca();
        // Clearing the field first ends each sample with a NUL, where a stored comment would be
        // padded with blanks to its full width.
        std::memset(r.comment1, 0, sizeof r.comment1);
        std::memcpy(r.comment1, comment.data(), comment.size());
        EXPECT_EQ(FormatCommentLine(r, 1, false), Trimmed(comment));
    }
}
