#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/fieldtext.h"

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

void BlankRecord(CatalogRecord& record);
