#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "descriptions/customize.h"
#include "files/convert.h"
#include "files/csvrecords.h"
#include "files/translatecase.h"
#include "storage/filesystem.h"
#include "support/files.h"
#include "support/filesystems.h"
#include "support/lists.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/duplicates.h"
#include "transactions/pending.h"
#include "transactions/update.h"
#include "views/search.h"
#include "views/sort.h"

namespace fs = std::filesystem;

namespace {

const CatalogRecord kAlien = MakeRecord("Alien", "1979");
const CatalogRecord kBrazil = MakeRecord("Brazil", "1985");

// Where links lead in these tests: a file of the user's that no rewrite
// may change, and a name that none may create.
constexpr const char* kPrecious = "precious bytes";

class Links : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { FreeTransactions(list_); }

    bool Update(FileSystem& fsys, const std::string& catalog, const std::string& target = "") {
        UpdateNames names =
            UpdateFileNames(folder_.File(catalog), target.empty() ? "" : folder_.File(target));
        UpdateCounters counters;
        Failures failures;
        bool ok = RunUpdate(fsys, names, list_, nullptr, counters, failures);
        EXPECT_TRUE(failures.empty())
            << failures[0].message << " " << failures[0].file << " " << failures[0].error;
        return ok;
    }
    bool TranslateCase(const std::string& catalog) {
        int processed = 0;
        Failures failures;
        CaseOutcome outcome = TranslateCatalogCase(
            PosixFileSystem(), CaseTranslationFileNames(folder_.File(catalog)), CaseStyle::Upper,
            CaseStyle::Unchanged, nullptr, processed, failures);
        return outcome == CaseOutcome::Replaced;
    }
    bool ConvertTo(const std::string& name) {
        int converted = 0;
        Failures failures;
        return ConvertOldCatalog(PosixFileSystem(), folder_.File("BASEFIL5.DAT"),
                                 folder_.File(name), nullptr, converted,
                                 failures) == ConvertOutcome::Converted;
    }
    void Queue(char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        list_ = InsertTransaction(list_, n);
    }
    bool IsLink(const std::string& name) const { return fs::is_symlink(folder_.File(name)); }
    // Empties the folder and sets up the files every case starts from.
    void Fresh() {
        for (auto& e : fs::directory_iterator(folder_.File(""))) fs::remove_all(e.path());
        fs::create_directory(folder_.File("disk"));
        folder_.Write("disk/victim.dat", kPrecious);
        folder_.Write("cat.dat", CatalogBytes({kAlien}));
        folder_.Write("BASEFIL5.DAT", Version5Alien());
        FreeTransactions(list_);
        Queue('A', kBrazil);
    }
    // A search of cat.dat with every key blank, its result in the file
    // `result` here.
    void SearchAll(const std::string& result, Failures& failures) const {
        SearchJob job;
        job.catalog = folder_.File("cat.dat");
        job.result = folder_.File(result);
        std::memset(&job.keys, ' ', sizeof job.keys);
        SearchCounters counters;
        SearchRecords(PosixFileSystem(), job, counters, failures);
    }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(folder_.File(folder)))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder_;
    TransactionNode* list_ = nullptr;
};

// A file system on which no second name can be made, so that the backup is
// a copy.
class NoLinks : public FileSystemWrapper {
public:
    NoLinks() : FileSystemWrapper(PosixFileSystem()) {}
    int Link(const std::string&, const std::string&) override { return EPERM; }
};

const std::string kConverted = RecordBytes(ConvertOldRecord(5, Version5Alien().data()));
const std::string kColors = std::string("Sepia") + std::string(10, ' ') + "Tinted" +
                            std::string(9, ' ') + "Toned" + std::string(10, ' ') + "Hand" +
                            std::string(11, ' ');

}  // namespace

