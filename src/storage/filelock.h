#pragma once

#include <cstdint>
#include <string>

#include "storage/filesystem.h"

// A file as it was seen at one moment: a rewrite by anyone, in place or by
// a new file under the name, changes at least one of these.
struct FileIdentity {
    bool present = false;  // false: nothing was there
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What `path` names now, a symbolic link followed.
FileIdentity IdentifyFile(FileSystem& fs, const std::string& path);

// The advisory lock on a file that a program works on, so that a second
// holder, in another program or in this one, learns that it is in use. The
// file system that took it gives it back.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens `path` for reading (the file a link leads to) and takes its
    // lock; a lock already held on that very file is kept as it is. 0,
    // EWOULDBLOCK when another holder has it, or the error of opening or
    // locking. Only on success is a lock on another file given up.
    int Take(FileSystem& fs, const std::string& path);
    void Release(FileSystem& fs);
    bool Held() const { return fd_ >= 0; }
    // Whether the lock held is that of the file `path` leads to.
    bool Holds(FileSystem& fs, const std::string& path) const;
    void Swap(FileLock& other) noexcept;

private:
    int fd_ = -1;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};
