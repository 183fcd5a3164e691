/*
 * Trims, justifies and stores text in fixed fields whose last byte is kept for the NUL. Storing
 * trims a copy, cuts it to width - 1, writes it into the zeroed field and justifies it there;
 * justifying trims again before it pads. A width of 0 leaves the buffer untouched.
 */
#include "storage/fieldtext.h"

#include <cstring>

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace {

// Length of the text in a buffer of `width` bytes; the last byte always
// serves as the terminator, so a text without one is cut there.
std::size_t BoundedLength(const char* text, std::size_t width) {
    if (width == 0) return 0;
    std::size_t n = 0;
    while (n + 1 < width && text[n] != '\0') ++n;
    return n;
}

}  // namespace

void TrimBlanks(char* text, std::size_t width) {
    if (width == 0) return;
    std::size_t n = BoundedLength(text, width);
    std::size_t start = 0;
    while (start < n && IsBlankChar(text[start])) ++start;
    std::size_t end = n;
    while (end > start && IsBlankChar(text[end - 1])) --end;
    std::size_t len = end - start;
    // The two ranges may overlap, so memcpy would not do here.
    if (start > 0) std::memmove(text, text + start, len);
    text[len] = '\0';
}

void LeftJustify(char* text, std::size_t width) {
    if (width == 0) return;
    TrimBlanks(text, width);
    std::size_t n = BoundedLength(text, width);
    for (std::size_t i = n; i + 1 < width; ++i) text[i] = ' ';
    text[width - 1] = '\0';
}

void RightJustify(char* text, std::size_t width) {
    if (width == 0) return;
    TrimBlanks(text, width);
    std::size_t n = BoundedLength(text, width);
    // Cannot wrap, since n is at most width - 1. With width 6, "AB" gives pad 3: three blanks,
    // "AB", NUL.
    std::size_t pad = width - 1 - n;
    // The text must move before the blanks are written, or they would overwrite it.
    std::memmove(text + pad, text, n);
    std::memset(text, ' ', pad);
    text[width - 1] = '\0';
}

std::string Trimmed(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlankChar(text[start])) ++start;
    std::size_t end = text.size();
    while (end > start && IsBlankChar(text[end - 1])) --end;
    return std::string(text.substr(start, end - start));
}

std::string NameForDisplay(std::string_view stored) {
    std::size_t comma = stored.find(',');
    if (comma == std::string_view::npos) return Trimmed(stored);
    std::string last = Trimmed(stored.substr(0, comma));
    std::string first = Trimmed(stored.substr(comma + 1));
    std::string result = first;
    // "SMITH," gives "SMITH" without a leading blank; ",JOHN" gives "JOHN ", whose blank the last
    // trim drops.
    if (!first.empty()) result += ' ';
    result += last;
    return Trimmed(result);
}

namespace {

void StoreField(char* field, std::size_t width, std::string_view text, bool right) {
    if (width == 0) return;
    // A copy, so `text` may view the field itself, which is cleared below.
    std::string t = Trimmed(text);
    std::size_t n = t.size() < width - 1 ? t.size() : width - 1;
    std::memset(field, 0, width);
    std::memcpy(field, t.data(), n);
    if (right)
        RightJustify(field, width);
    else
        LeftJustify(field, width);
}

}  // namespace

std::size_t FirstControlCharacter(std::string_view text, bool lineBreaks) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 letters, are not negative and taken
        // for control characters.
        auto c = static_cast<unsigned char>(text[i]);
        if (lineBreaks && (c == '\r' || c == '\n')) continue;
        if (c < 0x20 || c == 0x7F) return i;
    }
    return std::string_view::npos;
}

void StoreLeft(char* field, std::size_t width, std::string_view text) {
    StoreField(field, width, text, false);
}

void StoreRight(char* field, std::size_t width, std::string_view text) {
    StoreField(field, width, text, true);
}
