// Typed file names and wildcard patterns, whatever they hold.
#include <string>
#include <vector>

#include "files/convert.h"
#include "files/translatecase.h"
#include "fuzz.h"
#include "storage/filenames.h"
#include "transactions/update.h"

namespace {

// The letters of a UTF-8 text as the matcher takes them: a whole sequence,
// else one byte.
std::vector<std::string> Letters(const std::string& s) {
    // The lead byte gives the length of the sequence.
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < s.size();) {
        auto lead = static_cast<unsigned char>(s[i]);
        std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 1;
        // A sequence that is cut short or holds a wrong following byte falls back to one byte, and
        // setting n to 1 also ends this loop. The bytes C3 41 thus become two letters.
        for (std::size_t k = 1; k < n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        letters.push_back(s.substr(i, n));
        i += n;
    }
    return letters;
}

// Folds A to Z only; the bytes of longer UTF-8 sequences are all 0x80 or above and stay as they
// are.
std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The plain table of the matcher's promise: which prefixes of the pattern
// take which prefixes of the name.
bool ReferenceMatch(const std::string& name, const std::string& pattern) {
    std::vector<std::string> n = Letters(name), p = Letters(pattern);
    std::vector<std::vector<bool>> take(p.size() + 1, std::vector<bool>(n.size() + 1, false));
    // An empty pattern takes the empty name and nothing else, so the rest of row 0 stays false.
    take[0][0] = true;
    for (std::size_t i = 1; i <= p.size(); ++i)
        for (std::size_t j = 0; j <= n.size(); ++j) {
            // A star takes either no letter (the row above) or one more letter (the cell to the
            // left). For "a*" and "abc", the row of the star is true from j = 1 through 3.
            if (p[i - 1] == "*")
                take[i][j] = take[i - 1][j] || (j > 0 && take[i][j - 1]);
            else if (j > 0)
                take[i][j] =
                    take[i - 1][j - 1] && (p[i - 1] == "?" || Folded(p[i - 1]) == Folded(n[j - 1]));
        }
    return take[p.size()][n.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // A NUL parts the name from the pattern; the limit of 300 keeps the reference table within 301
    // by 301 cells.
    std::string name = in.Text(300), pattern = in.Text(300);

    bool matched = MatchesPattern(name, pattern);
    FUZZ_CHECK(matched == ReferenceMatch(name, pattern));
    // The steps grow with the name times the longest stretch between stars.
    std::size_t stretch = 0, run = 0;
    // For "ab*cde" the longest stretch is 3, so a name of 4 bytes allows 6 + 5 * 5 = 31 steps.
    for (const std::string& letter : Letters(pattern)) {
        run = letter == "*" ? 0 : run + 1;
        stretch = std::max(stretch, run);
    }
    MatchSteps steps;
    FUZZ_CHECK(MatchesPattern(name, pattern, steps) == matched);
    FUZZ_CHECK(steps.taken <= pattern.size() + (name.size() + 1) * (stretch + 2));
    FUZZ_CHECK(HasWildcards(pattern) == (pattern.find_first_of("*?") != std::string::npos));

    std::size_t limit = in.Byte();
    std::string cut = LimitName(name, limit);
    FUZZ_CHECK(cut.size() <= limit && name.compare(0, cut.size(), cut) == 0);
    // A shortened name may end at most 3 bytes below the limit: with a limit of 10, a cut of 7
    // bytes passes and one of 6 fails.
    FUZZ_CHECK(cut.size() + 4 > limit || cut.size() == name.size());

    std::string directory, file;
    SplitPath(name, directory, file);
    FUZZ_CHECK(directory + file == name);
    FUZZ_CHECK(file.find_first_of("/\\:") == std::string::npos);
    std::string withExtension = AddExtension(name, ".dat");
    FUZZ_CHECK(withExtension == name || withExtension == name + ".dat");
    // Split again because the dot must be in the file part; one in a folder's name doesn't count
    // as an extension.
    SplitPath(withExtension, directory, file);
    FUZZ_CHECK(file.find('.') != std::string::npos);

    // The names of a rewrite never are the catalog's own.
    if (!name.empty()) {
        CaseFileNames c = CaseTranslationFileNames(name);
        FUZZ_CHECK(c.catalog == name);
        FUZZ_CHECK(!SameFilePath(c.newFile, name) && !SameFilePath(c.backupFile, name));
        FUZZ_CHECK(!SameFilePath(c.newFile, c.backupFile));
        UpdateNames u = UpdateFileNames(name, "");
        FUZZ_CHECK(u.workFile != u.oldFile && u.backupFile != u.oldFile);
        FUZZ_CHECK(u.workFile != u.backupFile);
        FUZZ_CHECK(SameFilePath(name, name));
    }
    // Neither name is known to be the same file as the other, so only the symmetry of the
    // comparison can be checked.
    FUZZ_CHECK(SameFilePath(name, pattern) == SameFilePath(pattern, name));
    std::string backup = WithExtension(name, ".bak");
    FUZZ_CHECK(backup.size() >= 4 && backup.compare(backup.size() - 4, 4, ".bak") == 0);
    int version = OldFileVersion(name);
    FUZZ_CHECK(version == 0 || version == 4 || version == 5);
    return 0;
}
