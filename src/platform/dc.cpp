#include "platform/dc.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bitmaps.h"
#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/mainwidget.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

QWidget* SurfaceOf(HWND window) {
    if (MainWidget* main = platform_internal::MainOf(window)) return main->Client();
    return IsWindow(window) ? window->widget.data() : nullptr;
}

// Draws the screen text a context still holds back.
void DrawPendingText(HDC dc);

}  // namespace

HDC GetDC(HWND window) {
    QWidget* surface = SurfaceOf(window);
    if (!surface) return nullptr;
    auto* dc = new DeviceContext;
    dc->font = surface->font();
    dc->surface = surface;
    if (auto* label = qobject_cast<QLabel*>(surface)) {
        dc->label = label;
        dc->picture = QPixmap(label->size());
        dc->picture.fill(label->palette().color(QPalette::Window));
        dc->own = std::make_unique<QPainter>(&dc->picture);
        // Text drawn there is in the label's own colour, light or dark.
        dc->own->setPen(label->palette().color(label->foregroundRole()));
        dc->painter = dc->own.get();
        dc->painter->setPen(label->palette().color(QPalette::WindowText));
    }
    return dc;
}

void ReleaseDC(HWND, HDC dc) {
    if (!dc) return;
    DrawPendingText(dc);
    if (dc->label) {
        dc->own.reset();
        dc->label->setPixmap(dc->picture);
    }
    delete dc;
}

struct Bitmap {
    std::string name;
    QPixmap pixmap;
};

namespace {
// Program-wide: the installed implementation of an interface tests replace.
platform_internal::ScreenOutput* g_screenOutput = nullptr;
}  // namespace

platform_internal::ScreenOutput& platform_internal::ScreenOutput::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static ScreenOutput screen;
    return g_screenOutput ? *g_screenOutput : screen;
}

void platform_internal::ScreenOutput::Install(ScreenOutput* output) { g_screenOutput = output; }

HBITMAP LoadBitmap(const char* name) {
    // Program-wide: a cache of the images and cursors loaded once.
    static std::map<std::string, Bitmap> loaded;
    if (!name) return nullptr;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        QPixmap pixmap = BitmapResource(name);
        if (pixmap.isNull()) return nullptr;
        it = loaded.emplace(name, Bitmap{name, pixmap}).first;
    }
    return &it->second;
}

bool GetBitmapSize(HBITMAP bitmap, int& width, int& height) {
    if (!bitmap) return false;
    width = bitmap->pixmap.width();
    height = bitmap->pixmap.height();
    return true;
}

bool BitBlt(HDC dc, int x, int y, HBITMAP bitmap) {
    if (!dc || !dc->painter || !bitmap) return false;
    DrawPendingText(dc);
    platform_internal::ScreenOutput::The().BitmapDrawn(bitmap->name, x, y);
    dc->painter->drawPixmap(x, y, bitmap->pixmap);
    return true;
}

int GetDeviceCaps(HDC dc, int index) {
    if (dc && dc->paged) return platform_internal::PrinterDeviceCaps(dc, index);
    QScreen* screen = dc && dc->surface && dc->surface->screen() ? dc->surface->screen()
                                                                 : QGuiApplication::primaryScreen();
    if (!screen) return 0;
    switch (index) {
    case HORZSIZE: return static_cast<int>(screen->physicalSize().width());
    case VERTSIZE: return static_cast<int>(screen->physicalSize().height());
    case HORZRES: return screen->geometry().width();
    case VERTRES: return screen->geometry().height();
    case LOGPIXELSX: return static_cast<int>(screen->logicalDotsPerInchX());
    case LOGPIXELSY: return static_cast<int>(screen->logicalDotsPerInchY());
    // More colours than a palette holds: the count is given as -1.
    case NUMCOLORS: return screen->depth() > 8 ? -1 : 1 << screen->depth();
    case PLANES: return 1;
    case BITSPIXEL: return screen->depth();
    default: return 0;
    }
}

