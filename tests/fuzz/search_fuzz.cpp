// Searching any catalog with any keys.
#include <string>

#include "fuzz.h"
#include "memoryfs.h"
#include "views/search.h"

// Search keys are taken from the input before the catalog, so the input that is left, whatever its
// length, becomes the file to search.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    CatalogRecord keys = in.Record();
    std::string bytes(in.Rest());

    // Works out the result by testing each whole record in turn; a tail shorter than kRecordSize
    // adds nothing.
    std::string expected;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        CatalogRecord r;
        std::memcpy(&r, bytes.data() + at, kRecordSize);
        bool all = true;
        for (SearchKey key : kSearchKeys) {
            // A key that does not apply sets no condition, so with no key in use every whole
            // record is expected.
            if (!KeyApplies(keys, key)) continue;
            all = all && KeyMatches(keys, key, r);
            // Clears the key in a copy, as the later records still need the full set.
            CatalogRecord cleared = keys;
            ClearKey(cleared, key);
            FUZZ_CHECK(!KeyApplies(cleared, key));
        }
        FUZZ_CHECK(RecordMatches(keys, r) == all);
        // The title key as the rule says it, written plainly.
        if (KeyApplies(keys, SearchKey::Title)) {
            std::string title(FieldText(r.title));
            for (char& c : title)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            // Only the key is trimmed; the title keeps its blanks, and the key may stand anywhere
            // in it.
            bool plain = title.find(UpperTrimmed(FieldText(keys.title))) != std::string::npos;
            FUZZ_CHECK(KeyMatches(keys, SearchKey::Title, r) == plain);
        }
        if (all) expected += RecordBytes(r);
    }
    std::string upper = UpperTrimmed(FieldText(keys.title));
    FUZZ_CHECK(upper.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);

    MemoryFileSystem fs;
    fs.Put("lumidata.dat", bytes);
    SearchJob job;
    job.catalog = "lumidata.dat";
    job.result = "lumisrch.dat";
    job.keys = keys;
    SearchCounters counters;
    Failures failures;
    SearchRecords(fs, job, counters, failures);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    std::string result;
    FUZZ_CHECK(fs.Get("lumisrch.dat", result));
    FUZZ_CHECK(result == expected);
    FUZZ_CHECK(counters.recordsIn == bytes.size() / kRecordSize);
    FUZZ_CHECK(counters.recordsOut == expected.size() / kRecordSize);
    // A cut-off last record is reported, yet the whole records before it must still have been
    // searched.
    FUZZ_CHECK(failures.empty() == (bytes.size() % kRecordSize == 0));
    return 0;
}
