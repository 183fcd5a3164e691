/*
 * Runs the box in which a catalog record is added, changed or deleted, and queues the outcome as
 * pending transactions. The session carries the shared state: SelectedRecord is the record as it
 * was and is only read here, while EditRecord is the working copy that the field boxes alter and
 * show. Each field box is driven by its row in kFields, which names the sub-dialog to run and the
 * bytes to show or revert. OK checks the working copy, queues it in PendingTransactions and writes
 * the same to the journal. WM_INITDIALOG has to come first, since the other handlers read the
 * session and command it stores with the dialog.
 */
#include "transactions/acd_dlg.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/recordwindow.h"
#include "descriptions/desclists.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_acd.h"
#include "resources/strings.h"
#include "storage/filesystem.h"
#include "transactions/duplicates.h"
#include "transactions/fielddlgs_dlg.h"
#include "transactions/journal_wnd.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"

namespace {

// Selects how ShowField turns a field's bytes into text, and also which form of blank RevertField
// writes in Add mode.
enum class Shown { Text, Description, Name, Length, Comments };

// Ties a field's check box to its static text, its sub-dialog and its place in CatalogRecord, so
// that one set of routines serves them all.
struct FieldRow {
    int box;
    int text;
    const char* dialog;
    DLGPROC proc;
    Shown shown;
    ListId list;  // for descriptions
    // The field's bytes in a record, and its width.
    std::size_t offset;
    // RevertField copies exactly this many bytes, so it must cover the whole field and nothing of
    // the next one.
    std::size_t width;
};

// Supplies the last two members of a row, offset and width, from one name, so the two cannot
// disagree.
#define AT(member) offsetof(CatalogRecord, member), sizeof(CatalogRecord::member)

// Rows that are not Shown::Description carry ListId::Subjects only to fill the place; ShowField
// does not read it for them. The comment row covers three fields as one block, which requires
// comment1, comment2 and comment3 to lie next to each other in CatalogRecord.
const FieldRow kFields[] = {
    {IDC_ACD_TITLE_CHECK, IDC_ACD_TITLE_TEXT, "TitleBox", TITLEDLG, Shown::Text, ListId::Subjects,
     AT(title)},
    {IDC_ACD_YEAR_CHECK, IDC_ACD_YEAR_TEXT, "YearBox", YEARDLG, Shown::Text, ListId::Subjects,
     AT(year)},
    {IDC_ACD_SUBJECT_CHECK, IDC_ACD_SUBJECT_TEXT, "SubjectBox", SUBJECTDLG, Shown::Description,
     ListId::Subjects, AT(subject)},
    {IDC_ACD_FORM_CHECK, IDC_ACD_FORM_TEXT, "FormBox", FORMDLG, Shown::Description, ListId::Forms,
     AT(form)},
    {IDC_ACD_RATING_CHECK, IDC_ACD_RATING_TEXT, "RatingBox", RATINGDLG, Shown::Description,
     ListId::Ratings, AT(rating)},
    {IDC_ACD_ACTOR1_CHECK, IDC_ACD_ACTOR1_TEXT, "ActorBox", ACTORDLG, Shown::Name, ListId::Subjects,
     AT(actor1)},
    {IDC_ACD_ACTOR2_CHECK, IDC_ACD_ACTOR2_TEXT, "Actor2Box", ACTOR2DLG, Shown::Name,
     ListId::Subjects, AT(actor2)},
    {IDC_ACD_ACTOR3_CHECK, IDC_ACD_ACTOR3_TEXT, "Actor3Box", ACTOR3DLG, Shown::Name,
     ListId::Subjects, AT(actor3)},
    {IDC_ACD_DIRECTOR_CHECK, IDC_ACD_DIRECTOR_TEXT, "DirectorBox", DIRECTORDLG, Shown::Name,
     ListId::Subjects, AT(director)},
    {IDC_ACD_CASSETTE_CHECK, IDC_ACD_CASSETTE_TEXT, "CassetteBox", CASSETTEDLG, Shown::Text,
     ListId::Subjects, AT(cassette)},
    {IDC_ACD_INDEX_CHECK, IDC_ACD_INDEX_TEXT, "IndexBox", INDEXDLG, Shown::Text, ListId::Subjects,
     AT(index)},
    {IDC_ACD_MPAA_CHECK, IDC_ACD_MPAA_TEXT, "MPAABox", MPAADLG, Shown::Description,
     ListId::MpaaCodes, AT(mpaa)},
    {IDC_ACD_COLOR_CHECK, IDC_ACD_COLOR_TEXT, "ColorBox", COLORDLG, Shown::Description,
     ListId::ColorTypes, AT(color)},
    {IDC_ACD_SOUND_CHECK, IDC_ACD_SOUND_TEXT, "SoundBox", SOUNDDLG, Shown::Description,
     ListId::SoundTypes, AT(sound)},
    {IDC_ACD_FORMAT_CHECK, IDC_ACD_FORMAT_TEXT, "FormatBox", FORMATDLG, Shown::Description,
     ListId::Formats, AT(format)},
    {IDC_ACD_LENGTH_CHECK, IDC_ACD_LENGTH_TEXT, "LengthBox", LENGTHDLG, Shown::Length,
     ListId::Subjects, AT(length)},
    {IDC_ACD_COMMENT_CHECK, IDC_ACD_COMMENT1_TEXT, "CommentTextBox", COMMENTTEXTDLG,
     Shown::Comments, ListId::Subjects, offsetof(CatalogRecord, comment1),
     3 * sizeof(CatalogRecord::comment1)},
};

#undef AT

// State of the open dialog (it never nests).
// The dialog's own data: its command and the entry date of what it adds.
struct AcdData {
    int command = 0;
    // Eight digits, year, month and day, and the terminating zero.
    char entryDate[9] = {};
};

// Gives the record as plain bytes, so that a row's offset can be added to reach its field.
char* Bytes(CatalogRecord& r) { return reinterpret_cast<char*>(&r); }

std::string Bounded(const CatalogRecord& r, std::size_t offset, std::size_t width) {
    return std::string(FieldText(reinterpret_cast<const char*>(&r) + offset, width));
}

// What a field's static text shows; `justReverted` shows a reverted length
// without its unit.
void ShowField(HWND dialog, const FieldRow& f, bool justReverted = false) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    const CatalogRecord& r = s.EditRecord;
    switch (f.shown) {
    case Shown::Text: SetDlgItemText(dialog, f.text, Bounded(r, f.offset, f.width)); break;
    case Shown::Length: {
        std::string length = Bounded(r, f.offset, f.width);
        // A stored "95" reads "95 minutes", or just "95" straight after a revert; an empty length
        // stays empty rather than showing a unit alone.
        if (!length.empty() && !justReverted) length += " minutes";
        SetDlgItemText(dialog, f.text, length);
        break;
    }
    case Shown::Description: {
        // The field's first byte is the code itself. Zero means none was chosen, and a code that
        // the list lacks, say Q, shows as "[code Q]" instead of an empty line.
        char code = reinterpret_cast<const char*>(&r)[f.offset];
        std::string text;
        if (code == 0) {
            text = std::string(StringText(IDS_NONE));
        } else {
            text = std::string(DescriptionLookup(s.DescriptionLists, f.list, code));
            // A code from elsewhere that no entry has: shown as itself.
            if (text.empty()) text = std::string("[code ") + code + "]";
        }
        SetDlgItemText(dialog, f.text, text);
        break;
    }
    case Shown::Name: {
        std::string name = NameForDisplay(Bounded(r, f.offset, f.width));
        // Only the text on display is cut: a name of 35 bytes shows its first 30, and EditRecord
        // keeps them all.
        if (name.size() > 30) name.resize(30);
        SetDlgItemText(dialog, f.text, name);
        break;
    }
    case Shown::Comments: {
        // This one row fills three static texts, so the control ids come from the array here and
        // not from f.text.
        const char* comments[3] = {r.comment1, r.comment2, r.comment3};
        const int lines[3] = {IDC_ACD_COMMENT1_TEXT, IDC_ACD_COMMENT2_TEXT, IDC_ACD_COMMENT3_TEXT};
        for (int i = 0; i < 3; ++i)
            SetDlgItemText(dialog, lines[i], std::string(FieldText(comments[i], 61)));
        break;
    }
    }
}

