/*
 * Keeps a whole file system in memory, so that code under test can run without touching the disk.
 * Paths are made absolute by Full and looked up in a table of names, each pointing to a shared
 * Content. Open descriptors point to the same Content, so a file's bytes outlive its name while a
 * descriptor is open. Calls that can fail return 0 or an errno value, and the count of open
 * descriptors shows whether a caller closed what it opened.
 */
#include "memoryfs.h"

#include <cerrno>
#include <cstring>

MemoryFileSystem::MemoryFileSystem() {
    folders_.insert("/");
    folders_.insert("/work");
}

// Makes one level only: "/a/b" gives ENOENT until "/a" exists.
int MemoryFileSystem::MakeFolder(const std::string& path) {
    std::string full = Full(path);
    if (HasFolder(full) || files_.count(full)) return EEXIST;
    if (!HasFolder(Parent(full))) return ENOENT;
    folders_.insert(full);
    return 0;
}

// Enters a new Content with a new inode instead of changing the old one, so descriptors already
// open on that name go on seeing the old bytes.
void MemoryFileSystem::Put(const std::string& path, std::string bytes) {
    files_[Full(path)] = std::make_shared<Content>(Content{std::move(bytes), nextInode_++});
}

bool MemoryFileSystem::Get(const std::string& path, std::string& bytes) const {
    auto it = files_.find(Full(path));
    if (it == files_.end()) return false;
    bytes = it->second->bytes;
    return true;
}

std::vector<std::string> MemoryFileSystem::Files() const {
    std::vector<std::string> names;
    for (const auto& [name, content] : files_) names.push_back(name);
    return names;
}

// Works on the text alone, without asking whether the folders exist. With "/work" current,
// "a/../b//c" becomes "/work/b/c".
std::string MemoryFileSystem::Full(const std::string& path) const {
    std::string rest = !path.empty() && path[0] == '/' ? path : current_ + "/" + path;
    std::string done;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        std::string name = rest.substr(start, slash - start);
        start = slash + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // Cuts the last name with its slash, "/work/a" to "/work". At the root there is
            // nothing to cut, so ".." stays there.
            done.erase(done.empty() ? 0 : done.rfind('/'));
            continue;
        }
        done += '/';
        done += name;
    }
    return done.empty() ? "/" : done;
}

std::string MemoryFileSystem::Parent(const std::string& full) {
    std::size_t slash = full.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : full.substr(0, slash);
}

int MemoryFileSystem::Open(const std::string& path, Mode mode, int& fd) {
    if (path.empty()) return ENOENT;
    std::string full = Full(path);
    if (HasFolder(full)) return EISDIR;
    if (!HasFolder(Parent(full))) return ENOENT;
    auto it = files_.find(full);
    std::shared_ptr<Content> content;
    switch (mode) {
    case Mode::Read:
        if (it == files_.end()) return ENOENT;
        content = it->second;
        break;
    case Mode::CreateWrite:
        if (it == files_.end()) {
            content = std::make_shared<Content>(Content{{}, nextInode_++});
            files_[full] = content;
        } else {
            content = it->second;
            // Empties the shared Content in place: the inode stays, and other descriptors or
            // linked names see the file emptied too.
            content->bytes.clear();
        }
        break;
    case Mode::OverwriteWork:
        if (it == files_.end()) return ENOENT;
        // The old bytes stay, and writing replaces them from the start on.
        content = it->second;
        break;
    case Mode::CreateNew:
    case Mode::CreateWork:
        if (it != files_.end()) return EEXIST;
        content = std::make_shared<Content>(Content{{}, nextInode_++});
        files_[full] = content;
        break;
    }
    fd = nextFd_++;
    open_[fd] = Descriptor{content, 0, mode != Mode::Read};
    return 0;
}

int MemoryFileSystem::Close(int fd) {
    auto it = open_.find(fd);
    if (it == open_.end()) return EBADF;
    // The lock belongs to the descriptor that took it; closing another one on the same file must
    // not release it.
    if (it->second.content->lockedBy == fd) it->second.content->lockedBy = -1;
    open_.erase(it);
    return 0;
}

int MemoryFileSystem::Read(int fd, void* buffer, std::size_t n, std::size_t& got) {
    auto it = open_.find(fd);
    if (it == open_.end()) return EBADF;
    Descriptor& d = it->second;
    const std::string& bytes = d.content->bytes;
    // At or past the end this is a success with 0 bytes. With 10 bytes, position 8 and n 5, got is
    // 2.
    got = d.position < bytes.size() ? std::min(n, bytes.size() - d.position) : 0;
    if (got) std::memcpy(buffer, bytes.data() + d.position, got);
    d.position += got;
    return 0;
}

int MemoryFileSystem::Write(int fd, const void* buffer, std::size_t n) {
    auto it = open_.find(fd);
    if (it == open_.end() || !it->second.writable) return EBADF;
    Descriptor& d = it->second;
    std::string& bytes = d.content->bytes;
    // A position past the end leaves a gap of zero bytes: 4 bytes, position 6 and n 2 give a size
    // of 8.
    if (bytes.size() < d.position + n) bytes.resize(d.position + n, '\0');
    if (n) std::memcpy(bytes.data() + d.position, buffer, n);
    d.position += n;
    // A counter stands for the time, so each write gives a later value, however quickly they
    // follow.
    d.content->modified = ++clock_;
    return 0;
}

