#include "storage/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

namespace {

class Posix : public FileSystem {
public:
    int Open(const std::string& path, Mode mode, int& fd) override {
        int flags = O_CLOEXEC;
        switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        case Mode::CreateWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW; break;
        case Mode::CreateNew:
        case Mode::CreateWork: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
        case Mode::OverwriteWork: flags |= O_WRONLY | O_NOFOLLOW | O_NONBLOCK; break;
        }
        int r = ::open(path.c_str(), flags, mode == Mode::CreateWork ? 0600 : 0666);
        if (r < 0) return errno;
        if (mode == Mode::OverwriteWork) {
            // Only a file that is a work file of ours in every respect: its
            // bytes are overwritten in place.
            struct stat st {};
            if (::fstat(r, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
                st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
                ::close(r);
                return EPERM;
            }
            ::fcntl(r, F_SETFL, ::fcntl(r, F_GETFL) & ~O_NONBLOCK);
        }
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
    void StartWriting(int fd, std::int64_t offset, std::int64_t length) override {
        // Only a hint: whatever fails here, the Sync that follows reports.
#ifdef __linux__
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
        (void)fd, (void)offset, (void)length;
#endif
    }
    int TakePermissions(int fd, const FileStatus& like) override {
        // The owner first: a change of owner may clear permission bits.
        if (::fchown(fd, like.owner, like.group) != 0) {
            if (errno != EPERM) return errno;
            // Not the superuser: the group may still be one of this user's.
            if (::fchown(fd, static_cast<uid_t>(-1), like.group) != 0 && errno != EPERM)
                return errno;
        }
        return ::fchmod(fd, like.permissions & 0777) == 0 ? 0 : errno;
    }
    int Lock(int fd) override {
        // flock, not fcntl: it needs no write access, and two opens in one
        // program conflict as two programs do.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN ? EWOULDBLOCK : errno;
        }
        return 0;
    }
    int Link(const std::string& from, const std::string& to) override {
        return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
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
    int Status(const std::string& path, bool followLinks, FileStatus& status) override {
        struct stat st;
        if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
            return errno;
        status.kind = S_ISREG(st.st_mode)   ? FileStatus::Kind::File
                      : S_ISDIR(st.st_mode) ? FileStatus::Kind::Folder
                      : S_ISLNK(st.st_mode) ? FileStatus::Kind::Link
                                            : FileStatus::Kind::Other;
        status.size = st.st_size;
        status.owner = st.st_uid;
        status.group = st.st_gid;
        status.permissions = st.st_mode & 07777;
        status.device = st.st_dev;
        status.inode = st.st_ino;
        status.modified =
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return 0;
    }
    int ReadLink(const std::string& path, std::string& target) override {
        std::vector<char> buffer(256);
        for (;;) {
            ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
            if (n < 0) return errno;
            if (static_cast<std::size_t>(n) < buffer.size()) {
                target.assign(buffer.data(), static_cast<std::size_t>(n));
                return 0;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    int CurrentFolder(std::string& path) override {
        std::vector<char> buffer(4096);
        while (!::getcwd(buffer.data(), buffer.size())) {
            if (errno != ERANGE) return errno;
            buffer.resize(buffer.size() * 2);
        }
        path = buffer.data();
        return 0;
    }
    int ChangeFolder(const std::string& path) override {
        return ::chdir(path.c_str()) == 0 ? 0 : errno;
    }
    int ListFolder(const std::string& path, std::vector<FolderEntry>& entries) override {
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return errno;
        std::vector<FolderEntry> found;
        std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
        errno = 0;
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            // The entry's own type spares a stat of each file in a large
            // folder; a link, or a file system that does not say, is looked
            // up where it leads.
            bool folder = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st;
                folder = ::stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            found.push_back({name, folder});
            errno = 0;
        }
        int error = errno;
        ::closedir(dir);
        if (error) return error;
        entries = std::move(found);
        return 0;
    }
    int MakeFolder(const std::string& path) override {
        return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
    }
    int OpenPort(const std::string& path, int& fd) override {
        // Opened as before, waiting for a pipe's reader; only the writes
        // never wait.
        int r = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (r < 0) return errno;
        int flags = ::fcntl(r, F_GETFL);
        if (flags < 0 || ::fcntl(r, F_SETFL, flags | O_NONBLOCK) != 0) {
            int error = errno;
            ::close(r);
            return error;
        }
#ifdef F_SETPIPE_SZ
        // What a pipe holds has left the program: a job cancelled stops
        // within a page of where its reader is. The smallest size there
        // is; a pipe that keeps its own is still written.
        struct stat st;
        if (::fstat(r, &st) == 0 && S_ISFIFO(st.st_mode)) ::fcntl(r, F_SETPIPE_SZ, 4096);
#endif
        fd = r;
        return 0;
    }
    int WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) override {
        for (;;) {
            ssize_t r = ::write(fd, buffer, n);
            if (r > 0) {
                wrote = static_cast<std::size_t>(r);
                return 0;
            }
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 && errno == EWOULDBLOCK) return EAGAIN;
            return r < 0 ? errno : EIO;
        }
    }
    int WaitWritable(int fd, int milliseconds) override {
        pollfd p{fd, POLLOUT, 0};
        int r = ::poll(&p, 1, milliseconds);
        if (r < 0) return errno == EINTR ? ETIMEDOUT : errno;
        return r == 0 ? ETIMEDOUT : 0;
    }
    void Pause(int milliseconds) override {
        timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
    int Truncate(int fd, std::int64_t length) override {
        return ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : errno;
    }
};

// Program-wide: the program's file system, which tests replace; the engine is handed it.
FileSystem* g_program = nullptr;

}  // namespace

FileSystem& PosixFileSystem() {
    // Program-wide: the one real file system, which holds no state.
    static Posix fs;
    return fs;
}

FileSystem& ProgramFileSystem() { return g_program ? *g_program : PosixFileSystem(); }

void SetProgramFileSystem(FileSystem* fs) { g_program = fs; }

std::string ResolvedPath(FileSystem& fs, const std::string& path) {
    std::string rest = path;
    if (rest.empty() || rest[0] != '/') {
        std::string here;
        if (fs.CurrentFolder(here) != 0) here = "/";
        rest = here + "/" + rest;
    }
    // `done` has no link left in it and no trailing "/"; `rest` is still
    // to be walked, one name at a time.
    std::string done;
    int links = 0;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // "/a/b" becomes "/a", "/a" becomes empty, and empty, which stands for the root, stays
            // so. As links in it are already followed, this is the true parent folder.
            done.erase(done.empty() ? 0 : done.rfind('/'));
            continue;
        }
        std::string next = done;
        next += '/';
        next += name;
        // ReadLink also fails for a plain name or a missing one, which is then taken as written.
        std::string target;
        // As the system does, a loop of links is given up after 40 of them.
        if (links < 40 && fs.ReadLink(next, target) == 0 && !target.empty()) {
            ++links;
            // The target is walked in its turn, as it may hold links and ".." itself. With "/a"
            // done, a link to "../x" and "c" left, the rest becomes "../x/c" and the result
            // "/x/c"; a target from the root drops what was done.
            if (!rest.empty()) target.append(1, '/').append(rest);
            rest = target;
            if (target[0] == '/') done.clear();
            continue;
        }
        done = next;
    }
    return done.empty() ? "/" : done;
}

int ReadWholeFile(FileSystem& fs, const std::string& path, std::string& text) {
    int fd = -1;
    if (int e = fs.Open(path, FileSystem::Mode::Read, fd)) return e;
    text.clear();
    char buffer[65536];
    int error = 0;
    while (true) {
        std::size_t got = 0;
        if ((error = fs.Read(fd, buffer, sizeof buffer, got)) != 0 || got == 0) break;
        text.append(buffer, got);
    }
    int closed = fs.Close(fd);
    return error ? error : closed;
}
