// The printer entries of the profile, whatever they say.
#include <string>

#include "fuzz.h"
#include "printing/printerchoice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    std::string entry = in.Text(), device = in.Text(), value = in.Text(), port = in.Text();

    DefaultDevice parsed;
    if (ParseDefaultDevice(entry, parsed)) {
        FUZZ_CHECK(entry.find(',') != std::string::npos);
        // Only a device name in quotes holds a comma.
        if (parsed.device.find(',') != std::string::npos) FUZZ_CHECK(entry[0] == '"');
        FUZZ_CHECK(parsed.driver.find(',') == std::string::npos);
    }
    // What the profile is written from comes back from it. A device name
    // that starts with a quote is written in quotes, so it is not plain.
    auto plain = [](const std::string& s) {
        return s.find(',') == std::string::npos && (s.empty() || s[0] != ' ');
    };
    if (plain(device) && (device.empty() || device[0] != '"') && plain(value) && plain(port)) {
        DefaultDevice back;
        FUZZ_CHECK(ParseDefaultDevice(device + "," + value + "," + port, back));
        FUZZ_CHECK(back.device == device && back.driver == value && back.port == port);
    }

    std::string file = DriverFileName(value);
    FUZZ_CHECK(file == value || file == value + ".DRV");
    FUZZ_CHECK(file.rfind('.') != std::string::npos);
    FUZZ_CHECK(DriverModuleName(file).find('.') == std::string::npos);
    FUZZ_CHECK(DriverField(value).size() <= 80);

    // A list text of ports without blanks splits back into its parts.
    std::size_t comma = value.find(',');
    bool plainPorts = comma == std::string::npos || value.find(' ', comma) == std::string::npos;
    for (const std::string& text : PrinterListTexts(device, value)) {
        std::string d, p;
        bool split = SplitPrinterListText(text, d, p);
        if (!plainPorts) continue;
        FUZZ_CHECK(split);
        FUZZ_CHECK(d == device);
        FUZZ_CHECK(text == PrinterListText(d, p));
    }
    std::string d, p;
    if (SplitPrinterListText(entry, d, p)) FUZZ_CHECK(PrinterListText(d, p) == entry);
    return 0;
}
