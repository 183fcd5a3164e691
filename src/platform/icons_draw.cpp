#include "platform/icons_draw.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <utility>

namespace icon_draw {
namespace {

// One small palette for all pictures; the dark outline keeps them readable
// on a light grey dialog.
const QColor kInk(36, 36, 44);
const QColor kPaper(252, 251, 244);
const QColor kDark(62, 62, 72);
const QColor kGrey(150, 152, 162);
const QColor kRed(212, 50, 40);
const QColor kBlue(50, 102, 190);
const QColor kSky(128, 176, 232);
const QColor kGold(244, 188, 46);
const QColor kGreen(54, 152, 80);
const QColor kSkin(246, 202, 158);
const QColor kHair(120, 72, 36);
const QColor kWood(176, 112, 56);
const QColor kPurple(132, 72, 176);
const QColor kOrange(242, 128, 36);

// Device pixels per grid unit (the painter only scales).
double Scale(const QPainter& p) { return p.transform().m11(); }

// Outlines stay one device pixel up to 32 px and grow with larger icons.
int PenPixels(const QPainter& p) { return std::max(1, int(std::lround(Scale(p)))); }
double PenWidth(const QPainter& p) { return PenPixels(p) / Scale(p); }

// 16 and 24 px icons leave out details that would only blur; faces at
// 16 px are set pixel by pixel.
bool Small(const QPainter& p) { return Scale(p) < 0.9; }
bool Tiny(const QPainter& p) { return Scale(p) < 0.6; }

// A pen's centre line goes through pixel centres (odd widths) or pixel
// edges (even widths); the edge of a plain fill goes on a pixel edge.
double SnapLine(const QPainter& p, double v) {
    const double s = Scale(p), h = PenPixels(p) % 2 ? 0.5 : 0.0;
    return (std::round(v * s - h) + h) / s;
}
double SnapEdge(const QPainter& p, double v) { return std::round(v * Scale(p)) / Scale(p); }

// Snaps the end points of a path; a curve's control points move with the end
// they belong to, so the tangents stay as drawn.
QPainterPath Snapped(const QPainter& p, QPainterPath path, bool line) {
    auto snap = [&](QPointF q) {
        return line ? QPointF(SnapLine(p, q.x()), SnapLine(p, q.y()))
                    : QPointF(SnapEdge(p, q.x()), SnapEdge(p, q.y()));
    };
    QPointF shift;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            const QPointF c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            const QPointF to = snap(end), moved = to - end;
            path.setElementPositionAt(i, e.x + shift.x(), e.y + shift.y());
            path.setElementPositionAt(i + 1, c2.x() + moved.x(), c2.y() + moved.y());
            path.setElementPositionAt(i + 2, to.x(), to.y());
            shift = moved;
            i += 2;
        } else {
            const QPointF to = snap(QPointF(e));
            shift = to - QPointF(e);
            path.setElementPositionAt(i, to.x(), to.y());
        }
    }
    return path;
}

QPen Outline(const QPainter& p, const QColor& color = kInk) {
    QPen pen(color, PenWidth(p));
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Fills and outlines a path as given (for slanted shapes).
void Paint(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& ink = kInk) {
    p.setPen(Outline(p, ink));
    p.setBrush(fill);
    p.drawPath(path);
}

// Fills and outlines a path whose coordinates are outline centre lines.
void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& ink = kInk) {
    Paint(p, Snapped(p, path, true), fill, ink);
}

// Fills a path whose coordinates are the edges of the filled area.
void Fill(QPainter& p, const QPainterPath& path, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(Snapped(p, path, false));
}

// A small square or bar repeated in a row (days, sprocket holes): its
// corner snaps and its size rounds, so that every copy looks the same.
void Dot(QPainter& p, double x, double y, double w, double h, const QColor& fill) {
    const double s = Scale(p);
    const double dw = std::max(1.0, std::round(w * s)) / s,
                 dh = std::max(1.0, std::round(h * s)) / s;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(QRectF(SnapEdge(p, x), SnapEdge(p, y), dw, dh));
}

// A run of pixels x0..x1 in row y of a 16 px icon.
void Pixels(QPainter& p, int x0, int x1, int y, const QColor& color = kInk) {
    Dot(p, 2 * x0, 2 * y, 2 * (x1 - x0 + 1), 2, color);
}

// One outline around several overlapping parts.
QPainterPath Union(const QPainter& p, std::initializer_list<QPainterPath> parts) {
    QPainterPath all;
    for (const QPainterPath& part : parts) all = all.united(Snapped(p, part, true));
    return all.simplified();
}

QPainterPath Box(double x0, double y0, double x1, double y1, double radius = 0) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), radius, radius);
    else
        path.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return path;
}

