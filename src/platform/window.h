#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/types.h"

// What a window keeps for its procedures, released when the window goes:
// the main window's session, a dialog's session and its own data. A window
// keeps one of each type; setting another of the type releases the first.
void SetWindowData(HWND window, std::shared_ptr<void> data, const std::type_info& type);
// The data `window` keeps as `type`; null, and reported as a programming
// problem, when it keeps none or another type.
void* GetWindowData(HWND window, const std::type_info& type);

template <class T>
void SetWindowData(HWND window, std::shared_ptr<T> data) {
    SetWindowData(window, std::shared_ptr<void>(std::move(data)), typeid(T));
}
// Keeps `data` without owning it: it must outlive the window.
template <class T>
void KeepWindowData(HWND window, T& data) {
    auto* kept = const_cast<std::remove_const_t<T>*>(&data);
    SetWindowData(window, std::shared_ptr<void>(std::shared_ptr<void>(), kept), typeid(T));
}
template <class T>
T* WindowData(HWND window) {
    return static_cast<T*>(GetWindowData(window, typeid(T)));
}

// Windows, messages and the loops that deliver them.

struct WNDCLASS {
    const char* className = nullptr;
    WNDPROC proc = nullptr;
    const char* icon = nullptr;    // icon resource name
    const char* cursor = nullptr;  // cursor resource name
    const char* menu = nullptr;    // menu resource name
};

// Window styles the program asks for.
enum : unsigned {
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
};
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

bool RegisterClass(const WNDCLASS& wc);
bool IsClassRegistered(const char* className);
// Creates a top-level window of a registered class. WM_CREATE runs to
// completion inside the call, given `createParam` as its lParam; a result
// of -1 from it fails the creation.
HWND CreateWindow(const char* className, std::string_view title, unsigned style, int x, int y,
                  int width, int height, HWND parent, LPARAM createParam = 0);
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message; queued messages are delivered in order by whichever
// loop runs next, the main loop or a modal one.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Lets waiting input through and delivers one queued message; false when
// none was waiting.
bool PeekAndDispatchMessage();
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a modal loop runs: a dialog box or a message box is open.
bool InModalLoop();

// Runs the main message loop until WM_QUIT and returns its exit code.
// Accelerators of `acceleratorTable` are translated against the active
// window while no modal loop runs.
int RunMessageLoop(const char* acceleratorTable);

void ShowWindow(HWND window, int showState);
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOW = 5 };
void UpdateWindow(HWND window);
// Posts the message once the client area of main window `window` has first
// been painted on the screen, at once if it has been: a box it raises then
// opens over the window as the user sees it, centred on it, rather than
// alone where the window is not yet.
void PostWhenPainted(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the client area of main window `window` has been painted on the
// screen.
bool WindowPainted(HWND window);
void InvalidateRect(HWND window, const RECT* rect, bool erase);
void SetWindowText(HWND window, std::string_view text);
// A title that names files: shown as file names are, in UTF-8.
void SetWindowTextNamingFile(HWND window, std::string_view text);
std::string GetWindowText(HWND window);
bool IsIconic(HWND window);
void GetClientRect(HWND window, RECT& rect);

HWND GetFocus();
HWND GetActiveWindow();
HWND GetParent(HWND window);

// Scroll bars of a main window.
void SetScrollRange(HWND window, int bar, int minPos, int maxPos, bool redraw);
int SetScrollPos(HWND window, int bar, int pos, bool redraw);
int GetScrollPos(HWND window, int bar);
void GetScrollRange(HWND window, int bar, int& minPos, int& maxPos);
// Moves the client area's picture; the uncovered part is repainted.
void ScrollWindow(HWND window, int dx, int dy);

// Cursors: resource names ("Hand", "HelpCursor") or the system's wait
// cursor.
struct Cursor;
using HCURSOR = const Cursor*;
HCURSOR LoadCursor(const char* name);
HCURSOR LoadWaitCursor();
HCURSOR SetCursor(HCURSOR cursor);
// Restores the class cursor of the main window.
void RestoreClassCursor(HWND window);

// The program file's full path.
std::string GetModuleFileName();