// Every file a rewrite or a search makes is made anew: a symbolic link
// left under its name, to a file of the user's or to nowhere, is replaced,
// never written through.
TEST_F(Links, NewFilesAreNeverWrittenThroughALink) {
    struct Case {
        const char* what;
        const char* link;  // made in the catalog's folder before the run
        std::function<bool()> run;
        const char* result;  // the file that holds the result afterwards
        std::string bytes;   // and its bytes
    };
    NoLinks noLinks;
    const Case cases[] = {
        {"update", "cat.new", [&] { return Update(PosixFileSystem(), "cat.dat"); }, "cat.dat",
         CatalogBytes({kAlien, kBrazil})},
        {"save as", "copy.dat.new",
         [&] { return Update(PosixFileSystem(), "cat.dat", "copy.dat"); }, "copy.dat",
         CatalogBytes({kAlien, kBrazil})},
        {"backup copied", "cat.bak.tmp", [&] { return Update(noLinks, "cat.dat"); }, "cat.bak",
         CatalogBytes({kAlien})},
        {"case translation", "cat.new", [&] { return TranslateCase("cat.dat"); }, "cat.dat",
         CatalogBytes({MakeRecord("ALIEN", "1979")})},
        {"conversion", "new.dat.cnv", [&] { return ConvertTo("new.dat"); }, "new.dat", kConverted},
        {"description file", "lumicolr.new",
         [] {
             return WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes,
                                        {"Sepia", "Tinted", "Toned", "Hand"}) == 0;
         },
         "lumicolr.cfg", kColors},
        {"search result", "lumisrch.dat",
         [&] {
             Failures failures;
             SearchAll("lumisrch.dat", failures);
             return failures.empty();
         },
         "lumisrch.dat", CatalogBytes({kAlien})},
    };
    for (const Case& c : cases) {
        for (const char* to : {"disk/victim.dat", "disk/absent.dat"}) {
            SCOPED_TRACE(std::string(c.what) + " through a link to " + to);
            Fresh();
            fs::create_symlink(folder_.File(to), folder_.File(c.link));
            EXPECT_TRUE(c.run());
            EXPECT_EQ(folder_.Read("disk/victim.dat"), kPrecious);
            EXPECT_FALSE(fs::exists(folder_.File("disk/absent.dat")));
            EXPECT_FALSE(IsLink(c.result));
            EXPECT_EQ(folder_.Read(c.result), c.bytes);
        }
    }
}

// The sort's work files in the work folder: a name taken by a link to
// nowhere is passed over, not created through.
TEST_F(Links, SortWorkFilesAreNeverWrittenThroughALink) {
    folder_.Write("cat.dat", CatalogBytes({kBrazil, kAlien}));
    fs::remove(folder_.File("disk/victim.dat"));
    // The names come in turn; the next few are all taken by links.
    unsigned from = 0;
    std::string taken = NewTempName(PosixFileSystem(), folder_.File("disk"), from);
    const std::size_t dash = taken.rfind('-');
    unsigned next = static_cast<unsigned>(std::stoul(taken.substr(dash + 1))) + 1;
    for (unsigned i = 0; i < 4; ++i)
        fs::create_symlink(folder_.File("disk/absent.dat"),
                           taken.substr(0, dash + 1) + std::to_string(next + i));
    SortJob job;
    job.input = folder_.File("cat.dat");
    job.tempFolder = folder_.File("disk");
    SortCounters counters;
    Failures failures;
    std::string output;
    ASSERT_TRUE(SortRecords(PosixFileSystem(), job, counters, failures, output));
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(fs::exists(folder_.File("disk/absent.dat")));
    EXPECT_FALSE(fs::is_symlink(output));
    EXPECT_EQ(folder_.Read(fs::relative(output, folder_.File("")).string()),
              CatalogBytes({kAlien, kBrazil}));
}

