#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a name in the file system stands for.
struct FileStatus {
    enum class Kind { File, Folder, Link, Other };
    Kind kind = Kind::Other;
    std::int64_t size = 0;
    // Together they tell one file from another, whatever names it has.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // When its bytes last changed, in nanoseconds since 1970.
    std::int64_t modified = 0;
    // Who owns it, and who may read and write it (the permission bits).
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t permissions = 0;
};

// One name in a folder.
struct FolderEntry {
    std::string name;
    bool folder = false;  // a folder, or a link that leads to one
};

// All file access of the program goes through this interface, handed in
// where files are used, so that tests can put a file system of their own in
// place of the real one. Every call returns 0 on success or an errno value;
// the out parameters are set only on success. Paths are bytes; a relative
// path is taken from the current folder.
class FileSystem {
public:
    enum class Mode {
        Read,           // an existing file, for reading from its start
        CreateWrite,    // for writing from the start: created, or emptied when
                        // there; a symbolic link is refused with ELOOP
        CreateNew,      // a new file for writing: fails with EEXIST when any
                        // name, a symbolic link too, is already there
        CreateWork,     // as CreateNew, readable and writable by its owner
                        // only: a work file holds copies of private records
        OverwriteWork,  // an existing work file of this user's, for writing
                        // from its start over its bytes (truncate after):
                        // refused with EPERM unless a regular file with one
                        // link, this user's and private to them; a link is
                        // refused with ELOOP
    };

    virtual ~FileSystem() = default;

    // Opens `path` in `mode` and sets `fd`, to be given back with Close.
    virtual int Open(const std::string& path, Mode mode, int& fd) = 0;
    // Gives `fd` back. It is given back even when the close reports an
    // error, which may then be a write that did not reach the file.
    virtual int Close(int fd) = 0;
    // Reads up to `n` bytes from the position on and moves past them; `got`
    // is less than `n` only at the end of the file.
    virtual int Read(int fd, void* buffer, std::size_t n, std::size_t& got) = 0;
    // Writes all `n` bytes at the position and moves past them, or fails;
    // after a failure part of them may have been written.
    virtual int Write(int fd, const void* buffer, std::size_t n) = 0;
    // Moves to `offset` from the start (whence 0) or the end (whence 2); the
    // new position goes to `position`.
    virtual int Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) = 0;
    // Returns once every byte written to `fd` is on the disk; until then a
    // power cut may lose them.
    virtual int Sync(int fd) = 0;
    // Starts putting the `length` bytes from `offset` written to `fd` on the
    // disk and returns without waiting for them, so that a later Sync has
    // less to wait for. A hint that reports nothing: only Sync makes the
    // bytes safe from a power cut.
    virtual void StartWriting(int /*fd*/, std::int64_t /*offset*/, std::int64_t /*length*/) {}
    // Gives the file open as `fd` the permissions of `like`, and its owner
    // and group as far as this user may (a change the system refuses to
    // this user is left undone, not reported); 0 or the error.
    virtual int TakePermissions(int /*fd*/, const FileStatus& /*like*/) { return 0; }
    // Takes the advisory lock of the file open as `fd` without waiting; it
    // is held until `fd` is given back. Two opens of one file, in one
    // program too, never hold it at once: EWOULDBLOCK while another has it.
    // Only those who ask for the lock see it; reading and writing go on.
    virtual int Lock(int fd) = 0;
    // Makes `to`, which must not exist, a second name of the file `from`.
    // File systems without links fail with EPERM or EXDEV, among others.
    virtual int Link(const std::string& from, const std::string& to) = 0;
    // Gives the file `from` the name `to` in one step, replacing a file of
    // that name; a link `from` is moved as a link.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Removes the name `path`; a link is removed, not what it leads to.
    virtual int Remove(const std::string& path) = 0;
    // Returns once the names made, changed and removed in the folder that
    // holds `path` are on the disk; until then a power cut may undo them.
    virtual int SyncFolder(const std::string& path) = 0;
    // What `path` names, following symbolic links when `followLinks` is
    // set; needs no access rights to the file itself. ENOENT when nothing
    // is there (or, following links, a link leads nowhere).
    virtual int Status(const std::string& path, bool followLinks, FileStatus& status) = 0;
    // Where the symbolic link `path` leads, as stored in it (relative to
    // the link's folder unless it starts with "/"). EINVAL when `path` is
    // not a link.
    virtual int ReadLink(const std::string& path, std::string& target) = 0;
    // The current folder, fully qualified.
    virtual int CurrentFolder(std::string& path) = 0;
    // Makes `path` the current folder.
    virtual int ChangeFolder(const std::string& path) = 0;
    // The names in the folder `path`, in no particular order, without "."
    // and "..".
    virtual int ListFolder(const std::string& path, std::vector<FolderEntry>& entries) = 0;
    // Makes the folder `path`, readable by its owner only; EEXIST when any
    // name is already there. The folder above must exist.
    virtual int MakeFolder(const std::string& path) = 0;

    // A printer's port, or the file or pipe standing in for it: an
    // existing name opened for writing from its start, never created nor
    // emptied. Writes to it never wait (WriteSome), so that a slow printer
    // does not hold up the program; a pipe keeps no more than a memory page
    // of text ahead of its reader.
    virtual int OpenPort(const std::string& path, int& fd) = 0;
    // Writes as many of the `n` bytes as the file takes without waiting,
    // at least one, and moves past them; `wrote` says how many. EAGAIN when
    // it takes none now: WaitWritable says when to try again.
    virtual int WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) {
        int e = Write(fd, buffer, n);
        if (e == 0) wrote = n;
        return e;
    }
    // Waits up to `milliseconds` until `fd` takes more: 0, or ETIMEDOUT.
    virtual int WaitWritable(int /*fd*/, int /*milliseconds*/) { return 0; }
    // Waits `milliseconds`, for a device whose readiness cannot be waited
    // for: one busy that says it is ready, or whose wait ends at once.
    virtual void Pause(int /*milliseconds*/) {}
    // Cuts the file open as `fd` to `length` bytes.
    virtual int Truncate(int fd, std::int64_t length) = 0;

    // True when `path` leads to something (a link is followed).
    bool Exists(const std::string& path) {
        FileStatus status;
        return Status(path, true, status) == 0;
    }
};

