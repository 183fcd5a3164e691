/*
 * Works on file names purely as text, without touching the disk: completing, splitting and
 * matching them.
 */
#include "files/filenames.h"

#include <cctype>

std::string AddExtension(const std::string& name, const std::string& extension) {
    return name.find('.') == std::string::npos ? name + extension : name;
}

void SplitPath(const std::string& path, std::string& directory, std::string& name) {
    // The separator stays with the directory, so directory + name gives the path back: "C:\a.dat"
    // splits into "C:\" and "a.dat".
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

bool Match(const char* n, const char* p) {
    for (; *p; ++p, ++n) {
        if (*p == '*') {
            // The star is tried against every tail of the name, the empty one included, so "*"
            // alone matches an empty name.
            for (const char* rest = n;; ++rest) {
                if (Match(rest, p + 1)) return true;
                if (!*rest) return false;
            }
        }
        if (!*n) return false;
        // tolower needs a value in unsigned char range; a plain char from 128 on could be
        // negative.
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                             std::tolower(static_cast<unsigned char>(*n)))
            return false;
    }
    return *n == '\0';
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    return Match(name.c_str(), pattern.c_str());
}
