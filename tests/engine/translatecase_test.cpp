/*
 * Checks the change of a catalog's titles and names to normal or upper case, from a single field
 * up to the safe replacement of the file. NormalizeCase and UpperCase work on one field,
 * TranslateRecordCase on the title and name fields of a record, and TranslateCatalogCase on a
 * whole catalog. That last one writes a new file, keeps the old one as the backup and then renames
 * the new one into place. The later tests make single file calls fail, to show that the catalog
 * stays whole and the outcome tells the truth.
 */
#include "files/translatecase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "storage/replacefile.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/pending.h"

namespace {

// A title field holding `text`, its NUL, and marks after it that no rule
// may touch.
struct Field {
    // 40 characters and the NUL, the size of a title field.
    char bytes[41];
    // The text may have at most 40 bytes, as its length is not checked here.
    explicit Field(const std::string& text) {
        std::memset(bytes, '#', sizeof bytes);
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
    }
    std::string Text() const { return std::string(FieldText(bytes)); }
    // What follows the first NUL. It has to be all marks, whatever a rule did to the text before
    // it.
    std::string Tail() const {
        std::size_t n = Text().size() + 1;
        return std::string(bytes + n, sizeof bytes - n);
    }
};

// Returns the changed text and checks on the way that the bytes behind it were left alone: "ROCKY
// II" takes 8 bytes and a NUL, so 32 marks must remain. A rule that changed the length of the text
// would fail here too.
std::string Normalized(const std::string& text) {
    Field f(text);
    NormalizeCase(f.bytes);
    EXPECT_EQ(f.Tail(), std::string(sizeof f.bytes - text.size() - 1, '#')) << text;
    return f.Text();
}

struct CaseRule {
    const char* in;
    const char* out;
};

}  // namespace

TEST(NormalizeCase, WordsNumeralsAndNames) {
    // In "THE IVY IV" the first " Iv" belongs to "Ivy" and has a letter after it, so it does not
    // qualify, and the real numeral behind it is not tried. "ROCKY II AND ROCKY III" works because
    // the two numerals are different patterns. The name rule also stops at its first match:
    // "McDonald,Mckay". The literals with \xC9 are split because the C after it would be read as
    // part of the hex number.
    const CaseRule cases[] = {
        {"RETURN OF THE FOX II", "Return Of The Fox II"},
        {"return of the fox ii", "Return Of The Fox II"},
        {"ROCKY III", "Rocky III"},
        {"ROCKY IV", "Rocky IV"},
        {"ROCKY VI", "Rocky VI"},
        {"ROCKY VII", "Rocky VII"},
        {"ROCKY VIII", "Rocky VIII"},
        {"ROCKY IX", "Rocky IX"},
        {"AND I", "And I"},
        {"RETURN OF THE FOX IV: THE END", "Return Of The Fox IV: The End"},
        {"IVORY", "Ivory"},
        {"THE IVY TOWER", "The Ivy Tower"},
        // Words start after a blank or punctuation only.
        {"O'HARA", "O'Hara"},
        {"SPIDER-WOMAN", "Spider-Woman"},
        {"DON'T", "Don'T"},
        {"SMITH,JOHN", "Smith,John"},
        {"2ND CHANCE", "2nd Chance"},
        {"A\tTAB", "A\ttab"},  // a tab is no blank
        // A numeral needs a blank before it and no letter after it.
        {"II", "Ii"},
        {"FOX (II)", "Fox (Ii)"},
        {"FOX II, PART 2", "Fox II, Part 2"},
        // Each numeral is fixed in turn, but the first occurrence of a
        // pattern decides, even when it does not qualify.
        {"THE IVY IV", "The Ivy Iv"},
        {"ROCKY II AND ROCKY II", "Rocky II And Rocky II"},
        {"ROCKY II AND ROCKY III", "Rocky II And Rocky III"},
        {"MCKAY,ANN", "McKay,Ann"},
        {"DAN MCKAY", "Dan McKay"},
        {"MCDONALD,MCKAY", "McDonald,Mckay"},
        {"MC", "Mc"},
        // Bytes from 128 on are no letters and no punctuation.
        {"\xC9"
         "COLE",
         "\xC9"
         "cole"},
        {"\xE9t\xE9 ROUGE", "\xE9t\xE9 Rouge"},
        {"", ""},
        {"ROCKY II                    ", "Rocky II                    "},
    };
    for (const CaseRule& c : cases) EXPECT_EQ(Normalized(c.in), c.out) << c.in;
}

