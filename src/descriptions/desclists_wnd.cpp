#include "descriptions/desclists_wnd.h"

#include "descriptions/desclists.h"
#include "platform/errorbox.h"
#include "platform/window.h"
#include "storage/filesystem.h"

namespace {

// The files as they were when the lists were last built; taken before the
// reading, so that a file changed while it is read is read again.
DescFileIdentities g_built;

}  // namespace

int InitDescLists() {
    g_built = IdentifyDescFiles(ProgramFileSystem());
    Failure failure;
    if (InitDescLists(ProgramFileSystem(), failure)) return 1;
    ShowFailure(GetFocus(), failure);
    return 0;
}

int InitFolderDescLists() {
    Failure failure;
    if (!DefaultDescLists(failure)) {
        ShowFailure(GetFocus(), failure);
        return 0;
    }
    return InitDescLists();
}

bool DescFilesChanged() { return IdentifyDescFiles(ProgramFileSystem()) != g_built; }
