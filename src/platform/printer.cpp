#include "platform/printer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QPrinterInfo>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/printer_p.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "resources/ids_printing.h"
#include "resources/stringids.h"
#include "storage/filesystem.h"
#include "storage/replacefile.h"
#include "storage/workfiles.h"

namespace {

constexpr char kDriver[] = "CUPS";
constexpr char kPort[] = "CUPS:";
constexpr std::size_t kSettingsSize = 64;

// The PDF file printer needs no print system, so it is always there.
constexpr char kPdfDriver[] = "PDF";
constexpr char kPdfPort[] = "FILE:";
// Dots per inch: at six lines to the inch, the line pitch comes to 1200 / 6 = 200 pixels.
constexpr int kPdfResolution = 1200;
// Its unprintable border, that of a common laser printer.
constexpr double kPdfMarginPoints = 18;

// Printer lines are set at six to the inch, the pitch of label stock and
// of a line printer's page.
constexpr double kLinesPerInch = 6;

// Compares without regard to ASCII case. The casts matter because tolower is undefined for
// negative values, which bytes above 127 become where char is signed.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

using platform_internal::PrinterList;
using platform_internal::PrinterOutput;

// The output used when no driver is installed. Device names are CP1252 on the program's side and
// QString on Qt's, so each method converts at this border.
class QtPrinterOutput final : public PrinterOutput {
public:
    PrinterList Printers() override {
        PrinterList p;
        QString def = QPrinterInfo::defaultPrinterName();
        if (!def.isEmpty()) p.defaultDevice = DefaultDeviceEntry(ToCp1252(def), kDriver, kPort);
        // Every system printer gets the same "CUPS,CUPS:" value, the form in which
        // GetProfileString returns a device's driver and port.
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            p.devices.push_back({ToCp1252(name), std::string(kDriver) + "," + kPort});
        return p;
    }

    bool HasDriver(std::string_view module) override { return SameText(module, kDriver); }

    // Fills in the printer and, where CUPS is built in, the queue name. A queue that is not empty
    // is what later makes CreateDC draw into a file and ENDDOC submit it.
    bool OpenPrinter(DeviceContext& dc, std::string_view device) override {
        QPrinterInfo info = QPrinterInfo::printerInfo(FromCp1252(device));
        if (info.isNull()) return false;
        dc.printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
#ifdef LUMITAPE_HAVE_CUPS
        // Qt cannot take back what it has begun to give a queue, so a
        // cancelled job would still print: the job is drawn into a file and
        // handed over only once ended.
        dc.queue = std::string(device);
#endif
        return true;
    }

    bool SubmitToQueue(std::string_view queue, const std::string& file, std::string_view title,
                       const QPageSize& paper) override {
#ifdef LUMITAPE_HAVE_CUPS
        const platform_internal::CupsCalls* cups = platform_internal::SystemCups();
        if (!cups) return false;
        cups_option_s* options = nullptr;
        int count = 0;
        // The paper goes along as a CUPS option, its Qt key in lower case: "A4" is sent as "a4".
        // An empty key sends no option and leaves the choice to the queue.
        const QByteArray media = paper.key().toLower().toLatin1();
        if (!media.isEmpty()) count = cups->addOption("media", media.constData(), count, &options);
        const int job = cups->printFile(std::string(queue).c_str(), file.c_str(),
                                        std::string(title).c_str(), count, options);
        // addOption allocates the array, so it is released whether or not the job was accepted.
        // CUPS answers with a job number, or 0 on failure.
        cups->freeOptions(count, options);
        return job > 0;
#else
        (void)queue, (void)file, (void)title, (void)paper;
        return false;
#endif
    }

    // Shows nothing itself: it reports whether the printer still exists, and PrinterSettingsDialog
    // then runs the page setup box.
    bool SettingsDialog(HWND, std::string_view device, std::string_view,
                        std::string_view) override {
        return !QPrinterInfo::printerInfo(FromCp1252(device)).isNull();
    }

    QPageSize DefaultPaper(std::string_view device) override {
        QPrinterInfo info = QPrinterInfo::printerInfo(FromCp1252(device));
        return info.isNull() ? QPageSize() : info.defaultPageSize();
    }

