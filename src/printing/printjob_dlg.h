#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/recordwindow.h"
#include "platform/dc.h"
#include "platform/types.h"

// The frame every print job shares, for paper and for the direct ports:
// the progress box with its Cancel, the abort procedure, the walk over the
// displayed file, and the start and end of a job.

enum : int {
    IDS_PRINTJOB_CAPTION = 436,
    IDS_PRINTJOB_NO_START = 437,
    IDS_PRINTJOB_NO_ABORTBOX = 438,
    IDS_DIRECTJOB_CAPTION = 473,
    IDS_DIRECTJOB_NO_STREAM = 475,
    IDS_DIRECTJOB_OPEN_FAILED = 1261,
    IDS_DIRECTJOB_WRITE_FAILED = 1262,
};

// Set by the progress box's Cancel; every job clears it first.
extern bool AbortFlag;
// The progress box of the running job, or null.
extern HWND AbortDialog;
// What the progress box shows as the job's name.
extern std::string PrintJobTitle;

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
// named PrintJobTitle and the progress box. False after reporting why not,
// with the context deleted.
bool StartPrinterJob(HWND main, HDC dc, int noStartText, int noBoxText, int caption);
// Ends a job through the printer: the last page and the document unless
// it failed or was cancelled, then the progress box and the context go,
// and the view reloads its window.
void FinishPrinterJob(HWND main, HDC dc, int result);
// Ends a job straight to a port: the last page end unless it failed or was
// cancelled, the stream closed, the progress box gone, a failed write
// reported with the port and the system's reason, and the view reloaded.
void FinishDirectJob(HWND main, FILE* stream, bool failed, int error);
// Closes a port opened by OpenDirectPort, a file standing in for it cut
// after the text written; 0, or the system's reason.
int ClosePort(FILE* stream);
// Writes `text` straight to the port of `stream`, past its buffer, for a
// job that hands it large blocks; 0, or the system's reason.
int WriteToPort(FILE* stream, std::string_view text);
// Opens the chosen parallel port; null after reporting why not, with the
// port and the system's reason when the port itself cannot be opened.
FILE* OpenDirectPort(HWND main);
// Lets waiting messages through, the progress box's Cancel among them.
void LetMessagesThrough();

// The last page and the end of a document through the printer, unless the
// job failed (`result` negative) or was cancelled; the last result.
int EndPrinterDocument(HDC dc, int result);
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
