/*
 * Writes the catalog path and the current time into the main window's title, and puts a bare name
 * there while the window is minimised, with TheView.minimized deciding between the two.
 */
#include "app/clock.h"

#include <cstdio>

#include "app/session.h"
#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"

void UpdateClockTitle(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (s.TheView.minimized) return;
    std::tm now = LocalTime();
    // 13:05 is shown as 1:05 PM, and 12:30 stays 12:30 PM.
    int hour = now.tm_hour > 12 ? now.tm_hour - 12 : now.tm_hour;
    char when[64];
    std::snprintf(when, sizeof when, "%d/%d/%d %d:%02d%s", now.tm_mon + 1, now.tm_mday,
                  now.tm_year + 1900, hour, now.tm_min, now.tm_hour < 12 ? " AM" : " PM");
    s.TheView.title = "Lumitape ";
    s.TheView.title += "7.2.1W";
    s.TheView.title += "  -  ";
    s.TheView.title += s.CurrentCatalog.Path();
    s.TheView.title += "  -  ";
    s.TheView.title += when;
    SetWindowTextNamingFile(window, s.TheView.title);
}

LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    Session& s = SessionOf<Session>(window);
    // Windows uses the low four bits itself: 0xF122 has to match SC_RESTORE, 0xF120.
    switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
        s.TheView.minimized = 1;
        SetWindowText(window, "Lumitape");
        break;
    case SC_RESTORE:
        // Cleared before the message is sent, because UpdateClockTitle returns early while it is
        // set.
        s.TheView.minimized = 0;
        SendMessage(window, WM_TIMER, kClockTimer, 0);
        break;
    }
    return DefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
}
