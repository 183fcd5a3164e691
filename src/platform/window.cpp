#include "platform/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/accessible_p.h"
#include "platform/cp1252.h"
#include "platform/icons.h"
#include "platform/keys.h"
#include "platform/mainwidget.h"
#include "platform/menu.h"
#include "platform/problems.h"
#include "platform/toplevel.h"
#include "platform/window_p.h"
#include "resources/menus.h"

namespace {

// An icon made when it is first drawn or measured.
class LazyIconEngine final : public QIconEngine {
public:
    explicit LazyIconEngine(std::function<QIcon()> make)
        : shared_(std::make_shared<Shared>(Shared{std::move(make), {}, false})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Into the rectangle Qt fitted to the icon's size already.
        QPaintDevice* device = painter->device();
        // The ratio makes the pixmap fit the device's real pixels: a 16 by 16 rectangle at ratio 2
        // asks for 32 by 32. Without a device the application's ratio stands in.
        qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, Icon().pixmap(rect.size(), ratio, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Asking this makes the icon too, since only the finished icon can tell.
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("LazyIconEngine"); }
    // Copies share one state, so the icon is made once for all of them, whichever is drawn first.
    QIconEngine* clone() const override { return new LazyIconEngine(shared_); }

private:
    struct Shared {
        std::function<QIcon()> make;
        QIcon icon;
        bool made;
    };
    explicit LazyIconEngine(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    // The separate flag, rather than a test for a null icon, keeps a function that returns a null
    // icon from being run again at every call.
    const QIcon& Icon() {
        if (!shared_->made) {
            shared_->icon = shared_->make();
            shared_->made = true;
        }
        return shared_->icon;
    }
    std::shared_ptr<Shared> shared_;
};

// WCAG's relative luminance and contrast ratio (1 to 21).
double Luminance(const QColor& c) {
    auto channel = [](double s) {
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a control's outline takes on a dark desktop, or an invalid one
// where the palette's own shades show: the window colour mixed towards the
// text until the line parts the window, the page and the button faces by
// `target`: above 3:1, for the edges antialiasing and translucency soften.
QColor LegibleOutline(const QPalette& pal, double target) {
    const QColor window = pal.color(QPalette::Window), text = pal.color(QPalette::WindowText);
    if (window.lightnessF() >= 0.5 || text.lightnessF() <= window.lightnessF()) return {};
    QColor line;
    for (int share = 30; share <= 100; share += 5) {
        auto mix = [&](double a, double b) { return a + (b - a) * share / 100.0; };
        line = QColor::fromRgbF(static_cast<float>(mix(window.redF(), text.redF())),
                                static_cast<float>(mix(window.greenF(), text.greenF())),
                                static_cast<float>(mix(window.blueF(), text.blueF())));
        if (Contrast(line, window) >= target &&
            Contrast(line, pal.color(QPalette::Base)) >= target &&
            Contrast(line, pal.color(QPalette::Button)) >= target)
            break;
    }
    return line;
}

// The application's style, with two mends.
//
// The arrow of a menu bar too narrow for its items: Qt's own is read from
// an image when the bar is made, and its image reader loads every image
// format plugin there is to do so. Drawn only when a bar overflows, it is
// read then.
//
// Outlines on a dark desktop: Fusion draws the edges of check boxes, radio
// buttons, edit fields, frames, push buttons and scroll bars a shade darker
// than the window colour, and group frames from a fixed translucent black,
// which on a dark window all but vanish. There they are drawn in a colour
// that shows; a light desktop keeps Fusion's look.
class ProgramStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // An option is only sure to exist during this call, so a request that brings one cannot be
        // put off and is answered now, as is one for another icon.
        if (option || (icon != SP_ToolBarHorizontalExtensionButton &&
                       icon != SP_ToolBarVerticalExtensionButton))
            return QProxyStyle::standardIcon(icon, option, widget);
        // Style and widget may be gone by the time the icon is drawn. The QPointers are null then,
        // and the application's style of that moment, or no widget, is used.
        QPointer<QStyle> base = baseStyle();
        QPointer<QWidget> asker = const_cast<QWidget*>(widget);
        return QIcon(new LazyIconEngine([base, asker, icon] {
            QStyle* style = base ? base.data() : QApplication::style();
            return style->standardIcon(icon, nullptr, asker.data());
        }));
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const QColor line = option ? Outline(option->palette, 4.5) : QColor();
        if (line.isValid()) {
            switch (element) {
            case PE_IndicatorCheckBox:
            case PE_IndicatorRadioButton:
            case PE_PanelButtonCommand:
                if (WithOutline<QStyleOptionButton>(option, line, [&](const QStyleOption* o) {
                        QProxyStyle::drawPrimitive(element, o, painter, widget);
                    }))
                    return;
                break;
            case PE_FrameLineEdit:
            case PE_Frame:
                if (WithOutline<QStyleOptionFrame>(option, line, [&](const QStyleOption* o) {
                        QProxyStyle::drawPrimitive(element, o, painter, widget);
                    }))
                    return;
                break;
            case PE_FrameGroupBox: DrawTinted(element, option, painter, widget, line); return;
            default: break;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The groove's edge is drawn translucent, so it takes a stronger line.
        const QColor line = option ? Outline(option->palette, 7) : QColor();
        if (line.isValid() && control == CC_ScrollBar &&
            WithOutline<QStyleOptionSlider>(option, line, [&](const QStyleOption* o) {
                QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o),
                                                painter, widget);
            }))
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    QColor Outline(const QPalette& pal, double target) const {
        if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            return {};
        return LegibleOutline(pal, target);
    }

    // Fusion takes its outline as the window colour darkened by 140 %; the
    // option handed on carries a window colour that darkens to `line`.
    // These parts fill nothing with the window colour, so only the edges
    // change.
    template <class Option, class Draw>
    static bool WithOutline(const QStyleOption* option, const QColor& line, Draw draw) {
        const auto* given = qstyleoption_cast<const Option*>(option);
        if (!given) return false;
        Option changed(*given);
        changed.palette.setColor(QPalette::Window, line.lighter(150));
        draw(&changed);
        return true;
    }

    // The group frame is an image of translucent black: drawn apart, its
    // shape is kept and its ink made `line`, the strongest of it opaque.
    void DrawTinted(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                    const QWidget* widget, const QColor& line) const {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage ink((option->rect.size() * ratio), QImage::Format_ARGB32);
        ink.setDevicePixelRatio(ratio);
        ink.fill(Qt::transparent);
        {
            QPainter p(&ink);
            p.translate(-option->rect.topLeft());
            QProxyStyle::drawPrimitive(element, option, &p, widget);
        }
        int strongest = 0;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                strongest = std::max(strongest, qAlpha(ink.pixel(x, y)));
        if (strongest == 0) return;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x) {
                int alpha = qAlpha(ink.pixel(x, y)) * 255 / strongest;
                ink.setPixel(x, y, qRgba(line.red(), line.green(), line.blue(), alpha));
            }
        painter->drawImage(option->rect.topLeft(), ink);
    }
};

// Program-wide: the window system's own tables and state (windows, classes, queue, loops).
std::map<std::string, WNDCLASS> g_classes;
std::set<HWND> g_windows;
QPainter* g_painter = nullptr;
// A count and not a flag, as modal loops can nest. Each EnterModal needs its LeaveModal, or
// accelerators and queued input of main windows stay blocked.
int g_modalDepth = 0;
bool g_quitRequested = false;
// Whether the application's main loop runs: Qt keeps a quit that comes
// while it does not, and would end every later loop as soon as it starts.
bool g_inMainLoop = false;
// Program-wide: the window system's own tables and state (windows, classes, queue, loops).
int g_quitCode = 0;

// Only PostQuitMessage queues an entry with a null window; PostMessage refuses one. DeliverPosted
// and PeekAndDispatchMessage tell the quit by it.
struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Program-wide: the window system's own tables and state (windows, classes, queue, loops).
std::deque<Posted> g_posted;

// Wakes whichever loop runs to deliver the queued messages.
class Pump : public QObject {
public:
    // At most one wake event is under way. Ten posts in a row cause one event, because one
    // delivery empties the whole queue.
    bool pending = false;
    void Wake() {
        if (pending) return;
        pending = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    void customEvent(QEvent*) override {
        // Cleared before the delivery, since a handler may run a modal loop of its own. A message
        // posted in there must cause a new event, or it would wait until that handler returned.
        pending = false;
        platform_internal::DeliverPosted();
    }
};

Pump& ThePump() {
    // Program-wide: the window system's own tables and state (windows, classes, queue, loops).
    static Pump* pump = new Pump;
    return *pump;
}

// Program-wide: the window system's own tables and state (windows, classes, queue, loops).
const AcceleratorTable* g_accelerators = nullptr;

// The lParam of a command that an accelerator key gave.
constexpr LPARAM kFromAccelerator = 1;

// What DefWindowProc answers to a click on the menu bar or a scroll bar:
// let the control do what it does with it.
constexpr LRESULT kNonClientDefault = 1;

// Clicks on the parts of a main window it does not paint itself (its menu
// bar rows and scroll bars) are offered to the window procedure first, and
// F1 on an open menu tells it that the menu is waiting.
// Static labels of a menu bar are disabled items that read like ordinary
// text: in the window text's colour, also after the desktop's colours
// change while the program runs.
class StatusTextColour : public QObject {
public:
    explicit StatusTextColour(QMenuBar* bar) : QObject(bar) {
        Apply(bar);
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the application's change is acted on. The setPalette in Apply raises PaletteChange
        // instead, so the filter does not set itself off.
        if (event->type() == QEvent::ApplicationPaletteChange)
            Apply(static_cast<QMenuBar*>(watched));
        return false;
    }

private:
    static void Apply(QMenuBar* bar) {
        // Starts from the application's palette and not from the bar's own, which would still hold
        // the colours set by the previous call.
        QPalette pal = QApplication::palette(bar);
        pal.setBrush(QPalette::Disabled, QPalette::ButtonText,
                     pal.brush(QPalette::Active, QPalette::WindowText));
        bar->setPalette(pal);
    }
};

class NonClientFilter : public QObject {
public:
    NonClientFilter(HWND window, int hitTest) : window_(window), hitTest_(hitTest) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            QPoint p = mouse->globalPosition().toPoint();
            // The place is in screen coordinates, 16 bits each with sign: x = -5 is packed as
            // 0xFFFB, and GET_X_LPARAM gives -5 again. An answer other than kNonClientDefault
            // swallows the press, so a procedure that wants the bar to work must pass the message
            // on to DefWindowProc.
            return SendMessage(window_, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hitTest_),
                               MAKELPARAM(p.x(), p.y())) != kNonClientDefault;
        }
        // The message only sets the cursor; its answer is ignored and the event goes on, so the
        // bar still follows the mouse.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            SendMessage(window_, WM_SETCURSOR, 0, static_cast<LPARAM>(hitTest_));
        return false;
    }

private:
    HWND window_;
    int hitTest_;
};

class MenuKeyFilter : public QObject {
public:
    explicit MenuKeyFilter(HWND window) : window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
        // WM_ENTERIDLE does not say which key was pressed, so F1 is marked as down just while the
        // message is handled and released straight after.
        SetKeyDown(VK_F1, true);
        SendMessage(window_, WM_ENTERIDLE, MSGF_MENU, 0);
        SetKeyDown(VK_F1, false);
        return true;
    }

private:
    HWND window_;
};

