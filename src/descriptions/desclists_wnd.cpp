/*
 * Runs the list build on the program's file system and shows the failure that stopped it.
 */
#include "descriptions/desclists_wnd.h"

#include "descriptions/desclists.h"
#include "platform/errorbox.h"
#include "platform/window.h"
#include "storage/filesystem.h"

int InitDescLists() {
    Failure failure;
    if (InitDescLists(ProgramFileSystem(), failure)) return 1;
    ShowFailure(GetFocus(), failure);
    return 0;
}
