// The update and the case translation killed with SIGKILL in a child
// process: before and after every file operation of the pass, and at
// random moments. After each kill the catalog must be its old or its new
// complete self, the backup must be right, and the next run must succeed
// without being stopped by anything the killed one left behind, its lock on
// the catalog included.
//
// The catalog comes from genbench: LUMITAPE_CRASH_RECORDS records (32767 is
// the benchmark catalog); by default 1500 for the update and the first 600
// of them for the slower case translation. LUMITAPE_CRASH_TRIALS random
// kills per pass (20 by default), seeded by LUMITAPE_CRASH_SEED.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalogfiles.h"
#include "files/translatecase.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "storage/workfiles.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/pending.h"
#include "transactions/update.h"

namespace {

namespace fs = std::filesystem;

long Setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? value : fallback;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Counts the points before and after every call of the file system; at
// point `killAt` (0: never) the process kills itself, as abruptly as a
// crash or a kill from outside would end it.
class KillingFileSystem : public FileSystemWrapper {
public:
    KillingFileSystem(FileSystem& target, long killAt)
        : FileSystemWrapper(target), killAt_(killAt) {}
    long Points() const { return points_; }

    int Open(const std::string& path, Mode mode, int& fd) override {
        return Step([&] { return Target().Open(path, mode, fd); });
    }
    int Close(int fd) override {
        return Step([&] { return Target().Close(fd); });
    }
    int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override {
        return Step([&] { return Target().Read(fd, buffer, n, got); });
    }
    int Write(int fd, const void* buffer, std::size_t n) override {
        return Step([&] { return Target().Write(fd, buffer, n); });
    }
    int Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) override {
        return Step([&] { return Target().Seek(fd, offset, whence, position); });
    }
    int Sync(int fd) override {
        return Step([&] { return Target().Sync(fd); });
    }
    int Lock(int fd) override {
        return Step([&] { return Target().Lock(fd); });
    }
    int Link(const std::string& from, const std::string& to) override {
        return Step([&] { return Target().Link(from, to); });
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Step([&] { return Target().Rename(from, to); });
    }
    int Remove(const std::string& path) override {
        return Step([&] { return Target().Remove(path); });
    }
    int SyncFolder(const std::string& path) override {
        return Step([&] { return Target().SyncFolder(path); });
    }
    int Status(const std::string& path, bool followLinks, FileStatus& status) override {
        return Step([&] { return Target().Status(path, followLinks, status); });
    }
    int ReadLink(const std::string& path, std::string& target) override {
        return Step([&] { return Target().ReadLink(path, target); });
    }
    int CurrentFolder(std::string& path) override {
        return Step([&] { return Target().CurrentFolder(path); });
    }
    int ChangeFolder(const std::string& path) override {
        return Step([&] { return Target().ChangeFolder(path); });
    }
    int ListFolder(const std::string& path, std::vector<FolderEntry>& entries) override {
        return Step([&] { return Target().ListFolder(path, entries); });
    }

private:
    void Point() {
        if (++points_ == killAt_) ::raise(SIGKILL);
    }
    template <class Call>
    int Step(Call call) {
        Point();
        int result = call();
        Point();
        return result;
    }

    long killAt_;
    long points_ = 0;
};

void Queue(TransactionNode*& list, char code, const CatalogRecord& r) {
    auto* n = new TransactionNode;
    n->code = code;
    n->record = r;
    list = InsertTransaction(list, n);
}

// 300 additions, 400 deletions and 150 changes (a deletion and an addition
// each): 1000 transactions, which a full catalog has room for.
TransactionNode* ThousandTransactions(const std::vector<CatalogRecord>& catalog) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, catalog.size() - 1);
    TransactionNode* list = nullptr;
    while (CountTransactions(list) < 300) {
        CatalogRecord r = catalog[pick(random)];
        char title[41];
        std::snprintf(title, sizeof title, "%.30s %u", r.title,
                      static_cast<unsigned>(random() % 100000));
        StoreLeft(r.title, title);
        Queue(list, 'A', r);
    }
    while (CountTransactions(list) < 700) Queue(list, 'D', catalog[pick(random)]);
    while (CountTransactions(list) < 1000) {
        CatalogRecord r = catalog[pick(random)];
        Queue(list, 'D', r);
        StoreLeft(r.comment1, "changed while the test killed it");
        Queue(list, 'A', r);
    }
    return list;
}

