// Old catalogs of versions 4 and 5, whatever their bytes.
#include <string>

#include "files/convert.h"
#include "fuzz.h"
#include "memoryfs.h"
#include "transactions/recordkey.h"

// Converts one old catalog built from the input, then does the conversion again record by record
// with ConvertOldRecord and compares the two results.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    int version = in.Byte() % 2 ? 5 : 4;
    std::string bytes(in.Rest());
    std::string oldName = version == 5 ? "BASEFIL5.DAT" : "BASEFILE.DAT";
    FUZZ_CHECK(OldFileVersion("/work/" + oldName) == version);
    std::size_t recordSize = OldRecordSize(version);

    MemoryFileSystem fs;
    fs.Put(oldName, bytes);
    int converted = 0;
    int seen = 0;
    Failures failures;
    ConvertOutcome outcome = ConvertOldCatalog(
        fs, oldName, "lumidata.dat", [&](int records) { seen = records; }, converted, failures);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    std::string kept;
    // The old catalog must keep its bytes whatever the outcome.
    FUZZ_CHECK(fs.Get(oldName, kept) && kept == bytes);

    std::string result;
    bool made = fs.Get("lumidata.dat", result);
    if (outcome != ConvertOutcome::Converted) {
        FUZZ_CHECK(outcome != ConvertOutcome::NotConfirmed);
        FUZZ_CHECK(!made);
        // The only grounds for failure are a size that isn't a whole number of old records, or too
        // many of them.
        FUZZ_CHECK(bytes.size() % recordSize != 0 ||
                   bytes.size() / recordSize > static_cast<std::size_t>(kMaxRecords));
        return 0;
    }
    FUZZ_CHECK(failures.empty());
    FUZZ_CHECK(made);
    FUZZ_CHECK(bytes.size() % recordSize == 0);
    std::size_t records = bytes.size() / recordSize;
    FUZZ_CHECK(static_cast<std::size_t>(converted) == records);
    FUZZ_CHECK(result.size() == records * kRecordSize);
    // An empty catalog need not call the progress function, so seen may then still be 0.
    FUZZ_CHECK(records == 0 || seen == converted);
    // Every old record is there, converted, in record-key order.
    std::vector<std::string> expected, got;
    for (std::size_t i = 0; i < records; ++i) {
        expected.push_back(RecordBytes(ConvertOldRecord(version, bytes.data() + i * recordSize)));
        got.push_back(result.substr(i * kRecordSize, kRecordSize));
    }
    // The order is checked before the sort below, which would destroy the order of the file.
    for (std::size_t i = 1; i < records; ++i) {
        CatalogRecord a, b;
        std::memcpy(&a, got[i - 1].data(), kRecordSize);
        std::memcpy(&b, got[i].data(), kRecordSize);
        FUZZ_CHECK(CompareRecordKeys(a, b) <= 0);
    }
    // Sorting both sides by their bytes compares them as bags: records with equal keys may stand
    // in either order, but a lost or doubled one still shows.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    FUZZ_CHECK(expected == got);
    return 0;
}
