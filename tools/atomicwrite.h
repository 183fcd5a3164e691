#pragma once

// Writing a whole catalog file for the project's tools: a reader of the
// path sees either the old file or the whole new one, as the program's own
// rewrites do, through the same replacement helper.

#include <cstring>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "storage/filesystem.h"
#include "storage/replacefile.h"

namespace tools {

inline bool WriteAtomically(const std::string& path, const std::vector<CatalogRecord>& records,
                            std::string& error) {
    FileSystem& fs = PosixFileSystem();
    FileReplacement replacement(fs, path, [](const std::string& target) {
        std::size_t slash = target.rfind('/');
        std::size_t name = slash == std::string::npos ? 0 : slash + 1;
        return target.substr(0, name) + "." + target.substr(name) + ".new";
    });
    std::string file = path;
    int e = replacement.Create();
    if (!e) {
        file = replacement.Work();
        e = fs.Write(replacement.Fd(), records.data(), records.size() * sizeof(CatalogRecord));
    }
    bool flushFailed = false;
    if (!e) e = replacement.Finish(flushFailed);
    if (!e) {
        Failure placed = replacement.Commit({});
        file = placed.file;
        e = placed.error;
    }
    if (!e) return true;
    error = "cannot write " + (file.empty() ? path : file) + ": " + std::strerror(e);
    return false;
}

}  // namespace tools
