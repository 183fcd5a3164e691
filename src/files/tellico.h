#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/csvimport.h"

// A collection file of the collection manager Tellico (".tc") is a zip
// archive whose "tellico.xml" holds the collection as XML.
inline constexpr const char* kTellicoDocument = "tellico.xml";
// Larger than a 32767-title catalog's collection would ever be; a damaged
// or hostile archive that unpacks to more is refused, not read to the end.
inline constexpr std::size_t kMaxTellicoDocument = std::size_t{256} << 20;
// The collection type of Tellico's video collections.
inline constexpr const char* kTellicoVideoType = "3";

// True for a name ending in ".tc", in any case.
bool IsTellicoFileName(std::string_view name);

enum class TellicoArchive { Read, NotZip, NoDocument, TooLarge, Damaged };
// The collection's XML out of the file's bytes, refused past `limit`.
TellicoArchive TellicoDocumentOf(std::string_view zip, std::string& xml,
                                 std::size_t limit = kMaxTellicoDocument);

// One entry of a video collection, its values as the XML writes them
// (UTF-8); of the cast only the actors, not their roles.
struct TellicoEntry {
    long line = 0;  // where the entry starts in the XML
    std::string title{};
    std::string year{};
    std::string runningTime{};
    std::string certification{};
    std::string medium{};
    std::string color{};
    std::string comments{};
    std::vector<std::string> directors{};
    std::vector<std::string> cast{};
    std::vector<std::string> genres{};
};

// The entries as a table whose columns a CSV list would name so: Title,
// Year, Director, Cast, Running Time, Certification, Genre, Medium, Color,
// Comments. A second director or genre has no field of ours: it goes to
// the comments ("Director: Ethan Coen"), so that nothing is dropped.
ImportTable TellicoTable(const std::vector<TellicoEntry>& entries);
