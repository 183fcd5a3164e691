#pragma once

// The device context behind an HDC, shared by the screen and printer parts
// of the platform.

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdfwriter.h"
#include "platform/printer.h"
#include "platform/types.h"

struct DeviceContext {
    // Screen text waiting for the words it needs to be laid out together
    // with those of the other texts of the paint; drawn before anything
    // else is and when the context ends.
    struct PendingText {
        int x;
        int y;
        UINT align;
        std::string text;
    };
    std::vector<PendingText> pendingText;

    QFont font;
    QPainter* painter = nullptr;  // null for an information context
    UINT align = TA_LEFT;
    // A static control draws into a picture it shows once released.
    QLabel* label = nullptr;
    QPixmap picture;
    std::unique_ptr<QPainter> own;
    QWidget* surface = nullptr;

    // Printer contexts: the painter runs from STARTDOC to ENDDOC. `paged`
    // is what is measured on: a system printer, or for the PDF file printer
    // Qt's writer, which gives the page and the font's metrics while our
    // own writer draws the document, kept in memory until it is ended.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<platform_internal::PdfWriter> pdfDocument;
    QPagedPaintDevice* paged = nullptr;
    std::string pdfTarget;  // where the PDF file printer puts the document
    AbortProcedure abortProc = nullptr;
    void* abortData = nullptr;
    // The system queue a document printed into `pdfPath` is handed to once
    // it is ended; empty where the printer itself takes the document.
    std::string queue;
    std::string pdfPath;  // a file printed into, removed with the context
    // Drawn for a preview's window: an ended document goes nowhere.
    bool previewing = false;
    int jobIndex = -1;  // the printer output's own number for the document
    int pageLines = 0;  // lines of the page, where the printer sets them
    int linePitch = 0;  // device pixels from one printed line to the next
    // A page break ends the page; the next one begins with what is drawn
    // on it, so that a document does not end with an empty page of its own.
    bool pageEnded = false;

    // Whether a document is begun and not yet ended.
    bool Drawing() const { return own || pdfDocument; }

    QFontMetrics Metrics() const { return paged ? QFontMetrics(font, paged) : QFontMetrics(font); }
};

namespace platform_internal {
void RecordPrintedText(HDC dc, int x, int y, std::string_view text);
// Begins the page that the last page break left to come.
void BeginPendingPage(HDC dc);
int PrinterDeviceCaps(HDC dc, int index);

// Told what device contexts draw on the screen. The screen's own keeps no
// record; a driver (the test driver) may install one that does.
class ScreenOutput {
public:
    virtual ~ScreenOutput() = default;
    // Text drawn at (x, y) with the context's alignment.
    virtual void TextDrawn(const DeviceContext&, int, int, std::string_view) {}
    // A bitmap resource drawn at (x, y), on any context.
    virtual void BitmapDrawn(const std::string&, int, int) {}
    // The program set the text of control `id` of a dialog.
    virtual void ControlTextSet(HWND, int, std::string_view) {}

    static ScreenOutput& The();
    // Null puts the screen's own back.
    static void Install(ScreenOutput* output);
};
}  // namespace platform_internal
