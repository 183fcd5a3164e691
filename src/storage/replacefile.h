#pragma once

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
// backup, which is thus kept whenever this step fails). The target always
// holds either its previous or its new complete contents; until the confirm
// step `target` is untouched and `work` is still there for the caller to
// remove. Names that coincide are refused as keepBackup with EINVAL before
// anything is touched. Returns no failure once done, else the failure of
// the step that stopped, with the name it worked on.
Failure ReplaceFileKeepingBackup(FileSystem& fs, const std::string& work, const std::string& target,
                                 const std::string& backup, const ReplaceMessages& messages);