// A catalog kept elsewhere behind a link (on another disk, say) stays a
// link: the file it leads to is rewritten, with the work file and the
// backup beside it, and nothing new appears beside the link.
TEST_F(Links, ALinkedFileIsRewrittenWhereItLeads) {
    struct Case {
        const char* what;
        const char* link;    // the name the program knows
        const char* target;  // where it leads
        std::function<bool()> run;
        std::string before, after;
        const char* backup;  // beside the target, or none
    };
    NoLinks noLinks;
    const std::string old = CatalogBytes({kAlien});
    const Case cases[] = {
        {"update", "cat.dat", "disk/films.dat",
         [&] { return Update(PosixFileSystem(), "cat.dat"); }, old, CatalogBytes({kAlien, kBrazil}),
         "disk/films.bak"},
        {"update, backup copied", "cat.dat", "disk/films.dat",
         [&] { return Update(noLinks, "cat.dat"); }, old, CatalogBytes({kAlien, kBrazil}),
         "disk/films.bak"},
        {"save as", "copy.dat", "disk/copy.dat",
         [&] { return Update(PosixFileSystem(), "cat.dat", "copy.dat"); }, "",
         CatalogBytes({kAlien, kBrazil}), nullptr},
        {"case translation", "cat.dat", "disk/films.dat", [&] { return TranslateCase("cat.dat"); },
         old, CatalogBytes({MakeRecord("ALIEN", "1979")}), "disk/films.bak"},
        {"conversion", "new.dat", "disk/converted.dat", [&] { return ConvertTo("new.dat"); }, "",
         kConverted, nullptr},
        {"description file", "lumicolr.cfg", "disk/colors.cfg",
         [] {
             return WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes,
                                        {"Sepia", "Tinted", "Toned", "Hand"}) == 0;
         },
         std::string(60, 'x'), kColors, nullptr},
    };
    for (const Case& c : cases) {
        for (bool relative : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (relative ? ", relative link" : ", absolute link"));
            Fresh();
            fs::remove(folder_.File("disk/victim.dat"));
            folder_.Write(c.target, c.before);
            fs::remove(folder_.File(c.link));
            const std::string leadsTo = relative ? std::string(c.target) : folder_.File(c.target);
            fs::create_symlink(leadsTo, folder_.File(c.link));
            const std::vector<std::string> namesBefore = Names("");
            EXPECT_TRUE(c.run());
            ASSERT_TRUE(IsLink(c.link));
            EXPECT_EQ(fs::read_symlink(folder_.File(c.link)).string(), leadsTo);
            EXPECT_EQ(folder_.Read(c.target), c.after);
            if (c.backup) {
                EXPECT_EQ(folder_.Read(c.backup), c.before);
            }
            EXPECT_EQ(Names(""), namesBefore);
            std::vector<std::string> expectedOnDisk{fs::path(c.target).filename()};
            if (c.backup) expectedOnDisk.push_back(fs::path(c.backup).filename());
            std::sort(expectedOnDisk.begin(), expectedOnDisk.end());
            EXPECT_EQ(Names("disk"), expectedOnDisk);
        }
    }
}

// A link to a link to the catalog: the last one is the catalog.
TEST_F(Links, AChainOfLinksIsFollowedToTheEnd) {
    fs::remove(folder_.File("cat.dat"));
    fs::create_directories(folder_.File("disk/deeper"));
    folder_.Write("disk/deeper/films.dat", CatalogBytes({kAlien}));
    fs::create_symlink("deeper/films.dat", folder_.File("disk/films.dat"));
    fs::create_symlink(folder_.File("disk/films.dat"), folder_.File("cat.dat"));
    Queue('A', kBrazil);
    ASSERT_TRUE(Update(PosixFileSystem(), "cat.dat"));
    EXPECT_TRUE(IsLink("cat.dat"));
    EXPECT_TRUE(IsLink("disk/films.dat"));
    EXPECT_EQ(folder_.Read("disk/deeper/films.dat"), CatalogBytes({kAlien, kBrazil}));
    EXPECT_EQ(folder_.Read("disk/deeper/films.bak"), CatalogBytes({kAlien}));
    EXPECT_FALSE(fs::exists(folder_.File("cat.bak")));
    EXPECT_FALSE(fs::exists(folder_.File("disk/films.bak")));
}

