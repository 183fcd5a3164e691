/*
 * Runs the dialogs that name a file: opening a catalog, New, Save As, exporting to CSV or PNG, and
 * choosing a CSV file to import. Each dialog keeps its own FileBoxData and reaches the session
 * through its window, so WM_INITDIALOG must call KeepSession and OpenFileBox before anything else
 * asks for them. On OK the typed name comes from FileNameInField and goes to OpenChosen for a file
 * that must exist, or through CheckFileName for one to be written. The result is left in one of
 * the session's OpenedFile members or in the caller's string.
 */
#include "files/filedlgs_dlg.h"

#include <cerrno>
#include <cstdio>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "files/csvrecords.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/openfile.h"
#include "platform/window.h"
#include "resources/ids_files.h"
#include "resources/stringids.h"
#include "resources/strings.h"
#include "storage/filenames.h"
#include "storage/filesystem.h"
#include "storage/replacefile.h"

namespace {

// Shows a plain message about `name` under the dialogs' caption.
void Tell(HWND owner, const char* format, const std::string& name, const char* caption,
          UINT style) {
    // `format` must hold exactly one %s, which takes the name. A message longer than the buffer is
    // cut.
    char text[300];
    std::snprintf(text, sizeof text, format, ShownFileName(name).c_str());
    MessageBoxNamingFile(owner, text, caption, style);
}

// The name is kept in `offered` exactly as it is shown, so that FileNameInField can tell it from a
// typed one and keep its trailing blanks. All of it is selected, so that typing replaces it.
void ProposeName(HWND dialog, const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    DlgDirList(dialog, folder, 0, IDC_FILE_FOLDER);
    FileBox(dialog).offered = name;
    SetDlgItemText(dialog, IDC_FILE_NAME, name);
    EditSetSel(dialog, IDC_FILE_NAME, 0, 32767);
}

// What New and Save As share: the name is checked, then becomes `target`.
bool AcceptName(HWND dialog, OpenedFile& target, bool isNew) {
    std::string accepted;
    // New makes the empty catalog it opens; Save As leaves its target to
    // the update that writes it.
    if (!CheckFileName(dialog, accepted, FileNameInField(dialog), ".dat", isNew)) return false;
    // CheckFileName has just made New's file, so it must be found here. Save As's file may not
    // exist yet, so its name is only resolved to a path.
    if (OpenFile(accepted.c_str(), target, isNew ? OF_EXIST : OF_PARSE) == HFILE_ERROR) {
        Tell(dialog, "Cannot use %s", accepted, "EditFile", MB_ICONHAND | MB_OK);
        return false;
    }
    return true;
}

// The dialog procedure of New and Save As. It ends with 1 when `target` holds the accepted file
// and with 2 when cancelled.
BOOL NameDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool isNew) {
    if (message == WM_INITDIALOG) {
        KeepSession(dialog, lParam);
        OpenFileBox(dialog);
    }
    // Windows sends a dialog other messages before WM_INITDIALOG, when no session is kept yet;
    // they must leave before SessionOf is called.
    if (message != WM_INITDIALOG && message != WM_COMMAND) return 0;
    CatalogSession& session = SessionOf(dialog);
    // A reference into the session, so what is stored here is still there after the dialog has
    // closed.
    OpenedFile& target = isNew ? session.PendingCatalog : session.SaveAsTarget;
    switch (message) {
    case WM_INITDIALOG:
        if (isNew) {
            FileBox(dialog).selectEnabled = ProposeDefaultCatalog(dialog);
        } else {
            // Save As starts from the open catalog's own name. With no catalog open there is
            // nothing to propose, and OK stays disabled until something is typed.
            session.SaveAsTarget = session.CurrentCatalog;
            FileBox(dialog).selectEnabled = !session.SaveAsTarget.Empty();
            if (FileBox(dialog).selectEnabled)
                ProposeName(dialog, std::string(session.SaveAsTarget.Path()));
            else
                DlgDirList(dialog, "", 0, IDC_FILE_FOLDER);
        }
        EnableWindow(GetDlgItem(dialog, IDOK), FileBox(dialog).selectEnabled);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        // 0 tells the dialog manager that the focus has been set here and is not to be moved.
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FILE_NAME:
            // The first change enables OK, and it stays enabled even if the field is emptied
            // again; CheckFileName turns an empty name away.
            if (HIWORD(wParam) == EN_CHANGE && !FileBox(dialog).selectEnabled) {
                FileBox(dialog).selectEnabled = true;
                EnableWindow(GetDlgItem(dialog, IDOK), true);
            }
            return 1;
        case IDOK:
            // A refused name leaves the dialog open for another try.
            if (!FileBox(dialog).selectEnabled || !AcceptName(dialog, target, isNew)) return 1;
            // The catalog by another name or link is still the catalog: its
            // update keeps the backup and leaves the link in place.
            if (!isNew && SameFile(std::string(target.Path()).c_str(),
                                   std::string(session.CurrentCatalog.Path()).c_str()))
                target = session.CurrentCatalog;
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL:
            // Save As put the open catalog into `target` at the start, so a cancelled dialog must
            // empty it again.
            target.Clear();
            EndDialog(dialog, 2);
            return 1;
        }
        return 0;
    }
    return 0;
}

