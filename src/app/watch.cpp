#include "app/watch.h"

#include <cerrno>
#include <string>

#include "app/commands.h"
#include "app/session.h"
#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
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

}  // namespace

void WatchTick(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (s.Watching || InModalLoop() || !IsWindowEnabled(window)) return;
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
    s.Watching = false;
}
