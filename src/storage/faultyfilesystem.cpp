/*
 * Hands file calls on to the file system beneath, makes chosen ones fail, and can rework the files
 * there into what a power cut would leave. A counted call first asks Injected() whether it fails;
 * if not, the target does the work, and the Disk model hears of a change only once it succeeded.
 * The model exists only after FailAt() was given the power cut kind, and starts out taking
 * whatever it finds beneath as flushed. From then on Sync moves a file's bytes, and SyncFolder a
 * folder's names, from pending to lasting, and Cut() puts back the lasting state.
 */
#include "storage/faultyfilesystem.h"

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/filesystem.h"

// What the disk holds, as far as the calls made through the fault-injecting
// file system tell: for each folder whose names were changed, the names as
// last flushed and the changes since; for each file written, its bytes as
// last flushed and as they are now.
class FaultyFileSystem::Disk {
public:
    // Works on the file system beneath, not on the wrapper, so the model's own reads and rewrites
    // are neither counted nor failed, even after the power is cut.
    explicit Disk(FileSystem& base) : base_(base) {}

    // Before the call: the names it works on are followed from here on.
    void Opening(const std::string& path, Mode mode) {
        // Reading changes nothing a power cut could undo, so files opened for it are not followed
        // and their descriptors never enter open_.
        if (mode == Mode::Read) return;
        Name& n = Follow(path);
        // Emptying a file that was there loses its bytes from the disk only
        // once that is flushed.
        if ((mode == Mode::CreateWrite || mode == Mode::OverwriteWork) &&
            Live(n).kind == Entry::File)
            Keep(Live(n).file);
    }
    void Opened(const std::string& path, Mode mode, int fd) {
        if (mode == Mode::Read) return;
        Name& n = Follow(path);
        Entry now = Live(n);
        if (now.kind == Entry::Other) return;  // written through a link: not followed
        if (now.kind == Entry::None) {
            // A file that was not there before has no flushed bytes: until its first Sync a power
            // cut leaves it empty, if its name lasts at all.
            files_.push_back(File{});
            now = Entry{Entry::File, static_cast<int>(files_.size()) - 1};
            Change(n, {{n.name, now}});
        }
        File& f = files_[now.file];
        f.now.clear();
        f.changed = true;
        open_[fd] = Open{now.file, 0};
    }
    void Written(int fd, const void* buffer, std::size_t n) {
        auto it = open_.find(fd);
        if (it == open_.end()) return;
        File& f = files_[it->second.file];
        std::size_t at = it->second.position;
        // A write beyond the end fills the gap with zeros: with 6 bytes held and the position at
        // 10, writing 4 makes 14 bytes, of which 6 to 9 are zero.
        if (f.now.size() < at + n) f.now.resize(at + n, '\0');
        f.now.replace(at, n, static_cast<const char*>(buffer), n);
        it->second.position = at + n;
        f.changed = true;
    }
    void Moved(int fd, std::int64_t position) {
        auto it = open_.find(fd);
        if (it != open_.end()) it->second.position = static_cast<std::size_t>(position);
    }
    // Copies the bytes only. The name of a new file stays pending until its folder is flushed too,
    // so a file can be synced and still vanish in a cut.
    void Synced(int fd) {
        auto it = open_.find(fd);
        if (it == open_.end()) return;
        File& f = files_[it->second.file];
        f.flushed = f.now;
        f.changed = false;
    }
    void Closed(int fd) { open_.erase(fd); }

    // A name change is noted before it is made, so that the names are seen
    // as they were and the bytes of a file it takes away are kept, and made
    // in the model once it succeeded.
    void Removing(const std::string& path) {
        // Removing a name does not make the file's old bytes unneeded: until the folder is
        // flushed, a cut brings the name back, and Put() must have them.
        Name& n = Follow(path);
        if (Live(n).kind == Entry::File) Keep(Live(n).file);
    }
    void Removed(const std::string& path) {
        Name& n = Follow(path);
        Change(n, {{n.name, Entry{}}});
    }
    void Renaming(const std::string& from, const std::string& to) {
        Follow(from);
        Name& t = Follow(to);
        if (Live(t).kind == Entry::File) Keep(Live(t).file);
    }
    void Renamed(const std::string& from, const std::string& to) {
        Name& f = Follow(from);
        Name& t = Follow(to);
        Entry moved = Live(f);
        if (f.folder == t.folder) {
            // Within one folder both halves go in as one change, so a cut keeps or loses them
            // together and never leaves the file under both names or neither.
            Change(t, {{f.name, Entry{}}, {t.name, moved}});
        } else {
            // Across folders each folder gets its own half, since each is flushed by itself; a cut
            // between the two flushes can leave the file under both names or under none.
            Change(f, {{f.name, Entry{}}});
            Change(t, {{t.name, moved}});
        }
    }
    void Linking(const std::string& from, const std::string& to) {
        Follow(from);
        Follow(to);
    }
    void Linked(const std::string& from, const std::string& to) {
        Entry shared = Live(Follow(from));
        Name& t = Follow(to);
        // Both names now hold the same index into files_, so bytes written or synced through one
        // count for the other.
        Change(t, {{t.name, shared}});
    }
    void FolderSynced(const std::string& path) {
        // The path is that of a name inside the folder to be flushed, not of the folder itself:
        // FolderOf() drops the last part.
        std::string folder = FolderOf(path);
        auto it = folders_.find(folder);
        if (it == folders_.end()) return;
        it->second.flushed = it->second.live;
        it->second.pending.clear();
    }

