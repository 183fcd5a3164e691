/*
 * Paints the program's pictures in code at fixed pixel positions, so moving one part means
 * recalculating its neighbours. BitmapResource picks the painter by name and draws afresh at each
 * call; LoadBitmap in dc.cpp keeps the result.
 */
#include "platform/bitmaps.h"

#include <QFont>
#include <QPainter>
#include <cstring>

#include "platform/icons.h"

namespace {

// The program's name between the sprocket rows of a strip of film.
QPixmap Title() {
    QPixmap pixmap(256, 64);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.fillRect(0, 0, 256, 12, Qt::black);
    p.fillRect(0, 52, 256, 12, Qt::black);
    // Sixteen holes, from x = 6 to x = 246; the last ends before the right edge at 256.
    for (int x = 6; x < 256; x += 16) {
        p.fillRect(x, 3, 8, 6, Qt::white);
        p.fillRect(x, 55, 8, 6, Qt::white);
    }
    QFont font("DejaVu Serif");
    // A size in pixels keeps the lettering in its 40-pixel band whatever the screen's resolution.
    font.setPixelSize(32);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 12, 256, 40), Qt::AlignCenter, "LUMITAPE");
    return pixmap;
}

// A shelf of cassettes under the program's name.
QPixmap AuthorLogo() {
    QPixmap pixmap(517, 186);
    pixmap.fill(QColor(250, 248, 240));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor spines[] = {QColor(180, 40, 40),  QColor(40, 80, 160),  QColor(40, 130, 70),
                             QColor(200, 150, 30), QColor(110, 60, 140), QColor(30, 30, 30)};
    // Spines are 28 wide at steps of 34, leaving gaps of 6; the last spans 466 to 494, within the
    // shelf's 12 to 505. The colours repeat after six.
    for (int i = 0; i < 14; ++i) {
        QRect spine(24 + i * 34, 96, 28, 72);
        p.fillRect(spine, spines[i % 6]);
        p.fillRect(spine.adjusted(4, 10, -4, -46), QColor(245, 240, 225));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(spine);
    }
    // The shelf's top is where the spines end: 96 + 72 = 168.
    p.fillRect(12, 168, 493, 8, QColor(120, 80, 40));
    p.drawPixmap(24, 14, IconPixmap("Videocassette", 64));
    QFont font("DejaVu Sans");
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 40, 60));
    p.drawText(QRect(100, 14, 400, 64), Qt::AlignLeft | Qt::AlignVCenter, "Lumitape");
    return pixmap;
}

}  // namespace

QPixmap BitmapResource(const char* name) {
    // strcmp must not be given null; its comparison makes the names case-sensitive.
    if (!name) return {};
    if (std::strcmp(name, "Title") == 0) return Title();
    if (std::strcmp(name, "AuthorLogo") == 0) return AuthorLogo();
    return {};
}