// Reverts a field: blank in Add mode, the selected record's otherwise.
void RevertField(HWND dialog, TransactionSession& s, const FieldRow& f) {
    char* field = Bytes(s.EditRecord) + f.offset;
    // Change mode restores the bytes exactly as selected, whatever the kind of field; for the
    // comment row the one copy takes all three lines.
    if (DialogData<AcdData>(dialog).command != IDM_ADD) {
        std::memcpy(field, reinterpret_cast<const char*>(&s.SelectedRecord) + f.offset, f.width);
        return;
    }
    // Blank differs by kind: a description gets the zero code that ShowField reads as none, a name
    // gets zero bytes, and the rest go through StoreLeft.
    switch (f.shown) {
    case Shown::Description: *field = 0; break;
    case Shown::Name: std::memset(field, 0, f.width); break;
    case Shown::Comments:
        // Each line is blanked by itself, at 0, 61 and 122 bytes from comment1, because each is a
        // field of its own.
        for (int i = 0; i < 3; ++i) StoreLeft(field + i * 61, 61, "");
        break;
    default: StoreLeft(field, f.width, ""); break;
    }
}

// Prepares the working copy and the controls for the command. The session is kept with the dialog
// before anything else, since ShowField and the later messages look it up there.
void OnInit(HWND dialog, LPARAM param) {
    const auto* given = reinterpret_cast<const EditCommandParam*>(param);
    KeepSession(dialog, SessionParam(*given->session));
    TransactionSession& s = *given->session;
    const int command = given->command;
    std::tm today = LocalTime();
    char date[16];
    // tm_year counts from 1900 and tm_mon from 0, so 99, 0 and 5 give 19990105. The remainders
    // hold the parts to four, two and two digits, which makes the eight bytes copied below the
    // whole date.
    std::snprintf(date, sizeof date, "%04d%02d%02d", (today.tm_year + 1900) % 10000,
                  (today.tm_mon + 1) % 100, today.tm_mday % 100);
    AcdData& data = SetDialogData<AcdData>(dialog);
    std::memcpy(data.entryDate, date, 8);
    data.entryDate[8] = '\0';
    data.command = command;
    switch (data.command) {
    case IDM_DELETE:
        CheckDlgButton(dialog, IDC_ACD_DELETE, BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_ACD_CHANGE), false);
        EnableWindow(GetDlgItem(dialog, IDC_ACD_ADD), false);
        // With the field boxes disabled, EditRecord stays equal to SelectedRecord until OK queues
        // it for deletion.
        for (const FieldRow& f : kFields) EnableWindow(GetDlgItem(dialog, f.box), false);
        break;
    case IDM_ADD:
        CheckDlgButton(dialog, IDC_ACD_ADD, BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_ACD_CHANGE), false);
        EnableWindow(GetDlgItem(dialog, IDC_ACD_DELETE), false);
        BlankRecord(s.EditRecord);
        break;
    case IDM_CHANGE:
        CheckDlgButton(dialog, IDC_ACD_CHANGE, BST_CHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_ACD_ADD), false);
        EnableWindow(GetDlgItem(dialog, IDC_ACD_DELETE), false);
        break;
    // The box stays open after this message; OnOk tests the command again and queues nothing for
    // an unknown one.
    default: ErrorBox(dialog, IDS_ACD_BAD_CODE, IDS_ACD_CAPTION, MB_ICONEXCLAMATION); break;
    }
    if (data.command == IDM_CHANGE || data.command == IDM_DELETE) {
        // The fields are edited in this copy, so SelectedRecord still holds the old values for a
        // revert and for the 'D' half of a change.
        s.EditRecord = s.SelectedRecord;
        for (const FieldRow& f : kFields) ShowField(dialog, f);
    }
}

