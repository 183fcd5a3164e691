#include "storage/filelock.h"

#include <utility>

FileIdentity IdentifyFile(FileSystem& fs, const std::string& path) {
    FileIdentity id;
    FileStatus status;
    if (fs.Status(path, true, status) != 0) return id;
    id.present = true;
    id.size = status.size;
    id.modified = status.modified;
    id.device = status.device;
    id.inode = status.inode;
    return id;
}

int FileLock::Take(FileSystem& fs, const std::string& path) {
    // A second open of the file held would conflict with this holder's own.
    if (Holds(fs, path)) return 0;
    FileStatus status;
    int fd = -1;
    if (int e = fs.Open(path, FileSystem::Mode::Read, fd)) return e;
    // Known by what was opened, not by a name that may change meanwhile.
    int e = fs.Lock(fd);
    if (!e) e = fs.Status(path, true, status);
    if (e) {
        fs.Close(fd);
        return e;
    }
    Release(fs);
    fd_ = fd;
    device_ = status.device;
    inode_ = status.inode;
    return 0;
}

bool FileLock::Holds(FileSystem& fs, const std::string& path) const {
    FileStatus status;
    return fd_ >= 0 && fs.Status(path, true, status) == 0 && status.device == device_ &&
           status.inode == inode_;
}

void FileLock::Release(FileSystem& fs) {
    if (fd_ >= 0) fs.Close(fd_);
    fd_ = -1;
    device_ = inode_ = 0;
}

void FileLock::Swap(FileLock& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(device_, other.device_);
    std::swap(inode_, other.inode_);
}
