/*
 * Runs the import of a table into the pending transactions, with a preview, and the export of the
 * displayed file or catalog as CSV. An import reads the chosen file into an ImportState, which
 * lives in the caller's frame while the preview box works on it. A choice made there is stored in
 * the state's `choices`, Remap rebuilds the records and repeats from the source, and FillPreview
 * redraws the box. Nothing reaches the session until OK, when QueueRows adds the records to the
 * pending transactions and the journal. An export asks for the file, then for separator and byte
 * order mark, and writes in one call.
 */
#include "files/csv_dlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "files/csvimport.h"
#include "files/filedlgs_dlg.h"
#include "files/tellico_dlg.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/ids_csv.h"
#include "resources/ids_files.h"
#include "resources/stringids.h"
#include "resources/strings.h"
#include "storage/filesystem.h"
#include "transactions/duplicates.h"
#include "transactions/journal_wnd.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"

namespace {

// The file read and what it gave: the preview box's data, while it is
// open.
struct ImportState {
    // Not owned; it must be set before the first Remap, which reads the description lists, the
    // catalog's path and the pending transactions through it.
    TransactionSession* session = nullptr;
    std::string file;
    std::string text;  // a CSV file's bytes, read again with another separator
    bool csv = true;   // false: `source` is the table of another reader
    // Remap copies this table before mapping it, so a changed choice starts again from the rows as
    // they were read.
    ImportTable source;
    // Set once as YYYYMMDD, so that every Remap of one import works with the same date.
    std::string today;
    ImportChoices choices;  // the last import's, and what the user changes
    CsvImport import;
    // For each record, the title already in the catalog, pending, or
    // earlier in the file that it repeats; null for none.
    std::vector<const DuplicateIndex::Entry*> repeats;
    // The pointers in `repeats` come from this index, so whenever it is replaced `repeats` must be
    // rebuilt too, as Remap does.
    DuplicateIndex index;
    // What the choices list offers for: a column, a value, or nothing.
    enum class Choosing { Nothing, Column, Value } choosing = Choosing::Nothing;
    // Which list it counts in depends on `choosing`; -1 when no line is selected.
    int chosen = -1;       // the line of the columns or values list
    bool filling = false;  // lists being filled send no choice of their own
};

// Returns a string of its own, so that c_str() can be handed to snprintf; the temporary lasts
// until that call is done.
std::string Text(int id) { return std::string(StringText(id)); }

// A UTF-8 text of the file as the screen's Windows-1252 can show it.
std::string Shown(const std::string& utf8) { return Utf8ToCp1252Shown(utf8); }

// Reads the file again with the choices, and finds the titles it repeats.
void Remap(ImportState& s) {
    ImportTable table;
    if (s.csv)
        ReadCsvTable(s.text, s.choices.separator, table);
    else
        table = s.source;
    MapImportTable(s.session->DescriptionLists, table, s.choices, s.today, s.import);
    s.index = DuplicateIndex{};
    Failures unreadable;  // the catalog's own faults are reported where it is shown
    s.index.AddCatalog(ProgramFileSystem(), std::string(s.session->CurrentCatalog.Path()),
                       unreadable);
    s.index.AddPending(s.session->PendingTransactions);
    // Rows that repeat one another are told too; the first names the title.
    s.repeats.clear();
    // `repeats` gets one entry per record in the same order, null included: FillPreview and
    // QueueRows use one index for both.
    for (const CatalogRecord& r : s.import.records) {
        // Find comes before Add, or each record would find itself. If three rows carry one new
        // title, the first gets null and the other two count as repeats.
        s.repeats.push_back(s.index.Find(r));
        s.index.Add(r, true);
    }
}

std::string FieldName(int field) {
    return field < 0 ? Text(IDS_CSV_IGNORED_COLUMN)
                     : std::string(CsvColumnName(static_cast<CsvColumn>(field)));
}

std::string NoneText() { return Trimmed(StringText(IDS_NONE)); }

std::string ProblemLine(const ImportState& s, const CsvProblem& p) {
    char line[300];
    // A problem with no column, or with one beyond the headers, is told for the line as a whole.
    if (p.column >= 0 && static_cast<std::size_t>(p.column) < s.import.headers.size())
        std::snprintf(line, sizeof line, Text(IDS_CSV_PROBLEM_IN_COLUMN).c_str(), p.line,
                      Shown(s.import.headers[static_cast<std::size_t>(p.column)]).c_str(),
                      Text(p.message).c_str());
    else
        std::snprintf(line, sizeof line, Text(IDS_CSV_PROBLEM_IN_LINE).c_str(), p.line,
                      Text(p.message).c_str());
    return line;
}

// The choices for the column or value chosen, the current one selected.
void FillChoices(HWND dialog, const ImportState& s) {
    ListResetContent(dialog, IDC_CSV_CHOICES);
    // The cast also covers a `chosen` of -1: it becomes a huge number, fails the comparison, and
    // the choices list stays empty.
    if (s.choosing == ImportState::Choosing::Column &&
        static_cast<std::size_t>(s.chosen) < s.import.mapping.size()) {
        for (int f = -1; f < kCsvTargets; ++f) ListAddString(dialog, IDC_CSV_CHOICES, FieldName(f));
        ListSetCurSel(dialog, IDC_CSV_CHOICES,
                      s.import.mapping[static_cast<std::size_t>(s.chosen)] + 1);
    } else if (s.choosing == ImportState::Choosing::Value &&
               static_cast<std::size_t>(s.chosen) < s.import.values.size()) {
        const ValueMapping& v = s.import.values[static_cast<std::size_t>(s.chosen)];
        ListAddString(dialog, IDC_CSV_CHOICES, NoneText());
        int current = 0;
        for (int i = 0; i < InfoOf(v.list).entries; ++i) {
            std::string d = Trimmed(ListOf(s.session->DescriptionLists, v.list).Slot(i));
            // Blank slots and those starting with "[" are not offered, so a line's number is not
            // its slot's number. The selection therefore uses the position ListAddString returns,
            // and Choose reads back the line's text.
            if (d.empty() || d[0] == '[') continue;
            int at = ListAddString(dialog, IDC_CSV_CHOICES, d);
            if (d == v.description) current = at;
        }
        ListSetCurSel(dialog, IDC_CSV_CHOICES, current);
    }
}

// Redraws the whole box from the state without reading the file again, so after a changed choice
// Remap must run first.
void FillPreview(HWND dialog, ImportState& s) {
    s.filling = true;
    for (int id : {IDC_CSV_COLUMNS, IDC_CSV_ROWS, IDC_CSV_VALUES, IDC_CSV_PROBLEMS})
        ListResetContent(dialog, id);
    SetDlgItemText(dialog, IDC_CSV_FILE, s.file);
    SetDlgItemText(dialog, IDC_CSV_ENCODING,
                   s.import.table.windows1252 ? Text(IDS_CSV_READ_1252) : std::string());
    // Taken from the table as it was read, since the separator in `choices` may be 0, which names
    // none of the three buttons.
    const char separator = s.import.table.separator;
    CheckRadioButton(dialog, IDC_CSV_COMMA, IDC_CSV_TAB,
                     separator == ';'    ? IDC_CSV_SEMICOLON
                     : separator == '\t' ? IDC_CSV_TAB
                                         : IDC_CSV_COMMA);
    for (int id : {IDC_CSV_COMMA, IDC_CSV_SEMICOLON, IDC_CSV_TAB})
        EnableWindow(GetDlgItem(dialog, id), s.csv);
    CheckDlgButton(dialog, IDC_CSV_CUT, s.choices.cutToFit ? BST_CHECKED : BST_UNCHECKED);
    ListSetTabStops(dialog, IDC_CSV_COLUMNS, {64});
    for (std::size_t i = 0; i < s.import.headers.size(); ++i)
        ListAddString(dialog, IDC_CSV_COLUMNS,
                      Shown(s.import.headers[i]) + "\t" + FieldName(s.import.mapping[i]));
    ListSetTabStops(dialog, IDC_CSV_VALUES, {110});
    for (const ValueMapping& v : s.import.values) {
        std::string header;
        // Looks for the column this value came from, by its description list. The order of the
        // tests matters: a mapping of -1 must not be cast to a column, and `list` is read only
        // once CsvCodedColumn has returned true.
        for (std::size_t i = 0; i < s.import.mapping.size(); ++i) {
            ListId list;
            if (s.import.mapping[i] >= 0 &&
                CsvCodedColumn(static_cast<CsvColumn>(s.import.mapping[i]), list) && list == v.list)
                header = Shown(s.import.headers[i]);
        }
        ListAddString(dialog, IDC_CSV_VALUES,
                      header + ": " + Shown(v.value) + "\t" +
                          (v.description.empty() ? NoneText() : v.description));
    }
    ListSetHorizontalExtent(dialog, IDC_CSV_VALUES, 600);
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
    // Repeats share the list with the problems and come after them. They are only a notice here;
    // QueueRows asks what to do with them.
    for (std::size_t i = 0; i < s.repeats.size(); ++i) {
        if (!s.repeats[i]) continue;
        char line[200];
        const std::string cassette = Trimmed(FieldText(s.repeats[i]->record.cassette));
        if (cassette.empty())
            std::snprintf(line, sizeof line, Text(IDS_DUP_LINE_NO_CASSETTE).c_str(),
                          s.import.lines[i]);
        else
            std::snprintf(line, sizeof line, Text(IDS_CSV_ALREADY_THERE).c_str(), s.import.lines[i],
                          cassette.c_str(), Trimmed(FieldText(s.repeats[i]->record.index)).c_str());
        ListAddString(dialog, IDC_CSV_PROBLEMS, line);
    }
    ListSetHorizontalExtent(dialog, IDC_CSV_PROBLEMS, 1000);
    long added = static_cast<long>(s.import.records.size());
    char summary[200];
    if (!s.import.hasTitle) {
        std::snprintf(summary, sizeof summary, "%s", Text(IDS_CSV_NO_TITLE_COLUMN).c_str());
    } else {
        // The three numbers are the rows read, the records they gave and the rows that gave none:
        // 10 rows with 8 records show 10, 8 and 2.
        std::snprintf(summary, sizeof summary,
                      Text(s.import.rows == 1 ? IDS_CSV_SUMMARY_ONE_ROW : IDS_CSV_SUMMARY).c_str(),
                      s.import.rows, added, s.import.rows - added);
        if (s.import.cutTitles) {
            // The sentence about cut titles goes on from the summary's terminator. snprintf has
            // always terminated the text, so `used` is at most 199 and at least one byte is left.
            const std::size_t used = std::strlen(summary);
            std::snprintf(
                summary + used, sizeof summary - used,
                Text(s.import.cutTitles == 1 ? IDS_CSV_CUT_TITLE : IDS_CSV_CUT_TITLES).c_str(),
                s.import.cutTitles);
        }
    }
    SetDlgItemText(dialog, IDC_CSV_SUMMARY, summary);
    EnableWindow(GetDlgItem(dialog, IDOK), added > 0);
    // Emptying the lists above lost the selection, so it is put back before the choices are filled
    // for it.
    if (s.choosing == ImportState::Choosing::Column)
        ListSetCurSel(dialog, IDC_CSV_COLUMNS, s.chosen);
    else if (s.choosing == ImportState::Choosing::Value)
        ListSetCurSel(dialog, IDC_CSV_VALUES, s.chosen);
    FillChoices(dialog, s);
    s.filling = false;
}

// The user's choice in the choices list, for the column or value chosen.
void Choose(HWND dialog, ImportState& s) {
    int line = ListGetCurSel(dialog, IDC_CSV_CHOICES);
    // Without a line in both lists there is nothing to store, and the cast below needs a `chosen`
    // that is not negative.
    if (line < 0 || s.chosen < 0) return;
    const auto at = static_cast<std::size_t>(s.chosen);
    if (s.choosing == ImportState::Choosing::Column && at < s.import.headers.size()) {
        const int field = line - 1;
        // A field goes to one column: the one chosen for it now.
        if (field >= 0)
            for (std::size_t i = 0; i < s.import.headers.size(); ++i)
                if (i != at && s.import.mapping[i] == field)
                    s.choices.columns[CsvFoldedKey(s.import.headers[i])] = -1;
        // Choices are kept under the header's folded key, not the column's position, so they also
        // fit a file with its columns in another order. This is written after the loop, so that
        // another header with the same key cannot leave -1 here.
        s.choices.columns[CsvFoldedKey(s.import.headers[at])] = field;
    } else if (s.choosing == ImportState::Choosing::Value && at < s.import.values.size()) {
        // Refers into the import's values, which Remap rebuilds; it must not be used after that
        // call.
        const ValueMapping& v = s.import.values[at];
        std::string description =
            line == 0 ? std::string() : ListGetText(dialog, IDC_CSV_CHOICES, line);
        s.choices.values[{static_cast<int>(v.list), CsvFoldedKey(v.value)}] = description;
    } else {
        return;
    }
    Remap(s);
    // The value chosen may have gone with its column.
    if (s.choosing == ImportState::Choosing::Value && at >= s.import.values.size())
        s.choosing = ImportState::Choosing::Nothing;
    FillPreview(dialog, s);
}

// Queues the rows, after the questions; false leaves the box open.
bool QueueRows(HWND dialog, const ImportState& s) {
    // The order matters: the question and the record limit come first, while the session is still
    // unchanged, and only then are the rows queued, journalled and the choices saved.
    long repeated = 0;
    for (const auto* r : s.repeats) repeated += r != nullptr;
    bool skipRepeats = false;
    if (repeated) {
        char text[200];
        std::snprintf(text, sizeof text, Text(repeated == 1 ? IDS_DUP_ROW : IDS_DUP_ROWS).c_str(),
                      repeated);
        // Yes adds the repeats with the rest, No leaves them out, and Cancel goes back to the
        // preview with nothing queued.
        int answer = MessageBox(dialog, text, Text(IDS_DUP_CAPTION).c_str(),
                                MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL) return false;
        skipRepeats = answer == IDNO;
    }
    // Until AddTransactions takes them, these nodes belong to this function, and a return before
    // that must delete them.
    std::vector<TransactionNode*> nodes;
    for (std::size_t i = 0; i < s.import.records.size(); ++i) {
        if (skipRepeats && s.repeats[i]) continue;
        nodes.push_back(new TransactionNode{'A', s.import.records[i]});
    }
    TransactionSession& session = *s.session;
    const std::string catalog(session.CurrentCatalog.Path());
    Failures unreadable;  // an update reports those
    // The limit is tested against the catalog as it would be after the pending transactions and
    // these rows, not against the file alone.
    long records = ProjectedRecords(
        CountFileRecords(ProgramFileSystem(), catalog, static_cast<int>(kRecordSize), unreadable),
        session.PendingTransactions);
    records += static_cast<long>(nodes.size());
    if (records > kMaxRecords) {
        // Too many rows refuse the whole import: none is queued, and the box stays open.
        for (TransactionNode* n : nodes) delete n;
        ShowFailure(dialog, {IDS_CSV_TOO_MANY, IDS_CSV_IMPORT_CAPTION, catalog, 0, records});
        return false;
    }
    std::vector<const CatalogRecord*> added;
    added.reserve(nodes.size());
    // The addresses are collected now because the next step moves `nodes` away. The journal reads
    // the records through them afterwards, inside nodes that by then belong to the pending list.
    for (const TransactionNode* n : nodes) added.push_back(&n->record);
    session.PendingTransactions = AddTransactions(session.PendingTransactions, std::move(nodes));
    JournalAdditions(dialog, session, added);
    // The columns and values chosen are offered the next time.
    ImportChoices kept = s.choices;
    // The separator belongs to this one file, so 0 is saved in its place, the same value
    // MwpImportCsv passes for its first read.
    kept.separator = 0;
    // A failure here is reported but still ends in true: the rows are already queued, and a box
    // left open could queue them a second time.
    if (int e = SaveImportChoices(ProgramFileSystem(), kept))
        ShowFailure(dialog, {IDS_CSV_CHOICES_NOT_KEPT, IDS_CSV_IMPORT_CAPTION,
                             ResolvedPath(ProgramFileSystem(), kImportChoicesFile), e});
    return true;
}

// Gives eight digits, with the year counted from 1900 and the month from 0: a tm_year of 124,
// tm_mon of 2 and tm_mday of 5 give "20240305".
std::string Today() {
    std::tm today = LocalTime();
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", (today.tm_year + 1900) % 10000,
                  (today.tm_mon + 1) % 100, today.tm_mday % 100);
    return date;
}

