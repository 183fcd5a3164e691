#pragma once

#include <string>
#include <string_view>

// Names typed in the file dialogs.

// Appends `extension` (".dat") when the name after its last separator has
// no ".".
std::string AddExtension(const std::string& name, const std::string& extension);
// The directory part (up to and with the last separator: "/", "\" or ":")
// and the name after it; no separator: all name.
void SplitPath(const std::string& path, std::string& directory, std::string& name);
bool HasWildcards(const std::string& name);
// A file name as a message shows it, UTF-8: control characters, line and
// paragraph separators, direction and invisible format characters as
// "\n", "\xNN" or "\uNNNN", bytes that are no UTF-8 as "\xNN", and a
// backslash as "\\", so that a name cannot pass for the message's words.
std::string ShownFileName(std::string_view name);
// At most `limit` bytes of a typed name, cut between letters of UTF-8.
std::string LimitName(const std::string& name, std::size_t limit);
// Whether a file name matches a pattern of "*" and "?", without regard to
// case as the old catalog names were written. Both are UTF-8: "?" takes one
// letter, and a byte that is no part of a letter counts as one. The time
// grows with the name times the longest stretch of the pattern between two
// stars, never with the number of stars.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// The steps of a match (letters compared, stars tried), for tests that hold
// the matcher to its bound: a match gives up, unmatched, at `limit` steps.
struct MatchSteps {
    std::size_t taken = 0;
    std::size_t limit = static_cast<std::size_t>(-1);
};
bool MatchesPattern(const std::string& name, const std::string& pattern, MatchSteps& steps);
