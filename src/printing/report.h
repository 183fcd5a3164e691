#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/loans.h"
#include "catalog/record.h"
#include "descriptions/desclists.h"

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
std::vector<std::string> ReportRecordLines(const DescLists& lists, const CatalogRecord& r,
                                           bool longFormat);

// The printed lines of a heading: one, or two when it is wider than a
// line may be, broken at a blank; indented as the page header.
std::vector<std::string> ReportHeadingLines(std::string_view heading);

// The headings of a report of the loans view, record by record in the
// view's order: a cassette's first title is headed by its loan.
class LoanHeadings {
public:
    LoanHeadings(const LoanBook& book, std::string today) : book_(book), today_(std::move(today)) {}
    // The heading that `r` opens; empty for a title within its cassette's
    // group, or on no lent cassette.
    std::string Of(const CatalogRecord& r);

private:
    const LoanBook& book_;
    std::string today_;
    std::string cassette_;
    bool first_ = true;
};

// The bytes of a direct job for its port: plain text whose line ends go out
// as CR LF, as the port's text mode writes them. Records are formatted one
// after the other into one buffer the job reuses, which it hands on in
// blocks of whole pages.
class DirectReportText {
public:
    DirectReportText(const DescLists& lists, bool longFormat, const std::tm& start,
                     std::string_view title);
    ~DirectReportText();
    // Adds a record's text, the page header first when it opens a page, and
    // what follows it: a line end, or the page end when the page is full.
    // True when it ended its page; the next record begins the next one.
    bool Add(const CatalogRecord& r) { return Add(r, {}, RecordLines()); }
    // The same for a view whose titles come in groups under a heading
    // (the loans view): `heading` opens the record's group, and the record
    // after it takes `nextLines` with its heading (ReportHeadingLines), 0
    // when none follows. The page ends when those would not fit in its
    // lines, so that a heading is never the foot of a page, and a last
    // record leaves its page to the job's last page end.
    bool Add(const CatalogRecord& r, std::string_view heading, int nextLines);
    // The lines a record takes, its blank one included.
    int RecordLines() const { return longFormat_ ? kLongRecordLines : 1; }
    // The text added since the last Clear.
    std::string_view Text() const { return {text_.get(), size_}; }
    void Clear() { size_ = 0; }
    int Page() const { return page_; }
    int RecordsPerPage() const { return ReportRecordsPerPage(kDirectPageLines, longFormat_); }

private:
    struct Descriptions;
    char* Room(std::size_t n);

    bool longFormat_;
    int page_ = 1;
    int onPage_ = 0;
    int linesOnPage_ = 0;
    std::string pageLineStart_;    // header line 0 up to the page number
    std::string sameOnEveryPage_;  // header lines 1 and 2 and the blank line
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::unique_ptr<Descriptions> descriptions_;
};

// "\n" as the port's text mode writes it.
std::string PortText(std::string_view text);
