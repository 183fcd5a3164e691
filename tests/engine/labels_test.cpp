#include "printing/labels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "catalog/displaylines.h"
#include "printing/report.h"
#include "support/lists.h"
#include "support/records.h"

namespace {

CatalogRecord OnCassette(const std::string& title, const std::string& cassette) {
    return MakeRecord(
        title, "1950",
        {.actor1 = "Star " + title, .director = "Maker " + title, .cassette = cassette});
}

std::string Cut(const std::string& text, std::size_t width) { return text.substr(0, width); }

// The direct text of a run of records, as the job writes it before its
// closing page end.
std::string DirectText(const LabelStock& stock, int format,
                       const std::vector<CatalogRecord>& records) {
    LabelLayout layout(Lists(), stock, format, false,
                       records.empty() ? "   0" : records.front().cassette);
    std::string text;
    for (const CatalogRecord& r : records) {
        const std::vector<LabelOp> ops = layout.Record(r);
        for (std::size_t i = 0; i < ops.size(); ++i)
            text += DirectLabelText(ops, i, DirectLabelMargin(stock));
    }
    return text;
}

std::string Blanks(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "\r\n";
    return text;
}

// Where a text op lands: columns count from 1, lines from 0 at the top of the page.
struct TextAt {
    int column, line;
    std::string text;
    bool operator==(const TextAt&) const = default;
};

}  // namespace

TEST(LabelStocks, FirstRowAndMargins) {
    EXPECT_STREQ(kLabelStocks[0].listText, "\tVHS Spine \t5-7/8\" x 3/4\" \tcontinuous feed");
    EXPECT_STREQ(kLabelStocks[2].listText, "\tVHS Face\t3-1/16\" x 1-5/6\" x 10\tlaser sheet");
    // Indexed by row of kLabelStocks, in characters; the direct layout test below spells out the
    // same 14 and 9 as spaces.
    const int margins[kLabelStockCount] = {0, 14, 9, 0, 0};
    for (int i = 0; i < kLabelStockCount; ++i)
        EXPECT_EQ(DirectLabelMargin(kLabelStocks[i]), margins[i]) << i;
    EXPECT_STREQ(kNoLabelStock.listText, "none");
}

TEST(LabelStocks, CassetteRangeComparesTheRightJustifiedTexts) {
    struct Case {
        const char* cassette;
        int expected;
    };
    // Text order equals number order only because of the leading blanks: "   9" sorts below "  10"
    // since a blank sorts before '1', and " 100" sorts above "  12" for the same reason. An empty
    // cassette is all blanks and falls below the range.
    for (const Case& c : {Case{"9", -1}, Case{"10", 0}, Case{"11", 0}, Case{"12", 0}, Case{"13", 1},
                          Case{"100", 1}, Case{"", -1}}) {
        CatalogRecord r = OnCassette("A", c.cassette);
        EXPECT_EQ(CassetteRangeTest(r, "  10", "  12"), c.expected) << c.cassette;
    }
    // A start above the end takes nothing.
    EXPECT_NE(CassetteRangeTest(OnCassette("A", "11"), "  12", "  10"), 0);
}

TEST(LabelLayouts, OneTitlePerLabelDirectOnEveryStock) {
    struct Case {
        int row;
        std::string margin;
        int perPage;
    };
    for (const Case& c : {Case{0, "", 11}, Case{1, std::string(14, ' '), 15},
                          Case{2, std::string(9, ' '), 5}, Case{3, "", 11}, Case{4, "", 11}}) {
        const LabelStock& stock = kLabelStocks[c.row];
        std::vector<CatalogRecord> records;
        std::string expected;
        for (int i = 0; i <= c.perPage; ++i) {
            // Long enough to be cut on every stock.
            records.push_back(
                OnCassette("A Title Long Enough To Be Cut Somewhere Near Here " + std::to_string(i),
                           std::to_string(i + 1)));
            for (int line = 0; line < 4; ++line) {
                std::string text;
                FormatDataLine(Lists(), records.back(), line, false, text);
                expected += c.margin + Cut(text, stock.charsPerLine) + "\r\n";
            }
            // The page's last label ends in the page end itself: the blank
            // lines of a full continuous form would feed the paper to the
            // next form, and the form feed would feed a blank one.
            if (i + 1 == c.perPage)
                expected += "\f\r";
            else
                expected += Blanks(stock.linesPerLabel - 4 + stock.gapLines);
        }
        EXPECT_EQ(DirectText(stock, IDC_LABEL_SINGLE, records), expected) << c.row;
        EXPECT_EQ(LabelLayout(Lists(), stock, IDC_LABEL_SINGLE, false, "   1").LabelsPerPage(),
                  c.perPage);
    }
}

