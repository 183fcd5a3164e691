/*
 * Finds records that share a title and year, comparing them by a normalised key. The index answers
 * whether one given record is already in the catalog or waiting to be added, while the search over
 * a whole catalog writes every member of each repeated group to a result file. Both read the
 * catalog fully into memory first.
 */
#include "transactions/duplicates.h"

#include <algorithm>
#include <cerrno>

#include "storage/recordstream.h"
#include "storage/replacefile.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every record of a catalog; a missing catalog has none.
int ReadRecords(FileSystem& fs, const std::string& path, std::vector<CatalogRecord>& records) {
    int fd = -1;
    int e = fs.Open(path, FileSystem::Mode::Read, fd);
    if (e == ENOENT) return 0;
    if (e) return e;
    RecordReader<CatalogRecord> reader(fs, fd);
    CatalogRecord r;
    while (reader.Next(r, e)) records.push_back(r);
    int closed = fs.Close(fd);
    // A read error takes precedence over one from the close. Records read before it stay in the
    // vector, and AddCatalog indexes them as well as reporting the failure.
    return e ? e : closed;
}

}  // namespace

std::string DuplicateKey(const CatalogRecord& record) {
    std::string key;
    for (char c : FieldText(record.title))
        if (!IsBlankChar(c)) key += Lower(c);
    // The zero byte keeps title and year apart: "Area 5" of 1970 and "Area 51" of 970 would
    // otherwise both give "area51970".
    key += '\0';
    for (char c : FieldText(record.year))
        if (!IsBlankChar(c)) key += c;
    return key;
}

void DuplicateIndex::AddCatalog(FileSystem& fs, const std::string& catalog, Failures& failures) {
    std::vector<CatalogRecord> records;
    if (int e = ReadRecords(fs, catalog, records))
        failures.emplace_back(IDS_DUP_READ, IDS_DUP_CAPTION, catalog, e);
    for (const CatalogRecord& r : records) Add(r, false);
}

void DuplicateIndex::AddPending(const TransactionNode* list) {
    for (; list; list = list->next)
        if (list->code == 'A') Add(list->record, true);
}

void DuplicateIndex::Add(const CatalogRecord& record, bool pending) {
    // The first record of a key stays and later ones are ignored, so the order of the Add calls
    // decides which one Find returns.
    entries_.try_emplace(DuplicateKey(record), Entry{record, pending});
}

const DuplicateIndex::Entry* DuplicateIndex::Find(const CatalogRecord& record) const {
    auto it = entries_.find(DuplicateKey(record));
    // The pointer leads into the index, which must outlive its use.
    return it == entries_.end() ? nullptr : &it->second;
}

long FindDuplicateTitles(FileSystem& fs, const std::string& catalog, const std::string& result,
                         Failures& failures) {
    std::vector<CatalogRecord> records;
    if (int e = ReadRecords(fs, catalog, records)) {
        failures.emplace_back(IDS_DUP_READ, IDS_DUP_CAPTION, catalog, e);
        return -1;
    }
    // Each key's first record, and how many records have it.
    std::unordered_map<std::string, std::pair<std::size_t, int>> groups;
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        keys.push_back(DuplicateKey(records[i]));
        // A new key starts at count 0 with this record as its first; the next line then counts new
        // and known keys alike.
        auto [it, added] = groups.try_emplace(keys.back(), i, 0);
        ++it->second.second;
    }
    std::vector<std::pair<std::size_t, std::size_t>> shown;  // group's first, record
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& g = groups[keys[i]];
        if (g.second > 1) shown.emplace_back(g.first, i);
    }
    // Sorting gathers each group at its first record's place: keys A, B, B, A give the pairs
    // (0,0), (1,1), (1,2), (0,3), written in the order 0, 3, 1, 2.
    std::sort(shown.begin(), shown.end());

    int out = -1;
    // The names are compared first because CreateWorkFile removes whatever bears the name, which
    // would be the catalog itself.
    if (result == catalog || CreateWorkFile(fs, result, out) != 0) {
        failures.emplace_back(IDS_DUP_WRITE, IDS_DUP_CAPTION, result);
        return -1;
    }
    RecordWriter<CatalogRecord> writer(fs, out);
    int e = 0;
    for (const auto& s : shown)
        if ((e = writer.Write(records[s.second])) != 0) break;
    if (!e) e = writer.Flush();
    int closed = fs.Close(out);
    if (e || closed) {
        failures.emplace_back(IDS_DUP_WRITE, IDS_DUP_CAPTION, result, e ? e : closed);
        return -1;
    }
    // Zero means that no title repeats; the result file then exists but holds no records.
    return static_cast<long>(shown.size());
}
