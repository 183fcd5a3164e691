#include "views/search.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalog/recordwindow.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Upper(c);
    return out;
}

// Two fields compared byte by byte up to their terminator, never past
// their width.
bool SameField(const char* a, const char* b, std::size_t width, bool ignoreCase) {
    for (std::size_t i = 0; i < width; ++i) {
        char ca = ignoreCase ? Upper(a[i]) : a[i];
        char cb = ignoreCase ? Upper(b[i]) : b[i];
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
    return true;
}

template <std::size_t N>
bool SameField(const char (&a)[N], const char (&b)[N], bool ignoreCase = false) {
    return SameField(a, b, N, ignoreCase);
}

// The byte whose blank says that a key does not apply.
char TestByte(const CatalogRecord& keys, SearchKey key) {
    switch (key) {
    case SearchKey::Title: return keys.title[0];
    case SearchKey::Year: return keys.year[0];
    case SearchKey::Subject: return keys.subject;
    case SearchKey::Form: return keys.form;
    case SearchKey::Rating: return keys.rating;
    case SearchKey::Actor: return keys.actor1[0];
    case SearchKey::Director: return keys.director[0];
    // Right-justified: its last character is blank only when it is empty.
    case SearchKey::Cassette: return keys.cassette[3];
    case SearchKey::Mpaa: return keys.mpaa;
    case SearchKey::Color: return keys.color;
    case SearchKey::Sound: return keys.sound;
    case SearchKey::Format: return keys.format;
    case SearchKey::Comment: return keys.comment1[0];
    }
    return ' ';
}

// Whether `key`, already in capitals, occurs in `text` with its letters
// a to z taken as capitals; compared in place, nothing copied.
bool ContainsUpper(std::string_view text, std::string_view key) {
    if (key.empty()) return true;
    if (key.size() > text.size()) return false;
    // The first letter in either case, looked for before anything else.
    const char first = key[0];
    const char small = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    const std::size_t last = text.size() - key.size();
    auto at = [&](std::size_t i) {
        std::size_t j = 1;
        while (j < key.size() && Upper(text[i + j]) == key[j]) ++j;
        return j == key.size();
    };
    for (std::size_t i = 0; i <= last; ++i)
        if ((text[i] == first || text[i] == small) && at(i)) return true;
    return false;
}

}  // namespace

FoldedKey::FoldedKey(std::string_view upper) {
    for (char c : upper) {
        // A capital stands for both cases: the bit that tells them apart is
        // set in the byte compared, and nothing else can then equal it.
        bool letter = c >= 'A' && c <= 'Z';
        fold_ += letter ? '\x20' : '\0';
        want_ += letter ? static_cast<char>(c | 0x20) : c;
    }
    if (!want_.empty()) {
        std::memset(ends_[0], fold_.front(), 16);
        std::memset(ends_[1], want_.front(), 16);
        std::memset(ends_[2], fold_.back(), 16);
        std::memset(ends_[3], want_.back(), 16);
    }
}

bool FoldedKey::MatchesAt(const char* text) const {
    for (std::size_t j = 0; j < want_.size(); ++j)
        if ((text[j] | fold_[j]) != want_[j]) return false;
    return true;
}

