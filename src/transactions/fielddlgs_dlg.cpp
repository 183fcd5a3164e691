/*
 * Runs the small dialogs that each fill in one part of the record being built. Three shared
 * procedures serve text, names and coded choices, each driven by a constant describing the field,
 * and the exported functions pair a constant with a procedure. WM_INITDIALOG has to come first: it
 * keeps the session passed in lParam, through which the commands reach EditRecord. Input is
 * checked before it is stored, and a dialog ends with 1 after storing or 0 on Cancel.
 */
#include "transactions/fielddlgs_dlg.h"

#include <new>
#include <string>

#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/window.h"
#include "resources/ids_fields.h"
#include "resources/stringids.h"
#include "transactions/fieldrules.h"
#include "transactions/transactionsession.h"

namespace {

// Stores what the dialog holds and ends it with 1, or reports its memory
// message and ends it with 0 when there is no memory to work in.
template <typename Store>
void StoreAndEnd(HWND dialog, int caption, int message, Store store) {
    // The text travels through std::string, so store may throw at several points. EndDialog with 1
    // follows it in the same block and is reached only when the store ran to its end.
    try {
        store();
        EndDialog(dialog, 1);
    } catch (const std::bad_alloc&) {
        ErrorBox(dialog, message, caption, MB_ICONEXCLAMATION);
        EndDialog(dialog, 0);
    }
}

// One-line text dialogs.
struct TextField {
    int editId;
    int limit;  // 0: no limit
    char* (*field)(CatalogRecord&);
    // Size of the field with its closing zero, one more than limit where there is one: 40 typed
    // characters need 41.
    std::size_t width;
    bool right;
    int caption;
    int message;
    // Numbers: a longer one pasted whole is refused with this message, as
    // the CSV import refuses it, rather than cut to another number.
    int tooLong = 0;
};

const TextField kTitle{
    IDC_TITLE_EDIT,     40, [](CatalogRecord& r) { return r.title; }, 41, false, IDS_TITLE_CAPTION,
    IDS_TITLE_NO_MEMORY};
const TextField kYear{IDC_YEAR_EDIT,
                      4,
                      [](CatalogRecord& r) { return r.year; },
                      5,
                      true,
                      IDS_YEAR_CAPTION,
                      IDS_YEAR_NO_MEMORY,
                      IDS_YEAR_TOO_LONG};
const TextField kCassette{IDC_CASSETTE_EDIT,
                          4,
                          [](CatalogRecord& r) { return r.cassette; },
                          5,
                          true,
                          IDS_CASSETTE_CAPTION,
                          IDS_CASSETTE_NO_MEMORY,
                          IDS_CASSETTE_TOO_LONG};
const TextField kIndex{IDC_INDEX_EDIT,
                       4,
                       [](CatalogRecord& r) { return r.index; },
                       5,
                       true,
                       IDS_INDEX_CAPTION,
                       IDS_INDEX_NO_MEMORY,
                       IDS_INDEX_TOO_LONG};
const TextField kLength{IDC_LENGTH_EDIT,
                        3,
                        [](CatalogRecord& r) { return r.length; },
                        4,
                        true,
                        IDS_LENGTH_CAPTION,
                        IDS_LENGTH_NO_MEMORY,
                        IDS_LENGTH_TOO_LONG};
// With neither a limit nor a tooLong message, a long search text is accepted and loses what
// exceeds 60 characters when stored.
const TextField kCommentSearch{IDC_COMMENT_EDIT,
                               0,
                               [](CatalogRecord& r) { return r.comment1; },
                               61,
                               false,
                               IDS_COMMENTSEARCH_CAPTION,
                               IDS_COMMENTSEARCH_NO_MEMORY};

// Returns 1 for what it handled and 0 for the rest. A refusal on OK also returns 1 but skips
// EndDialog, so the dialog stays open with what was typed.
BOOL TextDialog(const TextField& f, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handed the session whose edit record it writes into.
    if (message == WM_INITDIALOG) KeepSession(dialog, lParam);
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, f.editId, "");
        // A nonzero tooLong also turns on the length check under OK. Cutting a paste here would
        // leave that check nothing to find.
        if (f.tooLong)
            EditLimitTyping(dialog, f.editId, f.limit);
        else
            EditLimitText(dialog, f.editId, f.limit);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (!RefuseControlCharacters(dialog, f.editId, f.caption)) return 1;
            // The trimmed length counts: a year typed as " 1999 " has 6 characters but trims to 4
            // and passes the limit of 4, while "19995" is refused.
            if (f.tooLong && Trimmed(GetDlgItemText(dialog, f.editId)).size() >
                                 static_cast<std::size_t>(f.limit)) {
                ErrorBox(dialog, f.tooLong, f.caption, MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dialog, f.editId));
                // 0 to -1 selects the whole text, so the next key typed replaces the refused
                // number.
                EditSetSel(dialog, f.editId, 0, -1);
                return 1;
            }
            StoreAndEnd(dialog, f.caption, f.message, [&] {
                // Text beyond the field's width is cut, after trimming.
                std::string text = GetDlgItemText(dialog, f.editId);
                if (f.right)
                    StoreRight(f.field(SessionOf<TransactionSession>(dialog).EditRecord), f.width,
                               text);
                else
                    StoreLeft(f.field(SessionOf<TransactionSession>(dialog).EditRecord), f.width,
                              text);
            });
            return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}

