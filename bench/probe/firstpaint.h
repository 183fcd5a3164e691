#pragma once

// What a start-up probe tells the benchmark: one line per mark,
//   <name> <ns> <resident kB> <shown>
// where ns is the monotonic clock once the window's first paint has reached
// the screen (on X, after a round trip to the server, which has then put
// the painted pixels in the window), and shown is 1 when the screen then
// holds the window as painted: mapped (and, on X, framed by a window
// manager), its pixels read back from the screen with more than
// `minColours` colours and mostly of its own background.

#include <time.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<xcb/xcb.h>) && defined(QT_FEATURE_xcb) && QT_CONFIG(xcb)
#define FIRSTPAINT_XCB 1
#include <dlfcn.h>
#include <xcb/xcb.h>
#endif

namespace firstpaint {

inline long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

#ifdef FIRSTPAINT_XCB
// libxcb's functions from the copy Qt's X platform has loaded: the probes
// load no library that the program does not.
template <class F>
F* X(F*, const char* name) {
    return reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
}
#define FIRSTPAINT_X(f) (*X(&f, #f))

inline xcb_connection_t* XConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

// Waits until the display server has handled every request sent so far.
inline void RoundTrip() {
#ifdef FIRSTPAINT_XCB
    if (xcb_connection_t* c = XConnection())
        free(FIRSTPAINT_X(xcb_get_input_focus_reply)(c, FIRSTPAINT_X(xcb_get_input_focus)(c),
                                                     nullptr));
#endif
}

// Whether the window is viewable and has a parent other than the root
// window, the frame a window manager gives it; true off X.
inline bool MappedAndFramed(QWidget* window) {
#ifdef FIRSTPAINT_XCB
    xcb_connection_t* c = XConnection();
    if (!c) return true;
    auto id = static_cast<xcb_window_t>(window->winId());
    auto* attributes = FIRSTPAINT_X(xcb_get_window_attributes_reply)(
        c, FIRSTPAINT_X(xcb_get_window_attributes)(c, id), nullptr);
    bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    auto* tree =
        FIRSTPAINT_X(xcb_query_tree_reply)(c, FIRSTPAINT_X(xcb_query_tree)(c, id), nullptr);
    bool framed = tree && tree->parent != tree->root;
    free(tree);
    return viewable && framed;
#else
    (void)window;
    return true;
#endif
}

// The window's pixels as the screen holds them (on X, read from the
// server): more than `minColours` colours, and at least `ownShare` of
// them the window's background.
inline bool PaintedOnScreen(QWidget* window, int minColours, double ownShare) {
    QScreen* screen = window->screen();
    if (!screen) return false;
    QImage image =
        screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() < window->width() / 2) return false;
    QRgb own = window->palette().color(window->backgroundRole()).rgb() | 0xff000000u;
    std::vector<QRgb> colours;
    long ownCount = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb c = line[x] | 0xff000000u;
            ownCount += c == own;
            if (static_cast<int>(colours.size()) < minColours &&
                std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        }
    }
    long all = static_cast<long>(image.width()) * image.height();
    return static_cast<int>(colours.size()) >= minColours &&
           static_cast<double>(ownCount) >= ownShare * static_cast<double>(all);
}

// Tells when a top-level window is first on the screen as painted: once a
// widget in it (`painted`) has had a paint event and the window has been
// exposed. A paint before the window is exposed (after it was shown, before
// the window manager has put it on the screen) reaches no screen; the
// expose then puts what was painted there.
class FirstOnScreen {
public:
    // True once, for the event after which the window is first on the
    // screen as painted.
    template <class IsPainted>
    bool Note(QObject* watched, QEvent* event, IsPainted isPainted) {
        if (done_) return false;
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            isPainted(static_cast<QWidget*>(watched)))
            window_ = static_cast<QWidget*>(watched)->window();
        else if (event->type() != QEvent::Expose || !window_ || watched != window_->windowHandle())
            return false;
        QWindow* handle = window_ ? window_->windowHandle() : nullptr;
        done_ = handle && handle->isExposed();
        return done_;
    }
    QWidget* Window() const { return window_; }

private:
    QWidget* window_ = nullptr;
    bool done_ = false;
};

// Called once the window is first on the screen as FirstOnScreen tells,
// from the event loop after that event: prints the mark.
inline bool Mark(const char* name, QWidget* window, int minColours, double ownShare) {
    RoundTrip();
    long long ns = MonotonicNs();
    long kb = ResidentKb();
    // A mark of no colours checks nothing.
    bool shown = minColours == 0 || (window->isVisible() && MappedAndFramed(window) &&
                                     PaintedOnScreen(window, minColours, ownShare));
    long long check = MonotonicNs() - ns;
    char line[160];
    int n = std::snprintf(line, sizeof line, "%s %lld %ld %d %lld\n", name, ns, kb, shown ? 1 : 0,
                          check);
    return write(1, line, static_cast<std::size_t>(n)) == n;
}

}  // namespace firstpaint
