// Counting the records of any file and loading them into the record window.
#include <algorithm>

#include "catalog/recordwindow.h"
#include "fuzz.h"
#include "memoryfs.h"

// Derives the expected count from the file's length alone and holds the code under test to it,
// then loads one window at a chosen start and compares it byte for byte with the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // The first bytes choose where the window starts and the record size.
    int first = in.Byte() | in.Byte() << 8;
    // An even byte gives a size from 1 to 256, so the divisions below never meet zero.
    int recordSize = in.Byte() % 2 ? static_cast<int>(kRecordSize) : 1 + in.Byte();
    std::string bytes(in.Rest());
    MemoryFileSystem fs;
    fs.Put("lumidata.dat", bytes);

    Failures failures;
    int count = CountFileRecords(fs, "lumidata.dat", recordSize, failures);
    long long whole = static_cast<long long>(bytes.size()) / recordSize;
    bool fraction = bytes.size() % static_cast<std::size_t>(recordSize) != 0;
    if (fraction || whole > kMaxRecords) {
        FUZZ_CHECK(count == 0);
        FUZZ_CHECK(!failures.empty());
    } else {
        FUZZ_CHECK(count == whole);
        FUZZ_CHECK(failures.empty());
    }
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    if (recordSize != static_cast<int>(kRecordSize)) return 0;

    RecordWindow window;
    window.Allocate();
    // The start runs from 0 to count + 1, so the window may also begin at the end of the records
    // or one past it.
    window.firstRecord = first % (count + 2);
    failures.clear();
    LoadRecordWindow(fs, "lumidata.dat", window, failures);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    FUZZ_CHECK(window.recordsInBuffer >= 0);
    FUZZ_CHECK(window.recordsInBuffer <= static_cast<int>(kWindowRecords));
    FUZZ_CHECK(window.recordsInBuffer <= std::max(0, count - window.firstRecord));
    std::size_t start = static_cast<std::size_t>(window.firstRecord) * kRecordSize;
    std::size_t held = static_cast<std::size_t>(window.recordsInBuffer) * kRecordSize;
    // Skipped for an empty window, because compare throws when the start lies past the end of the
    // bytes.
    if (held) FUZZ_CHECK(bytes.compare(start, held, window.Bytes(), held) == 0);
    return 0;
}