// Without a NUL the field's size is the only bound. Both functions stop after 40 characters; the
// small 'a' left at the end by UpperCase shows that the last byte is not touched.
TEST(NormalizeCase, FieldWithoutTerminatorStaysInsideIt) {
    char field[41];
    std::memset(field, 'a', sizeof field);
    NormalizeCase(field);
    EXPECT_EQ(std::string(field, 41), "A" + std::string(40, 'a'));
    std::memset(field, 'a', sizeof field);
    UpperCase(field);
    EXPECT_EQ(std::string(field, 41), std::string(40, 'A') + "a");
}

TEST(UpperCase, OnlySmallLettersChange) {
    // The literal is split after \xE7, as the 'a' that follows is a hex digit as well.
    Field f(
        "Return Of The Fox II: 2nd \xE7"
        "a!");
    UpperCase(f.bytes);
    EXPECT_EQ(f.Text(),
              "RETURN OF THE FOX II: 2ND \xE7"
              "A!");
    // The text has 29 bytes and its NUL makes 30.
    EXPECT_EQ(f.Tail(), std::string(41 - 30, '#'));
}

namespace {

// A film whose other fields hold bytes the translation must leave as they
// are: a cassette number not stored as the edit box stores it, a reserved byte.
CatalogRecord Film(const std::string& title, const std::string& actor,
                   const std::string& director) {
    // The comment in mixed case and the small subject code would show a translation that reached
    // beyond titles and names.
    CatalogRecord r = MakeRecord(title, "1990",
                                 {.actor1 = actor,
                                  .actor2 = actor,
                                  .actor3 = actor,
                                  .director = director,
                                  .comment1 = "SEEN IN ROME, mixed Case",
                                  .subject = 'a'});
    // Copies three characters and the NUL, past the store functions, so that a translation that
    // stored the field anew would be noticed.
    std::memcpy(r.cassette, " 12", 4);
    r.reserved = 'z';
    return r;
}

}  // namespace

// The title follows the first style; the three actors and the director follow the second. Whole
// records are compared as bytes, so a change in any other field fails as well.
TEST(TranslateRecordCase, EachGroupChangesOnlyItsFields) {
    const CatalogRecord before = Film("ROCKY II", "MCKAY,ANN", "SMITH,JOHN");
    struct Case {
        CaseStyle titles, names;
        const char* title;
        const char* name;
        const char* director;
    } cases[] = {
        {CaseStyle::Unchanged, CaseStyle::Unchanged, "ROCKY II", "MCKAY,ANN", "SMITH,JOHN"},
        {CaseStyle::Unchanged, CaseStyle::Normal, "ROCKY II", "McKay,Ann", "Smith,John"},
        {CaseStyle::Normal, CaseStyle::Unchanged, "Rocky II", "MCKAY,ANN", "SMITH,JOHN"},
        {CaseStyle::Normal, CaseStyle::Upper, "Rocky II", "MCKAY,ANN", "SMITH,JOHN"},
    };
    for (const Case& c : cases) {
        CatalogRecord expected = before;
        StoreLeft(expected.title, c.title);
        StoreLeft(expected.actor1, c.name);
        StoreLeft(expected.actor2, c.name);
        StoreLeft(expected.actor3, c.name);
        StoreLeft(expected.director, c.director);
        CatalogRecord r = before;
        TranslateRecordCase(r, c.titles, c.names);
        EXPECT_EQ(RecordBytes(r), RecordBytes(expected)) << c.title << " " << c.name;
    }
    // Upper case has no exceptions for numerals or names, so every spelling ends up the same.
    CatalogRecord r = Film("Rocky Ii", "McKay,ann", "smith,john");
    TranslateRecordCase(r, CaseStyle::Upper, CaseStyle::Upper);
    CatalogRecord expected = Film("ROCKY II", "MCKAY,ANN", "SMITH,JOHN");
    EXPECT_EQ(RecordBytes(r), RecordBytes(expected));
}