// "*.csv" makes ".csv" the extension added to typed names. A pattern such as "*.d*" or "*" leaves
// the extension as it was.
void TakeExtension(FileBoxData& s) {
    std::size_t dot = s.pattern.find('.');
    if (dot != std::string::npos && !HasWildcards(s.pattern.substr(dot)))
        s.extension = s.pattern.substr(dot);
}

void FillList(HWND dialog, FileBoxData& s) {
    DlgDirList(dialog, s.folder + s.pattern, IDC_FILE_LIST, IDC_FILE_FOLDER);
    // The listing moved there: a relative folder must not be applied twice.
    s.folder.clear();
    // The pattern takes the place of whatever was typed, so pressing OK at once lists the same
    // files again.
    SetDlgItemText(dialog, IDC_FILE_NAME, s.pattern);
}

// A name with wildcards only lists files anew and keeps the dialog open. Any other name must
// belong to a file that can be opened for reading.
void OpenChosen(HWND dialog) {
    CatalogSession& session = SessionOf(dialog);
    std::string name = FileNameInField(dialog);
    if (HasWildcards(name)) {
        std::string folder, pattern;
        SplitPath(name, folder, pattern);
        FileBox(dialog).pattern = pattern;
        // A pattern without a folder applies to the folder listed now.
        if (!folder.empty()) FileBox(dialog).folder = folder;
        TakeExtension(FileBox(dialog));
        FillList(dialog, FileBox(dialog));
        EditSetSel(dialog, IDC_FILE_NAME, 0, 32767);
        return;
    }
    if (name.empty()) {
        ErrorBox(dialog, IDS_OPEN_NO_NAME, IDS_OPEN_CAPTION, MB_ICONHAND);
        return;
    }
    // Kept as typed for RefuseFolder, which looks for a separator at its end; with the extension
    // added that could no longer be seen.
    std::string typed = name;
    name = AddExtension(name, FileBox(dialog).extension);
    if (RefuseFolder(dialog, typed, name, nullptr)) return;
    OpenedFile chosen;
    // Opened only to learn that it can be read and how long it is; the handle is closed again
    // before the dialog goes on.
    int fd = OpenFile(name.c_str(), chosen, OF_READ);
    if (fd == HFILE_ERROR) {
        MessageBoxNamingFile(dialog, OpenErrorText(chosen, name.c_str()), nullptr, MB_ICONHAND);
        return;
    }
    long long length = FileLength(fd);
    CloseFileHandle(fd);
    // A file that is no catalog goes back as a path, without the length check below. Whoever
    // clears `catalog` must have set `chosen`.
    if (!FileBox(dialog).catalog) {
        *FileBox(dialog).chosen = std::string(chosen.Path());
        EndDialog(dialog, 1);
        return;
    }
    // A catalog is a whole number of records, so any remainder refuses the file. A length of 0
    // passes as an empty catalog, and a negative one is refused.
    if (length < 0 || length % static_cast<long long>(kRecordSize) != 0) {
        Tell(dialog, "%s is not a valid Lumitape data file.", name, nullptr, MB_ICONHAND);
        return;
    }
    // Set only after every check, so a refused file leaves the pending catalog as it was.
    session.PendingCatalog = chosen;
    EndDialog(dialog, 1);
}

}  // namespace