namespace {

// Glyph runs of a text laid out on one line, placed from its top left
// corner, and the width the text takes.
struct LaidOutText {
    std::vector<QGlyphRun> runs;
    qreal advance = 0;
};

LaidOutText LayOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    LaidOutText out;
    if (!line.isValid()) return out;
    const QList<QGlyphRun> runs = line.glyphRuns();
    out.runs.assign(runs.begin(), runs.end());
    out.advance = line.horizontalAdvance();
    return out;
}

// Glyphs of one font gathered into a run, each at its place.
struct RunBuilder {
    QRawFont font;
    QGlyphRun::GlyphRunFlags flags;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

RunBuilder& RunOf(std::vector<RunBuilder>& runs, const QRawFont& font,
                  QGlyphRun::GlyphRunFlags flags, qsizetype expected) {
    for (RunBuilder& run : runs)
        if (run.font == font && run.flags == flags) return run;
    runs.push_back({font, flags, {}, {}});
    // About a glyph a character: grown glyph by glyph, the lists cost a
    // text laid out for the first time more than its words.
    runs.back().glyphs.reserve(expected);
    runs.back().positions.reserve(expected);
    return runs.back();
}

// Adds `run` to the runs, moved right by `x`; `expected` glyphs in all.
void Append(std::vector<RunBuilder>& runs, const QGlyphRun& run, qreal x, qsizetype expected) {
    RunBuilder& into = RunOf(runs, run.rawFont(), run.flags(), expected);
    into.glyphs += run.glyphIndexes();
    for (QPointF p : run.positions()) into.positions.push_back(QPointF(p.x() + x, p.y()));
}

// Bytes that are laid out alike wherever they stand in a word: no blank,
// no control character, no soft hyphen (shown only where a line breaks).
bool WordByte(unsigned char b) {
    if (b <= 0x20 || b == 0x7F || b == 0xAD) return false;
    // The five bytes without a character.
    return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

// Texts laid out for the screen, by their bytes. Laying out a line costs
// far more than drawing its glyphs, and a view paints the same lines again
// at every scroll and expose, so they are kept. A page never painted
// before still shares most of its words with others: a text is put
// together from its words, each laid out once, where the font lays a word
// out alike beside a blank whatever the word is (no kerning or ligature
// across blanks). Bounded; emptied when the font changes.
class LaidOutTexts {
public:
    struct Entry {
        LaidOutText text;
        int width = -1;  // rounded as the font's metrics round it; -1 until asked
    };

    // Lays out for `font` from now on. Fonts of one surface share their
    // data, which compares first.
    void Use(const QFont& font) {
        if (!ready_ || font != font_) Reset(font);
    }

    // The text laid out already, or null.
    Entry* Find(const QFont& font, std::string_view text) {
        Use(font);
        auto it = texts_.find(text);
        return it == texts_.end() ? nullptr : &it->second;
    }

    // True when the text is put together from words and one of them has
    // not been laid out yet.
    bool LacksWords(std::string_view text) {
        if (!ByWords(text)) return false;
        bool lacks = false;
        ForEachWord(text, [&](std::string_view word) {
            if (!Plain(word) && !words_.contains(word)) lacks = true;
        });
        return lacks;
    }

    // Lays out the words the texts lack in one text, words between blanks,
    // and takes each word's glyphs from it: laying out one long text costs
    // little more than laying out one word. Words it cannot part stay
    // unknown and are laid out alone when needed.
    void LearnWords(const std::vector<std::string_view>& texts) {
        if (!wordsStandAlone_ || spaceGlyph_ == 0) return;
        std::vector<std::string_view> missing;
        std::unordered_map<std::string_view, bool> seen;
        for (std::string_view text : texts)
            ForEachWord(text, [&](std::string_view word) {
                if (!Plain(word) && !words_.contains(word) && seen.emplace(word, true).second)
                    missing.push_back(word);
            });
        if (missing.size() < 2) return;
        if (words_.size() + missing.size() >= kWordLimit) words_.clear();
        std::string joined;
        for (std::string_view word : missing) {
            if (!joined.empty()) joined += ' ';
            joined += word;
        }
        LaidOutText whole = LayOut(FromCp1252(joined), font_);
        if (whole.runs.size() != 1) return;
        const QGlyphRun& run = whole.runs.front();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Where each blank's glyph is; a word that drew a blank's glyph of
        // its own would leave more of them than there are blanks.
        std::vector<qsizetype> blanks;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] == spaceGlyph_) blanks.push_back(i);
        if (blanks.size() != missing.size() - 1) return;
        qsizetype first = 0;
        qreal start = 0;
        for (std::size_t k = 0; k < missing.size(); ++k) {
            qsizetype end = k < blanks.size() ? blanks[k] : glyphs.size();
            qreal stop = k < blanks.size() ? positions[blanks[k]].x() : whole.advance;
            LaidOutText word;
            word.advance = stop - start;
            if (end > first) {
                QList<QPointF> placed;
                placed.reserve(end - first);
                for (qsizetype i = first; i < end; ++i)
                    placed.push_back(QPointF(positions[i].x() - start, positions[i].y()));
                QGlyphRun part = run;
                part.setGlyphIndexes(glyphs.mid(first, end - first));
                part.setPositions(placed);
                word.runs.push_back(std::move(part));
            }
            words_.emplace(std::string(missing[k]), std::move(word));
            first = end + 1;
            start = stop + blank_.advance;
        }
    }

