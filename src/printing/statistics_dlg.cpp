/*
 * Counts the titles of the catalog or the displayed view and shows them as bar charts with
 * numbers, which can be printed, previewed or saved as a PNG. ShowStatistics makes the first count
 * before the box opens and hands its state to STATISTICSDLG, which keeps it as the window's data
 * and works on that copy from then on. Count replaces the numbers in it, and ShowState and
 * ShowGroup refresh the controls from them. Screen, printer pages and picture all draw through
 * DrawStatGroup; the latter two reserve room with StatGroupHeight, so those two functions must
 * agree.
 */
#include "printing/statistics_dlg.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/loans.h"
#include "files/filedlgs_dlg.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printfile_dlg.h"
#include "printing/printjob_dlg.h"
#include "printing/printsession.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/ids_files.h"
#include "resources/ids_printing.h"
#include "resources/ids_statistics.h"

namespace {

constexpr char kJobTitle[] = "Lumitape Statistics";

// What the open box shows: the counts of one file of the session.
struct StatisticsState {
    PrintSession* session = nullptr;
    CollectionStatistics stats;
    // Compared with the catalog's path, this tells whether a view is shown.
    std::string source;
};

// At least 1, because DrawStatGroup divides by it to find how many rows fit.
int LineHeight(HDC dc) {
    TEXTMETRIC tm;
    GetTextMetrics(dc, tm);
    return std::max(1, tm.tmHeight + tm.tmExternalLeading);
}

// The share is worked out in whole tenths of a percent, with half the total added to round to the
// nearest: 2 of 3 gives (2000 + 1) / 3 = 667, shown as 66.7%. A total of zero gives 0.0% instead
// of a division by zero.
std::string CountText(const StatBar& bar, long total) {
    char text[48];
    long tenths = total > 0 ? (bar.count * 1000 + total / 2) / total : 0;
    std::snprintf(text, sizeof text, "%ld  (%ld.%ld%%)", bar.count, tenths / 10, tenths % 10);
    return text;
}

long TotalOf(const StatGroup& group) {
    long total = 0;
    for (const StatBar& b : group.bars) total += b.count;
    return total;
}

// Asking for the view while none is displayed falls back on the catalog.
std::string SourceOf(const CatalogSession& session, bool view) {
    std::string displayed(session.DisplayedFile.Path());
    if (view && !displayed.empty()) return displayed;
    return std::string(session.CurrentCatalog.Path());
}

// Counts `source` into the box's state; false after saying why not.
bool Count(HWND owner, StatisticsState& state, const std::string& source) {
    Failure failure;
    // Counted into a local first, so that a failure leaves the box's numbers and their source as
    // they were.
    CollectionStatistics stats;
    const CatalogSession& shown = *state.session;
    // The untitled loans are lines of the displayed file, so they are passed on only when that
    // file is the one counted.
    const bool loansView = !shown.UntitledLoans.empty() && source == shown.DisplayedFile.Path();
    if (!CountCollection(ProgramFileSystem(), source, shown.DescriptionLists, stats, failure,
                         loansView ? shown.UntitledLoans : std::vector<std::string>{})) {
        ShowFailure(owner, failure);
        return false;
    }
    // A catalog that ends in part of a record: its complete titles count.
    if (failure.Failed()) ShowFailure(owner, failure, MB_ICONINFORMATION);
    // The catalog's loans are every cassette lent, a view's those of its
    // titles. Without loans (or with loans that cannot be read) nothing is
    // said of them, and the numbers read as they always did.
    const PrintSession& s = *state.session;
    if (!s.LoansUnreadable && !s.Loans.loans.empty()) {
        int error = 0;
        const long out = source == std::string(s.CurrentCatalog.Path())
                             ? LoansOut(s.Loans, nullptr)
                             : LoansOutIn(ProgramFileSystem(), source, s.Loans, error);
        // A negative number means no count of the loans; loansOut then stays empty.
        if (out >= 0) stats.loansOut = out;
    }
    state.stats = std::move(stats);
    state.source = source;
    return true;
}

// No selection (a negative index) or one past the end falls back on the first group, so the list
// of groups must not be empty.
const StatGroup& ChosenGroup(HWND dialog, const StatisticsState& state) {
    int chosen = ListGetCurSel(dialog, IDC_STAT_GROUPS);
    if (chosen < 0 || chosen >= static_cast<int>(state.stats.groups.size())) chosen = 0;
    return state.stats.groups[static_cast<std::size_t>(chosen)];
}

// The chart keeps the line chosen in the numbers in sight.
void DrawChart(HWND dialog, const StatisticsState& state) {
    HWND chart = GetDlgItem(dialog, IDC_STAT_CHART);
    HDC dc = GetDC(chart);
    if (!dc) return;
    RECT area;
    GetClientRect(chart, area);
    DrawStatGroup(dc, ChosenGroup(dialog, state), area,
                  std::max(0, ListGetCurSel(dialog, IDC_STAT_NUMBERS)));
    ReleaseDC(chart, dc);
}

// The first line is selected before drawing, because DrawChart reads that selection to pick the
// rows; a line chosen in the former group would mean nothing here.
void ShowGroup(HWND dialog, const StatisticsState& state) {
    const StatGroup& group = ChosenGroup(dialog, state);
    ListResetContent(dialog, IDC_STAT_NUMBERS);
    const long total = TotalOf(group);
    std::string described;
    for (const StatBar& b : group.bars) {
        ListAddString(dialog, IDC_STAT_NUMBERS, b.label + "\t" + CountText(b, total));
        described += (described.empty() ? "" : "; ") + b.label + ": " + CountText(b, total);
    }
    // The chart itself is a picture: a screen reader is given its numbers.
    SetPictureText(dialog, IDC_STAT_CHART, group.title + " chart", described);
    if (ListGetCount(dialog, IDC_STAT_NUMBERS) > 0) ListSetCurSel(dialog, IDC_STAT_NUMBERS, 0);
    DrawChart(dialog, state);
}

void ShowState(HWND dialog, const StatisticsState& state) {
    std::string summary;
    for (const std::string& line : SummaryLines(state.stats)) summary += line + "\n";
    SetDlgItemText(dialog, IDC_STAT_SUMMARY, summary);
    ShowGroup(dialog, state);
}

// The pages of the printout on a begun document: a header, the summary,
// then each chart, a new page where the next would not fit.
int StatisticsPages(HWND main, HDC dc, const StatisticsState& state, const std::tm& start) {
    const int line = LineHeight(dc);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    int page = 1, y = 0, result = 0;
    // Leaves y four lines down: three header lines and a blank one. It reads `page` when called,
    // so the number has to be raised first.
    auto header = [&] {
        y = 0;
        for (int i = 0; i < 3; ++i) {
            TextOut(dc, 0, y, ReportHeaderLine(i, page, start, JobOf(main).title));
            y += line;
        }
        y += line;
    };
    header();
    TextOut(dc, 0, y, state.source);
    y += line;
    for (const std::string& text : SummaryLines(state.stats)) {
        TextOut(dc, 0, y, text);
        y += line;
    }
    for (const StatGroup& group : state.stats.groups) {
        const int needed = StatGroupHeight(dc, group) + line;
        // The header takes 4 lines and the source one, so no break is made while y is at most 5
        // lines down: it would leave a page with hardly more than its header. A chart taller than
        // a whole page is still drawn, and DrawStatGroup cuts it to the rows that fit.
        if (y + needed > height && y > 5 * line) {
            result = Escape(dc, NEWFRAME);
            if (result < 0 || JobOf(main).aborted) return result;
            ++page;
            SetItemNumber(JobOf(main).abortBox, IDC_ABORT_PAGE, page);
            header();
        }
        y += line;
        y += DrawStatGroup(dc, group, {0, y, width, height});
        // Messages are handled between charts, so an abort is noticed before the next one is
        // drawn.
        LetMessagesThrough(JobOf(main));
        if (JobOf(main).aborted) return result;
    }
    return result;
}

void PrintStatistics(HWND dialog, const StatisticsState& state) {
    HWND main = GetParent(dialog);
    // Set before the pages are made, since StatisticsPages puts this title in their header.
    JobOf(main).title = kJobTitle;
    const std::tm start = LocalTime();
    if (state.session->ThePrinterChoice.DirectPort != 0) {
        PortWriter port;
        if (!port.Open(main)) return;
        // The port is already open here, so it has to be closed when there is no abort box.
        if (!OpenAbortBox(main, IDS_PRINTJOB_NO_ABORTBOX, IDS_PRINTJOB_CAPTION)) {
            port.Close();
            return;
        }
        port.Write(StatisticsText(state.stats, kDirectPageLines));
        FinishDirectJob(main, port);
        return;
    }
    HDC dc = GetPrinterDC(state.session->ThePrinterChoice, state.session->PageSetups);
    if (!dc) {
        ErrorBox(dialog, IDS_PRINTFILE_NO_DC, IDS_PRINTFILE_CAPTION, MB_ICONSTOP);
        return;
    }
    if (!StartPrinterJob(main, dc, IDS_PRINTJOB_NO_START, IDS_PRINTJOB_NO_ABORTBOX,
                         IDS_PRINTJOB_CAPTION))
        return;
    int result = StatisticsPages(main, dc, state, start);
    FinishPrinterJob(main, dc, result);
}

// The printout's pages as they would print now, through the printer or for
// the port; nothing is printed.
void PreviewStatistics(HWND dialog, const StatisticsState& state) {
    HWND main = GetParent(dialog);
    JobOf(main).title = kJobTitle;
    const std::tm start = LocalTime();
    // Uses the same two makers as PrintStatistics, text for a port and drawn pages for a printer,
    // so a change to either shows in the preview too.
    PreviewJob(
        dialog, main,
        [&](const auto& write) { write(StatisticsText(state.stats, kDirectPageLines)); },
        [&](HDC d) { return StatisticsPages(main, d, state, start); }, IDS_PRINTFILE_NO_DC,
        IDS_PRINTFILE_CAPTION);
}

void SavePicture(HWND dialog, const StatisticsState& state) {
    CsvFileParam file{state.session, {}};
    {
        KeepProgramFolder here;
        if (RunDialog(kSavePngTemplate, dialog, SAVEPNGDLG, reinterpret_cast<LPARAM>(&file)) != 1)
            return;
    }
    Failure failure;
    if (!WritePictureFile(ProgramFileSystem(), file.chosen,
                          StatisticsPicture(state.stats, state.source), failure)) {
        ShowFailure(dialog, failure);
        return;
    }
    ShowFailure(dialog, {IDS_STATS_PNG_SAVED, IDS_STATS_CAPTION, file.chosen}, MB_ICONINFORMATION);
}

}  // namespace

