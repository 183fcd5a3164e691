#include "transactions/update_dlg.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "catalog/catalog_wnd.h"
#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/loans.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/openfile.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_update.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "transactions/journal_wnd.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"
#include "transactions/update.h"

namespace {

// The dialog's own data: the files of its pass.
struct UpdateData {
    UpdateNames names;
    FileLock resultLock;  // the new catalog's, from before it has the name
};

void ShowCounters(HWND dialog, const UpdateCounters& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", c.oldRecords);
    SetDlgItemText(dialog, IDC_UPD_OLD_RECORDS, text);
    std::snprintf(text, sizeof text, "%d", c.written);
    SetDlgItemText(dialog, IDC_UPD_NEW_RECORDS, text);
    std::snprintf(text, sizeof text, "%d", c.transactions);
    SetDlgItemText(dialog, IDC_UPD_TRANSACTIONS, text);
}

// `confirmed`: the new catalog's name is on the disk.
void Finish(HWND dialog, bool confirmed) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    // The search and sort results were made from the old catalog.
    ProgramFileSystem().Remove(s.SearchFileName);
    ProgramFileSystem().Remove(s.SortFileName);
    FreeTransactions(s.PendingTransactions);
    if (confirmed)
        JournalApplied(s);
    else
        JournalRemove(s);
    std::string path(s.CurrentCatalog.Path());
    OpenFile(path.c_str(), s.CurrentCatalog, OF_EXIST);
    // Save As leaves the catalog as it was, whoever changed it meanwhile.
    UpdateData& data = DialogData<UpdateData>(dialog);
    const UpdateNames& names = data.names;
    if (!names.toTarget) CatalogRewritten(GetParent(dialog), data.resultLock);
    data.resultLock.Release(ProgramFileSystem());
    // The cassettes lent are lent from the copy too. An update keeps the
    // loans file as it is: the cassette numbers it holds still hold.
    if (names.toTarget) {
        const Failure copied = CopyLoans(ProgramFileSystem(), names.oldFile, names.newFile);
        if (copied.Failed()) ShowFailure(dialog, copied);
    }
    // The records the view holds are of a file now replaced or deleted:
    // none of them is painted again before the reload.
    s.TheRecordWindow.Drop();
    PostMessage(GetParent(dialog), UM_SHOWCATALOG, IDM_VIEW_TITLE, 0);
}

void OnOk(HWND dialog) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    if (!s.PendingTransactions && s.SaveAsTarget.Empty()) {
        ErrorBox(dialog, IDS_UPD_NOTHING, IDS_UPDATE_CAPTION, MB_ICONASTERISK);
        EndDialog(dialog, 0);
        return;
    }
    // Neither a catalog nor a Save As target: there is no file to write.
    const UpdateNames& names = DialogData<UpdateData>(dialog).names;
    if (names.newFile.empty()) {
        ErrorBox(dialog, IDS_UPD_NO_CATALOG, IDS_UPDATE_CAPTION, MB_ICONEXCLAMATION);
        EndDialog(dialog, 0);
        return;
    }
    UpdateCounters counters;
    Failures failures;
    // The pass reports every step; the clock is read at every 64th.
    ProgressPace pace(dialog, 64);
    bool ok = RunUpdate(
        ProgramFileSystem(), names, s.PendingTransactions,
        [dialog, &pace](const UpdateCounters& c) {
            if (!pace.Due()) return;
            ShowCounters(dialog, c);
            pace.Shown();
        },
        counters, failures);
    ShowCounters(dialog, counters);
    if (!ok) {
        ShowFailures(dialog, failures);
        // In place but not confirmed on disk: the pass is done all the same.
        if (UpdateInPlace(failures)) {
            Finish(dialog, false);
            EndDialog(dialog, 1);
        } else {
            EndDialog(dialog, 0);
        }
        return;
    }
    Finish(dialog, true);
    EndDialog(dialog, 1);
}

}  // namespace