    Entry& Get(const QFont& font, std::string_view text) {
        Use(font);
        if (texts_.size() >= kLimit) texts_.clear();
        auto it = texts_.find(text);
        if (it != texts_.end()) return it->second;
        Entry entry;
        entry.text = ByWords(text) ? Compose(text) : LayOut(FromCp1252(text), font_);
        return texts_.emplace(std::string(text), std::move(entry)).first->second;
    }

private:
    void Reset(const QFont& font) {
        ready_ = true;
        font_ = font;
        texts_.clear();
        words_.clear();
        blank_ = LayOut(QStringLiteral(" "), font_);
        spaceGlyph_ = 0;
        if (blank_.runs.size() == 1 && blank_.runs.front().glyphIndexes().size() == 1)
            spaceGlyph_ = blank_.runs.front().glyphIndexes().front();
        wordsStandAlone_ = WordsStandAlone();
        // A blank that draws nothing is left out of the runs.
        bool drawsNothing = true;
        for (const QGlyphRun& run : blank_.runs)
            for (quint32 glyph : run.glyphIndexes())
                if (!run.rawFont().pathForGlyph(glyph).isEmpty()) drawsNothing = false;
        if (drawsNothing) blank_.runs.clear();
        if (wordsStandAlone_) FindPlainCharacters();
    }

