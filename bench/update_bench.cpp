// The update pass over the full benchmark catalog with 1000 pending
// transactions, beside its floor: copying the same file with an fsync.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "benchcatalog.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"
#include "transactions/update.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "lumitape-bench-update";

std::vector<CatalogRecord> ReadCatalog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The record count is the file size divided by the record size; a partial record at the end
    // would be dropped.
    std::vector<CatalogRecord> records(fs::file_size(path) / sizeof(CatalogRecord));
    in.read(reinterpret_cast<char*>(records.data()),
            static_cast<std::streamsize>(records.size() * sizeof(CatalogRecord)));
    return records;
}

// 300 additions, 400 deletions and 150 changes (a deletion and an addition
// each): 1000 transactions, which the full catalog has room for.
TransactionNode* Transactions(const std::vector<CatalogRecord>& catalog) {
    // The fixed seed draws the same edits in each run, which keeps runs comparable.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, catalog.size() - 1);
    TransactionNode* list = nullptr;
    auto queue = [&](char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        list = InsertTransaction(list, n);
    };
    // The bounds of the three loops are running totals of the list, not counts of their own: 300
    // after the additions, 700 after the deletions, 1000 after the pairs.
    while (CountTransactions(list) < 300) {
        CatalogRecord r = catalog[pick(random)];
        char title[41];
        // At most 30 characters of the title, a space and five digits make 36, which fits the 41
        // bytes with the terminator.
        std::snprintf(title, sizeof title, "%.30s %u", r.title,
                      static_cast<unsigned>(random() % 100000));
        StoreLeft(r.title, title);
        queue('A', r);
    }
    while (CountTransactions(list) < 700) queue('D', catalog[pick(random)]);
    while (CountTransactions(list) < 1000) {
        CatalogRecord r = catalog[pick(random)];
        // Queued while `r` still equals the catalog's record, so that the deletion names the old
        // contents. The node holds a copy, so the change to comment1 below reaches just the
        // addition.
        queue('D', r);
        StoreLeft(r.comment1, "changed in the benchmark");
        queue('A', r);
    }
    return list;
}

void CopyCatalog(const std::string& from, const std::string& to) {
    // The target is there from the second iteration on, and without this option copy_file would
    // fail on it.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void Update(benchmark::State& state) {
    fs::create_directories(kFolder);
    std::string source = BenchCatalog();
    std::string catalog = (kFolder / "lumidata.dat").string();
    // Built once and handed to RunUpdate in each iteration, so the cost of making the list stays
    // out of the timing.
    TransactionNode* list = Transactions(ReadCatalog(source));
    UpdateNames names = UpdateFileNames(catalog, "");
    for (auto _ : state) {
        state.PauseTiming();
        // Each update must start from the original catalog, not from the result of the one before;
        // the timer is paused for the copy.
        CopyCatalog(source, catalog);
        state.ResumeTiming();
        UpdateCounters counters;
        Failures failures;
        if (!RunUpdate(PosixFileSystem(), names, list, nullptr, counters, failures))
            state.SkipWithError("update failed");
    }
    // Counted before the list is freed.
    state.counters["transactions"] = CountTransactions(list);
    FreeTransactions(list);
    fs::remove_all(kFolder);
}

// Reading the catalog and writing it anew with an fsync: what no update
// can beat.
void CopyFloor(benchmark::State& state) {
    fs::create_directories(kFolder);
    std::string source = BenchCatalog();
    std::string copy = (kFolder / "copy.dat").string();
    FileSystem& fsys = PosixFileSystem();
    // 196608 bytes, allocated once outside the loop, so the timing covers just the file calls.
    std::vector<char> buffer(512 * 384);
    for (auto _ : state) {
        int in = -1, out = -1;
        fsys.Open(source, FileSystem::Mode::Read, in);
        fsys.Open(copy, FileSystem::Mode::CreateWrite, out);
        for (;;) {
            // Set back to 0 for each read; a read that delivers nothing ends the copy.
            std::size_t got = 0;
            fsys.Read(in, buffer.data(), buffer.size(), got);
            if (got == 0) break;
            fsys.Write(out, buffer.data(), got);
        }
        // Needs the file still open, and is timed along with the copying.
        fsys.Sync(out);
        fsys.Close(out);
        fsys.Close(in);
    }
    // Both benchmarks here remove the shared folder at their end, which is why each creates it at
    // its start.
    fs::remove_all(kFolder);
}

}  // namespace

BENCHMARK(CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Update)->Unit(benchmark::kMillisecond);
