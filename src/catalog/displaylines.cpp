/*
 * Turns a catalog record into lines of text, appended to a buffer the caller supplies. Each line
 * builder notes the buffer's length on entry, adds its pieces and cuts the result back to the line
 * limit from that point, so text already in the buffer stays untouched. AppendDataLine picks a
 * builder by line number, and the Format functions run the same builders on a string of their own.
 * Fields are trimmed as views, without copying them first.
 */
#include "catalog/displaylines.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Every piece is a field's text or a description, which end before any
// NUL.
void Put(std::string& out, std::string_view text) { out.append(text.data(), text.size()); }

// The white space of IsBlankChar, inline: every field of every line is
// trimmed.
constexpr bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns a view into the caller's characters, so it is valid only as long as they are. Each wide
// read is made only while that many characters remain between start and end, which keeps it inside
// the text. Text that is all white space ends with start equal to end and gives an empty view.
std::string_view TrimmedView(std::string_view text) {
    // Fields are padded with blanks, and an empty comment is all blanks:
    // eight at a time first.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    auto blanks = [&text](std::size_t at) {
        std::uint64_t word;
        // Copied with memcpy because the position may not be aligned for a 64-bit read.
        std::memcpy(&word, text.data() + at, 8);
        return word == kBlanks;
    };
    std::size_t start = 0, end = text.size();
    while (end - start >= 8 && blanks(start)) start += 8;
    while (start < end && Blank(text[start])) ++start;
#if defined(__SSE2__)
    // The padding after the text, sixteen bytes at a time.
    const __m128i spaces = _mm_set1_epi8(' ');
    while (end - start >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + end - 16));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, spaces)));
        // Bit 15 is the last byte: the blanks at the end are its leading
        // ones.
        auto trailing = static_cast<std::size_t>(std::countl_one(mask << 16));
        end -= trailing;
        // Fewer than 16 means a character other than a blank was met. It may still be a tab or
        // line break, which the byte loop below removes along with any blanks before it.
        if (trailing < 16) break;
    }
#endif
    while (end - start >= 8 && blanks(end - 8)) end -= 8;
    while (end > start && Blank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

template <std::size_t N>
std::string_view Trim(const char (&field)[N]) {
    return TrimmedView(FieldText(field));
}

// The stored "last, first" as "first last", as NameForDisplay gives it.
template <std::size_t N>
void PutName(std::string& out, const char (&field)[N]) {
    std::string_view stored = FieldText(field);
    // Only the first comma splits the name: "Doe, Jane, Jr" becomes "Jane, Jr Doe".
    std::size_t comma = stored.find(',');
    if (comma == std::string_view::npos) {
        Put(out, TrimmedView(stored));
        return;
    }
    std::string_view last = TrimmedView(stored.substr(0, comma));
    std::string_view first = TrimmedView(stored.substr(comma + 1));
    Put(out, first);
    // With one half empty no blank is added, so "Doe," gives just "Doe".
    if (!first.empty() && !last.empty()) out += ' ';
    Put(out, last);
}

std::string_view Description(const DescLists& lists, ListId list, char code, int positions) {
    // Code 0 means no code is set and is answered before the list is searched.
    if (code == 0) return {};
    return TrimmedView(DescriptionLookup(lists, list, code, positions));
}

const char* Indent(bool indented) { return indented ? "        " : ""; }

// Cuts what was appended since `start` after kLineCut characters.
void Cut(std::string& out, std::size_t start) {
    // The limit counts from `start`, not from the beginning of the buffer: with 200 characters
    // already there, a line of 95 is cut so that the buffer ends at 280. An indent counts towards
    // the limit too.
    if (out.size() - start > kLineCut) out.resize(start + kLineCut);
}

}  // namespace

std::string DescriptionOf(const DescLists& lists, ListId list, char code, int positions) {
    return std::string(Description(lists, list, code, positions));
}

void AppendShortLine(std::string& out, const CatalogRecord& r, bool indented) {
    std::size_t start = out.size();
    // Ten blanks here, where the other lines use the eight of Indent.
    if (indented) out += "          ";
    // Cassette, index and year go in untrimmed, so any padding stored in them stays in the line;
    // only the title is trimmed.
    Put(out, FieldText(r.cassette));
    out += ' ';
    Put(out, FieldText(r.index));
    out += "  ";
    Put(out, Trim(r.title));
    out += " [";
    Put(out, FieldText(r.year));
    out += ']';
    Cut(out, start);
}

void AppendTitleLine(const DescLists& lists, std::string& out, const CatalogRecord& r,
                     bool indented) {
    std::size_t start = out.size();
    out += Indent(indented);
    Put(out, Trim(r.title));
    out += " [";
    Put(out, Trim(r.year));
    out += "] ";
    Put(out, Description(lists, ListId::Formats, r.format, 14));
    out += ' ';
    std::string_view length = Trim(r.length);
    // An empty length leaves out the unit as well, so the line never shows "minutes" without a
    // number.
    if (!length.empty()) {
        Put(out, length);
        out += " minutes";
    }
    Cut(out, start);
}

