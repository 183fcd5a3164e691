// Renders the program's Videocassette icon as the PNG files of the desktop's
// icon theme: mkicons FOLDER writes FOLDER/SIZExSIZE/apps/NAME.png for
// every theme size.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "platform/icons.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkicons FOLDER NAME\n");
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QString("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !IconPixmap("Videocassette", size).save(file, "PNG")) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
