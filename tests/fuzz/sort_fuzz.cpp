// The sort orders on any records, and the external sort of any file.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz.h"
#include "memoryfs.h"
#include "transactions/pending.h"
#include "transactions/recordkey.h"
#include "views/sort.h"

namespace {

// Comparisons promise a sign, not a size, so results are reduced to -1, 0 or 1 before they are set
// against each other. Sign(-7) is 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

// An order: reflexive, antisymmetric, transitive on the three records.
template <class Compare>
void CheckOrder(const CatalogRecord& a, const CatalogRecord& b, const CatalogRecord& c,
                Compare compare) {
    FUZZ_CHECK(compare(a, a) == 0);
    FUZZ_CHECK(Sign(compare(a, b)) == -Sign(compare(b, a)));
    if (compare(a, b) <= 0 && compare(b, c) <= 0) FUZZ_CHECK(compare(a, c) <= 0);
    // Records that compare equal must stand alike to a third one, or their place would depend on
    // which of them was compared.
    if (compare(a, b) == 0) FUZZ_CHECK(Sign(compare(a, c)) == Sign(compare(b, c)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    std::uint8_t choice = in.Byte();
    char key = choice % 2 ? kLocationOrder : kYearOrder;
    // Gives runs of 1 to 16 records. A choice of 37 is odd, so it sorts by location, and 37 / 2 =
    // 18, 18 % 16 = 2 makes runs of 3 records.
    int runRecords = 1 + choice / 2 % 16;
    std::string bytes(in.Rest());

    std::vector<CatalogRecord> records(bytes.size() / kRecordSize);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * kRecordSize);
    // Written as i + 2 < size because size - 2 would wrap around for fewer than two records. At
    // most six triples are compared, which bounds the work on a long input.
    for (std::size_t i = 0; i + 2 < records.size() && i < 6; ++i) {
        const CatalogRecord &a = records[i], &b = records[i + 1], &c = records[i + 2];
        for (char k : {kLocationOrder, kYearOrder})
            CheckOrder(a, b, c, [k](auto& x, auto& y) { return CompareSortKeys(x, y, k); });
        CheckOrder(a, b, c, CompareRecordKeys);
        // Two additions around a deletion, so the order is tried on nodes of unlike codes and of
        // the same code.
        TransactionNode ta{'A', a}, tb{'D', b}, tc{'A', c};
        FUZZ_CHECK(CompareTransactions(ta, ta) == 0);
        FUZZ_CHECK(Sign(CompareTransactions(ta, tb)) == -Sign(CompareTransactions(tb, ta)));
        FUZZ_CHECK(Sign(CompareTransactions(ta, tc)) == -Sign(CompareTransactions(tc, ta)));
    }

    MemoryFileSystem fs;
    FUZZ_CHECK(fs.MakeFolder("tmp") == 0);
    fs.Put("lumidata.dat", bytes);
    SortJob job;
    job.input = "lumidata.dat";
    job.key = key;
    job.tempFolder = "/work/tmp";
    job.runRecords = runRecords;
    CassetteRange range;
    // The range starts inside out, with a high start and a low end. Five bytes take the closing
    // NUL along.
    std::memcpy(range.start, "~~~~", 5);
    std::memcpy(range.end, "    ", 5);
    job.range = &range;
    SortCounters counters;
    Failures failures;
    std::string output;
    bool ok = SortRecords(fs, job, counters, failures, output);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    FUZZ_CHECK(ok);
    // A cut-off last record is reported as a failure, but the sort still succeeds with the whole
    // records.
    FUZZ_CHECK(failures.empty() == (bytes.size() % kRecordSize == 0));
    // Only the result is left in the folder, holding the same records in
    // order.
    std::vector<FolderEntry> left;
    FUZZ_CHECK(fs.ListFolder("/work/tmp", left) == 0);
    FUZZ_CHECK(left.size() == 1);
    std::string sorted;
    FUZZ_CHECK(fs.Get(output, sorted));
    FUZZ_CHECK(sorted.size() == records.size() * kRecordSize);
    std::vector<CatalogRecord> got(records.size());
    if (!got.empty()) std::memcpy(got.data(), sorted.data(), sorted.size());
    for (std::size_t i = 1; i < got.size(); ++i)
        FUZZ_CHECK(CompareSortKeys(got[i - 1], got[i], key) <= 0);
    // Sorting the raw bytes takes the order out of the comparison, so a lost, doubled or altered
    // record shows while records with equal keys may stand in either order.
    auto asBytes = [](const std::vector<CatalogRecord>& v) {
        std::vector<std::string> s;
        s.reserve(v.size());
        for (const auto& r : v) s.push_back(RecordBytes(r));
        std::sort(s.begin(), s.end());
        return s;
    };
    FUZZ_CHECK(asBytes(got) == asBytes(records));
    FUZZ_CHECK(counters.recordsIn == records.size() && counters.recordsOut == records.size());
    return 0;
}
