#pragma once

#include "platform/types.h"

// A tick of the watch timer: what other windows have changed in the
// folder is taken in. Description files rewritten or removed are read
// again. A view-only window shows the catalog anew once another window has
// replaced it, and offers to edit it once that window has let it go.
// Nothing is done while a box of this window is open or a job runs, when
// the view and the folder are theirs.
void WatchTick(HWND window);
// Has the system tell the window of changes in the catalog's folder, and
// of the catalog itself, each notice a tick; the timer ticks every second
// instead where no notice can be had or trusted (a network folder), and
// while the catalog is only viewed.
void WatchFolder(HWND window);
