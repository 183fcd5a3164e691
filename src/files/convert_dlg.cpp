#include "files/convert_dlg.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/loans.h"
#include "files/convert.h"
#include "files/filedlgs_dlg.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/openfile.h"
#include "platform/window.h"
#include "resources/ids_convert.h"
#include "resources/ids_files.h"
#include "resources/strings.h"
#include "storage/filelock.h"
#include "storage/filenames.h"
#include "storage/filesystem.h"

namespace {

// What the conversion's three boxes are handed: the session, and the old
// file the first box chose.
struct ConvertJob {
    CatalogSession* session = nullptr;
    OpenedFile oldFile;
};

// Each box keeps the job and the session.
void KeepJob(HWND dialog, LPARAM param) {
    auto& job = *reinterpret_cast<ConvertJob*>(param);
    KeepSession(dialog, SessionParam(*job.session));
    KeepWindowData(dialog, job);
}
OpenedFile& OldFileChoice(HWND dialog) { return DialogData<ConvertJob>(dialog).oldFile; }

// Shows a plain message about `name`: `format` holds one %s.
void Tell(HWND owner, const char* format, const std::string& name, const char* caption,
          UINT style) {
    char text[400];
    std::snprintf(text, sizeof text, format, ShownFileName(name).c_str());
    MessageBoxNamingFile(owner, text, caption, style);
}

// `file` must be the object the failed OpenFile was given, because OpenErrorText takes the reason
// from it.
void TellOpenError(HWND owner, const OpenedFile& file, const std::string& name) {
    MessageBoxNamingFile(owner, OpenErrorText(file, name.c_str()), nullptr, MB_ICONHAND);
}

void FillOldList(HWND dialog) {
    DlgDirList(dialog, FileBox(dialog).folder + FileBox(dialog).pattern, IDC_FILE_LIST,
               IDC_FILE_FOLDER);
    // The listing moved there: a relative folder must not be applied twice.
    FileBox(dialog).folder.clear();
    SetDlgItemText(dialog, IDC_FILE_NAME, FileBox(dialog).pattern);
    EditSetSel(dialog, IDC_FILE_NAME, 0, 32767);
}

void OldFileChosen(HWND dialog) {
    std::string name = FileNameInField(dialog);
    if (HasWildcards(name)) {
        std::string folder, pattern;
        SplitPath(name, folder, pattern);
        FileBox(dialog).pattern = pattern;
        if (!folder.empty()) FileBox(dialog).folder = folder;
        FillOldList(dialog);
        return;
    }
    if (name.empty()) {
        ErrorBox(dialog, IDS_CNV_OLDFILE_NO_NAME, IDS_CNV_OLDFILE_CAPTION, MB_ICONHAND);
        return;
    }
    if (RefuseFolder(dialog, name, name, nullptr)) return;
    OpenedFile chosen;
    int fd = OpenFile(name.c_str(), chosen, OF_READ);
    if (fd == HFILE_ERROR) {
        TellOpenError(dialog, chosen, name);
        return;
    }
    long long length = FileLength(fd);
    CloseFileHandle(fd);
    // Only the length can tell here: which version it is, the name says
    // when the conversion starts.
    if (!PlausibleOldFileLength(length)) {
        Tell(dialog, "%s is not a valid Lumitape data file.", name, nullptr, MB_ICONHAND);
        return;
    }
    OldFileChoice(dialog) = chosen;
    EndDialog(dialog, 1);
}

// Why the new file cannot have `name`, as a message id, or 0. Under the
// old file's name the result would replace the file being converted; under
// the open catalog's, or where it is being saved, it would replace that
// with no backup, behind the view and the pending edits; and a catalog
// another window has open would change under its hands.
int RefusedNewName(HWND dialog, const CatalogSession& session, const std::string& name) {
    auto same = [&name](const OpenedFile& f) {
        return !f.Empty() && SameFile(name.c_str(), std::string(f.Path()).c_str());
    };
    if (same(OldFileChoice(dialog))) return IDS_CNV_SAME_FILE;
    if (same(session.CurrentCatalog)) return IDS_CNV_OPEN_CATALOG;
    if (same(session.SaveAsTarget)) return IDS_CNV_SAVEAS_TARGET;
    FileLock probe;
    const int held = probe.Take(ProgramFileSystem(), name);
    probe.Release(ProgramFileSystem());
    if (held == EWOULDBLOCK) return IDS_CNV_TARGET_HELD;
    return 0;
}

void NewFileChosen(HWND dialog) {
    CatalogSession& session = SessionOf(dialog);
    std::string typed = FileNameInField(dialog);
    if (!typed.empty() && !HasWildcards(typed)) {
        const std::string name = AddExtension(typed, ".dat");
        if (int refusal = RefusedNewName(dialog, SessionOf(dialog), name)) {
            std::string format(StringText(refusal));
            Tell(dialog, format.c_str(), name, "EditFile", MB_ICONHAND | MB_OK);
            return;
        }
    }
    std::string accepted;
    if (!CheckFileName(dialog, accepted, typed)) return;
    if (OpenFile(accepted.c_str(), session.PendingCatalog, OF_PARSE) == HFILE_ERROR) {
        Tell(dialog, "Cannot use %s", accepted, "EditFile", MB_ICONHAND | MB_OK);
        return;
    }
    EndDialog(dialog, 1);
}

void ShowRecords(HWND dialog, int records) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", records);
    SetDlgItemText(dialog, IDC_CNV_RECORDS, text);
}

