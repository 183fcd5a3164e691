#include "app/mainwnd.h"

#include <cstdio>
#include <cstring>

#include "app/clock.h"
#include "app/commands.h"
#include "app/contexthelp.h"
#include "app/startup.h"
#include "app/view.h"
#include "app/viewstate.h"
#include "app/watch.h"
#include "catalog/catalog_wnd.h"
#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "descriptions/desclists_wnd.h"
#include "platform/dc.h"
#include "platform/errorbox.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/openfile.h"
#include "platform/printer.h"
#include "platform/resources.h"
#include "platform/screenshot.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/labels_dlg.h"
#include "resources/commandids.h"
#include "storage/filesystem.h"
#include "storage/workfiles.h"
#include "transactions/journal_wnd.h"
#include "views/search_dlg.h"
#include "views/sort.h"
#include "views/sort_wnd.h"

ViewState TheView;
std::string HelpFilePath;
HCURSOR HelpCursor = nullptr;

namespace {

void ShowOpenError(HWND window, const OpenedFile& file, const char* name) {
    MessageBoxNamingFile(window, OpenErrorText(file, name), nullptr, MB_ICONHAND);
}

// Opens an existing catalog to check it; false when it does not exist.
// A bad length is told by `badLengthMessage`, or, for a catalog named on
// the command line, by a message that names it.
bool CheckExisting(HWND window, const char* name, int badLengthMessage) {
    if (OpenFile(name, CurrentCatalog, OF_EXIST) == HFILE_ERROR) return false;
    int fd = OpenFile(name, CurrentCatalog, OF_READ);
    if (fd == HFILE_ERROR) {
        ShowOpenError(window, CurrentCatalog, name);
        return true;
    }
    long long size = FileLength(fd);
    // A folder of the name is told by the count of the view, once.
    FileStatus status;
    bool folder = ProgramFileSystem().Status(name, true, status) == 0 &&
                  status.kind == FileStatus::Kind::Folder;
    if (!folder && (size < 0 || size % static_cast<long long>(kRecordSize) != 0))
        ShowFailure(window, Failure(badLengthMessage, IDS_MAIN_CAPTION, name), MB_ICONHAND);
    CloseFileHandle(fd);
    return true;
}

void ChooseCatalog(HWND window) {
    if (!NamedCatalog.empty()) {
        // Asked for by name: made if it is not there, whatever else the
        // folder holds.
        if (CheckExisting(window, NamedCatalog.c_str(), IDS_NAMED_NOT_VALID)) return;
        int fd = OpenFile(NamedCatalog.c_str(), CurrentCatalog, OF_CREATE);
        if (fd == HFILE_ERROR)
            ShowOpenError(window, CurrentCatalog, NamedCatalog.c_str());
        else
            CloseFileHandle(fd);
        return;
    }
    if (CheckExisting(window, DataFileName, IDS_BAD_DATA_FILE)) return;
    if (CheckExisting(window, DemoFileName, IDS_BAD_DEMO_FILE)) return;
    int fd = OpenFile(DataFileName, CurrentCatalog, OF_CREATE);
    if (fd == HFILE_ERROR)
        ShowOpenError(window, CurrentCatalog, DataFileName);
    else
        CloseFileHandle(fd);
}

LRESULT OnCreate(HWND window) {
    // Everything from here on may show text.
    WaitForFontConfiguration();
    LoadString(IDS_DATA_FILE, DataFileName, kNameSize);
    LoadString(IDS_DEMO_FILE, DemoFileName, kNameSize);
    LoadString(IDS_SEARCH_FILE, SearchFileName, kNameSize);
    LoadString(IDS_SORT_FILE, SortFileName, kNameSize);
    // Work files are known by their full paths, so that they are deleted
    // wherever the program has gone since; the search result's is in the
    // work folder.
    for (char* name : {SearchFileName, SortFileName}) {
        OpenedFile qualified;
        if (OpenFile(name, qualified, OF_PARSE) != HFILE_ERROR)
            std::snprintf(name, kNameSize, "%s", std::string(qualified.Path()).c_str());
    }
    if (std::string search = SearchWorkName(); !search.empty())
        std::snprintf(SearchFileName, kNameSize, "%s", search.c_str());
    // A signal that ends the program takes its work files with it; those of
    // runs that a crash or SIGKILL ended go now.
    WatchWorkFileName(SearchFileName);
    WatchWorkFileName(SortFileName);
    RemoveWorkFilesOnSignals();
    RemoveStaleWorkFiles(ProgramFileSystem(), WorkFileFolder(),
                         {SearchWorkPrefix(), kSortWorkPrefix});
    RemoveStalePrintWork();

    CurrentCatalog.Clear();
    CurrentCatalog.SetPath(DataFileName);
    DisplayedFile = CurrentCatalog;
    PendingCatalog = CurrentCatalog;

    TheView = ViewState{};
    TheView.format = IDM_LONGFORMAT;
    TheRecordWindow.Clear();
    TheRecordWindow.viewKind = VIEW_TITLE;

    try {
        TheRecordWindow.Allocate();
    } catch (const std::bad_alloc&) {
        ErrorBox(GetFocus(), IDS_NO_MEMORY, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        PostQuitMessage(0);
        return 0;
    }
    if (!InitDescLists()) {
        ErrorBox(GetFocus(), IDS_NO_DESCLISTS, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        PostQuitMessage(0);
        return 0;
    }
    SaveAsTarget.Clear();
    TheView.waitCursor = LoadWaitCursor();

    if (HDC dc = GetDC(window)) {
        TEXTMETRIC tm;
        GetTextMetrics(dc, tm);
        ReleaseDC(window, dc);
        TheView.averageCharWidth = tm.tmAveCharWidth;
        TheView.capitalWidth = ((tm.tmPitchAndFamily & 1) ? 3 : 2) * tm.tmAveCharWidth / 2;
        TheView.lineHeight = tm.tmHeight + tm.tmExternalLeading;
        TheView.lineWidth = 68 * TheView.capitalWidth;
    }

    if (!SetTimer(window, kClockTimer, kClockInterval, nullptr))
        ErrorBox(window, IDS_NO_TIMER, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
    // Without it the window only misses what others change meanwhile.
    SetTimer(window, kWatchTimer, kWatchInterval, nullptr);

    SendMessage(window, WM_COMMAND, IDM_ABOUT, 0);

    ChooseCatalog(window);
    DisplayedFile = CurrentCatalog;
    FileLock claimed;
    CatalogClaim claim = ClaimCatalog(window, std::string(CurrentCatalog.Path()), claimed);
    TakeCatalogClaim(window, claim, claimed);
    if (claim == CatalogClaim::Cancelled) {
        // Not wanted for viewing only: the program has nothing to show.
        PostQuitMessage(0);
        return 0;
    }

    TheView.menu = GetMenu(window);
    // Edits a crash kept from being applied are offered before the view
    // loads, and Review shows them once it has.
    TakeBackJournal(window);
    // The record count comes with the view's load below, which counts the
    // catalog: counted here too, a missing or invalid catalog would be
    // reported twice.

    PostMessage(window, WM_TIMER, kClockTimer, 0);
    SendMessage(window, UM_SHOWCATALOG, 0, 0);
    return 0;
}

LRESULT OnDestroy(HWND window) {
    WinHelp(window, HelpFilePath.c_str(), HELP_QUIT, 0);
    TheRecordWindow.Free();
    // Edits still pending stay in the journal unless Exit discarded them.
    if (!PendingTransactions) JournalRemove();
    ReleaseCatalog();
    // A missing search or sort file is no error.
    ProgramFileSystem().Remove(SearchFileName);
    ProgramFileSystem().Remove(SortFileName);
    KillTimer(window, kClockTimer);
    KillTimer(window, kWatchTimer);
    PostQuitMessage(0);
    return 0;
}

}  // namespace

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: return OnDestroy(window);
    case WM_SIZE: ViewSize(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: ViewPaint(window); return 0;
    case WM_VSCROLL:
        ViewVScroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_HSCROLL:
        ViewHScroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        if (HelpMode)
            ShowHelpContext(window, 205);
        else
            ViewSelect(window, GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN: ViewShowRecord(window, GET_Y_LPARAM(lParam)); return 0;
    case WM_KEYDOWN: {
        LRESULT result = 0;
        if (HelpKeyDown(window, static_cast<UINT>(wParam), result, wParam, lParam)) return result;
        if (!HelpMode && ViewKeyDown(window, static_cast<UINT>(wParam))) return 0;
        return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_COMMAND:
        if (HelpMode) {
            HelpOnCommand(window, static_cast<int>(LOWORD(wParam)));
            return 0;
        }
        return OnCommand(window, wParam, lParam);
    case WM_TIMER:
        if (wParam == kWatchTimer)
            WatchTick(window);
        else
            UpdateClockTitle(window);
        return 0;
    case WM_CLOSE: LeaveProgram(window); return 0;
    case WM_QUERYENDSESSION: return QueryEndSession(window) ? 1 : 0;
    case WM_SYSCOMMAND: return OnSysCommand(window, wParam, lParam);
    case WM_SETCURSOR: return HelpSetCursor(window, wParam, lParam);
    case WM_INITMENU: return HelpInitMenu(window);
    case WM_ENTERIDLE: return HelpEnterIdle(window, wParam, lParam);
    case WM_NCLBUTTONDOWN: return HelpNcLButtonDown(window, wParam, lParam);
    case UM_REFILLBUFFER: ViewRefill(window); return 0;
    case UM_GETFORMAT: return TheView.format;
    case UM_FILECHANGE: FileChange(window); return 0;
    case UM_SHOWCATALOG: ViewShowCatalog(window); return 0;
    case UM_SORTCASSETTE: ShowSortedView(window, 'L', reinterpret_cast<HWND>(lParam)); return 0;
    case UM_SORTYEAR: ShowSortedView(window, 'Y', reinterpret_cast<HWND>(lParam)); return 0;
    case UM_PRINTLABELS: MwpPrintLabels(window); return 0;
    case UM_SEARCH: ShowSearchResult(window, reinterpret_cast<HWND>(lParam)); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

std::string HelpPathFor(const std::string& modulePath) {
    std::string dir = ShippedFileFolder(ProgramFileSystem(), modulePath, "lumiwin.hlp");
    return dir.size() <= 115 ? dir + "lumiwin.hlp" : dir + "?";
}

HWND CreateMainWindow(bool firstInstance, int showState) {
    if (firstInstance || !IsClassRegistered(kMainClassName)) {
        WNDCLASS wc;
        wc.className = kMainClassName;
        wc.proc = MAINWNDPROC;
        wc.icon = "Videocassette";
        wc.cursor = "Hand";
        wc.menu = "LumiMenu";
        if (!RegisterClass(wc) && !IsClassRegistered(kMainClassName)) return nullptr;
    }
    HWND window =
        CreateWindow(kMainClassName, "Lumitape", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
    if (!window) return nullptr;
    ShowWindow(window, showState);
    UpdateWindow(window);
    HelpFilePath = HelpPathFor(GetModuleFileName());
    SetHelpFileOfDialogs(HelpFilePath);
    HelpCursor = LoadCursor("HelpCursor");
    return window;
}

int WinMain(bool firstInstance, int showState) {
    HWND window = CreateMainWindow(firstInstance, showState);
    if (!window) return 0;
    ScheduleScreenshotFromEnvironment(window);
    int code = RunMessageLoop("MyAccelerators");
    // A loop left without destroying the window (a screenshot run) still
    // cleans up as a close would.
    if (IsWindow(window)) DestroyWindow(window);
    return code;
}
