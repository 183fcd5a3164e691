#include "transactions/update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "catalog/recordwindow.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/pending.h"

namespace {

class UpdatePass : public ::testing::Test {
protected:
    void TearDown() override { FreeTransactions(list_); }
    // The list owns the node from here on. The insertion may put it at the head, so the returned
    // pointer has to replace list_. The order of calls need not be key order.
    void Queue(char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        list_ = InsertTransaction(list_, n);
    }
    // An empty target means updating the catalog itself. The names are built afresh at each call,
    // so anything set in names_ beforehand is lost; tests that need asOpened fill it in and call
    // RunUpdate directly.
    bool Run(FileSystem& fs, const std::string& target = "") {
        names_ = UpdateFileNames(folder_.File("cat.dat"), target);
        return RunUpdate(fs, names_, list_, nullptr, counters_, failures_);
    }
    TempFolder folder_;
    // Several tests free the list and queue again without resetting this pointer, so they rely on
    // FreeTransactions leaving it null. It is also freed while still null in the first round of
    // the looping tests.
    TransactionNode* list_ = nullptr;
    UpdateNames names_;
    UpdateCounters counters_;
    Failures failures_;
};

const CatalogRecord kAlien = MakeRecord("Alien", "1979");
const CatalogRecord kBrazil = MakeRecord("Brazil", "1985");
const CatalogRecord kHeat = MakeRecord("Heat", "1995");
const CatalogRecord kVertigo = MakeRecord("Vertigo", "1958");

}  // namespace

// Only a dot in the last path component starts an extension: my.films/catalog has none, so .bak is
// appended. If replacing the extension would give the catalog's own name, the new one is appended
// instead, as films.new becomes films.new.new.
TEST(UpdateNames, ExtensionsOfTheLastComponentOnly) {
    struct Case {
        const char* catalog;
        const char* backup;
        const char* work;
    } cases[] = {
        {"/c/lumidata.dat", "/c/lumidata.bak", "/c/lumidata.new"},
        {"/c/catalog", "/c/catalog.bak", "/c/catalog.new"},
        {"/c/my.films/catalog", "/c/my.films/catalog.bak", "/c/my.films/catalog.new"},
        {"/c/a.b.dat", "/c/a.b.bak", "/c/a.b.new"},
        // Never the catalog itself.
        {"/c/films.new", "/c/films.bak", "/c/films.new.new"},
        {"/c/films.bak", "/c/films.bak.bak", "/c/films.new"},
    };
    for (const Case& c : cases) {
        UpdateNames n = UpdateFileNames(c.catalog, "");
        EXPECT_EQ(n.backupFile, c.backup);
        EXPECT_EQ(n.workFile, c.work);
        EXPECT_EQ(n.newFile, c.catalog);
    }
    // A target changes only where the result goes.
    UpdateNames n = UpdateFileNames("/c/lumidata.dat", "/c/copy.dat");
    EXPECT_EQ(n.newFile, "/c/copy.dat");
    EXPECT_TRUE(n.toTarget);
}

TEST_F(UpdatePass, ChangesDeletionsAndAdditionsInKeyOrder) {
    CatalogRecord heatEdited = MakeRecord("Heat", "1995", {.comment1 = "edited"});
    CatalogRecord alienRenamed = MakeRecord("Zardoz", "1974");
    folder_.Write("cat.dat", CatalogBytes({kAlien, kBrazil, kHeat, kVertigo}));
    Queue('D', kHeat);
    Queue('A', heatEdited);  // a change that keeps the key stays in place
    Queue('D', kAlien);
    Queue('A', alienRenamed);                   // a change of title moves
    Queue('D', MakeRecord("Missing", "2001"));  // nothing to delete: dropped
    Queue('A', MakeRecord("Casablanca", "1942"));
    ASSERT_TRUE(Run(PosixFileSystem())) << failures_.size();
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kBrazil, MakeRecord("Casablanca", "1942"),
                                                     heatEdited, kVertigo, alienRenamed}));
    EXPECT_EQ(folder_.Read("cat.bak"), CatalogBytes({kAlien, kBrazil, kHeat, kVertigo}));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
    EXPECT_EQ(counters_.oldRecords, 0);
    EXPECT_EQ(counters_.transactions, 0);
    EXPECT_EQ(counters_.written, 5);
}

TEST_F(UpdatePass, AdditionsToAnEmptyCatalog) {
    folder_.Write("cat.dat", "");
    Queue('A', kVertigo);
    Queue('D', kBrazil);
    Queue('A', kAlien);
    ASSERT_TRUE(Run(PosixFileSystem()));
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, kVertigo}));
    EXPECT_EQ(folder_.Read("cat.bak"), "");
}

