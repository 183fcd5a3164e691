// An empty Qt Widgets window: leaves once it is first on the screen as
// painted.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "firstpaint.h"

namespace {

class Probe : public QObject {
public:
    explicit Probe(QWidget* window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (shown_.Note(watched, event, [this](QWidget* w) { return w == window_; }))
            QTimer::singleShot(0, [this] {
                // All of it the window's own background.
                bool written = firstpaint::Mark("painted", window_, 1, 0.9);
                _exit(written ? 0 : 2);
            });
        return false;
    }

private:
    QWidget* window_;
    firstpaint::FirstOnScreen shown_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(860, 640);
    Probe probe(&window);
    app.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
