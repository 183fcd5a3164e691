#include "storage/workfiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include "storage/filesystem.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/journal.h"

namespace fs = std::filesystem;

namespace {

// The number of a process that has ended.
long EndedProcess() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::vector<std::string> Names(const TempFolder& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder.File(""))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Says that the files named "theirs*" belong to another user.
class OthersFiles : public FileSystemWrapper {
public:
    OthersFiles() : FileSystemWrapper(PosixFileSystem()) {}
    int Status(const std::string& path, bool followLinks, FileStatus& status) override {
        int e = Target().Status(path, followLinks, status);
        if (!e && fs::path(path).filename().string().rfind("theirs", 0) == 0)
            status.owner = ::geteuid() + 1;
        return e;
    }
};

}  // namespace

// Only this user's work files of processes that have ended go; those of
// this process, of a running one (the first process), another user's,
// links and names that only look alike stay.
TEST(StaleWorkFiles, OnlyThoseOfEndedProcessesOfThisUserGo) {
    TempFolder folder;
    const long ended = EndedProcess();
    const std::string self = std::to_string(::getpid());
    const std::string gone = std::to_string(ended);
    const std::vector<std::string> removed = {"lumisrch-" + gone + ".dat", "lx" + gone + "-3",
                                              "lx" + gone + "-"};
    const std::vector<std::string> kept = {
        "lumisrch-" + self + ".dat",
        "lumisrch-1.dat",
        "lx" + self + "-0",
        "lumisrch-.dat",
        "lumisrch-x" + gone + ".dat",
        "lx" + gone + "0000000000-1",
        "lumidata.dat",
        "mine-" + gone + ".dat",
        "theirs" + gone + "-1",
        "link" + gone + "-1",
    };
    for (const std::string& name : removed) folder.Write(name, "records");
    for (const std::string& name : kept)
        if (name.rfind("link", 0) != 0) folder.Write(name, "records");
    fs::create_symlink(folder.File("lumidata.dat"), folder.File("link" + gone + "-1"));
    OthersFiles others;
    RemoveStaleWorkFiles(others, folder.File(""), {"lumisrch-", "lx", "theirs", "link"});
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder), expected);
}

// A signal that ends the program removes the watched work files, and the
// program still ends by that signal; the journal of pending edits stays.
TEST(StaleWorkFiles, EndingSignalsRemoveTheWatchedFiles) {
    // The child must see this test's folder, not one made by a run anew.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        TempFolder folder;
        static char result[128], sorted[128];
        std::snprintf(result, sizeof result, "%s", folder.File("lumisrch-1.dat").c_str());
        std::snprintf(sorted, sizeof sorted, "%s", folder.File("lx1-0").c_str());
        folder.Write("lumisrch-1.dat", "records");
        folder.Write("lx1-0", "records");
        folder.Write("lumidata.dat", "records");
        EXPECT_EXIT(
            {
                WatchWorkFileName(result);
                WatchWorkFileName(sorted);
                WatchWorkFileName(result);
                RemoveWorkFilesOnSignals();
                PendingJournal journal;
                journal.Attach(PosixFileSystem(), folder.File("lumidata.dat"));
                TransactionNode pending;
                pending.code = 'D';
                pending.record = MakeRecord("Heat", "1995");
                PendingJournal::Node node;
                node.code = 'D';
                node.record = &pending.record;
                journal.RecordInserts(PosixFileSystem(), std::vector<PendingJournal::Node>(1, node),
                                      &pending, "", 1);
                ::kill(::getpid(), sig);
                ::pause();
            },
            ::testing::KilledBySignal(sig), "");
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"lumidata.dat", "lumidata.jnl"}));
        JournalContents left;
        EXPECT_EQ(ReadJournal(PosixFileSystem(), folder.File("lumidata.dat"), left),
                  JournalState::Matches);
        EXPECT_EQ(CountTransactions(left.list), 1);
        FreeTransactions(left.list);
    }
    GTEST_FLAG_SET(death_test_style, style);
}
