#include "platform/printer.h"

#include <QApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

constexpr char kDriver[] = "CUPS";
constexpr char kPort[] = "CUPS:";
constexpr std::size_t kSettingsSize = 64;

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Profile {
    std::string defaultDevice;
    std::vector<std::pair<std::string, std::string>> devices;
};

Profile CurrentProfile() {
    Profile p;
    if (const TestDriver::PrinterProfile* test = TestDriver::TestPrinterProfile()) {
        p.defaultDevice = test->defaultDevice;
        p.devices = test->devices;
        return p;
    }
    QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty()) p.defaultDevice = ToCp1252(def) + "," + kDriver + "," + kPort;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        p.devices.push_back({ToCp1252(name), std::string(kDriver) + "," + kPort});
    return p;
}

bool KnownDriver(std::string_view module) {
    if (const TestDriver::PrinterProfile* test = TestDriver::TestPrinterProfile())
        return std::any_of(test->drivers.begin(), test->drivers.end(),
                           [&](const std::string& d) { return SameText(d, module); });
    return SameText(module, kDriver);
}

std::string ModuleOf(std::string_view driverFile) {
    return std::string(driverFile.substr(0, driverFile.find('.')));
}

bool KnownDevice(std::string_view device) {
    Profile p = CurrentProfile();
    return std::any_of(p.devices.begin(), p.devices.end(),
                       [&](const auto& d) { return SameText(d.first, device); });
}

QWidget* WidgetOfWindow(HWND window) { return IsWindow(window) ? window->widget.data() : nullptr; }

}  // namespace

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    Profile p = CurrentProfile();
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
    if (const TestDriver::PrinterProfile* test = TestDriver::TestPrinterProfile()) {
        static int serial = 0;
        dc->printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        dc->printer->setOutputFormat(QPrinter::PdfFormat);
        dc->pdfPath = QDir::temp()
                          .filePath(QString("lumitape-print-%1-%2.pdf").arg(getpid()).arg(++serial))
                          .toStdString();
        dc->printer->setOutputFileName(QString::fromStdString(dc->pdfPath));
        dc->pageLines = test->pageLines;
    } else {
        QPrinterInfo info = QPrinterInfo::printerInfo(FromCp1252(device));
        if (info.isNull()) {
            delete dc;
            return nullptr;
        }
        dc->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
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
    if (TestDriver::Active() && TestDriver::TakeEscapeFailure(escape)) return SP_ERROR;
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
        if (TestDriver::Active()) {
            auto& log = TestDriver::PrintJobLog();
            TestDriver::PrintJob job;
            job.title = std::string(data);
            job.pages.emplace_back();
            log.push_back(job);
            dc->jobIndex = static_cast<int>(log.size()) - 1;
        }
        return 1;
    }
    case NEWFRAME: {
        if (!dc->own) return SP_ERROR;
        // The spooler asks the program whether to go on while it takes the
        // page.
        if (dc->abortProc && !dc->abortProc(dc, 0)) return SP_APPABORT;
        if (!dc->printer->newPage()) return SP_ERROR;
        if (dc->jobIndex >= 0) TestDriver::PrintJobLog()[dc->jobIndex].pages.emplace_back();
        return 1;
    }
    case ENDDOC: {
        if (!dc->own) return SP_ERROR;
        bool ok = dc->own->end();
        dc->own.reset();
        dc->painter = nullptr;
        if (dc->jobIndex >= 0) TestDriver::PrintJobLog()[dc->jobIndex].ended = true;
        return ok ? 1 : SP_ERROR;
    }
    default: return SP_ERROR;
    }
}

namespace platform_internal {

void RecordPrintedText(HDC dc, int x, int y, std::string_view text) {
    if (dc->jobIndex < 0) return;
    auto& job = TestDriver::PrintJobLog()[dc->jobIndex];
    job.pages.back().push_back({x, y, std::string(text), dc->align});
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
    if (const TestDriver::PrinterProfile* test = TestDriver::TestPrinterProfile()) {
        if (std::any_of(test->driversWithoutSetup.begin(), test->driversWithoutSetup.end(),
                        [&](const std::string& d) { return SameText(d, module); }))
            return false;
        TestDriver::RecordPrinterSetup(std::string(device) + "," + std::string(driverFile) + "," +
                                       std::string(port));
        return true;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(FromCp1252(device));
    if (info.isNull()) return false;
    QPrinter printer(info);
    QPageSetupDialog dialog(&printer, WidgetOfWindow(owner));
    dialog.exec();
    return true;
}

std::string DirectPortPath(int port) {
    const char* env = std::getenv(port == 2 ? "LUMITAPE_LPT2" : "LUMITAPE_LPT1");
    if (env && *env) return env;
    return port == 2 ? "/dev/lp1" : "/dev/lp0";
}
