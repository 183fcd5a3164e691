#include "storage/replacefile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Copies a file with an fsync, for a backup where a second name cannot be
// made.
int CopyFile(FileSystem& fs, const std::string& from, const std::string& to) {
    int in = -1, out = -1;
    if (int e = fs.Open(from, FileSystem::Mode::Read, in)) return e;
    if (int e = fs.Open(to, FileSystem::Mode::CreateNew, out)) {
        fs.Close(in);
        return e;
    }
    std::vector<char> buffer(1 << 20);
    // The backup of a private file is as private as the file.
    FileStatus original;
    int error = fs.Status(from, true, original);
    if (!error) error = fs.TakePermissions(out, original);
    while (!error) {
        std::size_t got = 0;
        if ((error = fs.Read(in, buffer.data(), buffer.size(), got))) break;
        if (got == 0) break;
        if ((error = fs.Write(out, buffer.data(), got))) break;
    }
    if (!error) error = fs.Sync(out);
    int closeOut = fs.Close(out);
    // A close that fails after the reads says they cannot be trusted.
    int closeIn = fs.Close(in);
    if (!error) error = closeOut;
    if (!error) error = closeIn;
    if (error) fs.Remove(to);
    return error;
}

bool LinkUnsupported(int error) {
    return error == EXDEV || error == EPERM || error == ENOTSUP || error == EMLINK ||
           error == ENOSYS;
}

}  // namespace