// Name dialogs.
struct NameField {
    char* (*field)(CatalogRecord&);
    int caption;
    int message;
};

const NameField kActor1{[](CatalogRecord& r) { return r.actor1; }, IDS_ACTOR_CAPTION,
                        IDS_ACTOR_NO_MEMORY};
const NameField kActor2{[](CatalogRecord& r) { return r.actor2; }, IDS_ACTOR2_CAPTION,
                        IDS_ACTOR2_NO_MEMORY};
const NameField kActor3{[](CatalogRecord& r) { return r.actor3; }, IDS_ACTOR3_CAPTION,
                        IDS_ACTOR3_NO_MEMORY};
const NameField kDirector{[](CatalogRecord& r) { return r.director; }, IDS_DIRECTOR_CAPTION,
                          IDS_DIRECTOR_NO_MEMORY};

// Cuts first and trims second, so leading blanks use up part of the 79: ten blanks before 75
// letters leave 69 letters.
std::string EditText79(HWND dialog, int id) {
    std::string text = GetDlgItemText(dialog, id);
    if (text.size() > 79) text.resize(79);
    return Trimmed(text);
}

// Follows the outline of TextDialog, except that IDOK just steps the focus along and IDC_NAME_OK
// does the storing. Both edits feed one field.
BOOL NameDialog(const NameField& f, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handed the session whose edit record it writes into.
    if (message == WM_INITDIALOG) KeepSession(dialog, lParam);
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, IDC_LAST_NAME, "");
        SetDlgItemText(dialog, IDC_FIRST_NAME, "");
        SetFocus(GetDlgItem(dialog, IDC_LAST_NAME));
        // 0 tells the dialog manager that the focus was set by hand; 1 would let it set the focus
        // to its own default control.
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // Return walks from the last name to the first name to OK.
            HWND focus = GetFocus();
            if (focus == GetDlgItem(dialog, IDC_LAST_NAME))
                SetFocus(GetDlgItem(dialog, IDC_FIRST_NAME));
            else if (focus == GetDlgItem(dialog, IDC_FIRST_NAME))
                SetFocus(GetDlgItem(dialog, IDC_NAME_OK));
            else if (focus == GetDlgItem(dialog, IDC_NAME_OK))
                SendMessage(dialog, WM_COMMAND, IDC_NAME_OK, 0);
            return 1;
        }
        case IDC_NAME_OK:
            if (!RefuseControlCharacters(dialog, IDC_LAST_NAME, f.caption) ||
                !RefuseControlCharacters(dialog, IDC_FIRST_NAME, f.caption))
                return 1;
            StoreAndEnd(dialog, f.caption, f.message, [&] {
                // StoreName wants a reference to an array of 31, which the accessor's bare pointer
                // cannot give. The local array also keeps EditRecord unchanged when memory runs
                // out while the names are read, since the copy comes last.
                char stored[31];
                StoreName(stored, EditText79(dialog, IDC_LAST_NAME),
                          EditText79(dialog, IDC_FIRST_NAME));
                std::copy(stored, stored + 31,
                          f.field(SessionOf<TransactionSession>(dialog).EditRecord));
            });
            return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}

// Code choice dialogs.
struct ChoiceField {
    ListId list;
    // Bounds the button ids, the list slots and the offsets into CodeAlphabet alike, so it may not
    // exceed what any of the three provides.
    int buttons;
    char CatalogRecord::*code;
};

const ChoiceField kSubject{ListId::Subjects, 42, &CatalogRecord::subject};
const ChoiceField kForm{ListId::Forms, 24, &CatalogRecord::form};
const ChoiceField kRating{ListId::Ratings, 8, &CatalogRecord::rating};
const ChoiceField kMpaa{ListId::MpaaCodes, 7, &CatalogRecord::mpaa};
const ChoiceField kColor{ListId::ColorTypes, 4, &CatalogRecord::color};
const ChoiceField kSound{ListId::SoundTypes, 8, &CatalogRecord::sound};
const ChoiceField kFormat{ListId::Formats, 14, &CatalogRecord::format};

// A choice dialog's own data: the code chosen, 0 for none.
struct ChoiceData {
    char choice = 0;
};

