/*
 * Lets the user choose search keys by check box and runs the search over a catalog file. A click
 * on a box either opens that key's own dialog, which fills a field of the session's EditRecord, or
 * blanks the field again. OK sends UM_SEARCH to the parent with the dialog's handle. MwpSearchFile
 * takes the keys from EditRecord and shows its counters in the dialog it is given. The result's
 * file name comes from SearchResultPath, which keeps it in the session's SearchFileName.
 */
#include "views/search_dlg.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/openfile.h"
#include "platform/resources.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_search.h"
#include "storage/filenames.h"
#include "storage/filesystem.h"
#include "storage/workfiles.h"
#include "transactions/fielddlgs_dlg.h"
#include "transactions/transactionsession.h"
#include "views/search.h"
#include "views/sort_wnd.h"

namespace {

// One row ties a check box to its key, the dialog that fills it and the texts it shows. A text key
// has a null `code`, and its `list` and `positions` are then never read.
struct KeyBox {
    int box;
    SearchKey key;
    const char* dialog;
    DLGPROC proc;
    const char* prefix;   // the box's text once the key is set
    const char* cleared;  // and once it is cleared
    // Code keys: the field, its list and how many of its entries count.
    char CatalogRecord::*code;
    ListId list;
    int positions;
};

const KeyBox kKeys[] = {
    {IDC_SEARCH_TITLE, SearchKey::Title, "TitleBox", TITLEDLG, "TITLE: ", "Title", nullptr,
     ListId::Subjects, 0},
    {IDC_SEARCH_YEAR, SearchKey::Year, "YearBox", YEARDLG, "YEAR: ", "Year", nullptr,
     ListId::Subjects, 0},
    {IDC_SEARCH_SUBJECT, SearchKey::Subject, "SubjectBox", SUBJECTDLG, "SUBJECT: ", "Subject",
     &CatalogRecord::subject, ListId::Subjects, 42},
    {IDC_SEARCH_FORM, SearchKey::Form, "FormBox", FORMDLG, "FORM: ", "Form", &CatalogRecord::form,
     ListId::Forms, 24},
    {IDC_SEARCH_RATING, SearchKey::Rating, "RatingBox", RATINGDLG, "RATING: ", "Rating",
     &CatalogRecord::rating, ListId::Ratings, 8},
    {IDC_SEARCH_ACTOR, SearchKey::Actor, "ActorBox", ACTORDLG, "ACTOR: ", "Actor", nullptr,
     ListId::Subjects, 0},
    {IDC_SEARCH_DIRECTOR, SearchKey::Director, "DirectorBox", DIRECTORDLG, "DIRECTOR: ", "Director",
     nullptr, ListId::Subjects, 0},
    {IDC_SEARCH_CASSETTE, SearchKey::Cassette, "CassetteBox", CASSETTEDLG, "CASSETTE: ", "Cassette",
     nullptr, ListId::Subjects, 0},
    {IDC_SEARCH_MPAA, SearchKey::Mpaa, "MPAABox", MPAADLG, "MPAA RATING: ", "MPAA Rating",
     &CatalogRecord::mpaa, ListId::MpaaCodes, 8},
    {IDC_SEARCH_COLOR, SearchKey::Color, "ColorBox", COLORDLG, "COLOR: ", "Color",
     &CatalogRecord::color, ListId::ColorTypes, 4},
    {IDC_SEARCH_SOUND, SearchKey::Sound, "SoundBox", SOUNDDLG, "SOUND: ", "Sound",
     &CatalogRecord::sound, ListId::SoundTypes, 8},
    {IDC_SEARCH_FORMAT, SearchKey::Format, "FormatBox", FORMATDLG, "FORMAT: ", "Format",
     &CatalogRecord::format, ListId::Formats, 14},
    {IDC_SEARCH_COMMENT, SearchKey::Comment, "CommentSearchBox", COMMENTSEARCHDLG,
     "COMMENT: ", "Comment", nullptr, ListId::Subjects, 0},
};

std::string DisplayName(const char* field) {
    std::string name = NameForDisplay(FieldText(field, 31));
    if (name.size() > 31) name.resize(31);
    return name;
}

// What a set key's box says.
std::string KeyText(const TransactionSession& s, const KeyBox& k) {
    // The text is built from EditRecord, so the key's dialog must have filled it before this is
    // called.
    const CatalogRecord& r = s.EditRecord;
    std::string text = k.prefix;
    switch (k.key) {
    case SearchKey::Title: text += FieldText(r.title); break;
    case SearchKey::Year: text += FieldText(r.year); break;
    case SearchKey::Actor: text += DisplayName(r.actor1); break;
    case SearchKey::Director: text += DisplayName(r.director); break;
    case SearchKey::Cassette: text += FieldText(r.cassette); break;
    case SearchKey::Comment: text += FieldText(r.comment1); break;
    default: {
        // Only code keys may get here, since a null `code` cannot be followed. A new text key
        // needs a case of its own above.
        char code = r.*k.code;
        // Zero is a key that is set and matches records whose code is zero. A key that does not
        // apply holds a blank instead.
        if (code == 0)
            text += "[none]";
        else
            text += DescriptionLookup(s.DescriptionLists, k.list, code, k.positions);
        break;
    }
    }
    // An ampersand in a key is shown as itself, not as a mnemonic.
    std::string shown;
    // "TOM & JERRY" becomes "TOM && JERRY", which the button draws with one ampersand.
    for (char c : text) {
        if (c == '&') shown += '&';
        shown += c;
    }
    return shown;
}

void OnKeyBox(HWND dialog, const KeyBox& k) {
    TransactionSession& s = SessionOf<TransactionSession>(dialog);
    if (IsDlgButtonChecked(dialog, k.box) == BST_CHECKED) {
        // Unchecking the box is not enough: the search looks only at EditRecord, where a key
        // applies until its test byte is blank.
        ClearKey(s.EditRecord, k.key);
        CheckDlgButton(dialog, k.box, BST_UNCHECKED);
        SetDlgItemText(dialog, k.box, k.cleared);
        return;
    }
    // Any result but 1 leaves the box's mark and text as they were.
    if (RunDialog(k.dialog, dialog, k.proc, SessionParam(s)) != 1) return;
    CheckDlgButton(dialog, k.box, BST_CHECKED);
    SetDlgItemText(dialog, k.box, KeyText(s, k));
}

void ShowCount(HWND dialog, int id, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    SetDlgItemText(dialog, id, text);
}

}  // namespace

