#include "catalog/recordwindow.h"

#include <cstdint>

int CountFileRecords(FileSystem& fs, const std::string& path, int recordSize, Failures& failures) {
    auto report = [&](int message) { failures.push_back({message, IDS_FILERECORDS_CAPTION}); };
    // A folder opens for reading here, and its size would read as a
    // fractional record.
    FileStatus status;
    if (fs.Status(path, true, status) == 0 && status.kind == FileStatus::Kind::Folder) {
        failures.push_back({IDS_FR_FOLDER, IDS_FILERECORDS_CAPTION, ResolvedPath(fs, path)});
        return 0;
    }
    int fd = -1;
    if (fs.Open(path, FileSystem::Mode::Read, fd) != 0) {
        report(IDS_FR_OPEN);
        return 0;
    }
    std::int64_t size = 0;
    if (fs.Seek(fd, 0, 2, size) != 0) size = -1;
    // A file whose end cannot be found cannot be a valid catalog either.
    bool fractional = size < 0 || size % recordSize != 0;
    bool tooLarge = !fractional && size / recordSize > kMaxRecords;
    if (fractional || tooLarge) {
        report(fractional ? IDS_FR_FRACTIONAL : IDS_FR_TOO_LARGE);
        if (fs.Close(fd) != 0) report(IDS_FR_CLOSE);
        return 0;
    }
    if (fs.Close(fd) != 0) {
        report(IDS_FR_CLOSE);
        return 0;
    }
    return static_cast<int>(size / recordSize);
}

int LoadRecords(FileSystem& fs, const std::string& path, int first, CatalogRecord* into,
                std::size_t capacity, Failures& failures) {
    auto report = [&](int message) { failures.push_back({message, IDS_REFILL_CAPTION}); };
    int count = CountFileRecords(fs, path, static_cast<int>(kRecordSize), failures);
    // A start equal to the count passes and loads nothing; only a start beyond it is an error.
    if (count < first) {
        report(IDS_RB_OFFSET);
        return 0;
    }
    int fd = -1;
    if (fs.Open(path, FileSystem::Mode::Read, fd) != 0) {
        report(IDS_RB_OPEN);
        return 0;
    }
    std::int64_t position = 0;
    if (fs.Seek(fd, static_cast<std::int64_t>(first) * static_cast<std::int64_t>(kRecordSize), 0,
                position) != 0) {
        report(IDS_RB_SEEK);
        fs.Close(fd);
        return 0;
    }
    std::size_t got = 0;
    // A failed read leaves nothing usable.
    if (fs.Read(fd, into, capacity * kRecordSize, got) != 0) got = 0;
    if (fs.Close(fd) != 0) {
        report(IDS_RB_CLOSE);
        return 0;
    }
    // No more than the count says: a rejected file counts as empty, so its
    // bytes are not taken for records.
    int loaded = static_cast<int>(got / kRecordSize);
    // With 200 records and first 100, at most 100 are returned, even if the file grew after the
    // count.
    int counted = count - first;
    return loaded < counted ? loaded : counted;
}

void LoadRecordWindow(FileSystem& fs, const std::string& path, RecordWindow& window,
                      Failures& failures) {
    // Zeroed before Allocate, so that an exception there leaves no count for records that were
    // never loaded.
    window.recordsInBuffer = 0;
    if (window.buffer.size() != kWindowRecords) window.Allocate();
    window.recordsInBuffer =
        LoadRecords(fs, path, window.firstRecord, window.buffer.data(), kWindowRecords, failures);
}
