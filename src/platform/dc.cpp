#include "platform/dc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStaticText>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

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
        dc->painter = dc->own.get();
    }
    return dc;
}

void ReleaseDC(HWND, HDC dc) {
    if (!dc) return;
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
platform_internal::ScreenOutput* g_screenOutput = nullptr;
}

platform_internal::ScreenOutput& platform_internal::ScreenOutput::The() {
    static ScreenOutput screen;
    return g_screenOutput ? *g_screenOutput : screen;
}

void platform_internal::ScreenOutput::Install(ScreenOutput* output) { g_screenOutput = output; }

HBITMAP LoadBitmap(const char* name) {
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

struct ShapedText {
    QStaticText text;
    int advance = 0;
};

// Texts shaped for the screen, by their bytes: a view paints the same lines
// again at every scroll and expose, and shaping a line costs far more than
// drawing its glyphs. Bounded; emptied when the font changes.
class ShapedTexts {
public:
    const ShapedText& Get(const QFont& font, std::string_view text) {
        // Fonts of one surface share their data, which compares first.
        if (font != font_ || texts_.size() >= kLimit) {
            texts_.clear();
            font_ = font;
        }
        auto it = texts_.find(text);
        if (it != texts_.end()) return it->second;
        ShapedText shaped;
        QString s = FromCp1252(text);
        shaped.text.setTextFormat(Qt::PlainText);
        shaped.text.setText(s);
        shaped.text.prepare(QTransform(), font);
        shaped.advance = QFontMetrics(font).horizontalAdvance(s);
        return texts_.emplace(std::string(text), std::move(shaped)).first->second;
    }

private:
    static constexpr std::size_t kLimit = 4096;
    QFont font_;
    std::unordered_map<std::string, ShapedText, TextHash, std::equal_to<>> texts_;
};

ShapedTexts& TheShapedTexts() {
    static ShapedTexts texts;
    return texts;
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

void EndPaint(HWND, const PAINTSTRUCT& ps) { delete ps.hdc; }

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
    if (!dc || !dc->painter) return false;
    if (dc->paged) {
        platform_internal::BeginPendingPage(dc);
        platform_internal::RecordPrintedText(dc, x, y, text);
    } else
        platform_internal::ScreenOutput::The().TextDrawn(*dc, x, y, text);
    if (dc->printer) {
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
    const ShapedText& shaped = TheShapedTexts().Get(dc->font, text);
    int left = x;
    if ((dc->align & TA_CENTER) == TA_CENTER)
        left = x - shaped.advance / 2;
    else if (dc->align & TA_RIGHT)
        left = x - shaped.advance;
    dc->painter->setFont(dc->font);
    dc->painter->drawStaticText(left, y, shaped.text);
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