// The resource name up to its last dot, plus a hyphen: "found.tmp" would give "found-". A name
// without a dot is kept whole, as substr then gets npos for its length.
std::string SearchWorkPrefix() {
    char base[kNameSize];
    LoadString(IDS_SEARCH_FILE, base, kNameSize);
    std::string name(base);
    return name.substr(0, name.rfind('.')) + "-";
}

std::string SearchWorkName() {
    char base[kNameSize];
    LoadString(IDS_SEARCH_FILE, base, kNameSize);
    std::string name(base);
    std::size_t dot = name.rfind('.');
    // The process id goes into the name, so that two running copies of the program do not write to
    // the same result.
    name = WorkFileNameOf(SearchWorkPrefix(), getpid(),
                          dot == std::string::npos ? std::string() : name.substr(dot));
    std::string folder = WorkFileFolder();
    // A slash is added only where the folder lacks one. With no folder the name stays relative,
    // and OpenFile completes it.
    if (!folder.empty()) name = (folder.back() == '/' ? folder : folder + "/") + name;
    OpenedFile parsed;
    // OF_PARSE only works out the full path; no file is opened or created. An empty string tells
    // the caller that this failed.
    if (OpenFile(name.c_str(), parsed, OF_PARSE) == HFILE_ERROR) return {};
    return std::string(parsed.Path());
}

std::string SearchResultPath(CatalogSession& s) {
    std::string path = SearchWorkName();
    if (path.empty()) return s.SearchFileName;
    if (path != s.SearchFileName) {
        // The work folder has changed since: the result left there is
        // stale.
        ProgramFileSystem().Remove(s.SearchFileName);
        // This overwrites the buffer that held the old name, so the old file has to be removed
        // first.
        std::snprintf(s.SearchFileName, kNameSize, "%s", path.c_str());
    }
    return path;
}

// Returns the number of matches, where 0 is a search that found nothing, or -1 when the search
// itself failed. The failures are shown here, so the caller need not report them again.
int MwpSearchFile(const TransactionSession& s, const std::string& result,
                  const std::string& catalog, HWND dialog) {
    SearchJob job;
    job.catalog = catalog;
    job.result = result;
    job.keys = s.EditRecord;
    // The pass shows the counters whenever this value moves on: once for
    // each beat of the pace, with the clock read at every 64th record. The
    // pass asks once before its first record, which is no record.
    ProgressPace pace(dialog);
    // The thinning is done here and not in the pace, unlike in the update dialog; doing it in both
    // would thin the clock reads twice.
    job.clockEvery = 64;
    long beat = 0;
    // A counter stands in for the time. The first call gives 0, which the pass keeps as its
    // starting value. If the pace is due at record 64 the call gives 1, which differs, so the
    // counters are shown; if it is not due at record 128 the call gives 1 again and nothing is
    // drawn.
    job.clock = [&pace, &beat, started = false]() mutable {
        if (!started) {
            started = true;
            return beat;
        }
        return pace.Due() ? ++beat : beat;
    };
    job.progress = [dialog, &pace](const SearchCounters& c) {
        ShowCount(dialog, IDC_SEARCH_RECORDS_IN, c.recordsIn);
        ShowCount(dialog, IDC_SEARCH_RECORDS_OUT, c.recordsOut);
        pace.Shown();
    };
    SearchCounters counters;
    Failures failures;
    SearchRecords(ProgramFileSystem(), job, counters, failures);
    ShowFailures(dialog, failures, MB_ICONEXCLAMATION);
    // The fraction a catalog may end in is reported, but the pass read
    // every complete record all the same.
    for (const Failure& r : failures)
        if (r.caption == IDS_SEARCH_CAPTION) return -1;
    return static_cast<int>(counters.recordsOut);
}

BOOL SEARCHDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepSession(dialog, lParam);
        // The parent is asked for its current format, so the dialog opens with the same choice.
        SetDialogFormat(dialog,
                        static_cast<int>(SendMessage(GetParent(dialog), UM_GETFORMAT, 0, 0)));
        // The boxes start unchecked whatever EditRecord holds, so its keys must already be blank
        // when the dialog opens.
        for (const KeyBox& k : kKeys) CheckDlgButton(dialog, k.box, BST_UNCHECKED);
        return 1;
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        switch (id) {
        case IDC_LONGFORMAT:
        case IDC_SHORTFORMAT: SetDialogFormat(dialog, id); return 1;
        case IDOK:
            // SendMessage returns only when the parent has handled the search, so the dialog is
            // still there to show the counters. EndDialog must stay after it.
            SendMessage(GetParent(dialog), UM_SEARCH, 0, reinterpret_cast<LPARAM>(dialog));
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        for (const KeyBox& k : kKeys)
            if (k.box == id) {
                OnKeyBox(dialog, k);
                return 1;
            }
        return 0;
    }
    }
    return 0;
}