// A line for the title, half a line below it and a line a bar: 5 bars at a line height of 16 take
// 16 * 6 + 8 = 104. This has to follow the steps of y in DrawStatGroup, or page breaks and the
// picture's height come out wrong.
int StatGroupHeight(HDC dc, const StatGroup& group) {
    return LineHeight(dc) * (static_cast<int>(group.bars.size()) + 1) + LineHeight(dc) / 2;
}

int DrawStatGroup(HDC dc, const StatGroup& group, const RECT& area, int first) {
    const int line = LineHeight(dc);
    const int gap = std::max(2, line / 3);
    int x = area.left + gap;
    int y = area.top;
    TextOut(dc, x, y, group.title);
    y += line + line / 2;
    int labelWidth = 0, countWidth = 0;
    const long total = TotalOf(group);
    // Measured over all bars, not just the rows shown, so the columns stay put while the chart
    // scrolls.
    for (const StatBar& b : group.bars) {
        labelWidth = std::max(labelWidth, GetTextExtent(dc, b.label));
        countWidth = std::max(countWidth, GetTextExtent(dc, CountText(b, total)));
    }
    const int barLeft = x + labelWidth + gap;
    // What is left for the longest bar once its count and a gap on either side of it are set
    // aside. With a right edge of 720, barLeft 110, counts 80 wide and a gap of 5 it is 520; a
    // narrow area still gets one line height.
    const int barRoom = std::max(line, area.right - barLeft - countWidth - 2 * gap);
    const long most = group.Largest();
    const int rowsThatFit = std::max(0, (area.bottom - y) / line);
    const int rows = static_cast<int>(group.bars.size());
    // When the rows do not all fit, one row is given up for the note below them. With 42 rows and
    // room for 10, 9 are shown; for `first` 20 they start at 20 - 9 + 1 = 12, and the note,
    // counting from 1, says "13 to 21 of 42".
    const int shown = rows <= rowsThatFit ? rows : std::max(1, rowsThatFit - 1);
    // The rows up to `first`, or the last ones when `first` is near the end.
    const int from = std::clamp(first - shown + 1, 0, rows - shown);
    for (int i = from; i < from + shown; ++i) {
        const StatBar& b = group.bars[static_cast<std::size_t>(i)];
        TextOut(dc, x, y, b.label);
        // The largest count fills barRoom and the others are in proportion: 3 against a largest of
        // 12 gets 130 of 520. The product is taken in long long, as it could overflow a 32-bit
        // long; a group with only zeros gets no bars.
        const int width =
            most > 0 ? static_cast<int>(static_cast<long long>(barRoom) * b.count / most) : 0;
        if (width > 0)
            FillRect(dc, {barLeft, y + line / 6, barLeft + width, y + line - line / 6},
                     COLOR_HIGHLIGHT);
        TextOut(dc, barLeft + width + gap, y, CountText(b, total));
        y += line;
    }
    if (shown < rows) {
        char text[80];
        std::snprintf(text, sizeof text, "%d to %d of %d: the list of numbers scrolls them",
                      from + 1, from + shown, rows);
        TextOut(dc, x, y, text);
        y += line;
    }
    return y - area.top;
}

