#pragma once

#include <cstddef>
#include <string_view>

// The program's string table: every message, caption, file name and default
// description, by id. Texts are single-byte (Windows-1252) as stored.
struct StringEntry {
    int id;
    std::string_view text;
};

// Sorted by id, no id twice.
extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;

// The text of an id, or an empty view when the table has none.
std::string_view StringText(int id);
