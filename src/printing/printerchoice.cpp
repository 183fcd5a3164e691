/*
 * Turns printer entries of the system profile into device, driver and port fields, and builds and
 * splits the texts that show a printer in a list. A default device entry is tried first as a
 * quoted name and then as a plain one. PrinterListText fixes the form that SplitPrinterListText
 * takes apart again, so the two must change together. The functions share no state and work on
 * their arguments alone.
 */
#include "printing/printerchoice.h"

namespace {

std::string_view SkipBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

// A device field in quotes, with each quote inside doubled; its end (the
// comma after the closing quote) goes to `comma`. False when the entry does
// not start so.
bool QuotedDevice(std::string_view entry, std::string& device, std::size_t& comma) {
    if (entry.empty() || entry[0] != '"') return false;
    device.clear();
    for (std::size_t i = 1; i < entry.size(); ++i) {
        if (entry[i] != '"') {
            device += entry[i];
        } else if (i + 1 < entry.size() && entry[i + 1] == '"') {
            device += '"';
            ++i;
        } else {
            comma = i + 1;
            // The closing quote may be the entry's last character, so the size is tested before
            // the index is used.
            return comma < entry.size() && entry[comma] == ',';
        }
    }
    return false;
}

}  // namespace

std::string DriverFileName(std::string_view driver) {
    std::size_t dot = driver.rfind('.');
    // A leading dot does not count as an extension: ".X" becomes ".X.DRV", while "A.B" stays as it
    // is.
    if (dot != std::string_view::npos && dot > 0) return std::string(driver);
    return std::string(driver) + ".DRV";
}

std::string DriverModuleName(std::string_view driverFile) {
    return std::string(driverFile.substr(0, driverFile.find('.')));
}

bool ParseDefaultDevice(std::string_view entry, DefaultDevice& out) {
    std::string device;
    std::size_t first = 0;
    if (!QuotedDevice(entry, device, first)) {
        first = entry.find(',');
        if (first == std::string_view::npos) return false;
        // This also replaces whatever a failed QuotedDevice left in the string.
        device = entry.substr(0, first);
    }
    std::string_view rest = SkipBlanks(entry.substr(first + 1));
    std::size_t second = rest.find(',');
    if (second == std::string_view::npos) return false;
    // Names are kept whole: a printer of the system may have a longer name
    // than the old profile allowed, and a cut one would not be found.
    out.device = device;
    out.driver = std::string(rest.substr(0, second));
    // Only two commas separate fields, so a further one stays in the port. Nothing reaches `out`
    // before both are found.
    out.port = std::string(SkipBlanks(rest.substr(second + 1)));
    return true;
}

std::string PrinterListText(std::string_view device, std::string_view port) {
    return std::string(device) + " on " + std::string(port);
}

std::vector<std::string> PrinterListTexts(std::string_view device, std::string_view value) {
    std::vector<std::string> texts;
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
        texts.push_back(PrinterListText(device, ""));
        return texts;
    }
    std::string_view ports = value.substr(comma + 1);
    for (;;) {
        std::size_t next = ports.find(',');
        // "DRV,P1,P2" gives two texts; a comma at the end gives one more, with an empty port.
        texts.push_back(PrinterListText(device, ports.substr(0, next)));
        if (next == std::string_view::npos) break;
        ports.remove_prefix(next + 1);
    }
    return texts;
}

bool SplitPrinterListText(std::string_view text, std::string& device, std::string& port) {
    std::size_t blank = text.rfind(' ');
    // The test for 3 comes first because the unsigned subtraction would wrap. "A on B on P1"
    // splits into "A on B" and "P1".
    if (blank == std::string_view::npos || blank < 3 || text.substr(blank - 3, 3) != " on")
        return false;
    port = std::string(text.substr(blank + 1));
    device = std::string(text.substr(0, blank - 3));
    return true;
}

std::string DriverField(std::string_view value) {
    // Without a comma the whole value is taken; either way at most 80 characters are kept.
    return Cut(value.substr(0, value.find(',')), 80);
}
