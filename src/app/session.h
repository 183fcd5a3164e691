#pragma once

#include <string>

#include "app/viewstate.h"
#include "printing/printsession.h"

// Everything that belongs to the open catalog and its window; the main
// window owns it, from WM_CREATE until it is destroyed.
struct Session : PrintSession {
    ViewState TheView;

    // The catalog named on the command line, in the current folder, opened
    // in place of the usual choice; empty when none was named.
    std::string NamedCatalog;

    std::string HelpFilePath;
    HCURSOR HelpCursor = nullptr;
    // 1 while context help waits for the user to point at something.
    int HelpMode = 0;

    // The watch timer's tick is running (it never nests).
    bool Watching = false;
    // The work files that ended runs left are still to be looked for, once
    // the window has first been painted.
    bool EndedRunsWorkPending = false;
    // The catalog file whose offer to edit was declined; asked again once
    // another window has held it since, or for another file.
    FileIdentity DeclinedCatalog;
};
