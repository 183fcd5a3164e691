#pragma once

#include <string>
#include <vector>

#include "catalog/record.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// View kinds: the Whole Catalog order last chosen.
enum : int { VIEW_TITLE = 311, VIEW_YEAR = 312, VIEW_CASSETTE = 313 };

// The main window's window onto the displayed file: up to 170 consecutive
// records held in memory.
struct RecordWindow {
    std::vector<CatalogRecord> buffer;  // 170 records once allocated
    long bytesRead = 0;
    int firstRecord = 0;
    int totalRecords = 0;
    int viewKind = VIEW_TITLE;
    int currentIndex = 0;
    int recordsInBuffer = 0;
    // The records the view may show: the file's, or those held when more.
    int recordsInView = 0;

    void Allocate() { buffer.assign(kWindowRecords, CatalogRecord{}); }
    void Free() {
        buffer.clear();
        buffer.shrink_to_fit();
    }
    char* Bytes() { return reinterpret_cast<char*>(buffer.data()); }
    void Clear() {
        bytesRead = 0;
        firstRecord = 0;
        totalRecords = 0;
        viewKind = VIEW_TITLE;
        currentIndex = 0;
        recordsInBuffer = 0;
        recordsInView = 0;
    }
    // Forgets the records held, whose file has changed under them: nothing
    // is shown until the window is loaded again.
    void Drop() {
        firstRecord = 0;
        recordsInBuffer = 0;
        totalRecords = 0;
        bytesRead = 0;
        recordsInView = 0;
    }
};

// Counts the records of `recordSize` bytes in a file. A file that cannot be
// opened or closed, that ends in a fractional record or that holds more
// than 32767 records counts 0, with the reasons in `failures`.
int CountFileRecords(FileSystem& fs, const std::string& path, int recordSize, Failures& failures);

// Loads up to `capacity` records from record `first` on into `into`, never
// more than CountFileRecords finds, and returns how many; what fails goes to
// `failures` and loads nothing.
int LoadRecords(FileSystem& fs, const std::string& path, int first, CatalogRecord* into,
                std::size_t capacity, Failures& failures);
// Loads the records from window.firstRecord on into the window's buffer and
// sets recordsInBuffer, never to more records than CountFileRecords finds;
// what fails goes to `failures` and leaves the window empty.
void LoadRecordWindow(FileSystem& fs, const std::string& path, RecordWindow& window,
                      Failures& failures);
