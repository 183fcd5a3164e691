// Renders the program's Videocassette icon as the PNG files of the desktop's
// icon theme, and the icon of its catalog files, a page with the cassette
// on it: mkicons FOLDER NAME TYPEICON writes FOLDER/SIZExSIZE/apps/NAME.png
// and FOLDER/SIZExSIZE/mimetypes/TYPEICON.png for every theme size.

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cstdio>

#include "platform/icons.h"

namespace {

QPixmap CatalogFileIcon(int size) {
    QPixmap icon(size, size);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    const qreal left = 2 * s, right = 14 * s, top = 0.5 * s, bottom = size - 0.5 * s;
    const qreal fold = 4 * s;
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    // A dark edge on a pale page reads on light and dark panels alike.
    QPen edge(QColor(36, 36, 44), std::max(1.0, s * 0.75));
    edge.setJoinStyle(Qt::MiterJoin);
    p.setPen(edge);
    p.setBrush(QColor(252, 251, 244));
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    p.setBrush(QColor(210, 210, 216));
    p.drawPath(corner);
    const int cassette = size * 5 / 8;
    p.drawPixmap((size - cassette) / 2, size - cassette - static_cast<int>(2 * s),
                 IconPixmap("Videocassette", cassette));
    return icon;
}

bool Save(const QPixmap& pixmap, const QString& dir, const QString& name) {
    const QString file = QString("%1/%2.png").arg(dir, name);
    if (QDir().mkpath(dir) && pixmap.save(file, "PNG")) return true;
    std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkicons FOLDER NAME TYPEICON\n");
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString typeIcon = QString::fromLocal8Bit(argv[3]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/%2x%2/").arg(folder).arg(size);
        if (!Save(IconPixmap("Videocassette", size), dir + "apps", name) ||
            !Save(CatalogFileIcon(size), dir + "mimetypes", typeIcon))
            return 1;
    }
    return 0;
}