    // `path` is the proposal on entry and the chosen file on return. Cancelling leaves it
    // unchanged and returns false.
    bool AskPrintFile(std::string& path) override {
        QWidget* owner = QApplication::activeWindow();
        QFileDialog dialog(owner, "Print to PDF File");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter("PDF files (*.pdf)");
        dialog.setDefaultSuffix("pdf");
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(path)));
        bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        // As after a message box: the window it came from takes the keyboard back.
        dialog.hide();
        if (owner && owner->isVisible()) owner->activateWindow();
        if (!chosen) return false;
        path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
        return true;
    }
};

// Program-wide: the installed implementation of an interface tests replace.
PrinterOutput* g_output = nullptr;

bool IsPdfDevice(std::string_view device);

// The list is built anew on each call, so printers added or removed meanwhile are seen. The PDF
// printer comes last and becomes the default when the system names none.
PrinterList CurrentProfile() {
    PrinterList p = PrinterOutput::The().Printers();
    p.devices.push_back({kPdfPrinterName, std::string(kPdfDriver) + "," + kPdfPort});
    if (p.defaultDevice.empty())
        p.defaultDevice = DefaultDeviceEntry(kPdfPrinterName, kPdfDriver, kPdfPort);
    return p;
}

bool KnownDriver(std::string_view module) {
    return SameText(module, kPdfDriver) || PrinterOutput::The().HasDriver(module);
}

bool IsPdfDevice(std::string_view device) { return SameText(device, kPdfPrinterName); }

// The paper chosen in a printer's page setup; none chosen leaves the
// printer's own.
enum Paper : int { PaperDefault = 0, PaperLetter = 1, PaperA4 = 2 };

std::string PaperKey(std::string_view device) {
    std::string key(device);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

Paper ChosenPaper(const PageSetups& papers, std::string_view device) {
    auto it = papers.find(PaperKey(device));
    if (it == papers.end() || it->second < PaperDefault || it->second > PaperA4)
        return PaperDefault;
    return static_cast<Paper>(it->second);
}

// The PDF printer has no device to ask, so the system's measurement units decide: Letter for US
// units, otherwise A4. A system printer that gives no valid size falls back to A4.
QPageSize DefaultPaperOf(std::string_view device) {
    if (IsPdfDevice(device))
        return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                             ? QPageSize::Letter
                             : QPageSize::A4);
    QPageSize size = PrinterOutput::The().DefaultPaper(device);
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

QPageSize PaperOf(const PageSetups& papers, std::string_view device) {
    switch (ChosenPaper(papers, device)) {
    case PaperLetter: return QPageSize(QPageSize::Letter);
    case PaperA4: return QPageSize(QPageSize::A4);
    default: return DefaultPaperOf(device);
    }
}

// What the page setup box of a printer is handed: the device, and the page
// setups its choice goes to.
struct PageSetupJob {
    std::string device;
    PageSetups& papers;
};

// The page setup box: the paper a printer's jobs are printed on.
BOOL PAGESETUPDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        KeepWindowData(box, *reinterpret_cast<PageSetupJob*>(lParam));
        const PageSetupJob& job = *WindowData<PageSetupJob>(box);
        const std::string& device = job.device;
        std::string name = ToCp1252(DefaultPaperOf(device).name());
        ListAddString(box, IDC_PAGESETUP_PAPER, "Printer's default (" + name + ")");
        ListAddString(box, IDC_PAGESETUP_PAPER, "Letter (8.5 x 11 in)");
        ListAddString(box, IDC_PAGESETUP_PAPER, "A4 (210 x 297 mm)");
        ListSetCurSel(box, IDC_PAGESETUP_PAPER, ChosenPaper(job.papers, device));
        SetDlgItemText(box, IDC_PAGESETUP_PRINTER, device);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            PageSetupJob& job = *WindowData<PageSetupJob>(box);
            int chosen = ListGetCurSel(box, IDC_PAGESETUP_PAPER);
            if (chosen >= PaperDefault && chosen <= PaperA4)
                job.papers[PaperKey(job.device)] = chosen;
            EndDialog(box, 1);
            return 1;
        }
        case IDCANCEL: EndDialog(box, 0); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// The file name the PDF file printer proposes: the job's title in the