// Called while the dialog is being set up, before any use of FileBox, which only looks the data
// up.
FileBoxData& OpenFileBox(HWND dialog) { return SetDialogData<FileBoxData>(dialog); }
FileBoxData& FileBox(HWND dialog) { return DialogData<FileBoxData>(dialog); }

std::string FileNameInField(HWND dialog) {
    // Taken whole: a name cut short would be another file's, and one too
    // long is refused where it is opened.
    std::string text = GetDlgItemText(dialog, IDC_FILE_NAME);
    // Blanks belong to a name: one the box offered is taken whole, and
    // only trailing white space, easily typed by mistake, is dropped.
    if (text == FileBox(dialog).offered) return text;
    // When the text is all white space the search gives npos, and npos + 1 is 0, so the whole text
    // is erased and counts as empty.
    text.erase(text.find_last_not_of(" \t\n\v\f\r") + 1);
    return text;
}

void FileListNotice(HWND dialog, WPARAM wParam, const std::string& pattern) {
    if (HIWORD(wParam) == LBN_SELCHANGE) {
        std::string selected;
        // DlgDirSelect is true for a folder. With the pattern added the name has wildcards, so OK
        // lists that folder instead of opening a file.
        if (DlgDirSelect(dialog, selected, IDC_FILE_LIST)) selected += pattern;
        FileBox(dialog).offered = selected;
        SetDlgItemText(dialog, IDC_FILE_NAME, selected);
        EditSetSel(dialog, IDC_FILE_NAME, 0, 32767);
    } else if (HIWORD(wParam) == LBN_DBLCLK) {
        // The selection has already put the name in the field, so a double click needs only to
        // press OK. It is posted, and so handled after this notice is done.
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
}

// True means that the name is a folder and the user has been told; the caller only has to stop.
bool RefuseFolder(HWND owner, const std::string& typed, const std::string& name,
                  const char* caption) {
    // A name that ends in a separator names its folder, whatever is added.
    std::string folder, file;
    SplitPath(typed, folder, file);
    // For "films/" the file part is empty, so the folder is tested as typed and not with an
    // extension behind its separator.
    const std::string& shown = file.empty() ? typed : name;
    if (!IsFolder(shown.c_str())) return false;
    std::string format(StringText(IDS_FOLDER_NOT_FILE));
    Tell(owner, format.c_str(), shown, caption, MB_ICONHAND | MB_OK);
    return true;
}

// Proposes the default name only when no such file exists yet and its path can be formed.
// Otherwise the pending catalog is cleared, only the folder is shown, and false keeps New's OK
// disabled.
bool ProposeDefaultCatalog(HWND dialog) {
    CatalogSession& session = SessionOf(dialog);
    // In a folder too deep for the default name's path, none is proposed.
    if (OpenFile(session.DataFileName, session.PendingCatalog, OF_EXIST) == HFILE_ERROR &&
        OpenFile(session.DataFileName, session.PendingCatalog, OF_PARSE) != HFILE_ERROR) {
        ProposeName(dialog, std::string(session.PendingCatalog.Path()));
        return true;
    }
    session.PendingCatalog.Clear();
    DlgDirList(dialog, "", 0, IDC_FILE_FOLDER);
    return false;
}

// Gives 1 with the name in `accepted`, or 0 with `accepted` untouched. The tests come before the
// question about replacing, so the user is not asked about a name that would then be refused.
int CheckFileName(HWND owner, std::string& accepted, const std::string& typed,
                  const char* extension, bool keepNew) {
    // An empty name is refused without a message.
    if (typed.empty()) return 0;
    if (HasWildcards(typed)) {
        ErrorBox(owner, IDS_NO_WILDCARDS, IDS_CHECKNAME_CAPTION, MB_ICONEXCLAMATION);
        return 0;
    }
    std::string name = AddExtension(typed, extension);
    if (RefuseFolder(owner, typed, name, "EditFile")) return 0;
    OpenedFile probe;
    const bool exists = OpenFile(name.c_str(), probe, OF_EXIST) != HFILE_ERROR;
    // A path that is too long also counts as not existing; caught here, it gets its own message
    // instead of going on to the trial creation.
    if (!exists && probe.errorCode == ENAMETOOLONG) {
        MessageBoxNamingFile(owner, OpenErrorText(probe, name.c_str()), "EditFile",
                             MB_ICONHAND | MB_OK);
        return 0;
    }
    // A link is judged by where it leads, and none is written through that
    // another user may have put here; nor is a file made where one leads
    // to nowhere.
    FileSystem& fs = ProgramFileSystem();
    // Copied now, because the trial creation further down fills `probe` again.
    const std::string qualified(probe.Path());
    FileStatus named;
    // Asks about the name itself and not about what it leads to; otherwise a link would not show
    // as one.
    const bool link =
        fs.Status(qualified, false, named) == 0 && named.kind == FileStatus::Kind::Link;
    std::string shown = name;
    if (link) {
        char text[600];
        const std::string leadsTo = ResolvedPath(fs, qualified);
        if (CheckLinkOwners(fs, qualified) != 0) {
            std::snprintf(text, sizeof text, "Cannot use %s: it is a link another user made.",
                          ShownFileName(name).c_str());
            MessageBoxNamingFile(owner, text, "EditFile", MB_ICONHAND | MB_OK);
            return 0;
        }
        if (!exists) {
            std::snprintf(text, sizeof text,
                          "Cannot create %s: it is a link to %s, which is not there.",
                          ShownFileName(name).c_str(), ShownFileName(leadsTo).c_str());
            MessageBoxNamingFile(owner, text, "EditFile", MB_ICONHAND | MB_OK);
            return 0;
        }
        // The question that follows names the file a link leads to, since that is the one to be
        // replaced.
        shown = leadsTo;
    }
    if (exists) {
        char text[600];
        std::snprintf(text, sizeof text, "Replace existing %s?", ShownFileName(shown).c_str());
        if (MessageBoxNamingFile(owner, text, "EditFile", MB_ICONHAND | MB_OKCANCEL) != IDOK)
            return 0;
        // The name is passed on with its extension but not resolved: for a link it is the link's
        // own name.
        accepted = name;
        return 1;
    }
    // Made to learn that it can be; what is to hold a result is made by the
    // command that writes it, and a command that fails leaves nothing.
    int fd = OpenFile(name.c_str(), probe, OF_CREATE | OF_WRITE);
    if (fd == HFILE_ERROR) {
        Tell(owner, "Cannot create %s?", name, "EditFile", MB_ICONHAND | MB_OK);
        return 0;
    }
    CloseFileHandle(fd);
    // Reached only when no file was found under the name, so what is removed is the one just made
    // for the trial.
    if (!keepNew) fs.Remove(qualified);
    accepted = name;
    return 1;
}

// Listing a folder in a file box moves the program there; an object of this class brings it back
// at the end of its scope. If the folder cannot be learned, `folder_` stays empty and the
// destructor does nothing.
KeepProgramFolder::KeepProgramFolder() {
    std::string cwd;
    if (ProgramFileSystem().CurrentFolder(cwd) == 0) folder_ = cwd;
}

KeepProgramFolder::~KeepProgramFolder() {
    if (!folder_.empty() && ProgramFileSystem().ChangeFolder(folder_) != 0) {
        // The folder has gone: the program stays where the box left it.
    }
}

// Makes the catalog's folder the current one, so that relative names are then looked up beside it.
// A path without a folder changes nothing.
void EnterCatalogFolder(const OpenedFile& catalog) {
    std::string folder, name;
    SplitPath(std::string(catalog.Path()), folder, name);
    if (!folder.empty() && ProgramFileSystem().ChangeFolder(folder) != 0) {
        // A catalog that could be opened is in a folder that can be
        // entered; should it not be, the program stays where it is.
    }
}

// On 1 the new, empty catalog exists and is in the session's PendingCatalog.
BOOL NEWFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return NameDialog(dialog, message, wParam, lParam, true);
}

