#pragma once

#include <QPageSize>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

struct DeviceContext;
struct cups_option_s;

namespace platform_internal {

// The printers a profile lists: the default printer as
// "device,driver,port" and the [devices] entries (device,
// "driver,port,...").
struct PrinterList {
    std::string defaultDevice;
    std::vector<std::pair<std::string, std::string>> devices;
};

// The printers and what is printed on them: the system's, through Qt,
// unless a driver (the test driver) installed printers of its own.
class PrinterOutput {
public:
    virtual ~PrinterOutput() = default;
    virtual PrinterList Printers() = 0;
    // Whether a driver module (such as "CUPS") is installed.
    virtual bool HasDriver(std::string_view module) = 0;
    // Gives `dc` the printer of a device the list names; false when there
    // is none.
    virtual bool OpenPrinter(DeviceContext& dc, std::string_view device) = 0;
    // Runs the settings dialog of an installed driver for a printer; false
    // when the driver offers none.
    virtual bool SettingsDialog(HWND owner, std::string_view device, std::string_view port,
                                std::string_view driverFile) = 0;

    // The paper a printer prints on unless its page setup chose another;
    // an invalid size for none known.
    virtual QPageSize DefaultPaper(std::string_view) { return {}; }
    // Asks where the PDF file printer writes a document, proposing `path`;
    // false when the user gives no name.
    virtual bool AskPrintFile(std::string& path) = 0;

    // Hands a document ended on `queue`'s printer, printed into the PDF file
    // `file`, to that queue; false when the queue refused it.
    virtual bool SubmitToQueue(std::string_view queue, const std::string& file,
                               std::string_view title, const QPageSize& paper) = 0;

    // Asked before a printer escape is carried out: false fails it.
    virtual bool EscapeAllowed(int) { return true; }
    // Told once the printer has begun a document, begun its next page, or
    // ended it, and of each text drawn on the page.
    virtual void DocumentStarted(DeviceContext&, std::string_view) {}
    virtual void PageStarted(DeviceContext&) {}
    virtual void DocumentEnded(DeviceContext&) {}
    virtual void TextPrinted(DeviceContext&, int, int, std::string_view) {}

    static PrinterOutput& The();
    // Null puts the system's back.
    static void Install(PrinterOutput* output);
};

// The calls of the system's print library that hand a finished job to a
// queue. The library drags in a good many others (TLS, Kerberos, service
// discovery) that a start-up should not wait for, so it is opened at the
// first job that needs it rather than linked.
struct CupsCalls {
    int (*addOption)(const char* name, const char* value, int count, cups_option_s** options);
    int (*printFile)(const char* queue, const char* file, const char* title, int count,
                     cups_option_s* options);
    void (*freeOptions)(int count, cups_option_s* options);
};
// Opens `library` and finds the calls; false when it or one of them is
// missing.
bool LoadCupsCalls(const char* library, CupsCalls& calls);
// The system's library, opened once at the first call; null without it.
const CupsCalls* SystemCups();

}  // namespace platform_internal
