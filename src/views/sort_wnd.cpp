#include "views/sort_wnd.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog_wnd.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/openfile.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_wholecat.h"
#include "storage/filesystem.h"
#include "storage/workfiles.h"
#include "views/sort.h"

namespace {

void ShowCount(HWND dialog, int id, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    SetDlgItemText(dialog, id, text);
}

// Whether every work name the sort can make in `folder` fits the sort file
// name once fully qualified; a name cut short there would name another file,
// and the sorted file would never be deleted.
bool FitsSortFileName(const std::string& folder) {
    std::string longest = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    longest += WorkFileNameOf(kSortWorkPrefix, ::getpid(), "-999999");
    static_assert(kNameSize == OpenedFile::kPathSize);
    OpenedFile parsed;
    return OpenFile(longest.c_str(), parsed, OF_PARSE) != HFILE_ERROR;
}

}  // namespace

std::string WorkFileFolder() {
    FileSystem& fs = ProgramFileSystem();
    FileStatus status;
    for (const char* variable : {"TMPDIR", "TMP"}) {
        const char* folder = std::getenv(variable);
        if (folder && *folder && fs.Status(folder, true, status) == 0 &&
            status.kind == FileStatus::Kind::Folder && FitsSortFileName(folder))
            return folder;
    }
    if (fs.Status("/tmp", true, status) == 0 && status.kind == FileStatus::Kind::Folder)
        return "/tmp";
    std::string current;
    if (fs.CurrentFolder(current) != 0) current.assign(1, '.');
    return FitsSortFileName(current) ? current : std::string();
}

namespace {

// Takes the previous sorted copy off its name: removed, or, when it is a
// work file of this process's in `folder`, renamed to a new work name that
// is returned for the sort to overwrite.
std::string RetireSortFile(FileSystem& fs, const std::string& sorted, const std::string& folder) {
    std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string own = dir + WorkFileNameOf(kSortWorkPrefix, ::getpid(), "-");
    if (!folder.empty() && sorted.compare(0, own.size(), own) == 0) {
        unsigned first = 0;
        std::string reuse = NewTempName(fs, folder, first);
        if (fs.Rename(sorted, reuse) == 0) return reuse;
    }
    fs.Remove(sorted);
    return {};
}

void SetSortFileName(CatalogSession& s, const std::string& name) {
    OpenedFile qualified;
    OpenFile(name.c_str(), qualified, OF_EXIST);
    std::string path(qualified.Path());
    std::snprintf(s.SortFileName, kNameSize, "%s", path.c_str());
}

}  // namespace

int SortFile(CatalogSession& s, const std::string& input, char key, HWND dialog) {
    std::string folder = WorkFileFolder();
    FileSystem& fs = ProgramFileSystem();
    // The previous sort and any search result are stale from here on. A
    // sorted copy of this program's own leaves its name at once too, but
    // under a work name its bytes can be overwritten by the new one.
    std::string reuse = RetireSortFile(fs, s.SortFileName, folder);
    fs.Remove(s.SearchFileName);
    if (folder.empty()) {
        ErrorBox(dialog, IDS_SF_NO_FOLDER, IDS_SORTFILE_CAPTION, MB_ICONEXCLAMATION);
        return 0;
    }

    // A catalog ending in part of a record is still sorted, every complete
    // record of it; the sort reports the fraction when it is done.
    Failures counted;
    int records = CountFileRecords(fs, input, kRecordSize, counted);
    bool fragmentOnly = counted == Failures{{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION}};
    if (records == 0 && !fragmentOnly) {
        ShowFailures(dialog, counted, MB_ICONEXCLAMATION);
        if (!reuse.empty()) fs.Remove(reuse);
        unsigned first = 0;
        std::string name = NewTempName(fs, folder, first);
        int fd = -1;
        if (fs.Open(name, FileSystem::Mode::CreateWork, fd) == 0) fs.Close(fd);
        SetSortFileName(s, name);
        return 1;
    }

    SortJob job;
    job.input = input;
    job.key = key;
    job.tempFolder = folder;
    job.reuse = reuse;
    CassetteRange range;
    std::memcpy(range.start, s.RangeStart, 5);
    std::memcpy(range.end, s.RangeEnd, 5);
    if (key == kLocationOrder) job.range = &range;
    auto show = [dialog](const SortCounters& c) {
        ShowCount(dialog, IDC_SORT_RECORDS_IN, c.recordsIn);
        ShowCount(dialog, IDC_SORT_RECORDS_OUT, c.recordsOut);
        ShowCount(dialog, IDC_SORT_MERGE_COUNT, c.mergeCount);
        ShowCount(dialog, IDC_SORT_TEMP_FILES, c.tempFiles);
    };
    // The sort reports every 10th record; the clock is read at every 8th
    // report.
    ProgressPace pace(dialog, 8);
    job.progress = [&](const SortCounters& c) {
        if (!pace.Due()) return;
        show(c);
        pace.Shown();
    };
    SortCounters counters;
    Failures failures;
    std::string output;
    bool ok = SortRecords(fs, job, counters, failures, output);
    show(counters);
    if (job.range) {
        std::memcpy(s.RangeStart, range.start, 5);
        std::memcpy(s.RangeEnd, range.end, 5);
    }
    ShowFailures(dialog, failures, MB_ICONEXCLAMATION);
    if (!ok) return 0;
    SetSortFileName(s, output);
    return 1;
}

void SetDialogFormat(HWND dialog, int format) {
    HWND owner = GetParent(dialog);
    SendMessage(owner, WM_COMMAND, static_cast<WPARAM>(format), 0);
    // The view is redrawn in its new format at once, not piece by piece
    // as the dialog uncovers it.
    InvalidateRect(owner, nullptr, true);
    CheckDlgButton(dialog, IDC_LONGFORMAT, format == IDM_LONGFORMAT ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SHORTFORMAT,
                   format == IDM_SHORTFORMAT ? BST_CHECKED : BST_UNCHECKED);
}

namespace {

// The dialog's own data: the order chosen.
struct WholeCatData {
    int order = IDC_ORDER_TITLE;
};

void CheckOrder(HWND dialog, int order) {
    for (int id : {IDC_ORDER_TITLE, IDC_ORDER_YEAR, IDC_ORDER_CASSETTE})
        CheckDlgButton(dialog, id, id == order ? BST_CHECKED : BST_UNCHECKED);
    DialogData<WholeCatData>(dialog).order = order;
}

}  // namespace

BOOL WHOLECATDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SetDialogData<WholeCatData>(dialog);
        int format = static_cast<int>(SendMessage(GetParent(dialog), UM_GETFORMAT, 0, 0));
        SetDialogFormat(dialog, format);
        CheckOrder(dialog, IDC_ORDER_TITLE);
        return 1;
    }
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        switch (id) {
        case IDC_ORDER_TITLE:
        case IDC_ORDER_YEAR:
        case IDC_ORDER_CASSETTE: CheckOrder(dialog, id); return 1;
        case IDC_LONGFORMAT:
        case IDC_SHORTFORMAT: SetDialogFormat(dialog, id); return 1;
        case IDOK:
            // The order's button is the command of its view.
            SendMessage(GetParent(dialog), WM_COMMAND,
                        static_cast<WPARAM>(DialogData<WholeCatData>(dialog).order),
                        reinterpret_cast<LPARAM>(dialog));
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL: EndDialog(dialog, 0); return 1;
        }
        return 0;
    }
    }
    return 0;
}
