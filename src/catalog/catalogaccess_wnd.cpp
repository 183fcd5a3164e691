#include "catalog/catalogaccess_wnd.h"

#include <cerrno>

#include "catalog/catalogsession_wnd.h"
#include "catalog/loans_wnd.h"
#include "platform/errorbox.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

CatalogClaim ClaimCatalog(HWND owner, const CatalogSession& s, const std::string& path,
                          FileLock& lock) {
    FileSystem& fs = ProgramFileSystem();
    // The current catalog opened again is this window's own.
    if (s.CatalogLock.Holds(fs, path)) return CatalogClaim::Writable;
    if (lock.Take(fs, path) != EWOULDBLOCK) return CatalogClaim::Writable;
    int answer = ShowFailure(owner, Failure(IDS_HELD_ELSEWHERE, IDS_MAIN_CAPTION, path),
                             MB_ICONQUESTION | MB_OKCANCEL);
    return answer == IDOK ? CatalogClaim::ViewOnly : CatalogClaim::Cancelled;
}

void TakeCatalogClaim(HWND main, CatalogClaim claim, FileLock& lock) {
    CatalogSession& s = SessionOf(main);
    FileSystem& fs = ProgramFileSystem();
    const std::string path(s.CurrentCatalog.Path());
    // The catalog left behind is not this window's any more.
    if (lock.Held())
        s.CatalogLock.Swap(lock);
    else if (!s.CatalogLock.Holds(fs, path))
        s.CatalogLock.Release(fs);
    s.CatalogViewOnly = claim != CatalogClaim::Writable;
    s.CatalogAsOpened = IdentifyFile(fs, path);
    ShowCatalogAccess(main);
}

void CatalogRewritten(HWND main, FileLock& taken) {
    CatalogSession& s = SessionOf(main);
    FileSystem& fs = ProgramFileSystem();
    const std::string path(s.CurrentCatalog.Path());
    if (taken.Holds(fs, path)) {
        s.CatalogLock.Swap(taken);
    } else if (s.CatalogLock.Take(fs, path) == EWOULDBLOCK) {
        // Locked only after it took the name (a file system without locks
        // at that moment): another window that opened the new file in
        // between holds it now, and this one only shows it from here on.
        s.CatalogLock.Release(fs);
        s.CatalogViewOnly = true;
    }
    s.CatalogAsOpened = IdentifyFile(fs, path);
    ShowCatalogAccess(main);
}

void CatalogRewritten(HWND main) {
    FileLock none;
    CatalogRewritten(main, none);
    none.Release(ProgramFileSystem());
}

void ShowCatalogAccess(HWND main) {
    CatalogSession& s = SessionOf(main);
    HMENU menu = GetMenu(main);
    if (!menu) return;
    for (UINT id : {IDM_SAVE, IDM_SAVEAS, IDM_UPDATE, IDM_ADD, IDM_CHANGE, IDM_DELETE,
                    IDM_TRANSLATECASE, IDM_IMPORTCSV})
        EnableMenuItem(menu, id, s.CatalogViewOnly ? MF_GRAYED : MF_ENABLED);
    char reason[80] = "";
    if (s.CatalogViewOnly) LoadString(IDS_VIEW_ONLY, reason, sizeof reason);
    ModifyMenu(menu, IDM_STATUS_ACCESS, MF_BYCOMMAND | MF_STRING, IDM_STATUS_ACCESS, reason);
    ShowLoanCommands(main);
}

void ReleaseCatalog(CatalogSession& s) {
    s.CatalogLock.Release(ProgramFileSystem());
    s.CatalogViewOnly = false;
    s.CatalogAsOpened = FileIdentity{};
}
