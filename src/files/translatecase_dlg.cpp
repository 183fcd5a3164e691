#include "files/translatecase_dlg.h"

#include <cstdio>
#include <string>

#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "files/translatecase.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/openfile.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_translatecase.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "transactions/journal_wnd.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"

namespace {

void ShowCount(HWND dialog, int count) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    SetDlgItemText(dialog, IDC_TC_COUNT, text);
}

// A group without a checked button leaves its fields alone.
CaseStyle CheckedStyle(HWND dialog, int normal, int upper) {
    if (IsDlgButtonChecked(dialog, normal) == BST_CHECKED) return CaseStyle::Normal;
    if (IsDlgButtonChecked(dialog, upper) == BST_CHECKED) return CaseStyle::Upper;
    return CaseStyle::Unchanged;
}

// The main window shows the rewritten catalog. A view of the catalog in its
// own order keeps its place; a sorted view or a search result was made from
// the old catalog, so the catalog view is loaded afresh, and with it the
// view kind that the label printing relies on.
void ShowCatalog(HWND main) {
    TransactionSession& s = SessionOf<TransactionSession>(main);
    std::string catalog(s.CurrentCatalog.Path());
    bool catalogShown = s.DisplayedFile.Path() == s.CurrentCatalog.Path() &&
                        s.TheRecordWindow.viewKind == VIEW_TITLE;
    OpenFile(catalog.c_str(), s.CurrentCatalog, OF_PARSE);
    OpenFile(catalog.c_str(), s.DisplayedFile, OF_PARSE);
    if (!catalogShown) {
        SendMessage(main, UM_SHOWCATALOG, IDM_VIEW_TITLE, 0);  // clears the selection too
        return;
    }
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
    InvalidateRect(main, nullptr, true);
    UpdateWindow(main);
    SendMessage(main, WM_COMMAND, IDM_CLEARSELECTION, 0);
}

void OnOk(HWND dialog) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    CaseStyle titles = CheckedStyle(dialog, IDC_TC_TITLES_NORMAL, IDC_TC_TITLES_UPPER);
    CaseStyle names = CheckedStyle(dialog, IDC_TC_NAMES_NORMAL, IDC_TC_NAMES_UPPER);
    CaseFileNames files = CaseTranslationFileNames(std::string(s.CurrentCatalog.Path()));
    files.asOpened = s.CatalogAsOpened;
    FileLock resultLock;
    files.resultLock = &resultLock;
    int processed = 0;
    Failures failures;
    CaseOutcome outcome = TranslateCatalogCase(
        ProgramFileSystem(), files, titles, names, [dialog](int n) { ShowCount(dialog, n); },
        processed, failures);
    ShowCount(dialog, processed);
    ShowFailures(dialog, failures);
    if (outcome == CaseOutcome::Failed) return;  // the user may try again or cancel
    // A deletion still pending must go on naming its record as it now reads.
    TranslatePendingDeletions(s.PendingTransactions, titles, names);
    // Of the catalog as it is now.
    JournalAnew(dialog, s);
    CatalogRewritten(GetParent(dialog), resultLock);
    resultLock.Release(ProgramFileSystem());
    ShowCatalog(GetParent(dialog));
    EndDialog(dialog, 1);
}

}  // namespace

BOOL TRANSLATECASEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepSession(dialog, lParam);
        CheckRadioButton(dialog, IDC_TC_TITLES_KEEP, IDC_TC_TITLES_UPPER, IDC_TC_TITLES_KEEP);
        CheckRadioButton(dialog, IDC_TC_NAMES_KEEP, IDC_TC_NAMES_UPPER, IDC_TC_NAMES_KEEP);
        return 1;
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        switch (id) {
        case IDC_TC_TITLES_KEEP:
        case IDC_TC_TITLES_NORMAL:
        case IDC_TC_TITLES_UPPER:
            CheckRadioButton(dialog, IDC_TC_TITLES_KEEP, IDC_TC_TITLES_UPPER, id);
            return 1;
        case IDC_TC_NAMES_KEEP:
        case IDC_TC_NAMES_NORMAL:
        case IDC_TC_NAMES_UPPER:
            CheckRadioButton(dialog, IDC_TC_NAMES_KEEP, IDC_TC_NAMES_UPPER, id);
            return 1;
        case IDOK: OnOk(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    }
    return 0;
}
