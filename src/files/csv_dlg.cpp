#include "files/csv_dlg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "files/csvrecords.h"
#include "files/filedlgs_dlg.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/ids_csv.h"
#include "resources/strings.h"
#include "storage/filesystem.h"
#include "transactions/duplicates.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"

namespace {

// The file read and what it gave: the preview box's data, while it is
// open.
struct ImportState {
    TransactionSession* session = nullptr;
    std::string file;
    CsvImport import;
    // For each record, the title already in the catalog, pending, or
    // earlier in the file that it repeats; null for none.
    std::vector<const DuplicateIndex::Entry*> repeats;
    DuplicateIndex index;
};

std::string Text(int id) { return std::string(StringText(id)); }

// A UTF-8 text of the file as the screen's Windows-1252 can show it.
std::string Shown(const std::string& utf8) { return Utf8ToCp1252Shown(utf8); }

std::string ProblemLine(const ImportState& s, const CsvProblem& p) {
    char line[300];
    if (p.column >= 0 && static_cast<std::size_t>(p.column) < s.import.headers.size())
        std::snprintf(line, sizeof line, Text(771).c_str(), p.line,
                      Shown(s.import.headers[static_cast<std::size_t>(p.column)]).c_str(),
                      Text(p.message).c_str());
    else
        std::snprintf(line, sizeof line, Text(772).c_str(), p.line, Text(p.message).c_str());
    return line;
}

void FillPreview(HWND dialog, const ImportState& s) {
    SetDlgItemText(dialog, IDC_CSV_FILE, s.file);
    ListSetTabStops(dialog, IDC_CSV_COLUMNS, {64});
    for (std::size_t i = 0; i < s.import.headers.size(); ++i) {
        int c = s.import.mapping[i];
        std::string target = c < 0 ? Text(IDS_CSV_IGNORED_COLUMN)
                                   : std::string(CsvColumnName(static_cast<CsvColumn>(c)));
        ListAddString(dialog, IDC_CSV_COLUMNS, Shown(s.import.headers[i]) + "\t" + target);
    }
    ListSetTabStops(dialog, IDC_CSV_ROWS, {24});
    for (const CsvRow& row : s.import.preview) {
        std::string line = std::to_string(row.line) + "\t";
        bool first = true;
        for (std::size_t f = 0; f < row.fields.size(); ++f) {
            if (f < s.import.mapping.size() && s.import.mapping[f] < 0) continue;
            if (!first) line += " | ";
            first = false;
            line += Shown(OneLine(row.fields[f]));
        }
        ListAddString(dialog, IDC_CSV_ROWS, line);
    }
    ListSetHorizontalExtent(dialog, IDC_CSV_ROWS, 2000);
    for (const CsvProblem& p : s.import.problems)
        ListAddString(dialog, IDC_CSV_PROBLEMS, ProblemLine(s, p));
    for (std::size_t i = 0; i < s.repeats.size(); ++i) {
        if (!s.repeats[i]) continue;
        char line[200];
        const std::string cassette = Trimmed(FieldText(s.repeats[i]->record.cassette));
        if (cassette.empty())
            std::snprintf(line, sizeof line, Text(IDS_DUP_LINE_NO_CASSETTE).c_str(),
                          s.import.lines[i]);
        else
            std::snprintf(line, sizeof line, Text(774).c_str(), s.import.lines[i], cassette.c_str(),
                          Trimmed(FieldText(s.repeats[i]->record.index)).c_str());
        ListAddString(dialog, IDC_CSV_PROBLEMS, line);
    }
    ListSetHorizontalExtent(dialog, IDC_CSV_PROBLEMS, 1000);
    long added = static_cast<long>(s.import.records.size());
    char summary[120];
    std::snprintf(summary, sizeof summary, Text(s.import.rows == 1 ? 775 : 773).c_str(),
                  s.import.rows, added, s.import.rows - added);
    SetDlgItemText(dialog, IDC_CSV_SUMMARY, summary);
    EnableWindow(GetDlgItem(dialog, IDOK), added > 0);
}

// Queues the rows, after the questions; false leaves the box open.
bool QueueRows(HWND dialog, const ImportState& s) {
    long repeated = 0;
    for (const auto* r : s.repeats) repeated += r != nullptr;
    bool skipRepeats = false;
    if (repeated) {
        char text[200];
        std::snprintf(text, sizeof text, Text(repeated == 1 ? IDS_DUP_ROW : IDS_DUP_ROWS).c_str(),
                      repeated);
        int answer = MessageBox(dialog, text, Text(IDS_DUP_CAPTION).c_str(),
                                MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL) return false;
        skipRepeats = answer == IDNO;
    }
    std::vector<TransactionNode*> nodes;
    for (std::size_t i = 0; i < s.import.records.size(); ++i) {
        if (skipRepeats && s.repeats[i]) continue;
        nodes.push_back(new TransactionNode{'A', s.import.records[i]});
    }
    TransactionSession& session = *s.session;
    const std::string catalog(session.CurrentCatalog.Path());
    Failures unreadable;  // an update reports those
    long records = ProjectedRecords(
        CountFileRecords(ProgramFileSystem(), catalog, static_cast<int>(kRecordSize), unreadable),
        session.PendingTransactions);
    records += static_cast<long>(nodes.size());
    if (records > kMaxRecords) {
        for (TransactionNode* n : nodes) delete n;
        ShowFailure(dialog, {IDS_CSV_TOO_MANY, IDS_CSV_IMPORT_CAPTION, catalog, 0, records});
        return false;
    }
    session.PendingTransactions = AddTransactions(session.PendingTransactions, std::move(nodes));
    return true;
}

std::string Today() {
    std::tm today = LocalTime();
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", (today.tm_year + 1900) % 10000,
                  (today.tm_mon + 1) % 100, today.tm_mday % 100);
    return date;
}

}  // namespace