// The preview of the rows read, with the choices of the last import.
void RunImportPreview(HWND window, ImportState& state) {
    // The choices must be loaded before Remap, and Remap must run before the box opens, because
    // the box draws the mapped rows as soon as it is initialised.
    state.choices = LoadImportChoices(ProgramFileSystem());
    Remap(state);
    RunDialog(kImportCsvTemplate, window, IMPORTCSVDLG, reinterpret_cast<LPARAM>(&state),
              IDS_CSV_IMPORT_CAPTION);
}

}  // namespace

void MwpExportCsv(HWND window) {
    TransactionSession& session = SessionOf<TransactionSession>(window);
    CsvFileParam choice{&session, {}};
    {
        KeepProgramFolder here;
        if (RunDialog(kExportCsvTemplate, window, EXPORTCSVDLG,
                      reinterpret_cast<LPARAM>(&choice)) != 1)
            return;
    }
    // Subtracting the base leaves 0 to 5 for a choice and a negative number for Cancel, which ends
    // the box with 0.
    const int options = RunDialog(kExportCsvOptionsTemplate, window, EXPORTCSVOPTIONSDLG, 0,
                                  IDS_CSV_EXPORT_CAPTION) -
                        kExportCsvOptionsChosen;
    if (options < 0) return;
    // In the order of the option box's buttons. The remainder by 3 picks the separator, and 3 or
    // more asks for the byte order mark: 5 is a tab with the mark, 1 a semicolon without it.
    static constexpr char kSeparators[] = {',', ';', '\t'};
    std::string source(session.DisplayedFile.Path());
    if (source.empty()) source = std::string(session.CurrentCatalog.Path());
    Failure failure;
    // Loans go along only when the loans view is shown and the displayed file itself is the
    // source, not the catalog used in its place.
    const bool loansView = session.LoansViewShown && source == session.DisplayedFile.Path();
    long written = ExportCsvFile(session.DescriptionLists, ProgramFileSystem(), source,
                                 choice.chosen, failure, kSeparators[options % 3], options >= 3,
                                 loansView ? session.UntitledLoans : std::vector<std::string>{},
                                 loansView ? &session.Loans : nullptr);
    // Only a negative count is a failure; an export of 0 records is reported as done.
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
        if (RunDialog(kImportCsvFileTemplate, window, IMPORTCSVFILEDLG,
                      reinterpret_cast<LPARAM>(&choice)) != 1)
            return;
    }
    // The file's name alone decides which reader is used. This branch hands over a finished table,
    // with no bytes to read again.
    if (IsTellicoFileName(choice.chosen)) {
        ImportTable table;
        Failure failure;
        if (ReadTellicoFile(ProgramFileSystem(), choice.chosen, table, failure))
            RunImportPreview(window, choice.chosen, std::move(table));
        else
            ShowFailure(window, failure);
        return;
    }
    ImportState state;
    state.session = &session;
    state.file = choice.chosen;
    state.today = Today();
    if (int e = ReadWholeFile(ProgramFileSystem(), state.file, state.text)) {
        ShowFailure(window, {IDS_CSV_READ_FAILED, IDS_CSV_IMPORT_CAPTION, state.file, e});
        return;
    }
    ImportTable table;
    // Read here only to refuse a file that gives no table before any box opens. The table is then
    // dropped, since Remap reads the text again with the saved choices.
    if (!ReadCsvTable(state.text, 0, table)) {
        ShowFailure(window, {IDS_CSV_EMPTY, IDS_CSV_IMPORT_CAPTION, state.file});
        return;
    }
    RunImportPreview(window, state);
}

