#include "storage/replacefile.h"

#include <cerrno>
#include <vector>

namespace {

// Copies a file with an fsync, for a backup where a second name cannot be
// made.
int CopyFile(FileSystem& fs, const std::string& from, const std::string& to) {
    int in = -1, out = -1;
    if (int e = fs.Open(from, FileSystem::Mode::Read, in)) return e;
    if (int e = fs.Open(to, FileSystem::Mode::CreateWrite, out)) {
        fs.Close(in);
        return e;
    }
    std::vector<char> buffer(1 << 20);
    int error = 0;
    for (;;) {
        std::size_t got = 0;
        if ((error = fs.Read(in, buffer.data(), buffer.size(), got))) break;
        if (got == 0) break;
        if ((error = fs.Write(out, buffer.data(), got))) break;
    }
    if (!error) error = fs.Sync(out);
    int closeOut = fs.Close(out);
    fs.Close(in);
    if (!error) error = closeOut;
    if (error) fs.Remove(to);
    return error;
}

bool LinkUnsupported(int error) {
    return error == EXDEV || error == EPERM || error == ENOTSUP || error == EMLINK ||
           error == ENOSYS;
}

}  // namespace

Failure ReplaceFileKeepingBackup(FileSystem& fs, const std::string& work, const std::string& target,
                                 const std::string& backup, const ReplaceMessages& messages) {
    auto failed = [&](int message, const std::string& file, int error) {
        return Failure(message, messages.caption, file, error);
    };
    const std::string spare = backup.empty() ? std::string() : backup + ".tmp";
    // Removing the "old backup" would remove the target itself, and a work
    // file under the target's name has already overwritten it.
    if (work == target || backup == target || spare == target ||
        (!backup.empty() && (backup == work || spare == work)))
        return failed(messages.keepBackup, backup.empty() ? work : backup, EINVAL);

    if (!backup.empty()) {
        // The previous file gets a second name beside the backup first, so
        // that the older backup is given up only for a complete new one.
        int e = fs.Remove(spare);
        if (e == ENOENT) e = 0;
        if (!e) {
            e = fs.Link(target, spare);
            if (e && LinkUnsupported(e)) e = CopyFile(fs, target, spare);
        }
        if (!e) e = fs.Rename(spare, backup);
        if (!e) e = fs.SyncFolder(backup);
        if (e) {
            fs.Remove(spare);
            return failed(messages.keepBackup, backup, e);
        }
    }
    if (int e = fs.Rename(work, target)) return failed(messages.replace, target, e);
    if (int e = fs.SyncFolder(target)) return failed(messages.confirm, target, e);
    return {};
}
