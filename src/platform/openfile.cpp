/*
 * Turns file names into absolute paths and opens, tests, deletes or creates files through
 * ProgramFileSystem(). OpenFile, IsFolder and SameFile all qualify names through Qualified, so a
 * relative name means the same place to each. OpenFile leaves its outcome in the caller's record,
 * and OpenErrorText later builds the user's message from the error code kept there.
 */
#include "platform/openfile.h"

#include <cerrno>
#include <string>

#include "resources/strings.h"
#include "storage/filenames.h"
#include "storage/filesystem.h"

namespace {

// With /home/x as the current folder, "./a.txt" gives "/home/x/a.txt"; in the root folder it gives
// "/a.txt", without a doubled slash. If the current folder can't be had, the name comes back
// unchanged.
std::string Qualified(const char* name) {
    std::string n = name ? name : "";
    if (!n.empty() && n[0] == '/') return n;
    std::string dir;
    if (ProgramFileSystem().CurrentFolder(dir) != 0) return n;
    while (n.rfind("./", 0) == 0) n.erase(0, 2);
    return dir == "/" ? "/" + n : dir + "/" + n;
}

}  // namespace

int OpenFile(const char* name, OpenedFile& record, unsigned mode) {
    std::string path = Qualified(name);
    record.errorCode = 0;
    // A missing or empty name reports ENOENT even if SetPath failed too.
    if (!record.SetPath(path) || !name || !*name) {
        record.errorCode = !name || !*name ? ENOENT : ENAMETOOLONG;
        return HFILE_ERROR;
    }
    // The flags are tested in this order, so OF_PARSE beside others touches no file.
    if (mode & OF_PARSE) return 0;
    FileSystem& fs = ProgramFileSystem();
    if (mode & OF_EXIST) {
        FileStatus status;
        if (int e = fs.Status(path, true, status)) {
            record.errorCode = e;
            return HFILE_ERROR;
        }
        return 1;
    }
    if (mode & OF_DELETE) {
        if (int e = fs.Remove(path)) {
            record.errorCode = e;
            return HFILE_ERROR;
        }
        return 1;
    }
    int fd = -1;
    if (int e = fs.Open(
            path, mode & OF_CREATE ? FileSystem::Mode::CreateNew : FileSystem::Mode::Read, fd)) {
        // Asked with false, Status describes the link itself, not its target.
        FileStatus status;
        if (e == EEXIST && fs.Status(path, false, status) == 0 &&
            status.kind == FileStatus::Kind::Link)
            e = ELOOP;
        record.errorCode = e;
        return HFILE_ERROR;
    }
    return fd;
}

std::string OpenErrorText(const OpenedFile& record, const char* name) {
    if (record.errorCode == ENAMETOOLONG) {
        // The record holds no path in this case, so it is qualified anew from the name.
        std::string text(StringText(IDS_PATH_TOO_LONG));
        std::size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, ShownFileName(Qualified(name)));
        return text;
    }
    return "Error " + std::to_string(record.errorCode) + " opening " +
           ShownFileName(name ? name : "") + ".";
}

int CloseFileHandle(int handle) { return ProgramFileSystem().Close(handle) == 0 ? 0 : HFILE_ERROR; }

long long FileLength(int handle) {
    std::int64_t end = 0;
    return ProgramFileSystem().Seek(handle, 0, 2, end) == 0 ? static_cast<long long>(end) : -1;
}

bool IsFolder(const char* name) {
    FileStatus status;
    return name && *name && ProgramFileSystem().Status(Qualified(name), true, status) == 0 &&
           status.kind == FileStatus::Kind::Folder;
}

bool SameFile(const char* a, const char* b) {
    FileSystem& fs = ProgramFileSystem();
    std::string pa = Qualified(a), pb = Qualified(b);
    FileStatus sa, sb;
    // Device and inode decide only when both files exist; otherwise the resolved paths are
    // compared.
    if (fs.Status(pa, true, sa) == 0 && fs.Status(pb, true, sb) == 0)
        return sa.device == sb.device && sa.inode == sb.inode;
    return ResolvedPath(fs, pa) == ResolvedPath(fs, pb);
}
