// Description lists read from configuration files of any content, and the
// lines of a record shown with them.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    MemoryFileSystem fs;
    // Each list may have a file: a length byte pair, then its bytes.
    std::uint8_t present = in.Byte();
    for (int i = 0; i < kListCount; ++i) {
        if (!(present & 1 << i)) continue;
        std::size_t length = in.Byte() | in.Byte() << 8;
        fs.Put(InfoOf(static_cast<ListId>(i)).configFile, std::string(in.Bytes(length)));
    }
    Failure failure;
    bool ok = InitDescLists(Lists(), fs, failure);
    FUZZ_CHECK(ok == failure.Ok());
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    for (int i = 0; i < kListCount; ++i) {
        auto list = static_cast<ListId>(i);
        for (char code : CodeAlphabet) {
            std::string_view d = DescriptionLookup(Lists(), list, code);
            FUZZ_CHECK(d.size() <= static_cast<std::size_t>(kDescTextMax));
        }
        for (int slot = 0; slot < kDescSlots; ++slot)
            FUZZ_CHECK(ListOf(Lists(), list).Slot(slot).size() <=
                       static_cast<std::size_t>(kDescTextMax));
    }
    CatalogRecord r = in.Record();
    for (int n = 0; n < kDataLines; ++n) {
        std::string line;
        FUZZ_CHECK(FormatDataLine(Lists(), r, n, true, line));
        FUZZ_CHECK(line.size() <= kLineCut);
    }
    return 0;
}