TEST_F(UpdatePass, EqualKeysLoseNothing) {
    CatalogRecord copy1 = MakeRecord("Heat", "1995", {.comment1 = "first tape"});
    CatalogRecord copy2 = MakeRecord("Heat", "1995", {.comment1 = "second tape"});
    CatalogRecord copy3 = MakeRecord("heat", "1995", {.comment1 = "third tape"});
    folder_.Write("cat.dat", CatalogBytes({kAlien, copy1, copy2, kVertigo}));
    // An addition of a key already there is written after it.
    Queue('A', copy3);
    ASSERT_TRUE(Run(PosixFileSystem()));
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, copy1, copy2, copy3, kVertigo}));
    FreeTransactions(list_);

    // A deletion takes the record it was made from, not the first of its key.
    Queue('D', copy2);
    ASSERT_TRUE(Run(PosixFileSystem()));
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, copy1, copy3, kVertigo}));
    FreeTransactions(list_);

    // ... or the first of them when none is identical.
    Queue('D', MakeRecord("HEAT", "1995", {.comment1 = "not stored"}));
    ASSERT_TRUE(Run(PosixFileSystem()));
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, copy3, kVertigo}));
}

TEST_F(UpdatePass, SaveAsLeavesTheCatalogAlone) {
    folder_.Write("cat.dat", CatalogBytes({kAlien, kHeat}));
    ASSERT_TRUE(Run(PosixFileSystem(), folder_.File("copy.dat")));
    EXPECT_EQ(folder_.Read("copy.dat"), CatalogBytes({kAlien, kHeat}));
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, kHeat}));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak")));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("copy.dat.new")));
}

// The pass gives one reason, not the count's as well.
TEST_F(UpdatePass, InvalidCatalogIsNotReplaced) {
    folder_.Write("cat.dat", std::string(385, 'x'));
    Queue('A', kAlien);
    EXPECT_FALSE(Run(PosixFileSystem()));
    EXPECT_EQ(failures_,
              (Failures{{IDS_UPD_INVALID_OLD, IDS_UPDATE_CAPTION, folder_.File("cat.dat")}}));
    EXPECT_EQ(folder_.Read("cat.dat"), std::string(385, 'x'));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak")));

    std::filesystem::remove(folder_.File("cat.dat"));
    std::filesystem::create_directory(folder_.File("cat.dat"));
    EXPECT_FALSE(Run(PosixFileSystem()));
    EXPECT_EQ(failures_, (Failures{{IDS_UPD_FOLDER, IDS_UPDATE_CAPTION, folder_.File("cat.dat")}}));
    EXPECT_TRUE(std::filesystem::is_empty(folder_.File("cat.dat")));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
}

TEST_F(UpdatePass, LargeCatalogCrossesReadAndWriteChunks) {
    std::string before;
    std::vector<CatalogRecord> expected;
    for (int i = 0; i < 1500; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "Film %05d", i * 2);
        before += RecordBytes(MakeRecord(title, "2000"));
        expected.push_back(MakeRecord(title, "2000"));
    }
    folder_.Write("cat.dat", before);
    for (int i = 0; i < 1500; i += 100) {
        char title[16];
        std::snprintf(title, sizeof title, "Film %05d", i * 2 + 1);
        Queue('A', MakeRecord(title, "2000"));
        expected.push_back(MakeRecord(title, "2000"));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const CatalogRecord& a, const CatalogRecord& b) {
                         return std::memcmp(a.title, b.title, sizeof a.title) < 0;
                     });
    ASSERT_TRUE(Run(PosixFileSystem()));
    std::string after;
    for (const CatalogRecord& r : expected) after += RecordBytes(r);
    EXPECT_EQ(folder_.Read("cat.dat"), after);
}

