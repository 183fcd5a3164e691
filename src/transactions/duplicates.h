#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/record.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

// What makes two records the same title: the title without regard to case
// or blanks, and the year without blanks.
std::string DuplicateKey(const CatalogRecord& record);

// The titles of a catalog and of the pending additions, by DuplicateKey.
class DuplicateIndex {
public:
    struct Entry {
        CatalogRecord record;
        bool pending = false;
    };

    // Adds every record of `catalog`; a catalog that is not there adds
    // none. A read that fails goes to `failures`.
    void AddCatalog(FileSystem& fs, const std::string& catalog, Failures& failures);
    // Adds the records of the "A" nodes.
    void AddPending(const TransactionNode* list);
    void Add(const CatalogRecord& record, bool pending);
    // The first title added with the key of `record`, or null.
    const Entry* Find(const CatalogRecord& record) const;

private:
    std::unordered_map<std::string, Entry> entries_;
};

// Writes to a new `result` every record of `catalog` whose title and year
// another record shares, each group together in the order its first
// record has in the catalog. The number of records written, or -1 with the
// failures.
long FindDuplicateTitles(FileSystem& fs, const std::string& catalog, const std::string& result,
                         Failures& failures);