// One pass of the program over the catalog of a folder, and the pass a
// user runs next when the killed one had already put its result in place.
struct Pass {
    const char* name;
    std::function<bool(FileSystem&, const fs::path& catalog)> run;
    std::function<bool(FileSystem&, const fs::path& catalog)> next;
};

class CrashTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_.emplace("/tmp", "lumitape-crash-");
        top_ = folder_->Path();
        const long records = Setting("LUMITAPE_CRASH_RECORDS", 1500);
        chosenRecords_ = std::getenv("LUMITAPE_CRASH_RECORDS") != nullptr;
        const fs::path source = top_ / "source.dat";
        std::string command = std::string(LUMITAPE_BINARY_DIR) + "/genbench " + source.string() +
                              " " + std::to_string(records);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        full_ = ReadBytes(source);
        ASSERT_EQ(full_.size(), static_cast<std::size_t>(records) * kRecordSize);
        list_ = ThousandTransactions(CatalogRecords(full_));
        Queue(followUp_, 'A', MakeRecord("Zz Added After The Crash", "1999"));
    }
    static void TearDownTestSuite() {
        FreeTransactions(list_);
        FreeTransactions(followUp_);
        folder_.reset();
    }

    // As the program runs them: on the catalog it opened and locked, held
    // to be the file it opened.
    // With `retire`, as the window does: the older backup moved aside and
    // freed after the pass (once the view is painted), and one that a
    // killed run left removed when the program starts.
    static bool Update(FileSystem& f, const fs::path& catalog, const TransactionNode* list,
                       bool retire = false) {
        if (retire) RemoveStaleWorkFiles(f, catalog.parent_path().string(), {kRetiredBackupPrefix});
        FileLock lock;
        if (lock.Take(f, catalog.string()) != 0) return false;
        UpdateNames names = UpdateFileNames(catalog.string(), "");
        names.asOpened = IdentifyFile(f, catalog.string());
        char retired[kNameSize] = {};
        if (retire)
            names.retireOldBackup = [&retired](const std::string& backup) {
                std::snprintf(retired, sizeof retired, "%s", RetiredBackupName(backup).c_str());
                return std::string(retired);
            };
        UpdateCounters counters;
        Failures failures;
        bool ok = RunUpdate(f, names, list, nullptr, counters, failures);
        lock.Release(f);
        RemoveRetiredBackup(f, retired);
        return ok;
    }
    static bool Translate(FileSystem& f, const fs::path& catalog) {
        FileLock lock;
        if (lock.Take(f, catalog.string()) != 0) return false;
        CaseFileNames files = CaseTranslationFileNames(catalog.string());
        files.asOpened = IdentifyFile(f, catalog.string());
        int processed = 0;
        Failures failures;
        bool ok = TranslateCatalogCase(f, files, CaseStyle::Normal, CaseStyle::Upper, nullptr,
                                       processed, failures) == CaseOutcome::Replaced;
        lock.Release(f);
        return ok;
    }

    void Prepare(const fs::path& folder) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteBytes(folder / "lumidata.dat", old_);
        WriteBytes(folder / "lumidata.bak", kOlderBackup);
    }

    // Kills `pass` over the first `records` of the catalog (all when the
    // run chose their number) at every point and at random moments,
    // checking what each kill left.
    void Crash(const Pass& pass, std::size_t records) {
        old_ = chosenRecords_ ? full_ : full_.substr(0, records * kRecordSize);
        // An undisturbed run gives what every crash is held to, and counts
        // the points to kill at.
        const fs::path reference = top_ / "reference";
        Prepare(reference);
        KillingFileSystem counting(PosixFileSystem(), 0);
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(pass.run(counting, reference / "lumidata.dat"));
        const auto duration = std::chrono::steady_clock::now() - start;
        newBytes_ = ReadBytes(reference / "lumidata.dat");
        ASSERT_NE(newBytes_, old_) << "the pass must change the catalog to tell old from new";
        ASSERT_TRUE(pass.next(PosixFileSystem(), reference / "lumidata.dat"));
        afterNext_ = ReadBytes(reference / "lumidata.dat");
        const long points = counting.Points();
        ASSERT_GT(points, 20);

        const fs::path folder = top_ / "crash";
        long checked = 0;
        for (long n = 1; n <= points; ++n) {
            SCOPED_TRACE("killed at point " + std::to_string(n) + " of " + std::to_string(points));
            Prepare(folder);
            int status = RunChild(pass, folder, n, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            CheckAfterCrash(pass, folder);
            ++checked;
            if (HasFatalFailure()) return;
        }

        const long trials = Setting("LUMITAPE_CRASH_TRIALS", 20);
        std::mt19937 random(static_cast<unsigned>(Setting("LUMITAPE_CRASH_SEED", 1)));
        const long longest =
            std::chrono::duration_cast<std::chrono::microseconds>(duration).count() * 3 / 2 + 1;
        std::uniform_int_distribution<long> delay(0, longest);
        long killed = 0;
        for (long t = 0; t < trials; ++t) {
            long micros = delay(random);
            SCOPED_TRACE("killed after " + std::to_string(micros) + " us");
            Prepare(folder);
            int status = RunChild(pass, folder, 0, micros);
            if (WIFSIGNALED(status)) {
                ASSERT_EQ(WTERMSIG(status), SIGKILL);
                ++killed;
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            CheckAfterCrash(pass, folder);
            ++checked;
            if (HasFatalFailure()) return;
        }
        std::printf(
            "%s: %ld kill points and %ld random kills (%ld of them before the end), "
            "%ld checked\n",
            pass.name, points, trials, killed, checked);
    }

    // Runs the pass in a child that kills itself at point `killAt`, or that
    // the parent kills after `micros` microseconds; the child's status.
    int RunChild(const Pass& pass, const fs::path& folder, long killAt, long micros) {
        std::fflush(nullptr);
        pid_t child = ::fork();
        if (child == 0) {
            KillingFileSystem killing(PosixFileSystem(), killAt);
            bool ok = pass.run(killing, folder / "lumidata.dat");
            ::_exit(ok ? 0 : 1);
        }
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return 0;
        }
        if (micros > 0) {
            timespec wait{micros / 1000000, (micros % 1000000) * 1000};
            while (::nanosleep(&wait, &wait) != 0) {
            }
            ::kill(child, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return status;
    }

    void CheckAfterCrash(const Pass& pass, const fs::path& folder) {
        const fs::path catalog = folder / "lumidata.dat";
        const std::string now = ReadBytes(catalog);
        const std::string backup = ReadBytes(folder / "lumidata.bak");
        const bool done = now == newBytes_;
        ASSERT_TRUE(done || now == old_)
            << "the catalog is neither its old nor its new self (" << now.size() << " bytes)";
        if (done) {
            EXPECT_EQ(backup, old_) << "the new catalog is in place without the old as backup";
        } else {
            EXPECT_TRUE(backup == kOlderBackup || backup == old_)
                << "the backup is neither the older one nor the catalog (" << backup.size()
                << " bytes)";
        }

        // The user starts again: the pass that was killed, or, when it had
        // finished its work, the next one.
        ASSERT_TRUE((done ? pass.next : pass.run)(PosixFileSystem(), catalog))
            << "the next run failed after the crash left the catalog " << (done ? "new" : "old");
        EXPECT_EQ(ReadBytes(catalog), done ? afterNext_ : newBytes_);
        EXPECT_EQ(ReadBytes(folder / "lumidata.bak"), done ? newBytes_ : old_);
        EXPECT_EQ(Names(folder), (std::set<std::string>{"lumidata.dat", "lumidata.bak"}));
    }

    static inline const std::string kOlderBackup = "an older backup, not a catalog";
    static inline std::optional<TempFolder> folder_;
    static inline fs::path top_;
    static inline std::string full_;
    static inline bool chosenRecords_ = false;
    std::string old_;
    static inline TransactionNode* list_ = nullptr;
    static inline TransactionNode* followUp_ = nullptr;
    std::string newBytes_;
    std::string afterNext_;
};

}  // namespace

TEST_F(CrashTest, UpdateOfAThousandTransactions) {
    Crash(
        {"update", [](FileSystem& f, const fs::path& catalog) { return Update(f, catalog, list_); },
         [](FileSystem& f, const fs::path& catalog) { return Update(f, catalog, followUp_); }},
        1500);
}

TEST_F(CrashTest, UpdateThatFreesTheOlderBackupAfterwards) {
    Crash({"update freeing the older backup afterwards",
           [](FileSystem& f, const fs::path& catalog) { return Update(f, catalog, list_, true); },
           [](FileSystem& f, const fs::path& catalog) {
               return Update(f, catalog, followUp_, true);
           }},
          1500);
}

TEST_F(CrashTest, CaseTranslation) {
    // Run again on a translated catalog, the translation changes nothing
    // but still rewrites it and keeps the backup.
    Crash({"case translation", Translate, Translate}, 600);
}
