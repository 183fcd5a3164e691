#pragma once

#include "descriptions/desclists.h"

// Builds the seven description lists, with `built` the files as they were
// then; a failure is shown, owned by the window with the focus. 1 on
// success, 0 after a failure.
int InitDescLists(DescLists& lists, DescFileIdentities& built);
// The same for a folder the program has just moved to: every list starts
// from its defaults, so that one whose file fails keeps no text of the
// folder left behind.
int InitFolderDescLists(DescLists& lists, DescFileIdentities& built);
// Whether a description file has changed (by this window or another) since
// the lists were built, as `built` says.
bool DescFilesChanged(const DescFileIdentities& built);
