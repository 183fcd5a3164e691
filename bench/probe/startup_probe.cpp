// The program's start-up in the current folder, through its own entry point
// (linked in beside this file): marks the About box once it is first on the
// screen as painted, presses its OK with the Return key as a user would
// (marking the press), and
// leaves once the main window is first on the screen with its painted view.

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "firstpaint.h"
#include "platform/mainwidget.h"
#include "resources/dialogs.h"
#include "resources/ids_about.h"

namespace {

class StartUpMarks : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (box_.Note(watched, event, IsAboutBox)) {
            QWidget* box = box_.Window();
            QTimer::singleShot(0, box, [box] {
                // The box: its background, its texts, its button.
                if (!firstpaint::Mark("box", box, 3, 0.3)) _exit(2);
                // Pressed at once, or as late as LUMITAPE_PROBE_READ_MS
                // says, the time a user takes to read the box.
                int read = qEnvironmentVariableIntValue("LUMITAPE_PROBE_READ_MS");
                QTimer::singleShot(read, box, [box] {
                    if (!firstpaint::Mark("ok", box, 0, 0)) _exit(2);
                    QCoreApplication::postEvent(
                        box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                });
            });
        } else if (view_.Note(watched, event, IsView)) {
            QWidget* window = view_.Window();
            QTimer::singleShot(0, [window] {
                // The view's lines below the menu bar.
                bool written = firstpaint::Mark("painted", window, 3, 0.01);
                _exit(written ? 0 : 2);
            });
        }
        return false;
    }

private:
    static bool IsAboutBox(QWidget* widget) {
        const DialogTemplate* about = FindDialogTemplate(kAboutTemplate);
        return widget->isWindow() && !dynamic_cast<MainWidget*>(widget) && about &&
               widget->windowTitle() == QString::fromLatin1(about->caption.c_str());
    }
    static bool IsView(QWidget* widget) { return dynamic_cast<ClientArea*>(widget) != nullptr; }
    firstpaint::FirstOnScreen box_, view_;
};

// Run by the application object's constructor, before the program has done
// anything with it.
void Hook() {
    static StartUpMarks marks;
    QCoreApplication::instance()->installEventFilter(&marks);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Hook)
