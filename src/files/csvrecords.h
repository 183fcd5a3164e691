#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "files/csv.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

enum : int {
    IDS_CSV_IMPORT_CAPTION = 760,
    IDS_CSV_TOO_LONG = 761,
    IDS_CSV_BAD_YEAR = 762,
    IDS_CSV_BAD_NUMBER = 763,
    IDS_CSV_UNKNOWN_DESCRIPTION = 764,
    IDS_CSV_NOT_1252 = 765,
    IDS_CSV_NOT_UTF8 = 766,
    IDS_CSV_OPEN_QUOTE = 767,
    IDS_CSV_EXTRA_FIELDS = 768,
    IDS_CSV_BAD_DATE = 769,
    IDS_CSV_IGNORED_COLUMN = 770,
    IDS_CSV_EXPORT_CAPTION = 776,
    IDS_CSV_CONTROL = 777,
    IDS_CSV_READ_FAILED = 1300,    // the CSV file cannot be read (file, reason)
    IDS_CSV_NO_TITLE = 1301,       // the first line names no Title column (file)
    IDS_CSV_EXPORT_FAILED = 1302,  // the export cannot be written (file, reason)
    IDS_CSV_EXPORT_SOURCE = 1303,  // the displayed titles cannot be read (file, reason)
    IDS_CSV_EXPORTED = 1304,       // the export is written (file, count)
    IDS_CSV_TOO_MANY = 1305,       // the rows would overfill the catalog (file, count)
};

// The columns of a catalog's CSV file, one per field, in the order of the
// header that an export writes.
enum class CsvColumn {
    Title,
    Year,
    Actor1,
    Actor2,
    Actor3,
    Director,
    Subject,
    Form,
    Rating,
    Cassette,
    Index,
    Mpaa,
    Color,
    Sound,
    Format,
    Length,
    Comment1,
    Comment2,
    Comment3,
    EntryDate,
};
inline constexpr int kCsvColumns = 20;

// "Title", "Year", "Actor 1" ...
std::string_view CsvColumnName(CsvColumn column);
// The column a header names, without regard to case or blanks; false for
// one that names none.
bool CsvColumnOf(std::string_view header, CsvColumn& column);

// A record as a row (UTF-8): texts trimmed, names as "First Last", codes as
// the descriptions of `lists` ("[code X]" for one no entry has),
// the entry date as YYYY-MM-DD.
std::vector<std::string> RecordToCsvRow(const DescLists& lists, const CatalogRecord& record);
// The header and a row for each record, as an export writes them.
std::string CatalogToCsv(const DescLists& lists, const std::vector<CatalogRecord>& records);

// What an import makes of a CSV file, before anything is queued.
struct CsvProblem {
    long line = 0;
    int column = -1;  // the header's position, or -1 for the whole row
    int message = 0;
};

struct CsvImport {
    std::vector<std::string> headers;  // as the file names them
    // For each header its column, or -1 when it is not imported (unknown,
    // or named a second time).
    std::vector<int> mapping;
    std::vector<CsvRow> preview;  // the first rows after the header, as read
    std::vector<CatalogRecord> records;
    std::vector<long> lines;  // the line each record starts on
    std::vector<CsvProblem> problems;
    long rows = 0;  // rows after the header
};

inline constexpr std::size_t kCsvPreviewRows = 8;

// Reads CSV text into records by the field rules, each starting as a blank
// record; a row that breaks a rule gives its problems and no record, and an
// entry date left empty is `today` (YYYYMMDD). False when the text has no
// header with a Title column (`failure` says so; no record is made).
bool ImportCsvText(const DescLists& lists, std::string_view text, std::string_view today,
                   CsvImport& import);
// The same for a file; failures name it.
bool ImportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& path,
                   std::string_view today, CsvImport& import, Failure& failure);

// Writes every record of `catalog` to a new `csvPath`, which holds its old
// contents or the complete export at every moment. The number of records
// written, or -1 with the failure.
long ExportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& catalog,
                   const std::string& csvPath, Failure& failure);

// A "First Last" name as stored, "Last,First": the last word is the last
// name, with the particles before it ("de la Cruz", "van der Berg"); a name
// written "Last, First" is taken as it stands. False when it is longer than
// a name field.
bool StoreCsvName(char (&field)[31], std::string_view name);

// A field's text on one line: each line break becomes one blank, as a
// stored text is one line.
std::string OneLine(std::string_view text);