// Copies the record into a new node, so later edits of EditRecord do not reach what is queued.
// When memory runs out the user has already been told and the result is null; the caller just
// closes the box.
TransactionNode* NewNode(HWND dialog, char code, const CatalogRecord& record) {
    try {
        auto* node = new TransactionNode;
        node->code = code;
        node->record = record;
        return node;
    } catch (const std::bad_alloc&) {
        ErrorBox(dialog, IDS_ACD_NO_MEMORY, IDS_ACD_CAPTION, MB_ICONEXCLAMATION);
        return nullptr;
    }
}

// An update refuses a catalog of more than kMaxRecords records; an addition
// that would make one is refused here, before it is queued. A change gives
// back the record it takes, and a node that replaces a listed one adds
// nothing.
bool RoomForAddition(HWND dialog) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    // An addition never replaces a listed one.
    int change = DialogData<AcdData>(dialog).command == IDM_ADD
                     ? 1
                     : ProjectedChange(s.PendingTransactions, 'A', s.EditRecord);
    // The old record's removal counts against the new one: if the 'A' half comes to 1 and the 'D'
    // half to -1, the sum is 0 and the test below passes without reading the catalog.
    if (DialogData<AcdData>(dialog).command == IDM_CHANGE)
        change += ProjectedChange(s.PendingTransactions, 'D', s.SelectedRecord);
    if (change <= 0) return true;
    const std::string catalog(s.CurrentCatalog.Path());
    Failures unreadable;  // an update reports those
    long records = ProjectedRecords(
        CountFileRecords(ProgramFileSystem(), catalog, static_cast<int>(kRecordSize), unreadable),
        s.PendingTransactions);
    // The limit itself is allowed: one addition to kMaxRecords - 1 records passes, and one to
    // kMaxRecords is refused.
    if (records + change <= kMaxRecords) return true;
    ShowFailure(dialog, {IDS_ACD_CATALOG_FULL, IDS_ACD_CAPTION, catalog, 0, records});
    return false;
}

