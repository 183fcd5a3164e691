#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "storage/filesystem.h"

// A file system held in memory, so that the fuzz targets never touch the
// disk and each input starts from the same empty folder "/work". Folders
// are only those made with MakeFolder; names are plain files, with second
// names made by Link sharing their bytes. Symbolic links are not kept.
class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem();

    void Put(const std::string& path, std::string bytes);
    // The bytes of the file `path`; false when there is none.
    bool Get(const std::string& path, std::string& bytes) const;
    // The names of the plain files, fully qualified, in order.
    std::vector<std::string> Files() const;
    int OpenDescriptors() const { return static_cast<int>(open_.size()); }

    int Open(const std::string& path, Mode mode, int& fd) override;
    int Close(int fd) override;
    int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override;
    int Write(int fd, const void* buffer, std::size_t n) override;
    int Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) override;
    int Sync(int fd) override;
    int Lock(int fd) override;
    int Link(const std::string& from, const std::string& to) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncFolder(const std::string& path) override;
    int Status(const std::string& path, bool followLinks, FileStatus& status) override;
    int ReadLink(const std::string& path, std::string& target) override;
    int CurrentFolder(std::string& path) override;
    int ChangeFolder(const std::string& path) override;
    int ListFolder(const std::string& path, std::vector<FolderEntry>& entries) override;
    int MakeFolder(const std::string& path) override;
    int OpenPort(const std::string& path, int& fd) override;
    int Truncate(int fd, std::int64_t length) override;

private:
    struct Content {
        std::string bytes;
        std::uint64_t inode;
        std::int64_t modified = 0;
        int lockedBy = -1;  // the descriptor that holds the lock
    };
    struct Descriptor {
        std::shared_ptr<Content> content;
        std::size_t position = 0;
        bool writable = false;
    };

    // `path` fully qualified, with "." and ".." taken and no trailing "/".
    std::string Full(const std::string& path) const;
    static std::string Parent(const std::string& full);
    bool HasFolder(const std::string& full) const { return folders_.count(full) != 0; }

    std::string current_ = "/work";
    std::set<std::string> folders_;
    std::map<std::string, std::shared_ptr<Content>> files_;
    std::map<int, Descriptor> open_;
    int nextFd_ = 3;
    std::uint64_t nextInode_ = 1;
    std::int64_t clock_ = 0;  // counts the writes, for the times of change
};
