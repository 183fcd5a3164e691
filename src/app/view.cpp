#include "app/view.h"

#include <cstring>

#include "app/session.h"
#include "app/statuscount.h"
#include "app/viewstate.h"
#include "catalog/catalog_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/displaylines.h"
#include "catalog/displaylines_wnd.h"
#include "catalog/loans.h"
#include "catalog/loans_wnd.h"
#include "platform/accessible.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/menu.h"
#include "platform/openfile.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_view.h"
#include "resources/stringids.h"
#include "storage/filesystem.h"
#include "transactions/duplicates.h"
#include "views/search.h"
#include "views/search_dlg.h"
#include "views/sort.h"
#include "views/sort_wnd.h"

namespace {

// What the Show Record box is handed: the record, and the lists its codes
// are shown by.
struct ShownRecord {
    const CatalogRecord& record;
    const DescLists& lists;
    std::string loan;  // the loan of its cassette, if it is lent
};

bool LongFormat(const Session& s) { return s.TheView.format == IDM_LONGFORMAT; }
bool KnownFormat(const Session& s) {
    return s.TheView.format == IDM_LONGFORMAT || s.TheView.format == IDM_SHORTFORMAT;
}

void ReportFormat(HWND window) {
    ErrorBox(window, IDS_BAD_FORMAT, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
}

void SetScrollRanges(HWND window) {
    Session& s = SessionOf<Session>(window);
    RecordWindow& w = s.TheRecordWindow;
    if (KnownFormat(s)) {
        int max = LongFormat(s) ? w.totalRecords - s.TheView.visibleLines / 8
                                : w.totalRecords - s.TheView.visibleLines + 2;
        s.TheView.vertMax = max < 0 ? 0 : max;
    } else {
        ReportFormat(window);
    }
    SetScrollRange(window, SB_VERT, 0, s.TheView.vertMax, false);
    if (s.TheView.vertPos > s.TheView.vertMax) s.TheView.vertPos = s.TheView.vertMax;
    SetScrollPos(window, SB_VERT, s.TheView.vertPos, true);

    int hmax = s.TheView.averageCharWidth > 0
                   ? (s.TheView.lineWidth - s.TheView.clientWidth) / s.TheView.averageCharWidth + 2
                   : 0;
    s.TheView.horzMax = hmax < 0 ? 0 : hmax;
    SetScrollRange(window, SB_HORZ, 0, s.TheView.horzMax, false);
    if (s.TheView.horzPos > s.TheView.horzMax) s.TheView.horzPos = s.TheView.horzMax;
    SetScrollPos(window, SB_HORZ, s.TheView.horzPos, true);
}

// Moves the window of records so that it holds record `r`: it then starts
// 85 records before it.
void EnsureInWindow(HWND window, int r) {
    Session& s = SessionOf<Session>(window);
    RecordWindow& w = s.TheRecordWindow;
    int offset = r - w.firstRecord;
    if (offset >= 0 && offset <= 169) return;
    w.firstRecord = r - 85 < 0 ? 0 : r - 85;
    RefillBuffer(window, w, std::string(s.DisplayedFile.Path()));
}

// The record under a click at height y; false when the row shows none.
bool ClickedRecord(HWND window, int y) {
    Session& s = SessionOf<Session>(window);
    RecordWindow& w = s.TheRecordWindow;
    if (w.recordsInBuffer <= 0) return false;
    s.TheView.clickY = y;
    int lineHeight = s.TheView.lineHeight > 0 ? s.TheView.lineHeight : 1;
    if (LongFormat(s)) {
        s.TheView.clickRow = (y / lineHeight) / 8;
        w.currentIndex = s.TheView.clickRow + s.TheView.vertPos - w.firstRecord;
    } else if (s.TheView.format == IDM_SHORTFORMAT) {
        s.TheView.clickRow = y / lineHeight;
        w.currentIndex = s.TheView.clickRow + s.TheView.vertPos - w.firstRecord - 1;
    } else {
        ReportFormat(window);
    }
    // The empty top row of the short format and the rows below the last
    // record show nothing to take; the selection stays as it was.
    return w.currentIndex >= 0 && w.currentIndex < w.recordsInBuffer;
}

// The height of the top row that shows a record: in the short format the
// first row is empty at the top of the file, and the first record is on
// the next.
int TopRecordY(const Session& s) {
    if (s.TheView.format == IDM_SHORTFORMAT && s.TheView.vertPos == 0) return s.TheView.lineHeight;
    return 0;
}

// A display line as read aloud: its columns' padding is no text.
std::string Spoken(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The records on the screen, top first, for the screen reader: the short
// format's display line, or the long format's lines joined.
std::vector<AccessibleRow> VisibleRecords(const Session& s) {
    std::vector<AccessibleRow> rows;
    const RecordWindow& w = s.TheRecordWindow;
    int lineHeight = s.TheView.lineHeight > 0 ? s.TheView.lineHeight : 1;
    auto add = [&](int record, int top, int height) {
        int index = record - w.firstRecord;
        if (record < 0 || record >= w.recordsInView || index < 0 || index >= w.recordsInBuffer)
            return;
        const CatalogRecord& r = w.buffer[static_cast<std::size_t>(index)];
        AccessibleRow row;
        row.key = record;
        row.top = top;
        row.height = height;
        row.selected =
            s.TheView.recordSelected && std::memcmp(&r, &s.SelectedRecord, sizeof r) == 0;
        if (LongFormat(s)) {
            for (int line = 0; line < kDataLines; ++line) {
                std::string text;
                if (!FormatDataLine(s.DescriptionLists, r, line, true, text) ||
                    Spoken(text).empty())
                    continue;
                if (!row.text.empty()) row.text += '\n';
                row.text += Spoken(text);
            }
        } else {
            row.text = Spoken(FormatShortLine(r, true));
        }
        rows.push_back(row);
    };
    if (LongFormat(s)) {
        for (int i = 0; i * 8 < s.TheView.visibleLines; ++i)
            add(s.TheView.vertPos + i, i * 8 * lineHeight, 8 * lineHeight);
    } else if (s.TheView.format == IDM_SHORTFORMAT) {
        for (int row = s.TheView.vertPos == 0 ? 1 : 0; row < s.TheView.visibleLines; ++row)
            add(s.TheView.vertPos + row - 1, row * lineHeight, lineHeight);
    }
    return rows;
}

}  // namespace

void ViewExpose(HWND window) {
    // Asked by the screen reader at any time, also while the window goes.
    SetAccessibleRows(window, [window] {
        const auto* session = IsWindow(window) ? WindowData<CatalogSession>(window) : nullptr;
        const auto* s = dynamic_cast<const Session*>(session);
        return s ? VisibleRecords(*s) : std::vector<AccessibleRow>{};
    });
}

void ViewSize(HWND window, int width, int height) {
    Session& s = SessionOf<Session>(window);
    s.TheView.clientWidth = width;
    s.TheView.clientHeight = height;
    s.TheView.visibleLines = s.TheView.lineHeight > 0 ? height / s.TheView.lineHeight : 0;
    SetScrollRanges(window);
}

void ViewPaint(HWND window) {
    Session& s = SessionOf<Session>(window);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, ps);
    SetScrollRanges(window);
    RecordWindow& w = s.TheRecordWindow;
    int x = (1 - s.TheView.horzPos) * s.TheView.averageCharWidth;
    if (LongFormat(s)) {
        // The rows the paint covers; the others are on the screen already.
        int lineHeight = s.TheView.lineHeight > 0 ? s.TheView.lineHeight : 1;
        int firstRow = ps.paint.top / lineHeight;
        int endRow = (ps.paint.bottom + lineHeight - 1) / lineHeight;
        if (endRow > s.TheView.visibleLines) endRow = s.TheView.visibleLines;
        for (int i = firstRow; i < endRow; ++i) {
            int y = i * s.TheView.lineHeight;
            // Each record on the screen is drawn, also one just past the
            // end of the window; rows past the end of the file need no move.
            int record = s.TheView.vertPos + i / 8;
            if (record < s.TheRecordWindow.recordsInView) EnsureInWindow(window, record);
            int index = record - w.firstRecord;
            w.currentIndex = index;
            if (index >= 0 && index < w.recordsInBuffer)
                disp_rec(s.DescriptionLists, dc, x, y, i % 8, w.buffer[index]);
        }
    } else if (s.TheView.format == IDM_SHORTFORMAT) {
        int lineHeight = s.TheView.lineHeight > 0 ? s.TheView.lineHeight : 1;
        int first = ps.paint.top / lineHeight + s.TheView.vertPos - 1;
        if (first < 0) first = 0;
        int end = ps.paint.bottom / lineHeight + s.TheView.vertPos;
        if (end > s.TheRecordWindow.recordsInView) end = s.TheRecordWindow.recordsInView;
        for (int j = first; j < end; ++j) {
            EnsureInWindow(window, j);
            int index = j - w.firstRecord;
            if (index < 0 || index >= w.recordsInBuffer) continue;
            DrawShortLine(dc, x, (j - s.TheView.vertPos + 1) * s.TheView.lineHeight,
                          s.TheView.capitalWidth, w.buffer[index]);
        }
    } else {
        ReportFormat(window);
    }
    EndPaint(window, ps);
    NotifyAccessibleRows(window);
}

void ViewVScroll(HWND window, UINT code, int thumb) {
    Session& s = SessionOf<Session>(window);
    int perPage = 0;
    if (code == SB_PAGEUP || code == SB_PAGEDOWN) {
        if (KnownFormat(s))
            perPage = LongFormat(s) ? s.TheView.visibleLines / 8 : s.TheView.visibleLines;
        else
            ReportFormat(window);
        if (perPage < 1 && KnownFormat(s)) perPage = 1;
    }
    int step = 0;
    switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -perPage; break;
    case SB_PAGEDOWN: step = perPage; break;
    case SB_THUMBPOSITION: step = thumb - s.TheView.vertPos; break;
    case SB_TOP: step = -s.TheView.vertPos; break;
    case SB_BOTTOM: step = s.TheView.vertMax - s.TheView.vertPos; break;
    default: step = 0; break;
    }
    if (step < -s.TheView.vertPos) step = -s.TheView.vertPos;
    if (step > s.TheView.vertMax - s.TheView.vertPos) step = s.TheView.vertMax - s.TheView.vertPos;
    s.TheView.vertStep = step;
    if (step == 0) return;
    s.TheView.vertPos += step;
    // A record is eight lines in the long format: its pixels move by eight
    // lines a record, and only the rows uncovered are painted anew.
    int lines = LongFormat(s) ? 8 : 1;
    ScrollWindow(window, 0, -step * lines * s.TheView.lineHeight);
    SetScrollPos(window, SB_VERT, s.TheView.vertPos, true);
    UpdateWindow(window);
}

