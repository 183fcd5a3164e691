#include "transactions/update.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "catalog/recordwindow.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"
#include "storage/workfiles.h"
#include "transactions/recordkey.h"

std::string WithExtension(const std::string& name, const char* extension) {
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + extension;
    return name.substr(0, dot) + extension;
}

UpdateNames UpdateFileNames(const std::string& catalog, const std::string& target) {
    UpdateNames n;
    n.oldFile = catalog;
    n.backupFile = WithExtension(catalog, ".bak");
    // Saving as the catalog's own name is an ordinary update: the result
    // must not be written over the file it is read from, and the previous
    // catalog is kept as the backup.
    n.toTarget = !target.empty() && target != catalog;
    n.newFile = n.toTarget ? target : catalog;
    n.workFile = n.toTarget ? target + ".new" : WithExtension(catalog, ".new");
    // A catalog that already carries one of these extensions keeps its name
    // whole and gets the extension after it: the work file or the backup
    // must never be the catalog itself.
    if (n.workFile == catalog) n.workFile = catalog + ".new";
    if (n.backupFile == catalog) n.backupFile = catalog + ".bak";
    return n;
}

std::string RetiredBackupName(const std::string& backup) {
    const std::size_t slash = backup.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : backup.substr(0, slash + 1);
    return folder + WorkFileNameOf(kRetiredBackupPrefix, getpid(), ".bak");
}

void RemoveRetiredBackup(FileSystem& fs, char* name) {
    if (!name || !*name) return;
    const std::string path(name);
    fs.Remove(path);
    name[0] = '\0';
    const std::size_t slash = path.find_last_of('/');
    RemoveStaleWorkFiles(fs, slash == std::string::npos ? "." : path.substr(0, slash + 1),
                         {kRetiredBackupPrefix});
}

