#include "platform/dc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "platform/cp1252.h"
#include "platform/mainwidget.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/window_p.h"

struct DeviceContext {
    QFont font;
    QPainter* painter = nullptr;  // null for an information context
    UINT align = TA_LEFT;
};

namespace {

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
    return dc;
}

void ReleaseDC(HWND, HDC dc) { delete dc; }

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
        if (!clip.isEmpty()) ps.paint = {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
    }
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT& ps) { delete ps.hdc; }

bool GetTextMetrics(HDC dc, TEXTMETRIC& m) {
    if (!dc) return false;
    QFontMetrics fm(dc->font);
    m.tmHeight = fm.height();
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    m.tmExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
    m.tmAveCharWidth = fm.averageCharWidth();
    m.tmMaxCharWidth = fm.maxWidth();
    m.tmPitchAndFamily = QFontInfo(dc->font).fixedPitch() ? 0u : 1u;
    return true;
}

bool TextOut(HDC dc, int x, int y, std::string_view text) {
    if (!dc || !dc->painter) return false;
    TestDriver::RecordText(x, y, text, dc->align);
    QString s = FromCp1252(text);
    QFontMetrics fm(dc->font);
    int left = x;
    if ((dc->align & TA_CENTER) == TA_CENTER)
        left = x - fm.horizontalAdvance(s) / 2;
    else if (dc->align & TA_RIGHT)
        left = x - fm.horizontalAdvance(s);
    dc->painter->setFont(dc->font);
    dc->painter->drawText(left, y + fm.ascent(), s);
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
    return QFontMetrics(dc->font).horizontalAdvance(FromCp1252(text));
}
