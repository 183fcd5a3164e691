#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/record.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// Catalog files of versions 4 and 5: headerless files of shorter records,
// known by their names alone.

// Version 4: the first 183 bytes of today's record, field for field.
struct Version4Record {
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
};

// Version 5: version 4 and the MPAA code.
struct Version5Record {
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
};

inline constexpr std::size_t kVersion4Size = 183;
inline constexpr std::size_t kVersion5Size = 184;

static_assert(sizeof(Version4Record) == kVersion4Size);
static_assert(sizeof(Version5Record) == kVersion5Size);
static_assert(alignof(Version4Record) == 1 && alignof(Version5Record) == 1);
static_assert(offsetof(Version4Record, year) == offsetof(CatalogRecord, year));
static_assert(offsetof(Version4Record, actor1) == offsetof(CatalogRecord, actor1));
static_assert(offsetof(Version4Record, actor2) == offsetof(CatalogRecord, actor2));
static_assert(offsetof(Version4Record, actor3) == offsetof(CatalogRecord, actor3));
static_assert(offsetof(Version4Record, director) == offsetof(CatalogRecord, director));
static_assert(offsetof(Version4Record, subject) == offsetof(CatalogRecord, subject));
static_assert(offsetof(Version4Record, form) == offsetof(CatalogRecord, form));
static_assert(offsetof(Version4Record, rating) == offsetof(CatalogRecord, rating));
static_assert(offsetof(Version4Record, cassette) == offsetof(CatalogRecord, cassette));
static_assert(offsetof(Version4Record, index) == offsetof(CatalogRecord, index));
static_assert(offsetof(Version5Record, index) == offsetof(CatalogRecord, index));
static_assert(offsetof(Version5Record, mpaa) == offsetof(CatalogRecord, mpaa));

// 4 for "BASEFILE.DAT", 5 for "BASEFIL5.DAT" (the name without its folder,
// without regard to case), 0 for any other name.
int OldFileVersion(std::string_view path);
// 183, 184, or 0 for no known version.
std::size_t OldRecordSize(int version);
// Whether a file of `length` bytes can be an old catalog of some version,
// by its length alone (a multiple of 384, 184 or 183 bytes).
bool PlausibleOldFileLength(long long length);

// Whether two paths name the same folder entry, as far as their text
// tells ("." and ".." steps taken into account).
bool SameFilePath(const std::string& a, const std::string& b);

// One old record into today's: a blank record with the old fields stored
// by their rules, the codes copied. The old record's fields are read only
// within their widths, whatever bytes they hold.
CatalogRecord ConvertRecord(const Version4Record& old);
CatalogRecord ConvertRecord(const Version5Record& old);
// The same from the record's bytes (OldRecordSize(version) of them).
CatalogRecord ConvertOldRecord(int version, const char* bytes);

// What converting a file came to.
enum class ConvertOutcome {
    Converted,     // the new file is complete under its name
    NotOldFile,    // no known version, or a length not a multiple of its records
    Failed,        // nothing changed under the new name
    NotConfirmed,  // in place, but the folder could not be flushed
};

// Converts the old catalog `oldPath` into a catalog of 384-byte records
// under `newPath`. The old file is only read. The new file is written
// beside its name and takes the name only when it is complete, so the name
// holds either what it held before or the whole result. The records are
// put in record-key order (stably), the order the update's merge relies on.
// `progress` and `converted` see the count after every record. What failed
// is in `failures`: the stream failures under IDS_CONVERT_CAPTION, the
// formats with the file under IDS_CNV_COMMAND_CAPTION.
ConvertOutcome ConvertOldCatalog(FileSystem& fs, const std::string& oldPath,
                                 const std::string& newPath,
                                 const std::function<void(int records)>& progress, int& converted,
                                 Failures& failures);