    // Every word character between blanks, laid out as one text, must put
    // each glyph where the characters' own advances put it.
    bool WordsStandAlone() const {
        QString probe;
        int characters = 0;
        for (int b = 0x21; b <= 0xFF; ++b) {
            if (!WordByte(static_cast<unsigned char>(b))) continue;
            char c = static_cast<char>(b);
            probe += QLatin1Char(' ');
            probe += FromCp1252(std::string_view(&c, 1));
            characters += 2;
        }
        probe += QLatin1Char(' ');
        ++characters;
        LaidOutText whole = LayOut(probe, font_);
        if (whole.runs.size() != 1) return false;
        const QGlyphRun& run = whole.runs.front();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.size() != characters) return false;
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        qreal x = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (positions[i].x() != x) return false;
            x += advances[i].x();
        }
        return x == whole.advance;
    }

    bool ByWords(std::string_view text) const {
        if (!wordsStandAlone_) return false;
        for (char c : text)
            if (c != ' ' && !WordByte(static_cast<unsigned char>(c))) return false;
        return true;
    }

    LaidOutText Compose(std::string_view text) {
        std::vector<RunBuilder> runs;
        const auto expected = static_cast<qsizetype>(text.size());
        qreal x = 0;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == ' ') {
                for (const QGlyphRun& run : blank_.runs) Append(runs, run, x, expected);
                x += blank_.advance;
                ++i;
                continue;
            }
            std::size_t end = text.find(' ', i);
            if (end == std::string_view::npos) end = text.size();
            std::string_view word = text.substr(i, end - i);
            if (Plain(word)) {
                RunBuilder& run = RunOf(runs, plainFont_, {}, expected);
                for (char c : word) {
                    auto b = static_cast<unsigned char>(c);
                    run.glyphs.push_back(plainGlyph_[b]);
                    run.positions.push_back(QPointF(x, baseline_));
                    x += plainAdvance_[b];
                }
            } else {
                const LaidOutText& laidOut = Word(word);
                for (const QGlyphRun& run : laidOut.runs) Append(runs, run, x, expected);
                x += laidOut.advance;
            }
            i = end;
        }
        LaidOutText out;
        out.advance = x;
        for (RunBuilder& built : runs) {
            QGlyphRun run;
            run.setRawFont(built.font);
            run.setFlags(built.flags);
            run.setGlyphIndexes(built.glyphs);
            run.setPositions(built.positions);
            out.runs.push_back(std::move(run));
        }
        return out;
    }

    template <typename F>
    static void ForEachWord(std::string_view text, F&& f) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            std::size_t end = text.find(' ', i);
            if (end == std::string_view::npos) end = text.size();
            f(text.substr(i, end - i));
            i = end;
        }
    }

    // Words of digits and the marks around numbers, that the font lays out
    // one glyph a character at the character's own advance, with no
    // shaping at all: most words of a page seen for the first time are
    // numbers.
    bool Plain(std::string_view word) const {
        if (!plainWords_) return false;
        for (char c : word)
            if (!plainGlyph_[static_cast<unsigned char>(c)]) return false;
        return true;
    }

    // Every pair of the characters side by side must lay out as the
    // characters' own glyphs at their own advances.
    void FindPlainCharacters() {
        plainWords_ = false;
        plainGlyph_.fill(0);
        const std::string_view set = "0123456789[]()-/.,:";
        // Each ordered pair once: the words of one or two characters that
        // come first among their turns, in order, make a sequence holding
        // every pair.
        std::string probe;
        for (std::size_t a = 0; a < set.size(); ++a) {
            probe += set[a];
            for (std::size_t b = a + 1; b < set.size(); ++b) {
                probe += set[a];
                probe += set[b];
            }
        }
        probe += set[0];
        LaidOutText whole = LayOut(FromCp1252(probe), font_);
        if (whole.runs.size() != 1) return;
        const QGlyphRun& run = whole.runs.front();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<quint32> own = run.rawFont().glyphIndexesForString(FromCp1252(probe));
        if (glyphs != own || positions.size() != glyphs.size()) return;
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        qreal x = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (positions[i].x() != x || glyphs[i] == 0) return;
            x += advances[i].x();
            auto b = static_cast<unsigned char>(probe[static_cast<std::size_t>(i)]);
            plainGlyph_[b] = glyphs[i];
            plainAdvance_[b] = advances[i].x();
        }
        if (x != whole.advance) return;
        plainFont_ = run.rawFont();
        baseline_ = positions[0].y();
        plainWords_ = true;
    }

    const LaidOutText& Word(std::string_view word) {
        if (words_.size() >= kWordLimit) words_.clear();
        auto it = words_.find(word);
        if (it != words_.end()) return it->second;
        return words_.emplace(std::string(word), LayOut(FromCp1252(word), font_)).first->second;
    }

    static constexpr std::size_t kLimit = 4096;
    static constexpr std::size_t kWordLimit = 16384;
    bool ready_ = false;
    QFont font_;
    bool wordsStandAlone_ = false;
    LaidOutText blank_;
    quint32 spaceGlyph_ = 0;
    bool plainWords_ = false;
    QRawFont plainFont_;
    qreal baseline_ = 0;
    std::array<quint32, 256> plainGlyph_{};
    std::array<qreal, 256> plainAdvance_{};
    std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> texts_;
    std::unordered_map<std::string, LaidOutText, TextHash, std::equal_to<>> words_;
};