// program's folder, which is its catalog's.
std::string ProposedPdfName(std::string_view title) {
    // The title "Labels 3/4 " gives "Labels 3-4.pdf": a slash would otherwise be read as a folder,
    // and a zero character would cut the path short.
    QString name = FromCp1252(title).trimmed();
    name.replace('/', '-');
    name.remove(QChar('\0'));
    if (name.isEmpty() || name == "." || name == "..") name = "Lumitape";
    std::string folder;
    if (ProgramFileSystem().CurrentFolder(folder) != 0 || folder.empty()) folder = ".";
    // A folder that already ends in a slash, such as the root "/", gets no second one.
    if (folder.back() != '/') folder += '/';
    return folder + QFile::encodeName(name).toStdString() + ".pdf";
}

// Puts the finished document in its file; false after reporting why not.
bool WritePdfFile(const DeviceContext& dc, const std::string& bytes) {
    FileSystem& fs = ProgramFileSystem();
    FileReplacement file(fs, dc.pdfTarget, [](const std::string& t) { return t + ".tmp"; });
    int error = file.Create();
    if (!error) error = fs.Write(file.Fd(), bytes.data(), bytes.size());
    bool flushFailed = false;
    if (!error) error = file.Finish(flushFailed);
    if (!error) error = file.Commit({}).error;
    if (!error) return true;
    file.Abandon();
    ShowFailure(nullptr, {IDS_PDF_WRITE_FAILED, IDS_PDF_CAPTION, dc.pdfTarget, error}, MB_ICONSTOP);
    return false;
}

void ApplyPaper(DeviceContext& dc, const PageSetups& papers, std::string_view device) {
    QPageSize size = PaperOf(papers, device);
    if (dc.printer)
        dc.printer->setPageSize(size);
    else
        dc.pdf->setPageSize(size);
}

constexpr const char* kPrintWorkPrefix = "lumitape-print-";

// The print job's work file, for a signal that ends the program to remove.
char g_printWork[4096] = {};

void WatchPrintWork(const std::string& path) {
    // Emptied first and its first byte set last, so that a signal meanwhile
    // finds no name or the whole of it.
    g_printWork[0] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (path.empty() || path.size() >= sizeof g_printWork) return;
    std::memcpy(g_printWork + 1, path.data() + 1, path.size() - 1);
    g_printWork[path.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_printWork[0] = path[0];
    WatchWorkFileName(g_printWork);
}

// Points a queue's printer at a PDF file of its own, made new in the temp
// folder, keeping the resolution and page layout the queue gave it; false
// when no file could be made.
bool DrawIntoFile(DeviceContext& dc) {
    // Program-wide: numbers the program's temporary PDF files, unique for the process.
    static int serial = 0;
    FileSystem& fs = ProgramFileSystem();
    const QString folder = QDir::tempPath();
    std::string path;
    int error = EEXIST;
    for (int tries = 0; error == EEXIST && tries < 100; ++tries) {
        std::string rest = "-";
        rest += std::to_string(++serial);
        rest += ".pdf";
        const std::string name = WorkFileNameOf(kPrintWorkPrefix, getpid(), rest);
        path = QFile::encodeName(folder).toStdString() + "/" + name;
        int fd = -1;
        error = fs.Open(path, FileSystem::Mode::CreateWork, fd);
        if (!error) fs.Close(fd);
    }
    if (error) return false;
    dc.pdfPath = path;
    WatchPrintWork(path);
    const int resolution = dc.printer->resolution();
    const QPageLayout layout = dc.printer->pageLayout();
    const bool fullPage = dc.printer->fullPage();
    dc.printer->setOutputFormat(QPrinter::PdfFormat);
    dc.printer->setResolution(resolution);
    dc.printer->setFullPage(fullPage);
    dc.printer->setPageLayout(layout);
    dc.printer->setOutputFileName(QFile::decodeName(QByteArray::fromStdString(path)));
    return true;
}

// The printer's own default font, a fixed-pitch one as report lines are
// laid out in columns, sized so that a line fits the pitch.
void ChoosePrinterFont(DeviceContext& dc) {
    dc.linePitch = static_cast<int>(std::lround(dc.paged->logicalDpiY() / kLinesPerInch));
    dc.font = QFont("Courier");
    dc.font.setStyleHint(QFont::TypeWriter);
    dc.font.setFixedPitch(true);
    // Tries 10 points, then 9.5 and so on until the font's height fits the pitch. If none fits,
    // the font stays at 4 points.
    for (double points = 10; points >= 4; points -= 0.5) {
        dc.font.setPointSizeF(points);
        if (QFontMetrics(dc.font, dc.paged).height() <= dc.linePitch) break;
    }
}

bool NewPage(DeviceContext& dc) {
    if (!dc.pdfDocument) return dc.paged->newPage();
    dc.pdfDocument->NewPage();
    return true;
}

std::string ModuleOf(std::string_view driverFile) {
    // "PDF.DRV" gives "PDF". Without a dot, find returns npos and the whole name is kept.
    return std::string(driverFile.substr(0, driverFile.find('.')));
}

bool KnownDevice(std::string_view device) {
    PrinterList p = CurrentProfile();
    return std::any_of(p.devices.begin(), p.devices.end(),
                       [&](const auto& d) { return SameText(d.first, device); });
}

}  // namespace