std::string StatisticsPicture(const CollectionStatistics& stats, const std::string& source) {
    constexpr int kWidth = 720;
    // The height depends on the font, yet a picture needs its size when it is made, so a picture
    // of one pixel is made first to measure with.
    HDC probe = CreatePictureDC(1, 1);
    if (!probe) return {};
    const int line = LineHeight(probe);
    // The title and its spacing use two of the 3 lines, and the third is left at the foot. Each
    // chart then adds a blank line and its full height, so DrawStatGroup finds room for every row
    // and needs no note.
    int height = line * (3 + static_cast<int>(SummaryLines(stats).size()));
    for (const StatGroup& g : stats.groups) height += line + StatGroupHeight(probe, g);
    DeletePictureDC(probe);
    HDC dc = CreatePictureDC(kWidth, height);
    if (!dc) return {};
    int y = line / 2;
    const int x = std::max(2, line / 3);
    TextOut(dc, x, y, std::string(kJobTitle) + ": " + source);
    y += line + line / 2;
    for (const std::string& text : SummaryLines(stats)) {
        TextOut(dc, x, y, text);
        y += line;
    }
    for (const StatGroup& g : stats.groups) {
        y += line;
        y += DrawStatGroup(dc, g, {0, y, kWidth, height});
    }
    std::string png = PicturePngBytes(dc);
    DeletePictureDC(dc);
    return png;
}

