#include "printing/labels_dlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printfile_dlg.h"
#include "printing/printjob_dlg.h"
#include "printing/printsession.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/commandids.h"
#include "resources/ids_labels.h"
#include "resources/ids_printing.h"
#include "resources/strings.h"
#include "views/sort_wnd.h"

namespace {

constexpr int kRangeLimit = 4;
constexpr int kFirstLabelLimit = 2;

// Only a sheet has labels to start at; a strip starts where it is.
void ShowFirstLabel(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    EnableWindow(GetDlgItem(box, IDC_LABEL_FIRST), IsSheetStock(s.CurrentStock));
}

// The labels a page of the chosen output holds: a direct port prints one
// column.
int LabelsOnAPage(const PrintSession& s) {
    return LabelLayout(s.DescriptionLists, s.CurrentStock, s.LabelFormat,
                       s.ThePrinterChoice.DirectPort == 0, "   0")
        .LabelsPerPage();
}

// Takes the first label typed for a sheet stock; false after telling the
// user that it is not a label of the sheet.
bool ReadFirstLabel(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    s.FirstLabel = 1;
    if (!IsSheetStock(s.CurrentStock)) return true;
    std::string text = GetDlgItemText(box, IDC_LABEL_FIRST);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    int value = 0;
    bool digits = !text.empty() && text.size() <= kFirstLabelLimit;
    for (char c : text) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > LabelsOnAPage(SessionOf<PrintSession>(box))) {
        ErrorBox(box, IDS_LABELBOX_BAD_FIRST, IDS_LABELBOX_CAPTION, MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(box, IDC_LABEL_FIRST));
        return false;
    }
    s.FirstLabel = value;
    return true;
}

// Fills the printer lines for the current choice; false after reporting
// that the printer cannot be had. A direct port needs no printer: labels go
// to it also where the system has none.
bool ShowLabelPrinter(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    const PrinterChoice& c = s.ThePrinterChoice;
    if (c.DirectPort == 1 || c.DirectPort == 2) {
        bool one = c.DirectPort == 1;
        SetDlgItemText(box, IDC_PRINTFILE_PRINTER, one ? kDirectLpt1 : kDirectLpt2);
        SetDlgItemText(box, IDC_PRINTFILE_DRIVER, "ASCII");
        SetDlgItemText(box, IDC_PRINTFILE_PORT, one ? "LPT1:" : "LPT2:");
        return true;
    }
    HDC dc = GetPrinterDC(s.ThePrinterChoice, s.PageSetups);
    if (!dc) {
        ErrorBox(box, IDS_LABELBOX_NO_DC, IDS_LABELBOX_CAPTION, MB_ICONSTOP);
        return false;
    }
    DeleteDC(dc);
    SetDlgItemText(box, IDC_PRINTFILE_PRINTER, c.DeviceName);
    SetDlgItemText(box, IDC_PRINTFILE_DRIVER, c.DriverName);
    SetDlgItemText(box, IDC_PRINTFILE_PORT, c.PortName);
    return true;
}

std::string RangeText(const char* range) { return std::string(range, strnlen(range, kRangeLimit)); }

void ReadRange(HWND box, int id, char (&range)[5]) {
    std::string text = GetDlgItemText(box, id).substr(0, kRangeLimit);
    std::memset(range, 0, sizeof range);
    std::memcpy(range, text.data(), text.size());
    RightJustify(range);
}

// A control character in a range would go into the job.
bool RangesHoldNoControlCharacters(HWND box) {
    return RefuseControlCharacters(box, IDC_LABEL_START, IDS_LABELBOX_CAPTION) &&
           RefuseControlCharacters(box, IDC_LABEL_END, IDS_LABELBOX_CAPTION);
}

void InitLabelBox(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    ListSetTabStops(box, IDC_LABEL_STOCKS, {4, 50, 130});
    ListSetHorizontalExtent(box, IDC_LABEL_STOCKS, 1000);
    // Both texts are copied first: filling one edit reads it back.
    const std::string start = RangeText(s.RangeStart), end = RangeText(s.RangeEnd);
    for (int id : {IDC_LABEL_START, IDC_LABEL_END}) {
        SetFixedFont(box, id);
        EditLimitText(box, id, kRangeLimit);
    }
    SetDlgItemText(box, IDC_LABEL_START, start);
    SetDlgItemText(box, IDC_LABEL_END, end);
    CheckRadioButton(box, IDC_LABEL_SINGLE, IDC_LABEL_MULTIPLE, s.LabelFormat);
    SetFixedFont(box, IDC_LABEL_FIRST);
    EditLimitText(box, IDC_LABEL_FIRST, kFirstLabelLimit);
    s.FirstLabel = 1;
    SetDlgItemText(box, IDC_LABEL_FIRST, "1");
}

