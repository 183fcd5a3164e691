// The external sort of the full benchmark catalog into year and location
// order.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "benchcatalog.h"
#include "storage/filesystem.h"
#include "views/sort.h"

namespace {

// Sorts the same unchanged input in each iteration, with new counters and failures, so nothing
// carries over from one pass to the next.
void SortCatalog(benchmark::State& state, char key) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / "lumitape-bench-sort";
    fs::create_directories(folder);
    SortJob job;
    job.input = BenchCatalog();
    job.key = key;
    job.tempFolder = folder.string();
    for (auto _ : state) {
        SortCounters counters;
        Failures failures;
        std::string output;
        if (!SortRecords(PosixFileSystem(), job, counters, failures, output))
            state.SkipWithError("sort failed");
        // Assigned, not added up, so it shows the last iteration's count.
        state.counters["runs"] = counters.tempFiles;
        // Keeps sorted copies from piling up in the folder; the removal is part of the measured
        // time.
        fs::remove(output);
    }
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK_CAPTURE(SortCatalog, year, 'Y')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortCatalog, location, 'L')->Unit(benchmark::kMillisecond);
