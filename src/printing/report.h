#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/record.h"

// The paged report of the displayed file: its header, the lines of each
// record and the page layout of both jobs.

inline constexpr char kVersionText[] = "7.2.1W";
inline constexpr int kHeaderLines = 4;      // three texts and a blank line
inline constexpr int kLongRecordLines = 8;  // seven texts and a blank line
inline constexpr int kDirectPageLines = 60;
inline constexpr char kDirectPageEnd[] = "\f\r";

// Header line 0, 1 or 2 of a page; the date is the job's start, with the
// full year.
std::string ReportHeaderLine(int line, int page, const std::tm& start, std::string_view title);

// Records on a page of `usableLines` lines.
int ReportRecordsPerPage(int usableLines, bool longFormat);
// Usable lines of a printer page: page height over line height, less 3.
int ReportUsableLines(int pageHeight, int lineHeight);

// The printed lines of a record: seven in the long format, one in the
// short one, indented as on screen.
std::vector<std::string> ReportRecordLines(const CatalogRecord& r, bool longFormat);

// The bytes of a direct job for its port: plain text whose line ends go out
// as CR LF, as the port's text mode writes them.
class DirectReportText {
public:
    DirectReportText(bool longFormat, const std::tm& start, std::string_view title)
        : longFormat_(longFormat), start_(start), title_(title) {}
    // The text of one record, the page header first when it opens a page.
    std::string Record(const CatalogRecord& r);
    // The same appended to `out`, which a job reuses for every record.
    void AppendRecord(const CatalogRecord& r, std::string& out);
    // What follows a record: a line end, or the page end when the page is
    // full (then `pageEnded` is set and the next page begins).
    std::string AfterRecord(bool& pageEnded);
    int Page() const { return page_; }
    int RecordsPerPage() const { return ReportRecordsPerPage(kDirectPageLines, longFormat_); }

private:
    bool longFormat_;
    std::tm start_;
    std::string title_;
    int page_ = 1;
    int onPage_ = 0;
    std::string sameOnEveryPage_;  // header lines 1 and 2 and the blank line
};

// "\n" as the port's text mode writes it.
std::string PortText(std::string_view text);
