#include "storage/filenames.h"

#include <gtest/gtest.h>

#include "storage/openedfile.h"
#include "transactions/update.h"

TEST(FileNames, ExtensionsSplitsAndPatterns) {
    // Only a dot in the name itself counts, never one in its folders.
    struct Extension {
        const char* typed;
        const char* completed;
    } extensions[] = {
        {"films", "films.dat"},
        {"films.old", "films.old"},
        {".hidden", ".hidden"},
        {"../westerns", "../westerns.dat"},
        {"./westerns", "./westerns.dat"},
        {"films.old/westerns", "films.old/westerns.dat"},
        {"my.dir/films.bak", "my.dir/films.bak"},
        {"/home/u.v/films", "/home/u.v/films.dat"},
        {"A:\\OLD.DIR\\BASEFILE", "A:\\OLD.DIR\\BASEFILE.dat"},
        {"sub/..", "sub/.."},
    };
    for (const Extension& e : extensions)
        EXPECT_EQ(AddExtension(e.typed, ".dat"), e.completed) << e.typed;
    struct Split {
        const char* path;
        const char* folder;
        const char* name;
    } splits[] = {
        {"/home/u/films.dat", "/home/u/", "films.dat"},
        {"films.dat", "", "films.dat"},
        {"sub/*.dat", "sub/", "*.dat"},
        {"A:\\OLD\\BASEFILE.DAT", "A:\\OLD\\", "BASEFILE.DAT"},
        {"/", "/", ""},
    };
    for (const Split& s : splits) {
        std::string folder, name;
        SplitPath(s.path, folder, name);
        EXPECT_EQ(folder, s.folder) << s.path;
        EXPECT_EQ(name, s.name) << s.path;
    }
    struct Pattern {
        const char* name;
        const char* pattern;
        bool matches;
    } patterns[] = {
        {"lumidata.dat", "*.dat", true},
        {"LUMIDATA.DAT", "*.dat", true},
        {"lumidata.bak", "*.dat", false},
        {"a.dat.bak", "*.dat", false},
        {"x1.dat", "x?.dat", true},
        {"x12.dat", "x?.dat", false},
        {"anything", "*", true},
        // UTF-8 names: "?" takes a letter, not a byte; a byte that is no
        // letter counts as one.
        {"caf\xc3\xa9.dat", "caf?.dat", true},
        {"caf\xc3\xa9.dat", "caf??.dat", false},
        {"caf\xc3\xa9.dat", "*\xc3\xa9.dat", true},
        {"\xc3\xa9t\xc3\xa9.dat", "\xc3\xa9*.dat", true},
        {"caf\xc3\xa9.dat", "\xc3\xa9*.dat", false},
        {"bad\xff.dat", "bad?.dat", true},
        {"x\xc3\xa9.dat", "x\xc3?.dat", false},
    };
    for (const Pattern& p : patterns)
        EXPECT_EQ(MatchesPattern(p.name, p.pattern), p.matches) << p.name << " " << p.pattern;
}

// However many stars a pattern has, a match takes steps in proportion to
// the name and the pattern, never to the ways the stars could share out the
// name: "***********x" against one long name froze the Open box.
TEST(FileNames, StarsMatchInLinearSteps) {
    const std::string name = std::string(119, 'a') + "caf\xc3\xa9.dat";  // 127 letters
    const std::string stars(1000, '*');
    std::string alternating;
    for (int i = 0; i < 500; ++i) alternating += "*a";
    struct Case {
        std::string pattern;
        bool matches;
    } cases[] = {
        {stars, true},
        {stars + "x", false},
        {stars + ".DAT", true},
        {stars + "?.dat", true},
        {stars + "\xc3.dat", false},
        {"x" + stars, false},
        {alternating + "*x", false},
        {alternating.substr(0, 238) + "*caf?.dat", true},  // 119 of them
        {alternating.substr(0, 240) + "*caf?.dat", false},
        {"***********x", false},
    };
    for (const Case& c : cases) {
        MatchSteps steps;
        steps.limit = 1000000;
        const std::string shown =
            c.pattern.size() > 20 ? "..." + c.pattern.substr(c.pattern.size() - 20) : c.pattern;
        EXPECT_EQ(MatchesPattern(name, c.pattern, steps), c.matches) << shown;
        EXPECT_LE(steps.taken, 2 * (127 + c.pattern.size())) << shown;
    }
}

TEST(FileNames, TypedNamesAreCutBetweenLetters) {
    EXPECT_EQ(LimitName("films.dat", 127), "films.dat");
    EXPECT_EQ(LimitName(std::string(130, 'x'), 127), std::string(127, 'x'));
    EXPECT_EQ(LimitName("ab\xc3\xa9", 3), "ab");  // é would be cut in two
    EXPECT_EQ(LimitName("ab\xc3\xa9", 4), "ab\xc3\xa9");
    EXPECT_EQ(LimitName("ab\xff\xfe", 3), "ab\xff");  // bytes that are no letter count one by one
}

TEST(FileNames, SavingAsTheCatalogItselfIsAnOrdinaryUpdate) {
    UpdateNames n = UpdateFileNames("/c/lumidata.dat", "/c/lumidata.dat");
    EXPECT_FALSE(n.toTarget);
    EXPECT_EQ(n.backupFile, "/c/lumidata.bak");
    EXPECT_EQ(n.workFile, "/c/lumidata.new");
}

TEST(OpenedFile, PathsAreKeptWholeOrNotAtAll) {
    OpenedFile f;
    const std::string longest = "/" + std::string(126, 'x');
    EXPECT_TRUE(f.SetPath(longest));
    EXPECT_EQ(f.Path(), longest);
    // One more and it would be cut: nothing is kept instead.
    EXPECT_FALSE(f.SetPath(longest + "y"));
    EXPECT_TRUE(f.Empty());
    EXPECT_EQ(f.Path(), "");
}

// A name in a message is shown so that it cannot pass for the message's own
// words: what would break the line, turn its direction or hide is escaped,
// as is a byte that is no UTF-8, and a backslash so that an escape cannot be
// faked either. Letters of any script stay as they are.
TEST(FileNames, NamesShownInMessagesAreEscaped) {
    struct Case {
        std::string name, shown;
    };
    for (const Case& c : std::vector<Case>{
             {"bris\xC3\xA9 \xE6\x98\xA0\xE7\x94\xBB.dat",
              "bris\xC3\xA9 \xE6\x98\xA0\xE7\x94\xBB.dat"},
             {"R&D.dat", "R&D.dat"},
             {"a\nb\rc\td", "a\\nb\\rc\\td"},
             {std::string("nul\0x", 5), "nul\\x00x"},
             {"esc\x1B"
              "[1m\x7F",
              "esc\\x1B[1m\\x7F"},
             {"c1\xC2\x85", "c1\\u0085"},
             {"rlo\xE2\x80\xAE"
              "fdp.exe",
              "rlo\\u202Efdp.exe"},
             {"lrm\xE2\x80\x8E rlm\xE2\x80\x8F isolate\xE2\x81\xA7 alm\xD8\x9C",
              "lrm\\u200E rlm\\u200F isolate\\u2067 alm\\u061C"},
             {"line\xE2\x80\xA8para\xE2\x80\xA9zw\xE2\x80\x8B bom\xEF\xBB\xBF",
              "line\\u2028para\\u2029zw\\u200B bom\\uFEFF"},
             {"bad\xFF\xC3", "bad\\xFF\\xC3"},
             {"C:\\old\\films", "C:\\\\old\\\\films"},
         })
        EXPECT_EQ(ShownFileName(c.name), c.shown) << c.name;
}