// Translates accelerator keys against the active window while the main
// loop runs (modal loops and open menus keep their keys).
class AcceleratorFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !g_accelerators) return false;
        if (g_modalDepth > 0 || QApplication::activePopupWidget()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Installed on the application, the filter also sees a key on its way to the native
        // QWindow. Counting only the delivery to a widget makes one press give one command.
        if (!widget) return false;
        HWND target = platform_internal::HandleOfWidget(widget->window());
        if (!target) return false;
        int command = MatchAccelerator(*g_accelerators, key->key(), key->modifiers());
        if (command < 0) return false;
        // The key of a grayed item is taken and does nothing, as a click on
        // the item does.
        if (GetMenuState(GetMenu(target), static_cast<UINT>(command)) == MF_GRAYED) return true;
        // Queued like every input message, so that what the command opens
        // runs from the loop and not inside the delivery of this key.
        PostMessage(target, WM_COMMAND, static_cast<WPARAM>(command), kFromAccelerator);
        return true;
    }
};

}  // namespace

namespace {

// Keys, clicks and accelerator commands, as the window layer queues them.
bool IsQueuedInput(const Posted& p) {
    switch (p.message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return true;
    // A menu choice is posted with lParam 0 and so is not input in this sense: it is still
    // delivered while a dialog is open, where an accelerator's command is dropped.
    case WM_COMMAND: return p.lParam == kFromAccelerator;
    default: return false;
    }
}

}  // namespace

