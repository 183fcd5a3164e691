/*
 * Tallies the records of a catalog file and turns the tallies into labelled bars, text lines and a
 * paged text report. CountCollection reads the file record by record into a StatisticsCounter,
 * whose Add only raises counters; Result then makes the groups of bars from them, taking
 * descriptions from the lists at that point. SummaryLines and BarLine format the figures, and
 * StatisticsText joins both into pages using the page end of the printed report. WritePictureFile
 * stands apart: it stores bytes already made by its caller through a replacement file.
 */
#include "printing/statistics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

#include "catalog/loans.h"
#include "descriptions/desclists.h"
#include "printing/report.h"
#include "storage/fieldtext.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"

namespace {

// The coded fields counted, in the order the window shows them.
struct CodedField {
    const char* title;
    ListId list;
    // A pointer to member, so that one loop in Add can read the code of each table row from any
    // record. A row's position here is also its index in codes_, and Result walks the same order.
    char CatalogRecord::*field;
};
constexpr CodedField kCodedFields[] = {
    {"Subject", ListId::Subjects, &CatalogRecord::subject},
    {"Rating", ListId::Ratings, &CatalogRecord::rating},
    {"MPAA code", ListId::MpaaCodes, &CatalogRecord::mpaa},
    {"Format", ListId::Formats, &CatalogRecord::format},
    {"Color", ListId::ColorTypes, &CatalogRecord::color},
    {"Sound", ListId::SoundTypes, &CatalogRecord::sound},
};
constexpr std::size_t kCodedCount = std::size(kCodedFields);
// Per coded field: the 42 codes, then no code, then a byte of no code.
constexpr std::size_t kNoCode = kDescSlots;
// These two slots lie behind the description slots, which is why each row of codes_ has kDescSlots
// + 2 counters.
constexpr std::size_t kOtherCode = kDescSlots + 1;

constexpr int kMaxYear = 9999;
constexpr int kMaxCassetteTitles = 6;  // the last bar: six titles or more
// Running time per cassette in two-hour steps, a T-120 at standard play.
constexpr int kTimeStep = 120;
constexpr int kTimeSteps = 4;

// A field of digits only, with blanks around them; -1 for anything else.
long Number(std::string_view field) {
    std::string text = Trimmed(field);
    // At most six digits keeps n at 999999 or less, which also bounds the cassette table that Add
    // sizes by this number. Leading zeros don't matter: "007" and "7" give the same cassette.
    if (text.empty() || text.size() > 6) return -1;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

StatBar Bar(std::string label, long count) { return {std::move(label), count}; }

}  // namespace

// 0 for a group without bars, which callers must check before dividing by it.
long StatGroup::Largest() const {
    long most = 0;
    for (const StatBar& b : bars) most = std::max(most, b.count);
    return most;
}

StatisticsCounter::StatisticsCounter()
    : decades_(kMaxYear / 10 + 1, 0), codes_(kCodedCount, std::vector<long>(kDescSlots + 2, 0)) {}

// A title whose year, length or cassette is no number goes to a counter of its own, so the decade
// bars and the bars of each coded field still add up to titles_.
void StatisticsCounter::Add(const CatalogRecord& r) {
    ++titles_;
    long year = Number(FieldText(r.year));
    if (year < 0)
        ++noYear_;
    else
        ++decades_[static_cast<std::size_t>(year / 10)];
    for (std::size_t f = 0; f < kCodedCount; ++f) {
        char code = r.*kCodedFields[f].field;
        int at = CodePosition(code);
        // A code outside the alphabet is told apart from a blank or NUL one: the first ends up as
        // "Unknown code", the second as "None".
        std::size_t slot = at >= 0                    ? static_cast<std::size_t>(at)
                           : code == 0 || code == ' ' ? kNoCode
                                                      : kOtherCode;
        ++codes_[f][slot];
    }
    long minutes = Number(FieldText(r.length));
    if (minutes < 0)
        ++untimed_;
    else
        minutes_ += minutes;
    long cassette = Number(FieldText(r.cassette));
    // The return must stay behind the counting above: a title without a cassette number still
    // counts for its decade, codes and minutes.
    if (cassette < 0) {
        ++uncassetted_;
        return;
    }
    // The table is indexed by cassette number and grows on demand, so a first cassette 7 makes
    // eight entries. Numbers not met keep a count of 0, which Result skips. The resize may move
    // the entries, so the reference below is taken after it.
    if (cassettes_.size() <= static_cast<std::size_t>(cassette))
        cassettes_.resize(static_cast<std::size_t>(cassette) + 1, {0, -1});
    auto& [count, time] = cassettes_[static_cast<std::size_t>(cassette)];
    ++count;
    // A time of -1 means that no title of the cassette had a length. The max drops that mark
    // before the first sum: titles of 90 and 45 minutes give 0 + 90, then 135. An untimed title
    // leaves the sum alone.
    if (minutes >= 0) time = std::max(time, 0) + static_cast<int>(minutes);
}

// Changes no counter, so it can be called again, with other lists too.
CollectionStatistics StatisticsCounter::Result(const DescLists& lists) const {
    CollectionStatistics s;
    s.titles = titles_;
    s.uncassetted = uncassetted_;
    s.totalMinutes = minutes_;
    s.untimed = untimed_;

    // Slot 198 holds 1980 to 1989 and is labelled "1980s"; empty decades get no bar.
    StatGroup decade{"Decade", {}};
    for (std::size_t d = 0; d < decades_.size(); ++d)
        if (decades_[d]) decade.bars.push_back(Bar(std::to_string(d * 10) + "s", decades_[d]));
    if (noYear_) decade.bars.push_back(Bar("No year", noYear_));
    s.groups.push_back(std::move(decade));

    for (std::size_t f = 0; f < kCodedCount; ++f) {
        StatGroup g{kCodedFields[f].title, {}};
        for (int i = 0; i < kDescSlots; ++i) {
            long n = codes_[f][static_cast<std::size_t>(i)];
            if (!n) continue;
            std::string label =
                Trimmed(DescriptionLookup(lists, kCodedFields[f].list, CodeAlphabet[i]));
            // A code the list has no entry for (the list was customized
            // shorter) is still counted, under its code.
            if (label.empty()) label = std::string("Code ") + CodeAlphabet[i];
            g.bars.push_back(Bar(label, n));
        }
        if (long n = codes_[f][kOtherCode]) g.bars.push_back(Bar("Unknown code", n));
        if (long n = codes_[f][kNoCode]) g.bars.push_back(Bar("None", n));
        s.groups.push_back(std::move(g));
    }

    std::vector<long> perCassette(kMaxCassetteTitles, 0);
    std::vector<long> perTime(kTimeSteps + 2, 0);  // the steps, longer, no time
    for (const auto& [count, time] : cassettes_) {
        if (!count) continue;
        ++s.cassettes;
        // Slot 0 is one title; eight titles give min(8, 6) - 1 = 5, the last bar.
        ++perCassette[static_cast<std::size_t>(std::min(count, kMaxCassetteTitles) - 1)];
        // Taking 1 off before dividing puts a full step in its own bar: 120 minutes give 119 / 120
        // = 0, 121 give 1, and 481 give 4, the "Over" bar. A known time of 0 is raised to 1 and
        // falls in the first step.
        std::size_t step = time < 0 ? kTimeSteps + 1
                                    : static_cast<std::size_t>(std::min(
                                          (std::max(time, 1) - 1) / kTimeStep, kTimeSteps));
        ++perTime[step];
    }
    StatGroup titles{"Titles per cassette", {}};
    for (int i = 0; i < kMaxCassetteTitles; ++i) {
        std::string label = std::to_string(i + 1) + (i == 0 ? " title" : " titles");
        if (i + 1 == kMaxCassetteTitles) label += " or more";
        // Unlike the decades and codes, these bars are kept when they are zero, so the scale shows
        // no gaps.
        titles.bars.push_back(Bar(label, perCassette[static_cast<std::size_t>(i)]));
    }
    s.groups.push_back(std::move(titles));
    StatGroup time{"Running time per cassette", {}};
    for (int i = 0; i < kTimeSteps; ++i) {
        std::string upTo = HoursAndMinutes(static_cast<long>(i + 1) * kTimeStep);
        // Each range begins a minute after the one before it ends, matching the steps above: for i
        // = 1 the label is "2:01 to 4:00".
        time.bars.push_back(
            Bar(i == 0 ? "Up to " + upTo
                       : HoursAndMinutes(static_cast<long>(i) * kTimeStep + 1) + " to " + upTo,
                perTime[static_cast<std::size_t>(i)]));
    }
    time.bars.push_back(Bar("Over " + HoursAndMinutes(static_cast<long>(kTimeSteps) * kTimeStep),
                            perTime[kTimeSteps]));
    if (perTime[kTimeSteps + 1])
        time.bars.push_back(Bar("No running time", perTime[kTimeSteps + 1]));
    s.groups.push_back(std::move(time));
    return s;
}

// True with a failure filled in means that the file ended in part of a record: the whole records
// before it are counted and the caller still has something to report. On false, `stats` is left as
// it was.
bool CountCollection(FileSystem& fs, const std::string& path, const DescLists& lists,
                     CollectionStatistics& stats, Failure& failure,
                     const std::vector<std::string>& untitledLoans) {
    StatisticsCounter counter;
    failure = {};
    int fd = -1;
    int e = fs.Open(path, FileSystem::Mode::Read, fd);
    // A file that does not exist counts as an empty collection, not as an error.
    if (e == ENOENT)
        e = 0;
    else if (!e) {
        RecordReader<CatalogRecord> reader(fs, fd);
        while (const CatalogRecord* r = reader.Peek(e)) {
            // Records standing for the untitled loans passed in are no titles and are left out of
            // all the counts.
            if (!UntitledLoanRecord(untitledLoans, *r)) counter.Add(*r);
            reader.Skip();
        }
        if (e == EIO && reader.EndedInFragment()) {
            failure = {IDS_STATS_FRACTION, IDS_STATS_CAPTION, path};
            e = 0;
        }
        // The file is closed after a read error too, and the read error is the one kept.
        int closed = fs.Close(fd);
        if (!e) e = closed;
    }
    if (e) {
        failure = {IDS_STATS_READ_FAILED, IDS_STATS_CAPTION, path, e};
        return false;
    }
    stats = counter.Result(lists);
    return true;
}

std::string HoursAndMinutes(long minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", minutes / 60, minutes % 60);
    return text;
}

std::vector<std::string> SummaryLines(const CollectionStatistics& s) {
    std::vector<std::string> lines;
    char text[160];
    std::snprintf(text, sizeof text, "%ld titles on %ld cassettes", s.titles, s.cassettes);
    lines.push_back(text);
    if (s.uncassetted) {
        std::snprintf(text, sizeof text, "%ld titles without a cassette number", s.uncassetted);
        lines.push_back(text);
    }
    std::snprintf(text, sizeof text, "Total running time: %s",
                  HoursAndMinutes(s.totalMinutes).c_str());
    lines.push_back(text);
    if (s.untimed) {
        std::snprintf(text, sizeof text, "%ld titles without a running time", s.untimed);
        lines.push_back(text);
    }
    // Tests whether a number is present, not its value, so a known count of 0 is still printed.
    if (s.loansOut) {
        std::snprintf(text, sizeof text, "Cassettes on loan: %ld", *s.loansOut);
        lines.push_back(text);
    }
    return lines;
}

std::string BarLine(const StatBar& bar, long total) {
    char text[96];
    // Tenths of a percent, rounded to nearest by adding half the total: 2 of 3 give (2000 + 1) / 3
    // = 667, printed as 66.7%. An empty group gives 0.
    long tenths = total > 0 ? (bar.count * 1000 + total / 2) / total : 0;
    std::snprintf(text, sizeof text, "%-26s %6ld %3ld.%ld%%", bar.label.c_str(), bar.count,
                  tenths / 10, tenths % 10);
    return text;
}

// With `pageLines` of 0 or less the text is not paged.
std::string StatisticsText(const CollectionStatistics& s, int pageLines) {
    constexpr int kBarWidth = 30;
    std::vector<std::string> lines;
    for (const std::string& l : SummaryLines(s)) lines.push_back(l);
    for (const StatGroup& g : s.groups) {
        std::vector<std::string> block{"", g.title};
        long total = 0;
        for (const StatBar& b : g.bars) total += b.count;
        const long most = g.Largest();
        for (const StatBar& b : g.bars) {
            // Rounded up, so that a count above zero shows at least one mark: 1 against a largest
            // of 100 gives (30 + 99) / 100 = 1.
            long width = most > 0 ? (b.count * kBarWidth + most - 1) / most : 0;
            block.push_back(BarLine(b, total) + "  " +
                            std::string(static_cast<std::size_t>(width), '#'));
        }
        // A group starts a new page rather than being split, when it fits one.
        const int used = static_cast<int>(lines.size()) % std::max(pageLines, 1);
        // With 60 lines to a page, 50 used and a block of 12, ten blank lines are added and the
        // block opens the next page. A block longer than a page follows on directly, as moving it
        // would not keep it whole.
        if (pageLines > 0 && used + static_cast<int>(block.size()) > pageLines &&
            static_cast<int>(block.size()) <= pageLines)
            while (static_cast<int>(lines.size()) % pageLines) lines.push_back("");
        for (std::string& l : block) lines.push_back(std::move(l));
    }
    // A page's last line is followed by the page end itself, as in a
    // report: its line end would take a full page's paper to the next page
    // first, and the form feed would then feed a blank one.
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        // The last line of the text gets a plain line end even when it fills its page.
        const bool pageEnds = pageLines > 0 && i + 1 < lines.size() &&
                              (i + 1) % static_cast<std::size_t>(pageLines) == 0;
        out += pageEnds ? kDirectPageEnd : "\r\n";
    }
    return out;
}

bool WritePictureFile(FileSystem& fs, const std::string& path, const std::string& bytes,
                      Failure& failure) {
    // A picture that could not be drawn is no file at all.
    if (bytes.empty()) {
        failure = {IDS_STATS_PNG_FAILED, IDS_STATS_CAPTION, path, ENOMEM};
        return false;
    }
    // The bytes go to a file named with ".new" first, and each step runs only if those before it
    // succeeded, so Commit is reached only with everything written and finished.
    FileReplacement replacement(fs, path, [](const std::string& t) { return t + ".new"; });
    bool flushFailed = false;
    int e = replacement.Create();
    if (!e) e = fs.Write(replacement.Fd(), bytes.data(), bytes.size());
    if (!e) e = replacement.Finish(flushFailed);
    if (!e) e = replacement.Commit({}).error;
    if (e) {
        replacement.Abandon();
        failure = {IDS_STATS_PNG_FAILED, IDS_STATS_CAPTION, path, e};
        return false;
    }
    return true;
}