// Every counted file operation of the pass fails in turn, once, then as a
// full disk from that point on, then as a power cut: the catalog under its
// name is always its old or its new self, a failure is reported, and the
// list is only ever read.
TEST_F(UpdatePass, FaultAtEveryStepKeepsTheCatalogWhole) {
    const std::string oldBytes = CatalogBytes({kAlien, kHeat, kVertigo});
    const std::string newBytes = CatalogBytes(
        {kAlien, kBrazil, MakeRecord("Heat", "1995", {.comment1 = "edited"}), kVertigo});
    for (const FaultMode& mode : kFaultModes) {
        ForEachFailingCall(
            mode,
            [&] {
                folder_.Write("cat.dat", oldBytes);
                std::filesystem::remove(folder_.File("cat.bak"));
                FreeTransactions(list_);
                Queue('A', kBrazil);
                Queue('D', kHeat);
                Queue('A', MakeRecord("Heat", "1995", {.comment1 = "edited"}));
            },
            [&](FaultyFileSystem& faulty) { return Run(faulty); },
            [&](bool ok, FaultyFileSystem&, bool completed) {
                std::string now = folder_.Read("cat.dat");
                EXPECT_TRUE(now == oldBytes || now == newBytes);
                EXPECT_EQ(CountTransactions(list_), 3);
                if (completed) {
                    ASSERT_TRUE(ok);
                    EXPECT_EQ(now, newBytes);
                    EXPECT_EQ(folder_.Read("cat.bak"), oldBytes);
                    return;
                }
                if (ok) {
                    // Only a failure the pass can live with: none is.
                    ADD_FAILURE() << "a failed step was not reported";
                } else {
                    EXPECT_FALSE(failures_.empty());
                    // Unless the new catalog is already in place, it is the old one.
                    if (!UpdateInPlace(failures_)) {
                        EXPECT_EQ(now, oldBytes);
                    }
                }
                // (With every later call failing, not even the clean-up can run.)
                if (mode.kind == FaultyFileSystem::Kind::Once) {
                    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
                    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak.tmp")));
                }
            });
    }
}

// A catalog that is not there (deleted while the program ran) is an empty
// one: the additions are saved under its name or the target's, and an older
// backup is left as it was.
TEST_F(UpdatePass, MissingCatalogIsEmpty) {
    folder_.Write("cat.bak", CatalogBytes({kHeat}));
    Queue('A', kVertigo);
    Queue('D', kHeat);
    Queue('A', kAlien);
    ASSERT_TRUE(Run(PosixFileSystem())) << failures_.size();
    EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kAlien, kVertigo}));
    EXPECT_EQ(folder_.Read("cat.bak"), CatalogBytes({kHeat}));
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(counters_.written, 2);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));

    std::filesystem::remove(folder_.File("cat.dat"));
    ASSERT_TRUE(Run(PosixFileSystem(), folder_.File("copy.dat"))) << failures_.size();
    EXPECT_EQ(folder_.Read("copy.dat"), CatalogBytes({kAlien, kVertigo}));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.dat")));
}

// A catalog that is there but cannot be read is never replaced.
TEST_F(UpdatePass, UnreadableCatalogIsNotReplaced) {
    folder_.Write("cat.dat", CatalogBytes({kHeat}));
    Queue('A', kAlien);
    for (const std::string& target : {std::string(), folder_.File("copy.dat")}) {
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.FailAt(1, EACCES);
        EXPECT_FALSE(Run(faulty, target));
        EXPECT_EQ(failures_, (Failures{{IDS_UPD_UNREADABLE_OLD, IDS_UPDATE_CAPTION,
                                        folder_.File("cat.dat"), EACCES}}));
        EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kHeat}));
        EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak")));
        EXPECT_FALSE(std::filesystem::exists(folder_.File("copy.dat")));
        EXPECT_EQ(CountTransactions(list_), 1);
    }
}

// Fails one kind of call with an error: the work file's create, every
// write, or every read.
class FailingCall : public FileSystemWrapper {
public:
    enum class What { Create, Write, Read };
    FailingCall(What what, int error)
        : FileSystemWrapper(PosixFileSystem()), what_(what), error_(error) {}
    int Open(const std::string& path, Mode mode, int& fd) override {
        if (what_ == What::Create && path.ends_with(".new")) return error_;
        return FileSystemWrapper::Open(path, mode, fd);
    }
    int Write(int fd, const void* buffer, std::size_t n) override {
        return what_ == What::Write ? error_ : FileSystemWrapper::Write(fd, buffer, n);
    }
    int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override {
        return what_ == What::Read ? error_ : FileSystemWrapper::Read(fd, buffer, n, got);
    }

private:
    What what_;
    int error_;
};