namespace platform_internal {

void UseProgramStyle() {
    // Program-wide: the window system's own tables and state (windows, classes, queue, loops).
    static bool done = false;
    if (done) return;
    done = true;
    if (qobject_cast<QProxyStyle*>(QApplication::style())) return;
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new ProgramStyle(base));
}

}  // namespace platform_internal

namespace platform_internal {

void Register(HWND window) { g_windows.insert(window); }
namespace {
// Program-wide: the window system's own tables and state (windows, classes, queue, loops).
std::vector<HWND> g_retired;

// Frees retired windows that no queued message names: a stale message must
// never reach a new window that happens to get the same address.
void FreeRetired() {
    for (auto it = g_retired.begin(); it != g_retired.end();) {
        HWND w = *it;
        bool named = false;
        for (const Posted& p : g_posted) named = named || p.window == w;
        if (named) {
            ++it;
            continue;
        }
        delete w;
        it = g_retired.erase(it);
    }
}
}  // namespace

void Unregister(HWND window) {
    if (g_windows.erase(window)) g_retired.push_back(window);
    // Its data goes with it, not when the handle is freed at last.
    auto data = std::move(window->data);
    window->data.clear();
    data.clear();
    FreeRetired();
}
MainWidget* MainOf(HWND window) {
    if (!IsWindow(window) || window->kind != Window::Kind::Main) return nullptr;
    return static_cast<MainWidget*>(window->widget.data());
}
QPainter* CurrentPainter() { return g_painter; }
void SetCurrentPainter(QPainter* painter) { g_painter = painter; }
int ModalDepth() { return g_modalDepth; }
void EnterModal() { ++g_modalDepth; }
void LeaveModal() { --g_modalDepth; }
bool QuitRequested() { return g_quitRequested; }
int QuitCode() { return g_quitCode; }

void DeliverPosted() {
    while (!g_posted.empty()) {
        // Taken off the queue before it is handled: a handler can run a nested loop that delivers
        // messages too, and that loop must not meet this one again.
        Posted p = g_posted.front();
        g_posted.pop_front();
        if (p.message == WM_QUIT && p.window == nullptr) {
            g_quitRequested = true;
            g_quitCode = static_cast<int>(p.wParam);
            // Outside the main loop only the flag is set, and RunMessageLoop looks at it. A quit
            // does not stop the delivery either: messages queued behind it still go out.
            if (g_inMainLoop) QCoreApplication::exit(g_quitCode);
            continue;
        }
        // While a menu is open, keys go to the menu, as its own loop
        // would take them.
        if (p.message == WM_KEYDOWN) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                int key = QtKeyOf(static_cast<UINT>(p.wParam));
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(popup, &press);
                continue;
            }
        }
        // Input queued for a window before a modal dialog took over is
        // not the dialog's to act on: a main window is disabled while one
        // is open.
        if (g_modalDepth > 0 && IsWindow(p.window) && p.window->kind == Window::Kind::Main &&
            IsQueuedInput(p))
            continue;
        // Checked for each message at its turn, because an earlier one in the same round may have
        // destroyed the window.
        if (IsWindow(p.window)) SendMessage(p.window, p.message, p.wParam, p.lParam);
    }
    // With the queue empty no message names a retired window any more, so those that Unregister
    // had to keep can go now.
    FreeRetired();
}

// Matches only the very widget a handle was made for, not its children; GetFocus climbs the
// parents for that reason.
HWND HandleOfWidget(QWidget* widget) {
    for (HWND w : g_windows)
        if (w->widget == widget) return w;
    return nullptr;
}

}  // namespace platform_internal

using namespace platform_internal;

