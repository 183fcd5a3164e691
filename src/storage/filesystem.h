#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// All file access of the engine goes through this interface, so tests can
// put a fault-injecting file system in place of the real one. Every call
// returns 0 on success or an errno value.
class FileSystem {
public:
    enum class Mode { Read, CreateWrite, ReadWrite };

    virtual ~FileSystem() = default;

    // Opens `path`; CreateWrite creates or truncates. On success `fd` is set.
    virtual int Open(const std::string& path, Mode mode, int& fd) = 0;
    virtual int Close(int fd) = 0;
    // Reads up to `n` bytes, fewer only at the end of the file.
    virtual int Read(int fd, void* buffer, std::size_t n, std::size_t& got) = 0;
    // Writes all `n` bytes or fails.
    virtual int Write(int fd, const void* buffer, std::size_t n) = 0;
    // Moves to `offset` from the start (whence 0) or the end (whence 2); the
    // new position goes to `position`.
    virtual int Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) = 0;
    // Flushes the file's data to the disk.
    virtual int Sync(int fd) = 0;
    // Makes `to` a second name of `from`.
    virtual int Link(const std::string& from, const std::string& to) = 0;
    // Renames `from` over `to`, replacing it.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // Flushes the folder that holds `path`, so renames and links in it last.
    virtual int SyncFolder(const std::string& path) = 0;
    // True when something exists under `path` (no access rights needed).
    virtual bool Exists(const std::string& path) = 0;
};

// The real file system.
FileSystem& PosixFileSystem();

// The file system the program uses; tests may replace it.
FileSystem& ProgramFileSystem();
void SetProgramFileSystem(FileSystem* fs);  // nullptr restores the real one

// Fails chosen calls of a wrapped file system: the Nth counted call, or
// every call from the Nth on, with a chosen error; or acts as if the power
// went at the Nth call (it and every later call fail, nothing more reaches
// the disk). Open, Read, Write, Sync, Link, Rename, Remove, SyncFolder and
// Close are counted; Seek and Exists are not.
class FaultyFileSystem : public FileSystem {
public:
    enum class Kind { Once, FromThenOn, PowerCut };

    explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

    void FailAt(long n, int error, Kind kind = Kind::Once) {
        failAt_ = n;
        error_ = error;
        kind_ = kind;
        calls_ = 0;
        failures_ = 0;
        bytesRead_ = 0;
    }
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
    int Link(const std::string& from, const std::string& to) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncFolder(const std::string& path) override;
    bool Exists(const std::string& path) override;

private:
    // The error for this call, or 0 to pass it on.
    int Injected();

    FileSystem& base_;
    long failAt_ = 0;
    int error_ = 0;
    Kind kind_ = Kind::Once;
    long calls_ = 0;
    long failures_ = 0;
    long long bytesRead_ = 0;
};
