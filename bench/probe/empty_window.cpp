// An empty Qt Widgets window: leaves once its first paint is on the screen.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "firstpaint.h"

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == window_ && !seen_) {
            seen_ = true;
            // Once this paint has been handled and sent to the screen.
            QTimer::singleShot(0, [this] {
                // All of it the window's own background.
                bool written = firstpaint::Mark("painted", window_, 1, 0.9);
                _exit(written ? 0 : 2);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(860, 640);
    FirstPaint probe(&window);
    app.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
