#include "storage/filesystem.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Posix : public FileSystem {
public:
    int Open(const std::string& path, Mode mode, int& fd) override {
        int flags = O_CLOEXEC;
        switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        case Mode::CreateWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
        case Mode::ReadWrite: flags |= O_RDWR; break;
        }
        int r = ::open(path.c_str(), flags, 0666);
        if (r < 0) return errno;
        fd = r;
        return 0;
    }
    int Close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }
    int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override {
        got = 0;
        auto* p = static_cast<char*>(buffer);
        while (got < n) {
            ssize_t r = ::read(fd, p + got, n - got);
            if (r < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
        return 0;
    }
    int Write(int fd, const void* buffer, std::size_t n) override {
        auto* p = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            ssize_t r = ::write(fd, p + done, n - done);
            if (r < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(r);
        }
        return 0;
    }
    int Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) override {
        off_t r = ::lseek(fd, static_cast<off_t>(offset), whence == 2 ? SEEK_END : SEEK_SET);
        if (r < 0) return errno;
        position = r;
        return 0;
    }
    int Sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }
    int Link(const std::string& from, const std::string& to) override {
        return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int Remove(const std::string& path) override {
        return ::unlink(path.c_str()) == 0 ? 0 : errno;
    }
    int SyncFolder(const std::string& path) override {
        std::string folder = ".";
        std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int err = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return err;
    }
    bool Exists(const std::string& path) override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
};

FileSystem* g_program = nullptr;

}  // namespace

FileSystem& PosixFileSystem() {
    static Posix fs;
    return fs;
}

FileSystem& ProgramFileSystem() { return g_program ? *g_program : PosixFileSystem(); }

void SetProgramFileSystem(FileSystem* fs) { g_program = fs; }

int FaultyFileSystem::Injected() {
    ++calls_;
    if (failAt_ <= 0 || calls_ < failAt_) return 0;
    if (kind_ == Kind::Once && calls_ != failAt_) return 0;
    ++failures_;
    return error_;
}

int FaultyFileSystem::Open(const std::string& path, Mode mode, int& fd) {
    if (int e = Injected()) return e;
    return base_.Open(path, mode, fd);
}
int FaultyFileSystem::Close(int fd) {
    // A close that fails still gives the descriptor back.
    int e = Injected();
    int r = base_.Close(fd);
    return e ? e : r;
}
int FaultyFileSystem::Read(int fd, void* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    if (int e = Injected()) return e;
    int r = base_.Read(fd, buffer, n, got);
    bytesRead_ += static_cast<long long>(got);
    return r;
}
int FaultyFileSystem::Write(int fd, const void* buffer, std::size_t n) {
    if (int e = Injected()) {
        // A full disk takes part of the data before it refuses the rest.
        if (e == ENOSPC && kind_ != Kind::PowerCut && n > 1) base_.Write(fd, buffer, n / 2);
        return e;
    }
    return base_.Write(fd, buffer, n);
}
int FaultyFileSystem::Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) {
    if (kind_ == Kind::PowerCut && failAt_ > 0 && calls_ >= failAt_) return error_;
    return base_.Seek(fd, offset, whence, position);
}
int FaultyFileSystem::Sync(int fd) {
    if (int e = Injected()) return e;
    return base_.Sync(fd);
}
int FaultyFileSystem::Link(const std::string& from, const std::string& to) {
    if (int e = Injected()) return e;
    return base_.Link(from, to);
}
int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    if (int e = Injected()) return e;
    return base_.Rename(from, to);
}
int FaultyFileSystem::Remove(const std::string& path) {
    if (int e = Injected()) return e;
    return base_.Remove(path);
}
int FaultyFileSystem::SyncFolder(const std::string& path) {
    if (int e = Injected()) return e;
    return base_.SyncFolder(path);
}
bool FaultyFileSystem::Exists(const std::string& path) { return base_.Exists(path); }