namespace {

constexpr std::int64_t kWriteAhead = 1 << 20;

bool SameBytes(const CatalogRecord& a, const CatalogRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Pass {
    FileSystem& fs;
    const UpdateNames& names;
    const std::function<void(const UpdateCounters&)>& progress;
    UpdateCounters& counters;
    Failures& failures;

    bool Fail(int message, const std::string& file = {}, int error = 0, long long count = 0) {
        failures.emplace_back(message, IDS_UPDATE_CAPTION, file, error, count);
        return false;
    }
    void Show() {
        if (progress) progress(counters);
    }
};

// The catalog records are compared where they lie in the read buffer and
// copied once, into the write buffer.
bool Merge(Pass& p, RecordReader<CatalogRecord>& old, RecordWriter<CatalogRecord>& out,
           const std::string& work, const TransactionNode* t) {
    int readError = 0;
    const CatalogRecord* o = old.Peek(readError);
    if (readError) return p.Fail(IDS_UPD_UNREADABLE_OLD, p.names.oldFile, readError);
    auto write = [&](const CatalogRecord& r) {
        if (int e = out.Write(r)) return p.Fail(IDS_UPD_WRITE_FAILED, work, e);
        ++p.counters.written;
        return true;
    };
    while (t || o) {
        p.Show();
        int order = t && o ? CompareRecordKeys(t->record, *o) : (t ? -1 : 1);
        if (order < 0) {
            // A "D" that meets no catalog record of its key removes nothing.
            if (t->code == 'A' && !write(t->record)) return false;
            t = t->next;
            --p.counters.transactions;
        } else if (order == 0 && t->code == 'D') {
            // Among the catalog records of this key, the "D" removes the one
            // it was made from, or the first when none is identical.
            std::vector<CatalogRecord> run{*o};
            old.Skip();
            CatalogRecord next;
            bool more = false;
            while ((more = old.Next(next, readError)) && CompareRecordKeys(next, run[0]) == 0)
                run.push_back(next);
            if (readError) return p.Fail(IDS_UPD_UNREADABLE_OLD, p.names.oldFile, readError);
            if (more) old.PutBack(next);
            std::size_t victim = 0;
            for (std::size_t i = 0; i < run.size(); ++i)
                if (SameBytes(run[i], t->record)) {
                    victim = i;
                    break;
                }
            for (std::size_t i = run.size(); i-- > 0;)
                if (i != victim) old.PutBack(run[i]);
            --p.counters.oldRecords;
            o = old.Peek(readError);
            if (readError) return p.Fail(IDS_UPD_UNREADABLE_OLD, p.names.oldFile, readError);
            t = t->next;
            --p.counters.transactions;
        } else {
            // The catalog record goes first, also before an "A" of its own
            // key, so that nothing is lost and an addition follows what is
            // already there.
            if (!write(*o)) return false;
            old.Skip();
            --p.counters.oldRecords;
            o = old.Peek(readError);
            if (readError) return p.Fail(IDS_UPD_UNREADABLE_OLD, p.names.oldFile, readError);
        }
    }
    p.Show();
    return true;
}

}  // namespace

bool RunUpdate(FileSystem& fs, const UpdateNames& names, const TransactionNode* list,
               const std::function<void(const UpdateCounters&)>& progress, UpdateCounters& counters,
               Failures& failures) {
    Pass p{fs, names, progress, counters, failures};
    failures.clear();
    counters = UpdateCounters{};
    counters.transactions = CountTransactions(list);
    // A catalog deleted meanwhile holds no one's changes: the additions
    // still make a new one. Save As leaves the catalog as it is.
    auto changedElsewhere = [&] {
        if (!names.asOpened || names.toTarget) return false;
        FileIdentity now = IdentifyFile(fs, names.oldFile);
        return now.present && now != *names.asOpened;
    };
    if (changedElsewhere()) return p.Fail(IDS_UPD_CHANGED, names.oldFile);

    // A catalog that is not there is an empty one, so that the additions
    // can still be saved. One that is there but cannot be read or counted
    // is not replaced by one made of the additions alone.
    int oldFd = -1;
    int openError = fs.Open(names.oldFile, FileSystem::Mode::Read, oldFd);
    const bool missing = openError == ENOENT;
    if (openError && !missing) return p.Fail(IDS_UPD_UNREADABLE_OLD, names.oldFile, openError);
    auto closeOld = [&] {
        if (oldFd >= 0) fs.Close(oldFd);
        oldFd = -1;
    };
    if (!missing) {
        counters.oldRecords =
            CountFileRecords(fs, names.oldFile, static_cast<int>(kRecordSize), failures);
        if (!failures.empty()) {
            // One reason is enough: the pass's own says what is kept.
            bool folder = failures.front().message == IDS_FR_FOLDER;
            failures.clear();
            closeOld();
            return p.Fail(folder ? IDS_UPD_FOLDER : IDS_UPD_INVALID_OLD, names.oldFile);
        }
    }

    // A target another window has open would change under its hands.
    if (names.toTarget) {
        FileLock probe;
        int held = probe.Take(fs, names.newFile);
        probe.Release(fs);
        if (held == EWOULDBLOCK) {
            closeOld();
            return p.Fail(IDS_UPD_TARGET_HELD, names.newFile);
        }
    }

    // Save As writes a file of its own and keeps no backup; a catalog that
    // was not there has none to keep, and the older backup stays.
    const bool keepBackup = !names.toTarget && !missing;
    // The names are made again from the file rewritten, which is another
    // when the catalog or the target is a link.
    auto workName = [&](const std::string& file) {
        return names.toTarget ? file + ".new" : UpdateFileNames(file, "").workFile;
    };
    auto backupName = [](const std::string& file) { return UpdateFileNames(file, "").backupFile; };
    FileReplacement replacement(fs, names.newFile, workName,
                                keepBackup ? FileReplacement::NameRule(backupName) : nullptr);
    if (keepBackup && names.retireOldBackup) replacement.RetireOldBackup(names.retireOldBackup);
    if (int e = replacement.Create()) {
        closeOld();
        return p.Fail(IDS_UPD_CREATE_FAILED, replacement.Work(), e);
    }
    auto abandon = [&] {
        if (names.resultLock) names.resultLock->Release(fs);
        replacement.Abandon();
        closeOld();
        return false;
    };

    const UpdateCounters before = counters;
    try {
        RecordReader<CatalogRecord> old(fs, oldFd);
        // The result goes to the disk while the pass runs, rather than all
        // at the flush after it.
        RecordWriter<CatalogRecord> out(fs, replacement.Fd(), kWriteAhead);
        if (!Merge(p, old, out, replacement.Work(), list)) return abandon();
        if (int e = out.Flush()) {
            p.Fail(IDS_UPD_WRITE_FAILED, replacement.Work(), e);
            return abandon();
        }
    } catch (const std::bad_alloc&) {
        p.Fail(IDS_UPD_MEMORY);
        return abandon();
    }
    // A catalog of more records could not be opened again: the work file
    // goes, and the catalog and the counters are as they were. Found by the
    // pass itself, so that a full catalog is not read twice.
    if (counters.written > kMaxRecords) {
        long result = counters.written;
        counters = before;
        p.Fail(IDS_UPD_TOO_MANY, names.newFile, 0, result);
        return abandon();
    }

    // Everything was read; a close that fails now still says the read
    // cannot be trusted.
    if (oldFd >= 0) {
        int e = fs.Close(oldFd);
        oldFd = -1;
        if (e) {
            p.Fail(IDS_UPD_UNREADABLE_OLD, names.oldFile, e);
            return abandon();
        }
    }
    bool flushFailed = false;
    if (int e = replacement.Finish(flushFailed)) {
        p.Fail(IDS_UPD_FINISH_NEW, replacement.Work(), e);
        return abandon();
    }

    // Changed while the pass read it: what it wrote misses those changes.
    if (changedElsewhere()) {
        p.Fail(IDS_UPD_CHANGED, names.oldFile);
        return abandon();
    }
    // A file system without locks leaves the lock to be taken after the
    // rename, as before.
    if (names.resultLock && !names.toTarget) names.resultLock->Take(fs, replacement.Work());
    if (names.placing) names.placing(replacement.Work(), replacement.Target());
    Failure placed = replacement.Commit(
        {IDS_UPDATE_CAPTION, IDS_UPD_KEEP_BACKUP, IDS_UPD_REPLACE, IDS_UPD_NOT_CONFIRMED});
    if (placed.Ok()) return true;
    failures.push_back(placed);
    // In place, if not confirmed: there is no work file left to remove.
    return UpdateInPlace(failures) ? false : abandon();
}

bool UpdateInPlace(const Failures& failures) {
    return !failures.empty() && failures.back().message == IDS_UPD_NOT_CONFIRMED;
}
