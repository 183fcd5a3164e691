/*
 * Builds catalog records field by field, starting from a blank one, so that a test names only what
 * matters to it. The old version 5 record is laid out by hand over zero bytes instead.
 */
#include "records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "files/convert.h"
#include "storage/fieldtext.h"

namespace {

template <std::size_t N>
void Left(char (&field)[N], const std::optional<std::string>& text) {
    if (text) StoreLeft(field, *text);
}

template <std::size_t N>
void Right(char (&field)[N], const std::optional<std::string>& text) {
    if (text) StoreRight(field, *text);
}

}  // namespace

CatalogRecord MakeRecord(const std::string& title, const std::string& year,
                         const RecordFields& fields) {
    CatalogRecord r;
    BlankRecord(r);
    StoreLeft(r.title, title);
    StoreRight(r.year, year);
    Left(r.actor1, fields.actor1);
    Left(r.actor2, fields.actor2);
    Left(r.actor3, fields.actor3);
    Left(r.director, fields.director);
    Right(r.cassette, fields.cassette);
    Right(r.index, fields.index);
    Left(r.comment1, fields.comment1);
    // The extra byte is the terminator, so an eight-digit date copies nine bytes; the field's size
    // caps the copy.
    if (fields.entryDate)
        std::memcpy(r.entryDate, fields.entryDate->c_str(),
                    std::min(fields.entryDate->size() + 1, sizeof r.entryDate));
    r.subject = fields.subject;
    return r;
}

std::string Version5Alien() {
    std::string bytes(kVersion5Size, '\0');
    std::memcpy(bytes.data(), "ALIEN", 5);
    // Four bytes without a terminator, put at the place the record's layout gives the year.
    std::memcpy(bytes.data() + offsetof(Version5Record, year), "1979", 4);
    return bytes;
}
