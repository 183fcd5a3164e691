/*
 * Checks how a catalog is counted into totals and bar charts, and how the result leaves as text
 * for a port or as a picture file. CollectionStatistics is the value in the middle: CountOf builds
 * it from records in memory, CountCollection from a file, and one test fills it by hand. The tests
 * read its charts through Bars, which gives counts by label, or through Labels, which keeps the
 * order of the bars. Codes become labels through the shared Lists(), so the fixture fills those
 * before a test body runs.
 */
#include "printing/statistics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "descriptions/desclists.h"
#include "storage/faultyfilesystem.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

using Counts = std::map<std::string, long>;

// gtest makes a new fixture object for each test, so each has a folder of its own. A fatal failure
// in SetUp keeps the test body from running with lists that did not load.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Failure failure;
        ASSERT_TRUE(DefaultDescLists(Lists(), failure));
    }
    TempFolder folder;
};

// The result points into s.groups, so it holds only while s lives and its groups are not changed.
// Null means that no chart has exactly this title.
const StatGroup* Group(const CollectionStatistics& s, const std::string& title) {
    for (const StatGroup& g : s.groups)
        if (g.title == title) return &g;
    return nullptr;
}

// A map drops the order of the bars but keeps those with a count of 0, so an expected map must
// name the empty steps too. Bars with the same label are added up. A missing chart gives an empty
// map, which fails against any expected bar instead of crashing.
Counts Bars(const CollectionStatistics& s, const std::string& title) {
    Counts counts;
    if (const StatGroup* g = Group(s, title))
        for (const StatBar& b : g->bars) counts[b.label] += b.count;
    return counts;
}

// For the tests where the order of the bars matters, which the sorted map of Bars cannot show.
std::vector<std::string> Labels(const CollectionStatistics& s, const std::string& title) {
    std::vector<std::string> labels;
    if (const StatGroup* g = Group(s, title))
        for (const StatBar& b : g->bars) labels.push_back(b.label);
    return labels;
}

// The numbers are passed as text so that a test can store what is no number, such as "2h" or an
// empty field. A subject of 0 stands for a film without one.
CatalogRecord Film(const char* year, const char* cassette, const char* length, char subject = 0) {
    CatalogRecord r = MakeRecord("Film", year);
    StoreRight(r.cassette, cassette);
    StoreRight(r.length, length);
    r.subject = subject;
    return r;
}

// The codes are counted without the lists; these are needed only at the end, when Result turns
// codes into labels.
CollectionStatistics CountOf(const std::vector<CatalogRecord>& records) {
    StatisticsCounter counter;
    for (const CatalogRecord& r : records) counter.Add(r);
    return counter.Result(Lists());
}

}  // namespace

