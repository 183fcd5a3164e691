/*
 * Builds a small TrueType font in memory from chosen glyphs of a QRawFont. Each glyph's outline is
 * turned into quadratic contours and encoded as a record, while its offset, advance and left edge
 * go into the loca and hmtx tables. The extremes gathered on the way fill the header tables, so
 * these are written after the glyph loop. Last come the table directory, the padded tables and a
 * checksum over the whole, which is patched into the finished bytes.
 */
#include "platform/truetype.h"

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform_internal {

namespace {

// TrueType stores numbers with the high byte first. Only the low 16 bits are kept, so a negative
// value comes out in two's complement: -2 gives FF FE.
void Put16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<int>(v >> 16));
    Put16(out, static_cast<int>(v & 0xFFFF));
}

// Sums the table as big-endian 32-bit words, wrapping on overflow. A short last word counts as if
// filled with zero bytes, which matches the padding written after each table, so the sum is the
// same with or without it.
std::uint32_t Checksum(const std::string& table) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) |
                   (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// An outline point in font units; `on` is false for the control point of a quadratic curve, which
// the outline bends towards but need not touch.
struct Point {
    int x;
    int y;
    bool on;
};

// Starts inside out, with the minimum above the maximum, so the first Add sets all four sides and
// Empty holds until then.
struct Bounds {
    int xMin = std::numeric_limits<int>::max();
    int yMin = std::numeric_limits<int>::max();
    int xMax = std::numeric_limits<int>::min();
    int yMax = std::numeric_limits<int>::min();
    void Add(int x, int y) {
        xMin = std::min(xMin, x);
        yMin = std::min(yMin, y);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    }
    bool Empty() const { return xMin > xMax; }
};

// The contours of a glyph's path, y up as TrueType has it. A cubic curve is
// cut in four and each piece drawn as the quadratic that meets it at its
// ends and in its middle, well within a font unit at glyph sizes.
std::vector<std::vector<Point>> Contours(const QPainterPath& path) {
    std::vector<std::vector<Point>> contours;
    // Qt's y grows downwards, so it is negated here; coordinates are rounded to whole font units.
    auto at = [](QPointF p) { return Point{qRound(p.x()), qRound(-p.y()), true}; };
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            contours.emplace_back();
            current = e;
            contours.back().push_back(at(current));
        } else if (e.isLineTo()) {
            if (contours.empty()) contours.emplace_back();
            current = e;
            contours.back().push_back(at(current));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            if (contours.empty()) contours.emplace_back();
            const QPointF p0 = current, p1 = e, p2 = path.elementAt(i + 1),
                          p3 = path.elementAt(i + 2);
            constexpr int kPieces = 4;
            auto cubic = [&](double t) {
                const double u = 1 - t;
                return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            };
            for (int k = 0; k < kPieces; ++k) {
                const double t0 = double(k) / kPieces, t1 = double(k + 1) / kPieces;
                // In one coordinate, with ends 0 and 10 and middle 7, the control point is 2 * 7 -
                // 5 = 9, and the quadratic's own middle is (0 + 2 * 9 + 10) / 4 = 7 again.
                const QPointF a = cubic(t0), b = cubic(t1), m = cubic((t0 + t1) / 2);
                // The quadratic through a, m and b has its control point here.
                const QPointF control = 2 * m - (a + b) / 2;
                Point c = at(control);
                c.on = false;
                contours.back().push_back(c);
                contours.back().push_back(at(b));
            }
            current = p3;
            // A cubic takes three path elements: two control points and the end. The loop's own
            // step passes the first, this the other two.
            i += 2;
        }
    }
    for (auto& contour : contours) {
        // A closed contour ends where it began: TrueType closes it itself.
        while (contour.size() > 1 && contour.back().on && contour.back().x == contour.front().x &&
               contour.back().y == contour.front().y)
            contour.pop_back();
    }
    // What has shrunk to a single point encloses nothing, such as a move with no line after it.
    // This must follow the trimming above, which can leave one point.
    std::erase_if(contours, [](const auto& c) { return c.size() < 2; });
    return contours;
}

