/*
 * Two environment variables decide whether the program runs for a picture and whether it then
 * leaves. In such a run a modal dialog answers itself with OK after 800 ms, and the window is
 * saved 1500 ms after scheduling.
 */
#include "platform/screenshot.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "platform/dialog.h"
#include "platform/dialog_p.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

const char* ScreenshotFile() {
    const char* file = std::getenv("LUMITAPE_SCREENSHOT");
    return file && *file ? file : nullptr;
}

class SelfClosingDialogs final : public platform_internal::DialogRunner {
public:
    void RunModal(HWND dialog) override {
        // Started before the loop, which has to be running for the timer to fire. The widget is
        // the timer's context, so its destruction cancels the call.
        QTimer::singleShot(800, dialog->widget.data(), [dialog] { EndDialog(dialog, IDOK); });
        platform_internal::RunModalLoop(dialog);
    }
};

}  // namespace

void InstallScreenshotDialogsFromEnvironment() {
    // Program-wide: the dialogs that end themselves in a screenshot run, installed once.
    static SelfClosingDialogs dialogs;
    if (ScreenshotFile()) platform_internal::DialogRunner::Install(&dialogs);
}

void ScheduleScreenshotFromEnvironment(HWND window) {
    const char* file = ScreenshotFile();
    if (!file) return;
    QString path = QString::fromLocal8Bit(file);
    bool leave = std::getenv("LUMITAPE_SCREENSHOT_EXIT") != nullptr;
    QTimer::singleShot(1500, [window, path, leave] {
        // The window may have gone during the wait.
        if (IsWindow(window) && window->widget) window->widget->grab().save(path, "PNG");
        if (leave) QCoreApplication::exit(0);
    });
}
