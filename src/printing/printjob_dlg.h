#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/recordwindow.h"
#include "platform/dc.h"
#include "platform/types.h"
#include "resources/stringids.h"

// The frame every print job shares, for paper and for the direct ports:
// the progress box with its Cancel, the abort procedure, the walk over the
// displayed file, and the start and end of a job.

// The running print job: what the progress box shows as its name, the
// progress box (null when none), and whether the box's Cancel was given
// (every job clears it first). The main window keeps it all its life; the
// progress box finds it there, the printer's abort procedure through the
// context.
struct PrintJob {
    std::string title;
    HWND abortBox = nullptr;
    bool aborted = false;
    // When the abort procedure last let events through (TickCount), -1
    // before it first did in the job.
    std::int64_t eventsLetThroughAt = -1;
};
PrintJob& JobOf(HWND main);

// The progress box and the printer's abort procedure.
BOOL ABORTDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABORTPROC(HDC dc, int code);

// Shows a counter of the progress box.
void SetItemNumber(HWND box, int id, int value);
// Reads the displayed file from its start and hands each record to
// `print` while it says to go on; `more` is asked after every window's worth
// of records (kWindowRecords). The view's window is left as it is.
void ForEachRecord(HWND main, const std::function<bool(const CatalogRecord&)>& print,
                   const std::function<bool()>& more);
// Opens the progress box and disables the main window; false after
// reporting `failText` when the box cannot be had.
bool OpenAbortBox(HWND main, int failText, int failCaption);
void CloseAbortBox(HWND main);
// Starts a job through the printer: the abort procedure, the document
// named by the job's title and the progress box. False after reporting why not,
// with the context deleted.
bool StartPrinterJob(HWND main, HDC dc, int noStartText, int noBoxText, int caption);
// Ends a job through the printer: the last page and the document unless
// it failed or was cancelled, then the progress box and the context go,
// and the view reloads its window.
void FinishPrinterJob(HWND main, HDC dc, int result);
// What a direct job gathers before it hands text to a file standing in for
// its port.
inline constexpr std::size_t kPortBlock = 64 * 1024;

// A direct job's way to its port. A file standing in for the port gets the
// text in large blocks; a device or a pipe, which may take it slowly, gets
// each piece as it comes, so that the job is never far ahead of it. While
// the port is busy, messages go through: the progress box paints and its
// Cancel works, which the job takes at its next page end. A cancelled job
// gives up on a port that takes nothing for a few seconds (ETIMEDOUT).
class PortWriter {
public:
    PortWriter() = default;
    PortWriter(const PortWriter&) = delete;
    PortWriter& operator=(const PortWriter&) = delete;
    ~PortWriter();

    // Opens the chosen port; false after reporting why not, with the port
    // and the system's reason.
    bool Open(HWND main);
    // Hands `text` on; false once a write failed.
    bool Write(std::string_view text);
    // What the job should gather before it writes: kPortBlock for a file,
    // nothing for a port that may be slow.
    std::size_t Block() const { return file_ ? kPortBlock : 0; }
    // Closes the port, a file standing in for it cut after the text
    // written; the first failure, or 0.
    int Close();
    int Error() const { return error_; }
    // True when the text so far ends at a page end, or there is none.
    bool AtPageEnd() const { return pageEnded_; }

private:
    // Writes all of `text`, letting messages through while the port is
    // busy; 0, or the system's reason.
    int Send(std::string_view text);

    const PrintJob* job_ = nullptr;
    int fd_ = -1;
    bool file_ = false;
    std::string gathered_;
    std::int64_t written_ = 0;
    int error_ = 0;
    bool pageEnded_ = true;
};

// Ends a job straight to a port: the last page end unless the job failed,
// or was cancelled where a page ended; the port closed, the progress box
// gone, a failed write reported with the port and the system's reason, and
// the view reloaded.
void FinishDirectJob(HWND main, PortWriter& port);
// Lets waiting messages through, the progress box's Cancel among them.
void LetMessagesThrough(const PrintJob& job);

// The last page and the end of a document through the printer, unless the
// job failed (`result` negative) or was cancelled; the last result.
int EndPrinterDocument(const PrintJob& job, HDC dc, int result);
// Previews a job through the printer of `dc`: `pages` draws the job's
// pages on a begun document, as the job itself does, and returns its last
// result. The view reloads its window afterwards.
void PreviewPrinterJob(HWND owner, HWND main, HDC dc, const std::function<int(HDC)>& pages);
// Previews the text a direct job sends to its port, one page up to each
// page end. The view reloads its window afterwards.
void PreviewPortText(HWND owner, HWND main, const std::string& text);
// Previews a job as it would print now: for a direct port the text that
// `portText` hands its writer, with the last page end; else the pages that
// `pages` draws through the chosen printer, whose missing context is told
// by `noPrinter` under `caption`.
void PreviewJob(HWND owner, HWND main,
                const std::function<void(const std::function<bool(std::string_view)>&)>& portText,
                const std::function<int(HDC)>& pages, int noPrinter, int caption);
