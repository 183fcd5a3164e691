#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Posts WM_TIMER `id` to `window` soon after the system tells of a change
// to one of `paths`: in a folder, a name made, removed or renamed; a file
// written. A burst of changes, as a file replaced through a work file
// makes, gives one message. Called again, it watches `paths` anew, a file
// replaced since included. Files are watched for the folders among `paths`
// that hold them. False where the system gives no notice for one of them,
// or none to trust (a network folder, which another machine changes
// unseen): the caller looks by timer then.
bool SetChangeNotice(HWND window, UINT id, const std::vector<std::string>& paths);
void KillChangeNotice(HWND window, UINT id);
