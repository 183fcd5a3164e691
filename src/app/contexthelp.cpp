/*
 * Answers the main window's help keys and, while HelpMode is set, turns a menu choice or a press
 * on the window's frame into help on it. HelpKeyDown and HelpEnterIdle switch the mode on, and the
 * cursor and menu handlers show HelpCursor while it lasts. The command or hit-test code is then
 * looked up in one of two tables, and ShowHelpContext ends the mode as it opens help.
 */
#include "app/contexthelp.h"

#include "app/session.h"
#include "app/viewstate.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/commandids.h"

namespace {

// Pairs a command id or hit-test code with its help context. No entry may use context 0, which the
// lookups return for a key that is not found.
struct Context {
    int key;
    int context;
};

const Context kCommandContexts[] = {
    {IDM_NEW, 101},          {IDM_OPEN, 102},          {IDM_SAVE, 103},
    {IDM_SAVEAS, 104},       {IDM_UPDATE, 105},        {IDM_PRINT, 106},
    {IDM_PRINTERSETUP, 107}, {IDM_TRANSLATECASE, 108}, {IDM_CONVERT, 109},
    {IDM_EXIT, 110},         {IDM_ADD, 300},           {IDM_CHANGE, 301},
    {IDM_REVIEW, 303},       {IDM_LABELS, 800},        {IDM_WHOLECATALOG, 400},
    {IDM_SEARCH, 401},       {IDM_CUST_SUBJECTS, 500}, {IDM_CUST_FORMS, 501},
    {IDM_CUST_RATINGS, 502}, {IDM_CUST_FORMATS, 503},  {IDM_CUST_COLORS, 504},
    {IDM_CUST_SOUNDS, 505},  {IDM_CUST_MPAA, 506},     {IDM_HELPINDEX, 600},
    {IDM_USINGHELP, 601},    {IDM_ABOUT, 602},         {IDM_AUTHOR, 603},
    {IDM_MEMORY, 700},       {IDM_DISPLAY, 701},       {IDM_CLIENTAREA, 702},
    {IDM_EXPORTCSV, 111},    {IDM_IMPORTCSV, 112},     {IDM_FINDDUPLICATES, 402},
    {IDM_STATISTICS, 403},   {IDM_LEND, 404},          {IDM_RETURN, 405},
    {IDM_LOANS, 406},
};

const Context kHitTestContexts[] = {
    {HTSYSMENU, 200}, {HTCAPTION, 201}, {HTREDUCE, 202},  {HTZOOM, 203},
    {HTMENU, 204},    {HTVSCROLL, 206}, {HTHSCROLL, 207},
};

}  // namespace

int HelpContextOfCommand(int command) {
    for (const Context& c : kCommandContexts)
        if (c.key == command) return c.context;
    return 0;
}

int HelpContextOfHitTest(int hitTest) {
    // The sizing borders and corners have consecutive codes, 10 to 17, so one range covers them:
    // HTTOP, 12, gives 208.
    if (hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT) return 208;
    for (const Context& c : kHitTestContexts)
        if (c.key == hitTest) return c.context;
    return 0;
}

void ShowHelpContext(HWND window, int context) {
    Session& s = SessionOf<Session>(window);
    s.HelpMode = 0;
    RestoreClassCursor(window);
    WinHelp(window, s.HelpFilePath.c_str(), HELP_CONTEXT, static_cast<unsigned long>(context));
}

bool HelpKeyDown(HWND window, UINT key, LRESULT& result, WPARAM wParam, LPARAM lParam) {
    Session& s = SessionOf<Session>(window);
    if (key == VK_F1) {
        if (IsKeyDown(VK_SHIFT)) {
            s.HelpMode = 1;
            // Set at once, since WM_SETCURSOR would not come before the mouse moves.
            SetCursor(s.HelpCursor);
            result = DefWindowProc(window, WM_KEYDOWN, wParam, lParam);
        } else {
            WinHelp(window, s.HelpFilePath.c_str(), HELP_INDEX, 0);
            result = 0;
        }
        return true;
    }
    // Outside help mode Escape is not taken, and the false below lets the view have the key.
    if (key == VK_ESCAPE && s.HelpMode) {
        s.HelpMode = 0;
        RestoreClassCursor(window);
        result = 0;
        return true;
    }
    return false;
}

void HelpOnCommand(HWND window, int command) {
    if (int context = HelpContextOfCommand(command)) {
        ShowHelpContext(window, context);
        return;
    }
    MessageBox(window, "Help not available for Help Menu item", "Help Example", MB_OK);
}

LRESULT HelpSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    Session& s = SessionOf<Session>(window);
    if (!s.HelpMode) return DefWindowProc(window, WM_SETCURSOR, wParam, lParam);
    // DefWindowProc is passed over here, as it would put the class cursor back.
    SetCursor(s.HelpCursor);
    return 0;
}

LRESULT HelpInitMenu(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (s.HelpMode) SetCursor(s.HelpCursor);
    return 1;
}

LRESULT HelpEnterIdle(HWND window, WPARAM wParam, LPARAM lParam) {
    Session& s = SessionOf<Session>(window);
    // F1 on an open menu: help on the item it highlights, which Enter
    // chooses.
    if (wParam == MSGF_MENU && IsKeyDown(VK_F1)) {
        // The posted Return makes the menu choose its highlighted item. The WM_COMMAND that
        // follows finds HelpMode set, so MAINWNDPROC hands it to HelpOnCommand and the command
        // itself does not run.
        s.HelpMode = 1;
        PostMessage(window, WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    }
    return DefWindowProc(window, WM_ENTERIDLE, wParam, lParam);
}

LRESULT HelpNcLButtonDown(HWND window, WPARAM wParam, LPARAM lParam) {
    Session& s = SessionOf<Session>(window);
    if (s.HelpMode) {
        // A part without a context, such as HTCLOSE, falls through to its usual handling and
        // leaves the mode on.
        if (int context = HelpContextOfHitTest(static_cast<int>(wParam))) {
            ShowHelpContext(window, context);
            return 0;
        }
    }
    return DefWindowProc(window, WM_NCLBUTTONDOWN, wParam, lParam);
}
