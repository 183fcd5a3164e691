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
}  // namespace platform_internal
