#include "platform/preview.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <cmath>
#include <memory>

#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/preview_p.h"
#include "platform/printer_p.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "storage/filesystem.h"

namespace {

using platform_internal::PreviewRunner;

class QtPreviewRunner final : public PreviewRunner {
public:
    void Run(QPrintPreviewDialog& dialog) override { dialog.exec(); }
};

// Program-wide: the installed implementation of an interface tests replace.
PreviewRunner* g_runner = nullptr;

}  // namespace

PreviewRunner& PreviewRunner::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static QtPreviewRunner qt;
    return g_runner ? *g_runner : qt;
}

void PreviewRunner::Install(PreviewRunner* runner) { g_runner = runner; }

namespace {

// What the preview draws on for a context without a printer of its own
// (the PDF file printer's writes a file): a printer of the same page,
// resolution, font and line pitch, so that the pages come out alike.
std::unique_ptr<DeviceContext> StandIn(const DeviceContext& like) {
    auto dc = std::make_unique<DeviceContext>();
    dc->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    dc->printer->setOutputFormat(QPrinter::PdfFormat);
    dc->printer->setResolution(like.paged->logicalDpiY());
    dc->printer->setPageLayout(like.paged->pageLayout());
    dc->paged = dc->printer.get();
    dc->font = like.font;
    dc->linePitch = like.linePitch;
    dc->pageLines = like.pageLines;
    return dc;
}

// A file printed from the preview is named, as the PDF file printer names
// it, after the job's title in the program's folder.
void ProposeFileName(QPrinter& printer, std::string_view title) {
    if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return;
    QString name = FromCp1252(title).trimmed();
    name.replace('/', '-');
    if (name.isEmpty() || name == "." || name == "..") name = "Lumitape";
    std::string folder;
    QString dir = ".";
    if (ProgramFileSystem().CurrentFolder(folder) == 0 && !folder.empty())
        dir = QFile::decodeName(folder.c_str());
    printer.setOutputFileName(dir + "/" + name + ".pdf");
}

}  // namespace

void PrintPreview(HWND owner, HDC dc, std::string_view title,
                  const std::function<void(HDC dc)>& draw) {
    if (!dc || !dc->paged) return;
    std::unique_ptr<DeviceContext> standIn;
    HDC on = dc;
    if (!dc->printer) {
        standIn = StandIn(*dc);
        on = standIn.get();
    }
    ProposeFileName(*on->printer, title);
    QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr;
    QPrintPreviewDialog dialog(on->printer.get(), ownerWidget);
    dialog.setWindowTitle(FromCp1252(title).trimmed());
    // The preview hands over the context's own printer, drawing into the
    // preview or, printed from there, onto paper.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [on, &draw](QPrinter*) { draw(on); });
    // The PDF file printer has no system printer behind it: its Print asks
    // for the file as the printer itself does, not in the system's print
    // dialog, which would offer the system's default printer instead. A
    // queue's job, drawn into a file of its own, goes to that queue: the
    // system's dialog would offer other printers and show that file.
    if (standIn || !on->queue.empty()) {
        const bool askFile = standIn != nullptr;
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (action->text().remove('&') != "Print") continue;
            QObject::disconnect(action, &QAction::triggered, &dialog, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, [&dialog, on, askFile] {
                QPrinter* printer = on->printer.get();
                if (askFile) {
                    std::string path = QFile::encodeName(printer->outputFileName()).toStdString();
                    if (!platform_internal::PrinterOutput::The().AskPrintFile(path)) return;
                    printer->setOutputFileName(QFile::decodeName(path.c_str()));
                }
                on->previewing = false;
                if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->print();
                on->previewing = true;
                dialog.accept();
            });
        }
    }
    // Only a print from the preview hands the pages on: the pages drawn for
    // the window would reach the queue as an empty job.
    on->previewing = true;
    PreviewRunner::The().Run(dialog);
    on->previewing = false;
    // Qt's window does not hand the keyboard back when it closes, and a
    // window manager that focuses the pointer's window would leave none.
    dialog.hide();
    if (ownerWidget && ownerWidget->isVisible()) ownerWidget->window()->activateWindow();
    // A document the drawing left open is not sent anywhere.
    if (on->own && on->own->isActive()) on->own->end();
    on->own.reset();
    on->painter = nullptr;
}

HDC CreatePreviewDC() {
    auto* dc = new DeviceContext;
    dc->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    dc->printer->setFullPage(false);
    dc->paged = dc->printer.get();
    // The font of every printer context: fixed pitch for columns of text,
    // six lines to the inch.
    dc->linePitch = static_cast<int>(std::lround(dc->paged->logicalDpiY() / 6.0));
    dc->font = QFont("Courier");
    dc->font.setStyleHint(QFont::TypeWriter);
    dc->font.setFixedPitch(true);
    for (double points = 10; points >= 4; points -= 0.5) {
        dc->font.setPointSizeF(points);
        if (QFontMetrics(dc->font, dc->paged).height() <= dc->linePitch) break;
    }
    return dc;
}