// The full benchmark catalog, counted against a count made by a script
// that reads the records by their byte offsets.
TEST_F(StatisticsTest, BenchmarkCatalogMatchesAnIndependentCount) {
    const std::string catalog = folder.File("bench.dat");
    ASSERT_EQ(std::system((std::string(LUMITAPE_BINARY_DIR) + "/genbench " + catalog).c_str()), 0);
    const std::string script = std::string(LUMITAPE_SOURCE_DIR) + "/tests/scripts/count_catalog.py";
    // pclose is the deleter, so the pipe is closed and the script waited for even when an ASSERT
    // leaves the test early. A null pipe is not passed to it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("python3 " + script + " " + catalog).c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::map<std::string, Counts> expected;  // by the script's group, its key
    // The widths of 31 in the formats below leave one byte of these buffers for the NUL.
    char group[32], key[32];
    long n = 0;
    char line[128];
    while (std::fgets(line, sizeof line, pipe.get())) {
        key[0] = '\0';
        // A tab in a scanf format matches any run of white space, so a line with an empty key,
        // "titles", two tabs and 32767, puts the number into key, finds nothing for %ld and
        // returns 2. The second format then reads it as a group and its number.
        if (std::sscanf(line, "%31[^\t]\t%31[^\t]\t%ld", group, key, &n) == 3)
            expected[group][key] = n;
        else if (std::sscanf(line, "%31[^\t]\t\t%ld", group, &n) == 2)
            expected[group][""] = n;
    }
    // operator[] gives 0 for a group that was never read, so a script that failed or printed
    // nothing stops the test here.
    ASSERT_EQ(expected["titles"][""], 32767);

    CollectionStatistics s;
    Failure failure;
    ASSERT_TRUE(CountCollection(PosixFileSystem(), catalog, Lists(), s, failure))
        << failure.message;
    EXPECT_EQ(s.titles, expected["titles"][""]);
    EXPECT_EQ(s.cassettes, expected["cassettes"][""]);
    EXPECT_EQ(s.totalMinutes, expected["minutes"][""]);

    Counts decades;
    // A key "1990" becomes the label "1990s"; "none" has a label of its own.
    for (const auto& [k, count] : expected["decade"])
        decades[k == "none" ? "No year" : k + "s"] = count;
    EXPECT_EQ(Bars(s, "Decade"), decades);

    // Ties the script's name of a group to the chart's title and to the list that describes its
    // codes.
    const struct {
        const char* script;
        const char* title;
        ListId list;
    } coded[] = {{"subject", "Subject", ListId::Subjects}, {"rating", "Rating", ListId::Ratings},
                 {"mpaa", "MPAA code", ListId::MpaaCodes}, {"format", "Format", ListId::Formats},
                 {"color", "Color", ListId::ColorTypes},   {"sound", "Sound", ListId::SoundTypes}};
    for (const auto& c : coded) {
        // The key of a coded group is the code itself, so k[0] is looked up in the list. Counts
        // are added, not assigned, because two codes with the same description share one label.
        Counts want;
        for (const auto& [k, count] : expected[c.script])
            want[k == "none"    ? "None"
                 : k == "other" ? "Unknown code"
                                : Trimmed(DescriptionLookup(Lists(), c.list, k[0]))] += count;
        EXPECT_EQ(Bars(s, c.title), want) << c.title;
    }

    Counts perCassette;
    // Builds "1 title", "2 titles" and so on up to "6 titles or more". A step the script did not
    // report is entered as 0, as the chart shows its empty steps as well.
    for (int i = 1; i <= 6; ++i)
        perCassette[std::to_string(i) + (i == 1 ? " title" : " titles") +
                    (i == 6 ? " or more" : "")] = expected["percassette"][std::to_string(i)];
    EXPECT_EQ(Bars(s, "Titles per cassette"), perCassette);
    const char* const steps[] = {"Up to 2:00", "2:01 to 4:00", "4:01 to 6:00", "6:01 to 8:00",
                                 "Over 8:00"};
    Counts perTime;
    for (int i = 0; i < 5; ++i) perTime[steps[i]] = expected["cassettetime"][std::to_string(i)];
    // Unlike the five steps, this bar is expected only when the script reported it. count() asks
    // without creating the entry, which operator[] would do.
    if (expected["cassettetime"].count("none"))
        perTime["No running time"] = expected["cassettetime"]["none"];
    EXPECT_EQ(Bars(s, "Running time per cassette"), perTime);
}

// Fields a user may leave empty or a file may hold garbage in.
TEST_F(StatisticsTest, EmptyAndStrayFieldsAreCountedApart) {
    // Each field of this record misses in its own way: "19x7" is no year, the cassette is empty
    // and "2h" is no length. Its subject is good and must still be counted.
    CatalogRecord odd = Film("19x7", "", "2h", 'A');
    odd.rating = ' ';
    odd.mpaa = '~';
    // A code past the ratings' entries, which a customized set may lack.
    odd.format = '*';
    const CollectionStatistics s =
        CountOf({Film("1999", "1", "90", 'A'), Film("", "1", "", 0), odd, Film("2000", "2", "30")});
    EXPECT_EQ(s.titles, 4);
    // Cassette 1 holds two of the films and 2 holds one; the odd film has no cassette and goes to
    // uncassetted. The minutes are 90 + 30 = 120, with "" and "2h" as the two untimed films.
    EXPECT_EQ(s.cassettes, 2);
    EXPECT_EQ(s.uncassetted, 1);
    EXPECT_EQ(s.totalMinutes, 120);
    EXPECT_EQ(s.untimed, 2);
    EXPECT_EQ(Bars(s, "Decade"), (Counts{{"1990s", 1}, {"2000s", 1}, {"No year", 2}}));
    const std::string drama = Trimmed(DescriptionLookup(Lists(), ListId::Subjects, 'A'));
    EXPECT_EQ(Bars(s, "Subject"), (Counts{{drama, 2}, {"None", 2}}));
    // A blank and an unset code both count as no rating.
    EXPECT_EQ(Bars(s, "Rating"), (Counts{{"None", 4}}));
    EXPECT_EQ(Bars(s, "MPAA code"), (Counts{{"Unknown code", 1}, {"None", 3}}));
    // The label depends on the loaded list: its description of '*' if it has one, otherwise "Code
    // *".
    const std::string star = Trimmed(DescriptionLookup(Lists(), ListId::Formats, '*'));
    EXPECT_EQ(Bars(s, "Format"), (Counts{{star.empty() ? "Code *" : star, 1}, {"None", 3}}));
    // "None" comes last, after the codes in the lists' order.
    EXPECT_EQ(Labels(s, "Subject").back(), "None");
}