// A write never makes the file a link to nowhere names, nor goes where a
// link of another user's leads, unless that user owns the folder the link
// lies in (and could put any file there).
TEST_F(Links, WritesRefuseLinksToNowhereAndLinksOfOtherUsers) {
    struct Case {
        const char* what;
        std::function<bool(FileSystem&)> run;  // true when it wrote
        const char* link;
    };
    auto update = [&](FileSystem& fsys, const std::string& catalog, const std::string& target) {
        UpdateCounters counters;
        Failures failures;
        return RunUpdate(
            fsys,
            UpdateFileNames(folder_.File(catalog), target.empty() ? "" : folder_.File(target)),
            list_, nullptr, counters, failures);
    };
    const Case cases[] = {
        {"update", [&](FileSystem& f) { return update(f, "cat.dat", ""); }, "cat.dat"},
        {"save as", [&](FileSystem& f) { return update(f, "cat.dat", "copy.dat"); }, "copy.dat"},
        {"csv export",
         [&](FileSystem& f) {
             Failure failure;
             return ExportCsvFile(Lists(), f, folder_.File("cat.dat"), folder_.File("out.csv"),
                                  failure) >= 0;
         },
         "out.csv"},
        {"conversion",
         [&](FileSystem& f) {
             int converted = 0;
             Failures failures;
             return ConvertOldCatalog(f, folder_.File("BASEFIL5.DAT"), folder_.File("new.dat"),
                                      nullptr, converted, failures) == ConvertOutcome::Converted;
         },
         "new.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // To nowhere: the target is not made.
        Fresh();
        if (std::string(c.link) == "cat.dat") fs::remove(folder_.File("cat.dat"));
        fs::create_symlink(folder_.File("disk/absent.dat"), folder_.File(c.link));
        EXPECT_FALSE(c.run(PosixFileSystem()));
        EXPECT_FALSE(fs::exists(folder_.File("disk/absent.dat")));
        EXPECT_EQ(Names("disk"), std::vector<std::string>{"victim.dat"});

        // Another user's link to the user's own file: the file is kept.
        for (bool folderOwner : {false, true}) {
            SCOPED_TRACE(folderOwner ? "link of the folder's owner" : "link of another user");
            Fresh();
            if (std::string(c.link) == "cat.dat") {
                fs::rename(folder_.File("cat.dat"), folder_.File("disk/victim.dat"));
            }
            fs::create_symlink(folder_.File("disk/victim.dat"), folder_.File(c.link));
            const std::string before = folder_.Read("disk/victim.dat");
            ForeignLinks foreign(folder_.File("").substr(0, folder_.File("").size() - 1),
                                 folderOwner);
            EXPECT_EQ(c.run(foreign), folderOwner);
            EXPECT_EQ(folder_.Read("disk/victim.dat") == before, !folderOwner);
            EXPECT_TRUE(IsLink(c.link));
        }
    }
}

// A rewrite keeps who may read the file; the backup too, when it is a copy.
TEST_F(Links, RewritesKeepTheFilesPermissions) {
    NoLinks noLinks;
    for (fs::perms perms : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        for (FileSystem* fsys : {&PosixFileSystem(), static_cast<FileSystem*>(&noLinks)}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(perms)) +
                         (fsys == &noLinks ? ", backup copied" : ""));
            Fresh();
            fs::permissions(folder_.File("cat.dat"), perms);
            ASSERT_TRUE(Update(*fsys, "cat.dat"));
            EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, kBrazil}));
            EXPECT_EQ(fs::status(folder_.File("cat.dat")).permissions(), perms);
            EXPECT_EQ(fs::status(folder_.File("cat.bak")).permissions(), perms);
            ASSERT_TRUE(TranslateCase("cat.dat"));
            EXPECT_EQ(fs::status(folder_.File("cat.dat")).permissions(), perms);
        }
    }
}

// Owner and group are kept where the user may give them: by the superuser,
// any; by anyone else, a group of their own (their first, here).
TEST_F(Links, RewritesKeepTheFilesOwnerAndGroupWhereThisUserMay) {
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 4242 : ::geteuid();
    const gid_t group = root ? 4343 : ::getegid();
    ASSERT_EQ(::chown(folder_.File("cat.dat").c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(folder_.File("cat.dat").c_str(), 0640), 0);
    ASSERT_TRUE(Update(PosixFileSystem(), "cat.dat"));
    struct stat st;
    ASSERT_EQ(::stat(folder_.File("cat.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Work files hold full copies of records in a folder every account may
// read: only their owner may read them, whatever the umask.
TEST_F(Links, WorkFilesAreReadableByTheirOwnerOnly) {
    const mode_t umask = ::umask(022);
    Failures failures;
    SearchAll("found.dat", failures);
    SortJob sort;
    sort.input = folder_.File("cat.dat");
    sort.tempFolder = folder_.File("disk");
    SortCounters sorted;
    std::string output;
    ASSERT_TRUE(SortRecords(PosixFileSystem(), sort, sorted, failures, output));
    ASSERT_GE(FindDuplicateTitles(PosixFileSystem(), folder_.File("cat.dat"),
                                  folder_.File("dups.dat"), failures),
              0);
    ::umask(umask);
    EXPECT_TRUE(failures.empty());
    for (const std::string& file : {folder_.File("found.dat"), output, folder_.File("dups.dat")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    }
}

// The same with a link that truly belongs to another account, which the
// superuser can make without one.
TEST_F(Links, AnUpdateRefusesALinkAnotherAccountOwns) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link another owner";
    fs::rename(folder_.File("cat.dat"), folder_.File("disk/victim.dat"));
    fs::create_symlink(folder_.File("disk/victim.dat"), folder_.File("cat.dat"));
    ASSERT_EQ(::lchown(folder_.File("cat.dat").c_str(), 4242, 4242), 0);
    UpdateCounters counters;
    Failures failures;
    EXPECT_FALSE(RunUpdate(PosixFileSystem(), UpdateFileNames(folder_.File("cat.dat"), ""), list_,
                           nullptr, counters, failures));
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].message, IDS_UPD_CREATE_FAILED);
    EXPECT_EQ(failures[0].error, EACCES);
    EXPECT_EQ(folder_.Read("disk/victim.dat"), CatalogBytes({kAlien}));
    EXPECT_EQ(Names("disk"), std::vector<std::string>{"victim.dat"});
}
