// CSV files of any content, as Import CSV reads them.
#include <string>
#include <vector>

#include "defaultlists.h"
#include "descriptions/desclists.h"
#include "files/csv.h"
#include "files/csvimport.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DescLists& lists = DefaultLists();
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // Every byte of the catalog's code page comes back from UTF-8.
    std::string back;
    FUZZ_CHECK(Utf8ToCp1252(Cp1252ToUtf8(text), back) && back == text);
    FUZZ_CHECK(IsUtf8(Cp1252ToUtf8(text)));
    std::string shown = Utf8ToCp1252Shown(text);
    if (Utf8ToCp1252(text, back)) FUZZ_CHECK(shown == back);

    // Rows written come back field for field; the bytes 1 and 2 of the
    // input part its fields and rows.
    std::vector<std::vector<std::string>> written(1, std::vector<std::string>(1));
    for (char c : text) {
        if (c == '\x01') {
            written.back().emplace_back();
        } else if (c == '\x02') {
            written.emplace_back(1);
        } else {
            written.back().back() += c;
        }
    }
    std::string csv;
    std::vector<std::vector<std::string>> expected;
    for (const auto& row : written) {
        AppendCsvRow(csv, row);
        // A row of one empty field is an empty line, which is no row.
        if (!(row.size() == 1 && row[0].empty())) expected.push_back(row);
    }
    std::vector<CsvRow> rows;
    long errorLine = 0;
    bool parsed = ParseCsv(csv, rows, errorLine);
    // A byte order mark at the very start is skipped, as written by others.
    if (csv.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        FUZZ_CHECK(parsed);
        FUZZ_CHECK(rows.size() == expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) FUZZ_CHECK(rows[i].fields == expected[i]);
    }

    // The text itself as a file to import.
    rows.clear();
    ParseCsv(text, rows, errorLine);
    CsvImport import;
    bool ok = ImportCsvText(lists, text, "20260101", import);
    FUZZ_CHECK(import.records.size() == import.lines.size());
    FUZZ_CHECK(static_cast<long>(import.records.size()) <= import.rows);
    FUZZ_CHECK(import.preview.size() <= kCsvPreviewRows);
    FUZZ_CHECK(import.mapping.size() == import.headers.size());
    if (!ok) {
        FUZZ_CHECK(import.records.empty());
        return 0;
    }
    // What an export of the records writes, an import reads back the same.
    CsvImport again;
    FUZZ_CHECK(ImportCsvText(lists, CatalogToCsv(lists, import.records), "20260101", again));
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.records.size() == import.records.size());
    for (std::size_t i = 0; i < again.records.size(); ++i)
        FUZZ_CHECK(RecordBytes(again.records[i]) == RecordBytes(import.records[i]));
    return 0;
}
