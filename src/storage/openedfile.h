#pragma once

#include <cstring>
#include <string>
#include <string_view>

// What opening a file leaves behind: the fully qualified path of the file
// (at most 127 characters) and, after a failed open, the system's error code.
struct OpenedFile {
    static constexpr std::size_t kPathSize = 128;
    char path[kPathSize] = {};
    int errorCode = 0;

    std::string_view Path() const {
        std::size_t n = 0;
        while (n + 1 < kPathSize && path[n] != '\0') ++n;
        return {path, n};
    }
    bool Empty() const { return path[0] == '\0'; }
    void Clear() { *this = OpenedFile{}; }
    // Sets the path; false, with no path kept, when it has more than 127
    // characters: a path cut short would name another file.
    bool SetPath(std::string_view p) {
        std::memset(path, 0, kPathSize);
        if (p.size() > kPathSize - 1) return false;
        std::memcpy(path, p.data(), p.size());
        return true;
    }
};
