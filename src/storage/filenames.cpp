#include "storage/filenames.h"

#include <cstdio>

std::string AddExtension(const std::string& name, const std::string& extension) {
    // A dot in a folder of the path ("../westerns") is no extension.
    std::size_t start = name.find_last_of("/\\:");
    start = start == std::string::npos ? 0 : start + 1;
    return name.find('.', start) == std::string::npos ? name + extension : name;
}

void SplitPath(const std::string& path, std::string& directory, std::string& name) {
    std::size_t cut = path.find_last_of("/\\:");
    if (cut == std::string::npos) {
        directory.clear();
        name = path;
        return;
    }
    directory = path.substr(0, cut + 1);
    name = path.substr(cut + 1);
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

namespace {

// Bytes of the letter at `s`: a whole UTF-8 sequence, else the one byte.
std::size_t LetterLength(const char* s) {
    auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return length;
}

// Only ASCII letters fold: bytes of UTF-8 letters must compare as they are.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the pattern letter at `p` ("?" or a letter) takes the name's
// letter at `n`, which is `letter` bytes long.
bool TakesLetter(const char* p, const char* n, std::size_t letter) {
    if (*p == '?') return true;
    if (LetterLength(p) != letter) return false;
    for (std::size_t i = 0; i < letter; ++i)
        if (FoldAscii(p[i]) != FoldAscii(n[i])) return false;
    return true;
}

// Every letter of the pattern but "*" takes exactly one letter of the name,
// so only the last star seen needs to be tried again, each time with one
// letter more: the stars before it can take no better share of the name.
bool Match(const char* n, const char* p, MatchSteps& steps) {
    const char* starP = nullptr;  // the pattern after the last star
    const char* starN = nullptr;  // where the name goes on after that star
    while (*n) {
        if (++steps.taken >= steps.limit) return false;
        std::size_t letter = LetterLength(n);
        if (*p == '*') {
            starP = ++p;
            starN = n;
        } else if (*p && TakesLetter(p, n, letter)) {
            p += *p == '?' ? 1 : letter;
            n += letter;
        } else if (starP) {
            starN += LetterLength(starN);
            n = starN;
            p = starP;
        } else {
            return false;
        }
    }
    while (*p == '*') {
        ++p;
        ++steps.taken;
    }
    return *p == '\0';
}

}  // namespace

std::string LimitName(const std::string& name, std::size_t limit) {
    std::size_t end = 0;
    while (end < name.size()) {
        std::size_t next = end + LetterLength(name.c_str() + end);
        if (next > limit) break;
        end = next;
    }
    return name.substr(0, end);
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    MatchSteps unlimited;
    return Match(name.c_str(), pattern.c_str(), unlimited);
}

bool MatchesPattern(const std::string& name, const std::string& pattern, MatchSteps& steps) {
    return Match(name.c_str(), pattern.c_str(), steps);
}

std::string ShownFileName(std::string_view name) {
    std::string shown;
    char escape[8];
    auto hex = [&](const char* format, unsigned value) {
        std::snprintf(escape, sizeof escape, format, value);
        shown += escape;
    };
    std::size_t i = 0;
    while (i < name.size()) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            if (b == '\\')
                shown += "\\\\";
            else if (b == '\n')
                shown += "\\n";
            else if (b == '\r')
                shown += "\\r";
            else if (b == '\t')
                shown += "\\t";
            else if (b < 0x20 || b == 0x7F)
                hex("\\x%02X", b);
            else
                shown += static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t c = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
        bool valid = b >= 0xC2 && b <= 0xF4 && i + length <= name.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto n = static_cast<unsigned char>(name[i + k]);
            valid = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (valid)
            valid = !(length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) &&
                    !(length == 4 && (c < 0x10000 || c > 0x10FFFF));
        if (!valid) {
            hex("\\x%02X", b);
            ++i;
            continue;
        }
        const bool hidden = (c >= 0x80 && c <= 0x9F) || c == 0x061C ||
                            (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
                            (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
        if (hidden)
            hex("\\u%04X", static_cast<unsigned>(c));
        else
            shown.append(name.substr(i, length));
        i += length;
    }
    return shown;
}
