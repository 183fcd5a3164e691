// Duplicate titles in any catalog.
#include <map>
#include <string>
#include <vector>

#include "fuzz.h"
#include "memoryfs.h"
#include "transactions/duplicates.h"

// Counts the records for each key in a plain map and uses those counts to judge both the index and
// the file of duplicates.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The division drops a partial record at the end; 1000 bytes at 384 each give 2 records.
    std::vector<CatalogRecord> records(bytes.size() / kRecordSize);
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * kRecordSize);
    std::map<std::string, int> keys;
    for (const auto& r : records) ++keys[DuplicateKey(r)];

    MemoryFileSystem fs;
    fs.Put("lumidata.dat", bytes);
    Failures failures;
    DuplicateIndex index;
    index.AddCatalog(fs, "lumidata.dat", failures);
    for (const auto& r : records) {
        const DuplicateIndex::Entry* e = index.Find(r);
        // Only the keys are compared, because the entry found may be another record with the same
        // key.
        FUZZ_CHECK(e && DuplicateKey(e->record) == DuplicateKey(r) && !e->pending);
    }
    FUZZ_CHECK(fs.OpenDescriptors() == 0);

    failures.clear();
    long written = FindDuplicateTitles(fs, "lumidata.dat", "lumisrch.dat", failures);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    if (written < 0) {
        FUZZ_CHECK(!failures.empty());
        return 0;
    }
    // Every record whose key another shares, and no other; groups together.
    std::string result;
    FUZZ_CHECK(fs.Get("lumisrch.dat", result));
    FUZZ_CHECK(result.size() == static_cast<std::size_t>(written) * kRecordSize);
    long shared = 0;
    // Adds 1 for each record of a shared key: keys A, B, A, C, A give 3.
    for (const auto& r : records) shared += keys[DuplicateKey(r)] > 1;
    FUZZ_CHECK(written == shared);
    std::map<std::string, bool> closed;
    std::string previous;
    for (long i = 0; i < written; ++i) {
        CatalogRecord r;
        std::memcpy(&r, result.data() + i * kRecordSize, kRecordSize);
        std::string key = DuplicateKey(r);
        FUZZ_CHECK(keys[key] > 1);
        // A change of key closes the group before it, and a closed key must not come back: A, A,
        // B, B, A stops at the last A.
        if (i > 0 && key != previous) {
            closed[previous] = true;
            FUZZ_CHECK(!closed[key]);
        }
        previous = key;
    }
    return 0;
}