bool FoldedKey::InTitle(const CatalogRecord& record) const {
    const std::size_t m = want_.size();
    constexpr std::size_t kText = sizeof record.title - 1;
    if (m == 0) return true;
    if (m > kText) return false;
    const char* title = record.title;
#if defined(__SSE2__)
    // Every place where the key's first and last letters both fit, and the
    // title's end, found 16 places at a time over the first 48 bytes of
    // the record: the loads stay well inside its 384.
    static_assert(48 + kText + 16 <= sizeof(CatalogRecord));
    auto broadcast = [this](int which) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(ends_[which]));
    };
    const __m128i foldFirst = broadcast(0), wantFirst = broadcast(1);
    const __m128i foldLast = broadcast(2), wantLast = broadcast(3);
    std::uint64_t ends = 0, both = 0;
    for (std::size_t block = 0; block < 48; block += 16) {
        __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(title + block));
        __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(title + block + m - 1));
        __m128i fits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(head, foldFirst), wantFirst),
                                     _mm_cmpeq_epi8(_mm_or_si128(tail, foldLast), wantLast));
        both |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(fits))) << block;
        ends |= static_cast<std::uint64_t>(static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_setzero_si128()))))
                << block;
    }
    // The text ends at its first NUL, and never goes past 40 characters.
    std::size_t length = static_cast<std::size_t>(std::countr_zero(ends | (1ull << kText)));
    if (m > length) return false;
    both &= (2ull << (length - m)) - 1;
    for (; both != 0; both &= both - 1) {
        std::size_t i = static_cast<std::size_t>(std::countr_zero(both));
        if (MatchesAt(title + i)) return true;
    }
    return false;
#else
    std::string_view text = FieldText(record.title);
    for (std::size_t i = 0; i + m <= text.size(); ++i)
        if (MatchesAt(text.data() + i)) return true;
    return false;
#endif
}

std::string UpperTrimmed(std::string_view text) { return Trimmed(UpperCopy(text)); }

bool KeyApplies(const CatalogRecord& keys, SearchKey key) { return TestByte(keys, key) != ' '; }

SearchMatcher::SearchMatcher(const CatalogRecord& keys)
    : keys_(keys),
      title_(UpperTrimmed(FieldText(keys.title))),
      comment_(UpperTrimmed(FieldText(keys.comment1))) {
    // All must be met, so the cheapest go first: the one-byte codes, then
    // the short fields, the texts last.
    constexpr SearchKey kCheapestFirst[] = {
        SearchKey::Subject,  SearchKey::Form,  SearchKey::Rating,   SearchKey::Mpaa,
        SearchKey::Color,    SearchKey::Sound, SearchKey::Format,   SearchKey::Year,
        SearchKey::Cassette, SearchKey::Title, SearchKey::Director, SearchKey::Actor,
        SearchKey::Comment,
    };
    static_assert(std::size(kCheapestFirst) == std::size(kSearchKeys));
    for (SearchKey key : kCheapestFirst)
        if (KeyApplies(keys, key)) applying_.push_back(key);
}

bool SearchMatcher::Matches(const CatalogRecord& record) const {
    for (SearchKey key : applying_)
        if (!KeyMatches(key, record)) return false;
    return true;
}

bool SearchMatcher::KeyMatches(SearchKey key, const CatalogRecord& r) const {
    const CatalogRecord& keys = keys_;
    switch (key) {
    // The key is trimmed, so it can only occur inside the title's own
    // trimmed text: the title needs no trimming.
    case SearchKey::Title: return title_.InTitle(r);
    case SearchKey::Year: return SameField(keys.year, r.year);
    case SearchKey::Subject: return r.subject == keys.subject;
    case SearchKey::Form: return r.form == keys.form;
    case SearchKey::Rating: return r.rating == keys.rating;
    case SearchKey::Actor:
        return SameField(keys.actor1, r.actor1, true) || SameField(keys.actor1, r.actor2, true) ||
               SameField(keys.actor1, r.actor3, true);
    case SearchKey::Director: return SameField(keys.director, r.director, true);
    case SearchKey::Cassette: return SameField(keys.cassette, r.cassette);
    case SearchKey::Mpaa: return r.mpaa == keys.mpaa;
    case SearchKey::Color: return r.color == keys.color;
    case SearchKey::Sound: return r.sound == keys.sound;
    case SearchKey::Format: return r.format == keys.format;
    case SearchKey::Comment:
        // Each line on its own, so that a key never runs from one into the
        // next.
        for (const char* line : {r.comment1, r.comment2, r.comment3})
            if (ContainsUpper(FieldText(line, sizeof r.comment1), comment_)) return true;
        return false;
    }
    return false;
}

bool KeyMatches(const CatalogRecord& keys, SearchKey key, const CatalogRecord& record) {
    return SearchMatcher(keys).KeyMatches(key, record);
}

