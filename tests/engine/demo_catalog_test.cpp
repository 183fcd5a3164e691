/*
 * Checks the demo catalog that the build leaves in the binary folder, then the mkcatalog tool
 * itself. The first two tests read the finished catalog with CatalogRecords and look at its size,
 * its key order and the contents of each record. The Mkcatalog tests write a small source text
 * into a temporary folder, run the tool through the shell, and examine its exit status, its error
 * output and the bytes it stored. The helpers at the top decide what counts as a properly filled
 * field or code.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "support/files.h"
#include "support/tempfolder.h"
#include "transactions/recordkey.h"

namespace {

namespace fs = std::filesystem;

// A code with a description in its list.
bool IsCode(char code, ListId list) {
    // The alphabet is cut to as many characters as the list has entries, so a character from
    // further along is refused. Ratings has eight entries, so 'H' passes and 'I' does not.
    std::string_view codes(CodeAlphabet, static_cast<std::size_t>(InfoOf(list).entries));
    return code != 0 && codes.find(code) != std::string_view::npos;
}

bool IsNumber(std::string_view stored) {
    // Trimming comes first because numbers are stored padded: "  12" passes, while a field of
    // blanks becomes empty and fails.
    std::string text = Trimmed(stored);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsName(std::string_view stored) {
    // The first comma parts last name from first name, and both sides need text. A name that was
    // left out is stored as a comma and blanks, so it fails here.
    std::size_t comma = stored.find(',');
    return comma != std::string_view::npos && !Trimmed(stored.substr(0, comma)).empty() &&
           !Trimmed(stored.substr(comma + 1)).empty();
}

// A stored field is always its full width of characters and a NUL.
template <std::size_t N>
bool FullWidth(const char (&field)[N]) {
    // The size test catches a NUL that comes too early. A year has five bytes: "1942" and a NUL
    // give size 4, while "195" and two NULs give 3 and fail.
    return field[N - 1] == '\0' && FieldText(field).size() == N - 1;
}

// The path is joined by literal concatenation, so LUMITAPE_BINARY_DIR must be defined as a string
// literal.
const fs::path kDemoCatalog = LUMITAPE_BINARY_DIR "/lumidemo.dat";

TEST(DemoCatalog, IsAWholeCatalogInKeyOrder) {
    // Stops the test here if the file is missing, since file_size would throw.
    ASSERT_TRUE(fs::exists(kDemoCatalog));
    std::uintmax_t size = fs::file_size(kDemoCatalog);
    EXPECT_EQ(size % kRecordSize, 0u);
    std::vector<CatalogRecord> records = CatalogRecords(ReadBytes(kDemoCatalog));
    EXPECT_GE(records.size(), 150u);
    // Comparing neighbours is enough to show the whole order. Equal keys may stand side by side,
    // hence "not greater" rather than "less".
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_LE(CompareRecordKeys(records[i - 1], records[i]), 0)
            << FieldText(records[i - 1].title) << " before " << FieldText(records[i].title);
}

TEST(DemoCatalog, EveryTitleIsFullyCatalogued) {
    std::vector<CatalogRecord> records = CatalogRecords(ReadBytes(kDemoCatalog));
    // With no records the loop below would check nothing and the test would pass.
    ASSERT_FALSE(records.empty());
    std::set<std::pair<std::string, std::string>> places;
    for (const CatalogRecord& r : records) {
        SCOPED_TRACE(std::string(FieldText(r.title)));
        EXPECT_FALSE(Trimmed(FieldText(r.title)).empty());
        EXPECT_TRUE(FullWidth(r.title) && FullWidth(r.year) && FullWidth(r.actor1) &&
                    FullWidth(r.actor2) && FullWidth(r.actor3) && FullWidth(r.director) &&
                    FullWidth(r.cassette) && FullWidth(r.index) && FullWidth(r.length) &&
                    FullWidth(r.comment1) && FullWidth(r.comment2) && FullWidth(r.comment3));
        // IsNumber ignores padding and length, so the four digits of the year are checked apart
        // from it.
        EXPECT_TRUE(IsNumber(FieldText(r.year)) && Trimmed(FieldText(r.year)).size() == 4);
        EXPECT_TRUE(IsName(FieldText(r.actor1)));
        EXPECT_TRUE(IsName(FieldText(r.actor2)));
        EXPECT_TRUE(IsName(FieldText(r.actor3)));
        EXPECT_TRUE(IsName(FieldText(r.director)));
        EXPECT_TRUE(IsNumber(FieldText(r.cassette)));
        EXPECT_TRUE(IsNumber(FieldText(r.index)));
        EXPECT_TRUE(IsNumber(FieldText(r.length)));
        EXPECT_TRUE(IsCode(r.subject, ListId::Subjects));
        EXPECT_TRUE(IsCode(r.form, ListId::Forms));
        EXPECT_TRUE(IsCode(r.rating, ListId::Ratings));
        EXPECT_TRUE(IsCode(r.mpaa, ListId::MpaaCodes));
        EXPECT_TRUE(IsCode(r.color, ListId::ColorTypes));
        EXPECT_TRUE(IsCode(r.sound, ListId::SoundTypes));
        EXPECT_TRUE(IsCode(r.format, ListId::Formats));
        EXPECT_EQ(r.reserved, 0);
        // The date is viewed by an explicit length of 8, so a NUL among the digits shows up as a
        // character that is no digit.
        std::string_view date(r.entryDate, 8);
        EXPECT_EQ(date.find_first_not_of("0123456789"), std::string_view::npos);
        EXPECT_EQ(r.entryDate[8], '\0');
        // No two titles in the same place on the shelf.
        EXPECT_TRUE(
            places.emplace(Trimmed(FieldText(r.cassette)), Trimmed(FieldText(r.index))).second);
    }
}

// Runs the real tool on a source written into a fresh folder.
class Mkcatalog : public ::testing::Test {
protected:
    // Exit status of the tool, or -1 if it did not exit normally.
    int Run(const std::string& source) {
        folder_.Write("source.txt", source);
        // An output file from an earlier run in the same test would make a failed run look as if
        // it had written one.
        fs::remove(out());
        // The quotes keep a path with spaces in one piece for the shell. The tool's messages go to
        // a file, which errors() reads back.
        std::string command = "'" LUMITAPE_BINARY_DIR "/mkcatalog' '" + folder_.File("source.txt") +
                              "' '" + out().string() + "' 2>'" + folder_.File("stderr.txt") + "'";
        int status = std::system(command.c_str());
        // std::system gives a wait status, not an exit code. If the shell cannot find the tool it
        // exits with 127, so a nonzero result alone does not prove that the tool refused the
        // source.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path out() const { return folder_.File("out.dat"); }
    std::string errors() const { return folder_.Read("stderr.txt"); }

    TempFolder folder_;
};

TEST_F(Mkcatalog, StoresEachFieldByItsRule) {
    ASSERT_EQ(Run("# a comment line\n"
                  "title:    Casablanca  \n"
                  "year:     1942\n"
                  "actor1:   Bogart,Humphrey\n"
                  "director: Curtiz,Michael\n"
                  "cassette: 12\n"
                  "index:    3\n"
                  "length:   95\n"
                  "subject:  4\n"
                  "mpaa:     F\n"
                  "comment:  First note\n"
                  "comment:  Second note\n"
                  "entered:  19890314\n"),
              0)
        << errors();
    std::vector<CatalogRecord> records = CatalogRecords(ReadBytes(out()));
    // A file of exactly one record makes records[0] below valid; the assertion ends the test
    // otherwise.
    ASSERT_EQ(fs::file_size(out()), kRecordSize);
    const CatalogRecord& r = records[0];
    // Text is padded on the right: 10 letters, 30 blanks and the NUL fill the 41 bytes. The
    // lengths are given explicitly so that the closing NUL is compared too.
    EXPECT_EQ(std::string(r.title, 41), "Casablanca" + std::string(30, ' ') + '\0');
    EXPECT_EQ(std::string(r.year, 5), std::string("1942\0", 5));
    EXPECT_EQ(std::string(r.actor1, 31), "Bogart,Humphrey" + std::string(15, ' ') + '\0');
    EXPECT_EQ(std::string(r.actor2, 31), "," + std::string(29, ' ') + '\0');
    EXPECT_EQ(std::string(r.director, 31), "Curtiz,Michael" + std::string(16, ' ') + '\0');
    // Numbers are padded on the left instead, so 12 in a field of four becomes "  12".
    EXPECT_EQ(std::string(r.cassette, 5), std::string("  12\0", 5));
    EXPECT_EQ(std::string(r.index, 5), std::string("   3\0", 5));
    EXPECT_EQ(std::string(r.length, 4), std::string(" 95\0", 4));
    EXPECT_EQ(r.subject, '4');
    EXPECT_EQ(r.mpaa, 'F');
    EXPECT_EQ(r.form, 0);  // left out: no value
    EXPECT_EQ(r.reserved, 0);
    EXPECT_EQ(std::string(r.comment1, 61), "First note" + std::string(50, ' ') + '\0');
    EXPECT_EQ(std::string(r.comment2, 61), "Second note" + std::string(49, ' ') + '\0');
    EXPECT_EQ(std::string(r.comment3, 61), std::string(60, ' ') + '\0');
    EXPECT_EQ(std::string(r.entryDate, 9), std::string("19890314\0", 9));
}

TEST_F(Mkcatalog, SortsByKeyAndKeepsSourceOrderForEqualKeys) {
    // Enough equal keys that a sort which is not stable would mix them up.
    std::string source;
    // Both come from the middle of the source but sort to the front: Casablanca by title, and the
    // lower-case titanic by its year, 1953 before 1997.
    std::vector<std::string> expected = {"Casablanca/9", "titanic/7"};
    for (int i = 1; i <= 40; ++i) {
        // Every third title is in capitals. Case does not count in the key, so all forty blocks
        // have equal keys and the cassette number shows the order they had in the source.
        std::string title = i % 3 ? "Titanic" : "TITANIC";
        source += "title: " + title + "\nyear: 1997\ncassette: " + std::to_string(i) + "\n\n";
        expected.push_back(title + "/" + std::to_string(i));
        if (i == 20)
            source +=
                "title: titanic\nyear: 1953\ncassette: 7\n\ntitle: Casablanca\ncassette: 9\n\n";
    }
    ASSERT_EQ(Run(source), 0) << errors();
    std::vector<std::string> order;
    for (const CatalogRecord& r : CatalogRecords(ReadBytes(out())))
        order.push_back(Trimmed(FieldText(r.title)) + "/" + Trimmed(FieldText(r.cassette)));
    EXPECT_EQ(order, expected);
}

TEST_F(Mkcatalog, RejectsWhatDoesNotFitWithTheLineNumber) {
    struct Case {
        const char* what;
        std::string source;
        long badLine;  // 0: the source is good
    };
    const std::string block = "title: Alien\nyear: 1979\n";
    const Case cases[] = {
        {"a title of 40 characters fits", "title: " + std::string(40, 'T') + "\n", 0},
        {"a title of 41 characters does not",
         "\n" + block + "\ntitle: " + std::string(41, 'T') + "\n", 5},
        {"a comment of 61 characters", block + "comment: " + std::string(61, 'c') + "\n", 3},
        {"a fourth comment line", block + "comment: a\ncomment: b\ncomment: c\ncomment: d\n", 6},
        {"a year of five digits", "title: Alien\nyear: 19790\n", 2},
        {"a rating beyond the eight ratings", block + "rating: I\n", 3},
        {"a code outside the alphabet", block + "form: c\n", 3},
        {"a line without a key", block + "Ridley Scott\n", 3},
        {"an unknown key", block + "studio: Fox\n", 3},
        {"a name without a comma", block + "director: Ridley Scott\n", 3},
        {"a block without a title", block + "\nyear: 1986\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = Run(c.source);
        if (c.badLine == 0) {
            EXPECT_EQ(status, 0) << errors();
            EXPECT_TRUE(fs::exists(out()));
            continue;
        }
        EXPECT_NE(status, 0);
        EXPECT_NE(errors().find("source.txt:" + std::to_string(c.badLine) + ":"), std::string::npos)
            << errors();
        EXPECT_FALSE(fs::exists(out()));
    }
    // A failed run leaves no temporary file behind either.
    for (const fs::directory_entry& e : fs::directory_iterator(folder_.Path()))
        EXPECT_TRUE(e.path().filename() == "source.txt" || e.path().filename() == "stderr.txt")
            << e.path();
}

}  // namespace
