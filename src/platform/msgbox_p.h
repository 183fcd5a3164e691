#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform_internal {

// The message box as it is shown, with the text as shown, built but not
// yet run; its result once run is the button's IDOK, IDCANCEL, IDYES or
// IDNO.
std::unique_ptr<QDialog> BuildMessageBox(HWND owner, const QString& text,
                                         const std::string& caption, UINT style);

// What MessageBox runs: Qt's boxes on the screen, unless a driver (the
// test driver) installed boxes of its own.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows `text` (`shown`, as the screen shows it) under `caption` with
    // the buttons and icon of `style`, and returns the button pressed.
    virtual int Run(HWND owner, std::string_view text, const QString& shown,
                    const std::string& caption, UINT style) = 0;

    static MessageBoxes& The();
    // Null puts Qt's back.
    static void Install(MessageBoxes* boxes);
};

}  // namespace platform_internal