void ViewHScroll(HWND window, UINT code, int thumb) {
    Session& s = SessionOf<Session>(window);
    int step = 0;
    switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -8; break;
    case SB_PAGEDOWN: step = 8; break;
    case SB_THUMBPOSITION: step = thumb - s.TheView.horzPos; break;
    default: step = 0; break;
    }
    if (step < -s.TheView.horzPos) step = -s.TheView.horzPos;
    if (step > s.TheView.horzMax - s.TheView.horzPos) step = s.TheView.horzMax - s.TheView.horzPos;
    s.TheView.horzStep = step;
    if (step == 0) return;
    s.TheView.horzPos += step;
    ScrollWindow(window, -step * s.TheView.averageCharWidth, 0);
    SetScrollPos(window, SB_HORZ, s.TheView.horzPos, true);
}

bool ViewKeyDown(HWND window, UINT key) {
    Session& s = SessionOf<Session>(window);
    switch (key) {
    case VK_RETURN: ViewShowRecord(window, TopRecordY(s)); return true;
    case VK_SPACE: ViewSelect(window, TopRecordY(s)); return true;
    case VK_PRIOR: ViewVScroll(window, SB_PAGEUP, 0); return true;
    case VK_NEXT: ViewVScroll(window, SB_PAGEDOWN, 0); return true;
    case VK_HOME: ViewVScroll(window, SB_TOP, 0); return true;
    case VK_END: ViewVScroll(window, SB_BOTTOM, 0); return true;
    case VK_UP: ViewVScroll(window, SB_LINEUP, 0); return true;
    case VK_DOWN: ViewVScroll(window, SB_LINEDOWN, 0); return true;
    case VK_LEFT: ViewHScroll(window, SB_PAGEUP, 0); return true;
    case VK_RIGHT: ViewHScroll(window, SB_PAGEDOWN, 0); return true;
    default: return false;
    }
}