void FillStocks(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    int selected = LB_ERR;
    for (int i = 0; i < kLabelStockCount; ++i) {
        ListAddString(box, IDC_LABEL_STOCKS, kLabelStocks[i].listText);
        if (std::strcmp(kLabelStocks[i].listText, s.CurrentStock.listText) == 0) selected = i;
    }
    if (selected == LB_ERR) {
        selected = 0;
        s.CurrentStock = kLabelStocks[0];
    }
    ListSetCurSel(box, IDC_LABEL_STOCKS, selected);
}

void PreviewLabels(HWND box);

bool InRange(const PrintSession& s, const CatalogRecord& r, bool& ended) {
    int test = CassetteRangeTest(r, s.RangeStart, s.RangeEnd);
    ended = test > 0;
    return test == 0;
}

}  // namespace

BOOL PRINTLABELSDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        KeepSession(box, lParam);
        InitLabelBox(box);
        if (!ShowLabelPrinter(box)) {
            EndDialog(box, 0);
            return 1;
        }
        FillStocks(box);
        ShowFirstLabel(box);
        return 1;
    case WM_COMMAND: {
        PrintSession& s = SessionOf<PrintSession>(box);
        switch (LOWORD(wParam)) {
        case IDC_LABEL_START:
            if (HIWORD(wParam) == EN_CHANGE) ReadRange(box, IDC_LABEL_START, s.RangeStart);
            return 1;
        case IDC_LABEL_END:
            if (HIWORD(wParam) == EN_CHANGE) ReadRange(box, IDC_LABEL_END, s.RangeEnd);
            return 1;
        case IDC_LABEL_STOCKS:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                int i = ListGetCurSel(box, IDC_LABEL_STOCKS);
                if (i >= 0 && i < kLabelStockCount) s.CurrentStock = kLabelStocks[i];
                ShowFirstLabel(box);
            }
            return 1;
        case IDC_LABEL_SINGLE:
        case IDC_LABEL_MULTIPLE:
            s.LabelFormat = LOWORD(wParam);
            CheckRadioButton(box, IDC_LABEL_SINGLE, IDC_LABEL_MULTIPLE, s.LabelFormat);
            return 1;
        case IDC_CHANGE_PRINTER:
            EnableWindow(box, false);
            RunDialog(kPrinterSetupTemplate, box, PRSETUPDLG, SessionParam(SessionOf(box)),
                      IDS_LABELBOX_CAPTION);
            EnableWindow(box, true);
            if (!ShowLabelPrinter(box)) EndDialog(box, 0);
            return 1;
        case IDC_PRINT_PREVIEW:
            if (RangesHoldNoControlCharacters(box)) PreviewLabels(box);
            return 1;
        case IDOK:
            if (!RangesHoldNoControlCharacters(box) || !ReadFirstLabel(box)) return 1;
            PostMessage(GetParent(box), UM_PRINTLABELS, 0, 0);
            EndDialog(box, 1);
            return 1;
        case IDCANCEL: EndDialog(box, 0); return 1;
        default: return 0;
        }
    }
    default: return 0;
    }
}

BOOL LABELSORTDLG(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return 1;
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wParam)) {
    case IDOK:
        // The sort counts in this box while it stays open.
        SendMessage(GetParent(box), UM_SORTCASSETTE, 0, reinterpret_cast<LPARAM>(box));
        EndDialog(box, 1);
        return 1;
    case IDCANCEL: EndDialog(box, 2); return 1;
    default: return 0;
    }
}

namespace {

// The labels' pages through a printer, on a begun document: each page but
// the last ends with a page break. Its last result, negative once a page
// break failed; it stops also when the user cancels.
int LabelPages(HWND main, HDC dc) {
    PrintSession& s = SessionOf<PrintSession>(main);
    TEXTMETRIC tm;
    GetTextMetrics(dc, tm);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // Sheets are placed on the paper the printer holds, not on a page of
    // an assumed size with its printable area taken as centred.
    const LabelGeometry at =
        LabelPlacement(s.CurrentStock, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY),
                       GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY));
    // A strip of labels longer than the printable page would lose its
    // last lines at the page's foot.
    const int pageLines = lineHeight > 0 ? (GetDeviceCaps(dc, VERTRES) - at.topY) / lineHeight : 0;
    LabelLayout layout(SessionOf(main).DescriptionLists, s.CurrentStock, s.LabelFormat, true,
                       s.RangeStart, s.FirstLabel, std::max(1, pageLines));
    int printed = 0, result = 0;
    ForEachRecord(
        main,
        [&](const CatalogRecord& r) {
            bool ended = false;
            if (!InRange(s, r, ended)) return !ended;
            for (const LabelOp& op : layout.Record(r)) {
                switch (op.kind) {
                case LabelOp::Text:
                    TextOut(dc, op.column == 2 ? at.column2X : at.column1X,
                            at.topY + op.line * lineHeight, op.text);
                    break;
                case LabelOp::LabelDone:
                    SetItemNumber(JobOf(main).abortBox, IDC_ABORT_PAGE, op.number);
                    break;
                case LabelOp::NewPage:
                    result = Escape(dc, NEWFRAME);
                    if (result < 0 || JobOf(main).aborted) return false;
                    break;
                case LabelOp::Blank: break;
                }
            }
            SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, ++printed);
            return true;
        },
        [&] { return result >= 0 && !JobOf(main).aborted; });
    return result;
}

