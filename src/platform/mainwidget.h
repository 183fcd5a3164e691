#pragma once

#include <QWidget>
#include <vector>

#include "platform/types.h"

class QMenuBar;
class QScrollBar;
class QMenu;
struct MenuNode;

// The client area of a main window: paints, keys and clicks become
// messages of its window.
class ClientArea : public QWidget {
public:
    ClientArea(HWND window, QWidget* parent);
    // Keys of the window, wherever in it Qt delivered them.
    void Key(QKeyEvent* event) { keyPressEvent(event); }
    // Whether it has been painted on the screen; until then messages left
    // for that moment wait.
    bool Painted() const { return painted_; }
    void PostWhenPainted(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waiting {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    void ReleaseWaiting();
    HWND window_;
    bool drawn_ = false;  // paintEvent has run
    bool painted_ = false;
    bool watchingExpose_ = false;
    std::vector<Waiting> waiting_;
};

// A top-level window of a registered class: menu bar rows, client area and
// two scroll bars.
class MainWidget : public QWidget {
public:
    MainWidget(HWND window, unsigned style);

    void BuildMenu(const char* menuName);
    ClientArea* Client() const { return client_; }
    QScrollBar* Bar(int bar) const;
    HWND Handle() const { return window_; }
    void SetClassCursor(const QCursor& cursor);
    const QCursor& ClassCursor() const { return classCursor_; }
    // True while the window tells its procedure of a restore that has
    // already happened.
    bool ReportingRestore() const { return reportingRestore_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Without a window manager's focus the window itself gets the keys.
    void keyPressEvent(QKeyEvent* event) override { client_->Key(event); }
    void changeEvent(QEvent* event) override;

private:
    void AddMenuItems(QMenu* menu, const MenuNode& node);
    void ConnectBar(QScrollBar* bar, int which);

    HWND window_;
    ClientArea* client_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QWidget* menuHolder_ = nullptr;
    QCursor classCursor_;
    bool wasMinimized_ = false;
    bool reportingRestore_ = false;
};
