// Edits queued one by one with their journal, and updates between them,
// killed with SIGKILL in a child process at random file operations, 200
// kills or more (LUMITAPE_JOURNAL_KILLS). After each kill, what the next
// start finds (the catalog, and the edits its journal offers back) must be
// what the run had made up to the last command that returned, or up to the
// command it was in: every returned edit is offered back or already in the
// catalog, none twice, and none is applied without an update.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "support/files.h"
#include "transactions/journal.h"
#include "transactions/pending.h"
#include "transactions/update.h"

namespace {

namespace stdfs = std::filesystem;

CatalogRecord Film(int i) {
    CatalogRecord r;
    BlankRecord(r);
    char title[41];
    std::snprintf(title, sizeof title, "Film %04d", i);
    StoreLeft(r.title, title);
    StoreRight(r.year, "1990");
    return r;
}

std::vector<std::string> Contents(const TransactionNode* list) {
    std::vector<std::string> out;
    for (; list; list = list->next)
        out.push_back(std::string(1, list->code) +
                      std::string(reinterpret_cast<const char*>(&list->record), kRecordSize));
    return out;
}

// Counts the file operations, and kills the process at the chosen one.
class KillingFileSystem : public FileSystemWrapper {
public:
    KillingFileSystem(FileSystem& target, long killAt)
        : FileSystemWrapper(target), killAt_(killAt) {}
    long Points() const { return points_; }
    int Open(const std::string& p, Mode m, int& fd) override {
        return Step([&] { return Target().Open(p, m, fd); });
    }
    int Close(int fd) override {
        return Step([&] { return Target().Close(fd); });
    }
    int Write(int fd, const void* b, std::size_t n) override {
        return Step([&] { return Target().Write(fd, b, n); });
    }
    int Sync(int fd) override {
        return Step([&] { return Target().Sync(fd); });
    }
    int Link(const std::string& a, const std::string& b) override {
        return Step([&] { return Target().Link(a, b); });
    }
    int Rename(const std::string& a, const std::string& b) override {
        return Step([&] { return Target().Rename(a, b); });
    }
    int Remove(const std::string& p) override {
        return Step([&] { return Target().Remove(p); });
    }
    int SyncFolder(const std::string& p) override {
        return Step([&] { return Target().SyncFolder(p); });
    }

private:
    template <class Call>
    int Step(Call call) {
        if (++points_ == killAt_) ::raise(SIGKILL);
        int result = call();
        if (++points_ == killAt_) ::raise(SIGKILL);
        return result;
    }
    long killAt_;
    long points_ = 0;
};

constexpr int kCatalogRecords = 60;
constexpr int kCommands = 40;

// What the program holds after each command: the catalog's bytes and the
// pending list.
struct State {
    std::string catalog;
    std::vector<std::string> pending;
    bool operator==(const State&) const = default;
};

// The commands of one evening, as the dialogs make them: additions,
// changes, deletions, a withdrawal in Review now and then, and two updates.
// `returned` is told each command that returned.
void RunEvening(FileSystem& fs, const stdfs::path& catalog,
                const std::function<void(int, const TransactionNode*)>& returned) {
    PendingJournal journal;
    journal.Attach(fs, catalog.string());
    FileLock lock;
    lock.Take(fs, catalog.string());
    TransactionNode* list = nullptr;
    std::mt19937 random(5);
    int added = 1000;
    std::int64_t now = 1700000000;
    for (int c = 0; c < kCommands; ++c) {
        ++now;
        const int kind = c == 17 || c == kCommands - 1 ? 9 : static_cast<int>(random() % 8);
        CatalogRecord r = Film(static_cast<int>(random() % kCatalogRecords));
        auto node = [](char code, const CatalogRecord& rec) {
            auto* n = new TransactionNode;
            n->code = code;
            n->record = rec;
            return n;
        };
        if (kind <= 3) {
            const CatalogRecord a = Film(added++);
            list = AddTransactions(list, {node('A', a)});
            journal.RecordAdditions(fs, {&a}, list, "", now);
        } else if (kind <= 5) {
            CatalogRecord changed = r;
            StoreLeft(changed.comment1, "changed at " + std::to_string(c));
            list = InsertTransaction(list, node('A', changed));
            list = InsertTransaction(list, node('D', r));
            journal.RecordInserts(fs, {{'A', &changed}, {'D', &r}}, list, "", now);
        } else if (kind == 6) {
            list = InsertTransaction(list, node('D', r));
            journal.RecordInserts(fs, {{'D', &r}}, list, "", now);
        } else if (kind == 7) {
            const int count = CountTransactions(list);
            if (count > 0) {
                const int i = static_cast<int>(random() % static_cast<unsigned>(count));
                int at = 0;
                for (TransactionNode* n = list; n; n = n->next, ++at)
                    if (at == i) n->code = 0;
                list = RemoveMarkedTransactions(list);
                journal.RecordWithdrawals(fs, {i}, list, "", now);
            }
        } else {
            UpdateNames names = UpdateFileNames(catalog.string(), "");
            names.asOpened = IdentifyFile(fs, catalog.string());
            names.placing = [&](const std::string& work, const std::string& target) {
                journal.RecordPlacing(fs, work, target, list, "", now);
            };
            UpdateCounters counters;
            Failures failures;
            if (RunUpdate(fs, names, list, nullptr, counters, failures)) {
                FreeTransactions(list);
                journal.Remove(fs);
            }
        }
        returned(c, list);
    }
    FreeTransactions(list);
    journal.Close(fs);
    lock.Release(fs);
}

// What a start finds: the catalog, and the edits offered back.
State Found(const stdfs::path& catalog) {
    State s;
    s.catalog = ReadBytes(catalog);
    JournalContents c;
    JournalState state = ReadJournal(PosixFileSystem(), catalog.string(), c);
    EXPECT_NE(state, JournalState::Unreadable);
    EXPECT_NE(state, JournalState::Replaced);
    if (state == JournalState::Matches) s.pending = Contents(c.list);
    FreeTransactions(c.list);
    return s;
}

}  // namespace