// The name `Lab, 2nd` becomes `"Lab, 2nd",CUPS,CUPS:`. Within a quoted name each quote is doubled,
// so its end can still be found.
std::string DefaultDeviceEntry(std::string_view device, std::string_view driver,
                               std::string_view port) {
    std::string entry;
    // A name with a comma would be cut there by the reader, and one that
    // starts with a quote would be taken as quoted: both go in quotes.
    if (device.find(',') != std::string_view::npos || (!device.empty() && device[0] == '"')) {
        entry = "\"";
        for (char c : device) entry += c == '"' ? std::string("\"\"") : std::string(1, c);
        entry += "\"";
    } else {
        entry = device;
    }
    return entry + "," + std::string(driver) + "," + std::string(port);
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    PrinterList p = CurrentProfile();
    if (SameText(section, "windows")) {
        if (SameText(key, "device") && !p.defaultDevice.empty()) return p.defaultDevice;
    } else if (SameText(section, "devices")) {
        // An empty key asks for the names of all devices, each followed by a zero byte, in one
        // string. The result holds embedded zeros, so its length must come from size().
        if (key.empty()) {
            std::string keys;
            for (const auto& d : p.devices) keys += d.first + '\0';
            return keys;
        }
        for (const auto& d : p.devices)
            if (SameText(d.first, key)) return d.second;
    }
    return std::string(defaultValue);
}

std::vector<std::string> GetProfileKeys(std::string_view section) {
    std::vector<std::string> keys;
    if (SameText(section, "devices"))
        for (const auto& d : CurrentProfile().devices) keys.push_back(d.first);
    return keys;
}

bool DriverFileExists(std::string_view driverFile) { return KnownDriver(ModuleOf(driverFile)); }

HDC CreateDC(std::string_view driver, std::string_view device, std::string_view port,
             const PageSetups& papers) {
    (void)port;
    if (!KnownDriver(driver) || !KnownDevice(device)) return nullptr;
    auto* dc = new DeviceContext;
    if (IsPdfDevice(device)) {
        if (!SameText(driver, kPdfDriver)) {
            delete dc;
            return nullptr;
        }
        // Qt's writer only measures: it is never drawn on.
        dc->pdf = std::make_unique<QPdfWriter>(QString());
        dc->pdf->setResolution(kPdfResolution);
        dc->pdf->setCreator("Lumitape");
        dc->paged = dc->pdf.get();
        ApplyPaper(*dc, papers, device);
        dc->pdf->setPageMargins(
            QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints),
            QPageLayout::Point);
    } else {
        if (!PrinterOutput::The().OpenPrinter(*dc, device)) {
            delete dc;
            return nullptr;
        }
        dc->paged = dc->printer.get();
        dc->printer->setFullPage(false);
        ApplyPaper(*dc, papers, device);
        if (!dc->queue.empty() && !DrawIntoFile(*dc)) {
            DeleteDC(dc);
            return nullptr;
        }
    }
    ChoosePrinterFont(*dc);
    return dc;
}

void DeleteDC(HDC dc) {
    if (!dc) return;
    // A document never ended is given up rather than sent.
    dc->pdfDocument.reset();
    if (dc->own && dc->own->isActive()) {
        if (dc->printer) dc->printer->abort();
        dc->own.reset();
    }
    if (!dc->pdfPath.empty()) {
        WatchPrintWork({});
        ProgramFileSystem().Remove(dc->pdfPath);
    }
    delete dc;
}

