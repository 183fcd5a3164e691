// Tellico collection files of any content, as Import CSV reads them: the
// archive, and entries of any text as the import maps them.
#include <string>
#include <vector>

#include "defaultlists.h"
#include "descriptions/desclists.h"
#include "files/csvimport.h"
#include "files/tellico.h"
#include "fuzz.h"

namespace {
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == at)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DescLists& lists = DefaultLists();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The document comes whole, within the limit, or not at all.
    std::string xml = "left over";
    const std::size_t limit = 1 << 16;
    if (TellicoDocumentOf(bytes, xml, limit) == TellicoArchive::Read)
        FUZZ_CHECK(xml.size() <= limit);
    else
        FUZZ_CHECK(xml.empty());

    // Every entry becomes one row of the ten named columns, each of one
    // line, and maps as a CSV file's rows do.
    std::vector<TellicoEntry> entries;
    for (const std::string& e : Split(bytes, '\x02')) {
        std::vector<std::string> f = Split(e, '\x01');
        f.resize(10);
        entries.push_back({static_cast<long>(entries.size()) + 1, f[0], f[1], f[2], f[3], f[4],
                           f[5], f[6], Split(f[7], '\x03'), Split(f[8], '\x03'),
                           Split(f[9], '\x03')});
    }
    const ImportTable table = TellicoTable(entries);
    FUZZ_CHECK(table.headers.size() == 10);
    FUZZ_CHECK(table.rows.size() == entries.size());
    for (const CsvRow& row : table.rows) {
        FUZZ_CHECK(row.fields.size() == 10);
        FUZZ_CHECK(row.fields[9].find_first_of("\r\n") == std::string::npos);
    }
    CsvImport import;
    MapImportTable(lists, table, {}, "20260101", import);
    FUZZ_CHECK(import.hasTitle);
    FUZZ_CHECK(import.rows == static_cast<long>(entries.size()));
    FUZZ_CHECK(import.records.size() == import.lines.size());
    FUZZ_CHECK(static_cast<long>(import.records.size()) <= import.rows);
    return 0;
}
