/*
 * Prepares an empty catalog record, zeroed first and then given its blank text fields.
 */
#include "catalog/record.h"

#include <cstring>

void BlankRecord(CatalogRecord& record) {
    // Fields not stored below, such as subject and entryDate, stay zero.
    std::memset(&record, 0, sizeof record);
    StoreLeft(record.title, "");
    StoreRight(record.year, "");
    for (char* name : {record.actor1, record.actor2, record.actor3, record.director}) {
        name[0] = ',';
        LeftJustify(name, 31);
    }
    StoreRight(record.cassette, "");
    StoreRight(record.index, "");
    StoreRight(record.length, "");
    StoreLeft(record.comment1, "");
    StoreLeft(record.comment2, "");
    StoreLeft(record.comment3, "");
}
