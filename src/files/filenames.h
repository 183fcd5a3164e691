#pragma once

#include <string>

// Names typed in the file dialogs.

// Appends `extension` (".dat") when the name has no "." anywhere.
std::string AddExtension(const std::string& name, const std::string& extension);
// The directory part (up to and with the last separator: "/", "\" or ":")
// and the name after it; no separator: all name.
void SplitPath(const std::string& path, std::string& directory, std::string& name);
bool HasWildcards(const std::string& name);
// Whether a file name matches a pattern of "*" and "?", without regard to
// case as the old catalog names were written.
bool MatchesPattern(const std::string& name, const std::string& pattern);
