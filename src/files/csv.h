#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated text as RFC 4180 writes it: fields joined by commas, a
// field quoted when it holds a comma, a quote, a line break or blanks at
// either end (a quote inside doubled), and every row ended by CR LF.

// Appends one row to `out`, its fields joined by `separator` (comma,
// semicolon or tab), which a field holding it is quoted for.
void AppendCsvRow(std::string& out, const std::vector<std::string>& fields, char separator = ',');

// A spreadsheet takes a text that starts with "=", "+", "-", "@", a tab or a
// carriage return for a formula. Such a text goes out with an apostrophe in
// front, which keeps it a text there; so does one whose leading apostrophes
// come before such a character, so that reading back takes exactly one off
// the texts that were given one and leaves every other text as it stands.
std::string GuardCsvFormula(std::string_view field);
std::string UnguardCsvFormula(std::string_view field);

struct CsvRow {
    long line = 0;  // the line of the file the row starts on, from 1
    std::vector<std::string> fields;
};

// Splits `text` into rows. Rows may end in CR LF, LF or CR; a quoted field
// may hold line breaks; a UTF-8 byte order mark at the start is skipped and
// empty lines are no rows. False when a quoted field is never closed, with
// the line it starts on in `errorLine`; the rows before it are kept.
bool ParseCsv(std::string_view text, std::vector<CsvRow>& rows, long& errorLine,
              char separator = ',');

// The separator of a file: whichever of comma, semicolon and tab its first
// line holds most often outside quotes; comma when it holds none.
char DetectCsvSeparator(std::string_view text);

// The screen's and the file's UTF-8 against the catalog's Windows-1252. The
// five bytes 1252 leaves undefined stand for the control characters of the
// same value, so that every byte comes back as it was.
std::string Cp1252ToUtf8(std::string_view bytes);
// False when `text` is not UTF-8 or holds a character 1252 has no byte for.
bool Utf8ToCp1252(std::string_view text, std::string& bytes);
bool IsUtf8(std::string_view text);
// The same text with every character 1252 lacks, and every byte that is no
// UTF-8, as a question mark: for showing, never for storing.
std::string Utf8ToCp1252Shown(std::string_view text);
