#pragma once

#include <functional>
#include <optional>
#include <string>

#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

// The files of one update pass. When the catalog (or the target) is a
// symbolic link, the pass writes the file it leads to, and the work file
// and the backup are named after that file, beside it.
struct UpdateNames {
    std::string oldFile;     // the catalog
    std::string backupFile;  // where the previous catalog is kept
    std::string newFile;     // the name the result carries
    std::string workFile;    // where the result is written until it is complete
    bool toTarget = false;   // Save As: the catalog keeps its name and content
    // The catalog as this program last opened or wrote it. A catalog that
    // is there but is no longer that file is not written over: it holds
    // changes made elsewhere that the pass would throw away.
    std::optional<FileIdentity> asOpened;
    // Told the work file and the name it is about to take, once it is
    // complete and flushed, so that the edits can be known as applied.
    std::function<void(const std::string& work, const std::string& target)> placing;
    // When set, a catalog rewritten in place is locked here before it takes
    // the name, so that no other window can take the new file first; given
    // back if the pass fails before the new catalog is in place.
    FileLock* resultLock = nullptr;
    // Given the backup's name, the second name the older backup keeps
    // instead of being freed during the pass (RetiredBackupName); empty or
    // unset: freed there. The caller removes it later with RemoveRetiredBackup.
    std::function<std::string(const std::string& backup)> retireOldBackup;
};

// The second name an update gives the older backup, beside `backup`: named
// for this process, so that the next start removes one a crash left
// (kRetiredBackupPrefix, RemoveStaleWorkFiles).
inline constexpr const char* kRetiredBackupPrefix = "lumiold";
std::string RetiredBackupName(const std::string& backup);
// Removes the retired backup that `name` holds (nothing when it is empty),
// and any that ended runs left beside it; `name` is emptied.
void RemoveRetiredBackup(FileSystem& fs, char* name);

// The names of a pass over `catalog`, written to `target` when that is not
// empty. Only the last component of a path has an extension.
UpdateNames UpdateFileNames(const std::string& catalog, const std::string& target);
// `name` with its extension replaced by `extension` (".bak"), or with it
// appended when it has none.
std::string WithExtension(const std::string& name, const char* extension);

struct UpdateCounters {
    int oldRecords = 0;    // catalog records not yet consumed
    int transactions = 0;  // transactions not yet consumed
    int written = 0;       // records written to the new file
};

// Merges the catalog with the transactions into the new file and puts it in
// place: the previous catalog stays as the backup file, the result takes
// the catalog's name (or the target's). The catalog under its name always
// holds its old or its new complete contents. The list is only read; the
// caller frees it after a complete pass. A catalog that is not there
// counts as empty; one that cannot be read or is not a valid catalog is
// left alone, and so is everything when the result would hold more than
// kMaxRecords records (the pass finds that out as it writes the work file,
// which is then removed, and the counters are put back), or when the
// catalog to be rewritten in place has changed since `names.asOpened`
// (IDS_UPD_CHANGED), or when the Save As target is a catalog another window
// holds (IDS_UPD_TARGET_HELD). `progress` sees the counters at every step.
// False on failure, with what the old file's count found and, last, the
// pass's own reason under IDS_UPDATE_CAPTION (for IDS_UPD_TOO_MANY with the
// records the result would hold as its count); a last reason of
// IDS_UPD_NOT_CONFIRMED means that the new catalog is in place but the
// folder could not be flushed.
bool RunUpdate(FileSystem& fs, const UpdateNames& names, const TransactionNode* list,
               const std::function<void(const UpdateCounters&)>& progress, UpdateCounters& counters,
               Failures& failures);
// Whether a pass that failed with `failures` still put the new catalog in
// place.
bool UpdateInPlace(const Failures& failures);
