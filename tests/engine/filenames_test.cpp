#include <gtest/gtest.h>

#include "files/filenames.h"
#include "transactions/update.h"

TEST(FileNames, ExtensionsSplitsAndPatterns) {
    EXPECT_EQ(AddExtension("films", ".dat"), "films.dat");
    EXPECT_EQ(AddExtension("films.old", ".dat"), "films.old");
    EXPECT_EQ(AddExtension("my.dir/films", ".dat"), "my.dir/films");  // a dot anywhere counts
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
        {"lumidata.dat", "*.dat", true}, {"LUMIDATA.DAT", "*.dat", true},
        {"lumidata.bak", "*.dat", false}, {"a.dat.bak", "*.dat", false},
        {"x1.dat", "x?.dat", true},      {"x12.dat", "x?.dat", false},
        {"anything", "*", true},
    };
    for (const Pattern& p : patterns)
        EXPECT_EQ(MatchesPattern(p.name, p.pattern), p.matches) << p.name << " " << p.pattern;
}

TEST(FileNames, SavingAsTheCatalogItselfIsAnOrdinaryUpdate) {
    UpdateNames n = UpdateFileNames("/c/lumidata.dat", "/c/lumidata.dat");
    EXPECT_FALSE(n.toTarget);
    EXPECT_EQ(n.backupFile, "/c/lumidata.bak");
    EXPECT_EQ(n.workFile, "/c/lumidata.new");
}
