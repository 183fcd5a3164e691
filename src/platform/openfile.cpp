#include "platform/openfile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Qualified(const char* name) {
    std::string n = name ? name : "";
    if (!n.empty() && n[0] == '/') return n;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return n;
    std::string dir = cwd;
    while (n.rfind("./", 0) == 0) n.erase(0, 2);
    return dir == "/" ? "/" + n : dir + "/" + n;
}

}  // namespace

int OpenFile(const char* name, OpenedFile& record, unsigned mode) {
    std::string path = Qualified(name);
    record.errorCode = 0;
    record.SetPath(path);
    if (path.size() > OpenedFile::kPathSize - 1 || !name || !*name) {
        record.errorCode = !name || !*name ? ENOENT : ENAMETOOLONG;
        return HFILE_ERROR;
    }
    if (mode & OF_PARSE) return 0;
    if (mode & OF_EXIST) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            record.errorCode = errno;
            return HFILE_ERROR;
        }
        return 1;
    }
    if (mode & OF_DELETE) {
        if (::unlink(path.c_str()) != 0) {
            record.errorCode = errno;
            return HFILE_ERROR;
        }
        return 1;
    }
    int flags = O_CLOEXEC;
    if (mode & OF_CREATE)
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
    else if (mode & OF_WRITE)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        record.errorCode = errno;
        return HFILE_ERROR;
    }
    return fd;
}

int CloseFileHandle(int handle) { return ::close(handle) == 0 ? 0 : HFILE_ERROR; }

long long FileLength(int handle) {
    off_t end = ::lseek(handle, 0, SEEK_END);
    return end < 0 ? -1 : static_cast<long long>(end);
}

bool IsFolder(const char* name) {
    struct stat st;
    return name && *name && ::stat(Qualified(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const char* a, const char* b) {
    std::string pa = Qualified(a), pb = Qualified(b);
    struct stat sa, sb;
    if (::stat(pa.c_str(), &sa) == 0 && ::stat(pb.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    std::filesystem::path ca = std::filesystem::weakly_canonical(pa, ea);
    std::filesystem::path cb = std::filesystem::weakly_canonical(pb, eb);
    if (ea || eb)
        return std::filesystem::path(pa).lexically_normal() ==
               std::filesystem::path(pb).lexically_normal();
    return ca == cb;
}