// The first matching entry wins, and -1 means none.
int MatchAccelerator(const AcceleratorTable& table, int qtKey, Qt::KeyboardModifiers mods) {
    bool ctrl = mods & Qt::ControlModifier;
    bool shift = mods & Qt::ShiftModifier;
    bool alt = mods & Qt::AltModifier;
    for (const Accelerator& a : table.keys) {
        // A Char entry holds the control code of a letter: Ctrl+C gives Key_C - Key_A + 1 = 3.
        // Shift is not looked at here, so Ctrl+Shift+C matches as well, but Alt rules the entry
        // out. Other entries compare virtual keys and need Shift exactly as stated: Shift+F8 does
        // not match a plain F8.
        if (a.type == Accelerator::Type::Char) {
            if (ctrl && !alt && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z &&
                static_cast<unsigned>(qtKey - Qt::Key_A + 1) == a.key)
                return a.command;
        } else if (!ctrl && !alt && shift == a.shift && VirtualKeyOf(qtKey) == a.key) {
            return a.command;
        }
    }
    return -1;
}

// Each call replaces the table, while the filter is installed once. A second filter would queue
// the command of one key again. The application object must exist by now.
void LoadAccelerators(const char* name) {
    // Program-wide: the window system's own tables and state (windows, classes, queue, loops).
    static AcceleratorFilter* filter = nullptr;
    g_accelerators = FindAcceleratorTable(name);
    if (!filter) {
        filter = new AcceleratorFilter;
        qApp->installEventFilter(filter);
    }
}

bool RegisterClass(const WNDCLASS& wc) {
    // A name that is taken is refused, so the first registration stands and windows already made
    // from it are not affected.
    if (!wc.className || !wc.proc || g_classes.count(wc.className)) return false;
    g_classes[wc.className] = wc;
    return true;
}

bool IsClassRegistered(const char* className) { return className && g_classes.count(className); }

HWND CreateWindow(const char* className, std::string_view title, unsigned style, int x, int y,
                  int width, int height, HWND parent, LPARAM createParam) {
    auto it = g_classes.find(className ? className : "");
    if (it == g_classes.end()) return nullptr;
    const WNDCLASS& wc = it->second;
    auto* window = new Window;
    window->kind = Window::Kind::Main;
    window->proc = wc.proc;
    window->className = wc.className;
    window->parent = parent;
    Register(window);
    auto* widget = new MainWidget(window, style);
    window->widget = widget;
    widget->setWindowTitle(FromCp1252(title));
    if (wc.icon) widget->setWindowIcon(LoadIconResource(wc.icon));
    if (wc.cursor) widget->SetClassCursor(LoadCursorShape(wc.cursor));
    if (wc.menu) widget->BuildMenu(wc.menu);
    if (width != CW_USEDEFAULT && height != CW_USEDEFAULT)
        widget->resize(width, height);
    else
        widget->resize(860, 640);
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) widget->move(x, y);
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's session is ending: the window may ask first, and a 0
    // from it keeps the session. Without leave to ask, the program ends as
    // a signal would end it.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, widget,
                     [window](QSessionManager& manager) {
                         if (!IsWindow(window) || !manager.allowsInteraction()) return;
                         const LRESULT agreed = SendMessage(window, WM_QUERYENDSESSION, 0, 0);
                         manager.release();
                         if (!agreed) manager.cancel();
                     });
#endif
    if (SendMessage(window, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

void SetWindowData(HWND window, std::shared_ptr<void> data, const std::type_info& type) {
    if (!window || !g_windows.count(window)) {
        ReportProblem("SetWindowData: no such window");
        return;
    }
    // The one it replaces goes once the new one is in place.
    std::shared_ptr<void> old;
    auto it = window->data.find(type);
    if (it != window->data.end()) old = std::move(it->second);
    if (data)
        window->data[type] = std::move(data);
    else
        window->data.erase(type);
}

void* GetWindowData(HWND window, const std::type_info& type) {
    if (window && g_windows.count(window)) {
        auto it = window->data.find(type);
        if (it != window->data.end()) return it->second.get();
    }
    ReportProblem(std::string("GetWindowData: the window keeps no ") + type.name());
    return nullptr;
}

// The set is searched before the handle is read, so a pointer to a window already freed can be
// asked about without being dereferenced.
bool IsWindow(HWND window) { return window && g_windows.count(window) && !window->destroyed; }

// The Window may be freed before this returns, so a caller may afterwards pass the handle to
// functions that check it but must not read its fields.
bool DestroyWindow(HWND window) {
    if (!IsWindow(window)) return false;
    // Controls and dialogs go with their widgets.
    if (window->kind == Window::Kind::Main) SendMessage(window, WM_DESTROY, 0, 0);
    // A modeless dialog's controls go out of use with it, so that nothing
    // they say while they go reaches its procedure.
    if (window->kind == Window::Kind::Dialog) {
        std::vector<HWND> controls = window->controlOrder;
        for (HWND c : controls) {
            // Marked before Unregister, which may delete the handle at once.
            c->destroyed = true;
            Unregister(c);
        }
    }
    // Comes after WM_DESTROY, so that the procedure can still use the window while it handles that
    // message, and before hide, so that events caused by hiding find no window to report to.
    window->destroyed = true;
    if (window->widget) {
        window->widget->hide();
        // Deferred, because the call may come from one of this widget's own event handlers, as
        // when closeEvent leads to WM_CLOSE and from there to here.
        window->widget->deleteLater();
    }
    // Messages still queued for it are recognised as stale and dropped.
    Unregister(window);
    return true;
}

// Calls the procedure directly and returns its answer, past anything still queued. A dead handle
// gives 0, which a caller cannot tell from an answer of 0. Controls have no procedure here and get
// the default one.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return 0;
    switch (window->kind) {
    case Window::Kind::Main: return window->proc(window, message, wParam, lParam);
    case Window::Kind::Dialog:
        if (window->dlgProc) return window->dlgProc(window, message, wParam, lParam);
        return 0;
    case Window::Kind::Control: return DefWindowProc(window, message, wParam, lParam);
    }
    return 0;
}

bool PeekAndDispatchMessage() {
    // This may wake the pump, which delivers the whole queue. What is left after it is handled
    // below, one message a call.
    QCoreApplication::processEvents();
    if (g_posted.empty()) return false;
    Posted p = g_posted.front();
    g_posted.pop_front();
    if (p.message == WM_QUIT && p.window == nullptr) {
        // The quit is for the main loop, which takes it once the job ends.
        g_posted.push_front(p);
        // Answering false stops a caller that loops while this returns true; it would only meet
        // the same quit again.
        return false;
    }
    if (IsWindow(p.window)) SendMessage(p.window, p.message, p.wParam, p.lParam);
    // True says that a message was taken off the queue, even if its window was gone and nobody
    // received it.
    return true;
}

// True means queued, not handled: the window may be gone when the message's turn comes, and it is
// then dropped.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return false;
    g_posted.push_back({window, message, wParam, lParam});
    ThePump().Wake();
    return true;
}