void ViewSelect(HWND window, int y) {
    Session& s = SessionOf<Session>(window);
    if (!ClickedRecord(window, y)) return;
    RecordWindow& w = s.TheRecordWindow;
    s.SelectedRecord = w.buffer[w.currentIndex];
    s.TheView.menu = GetMenu(window);
    ShowSelectedRecord(window);
    s.TheView.recordSelected = 1;
    NotifyAccessibleRows(window);
}

void ViewShowRecord(HWND window, int y) {
    Session& s = SessionOf<Session>(window);
    if (!ClickedRecord(window, y)) return;
    const CatalogRecord& record = s.TheRecordWindow.buffer[s.TheRecordWindow.currentIndex];
    // Indented as the record's own lines are.
    const std::string loan = LoanLineOf(s, record);
    ShownRecord shown{record, s.DescriptionLists, loan.empty() ? loan : "        " + loan};
    RunDialog(kShowRecordTemplate, window, SHOWRECORDDLG, reinterpret_cast<LPARAM>(&shown));
}

bool ViewLoadFileStart(Session& s, const std::string& path, int totalRecords) {
    s.LoansViewShown = false;
    s.UntitledLoans.clear();
    FileSystem& fs = ProgramFileSystem();
    int fd = -1;
    if (fs.Open(path, FileSystem::Mode::Read, fd) != 0) return false;
    RecordWindow& w = s.TheRecordWindow;
    std::size_t got = 0;
    if (fs.Read(fd, w.Bytes(), kWindowBytes, got) != 0) got = 0;
    fs.Close(fd);
    w.totalRecords = totalRecords;
    w.bytesRead = static_cast<long>(got);
    // The records loaded are those from the start of the file.
    w.firstRecord = 0;
    // No more records than the count says: a file the count rejected shows
    // nothing.
    int loaded = static_cast<int>(got / kRecordSize);
    w.recordsInBuffer = loaded < totalRecords ? loaded : totalRecords;
    s.DisplayedFile.SetPath(path);
    s.TheRecordWindow.recordsInView =
        w.recordsInBuffer > w.totalRecords ? w.recordsInBuffer : w.totalRecords;
    return true;
}

