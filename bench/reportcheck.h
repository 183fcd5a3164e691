#pragma once

// Reads a long-format report as a printer on a port takes it, by the
// port's protocol alone: pages ended by a form feed and a carriage return
// (one more at the end), lines by a carriage return and a line feed, a
// header of three lines and a blank one on every page, seven records of
// seven lines a page with a blank line between them, each record's first
// line holding its title. Empty when the text is such a report of
// `records` in their order, else what is wrong.

#include <string>
#include <string_view>
#include <vector>

#include "benchrecords.h"

inline std::string CheckLongReport(std::string_view text, const std::vector<CatalogRecord>& records,
                                   std::string_view title = "Lumitape Report") {
    const std::string pageEnd = "\f\r";
    if (text.size() < 2 * pageEnd.size() || text.substr(text.size() - 4) != "\f\r\f\r")
        return "the report does not end with a page end and the final one";
    text.remove_suffix(pageEnd.size());
    const std::size_t perPage = 7;
    std::size_t record = 0;
    std::string firstDate;
    for (int page = 1; !text.empty(); ++page) {
        const std::size_t end = text.find(pageEnd);
        if (end == std::string_view::npos) return "page " + std::to_string(page) + " has no end";
        std::string_view body = text.substr(0, end);
        text.remove_prefix(end + pageEnd.size());
        std::vector<std::string_view> lines;
        for (std::size_t at = 0;;) {
            std::size_t crlf = body.find("\r\n", at);
            lines.push_back(body.substr(at, crlf == std::string_view::npos ? crlf : crlf - at));
            if (crlf == std::string_view::npos) break;
            at = crlf + 2;
        }
        const std::string where = "page " + std::to_string(page) + ": ";
        const std::size_t here = std::min(perPage, records.size() - record);
        // Every line of a record ends with a line end, the page end follows
        // the last; a blank line comes between records.
        if (here == 0 || lines.size() != 4 + here * 8 || !lines.back().empty())
            return where + std::to_string(lines.size()) + " lines";
        const std::string head =
            "     LUMITAPE Version 7.2.1W" + std::string(39, ' ') + "Page " + std::to_string(page);
        if (lines[0] != head) return where + "header \"" + std::string(lines[0]) + "\"";
        if (page == 1) firstDate = lines[1];
        if (lines[1] != firstDate || lines[1].size() < 20 || lines[1].substr(0, 5) != "     ")
            return where + "date line \"" + std::string(lines[1]) + "\"";
        // The title as typed is padded to its field; the default is not.
        std::string_view titleLine = lines[2];
        while (!titleLine.empty() && titleLine.back() == ' ') titleLine.remove_suffix(1);
        if (titleLine != "     " + std::string(title))
            return where + "title line \"" + std::string(lines[2]) + "\"";
        if (!lines[3].empty()) return where + "no blank line after the header";
        for (std::size_t k = 0; k < here; ++k, ++record) {
            std::string_view first = lines[4 + k * 8];
            std::string_view name = TextOf(records[record].title);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            if (first.find(name) == std::string_view::npos)
                return where + "record " + std::to_string(record) + " is not \"" +
                       std::string(name) + "\": \"" + std::string(first) + "\"";
            if (k + 1 < here && !lines[4 + k * 8 + 7].empty())
                return where + "no blank line after record " + std::to_string(record);
            for (std::size_t l = 0; l < 7; ++l)
                if (lines[4 + k * 8 + l].find_first_of("\r\n\f") != std::string_view::npos)
                    return where + "a stray line end";
        }
        if (record == records.size() && !text.empty()) return where + "pages after the last record";
    }
    if (record != records.size())
        return std::to_string(record) + " of " + std::to_string(records.size()) + " records";
    return {};
}
