#pragma once

#include <functional>
#include <string>

#include "storage/failure.h"
#include "storage/filesystem.h"

// The caller's messages for the steps of putting a file in place, each a
// format that names the file the step worked on with the system's reason.
struct ReplaceMessages {
    int caption;
    int keepBackup;  // the previous file could not be kept; nothing was replaced
    int replace;     // the new file could not take the target's name; nothing was replaced
    int confirm;     // in place, but the folder could not be flushed
};

// Puts `work`, a new file already flushed and closed, in place as `target`.
// When `backup` is not empty the previous `target` is first kept under that
// name (a second name for it, or a flushed copy where the file system has no
// links; made beside it as backup + ".tmp" and renamed over the older
// backup, which is thus kept whenever this step fails; a backup that is
// already a second name of `target`, left by a pass that stopped, stays). The target always
// holds either its previous or its new complete contents; until the confirm
// step `target` is untouched and `work` is still there for the caller to
// remove. Names that coincide are refused as keepBackup with EINVAL before
// anything is touched. Returns no failure once done, else the failure of
// the step that stopped, with the name it worked on.
//
// With `retired` the older backup is not freed here: just before the new
// backup takes its name it gets `retired` as a second name (in the same
// folder), for the caller to remove when the user waits for nothing;
// freeing a large file is slow. Where no second name can be made it is
// freed here after all.
Failure ReplaceFileKeepingBackup(FileSystem& fs, const std::string& work, const std::string& target,
                                 const std::string& backup, const ReplaceMessages& messages,
                                 const std::string& retired = {});

// Creates `path` anew for writing: whatever bears the name is removed
// first, so that a stale file or a symbolic link left there is replaced and
// never written through. Every file that holds a new result is made so.
int CreateNewFile(FileSystem& fs, const std::string& path, int& fd);
// As CreateNewFile, for a work file of the program's own (a search result,
// a sorted copy), which only its owner may read.
int CreateWorkFile(FileSystem& fs, const std::string& path, int& fd);

// 0 when every symbolic link `path` leads through at its end belongs to
// this user or to the owner of the folder it lies in; EACCES when one
// belongs to anyone else, who could thus choose where a write goes (a link
// planted in a folder others may write to).
int CheckLinkOwners(FileSystem& fs, const std::string& path);

// Rewrites a file so that its name holds its old or its new complete
// contents at every moment, a power cut included: the new contents go to a
// work file beside it, which is flushed to the disk, the previous file is
// kept as the backup when one is asked for, the work file is renamed over
// the target's name and the folder is flushed. Every rewrite of a catalog
// or a configuration file goes this way. A target that is a symbolic link
// stays one: the file it finally leads to is rewritten, and the names of
// the work file and the backup are made from that file's name.
//
//     FileReplacement r(fs, target, WorkName, BackupName);
//     if (int e = r.Create()) ... report, nothing was touched
//     write through r.Fd(); on a failure r.Abandon() and report
//     if (int e = r.Finish(flushFailed)) ... r.Abandon() and report
//     Failure placed = r.Commit(messages);
//
// Until Commit succeeds the target is untouched; an object destroyed
// before then removes its work file.
class FileReplacement {
public:
    // The work file's and the backup's names, made from the name of the
    // file that is rewritten.
    using NameRule = std::function<std::string(const std::string& target)>;

    // `backupName` empty: no backup is kept.
    FileReplacement(FileSystem& fs, std::string target, NameRule workName,
                    NameRule backupName = nullptr);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the work file anew (CreateNewFile), open for writing through
    // Fd(), with the permissions, owner and group of the file it replaces;
    // 0 or the error. A target that is a link to nowhere is refused with
    // ENOENT, rather than its target made, and one that a link of another
    // user's leads to with EACCES (CheckLinkOwners).
    int Create();
    int Fd() const { return fd_; }
    // The file rewritten: once Create has run, where the links lead.
    const std::string& Target() const { return target_; }
    const std::string& Work() const { return work_; }
    const std::string& Backup() const { return backup_; }

    // Flushes the work file to the disk and closes it; 0, or the error of
    // the flush (`flushFailed` set, the file still open for Abandon) or of
    // the close.
    int Finish(bool& flushFailed);
    // Keeps the backup and puts the finished work file in place, as
    // ReplaceFileKeepingBackup does; a work file not finished is refused.
    // After a failure before the confirm step the work file is still there
    // for Abandon. A caller without messages of its own passes none and
    // reads the failure's error.
    Failure Commit(const ReplaceMessages& messages);
    // Closes the work file if it is open and removes it; 0 or the error of
    // the close.
    int Abandon();
    // Before Commit: the older backup keeps the name `rule` makes from the
    // backup's, for the caller to remove later, as ReplaceFileKeepingBackup
    // does with `retired`.
    void RetireOldBackup(NameRule rule) { retiredName_ = std::move(rule); }

private:
    FileSystem& fs_;
    std::string target_;
    NameRule workName_;
    NameRule backupName_;
    NameRule retiredName_;
    std::string work_;
    std::string backup_;
    int fd_ = -1;
    bool created_ = false;
    bool finished_ = false;
};