int Escape(HDC dc, int escape, AbortProcedure proc, void* data) {
    if (!dc || !dc->paged || escape != SETABORTPROC) return SP_ERROR;
    dc->abortProc = proc;
    dc->abortData = data;
    return 1;
}

void* AbortData(HDC dc) { return dc ? dc->abortData : nullptr; }

int Escape(HDC dc, int escape, std::string_view data) {
    if (!dc || !dc->paged) return SP_ERROR;
    if (!PrinterOutput::The().EscapeAllowed(escape)) return SP_ERROR;
    switch (escape) {
    case STARTDOC: {
        if (dc->Drawing()) return SP_ERROR;
        if (dc->pdf) {
            // The user names the file; giving none cancels the job.
            dc->pdfTarget = ProposedPdfName(data);
            if (!PrinterOutput::The().AskPrintFile(dc->pdfTarget)) return SP_APPABORT;
            dc->pdf->setTitle(FromCp1252(data).trimmed());
            const QPageLayout layout = dc->pdf->pageLayout();
            platform_internal::PdfWriter::Page page;
            page.width = layout.fullRectPoints().width();
            page.height = layout.fullRectPoints().height();
            page.left = layout.paintRectPoints().left();
            page.top = layout.paintRectPoints().top();
            page.pointsPerPixel = 72.0 / dc->pdf->resolution();
            dc->pdfDocument =
                std::make_unique<platform_internal::PdfWriter>(page, dc->font, *dc->pdf);
            dc->pageEnded = false;
            PrinterOutput::The().DocumentStarted(*dc, data);
            return 1;
        }
        dc->printer->setDocName(FromCp1252(data).trimmed());
        dc->pageEnded = false;
        dc->own = std::make_unique<QPainter>();
        if (!dc->own->begin(dc->paged)) {
            dc->own.reset();
            return SP_ERROR;
        }
        dc->painter = dc->own.get();
        dc->painter->setFont(dc->font);
        PrinterOutput::The().DocumentStarted(*dc, data);
        return 1;
    }
    case NEWFRAME: {
        if (!dc->Drawing()) return SP_ERROR;
        // The spooler asks the program whether to go on while it takes the
        // page.
        if (dc->abortProc && !dc->abortProc(dc, 0)) return SP_APPABORT;
        // A page ended twice over is an empty page of its own.
        if (dc->pageEnded) {
            if (!NewPage(*dc)) return SP_ERROR;
            PrinterOutput::The().PageStarted(*dc);
        }
        dc->pageEnded = true;
        return 1;
    }
    case ENDDOC: {
        if (dc->pdfDocument) {
            const std::string bytes = dc->pdfDocument->Finish(ToCp1252(dc->pdf->title()));
            dc->pdfDocument.reset();
            const bool ok = WritePdfFile(*dc, bytes);
            PrinterOutput::The().DocumentEnded(*dc);
            return ok ? 1 : SP_ERROR;
        }
        if (!dc->own) return SP_ERROR;
        bool ok = dc->own->end();
        dc->own.reset();
        dc->painter = nullptr;
        if (ok && !dc->queue.empty() && !dc->previewing)
            ok = PrinterOutput::The().SubmitToQueue(dc->queue, dc->pdfPath,
                                                    ToCp1252(dc->printer->docName()),
                                                    dc->printer->pageLayout().pageSize());
        PrinterOutput::The().DocumentEnded(*dc);
        return ok ? 1 : SP_ERROR;
    }
    default: return SP_ERROR;
    }
}