int MemoryFileSystem::OpenPort(const std::string& path, int& fd) {
    auto it = files_.find(Full(path));
    if (it == files_.end()) return ENOENT;
    fd = nextFd_++;
    open_[fd] = Descriptor{it->second, 0, true};
    return 0;
}

int MemoryFileSystem::Truncate(int fd, std::int64_t length) {
    auto it = open_.find(fd);
    if (it == open_.end() || !it->second.writable) return EBADF;
    if (length < 0) return EINVAL;
    it->second.content->bytes.resize(static_cast<std::size_t>(length), '\0');
    it->second.content->modified = ++clock_;
    return 0;
}

int MemoryFileSystem::Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) {
    auto it = open_.find(fd);
    if (it == open_.end()) return EBADF;
    Descriptor& d = it->second;
    // Offsets count from the start (0) or the end (2); others are refused. A position past the end
    // is allowed, and the file grows only when written.
    std::int64_t base = whence == 2 ? static_cast<std::int64_t>(d.content->bytes.size()) : 0;
    if (whence != 0 && whence != 2) return EINVAL;
    if (base + offset < 0) return EINVAL;
    d.position = static_cast<std::size_t>(base + offset);
    position = base + offset;
    return 0;
}

int MemoryFileSystem::Sync(int fd) { return open_.count(fd) ? 0 : EBADF; }

int MemoryFileSystem::Lock(int fd) {
    auto it = open_.find(fd);
    if (it == open_.end()) return EBADF;
    int& holder = it->second.content->lockedBy;
    // Never waits. The holder may lock again, but a second descriptor on the same Content is
    // refused, even if opened through another linked name.
    if (holder >= 0 && holder != fd) return EWOULDBLOCK;
    holder = fd;
    return 0;
}

int MemoryFileSystem::Link(const std::string& from, const std::string& to) {
    std::string f = Full(from), t = Full(to);
    auto it = files_.find(f);
    if (it == files_.end()) return ENOENT;
    if (files_.count(t) || HasFolder(t)) return EEXIST;
    if (!HasFolder(Parent(t))) return ENOENT;
    // Both names now share one Content, so they have the same inode and see each other's writes.
    files_[t] = it->second;
    return 0;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    std::string f = Full(from), t = Full(to);
    auto it = files_.find(f);
    if (it == files_.end()) return ENOENT;
    if (HasFolder(t)) return EISDIR;
    if (!HasFolder(Parent(t))) return ENOENT;
    if (f == t) return 0;
    // Erasing the entry ends the iterator, so the pointer is copied first to keep the Content for
    // its new name. A file already at the target is replaced.
    auto content = it->second;
    files_.erase(it);
    files_[t] = content;
    return 0;
}

int MemoryFileSystem::Remove(const std::string& path) {
    std::string full = Full(path);
    if (HasFolder(full)) return EISDIR;
    return files_.erase(full) ? 0 : ENOENT;
}

int MemoryFileSystem::SyncFolder(const std::string& path) {
    // The path names a file; it is the folder holding it that must exist.
    return HasFolder(Parent(Full(path))) ? 0 : ENOENT;
}

// The flag for following links is ignored, as no symbolic links are kept here.
int MemoryFileSystem::Status(const std::string& path, bool, FileStatus& status) {
    if (path.empty()) return ENOENT;
    std::string full = Full(path);
    if (HasFolder(full)) {
        status = FileStatus{FileStatus::Kind::Folder, 0, 1, 0};
        return 0;
    }
    auto it = files_.find(full);
    if (it == files_.end()) return ENOENT;
    status = FileStatus{FileStatus::Kind::File, static_cast<std::int64_t>(it->second->bytes.size()),
                        1, it->second->inode, it->second->modified};
    return 0;
}

int MemoryFileSystem::ReadLink(const std::string& path, std::string&) {
    std::string full = Full(path);
    // An existing path is never a symbolic link, hence EINVAL, as POSIX readlink answers.
    return HasFolder(full) || files_.count(full) ? EINVAL : ENOENT;
}

int MemoryFileSystem::CurrentFolder(std::string& path) {
    path = current_;
    return 0;
}

int MemoryFileSystem::ChangeFolder(const std::string& path) {
    std::string full = Full(path);
    if (!HasFolder(full)) return ENOENT;
    current_ = full;
    return 0;
}

int MemoryFileSystem::ListFolder(const std::string& path, std::vector<FolderEntry>& entries) {
    std::string full = Full(path);
    if (!HasFolder(full)) return ENOENT;
    entries.clear();
    // The root already ends in a slash; adding another would match no name.
    std::string prefix = full == "/" ? "/" : full + "/";
    // Accepts direct children only: under "/work", "/work/a" passes, while "/work/a/b" has a
    // further slash and doesn't.
    auto child = [&](const std::string& name) {
        return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
               name.find('/', prefix.size()) == std::string::npos;
    };
    for (const auto& folder : folders_)
        if (child(folder)) entries.push_back({folder.substr(prefix.size()), true});
    for (const auto& [name, content] : files_)
        if (child(name)) entries.push_back({name.substr(prefix.size()), false});
    return 0;
}