void ViewShowFromTop(HWND window) {
    Session& s = SessionOf<Session>(window);
    s.TheView.vertPos = 0;
    InvalidateRect(window, nullptr, true);
    UpdateWindow(window);
    SendMessage(window, WM_COMMAND, IDM_CLEARSELECTION, 0);
}

void ViewShowCatalog(HWND window) {
    Session& s = SessionOf<Session>(window);
    RecordWindow& w = s.TheRecordWindow;
    w.viewKind = VIEW_TITLE;
    std::string path(s.CurrentCatalog.Path());
    // Nothing of the file shown before may stay: a catalog that cannot be
    // read shows no records.
    s.TheRecordWindow.Drop();
    int total = FileRecords(window, path, kRecordSize);
    SetStatusCount(window, IDM_STATUS_RECORDS, total);
    s.DisplayedFile.SetPath(path);
    ViewLoadFileStart(s, path, total);
    ViewShowFromTop(window);
}

void ShowSortedView(HWND window, char key, HWND dialog) {
    Session& s = SessionOf<Session>(window);
    RecordWindow& w = s.TheRecordWindow;
    w.viewKind = key == kLocationOrder ? VIEW_CASSETTE : VIEW_YEAR;
    s.TheView.savedCursor = SetCursor(s.TheView.waitCursor);
    if (key == kLocationOrder && !w.buffer.empty()) {
        std::memcpy(s.RangeStart, w.buffer[0].cassette, 5);
        std::memcpy(s.RangeEnd, w.buffer[0].cassette, 5);
    }
    bool sorted = SortFile(s, std::string(s.CurrentCatalog.Path()), key, dialog) == 1;
    RestoreClassCursor(window);
    if (!sorted) {
        ErrorBox(window, IDS_SORT_ERROR, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        // The sort deleted the sorted file or search result the view may
        // have shown; the catalog itself is still there.
        SendMessage(window, UM_SHOWCATALOG, IDM_VIEW_TITLE, 0);
        return;
    }
    w.totalRecords = FileRecords(window, s.SortFileName, kRecordSize);
    if (w.totalRecords == 0) return;
    ViewLoadFileStart(s, s.SortFileName, w.totalRecords);
    ViewShowFromTop(window);
}

void ShowSearchResult(HWND window, HWND dialog) {
    Session& s = SessionOf<Session>(window);
    std::string result = SearchResultPath(s);
    s.TheView.savedCursor = SetCursor(s.TheView.waitCursor);
    int matches = MwpSearchFile(s, result, std::string(s.CurrentCatalog.Path()), dialog);
    SetCursor(s.TheView.savedCursor);

    // The count stays the displayed file's own until the result is shown.
    // A pass that could not write its result has removed it.
    OpenedFile probe;
    const bool written = matches >= 0 || OpenFile(result.c_str(), probe, OF_EXIST) != HFILE_ERROR;
    int total = written ? FileRecords(window, result, kRecordSize) : 0;
    if (total == 0) {
        // A pass that failed has said why already.
        if (matches == 0)
            ErrorBox(dialog, IDS_SEARCH_NO_MATCH, IDS_SEARCH_CAPTION, MB_ICONINFORMATION);
        // The view stays as it was, unless it showed the result of an
        // earlier search, which this one has just emptied.
        if (s.DisplayedFile.Path() == result) ViewShowCatalog(window);
        return;
    }
    if (!ViewLoadFileStart(s, result, total)) {
        ErrorBox(window, IDS_NO_SEARCH_FILE, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        return;
    }
    ViewShowFromTop(window);
}

namespace {
// Loads a result file just written into the view, or says it cannot be
// read.
bool LoadResultFile(HWND window, Session& s, const std::string& result) {
    int total = FileRecords(window, result, kRecordSize);
    if (total == 0 || !ViewLoadFileStart(s, result, total)) {
        ErrorBox(window, IDS_NO_SEARCH_FILE, IDS_MAIN_CAPTION, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
}  // namespace

void ShowDuplicates(HWND window) {
    Session& s = SessionOf<Session>(window);
    std::string result = SearchResultPath(s);
    s.TheView.savedCursor = SetCursor(s.TheView.waitCursor);
    Failures failures;
    long found = FindDuplicateTitles(ProgramFileSystem(), std::string(s.CurrentCatalog.Path()),
                                     result, failures);
    SetCursor(s.TheView.savedCursor);
    ShowFailures(window, failures);
    if (found <= 0) {
        if (found == 0) ErrorBox(window, IDS_DUP_NONE, IDS_DUP_CAPTION, MB_ICONINFORMATION);
        // An earlier result under this name has just been replaced.
        if (s.DisplayedFile.Path() == result) ViewShowCatalog(window);
        return;
    }
    if (!LoadResultFile(window, s, result)) return;
    ViewShowFromTop(window);
}

void ShowLoans(HWND window, bool again) {
    Session& s = SessionOf<Session>(window);
    // Loans that cannot be read are no empty book: read again, in case the
    // file was mended since, and said while they still cannot be.
    if (s.LoansUnreadable) {
        OpenLoans(window);
        if (s.LoansUnreadable) return;
    }
    std::string result = SearchResultPath(s);
    s.TheView.savedCursor = SetCursor(s.TheView.waitCursor);
    Failures failures;
    std::vector<std::string> untitled;
    long found = WriteLoansView(ProgramFileSystem(), std::string(s.CurrentCatalog.Path()), result,
                                s.Loans, LoanToday(), failures, &untitled);
    SetCursor(s.TheView.savedCursor);
    ShowFailures(window, failures);
    if (found <= 0) {
        // Made again after the last return, the view goes back quietly.
        if (found == 0 && !again)
            ErrorBox(window, IDS_LOAN_NONE, IDS_LOAN_CAPTION, MB_ICONINFORMATION);
        if (s.DisplayedFile.Path() == result) ViewShowCatalog(window);
        return;
    }
    if (!LoadResultFile(window, s, result)) return;
    s.LoansViewShown = true;
    s.UntitledLoans = std::move(untitled);
    ViewShowFromTop(window);
}

void ViewRefill(HWND window) {
    Session& s = SessionOf<Session>(window);
    RefillBuffer(window, s.TheRecordWindow, std::string(s.DisplayedFile.Path()));
}

BOOL SHOWRECORDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* shown = reinterpret_cast<const ShownRecord*>(lParam);
        for (int line = 0; line <= IDC_SHOWRECORD_LAST - IDC_SHOWRECORD_FIRST; ++line) {
            std::string text;
            if (shown) FormatDataLine(shown->lists, shown->record, line, true, text);
            SetDlgItemText(dialog, IDC_SHOWRECORD_FIRST + line, text);
        }
        SetDlgItemText(dialog, IDC_SHOWRECORD_LOAN, shown ? shown->loan : std::string());
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 1);
            return 1;
        }
        return 0;
    default: return 0;
    }
}