BOOL STATISTICSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG && message != WM_COMMAND && message != WM_SYSCOLORCHANGE) return 0;
    if (message == WM_INITDIALOG) {
        // Handed the counts made before the box opened, kept as its data.
        auto* opening = reinterpret_cast<StatisticsState*>(lParam);
        KeepWindowData<CatalogSession>(dialog, *opening->session);
        // The counts are moved into a state the window owns, so the caller's must not be read for
        // them afterwards.
        SetWindowData(dialog, std::make_shared<StatisticsState>(std::move(*opening)));
    }
    StatisticsState* kept = WindowData<StatisticsState>(dialog);
    if (!kept) return 0;
    StatisticsState& state = *kept;
    switch (message) {
    case WM_INITDIALOG: {
        const bool view = state.source != std::string(state.session->CurrentCatalog.Path());
        CheckRadioButton(dialog, IDC_STAT_CATALOG, IDC_STAT_VIEW,
                         view ? IDC_STAT_VIEW : IDC_STAT_CATALOG);
        // Another view than the catalog can be chosen only while one is shown.
        EnableWindow(GetDlgItem(dialog, IDC_STAT_VIEW), view);
        ListSetTabStops(dialog, IDC_STAT_NUMBERS, {120});
        for (const StatGroup& g : state.stats.groups)
            ListAddString(dialog, IDC_STAT_GROUPS, g.title);
        // Chosen before ShowState, which reads this selection to find the group.
        ListSetCurSel(dialog, IDC_STAT_GROUPS, 0);
        ShowState(dialog, state);
        SetFocus(GetDlgItem(dialog, IDC_STAT_GROUPS));
        return 0;
    }
    // The bars are filled with the system's highlight colour, so they are drawn again when the
    // colours change.
    case WM_SYSCOLORCHANGE: DrawChart(dialog, state); return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_STAT_GROUPS:
            if (HIWORD(wParam) == LBN_SELCHANGE) ShowGroup(dialog, state);
            return 1;
        case IDC_STAT_NUMBERS:
            if (HIWORD(wParam) == LBN_SELCHANGE) DrawChart(dialog, state);
            return 1;
        case IDC_STAT_CATALOG:
        case IDC_STAT_VIEW: {
            std::string source = SourceOf(*state.session, LOWORD(wParam) == IDC_STAT_VIEW);
            // Choosing the file already shown costs no new count. The list of groups is not
            // refilled, so the same position stays chosen, which relies on both counts giving
            // their groups in the same order.
            if (source != state.source && Count(dialog, state, source)) ShowState(dialog, state);
            return 1;
        }
        case IDC_STAT_PRINT: PrintStatistics(dialog, state); return 1;
        case IDC_STAT_PREVIEW: PreviewStatistics(dialog, state); return 1;
        case IDC_STAT_SAVE: SavePicture(dialog, state); return 1;
        case IDOK:
        case IDCANCEL: EndDialog(dialog, 1); return 1;
        }
        return 0;
    }
    return 0;
}

void ShowStatistics(HWND main) {
    StatisticsState state;
    state.session = &SessionOf<PrintSession>(main);
    SetCursor(LoadWaitCursor());
    // Counted before the box opens, so a file that cannot be read gives its message and no box.
    // The cursor is put back in either case.
    bool counted = Count(main, state, SourceOf(*state.session, true));
    RestoreClassCursor(main);
    if (!counted) return;
    RunDialog(kStatisticsTemplate, main, STATISTICSDLG, reinterpret_cast<LPARAM>(&state));
}
