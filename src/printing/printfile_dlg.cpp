#include "printing/printfile_dlg.h"
#include "resources/strings.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/errorbox.h"
#include "catalog/catalog_wnd.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/commands.h"

char ReportTitle[32] = "Lumitape Report";
bool AbortFlag = false;
HWND AbortDialog = nullptr;
std::string PrintJobTitle;

namespace {

constexpr char kAbortingText[] = "Aborting Print Job";
constexpr int kTitleLimit = 31;

// Fills the box for the current choice; false after reporting that the
// printer cannot be had.
bool ShowPrinter(HWND box) {
    EditLimitText(box, IDC_PRINTFILE_TITLE, kTitleLimit);
    const PrinterChoice& c = ThePrinterChoice;
    if (c.DirectPort == 1 || c.DirectPort == 2) {
        bool one = c.DirectPort == 1;
        SetDlgItemText(box, IDC_PRINTFILE_TITLE, ReportTitle);
        SetDlgItemText(box, IDC_PRINTFILE_PRINTER, one ? kDirectLpt1 : kDirectLpt2);
        SetDlgItemText(box, IDC_PRINTFILE_DRIVER, "ASCII");
        SetDlgItemText(box, IDC_PRINTFILE_PORT, one ? "LPT1:" : "LPT2:");
        return true;
    }
    HDC dc = GetPrinterDC();
    if (!dc) {
        ErrorBox(box, IDS_PRINTFILE_NO_DC, IDS_PRINTFILE_CAPTION, MB_ICONSTOP);
        return false;
    }
    DeleteDC(dc);
    SetDlgItemText(box, IDC_PRINTFILE_TITLE, ReportTitle);
    SetDlgItemText(box, IDC_PRINTFILE_PRINTER, c.DeviceName);
    SetDlgItemText(box, IDC_PRINTFILE_DRIVER, c.DriverName);
    SetDlgItemText(box, IDC_PRINTFILE_PORT, c.PortName);
    return true;
}

bool LongFormat(HWND main) { return SendMessage(main, UM_GETFORMAT, 0, 0) != IDM_SHORTFORMAT; }

int ChosenPort() { return ThePrinterChoice.DirectPort == 2 ? 2 : 1; }

// A failure of the chosen port, with its path and the system's reason.
void ShowPortFailure(HWND main, int format, int error) {
    char text[400];
    std::snprintf(text, sizeof text, std::string(StringText(format)).c_str(),
                  DirectPortPath(ChosenPort()).c_str(), std::strerror(error ? error : EIO));
    MessageBoxNamingFile(main, text, std::string(StringText(IDS_DIRECTJOB_CAPTION)).c_str(),
                         MB_ICONSTOP);
}

}  // namespace

void SetItemNumber(HWND box, int id, int value) { SetDlgItemText(box, id, std::to_string(value)); }

// Reads the displayed file window by window into the view's buffer and
// hands each record to `print`, which says whether to go on; `more` is
// asked at the end of each window. The view's own place is kept, for the
// refill that follows the job.
void ForEachRecord(HWND main, RecordWindow& view, const std::function<bool(const CatalogRecord&)>& print,
                   const std::function<bool()>& more) {
    const int savedFirst = view.firstRecord;
    const int savedInBuffer = view.recordsInBuffer;
    const long savedBytes = view.bytesRead;
    if (view.buffer.empty()) view.Allocate();
    std::string path(DisplayedFile.Path());
    view.firstRecord = 0;
    RefillBuffer(main, view, path);
    bool going = true;
    while (going && view.recordsInBuffer > 0) {
        for (int i = 0; i < view.recordsInBuffer && going; ++i) going = print(view.buffer[i]);
        if (!going || !more()) break;
        if (view.recordsInBuffer < static_cast<int>(kWindowRecords)) break;
        view.firstRecord += view.recordsInBuffer;
        RefillBuffer(main, view, path);
    }
    view.firstRecord = savedFirst;
    view.recordsInBuffer = savedInBuffer;
    view.bytesRead = savedBytes;
}