// The steps of the cassette charts at their edges.
TEST_F(StatisticsTest, CassettesFallIntoTheirSteps) {
    std::vector<CatalogRecord> records;
    // Lengths are added up per cassette before a step is chosen. Cassette 2 has 60 + 61 = 121
    // minutes, just past "Up to 2:00", where 1 with 120 still belongs. 3 and 4 sit on the upper
    // edges 240 and 480, and 5 is one minute past the last. 6 has two films without a length; 7
    // has seven films in 7 minutes.
    const struct {
        const char* cassette;
        std::vector<const char*> lengths;
    } cassettes[] = {
        {"1", {"120"}},
        {"2", {"60", "61"}},
        {"3", {"240"}},
        {"4", {"480"}},
        {"5", {"481"}},
        {"6", {"", ""}},
        {"7", {"1", "1", "1", "1", "1", "1", "1"}},
    };
    for (const auto& c : cassettes)
        for (const char* length : c.lengths) records.push_back(Film("1990", c.cassette, length));
    const CollectionStatistics s = CountOf(records);
    EXPECT_EQ(Bars(s, "Titles per cassette"), (Counts{{"1 title", 4},
                                                      {"2 titles", 2},
                                                      {"3 titles", 0},
                                                      {"4 titles", 0},
                                                      {"5 titles", 0},
                                                      {"6 titles or more", 1}}));
    EXPECT_EQ(Labels(s, "Running time per cassette"),
              (std::vector<std::string>{"Up to 2:00", "2:01 to 4:00", "4:01 to 6:00",
                                        "6:01 to 8:00", "Over 8:00", "No running time"}));
    EXPECT_EQ(Bars(s, "Running time per cassette"), (Counts{{"Up to 2:00", 2},
                                                            {"2:01 to 4:00", 2},
                                                            {"4:01 to 6:00", 0},
                                                            {"6:01 to 8:00", 1},
                                                            {"Over 8:00", 1},
                                                            {"No running time", 1}}));
}

TEST_F(StatisticsTest, MissingCutAndUnreadableCatalogs) {
    CollectionStatistics s;
    Failure failure;
    // A catalog that does not exist is an empty collection, not an error.
    ASSERT_TRUE(CountCollection(PosixFileSystem(), folder.File("none.dat"), Lists(), s, failure));
    EXPECT_EQ(s.titles, 0);
    EXPECT_EQ(s.cassettes, 0);
    EXPECT_FALSE(s.loansOut.has_value());
    // Every chart is there, with nothing counted.
    EXPECT_EQ(s.groups.size(), 9u);
    for (const StatGroup& g : s.groups) EXPECT_EQ(g.Largest(), 0) << g.title;

    // A catalog cut in a record: its complete titles count, and that is told.
    folder.Write("cut.dat", RecordBytes(Film("1990", "1", "90")) + "short");
    // The call succeeds and still fills failure, so a caller has to look at both: true says the
    // counts can be shown, failure says what to tell about them.
    EXPECT_TRUE(CountCollection(PosixFileSystem(), folder.File("cut.dat"), Lists(), s, failure));
    EXPECT_EQ(s.titles, 1);
    EXPECT_EQ(failure, Failure(IDS_STATS_FRACTION, IDS_STATS_CAPTION, folder.File("cut.dat")));

    folder.Write("ok.dat", RecordBytes(Film("1990", "1", "90")));
    FaultyFileSystem faulty(PosixFileSystem());
    faulty.FailAt(2, EIO);  // the read after the open
    // A read error, unlike a cut catalog, makes the whole count fail and passes on the system's
    // error number.
    EXPECT_FALSE(CountCollection(faulty, folder.File("ok.dat"), Lists(), s, failure));
    EXPECT_EQ(failure.message, IDS_STATS_READ_FAILED);
    EXPECT_EQ(failure.error, EIO);
}

