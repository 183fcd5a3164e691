#include "app/commands.h"

#include <cstdio>
#include <cstring>

#include "about/about_dlg.h"
#include "app/session.h"
#include "app/statuscount.h"
#include "app/view.h"
#include "app/viewstate.h"
#include "catalog/catalog_wnd.h"
#include "catalog/catalogaccess_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/loans_wnd.h"
#include "descriptions/customize_dlg.h"
#include "descriptions/desclists_wnd.h"
#include "files/convert_dlg.h"
#include "files/csv_dlg.h"
#include "files/filedlgs_dlg.h"
#include "files/translatecase_dlg.h"
#include "platform/accessible.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "printing/labels_dlg.h"
#include "printing/printerchoice.h"
#include "printing/printfile_dlg.h"
#include "printing/printsetup_dlg.h"
#include "printing/statistics_dlg.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "resources/ids_acd.h"
#include "resources/ids_customize.h"
#include "resources/ids_files.h"
#include "resources/ids_printing.h"
#include "resources/ids_search.h"
#include "resources/ids_translatecase.h"
#include "resources/ids_update.h"
#include "resources/ids_wholecat.h"
#include "resources/stringids.h"
#include "storage/filenames.h"
#include "transactions/acd_dlg.h"
#include "transactions/journal_wnd.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"
#include "transactions/update_dlg.h"
#include "views/search_dlg.h"
#include "views/sort_wnd.h"