// Opens the progress box and hands the main window over to it; false
// after reporting that it cannot be opened.
bool OpenAbortBox(HWND main, int failText, int failCaption) {
    AbortFlag = false;
    AbortDialog = CreateDialog("AbortBox", main, ABORTDLG);
    if (!AbortDialog) {
        RestoreClassCursor(main);
        ErrorBox(main, failText, failCaption, MB_ICONSTOP);
        return false;
    }
    ShowWindow(AbortDialog, SW_SHOW);
    EnableWindow(main, false);
    RestoreClassCursor(main);
    return true;
}

void CloseAbortBox(HWND main) {
    EnableWindow(main, true);
    DestroyWindow(AbortDialog);
    AbortDialog = nullptr;
}

bool StartPrinterJob(HWND main, HDC dc, int noStartText, int noBoxText, int caption) {
    Escape(dc, SETABORTPROC, ABORTPROC);
    if (Escape(dc, STARTDOC, PrintJobTitle) < 0) {
        RestoreClassCursor(main);
        ErrorBox(main, noStartText, caption, MB_ICONSTOP);
        DeleteDC(dc);
        return false;
    }
    if (!OpenAbortBox(main, noBoxText, caption)) {
        DeleteDC(dc);
        return false;
    }
    return true;
}

void FinishPrinterJob(HWND main, HDC dc, int result) {
    // The last page goes out and the document ends unless the job failed
    // or the user cancelled it.
    if (result >= 0 && !AbortFlag) {
        result = Escape(dc, NEWFRAME);
        if (result >= 0) Escape(dc, ENDDOC);
    }
    CloseAbortBox(main);
    DeleteDC(dc);
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
}

FILE* OpenDirectPort(HWND main) {
    // A port is written, never created: a missing device is reported.
    int fd = open(DirectPortPath(ChosenPort()).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        RestoreClassCursor(main);
        ShowPortFailure(main, IDS_DIRECTJOB_OPEN_FAILED, error);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "w");
    if (!stream) {
        close(fd);
        RestoreClassCursor(main);
        ErrorBox(main, IDS_DIRECTJOB_NO_STREAM, IDS_DIRECTJOB_CAPTION, MB_ICONSTOP);
        return nullptr;
    }
    return stream;
}