TEST(LabelLayouts, SeveralTitlesFillALabelPerCassette) {
    // Two titles on cassette 1, five on cassette 2, one on cassette 3.
    std::vector<CatalogRecord> records;
    for (int i = 0; i < 2; ++i) records.push_back(OnCassette("One " + std::to_string(i), "1"));
    for (int i = 0; i < 5; ++i) records.push_back(OnCassette("Two " + std::to_string(i), "2"));
    records.push_back(OnCassette("Three", "3"));
    auto line = [&](int i) { return Cut(FormatShortLine(records[i], false), 55) + "\r\n"; };
    // A label here has four lines and a gap of two: two titles leave two blank lines, plus the
    // gap.
    std::string expected = line(0) + line(1) + Blanks(2 + 2);
    // Four titles fill the label, so only the gap follows, and the fifth title of cassette 2 moves
    // on to a label of its own.
    expected += line(2) + line(3) + line(4) + line(5) + Blanks(2);
    expected += line(6) + Blanks(3 + 2);
    // No blanks follow, because a label is padded only when the next record shows that it is
    // finished.
    expected += line(7);
    EXPECT_EQ(DirectText(kLabelStocks[0], IDC_LABEL_MULTIPLE, records), expected);
}

TEST(LabelLayouts, SeveralTitlesPageEndsWhenTheNextCassetteDiffers) {
    // Face labels through the printer: eleven one-title cassettes.
    LabelLayout layout(Lists(), kLabelStocks[2], IDC_LABEL_MULTIPLE, true, "   1");
    std::vector<std::vector<LabelOp>> steps;
    for (int i = 0; i < 11; ++i)
        steps.push_back(layout.Record(OnCassette("T", std::to_string(i + 1))));
    // The sixth cassette's label opens the second column.
    ASSERT_EQ(steps[5].size(), 3u);
    EXPECT_EQ(steps[5][1].kind, LabelOp::LabelDone);
    EXPECT_EQ(steps[5][1].number, 6);
    EXPECT_EQ(steps[5][2].kind, LabelOp::Text);
    EXPECT_EQ(steps[5][2].column, 2);
    EXPECT_EQ(steps[5][2].line, 0);
    // The eleventh ends the tenth label, which fills the page.
    ASSERT_EQ(steps[10].size(), 4u);
    EXPECT_EQ(steps[10][0].kind, LabelOp::Blank);
    EXPECT_EQ(steps[10][0].count, 10);
    EXPECT_EQ(steps[10][1].number, 11);
    EXPECT_EQ(steps[10][2].kind, LabelOp::NewPage);
    EXPECT_EQ(steps[10][3].column, 1);
    EXPECT_EQ(steps[10][3].line, 0);
}

TEST(LabelLayouts, FaceLabelsFillTwoColumnsThroughThePrinter) {
    LabelLayout layout(Lists(), kLabelStocks[2], IDC_LABEL_SINGLE, true, "   1");
    std::vector<TextAt> firstLines;
    int pages = 0;
    for (int i = 0; i < 11; ++i) {
        bool first = true;
        for (const LabelOp& op :
             layout.Record(OnCassette("T" + std::to_string(i), std::to_string(i + 1)))) {
            if (op.kind == LabelOp::NewPage) ++pages;
            if (op.kind != LabelOp::Text || !first) continue;
            firstLines.push_back({op.column, op.line, op.text});
            first = false;
        }
    }
    ASSERT_EQ(firstLines.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(firstLines[i].column, i < 5 ? 1 : 2) << i;
        EXPECT_EQ(firstLines[i].line, i % 5 * 11) << i;
    }
    EXPECT_EQ(firstLines[10].column, 1);
    EXPECT_EQ(firstLines[10].line, 0);
    EXPECT_EQ(pages, 1);
}

