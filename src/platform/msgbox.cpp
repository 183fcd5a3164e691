#include "platform/msgbox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/cp1252.h"
#include "platform/testdriver.h"
#include "platform/window_p.h"
#include "platform/window.h"

namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

std::vector<ButtonSpec> ButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

}  // namespace

namespace {

int ShowBox(HWND owner, const QString& text, const std::string& title, UINT style) {
    auto buttons = ButtonsOf(style);
    QMessageBox box(IsWindow(owner) ? owner->widget.data() : nullptr);
    box.setWindowTitle(FromCp1252(title));
    box.setText(text);
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons set;
    for (const ButtonSpec& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().button);
    if (buttons.size() > 1 && buttons.back().result == IDCANCEL)
        box.setEscapeButton(buttons.back().button);
    platform_internal::EnterModal();
    int shown = box.exec();
    platform_internal::LeaveModal();
    for (const ButtonSpec& b : buttons)
        if (b.button == shown) return b.result;
    // Closed without a button: the box's cancel, or its only button.
    return buttons.size() == 1 ? buttons.front().result : IDCANCEL;
}

int Show(HWND owner, std::string_view text, const QString& shown, const char* caption, UINT style) {
    std::string title = caption ? caption : "Error";
    if (TestDriver::Active())
        return TestDriver::AnswerMessageBox(owner, text, shown.toStdString(), title, style);
    // A notice raised while a window paints is shown once the paint is
    // over: a modal loop cannot run inside a paint.
    if (platform_internal::CurrentPainter() && (style & MB_TYPEMASK) == MB_OK) {
        QTimer::singleShot(0,
                           [owner, shown, title, style] { ShowBox(owner, shown, title, style); });
        return IDOK;
    }
    return ShowBox(owner, shown, title, style);
}

}  // namespace

int MessageBox(HWND owner, std::string_view text, const char* caption, UINT style) {
    return Show(owner, text, FromCp1252(text), caption, style);
}

int MessageBoxNamingFile(HWND owner, std::string_view text, const char* caption, UINT style) {
    return Show(owner, text, FromFileName(text), caption, style);
}
