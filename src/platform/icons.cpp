/*
 * Hands out icons and cursors painted at run time. An icon request goes to QPixmapCache first; on
 * a miss the name picks a drawing function from a table, which paints through a scaled painter,
 * and LoadIconResource gathers several such pixmaps into one QIcon. Cursors take a separate path,
 * set pixel by pixel from rows of characters, unscaled and uncached. An unknown name yields a
 * clear pixmap or the plain arrow, not an error. QPixmap and QCursor need a running
 * QGuiApplication, so call these functions only once it exists.
 */
#include "platform/icons.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "platform/icons_draw.h"

namespace {

using Painter = void (*)(QPainter&);

// Every picture is drawn on a 32 x 32 grid and scaled.
const std::map<std::string, Painter>& Pictures() {
    using namespace icon_draw;
    // Program-wide: a cache of the images and cursors loaded once.
    static const std::map<std::string, Painter> pictures = {
        {"Card", DrawCard},
        {"TitleBoard", DrawTitleBoard},
        {"Calendar", DrawCalendar},
        {"Videocassette", DrawVideocassette},
        {"IndexFinger", DrawIndexFinger},
        {"Clock", DrawClock},
        {"Pen", DrawPen},
        {"Man", DrawMan},
        {"Woman", DrawWoman},
        {"Child", DrawChild},
        {"Chair", DrawChair},
        {"Mask1", DrawMask1},
        {"Mask2", DrawMask2},
        {"ThumbUp", DrawThumbUp},
        {"Prohibition", DrawProhibition},
        {"Peacock", DrawPeacock},
        {"Earphone", DrawEarphone},
        {"Film", DrawFilm},
        {"Update", DrawUpdate},
        {"MagnifyingGlass", DrawMagnifyingGlass},
        {"Book", DrawBook},
        {"Conversion", DrawConversion},
        {"UpperLower", DrawUpperLower},
        {"Eye", DrawEye},
        {"Printer", DrawPrinter},
        {"Labels", DrawLabels},
    };
    return pictures;
}

// Cursors are pixel art: '#' outline, '.' fill, anything else transparent.
// A drawn shape at cursor size would only blur.
void PutPixels(QImage& image, int left, int top, std::initializer_list<const char*> rows) {
    int y = top;
    for (const char* row : rows) {
        // Each row stops at its own terminator, so rows may differ in length.
        for (int x = 0; row[x]; ++x) {
            if (row[x] == '#') image.setPixel(left + x, y, qRgb(0, 0, 0));
            if (row[x] == '.') image.setPixel(left + x, y, qRgb(255, 255, 255));
        }
        ++y;
    }
}

QImage CursorImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and PutPixels sets only some of them.
    image.fill(Qt::transparent);
    return image;
}

QCursor HandCursor() {
    QImage image = CursorImage();
    PutPixels(image, 0, 0,
              {"     ##",          "    #..#",         "    #..#",         "    #..#",
               "    #..#",         "    #..###",       "    #..#..###",    "    #..#..#..##",
               "    #..#..#..#.#", " ## #..#..#..#.#", "#..##..........#", "#...#..........#",
               " #.............#", "  #............#", "  #...........#",  "   #..........#",
               "   #.........#",   "    #........#",   "    #........#",   "    ##########"});
    return QCursor(QPixmap::fromImage(image), 5, 0);  // the fingertip
}

QCursor HelpArrowCursor() {
    QImage image = CursorImage();
    PutPixels(image, 0, 0,
              {"#",           "##",           "#.#",        "#..#",       "#...#",
               "#....#",      "#.....#",      "#......#",   "#.......#",  "#........#",
               "#.........#", "#......#####", "#...#..#",   "#..##..#",   "#.# #..#",
               "##   #..#",   "#    #..#",    "      #..#", "      #..#", "       ##"});
    // The question mark is black with a white rim so it shows on any colour.
    PutPixels(image, 12, 0,
              {"  .....", " .#####.", ".##...##.", ".##. .##.", " ..  .##.", "    .##.", "   .##.",
               "   .##.", "   ....", "   .##.", "   .##.", "   ...."});
    return QCursor(QPixmap::fromImage(image), 0, 0);
}

QPixmap DrawnPixmap(const char* name, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    // Building the std::string key from a null pointer would be undefined.
    auto it = Pictures().find(name ? name : "");
    if (it == Pictures().end()) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing code reads this scale back to choose its level of detail: 16 px gives 0.5
    // (pixel-set forms), 24 px gives 0.75 (fewer details), 32 px gives 1.
    p.scale(size / 32.0, size / 32.0);
    it->second(p);
    return pixmap;
}

}  // namespace

QPixmap IconPixmap(const char* name, int size) {
    // Every box with an icon asks for it again: it is drawn once and kept
    // (Qt's cache shares the pixels and lets them go when the program ends).
    const QString key = QStringLiteral("lumitape-icon:%1:%2").arg(name ? name : "").arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = DrawnPixmap(name, size);
    // The cache may drop or refuse an entry; that costs only a redraw, as the local pixmap is what
    // gets returned.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap LegibleOn(const QPixmap& icon, const QColor& background) {
    if (icon.isNull() || background.lightnessF() >= 0.5) return icon;
    const qreal ratio = icon.devicePixelRatio();
    // At ratio 1, a 16 px icon gets a ring of 1, 24 px gets 1.5 rounded to 2, and 64 px gets 4.
    const int ring = std::max(1, qRound(icon.width() / (16.0 * ratio)));
    QImage shape = icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage edge(shape.size(), QImage::Format_ARGB32_Premultiplied);
    edge.fill(Qt::transparent);
    {
        // The block ends this painter before the next one opens on the same image, which takes
        // only one at a time.
        QPainter p(&edge);
        // Stamping the icon at every offset grows its silhouette: a ring of 1 makes 9 copies,
        // reaching one pixel further each way, cut off at the image's border.
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) p.drawImage(dx, dy, shape);
        // SourceIn keeps the alpha already there and replaces the colour, so the fill turns the
        // whole silhouette pale.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(edge.rect(), QColor(236, 236, 230));
    }
    QPainter p(&edge);
    // The icon goes back on top, leaving the pale colour visible only around and through it.
    p.drawImage(0, 0, shape);
    p.end();
    QPixmap ringed = QPixmap::fromImage(edge);
    ringed.setDevicePixelRatio(ratio);
    return ringed;
}

QIcon LoadIconResource(const char* name) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(IconPixmap(name, size));
    return icon;
}

QCursor LoadCursorShape(const char* name) {
    // The null test must come before strcmp; a null name falls through to the arrow.
    if (name && std::strcmp(name, "HelpCursor") == 0) return HelpArrowCursor();
    if (name && std::strcmp(name, "Hand") == 0) return HandCursor();
    return QCursor(Qt::ArrowCursor);
}
