#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// The search keys. Each lives in its own field of a keys record, which
// the field dialogs fill; a key applies when its test byte is not a blank.
enum class SearchKey {
    Title,
    Year,
    Subject,
    Form,
    Rating,
    Actor,
    Director,
    Cassette,
    Mpaa,
    Color,
    Sound,
    Format,
    Comment,
};
inline constexpr SearchKey kSearchKeys[] = {
    SearchKey::Title, SearchKey::Year,     SearchKey::Subject,  SearchKey::Form, SearchKey::Rating,
    SearchKey::Actor, SearchKey::Director, SearchKey::Cassette, SearchKey::Mpaa, SearchKey::Color,
    SearchKey::Sound, SearchKey::Format,   SearchKey::Comment,
};

bool KeyApplies(const CatalogRecord& keys, SearchKey key);
// Whether `record` meets one key, applying or not.
bool KeyMatches(const CatalogRecord& keys, SearchKey key, const CatalogRecord& record);
// Whether `record` meets every key that applies; with none, every record does.
bool RecordMatches(const CatalogRecord& keys, const CatalogRecord& record);
// A key in capitals made ready to be compared in place with text in either
// case of a to z.
class FoldedKey {
public:
    explicit FoldedKey(std::string_view upper);
    // Whether the key occurs in the record's title.
    bool InTitle(const CatalogRecord& record) const;

private:
    bool MatchesAt(const char* text) const;
    std::string fold_;  // per byte: the bit set in the text before comparing
    std::string want_;  // and the byte it must then be
    // The first and the last byte's fold and want, each 16 times over.
    alignas(16) char ends_[4][16] = {};
};

// The keys made ready once for a whole pass: the texts to look for upper-
// cased and trimmed, the keys that apply listed.
class SearchMatcher {
public:
    explicit SearchMatcher(const CatalogRecord& keys);
    // Whether `record` meets every key that applies.
    bool Matches(const CatalogRecord& record) const;
    bool KeyMatches(SearchKey key, const CatalogRecord& record) const;

private:
    CatalogRecord keys_;
    FoldedKey title_;
    std::string comment_;
    std::vector<SearchKey> applying_;
};
// Makes a key stop applying: a blank (and a terminator) at the start of a
// text, a blank code, four blanks for the cassette number.
void ClearKey(CatalogRecord& keys, SearchKey key);

// A text with the letters a to z made capitals, trimmed of white space.
std::string UpperTrimmed(std::string_view text);

struct SearchCounters {
    unsigned recordsIn = 0;
    unsigned recordsOut = 0;
};

struct SearchJob {
    std::string catalog;
    std::string result;
    CatalogRecord keys;
    // The time of day in seconds; the counters are shown whenever it has
    // moved on, and once at the end. Without it they show only at the end.
    // It is asked once before the first record, then after every
    // `clockEvery`th.
    std::function<long()> clock;
    unsigned clockEvery = 1;
    std::function<void(const SearchCounters&)> progress;
};

// Copies the records of job.catalog that match job.keys, in their order,
// into a new job.result. Failures go to `failures`: the catalog cannot be
// opened (the result is then left as it was), the result cannot be created,
// a read fails (the result keeps the matches found so far), a write fails
// (the result is left empty rather than holding part of a record), a close
// fails. A result named like the catalog is refused rather than truncated.
// A catalog that ends in part of a record is searched in every complete
// record, and then reported as the record count reports it.
void SearchRecords(FileSystem& fs, const SearchJob& job, SearchCounters& counters,
                   Failures& failures);
