/*
 * Checks the way from a Tellico collection file to a table for import. TellicoDocumentOf takes the
 * bytes of the zip archive and gives the XML document in it, or tells why there is none.
 * TellicoTable turns entries into rows under the column names of a CSV list, and IsTellicoFileName
 * goes by the name alone. The tests take each step by itself: entries are built by hand here, not
 * parsed from the XML.
 */
#include "files/tellico.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

namespace {

// The macro has to be a string literal, as it is joined to the path by the compiler.
const std::string kFilms = LUMITAPE_SOURCE_DIR "/tests/films/cassettes.tc";

}  // namespace

TEST(TellicoTest, TheFileTellicoWroteGivesItsDocument) {
    std::string xml;
    ASSERT_EQ(TellicoDocumentOf(ReadBytes(kFilms), xml), TellicoArchive::Read);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tellico", 0), 0u);
    EXPECT_NE(xml.find("<title>Fargo</title>"), std::string::npos);
    // The closing tag and its newline are 11 bytes; the document must arrive with its end.
    EXPECT_EQ(xml.substr(xml.size() - 11), "</tellico>\n");
}

TEST(TellicoTest, WhatIsNoCollectionFileIsToldApart) {
    const std::string good = ZipBytes({{"images/a.png", "PNG"}, {"tellico.xml", "<tellico/>"}});
    std::string damaged = good;
    // The document's stored bytes after its 30-byte local header and name:
    // its checksum no longer holds.
    const std::size_t at = damaged.find("tellico.xml") + 11;
    // Flips one bit of the first byte, '<' (0x3C) to 0x1C. The length stays the same, so the
    // archive still opens and only the document is bad.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    const struct {
        const char* what;
        std::string bytes;
        TellicoArchive expected;
    } cases[] = {
        {"another folder's files too", good, TellicoArchive::Read},
        {"a CSV file", "Title,Year\r\nHeat,1995\r\n", TellicoArchive::NotZip},
        // libzip takes no bytes for an archive of no files.
        {"an empty file", "", TellicoArchive::NoDocument},
        {"the archive cut short", good.substr(0, good.size() / 2), TellicoArchive::NotZip},
        {"no tellico.xml", ZipBytes({{"bookcase.xml", "<tellico/>"}}), TellicoArchive::NoDocument},
        {"a damaged document", damaged, TellicoArchive::Damaged},
    };
    for (const auto& c : cases) {
        // Starts with text in it, to show that each result other than Read empties the string and
        // leaves no old document to a caller.
        std::string xml = "left over";
        EXPECT_EQ(TellicoDocumentOf(c.bytes, xml), c.expected) << c.what;
        EXPECT_EQ(xml, c.expected == TellicoArchive::Read ? "<tellico/>" : "") << c.what;
    }
}

TEST(TellicoTest, ADocumentPastTheLimitIsRefusedWhateverTheArchiveStates) {
    const std::string zip = ZipBytes({{"tellico.xml", std::string(200000, ' ')}});
    std::string xml;
    // The limit is inclusive: 200000 bytes pass at 200000 and are refused at 199999. The second
    // call also has to clear the document the first one left.
    EXPECT_EQ(TellicoDocumentOf(zip, xml, 200000), TellicoArchive::Read);
    EXPECT_EQ(xml.size(), 200000u);
    EXPECT_EQ(TellicoDocumentOf(zip, xml, 199999), TellicoArchive::TooLarge);
    EXPECT_TRUE(xml.empty());
}

// Only the first director and the first genre get a column. The others are added to the comments
// as "Director: ..." and "Genre: ...", so nothing is lost. The cast stays together in one column,
// a <br/> becomes a blank and "R (USA)" becomes "R".
TEST(TellicoTest, EntriesBecomeTheColumnsACsvListNames) {
    TellicoEntry fargo{.line = 40,
                       .title = "Fargo",
                       .year = "1996",
                       .runningTime = "98",
                       .certification = "R (USA)",
                       .medium = "DVD",
                       .color = "Color",
                       .comments = "Snow.<br/>Lots of it",
                       .directors = {"Joel Coen", "Ethan Coen", "Roger Deakins"},
                       .cast = {"Frances McDormand", "William H. Macy"},
                       .genres = {"Crime", "Thriller", "Comedy"}};
    TellicoEntry bare{.line = 70, .title = "Heat", .certification = "15 (UK)"};
    TellicoEntry noComments{.title = "Ran", .directors = {"A", "B"}, .genres = {"C", "D"}};
    ImportTable table = TellicoTable({fargo, bare, noComments});
    EXPECT_EQ(table.headers,
              (std::vector<std::string>{"Title", "Year", "Director", "Cast", "Running Time",
                                        "Certification", "Genre", "Medium", "Color", "Comments"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].line, 40);
    EXPECT_EQ(
        table.rows[0].fields,
        (std::vector<std::string>{
            "Fargo", "1996", "Joel Coen", "Frances McDormand; William H. Macy", "98", "R", "Crime",
            "DVD", "Color",
            "Snow. Lots of it; Director: Ethan Coen, Roger Deakins; Genre: Thriller, Comedy"}));
    // Another country's certification is left for the user to map.
    EXPECT_EQ(table.rows[1].fields,
              (std::vector<std::string>{"Heat", "", "", "", "", "15 (UK)", "", "", "", ""}));
    // Column 9 is Comments. With no comment to follow, the added text starts without a "; ".
    EXPECT_EQ(table.rows[2].fields[9], "Director: B; Genre: D");
}

TEST(TellicoTest, CollectionFilesAreKnownByTheirEnding) {
    // The case of the letters does not matter, but the dot does: "tc" alone is no ending, nor is
    // ".tcx".
    for (const char* name : {"films.tc", "/a/B.TC", "x.Tc"}) EXPECT_TRUE(IsTellicoFileName(name));
    for (const char* name : {"films.csv", "tc", ".tcx", "films.t", ""})
        EXPECT_FALSE(IsTellicoFileName(name)) << name;
}
