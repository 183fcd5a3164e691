/*
 * Removes the program's work files, both when a signal ends the run and when a later start finds
 * leftovers. Watched names sit in fixed slots of atomic pointers, so the signal handler reads them
 * without locking or allocating. The sweep at start relies instead on the process number that
 * WorkFileNameOf puts in a name: it parses the number back and asks the system whether that
 * process still runs.
 */
#include "storage/workfiles.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

// Program-wide: the work files a signal handler removes; a handler reaches nothing else.
std::array<std::atomic<const char*>, 8> g_watched{};

extern "C" void OnEndingSignal(int sig) {
    for (const auto& name : g_watched) {
        const char* path = name.load();
        if (path && *path) ::unlink(path);
    }
    // The handler was reset: once it returns, the signal ends the program.
    ::raise(sig);
}

// Whether a process of this number runs; one that may not be signalled
// runs as well.
bool Running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

void WatchWorkFileName(const char* name) {
    for (auto& slot : g_watched) {
        const char* none = nullptr;
        // Slots fill from the front and are not emptied, so a name given twice meets its own slot
        // before a free one and takes no second.
        if (slot.load() == name || slot.compare_exchange_strong(none, name)) return;
    }
}

void RemoveWorkFilesOnSignals() {
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

std::string WorkFileNameOf(std::string_view prefix, long pid, std::string_view rest) {
    std::string name(prefix);
    name += std::to_string(pid);
    name += rest;
    return name;
}

void RemoveStaleWorkFiles(FileSystem& fs, const std::string& folder,
                          std::initializer_list<std::string_view> prefixes) {
    std::vector<FolderEntry> entries;
    if (folder.empty() || fs.ListFolder(folder, entries) != 0) return;
    const auto self = static_cast<std::uint32_t>(::geteuid());
    const std::string dir = folder.back() == '/' ? folder : folder + "/";
    for (const FolderEntry& entry : entries) {
        const std::string& name = entry.name;
        for (std::string_view prefix : prefixes) {
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            std::size_t end = prefix.size();
            long pid = 0;
            // The bound on pid keeps it from overflowing: 1234567890 stops at 123456789 with the 0
            // left over, and the check below then skips the name.
            while (end < name.size() && name[end] >= '0' && name[end] <= '9' && pid < 100000000)
                pid = pid * 10 + (name[end++] - '0');
            if (end == prefix.size() || (end < name.size() && name[end] >= '0' && name[end] <= '9'))
                continue;
            // A number in use by another process since then keeps the file for now; a later start
            // can still remove it.
            if (pid == ::getpid() || pid <= 0 || Running(pid)) break;
            FileStatus status;
            const std::string path = dir + name;
            if (fs.Status(path, false, status) == 0 && status.kind == FileStatus::Kind::File &&
                status.owner == self)
                fs.Remove(path);
            break;
        }
    }
}
