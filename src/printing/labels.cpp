/*
 * Turns catalog records into a list of label operations (text, blank lines, label done, new page)
 * that is independent of how they are printed. LabelLayout keeps its line, column and label counts
 * between calls, so Record must be given the records in print order, one cassette's titles
 * together. Plain text output is then made from the operations one at a time, while graphic output
 * takes its column positions from LabelPlacement.
 */
#include "printing/labels.h"

#include <algorithm>
#include <cstring>

#include "catalog/displaylines.h"
#include "printing/report.h"

const LabelStock kLabelStocks[kLabelStockCount] = {
    {"\tVHS Spine \t5-7/8\" x 3/4\" \tcontinuous feed", 55, 4, 2, 11, 0, 0, 0},
    {"\tVHS Spine\t5-5/8\" x 2/3\" x 15\tlaser sheet", 54, 4, 0, 15, 480, 158, 0},
    {"\tVHS Face\t3-1/16\" x 1-5/6\" x 10\tlaser sheet", 30, 11, 0, 10, 340, 300, 1330},
    {"\tBETA Spine \t5-1/2\" x 5/8\" \tcontinuous feed", 53, 4, 2, 11, 0, 0, 0},
    {"\tAddress \t3-1/2\" x 15/16\" \tcontinuous feed", 33, 4, 2, 11, 0, 0, 0},
};

namespace {
constexpr std::size_t kCassetteCompare = 4;
}

// Both ends are inside the range, and bytes after the fourth play no part: with 0010 to 0020, 0020
// gives 0 and 0021 gives 1.
int CassetteRangeTest(const CatalogRecord& r, const char* rangeStart, const char* rangeEnd) {
    if (std::memcmp(r.cassette, rangeStart, kCassetteCompare) < 0) return -1;
    if (std::memcmp(r.cassette, rangeEnd, kCassetteCompare) > 0) return 1;
    return 0;
}

LabelLayout::LabelLayout(const DescLists& lists, const LabelStock& stock, int format,
                         bool twoColumns, const char* rangeStart, int firstLabel, int pageLines)
    : lists_(lists),
      stock_(stock),
      several_(format == IDC_LABEL_MULTIPLE),
      twoColumns_(twoColumns && stock.secondLeft != 0),
      titlesPerLabel_(several_ ? stock.linesPerLabel : 1),
      perPage_(!twoColumns && stock.secondLeft != 0 ? stock.labelsPerPage / 2
                                                    : stock.labelsPerPage),
      perColumn_(twoColumns_ ? stock.labelsPerPage / 2 : perPage_) {
    if (pageLines > 0) {
        // The last label's text must end within the page; its gap may not.
        const int labelLines = stock.linesPerLabel + stock.gapLines;
        // With 4 text lines, a 2-line gap and a 64-line page, 60 / 6 + 1 = 11 labels fit; counting
        // the last gap would give 10.
        const int fit =
            labelLines > 0 ? std::max(1, (pageLines - stock.linesPerLabel) / labelLines + 1) : 1;
        perColumn_ = std::min(perColumn_, fit);
        perPage_ = twoColumns_ ? 2 * perColumn_ : perColumn_;
    }
    std::memcpy(previous_, rangeStart, sizeof previous_);
    // Needs the final `perPage_`: a first label beyond the page is ignored and the sheet starts at
    // its top.
    if (IsSheetStock(stock) && firstLabel > 1 && firstLabel <= perPage_) used_ = firstLabel - 1;
}

bool IsSheetStock(const LabelStock& stock) { return stock.left != 0 || stock.top != 0; }

// Leaves the used labels of the first sheet empty, down the first column
// and on into the second.
void LabelLayout::SkipUsedLabels(std::vector<LabelOp>& ops) {
    const int labelLines = stock_.linesPerLabel + stock_.gapLines;
    const int half = perColumn_;
    onPage_ = used_;
    // With 5 labels a column and 7 used, printing starts in column 2 below 2 labels. The used ones
    // count in `onPage_`, so the page still ends on time.
    if (twoColumns_ && used_ >= half) {
        column_ = 2;
        line_ = 0;
        Skip((used_ - half) * labelLines, ops);
    } else {
        Skip(used_ * labelLines, ops);
    }
    used_ = 0;
}

void LabelLayout::Line(std::string text, std::vector<LabelOp>& ops) {
    if (text.size() > stock_.charsPerLine) text.resize(stock_.charsPerLine);
    ops.push_back({LabelOp::Text, column_, line_++, std::move(text), 0, 0});
}