TEST(JournalCrash, EveryReturnedEditIsOfferedBackOrInTheCatalogOnce) {
    char tmpl[] = "/tmp/lumitape-jcrash-XXXXXX";
    const stdfs::path top = ::mkdtemp(tmpl);
    std::string start;
    for (int i = 0; i < kCatalogRecords; ++i) {
        CatalogRecord r = Film(i);
        start.append(reinterpret_cast<const char*>(&r), kRecordSize);
    }
    auto prepare = [&](const stdfs::path& folder) {
        stdfs::remove_all(folder);
        stdfs::create_directories(folder);
        std::ofstream(folder / "lumidata.dat", std::ios::binary) << start;
    };

    // The undisturbed run: the state after each command, and the points.
    const stdfs::path reference = top / "reference";
    prepare(reference);
    std::vector<State> states{{start, {}}};
    KillingFileSystem counting(PosixFileSystem(), 0);
    RunEvening(counting, reference / "lumidata.dat", [&](int, const TransactionNode* list) {
        states.push_back({ReadBytes(reference / "lumidata.dat"), Contents(list)});
    });
    const long points = counting.Points();
    ASSERT_GT(points, 200);
    ASSERT_NE(states.back().catalog, start);

    const long kills = std::strtol(std::getenv("LUMITAPE_JOURNAL_KILLS") ?: "240", nullptr, 10);
    std::mt19937 random(
        static_cast<unsigned>(std::strtol(std::getenv("LUMITAPE_CRASH_SEED") ?: "1", nullptr, 10)));
    std::uniform_int_distribution<long> pick(1, points);
    const stdfs::path folder = top / "crash";
    long killed = 0;
    for (long k = 0; k < kills; ++k) {
        const long at = pick(random);
        SCOPED_TRACE("killed at point " + std::to_string(at) + " of " + std::to_string(points));
        prepare(folder);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            KillingFileSystem killing(PosixFileSystem(), at);
            RunEvening(killing, folder / "lumidata.dat", [&](int c, const TransactionNode*) {
                if (::write(pipeFds[1], &c, sizeof c) != sizeof c) ::_exit(3);
            });
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        int last = -1, c = 0;
        while (::read(pipeFds[0], &c, sizeof c) == sizeof c) last = c;
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ++killed;
        // Commands up to `last` returned; the next one was under way.
        const State now = Found(folder / "lumidata.dat");
        const std::size_t done = static_cast<std::size_t>(last + 1);
        const bool asReturned = now == states[done];
        const bool withTheNext = done + 1 < states.size() && now == states[done + 1];
        EXPECT_TRUE(asReturned || withTheNext)
            << "after command " << last << ": " << now.pending.size() << " offered back";
        if (HasFailure()) break;
    }
    EXPECT_GE(killed, 200);
    stdfs::remove_all(top);
}