    // Puts the files beneath in the state a power cut leaves.
    void Cut(bool keepLastNameChange) {
        // The names of all folders are worked out before any file is touched, because a file to be
        // restored in one folder may now have its bytes only under a name in another.
        std::map<std::string, std::map<std::string, Entry>> after;
        for (auto& [folder, f] : folders_) {
            std::map<std::string, Entry> names = f.flushed;
            // Only the newest change is laid over the flushed names, as if it alone had reached
            // the disk. After creating a temporary file and renaming it over a document, that is
            // the rename: the document then names the new file. Without it the document gets its
            // old file back and the temporary name is gone.
            if (keepLastNameChange && !f.pending.empty())
                for (const auto& [name, entry] : f.pending.back()) names[name] = entry;
            after[folder] = std::move(names);
        }
        // The bytes come from the disk as it is now, before any name is
        // touched.
        for (auto& [folder, names] : after)
            for (auto& [name, entry] : names)
                if (entry.kind == Entry::File) Keep(entry.file);
        for (auto& [folder, names] : after) {
            Folder& f = folders_[folder];
            // Going through the live names is enough: each flushed or pending name was followed
            // first, and so is among them.
            for (auto& [name, entry] : f.live) {
                const Entry& left = names[name];
                // A name that keeps its file is left alone if that file has nothing unflushed;
                // otherwise the same name still has to be rewritten with its older bytes.
                if (left == entry && (left.kind != Entry::File || !files_[left.file].changed))
                    continue;
                // Links and other non-files have no bytes in the model to rebuild them from, so
                // they stay as they are.
                if (left.kind == Entry::Other || entry.kind == Entry::Other) continue;
                std::string path = Joined(folder, name);
                base_.Remove(path);
                if (left.kind == Entry::File) Put(path, OnDisk(files_[left.file]));
            }
        }
    }

private:
    // What a name stands for. The file is an index into files_, not a pointer, as that vector
    // moves its elements when it grows; -1 goes with the kinds that have no file.
    struct Entry {
        enum Kind { None, File, Other };  // Other: a link or anything else
        Kind kind = None;
        int file = -1;
        bool operator==(const Entry&) const = default;
    };
    // The optionals tell "not known" from "known to be empty": a file synced with no bytes has a
    // flushed value, one never synced has none.
    struct File {
        bool before = false;                 // there before it was followed
        std::optional<std::string> was;      // its bytes then, once needed
        std::optional<std::string> flushed;  // its bytes at its last Sync
        std::string now;                     // what was written since it was emptied
        bool changed = false;                // written or emptied since its last Sync
    };
    using Changes = std::vector<std::pair<std::string, Entry>>;
    // Names as flushed and as they are now. An entry of kind None records that the name is absent,
    // which lets a cut remove a file created since.
    struct Folder {
        std::map<std::string, Entry> flushed, live;
        std::vector<Changes> pending;  // since the last SyncFolder
    };
    struct Name {
        std::string folder, name;
    };
    struct Open {
        int file;
        std::size_t position;
    };

