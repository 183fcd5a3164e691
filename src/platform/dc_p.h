#pragma once

// The device context behind an HDC, shared by the screen and printer parts
// of the platform.

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/types.h"

struct DeviceContext {
    QFont font;
    QPainter* painter = nullptr;  // null for an information context
    UINT align = TA_LEFT;
    // A static control draws into a picture it shows once released.
    QLabel* label = nullptr;
    QPixmap picture;
    std::unique_ptr<QPainter> own;
    QWidget* surface = nullptr;

    // Printer contexts: the painter runs from STARTDOC to ENDDOC.
    std::unique_ptr<QPrinter> printer;
    AbortProcedure abortProc = nullptr;
    std::string pdfPath;  // a file printed into, removed with the context
    int jobIndex = -1;    // the printer output's own number for the document
    int pageLines = 0;    // lines of the page, where the printer sets them

    QFontMetrics Metrics() const {
        return printer ? QFontMetrics(font, printer.get()) : QFontMetrics(font);
    }
};

namespace platform_internal {
void RecordPrintedText(HDC dc, int x, int y, std::string_view text);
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

    static ScreenOutput& The();
    // Null puts the screen's own back.
    static void Install(ScreenOutput* output);
};
}  // namespace platform_internal
