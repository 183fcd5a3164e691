#include "printing/printfile_dlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/loans_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printjob_dlg.h"
#include "printing/printsession.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/commandids.h"
#include "resources/ids_printing.h"
#include "resources/stringids.h"
#include "storage/fieldtext.h"
#include "storage/filenames.h"

namespace {

constexpr int kTitleLimit = 31;

void PreviewReport(HWND box);

// Fills the box for the current choice; false after reporting that the
// printer cannot be had.
bool ShowPrinter(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    EditLimitText(box, IDC_PRINTFILE_TITLE, kTitleLimit);
    const PrinterChoice& c = s.ThePrinterChoice;
    if (c.DirectPort == 1 || c.DirectPort == 2) {
        bool one = c.DirectPort == 1;
        SetDlgItemText(box, IDC_PRINTFILE_TITLE, s.ReportTitle);
        SetDlgItemText(box, IDC_PRINTFILE_PRINTER, one ? kDirectLpt1 : kDirectLpt2);
        SetDlgItemText(box, IDC_PRINTFILE_DRIVER, "ASCII");
        SetDlgItemText(box, IDC_PRINTFILE_PORT, one ? "LPT1:" : "LPT2:");
        return true;
    }
    HDC dc = GetPrinterDC(s.ThePrinterChoice, s.PageSetups);
    if (!dc) {
        ErrorBox(box, IDS_PRINTFILE_NO_DC, IDS_PRINTFILE_CAPTION, MB_ICONSTOP);
        return false;
    }
    DeleteDC(dc);
    SetDlgItemText(box, IDC_PRINTFILE_TITLE, s.ReportTitle);
    SetDlgItemText(box, IDC_PRINTFILE_PRINTER, c.DeviceName);
    SetDlgItemText(box, IDC_PRINTFILE_DRIVER, c.DriverName);
    SetDlgItemText(box, IDC_PRINTFILE_PORT, c.PortName);
    return true;
}

bool LongFormat(HWND main) { return SendMessage(main, UM_GETFORMAT, 0, 0) != IDM_SHORTFORMAT; }

// The loans view's report heads each cassette's titles with its loan.
std::optional<LoanHeadings> HeadingsOf(HWND main) {
    const CatalogSession& s = SessionOf(main);
    if (!s.LoansViewShown) return std::nullopt;
    return std::optional<LoanHeadings>(std::in_place, s.Loans, LoanToday());
}

int HeadingLines(const std::string& heading) {
    return heading.empty() ? 0 : static_cast<int>(ReportHeadingLines(heading).size());
}

}  // namespace

BOOL PRINTFILEDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepSession(box, lParam);
        if (!ShowPrinter(box)) EndDialog(box, 0);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_PRINTFILE_TITLE:
            if (HIWORD(wParam) == EN_CHANGE) {
                std::string text = GetDlgItemText(box, IDC_PRINTFILE_TITLE).substr(0, kTitleLimit);
                PrintSession& s = SessionOf<PrintSession>(box);
                std::memset(s.ReportTitle, 0, sizeof s.ReportTitle);
                std::memcpy(s.ReportTitle, text.data(), text.size());
                LeftJustify(s.ReportTitle);
            }
            return 1;
        case IDC_CHANGE_PRINTER:
            EnableWindow(box, false);
            RunDialog(kPrinterSetupTemplate, box, PRSETUPDLG, SessionParam(SessionOf(box)),
                      IDS_PRINTFILE_CAPTION);
            EnableWindow(box, true);
            if (!ShowPrinter(box)) EndDialog(box, 0);
            return 1;
        case IDC_PRINT_PREVIEW: PreviewReport(box); return 1;
        case IDOK: {
            // A control character would go raw to a port.
            if (!RefuseControlCharacters(box, IDC_PRINTFILE_TITLE, IDS_PRINTFILE_CAPTION)) return 1;
            PostMessage(GetParent(box), WM_COMMAND, IDM_PRINTFILE, 0);
            EndDialog(box, 1);
            return 1;
        }
        case IDCANCEL: EndDialog(box, 0); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