bool RecordMatches(const CatalogRecord& keys, const CatalogRecord& record) {
    return SearchMatcher(keys).Matches(record);
}

void ClearKey(CatalogRecord& keys, SearchKey key) {
    auto clearText = [](char* field) {
        field[0] = ' ';
        field[1] = '\0';
    };
    switch (key) {
    case SearchKey::Title: clearText(keys.title); break;
    case SearchKey::Year: clearText(keys.year); break;
    case SearchKey::Subject: keys.subject = ' '; break;
    case SearchKey::Form: keys.form = ' '; break;
    case SearchKey::Rating: keys.rating = ' '; break;
    case SearchKey::Actor: clearText(keys.actor1); break;
    case SearchKey::Director: clearText(keys.director); break;
    case SearchKey::Cassette: std::memset(keys.cassette, ' ', 4); break;
    case SearchKey::Mpaa: keys.mpaa = ' '; break;
    case SearchKey::Color: keys.color = ' '; break;
    case SearchKey::Sound: keys.sound = ' '; break;
    case SearchKey::Format: keys.format = ' '; break;
    case SearchKey::Comment: clearText(keys.comment1); break;
    }
}

void SearchRecords(FileSystem& fs, const SearchJob& job, SearchCounters& counters,
                   Failures& failures) {
    counters = SearchCounters{};
    auto report = [&](int message) { failures.push_back({message, IDS_SEARCH_CAPTION}); };
    auto show = [&] {
        if (job.progress) job.progress(counters);
    };
    int in = -1;
    if (fs.Open(job.catalog, FileSystem::Mode::Read, in) != 0) {
        report(IDS_SEARCH_OPEN_BASE);
        return;
    }
    int out = -1;
    // Creating the result would remove a catalog of the same name.
    if (job.result == job.catalog || CreateWorkFile(fs, job.result, out) != 0) {
        fs.Close(in);
        report(IDS_SEARCH_OPEN_OUTPUT);
        return;
    }
    RecordReader<CatalogRecord> reader(fs, in);
    RecordWriter<CatalogRecord> writer(fs, out);
    const SearchMatcher matcher(job.keys);
    long shownAt = job.clock ? job.clock() : 0;
    const unsigned clockEvery = job.clockEvery > 0 ? job.clockEvery : 1;
    unsigned sinceClock = 0;
    bool readFailed = false;
    bool writeFailed = false;
    bool fragment = false;
    for (;;) {
        int error = 0;
        // Matched where it was read, and copied only into the result.
        const CatalogRecord* next = reader.Peek(error);
        if (!next) {
            // A catalog ending in part of a record is searched up to it.
            fragment = reader.EndedInFragment();
            readFailed = error != 0 && !fragment;
            break;
        }
        ++counters.recordsIn;
        if (job.clock && ++sinceClock == clockEvery) {
            sinceClock = 0;
            long now = job.clock();
            if (now != shownAt) {
                shownAt = now;
                show();
            }
        }
        if (matcher.Matches(*next)) {
            ++counters.recordsOut;
            if (writer.Write(*next) != 0) {
                writeFailed = true;
                break;
            }
        }
        reader.Skip();
    }
    // The matches found before a failed read stay in the result.
    if (!writeFailed && writer.Flush() != 0) writeFailed = true;
    if (readFailed) report(IDS_SEARCH_READ);
    if (writeFailed) {
        report(IDS_SEARCH_WRITE);
        fs.Close(in);
        fs.Close(out);
        // A result cut off somewhere in a record would not even count as a
        // file of records, and a failed search leaves no file behind.
        fs.Remove(job.result);
        return;
    }
    if (readFailed) {
        fs.Close(in);
        fs.Close(out);
        return;
    }
    show();
    if (fs.Close(in) != 0) report(IDS_SEARCH_CLOSE);
    if (fs.Close(out) != 0) report(IDS_SEARCH_CLOSE);
    if (fragment) failures.push_back({IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION});
}