Failure ReplaceFileKeepingBackup(FileSystem& fs, const std::string& work, const std::string& target,
                                 const std::string& backup, const ReplaceMessages& messages,
                                 const std::string& retired) {
    auto failed = [&](int message, const std::string& file, int error) {
        return Failure(message, messages.caption, file, error);
    };
    const std::string spare = backup.empty() ? std::string() : backup + ".tmp";
    // Removing the "old backup" would remove the target itself, and a work
    // file under the target's name has already overwritten it.
    if (work == target || backup == target || spare == target ||
        (!backup.empty() && (backup == work || spare == work)) ||
        (!retired.empty() && (retired == target || retired == work || retired == backup)))
        return failed(messages.keepBackup, backup.empty() ? work : backup, EINVAL);

    if (!backup.empty()) {
        // The previous file gets a second name beside the backup first, so
        // that the older backup is given up only for a complete new one.
        int e = fs.Remove(spare);
        if (e == ENOENT) e = 0;
        // A pass stopped after this step left the backup a second name of
        // the target: it is kept as it is, since renaming a second name
        // over it would do nothing and leave the spare behind.
        FileStatus kept, previous;
        const bool alreadyKept = fs.Status(backup, false, kept) == 0 &&
                                 fs.Status(target, false, previous) == 0 &&
                                 kept.device == previous.device && kept.inode == previous.inode;
        if (!e && !alreadyKept) {
            e = fs.Link(target, spare);
            if (e && LinkUnsupported(e)) e = CopyFile(fs, target, spare);
            // Given a second name first, so that the rename over it frees
            // nothing and a backup bears its name at every moment.
            const bool kept =
                !e && !retired.empty() && (fs.Remove(retired), fs.Link(backup, retired) == 0);
            if (!e) e = fs.Rename(spare, backup);
            if (e && kept) fs.Remove(retired);
        }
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

namespace {

int CreateAfresh(FileSystem& fs, const std::string& path, FileSystem::Mode mode, int& fd) {
    int e = fs.Remove(path);
    if (e && e != ENOENT) return e;
    return fs.Open(path, mode, fd);
}

}  // namespace

int CreateNewFile(FileSystem& fs, const std::string& path, int& fd) {
    return CreateAfresh(fs, path, FileSystem::Mode::CreateNew, fd);
}

int CreateWorkFile(FileSystem& fs, const std::string& path, int& fd) {
    return CreateAfresh(fs, path, FileSystem::Mode::CreateWork, fd);
}

int CheckLinkOwners(FileSystem& fs, const std::string& path) {
    const auto self = static_cast<std::uint32_t>(::geteuid());
    std::string at = path;
    // As the system does, a loop of links is given up after 40 of them.
    for (int links = 0; links < 40; ++links) {
        FileStatus link;
        if (fs.Status(at, false, link) != 0 || link.kind != FileStatus::Kind::Link) return 0;
        const std::size_t slash = at.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : at.substr(0, slash);
        FileStatus holder;
        if (link.owner != self &&
            (fs.Status(folder, true, holder) != 0 || holder.owner != link.owner))
            return EACCES;
        std::string target;
        if (fs.ReadLink(at, target) != 0 || target.empty()) return 0;
        if (target[0] == '/' || slash == std::string::npos)
            at = target;
        else
            at.erase(slash + 1).append(target);
    }
    return 0;
}

FileReplacement::FileReplacement(FileSystem& fs, std::string target, NameRule workName,
                                 NameRule backupName)
    : fs_(fs),
      target_(std::move(target)),
      workName_(std::move(workName)),
      backupName_(std::move(backupName)) {}

FileReplacement::~FileReplacement() { Abandon(); }

int FileReplacement::Create() {
    // A file kept elsewhere behind a symbolic link is rewritten where it
    // is, with its work file and backup beside it; the link stays.
    std::string leadsTo;
    int notLink = fs_.ReadLink(target_, leadsTo);
    if (notLink == 0) {
        if (int e = CheckLinkOwners(fs_, target_)) return e;
        target_ = ResolvedPath(fs_, target_);
        // Renaming the work file there would make the file the link names.
        FileStatus there;
        if (fs_.Status(target_, false, there) != 0) return ENOENT;
    } else if (notLink != EINVAL && notLink != ENOENT && notLink != ENOTDIR) {
        return notLink;
    }
    work_ = workName_(target_);
    backup_ = backupName_ ? backupName_(target_) : std::string();
    if (int e = CreateNewFile(fs_, work_, fd_)) {
        fd_ = -1;
        return e;
    }
    created_ = true;
    // A private file stays private, and keeps its group, when rewritten.
    FileStatus previous;
    if (fs_.Status(target_, true, previous) == 0 && previous.kind == FileStatus::Kind::File) {
        if (int e = fs_.TakePermissions(fd_, previous)) {
            Abandon();
            return e;
        }
    }
    return 0;
}

int FileReplacement::Finish(bool& flushFailed) {
    flushFailed = false;
    // Not on the disk yet is not written.
    if (int e = fs_.Sync(fd_)) {
        flushFailed = true;
        return e;
    }
    int fd = fd_;
    fd_ = -1;
    if (int e = fs_.Close(fd)) return e;
    finished_ = true;
    return 0;
}

Failure FileReplacement::Commit(const ReplaceMessages& messages) {
    if (!finished_) return Failure(messages.replace, messages.caption, work_, EBADF);
    // The steps by number, so that they are told apart whatever the
    // caller's messages are.
    enum { kKeepBackup = 1, kReplace, kConfirm };
    const std::string retired =
        retiredName_ && !backup_.empty() ? retiredName_(backup_) : std::string();
    Failure placed = ReplaceFileKeepingBackup(fs_, work_, target_, backup_,
                                              {0, kKeepBackup, kReplace, kConfirm}, retired);
    if (placed.Ok() || placed.message == kConfirm) created_ = false;
    if (placed.Ok()) return {};
    const int message = placed.message == kKeepBackup ? messages.keepBackup
                        : placed.message == kReplace  ? messages.replace
                                                      : messages.confirm;
    return Failure(message, messages.caption, placed.file, placed.error);
}

int FileReplacement::Abandon() {
    int error = 0;
    if (fd_ >= 0) error = fs_.Close(fd_);
    fd_ = -1;
    if (created_) fs_.Remove(work_);
    created_ = false;
    return error;
}
