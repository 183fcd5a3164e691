#include "printing/printjob_dlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_wnd.h"
#include "catalog/catalogfiles.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/preview.h"
#include "platform/printer.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printsession.h"
#include "printing/printsetup_dlg.h"
#include "printing/report.h"
#include "resources/commandids.h"
#include "resources/ids_printing.h"
#include "storage/filesystem.h"

PrintJob& JobOf(HWND main) { return DialogData<PrintJob>(main); }

namespace {

constexpr char kAbortingText[] = "Aborting Print Job";

int ChosenPort(HWND main) {
    return SessionOf<PrintSession>(main).ThePrinterChoice.DirectPort == 2 ? 2 : 1;
}

// A failure of the chosen port, with its path and the system's reason.
void ShowPortFailure(HWND main, int format, int error) {
    ShowFailure(
        main,
        {format, IDS_DIRECTJOB_CAPTION, DirectPortPath(ChosenPort(main)), error ? error : EIO},
        MB_ICONSTOP);
}

}  // namespace

void SetItemNumber(HWND box, int id, int value) { SetDlgItemText(box, id, std::to_string(value)); }

// Reads the displayed file in large blocks, as a job walks it from start
// to end, and hands each record to `print`, which says whether to go on;
// `more` is asked after every window's worth of records, as the view would
// hold them. The view's own window is left as it is.
void ForEachRecord(HWND main, const std::function<bool(const CatalogRecord&)>& print,
                   const std::function<bool()>& more) {
    PrintSession& s = SessionOf<PrintSession>(main);
    constexpr std::size_t kBlockRecords = 16 * kWindowRecords;
    // Only what is read is looked at: no need to clear it first.
    auto block = std::make_unique_for_overwrite<CatalogRecord[]>(kBlockRecords);
    const std::string path(s.DisplayedFile.Path());
    int first = 0;
    for (;;) {
        Failures failures;
        const int loaded =
            LoadRecords(ProgramFileSystem(), path, first, block.get(), kBlockRecords, failures);
        ShowFailures(main, failures, MB_ICONEXCLAMATION);
        for (int i = 0; i < loaded; ++i) {
            if (!print(block[static_cast<std::size_t>(i)])) return;
            if ((first + i + 1) % static_cast<int>(kWindowRecords) == 0 && !more()) return;
        }
        if (loaded < static_cast<int>(kBlockRecords)) return;
        first += loaded;
    }
}

// Opens the progress box and hands the main window over to it; false
// after reporting that it cannot be opened.
bool OpenAbortBox(HWND main, int failText, int failCaption) {
    PrintJob& job = JobOf(main);
    job.aborted = false;
    job.abortBox = CreateDialog(kAbortTemplate, main, ABORTDLG);
    if (!job.abortBox) {
        RestoreClassCursor(main);
        ErrorBox(main, failText, failCaption, MB_ICONSTOP);
        return false;
    }
    ShowWindow(job.abortBox, SW_SHOW);
    EnableWindow(main, false);
    RestoreClassCursor(main);
    return true;
}

void CloseAbortBox(HWND main) {
    EnableWindow(main, true);
    PrintJob& job = JobOf(main);
    DestroyWindow(job.abortBox);
    job.abortBox = nullptr;
}

bool StartPrinterJob(HWND main, HDC dc, int noStartText, int noBoxText, int caption) {
    JobOf(main).eventsLetThroughAt = -1;
    Escape(dc, SETABORTPROC, ABORTPROC, &JobOf(main));
    if (int started = Escape(dc, STARTDOC, JobOf(main).title); started < 0) {
        RestoreClassCursor(main);
        // The user who gave no file for the document knows why it stops.
        if (started != SP_APPABORT) ErrorBox(main, noStartText, caption, MB_ICONSTOP);
        DeleteDC(dc);
        return false;
    }
    if (!OpenAbortBox(main, noBoxText, caption)) {
        DeleteDC(dc);
        return false;
    }
    return true;
}

int EndPrinterDocument(const PrintJob& job, HDC dc, int result) {
    // The last page goes out and the document ends unless the job failed
    // or the user cancelled it.
    if (result >= 0 && !job.aborted) {
        result = Escape(dc, NEWFRAME);
        if (result >= 0) result = Escape(dc, ENDDOC);
    }
    return result;
}

void FinishPrinterJob(HWND main, HDC dc, int result) {
    EndPrinterDocument(JobOf(main), dc, result);
    CloseAbortBox(main);
    DeleteDC(dc);
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
}

