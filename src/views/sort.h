#pragma once

#include <functional>
#include <string>

#include "catalog/record.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// Sort keys: location order (cassette, then index number) and year order
// (year, then title). Both fields compare as stored bytes.
inline constexpr char kLocationOrder = 'L';
inline constexpr char kYearOrder = 'Y';
int CompareSortKeys(const CatalogRecord& a, const CatalogRecord& b, char key);

struct SortCounters {
    unsigned recordsIn = 0;
    unsigned recordsOut = 0;
    unsigned mergeCount = 0;
    unsigned tempFiles = 0;
};

// The lowest and highest cassette numbers a location sort met.
struct CassetteRange {
    char start[5];
    char end[5];
};

struct SortJob {
    std::string input;
    char key = kYearOrder;
    std::string tempFolder;  // where the runs and the result go
    // A run is written once it holds this many records, or once a record
    // had to pass 32 others to find its place.
    int runRecords = 8192;
    // An input of at most this many bytes is sorted in memory: its runs
    // and merges are counted as they would be on disk, but only the result
    // is written.
    std::size_t memoryBytes = std::size_t{64} << 20;
    // A sorted copy no longer wanted, a work file of this user's: its bytes
    // are overwritten with the result where they can be, which is quicker
    // than a new file, and it is removed otherwise. Empty: none.
    std::string reuse;
    CassetteRange* range = nullptr;  // widened by a location sort
    // Sees the counters as they move.
    std::function<void(const SortCounters&)> progress;
};

// The start of the sort's work names.
inline constexpr const char* kSortWorkPrefix = "lx";
// A free name "lx<process>-<number>" in `folder`, trying numbers from
// `next` on, which is left after the one taken: a sort that makes many
// names does not test every name it made before.
std::string NewTempName(FileSystem& fs, const std::string& folder, unsigned& next);

// Sorts the records of job.input into a new temporary file, whose name goes
// to `output`. An input that ends in part of a record is sorted in every
// complete record, and the fraction is reported as the record count
// reports it. False after a failure, with its failures; the temporary files
// are then removed again.
bool SortRecords(FileSystem& fs, const SortJob& job, SortCounters& counters, Failures& failures,
                 std::string& output);
