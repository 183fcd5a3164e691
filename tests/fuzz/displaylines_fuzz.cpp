// The lines a record read from any catalog is shown and printed as.
#include <string>

#include "catalog/displaylines.h"
#include "defaultlists.h"
#include "descriptions/desclists.h"
#include "fuzz.h"

namespace {

// Every string the formatters return passes through here. A record may hold any bytes, NULs among
// them, and none of those may reach a line.
void CheckLine(const std::string& line) {
    FUZZ_CHECK(line.size() <= kLineCut);
    FUZZ_CHECK(line.find('\0') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DescLists& lists = DefaultLists();
    FuzzInput in(data, size);
    // An input shorter than a record leaves the rest of it zero, so short inputs also try the NUL
    // check.
    CatalogRecord r = in.Record();
    for (bool indented : {false, true}) {
        CheckLine(FormatShortLine(r, indented));
        for (int n = 0; n < kDataLines; ++n) {
            std::string line;
            FUZZ_CHECK(FormatDataLine(lists, r, n, indented, line));
            CheckLine(line);
        }
        std::string line;
        // Valid line numbers run from 0 to kDataLines - 1, so the first number past them must be
        // refused.
        FUZZ_CHECK(!FormatDataLine(lists, r, kDataLines, indented, line));
    }
    return 0;
}
