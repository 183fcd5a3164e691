#include "platform/printer.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/printer_p.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

constexpr char kDriver[] = "CUPS";
constexpr char kPort[] = "CUPS:";
constexpr std::size_t kSettingsSize = 64;

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

using platform_internal::PrinterList;
using platform_internal::PrinterOutput;

class QtPrinterOutput final : public PrinterOutput {
public:
    PrinterList Printers() override {
        PrinterList p;
        QString def = QPrinterInfo::defaultPrinterName();
        if (!def.isEmpty()) p.defaultDevice = ToCp1252(def) + "," + kDriver + "," + kPort;
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            p.devices.push_back({ToCp1252(name), std::string(kDriver) + "," + kPort});
        return p;
    }

    bool HasDriver(std::string_view module) override { return SameText(module, kDriver); }

    bool OpenPrinter(DeviceContext& dc, std::string_view device) override {
        QPrinterInfo info = QPrinterInfo::printerInfo(FromCp1252(device));
        if (info.isNull()) return false;
        dc.printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        return true;
    }

    bool SettingsDialog(HWND owner, std::string_view device, std::string_view,
                        std::string_view) override {
        QPrinterInfo info = QPrinterInfo::printerInfo(FromCp1252(device));
        if (info.isNull()) return false;
        QPrinter printer(info);
        QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr;
        QPageSetupDialog dialog(&printer, ownerWidget);
        dialog.exec();
        return true;
    }
};

PrinterOutput* g_output = nullptr;

PrinterList CurrentProfile() { return PrinterOutput::The().Printers(); }

bool KnownDriver(std::string_view module) { return PrinterOutput::The().HasDriver(module); }

std::string ModuleOf(std::string_view driverFile) {
    return std::string(driverFile.substr(0, driverFile.find('.')));
}

bool KnownDevice(std::string_view device) {
    PrinterList p = CurrentProfile();
    return std::any_of(p.devices.begin(), p.devices.end(),
                       [&](const auto& d) { return SameText(d.first, device); });
}

}  // namespace

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    PrinterList p = CurrentProfile();
    if (SameText(section, "windows")) {
        if (SameText(key, "device") && !p.defaultDevice.empty()) return p.defaultDevice;
    } else if (SameText(section, "devices")) {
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

HDC CreateDC(std::string_view driver, std::string_view device, std::string_view port) {
    (void)port;
    if (!KnownDriver(driver) || !KnownDevice(device)) return nullptr;
    auto* dc = new DeviceContext;
    if (!PrinterOutput::The().OpenPrinter(*dc, device)) {
        delete dc;
        return nullptr;
    }
    dc->printer->setFullPage(false);
    // The printer's own default font: a fixed-pitch one, as report lines
    // are laid out in columns.
    dc->font = QFont("Courier", 10);
    dc->font.setStyleHint(QFont::TypeWriter);
    dc->font.setFixedPitch(true);
    return dc;
}

void DeleteDC(HDC dc) {
    if (!dc) return;
    // A document never ended is given up rather than sent.
    if (dc->own && dc->own->isActive()) {
        dc->printer->abort();
        dc->own.reset();
    }
    if (!dc->pdfPath.empty()) std::remove(dc->pdfPath.c_str());
    delete dc;
}

int Escape(HDC dc, int escape, AbortProcedure proc) {
    if (!dc || !dc->printer || escape != SETABORTPROC) return SP_ERROR;
    dc->abortProc = proc;
    return 1;
}

int Escape(HDC dc, int escape, std::string_view data) {
    if (!dc || !dc->printer) return SP_ERROR;
    if (!PrinterOutput::The().EscapeAllowed(escape)) return SP_ERROR;
    switch (escape) {
    case STARTDOC: {
        if (dc->own) return SP_ERROR;
        dc->printer->setDocName(FromCp1252(data));
        dc->own = std::make_unique<QPainter>();
        if (!dc->own->begin(dc->printer.get())) {
            dc->own.reset();
            return SP_ERROR;
        }
        dc->painter = dc->own.get();
        dc->painter->setFont(dc->font);
        PrinterOutput::The().DocumentStarted(*dc, data);
        return 1;
    }
    case NEWFRAME: {
        if (!dc->own) return SP_ERROR;
        // The spooler asks the program whether to go on while it takes the
        // page.
        if (dc->abortProc && !dc->abortProc(dc, 0)) return SP_APPABORT;
        if (!dc->printer->newPage()) return SP_ERROR;
        PrinterOutput::The().PageStarted(*dc);
        return 1;
    }
    case ENDDOC: {
        if (!dc->own) return SP_ERROR;
        bool ok = dc->own->end();
        dc->own.reset();
        dc->painter = nullptr;
        PrinterOutput::The().DocumentEnded(*dc);
        return ok ? 1 : SP_ERROR;
    }
    default: return SP_ERROR;
    }
}

namespace platform_internal {

void RecordPrintedText(HDC dc, int x, int y, std::string_view text) {
    PrinterOutput::The().TextPrinted(*dc, x, y, text);
}

int PrinterDeviceCaps(HDC dc, int index) {
    QPrinter* p = dc->printer.get();
    switch (index) {
    case HORZRES: return p->width();
    case VERTRES:
        if (dc->pageLines > 0) {
            QFontMetrics fm = dc->Metrics();
            return dc->pageLines * (fm.height() + std::max(0, fm.leading()));
        }
        return p->height();
    case HORZSIZE: return p->widthMM();
    case VERTSIZE: return p->heightMM();
    case LOGPIXELSX: return p->logicalDpiX();
    case LOGPIXELSY: return p->logicalDpiY();
    case BITSPIXEL: return 1;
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
    std::memcpy(block.data(), device.data(), std::min(device.size(), kSettingsSize - 1));
    return block;
}

bool PrinterSettingsDialog(HWND owner, std::string_view device, std::string_view port,
                           std::string_view driverFile) {
    std::string module = ModuleOf(driverFile);
    if (!KnownDriver(module)) return false;
    return PrinterOutput::The().SettingsDialog(owner, device, port, driverFile);
}

PrinterOutput& PrinterOutput::The() {
    static QtPrinterOutput qt;
    return g_output ? *g_output : qt;
}

void PrinterOutput::Install(PrinterOutput* output) { g_output = output; }

std::string DirectPortPath(int port) {
    const char* env = std::getenv(port == 2 ? "LUMITAPE_LPT2" : "LUMITAPE_LPT1");
    if (env && *env) return env;
    return port == 2 ? "/dev/lp1" : "/dev/lp0";
}
