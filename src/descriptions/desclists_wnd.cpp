#include "descriptions/desclists_wnd.h"

#include "platform/errorbox.h"
#include "platform/window.h"
#include "storage/filesystem.h"

int InitDescLists(DescLists& lists, DescFileIdentities& built) {
    // Taken before the reading, so that a file changed while it is read is
    // read again.
    built = IdentifyDescFiles(ProgramFileSystem());
    Failure failure;
    if (InitDescLists(lists, ProgramFileSystem(), failure)) return 1;
    ShowFailure(GetFocus(), failure);
    return 0;
}

int InitFolderDescLists(DescLists& lists, DescFileIdentities& built) {
    Failure failure;
    if (!DefaultDescLists(lists, failure)) {
        ShowFailure(GetFocus(), failure);
        return 0;
    }
    return InitDescLists(lists, built);
}

bool DescFilesChanged(const DescFileIdentities& built) {
    return IdentifyDescFiles(ProgramFileSystem()) != built;
}
