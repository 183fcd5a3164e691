#include "app/watch.h"

#include <cerrno>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/session.h"
#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "descriptions/desclists_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/notice.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "storage/failure.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"

namespace {

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.present && b.present && a.device == b.device && a.inode == b.inode;
}

void OfferToEdit(HWND window, const std::string& path, const FileIdentity& now) {
    Session& s = SessionOf<Session>(window);
    FileSystem& fs = ProgramFileSystem();
    FileLock free;
    if (int e = free.Take(fs, path)) {
        if (e == EWOULDBLOCK) s.DeclinedCatalog = FileIdentity{};
        return;
    }
    if (SameFile(s.DeclinedCatalog, now)) {
        free.Release(fs);
        return;
    }
    // Held while the question is open, so that no other window takes it.
    int answer = ShowFailure(window, Failure(IDS_LET_GO, IDS_MAIN_CAPTION, path),
                             MB_ICONQUESTION | MB_YESNO);
    if (answer != IDYES) {
        s.DeclinedCatalog = now;
        free.Release(fs);
        return;
    }
    TakeCatalogClaim(window, CatalogClaim::Writable, free);
    free.Release(fs);
    TakeBackJournal(window);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The look every second that stands in for the system's notice.
void LookByTimer(HWND window) {
    UINT interval = 0;
    bool callback = false;
    if (!TimerInfo(window, kWatchTimer, interval, callback))
        SetTimer(window, kWatchTimer, kWatchInterval, nullptr);
}

}  // namespace

void WatchFolder(HWND window) {
    Session& s = SessionOf<Session>(window);
    FileSystem& fs = ProgramFileSystem();
    const std::string catalog(s.CurrentCatalog.Path());
    // The description files live beside the catalog; a catalog that is a
    // link is replaced where the link leads.
    std::vector<std::string> paths;
    if (!catalog.empty()) {
        paths.push_back(FolderOf(catalog));
        const std::string file = ResolvedPath(fs, catalog);
        if (FolderOf(file) != paths.front()) paths.push_back(FolderOf(file));
        if (fs.Exists(file)) paths.push_back(file);
        // Another program may write a description file in place, which
        // tells the folder nothing.
        for (int i = 0; i < kListCount; ++i) {
            const char* name = InfoOf(static_cast<ListId>(i)).configFile;
            if (fs.Exists(name)) paths.push_back(name);
        }
    }
    const bool noticed = !paths.empty() && SetChangeNotice(window, kWatchTimer, paths);
    // The other window letting the catalog go changes no file: a window
    // that only views it looks for that by timer.
    if (noticed && !s.CatalogViewOnly)
        KillTimer(window, kWatchTimer);
    else
        LookByTimer(window);
}

void WatchTick(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (s.Watching || InModalLoop() || !IsWindowEnabled(window)) {
        // What changed meanwhile is taken in once the box has closed.
        if (!s.Watching) LookByTimer(window);
        return;
    }
    s.Watching = true;
    if (DescFilesChanged(s.DescFilesBuilt)) {
        InitDescLists(s.DescriptionLists, s.DescFilesBuilt);
        InvalidateRect(window, nullptr, true);
    }
    if (s.CatalogViewOnly) {
        const std::string path(s.CurrentCatalog.Path());
        FileIdentity now = IdentifyFile(ProgramFileSystem(), path);
        if (now != s.CatalogAsOpened) {
            // Replaced or rewritten by the window that holds it. Editing is
            // offered at a later tick only, once the file has stayed as it
            // is: the writer takes the lock of its new file just after the
            // file takes the name.
            s.CatalogAsOpened = now;
            SendMessage(window, UM_SHOWCATALOG, 0, 0);
        } else {
            OfferToEdit(window, path, now);
        }
    }
    WatchFolder(window);
    s.Watching = false;
}