namespace {

void ClearSelection(HWND window) {
    Session& s = SessionOf<Session>(window);
    std::memset(&s.SelectedRecord, 0, sizeof s.SelectedRecord);
    s.TheView.menu = GetMenu(window);
    ShowSelectedRecord(window);
    s.TheView.recordSelected = 0;
    NotifyAccessibleRows(window);
}

void Update(HWND window) {
    Session& s = SessionOf<Session>(window);
    int result = RunDialog(kUpdateTemplate, window, UPDATEDLG, SessionParam(s));
    SendMessage(window, WM_COMMAND, IDM_CLEARSELECTION, 0);
    // A pass that ran has posted the reload of the view, which counts the
    // catalog and shows the count: counted here too, a missing catalog
    // would be reported twice. A pass that failed has said why.
    if (result != 1)
        SetStatusCount(window, IDM_STATUS_RECORDS,
                       FileRecordsQuietly(std::string(s.CurrentCatalog.Path()), kRecordSize));
    SetStatusCount(window, IDM_STATUS_PENDING, CountTransactions(s.PendingTransactions));
    // The reload paints the whole view; painted now, it would show an empty
    // view just before.
    if (result != 1) {
        InvalidateRect(window, nullptr, true);
        UpdateWindow(window);
    }
    s.TheView.vertPos = 0;
    const bool hadTarget = !s.SaveAsTarget.Empty();
    s.SaveAsTarget.Clear();
    // The target is no longer waiting for the edits still pending.
    if (hadTarget && s.PendingTransactions) JournalSaveAs(s);
}

void Review(HWND window) {
    Session& s = SessionOf<Session>(window);
    RunDialog(kReviewTemplate, window, REVIEWDLG, SessionParam(s));
    SetStatusCount(window, IDM_STATUS_PENDING, CountTransactions(s.PendingTransactions));
}

void EditCommand(HWND window, int command) {
    Session& s = SessionOf<Session>(window);
    if (command != IDM_ADD && command != IDM_CHANGE && command != IDM_DELETE) {
        ErrorBox(window, IDS_BAD_EDIT_CODE, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        return;
    }
    if (command != IDM_ADD && !s.TheView.recordSelected) {
        ErrorBox(window, IDS_NO_SELECTION, IDS_MAIN_CAPTION, MB_ICONASTERISK);
        return;
    }
    // The loans view's line of a cassette no title has is no record of the
    // catalog: a Change would add it as a title.
    if (command != IDM_ADD && UntitledLoanSelected(window, true)) return;
    std::memset(&s.EditRecord, ' ', sizeof s.EditRecord);
    EditCommandParam param{&s, command};
    RunDialog(kACDTemplate, window, ACDDLG, reinterpret_cast<LPARAM>(&param));
    SetStatusCount(window, IDM_STATUS_PENDING, CountTransactions(s.PendingTransactions));
}

// A file box, and the program in its own folder again when it has ended.
int RunFileBox(const char* name, HWND window, DLGPROC proc) {
    KeepProgramFolder here;
    return RunDialog(name, window, proc, SessionParam(SessionOf(window)));
}

// The record count of the new catalog comes with the view's load that
// follows, which counts it: counted here too, a missing or invalid catalog
// would be reported twice.
void TakeOverPendingCatalog(HWND window, CatalogClaim claim, FileLock& claimed) {
    Session& s = SessionOf<Session>(window);
    s.CurrentCatalog = s.PendingCatalog;
    EnterCatalogFolder(s.CurrentCatalog);
    // Each folder has its own description files.
    InitFolderDescLists(s.DescriptionLists, s.DescFilesBuilt);
    s.DisplayedFile = s.CurrentCatalog;
    s.TheView.menu = GetMenu(window);
    TakeCatalogClaim(window, claim, claimed);
    TakeBackJournal(window);
}

// A lock taken for a catalog that did not become current, or the one given
// up for it, goes back on every way out.
struct ReleasedAtEnd {
    FileLock& lock;
    ~ReleasedAtEnd() { lock.Release(ProgramFileSystem()); }
};

// Commands that change the catalog, grayed while another window holds it.
bool ChangesCatalog(int command) {
    switch (command) {
    case IDM_SAVE:
    case IDM_SAVEAS:
    case IDM_UPDATE:
    case IDM_ADD:
    case IDM_CHANGE:
    case IDM_DELETE:
    case IDM_LEND:
    case IDM_RETURN:
    case IDM_IMPORTCSV:
    case IDM_TRANSLATECASE: return true;
    default: return false;
    }
}

}  // namespace

void FileChange(HWND window) {
    Session& s = SessionOf<Session>(window);
    // Asked first, so that Cancel leaves everything as it was.
    FileLock claimed;
    ReleasedAtEnd release{claimed};
    CatalogClaim claim = ClaimCatalog(window, s, std::string(s.PendingCatalog.Path()), claimed);
    if (claim == CatalogClaim::Cancelled) return;
    if (s.PendingTransactions) {
        char text[200];
        std::string path = ShownFileName(s.CurrentCatalog.Path());
        std::snprintf(text, sizeof text, "Save current changes : %s", path.c_str());
        switch (MessageBoxNamingFile(window, text, "File Change Requested",
                                     MB_ICONQUESTION | MB_YESNOCANCEL)) {
        case IDYES:
            SendMessage(window, WM_COMMAND, IDM_UPDATE, 0);
            // Edits the update did not apply (cancelled or failed) belong
            // to this catalog: it stays current with them.
            if (s.PendingTransactions) return;
            // The pass has queued the reload of the catalog it rewrote:
            // delivered after the take-over, it would load the new
            // catalog a second time and report its faults twice.
            while (PeekAndDispatchMessage()) {
            }
            TakeOverPendingCatalog(window, claim, claimed);
            PostMessage(window, WM_TIMER, kClockTimer, 0);
            break;
        case IDNO:
            FreeTransactions(s.PendingTransactions);
            JournalRemove(s);
            TakeOverPendingCatalog(window, claim, claimed);
            SetStatusCount(window, IDM_STATUS_PENDING, CountTransactions(s.PendingTransactions));
            SendMessage(window, WM_TIMER, kClockTimer, 0);
            break;
        default: return;
        }
    } else {
        TakeOverPendingCatalog(window, claim, claimed);
        SendMessage(window, WM_TIMER, kClockTimer, 0);
    }
    SendMessage(window, UM_SHOWCATALOG, 0, 0);
    s.PendingCatalog.Clear();
}

void LeaveProgram(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (s.PendingTransactions) {
        switch (ErrorBox(window, IDS_PENDING_AT_EXIT, IDS_MAIN_CAPTION,
                         MB_ICONQUESTION | MB_YESNOCANCEL)) {
        case IDYES:
            SendMessage(window, WM_COMMAND, IDM_UPDATE, 0);
            // An update that did not complete keeps its transactions, and
            // the program stays open with them.
            if (!s.PendingTransactions) DestroyWindow(window);
            break;
        case IDNO:
            JournalRemove(s);
            DestroyWindow(window);
            break;
        default: break;
        }
        return;
    }
    DestroyWindow(window);
}

void TakeBackJournal(HWND window) {
    OpenLoans(window);
    OfferJournal(window);
}

void OfferJournal(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (!AttachJournal(window, s)) return;
    SetStatusCount(window, IDM_STATUS_PENDING, CountTransactions(s.PendingTransactions));
    PostMessage(window, WM_COMMAND, IDM_REVIEW, 0);
}

bool QueryEndSession(HWND window) {
    Session& s = SessionOf<Session>(window);
    if (!s.PendingTransactions) return true;
    switch (
        ErrorBox(window, IDS_PENDING_AT_EXIT, IDS_MAIN_CAPTION, MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES: SendMessage(window, WM_COMMAND, IDM_UPDATE, 0); return !s.PendingTransactions;
    case IDNO:
        FreeTransactions(s.PendingTransactions);
        JournalRemove(s);
        SetStatusCount(window, IDM_STATUS_PENDING, 0);
        return true;
    default: return false;
    }
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    Session& s = SessionOf<Session>(window);
    // Sent rather than chosen, a grayed command still does nothing.
    if (s.CatalogViewOnly && ChangesCatalog(static_cast<int>(LOWORD(wParam)))) return 0;
    switch (LOWORD(wParam)) {
    case IDM_EXIT: LeaveProgram(window); break;
    case IDM_UPDATE:
    case IDM_SAVE: Update(window); break;
    case IDM_REVIEW: Review(window); break;
    case IDM_NEW:
        s.PendingCatalog.Clear();
        switch (RunFileBox(kNewFileTemplate, window, NEWFILEDLG)) {
        case -1: break;
        case 1: SendMessage(window, UM_FILECHANGE, 0, 0); break;
        default: s.PendingCatalog.Clear(); break;
        }
        break;
    case IDM_OPEN:
        if (RunFileBox(kOpenTemplate, window, OPENDLG) == 1)
            SendMessage(window, UM_FILECHANGE, 0, 0);
        break;
    case IDM_SAVEAS:
        s.SaveAsTarget.Clear();
        switch (RunFileBox(kSaveAsTemplate, window, SAVEASDLG)) {
        case -1: break;
        case 1:
            JournalSaveAs(s);
            SendMessage(window, WM_COMMAND, IDM_UPDATE, 0);
            break;
        default: s.SaveAsTarget.Clear(); break;
        }
        break;
    case IDM_EXPORTCSV: MwpExportCsv(window); break;
    case IDM_IMPORTCSV:
        MwpImportCsv(window);
        SetStatusCount(window, IDM_STATUS_PENDING, CountTransactions(s.PendingTransactions));
        break;
    case IDM_FINDDUPLICATES: ShowDuplicates(window); break;
    case IDM_STATISTICS: ShowStatistics(window); break;
    case IDM_LOANS: ShowLoans(window, false); break;
    case IDM_LEND:
    case IDM_RETURN: {
        const bool changed =
            LOWORD(wParam) == IDM_LEND ? LendCommand(window) : ReturnCommand(window);
        // The loans view follows the loans; elsewhere the view stays.
        if (changed && s.LoansViewShown) ShowLoans(window, true);
        break;
    }
    case IDM_ADD:
    case IDM_CHANGE:
    case IDM_DELETE: EditCommand(window, static_cast<int>(LOWORD(wParam))); break;
    case IDM_VIEW_TITLE: SendMessage(window, UM_SHOWCATALOG, wParam, lParam); break;
    case IDM_VIEW_YEAR: SendMessage(window, UM_SORTYEAR, wParam, lParam); break;
    case IDM_VIEW_CASSETTE: SendMessage(window, UM_SORTCASSETTE, wParam, lParam); break;
    case IDM_WHOLECATALOG:
        RunDialog(kWholeCatTemplate, window, WHOLECATDLG);
        SendMessage(window, WM_COMMAND, IDM_CLEARSELECTION, 0);
        break;
    case IDM_CUST_SUBJECTS:
    case IDM_CUST_FORMS:
    case IDM_CUST_RATINGS:
    case IDM_CUST_FORMATS:
    case IDM_CUST_COLORS:
    case IDM_CUST_SOUNDS:
    case IDM_CUST_MPAA:
        // The dialog rebuilds the lists itself; its result asks for nothing
        // more here.
        {
            CustomizeParam param{&s.DescriptionLists, &s.DescFilesBuilt,
                                 static_cast<int>(LOWORD(wParam))};
            RunDialog(kCustomizeDescsTemplate, window, CUSTOMIZEDESCSDLG,
                      reinterpret_cast<LPARAM>(&param));
        }
        break;
    case IDM_TRANSLATECASE:
        RunDialog(kTranslateCaseTemplate, window, TRANSLATECASEDLG, SessionParam(s));
        break;
    case IDM_CONVERT: MwpFileConvert(window); break;
    case IDM_SEARCH:
        // Keys never carry over from an earlier search or edit.
        std::memset(&s.EditRecord, ' ', sizeof s.EditRecord);
        RunDialog(kSearchTemplate, window, SEARCHDLG, SessionParam(s));
        break;
    case IDM_PRINT: RunDialog(kPrintFileTemplate, window, PRINTFILEDLG, SessionParam(s)); break;
    case IDM_PRINTFILE:
        if (s.ThePrinterChoice.DirectPort != 0)
            DirectReportJob(window);
        else
            ReportJob(window);
        break;
    case IDM_LABELS: MwpLabels(window); break;
    case IDM_PRINTERSETUP:
        RunDialog(kPrinterSetupTemplate, window, PRSETUPDLG, SessionParam(s));
        break;
    case IDM_HELPINDEX: WinHelp(window, s.HelpFilePath.c_str(), HELP_INDEX, 0); break;
    case IDM_USINGHELP: WinHelp(window, "WINHELP.HLP", HELP_INDEX, 0); break;
    case IDM_ABOUT:
    case IDM_AUTHOR: ShowBitmapBox(window, static_cast<int>(LOWORD(wParam))); break;
    case IDM_MEMORY:
    case IDM_DISPLAY:
    case IDM_CLIENTAREA: {
        static const struct {
            int command;
            const char* name;
            DLGPROC proc;
        } boxes[] = {{IDM_MEMORY, kMemoryTemplate, MEMORYDLG},
                     {IDM_DISPLAY, kDisplayTemplate, DISPLAYDLG},
                     {IDM_CLIENTAREA, kClientAreaTemplate, CLIENTAREADLG}};
        for (const auto& b : boxes)
            if (b.command == static_cast<int>(LOWORD(wParam))) RunDialog(b.name, window, b.proc);
        break;
    }
    case IDM_CLEARSELECTION:
    case IDM_STATUS_SELECTED: ClearSelection(window); break;
    case IDM_LONGFORMAT:
    case IDM_SHORTFORMAT: s.TheView.format = static_cast<int>(LOWORD(wParam)); break;
    default: break;
    }
    return 0;
}
