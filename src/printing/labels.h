#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "resources/ids_labels.h"

// Cassette labels: the five label stocks, which records of the range go on
// which label, and the text of the direct port.

struct LabelStock {
    const char* listText;  // the row in the stock list, fields split by tabs
    std::uint16_t charsPerLine;
    std::uint16_t linesPerLabel;
    std::uint16_t gapLines;
    std::uint16_t labelsPerPage;  // both columns together
    std::uint16_t left;           // 1/300 inch from the paper's left edge
    std::uint16_t top;            // 1/300 inch from the paper's top edge
    std::uint16_t secondLeft;     // second column's left edge; 0 for one column
};

inline constexpr int kLabelStockCount = 5;
extern const LabelStock kLabelStocks[kLabelStockCount];
// What the current stock holds before the box first chooses one.
inline constexpr LabelStock kNoLabelStock = {"none", 0, 0, 0, 0, 0, 0, 0};

// -1 below the range, 1 above it, 0 inside; the four right-justified
// characters compare byte by byte.
int CassetteRangeTest(const CatalogRecord& r, const char* rangeStart, const char* rangeEnd);

// One step of the output: a text line at line `line` of column `column`
// (counted from the top of the page and of the column), `count` empty
// lines, a completed label (the next label's number in `number`), or a
// page break.
struct LabelOp {
    enum Kind { Text, Blank, LabelDone, NewPage } kind;
    int column = 1;
    int line = 0;
    std::string text;
    int count = 0;
    int number = 0;

    bool operator==(const LabelOp&) const = default;
};

// Lays the records of the range out on labels, record by record. With
// `twoColumns` (the printer job) a stock with a second column fills it
// after half its labels; without, such a stock holds half its labels a page.
// The format is the id of its button in the Print Labels box,
// IDC_LABEL_SINGLE or IDC_LABEL_MULTIPLE. On a sheet stock the first page
// begins at label `firstLabel` (from 1, up to LabelsPerPage), so that a
// partly used sheet can be printed on; the labels before it are left
// empty, and later pages begin at label 1. Where the printable page holds
// `pageLines` lines from the first label's top (0: as many as the stock
// has), a page holds only the labels whose lines all fit, at least one a
// column, so that no line is clipped at the page's foot.
class LabelLayout {
public:
    LabelLayout(const DescLists& lists, const LabelStock& stock, int format, bool twoColumns,
                const char* rangeStart, int firstLabel = 1, int pageLines = 0);
    // The steps of printing one record of the range.
    std::vector<LabelOp> Record(const CatalogRecord& r);
    int LabelsPerPage() const { return perPage_; }

private:
    void Line(std::string text, std::vector<LabelOp>& ops);
    void Skip(int lines, std::vector<LabelOp>& ops);
    void LabelComplete(std::vector<LabelOp>& ops);
    void PageCheck(std::vector<LabelOp>& ops);
    void SkipUsedLabels(std::vector<LabelOp>& ops);

    const DescLists& lists_;
    LabelStock stock_;
    bool several_;
    bool twoColumns_;
    int titlesPerLabel_;
    int perPage_;
    int perColumn_;  // labels down the first column before the second
    int onLabel_ = 0;
    int onPage_ = 0;
    int label_ = 1;
    int line_ = 0;
    int column_ = 1;
    int used_ = 0;  // labels of the first sheet already used
    char previous_[4];
};

// Whether a stock comes in sheets, placed on the page, rather than as a
// continuous strip.
bool IsSheetStock(const LabelStock& stock);

// The left margin of direct text, in blanks: left / 30, less 2 when not 0.
int DirectLabelMargin(const LabelStock& stock);
// Step `at` of `ops` as the port's text mode writes it; every text line ends
// in CR LF, so no label runs into the next at the foot of a long page. The
// blank lines before a page end are left out: the form feed moves the paper
// past them, and on a full continuous form (66 lines) they would take it to
// the next form first, which the form feed would then feed out blank.
std::string DirectLabelText(const std::vector<LabelOp>& ops, std::size_t at, int margin);

// Where the printer job draws: column x and top y in device pixels. Sheet
// stocks are placed from the paper's top left corner, whatever its size,
// on a printable area that begins `offsetX` and `offsetY` pixels into the
// paper; continuous-feed stock starts at the printable area's origin.
struct LabelGeometry {
    int column1X = 0;
    int column2X = 0;
    int topY = 0;
};
LabelGeometry LabelPlacement(const LabelStock& stock, int logPixelsX, int logPixelsY, int offsetX,
                             int offsetY);
