/*
 * Handles five boxes: two that draw a bitmap, and three that fill in their figures at
 * WM_INITDIALOG and then wait for OK or Cancel. A bitmap box borrows the main window's clock
 * timer. ShowBitmapBox points that timer at a callback, the callback passes the tick to the box's
 * procedure with the main window as its handle, and the procedure finds the control to draw in
 * through the BitmapBox both windows share. That BitmapBox is a local of ShowBitmapBox, so the
 * main window has to let go of it before the function returns.
 */
#include "about/about_dlg.h"

#include <cstdio>

#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/sysinfo.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"

namespace {

// One bitmap box's own data, for the showing it is made for: whether its
// bitmap is still to be drawn, and the control it goes into. The box and
// the main window, whose timer draws it, both keep it while it is shown.
struct BitmapBox {
    const char* bitmap;
    bool centred;
    int bitmapPending = 1;
    // Null until WM_INITDIALOG, so an earlier tick fails the IsWindow test and leaves the bitmap
    // pending.
    HWND place = nullptr;
};

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) { BitBlt(dc, x, y, bitmap); }

// For WM_TIMER the dialog argument is the main window, not the box, which is why the drawing goes
// through box.place and does not call GetDlgItem.
BOOL BitmapBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) KeepWindowData(dialog, *reinterpret_cast<BitmapBox*>(lParam));
    // Other messages leave before the lookup, since a dialog can receive some before WM_INITDIALOG
    // has stored its data.
    if (message != WM_INITDIALOG && message != WM_TIMER && message != WM_COMMAND) return 0;
    BitmapBox& box = *WindowData<BitmapBox>(dialog);
    switch (message) {
    case WM_INITDIALOG: box.place = GetDlgItem(dialog, IDC_BITMAP_PLACE); return 1;
    case WM_TIMER:
        if (box.bitmapPending && IsWindow(box.place)) {
            // Cleared first, so the ticks that follow skip the drawing.
            box.bitmapPending = 0;
            // The control paints itself completely before the bitmap goes on; left for later, that
            // painting would wipe the bitmap out.
            InvalidateRect(box.place, nullptr, true);
            UpdateWindow(box.place);
            HDC dc = GetDC(box.place);
            HBITMAP bitmap = LoadBitmap(box.bitmap);
            RECT r;
            GetClientRect(box.place, r);
            int width = r.right - r.left, height = r.bottom - r.top;
            // A control 400 wide and 160 high gets the bitmap at x 72, y 20. Below a width of 256,
            // x turns negative.
            if (box.centred)
                DrawBitmap(dc, bitmap, width / 2 - 128, height / 8);
            else
                DrawBitmap(dc, bitmap, 0, 0);
            ReleaseDC(box.place, dc);
        }
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            box.bitmapPending = 1;
            EndDialog(dialog, 1);
            return 1;
        }
        return 0;
    }
    return 0;
}

// The timer calls the box's procedure, as its callback.
void AboutTick(HWND window, UINT, UINT id, std::uint32_t time) {
    // The time lands in lParam, which is read at WM_INITDIALOG alone.
    ABOUTDLG(window, WM_TIMER, id, time);
}
void AuthorTick(HWND window, UINT, UINT id, std::uint32_t time) {
    AUTHORDLG(window, WM_TIMER, id, time);
}

// Returns 0 for whatever it does not handle, which leaves the message to the dialog's default
// handling.
BOOL ClosesOnOk(HWND dialog, UINT message, WPARAM wParam) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

void ShowNumber(HWND dialog, int id, long value) {
    char text[80];
    std::snprintf(text, sizeof text, "%ld", value);
    SetDlgItemText(dialog, id, text);
}

}  // namespace

// Identical to AUTHORDLG: which bitmap is drawn, and where, depends on the BitmapBox and not on
// the procedure.
BOOL ABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return BitmapBoxProc(dialog, message, wParam, lParam);
}

BOOL AUTHORDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return BitmapBoxProc(dialog, message, wParam, lParam);
}

