/*
 * Puts file counting and loading behind calls a window can make: failures gather in a local list,
 * which is then shown to the owner or dropped.
 */
#include "catalog/catalog_wnd.h"

#include "platform/errorbox.h"
#include "storage/filesystem.h"

int FileRecords(HWND owner, const std::string& path, int recordSize) {
    // No catalog is open (its path was too long to hold): it has no records.
    if (path.empty()) return 0;
    Failures failures;
    int count = CountFileRecords(ProgramFileSystem(), path, recordSize, failures);
    ShowFailures(owner, failures, MB_ICONEXCLAMATION);
    return count;
}

int FileRecordsQuietly(const std::string& path, int recordSize) {
    Failures ignored;
    return path.empty() ? 0 : CountFileRecords(ProgramFileSystem(), path, recordSize, ignored);
}

int RefillBuffer(HWND owner, RecordWindow& window, const std::string& path) {
    Failures failures;
    LoadRecordWindow(ProgramFileSystem(), path, window, failures);
    ShowFailures(owner, failures, MB_ICONEXCLAMATION);
    // The result is 0 even after a failed load, so it tells a caller nothing about success.
    return 0;
}
