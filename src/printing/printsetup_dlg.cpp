/*
 * Runs the printer setup box and turns the printer chosen there into a device context for
 * printing. The box lists the printers of the [devices] profile section plus two direct ports, and
 * OK writes the selection into the session's PrinterChoice. GetPrinterDC later reads that choice,
 * or takes the Windows default printer when no device has been chosen yet. The page setups kept in
 * the session go to the driver's settings dialog and to each context made here.
 */
#include "printing/printsetup_dlg.h"

#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "printing/printsession.h"
#include "resources/ids_printing.h"

namespace {

// The hourglass while the box works, the class cursor again after.
class WaitCursor {
public:
    explicit WaitCursor(HWND box) : box_(box) { SetCursor(LoadWaitCursor()); }
    ~WaitCursor() { RestoreClassCursor(GetParent(box_)); }

private:
    // The box, not its parent: the parent is looked up when the cursor is restored.
    HWND box_;
};

}  // namespace

// Null when no device is chosen and the profile names no usable default. A default that parses is
// stored in `c`, so later calls take the first branch and no longer read the profile.
HDC GetPrinterDC(PrinterChoice& c, const PageSetups& papers) {
    if (!c.DeviceName.empty())
        return CreateDC(DriverModuleName(c.DriverName), c.DeviceName, c.PortName, papers);
    std::string entry = GetProfileString("windows", "device", "");
    if (entry.empty()) return nullptr;
    DefaultDevice d;
    if (!ParseDefaultDevice(entry, d)) return nullptr;
    c.DeviceName = d.device;
    // Kept as a file name, which is why the branch for a chosen device converts it back with
    // DriverModuleName.
    c.DriverName = DriverFileName(d.driver);
    c.PortName = d.port;
    return CreateDC(d.driver, d.device, d.port, papers);
}

int FillPrinterList(HWND box) {
    PrintSession& s = SessionOf<PrintSession>(box);
    for (const std::string& key : GetProfileKeys("devices"))
        for (const std::string& text : PrinterListTexts(key, GetProfileString("devices", key, "")))
            ListAddString(box, IDC_PRSETUP_LIST, text);
    ListAddString(box, IDC_PRSETUP_LIST, kDirectLpt1);
    ListAddString(box, IDC_PRSETUP_LIST, kDirectLpt2);

    std::string device = s.ThePrinterChoice.DeviceName;
    std::string port = s.ThePrinterChoice.PortName;
    // The default printer is only preselected here; the session's choice stays empty until OK.
    if (device.empty()) {
        DefaultDevice d;
        if (ParseDefaultDevice(GetProfileString("windows", "device", ""), d)) {
            device = d.device;
            port = d.port;
        }
    }
    if (!device.empty()) {
        // -1 starts the search at the first entry.
        int found = ListFindString(box, IDC_PRSETUP_LIST, -1, PrinterListText(device, port));
        if (found != LB_ERR) ListSetCurSel(box, IDC_PRSETUP_LIST, found);
    }
    return 1;
}

// Needs a selected entry, which both button handlers check first. Returns 1 for a usable choice, 0
// when the entry cannot be resolved and -1 when the driver file is missing. The three strings are
// written only for a printer that passes every check; a direct port returns 1 and leaves them
// alone, setting only DirectPort.
int ReadPrinterSelection(HWND box, std::string& device, std::string& port, std::string& driver) {
    PrintSession& s = SessionOf<PrintSession>(box);
    int selected = ListGetCurSel(box, IDC_PRSETUP_LIST);
    std::string text = ListGetText(box, IDC_PRSETUP_LIST, selected).substr(0, 80);
    if (text == kDirectLpt1) {
        s.ThePrinterChoice.DirectPort = 1;
        return 1;
    }
    if (text == kDirectLpt2) {
        s.ThePrinterChoice.DirectPort = 2;
        return 1;
    }
    s.ThePrinterChoice.DirectPort = 0;
    std::string selDevice, selPort;
    if (!SplitPrinterListText(text, selDevice, selPort)) return 0;
    std::string value = GetProfileString("devices", selDevice, "");
    if (value.empty()) return 0;
    std::string driverFile = DriverFileName(DriverField(value));
    if (!DriverFileExists(driverFile)) return -1;
    device = selDevice;
    port = selPort;
    driver = driverFile;
    return 1;
}

std::vector<char> CopyDeviceMode(const std::string& device, const std::string& port,
                                 const std::string& driver) {
    return CopyPrinterSettings(device, port, driver);
}

// Starts with empty strings, so a direct port, read as 1, shows up as an empty device. Failures
// returned as 0 are already reported here; -1 is left to the caller.
int PrSetupCallDriver(HWND box) {
    WaitCursor wait(box);
    std::string device, port, driver;
    int read = ReadPrinterSelection(box, device, port, driver);
    if (read == -1) return -1;
    // A direct port has no driver to set up, nor has a printer without a
    // [devices] entry.
    if (read == 0 || device.empty() ||
        !PrinterSettingsDialog(box, device, port, driver,
                               SessionOf<PrintSession>(box).PageSetups)) {
        ErrorBox(box, IDS_PRSETUP_FAILED, IDS_PRSETUPCALL_CAPTION, MB_OK);
        return 0;
    }
    return 1;
}

BOOL PRSETUPDLG(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Comes before the list is filled, because FillPrinterList gets the session through the
        // box.
        KeepSession(box, lParam);
        WaitCursor wait(box);
        if (!FillPrinterList(box)) {
            ErrorBox(box, IDS_PRSETUP_NO_MEMORY, IDS_PRSETUP_CAPTION, MB_OK);
            EndDialog(box, 0);
        }
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_PRSETUP_OK: {
            // Nothing chosen: the choice stays as it was.
            if (ListGetCurSel(box, IDC_PRSETUP_LIST) == LB_ERR) {
                EndDialog(box, 0);
                return 1;
            }
            int read;
            {
                // The inner block ends the hourglass before an error box opens or the dialog
                // closes.
                WaitCursor wait(box);
                PrinterChoice& c = SessionOf<PrintSession>(box).ThePrinterChoice;
                read = ReadPrinterSelection(box, c.DeviceName, c.PortName, c.DriverName);
                // With a missing driver the names were not replaced, so the saved settings that go
                // with them stay too.
                if (read != -1)
                    c.SavedDevMode = CopyDeviceMode(c.DeviceName, c.PortName, c.DriverName);
            }
            if (read == -1) {
                ErrorBox(box, IDS_PRSETUP_NO_DRIVER, IDS_PRSETUP_CAPTION, MB_OK);
                // The box stays open, so another printer can be picked.
                return 1;
            }
            EndDialog(box, 1);
            return 1;
        }
        case IDC_PRSETUP_CANCEL:
        case IDCANCEL: EndDialog(box, 0); return 1;
        case IDC_PRSETUP_SETUP:
            if (ListGetCurSel(box, IDC_PRSETUP_LIST) == LB_ERR) {
                ErrorBox(box, IDS_PRSETUP_FAILED, IDS_PRSETUPCALL_CAPTION, MB_OK);
                return 1;
            }
            if (PrSetupCallDriver(box) == -1)
                ErrorBox(box, IDS_PRSETUP_NO_DRIVER, IDS_PRSETUP_CAPTION, MB_OK);
            return 1;
        default: return 0;
        }
    default: return 0;
    }
}