// The labels' text for a port through `write`, which says whether the text
// went out; false once a write failed or the user cancelled. The final page
// end is the caller's.
bool LabelPortText(HWND main, const std::function<bool(const std::string&)>& write) {
    PrintSession& s = SessionOf<PrintSession>(main);
    LabelLayout layout(SessionOf(main).DescriptionLists, s.CurrentStock, s.LabelFormat, false,
                       s.RangeStart, s.FirstLabel);
    const int margin = DirectLabelMargin(s.CurrentStock);
    int printed = 0;
    bool ok = true;
    ForEachRecord(
        main,
        [&](const CatalogRecord& r) {
            bool ended = false;
            if (!InRange(s, r, ended)) return !ended;
            const std::vector<LabelOp> ops = layout.Record(r);
            for (std::size_t i = 0; i < ops.size(); ++i) {
                const LabelOp& op = ops[i];
                if (op.kind == LabelOp::LabelDone)
                    SetItemNumber(JobOf(main).abortBox, IDC_ABORT_PAGE, op.number);
                if (op.kind == LabelOp::NewPage) LetMessagesThrough(JobOf(main));
                if (ok) ok = write(DirectLabelText(ops, i, margin));
                if (op.kind == LabelOp::NewPage && (!ok || JobOf(main).aborted)) return false;
            }
            SetItemNumber(JobOf(main).abortBox, IDC_ABORT_RECORD, ++printed);
            LetMessagesThrough(JobOf(main));
            return ok;
        },
        // A Cancel waits for the page end, also across the file's windows.
        [&] { return ok; });
    return ok;
}

// The labels as they would print now, through the printer or for the port.
void PreviewLabels(HWND box) {
    if (!ReadFirstLabel(box)) return;
    HWND main = GetParent(box);
    JobOf(main).title = std::string(StringText(IDS_LABELJOB_NAME));
    PreviewJob(
        box, main, [&](const auto& write) { LabelPortText(main, write); },
        [&](HDC d) { return LabelPages(main, d); }, IDS_LABELBOX_NO_DC, IDS_LABELBOX_CAPTION);
}

}  // namespace

void LabelJob(HWND main) {
    PrintSession& s = SessionOf<PrintSession>(main);
    JobOf(main).title = std::string(StringText(IDS_LABELJOB_NAME));
    SetCursor(LoadWaitCursor());
    HDC dc = GetPrinterDC(s.ThePrinterChoice, s.PageSetups);
    if (!dc) {
        RestoreClassCursor(main);
        ErrorBox(main, IDS_LABELJOB_NO_DC, IDS_LABELJOB_CAPTION, MB_ICONSTOP);
        return;
    }
    if (!StartPrinterJob(main, dc, IDS_LABELJOB_NO_START, IDS_LABELJOB_NO_ABORTBOX,
                         IDS_LABELJOB_CAPTION))
        return;
    FinishPrinterJob(main, dc, LabelPages(main, dc));
}

void DirectLabelJob(HWND main) {
    JobOf(main).title = std::string(StringText(IDS_LABELJOB_NAME));
    SetCursor(LoadWaitCursor());
    PortWriter port;
    if (!port.Open(main)) return;
    if (!OpenAbortBox(main, IDS_PRINTJOB_NO_ABORTBOX, IDS_PRINTJOB_CAPTION)) {
        port.Close();
        return;
    }
    LabelPortText(main, [&](const std::string& text) { return port.Write(text); });
    FinishDirectJob(main, port);
}

void MwpLabels(HWND main) {
    PrintSession& s = SessionOf<PrintSession>(main);
    if (s.TheRecordWindow.viewKind != VIEW_CASSETTE) {
        if (RunDialog(kLabelSortTemplate, main, LABELSORTDLG) != 1) return;
        // A sort that failed has said why and left the view in title order,
        // which labels must not be printed from.
        if (s.TheRecordWindow.viewKind != VIEW_CASSETTE) return;
    }
    RunDialog(kPrintLabelsTemplate, main, PRINTLABELSDLG, SessionParam(s));
}

void MwpPrintLabels(HWND main) {
    PrintSession& s = SessionOf<PrintSession>(main);
    if (s.ThePrinterChoice.DirectPort != 0)
        DirectLabelJob(main);
    else
        LabelJob(main);
}
