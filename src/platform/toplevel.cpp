#include "platform/toplevel.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

constexpr const char* kMaximizedBeforeMinimize = "maximizedBeforeMinimize";

QMargins FrameMargins(const QWidget* w) {
    QRect frame = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Before the window manager has framed a window its frame is not known;
// the frame of a window it has framed is the best guess.
QMargins ExpectedFrame(const QWidget* w) {
    QMargins own = FrameMargins(w);
    if (!own.isNull()) return own;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && !FrameMargins(other).isNull())
            return FrameMargins(other);
    return own;
}

QScreen* ScreenOf(const QWidget* w) {
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

// Clamps the size so that the frame fits the available area, and the
// place, once the window has one, so that the whole frame is on it.
void Fit(QWidget* w, bool place) {
    if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QScreen* screen = ScreenOf(w);
    if (!screen) return;
    QRect available = screen->availableGeometry();
    QMargins m = ExpectedFrame(w);
    QSize room = RoomOnScreen(w);
    QSize size = w->size().boundedTo(room);
    if (size != w->size()) {
        if (w->minimumSize() == w->maximumSize()) {
            w->setFixedSize(size);
        } else {
            w->setMinimumSize(w->minimumSize().boundedTo(size));
            w->resize(size);
        }
    }
    if (!place) return;
    QPoint at = w->pos();  // of the frame
    int width = size.width() + m.left() + m.right(), height = size.height() + m.top() + m.bottom();
    // Where it cannot fit, its top left corner stays on the screen.
    QPoint fitted(std::max(available.left(), std::min(at.x(), available.right() + 1 - width)),
                  std::max(available.top(), std::min(at.y(), available.bottom() + 1 - height)));
    if (fitted != at) w->move(fitted);
}

class TopLevelKeeper : public QObject {
public:
    explicit TopLevelKeeper(QWidget* window) : QObject(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = static_cast<QWidget*>(parent());
        if (watched != w) {
            // The window manager frames a window before it first shows it.
            if (event->type() == QEvent::Expose && !framed_ && w->isVisible() &&
                !FrameMargins(w).isNull()) {
                framed_ = true;
                Fit(w, true);
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            // Dialogs are placed by Qt after this; a window the program
            // placed keeps its place where it fits.
            if (!event->spontaneous()) Fit(w, w->testAttribute(Qt::WA_Moved));
            break;
        case QEvent::ShowToParent:
            if (QWindow* native = w->windowHandle(); native && !watchingNative_) {
                native->installEventFilter(this);
                watchingNative_ = true;
            }
            framed_ = !FrameMargins(w).isNull();
            Fit(w, true);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Once the window manager has put its frame round the window.
            if (!framed_ && w->isVisible() && !FrameMargins(w).isNull()) {
                framed_ = true;
                Fit(w, true);
            }
            break;
        case QEvent::WindowStateChange: {
            Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if (w->isMinimized() && !(old & Qt::WindowMinimized))
                w->setProperty(kMaximizedBeforeMinimize,
                               bool((old | w->windowState()) & Qt::WindowMaximized));
            break;
        }
        default: break;
        }
        return false;
    }

private:
    bool framed_ = false;
    bool watchingNative_ = false;
};

}  // namespace

QSize RoomOnScreen(const QWidget* window) {
    QScreen* screen = ScreenOf(window);
    if (!screen) return {640, 480};
    QRect available = screen->availableGeometry();
    QMargins m = ExpectedFrame(window);
    return QSize(available.width() - m.left() - m.right(),
                 available.height() - m.top() - m.bottom())
        .expandedTo(QSize(1, 1));
}

void ManageTopLevel(QWidget* window) { window->installEventFilter(new TopLevelKeeper(window)); }

void RestoreFromMinimized(QWidget* window) {
    if (window->property(kMaximizedBeforeMinimize).toBool())
        window->showMaximized();
    else
        window->showNormal();
}