void LabelLayout::Skip(int lines, std::vector<LabelOp>& ops) {
    // Lets callers pass a difference that may be negative, as for labels under 4 lines.
    if (lines <= 0) return;
    ops.push_back({LabelOp::Blank, column_, line_, {}, lines, 0});
    line_ += lines;
}

// Counts a finished label and moves to the second column at half the page.
void LabelLayout::LabelComplete(std::vector<LabelOp>& ops) {
    ++onPage_;
    ops.push_back({LabelOp::LabelDone, column_, line_, {}, 0, ++label_});
    if (twoColumns_ && column_ == 1 && onPage_ == perColumn_) {
        column_ = 2;
        line_ = 0;
    }
}

void LabelLayout::PageCheck(std::vector<LabelOp>& ops) {
    if (onPage_ == 0 || onPage_ < perPage_) return;
    onPage_ = 0;
    onLabel_ = 0;
    line_ = 0;
    column_ = 1;
    ops.push_back({LabelOp::NewPage, 1, 0, {}, 0, 0});
}

std::vector<LabelOp> LabelLayout::Record(const CatalogRecord& r) {
    std::vector<LabelOp> ops;
    if (used_ > 0) SkipUsedLabels(ops);
    if (several_) {
        if (onLabel_ == 0) std::memcpy(previous_, r.cassette, sizeof previous_);
        // A new cassette closes a partly filled label: with 1 of 4 titles set and a gap of 2, 5
        // lines are skipped. PageCheck must follow, before the new title is placed, as this label
        // may have filled the page.
        if (std::memcmp(r.cassette, previous_, sizeof previous_) != 0 && onLabel_ > 0) {
            Skip(titlesPerLabel_ - onLabel_ + stock_.gapLines, ops);
            onLabel_ = 0;
            LabelComplete(ops);
            std::memcpy(previous_, r.cassette, sizeof previous_);
        }
        PageCheck(ops);
        Line(FormatShortLine(r, false), ops);
    } else {
        const int lines = stock_.linesPerLabel < 4 ? stock_.linesPerLabel : 4;
        for (int i = 0; i < lines; ++i) {
            std::string text;
            FormatDataLine(lists_, r, i, false, text);
            Line(std::move(text), ops);
        }
        Skip(stock_.linesPerLabel - 4, ops);
    }
    if (++onLabel_ >= titlesPerLabel_) {
        Skip(stock_.gapLines, ops);
        onLabel_ = 0;
        LabelComplete(ops);
    }
    PageCheck(ops);
    return ops;
}

int DirectLabelMargin(const LabelStock& stock) {
    // Counts a character for each 30 units, less two: 480 gives 14.
    int margin = stock.left / 30;
    return margin != 0 ? margin - 2 : 0;
}

std::string DirectLabelText(const std::vector<LabelOp>& ops, std::size_t at, int margin) {
    const LabelOp& op = ops[at];
    if (op.kind == LabelOp::Blank) {
        // Blank lines running up to a page end are dropped, since the page end itself moves the
        // paper on. A LabelDone between them doesn't matter.
        for (std::size_t next = at + 1; next < ops.size() && ops[next].kind != LabelOp::Text;
             ++next)
            if (ops[next].kind == LabelOp::NewPage) return {};
    }
    switch (op.kind) {
    case LabelOp::Text:
        return PortText(std::string(static_cast<std::size_t>(margin), ' ') + op.text + "\n");
    case LabelOp::Blank: return PortText(std::string(static_cast<std::size_t>(op.count), '\n'));
    case LabelOp::NewPage: return kDirectPageEnd;
    case LabelOp::LabelDone: return {};
    }
    return {};
}

LabelGeometry LabelPlacement(const LabelStock& stock, int logPixelsX, int logPixelsY, int offsetX,
                             int offsetY) {
    LabelGeometry g;
    if (stock.left == 0 && stock.top == 0) return g;
    // Stock positions are in 1/300 inch: 480 at 600 pixels an inch is 960, less the offset.
    // Multiplying first keeps the fraction from being lost early.
    g.column1X = stock.left * logPixelsX / 300 - offsetX;
    g.column2X = stock.secondLeft * logPixelsX / 300 - offsetX;
    g.topY = stock.top * logPixelsY / 300 - offsetY;
    return g;
}