// Sets every button on each call, so one mark is left whichever was there before. The id has to be
// IDC_CHOICE_NONE or one of the f.buttons ids; another would clear them all.
void MarkChoice(HWND dialog, const ChoiceField& f, int id) {
    CheckDlgButton(dialog, IDC_CHOICE_NONE, id == IDC_CHOICE_NONE ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < f.buttons; ++i)
        CheckDlgButton(dialog, IDC_CHOICE_FIRST + i,
                       id == IDC_CHOICE_FIRST + i ? BST_CHECKED : BST_UNCHECKED);
}

// The choice stays in the dialog's own ChoiceData while the user clicks and reaches EditRecord on
// OK, so Cancel after several clicks changes nothing.
BOOL ChoiceDialog(const ChoiceField& f, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handed the session whose edit record it writes into.
    if (message == WM_INITDIALOG) KeepSession(dialog, lParam);
    switch (message) {
    case WM_INITDIALOG:
        // Button i shows slot i, and a click on it takes CodeAlphabet[i]. Label and code match
        // only while both use the same offset.
        for (int i = 0; i < f.buttons; ++i)
            SetDlgItemText(dialog, IDC_CHOICE_FIRST + i,
                           ListOf(SessionOf(dialog).DescriptionLists, f.list).Slot(i));
        MarkChoice(dialog, f, IDC_CHOICE_NONE);
        // Starts with choice 0, in step with the none button just marked. It must be set before a
        // command asks DialogData for it.
        SetDialogData<ChoiceData>(dialog);
        return 1;
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        if (id == IDOK) {
            // With nothing picked this writes 0 and so clears a code the record already had.
            SessionOf<TransactionSession>(dialog).EditRecord.*f.code =
                DialogData<ChoiceData>(dialog).choice;
            EndDialog(dialog, 1);
            return 1;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        if (id == IDC_CHOICE_NONE) {
            MarkChoice(dialog, f, id);
            DialogData<ChoiceData>(dialog).choice = 0;
            return 1;
        }
        // Keeps the index below in range: with the 4 buttons of kColor, offsets 0 to 3 pass and
        // offset 4 falls through to the return of 0.
        if (id >= IDC_CHOICE_FIRST && id < IDC_CHOICE_FIRST + f.buttons) {
            MarkChoice(dialog, f, id);
            DialogData<ChoiceData>(dialog).choice = CodeAlphabet[id - IDC_CHOICE_FIRST];
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

}  // namespace

// The fixed signature of a dialog procedure has no room for a field description, so each of these
// wrappers supplies its own.
BOOL TITLEDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return TextDialog(kTitle, d, m, w, l); }
BOOL YEARDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return TextDialog(kYear, d, m, w, l); }
BOOL CASSETTEDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return TextDialog(kCassette, d, m, w, l); }
BOOL INDEXDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return TextDialog(kIndex, d, m, w, l); }
BOOL LENGTHDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return TextDialog(kLength, d, m, w, l); }
BOOL COMMENTSEARCHDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return TextDialog(kCommentSearch, d, m, w, l);
}
BOOL ACTORDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return NameDialog(kActor1, d, m, w, l); }
BOOL ACTOR2DLG(HWND d, UINT m, WPARAM w, LPARAM l) { return NameDialog(kActor2, d, m, w, l); }
BOOL ACTOR3DLG(HWND d, UINT m, WPARAM w, LPARAM l) { return NameDialog(kActor3, d, m, w, l); }
BOOL DIRECTORDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return NameDialog(kDirector, d, m, w, l); }
BOOL SUBJECTDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kSubject, d, m, w, l); }
BOOL FORMDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kForm, d, m, w, l); }
BOOL RATINGDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kRating, d, m, w, l); }
BOOL MPAADLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kMpaa, d, m, w, l); }
BOOL COLORDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kColor, d, m, w, l); }
BOOL SOUNDDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kSound, d, m, w, l); }
BOOL FORMATDLG(HWND d, UINT m, WPARAM w, LPARAM l) { return ChoiceDialog(kFormat, d, m, w, l); }

BOOL COMMENTTEXTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepSession(dialog, lParam);
        SetFixedFont(dialog, IDC_COMMENT_EDIT);
        // 60 and 3 agree with the line length and the number of comments that StoreComments keeps.
        EditFitText(dialog, IDC_COMMENT_EDIT, 60, 3);
        SetDlgItemText(dialog, IDC_COMMENT_EDIT, "");
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Line breaks part the comments; nothing else of the kind is kept.
            if (!RefuseControlCharacters(dialog, IDC_COMMENT_EDIT, IDS_COMMENT_TEXT_CAPTION, true))
                return 1;
            // Each shown line becomes one comment in turn, so with two lines the third comment is
            // stored empty and loses what it held.
            StoreComments(SessionOf<TransactionSession>(dialog).EditRecord,
                          EditVisibleLines(dialog, IDC_COMMENT_EDIT));
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}
