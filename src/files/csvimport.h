#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/csv.h"
#include "files/csvrecords.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// A table of named columns as some reader of another program's file gives
// it (UTF-8): the import maps it to records the same way whatever it came
// from.
struct ImportTable {
    std::vector<std::string> headers;
    std::vector<CsvRow> rows;  // after the header
    long openQuoteLine = 0;    // a quoted field never closed starts here, 0 for none
    char separator = ',';      // for a CSV file, the separator it was read with
    bool windows1252 = false;  // the file was no UTF-8 and was read as Windows-1252
};

// Reads CSV text into a table: a file that is not UTF-8 is taken as
// Windows-1252, a UTF-8 byte order mark is skipped, and the separator is
// the one the header line shows unless `separator` names one. False when
// the text has no line at all.
bool ReadCsvTable(std::string_view text, char separator, ImportTable& table);

// What the user chose, or the last import left behind: the field of a
// column by its header (folded: no case, no blanks), and the description
// of a value of a coded list (folded too; an empty description is "[none]").
struct ImportChoices {
    char separator = 0;  // 0: as the file shows
    bool cutToFit = true;
    std::map<std::string, int> columns;  // a field, or -1 for not imported
    std::map<std::pair<int, std::string>, std::string> values;
};

// A value of a coded column that is none of its list's descriptions, with
// the description it is mapped to (trimmed; empty for "[none]", which keeps
// the value in a comment line).
struct ValueMapping {
    ListId list;
    std::string value;  // as the file first writes it
    std::string description;
    long rows = 0;
};

struct CsvProblem {
    long line = 0;
    int column = -1;  // the header's position, or -1 for the whole row
    int message = 0;
    bool refused = true;  // false: a note, the row is still taken
};

struct CsvImport {
    ImportTable table;
    std::vector<std::string> headers;  // as the file names them
    // For each header its field, or -1 when it is not imported (unknown,
    // or named a second time).
    std::vector<int> mapping;
    std::vector<ValueMapping> values;
    std::vector<CsvRow> preview;  // the first rows after the header, as read
    std::vector<CatalogRecord> records;
    std::vector<long> lines;  // the line each record starts on
    std::vector<CsvProblem> problems;
    long rows = 0;       // rows after the header
    long cutTitles = 0;  // titles taken cut to fit
    bool hasTitle = false;
};

inline constexpr std::size_t kCsvPreviewRows = 8;

// The description proposed for a value of `list` that is none of its
// texts, trimmed; empty when none fits.
std::string ProposeDescription(const DescLists& lists, ListId list, std::string_view value);

// Maps a table to records by the field rules and `choices`, each record
// starting as a blank one; a row that breaks a rule gives its problems and
// no record, and an entry date left empty is `today` (YYYYMMDD). The
// import's `hasTitle` is false when no column goes to Title (no record is
// made).
void MapImportTable(const DescLists& lists, const ImportTable& table, const ImportChoices& choices,
                    std::string_view today, CsvImport& import);

// Reads CSV text and maps it. False when the text has no header with a
// Title column.
bool ImportCsvText(const DescLists& lists, std::string_view text, std::string_view today,
                   CsvImport& import, const ImportChoices& choices = {});
// The same for a file; failures name it.
bool ImportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& path,
                   std::string_view today, CsvImport& import, Failure& failure,
                   const ImportChoices& choices = {});

// The year of a date in the usual forms ("1998", "1998-06-12", "12/06/1998",
// "Jun 12 1998", "12 June 1998", "June 12, 1998"); false for anything else.
bool YearOfDate(std::string_view text, std::string& year);
// Minutes of a running time ("102", "102 min", "1h 42m", "1:42"); false for
// anything else.
bool MinutesOf(std::string_view text, int& minutes);
// `text` cut to at most `width` letters, at a word end when one is near.
std::string CutToFit(std::string_view text, std::size_t width);
// `text` in lines of at most `width` letters, broken at word ends.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

// The choices of the last import, kept in "lumicsv.map" beside the
// description files. A missing or unreadable file gives none.
ImportChoices LoadImportChoices(FileSystem& fs);
int SaveImportChoices(FileSystem& fs, const ImportChoices& choices);
inline constexpr const char* kImportChoicesFile = "lumicsv.map";
