#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/types.h"

namespace platform_internal {

// The message box as it is shown, with the text as shown, built but not
// yet run; its result once run is the button's IDOK, IDCANCEL, IDYES or
// IDNO.
std::unique_ptr<QDialog> BuildMessageBox(HWND owner, const QString& text,
                                         const std::string& caption, UINT style);

}  // namespace platform_internal