// An addition of a title already in the catalog or waiting to be added
// is made only when the user says so.
bool AddAnyway(HWND dialog) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    DuplicateIndex index;
    Failures unreadable;  // an update reports those
    // The catalog goes in before the pending list because the index keeps the first entry of a
    // key: a title found in both is reported as being in the catalog.
    index.AddCatalog(ProgramFileSystem(), std::string(s.CurrentCatalog.Path()), unreadable);
    index.AddPending(s.PendingTransactions);
    const DuplicateIndex::Entry* there = index.Find(s.EditRecord);
    if (!there) return true;
    const CatalogRecord& r = there->record;
    const std::string cassette = Trimmed(FieldText(r.cassette));
    // Blanks where the numbers go would read as a fault of the message.
    int message = cassette.empty() ? (there->pending ? IDS_DUP_PENDING_NO_CASSETTE
                                                     : IDS_DUP_IN_CATALOG_NO_CASSETTE)
                                   : (there->pending ? IDS_DUP_PENDING : IDS_DUP_IN_CATALOG);
    char text[300];
    // One call serves all four messages, since arguments that a format does not use are ignored. A
    // long title is cut to fit the buffer, and the text still ends in a zero.
    std::snprintf(text, sizeof text, std::string(StringText(message)).c_str(),
                  Trimmed(FieldText(s.EditRecord.title)).c_str(),
                  Trimmed(FieldText(s.EditRecord.year)).c_str(), cassette.c_str(),
                  Trimmed(FieldText(r.index)).c_str());
    return MessageBox(dialog, text, std::string(StringText(IDS_DUP_CAPTION)).c_str(),
                      MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// Turns EditRecord into transactions. A delete queues one 'D' node, an addition one 'A' node, and
// a change an 'A' node for the new values with a 'D' node for the old. The returned list is stored
// each time, because its head may be a different node after an insertion.
void OnOk(HWND dialog) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    if (DialogData<AcdData>(dialog).command != IDM_ADD &&
        DialogData<AcdData>(dialog).command != IDM_CHANGE &&
        DialogData<AcdData>(dialog).command != IDM_DELETE) {
        ErrorBox(dialog, IDS_ACD_BAD_CODE, IDS_ACD_CAPTION, MB_ICONEXCLAMATION);
        EndDialog(dialog, 1);
        return;
    }
    if (DialogData<AcdData>(dialog).command == IDM_DELETE) {
        TransactionNode* node = NewNode(dialog, 'D', s.EditRecord);
        if (!node) return EndDialog(dialog, 0);
        s.PendingTransactions = InsertTransaction(s.PendingTransactions, node);
        JournalInserts(dialog, s, {{'D', &s.EditRecord}});
        EndDialog(dialog, 1);
        return;
    }
    // A refused addition keeps the box open, so what was typed is not lost
    // until the user cancels.
    if (DialogData<AcdData>(dialog).command == IDM_ADD && !AddAnyway(dialog)) return;
    // Additions and changes both pass here, before a node is made or the date is set, so a refusal
    // leaves the queue and EditRecord as they were.
    if (!RoomForAddition(dialog)) return;
    // The date has to be in place before NewNode copies the record. A change takes the new date as
    // well.
    std::memcpy(s.EditRecord.entryDate, DialogData<AcdData>(dialog).entryDate,
                sizeof s.EditRecord.entryDate);
    TransactionNode* added = NewNode(dialog, 'A', s.EditRecord);
    if (!added) return EndDialog(dialog, 0);
    // An addition the user made knowing its title is there already stands
    // beside the other; a change replaces an earlier change of its key.
    if (DialogData<AcdData>(dialog).command == IDM_ADD) {
        s.PendingTransactions = AddTransactions(s.PendingTransactions, {added});
        JournalAdditions(dialog, s, {&s.EditRecord});
        EndDialog(dialog, 1);
        return;
    }
    s.PendingTransactions = InsertTransaction(s.PendingTransactions, added);
    // Both halves of a change go to the journal in one entry.
    TransactionNode* removed = NewNode(dialog, 'D', s.SelectedRecord);
    // The 'A' half is in the list by now, so it is journaled alone and the journal still matches
    // the list.
    if (!removed) {
        JournalInserts(dialog, s, {{'A', &s.EditRecord}});
        return EndDialog(dialog, 0);
    }
    // The 'D' half carries SelectedRecord, not EditRecord: the edit may have altered the very
    // fields that identify the old record.
    s.PendingTransactions = InsertTransaction(s.PendingTransactions, removed);
    JournalInserts(dialog, s, {{'A', &s.EditRecord}, {'D', &s.SelectedRecord}});
    EndDialog(dialog, 1);
}