void PostQuitMessage(int exitCode) {
    // The exit code travels in wParam. A code of -1 becomes the largest WPARAM there, and the cast
    // back to int in DeliverPosted gives -1 again.
    g_posted.push_back({nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
    ThePump().Wake();
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    MainWidget* main = MainOf(window);
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND:
        if (!main) return 0;
        // The low four bits do not belong to the command: 0xF032 is taken as SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            // When changeEvent reports a minimise that has already happened, the window is
            // minimised by now and nothing is left to do.
            if (!main->isMinimized()) main->showMinimized();
            break;
        case SC_RESTORE:
            // A minimised window comes back as it was before, maximised
            // if it was; a maximised one becomes normal. The window
            // manager's own restore is already done when it is reported.
            if (main->isMinimized())
                RestoreFromMinimized(main);
            else if (main->isMaximized() && !main->ReportingRestore())
                main->showNormal();
            break;
        case SC_MAXIMIZE:
            if (!main->isMaximized()) main->showMaximized();
            break;
        // Goes through the window's own procedure, so a program that asks before closing is asked
        // here too.
        case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
        }
        return 0;
    case WM_SETCURSOR:
        if (main) RestoreClassCursor(window);
        return 0;
    case WM_NCLBUTTONDOWN: return kNonClientDefault;
    default: return 0;
    }
}

bool InModalLoop() { return platform_internal::ModalDepth() > 0; }

int RunMessageLoop(const char* acceleratorTable) {
    LoadAccelerators(acceleratorTable);
    if (g_quitRequested) return g_quitCode;
    // Messages posted before the loop started are delivered first.
    DeliverPosted();
    // A quit among those messages came too early for QCoreApplication::exit, so it must be caught
    // here; once exec had started, nothing would end the loop for it.
    if (g_quitRequested) return g_quitCode;
    g_inMainLoop = true;
    int code = QApplication::exec();
    g_inMainLoop = false;
    // A code given to PostQuitMessage wins. Qt's own counts only when its loop ended without such
    // a message.
    return g_quitRequested ? g_quitCode : code;
}

void ShowWindow(HWND window, int showState) {
    if (!IsWindow(window) || !window->widget) return;
    switch (showState) {
    case SW_HIDE: window->widget->hide(); break;
    case SW_SHOWMINIMIZED: window->widget->showMinimized(); break;
    default: window->widget->show(); break;
    }
}

void PostWhenPainted(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MainWidget* main = MainOf(window)) main->Client()->PostWhenPainted(message, wParam, lParam);
}

bool WindowPainted(HWND window) {
    MainWidget* main = MainOf(window);
    return main && main->Client()->Painted();
}

void UpdateWindow(HWND window) {
    MainWidget* main = MainOf(window);
    if (!main || !main->isVisible()) return;
    // Only what was invalidated or uncovered by a scroll is painted, and
    // only on a window that is on the screen: one that is not yet gets its
    // whole paint when it is exposed.
    QWindow* handle = main->windowHandle();
    if (!handle || !handle->isExposed()) return;
    // Sends just the update request already waiting for this widget, so no other event gets in
    // between. With nothing invalidated it does nothing.
    QCoreApplication::sendPostedEvents(main, QEvent::UpdateRequest);
}

