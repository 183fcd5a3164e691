// The program's start-up in the current folder, through its own entry point
// (linked in beside this file): marks the About box's first paint on the
// screen, presses its OK with the Return key as a user would, and leaves
// once the main window's first painted view is on the screen.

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
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!boxSeen_ && IsAboutBox(widget)) {
            boxSeen_ = true;
            QTimer::singleShot(0, widget, [widget] {
                // The box: its background, its texts, its button.
                if (!firstpaint::Mark("box", widget, 3, 0.3)) _exit(2);
                QCoreApplication::postEvent(
                    widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            });
        } else if (!viewSeen_ && dynamic_cast<ClientArea*>(widget)) {
            viewSeen_ = true;
            QWidget* window = widget->window();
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
    bool boxSeen_ = false, viewSeen_ = false;
};

// Run by the application object's constructor, before the program has done
// anything with it.
void Hook() {
    static StartUpMarks marks;
    QCoreApplication::instance()->installEventFilter(&marks);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Hook)