void AppendCodesLine(const DescLists& lists, std::string& out, const CatalogRecord& r,
                     bool indented) {
    std::size_t start = out.size();
    out += Indent(indented);
    // The separators are written even when a description is empty: with all five codes 0 the line
    // is its indent and seven blanks.
    Put(out, Description(lists, ListId::Subjects, r.subject, 42));
    out += ' ';
    Put(out, Description(lists, ListId::Forms, r.form, 24));
    out += "  ";
    Put(out, Description(lists, ListId::Ratings, r.rating, 42));
    out += "  ";
    Put(out, Description(lists, ListId::ColorTypes, r.color, 4));
    out += "  ";
    Put(out, Description(lists, ListId::SoundTypes, r.sound, 8));
    Cut(out, start);
}

void AppendStarringLine(std::string& out, const CatalogRecord& r, bool indented) {
    std::size_t start = out.size();
    out += Indent(indented);
    // Empty names keep their commas, so a record with one actor reads "Starring: Jane Doe, , ".
    out += "Starring: ";
    PutName(out, r.actor1);
    out += ", ";
    PutName(out, r.actor2);
    out += ", ";
    PutName(out, r.actor3);
    Cut(out, start);
}

void AppendDirectorLine(const DescLists& lists, std::string& out, const CatalogRecord& r,
                        bool indented) {
    std::size_t start = out.size();
    out += Indent(indented);
    std::size_t director = out.size();
    out += "Director: ";
    // Offsets are kept rather than pointers, since appending may move the buffer. An unchanged
    // size after PutName shows that the name was empty; going back to `director` then drops the
    // label but keeps the indent.
    std::size_t name = out.size();
    PutName(out, r.director);
    // Without a director the line starts at the MPAA code.
    if (out.size() == name)
        out.resize(director);
    else
        out += "  ";
    Put(out, Description(lists, ListId::MpaaCodes, r.mpaa, 8));
    out += "  Cassette: ";
    Put(out, Trim(r.cassette));
    out += " Index: ";
    Put(out, Trim(r.index));
    Cut(out, start);
}

void AppendCommentLine(std::string& out, const CatalogRecord& r, int comment, bool indented) {
    std::size_t start = out.size();
    out += Indent(indented);
    // Any number other than 1 or 2 selects the third comment.
    Put(out, comment == 1 ? Trim(r.comment1) : comment == 2 ? Trim(r.comment2) : Trim(r.comment3));
    Cut(out, start);
}

bool AppendDataLine(const DescLists& lists, std::string& out, const CatalogRecord& r, int dataLine,
                    bool indented) {
    switch (dataLine) {
    case 0: AppendTitleLine(lists, out, r, indented); return true;
    case 1: AppendCodesLine(lists, out, r, indented); return true;
    case 2: AppendStarringLine(out, r, indented); return true;
    case 3: AppendDirectorLine(lists, out, r, indented); return true;
    case 4:
    case 5:
    case 6: AppendCommentLine(out, r, dataLine - 3, indented); return true;
    case 7: out.append(40, ' '); return true;
    default: return false;
    }
}

namespace {

template <class F>
std::string Line(F append) {
    std::string line;
    append(line);
    return line;
}

}  // namespace

std::string FormatShortLine(const CatalogRecord& r, bool indented) {
    return Line([&](std::string& out) { AppendShortLine(out, r, indented); });
}
std::string FormatTitleLine(const DescLists& lists, const CatalogRecord& r, bool indented) {
    return Line([&](std::string& out) { AppendTitleLine(lists, out, r, indented); });
}
std::string FormatCodesLine(const DescLists& lists, const CatalogRecord& r, bool indented) {
    return Line([&](std::string& out) { AppendCodesLine(lists, out, r, indented); });
}
std::string FormatStarringLine(const CatalogRecord& r, bool indented) {
    return Line([&](std::string& out) { AppendStarringLine(out, r, indented); });
}
std::string FormatDirectorLine(const DescLists& lists, const CatalogRecord& r, bool indented) {
    return Line([&](std::string& out) { AppendDirectorLine(lists, out, r, indented); });
}
std::string FormatCommentLine(const CatalogRecord& r, int comment, bool indented) {
    return Line([&](std::string& out) { AppendCommentLine(out, r, comment, indented); });
}

bool FormatDataLine(const DescLists& lists, const CatalogRecord& r, int dataLine, bool indented,
                    std::string& line) {
    // Cleared first because the builders append; a line number out of range therefore leaves the
    // string empty.
    line.clear();
    return AppendDataLine(lists, line, r, dataLine, indented);
}
