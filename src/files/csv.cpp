/*
 * Writes and reads text tables with a separator between fields, and converts between UTF-8 and
 * Windows-1252. The functions share no state: they work on views and strings the caller passes in,
 * and failures come back as false. AppendCsvRow decides field by field whether quotes are needed,
 * and ParseCsv undoes that quoting character by character, counting lines as it goes. The formula
 * guard is a separate step that the caller applies to a field before writing and after reading.
 * The conversions rest on one table for bytes 0x80-0x9F and on NextUtf8, which checks and decodes
 * one character at a time.
 */
#include "files/csv.h"

#include <cstdint>

namespace {

// Bytes 0x80-0x9F; 0 marks the five that have no character of their own.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// True for an empty text as well; NeedsQuotes asks only about fields of two characters or more.
bool IsDigits(std::string_view f) {
    for (char c : f)
        if (c < '0' || c > '9') return false;
    return true;
}

bool NeedsQuotes(std::string_view f, char separator) {
    // This must come first: front() and back() below need at least one character.
    if (f.empty()) return false;
    // A number with leading zeros (a cassette "007") is quoted, so that a
    // spreadsheet told to read quoted fields as text keeps its zeros.
    if (f.size() > 1 && f.front() == '0' && IsDigits(f)) return true;
    if (f.front() == ' ' || f.back() == ' ' || f.front() == '\t' || f.back() == '\t') return true;
    return f.find_first_of("\"\r\n") != std::string_view::npos ||
           f.find(separator) != std::string_view::npos;
}

// Writes at most three bytes, enough for values below 0x10000; Cp1252ToUtf8 passes only byte
// values and kHigh entries. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of `text` at `i`, moving `i` past it; false for bytes
// that are no UTF-8 character.
bool NextUtf8(std::string_view text, std::size_t& i, char32_t& c) {
    // The caller must ensure that `i` is inside `text`. On false `i` has not moved, so a caller
    // that goes on must step forward itself.
    auto b = static_cast<unsigned char>(text[i]);
    int more = 0;
    if (b < 0x80) {
        c = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
        c = b & 0x1F;
        more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        c = b & 0x0F;
        more = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
        c = b & 0x07;
        more = 3;
    } else {
        // 0x80-0xBF can only continue a character, 0xC0 and 0xC1 could only start overlong forms,
        // and 0xF5 and above would pass 0x10FFFF.
        return false;
    }
    // A character cut short by the end of the text is refused before its missing bytes are read.
    if (i + static_cast<std::size_t>(more) >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
        auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((n & 0xC0) != 0x80) return false;
        c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return false;
    i += static_cast<std::size_t>(more) + 1;
    return true;
}

// Looks at the first character after any leading apostrophes: "=1" and "''=1" count, while "'tis"
// and a text of apostrophes alone do not.
bool StartsAFormula(std::string_view f) {
    std::size_t at = f.find_first_not_of('\'');
    return at != std::string_view::npos &&
           std::string_view("=+-@\t\r").find(f[at]) != std::string_view::npos;
}

}  // namespace

std::string GuardCsvFormula(std::string_view field) {
    return StartsAFormula(field) ? "'" + std::string(field) : std::string(field);
}

std::string UnguardCsvFormula(std::string_view field) {
    // Takes off one apostrophe at most: "'=1" was guarded as "''=1" and comes back as "'=1", while
    // "'tis" was never guarded and stays whole.
    if (field.starts_with('\'') && StartsAFormula(field)) field.remove_prefix(1);
    return std::string(field);
}

void AppendCsvRow(std::string& out, const std::vector<std::string>& fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        const std::string& f = fields[i];
        if (!NeedsQuotes(f, separator)) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

char DetectCsvSeparator(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    long comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the flag twice and so changes nothing. Line breaks inside quotes
        // do not end the first line.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        comma += c == ',';
        semicolon += c == ';';
        tab += c == '\t';
    }
    // Comma wins a tie with either of the others, and semicolon wins one with tab: counts of 1, 2
    // and 2 for comma, semicolon and tab give a semicolon.
    if (semicolon > comma && semicolon >= tab) return ';';
    if (tab > comma && tab > semicolon) return '\t';
    return ',';
}

// Rows are appended to what `rows` already holds, and `errorLine` is written only when the result
// is false.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, long& errorLine, char separator) {
    std::size_t i = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    long line = 1;
    const std::size_t n = text.size();
    auto lineBreak = [&](std::size_t at) -> std::size_t {  // its length, or 0
        if (text[at] == '\r') return at + 1 < n && text[at + 1] == '\n' ? 2 : 1;
        return text[at] == '\n' ? 1 : 0;
    };
    while (i < n) {
        if (std::size_t br = lineBreak(i)) {  // an empty line
            i += br;
            ++line;
            continue;
        }
        CsvRow row;
        row.line = line;
        while (true) {
            std::string field;
            // A quote opens a quoted field only as the field's first character; further on it is
            // ordinary text.
            if (i < n && text[i] == '"') {
                long opened = line;
                ++i;
                while (true) {
                    if (i >= n) {
                        errorLine = opened;
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // The break is kept as it was written, and CR LF counts as one line, so the
                    // line numbers of later rows stay right.
                    if (std::size_t br = lineBreak(i)) {
                        field.append(text.substr(i, br));
                        i += br;
                        ++line;
                        continue;
                    }
                    field += text[i++];
                }
                // Anything between the closing quote and the comma is kept,
                // as a reader of hand-made files would expect.
                while (i < n && text[i] != separator && !lineBreak(i)) field += text[i++];
            } else {
                while (i < n && text[i] != separator && !lineBreak(i)) field += text[i++];
            }
            row.fields.push_back(std::move(field));
            // After a separator another field always follows, even at the end of the text: "a,"
            // gives "a" and an empty field.
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        // The field loops stop only at a separator, a line break or the end, so here `i` stands on
        // a line break and lineBreak is not 0.
        if (i < n) {
            i += lineBreak(i);
            ++line;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        // A 0 in the table leaves the byte's own value: 0x81 becomes U+0081.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80]) c = kHigh[b - 0x80];
        AppendUtf8(out, c);
    }
    return out;
}

bool Utf8ToCp1252(std::string_view text, std::string& bytes) {
    // On false `bytes` holds what was converted before the character that failed.
    bytes.clear();
    bytes.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        if (!NextUtf8(text, i, c)) return false;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes += static_cast<char>(c);
            continue;
        }
        int byte = -1;
        // A slot with a character matches only that character, an empty slot only its own value.
        // So U+20AC gives 0x80 and U+0081 gives 0x81, but U+0080 is refused.
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] ? kHigh[k] == c : c == static_cast<char32_t>(0x80 + k)) byte = 0x80 + k;
        if (byte < 0) return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    char32_t c = 0;
    while (i < text.size())
        if (!NextUtf8(text, i, c)) return false;
    return true;
}

std::string Utf8ToCp1252Shown(std::string_view text) {
    std::string shown;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t c = 0;
        std::string byte;
        if (!NextUtf8(text, i, c)) {
            i = start + 1;
            shown += '?';
        } else if (Utf8ToCp1252(text.substr(start, i - start), byte)) {
            shown += byte;
        } else {
            shown += '?';
        }
    }
    return shown;
}