// Right and bottom lie just outside the rectangle: 10 to 30 gives a width of 20. A null rect means
// the whole client area. The last parameter is ignored, since the client area fills its background
// itself.
void InvalidateRect(HWND window, const RECT* rect, bool) {
    MainWidget* main = MainOf(window);
    if (!main) return;
    if (rect)
        main->Client()->update(
            QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        main->Client()->update();
}

void SetWindowText(HWND window, std::string_view text) {
    if (!IsWindow(window) || !window->widget) return;
    // The bytes are kept beside the Qt title, so that GetWindowText gives them back unchanged and
    // not after a conversion there and back.
    window->title = std::string(text);
    window->widget->setWindowTitle(FromCp1252(text));
}

void SetWindowTextNamingFile(HWND window, std::string_view text) {
    if (!IsWindow(window) || !window->widget) return;
    // Keeping the bytes matters here because the title is decoded as a file name, which
    // GetWindowText's ToCp1252 need not undo.
    window->title = std::string(text);
    window->widget->setWindowTitle(FromFileName(text));
}

std::string GetWindowText(HWND window) {
    if (!IsWindow(window) || !window->widget) return {};
    // CreateWindow sets only the widget's title, so until SetWindowText is called, or after it was
    // given an empty text, the answer comes from the widget.
    if (!window->title.empty()) return window->title;
    return ToCp1252(window->widget->windowTitle());
}

bool IsIconic(HWND window) {
    return IsWindow(window) && window->widget && window->widget->isMinimized();
}

// A main window is measured by its client area, without menu rows and scroll bars; other kinds by
// their whole widget. A dead handle leaves the rectangle all zero.
void GetClientRect(HWND window, RECT& rect) {
    rect = {};
    if (MainWidget* main = MainOf(window)) {
        rect.right = main->Client()->width();
        rect.bottom = main->Client()->height();
    } else if (IsWindow(window) && window->widget) {
        rect.right = window->widget->width();
        rect.bottom = window->widget->height();
    }
}

HWND GetFocus() {
    QWidget* w = QApplication::focusWidget();
    // The focused widget often has no handle of its own: a main window's ClientArea is not
    // registered, and its handle is found one step up, at the MainWidget.
    while (w) {
        if (HWND h = HandleOfWidget(w)) return h;
        w = w->parentWidget();
    }
    return GetActiveWindow();
}

HWND GetActiveWindow() {
    if (QWidget* w = QApplication::activeWindow())
        if (HWND h = HandleOfWidget(w)) return h;
    // Without a window manager nothing may be active: the newest modal
    // dialog or else the first main window stands in.
    if (QWidget* modal = QApplication::activeModalWidget())
        if (HWND h = HandleOfWidget(modal)) return h;
    // The set is ordered by address, so with several main windows the first one is not necessarily
    // the oldest.
    for (HWND w : g_windows)
        if (w->kind == Window::Kind::Main) return w;
    return nullptr;
}

HWND GetParent(HWND window) { return IsWindow(window) ? window->parent : nullptr; }

void SetScrollRange(HWND window, int bar, int minPos, int maxPos, bool) {
    MainWidget* main = MainOf(window);
    if (!main || (bar != SB_HORZ && bar != SB_VERT)) return;
    window->scrollMin[bar] = minPos;
    window->scrollMax[bar] = maxPos;
    // A narrower range pulls the position in: at 50 with a new range of 0 to 30 it becomes 30. The
    // procedure is not told.
    if (window->scrollPos[bar] < minPos) window->scrollPos[bar] = minPos;
    if (window->scrollPos[bar] > maxPos) window->scrollPos[bar] = maxPos;
    QScrollBar* sb = main->Bar(bar);
    QSignalBlocker block(sb);
    sb->setRange(minPos, maxPos);
    sb->setValue(window->scrollPos[bar]);
    // An empty range hides the bar, as a window with nothing to scroll shows none.
    sb->setVisible(minPos != maxPos);
}

// Returns the position before the call. The new one is clamped first: in a range of 0 to 30,
// asking for 45 stores 30.
int SetScrollPos(HWND window, int bar, int pos, bool) {
    MainWidget* main = MainOf(window);
    if (!main || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    int old = window->scrollPos[bar];
    if (pos < window->scrollMin[bar]) pos = window->scrollMin[bar];
    if (pos > window->scrollMax[bar]) pos = window->scrollMax[bar];
    window->scrollPos[bar] = pos;
    QScrollBar* sb = main->Bar(bar);
    // Without the block, setSliderPosition would raise actionTriggered, and ConnectBar would send
    // the program's own move back to it as SB_THUMBTRACK.
    QSignalBlocker block(sb);
    sb->setSliderPosition(pos);
    sb->setValue(pos);
    return old;
}

int GetScrollPos(HWND window, int bar) {
    if (!MainOf(window) || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    return window->scrollPos[bar];
}

void GetScrollRange(HWND window, int bar, int& minPos, int& maxPos) {
    minPos = maxPos = 0;
    if (!MainOf(window) || (bar != SB_HORZ && bar != SB_VERT)) return;
    minPos = window->scrollMin[bar];
    maxPos = window->scrollMax[bar];
}

void ScrollWindow(HWND window, int dx, int dy) {
    // Qt shifts what is already drawn and leaves the uncovered strip to be painted; a following
    // UpdateWindow paints it at once.
    if (MainWidget* main = MainOf(window)) main->Client()->scroll(dx, dy);
}

struct Cursor {
    QCursor shape;
    // Program-wide: a cache of the images and cursors loaded once.
    bool wait = false;
};

HCURSOR LoadCursor(const char* name) {
    // Program-wide: a cache of the images and cursors loaded once.
    static std::map<std::string, Cursor> cursors;
    if (!name) return nullptr;
    auto it = cursors.find(name);
    if (it == cursors.end()) it = cursors.emplace(name, Cursor{LoadCursorShape(name), false}).first;
    return &it->second;
}

HCURSOR LoadWaitCursor() {
    static Cursor wait{QCursor(Qt::WaitCursor), true};
    return &wait;
}

namespace {
// Program-wide: the window system's own tables and state (windows, classes, queue, loops).
HCURSOR g_cursor = nullptr;
}  // namespace

// Qt stacks override cursors, so the stack is emptied before one is set; at most one is left and
// RestoreClassCursor has no older one to uncover. Null just removes the override. The result is
// the handle set before, for putting it back.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursor;
    g_cursor = cursor;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (cursor) QApplication::setOverrideCursor(cursor->shape);
    return old;
}

void RestoreClassCursor(HWND) {
    // The class cursor was set on the client widget by SetClassCursor, so it shows again once no
    // override covers it.
    g_cursor = nullptr;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

std::string GetModuleFileName() {
    return QCoreApplication::applicationFilePath().toLocal8Bit().toStdString();
}

// The main window's widgets.

namespace {

// A scroll bar that repaints only what a move changes: nothing when the
// thumb stays on its pixels, as a move of a few records in a long file
// does, else where the thumb was and is. The whole bar's repaint costs more
// than the view's own (the style fills its tall groove with a gradient, row
// by row, on a pool of threads).
class ViewScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override {
        if (change == SliderValueChange) {
            Look now = Current();
            if (now == painted_) return;
            if (now.atMinimum == painted_.atMinimum && now.atMaximum == painted_.atMaximum &&
                painted_.thumb.isValid()) {
                // Two rectangles, not the one around both: a jump would
                // repaint the bar between them.
                update(now.thumb.adjusted(-kMargin, -kMargin, kMargin, kMargin));
                update(painted_.thumb.adjusted(-kMargin, -kMargin, kMargin, kMargin));
                return;
            }
        }
        QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override {
        painted_ = Current();
        QScrollBar::paintEvent(event);
    }

private:
    // What a value draws: the thumb, and the arrows, which are grayed at
    // either end.
    struct Look {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look Current() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        this),
                value() == minimum(), value() == maximum()};
    }
    // Never equal to a look before the first paint.
    Look painted_{QRect(0, 0, -1, -1), true, true};
    // Beyond the thumb's rectangle, what a style draws with it (a frame, a
    // shadow).
    static constexpr int kMargin = 2;
};

}  // namespace

ClientArea::ClientArea(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    // The view is a list: it takes the desktop's colours for lists, light
    // or dark, and follows them when they change.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    QPainter* previous = CurrentPainter();
    SetCurrentPainter(&painter);
    SendMessage(window_, WM_PAINT, 0, 0);
    SetCurrentPainter(previous);
    drawn_ = true;
    ReleaseWaiting();
}

void ClientArea::showEvent(QShowEvent*) {
    // The expose is the native window's: watched from the first show.
    QWindow* handle = window()->windowHandle();
    if (handle && !watchingExpose_) {
        handle->installEventFilter(this);
        watchingExpose_ = true;
    }
}

bool ClientArea::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Expose) ReleaseWaiting();
    return false;
}