namespace {

// The report's pages through a printer, on a begun document: each page but
// the last ends with a page break. Its last result, negative once a page
// break failed; it stops also when the user cancels.
int ReportPages(HWND main, HDC dc, bool longFormat, const std::tm& start) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, tm);
    const int lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
    const int usable = ReportUsableLines(GetDeviceCaps(dc, VERTRES), lineHeight);
    // A page too short for one record still takes one.
    const int perPage = std::max(1, ReportRecordsPerPage(usable, longFormat));
    int page = 1, line = 1, onPage = 0, printed = 0, result = 0;
    // The record counter follows the clock; the printer's abort procedure
    // lets the box's events through at every page.
    ProgressPace pace(JobOf(main).abortBox);

    auto out = [&](const std::string& text) { TextOut(dc, 0, line++ * lineHeight, text); };
    // Ends the page; false once the break failed or the user cancelled.
    auto endPage = [&] {
        ++page;
        line = 1;
        onPage = 0;
        result = Escape(dc, NEWFRAME);
        if (result < 0 || JobOf(main).aborted) return false;
        SetItemNumber(JobOf(main).abortBox, IDC_ABORT_PAGE, page);
        return true;
    };
    std::optional<LoanHeadings> headings = HeadingsOf(main);
    const int recordLines = longFormat ? kLongRecordLines : 1;
    ForEachRecord(
        main,
        [&](const CatalogRecord& r) {
            std::vector<std::string> heading;
            if (headings) {
                const std::string text = headings->Of(r);
                if (!text.empty()) heading = ReportHeadingLines(text);
            }
            // The loans view's page ends where the next title, with its
            // heading, no longer fits: a heading never ends a page.
            const int need = static_cast<int>(heading.size()) + recordLines;
            if (headings && onPage > 0 && line - 1 + need > usable && !endPage()) return false;
            if (onPage == 0) {
                for (int i = 0; i < 3; ++i)
                    out(ReportHeaderLine(i, page, start, JobOf(main).title));
                ++line;
            }
            for (const std::string& text : heading) out(text);
            for (const std::string& text :
                 ReportRecordLines(SessionOf(main).DescriptionLists, r, longFormat))
                out(text);
            if (longFormat) ++line;
            ++printed;
            if (pace.Due()) SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, printed);
            if (headings) {
                ++onPage;
                return true;
            }
            if (++onPage < perPage) return true;
            return endPage();
        },
        [&] { return result >= 0 && !JobOf(main).aborted; });
    SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, printed);
    return result;
}