// Forwards every call to another file system. A file system that changes
// a few calls derives from it and overrides only those.
class FileSystemWrapper : public FileSystem {
public:
    explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
    FileSystem& Target() { return target_; }

    int Open(const std::string& path, Mode mode, int& fd) override {
        return target_.Open(path, mode, fd);
    }
    int Close(int fd) override { return target_.Close(fd); }
    int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override {
        return target_.Read(fd, buffer, n, got);
    }
    int Write(int fd, const void* buffer, std::size_t n) override {
        return target_.Write(fd, buffer, n);
    }
    int Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) override {
        return target_.Seek(fd, offset, whence, position);
    }
    int Sync(int fd) override { return target_.Sync(fd); }
    void StartWriting(int fd, std::int64_t offset, std::int64_t length) override {
        target_.StartWriting(fd, offset, length);
    }
    int TakePermissions(int fd, const FileStatus& like) override {
        return target_.TakePermissions(fd, like);
    }
    int Lock(int fd) override { return target_.Lock(fd); }
    int Link(const std::string& from, const std::string& to) override {
        return target_.Link(from, to);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return target_.Rename(from, to);
    }
    int Remove(const std::string& path) override { return target_.Remove(path); }
    int SyncFolder(const std::string& path) override { return target_.SyncFolder(path); }
    int Status(const std::string& path, bool followLinks, FileStatus& status) override {
        return target_.Status(path, followLinks, status);
    }
    int ReadLink(const std::string& path, std::string& target) override {
        return target_.ReadLink(path, target);
    }
    int CurrentFolder(std::string& path) override { return target_.CurrentFolder(path); }
    int ChangeFolder(const std::string& path) override { return target_.ChangeFolder(path); }
    int ListFolder(const std::string& path, std::vector<FolderEntry>& entries) override {
        return target_.ListFolder(path, entries);
    }
    int MakeFolder(const std::string& path) override { return target_.MakeFolder(path); }
    int OpenPort(const std::string& path, int& fd) override { return target_.OpenPort(path, fd); }
    int WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) override {
        return target_.WriteSome(fd, buffer, n, wrote);
    }
    int WaitWritable(int fd, int milliseconds) override {
        return target_.WaitWritable(fd, milliseconds);
    }
    void Pause(int milliseconds) override { target_.Pause(milliseconds); }
    int Truncate(int fd, std::int64_t length) override { return target_.Truncate(fd, length); }

private:
    FileSystem& target_;
};

// The real file system.
FileSystem& PosixFileSystem();

// The file system the program uses; tests may replace it.
FileSystem& ProgramFileSystem();
void SetProgramFileSystem(FileSystem* fs);  // nullptr restores the real one

// `path` fully qualified, with every symbolic link on the way followed and
// "." and ".." resolved; the part of it that does not exist is taken as
// written. Two names of one place give the same result.
std::string ResolvedPath(FileSystem& fs, const std::string& path);

// Reads the whole file `path` into `text`: 0, or the errno value of the
// open, a read or the close.
int ReadWholeFile(FileSystem& fs, const std::string& path, std::string& text);