void Convert(HWND dialog) {
    CatalogSession& session = SessionOf(dialog);
    OpenedFile& oldFile = OldFileChoice(dialog);
    const std::string oldPath(oldFile.Path());
    const std::string newPath(session.PendingCatalog.Path());
    const char* kNotOld = "%s is not a valid Lumitape Version 4, 5 or 6 data file.";
    int version = OldFileVersion(oldPath);
    int fd = OpenFile(oldPath.c_str(), oldFile, OF_READ);
    if (fd == HFILE_ERROR) {
        TellOpenError(dialog, oldFile, oldPath);
        EndDialog(dialog, 0);
        return;
    }
    long long length = FileLength(fd);
    CloseFileHandle(fd);
    if (version == 0 || length < 0 ||
        length % static_cast<long long>(OldRecordSize(version)) != 0) {
        Tell(dialog, kNotOld, oldPath, nullptr, MB_ICONHAND);
        EndDialog(dialog, 0);
        return;
    }

    // The name was checked when it was chosen, but another window may have
    // opened the catalog since. Held until the result has the name, it
    // cannot be taken by one meanwhile.
    FileSystem& fs = ProgramFileSystem();
    FileLock held;
    if (held.Take(fs, newPath) == EWOULDBLOCK) {
        std::string format(StringText(IDS_CNV_TARGET_HELD));
        Tell(dialog, format.c_str(), newPath, "EditFile", MB_ICONHAND | MB_OK);
        EndDialog(dialog, 0);
        return;
    }
    struct ReleasedAtEnd {
        FileSystem& fs;
        FileLock& lock;
        ~ReleasedAtEnd() { lock.Release(fs); }
    } release{fs, held};

    int records = 0;
    Failures failures;
    ConvertOutcome outcome = ConvertOldCatalog(
        fs, oldPath, newPath, [dialog](int records) { ShowRecords(dialog, records); }, records,
        failures);
    ShowRecords(dialog, records);
    ShowFailures(dialog, failures);
    switch (outcome) {
    case ConvertOutcome::NotOldFile:
        // The file changed since it was measured above.
        Tell(dialog, kNotOld, oldPath, nullptr, MB_ICONHAND);
        EndDialog(dialog, 0);
        return;
    case ConvertOutcome::Failed: EndDialog(dialog, 0); return;
    case ConvertOutcome::Converted:
    case ConvertOutcome::NotConfirmed: break;
    }
    // The cassettes lent from the old catalog are lent from the new one.
    if (const Failure copied = CopyLoans(fs, oldPath, newPath); copied.Failed())
        ShowFailure(dialog, copied);
    OpenFile(oldPath.c_str(), oldFile, OF_PARSE);
    OpenFile(newPath.c_str(), session.PendingCatalog, OF_PARSE);
    EndDialog(dialog, 1);
}

// Runs one box of the command and returns how it ended; one that cannot be
// created is reported and gives -1.
int RunBox(HWND window, ConvertJob& job, const char* name, DLGPROC proc) {
    return RunDialog(name, window, proc, reinterpret_cast<LPARAM>(&job), IDS_CNV_COMMAND_CAPTION);
}

}  // namespace

BOOL FILECONVERTOLDFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        try {
            KeepJob(dialog, lParam);
            OpenFileBox(dialog);
        } catch (const std::bad_alloc&) {
            ErrorBox(dialog, IDS_CNV_OLDFILE_MEMORY, IDS_CNV_OLDFILE_CAPTION, MB_ICONEXCLAMATION);
            EndDialog(dialog, 0);
            return 0;
        }
        FillOldList(dialog);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FILE_LIST: FileListNotice(dialog, wParam, FileBox(dialog).pattern); return 1;
        case IDOK: OldFileChosen(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}

BOOL FILECONVERTNEWFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        try {
            KeepJob(dialog, lParam);
            FileBoxData& box = OpenFileBox(dialog);
            box.selectEnabled = ProposeDefaultCatalog(dialog);
        } catch (const std::bad_alloc&) {
            ErrorBox(dialog, IDS_CNV_NEWFILE_MEMORY, IDS_CNV_NEWFILE_CAPTION, MB_ICONEXCLAMATION);
            EndDialog(dialog, 0);
            return 0;
        }
        EnableWindow(GetDlgItem(dialog, IDOK), FileBox(dialog).selectEnabled);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FILE_NAME:
            if (HIWORD(wParam) == EN_CHANGE && !FileBox(dialog).selectEnabled) {
                FileBox(dialog).selectEnabled = true;
                EnableWindow(GetDlgItem(dialog, IDOK), true);
            }
            return 1;
        case IDOK:
            if (FileBox(dialog).selectEnabled) NewFileChosen(dialog);
            return 1;
        case IDCANCEL:
            SessionOf(dialog).PendingCatalog.Clear();
            EndDialog(dialog, 2);
            return 1;
        }
        return 0;
    }
    return 0;
}

BOOL FILECONVERTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepJob(dialog, lParam);
        SetDlgItemText(dialog, IDC_CNV_OLD_FILE, OldFileChoice(dialog).Path());
        SetDlgItemText(dialog, IDC_CNV_NEW_FILE, SessionOf(dialog).PendingCatalog.Path());
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: Convert(dialog); return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    return 0;
}

void MwpFileConvert(HWND window) {
    // The new file is proposed where the old one was found; the open
    // catalog, and the program with it, stays where it is.
    KeepProgramFolder here;
    ConvertJob job{&SessionOf(window), {}};
    if (RunBox(window, job, kFileConvertOldFileTemplate, FILECONVERTOLDFILEDLG) != 1) return;
    if (RunBox(window, job, kFileConvertNewFileTemplate, FILECONVERTNEWFILEDLG) != 1) return;
    RunBox(window, job, kFileConvertTemplate, FILECONVERTDLG);
}
