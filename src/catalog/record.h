#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// One title of the catalog, exactly as it is stored on disk. Text fields are
// fixed arrays padded with blanks and ended by a NUL; a record read from a
// file may lack the NUL, so every read of a field goes through FieldText.
struct CatalogRecord {
    char title[41];
    char year[5];
    char actor1[31];
    char actor2[31];
    char actor3[31];
    char director[31];
    char subject;
    char form;
    char rating;
    char cassette[5];
    char index[5];
    char mpaa;
    char color;
    char sound;
    char format;
    char length[4];
    char reserved;
    char comment1[61];
    char comment2[61];
    char comment3[61];
    char entryDate[9];
};

inline constexpr std::size_t kRecordSize = 384;
inline constexpr std::size_t kWindowRecords = 170;
inline constexpr std::size_t kWindowBytes = kWindowRecords * kRecordSize;  // 65280
inline constexpr long kMaxRecords = 32767;

static_assert(sizeof(CatalogRecord) == kRecordSize);
static_assert(alignof(CatalogRecord) == 1);
static_assert(offsetof(CatalogRecord, title) == 0);
static_assert(offsetof(CatalogRecord, year) == 41);
static_assert(offsetof(CatalogRecord, actor1) == 46);
static_assert(offsetof(CatalogRecord, actor2) == 77);
static_assert(offsetof(CatalogRecord, actor3) == 108);
static_assert(offsetof(CatalogRecord, director) == 139);
static_assert(offsetof(CatalogRecord, subject) == 170);
static_assert(offsetof(CatalogRecord, form) == 171);
static_assert(offsetof(CatalogRecord, rating) == 172);
static_assert(offsetof(CatalogRecord, cassette) == 173);
static_assert(offsetof(CatalogRecord, index) == 178);
static_assert(offsetof(CatalogRecord, mpaa) == 183);
static_assert(offsetof(CatalogRecord, color) == 184);
static_assert(offsetof(CatalogRecord, sound) == 185);
static_assert(offsetof(CatalogRecord, format) == 186);
static_assert(offsetof(CatalogRecord, length) == 187);
static_assert(offsetof(CatalogRecord, reserved) == 191);
static_assert(offsetof(CatalogRecord, comment1) == 192);
static_assert(offsetof(CatalogRecord, comment2) == 253);
static_assert(offsetof(CatalogRecord, comment3) == 314);
static_assert(offsetof(CatalogRecord, entryDate) == 375);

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

void BlankRecord(CatalogRecord& record);
