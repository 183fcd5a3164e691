#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"

// How the field dialogs turn what was typed into stored fields.

// A name from its two edits: the last name with each comma made a blank
// (a comma and the blank after it become one blank), a comma, the first
// name as typed; both trimmed; then cut or padded to the 30 characters of
// a name field.
void StoreName(char (&field)[31], std::string_view last, std::string_view first);

// The three comments from the lines of the comment edit as it shows them:
// each line up to its first line break, at most 60 characters; missing
// lines give empty comments.
void StoreComments(CatalogRecord& record, const std::vector<std::string>& lines);
