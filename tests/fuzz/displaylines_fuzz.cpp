// The lines a record read from any catalog is shown and printed as.
#include <string>

#include "catalog/displaylines.h"
#include "descriptions/desclists.h"
#include "fuzz.h"
#include "memoryfs.h"

namespace {
// The lists every input is shown by.
DescLists& Lists() {
    static DescLists lists;
    return lists;
}
}  // namespace

namespace {

void CheckLine(const std::string& line) {
    FUZZ_CHECK(line.size() <= kLineCut);
    FUZZ_CHECK(line.find('\0') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool lists = [] {
        MemoryFileSystem fs;  // no configuration files: the defaults
        Failure failure;
        return InitDescLists(Lists(), fs, failure);
    }();
    FUZZ_CHECK(lists);
    FuzzInput in(data, size);
    CatalogRecord r = in.Record();
    for (bool indented : {false, true}) {
        CheckLine(FormatShortLine(r, indented));
        for (int n = 0; n < kDataLines; ++n) {
            std::string line;
            FUZZ_CHECK(FormatDataLine(Lists(), r, n, indented, line));
            CheckLine(line);
        }
        std::string line;
        FUZZ_CHECK(!FormatDataLine(Lists(), r, kDataLines, indented, line));
    }
    return 0;
}
