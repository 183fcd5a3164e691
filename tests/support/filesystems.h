#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"

// The real file system, except that once a file has been renamed to
// `name`, its folder cannot be flushed (EIO): the rename stands but is not
// confirmed on disk.
class UnconfirmedRename : public FaultyFileSystem {
public:
    explicit UnconfirmedRename(std::string name)
        : FaultyFileSystem(PosixFileSystem()), name_(std::move(name)) {}
    int Rename(const std::string& from, const std::string& to) override {
        int e = FaultyFileSystem::Rename(from, to);
        renamed_ = renamed_ || (e == 0 && to == name_);
        return e;
    }
    int SyncFolder(const std::string& path) override {
        return renamed_ ? EIO : FaultyFileSystem::SyncFolder(path);
    }

private:
    std::string name_;
    bool renamed_ = false;
};

// The real file system, except that every symbolic link, and the folder
// `folder` too when asked, is said to belong to another user: one planted
// in a folder others may write to, without a second account on the machine.
class ForeignLinks : public FileSystemWrapper {
public:
    explicit ForeignLinks(std::string folder = "", bool folderToo = false)
        : FileSystemWrapper(PosixFileSystem()), folder_(std::move(folder)), folderToo_(folderToo) {}
    int Status(const std::string& path, bool followLinks, FileStatus& status) override {
        int e = Target().Status(path, followLinks, status);
        if (!e && (status.kind == FileStatus::Kind::Link || (folderToo_ && path == folder_)))
            status.owner = ::geteuid() + 1;
        return e;
    }

private:
    std::string folder_;
    bool folderToo_;
};

// The real file system on a full disk: every write fails with ENOSPC.
class FullDisk : public FileSystemWrapper {
public:
    FullDisk() : FileSystemWrapper(PosixFileSystem()) {}
    int Write(int, const void*, std::size_t) override { return ENOSPC; }
};