LaidOutTexts& TheLaidOutTexts() {
    // Program-wide: a cache of laid-out words, shared by every paint.
    static LaidOutTexts texts;
    return texts;
}

void DrawLaidOut(HDC dc, int x, int y, UINT align, LaidOutTexts::Entry& laidOut) {
    int left = x;
    bool centred = (align & TA_CENTER) == TA_CENTER;
    if (centred || (align & TA_RIGHT)) {
        if (laidOut.width < 0) laidOut.width = qRound(laidOut.text.advance);
        left = centred ? x - laidOut.width / 2 : x - laidOut.width;
    }
    for (const QGlyphRun& run : laidOut.text.runs) dc->painter->drawGlyphRun(QPointF(left, y), run);
}

void DrawPendingText(HDC dc) {
    if (!dc || dc->pendingText.empty()) return;
    LaidOutTexts& texts = TheLaidOutTexts();
    std::vector<std::string_view> waiting;
    waiting.reserve(dc->pendingText.size());
    for (const auto& pending : dc->pendingText) waiting.push_back(pending.text);
    texts.Use(dc->font);
    texts.LearnWords(waiting);
    for (const auto& pending : dc->pendingText)
        if (dc->painter)
            DrawLaidOut(dc, pending.x, pending.y, pending.align, texts.Get(dc->font, pending.text));
    dc->pendingText.clear();
}

}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT& ps) {
    QWidget* surface = SurfaceOf(window);
    ps = {};
    if (!surface) return nullptr;
    auto* dc = new DeviceContext;
    dc->font = surface->font();
    dc->painter = platform_internal::CurrentPainter();
    ps.hdc = dc;
    ps.paint = {0, 0, surface->width(), surface->height()};
    if (dc->painter) {
        QRect clip = dc->painter->clipBoundingRect().toAlignedRect();
        if (!clip.isEmpty())
            ps.paint = {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
    }
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT& ps) {
    DrawPendingText(ps.hdc);
    delete ps.hdc;
}

void PrepareFonts() {
    QFontDatabase::families();
    QFontMetrics(QFont()).height();
}

bool GetTextMetrics(HDC dc, TEXTMETRIC& m) {
    if (!dc) return false;
    QFontMetrics fm = dc->Metrics();
    m.tmHeight = fm.height();
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    m.tmExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
    // A printer's lines are spaced at its pitch, whatever the font's own.
    if (dc->linePitch > 0) m.tmExternalLeading = std::max(0, dc->linePitch - m.tmHeight);
    m.tmAveCharWidth = fm.averageCharWidth();
    m.tmMaxCharWidth = fm.maxWidth();
    m.tmPitchAndFamily = QFontInfo(dc->font).fixedPitch() ? 0u : 1u;
    return true;
}

bool TextOut(HDC dc, int x, int y, std::string_view text) {
    if (!dc || (!dc->painter && !dc->pdfDocument)) return false;
    if (dc->paged) {
        platform_internal::BeginPendingPage(dc);
        platform_internal::RecordPrintedText(dc, x, y, text);
    } else
        platform_internal::ScreenOutput::The().TextDrawn(*dc, x, y, text);
    // Paper is laid out at the printer's own resolution: the screen's
    // glyph runs would shrink the text by the ratio of the two.
    if (dc->pdfDocument) {
        int left = x;
        const bool centred = (dc->align & TA_CENTER) == TA_CENTER;
        if (centred || (dc->align & TA_RIGHT)) {
            const int width = dc->Metrics().horizontalAdvance(FromCp1252(text));
            left = centred ? x - width / 2 : x - width;
        }
        dc->pdfDocument->Text(left, y + dc->pdfDocument->Ascent(), text);
        return true;
    }
    if (dc->paged) {
        QString s = FromCp1252(text);
        QFontMetrics fm = dc->Metrics();
        int left = x;
        if ((dc->align & TA_CENTER) == TA_CENTER)
            left = x - fm.horizontalAdvance(s) / 2;
        else if (dc->align & TA_RIGHT)
            left = x - fm.horizontalAdvance(s);
        dc->painter->setFont(dc->font);
        dc->painter->drawText(left, y + fm.ascent(), s);
        return true;
    }
    LaidOutTexts& texts = TheLaidOutTexts();
    LaidOutTexts::Entry* laidOut = texts.Find(dc->font, text);
    if (!laidOut && texts.LacksWords(text)) {
        dc->pendingText.push_back({x, y, dc->align, std::string(text)});
        return true;
    }
    DrawLaidOut(dc, x, y, dc->align, laidOut ? *laidOut : texts.Get(dc->font, text));
    return true;
}

UINT SetTextAlign(HDC dc, UINT align) {
    if (!dc) return 0;
    UINT old = dc->align;
    dc->align = align;
    return old;
}

int GetTextExtent(HDC dc, std::string_view text) {
    if (!dc) return 0;
    return dc->Metrics().horizontalAdvance(FromCp1252(text));
}

namespace {

QColor PaletteColor(const QPalette& palette, int sysColor) {
    switch (sysColor) {
    case COLOR_WINDOW: return palette.color(QPalette::Window);
    case COLOR_WINDOWTEXT: return palette.color(QPalette::WindowText);
    case COLOR_HIGHLIGHT: return palette.color(QPalette::Highlight);
    case COLOR_BTNFACE: return palette.color(QPalette::Button);
    case COLOR_GRAYTEXT: return palette.color(QPalette::Disabled, QPalette::WindowText);
    default: return palette.color(QPalette::WindowText);
    }
}

QColor PaperColor(int sysColor) {
    switch (sysColor) {
    case COLOR_WINDOW: return Qt::white;
    case COLOR_WINDOWTEXT: return Qt::black;
    default: return QColor(128, 128, 128);
    }
}

}  // namespace

bool FillRect(HDC dc, const RECT& rect, int sysColor) {
    if (!dc || (!dc->painter && !dc->pdfDocument)) return false;
    DrawPendingText(dc);
    if (dc->paged) platform_internal::BeginPendingPage(dc);
    if (dc->pdfDocument) {
        dc->pdfDocument->Fill(rect.left, rect.top, rect.right, rect.bottom,
                              PaperColor(sysColor).valueF());
        return true;
    }
    QColor color = dc->paged     ? PaperColor(sysColor)
                   : dc->surface ? PaletteColor(dc->surface->palette(), sysColor)
                                 : PaletteColor(QApplication::palette(), sysColor);
    dc->painter->fillRect(
        QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), color);
    return true;
}

HDC CreatePictureDC(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* dc = new DeviceContext;
    dc->font = QApplication::font();
    dc->picture = QPixmap(width, height);
    dc->picture.fill(QApplication::palette().color(QPalette::Window));
    dc->own = std::make_unique<QPainter>(&dc->picture);
    dc->painter = dc->own.get();
    dc->painter->setPen(QApplication::palette().color(QPalette::WindowText));
    return dc;
}

std::string PicturePngBytes(HDC dc) {
    if (!dc || !dc->own || dc->label || dc->paged) return {};
    DrawPendingText(dc);
    dc->own->end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dc->picture.save(&buffer, "PNG");
    dc->own->begin(&dc->picture);
    dc->own->setPen(QApplication::palette().color(QPalette::WindowText));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void DeletePictureDC(HDC dc) {
    if (!dc || dc->label || dc->paged) return;
    delete dc;
}
