#pragma once

#include "app/viewstate.h"
#include "printing/printsession.h"

// Everything that belongs to the open catalog and its window; the main
// window owns it, from WM_CREATE until it is destroyed.
struct Session : PrintSession {
    ViewState TheView;
};