BOOL UPDATEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        KeepSession(dialog, lParam);
        TransactionSession& s = SessionOf<TransactionSession>(dialog);
        UpdateData& data = SetDialogData<UpdateData>(dialog);
        UpdateNames& names = data.names;
        names = UpdateFileNames(std::string(s.CurrentCatalog.Path()),
                                std::string(s.SaveAsTarget.Path()));
        names.asOpened = s.CatalogAsOpened;
        names.resultLock = &data.resultLock;
        names.placing = [&s](const std::string& work, const std::string& target) {
            JournalPlacing(s, work, target);
        };
        // Freeing the older backup (as large as the catalog) would hold up
        // the new view; it goes once that is painted.
        names.retireOldBackup = [&s](const std::string& backup) {
            RemoveRetiredBackup(ProgramFileSystem(), s.RetiredBackup);
            std::string retired = RetiredBackupName(backup);
            if (retired.size() >= sizeof s.RetiredBackup) return std::string();
            std::snprintf(s.RetiredBackup, sizeof s.RetiredBackup, "%s", retired.c_str());
            return retired;
        };
        SetDlgItemText(dialog, IDC_UPD_OLD_FILE, names.oldFile);
        SetDlgItemText(dialog, IDC_UPD_NEW_FILE, names.newFile);
        UpdateCounters c;
        // A catalog that is not there is an empty one to the pass.
        OpenedFile probe;
        bool missing = OpenFile(names.oldFile.c_str(), probe, OF_EXIST) == HFILE_ERROR &&
                       probe.errorCode == ENOENT;
        // A catalog the pass cannot use is told once, by the pass.
        c.oldRecords = missing ? 0 : FileRecordsQuietly(names.oldFile, kRecordSize);
        c.transactions = CountTransactions(s.PendingTransactions);
        ShowCounters(dialog, c);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}

namespace {

std::string ReviewLine(const TransactionNode& n) {
    std::string line = n.code == 'A' ? "\tAdd\t" : n.code == 'D' ? "\tDelete\t" : "\t?\t";
    line += FieldText(n.record.title);
    line += "\t[";
    line += FieldText(n.record.year);
    line += "]";
    return line;
}

void ReviewOk(HWND dialog) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    std::vector<int> selected = ListGetSelItems(dialog, IDC_REVIEW_LIST);
    if (!selected.empty()) {
        switch (ErrorBox(dialog, IDS_REVIEW_REMOVE, IDS_REVIEW_CAPTION,
                         MB_ICONQUESTION | MB_YESNOCANCEL)) {
        case IDYES: break;
        case IDNO: return;  // the selection can be changed
        default: EndDialog(dialog, 0); return;
        }
    }
    int i = 0;
    std::vector<int> withdrawn;
    for (TransactionNode* n = s.PendingTransactions; n; n = n->next, ++i)
        if (ListGetSel(dialog, IDC_REVIEW_LIST, i)) {
            n->code = 0;
            withdrawn.push_back(i);
        }
    s.PendingTransactions = RemoveMarkedTransactions(s.PendingTransactions);
    JournalWithdrawals(dialog, s, withdrawn);
    EndDialog(dialog, 1);
}

}  // namespace

BOOL REVIEWDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        KeepSession(dialog, lParam);
        TransactionSession& s = SessionOf<TransactionSession>(dialog);
        ListSetTabStops(dialog, IDC_REVIEW_LIST, {8, 40, 240});
        ListSetHorizontalExtent(dialog, IDC_REVIEW_LIST, 1000);
        int index = 0;
        for (const TransactionNode* n = s.PendingTransactions; n; n = n->next) {
            if (n->code != 'A' && n->code != 'D')
                ErrorBox(dialog, IDS_REVIEW_BAD_CODE, IDS_REVIEW_CAPTION, MB_ICONEXCLAMATION);
            ListInsertString(dialog, IDC_REVIEW_LIST, index++, ReviewLine(*n));
        }
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: ReviewOk(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}