// A step that fails names the file it worked on and the system's reason,
// so the user can tell a full disk from a folder they may not write.
TEST_F(UpdatePass, FailedStepNamesItsFileAndReason) {
    struct Case {
        FailingCall::What what;
        int error;
        Failure expected;
    } cases[] = {
        {FailingCall::What::Create,
         EACCES,
         {IDS_UPD_CREATE_FAILED, IDS_UPDATE_CAPTION, folder_.File("cat.new"), EACCES}},
        {FailingCall::What::Write,
         ENOSPC,
         {IDS_UPD_WRITE_FAILED, IDS_UPDATE_CAPTION, folder_.File("cat.new"), ENOSPC}},
        {FailingCall::What::Read,
         EIO,
         {IDS_UPD_UNREADABLE_OLD, IDS_UPDATE_CAPTION, folder_.File("cat.dat"), EIO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.message);
        folder_.Write("cat.dat", CatalogBytes({kHeat}));
        FreeTransactions(list_);
        Queue('A', kAlien);
        FailingCall fs(c.what, c.error);
        EXPECT_FALSE(Run(fs));
        EXPECT_EQ(failures_, Failures{c.expected});
        EXPECT_EQ(folder_.Read("cat.dat"), CatalogBytes({kHeat}));
        EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
        EXPECT_EQ(CountTransactions(list_), 1);
    }
}

// A catalog holds at most 32767 records: a pass whose result would hold
// more writes nothing at all, and the transactions stay as they were.
TEST_F(UpdatePass, NoResultAboveTheRecordLimit) {
    std::string full;
    full.reserve(static_cast<std::size_t>(kMaxRecords) * kRecordSize);
    auto film = [](long i) {
        char title[32];
        std::snprintf(title, sizeof title, "Film %05ld", i);
        return MakeRecord(title, "2000");
    };
    for (long i = 0; i < kMaxRecords; ++i) full += RecordBytes(film(i));
    const CatalogRecord added = MakeRecord("Zardoz", "1974");
    struct Case {
        const char* what;
        std::vector<std::pair<char, CatalogRecord>> queued;
        const char* target;
        int result;  // the records the result would hold; 0 when it is written
    } cases[] = {
        {"one addition", {{'A', added}}, "", kMaxRecords + 1},
        {"one addition, saved as", {{'A', added}}, "copy.dat", kMaxRecords + 1},
        // A deletion that meets no record removes nothing.
        {"addition and idle deletion",
         {{'A', added}, {'D', MakeRecord("Missing", "2001")}},
         "",
         kMaxRecords + 1},
        {"two additions and a deletion",
         {{'A', added}, {'A', MakeRecord("Alien", "1979")}, {'D', film(7)}},
         "",
         kMaxRecords + 1},
        // A change takes one record and gives one back.
        {"a change",
         {{'D', film(7)}, {'A', MakeRecord("Film 00007", "2000", {.comment1 = "edited"})}},
         "",
         0},
        {"addition and deletion", {{'A', added}, {'D', film(9)}}, "copy.dat", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder_.Write("cat.dat", full);
        folder_.Write("copy.dat", "prior");
        std::filesystem::remove(folder_.File("cat.bak"));
        FreeTransactions(list_);
        for (const auto& [code, record] : c.queued) Queue(code, record);
        std::string queuedBefore;
        for (const TransactionNode* n = list_; n; n = n->next)
            queuedBefore += n->code + RecordBytes(n->record);
        const std::string target = *c.target ? folder_.File(c.target) : "";
        bool ok = Run(PosixFileSystem(), target);
        std::string queuedAfter;
        for (const TransactionNode* n = list_; n; n = n->next)
            queuedAfter += n->code + RecordBytes(n->record);
        EXPECT_EQ(queuedAfter, queuedBefore);
        const std::string written = folder_.Read(*c.target ? c.target : "cat.dat");
        if (c.result == 0) {
            EXPECT_TRUE(ok) << failures_.size();
            EXPECT_EQ(written.size(), full.size());
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(failures_,
                  (Failures{{IDS_UPD_TOO_MANY, IDS_UPDATE_CAPTION, names_.newFile, 0, c.result}}));
        EXPECT_TRUE(folder_.Read("cat.dat") == full);
        EXPECT_EQ(folder_.Read("copy.dat"), "prior");
        EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak")));
        EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
        EXPECT_FALSE(std::filesystem::exists(folder_.File("copy.dat.new")));
        EXPECT_EQ(counters_.written, 0);
    }
}

// Another program's update or an editor changed the catalog after this one
// opened it: writing over it would throw those changes away.
TEST_F(UpdatePass, ACatalogChangedSinceItWasOpenedIsNotWritten) {
    const std::string theirs = CatalogBytes({kAlien, kBrazil});
    struct Case {
        const char* what;
        bool saveAs;
        bool changed;
        bool writes;
    } cases[] = {
        {"unchanged", false, false, true},
        {"changed", false, true, false},
        // Save As leaves the catalog as it is and takes in its changes.
        {"changed, Save As", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder_.File("copy.dat"));
        folder_.Write("cat.dat", CatalogBytes({kAlien}));
        const FileIdentity opened = IdentifyFile(PosixFileSystem(), folder_.File("cat.dat"));
        if (c.changed) {
            // Their update: a new file under the name.
            folder_.Write("theirs.new", theirs);
            std::filesystem::rename(folder_.File("theirs.new"), folder_.File("cat.dat"));
        }
        const std::string before = folder_.Read("cat.dat");
        FreeTransactions(list_);
        Queue('A', kHeat);
        names_ = UpdateFileNames(folder_.File("cat.dat"), c.saveAs ? folder_.File("copy.dat") : "");
        names_.asOpened = opened;
        bool ok = RunUpdate(PosixFileSystem(), names_, list_, nullptr, counters_, failures_);
        EXPECT_EQ(ok, c.writes);
        if (c.writes) {
            EXPECT_TRUE(failures_.empty());
            EXPECT_EQ(folder_.Read(c.saveAs ? "copy.dat" : "cat.dat"), before + RecordBytes(kHeat));
        } else {
            EXPECT_EQ(failures_,
                      (Failures{{IDS_UPD_CHANGED, IDS_UPDATE_CAPTION, folder_.File("cat.dat")}}));
            EXPECT_EQ(folder_.Read("cat.dat"), theirs);
            EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak")));
            EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
        }
        std::filesystem::remove(folder_.File("cat.bak"));
    }
}

namespace {

// The file system of a second program that rewrites the catalog in place
// while this one's pass is flushing its new file.
class WritesDuringThePass : public FileSystemWrapper {
public:
    WritesDuringThePass(const TempFolder& folder, std::string bytes)
        : FileSystemWrapper(PosixFileSystem()), folder_(folder), bytes_(std::move(bytes)) {}
    // Strikes once, at the first flush, and before the real one. By then the check against the
    // identity taken on opening has already passed, so only a second look before the replacement
    // can notice the new bytes. The write goes through the folder and not through this wrapper.
    int Sync(int fd) override {
        if (!done_) {
            done_ = true;
            folder_.Write("cat.dat", bytes_);
        }
        return FileSystemWrapper::Sync(fd);
    }

private:
    // Held by reference, so the folder must outlive this object; the fixture's folder does.
    const TempFolder& folder_;
    std::string bytes_;
    bool done_ = false;
};

}  // namespace

TEST_F(UpdatePass, ACatalogChangedDuringThePassIsNotReplaced) {
    folder_.Write("cat.dat", CatalogBytes({kAlien}));
    Queue('A', kHeat);
    names_ = UpdateFileNames(folder_.File("cat.dat"), "");
    names_.asOpened = IdentifyFile(PosixFileSystem(), folder_.File("cat.dat"));
    const std::string theirs = CatalogBytes({kAlien, kBrazil});
    WritesDuringThePass fs(folder_, theirs);
    EXPECT_FALSE(RunUpdate(fs, names_, list_, nullptr, counters_, failures_));
    EXPECT_EQ(failures_,
              (Failures{{IDS_UPD_CHANGED, IDS_UPDATE_CAPTION, folder_.File("cat.dat")}}));
    EXPECT_EQ(folder_.Read("cat.dat"), theirs);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.bak")));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("cat.new")));
}

// Saving as a catalog another window has open would change it under that
// window's hands.
TEST_F(UpdatePass, SaveAsDoesNotWriteACatalogOpenElsewhere) {
    folder_.Write("cat.dat", CatalogBytes({kAlien}));
    folder_.Write("copy.dat", CatalogBytes({kBrazil}));
    Queue('A', kHeat);
    FileLock other;
    ASSERT_EQ(other.Take(PosixFileSystem(), folder_.File("copy.dat")), 0);
    EXPECT_FALSE(Run(PosixFileSystem(), folder_.File("copy.dat")));
    EXPECT_EQ(failures_,
              (Failures{{IDS_UPD_TARGET_HELD, IDS_UPDATE_CAPTION, folder_.File("copy.dat")}}));
    EXPECT_EQ(folder_.Read("copy.dat"), CatalogBytes({kBrazil}));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("copy.dat.new")));
    other.Release(PosixFileSystem());
    EXPECT_TRUE(Run(PosixFileSystem(), folder_.File("copy.dat")));
    EXPECT_EQ(folder_.Read("copy.dat"), CatalogBytes({kAlien, kHeat}));
}
