#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "descriptions/customize.h"
#include "files/convert.h"
#include "files/translatecase.h"
#include "testfiles.h"
#include "transactions/pending.h"
#include "transactions/update.h"
#include "views/search.h"
#include "views/sort.h"

namespace fs = std::filesystem;

namespace {

std::string File(std::initializer_list<CatalogRecord> records) {
    std::string bytes;
    for (const CatalogRecord& r : records) bytes += Bytes(r);
    return bytes;
}

const CatalogRecord kAlien = Titled("Alien", "1979");
const CatalogRecord kBrazil = Titled("Brazil", "1985");

// One version 5 record of the conversion, and what it becomes.
std::string OldRecord() {
    std::string bytes(kVersion5Size, '\0');
    std::memcpy(bytes.data(), "ALIEN", 5);
    std::memcpy(bytes.data() + 41, "1979", 4);
    return bytes;
}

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
        folder_.Write("cat.dat", File({kAlien}));
        folder_.Write("BASEFIL5.DAT", OldRecord());
        FreeTransactions(list_);
        Queue('A', kBrazil);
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

const std::string kConverted = Bytes(ConvertOldRecord(5, OldRecord().data()));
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
         File({kAlien, kBrazil})},
        {"save as", "copy.dat.new",
         [&] { return Update(PosixFileSystem(), "cat.dat", "copy.dat"); }, "copy.dat",
         File({kAlien, kBrazil})},
        {"backup copied", "cat.bak.tmp", [&] { return Update(noLinks, "cat.dat"); }, "cat.bak",
         File({kAlien})},
        {"case translation", "cat.new", [&] { return TranslateCase("cat.dat"); }, "cat.dat",
         File({Titled("ALIEN", "1979")})},
        {"conversion", "new.dat.cnv", [&] { return ConvertTo("new.dat"); }, "new.dat", kConverted},
        {"description file", "lumicolr.new",
         [] {
             return WriteDescriptionSet(PosixFileSystem(), ListId::ColorTypes,
                                        {"Sepia", "Tinted", "Toned", "Hand"}) == 0;
         },
         "lumicolr.cfg", kColors},
        {"search result", "lumisrch.dat",
         [&] {
             SearchJob job;
             job.catalog = folder_.File("cat.dat");
             job.result = folder_.File("lumisrch.dat");
             std::memset(&job.keys, ' ', sizeof job.keys);
             SearchCounters counters;
             Failures failures;
             SearchRecords(PosixFileSystem(), job, counters, failures);
             return failures.empty();
         },
         "lumisrch.dat", File({kAlien})},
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
    folder_.Write("cat.dat", File({kBrazil, kAlien}));
    fs::remove(folder_.File("disk/victim.dat"));
    // The names come in turn; the next few are all taken by links.
    std::string taken = NewTempName(PosixFileSystem(), folder_.File("disk"));
    unsigned next = static_cast<unsigned>(std::stoul(taken.substr(taken.rfind("lx") + 2))) + 1;
    for (unsigned i = 0; i < 4; ++i)
        fs::create_symlink(folder_.File("disk/absent.dat"),
                           folder_.File("disk/lx" + std::to_string(next + i)));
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
              File({kAlien, kBrazil}));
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
    const std::string old = File({kAlien});
    const Case cases[] = {
        {"update", "cat.dat", "disk/films.dat",
         [&] { return Update(PosixFileSystem(), "cat.dat"); }, old, File({kAlien, kBrazil}),
         "disk/films.bak"},
        {"update, backup copied", "cat.dat", "disk/films.dat",
         [&] { return Update(noLinks, "cat.dat"); }, old, File({kAlien, kBrazil}),
         "disk/films.bak"},
        {"save as", "copy.dat", "disk/copy.dat",
         [&] { return Update(PosixFileSystem(), "cat.dat", "copy.dat"); }, "",
         File({kAlien, kBrazil}), nullptr},
        {"case translation", "cat.dat", "disk/films.dat", [&] { return TranslateCase("cat.dat"); },
         old, File({Titled("ALIEN", "1979")}), "disk/films.bak"},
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
    folder_.Write("disk/deeper/films.dat", File({kAlien}));
    fs::create_symlink("deeper/films.dat", folder_.File("disk/films.dat"));
    fs::create_symlink(folder_.File("disk/films.dat"), folder_.File("cat.dat"));
    Queue('A', kBrazil);
    ASSERT_TRUE(Update(PosixFileSystem(), "cat.dat"));
    EXPECT_TRUE(IsLink("cat.dat"));
    EXPECT_TRUE(IsLink("disk/films.dat"));
    EXPECT_EQ(folder_.Read("disk/deeper/films.dat"), File({kAlien, kBrazil}));
    EXPECT_EQ(folder_.Read("disk/deeper/films.bak"), File({kAlien}));
    EXPECT_FALSE(fs::exists(folder_.File("cat.bak")));
    EXPECT_FALSE(fs::exists(folder_.File("disk/films.bak")));
}