void MwpExportCsv(HWND window) {
    TransactionSession& session = SessionOf<TransactionSession>(window);
    CsvFileParam choice{&session, {}};
    {
        KeepProgramFolder here;
        if (RunDialog("ExportCsvBox", window, EXPORTCSVDLG, reinterpret_cast<LPARAM>(&choice)) != 1)
            return;
    }
    std::string source(session.DisplayedFile.Path());
    if (source.empty()) source = std::string(session.CurrentCatalog.Path());
    Failure failure;
    long written = ExportCsvFile(session.DescriptionLists, ProgramFileSystem(), source,
                                 choice.chosen, failure);
    if (written < 0) {
        ShowFailure(window, failure);
        return;
    }
    ShowFailure(window, {IDS_CSV_EXPORTED, IDS_CSV_EXPORT_CAPTION, choice.chosen, 0, written},
                MB_ICONINFORMATION);
}

void MwpImportCsv(HWND window) {
    TransactionSession& session = SessionOf<TransactionSession>(window);
    CsvFileParam choice{&session, {}};
    {
        KeepProgramFolder here;
        if (RunDialog("ImportCsvFileBox", window, IMPORTCSVFILEDLG,
                      reinterpret_cast<LPARAM>(&choice)) != 1)
            return;
    }
    ImportState state;
    state.session = &session;
    state.file = choice.chosen;
    Failure failure;
    if (!ImportCsvFile(session.DescriptionLists, ProgramFileSystem(), state.file, Today(),
                       state.import, failure)) {
        ShowFailure(window, failure);
        return;
    }
    Failures unreadable;  // the catalog's own faults are reported where it is shown
    state.index.AddCatalog(ProgramFileSystem(), std::string(session.CurrentCatalog.Path()),
                           unreadable);
    state.index.AddPending(session.PendingTransactions);
    // Rows that repeat one another are told too; the first names the title.
    for (const CatalogRecord& r : state.import.records) {
        state.repeats.push_back(state.index.Find(r));
        state.index.Add(r, true);
    }
    RunDialog("ImportCsvBox", window, IMPORTCSVDLG, reinterpret_cast<LPARAM>(&state),
              IDS_CSV_IMPORT_CAPTION);
}

BOOL IMPORTCSVDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepWindowData(dialog, *reinterpret_cast<ImportState*>(lParam));
        FillPreview(dialog, DialogData<ImportState>(dialog));
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (QueueRows(dialog, DialogData<ImportState>(dialog))) EndDialog(dialog, 1);
            return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}
