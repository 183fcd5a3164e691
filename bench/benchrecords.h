#pragma once

// The benchmarks' own reading of what a command wrote, kept apart from the
// program's code, so that a check does not share the fault it looks for.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {};
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline std::vector<CatalogRecord> ReadCatalog(const std::string& path) {
    const std::string bytes = FileBytes(path);
    std::vector<CatalogRecord> records(bytes.size() / sizeof(CatalogRecord));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(CatalogRecord));
    return records;
}

inline std::string CatalogBytesOf(const std::vector<CatalogRecord>& records) {
    return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(CatalogRecord)};
}

// A field's text: its bytes up to the terminator, never past its width.
template <std::size_t N>
std::string_view TextOf(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

inline std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The catalog's order: the title with the ASCII capitals as small letters,
// then the year, each up to its terminator.
inline bool KeyLess(const CatalogRecord& a, const CatalogRecord& b) {
    auto fold = [](std::string_view t) {
        std::string out(t);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::string ta = fold(TextOf(a.title)), tb = fold(TextOf(b.title));
    if (ta != tb) return ta < tb;
    return TextOf(a.year) < TextOf(b.year);
}

// The records as lines of text for the peer tools, every byte in its place
// (a terminator, a line end or the sort's separator as a blank).
inline std::string LinesOf(const std::vector<CatalogRecord>& records) {
    std::string text;
    text.reserve(records.size() * (sizeof(CatalogRecord) + 1));
    for (const CatalogRecord& r : records) {
        const char* bytes = reinterpret_cast<const char*>(&r);
        for (std::size_t i = 0; i < sizeof r; ++i)
            text += bytes[i] == '\0' || bytes[i] == '\n' || bytes[i] == '|' ? ' ' : bytes[i];
        text += '\n';
    }
    return text;
}

inline std::string WriteLines(const std::vector<CatalogRecord>& records,
                              const std::filesystem::path& path) {
    std::ofstream(path, std::ios::binary) << LinesOf(records);
    return path.string();
}
