#include "catalog/displaylines.h"

#include <cstdio>

namespace {

// The buffer holds the longest line before the cut (112 characters).
constexpr std::size_t kLineBuffer = 144;

std::string Cut(const char* formatted) {
    std::string line(formatted);
    if (line.size() > kLineCut) line.resize(kLineCut);
    return line;
}

template <std::size_t N>
std::string Trim(const char (&field)[N]) {
    return Trimmed(FieldText(field));
}

template <std::size_t N>
std::string Name(const char (&field)[N]) {
    return NameForDisplay(FieldText(field));
}

const char* Indent(bool indented) { return indented ? "        " : ""; }

}  // namespace

std::string DescriptionOf(ListId list, char code, int positions) {
    if (code == 0) return {};
    return Trimmed(DescriptionLookup(list, code, positions));
}

std::string FormatShortLine(const CatalogRecord& r, bool indented) {
    char buffer[kLineBuffer];
    std::string cassette(FieldText(r.cassette));
    std::string index(FieldText(r.index));
    std::string year(FieldText(r.year));
    std::snprintf(buffer, sizeof buffer, "%s%s %s  %s [%s]", indented ? "          " : "",
                  cassette.c_str(), index.c_str(), Trim(r.title).c_str(), year.c_str());
    return Cut(buffer);
}

std::string FormatTitleLine(const CatalogRecord& r, bool indented) {
    char buffer[kLineBuffer];
    std::string length = Trim(r.length);
    if (!length.empty()) length += " minutes";
    std::snprintf(buffer, sizeof buffer, "%s%s [%s] %s %s", Indent(indented), Trim(r.title).c_str(),
                  Trim(r.year).c_str(), DescriptionOf(ListId::Formats, r.format, 14).c_str(),
                  length.c_str());
    return Cut(buffer);
}

std::string FormatCodesLine(const CatalogRecord& r, bool indented) {
    char buffer[kLineBuffer];
    std::snprintf(buffer, sizeof buffer, "%s%s %s  %s  %s  %s", Indent(indented),
                  DescriptionOf(ListId::Subjects, r.subject, 42).c_str(),
                  DescriptionOf(ListId::Forms, r.form, 24).c_str(),
                  DescriptionOf(ListId::Ratings, r.rating, 42).c_str(),
                  DescriptionOf(ListId::ColorTypes, r.color, 4).c_str(),
                  DescriptionOf(ListId::SoundTypes, r.sound, 8).c_str());
    return Cut(buffer);
}

std::string FormatStarringLine(const CatalogRecord& r, bool indented) {
    char buffer[kLineBuffer];
    std::snprintf(buffer, sizeof buffer, "%sStarring: %s, %s, %s", Indent(indented),
                  Name(r.actor1).c_str(), Name(r.actor2).c_str(), Name(r.actor3).c_str());
    return Cut(buffer);
}

std::string FormatDirectorLine(const CatalogRecord& r, bool indented) {
    char buffer[kLineBuffer];
    std::string director = Name(r.director);
    std::string mpaa = DescriptionOf(ListId::MpaaCodes, r.mpaa, 8);
    std::string cassette = Trim(r.cassette);
    std::string index = Trim(r.index);
    if (!director.empty())
        std::snprintf(buffer, sizeof buffer, "%sDirector: %s  %s  Cassette: %s Index: %s",
                      Indent(indented), director.c_str(), mpaa.c_str(), cassette.c_str(),
                      index.c_str());
    else
        std::snprintf(buffer, sizeof buffer, "%s%s  Cassette: %s Index: %s", Indent(indented),
                      mpaa.c_str(), cassette.c_str(), index.c_str());
    return Cut(buffer);
}

std::string FormatCommentLine(const CatalogRecord& r, int comment, bool indented) {
    char buffer[kLineBuffer];
    const std::string text = comment == 1   ? Trim(r.comment1)
                             : comment == 2 ? Trim(r.comment2)
                                            : Trim(r.comment3);
    std::snprintf(buffer, sizeof buffer, "%s%s", Indent(indented), text.c_str());
    return Cut(buffer);
}

bool FormatDataLine(const CatalogRecord& r, int dataLine, bool indented, std::string& line) {
    switch (dataLine) {
    case 0: line = FormatTitleLine(r, indented); return true;
    case 1: line = FormatCodesLine(r, indented); return true;
    case 2: line = FormatStarringLine(r, indented); return true;
    case 3: line = FormatDirectorLine(r, indented); return true;
    case 4:
    case 5:
    case 6: line = FormatCommentLine(r, dataLine - 3, indented); return true;
    case 7: line = std::string(40, ' '); return true;
    default: line.clear(); return false;
    }
}
