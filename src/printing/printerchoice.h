#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The printer every job of the run uses: a printer through its driver, or
// one of the two parallel ports written directly. Held for the run only.
struct PrinterChoice {
    std::string DeviceName;  // empty until a printer is known
    std::string DriverName;  // driver file name, always with an extension
    std::string PortName;
    int DirectPort = 0;  // 0 through the driver, 1 LPT1, 2 LPT2
    // The chosen printer's settings as last confirmed; empty for none.
    std::vector<char> SavedDevMode;
};

inline constexpr char kDirectLpt1[] = "Direct to LPT1:";
inline constexpr char kDirectLpt2[] = "Direct to LPT2:";

// The driver file of a driver field: ".DRV" appended unless it has a "."
// after its first character.
std::string DriverFileName(std::string_view driver);
// The module name of a driver file: the text before its first ".".
std::string DriverModuleName(std::string_view driverFile);

// The [windows] device entry "device,driver,port": false without two
// commas. Blanks after each comma are skipped. A device in double quotes,
// with each quote inside doubled, may hold commas; a quote that does not
// close such a field before a comma is part of a plain name.
struct DefaultDevice {
    std::string device;
    std::string driver;  // as written
    std::string port;
};
bool ParseDefaultDevice(std::string_view entry, DefaultDevice& out);

// The printer list texts of one [devices] entry "driver,port,port...":
// "<device> on <port>" per port.
std::vector<std::string> PrinterListTexts(std::string_view device, std::string_view value);
// The text that finds a printer in the list.
std::string PrinterListText(std::string_view device, std::string_view port);

// Splits a list text at its last blank: the port after it, the device
// before the " on " in front of it. False when the text has no such form.
bool SplitPrinterListText(std::string_view text, std::string& device, std::string& port);
// The driver field of a [devices] value: up to the first comma.
std::string DriverField(std::string_view value);
