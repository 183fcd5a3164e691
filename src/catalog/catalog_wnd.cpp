#include "catalog/catalog_wnd.h"

#include "platform/errorbox.h"
#include "storage/filesystem.h"

int FileRecords(HWND owner, const std::string& path, int recordSize) {
    Reports reports;
    int count = CountFileRecords(ProgramFileSystem(), path, recordSize, reports);
    ShowReports(owner, reports, MB_ICONEXCLAMATION);
    return count;
}

int RefillBuffer(HWND owner, RecordWindow& window, const std::string& path) {
    Reports reports;
    LoadRecordWindow(ProgramFileSystem(), path, window, reports);
    ShowReports(owner, reports, MB_ICONEXCLAMATION);
    return 0;
}
