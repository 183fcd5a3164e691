#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/loans.h"
#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "files/csv.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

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
    // Import only: a list of names for the three actor fields, and free
    // text for the comment lines.
    Cast,
    Notes,
};
inline constexpr int kCsvColumns = 20;  // the columns an export writes
inline constexpr int kCsvTargets = 22;  // the fields a column can be imported to

// The folded form of a header or a value (no blanks, lower case), as
// columns are matched and choices are kept by.
std::string CsvFoldedKey(std::string_view text);

// "Title", "Year", "Actor 1" ...
std::string_view CsvColumnName(CsvColumn column);
// The column a header names, without regard to case or blanks: our own
// names and the usual ones of other lists ("Name", "Release Date",
// "Runtime", "Genre" ...); false for one that names none.
bool CsvColumnOf(std::string_view header, CsvColumn& column);
// The description list of a coded column; false for the others.
bool CsvCodedColumn(CsvColumn column, ListId& list);
// The record's byte of a coded column.
char* CsvCodeField(CatalogRecord& record, CsvColumn column);

// A record as a row (UTF-8): texts trimmed, names as "First Last", codes as
// the descriptions of `lists` ("[code X]" for one no entry has),
// the entry date as YYYY-MM-DD.
std::vector<std::string> RecordToCsvRow(const DescLists& lists, const CatalogRecord& record);
// The header and a row for each record, as an export writes them. Given
// `loans` (the loans view's), three columns follow ours, "Borrower", "Lent"
// and "Due", with the loan of each title's cassette (blank where none).
std::string CatalogToCsv(const DescLists& lists, const std::vector<CatalogRecord>& records,
                         char separator = ',', bool byteOrderMark = false,
                         const LoanBook* loans = nullptr);

// Writes every record of `catalog` to a new `csvPath`, which holds its old
// contents or the complete export at every moment. The number of records
// written, or -1 with the failure. The lines of a loans view for the
// cassettes in `untitledLoans` are no titles and are left out; `loans`
// adds the columns of each title's loan, as CatalogToCsv does.
long ExportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& catalog,
                   const std::string& csvPath, Failure& failure, char separator = ',',
                   bool byteOrderMark = false, const std::vector<std::string>& untitledLoans = {},
                   const LoanBook* loans = nullptr);

// A "First Last" name as stored, "Last,First": the last word is the last
// name, with the particles before it ("de la Cruz", "van der Berg"); a name
// written "Last, First" is taken as it stands. False when it is longer than
// a name field.
bool StoreCsvName(char (&field)[31], std::string_view name);

// A field's text on one line: each line break becomes one blank, as a
// stored text is one line.
std::string OneLine(std::string_view text);