// A deletion names a record as it is in the catalog, so when the catalog is translated the
// deletion has to change with it to go on matching. An addition holds what the user entered and is
// left as it is.
TEST(TranslatePendingDeletions, DeletionsFollowTheCatalogAdditionsStay) {
    TransactionNode* list = nullptr;
    for (char code : {'D', 'A'}) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = Film("HEAT", "PACINO,AL", "MANN,MICHAEL");
        list = InsertTransaction(list, n);
    }
    TranslatePendingDeletions(list, CaseStyle::Normal, CaseStyle::Upper);
    // The list puts the deletion before the addition of the same film, so the next node is the
    // addition.
    ASSERT_EQ(list->code, 'D');
    EXPECT_EQ(RecordBytes(list->record), RecordBytes(Film("Heat", "PACINO,AL", "MANN,MICHAEL")));
    EXPECT_EQ(RecordBytes(list->next->record),
              RecordBytes(Film("HEAT", "PACINO,AL", "MANN,MICHAEL")));
    FreeTransactions(list);
}

// Only a dot in the last part of the path starts an extension; the one in "my.films" does not
// count. An extension is replaced unless that would give the catalog's own name, in which case the
// new one is added behind it.
TEST(CaseTranslationFileNames, ExtensionOfTheLastComponent) {
    struct Case {
        const char* catalog;
        const char* newFile;
        const char* backup;
    } cases[] = {
        {"/c/lumidata.dat", "/c/lumidata.new", "/c/lumidata.bak"},
        {"/c/CATALOG", "/c/CATALOG.new", "/c/CATALOG.bak"},
        {"/c/my.films/CATALOG", "/c/my.films/CATALOG.new", "/c/my.films/CATALOG.bak"},
        // The catalog is never its own new file or backup.
        {"/c/films.new", "/c/films.new.new", "/c/films.bak"},
        {"/c/films.bak", "/c/films.new", "/c/films.bak.bak"},
    };
    for (const Case& c : cases) {
        CaseFileNames n = CaseTranslationFileNames(c.catalog);
        EXPECT_EQ(n.catalog, c.catalog);
        EXPECT_EQ(n.newFile, c.newFile);
        EXPECT_EQ(n.backupFile, c.backup);
    }
}

namespace {

// Each test has a folder and result variables of its own. processed_ starts at -1, so that a count
// of 0 is known to have been set by the pass.
class CasePass : public ::testing::Test {
protected:
    // Only counts_ is cleared here. failures_ is handed over as the last run left it, and the
    // tests with several runs rely on the pass to start it afresh.
    CaseOutcome Run(FileSystem& fs, CaseStyle titles, CaseStyle names,
                    const std::string& catalog = "cat.dat") {
        counts_.clear();
        return TranslateCatalogCase(
            fs, CaseTranslationFileNames(folder_.File(catalog)), titles, names,
            [this](int n) { counts_.push_back(n); }, processed_, failures_);
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(folder_.File(name));
    }

    TempFolder folder_;
    int processed_ = -1;
    std::vector<int> counts_;
    Failures failures_;
};

// Records in upper case for the passes: a numeral at the end, a numeral before a colon with a "Mc"
// name, and a title that only begins like a numeral, with no director.
const CatalogRecord kRocky = Film("ROCKY II", "STALLONE,SYLVESTER", "AVILDSEN,JOHN G.");
const CatalogRecord kFox = Film("RETURN OF THE FOX IV: THE END", "MCKAY,ANN", "O'HARA,DAN");
const CatalogRecord kIvory = Film("IVORY", "DE NIRO,ROBERT", "");

}  // namespace

