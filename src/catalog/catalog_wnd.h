#pragma once

#include <string>

#include "catalog/recordwindow.h"
#include "platform/types.h"

// Counts a file's records; 0 after showing why the file cannot be used,
// and 0 without a word for an empty path (no catalog is open).
int FileRecords(HWND owner, const std::string& path, int recordSize);
// Counts them without a word, where the command that counts tells the
// user about the file another way.
int FileRecordsQuietly(const std::string& path, int recordSize);
// Loads the window from its first record on; failures are shown and leave
// it empty.
int RefillBuffer(HWND owner, RecordWindow& window, const std::string& path);