// Once the view has been drawn and the window is on the screen, in either
// order: Qt shows the picture drawn before the expose without drawing it
// again. A picture taken of a window not yet there is no paint of it.
void ClientArea::ReleaseWaiting() {
    QWindow* handle = window()->windowHandle();
    if (painted_ || !drawn_ || !handle || !handle->isExposed()) return;
    painted_ = true;
    for (const Waiting& w : waiting_) PostMessage(window_, w.message, w.wParam, w.lParam);
    waiting_.clear();
}

void ClientArea::PostWhenPainted(UINT message, WPARAM wParam, LPARAM lParam) {
    if (painted_)
        PostMessage(window_, message, wParam, lParam);
    else
        waiting_.push_back({message, wParam, lParam});
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    UINT vk = VirtualKeyOf(event->key());
    // Keys without a virtual key are left to Qt, which can offer them to the parent widget.
    if (vk == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The message holds only the virtual key, so the modifiers of this press are stored apart
    // before it is queued.
    SetKeyModifiers(event->modifiers());
    PostMessage(window_, WM_KEYDOWN, vk, 0);
}

void ClientArea::mouseMoveEvent(QMouseEvent*) { SendMessage(window_, WM_SETCURSOR, 0, HTCLIENT); }

void ClientArea::mousePressEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    UINT message = 0;
    if (event->button() == Qt::RightButton) message = WM_RBUTTONDOWN;
    if (event->button() == Qt::LeftButton) message = WM_LBUTTONDOWN;
    // Other buttons leave the message at 0 and are ignored. The place is relative to the client
    // area, unlike the screen place in WM_NCLBUTTONDOWN.
    if (message) PostMessage(window_, message, 0, MAKELPARAM(p.x(), p.y()));
}

void ClientArea::resizeEvent(QResizeEvent*) {
    // The kind is read from the top-level window, as the client area itself is never minimised or
    // maximised; the size sent is the client area's.
    WPARAM kind = SIZE_RESTORED;
    if (window()->isMinimized())
        kind = SIZE_MINIMIZED;
    else if (window()->isMaximized())
        kind = SIZE_MAXIMIZED;
    SendMessage(window_, WM_SIZE, kind, MAKELPARAM(width(), height()));
}

void ClientArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    SendMessage(window_, WM_SETFOCUS, 0, 0);
}

