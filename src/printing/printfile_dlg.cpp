#include "printing/printfile_dlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printjob_dlg.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/commands.h"
#include "resources/ids_printing.h"

char ReportTitle[32] = "Lumitape Report";

namespace {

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

}  // namespace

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

void ReportJob(HWND main, RecordWindow& view) {
    PrintJobTitle = std::string(ReportTitle, strnlen(ReportTitle, sizeof ReportTitle));
    SetCursor(LoadWaitCursor());
    bool longFormat = LongFormat(main);
    HDC dc = GetPrinterDC();
    if (!dc) {
        RestoreClassCursor(main);
        char text[200];
        std::snprintf(text, sizeof text, "Cannot print - %s",
                      std::string(DisplayedFile.Path()).c_str());
        MessageBoxNamingFile(main, text, nullptr, MB_ICONSTOP);
        return;
    }
    if (!StartPrinterJob(main, dc, IDS_PRINTJOB_NO_START, IDS_PRINTJOB_NO_ABORTBOX,
                         IDS_PRINTJOB_CAPTION))
        return;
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
