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

// Ids below this are plain texts; from it on they are printf formats that
// name a file.
inline constexpr int kFirstFormatId = 1000;

// What a format of the table is given, in this order: the file's name (a
// string), then the system's reason (a string) or a count (a long long).
enum class FormatArguments { File, FileAndReason, FileAndCount };

struct FormatEntry {
    int id;
    FormatArguments arguments;
};

// Every format of the string table with its arguments; sorted by id.
extern const FormatEntry kFormatTable[];
extern const std::size_t kFormatTableSize;

// The arguments of format `id`, or nullptr when the table has no such format.
const FormatEntry* FindFormat(int id);
