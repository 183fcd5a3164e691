#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

// The collection at a glance: how the titles of a catalog (or of the view)
// fall into decades, subjects, ratings and the other coded fields, how
// full the cassettes are, and the total running time.

struct StatBar {
    std::string label;
    long count = 0;
};

struct StatGroup {
    std::string title;
    std::vector<StatBar> bars;
    long Largest() const;
};

struct CollectionStatistics {
    long titles = 0;
    long cassettes = 0;     // distinct cassette numbers
    long uncassetted = 0;   // titles without a cassette number
    long totalMinutes = 0;  // of the titles that give a running time
    long untimed = 0;       // titles without one
    // Decade, the seven coded fields, titles and running time per cassette.
    std::vector<StatGroup> groups;
    // Cassettes out on loan; empty when the loans cannot be read.
    std::optional<long> loansOut;
};

// Counts records one at a time; the descriptions are looked up when the
// result is asked for, in the lists given then.
class StatisticsCounter {
public:
    StatisticsCounter();
    void Add(const CatalogRecord& record);
    CollectionStatistics Result(const DescLists& lists) const;

private:
    std::vector<long> decades_;  // by decade from year 0
    long noYear_ = 0;
    std::vector<std::vector<long>> codes_;        // per coded field: 42 codes, none, other
    std::vector<std::pair<int, int>> cassettes_;  // (titles, minutes) by cassette number
    long titles_ = 0, uncassetted_ = 0, minutes_ = 0, untimed_ = 0;
};

// Counts every record of `path`; false with `failure` set when it cannot
// be read (a missing file has no titles). A file that ends in part of a
// record has its complete titles counted: true, with that told in
// `failure`.
// The lines of a loans view for the cassettes in `untitledLoans` are no
// titles and are not counted.
bool CountCollection(FileSystem& fs, const std::string& path, const DescLists& lists,
                     CollectionStatistics& stats, Failure& failure,
                     const std::vector<std::string>& untitledLoans = {});

// "H:MM" of a number of minutes.
std::string HoursAndMinutes(long minutes);

// The lines that give the numbers as text, for the list beside the chart,
// a port and a printout: a header line, then one line a bar.
std::vector<std::string> SummaryLines(const CollectionStatistics& stats);
std::string BarLine(const StatBar& bar, long total);

// The statistics as plain text for a port: each group a block of lines
// with a bar of '#' scaled to the largest count, pages of `pageLines`
// lines ended by a form feed (the last page's end is the caller's).
std::string StatisticsText(const CollectionStatistics& stats, int pageLines);

// Writes `bytes` (a picture) to `path` through the one replacement helper;
// false with `failure` set.
bool WritePictureFile(FileSystem& fs, const std::string& path, const std::string& bytes,
                      Failure& failure);