    static std::string Joined(const std::string& folder, const std::string& name) {
        std::string path = folder;
        path += '/';
        path += name;
        return path;
    }
    // Gives "/a" for "/a/b", "/" for "/b" and "." for a bare "b", each then passed through
    // ResolvedPath; the result is the key in folders_.
    std::string FolderOf(const std::string& path) {
        std::size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
        return ResolvedPath(base_, folder);
    }
    // The name's place in the model; a name seen for the first time is
    // taken as on the disk as it is.
    Name& Follow(const std::string& path) {
        std::size_t slash = path.rfind('/');
        Name key{FolderOf(path), slash == std::string::npos ? path : path.substr(slash + 1)};
        // A zero byte cannot occur in a path, so folder and name joined by it never collide with
        // another pair.
        std::string id = key.folder + '\0' + key.name;
        auto found = names_.find(id);
        if (found != names_.end()) return found->second;
        Folder& f = folders_[key.folder];
        if (!f.live.count(key.name)) {
            Entry e;
            FileStatus status;
            // Asked without following links, so that a link counts as Other and not as the file it
            // leads to. A Status that fails leaves the entry None.
            if (base_.Status(Joined(key.folder, key.name), false, status) == 0) {
                if (status.kind == FileStatus::Kind::File) {
                    files_.emplace_back().before = true;
                    e = Entry{Entry::File, static_cast<int>(files_.size()) - 1};
                } else {
                    e.kind = Entry::Other;
                }
            }
            f.live[key.name] = e;
            f.flushed[key.name] = e;
        }
        // The reference stays good when more names are added, as a map does not move its elements;
        // Renamed() relies on this when it holds two at once.
        return names_.emplace(id, key).first->second;
    }
    Entry Live(const Name& n) { return folders_[n.folder].live[n.name]; }
    void Change(const Name& n, const Changes& changes) {
        Folder& f = folders_[n.folder];
        for (const auto& [name, entry] : changes) f.live[name] = entry;
        f.pending.push_back(changes);
    }
    // Reads the bytes a file had when it was first seen, while a name of it
    // still holds them.
    void Keep(int file) {
        File& f = files_[file];
        // Nothing to read if the file is new, already read, or has a flushed copy that replaces
        // the old bytes. Once it is changed it is too late, which is why the callers come here
        // before the call that changes it.
        if (!f.before || f.was || f.flushed || f.changed) return;
        for (auto& [folder, d] : folders_)
            for (auto& [name, entry] : d.live)
                if (entry.kind == Entry::File && entry.file == file) {
                    f.was = Get(Joined(folder, name));
                    return;
                }
    }
    // The last synced bytes come first, then those the file had when first seen. A new file never
    // synced gives an empty string: its name may survive a cut, its contents do not.
    std::string OnDisk(const File& f) const {
        if (f.flushed) return *f.flushed;
        return f.before && f.was ? *f.was : std::string();
    }
    std::string Get(const std::string& path) {
        std::string bytes;
        int fd = -1;
        if (base_.Open(path, Mode::Read, fd) != 0) return bytes;
        char buffer[65536];
        std::size_t got = 0;
        while (base_.Read(fd, buffer, sizeof buffer, got) == 0 && got > 0)
            bytes.append(buffer, got);
        base_.Close(fd);
        return bytes;
    }
    void Put(const std::string& path, const std::string& bytes) {
        int fd = -1;
        if (base_.Open(path, Mode::CreateNew, fd) != 0) return;
        base_.Write(fd, bytes.data(), bytes.size());
        base_.Close(fd);
    }

    FileSystem& base_;
    std::vector<File> files_;
    std::map<std::string, Folder> folders_;
    std::map<std::string, Name> names_;
    std::map<int, Open> open_;
};

FaultyFileSystem::FaultyFileSystem(FileSystem& base) : FileSystemWrapper(base) {}

// Defined here, where Disk is a complete type, because destroying disk_ deletes one.
FaultyFileSystem::~FaultyFileSystem() = default;

// Starts a fresh run: counts return to zero, a cut is lifted and the old model is dropped. Calls
// are numbered from 1, and n of 0 or less makes none fail by number.
void FaultyFileSystem::FailAt(long n, int error, Kind kind) {
    failAt_ = n;
    error_ = error;
    kind_ = kind;
    calls_ = 0;
    failures_ = 0;
    bytesRead_ = 0;
    cut_ = false;
    disk_.reset(kind == Kind::PowerCut ? new Disk(Target()) : nullptr);
}

void FaultyFileSystem::CutPower() {
    if (cut_) return;
    // Does its work once per run. Without a model the files beneath stay as they are, and only the
    // calls that follow are affected.
    cut_ = true;
    if (disk_) disk_->Cut(keepLastNameChange_);
}

int FaultyFileSystem::Injected() {
    ++calls_;
    if (cut_) {
        ++failures_;
        return error_;
    }
    // With n = 3, calls 1 and 2 pass. Kind::Once then fails call 3 alone, other kinds fail 3 and
    // all after it; for a power cut the later ones already end at the test of cut_ above.
    if (failAt_ <= 0 || calls_ < failAt_) return 0;
    if (kind_ == Kind::Once && calls_ != failAt_) return 0;
    ++failures_;
    if (kind_ == Kind::PowerCut) CutPower();
    return error_;
}

