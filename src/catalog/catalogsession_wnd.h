#pragma once

#include <cstdlib>

#include "catalog/catalogfiles.h"
#include "platform/problems.h"
#include "platform/window.h"

// How procedures reach the session: the main window keeps it (as its
// window data), a dialog is handed it as its parameter.

inline LPARAM SessionParam(CatalogSession& session) { return reinterpret_cast<LPARAM>(&session); }
template <class T = CatalogSession>
T& SessionFromParam(LPARAM param) {
    return dynamic_cast<T&>(*reinterpret_cast<CatalogSession*>(param));
}

// The session `window` keeps: the main window's own, or the one a dialog
// was handed. A window without one is a programming error, reported by
// the platform; going on would write to nothing.
template <class T = CatalogSession>
T& SessionOf(HWND window) {
    auto* session = WindowData<CatalogSession>(window);
    if (!session) std::abort();
    return dynamic_cast<T&>(*session);
}

// A dialog keeps the session it was handed at WM_INITDIALOG; one handed
// none is a programming error, reported.
inline void KeepSession(HWND dialog, LPARAM param) {
    if (!param) {
        ReportProblem("KeepSession: the dialog was handed no session");
        return;
    }
    KeepWindowData<CatalogSession>(dialog, *reinterpret_cast<CatalogSession*>(param));
}
