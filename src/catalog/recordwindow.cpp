#include "catalog/recordwindow.h"

#include <cstdint>

int CountFileRecords(FileSystem& fs, const std::string& path, int recordSize, Failures& failures) {
    auto report = [&](int message) { failures.push_back({message, IDS_FILERECORDS_CAPTION}); };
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

void LoadRecordWindow(FileSystem& fs, const std::string& path, RecordWindow& window,
                      Failures& failures) {
    auto report = [&](int message) { failures.push_back({message, IDS_REFILL_CAPTION}); };
    window.recordsInBuffer = 0;
    if (window.buffer.size() != kWindowRecords) window.Allocate();
    int count = CountFileRecords(fs, path, static_cast<int>(kRecordSize), failures);
    if (count < window.firstRecord) {
        report(IDS_RB_OFFSET);
        return;
    }
    int fd = -1;
    if (fs.Open(path, FileSystem::Mode::Read, fd) != 0) {
        report(IDS_RB_OPEN);
        return;
    }
    std::int64_t position = 0;
    if (fs.Seek(
            fd,
            static_cast<std::int64_t>(window.firstRecord) * static_cast<std::int64_t>(kRecordSize),
            0, position) != 0) {
        report(IDS_RB_SEEK);
        fs.Close(fd);
        return;
    }
    std::size_t got = 0;
    // A failed read leaves nothing usable in the window.
    if (fs.Read(fd, window.Bytes(), kWindowBytes, got) != 0) got = 0;
    if (fs.Close(fd) != 0) {
        report(IDS_RB_CLOSE);
        return;
    }
    // The window holds no more than the count says: a rejected file counts
    // as empty, so its bytes are not shown as records.
    int loaded = static_cast<int>(got / kRecordSize);
    int counted = count - window.firstRecord;
    window.recordsInBuffer = loaded < counted ? loaded : counted;
}