PortWriter::~PortWriter() {
    if (fd_ >= 0) ProgramFileSystem().Close(fd_);
}

bool PortWriter::Open(HWND main) {
    job_ = &JobOf(main);
    // A port is written, never created: a missing device is reported. A
    // file standing in for it is written over in place and cut to the new
    // text at the close: emptied at the start, its pages would be freed
    // only to be taken again, and flushed to the disk at the close.
    FileSystem& fs = ProgramFileSystem();
    const std::string path = DirectPortPath(ChosenPort(main));
    if (int error = fs.OpenPort(path, fd_)) {
        fd_ = -1;
        RestoreClassCursor(main);
        ShowPortFailure(main, IDS_DIRECTJOB_OPEN_FAILED, error);
        return false;
    }
    FileStatus status;
    file_ = fs.Status(path, true, status) == 0 && status.kind == FileStatus::Kind::File;
    return true;
}

bool PortWriter::Write(std::string_view text) {
    if (error_ || fd_ < 0) return false;
    if (text.empty()) return true;
    // Every piece a job hands on ends with a line end or a page end of its
    // own making.
    pageEnded_ = text.ends_with(kDirectPageEnd);
    if (file_ && gathered_.size() + text.size() < kPortBlock) {
        gathered_.append(text);
        return true;
    }
    if (!gathered_.empty()) {
        error_ = Send(gathered_);
        gathered_.clear();
    }
    if (!error_) error_ = Send(text);
    return error_ == 0;
}

int PortWriter::Send(std::string_view text) {
    // How long the port may keep the progress box from its input.
    constexpr int kWaitMs = 10;
    // How long a cancelled job waits for a port that takes nothing, a
    // printer switched off, to take the rest of its page.
    constexpr std::int64_t kCancelledWaitMs = 5000;
    // The longest pause for a device whose wait does not wait: the box
    // still answers between the tries.
    constexpr int kLongestPauseMs = 50;
    FileSystem& fs = ProgramFileSystem();
    std::int64_t stalledSince = -1;
    std::int64_t waitedAt = -1;
    int pauseMs = 0;
    while (!text.empty()) {
        std::size_t wrote = 0;
        int error = fs.WriteSome(fd_, text.data(), text.size(), wrote);
        if (error == 0) {
            text.remove_prefix(wrote);
            written_ += static_cast<std::int64_t>(wrote);
            stalledSince = -1;
            waitedAt = -1;
            pauseMs = 0;
            continue;
        }
        if (error != EAGAIN) return error;
        // Also after a Cancel, while the job ends its page, the box is
        // painted.
        while (PeekAndDispatchMessage()) {
        }
        if (job_ && job_->aborted) {
            const std::int64_t now = TickCount();
            if (stalledSince < 0)
                stalledSince = now;
            else if (now - stalledSince >= kCancelledWaitMs)
                return ETIMEDOUT;
        }
        // A busy device may say it is ready, or end its wait at once, and
        // still take nothing: tried again at once, it would spin. It is
        // tried a little less often each time until it takes the text.
        if (waitedAt >= 0 && TickCount() - waitedAt < kWaitMs) {
            pauseMs = std::min(pauseMs == 0 ? 1 : 2 * pauseMs, kLongestPauseMs);
            fs.Pause(pauseMs);
        }
        waitedAt = TickCount();
        fs.WaitWritable(fd_, kWaitMs);
    }
    return 0;
}

int PortWriter::Close() {
    if (fd_ < 0) return error_;
    FileSystem& fs = ProgramFileSystem();
    if (!gathered_.empty() && !error_) error_ = Send(gathered_);
    gathered_.clear();
    // What was written stays, whatever the file held past it, also when the
    // job failed.
    if (file_) {
        if (int e = fs.Truncate(fd_, written_); e != 0 && !error_) error_ = e;
    }
    if (int e = fs.Close(fd_); e != 0 && !error_) error_ = e;
    fd_ = -1;
    return error_;
}

void FinishDirectJob(HWND main, PortWriter& port) {
    // The last page ends unless the job failed, or was cancelled at a page
    // end: a printer is never left in the middle of a sheet.
    if (port.Error() == 0 && (!JobOf(main).aborted || !port.AtPageEnd()))
        port.Write(kDirectPageEnd);
    const int error = port.Close();
    CloseAbortBox(main);
    if (error) ShowPortFailure(main, IDS_DIRECTJOB_WRITE_FAILED, error);
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
}