// On 1 the name is in the session's SaveAsTarget; nothing has been written to it yet.
BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return NameDialog(dialog, message, wParam, lParam, false);
}

namespace {

// A box that names a file to export to, proposed as the catalog's name with
// `extension`; never the open catalog, which would be replaced.
BOOL ExportNameDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                      const char* extension, int openCatalogText, int captionText) {
    // Here `lParam` is a CsvFileParam and not the session itself. The caller's `chosen` is written
    // through a pointer, so it must outlive the dialog; it is cleared first and stays empty after
    // a cancel.
    if (message == WM_INITDIALOG) {
        auto& given = *reinterpret_cast<CsvFileParam*>(lParam);
        KeepSession(dialog, SessionParam(*given.session));
        OpenFileBox(dialog).chosen = &given.chosen;
        given.chosen.clear();
    }
    switch (message) {
    case WM_INITDIALOG: {
        CatalogSession& session = SessionOf(dialog);
        std::string folder, name;
        SplitPath(std::string(session.CurrentCatalog.Path()), folder, name);
        if (name.empty()) name = session.DataFileName;
        // Only the last extension goes: "my.films.dat" gives "my.films". A name whose only dot is
        // its first letter is kept whole.
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0) name.erase(dot);
        ProposeName(dialog, folder + name + extension);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return 0;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            CatalogSession& session = SessionOf(dialog);
            std::string typed = FileNameInField(dialog);
            std::string name = AddExtension(typed, extension);
            // Tested before CheckFileName, which would offer to replace the file. SameFile
            // compares the files, so another path to the open catalog is caught too.
            if (!typed.empty() && !session.CurrentCatalog.Empty() &&
                SameFile(name.c_str(), std::string(session.CurrentCatalog.Path()).c_str())) {
                std::string format(StringText(openCatalogText));
                std::string caption(StringText(captionText));
                Tell(dialog, format.c_str(), name, caption.c_str(), MB_ICONHAND | MB_OK);
                return 1;
            }
            std::string accepted;
            if (!CheckFileName(dialog, accepted, typed, extension)) return 1;
            OpenedFile target;
            // Resolves the name to a path without opening the file, so the caller can still use it
            // after the current folder changes.
            OpenFile(accepted.c_str(), target, OF_PARSE);
            *FileBox(dialog).chosen = std::string(target.Path());
            EndDialog(dialog, 1);
            return 1;
        }
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}

}  // namespace