// A mark on the box means that the field was changed through its sub-dialog. Choosing a marked box
// takes the change back and clears the mark; choosing an unmarked one runs the sub-dialog. The
// marks are set here in both directions.
void OnFieldBox(HWND dialog, const FieldRow& f) {
    if (IsDlgButtonChecked(dialog, f.box) == BST_CHECKED) {
        RevertField(dialog, SessionOf<TransactionSession>(dialog), f);
        ShowField(dialog, f, true);
        CheckDlgButton(dialog, f.box, BST_UNCHECKED);
        return;
    }
    // Any result but 1 leaves the mark and the shown text alone.
    if (RunDialog(f.dialog, dialog, f.proc, SessionParam(SessionOf(dialog)), IDS_ACD_CAPTION) ==
        1) {
        ShowField(dialog, f);
        CheckDlgButton(dialog, f.box, BST_CHECKED);
    }
}

}  // namespace

BOOL ACDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(dialog, lParam); return 1;
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        if (id == IDOK) {
            OnOk(dialog);
            return 1;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        // Ids that belong to no field row fall through and are reported as not handled.
        for (const FieldRow& f : kFields)
            if (f.box == id) {
                OnFieldBox(dialog, f);
                return 1;
            }
        return 0;
    }
    }
    return 0;
}
