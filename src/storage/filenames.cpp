#include "storage/filenames.h"

std::string AddExtension(const std::string& name, const std::string& extension) {
    return name.find('.') == std::string::npos ? name + extension : name;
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

bool Match(const char* n, const char* p) {
    while (*p) {
        if (*p == '*') {
            for (const char* rest = n;; rest += LetterLength(rest)) {
                if (Match(rest, p + 1)) return true;
                if (!*rest) return false;
            }
        }
        if (!*n) return false;
        std::size_t letter = LetterLength(n);
        if (*p == '?') {
            ++p;
        } else {
            if (LetterLength(p) != letter) return false;
            for (std::size_t i = 0; i < letter; ++i)
                if (FoldAscii(p[i]) != FoldAscii(n[i])) return false;
            p += letter;
        }
        n += letter;
    }
    return *n == '\0';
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
    return Match(name.c_str(), pattern.c_str());
}
