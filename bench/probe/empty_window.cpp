// An empty Qt Widgets window: leaves once it has first been painted.

#include <QApplication>
#include <QWidget>

#include "firstpaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(860, 640);
    auto isWindow = [&window](QObject* o) { return o == &window; };
    FirstPaint<decltype(isWindow)> probe(isWindow);
    app.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