QPainterPath Circle(double cx, double cy, double r) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Thin rules of one device pixel: x0, x1 are the ends, y the centre line.
void HLine(QPainter& p, double x0, double x1, double y, const QColor& color = kInk) {
    QPen pen(color, PenWidth(p), Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const double cy = SnapLine(p, y);
    p.drawLine(QPointF(SnapEdge(p, x0), cy), QPointF(SnapEdge(p, x1), cy));
}
void VLine(QPainter& p, double x, double y0, double y1, const QColor& color = kInk) {
    QPen pen(color, PenWidth(p), Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const double cx = SnapLine(p, x);
    p.drawLine(QPointF(cx, SnapEdge(p, y0)), QPointF(cx, SnapEdge(p, y1)));
}

// A thick stroke with an outline of its own: a band, a limb, a leg.
// Small icons have no room for its outline and take a darker stroke.
void Stroke(QPainter& p, const QPainterPath& path, double width, const QColor& color) {
    p.setBrush(Qt::NoBrush);
    if (Small(p)) {
        p.setPen(
            QPen(color.darker(115), std::max(width, PenWidth(p)), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        return;
    }
    p.setPen(QPen(kInk, width + 2 * PenWidth(p), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath Segment(QPointF a, QPointF b) {
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

// Mirror image across the picture's vertical middle (x = 16.5 keeps the
// pixel centres of a 32 px icon).
QPainterPath Mirrored(const QPainterPath& path) { return QTransform(-1, 0, 0, 1, 33, 0).map(path); }

// A bar of clapper stripes: paper with dark bands, drawn in the bar's own
// coordinates and placed by `place`. Small icons get upright bands, which
// stay sharp where slanted ones turn into a grey check.
void StripedBar(QPainter& p, const QRectF& bar, const QTransform& place) {
    const bool small = Small(p);
    const double band = small ? 4 : 3.5, h = bar.height(), slant = small ? 0 : h;
    QPainterPath outline;
    outline.addRect(bar);
    outline = place.isIdentity() ? Snapped(p, outline, true) : place.map(outline);
    Paint(p, outline, kPaper);
    p.save();
    p.setClipPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (double x = bar.left() - slant + 2; x < bar.right(); x += 2 * band) {
        QPainterPath stripe = Polygon({{x, bar.bottom()},
                                       {x + slant, bar.top()},
                                       {x + slant + band, bar.top()},
                                       {x + band, bar.bottom()}});
        p.drawPath(place.isIdentity() ? Snapped(p, stripe, false) : place.map(stripe));
    }
    p.restore();
    p.setPen(Outline(p));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// A 16 px picture set pixel by pixel from rows of letters, each letter
// standing for a colour; a space leaves the pixel clear.
void PixelArt(QPainter& p, int top, std::initializer_list<const char*> rows,
              std::initializer_list<std::pair<char, QColor>> colors) {
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            for (const auto& [letter, color] : colors)
                if (row[x] == letter) Pixels(p, x, x, y, color);
        ++y;
    }
}

}  // namespace

void DrawCard(QPainter& p) {
    Shape(p, Box(2.5, 6.5, 29.5, 25.5), kPaper);
    HLine(p, 4, 28, 10.5, kRed);  // the heading rule of a ruled index card
    const bool small = Small(p);
    for (double y : {14.5, 18.5, 22.5})
        if (!small || y < 20) HLine(p, 5, 27, y, kSky);
}

void DrawTitleBoard(QPainter& p) {
    if (Tiny(p)) {
        // Set by pixel, column by column: this small, slanted stripes and a
        // lifted arm need steps, not smoothing.
        auto column = [&](int x, int top, bool lean) {
            const bool end = x == 2 || x == 13;
            Pixels(p, x, x, top);
            for (int row = 1; row <= 2; ++row) {
                // The arm's stripes go with its steps.
                const bool dark = lean ? (x - 2) % 4 >= 2 : ((x - 3 - (row == 2)) % 4 + 4) % 4 < 2;
                Pixels(p, x, x, top + row, end || dark ? kInk : kPaper);
            }
            Pixels(p, x, x, top + 3);
        };
        for (int x = 2; x <= 13; ++x) {
            column(x, 2 + (13 - x) / 4, true);
            column(x, 8, false);
            Pixels(p, x, x, 12, x == 2 || x == 13 ? kInk : kDark);
            Pixels(p, x, x, 13, x == 2 || x == 13 ? kInk : kDark);
            Pixels(p, x, x, 14);
        }
        Pixels(p, 4, 11, 12, kPaper);
        return;
    }
    Shape(p, Box(3.5, 13.5, 28.5, 28.5), kDark);
    StripedBar(p, QRectF(QPointF(3.5, 13.5), QPointF(28.5, 18.5)), QTransform());
    // The clapper arm, lifted about its hinge.
    QTransform lift;
    lift.translate(3.5, 12.5);
    lift.rotate(Small(p) ? -12 : -16);
    lift.translate(-3.5, -12.5);
    StripedBar(p, QRectF(QPointF(3.5, 8.5), QPointF(28.5, 12.5)), lift);
    HLine(p, 7, 25, 22.5, kPaper);
    if (!Small(p)) HLine(p, 7, 20, 25.5, kPaper);
}

void DrawCalendar(QPainter& p) {
    Shape(p, Box(3.5, 5.5, 28.5, 28.5), kPaper);
    Shape(p, Box(3.5, 5.5, 28.5, 12.5), kRed);
    for (double x : {9.5, 21.5}) Shape(p, Box(x, 2.5, x + 2, 8.5), kGrey);
    // Days as a grid of squares; one marked.
    const bool small = Small(p);
    const double size = small ? 2 : 3, step = small ? 4 : 5;
    const int columns = small ? 5 : 4;
    const double left = small ? 6 : 7;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < columns; ++col) {
            const double x = left + col * step, y = 15 + row * (small ? 4 : 4.5);
            const bool today = row == 1 && col == 2;
            Dot(p, x, y, size, size, today ? kRed : kGrey);
        }
}

void DrawVideocassette(QPainter& p) {
    Shape(p, Box(1.5, 6.5, 30.5, 25.5, 1.5), kDark);
    Fill(p, Box(5, 9, 27, 14), kPaper);
    Dot(p, 5, 9, 22, 1.5, kRed);
    Shape(p, Box(8.5, 16.5, 23.5, 22.5), kGrey);
    if (Small(p)) {
        Dot(p, 12, 18, 2, 4, kPaper);
        Dot(p, 18, 18, 2, 4, kPaper);
        return;
    }
    for (double x : {12.5, 19.5}) {
        Shape(p, Circle(x, 19.5, 2), kPaper);
        Fill(p, Box(x - 0.5, 19, x + 0.5, 20), kInk);
    }
}

void DrawIndexFinger(QPainter& p) {
    Shape(p, Box(2.5, 12.5, 7.5, 26.5), kBlue);
    Paint(p,
          Union(p, {Box(7.5, 13.5, 17.5, 27.5, 2), Box(12.5, 9.5, 29.5, 14.5, 2.5),
                    Box(13.5, 14.5, 21.5, 19.5, 2.5), Box(13.5, 18.5, 21.5, 23.5, 2.5),
                    Box(13.5, 22.5, 20.5, 27.5, 2.5)}),
          kSkin);
    HLine(p, 15, 21, 18.5);
    HLine(p, 15, 21, 22.5);
    if (!Small(p)) HLine(p, 9, 14, 16.5);  // the thumb over the curled fingers
}

void DrawClock(QPainter& p) {
    Shape(p, Circle(16.5, 16.5, 14), kBlue);
    Shape(p, Circle(16.5, 16.5, 10), kPaper);
    if (!Small(p)) {
        VLine(p, 16.5, 7, 9);
        VLine(p, 16.5, 24, 26);
        HLine(p, 7, 9, 16.5);
        HLine(p, 24, 26, 16.5);
    }
    // Three o'clock: both hands lie on the pixel grid.
    VLine(p, 16.5, 9, 17);
    HLine(p, 16, 23, 16.5);
    Fill(p, Box(15, 15, 18, 18), kRed);
}

void DrawPen(QPainter& p) {
    QTransform slant;
    slant.translate(16, 16);
    slant.rotate(-45);
    slant.translate(-16, -16);
    Paint(p, slant.map(Polygon({{1, 16}, {9.5, 12}, {9.5, 20}})), kGold);
    Paint(p, slant.map(Box(9.5, 12, 13.5, 20)), kDark);
    Paint(p, slant.map(Box(13.5, 12, 30.5, 20, 2)), kBlue);
    if (!Small(p)) {
        Paint(p, slant.map(Box(19.5, 10.5, 28.5, 12.5, 1)), kGrey);
        p.setPen(Outline(p));
        p.drawLine(slant.map(QLineF(2.5, 16, 7, 16)));  // the nib's slit
    }
}

namespace {

// Hair over the top of a head drawn as a circle of radius r.
void Head(QPainter& p, double cx, double cy, double r) {
    Shape(p, Circle(cx, cy, r), kSkin);
    if (Small(p)) {
        // A cap of hair inside the outline, a pixel or two deep.
        p.save();
        p.setClipRect(QRectF(0, 0, 32, SnapEdge(p, cy - r / 3)));
        Shape(p, Circle(cx, cy, r), kHair);
        p.restore();
        return;
    }
    QPainterPath hair;
    hair.moveTo(cx - r, cy);
    hair.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 180, -180);
    hair.closeSubpath();
    Shape(p, hair, kHair);
}

}  // namespace

void DrawMan(QPainter& p) {
    Shape(p, Box(10.5, 19.5, 15.5, 29.5), kDark);
    Shape(p, Box(17.5, 19.5, 22.5, 29.5), kDark);
    Shape(p, Box(8.5, 12.5, 24.5, 22.5, 3), kBlue);
    if (!Small(p)) {
        VLine(p, 11.5, 16, 22);
        VLine(p, 21.5, 16, 22);
    }
    Head(p, 16.5, 6.5, 4);
}

void DrawWoman(QPainter& p) {
    Shape(p, Box(11.5, 23.5, 14.5, 29.5), kSkin);
    Shape(p, Box(18.5, 23.5, 21.5, 29.5), kSkin);
    // At 16 px hair below the chin would read as a beard.
    Shape(p, Box(11.5, 2.5, 21.5, Tiny(p) ? 9.5 : 13.5, 4), kHair);
    Shape(p, Polygon({{12.5, 12.5}, {20.5, 12.5}, {26.5, 25.5}, {6.5, 25.5}}), kRed);
    Shape(p, Circle(16.5, 7.5, 3.5), kSkin);
    if (!Small(p)) Shape(p, Box(12.5, 2.5, 20.5, 6.5, 2), kHair);
}

void DrawChild(QPainter& p) {
    // Arms raised: the silhouette tells a child from the grown-ups.
    Stroke(p, Segment({12, 18}, {7, 12}), 2.5, kGreen);
    Stroke(p, Segment({21, 18}, {26, 12}), 2.5, kGreen);
    Shape(p, Box(12.5, 23.5, 15.5, 29.5), kDark);
    Shape(p, Box(17.5, 23.5, 20.5, 29.5), kDark);
    Shape(p, Box(10.5, 16.5, 22.5, 25.5, 2.5), kGreen);
    Head(p, 16.5, 10.5, 5);
}

void DrawChair(QPainter& p) {
    if (Tiny(p)) {
        // Outlines would fill the frame: posts, arms and legs in plain wood.
        const QColor wood = kWood.darker(125);
        for (int y = 1; y <= 15; ++y) {
            Pixels(p, 3, 3, y, wood);
            Pixels(p, 12, 12, y, wood);
        }
        for (int y = 2; y <= 4; ++y) Pixels(p, 4, 11, y, kRed);
        Pixels(p, 1, 14, 7, wood);
        Pixels(p, 4, 11, 9, kRed);
        Pixels(p, 4, 11, 10, kRed);
        for (int y = 11; y <= 15; ++y) {
            const int d = y <= 13 ? y - 11 : 15 - y;
            Pixels(p, 4 + d, 5 + d, y, wood);
            Pixels(p, 10 - d, 11 - d, y, wood);
        }
        return;
    }
    // The crossed legs under the seat, behind the posts.
    Stroke(p, Segment({9, 23}, {24, 29}), 2, kWood);
    Stroke(p, Segment({24, 23}, {9, 29}), 2, kWood);
    Shape(p, Box(6.5, 2.5, 9.5, 29.5), kWood);
    Shape(p, Box(23.5, 2.5, 26.5, 29.5), kWood);
    Shape(p, Box(4.5, 4.5, 28.5, 11.5), kRed);
    Shape(p, Box(2.5, 14.5, 30.5, 17.5), kWood);
    Shape(p, Box(6.5, 19.5, 26.5, 22.5), kRed);
}

namespace {

QPainterPath MaskFace() {
    QPainterPath face(QPointF(4.5, 6.5));
    face.cubicTo(11, 3, 22, 3, 28.5, 6.5);
    face.lineTo(28.5, 13.5);
    face.cubicTo(28.5, 23, 23, 29.5, 16.5, 29.5);
    face.cubicTo(10, 29.5, 4.5, 23, 4.5, 13.5);
    face.closeSubpath();
    return face;
}

// A crescent of the given width lying along the x axis round the origin,
// arching up by `rise` and `thickness` thick in the middle.
QPainterPath Crescent(double width, double rise, double thickness) {
    const double w = width / 2, c = w / 2;
    QPainterPath path(QPointF(-w, 0));
    path.cubicTo(-c, -rise * 4 / 3, c, -rise * 4 / 3, w, 0);
    path.cubicTo(c, (thickness - rise) * 4 / 3, -c, (thickness - rise) * 4 / 3, -w, 0);
    path.closeSubpath();
    return path;
}

QPainterPath Placed(const QPainterPath& path, double x, double y, double angle, bool flip = false) {
    QTransform t;
    t.translate(x, y);
    t.rotate(angle);
    if (flip) t.scale(1, -1);
    return t.map(path);
}

// Eyes as a mirrored pair, then the mouth.
void Features(QPainter& p, const QPainterPath& eye, const QPainterPath& mouth) {
    for (const QPainterPath& part : {eye, Mirrored(eye), mouth}) Paint(p, part, kInk);
}

}  // namespace

void DrawMask1(QPainter& p) {
    Shape(p, MaskFace(), kGold);
    if (Tiny(p)) {
        for (int x : {5, 11}) {
            Pixels(p, x, x, 6);
            Pixels(p, x - 1, x - 1, 7);
            Pixels(p, x + 1, x + 1, 7);
        }
        Pixels(p, 4, 12, 9);
        Pixels(p, 5, 11, 10);
        Pixels(p, 6, 10, 11);
        return;
    }
    const bool small = Small(p);
    Features(p, Placed(Crescent(small ? 8 : 7, 3, small ? 2.5 : 2), 11.5, 13, 0),
             Placed(Crescent(16, 8, small ? 5 : 4), 16.5, 18.5, 0, true));
}

void DrawMask2(QPainter& p) {
    Shape(p, MaskFace(), kSky);
    if (Tiny(p)) {
        Pixels(p, 5, 6, 6);
        Pixels(p, 3, 4, 7);
        Pixels(p, 10, 11, 6);
        Pixels(p, 12, 13, 7);
        Pixels(p, 6, 10, 9);
        Pixels(p, 5, 11, 10);
        Pixels(p, 4, 5, 11);
        Pixels(p, 11, 12, 11);
        return;
    }
    const bool small = Small(p);
    // Eyes and mouth droop at the outer ends; raised brows over them.
    Features(p, Placed(Crescent(small ? 8 : 7, 2.5, small ? 2.5 : 2), 11, 13.5, -22),
             Placed(Crescent(15, 5.5, small ? 4.5 : 3.5), 16.5, 26, 0));
    if (!small) {
        p.setPen(QPen(kInk, 1.5 * PenWidth(p), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QLineF(8, 9.5, 13.5, 7));
        p.drawLine(QLineF(25, 9.5, 19.5, 7));
    }
}

void DrawThumbUp(QPainter& p) {
    Shape(p, Box(2.5, 15.5, 8.5, 29.5), kBlue);
    Paint(p,
          Union(p, {Box(8.5, 14.5, 20.5, 29.5, 2), Box(10.5, 2.5, 17.5, 17.5, 3.5),
                    Box(15.5, 14.5, 26.5, 18.5, 2), Box(15.5, 18.5, 27.5, 22.5, 2),
                    Box(15.5, 22.5, 26.5, 26.5, 2), Box(15.5, 25.5, 24.5, 29.5, 2)}),
          kSkin);
    HLine(p, 19, 27, 18.5);
    HLine(p, 19, 27, 22.5);
    if (!Small(p)) HLine(p, 19, 26, 26.5);
}

void DrawProhibition(QPainter& p) {
    Shape(p, Circle(16.5, 16.5, 14), kRed, kRed.darker(170));
    Fill(p, Box(7, 14, 26, 20), kPaper);
}

void DrawPeacock(QPainter& p) {
    // A fan of feathers in the colours of the rainbow round a small bird.
    const QColor feathers[] = {kGreen, kBlue, kPurple, kRed, kOrange, kGold};
    const QColor bird(28, 96, 128);
    const QPointF base(16.5, 27);
    for (int i = 0; i < 6; ++i) {
        QPainterPath feather;
        // Longest upwards, as far as the picture's sides allow.
        const double angle = -75 + 30 * i,
                     sine = std::abs(std::sin(angle * std::numbers::pi / 180));
        const double reach = std::min(24.0, 14.5 / sine);
        feather.addEllipse(QPointF(0, -(reach + 2) / 2), 3.2 + reach / 12, (reach - 2) / 2);
        // At 16 px the feathers' own edges would only muddy the colours.
        Paint(p, Placed(feather, base.x(), base.y(), angle), feathers[i],
              Tiny(p) ? feathers[i] : feathers[i].darker(170));
    }
    QPainterPath body(QPointF(16.5, 29.5));
    body.cubicTo(12, 29.5, 12.5, 22, 14.5, 19);
    body.lineTo(14.5, 13);
    body.lineTo(18.5, 13);
    body.lineTo(18.5, 19);
    body.cubicTo(20.5, 22, 21, 29.5, 16.5, 29.5);
    Shape(p, body, bird);
    Shape(p, Circle(16.5, 12.5, 2.5), bird);
}

void DrawEarphone(QPainter& p) {
    QPainterPath band;
    band.arcMoveTo(QRectF(5.5, 4, 22, 22), 180);
    band.arcTo(QRectF(5.5, 4, 22, 22), 180, -180);
    Stroke(p, band, 2.5, kGrey);
    Shape(p, Box(3.5, 14.5, 10.5, 27.5, 2.5), kDark);
    Shape(p, Box(22.5, 14.5, 29.5, 27.5, 2.5), kDark);
    Fill(p, Box(8, 17, 10, 25), kRed);
    Fill(p, Box(23, 17, 25, 25), kRed);
}

void DrawFilm(QPainter& p) {
    Shape(p, Box(1.5, 6.5, 30.5, 25.5), kDark);
    for (double x = 4; x < 29; x += 4) {
        Dot(p, x, 8, 2, 2, kPaper);
        Dot(p, x, 22, 2, 2, kPaper);
    }
    Fill(p, Box(5, 12, 15, 20), kSky);
    Fill(p, Box(17, 12, 27, 20), kSky);
}

namespace {

// A band bent round (cx, cy) from angle `from` by `sweep` degrees (screen
// angles as in QPainterPath::arcTo), ending in an arrowhead: one closed
// shape, so a single outline goes round band and head alike.
QPainterPath CircularArrow(double cx, double cy, double r, double band, double from, double sweep) {
    const QRectF ring(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath arc;
    arc.arcMoveTo(ring, from);
    arc.arcTo(ring, from, sweep);
    QPainterPathStroker stroker;
    stroker.setWidth(band);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath shape = stroker.createStroke(arc);
    // The head sits on the band's end and points along the turn.
    const double end = (from + sweep) * std::numbers::pi / 180, turn = sweep < 0 ? -1 : 1;
    const QPointF out(std::cos(end), -std::sin(end)), ahead(turn * out.y(), -turn * out.x());
    const QPointF base = QPointF(cx, cy) + r * out, tip = base + 1.4 * band * ahead;
    shape = shape.united(Polygon({base + 1.2 * band * out, tip, base - 1.2 * band * out}));
    return shape.simplified();
}

}  // namespace

void DrawUpdate(QPainter& p) {
    // The catalog file with a turned-down corner, and the green turn of
    // an update on it.
    Shape(p, Polygon({{4.5, 1.5}, {20.5, 1.5}, {27.5, 8.5}, {27.5, 30.5}, {4.5, 30.5}}), kPaper);
    Shape(p, Polygon({{20.5, 1.5}, {20.5, 8.5}, {27.5, 8.5}}), kGrey);
    HLine(p, 8, 18, 5.5, kGrey);
    if (!Small(p)) HLine(p, 8, 18, 8.5, kGrey);
    if (Tiny(p)) {
        // Set by pixel: smoothed, the head runs into the ring, and an
        // outline would close up the hole.
        const char* const arrow[] = {
            "    #   ", "    ##  ", "  ##### ", " ###### ", "##  ##  ",
            "##  #   ", "##    ##", "##    ##", " ###### ", "  ####  ",
        };
        for (int row = 0; row < int(std::size(arrow)); ++row)
            for (int x = 0; arrow[row][x]; ++x)
                if (arrow[row][x] == '#') Pixels(p, 4 + x, 4 + x, 4 + row, kGreen.darker(115));
        return;
    }
    // Open at the upper right, the head on top pointing clockwise. Like a
    // stroke, at 24 px it has no room for an outline and is darker instead.
    const QPainterPath arrow = CircularArrow(16, 20.5, 6, 3.5, 30, -300);
    if (Small(p)) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen.darker(115));
        p.drawPath(arrow);
    } else {
        Paint(p, arrow, kGreen);
    }
}

void DrawMagnifyingGlass(QPainter& p) {
    QTransform slant;
    slant.translate(19, 19);
    slant.rotate(45);
    Paint(p, slant.map(Box(-1, -2.5, 13, 2.5, 2)), kDark);
    // The glass shares the rim's snapped centre and sits a whole number of
    // pixels inside it, so the rim stays even at every size.
    const double left = SnapLine(p, 2.5), c = (left + SnapLine(p, 22.5)) / 2;
    const double rim = std::max(1.0, std::round(2.5 * Scale(p))) / Scale(p);
    Shape(p, Circle(c, c, c - left), kDark);
    Shape(p, Circle(c, c, c - left - rim), kSky);
    if (!Small(p)) {
        // A gleam on the glass, where the light comes from.
        QPainterPath gleam;
        gleam.arcMoveTo(QRectF(8, 8, 9, 9), 100);
        gleam.arcTo(QRectF(8, 8, 9, 9), 100, 60);
        p.setPen(QPen(kPaper, 1.5 * PenWidth(p), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(gleam);
    }
}

namespace {

// A rule across a framed box whose outline runs through x0 and x1, a pen's
// width clear of it on both sides at every size.
void RuleInside(QPainter& p, double x0, double x1, double y, const QColor& color) {
    const double clear = 1.5 * PenWidth(p);
    HLine(p, SnapLine(p, x0) + clear, SnapLine(p, x1) - clear, y, color);
}

}  // namespace

void DrawBook(QPainter& p) {
    // Darker than the calendar's red: a bound volume, not a page.
    const QColor cover = kRed.darker(125), spine = kRed.darker(175);
    if (Tiny(p)) {
        // Set by pixel: smoothed, the page block and the spine's bands
        // melt into the boards.
        const char* const book[] = {
            "  ############  ", "  #s#rrrrrrrr#  ", "  #g#rrpppprr#  ", "  #s#rrp##prr#  ",
            "  #s#rrpppprr#  ", "  #s#rrrrrrrr#  ", "  #s#rrrrrrrr#  ", "  #s#rrrrrrrr#  ",
            "  #s#rrrrrrrr#  ", "  #s#rrrrrrrr#  ", "  #s##########  ", "  #g#pppppppr#  ",
            "  #s#rrrrrrrr#  ", "  ############  ",
        };
        for (int row = 0; row < int(std::size(book)); ++row)
            for (int x = 0; book[row][x]; ++x) {
                const char c = book[row][x];
                if (c == ' ') continue;
                const QColor color = c == '#'   ? kInk
                                     : c == 's' ? spine
                                     : c == 'g' ? kGold
                                     : c == 'p' ? kPaper
                                                : cover;
                Pixels(p, x, x, 1 + row, color);
            }
        return;
    }
    // The back board shows under the page block, the spine down the left.
    // The block ends at 25, not 25.5, so that a strip of board still shows
    // at its right at 24 px.
    Shape(p, Box(4.5, 2.5, 27.5, 29.5), cover);
    Shape(p, Box(4.5, 2.5, 8.5, 29.5), spine);
    HLine(p, 8, 27, 23.5);  // the front board's lower edge
    Shape(p, Box(8.5, 23.5, 25, 27.5), kPaper);
    if (!Small(p)) RuleInside(p, 8.5, 25, 25.5, kGrey);  // the leaves
    for (double y : {6.5, 25.5}) HLine(p, 5, 8, y, kGold);
    Shape(p, Box(12.5, 6.5, 23.5, 12.5), kPaper);
    RuleInside(p, 12.5, 23.5, 9.5, kDark);  // the title on its label
}

void DrawConversion(QPainter& p) {
    // An old floppy turned into a fresh catalog file.
    if (Tiny(p)) {
        // Set by pixel: smoothed, the shutter and the arrow's head blur.
        PixelArt(p, 0,
                 {"####### ", "#dgg#g##", "#dgg#gd#", "#dddddd#", "#dppppd#", "#dppppd# #####",
                  "#dppppd# #ppp##", "######## #ppp#g#", "         #ppp###", " bb      #ppppp#",
                  " bb  b   #pgggp#", " bb  bb  #ppppp#", " bbbbbbb #pgggp#", "  bbbbbb #ppppp#",
                  "     bb  #ppppp#", "     b   #######"},
                 {{'#', kInk}, {'d', kDark}, {'g', kGrey}, {'p', kPaper}, {'b', kBlue}});
        return;
    }
    Shape(p, Polygon({{1.5, 1.5}, {13.5, 1.5}, {15.5, 3.5}, {15.5, 15.5}, {1.5, 15.5}}), kDark);
    Shape(p, Box(4.5, 1.5, 11.5, 6.5), kGrey);
    Fill(p, Box(8, 2, 10, 6), kDark);  // the window in the shutter
    Shape(p, Box(4.5, 9.5, 12.5, 15.5), kPaper);
    Shape(p, Polygon({{18.5, 11.5}, {25.5, 11.5}, {30.5, 16.5}, {30.5, 30.5}, {18.5, 30.5}}),
          kPaper);
    Shape(p, Polygon({{25.5, 11.5}, {25.5, 16.5}, {30.5, 16.5}}), kGrey);
    for (double y : {20.5, 23.5, 26.5})
        if (!Small(p) || y < 25) HLine(p, 21, 28, y, kGrey);
    // Square bends stay sharp at every size, where a curved arrow blurs.
    Shape(p,
          Polygon({{2.5, 18.5},
                   {6.5, 18.5},
                   {6.5, 22.5},
                   {10.5, 22.5},
                   {10.5, 19.5},
                   {15.5, 24.5},
                   {10.5, 29.5},
                   {10.5, 26.5},
                   {2.5, 26.5}}),
          kBlue);
}

namespace {

// A bold capital A and a small a, as shapes so that they look the same
// whatever fonts the machine has.
QPainterPath CapitalA() {
    QPainterPath a =
        Polygon({{6.5, 3}, {12.5, 3}, {19, 29}, {14, 29}, {12.8, 24}, {6.2, 24}, {5, 29}, {0, 29}});
    a.addPath(Polygon({{9.5, 9}, {11.7, 19}, {7.3, 19}}));  // the counter
    return a;
}

QPainterPath SmallA() {
    QPainterPath line(QPointF(20.5, 14.5));
    line.cubicTo(21.5, 12, 23, 11.5, 25, 11.5);
    line.cubicTo(27.5, 11.5, 28.5, 13, 28.5, 16);
    line.moveTo(28.5, 19.5);
    line.lineTo(24.5, 19.5);
    line.cubicTo(21, 19.5, 19.5, 21.5, 19.5, 24);
    line.cubicTo(19.5, 26.5, 21, 28, 23.5, 28);
    line.cubicTo(26, 28, 28.5, 26, 28.5, 24);
    QPainterPathStroker stroker;
    stroker.setWidth(3.5);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath a = stroker.createStroke(line);
    a = a.united(Box(26.5, 15, 30.5, 29));  // the stem
    return a.simplified();
}

}  // namespace

void DrawUpperLower(QPainter& p) {
    if (Tiny(p)) {
        // Set by pixel like a screen font: smoothed, the slanted legs go grey.
        PixelArt(p, 2,
                 {"   ##", "  ####", "  ####", " ##  ##", " ##  ##   ####", " ##  ##      ##",
                  "##    ##     ##", "########  #####", "######## ##  ##", "##    ## ##  ##",
                  "##    ## ##  ##", "##    ##  #####"},
                 {{'#', kBlue.darker(130)}});
        return;
    }
    // Like a stroke, at 24 px the letters have no room for an outline.
    for (const QPainterPath& letter : {CapitalA(), SmallA()}) {
        if (Small(p)) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue.darker(130));
            p.drawPath(letter);
        } else {
            Paint(p, letter, kBlue);
        }
    }
}

void DrawEye(QPainter& p) {
    if (Tiny(p)) {
        // Set by pixel: smoothed, the lids, iris and pupil run together.
        PixelArt(p, 3,
                 {"     ######     ", "   ##bbbbbb##   ", "  #pbbbbbbbbp#  ", " #ppbbbkkbbbpp# ",
                  "#pppbbkwkkbbppp#", "#pppbbkkkkbbppp#", " #ppbbbkkbbbpp# ", "  #pbbbbbbbbp#  ",
                  "   ##bbbbbb##   ", "     ######     "},
                 {{'#', kInk}, {'p', kPaper}, {'b', kBlue}, {'k', kInk}, {'w', kPaper}});
        return;
    }
    QPainterPath almond(QPointF(1.5, 16.5));
    almond.cubicTo(8, 6, 25, 6, 31.5, 16.5);
    almond.cubicTo(25, 27, 8, 27, 1.5, 16.5);
    almond.closeSubpath();
    almond = Snapped(p, almond, true);
    Paint(p, almond, kPaper);
    p.save();
    p.setClipPath(almond);
    Shape(p, Circle(16.5, 16.5, 7), kBlue);
    Fill(p, Circle(16.5, 16.5, 3.5), kInk);
    // The light caught on it; at 24 px a round one would blur to grey.
    if (Small(p))
        Dot(p, 14.7, 14.4, 1.4, 1.4, kPaper);
    else
        Fill(p, Circle(15.3, 15.1, 1.3), kPaper);
    p.restore();
    // The lids over the iris: their line again, on top.
    p.setPen(Outline(p));
    p.setBrush(Qt::NoBrush);
    p.drawPath(almond);
}

void DrawPrinter(QPainter& p) {
    // Lighter than the other greys: the body must stand apart from the
    // dark slot and the outline.
    const QColor body = kGrey.lighter(135);
    if (Tiny(p)) {
        // Set by pixel: smoothed, the sheets' edges run into the body.
        PixelArt(
            p, 0,
            {"    ########    ", "    #pppppp#    ", "    #pggggp#    ", " ############## ",
             " #llllllllllll# ", " #lllllllllGGl# ", " #llllllllllll# ", " #llllllllllll# ",
             " #l##########l# ", " #l#pppppppp#l# ", " ###pggggggp### ", "   #pppppppp#   ",
             "  #pggggggggp#  ", "  #pppppppppp#  ", " #dddddddddddd# ", " ############## "},
            {{'#', kInk}, {'p', kPaper}, {'g', kGrey}, {'l', body}, {'d', kDark}, {'G', kGreen}});
        return;
    }
    const bool small = Small(p);
    // The sheet going in at the top, tucked behind the body.
    Shape(p, Box(8.5, 1.5, 24.5, 12.5), kPaper);
    HLine(p, 11, 22, 4.5, kGrey);
    if (!small) HLine(p, 11, 19, 7.5, kGrey);
    Shape(p, Box(2.5, 9.5, 29.5, 23.5, 1.5), body);
    Dot(p, 23, 13, 3, 2, kGreen);                 // the power light
    Shape(p, Box(6.5, 18.5, 25.5, 20.5), kDark);  // the slot the print leaves by
    Shape(p, Box(4.5, 26.5, 27.5, 29.5), kDark);  // the tray
    // The print lying on the tray, wider as it comes towards us.
    Shape(p, Polygon({{8.5, 19.5}, {23.5, 19.5}, {25.5, 27.5}, {6.5, 27.5}}), kPaper);
    HLine(p, 11, 21, 22.5, kGrey);
    if (!small) HLine(p, 10, 19, 25.5, kGrey);
}

void DrawLabels(QPainter& p) {
    // Two cassette labels on their backing sheet, the lower one lifting at
    // a corner: the sky backing shows where it has come off.
    if (Tiny(p)) {
        // Set by pixel: smoothed, the curl and the labels' rounded corners
        // melt into the sheet.
        PixelArt(
            p, 0,
            {" ############## ", " #ssssssssssss# ", " #ss########ss# ", " #s#pppppppp#s# ",
             " #s#pggggggp#s# ", " #s#pppppppp#s# ", " #s#pggggppp#s# ", " #ss########ss# ",
             " #ssssssssssss# ", " #ss########ss# ", " #s#ppppGGGG#s# ", " #s#pggpGGG#ss# ",
             " #s#ppppGG#sss# ", " #s#pggpG#ssss# ", " #ss#####sssss# ", " ############## "},
            {{'#', kInk}, {'s', kSky}, {'p', kPaper}, {'g', kGrey}, {'G', kGrey.lighter(120)}});
        return;
    }
    const bool small = Small(p);
    Shape(p, Box(3.5, 1.5, 28.5, 30.5), kSky);
    Shape(p, Box(6.5, 4.5, 25.5, 14.5, 2), kPaper);
    HLine(p, 9, 23, 8.5, kGrey);
    if (!small) HLine(p, 9, 19, 11.5, kGrey);
    // The lower label with its corner cut away along the line it lifts on.
    const QPainterPath cut = Polygon({{17.5, 28.5}, {26.5, 19.5}, {26.5, 28.5}});
    Paint(p, Snapped(p, Box(6.5, 17.5, 25.5, 27.5, 2), true).subtracted(Snapped(p, cut, true)),
          kPaper);
    HLine(p, 9, 20, 21.5, kGrey);
    if (!small) HLine(p, 9, 15, 24.5, kGrey);
    // The curl, showing the label's grey back.
    Shape(p, Polygon({{25.5, 20.5}, {18.5, 27.5}, {19.5, 22.5}}), kGrey.lighter(120));
}

}  // namespace icon_draw
