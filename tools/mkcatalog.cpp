// mkcatalog: builds a catalog file from its readable text source.
//
//   mkcatalog <source.txt> <out.dat>
//
// The source is a series of blocks, one per title, separated by blank lines.
// Each line of a block is "key: value"; a line whose first non-blank
// character is '#' is a comment. Keys (each at most once, "comment" up to
// three times, only "title" required):
//
//   title  year  actor1  actor2  actor3  director  cassette  index  length
//   subject  form  rating  mpaa  color  sound  format  comment  entered
//
// Names are written LAST,FIRST; year, cassette, index and length are digits;
// each code is one character of the code alphabet within its list's entries;
// "entered" is a date YYYYMMDD. A value that does not fit its field is an
// error, never cut, so the catalog always says what the source says.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "atomicwrite.h"
#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "transactions/recordkey.h"

namespace {

// Turns a text of "key: value" blocks into sorted catalog records, stopping at the first fault
// before any output is written. ReadSource checks and trims each line, looks its key up in a table
// and lets Apply store the value in the block being built. A blank line or the end of the text
// closes the block, which is checked for a title and added to the records. The table ties the
// stages together: a key's position in it also marks the key as seen, and its offset and width
// tell Apply where to write. main then sorts by record key and writes the catalog.
constexpr std::string_view kCodes(CodeAlphabet, sizeof CodeAlphabet);

// Selects the checks and the storage in Apply. Left and Name fields are stored from the left,
// though a name needs its comma; Right takes digits only; Code is a single byte; Comment spreads
// over three fields.
enum class Kind { Left, Right, Name, Code, Comment, Date };

// One row describes how a key reaches its field, so that Apply can write by offset without naming
// members. For text the width includes the terminator, and the longest value is one character
// shorter: 40 for a title.
struct Key {
    std::string_view name;
    Kind kind;
    std::size_t offset;              // of the field in CatalogRecord
    std::size_t width;               // field bytes; 1 for a code
    ListId list = ListId::Subjects;  // the list a code belongs to
};

// The title must stay the first row, because the end of a block tests seen[0] for it. The widths
// are written out by hand and must agree with the fields in CatalogRecord, or Apply would write
// past a field or refuse values that fit.
const Key kKeys[] = {
    {"title", Kind::Left, offsetof(CatalogRecord, title), 41},
    {"year", Kind::Right, offsetof(CatalogRecord, year), 5},
    {"actor1", Kind::Name, offsetof(CatalogRecord, actor1), 31},
    {"actor2", Kind::Name, offsetof(CatalogRecord, actor2), 31},
    {"actor3", Kind::Name, offsetof(CatalogRecord, actor3), 31},
    {"director", Kind::Name, offsetof(CatalogRecord, director), 31},
    {"cassette", Kind::Right, offsetof(CatalogRecord, cassette), 5},
    {"index", Kind::Right, offsetof(CatalogRecord, index), 5},
    {"length", Kind::Right, offsetof(CatalogRecord, length), 4},
    {"subject", Kind::Code, offsetof(CatalogRecord, subject), 1, ListId::Subjects},
    {"form", Kind::Code, offsetof(CatalogRecord, form), 1, ListId::Forms},
    {"rating", Kind::Code, offsetof(CatalogRecord, rating), 1, ListId::Ratings},
    {"mpaa", Kind::Code, offsetof(CatalogRecord, mpaa), 1, ListId::MpaaCodes},
    {"color", Kind::Code, offsetof(CatalogRecord, color), 1, ListId::ColorTypes},
    {"sound", Kind::Code, offsetof(CatalogRecord, sound), 1, ListId::SoundTypes},
    {"format", Kind::Code, offsetof(CatalogRecord, format), 1, ListId::Formats},
    {"comment", Kind::Comment, offsetof(CatalogRecord, comment1), 61},
    {"entered", Kind::Date, offsetof(CatalogRecord, entryDate), 9},
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
// The message in Apply spells this number out as well.
constexpr int kMaxComments = 3;

struct SourceError {
    long line;
    std::string message;
};

// The title under construction. The seen flags run parallel to the key table, while comments
// counts the comment lines stored so far and so picks the next field.
struct Block {
    CatalogRecord record;
    long firstLine = 0;
    bool seen[kKeyCount] = {};
    int comments = 0;
};

// Returns a view into the caller's text, not a copy, so the result is good only while that text
// stays unchanged. Text of blanks alone gives an empty view.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

// Also true for empty text, which lets a number field be given without a value. Callers that need
// digits must test the length themselves.
bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks against the calendar, not just the form: 20000229 passes, while 19000229 fails because
// 1900 divides by 100 but not by 400.
bool ValidDate(std::string_view s) {
    if (s.size() != 8 || !AllDigits(s)) return false;
    int year = std::atoi(std::string(s.substr(0, 4)).c_str());
    int month = std::atoi(std::string(s.substr(4, 2)).c_str());
    int day = std::atoi(std::string(s.substr(6, 2)).c_str());
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be proved to lie in 1 to 12 before it is used as an index into the table of
    // days.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    int last = kDays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) last = 29;
    return day <= last;
}

std::string TooLong(std::string_view key, std::size_t have, std::size_t most) {
    return std::string(key) + " is " + std::to_string(have) + " characters long; at most " +
           std::to_string(most) + " fit";
}

// Stores one "key: value" line into the block; an empty message means it fit.
std::string Apply(Block& block, std::size_t k, std::string_view value) {
    const Key& key = kKeys[k];
    char* field = reinterpret_cast<char*>(&block.record) + key.offset;
    // Comments may repeat and are limited by their own counter instead.
    if (key.kind != Kind::Comment && block.seen[k]) return std::string(key.name) + " given twice";
    block.seen[k] = true;
    switch (key.kind) {
    case Kind::Left:
    case Kind::Name:
    case Kind::Right:
        // The three text kinds share this limit. A title of 41 characters is refused, since its 41
        // bytes must also hold the terminator.
        if (value.size() > key.width - 1) return TooLong(key.name, value.size(), key.width - 1);
        // An empty name is allowed without a comma and stored below in its blank form.
        if (key.kind == Kind::Name && !value.empty() && value.find(',') == std::string_view::npos)
            return std::string(key.name) + " must be written LAST,FIRST";
        if (key.kind == Kind::Right && !AllDigits(value))
            return std::string(key.name) + " must be digits";
        if (key.kind == Kind::Right)
            StoreRight(field, key.width, value);
        else if (value.empty() && key.kind == Kind::Name)
            StoreLeft(field, key.width, ",");  // as a blank record holds it
        else
            StoreLeft(field, key.width, value);
        return {};
    case Kind::Code: {
        // An empty value means no code, which the record holds as a zero byte.
        if (value.empty()) {
            *field = 0;
            return {};
        }
        std::size_t entries = static_cast<std::size_t>(InfoOf(key.list).entries);
        // Only a single character is looked up. Its position in the alphabet is the entry number,
        // so a list of five entries accepts just the first five characters.
        std::size_t pos = value.size() == 1 ? kCodes.find(value[0]) : std::string_view::npos;
        if (pos == std::string_view::npos || pos >= entries)
            return "unknown " + std::string(key.name) + " code \"" + std::string(value) +
                   "\" (the list has " + std::to_string(entries) +
                   " entries: " + std::string(kCodes.substr(0, entries)) + ")";
        *field = value[0];
        return {};
    }
    case Kind::Comment:
        // Has to come before the store: a fourth line would be written beyond the third comment
        // field.
        if (block.comments == kMaxComments) return "more than 3 comment lines";
        if (value.size() > key.width - 1) return TooLong(key.name, value.size(), key.width - 1);
        // Steps from the first comment field by its width, so the third line goes 122 bytes after
        // the first. This relies on the three fields lying next to each other in the record with
        // equal widths.
        StoreLeft(field + block.comments * key.width, key.width, value);
        ++block.comments;
        return {};
    case Kind::Date:
        if (value.empty()) {
            std::memset(field, 0, key.width);
            return {};
        }
        if (!ValidDate(value)) return "entered must be a date YYYYMMDD";
        std::memcpy(field, value.data(), 8);
        field[8] = '\0';
        return {};
    }
    // Reached only by a kind without a case above. The text is not empty, so the caller treats it
    // as a failure.
    return "internal error";
}

// On failure the records read before the fault remain in the vector, so the caller must go by the
// result.
bool ReadSource(const char* path, std::vector<CatalogRecord>& records, SourceError& failure) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failure = {0, std::string("cannot open: ") + std::strerror(errno)};
        return false;
    }
    Block block;
    bool open = false;
    // Closes the current block, if there is one; with none open it succeeds, so several blank
    // lines in a row do no harm.
    auto finish = [&]() -> bool {
        if (!open) return true;
        open = false;
        // Two tests, because a "title:" line without a value marks the key as seen but leaves the
        // field blank. The failure names the block's first line, as no single line is at fault.
        if (!block.seen[0] ||
            FieldText(block.record.title).find_first_not_of(' ') == std::string_view::npos) {
            failure = {block.firstLine, "title missing in the block that starts here"};
            return false;
        }
        if (records.size() == static_cast<std::size_t>(kMaxRecords)) {
            failure = {block.firstLine, "more titles than a catalog holds (32767)"};
            return false;
        }
        records.push_back(block.record);
        return true;
    };

    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary mode, so the carriage return of a CRLF line ending is still
        // there and would fail the character check below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char c : line) {
            // Plain char may be signed, and bytes above 0x7F would then be negative and pass as
            // small values. The check covers comment lines too, since it runs before they are
            // skipped.
            unsigned char u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\t') || u > 0x7E) {
                failure = {number, "not plain ASCII text"};
                return false;
            }
        }
        std::string_view text = TrimView(line);
        if (text.empty()) {
            if (!finish()) return false;
            continue;
        }
        // A comment line neither opens nor closes a block, so it may stand between the keys of one
        // title.
        if (text.front() == '#') continue;
        // Only the first colon separates, so a value may contain more: "title: Alien: Part 2"
        // stores "Alien: Part 2".
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            failure = {number, "expected \"key: value\""};
            return false;
        }
        std::string_view name = TrimView(text.substr(0, colon));
        std::size_t k = 0;
        while (k < kKeyCount && kKeys[k].name != name) ++k;
        if (k == kKeyCount) {
            failure = {number, "unknown key \"" + std::string(name) + "\""};
            return false;
        }
        // A block opens at its first known key, not at a blank line or comment. Resetting it here
        // clears the flags and the comment count of the previous title.
        if (!open) {
            block = Block{};
            BlankRecord(block.record);
            block.firstLine = number;
            open = true;
        }
        std::string message = Apply(block, k, TrimView(text.substr(colon + 1)));
        if (!message.empty()) {
            failure = {number, message};
            return false;
        }
    }
    // The loop ends in the same way at the end of the text and on a read error. Without this test
    // a partly read source would pass as a shorter catalog.
    if (in.bad()) {
        failure = {number, "read error"};
        return false;
    }
    // The last block needs no blank line after it.
    return finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkcatalog <source.txt> <out.dat>\n");
        return 2;
    }
    std::vector<CatalogRecord> records;
    SourceError failure;
    if (!ReadSource(argv[1], records, failure)) {
        if (failure.line > 0)
            std::fprintf(stderr, "mkcatalog: %s:%ld: %s\n", argv[1], failure.line,
                         failure.message.c_str());
        else
            std::fprintf(stderr, "mkcatalog: %s: %s\n", argv[1], failure.message.c_str());
        return 1;
    }
    // Titles with equal keys stay in the order of the source text.
    std::stable_sort(
        records.begin(), records.end(),
        [](const CatalogRecord& a, const CatalogRecord& b) { return CompareRecordKeys(a, b) < 0; });
    std::string error;
    if (!tools::WriteAtomically(argv[2], records, error)) {
        std::fprintf(stderr, "mkcatalog: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