BOOL EXPORTCSVDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ExportNameDialog(dialog, message, wParam, lParam, ".csv", IDS_CSV_OPEN_CATALOG,
                            IDS_CSV_EXPORT_CAPTION);
}

// Takes the same CsvFileParam as the CSV export; only the extension and the texts differ.
BOOL SAVEPNGDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ExportNameDialog(dialog, message, wParam, lParam, ".png", IDS_PNG_OPEN_CATALOG,
                            IDS_PNG_CAPTION);
}

// Sets the open dialog up for CSV files; after that OPENDLG handles the messages, and OpenChosen
// returns the path because `catalog` is false.
BOOL IMPORTCSVFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto& given = *reinterpret_cast<CsvFileParam*>(lParam);
        KeepSession(dialog, SessionParam(*given.session));
        FileBoxData& box = OpenFileBox(dialog);
        box.pattern = "*.csv";
        box.extension = ".csv";
        box.catalog = false;
        box.chosen = &given.chosen;
        given.chosen.clear();
        // The pattern must be set by now, as FillList both lists by it and shows it in the name
        // field.
        FillList(dialog, FileBox(dialog));
        EditSetSel(dialog, IDC_FILE_NAME, 0, 32767);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return 0;
    }
    // WM_INITDIALOG must not get here: OPENDLG would take `lParam` for the session and set the
    // file box up again.
    return OPENDLG(dialog, message, wParam, lParam);
}

// Ends with 1 when a file was chosen and 0 when cancelled.
BOOL OPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepSession(dialog, lParam);
        OpenFileBox(dialog);
        FillList(dialog, FileBox(dialog));
        EditSetSel(dialog, IDC_FILE_NAME, 0, 32767);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FILE_LIST: FileListNotice(dialog, wParam, FileBox(dialog).pattern); return 1;
        // May leave the dialog open, after a new listing or a refused name.
        case IDOK: OpenChosen(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}