void ShowBitmapBox(HWND window, int command) {
    bool about = command == IDM_ABOUT;
    KillTimer(window, kClockTimer);
    // With a callback the ticks bypass the main window's procedure, so its clock stands still
    // while the box is open. If no timer can be had, the box still opens, but its bitmap is not
    // drawn.
    if (!SetTimer(window, kClockTimer, 1000, about ? AboutTick : AuthorTick))
        ErrorBox(window, IDS_NO_TIMER, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
    BitmapBox box = about ? BitmapBox{"Title", true} : BitmapBox{"AuthorLogo", false};
    // Has to come before RunDialog, because a tick looks the box up on the main window.
    KeepWindowData(window, box);
    RunDialog(about ? "AboutBox" : "AuthorBox", window, about ? ABOUTDLG : AUTHORDLG,
              reinterpret_cast<LPARAM>(&box));
    SetWindowData(window, std::shared_ptr<BitmapBox>());
    KillTimer(window, kClockTimer);
    // With no callback, the ticks reach the main window's procedure as WM_TIMER again.
    if (!SetTimer(window, kClockTimer, kClockInterval, nullptr))
        ErrorBox(window, IDS_NO_TIMER, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
    // Spares the wait of a whole kClockInterval for the first tick.
    SendMessage(window, WM_TIMER, 0, 0);
}

BOOL MEMORYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_INITDIALOG) return ClosesOnOk(dialog, message, wParam);
    // Read once, at opening; the figures do not follow later changes.
    SystemMemory m = QuerySystemMemory();
    char text[80];
    std::snprintf(text, sizeof text, "%lu", m.freeGlobal);
    SetDlgItemText(dialog, IDC_MEM_FREE_GLOBAL, text);
    std::snprintf(text, sizeof text, "%lu", m.largestGlobal);
    SetDlgItemText(dialog, IDC_MEM_LARGEST_GLOBAL, text);
    std::snprintf(text, sizeof text, "%lu", m.freeLocal);
    SetDlgItemText(dialog, IDC_MEM_FREE_LOCAL, text);
    std::snprintf(text, sizeof text, "%lu", m.largestLocal);
    SetDlgItemText(dialog, IDC_MEM_LARGEST_LOCAL, text);
    // A processor of today, in protected mode with a floating-point unit
    // and no expanded-memory frame.
    SetDlgItemText(dialog, IDC_MEM_CPU, ProcessorName());
    SetDlgItemText(dialog, IDC_MEM_COPROCESSOR, "Present");
    SetDlgItemText(dialog, IDC_MEM_WINDOWS_MODE, "386 Enhanced");
    SetDlgItemText(dialog, IDC_MEM_PROTECTED_MODE, "Yes");
    SetDlgItemText(dialog, IDC_MEM_EMS_FRAME, "Unused");
    return 1;
}

BOOL DISPLAYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_INITDIALOG) return ClosesOnOk(dialog, message, wParam);
    HWND owner = GetParent(dialog);
    HDC dc = GetDC(owner);
    // Each row pairs a control with the GetDeviceCaps index shown in it, so a further figure needs
    // only a row here and its control in the template.
    const int caps[][2] = {{IDC_DISP_WIDTH_MM, HORZSIZE},
                           {IDC_DISP_HEIGHT_MM, VERTSIZE},
                           {IDC_DISP_WIDTH_PIXELS, HORZRES},
                           {IDC_DISP_HEIGHT_LINES, VERTRES},
                           {IDC_DISP_PIXELS_PER_INCH_X, LOGPIXELSX},
                           {IDC_DISP_PIXELS_PER_INCH_Y, LOGPIXELSY},
                           {IDC_DISP_COLORS, NUMCOLORS},
                           {IDC_DISP_PLANES, PLANES},
                           {IDC_DISP_BITS_PER_PIXEL, BITSPIXEL}};
    for (const auto& c : caps) ShowNumber(dialog, c[0], GetDeviceCaps(dc, c[1]));
    ReleaseDC(owner, dc);
    return 1;
}

BOOL CLIENTAREADLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_INITDIALOG) return ClosesOnOk(dialog, message, wParam);
    RECT r;
    // Client coordinates start at 0, 0, so right and bottom are the parent's client width and
    // height.
    GetClientRect(GetParent(dialog), r);
    ShowNumber(dialog, IDC_CLIENT_LEFT, r.left);
    ShowNumber(dialog, IDC_CLIENT_TOP, r.top);
    ShowNumber(dialog, IDC_CLIENT_RIGHT, r.right);
    ShowNumber(dialog, IDC_CLIENT_BOTTOM, r.bottom);
    return 1;
}
