#pragma once

#include <string>

#include "storage/filesystem.h"

// Where putting a finished file in place stopped.
enum class ReplaceStep {
    None,        // done: the new file bears the target's name
    KeepBackup,  // the previous file could not be kept; nothing was replaced
    Replace,     // the new file could not take the target's name; nothing was replaced
    Confirm,     // in place, but the folder could not be flushed
};

struct ReplaceResult {
    ReplaceStep failedAt = ReplaceStep::None;
    std::string file;  // the name the failed step worked on
    int error = 0;     // the system's error code
};

// Puts `work`, a new file already flushed and closed, in place as `target`.
// When `backup` is not empty the previous `target` is first kept under that
// name (a second name for it, or a flushed copy where the file system has no
// links; made beside it as backup + ".tmp" and renamed over the older
// backup, which is thus kept whenever this step fails). The target always
// holds either its previous or its new complete contents; until the Confirm
// step `target` is untouched and `work` is still there for the caller to
// remove. Names that coincide are refused as KeepBackup with EINVAL before
// anything is touched.
ReplaceResult ReplaceFileKeepingBackup(FileSystem& fs, const std::string& work,
                                       const std::string& target, const std::string& backup);
