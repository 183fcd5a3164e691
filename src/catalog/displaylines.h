#pragma once

#include <string>

#include "catalog/record.h"
#include "descriptions/desclists.h"

// The text lines a record is shown and printed as. Every line is cut after
// 80 characters. The indented variant is used on screen and in the
// report, the plain one on labels.
inline constexpr std::size_t kLineCut = 80;
inline constexpr int kDataLines = 8;

// The trimmed description of a code, scanning the first `positions`
// positions of the list; empty for code 0 or a code not found.
std::string DescriptionOf(const DescLists& lists, ListId list, char code, int positions);

std::string FormatShortLine(const CatalogRecord& r, bool indented);
std::string FormatTitleLine(const DescLists& lists, const CatalogRecord& r, bool indented);
std::string FormatCodesLine(const DescLists& lists, const CatalogRecord& r, bool indented);
std::string FormatStarringLine(const CatalogRecord& r, bool indented);
std::string FormatDirectorLine(const DescLists& lists, const CatalogRecord& r, bool indented);
// Comment 1, 2 or 3.
std::string FormatCommentLine(const CatalogRecord& r, int comment, bool indented);

// Line 0 to 6 of the long format by its formatter, line 7 the blank line
// of 40 blanks; false for any other line number.
bool FormatDataLine(const DescLists& lists, const CatalogRecord& r, int dataLine, bool indented,
                    std::string& line);

// The same lines appended to `out`, for a caller that formats many into one
// buffer it reuses.
void AppendShortLine(std::string& out, const CatalogRecord& r, bool indented);
void AppendTitleLine(const DescLists& lists, std::string& out, const CatalogRecord& r,
                     bool indented);
void AppendCodesLine(const DescLists& lists, std::string& out, const CatalogRecord& r,
                     bool indented);
void AppendStarringLine(std::string& out, const CatalogRecord& r, bool indented);
void AppendDirectorLine(const DescLists& lists, std::string& out, const CatalogRecord& r,
                        bool indented);
void AppendCommentLine(std::string& out, const CatalogRecord& r, int comment, bool indented);
// False, with nothing appended, for a line number past 7.
bool AppendDataLine(const DescLists& lists, std::string& out, const CatalogRecord& r, int dataLine,
                    bool indented);