// One simple glyph's record; `bounds` grows by its points.
std::string GlyphRecord(const std::vector<std::vector<Point>>& contours, Bounds& glyphBounds,
                        std::size_t& points) {
    Bounds b;
    points = 0;
    for (const auto& c : contours)
        for (const Point& p : c) {
            b.Add(p.x, p.y);
            ++points;
        }
    std::string out;
    // A glyph without outline, such as a space, has a record of no bytes, and the caller's bounds
    // stay empty.
    if (contours.empty()) return out;
    Put16(out, static_cast<int>(contours.size()));
    Put16(out, b.xMin);
    Put16(out, b.yMin);
    Put16(out, b.xMax);
    Put16(out, b.yMax);
    // The format wants the index of each contour's last point, counted through the whole glyph:
    // contours of 4 and 3 points give 3 and 6.
    int last = -1;
    for (const auto& c : contours) {
        last += static_cast<int>(c.size());
        Put16(out, last);
    }
    Put16(out, 0);  // no instructions
    // One flag byte for each point, holding just the on-curve bit. With the bits for short or
    // repeated coordinates clear, a reader expects every coordinate below as a full 16-bit
    // difference.
    for (const auto& c : contours)
        for (const Point& p : c) out += static_cast<char>(p.on ? 1 : 0);
    // Coordinates are differences from the point before, carried on across contours; all x come
    // first, then all y. Points at x 100, 150, 120 are stored as 100, 50, -30.
    int x = 0, y = 0;
    for (const auto& c : contours)
        for (const Point& p : c) {
            Put16(out, p.x - x);
            x = p.x;
        }
    for (const auto& c : contours)
        for (const Point& p : c) {
            Put16(out, p.y - y);
            y = p.y;
        }
    while (out.size() % 4) out += '\0';
    glyphBounds.Add(b.xMin, b.yMin);
    glyphBounds.Add(b.xMax, b.yMax);
    return out;
}

}  // namespace