void RunImportPreview(HWND window, const std::string& file, ImportTable table) {
    ImportState state;
    state.session = &SessionOf<TransactionSession>(window);
    state.file = file;
    state.today = Today();
    // This makes Remap copy `source` instead of parsing `text`, and disables the separator
    // buttons, which mean nothing for such a table.
    state.csv = false;
    state.source = std::move(table);
    RunImportPreview(window, state);
}

BOOL IMPORTCSVDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // The state lives in the caller's frame for as long as the box.
        auto* state = reinterpret_cast<ImportState*>(lParam);
        if (!state) return 1;
        // Kept before the lists are filled, so that a command arriving while they fill finds the
        // state and its `filling` flag.
        KeepWindowData(dialog, *state);
        FillPreview(dialog, *state);
        return 1;
    }
    case WM_COMMAND: {
        const int id = static_cast<int>(LOWORD(wParam));
        // Handled before the state is looked up, so that a box opened without one can still be
        // closed.
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        ImportState* state = WindowData<ImportState>(dialog);
        if (!state) return 0;
        switch (id) {
        case IDOK:
            if (QueueRows(dialog, *state)) EndDialog(dialog, 1);
            return 1;
        case IDC_CSV_COLUMNS:
        case IDC_CSV_VALUES:
            if (HIWORD(wParam) == LBN_SELCHANGE && !state->filling) {
                state->choosing = id == IDC_CSV_COLUMNS ? ImportState::Choosing::Column
                                                        : ImportState::Choosing::Value;
                state->chosen = ListGetCurSel(dialog, id);
                // Only one of the two lists may show a selection, since `chosen` counts in just
                // one of them. The flag keeps clearing the other from being taken for a choice.
                // Nothing is mapped again, as no choice has changed yet.
                state->filling = true;
                ListSetCurSel(dialog, id == IDC_CSV_COLUMNS ? IDC_CSV_VALUES : IDC_CSV_COLUMNS, -1);
                FillChoices(dialog, *state);
                state->filling = false;
            }
            return 1;
        case IDC_CSV_CHOICES:
            if (HIWORD(wParam) == LBN_SELCHANGE && !state->filling) Choose(dialog, *state);
            return 1;
        case IDC_CSV_COMMA:
        case IDC_CSV_SEMICOLON:
        case IDC_CSV_TAB:
            state->choices.separator = id == IDC_CSV_COMMA       ? ','
                                       : id == IDC_CSV_SEMICOLON ? ';'
                                                                 : '\t';
            // Another separator can split the file into quite different columns, so the old line
            // number would point at something else.
            state->choosing = ImportState::Choosing::Nothing;
            Remap(*state);
            FillPreview(dialog, *state);
            return 1;
        case IDC_CSV_CUT:
            // The state holds the setting, and FillPreview sets the check box from it. The
            // selected column or value is kept, unlike with a new separator.
            state->choices.cutToFit = !state->choices.cutToFit;
            Remap(*state);
            FillPreview(dialog, *state);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

BOOL EXPORTCSVOPTIONSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, IDC_CSVX_COMMA, IDC_CSVX_TAB, IDC_CSVX_COMMA);
        return 1;
    case WM_COMMAND: {
        const int id = static_cast<int>(LOWORD(wParam));
        switch (id) {
        case IDC_CSVX_COMMA:
        case IDC_CSVX_SEMICOLON:
        case IDC_CSVX_TAB: CheckRadioButton(dialog, IDC_CSVX_COMMA, IDC_CSVX_TAB, id); return 1;
        case IDC_CSVX_BOM:
            CheckDlgButton(
                dialog, id,
                IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            return 1;
        case IDOK: {
            int separator = 0;
            // Counts on the three button ids being consecutive, in the order of MwpExportCsv's
            // separators; with none checked it stays at comma.
            for (int k = 0; k < 3; ++k)
                if (IsDlgButtonChecked(dialog, IDC_CSVX_COMMA + k) == BST_CHECKED) separator = k;
            const bool bom = IsDlgButtonChecked(dialog, IDC_CSVX_BOM) == BST_CHECKED;
            // Packs both answers into the box's one result: separator 0 to 2, plus 3 for the byte
            // order mark, so a semicolon with the mark is the base plus 4. The base must be above
            // 0, to keep a choice apart from Cancel.
            EndDialog(dialog, kExportCsvOptionsChosen + separator + (bom ? 3 : 0));
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    }
    return 0;
}