void PreviewPrinterJob(HWND owner, HWND main, HDC dc, const std::function<int(HDC)>& pages) {
    PrintJob& job = JobOf(main);
    PrintPreview(owner, dc, job.title, [&](HDC d) {
        // No progress box here: nothing cancels the drawing, which takes
        // a while for a long file.
        SetCursor(LoadWaitCursor());
        job.aborted = false;
        if (Escape(d, STARTDOC, job.title) >= 0 && EndPrinterDocument(job, d, pages(d)) < 0)
            Escape(d, ENDDOC);
        RestoreClassCursor(main);
    });
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
}

void PreviewJob(HWND owner, HWND main,
                const std::function<void(const std::function<bool(std::string_view)>&)>& portText,
                const std::function<int(HDC)>& pages, int noPrinter, int caption) {
    PrintSession& s = SessionOf<PrintSession>(main);
    if (s.ThePrinterChoice.DirectPort != 0) {
        SetCursor(LoadWaitCursor());
        JobOf(main).aborted = false;
        std::string text;
        portText([&](std::string_view t) {
            text += t;
            return true;
        });
        PreviewPortText(owner, main, text + kDirectPageEnd);
        return;
    }
    HDC dc = GetPrinterDC(s.ThePrinterChoice, s.PageSetups);
    if (!dc) {
        ErrorBox(owner, noPrinter, caption, MB_ICONSTOP);
        return;
    }
    PreviewPrinterJob(owner, main, dc, pages);
    DeleteDC(dc);
}

void PreviewPortText(HWND owner, HWND main, const std::string& text) {
    // The port's pages, each ended by a page end, and what follows the
    // last page end, mostly nothing.
    std::vector<std::vector<std::string>> pages(1);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\f", at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        if (end == std::string::npos) {
            pages.back().push_back(line);
            break;
        }
        if (text[end] == '\f') {
            if (!line.empty()) pages.back().push_back(line);
            pages.emplace_back();
            at = end + 1;
            if (at < text.size() && text[at] == '\r') ++at;
            continue;
        }
        pages.back().push_back(line);
        at = end + 1;
        if (at < text.size() && text[at] == '\n') ++at;
    }

    HDC dc = CreatePreviewDC();
    const std::string& title = JobOf(main).title;
    PrintPreview(owner, dc, title, [&](HDC d) {
        SetCursor(LoadWaitCursor());
        if (Escape(d, STARTDOC, title) < 0) {
            RestoreClassCursor(main);
            return;
        }
        TEXTMETRIC tm;
        GetTextMetrics(d, tm);
        const int lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
        // A page end ends the page as on paper: two in a row leave a page
        // empty.
        for (std::size_t p = 0; p < pages.size(); ++p) {
            int y = 0;
            for (const std::string& line : pages[p]) {
                if (!line.empty()) TextOut(d, 0, y, line);
                y += lineHeight;
            }
            if (p + 1 < pages.size() && Escape(d, NEWFRAME) < 0) break;
        }
        Escape(d, ENDDOC);
        RestoreClassCursor(main);
    });
    DeleteDC(dc);
    SendMessage(main, UM_REFILLBUFFER, 0, 0);
}

void LetMessagesThrough(const PrintJob& job) {
    while (!job.aborted && PeekAndDispatchMessage()) {
    }
}

BOOL ABORTDLG(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetFocus(GetDlgItem(box, IDCANCEL));
        SetDlgItemText(box, IDC_ABORT_TITLE, JobOf(GetParent(box)).title);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            SetDlgItemText(box, IDC_ABORT_STATUS, kAbortingText);
            JobOf(GetParent(box)).aborted = true;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

BOOL ABORTPROC(HDC dc, int) {
    // Set up with the job it is for.
    auto* job = static_cast<PrintJob*>(AbortData(dc));
    if (!job) return 1;
    // Events go through on the clock's beat, as in the direct job: on a
    // real display, painting the box at every page of a long report would
    // take longer than drawing the pages, and a Cancel is still taken
    // within the beat.
    const std::int64_t now = TickCount();
    if (job->eventsLetThroughAt < 0 || now - job->eventsLetThroughAt >= ProgressPace::kIntervalMs) {
        job->eventsLetThroughAt = now;
        LetMessagesThrough(*job);
    }
    return job->aborted ? 0 : 1;
}