// A page shorter than the stock's holds the labels whose text fits, the
// last label's gap left out; a second column begins after the labels that
// fit down the first.
TEST(LabelLayouts, APageHoldsOnlyTheLabelsThatFitOnIt) {
    struct Case {
        int row, pageLines;
        std::vector<TextAt> firstLines;  // of labels 1 to 4 of the first page and of the next
    };
    const std::vector<Case> cases = {
        // 63 lines, Letter's printable area: ten labels of 4 + 2 lines.
        {0, 63, {{1, 0, "T0"}, {1, 6, "T1"}, {1, 54, "T9"}, {1, 0, "T10"}}},
        // 64 lines hold the eleventh label's four lines, 66 all of them.
        {0, 64, {{1, 0, "T0"}, {1, 6, "T1"}, {1, 54, "T9"}, {1, 60, "T10"}}},
        {0, 0, {{1, 0, "T0"}, {1, 6, "T1"}, {1, 54, "T9"}, {1, 60, "T10"}}},
        // Two face labels of 11 lines down each column of a 30-line page.
        {2, 30, {{1, 0, "T0"}, {1, 11, "T1"}, {2, 0, "T2"}, {2, 11, "T3"}, {1, 0, "T4"}}},
        // A page too short for one label still takes one a column.
        {0, 2, {{1, 0, "T0"}, {1, 0, "T1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", " << c.pageLines << " lines");
        LabelLayout layout(Lists(), kLabelStocks[c.row], IDC_LABEL_SINGLE, true, "   1", 1,
                           c.pageLines);
        std::vector<TextAt> firstLines;
        for (int i = 0; i < 11; ++i) {
            bool first = true;
            for (const LabelOp& op :
                 layout.Record(OnCassette("T" + std::to_string(i), std::to_string(i + 1)))) {
                if (op.kind != LabelOp::Text || !first) continue;
                first = false;
                if (op.text.rfind("T" + std::to_string(i), 0) != 0) continue;
                firstLines.push_back({op.column, op.line, "T" + std::to_string(i)});
            }
        }
        for (const TextAt& expected : c.firstLines) {
            const int i = std::stoi(expected.text.substr(1));
            ASSERT_LT(static_cast<std::size_t>(i), firstLines.size());
            EXPECT_EQ(firstLines[static_cast<std::size_t>(i)], expected);
        }
    }
}

TEST(LabelLayouts, SheetsArePlacedFromThePapersCorner) {
    // 300 dots an inch, the printable area 75 dots in from the left edge
    // and 50 from the top.
    LabelGeometry spine = LabelPlacement(kLabelStocks[1], 300, 300, 75, 50);
    // Positions are measured from the paper's corner and then reduced by the unprintable edge: 480
    // - 75 = 405 across and 158 - 50 = 108 down.
    EXPECT_EQ(spine.column1X, 405);
    EXPECT_EQ(spine.topY, 108);
    LabelGeometry face = LabelPlacement(kLabelStocks[2], 300, 300, 75, 50);
    EXPECT_EQ(face.column2X, 1330 - 75);
    EXPECT_EQ(face.topY, 300 - 50);
    LabelGeometry feed = LabelPlacement(kLabelStocks[0], 300, 300, 75, 50);
    // Continuous feed starts at the printable area itself, so the edge isn't subtracted and the
    // result doesn't go negative.
    EXPECT_EQ(feed.column1X, 0);
    EXPECT_EQ(feed.topY, 0);
    // At 1200 dots, 480/300 inch is 1920 dots.
    EXPECT_EQ(LabelPlacement(kLabelStocks[1], 1200, 1200, 300, 300).column1X, 1920 - 300);
}
