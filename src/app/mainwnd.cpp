#include "app/mainwnd.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/clock.h"
#include "app/commands.h"
#include "app/contexthelp.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/view.h"
#include "app/viewstate.h"
#include "app/watch.h"
#include "catalog/catalog_wnd.h"
#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/loans_wnd.h"
#include "descriptions/desclists_wnd.h"
#include "platform/dc.h"
#include "platform/errorbox.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/notice.h"
#include "platform/openfile.h"
#include "platform/printer.h"
#include "platform/resources.h"
#include "platform/screenshot.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/labels_dlg.h"
#include "printing/printjob_dlg.h"
#include "resources/commandids.h"
#include "storage/filesystem.h"
#include "storage/workfiles.h"
#include "transactions/journal_wnd.h"
#include "transactions/update.h"
#include "views/search_dlg.h"
#include "views/sort.h"
#include "views/sort_wnd.h"

namespace {

void ShowOpenError(HWND window, const OpenedFile& file, const char* name) {
    MessageBoxNamingFile(window, OpenErrorText(file, name), nullptr, MB_ICONHAND);
}

// Opens an existing catalog to check it; false when it does not exist.
// A bad length is told by `badLengthMessage`, or, for a catalog named on
// the command line, by a message that names it.
bool CheckExisting(HWND window, const char* name, int badLengthMessage) {
    Session& s = SessionOf<Session>(window);
    if (OpenFile(name, s.CurrentCatalog, OF_EXIST) == HFILE_ERROR) return false;
    int fd = OpenFile(name, s.CurrentCatalog, OF_READ);
    if (fd == HFILE_ERROR) {
        ShowOpenError(window, s.CurrentCatalog, name);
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
    Session& s = SessionOf<Session>(window);
    if (!s.NamedCatalog.empty()) {
        // Asked for by name: made if it is not there, whatever else the
        // folder holds.
        if (CheckExisting(window, s.NamedCatalog.c_str(), IDS_NAMED_NOT_VALID)) return;
        int fd = OpenFile(s.NamedCatalog.c_str(), s.CurrentCatalog, OF_CREATE);
        if (fd == HFILE_ERROR)
            ShowOpenError(window, s.CurrentCatalog, s.NamedCatalog.c_str());
        else
            CloseFileHandle(fd);
        return;
    }
    if (CheckExisting(window, s.DataFileName, IDS_BAD_DATA_FILE)) return;
    if (CheckExisting(window, s.DemoFileName, IDS_BAD_DEMO_FILE)) return;
    int fd = OpenFile(s.DataFileName, s.CurrentCatalog, OF_CREATE);
    if (fd == HFILE_ERROR)
        ShowOpenError(window, s.CurrentCatalog, s.DataFileName);
    else
        CloseFileHandle(fd);
}

LRESULT OnCreate(HWND window, LPARAM param) {
    // The window owns the session it is created with (a new one when it is
    // given none) until it is destroyed.
    auto* given = reinterpret_cast<std::shared_ptr<Session>*>(param);
    std::shared_ptr<Session> owned = given ? *given : std::make_shared<Session>();
    SetWindowData<CatalogSession>(window, owned);
    SetWindowData(window, std::make_shared<PrintJob>());
    Session& s = *owned;
    // Everything from here on may show text.
    WaitForFontConfiguration();
    ViewExpose(window);
    LoadString(IDS_DATA_FILE, s.DataFileName, kNameSize);
    LoadString(IDS_DEMO_FILE, s.DemoFileName, kNameSize);
    LoadString(IDS_SEARCH_FILE, s.SearchFileName, kNameSize);
    LoadString(IDS_SORT_FILE, s.SortFileName, kNameSize);
    // Work files are known by their full paths, so that they are deleted
    // wherever the program has gone since; the search result's is in the
    // work folder.
    for (char* name : {s.SearchFileName, s.SortFileName}) {
        OpenedFile qualified;
        if (OpenFile(name, qualified, OF_PARSE) != HFILE_ERROR)
            std::snprintf(name, kNameSize, "%s", std::string(qualified.Path()).c_str());
    }
    if (std::string search = SearchWorkName(); !search.empty())
        std::snprintf(s.SearchFileName, kNameSize, "%s", search.c_str());
    // A signal that ends the program takes its work files with it; those of
    // runs that a crash or SIGKILL ended, which no name of this run can meet,
    // go once the window is first painted (RemoveEndedRunsWork).
    WatchWorkFileName(s.SearchFileName);
    WatchWorkFileName(s.SortFileName);
    WatchWorkFileName(s.RetiredBackup);
    RemoveWorkFilesOnSignals();
    s.EndedRunsWorkPending = true;

    s.CurrentCatalog.Clear();
    s.CurrentCatalog.SetPath(s.DataFileName);
    s.DisplayedFile = s.CurrentCatalog;
    s.PendingCatalog = s.CurrentCatalog;

    s.TheView = ViewState{};
    s.TheView.format = IDM_LONGFORMAT;
    s.TheRecordWindow.Clear();
    s.TheRecordWindow.viewKind = VIEW_TITLE;

    try {
        s.TheRecordWindow.Allocate();
    } catch (const std::bad_alloc&) {
        ErrorBox(GetFocus(), IDS_NO_MEMORY, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        PostQuitMessage(0);
        return 0;
    }
    if (!InitDescLists(s.DescriptionLists, s.DescFilesBuilt)) {
        ErrorBox(GetFocus(), IDS_NO_DESCLISTS, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        PostQuitMessage(0);
        return 0;
    }
    s.SaveAsTarget.Clear();
    s.TheView.waitCursor = LoadWaitCursor();

    if (HDC dc = GetDC(window)) {
        TEXTMETRIC tm;
        GetTextMetrics(dc, tm);
        ReleaseDC(window, dc);
        s.TheView.averageCharWidth = tm.tmAveCharWidth;
        s.TheView.capitalWidth = ((tm.tmPitchAndFamily & 1) ? 3 : 2) * tm.tmAveCharWidth / 2;
        s.TheView.lineHeight = tm.tmHeight + tm.tmExternalLeading;
        s.TheView.lineWidth = 68 * s.TheView.capitalWidth;
    }

    if (!SetTimer(window, kClockTimer, kClockInterval, nullptr))
        ErrorBox(window, IDS_NO_TIMER, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);

    SendMessage(window, WM_COMMAND, IDM_ABOUT, 0);

    ChooseCatalog(window);
    s.DisplayedFile = s.CurrentCatalog;
    FileLock claimed;
    CatalogClaim claim = ClaimCatalog(window, s, std::string(s.CurrentCatalog.Path()), claimed);
    TakeCatalogClaim(window, claim, claimed);
    if (claim == CatalogClaim::Cancelled) {
        // Not wanted for viewing only: the program has nothing to show.
        PostQuitMessage(0);
        return 0;
    }

    s.TheView.menu = GetMenu(window);
    // Edits a crash kept from being applied are offered over the window
    // once it shows the catalog, and Review shows them then; its loans are
    // shown with it.
    OpenLoans(window);
    PostWhenPainted(window, UM_TAKEBACKJOURNAL, 0, 0);
    // The record count comes with the view's load below, which counts the
    // catalog: counted here too, a missing or invalid catalog would be
    // reported twice.

    PostMessage(window, WM_TIMER, kClockTimer, 0);
    SendMessage(window, UM_SHOWCATALOG, 0, 0);
    return 0;
}

// The work files of ended runs: a scan of the work folders, which can be
// large, that waits until the user has the window in front of them.
void RemoveEndedRunsWork() {
    RemoveStaleWorkFiles(ProgramFileSystem(), WorkFileFolder(),
                         {SearchWorkPrefix(), kSortWorkPrefix});
    RemoveStalePrintWork();
    // An older backup an update had kept aside for its paint.
    RemoveStaleWorkFiles(ProgramFileSystem(), ".", {kRetiredBackupPrefix});
}

void OnPaint(HWND window) {
    ViewPaint(window);
    Session& s = SessionOf<Session>(window);
    if (s.EndedRunsWorkPending) {
        s.EndedRunsWorkPending = false;
        // After this paint has reached the screen.
        PostMessage(window, WM_TIMER, kEndedRunsWorkTick, 0);
    }
    if (s.RetiredBackup[0]) SetTimer(window, kRetiredBackupTimer, 0, nullptr);
}

LRESULT OnDestroy(HWND window) {
    Session& s = SessionOf<Session>(window);
    WinHelp(window, s.HelpFilePath.c_str(), HELP_QUIT, 0);
    s.TheRecordWindow.Free();
    // Edits still pending stay in the journal unless Exit discarded them.
    if (!s.PendingTransactions) JournalRemove(s);
    ReleaseCatalog(s);
    // A missing search or sort file is no error.
    ProgramFileSystem().Remove(s.SearchFileName);
    ProgramFileSystem().Remove(s.SortFileName);
    KillTimer(window, kClockTimer);
    KillTimer(window, kWatchTimer);
    KillChangeNotice(window, kWatchTimer);
    KillTimer(window, kRetiredBackupTimer);
    RemoveRetiredBackup(ProgramFileSystem(), s.RetiredBackup);
    PostQuitMessage(0);
    return 0;
}

}  // namespace

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window, lParam);
    case WM_DESTROY: return OnDestroy(window);
    case WM_SIZE: ViewSize(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_VSCROLL:
        ViewVScroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_HSCROLL:
        ViewHScroll(window, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        if (SessionOf<Session>(window).HelpMode)
            ShowHelpContext(window, 205);
        else
            ViewSelect(window, GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN: ViewShowRecord(window, GET_Y_LPARAM(lParam)); return 0;
    case WM_KEYDOWN: {
        LRESULT result = 0;
        if (HelpKeyDown(window, static_cast<UINT>(wParam), result, wParam, lParam)) return result;
        if (!SessionOf<Session>(window).HelpMode && ViewKeyDown(window, static_cast<UINT>(wParam)))
            return 0;
        return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_COMMAND:
        if (SessionOf<Session>(window).HelpMode) {
            HelpOnCommand(window, static_cast<int>(LOWORD(wParam)));
            return 0;
        }
        return OnCommand(window, wParam, lParam);
    case WM_TIMER:
        if (wParam == kWatchTimer) {
            WatchTick(window);
        } else if (wParam == kEndedRunsWorkTick) {
            RemoveEndedRunsWork();
        } else if (wParam == kRetiredBackupTimer) {
            KillTimer(window, kRetiredBackupTimer);
            RemoveRetiredBackup(ProgramFileSystem(), SessionOf<Session>(window).RetiredBackup);
        } else {
            UpdateClockTitle(window);
        }
        return 0;
    case WM_CLOSE: LeaveProgram(window); return 0;
    case WM_QUERYENDSESSION: return QueryEndSession(window) ? 1 : 0;
    case WM_SYSCOMMAND: return OnSysCommand(window, wParam, lParam);
    case WM_SETCURSOR: return HelpSetCursor(window, wParam, lParam);
    case WM_INITMENU: return HelpInitMenu(window);
    case WM_ENTERIDLE: return HelpEnterIdle(window, wParam, lParam);
    case WM_NCLBUTTONDOWN: return HelpNcLButtonDown(window, wParam, lParam);
    case UM_REFILLBUFFER: ViewRefill(window); return 0;
    case UM_GETFORMAT: return SessionOf<Session>(window).TheView.format;
    case UM_FILECHANGE: FileChange(window); return 0;
    case UM_SHOWCATALOG:
        ViewShowCatalog(window);
        // Each catalog shown has its folder watched.
        WatchFolder(window);
        return 0;
    case UM_TAKEBACKJOURNAL: OfferJournal(window); return 0;
    case UM_SORTCASSETTE: ShowSortedView(window, 'L', reinterpret_cast<HWND>(lParam)); return 0;
    case UM_SORTYEAR: ShowSortedView(window, 'Y', reinterpret_cast<HWND>(lParam)); return 0;
    case UM_PRINTLABELS: MwpPrintLabels(window); return 0;
    case UM_SEARCH: ShowSearchResult(window, reinterpret_cast<HWND>(lParam)); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

std::string HelpPathFor(const std::string& modulePath) {
    std::string dir = ShippedFileFolder(ProgramFileSystem(), modulePath, "lumiwin.hlp");
    // The longest folder accepted, 115 characters, gives a path of 126 with the 11 of the file
    // name. A longer one gets a question mark in place of the name.
    return dir.size() <= 115 ? dir + "lumiwin.hlp" : dir + "?";
}

HWND CreateMainWindow(bool firstInstance, int showState, std::shared_ptr<Session> session) {
    if (firstInstance || !IsClassRegistered(kMainClassName)) {
        WNDCLASS wc;
        wc.className = kMainClassName;
        wc.proc = MAINWNDPROC;
        wc.icon = "Videocassette";
        wc.cursor = "Hand";
        wc.menu = "LumiMenu";
        if (!RegisterClass(wc) && !IsClassRegistered(kMainClassName)) return nullptr;
    }
    if (!session) session = std::make_shared<Session>();
    HWND window = CreateWindow(
        kMainClassName, "Lumitape", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, reinterpret_cast<LPARAM>(&session));
    if (!window) return nullptr;
    ShowWindow(window, showState);
    UpdateWindow(window);
    Session& s = SessionOf<Session>(window);
    s.HelpFilePath = HelpPathFor(GetModuleFileName());
    SetHelpFileOfDialogs(s.HelpFilePath);
    s.HelpCursor = LoadCursor("HelpCursor");
    return window;
}

int WinMain(bool firstInstance, int showState, std::shared_ptr<Session> session) {
    HWND window = CreateMainWindow(firstInstance, showState, std::move(session));
    if (!window) return 0;
    ScheduleScreenshotFromEnvironment(window);
    int code = RunMessageLoop("MyAccelerators");
    // A loop left without destroying the window (a screenshot run) still
    // cleans up as a close would.
    if (IsWindow(window)) DestroyWindow(window);
    return code;
}
