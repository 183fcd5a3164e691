#include "platform/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using Painter = std::function<void(QPainter&)>;

// Every picture is drawn on a 32 x 32 grid and scaled.
void DrawVideocassette(QPainter& p) {
    p.setPen(QPen(QColor(20, 20, 20), 1.2));
    p.setBrush(QColor(45, 45, 50));
    p.drawRoundedRect(QRectF(2.5, 7.5, 27, 17), 2, 2);
    p.setBrush(QColor(235, 230, 210));
    p.drawRect(QRectF(6.5, 9.5, 19, 5));
    p.setBrush(QColor(200, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(7, 10, 18, 1.5));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(120, 120, 125));
    p.drawRect(QRectF(8.5, 16.5, 15, 6));
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QPointF(12, 19.5), 2.2, 2.2);
    p.drawEllipse(QPointF(20, 19.5), 2.2, 2.2);
    p.setBrush(QColor(60, 40, 30));
    p.drawEllipse(QPointF(12, 19.5), 0.9, 0.9);
    p.drawEllipse(QPointF(20, 19.5), 0.9, 0.9);
}

std::map<std::string, Painter>& Pictures() {
    static std::map<std::string, Painter> pictures = {
        {"Videocassette", DrawVideocassette},
    };
    return pictures;
}

}  // namespace

QPixmap IconPixmap(const char* name, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    auto it = Pictures().find(name ? name : "");
    if (it == Pictures().end()) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    it->second(p);
    return pixmap;
}

QIcon LoadIconResource(const char* name) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(IconPixmap(name, size));
    return icon;
}

QCursor LoadCursorShape(const char* name) {
    if (name && std::strcmp(name, "HelpCursor") == 0) return QCursor(Qt::WhatsThisCursor);
    if (name && std::strcmp(name, "Hand") == 0) return QCursor(Qt::ArrowCursor);
    return QCursor(Qt::ArrowCursor);
}