// What a port is sent: the summary, then each chart as rows of text with a
// bar of '#' scaled to the largest count, a chart kept whole on a page.
TEST_F(StatisticsTest, PortTextIsPagedAndKeepsEachChartWhole) {
    CollectionStatistics s;
    s.titles = 3;
    s.cassettes = 2;
    // 185 minutes are printed as 3:05, the minutes padded to two digits.
    s.totalMinutes = 185;
    s.groups = {{"Decade", {{"1950s", 1}, {"1990s", 2}}}, {"Sound", {{"Mono", 3}}}};
    // The summary, its blank line and the Decade chart take 6 lines. The Sound chart needs 3 more
    // with the blank line before it, which would pass 7, so a form feed comes first. Bars are
    // scaled within their own chart: 1 of at most 2 gives 15 of 30 marks, while the 3 of Sound
    // fills all 30.
    const std::string text = StatisticsText(s, 7);
    EXPECT_EQ(text,
              "3 titles on 2 cassettes\r\n"
              "Total running time: 3:05\r\n"
              "\r\n"
              "Decade\r\n"
              "1950s                           1  33.3%  ###############\r\n"
              "1990s                           2  66.7%  ##############################\r\n"
              "\f\r"
              "\r\n"
              "Sound\r\n"
              "Mono                            3 100.0%  ##############################\r\n");
}

// The picture goes to its file whole or not at all: after a failure at any
// step the name holds the whole picture or nothing, and a failure once
// leaves no work file beside it.
TEST_F(StatisticsTest, PictureIsWrittenWholeOrNotAtAll) {
    const std::string png = folder.File("stats.png");
    // The length is 8 bytes of signature and 9 of text, and must be changed along with the
    // literal.
    const std::string bytes("\x89PNG\r\n\x1a\n-picture-", 17);
    Failure empty;
    // An empty picture is refused before a file appears under the name.
    EXPECT_FALSE(WritePictureFile(PosixFileSystem(), png, "", empty));
    EXPECT_EQ(empty.message, IDS_STATS_PNG_FAILED);
    EXPECT_FALSE(std::filesystem::exists(png));
    for (const FaultMode& mode : kFaultModes) {
        // This loop does not pass linkError on to the file system, so such a mode would only
        // repeat another one.
        if (mode.linkError) continue;
        // Call n is the one that fails. The loop ends at the first n beyond the last call made,
        // when no failure was met and the picture must be complete.
        for (long n = 1;; ++n) {
            std::filesystem::remove(png);
            std::filesystem::remove(png + ".new");
            FaultyFileSystem faulty(PosixFileSystem());
            faulty.KeepLastNameChange(mode.keepLastNameChange);
            faulty.FailAt(n, mode.error, mode.kind);
            Failure failure;
            const bool ok = WritePictureFile(faulty, png, bytes, failure);
            if (std::filesystem::exists(png)) {
                EXPECT_EQ(folder.Read("stats.png"), bytes) << n;
            }
            if (faulty.Failures() == 0) {
                ASSERT_TRUE(ok);
                EXPECT_EQ(folder.Read("stats.png"), bytes);
                break;
            }
            EXPECT_FALSE(ok) << "a failed step was not reported, n=" << n;
            EXPECT_EQ(failure.message, IDS_STATS_PNG_FAILED) << n;
            EXPECT_EQ(failure.file, png);
            // Only after a single failure can the cleanup itself still work; in the other modes
            // removing the work file may fail too.
            if (mode.kind == FaultyFileSystem::Kind::Once) {
                EXPECT_FALSE(std::filesystem::exists(png + ".new")) << n;
            }
            // Ends the loop should the failures never stop.
            ASSERT_LT(n, 100);
        }
    }
}