TEST_F(CasePass, WholeCatalogInNormalCase) {
    const std::string before = CatalogBytes({kRocky, kFox, kIvory});
    folder_.Write("cat.dat", before);
    // Backups do not pile up: the older one gives way to the catalog as it was before this pass.
    folder_.Write("cat.bak", "an older backup");
    ASSERT_EQ(Run(PosixFileSystem(), CaseStyle::Normal, CaseStyle::Normal), CaseOutcome::Replaced);
    EXPECT_EQ(folder_.Read("cat.dat"),
              CatalogBytes({Film("Rocky II", "Stallone,Sylvester", "Avildsen,John G."),
                            Film("Return Of The Fox IV: The End", "McKay,Ann", "O'Hara,Dan"),
                            Film("Ivory", "De Niro,Robert", "")}));
    EXPECT_EQ(folder_.Read("cat.bak"), before);
    EXPECT_FALSE(Exists("cat.new"));
    EXPECT_EQ(processed_, 3);
    // Progress is told after each record, as a running number and not as a step.
    EXPECT_EQ(counts_, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(failures_.empty());
}

TEST_F(CasePass, UpperTitlesKeepNames) {
    folder_.Write("cat.dat",
                  CatalogBytes({Film("Return Of The Fox II", "McKay,Ann", "o'hara,dan")}));
    ASSERT_EQ(Run(PosixFileSystem(), CaseStyle::Upper, CaseStyle::Unchanged),
              CaseOutcome::Replaced);
    EXPECT_EQ(folder_.Read("cat.dat"),
              CatalogBytes({Film("RETURN OF THE FOX II", "McKay,Ann", "o'hara,dan")}));
}

// With both styles unchanged the bytes are the same before and after, so only the identity of the
// files can show that the whole pass was made. The name without an extension gets ".new" and
// ".bak" added.
TEST_F(CasePass, NothingChangedStillReplacesAndKeepsTheBackup) {
    const std::string before = CatalogBytes({kRocky, kFox});
    folder_.Write("CATALOG", before);
    ASSERT_EQ(Run(PosixFileSystem(), CaseStyle::Unchanged, CaseStyle::Unchanged, "CATALOG"),
              CaseOutcome::Replaced);
    EXPECT_EQ(folder_.Read("CATALOG"), before);
    EXPECT_EQ(folder_.Read("CATALOG.bak"), before);
    EXPECT_FALSE(Exists("CATALOG.new"));
    EXPECT_EQ(processed_, 2);
    // The catalog was replaced by a new file, not left in place.
    EXPECT_FALSE(std::filesystem::equivalent(folder_.File("CATALOG"), folder_.File("CATALOG.bak")));
}

// No records is a valid catalog. The replacement and the backup take place as usual, but there is
// no progress to tell.
TEST_F(CasePass, EmptyCatalogIsReplacedByAnEmptyFile) {
    folder_.Write("cat.dat", "");
    ASSERT_EQ(Run(PosixFileSystem(), CaseStyle::Normal, CaseStyle::Normal), CaseOutcome::Replaced);
    EXPECT_EQ(folder_.Read("cat.dat"), "");
    EXPECT_TRUE(Exists("cat.bak"));
    EXPECT_EQ(processed_, 0);
    EXPECT_TRUE(counts_.empty());
}

// The usual backup name would be the catalog itself, so the old bytes go to "films.bak.bak".
TEST_F(CasePass, CatalogNamedLikeItsBackupIsKept) {
    const std::string before = CatalogBytes({kRocky});
    folder_.Write("films.bak", before);
    ASSERT_EQ(Run(PosixFileSystem(), CaseStyle::Normal, CaseStyle::Unchanged, "films.bak"),
              CaseOutcome::Replaced);
    EXPECT_EQ(folder_.Read("films.bak"),
              CatalogBytes({Film("Rocky II", "STALLONE,SYLVESTER", "AVILDSEN,JOHN G.")}));
    EXPECT_EQ(folder_.Read("films.bak.bak"), before);
}

TEST_F(CasePass, UnreadableCatalogsAreLeftAlone) {
    EXPECT_EQ(Run(PosixFileSystem(), CaseStyle::Normal, CaseStyle::Normal), CaseOutcome::Failed);
    // A file that cannot be opened is reported with the system's reason; the fractional catalog
    // below has none, as no call failed there.
    EXPECT_EQ(failures_,
              (Failures{{IDS_TC_OPEN_FAILED, IDS_TC_CAPTION, folder_.File("cat.dat"), ENOENT}}));
    EXPECT_FALSE(Exists("cat.new"));

    // A catalog ending in part of a record would lose those bytes.
    const std::string odd = CatalogBytes({kRocky}) + "xyz";
    folder_.Write("cat.dat", odd);
    // The backup must outlive a pass that fails, so it is not touched before the new file is
    // complete.
    folder_.Write("cat.bak", "older");
    EXPECT_EQ(Run(PosixFileSystem(), CaseStyle::Normal, CaseStyle::Normal), CaseOutcome::Failed);
    EXPECT_EQ(failures_, (Failures{{IDS_TC_INVALID, IDS_TC_CAPTION, folder_.File("cat.dat")}}));
    EXPECT_EQ(folder_.Read("cat.dat"), odd);
    EXPECT_EQ(folder_.Read("cat.bak"), "older");
    EXPECT_FALSE(Exists("cat.new"));
}

TEST_F(CasePass, MessagesOfEachFailedStep) {
    folder_.Write("cat.dat", CatalogBytes({kRocky, kFox}));
    // Calls: 1 open catalog, 2 remove a stale new file, 3 create it, 4 read
    // (one chunk holds both records), 5 write, 6 close catalog, 7 sync,
    // 8 close new, 9 remove a stale spare name, 10 link, 11 rename to
    // backup, 12 sync folder, 13 rename over catalog, 14 sync folder.
    struct Case {
        // The number of the file call that fails, counted from 1 in the order above. A change in
        // that order, or an added call, shifts this table. Up to call 13 the old catalog is still
        // in place and the outcome is Failed. At 14 the new one already has the name and only the
        // flush of the folder is in doubt, hence Unconfirmed.
        long call;
        Failures failures;
        CaseOutcome outcome;
    } cases[] = {
        {1,
         {{IDS_TC_OPEN_FAILED, IDS_TC_CAPTION, folder_.File("cat.dat"), EIO}},
         CaseOutcome::Failed},
        {2,
         {{IDS_TC_CREATE_FAILED, IDS_TC_CAPTION, folder_.File("cat.new"), EIO}},
         CaseOutcome::Failed},
        {3,
         {{IDS_TC_CREATE_FAILED, IDS_TC_CAPTION, folder_.File("cat.new"), EIO}},
         CaseOutcome::Failed},
        {4,
         {{IDS_TC_READ_FAILED, IDS_TC_CAPTION, folder_.File("cat.dat"), EIO}},
         CaseOutcome::Failed},
        {5,
         {{IDS_TC_WRITE_FAILED, IDS_TC_CAPTION, folder_.File("cat.new"), EIO}},
         CaseOutcome::Failed},
        {6, {{IDS_TC_CLOSE, IDS_TC_CAPTION}}, CaseOutcome::Failed},
        {7,
         {{IDS_TC_FINISH_NEW, IDS_TC_CAPTION, folder_.File("cat.new"), EIO}},
         CaseOutcome::Failed},
        {8, {{IDS_TC_CLOSE, IDS_TC_CAPTION}}, CaseOutcome::Failed},
        {9,
         {{IDS_TC_KEEP_BACKUP, IDS_TC_CAPTION, folder_.File("cat.bak"), EIO}},
         CaseOutcome::Failed},
        {10,
         {{IDS_TC_KEEP_BACKUP, IDS_TC_CAPTION, folder_.File("cat.bak"), EIO}},
         CaseOutcome::Failed},
        {11,
         {{IDS_TC_KEEP_BACKUP, IDS_TC_CAPTION, folder_.File("cat.bak"), EIO}},
         CaseOutcome::Failed},
        {12,
         {{IDS_TC_KEEP_BACKUP, IDS_TC_CAPTION, folder_.File("cat.bak"), EIO}},
         CaseOutcome::Failed},
        {13, {{IDS_TC_REPLACE, IDS_TC_CAPTION, folder_.File("cat.dat"), EIO}}, CaseOutcome::Failed},
        {14,
         {{IDS_TC_NOT_CONFIRMED, IDS_TC_CAPTION, folder_.File("cat.dat"), EIO}},
         CaseOutcome::Unconfirmed},
    };
    for (const Case& c : cases) {
        // Both names are removed first because the backup of the last round may be a second name
        // of the catalog's file, and writing the catalog in place would change both.
        std::filesystem::remove(folder_.File("cat.bak"));
        std::filesystem::remove(folder_.File("cat.dat"));
        folder_.Write("cat.dat", CatalogBytes({kRocky, kFox}));
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.FailAt(c.call, EIO);
        EXPECT_EQ(Run(faulty, CaseStyle::Normal, CaseStyle::Normal), c.outcome)
            << "call " << c.call;
        EXPECT_EQ(failures_, c.failures) << "call " << c.call;
        // A failed pass clears away its new file and the spare name of the backup, whichever step
        // it failed at.
        EXPECT_FALSE(Exists("cat.new")) << "call " << c.call;
        EXPECT_FALSE(Exists("cat.bak.tmp")) << "call " << c.call;
    }
    // A close that fails after a failed write is reported as well.
    folder_.Write("cat.dat", CatalogBytes({kRocky}));
    FaultyFileSystem faulty(PosixFileSystem());
    // The write is call 5 and everything after it fails as well, so two failures are expected, in
    // the order in which they happened.
    faulty.FailAt(5, ENOSPC, FaultyFileSystem::Kind::FromThenOn);
    EXPECT_EQ(Run(faulty, CaseStyle::Normal, CaseStyle::Normal), CaseOutcome::Failed);
    EXPECT_EQ(failures_,
              (Failures{{IDS_TC_WRITE_FAILED, IDS_TC_CAPTION, folder_.File("cat.new"), ENOSPC},
                        {IDS_TC_CLOSE_ALL, IDS_TC_CAPTION}}));
}

// Every counted file operation fails in turn, once, then as a full disk from
// there on, then as a power cut: the catalog under its name is always its
// old or its new complete self, the backup is the older backup until the
// new one is complete, and no failure passes for success.
TEST_F(CasePass, FaultAtEveryStepKeepsTheCatalogWhole) {
    // The two complete states the catalog may be in; anything else under its name is a loss of
    // data. Names stay as they are, so only the titles differ.
    const std::string oldBytes = CatalogBytes({kRocky, kFox, kIvory});
    const std::string newBytes =
        CatalogBytes({Film("Rocky II", "STALLONE,SYLVESTER", "AVILDSEN,JOHN G."),
                      Film("Return Of The Fox IV: The End", "MCKAY,ANN", "O'HARA,DAN"),
                      Film("Ivory", "DE NIRO,ROBERT", "")});
    for (const FaultMode& mode : kFaultModes) {
        // The three functions set up the files, run the pass, and check the result after each
        // failing call. completed tells the run in which no call was left to fail. The 100 at the
        // end bounds the number of calls tried.
        ForEachFailingCall(
            mode,
            [&] {
                // The backup may be a second name of the catalog: new files.
                for (const char* name : {"cat.dat", "cat.bak", "cat.new", "cat.bak.tmp"})
                    std::filesystem::remove(folder_.File(name));
                folder_.Write("cat.dat", oldBytes);
                folder_.Write("cat.bak", "older backup");
            },
            [&](FaultyFileSystem& faulty) {
                return Run(faulty, CaseStyle::Normal, CaseStyle::Unchanged);
            },
            [&](CaseOutcome outcome, FaultyFileSystem&, bool completed) {
                std::string now = folder_.Read("cat.dat");
                std::string backup = folder_.Read("cat.bak");
                // Holds in all modes and for all outcomes; what follows narrows it down by what
                // the pass reported.
                EXPECT_TRUE(now == oldBytes || now == newBytes);
                EXPECT_TRUE(backup == "older backup" || backup == oldBytes);
                if (completed) {
                    // An ASSERT leaves only this function, not the test, so the modes that follow
                    // still run.
                    ASSERT_EQ(outcome, CaseOutcome::Replaced);
                    EXPECT_EQ(now, newBytes);
                    EXPECT_EQ(backup, oldBytes);
                    EXPECT_TRUE(failures_.empty());
                    return;
                }
                EXPECT_NE(outcome, CaseOutcome::Replaced) << "a failed step was not reported";
                EXPECT_FALSE(failures_.empty());
                // Failed promises that the catalog was not replaced. Any other outcome here is one
                // where the rename was made, so without a power cut the new catalog and its backup
                // must both be seen.
                if (outcome == CaseOutcome::Failed) {
                    EXPECT_EQ(now, oldBytes);
                } else if (mode.kind != FaultyFileSystem::Kind::PowerCut) {
                    EXPECT_EQ(now, newBytes);
                    EXPECT_EQ(backup, oldBytes);
                } else if (now == newBytes) {
                    // In place but not flushed when the power went: either may
                    // be on the disk, and the new one with its backup.
                    EXPECT_EQ(backup, oldBytes);
                }
                // After one failure the cleanup calls work again, so nothing may be left over.
                // With a full disk or a power cut they can fail too, and leftovers are allowed.
                if (mode.kind == FaultyFileSystem::Kind::Once) {
                    EXPECT_FALSE(Exists("cat.new"));
                    EXPECT_FALSE(Exists("cat.bak.tmp"));
                }
            },
            100);
    }
}

// With the catalog as its own backup, the old bytes would be lost. The call is refused with EINVAL
// before either file is touched. The numbers stand in for string ids: 1 comes back as the caption
// and 2 as the message.
TEST(ReplaceFileKeepingBackup, RefusesNamesThatCoincide) {
    TempFolder folder;
    folder.Write("a.dat", "catalog");
    folder.Write("a.new", "new");
    Failure r = ReplaceFileKeepingBackup(PosixFileSystem(), folder.File("a.new"),
                                         folder.File("a.dat"), folder.File("a.dat"), {1, 2, 3, 4});
    EXPECT_EQ(r, Failure(2, 1, folder.File("a.dat"), EINVAL));
    EXPECT_EQ(folder.Read("a.dat"), "catalog");
    EXPECT_EQ(folder.Read("a.new"), "new");
}

TEST_F(CasePass, ACatalogChangedSinceItWasOpenedIsNotRewritten) {
    folder_.Write("cat.dat", CatalogBytes({kRocky}));
    CaseFileNames files = CaseTranslationFileNames(folder_.File("cat.dat"));
    // Remembers which file the name stood for when it was opened; the pass compares this with what
    // it finds there now.
    files.asOpened = IdentifyFile(PosixFileSystem(), files.catalog);
    const std::string theirs = CatalogBytes({kRocky, kIvory});
    folder_.Write("theirs.new", theirs);
    // Renaming puts a different file under the catalog's name, as another program that replaces
    // the catalog would. Translating it unasked would rewrite records this user has not seen.
    std::filesystem::rename(folder_.File("theirs.new"), folder_.File("cat.dat"));
    EXPECT_EQ(TranslateCatalogCase(PosixFileSystem(), files, CaseStyle::Normal, CaseStyle::Normal,
                                   nullptr, processed_, failures_),
              CaseOutcome::Failed);
    EXPECT_EQ(failures_, (Failures{{IDS_TC_CHANGED, IDS_TC_CAPTION, folder_.File("cat.dat")}}));
    EXPECT_EQ(folder_.Read("cat.dat"), theirs);
    // The change is noticed before any file is made, so there is neither a backup nor a new file.
    EXPECT_FALSE(Exists("cat.bak"));
    EXPECT_FALSE(Exists("cat.new"));
    // Opened again as it is now, it is translated.
    files.asOpened = IdentifyFile(PosixFileSystem(), files.catalog);
    EXPECT_EQ(TranslateCatalogCase(PosixFileSystem(), files, CaseStyle::Normal, CaseStyle::Normal,
                                   nullptr, processed_, failures_),
              CaseOutcome::Replaced);
    // Both records of the other file are translated, not only the one known at first. The null
    // function shows that progress need not be asked for.
    EXPECT_EQ(processed_, 2);
}

// A pass stopped after keeping the backup leaves it a second name of the
// catalog; the next pass keeps it and leaves no spare name behind.
TEST(ReplaceFileKeepingBackup, BackupAlreadyKeptLeavesNoSpareName) {
    TempFolder folder;
    folder.Write("a.dat", "catalog");
    folder.Write("a.new", "new");
    // Two names of one file are the special case: POSIX rename does nothing and reports success
    // when both names already are the same file. A spare name linked to the catalog would thus
    // survive being renamed to the backup, and has to be removed separately.
    std::filesystem::create_hard_link(folder.File("a.dat"), folder.File("a.bak"));
    Failure r = ReplaceFileKeepingBackup(PosixFileSystem(), folder.File("a.new"),
                                         folder.File("a.dat"), folder.File("a.bak"), {1, 2, 3, 4});
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(folder.Read("a.dat"), "new");
    // The new file takes over the catalog's name by a rename and is not written into the old one,
    // so the backup keeps the old bytes though it shared the file.
    EXPECT_EQ(folder.Read("a.bak"), "catalog");
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.bak.tmp")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.new")));
}
