#pragma once

#include <optional>
#include <string>

#include "catalog/record.h"

// The fields a test sets besides title and year, stored as the edit box
// stores them: names and comments to the left, numbers to the right. A
// field left out keeps what a blank record holds there.
struct RecordFields {
    std::optional<std::string> actor1 = {};
    std::optional<std::string> actor2 = {};
    std::optional<std::string> actor3 = {};
    std::optional<std::string> director = {};
    std::optional<std::string> cassette = {};
    std::optional<std::string> index = {};
    std::optional<std::string> comment1 = {};
    std::optional<std::string> entryDate = {};  // stored with its terminator
    char subject = '\0';
};

// A blank record with these fields; the one way tests build a record.
CatalogRecord MakeRecord(const std::string& title, const std::string& year = "1950",
                         const RecordFields& fields = {});

// The bytes of one record of the old version 5 catalog, "ALIEN" of 1979,
// as the conversion reads it.
std::string Version5Alien();