void FinishDirectJob(HWND main, FILE* stream, bool failed, int error) {
    // The last page ends unless the job failed or was cancelled.
    if (!failed && !AbortFlag && std::fwrite(kDirectPageEnd, 1, std::strlen(kDirectPageEnd), stream) !=
                                     std::strlen(kDirectPageEnd)) {
        failed = true;
        error = errno;
    }
    // Text still in the stream's buffer reaches the port only now.
    if (std::fclose(stream) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    CloseAbortBox(main);
    if (failed) ShowPortFailure(main, IDS_DIRECTJOB_WRITE_FAILED, error);
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
}

void LetMessagesThrough() {
    while (!AbortFlag && PeekAndDispatchMessage()) {
    }
}


BOOL PRINTFILEDLG(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (!ShowPrinter(box)) EndDialog(box, 0);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_PRINTFILE_TITLE:
            if (HIWORD(wParam) == EN_CHANGE) {
                std::string text = GetDlgItemText(box, IDC_PRINTFILE_TITLE).substr(0, kTitleLimit);
                std::memset(ReportTitle, 0, sizeof ReportTitle);
                std::memcpy(ReportTitle, text.data(), text.size());
                LeftJustify(ReportTitle);
            }
            return 1;
        case IDC_CHANGE_PRINTER:
            EnableWindow(box, false);
            DialogBox(kPrinterSetupTemplate, box, PRSETUPDLG, 0);
            EnableWindow(box, true);
            if (!ShowPrinter(box)) EndDialog(box, 0);
            return 1;
        case IDOK:
            PostMessage(GetParent(box), WM_COMMAND, IDM_PRINTFILE, 0);
            EndDialog(box, 1);
            return 1;
        case IDCANCEL: EndDialog(box, 0); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

BOOL ABORTDLG(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetFocus(GetDlgItem(box, IDCANCEL));
        SetDlgItemText(box, IDC_ABORT_TITLE, PrintJobTitle);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            SetDlgItemText(box, IDC_ABORT_STATUS, kAbortingText);
            AbortFlag = true;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

BOOL ABORTPROC(HDC, int) {
    LetMessagesThrough();
    return AbortFlag ? 0 : 1;
}

void ReportJob(HWND main, RecordWindow& view) {
    PrintJobTitle = std::string(ReportTitle, strnlen(ReportTitle, sizeof ReportTitle));
    SetCursor(LoadWaitCursor());
    bool longFormat = LongFormat(main);
    HDC dc = GetPrinterDC();
    if (!dc) {
        RestoreClassCursor(main);
        char text[200];
        std::snprintf(text, sizeof text, "Cannot print - %s", std::string(DisplayedFile.Path()).c_str());
        MessageBoxNamingFile(main, text, nullptr, MB_ICONSTOP);
        return;
    }
    if (!StartPrinterJob(main, dc, IDS_PRINTJOB_NO_START, IDS_PRINTJOB_NO_ABORTBOX, IDS_PRINTJOB_CAPTION)) return;
    const std::tm start = LocalTime();

    TEXTMETRIC tm;
    GetTextMetrics(dc, tm);
    const int lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
    const int usable = ReportUsableLines(GetDeviceCaps(dc, VERTRES), lineHeight);
    // A page too short for one record still takes one.
    const int perPage = std::max(1, ReportRecordsPerPage(usable, longFormat));
    int page = 1, line = 1, onPage = 0, printed = 0, result = 0;

    auto out = [&](const std::string& text) { TextOut(dc, 0, line++ * lineHeight, text); };
    ForEachRecord(
        main, view,
        [&](const CatalogRecord& r) {
            if (onPage == 0) {
                for (int i = 0; i < 3; ++i) out(ReportHeaderLine(i, page, start, PrintJobTitle));
                ++line;
            }
            for (const std::string& text : ReportRecordLines(r, longFormat)) out(text);
            if (longFormat) ++line;
            SetItemNumber(AbortDialog, IDC_ABORT_RECORD, ++printed);
            if (++onPage < perPage) return true;
            ++page;
            line = 1;
            onPage = 0;
            result = Escape(dc, NEWFRAME);
            if (result < 0 || AbortFlag) return false;
            SetItemNumber(AbortDialog, IDC_ABORT_PAGE, page);
            return true;
        },
        [&] { return result >= 0 && !AbortFlag; });

    FinishPrinterJob(main, dc, result);
}

void DirectReportJob(HWND main, RecordWindow& view) {
    PrintJobTitle = std::string(ReportTitle, strnlen(ReportTitle, sizeof ReportTitle));
    SetCursor(LoadWaitCursor());
    bool longFormat = LongFormat(main);
    FILE* stream = OpenDirectPort(main);
    if (!stream) return;
    if (!OpenAbortBox(main, IDS_PRINTJOB_NO_ABORTBOX, IDS_PRINTJOB_CAPTION)) {
        std::fclose(stream);
        return;
    }
    DirectReportText report(longFormat, LocalTime(), PrintJobTitle);
    int printed = 0, result = 0;
    int writeError = 0;
    auto write = [&](const std::string& text) {
        if (result < 0) return;
        if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
            result = -1;
            writeError = errno;
        }
    };
    ForEachRecord(
        main, view,
        [&](const CatalogRecord& r) {
            write(report.Record(r));
            SetItemNumber(AbortDialog, IDC_ABORT_RECORD, ++printed);
            LetMessagesThrough();
            bool pageEnded = false;
            write(report.AfterRecord(pageEnded));
            if (!pageEnded) return true;
            if (result < 0 || AbortFlag) return false;
            SetItemNumber(AbortDialog, IDC_ABORT_PAGE, report.Page());
            return true;
        },
        [&] { return result >= 0 && !AbortFlag; });

    FinishDirectJob(main, stream, result < 0, writeError);
}
