#pragma once

#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>

#include "app/mainwnd.h"
#include "app/session.h"
#include "app/viewstate.h"
#include "benchcatalog.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"

// Whether the benchmarks draw on a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb), where a frame costs its copy to the server too.
inline bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Waits until the X server has handled every request sent so far, the
// images of the frames flushed from the backing stores among them: a round
// trip, since a reply comes only after all requests before it.
inline void RoundTripToServer() {
    if (!OnXServer()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// What a command leaves to be done is done: its posted messages, the paint
// of what it changed (the backing store flushed), and on X the frame
// handed to the server. A timed span ends here.
inline void SettleOnScreen() {
    TestDriver::DrainPostedMessages();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    RoundTripToServer();
}

// Lets a window reach the screen (on X: mapped and exposed by the window
// manager), so that what is timed after it is the paint of a window the
// user sees.
inline void ShowOnScreen(HWND window) {
    QWidget* main = window->widget.data();
    QElapsedTimer waited;
    waited.start();
    while (OnXServer() && !(main->windowHandle() && main->windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    SettleOnScreen();
}

// The main window on the benchmark catalog, in a fresh folder of its own
// (removed at the end) that is also the work folder of the sort.
struct BenchWindow {
    std::filesystem::path folder;
    std::filesystem::path previous = std::filesystem::current_path();
    FaultyFileSystem counting{PosixFileSystem()};
    HWND window = nullptr;
    std::shared_ptr<Session> session = std::make_shared<Session>();

    BenchWindow(const char* name, int format) : folder(FreshBenchFolder(name)) {
        namespace fs = std::filesystem;
        fs::copy_file(BenchCatalog(), folder / "lumidata.dat");
        fs::current_path(folder);
        setenv("TMP", folder.c_str(), 1);
        SetProgramFileSystem(&counting);
        TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
        window = CreateMainWindow(true, SW_SHOWNORMAL, session);
        TestDriver::DrainPostedMessages();
        SendMessage(window, WM_COMMAND, static_cast<WPARAM>(format), 0);
        TestDriver::SetClientSize(window, 800, 48 * session->TheView.lineHeight);
        ShowOnScreen(window);
    }
    ~BenchWindow() {
        DestroyWindow(window);
        TestDriver::DrainPostedMessages();
        SetProgramFileSystem(nullptr);
        unsetenv("TMP");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};
