// The external sort of the full benchmark catalog into year and location
// order, the engine alone; each sorted copy is checked for its order and
// for holding every record once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "benchcatalog.h"
#include "benchrecords.h"
#include "storage/filesystem.h"
#include "views/sort.h"

namespace {

void SortCatalog(benchmark::State& state, char key) {
    namespace fs = std::filesystem;
    const fs::path folder = FreshBenchFolder("lumitape-bench-sort");
    // Year order breaks ties by title; any other key is checked by cassette, then index. Records
    // equal in both fields may stand in either order.
    auto less = [key](const CatalogRecord& a, const CatalogRecord& b) {
        if (key == 'Y')
            return std::pair(TextOf(a.year), TextOf(a.title)) <
                   std::pair(TextOf(b.year), TextOf(b.title));
        return std::pair(TextOf(a.cassette), TextOf(a.index)) <
               std::pair(TextOf(b.cassette), TextOf(b.index));
    };
    // Compares whole records, so only identical ones tie, and sorting any arrangement of the same
    // records gives the same bytes.
    auto byBytes = [](const CatalogRecord& a, const CatalogRecord& b) {
        return std::memcmp(&a, &b, sizeof a) < 0;
    };
    std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    std::sort(catalog.begin(), catalog.end(), byBytes);
    // Built once, before the timed loop, as the reference for each copy. Repeats count: for a
    // catalog of A, B, B, a copy holding A, A, B would differ.
    const std::string everyRecord = CatalogBytesOf(catalog);
    SortJob job;
    job.input = BenchCatalog();
    job.key = key;
    job.tempFolder = folder.string();
    for (auto _ : state) {
        SortCounters counters;
        Failures failures;
        std::string output;
        Require(SortRecords(PosixFileSystem(), job, counters, failures, output), "sort failed");
        // Reading back, checking and deleting the copy stay out of the measured time.
        state.PauseTiming();
        std::vector<CatalogRecord> sorted = ReadCatalog(output);
        Require(std::is_sorted(sorted.begin(), sorted.end(), less), "the sort is not in order");
        // Has to come after the order check, since it replaces the order being checked.
        std::sort(sorted.begin(), sorted.end(), byBytes);
        Require(CatalogBytesOf(sorted) == everyRecord,
                "the sort does not hold every record of the catalog once");
        // Overwritten in each iteration, so the last one's count is reported.
        state.counters["runs"] = counters.tempFiles;
        fs::remove(output);
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK_CAPTURE(SortCatalog, year, 'Y')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortCatalog, location, 'L')->Unit(benchmark::kMillisecond);