namespace platform_internal {

// On false, `calls` may be partly filled and must not be used. SystemCups keeps to this by
// returning null then.
bool LoadCupsCalls(const char* library, CupsCalls& calls) {
    // Never closed: a library that is in use stays for the program's life.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    calls.addOption = reinterpret_cast<decltype(calls.addOption)>(dlsym(handle, "cupsAddOption"));
    calls.printFile = reinterpret_cast<decltype(calls.printFile)>(dlsym(handle, "cupsPrintFile"));
    calls.freeOptions =
        reinterpret_cast<decltype(calls.freeOptions)>(dlsym(handle, "cupsFreeOptions"));
    return calls.addOption && calls.printFile && calls.freeOptions;
}

// The library is looked for once, on the first call, and the outcome is kept, a failure included.
const CupsCalls* SystemCups() {
    // Program-wide: the print library, opened at the first job that needs it.
    static CupsCalls calls;
    static const bool loaded = LoadCupsCalls("libcups.so.2", calls);
    return loaded ? &calls : nullptr;
}

void RecordPrintedText(HDC dc, int x, int y, std::string_view text) {
    PrinterOutput::The().TextPrinted(*dc, x, y, text);
}

void BeginPendingPage(HDC dc) {
    if (!dc->pageEnded || !dc->Drawing()) return;
    dc->pageEnded = false;
    if (NewPage(*dc)) PrinterOutput::The().PageStarted(*dc);
}

int PrinterDeviceCaps(HDC dc, int index) {
    QPagedPaintDevice* p = dc->paged;
    const QPageLayout layout = p->pageLayout();
    const int dpi = p->logicalDpiX();
    switch (index) {
    case HORZRES: return p->width();
    case VERTRES:
        if (dc->pageLines > 0) {
            QFontMetrics fm = dc->Metrics();
            int line = dc->linePitch > 0 ? dc->linePitch : fm.height() + std::max(0, fm.leading());
            return dc->pageLines * line;
        }
        return p->height();
    case PHYSICALWIDTH: return layout.fullRectPixels(dpi).width();
    case PHYSICALHEIGHT: return layout.fullRectPixels(dpi).height();
    case PHYSICALOFFSETX: return layout.paintRectPixels(dpi).left();
    case PHYSICALOFFSETY: return layout.paintRectPixels(dpi).top();
    case HORZSIZE: return p->widthMM();
    case VERTSIZE: return p->heightMM();
    case LOGPIXELSX: return p->logicalDpiX();
    case LOGPIXELSY: return p->logicalDpiY();
    case BITSPIXEL:
    case PLANES: return 1;
    case NUMCOLORS: return 2;
    default: return 0;
    }
}

}  // namespace platform_internal

std::vector<char> CopyPrinterSettings(std::string_view device, std::string_view,
                                      std::string_view driverFile) {
    if (!DriverFileExists(driverFile)) return {};
    std::vector<char> block(kSettingsSize, '\0');
    // At most 63 bytes of the name are copied, so the last of the 64 stays zero and the name is
    // terminated even when cut. An unknown driver gives an empty block instead.
    std::memcpy(block.data(), device.data(), std::min(device.size(), kSettingsSize - 1));
    return block;
}

bool PrinterSettingsDialog(HWND owner, std::string_view device, std::string_view port,
                           std::string_view driverFile, PageSetups& papers) {
    std::string module = ModuleOf(driverFile);
    if (!KnownDriver(module)) return false;
    if (!IsPdfDevice(device) &&
        !PrinterOutput::The().SettingsDialog(owner, device, port, driverFile))
        return false;
    PageSetupJob job{std::string(device), papers};
    // The driver's settings are made by now: a page setup box that cannot
    // be created is said to have failed, and the setup stands.
    RunDialog(kPageSetupTemplate, owner, PAGESETUPDLG, reinterpret_cast<LPARAM>(&job),
              IDS_PRSETUPCALL_CAPTION);
    return true;
}

// The installed output is looked up on each call, so Install takes effect from the next call on,
// even in the middle of a job.
PrinterOutput& PrinterOutput::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static QtPrinterOutput qt;
    return g_output ? *g_output : qt;
}

void PrinterOutput::Install(PrinterOutput* output) { g_output = output; }

// A variable that is set but empty counts as unset. Any port other than 2 is treated as the first.
std::string DirectPortPath(int port) {
    const char* env = std::getenv(port == 2 ? "LUMITAPE_LPT2" : "LUMITAPE_LPT1");
    if (env && *env) return env;
    return port == 2 ? "/dev/lp1" : "/dev/lp0";
}

void RemoveStalePrintWork() {
    RemoveStaleWorkFiles(ProgramFileSystem(), QFile::encodeName(QDir::tempPath()).toStdString(),
                         {kPrintWorkPrefix});
}
