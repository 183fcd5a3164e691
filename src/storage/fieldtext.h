#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Text in fixed fields as the catalog and its configuration files store it:
// a fixed array padded with blanks and ended by a NUL, which a file read from
// disk may lack.

// The text of a fixed field: up to the first NUL, and never past the
// width - 1 characters a stored field holds, whatever bytes the file had.
inline std::string_view FieldText(const char* field, std::size_t width) {
    if (width == 0) return {};
    const void* nul = std::memchr(field, '\0', width - 1);
    return {field,
            nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width - 1};
}
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// Field rules. Each works in place on a NUL-terminated text held in a buffer
// of `width` bytes; the text is never read past the buffer.
bool IsBlankChar(char c);
void TrimBlanks(char* text, std::size_t width);
void LeftJustify(char* text, std::size_t width);
void RightJustify(char* text, std::size_t width);

template <std::size_t N>
void TrimBlanks(char (&field)[N]) {
    TrimBlanks(field, N);
}
template <std::size_t N>
void LeftJustify(char (&field)[N]) {
    LeftJustify(field, N);
}
template <std::size_t N>
void RightJustify(char (&field)[N]) {
    RightJustify(field, N);
}

// Trimmed copies, for code that does not store the result.
std::string Trimmed(std::string_view text);
// LAST,FIRST as FIRST LAST.
std::string NameForDisplay(std::string_view stored);

// Where the first control character of `text` is (a byte below 32, or
// 127), or npos: a field holds none, since a NUL would end it early and
// the others would go raw to a port. With `lineBreaks`, CR and LF pass.
std::size_t FirstControlCharacter(std::string_view text, bool lineBreaks = false);

// Stores `text` into a field with the left or right rule: trimmed, cut to
// width - 1, padded with blanks, ended by a NUL.
void StoreLeft(char* field, std::size_t width, std::string_view text);
void StoreRight(char* field, std::size_t width, std::string_view text);
template <std::size_t N>
void StoreLeft(char (&field)[N], std::string_view text) {
    StoreLeft(field, N, text);
}
template <std::size_t N>
void StoreRight(char (&field)[N], std::string_view text) {
    StoreRight(field, N, text);
}
