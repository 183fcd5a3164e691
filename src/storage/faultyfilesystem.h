#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/filesystem.h"

// For tests only: the program itself never includes this header.

// Fails chosen calls of a wrapped file system: the Nth counted call, or
// every call from the Nth on, with a chosen error; or cuts the power at the
// Nth call. Open, Read, Write, Sync, Link, Rename, Remove, SyncFolder,
// Close, OpenPort and WriteSome are counted; the others are not.
//
// A power cut fails that call and every later one, and leaves the disk as
// a real one may be left: every byte written to a file since its last Sync
// is lost, and every name made, changed or removed in a folder since its
// last SyncFolder is undone; with KeepLastNameChange the last of those
// changes in each folder reaches the disk all the same, as a disk that
// writes a folder's changes out of order may do. The files beneath are
// then put in that state, for the test to read. Only files written and
// names changed through this file system are followed, and only in that
// mode; files that were there before count as on the disk, and a symbolic
// link is never put back.
class FaultyFileSystem : public FileSystemWrapper {
public:
    enum class Kind { Once, FromThenOn, PowerCut };

    explicit FaultyFileSystem(FileSystem& base);
    ~FaultyFileSystem() override;

    // Starts counting anew; for a power cut, from the disk as it is now.
    void FailAt(long n, int error, Kind kind = Kind::Once);
    // Cuts the power now, after the calls made so far (FailAt with
    // Kind::PowerCut must have been called before them).
    void CutPower();
    void KeepLastNameChange(bool keep) { keepLastNameChange_ = keep; }
    // Every Open of `path`, spelled so, fails with `error` (a file the
    // program may not read, say), besides what FailAt chose.
    void RefuseOpen(const std::string& path, int error) {
        refusedPath_ = path;
        refusedError_ = error;
    }
    // Every Link fails with `error` (EPERM or EXDEV, as on a file system
    // without second names); not counted among the failures.
    void RefuseLinks(int error) { linkError_ = error; }
    long Calls() const { return calls_; }
    long Failures() const { return failures_; }
    // Bytes delivered by Read since the last FailAt or ResetBytesRead.
    long long BytesRead() const { return bytesRead_; }
    void ResetBytesRead() { bytesRead_ = 0; }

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
    int OpenPort(const std::string& path, int& fd) override;
    int WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) override;
    int Truncate(int fd, std::int64_t length) override;

private:
    class Disk;

    // The error for this call, or 0 to pass it on.
    int Injected();
    // The error for an uncounted call: after a power cut, every call fails.
    int Dead() const { return cut_ ? error_ : 0; }

    long failAt_ = 0;
    int error_ = 0;
    Kind kind_ = Kind::Once;
    long calls_ = 0;
    long failures_ = 0;
    long long bytesRead_ = 0;
    std::string refusedPath_;
    int refusedError_ = 0;
    int linkError_ = 0;
    bool keepLastNameChange_ = false;
    bool cut_ = false;
    std::unique_ptr<Disk> disk_;  // what is on the disk, followed for a power cut
};
