// The update's merge of any catalog with any pending transactions.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz.h"
#include "memoryfs.h"
#include "transactions/pending.h"
#include "transactions/recordkey.h"
#include "transactions/update.h"

namespace {

// Cuts the bytes into whole records; a shorter tail is dropped.
std::vector<std::string> Records(const std::string& bytes) {
    std::vector<std::string> v;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize)
        v.push_back(bytes.substr(at, kRecordSize));
    return v;
}

// Needs at least kRecordSize bytes, which each string made by Records or RecordBytes must supply.
CatalogRecord RecordOf(const std::string& bytes) {
    CatalogRecord r;
    std::memcpy(&r, bytes.data(), kRecordSize);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // Transactions first, each a code byte and a record, then the catalog.
    int count = in.Byte() % 8;
    TransactionNode* list = nullptr;
    std::vector<std::string> adds;
    int deletions = 0;
    for (int i = 0; i < count; ++i) {
        auto* node = new TransactionNode;
        node->code = in.Byte() % 2 ? 'A' : 'D';
        node->record = in.Record();
        // The head may change with each insertion, so the returned pointer has to be kept.
        list = InsertTransaction(list, node);
    }
    // Additions and deletions are counted from the finished list rather than while inserting, so
    // they are what the update will really see. Neighbours must compare strictly below each other,
    // which leaves no two equal transactions.
    for (const TransactionNode* t = list; t; t = t->next) {
        if (t->code == 'A') adds.push_back(RecordBytes(t->record));
        deletions += t->code == 'D';
        if (t->next) FUZZ_CHECK(CompareTransactions(*t, *t->next) < 0);
    }
    std::string bytes(in.Rest());

    MemoryFileSystem fs;
    fs.Put("lumidata.dat", bytes);
    UpdateNames names = UpdateFileNames("/work/lumidata.dat", "");
    UpdateCounters counters;
    Failures failures;
    bool ok = RunUpdate(
        fs, names, list, [](const UpdateCounters&) {}, counters, failures);
    // The list is still owned here after the update, whether it worked or not. The checks below
    // use the copies in adds, so it can go now.
    FreeTransactions(list);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    std::string now, backup;
    FUZZ_CHECK(fs.Get("lumidata.dat", now));
    // The work file must not outlive the update, even a failed one.
    FUZZ_CHECK(!fs.Get(names.workFile, backup));
    if (!ok) {
        FUZZ_CHECK(!failures.empty());
        FUZZ_CHECK(now == bytes);
        // The one accepted reason to fail is a catalog that does not end on a record boundary; the
        // catalog must then be unchanged.
        FUZZ_CHECK(bytes.size() % kRecordSize != 0);
        return 0;
    }
    FUZZ_CHECK(failures.empty());
    FUZZ_CHECK(fs.Get(names.backupFile, backup) && backup == bytes);
    FUZZ_CHECK(now.size() % kRecordSize == 0);
    std::vector<std::string> old = Records(bytes), result = Records(now);
    FUZZ_CHECK(counters.written == static_cast<int>(result.size()));
    // A deletion may match nothing and takes out at most one record. With 5 old records, 2
    // additions and 3 deletions, the result has 4 to 7 records.
    FUZZ_CHECK(result.size() <= old.size() + adds.size());
    // Deletions are added on the left because subtracting them from the unsigned sizes could wrap
    // around.
    FUZZ_CHECK(result.size() + deletions >= old.size() + adds.size());
    // Every addition is there; everything else came from the catalog.
    std::vector<std::string> source = old;
    source.insert(source.end(), adds.begin(), adds.end());
    std::sort(source.begin(), source.end());
    std::vector<std::string> sorted = result;
    std::sort(sorted.begin(), sorted.end());
    // std::includes needs both sides sorted and counts repeats, so a record written twice fails
    // unless the source holds it twice.
    FUZZ_CHECK(std::includes(source.begin(), source.end(), sorted.begin(), sorted.end()));
    std::sort(adds.begin(), adds.end());
    FUZZ_CHECK(std::includes(sorted.begin(), sorted.end(), adds.begin(), adds.end()));
    // A catalog in key order stays in key order.
    auto byKey = [](const std::string& a, const std::string& b) {
        return CompareRecordKeys(RecordOf(a), RecordOf(b)) < 0;
    };
    // An unsorted catalog is accepted too, but then nothing is promised about the order of the
    // result.
    if (std::is_sorted(old.begin(), old.end(), byKey))
        FUZZ_CHECK(std::is_sorted(result.begin(), result.end(), byKey));
    return 0;
}