MainWidget::MainWidget(HWND window, unsigned style) : QWidget(nullptr), window_(window) {
    platform_internal::MarkAsFrame(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    menuHolder_ = new QWidget(this);
    auto* rows = new QVBoxLayout(menuHolder_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    outer->addWidget(menuHolder_);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    client_ = new ClientArea(window, this);
    client_->setMouseTracking(true);
    grid->addWidget(client_, 0, 0);
    vbar_ = new ViewScrollBar(Qt::Vertical, this);
    hbar_ = new ViewScrollBar(Qt::Horizontal, this);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    outer->addLayout(grid, 1);
    vbar_->setVisible((style & WS_VSCROLL) != 0);
    hbar_->setVisible((style & WS_HSCROLL) != 0);
    vbar_->setRange(0, 0);
    hbar_->setRange(0, 0);
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    ConnectBar(vbar_, SB_VERT);
    ConnectBar(hbar_, SB_HORZ);
    vbar_->installEventFilter(new NonClientFilter(window, HTVSCROLL));
    hbar_->installEventFilter(new NonClientFilter(window, HTHSCROLL));
    setFocusProxy(client_);
    ManageTopLevel(this);
}

QScrollBar* MainWidget::Bar(int bar) const { return bar == SB_VERT ? vbar_ : hbar_; }

void MainWidget::SetClassCursor(const QCursor& cursor) {
    classCursor_ = cursor;
    client_->setCursor(cursor);
}

// Turns Qt's slider actions into WM_VSCROLL or WM_HSCROLL. A step sends its code and then
// SB_ENDSCROLL. A drag sends SB_THUMBTRACK for each move, and SB_THUMBPOSITION with SB_ENDSCROLL
// when the thumb is let go.
void MainWidget::ConnectBar(QScrollBar* bar, int which) {
    UINT message = which == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, which, message](int action) {
        UINT code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            // The position travels in the high 16 bits: 300 comes out of HIWORD as 300, but 65536
            // as 0.
            SendMessage(window_, message, MAKEWPARAM(SB_THUMBTRACK, bar->sliderPosition()), 0);
            return;
        default: return;
        }
        // The window decides where the thumb goes; it calls SetScrollPos.
        bar->setSliderPosition(window_->scrollPos[which]);
        SendMessage(window_, message, MAKEWPARAM(code, 0), 0);
        // Qt takes the bar's value from the slider position when this handler returns, so the
        // place the procedure chose must be there by then.
        bar->setSliderPosition(window_->scrollPos[which]);
        SendMessage(window_, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, which, message] {
        int pos = bar->sliderPosition();
        SendMessage(window_, message, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
        // If the procedure did not accept the new place with SetScrollPos, the thumb goes back to
        // the stored position.
        bar->setSliderPosition(window_->scrollPos[which]);
        SendMessage(window_, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
}

// Calls itself for submenus, so items at any depth land in the one menuItems table of the window.
void MainWidget::AddMenuItems(QMenu* menu, const MenuNode& node) {
    for (const MenuNode& child : node.children) {
        switch (child.kind) {
        case MenuNode::Kind::Popup: {
            QMenu* sub = menu->addMenu(FromCp1252(child.text));
            sub->installEventFilter(new MenuKeyFilter(window_));
            AddMenuItems(sub, child);
            break;
        }
        case MenuNode::Kind::Separator: menu->addSeparator(); break;
        default: {
            QAction* action = menu->addAction(FromCp1252(child.text));
            int id = child.id;
            // Later lookups go by id alone; if an id occurs twice, the item added last is the one
            // found.
            window_->menuItems[id] = action;
            // Posted and not sent, so the command runs from the loop after Qt has finished with
            // the click. The id is copied into the handler, which outlives this loop.
            connect(action, &QAction::triggered, this,
                    [this, id] { PostMessage(window_, WM_COMMAND, static_cast<WPARAM>(id), 0); });
            break;
        }
        }
    }
}

void MainWidget::BuildMenu(const char* menuName) {
    const MenuResource* res = FindMenuResource(menuName);
    if (!res) return;
    platform_internal::UseProgramStyle();
    auto* rows = static_cast<QVBoxLayout*>(menuHolder_->layout());
    auto newRow = [&] {
        auto* bar = new QMenuBar(menuHolder_);
        bar->setNativeMenuBar(false);
        new StatusTextColour(bar);
        rows->addWidget(bar);
        bar->installEventFilter(new NonClientFilter(window_, HTMENU));
        window_->menuRows.push_back(bar);
        return bar;
    };
    QMenuBar* bar = newRow();
    for (const MenuNode& node : res->bar) {
        switch (node.kind) {
        case MenuNode::Kind::Popup: {
            QMenu* menu = bar->addMenu(FromCp1252(node.text));
            menu->installEventFilter(new MenuKeyFilter(window_));
            connect(menu, &QMenu::aboutToShow, this,
                    [this] { SendMessage(window_, WM_INITMENU, 0, 0); });
            AddMenuItems(menu, node);
            break;
        }
        case MenuNode::Kind::RowBreak: bar = newRow(); break;
        case MenuNode::Kind::Static: {
            QAction* label = bar->addAction(FromCp1252(node.text));
            label->setEnabled(false);
            if (node.text == "\b" || node.text.empty()) label->setVisible(false);
            // A label with an id is a status text the program sets.
            if (node.id >= 0) {
                label->setProperty(kStatusTextProperty, true);
                window_->menuItems[node.id] = label;
            }
            break;
        }
        case MenuNode::Kind::Separator: bar->addSeparator(); break;
        case MenuNode::Kind::Command: {
            QAction* action = bar->addAction(FromCp1252(node.text));
            int id = node.id;
            window_->menuItems[id] = action;
            connect(action, &QAction::triggered, this,
                    [this, id] { PostMessage(window_, WM_COMMAND, static_cast<WPARAM>(id), 0); });
            break;
        }
        }
    }
}

void MainWidget::closeEvent(QCloseEvent* event) {
    // The window procedure decides; the default one destroys the window.
    event->ignore();
    // With the event ignored Qt does not hide the window, so a procedure that does nothing on
    // WM_CLOSE keeps it open.
    SendMessage(window_, WM_CLOSE, 0, 0);
}

void MainWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Going from normal to maximised raises this event too. Comparing with wasMinimized_ lets only
    // a change into or out of the minimised state through, and the member is updated before
    // sending, so a state change made by the procedure is not reported twice.
    bool minimized = isMinimized();
    if (minimized && !wasMinimized_) {
        wasMinimized_ = true;
        SendMessage(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (!minimized && wasMinimized_) {
        wasMinimized_ = false;
        // Tells DefWindowProc that the restore is already done. Otherwise a window coming back
        // maximised would look to it like a maximised one asked to become normal, and it would be
        // shrunk.
        reportingRestore_ = true;
        SendMessage(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
        reportingRestore_ = false;
    }
}