// Returns the font file's bytes, or an empty string for an invalid font or an empty list. Glyphs
// are renumbered by their place in `glyphs`: the glyph at index 3 there is glyph 3 of the new
// font, whatever its number in the source.
std::string TrueTypeSubset(const QRawFont& source, const std::vector<quint32>& glyphs) {
    if (!source.isValid() || glyphs.empty()) return {};
    const int unitsPerEm = std::max(16, qRound(source.unitsPerEm()));
    QRawFont font = source;
    // At this size one pixel is one font unit, so outlines, advances and the ascent and descent
    // below can be written without scaling.
    font.setPixelSize(unitsPerEm);
    const int glyphCount = static_cast<int>(glyphs.size());

    std::string glyf, loca, hmtx;
    Bounds fontBounds;
    std::size_t maxPoints = 0, maxContours = 0;
    int advanceMax = 0;
    const QList<quint32> all(glyphs.begin(), glyphs.end());
    const QList<QPointF> advances = font.advancesForGlyphIndexes(all);
    for (int g = 0; g < glyphCount; ++g) {
        // A glyph's length is the gap between its offset and the next, so loca needs one entry
        // more than there are glyphs; the one after the loop closes the last. Two equal offsets
        // mark a glyph without outline.
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        const std::vector<std::vector<Point>> contours = Contours(font.pathForGlyph(all[g]));
        std::size_t points = 0;
        Bounds b;
        glyf += GlyphRecord(contours, b, points);
        if (!b.Empty()) {
            fontBounds.Add(b.xMin, b.yMin);
            fontBounds.Add(b.xMax, b.yMax);
        }
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, contours.size());
        const int advance = qRound(advances.value(g).x());
        advanceMax = std::max(advanceMax, advance);
        Put16(hmtx, advance);
        Put16(hmtx, b.Empty() ? 0 : b.xMin);
    }
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));
    // When no glyph has an outline, the box becomes a point at the origin instead of the starting
    // limits, which do not fit 16 bits.
    if (fontBounds.Empty()) fontBounds.Add(0, 0);

    std::string head;
    Put32(head, 0x00010000);
    Put32(head, 0x00010000);
    Put32(head, 0);  // the whole font's checksum adjustment, set below
    Put32(head, 0x5F0F3CF5);
    Put16(head, 0x000B);
    Put16(head, unitsPerEm);
    for (int i = 0; i < 4; ++i) Put32(head, 0);  // created, modified
    Put16(head, fontBounds.xMin);
    Put16(head, fontBounds.yMin);
    Put16(head, fontBounds.xMax);
    Put16(head, fontBounds.yMax);
    Put16(head, 0);  // style
    Put16(head, 8);  // smallest readable size
    Put16(head, 2);
    Put16(head, 1);  // long offsets in loca
    Put16(head, 0);

    std::string hhea;
    Put32(hhea, 0x00010000);
    Put16(hhea, qRound(font.ascent()));
    Put16(hhea, -qRound(font.descent()));
    Put16(hhea, qRound(font.leading()));
    Put16(hhea, advanceMax);
    Put16(hhea, fontBounds.xMin);
    Put16(hhea, 0);
    Put16(hhea, fontBounds.xMax);
    Put16(hhea, 1);
    Put16(hhea, 0);
    Put16(hhea, 0);
    for (int i = 0; i < 5; ++i) Put16(hhea, 0);
    // The number of advance and bearing pairs in hmtx; the loop above wrote one for each glyph.
    Put16(hhea, glyphCount);

    std::string maxp;
    Put32(maxp, 0x00010000);
    Put16(maxp, glyphCount);
    Put16(maxp, static_cast<int>(maxPoints));
    Put16(maxp, static_cast<int>(maxContours));
    Put16(maxp, 0);
    Put16(maxp, 0);
    Put16(maxp, 2);
    for (int i = 0; i < 8; ++i) Put16(maxp, 0);

    std::string post;
    Put32(post, 0x00030000);
    Put32(post, 0);
    Put16(post, -qRound(unitsPerEm * 0.1));
    Put16(post, qRound(unitsPerEm * 0.05));
    Put32(post, 1);  // fixed pitch
    for (int i = 0; i < 4; ++i) Put32(post, 0);

    // Tables in the order of their tags.
    const std::array<std::pair<const char*, std::string*>, 7> tables{{{"glyf", &glyf},
                                                                      {"head", &head},
                                                                      {"hhea", &hhea},
                                                                      {"hmtx", &hmtx},
                                                                      {"loca", &loca},
                                                                      {"maxp", &maxp},
                                                                      {"post", &post}}};
    std::string out;
    Put32(out, 0x00010000);
    Put16(out, static_cast<int>(tables.size()));
    Put16(out, 64);  // search range for 7 tables: 16 * 4
    Put16(out, 2);
    Put16(out, static_cast<int>(tables.size()) * 16 - 64);
    // The first table follows the 12-byte header and the 16-byte directory entries: with 7 tables,
    // at 12 + 112 = 124.
    std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
    for (const auto& [tag, table] : tables) {
        out.append(tag, 4);
        Put32(out, Checksum(*table));
        Put32(out, offset);
        Put32(out, static_cast<std::uint32_t>(table->size()));
        // The directory holds the true length, but the next offset is rounded up to a multiple of
        // 4: a table of 10 bytes takes 12. This must agree with the padding written in the loop
        // below.
        offset += static_cast<std::uint32_t>((table->size() + 3) / 4 * 4);
    }
    std::size_t headAt = 0;
    for (const auto& [tag, table] : tables) {
        if (table == &head) headAt = out.size();
        out += *table;
        while (out.size() % 4) out += '\0';
    }
    // Taken while the field in head is still zero, over directory and tables together. Written
    // big-endian 8 bytes into head, it brings the sum of the whole file to 0xB1B0AFBA, as the
    // format requires. The head entry in the directory keeps the checksum made with the field at
    // zero.
    const std::uint32_t adjustment = 0xB1B0AFBAu - Checksum(out);
    for (int i = 0; i < 4; ++i)
        out[headAt + 8 + static_cast<std::size_t>(i)] =
            static_cast<char>((adjustment >> (24 - 8 * i)) & 0xFF);
    return out;
}

}  // namespace platform_internal
