#pragma once

// Builds the seven description lists; a failure is shown, owned by the
// window with the focus. 1 on success, 0 after a failure.
int InitDescLists();
// The same for a folder the program has just moved to: every list starts
// from its defaults, so that one whose file fails keeps no text of the
// folder left behind.
int InitFolderDescLists();
// Whether a description file has changed (by this window or another) since
// the lists were last built.
bool DescFilesChanged();
