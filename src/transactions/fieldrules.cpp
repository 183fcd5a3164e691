/*
 * Turns typed text into the fixed fields of a record, building each value in a string first and
 * leaving the final fit to StoreLeft.
 */
#include "transactions/fieldrules.h"

void StoreName(char (&field)[31], std::string_view last, std::string_view first) {
    std::string trimmedLast = Trimmed(last);
    std::string name;
    for (std::size_t i = 0; i < trimmedLast.size(); ++i) {
        if (trimmedLast[i] != ',') {
            name += trimmedLast[i];
            continue;
        }
        // Commas in the last name go so that the first comma stored is the one before the first
        // name: "Smith, Jr." and "John" give "Smith Jr.,John".
        name += ' ';
        if (i + 1 < trimmedLast.size() && trimmedLast[i + 1] == ' ') ++i;
    }
    name += ',';
    name += Trimmed(first);
    StoreLeft(field, name);
}

void StoreComments(CatalogRecord& record, const std::vector<std::string>& lines) {
    char* comments[3] = {record.comment1, record.comment2, record.comment3};
    for (int i = 0; i < 3; ++i) {
        std::string line = i < static_cast<int>(lines.size()) ? lines[i] : std::string();
        if (line.size() > 61) line.resize(61);
        std::size_t cut = line.find_first_of("\r\n");
        if (cut != std::string::npos) line.resize(cut);
        StoreLeft(comments[i], 61, line);
    }
}