int FaultyFileSystem::Open(const std::string& path, Mode mode, int& fd) {
    if (int e = Injected()) return e;
    // The path must match letter for letter as the caller wrote it; the call has been counted by
    // then. An error of 0 turns the refusal off.
    if (refusedError_ && path == refusedPath_) {
        ++failures_;
        return refusedError_;
    }
    if (disk_) disk_->Opening(path, mode);
    int e = Target().Open(path, mode, fd);
    if (!e && disk_) disk_->Opened(path, mode, fd);
    return e;
}
int FaultyFileSystem::Close(int fd) {
    // A close that fails still gives the descriptor back.
    int e = Injected();
    int r = Target().Close(fd);
    // Forgotten even when the close failed, since the system may give the same number to the next
    // file opened.
    if (disk_) disk_->Closed(fd);
    return e ? e : r;
}
int FaultyFileSystem::Read(int fd, void* buffer, std::size_t n, std::size_t& got) {
    // Set first, so that an injected failure reports no bytes read.
    got = 0;
    if (int e = Injected()) return e;
    int r = Target().Read(fd, buffer, n, got);
    bytesRead_ += static_cast<long long>(got);
    return r;
}
int FaultyFileSystem::Write(int fd, const void* buffer, std::size_t n) {
    if (int e = Injected()) {
        // A full disk takes part of the data before it refuses the rest.
        if (e == ENOSPC && kind_ != Kind::PowerCut && n > 1) Target().Write(fd, buffer, n / 2);
        return e;
    }
    int e = Target().Write(fd, buffer, n);
    if (!e && disk_) disk_->Written(fd, buffer, n);
    return e;
}
int FaultyFileSystem::Seek(int fd, std::int64_t offset, int whence, std::int64_t& position) {
    if (int e = Dead()) return e;
    int e = Target().Seek(fd, offset, whence, position);
    // Takes the position the target reports, so the model need not work out offset and whence
    // itself.
    if (!e && disk_) disk_->Moved(fd, position);
    return e;
}
int FaultyFileSystem::Sync(int fd) {
    // A failed Sync leaves the model's flushed bytes as they were, so a later cut still loses what
    // was written since the one before.
    if (int e = Injected()) return e;
    int e = Target().Sync(fd);
    if (!e && disk_) disk_->Synced(fd);
    return e;
}
int FaultyFileSystem::Lock(int fd) {
    if (int e = Dead()) return e;
    return Target().Lock(fd);
}
int FaultyFileSystem::Link(const std::string& from, const std::string& to) {
    if (int e = Injected()) return e;
    if (linkError_) return linkError_;
    // Both names are looked up before the link is made; afterwards the new one would be taken for
    // a file that had been there all along.
    if (disk_) disk_->Linking(from, to);
    int e = Target().Link(from, to);
    if (!e && disk_) disk_->Linked(from, to);
    return e;
}
int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    if (int e = Injected()) return e;
    if (disk_) disk_->Renaming(from, to);
    int e = Target().Rename(from, to);
    if (!e && disk_) disk_->Renamed(from, to);
    return e;
}
int FaultyFileSystem::Remove(const std::string& path) {
    if (int e = Injected()) return e;
    if (disk_) disk_->Removing(path);
    int e = Target().Remove(path);
    if (!e && disk_) disk_->Removed(path);
    return e;
}
int FaultyFileSystem::SyncFolder(const std::string& path) {
    if (int e = Injected()) return e;
    int e = Target().SyncFolder(path);
    if (!e && disk_) disk_->FolderSynced(path);
    return e;
}
int FaultyFileSystem::Status(const std::string& path, bool followLinks, FileStatus& status) {
    if (int e = Dead()) return e;
    return Target().Status(path, followLinks, status);
}
int FaultyFileSystem::ReadLink(const std::string& path, std::string& target) {
    if (int e = Dead()) return e;
    return Target().ReadLink(path, target);
}
int FaultyFileSystem::CurrentFolder(std::string& path) {
    if (int e = Dead()) return e;
    return Target().CurrentFolder(path);
}
int FaultyFileSystem::ChangeFolder(const std::string& path) {
    if (int e = Dead()) return e;
    return Target().ChangeFolder(path);
}
int FaultyFileSystem::ListFolder(const std::string& path, std::vector<FolderEntry>& entries) {
    if (int e = Dead()) return e;
    return Target().ListFolder(path, entries);
}
// Ports count among the calls that can be made to fail, but are not followed by the model: a cut
// has nothing to restore for them.
int FaultyFileSystem::OpenPort(const std::string& path, int& fd) {
    if (int e = Injected()) return e;
    return Target().OpenPort(path, fd);
}
int FaultyFileSystem::WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) {
    if (int e = Injected()) return e;
    return Target().WriteSome(fd, buffer, n, wrote);
}
int FaultyFileSystem::Truncate(int fd, std::int64_t length) {
    if (int e = Dead()) return e;
    return Target().Truncate(fd, length);
}
