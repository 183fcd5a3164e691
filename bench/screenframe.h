#pragma once

// When a painted frame counts as shown. Offscreen, once the window's backing
// store holds it; on X, once the server holds it: after the backing store is
// flushed to the server, a request that waits for the server's answer (what
// XSync does) returns only when the server has drawn everything sent before.

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

inline bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

inline void RoundTrip() {
    if (!OnX()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The widget's area as the window system shows it (on X, read back from the
// server), against the widget painted anew: equal when the frames that
// reached the screen left nothing stale there.
inline bool ShownAsDrawn(QWidget* widget) {
    RoundTrip();
    QWidget* top = widget->window();
    QPoint at = widget->mapTo(top, QPoint(0, 0));
    QImage shown = top->screen()
                       ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == drawn;
}