// The report's text for a port through `write`, which says whether the
// text went out; false once a write failed or the user cancelled. The text
// goes out in blocks of whole pages, of `block` bytes at least but for the
// last: 0 hands on every page as it ends. The final page end is the
// caller's.
bool ReportPortText(HWND main, bool longFormat, const std::tm& start,
                    const std::function<bool(std::string_view)>& write, std::size_t block) {
    DirectReportText report(SessionOf(main).DescriptionLists, longFormat, start, JobOf(main).title);
    int printed = 0;
    bool ok = true;
    // Counters and Cancel on the clock's beat only: letting events through
    // paints the box and the disabled main window, which would take longer
    // than a report that is done within one beat. The page counter shows a
    // page from the second on. A port that may be slow takes each page as
    // it ends, under its own number: the box shows what the port takes.
    ProgressPace pace(JobOf(main).abortBox);
    const bool eachPage = block == 0;
    int pageShown = eachPage ? 0 : 1;
    bool pageOpen = false;
    auto showPage = [&](int page) {
        if (page == pageShown) return;
        pageShown = page;
        SetItemNumber(JobOf(main).abortBox, IDC_ABORT_PAGE, pageShown);
    };
    auto flush = [&] {
        if (!report.Text().empty()) ok = write(report.Text()) && ok;
        report.Clear();
    };
    auto add = [&](const CatalogRecord& r, std::string_view heading, int nextLines) {
        const bool pageEnded = report.Add(r, heading, nextLines);
        ++printed;
        pageOpen = !pageEnded;
        if (!pageEnded) return true;
        if (eachPage) {
            SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, printed);
            showPage(report.Page() - 1);
            flush();
            if (!ok || JobOf(main).aborted) return false;
        }
        // The clock is read where a Cancel takes effect, at a page end.
        if (pace.Due()) {
            SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, printed);
            if (!eachPage) showPage(report.Page());
            LetMessagesThrough(JobOf(main));
        }
        if (report.Text().size() >= block) flush();
        return ok && !JobOf(main).aborted;
    };
    // The loans view's titles are held back by one: whether a page ends
    // after a title depends on whether the next one opens a cassette.
    std::optional<LoanHeadings> headings = HeadingsOf(main);
    CatalogRecord held{};
    std::string heldHeading;
    bool holding = false;
    ForEachRecord(
        main,
        [&](const CatalogRecord& r) {
            if (!headings) return add(r, {}, report.RecordLines());
            std::string heading = headings->Of(r);
            const bool go =
                !holding || add(held, heldHeading, HeadingLines(heading) + report.RecordLines());
            held = r;
            heldHeading = std::move(heading);
            holding = true;
            return go;
        },
        [&] { return ok && !JobOf(main).aborted; });
    if (holding && ok && !JobOf(main).aborted) add(held, heldHeading, 0);
    if (eachPage && pageOpen) {
        SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, printed);
        showPage(report.Page());
    }
    flush();
    SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, printed);
    // A job cancelled where a page ended printed the page before.
    showPage(JobOf(main).aborted && !pageOpen && report.Page() > 1 ? report.Page() - 1
                                                                   : report.Page());
    return ok;
}

void SetJobTitle(HWND main) {
    const PrintSession& s = SessionOf<PrintSession>(main);
    JobOf(main).title = std::string(s.ReportTitle, strnlen(s.ReportTitle, sizeof s.ReportTitle));
}

// The job's pages as it would print them now, through the printer or for
// the port.
void PreviewReport(HWND box) {
    HWND main = GetParent(box);
    SetJobTitle(main);
    bool longFormat = LongFormat(main);
    const std::tm start = LocalTime();
    PreviewJob(
        box, main,
        [&](const auto& write) { ReportPortText(main, longFormat, start, write, kPortBlock); },
        [&](HDC d) { return ReportPages(main, d, longFormat, start); }, IDS_PRINTFILE_NO_DC,
        IDS_PRINTFILE_CAPTION);
}

}  // namespace

void ReportJob(HWND main) {
    PrintSession& s = SessionOf<PrintSession>(main);
    SetJobTitle(main);
    SetCursor(LoadWaitCursor());
    bool longFormat = LongFormat(main);
    HDC dc = GetPrinterDC(s.ThePrinterChoice, s.PageSetups);
    if (!dc) {
        RestoreClassCursor(main);
        char text[200];
        std::snprintf(text, sizeof text, "Cannot print - %s",
                      ShownFileName(s.DisplayedFile.Path()).c_str());
        MessageBoxNamingFile(main, text, nullptr, MB_ICONSTOP);
        return;
    }
    if (!StartPrinterJob(main, dc, IDS_PRINTJOB_NO_START, IDS_PRINTJOB_NO_ABORTBOX,
                         IDS_PRINTJOB_CAPTION))
        return;
    const std::tm start = LocalTime();
    int result = ReportPages(main, dc, longFormat, start);
    FinishPrinterJob(main, dc, result);
}

void DirectReportJob(HWND main) {
    SetJobTitle(main);
    SetCursor(LoadWaitCursor());
    bool longFormat = LongFormat(main);
    PortWriter port;
    if (!port.Open(main)) return;
    if (!OpenAbortBox(main, IDS_PRINTJOB_NO_ABORTBOX, IDS_PRINTJOB_CAPTION)) {
        port.Close();
        return;
    }
    ReportPortText(
        main, longFormat, LocalTime(), [&](std::string_view text) { return port.Write(text); },
        port.Block());
    FinishDirectJob(main, port);
}
