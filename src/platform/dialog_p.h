#pragma once

#include "platform/types.h"

namespace platform_internal {

// What DialogBox and CreateDialog do with a dialog once it is built, given
// WM_INITDIALOG and shown: Qt's modal loop, unless a driver (the test
// driver, a screenshot run) installed dialogs of its own.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs a modal dialog until EndDialog ends it. The dialog is still
    // there when this returns, ended or not: one left open ends with 0.
    virtual void RunModal(HWND dialog) = 0;
    // A modeless dialog has just been shown; it lives on in whatever loop
    // runs.
    virtual void StartModeless(HWND) {}
    // False when a dialog of this template is not to be made now, as when
    // the system has not the memory for it: the call then fails as for a
    // template that does not exist, but reports no problem.
    virtual bool MayCreate(const char* /*templateName*/) { return true; }

    static DialogRunner& The();
    // Null puts Qt's back.
    static void Install(DialogRunner* runner);
};

// Qt's modal loop on a shown dialog, until EndDialog ends it.
void RunModalLoop(HWND dialog);

}  // namespace platform_internal
