/*
 * Works the statistics box of the running program through scripted keys and clicks, then checks
 * what it shows, prints, previews and saves. A fixture writes a three-record catalog, starts the
 * program on it and opens the box from the menu. A script registered beforehand runs while the box
 * is open and copies texts into variables of the test, which are compared once the box has closed.
 * Printed and saved files go to the fixture's folder and are read back by outside tools or as
 * plain bytes. The printer choice, the port variable and the application palette outlive a test,
 * so they are put back after use.
 */
#include "printing/statistics.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "catalog/catalogfiles.h"
#include "files/filedlgs_dlg.h"
#include "pdftext.h"
#include "platform/dialog.h"
#include "platform/window_p.h"
#include "printing/printerchoice.h"
#include "printing/report.h"
#include "resources/commandids.h"
#include "resources/ids_files.h"
#include "resources/ids_statistics.h"
#include "resources/strings.h"
#include "storage/filesystem.h"
#include "uitest.h"

namespace {

using Lines = std::vector<std::string>;

// Builds on MakeRecord, which takes the title and year, and fills in the fields the statistics
// count. The cassette and length go in through StoreRight, so they are passed as plain digits such
// as "80".
CatalogRecord Film(const char* title, const char* year, const char* cassette, const char* length,
                   char subject) {
    CatalogRecord r = MakeRecord(title, year);
    StoreRight(r.cassette, cassette);
    StoreRight(r.length, length);
    r.subject = subject;
    return r;
}

// Copies the list's rows out as strings, so they can still be compared after the box has closed.
// An empty list gives an empty result.
Lines ListLines(HWND dialog, int id) {
    Lines lines;
    for (int i = 0; i < ListGetCount(dialog, id); ++i) lines.push_back(ListGetText(dialog, id, i));
    return lines;
}

// The default subjects A and B, as the string table holds them.
std::string Subject(char code) { return Trimmed(StringText(256 + (code - 'A'))); }

class StatisticsUiTest : public UiTest {
protected:
    // The catalog must be on disk before Start, which opens the program on it. The three lengths,
    // 117 + 80 + 80 = 277 minutes, are the 4:37 expected in the summaries, and two of three films
    // give the 66.7%.
    void SetUp() override {
        UiTest::SetUp();
        TestSession().ThePrinterChoice = PrinterChoice{};
        // Two titles on cassette 1, one on cassette 2, "Rope" twice.
        WriteFile("lumidata.dat", RecordBytes(Film("Alien", "1979", "1", "117", 'A')) +
                                      RecordBytes(Film("Rope", "1948", "1", "80", 'B')) +
                                      RecordBytes(Film("Rope", "1948", "2", "80", 'B')));
        ASSERT_NE(Start(), nullptr);
        // Directs the first port to a file in the test's folder, which the port test reads back.
        // It is created empty, so whatever it holds later was sent by the program.
        setenv("LUMITAPE_LPT1", (folder_ / "lpt1").c_str(), 1);
        WriteFile("lpt1", "");
    }
    // The environment variable and the session's printer choice belong to the whole process, so a
    // port or PDF choice left here would carry over into the next test.
    void TearDown() override {
        unsetenv("LUMITAPE_LPT1");
        TestSession().ThePrinterChoice = PrinterChoice{};
        UiTest::TearDown();
    }
    // View > Statistics from the keyboard, with `script` run in the box.
    void OpenByKeys(TestDriver::Script script) {
        // The script has to be registered before the keys are sent, because the box opens and is
        // worked while they are handled. When this method returns, the variables the script
        // captured by reference are filled.
        TestDriver::OnDialog(kStatisticsTemplate, std::move(script));
        TestDriver::PressKey(window_, Qt::Key_V, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr) << "the menu did not open";
        QTest::keyClick(popup, Qt::Key_T);
        TestDriver::DrainPostedMessages();
        // Without this check a box that never opened would leave the script unrun, and any
        // expectations inside it would be skipped without a word.
        const auto& opened = TestDriver::OpenedDialogs();
        ASSERT_NE(std::find(opened.begin(), opened.end(), kStatisticsTemplate), opened.end());
    }
    static std::string Run(const std::string& program, const QStringList& arguments) {
        // Waits without a time limit. A program that cannot start, or that ends with a nonzero
        // exit code, gives a "failed: " text in place of its output, so the caller's comparison
        // fails and names the program.
        QProcess p;
        p.start(QString::fromStdString(program), arguments);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) return "failed: " + program;
        return p.readAllStandardOutput().toStdString();
    }
};

}  // namespace

// The box is worked by keys alone: the arrows go from chart to chart, and
// each chart's numbers stand in a list a screen reader reads.
TEST_F(StatisticsUiTest, KeysGoFromChartToChartAndTheNumbersFollow) {
    Lines groups, decade, subject;
    std::string summary, chartName, chartText;
    OpenByKeys([&](HWND box) {
        // The first readings are taken with Decade chosen, as the box opens. One Down key moves to
        // Subject and refills the numbers list, so the order of reading and key presses matters.
        // Escape comes last since the controls are gone after it.
        groups = ListLines(box, IDC_STAT_GROUPS);
        decade = ListLines(box, IDC_STAT_NUMBERS);
        summary = GetDlgItemText(box, IDC_STAT_SUMMARY);
        chartName = GetDlgItem(box, IDC_STAT_CHART)->widget->accessibleName().toStdString();
        chartText = GetDlgItem(box, IDC_STAT_CHART)->widget->accessibleDescription().toStdString();
        TestDriver::PressKey(box, Qt::Key_Down);
        subject = ListLines(box, IDC_STAT_NUMBERS);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(groups, (Lines{"Decade", "Subject", "Rating", "MPAA code", "Format", "Color", "Sound",
                             "Titles per cassette", "Running time per cassette"}));
    EXPECT_EQ(decade, (Lines{"1940s\t2  (66.7%)", "1970s\t1  (33.3%)"}));
    EXPECT_EQ(subject, (Lines{Subject('A') + "\t1  (33.3%)", Subject('B') + "\t2  (66.7%)"}));
    EXPECT_EQ(summary, "3 titles on 2 cassettes\nTotal running time: 4:37\n");
    // The chart, a picture, is named with its numbers for a screen reader.
    EXPECT_EQ(chartName, "Decade chart");
    // The description is the numbers list in one line: the tab of each row becomes ": " and the
    // rows are joined by "; ", so "1940s\t2  (66.7%)" reads "1940s: 2  (66.7%)".
    EXPECT_EQ(chartText, "1940s: 2  (66.7%); 1970s: 1  (33.3%)");
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// A chart with more rows than its box holds follows the line chosen in
// the numbers, by keys.
TEST_F(StatisticsUiTest, ALongChartFollowsTheChosenNumber) {
    std::string catalog;
    // Gives each of the 30 films a subject code of its own, 'A' to 'Z' and then '1' to '4', so the
    // Subject chart gets 30 rows of one title each.
    for (int i = 0; i < 30; ++i)
        catalog +=
            RecordBytes(Film("Film", "1990", "1", "90", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"[i]));
    WriteFile("lumidata.dat", catalog);
    const std::string top = (folder_ / "top.png").string(), end = (folder_ / "end.png").string();
    int lines = 0;
    OpenByKeys([&](HWND box) {
        TestDriver::PressKey(box, Qt::Key_Down);  // Subject
        lines = ListGetCount(box, IDC_STAT_NUMBERS);
        TestDriver::SaveScreenshot(GetDlgItem(box, IDC_STAT_CHART), top);
        TestDriver::PressKey(box, Qt::Key_Tab);  // to the first radio button
        TestDriver::PressKey(box, Qt::Key_Tab);  // to the numbers
        TestDriver::PressKey(box, Qt::Key_End);
        // The list counts from 0, so the last of the 30 rows is 29.
        EXPECT_EQ(ListGetCurSel(box, IDC_STAT_NUMBERS), 29);
        TestDriver::SaveScreenshot(GetDlgItem(box, IDC_STAT_CHART), end);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(lines, 30);
    // Both pictures must exist before they are compared, otherwise a difference would say nothing
    // about scrolling. The two shots show the same chart with the same data, so differing bytes
    // mean that its visible part moved.
    ASSERT_TRUE(Exists("top.png") && Exists("end.png"));
    EXPECT_NE(ReadFile("top.png"), ReadFile("end.png"));
}

// The chart is drawn again when the desktop's colors change while the box
// is open.
TEST_F(StatisticsUiTest, ChartFollowsTheDesktopsColorsAsTheyChange) {
    const QPalette before = QApplication::palette();
    const QColor green(0x00, 0xc0, 0x40);
    // Starting at -1 makes both expectations fail if the script never runs, since a real count is
    // 0 or more.
    long greenBefore = -1, greenAfter = -1;
    // Saves the chart as a picture and counts the pixels that match the green exactly; blended
    // edge pixels are not counted. The second call overwrites the first picture, which has been
    // counted by then.
    auto greenPixels = [&](HWND box) {
        const std::string shot = (folder_ / "chart.png").string();
        TestDriver::SaveScreenshot(GetDlgItem(box, IDC_STAT_CHART), shot);
        const QImage image(QString::fromStdString(shot));
        long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == green;
        return n;
    };
    OpenByKeys([&](HWND box) {
        greenBefore = greenPixels(box);
        QPalette changed = before;
        changed.setColor(QPalette::Highlight, green);
        QApplication::setPalette(changed);
        // The palette change reaches the widgets as events, and the box may post messages in
        // answer, so both queues are emptied before the second picture is taken.
        QApplication::processEvents();
        TestDriver::DrainPostedMessages();
        greenAfter = greenPixels(box);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    // The palette belongs to the application, so it is restored before the expectations.
    QApplication::setPalette(before);
    // No green before the change shows that the later pixels come from the new highlight color and
    // not from the colors the test began with.
    EXPECT_EQ(greenBefore, 0);
    EXPECT_GT(greenAfter, 500);
}

// Shown a view (here the duplicates), the box counts it, and the whole
// catalog at a click.
TEST_F(StatisticsUiTest, CountsTheDisplayedViewOrTheWholeCatalog) {
    SendMessage(window_, WM_COMMAND, IDM_FINDDUPLICATES, 0);
    TestDriver::DrainPostedMessages();
    // Makes sure a view other than the catalog is on display; otherwise the box would have just
    // one file to count and the test would prove nothing.
    ASSERT_NE(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    std::string view, whole;
    bool viewChecked = false;
    OpenByKeys([&](HWND box) {
        viewChecked = IsDlgButtonChecked(box, IDC_STAT_VIEW) == BST_CHECKED;
        view = GetDlgItemText(box, IDC_STAT_SUMMARY);
        TestDriver::Click(box, IDC_STAT_CATALOG);
        whole = GetDlgItemText(box, IDC_STAT_SUMMARY);
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_TRUE(viewChecked);
    // The view holds the two "Rope" records, 80 + 80 = 160 minutes or 2:40. They are on cassettes
    // 1 and 2, so the number of cassettes is the same as for the whole catalog.
    EXPECT_EQ(view, "2 titles on 2 cassettes\nTotal running time: 2:40\n");
    EXPECT_EQ(whole, "3 titles on 2 cassettes\nTotal running time: 4:37\n");
}

// Printed through the PDF file printer, every chart's title, labels and
// numbers are text that pdftotext reads back.
TEST_F(StatisticsUiTest, PrintedPageHoldsEveryChartsNumbersAsText) {
    ChoosePdfPrinter(window_, 1);
    const std::string pdf = (folder_ / "stats.pdf").string();
    // The answer to the file question must be waiting before Print is clicked. It differs from the
    // name the program proposes, so the proposal and the file written are checked separately.
    TestDriver::AnswerPrintFiles({pdf});
    OpenByKeys([](HWND box) {
        TestDriver::Click(box, IDC_STAT_PRINT);
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_EQ(TestDriver::ProposedPrintFiles(),
              (Lines{(folder_ / "Lumitape Statistics.pdf").string()}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdftext::Info(pdf, "Pages:"), "1");
    const Lines lines = pdftext::LayoutLines(pdf);
    // Matches a whole line, not a part of one. The lines read back have single spaces where the
    // box shows a tab or two spaces, hence "1940s 2 (66.7%)".
    auto has = [&](const std::string& want) {
        return std::find(lines.begin(), lines.end(), want) != lines.end();
    };
    // The cassette rows follow from the fixture: cassette 1 holds two titles of 117 + 80 = 197
    // minutes, 3:17, and cassette 2 one title of 1:20. Each is one of two cassettes, so each row
    // shows 50.0%.
    for (const std::string& want :
         Lines{std::string("3 titles on 2 cassettes"), std::string("Total running time: 4:37"),
               std::string("Decade"), std::string("1940s 2 (66.7%)"),
               std::string("1970s 1 (33.3%)"), "Subject", Subject('B') + " 2 (66.7%)",
               std::string("Titles per cassette"), std::string("1 title 1 (50.0%)"),
               std::string("2 titles 1 (50.0%)"), std::string("Running time per cassette"),
               std::string("Up to 2:00 1 (50.0%)"), std::string("2:01 to 4:00 1 (50.0%)")})
        EXPECT_TRUE(has(want)) << "missing \"" << want << "\" in the page read back";
}

// The printed page, bars and text, holds its ink where the preview shows
// it, as poppler draws the PDF file printer's file.
TEST_F(StatisticsUiTest, PrintedPageLooksAsThePreviewShowsIt) {
    // The preview and the PDF page are drawn at the same resolution, so their pixels can be
    // compared. Being constexpr, it can be used in the lambda without a capture.
    constexpr double kDpi = 50;
    ChoosePdfPrinter(window_, 1);
    OpenByKeys([](HWND box) {
        // Must come before the click on Preview, as it applies to the next preview opened.
        TestDriver::RenderNextPreview(kDpi);
        TestDriver::Click(box, IDC_STAT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    const std::vector<QImage> shown = TestDriver::PreviewImages();
    ASSERT_EQ(shown.size(), 1u);
    const std::string pdf = (folder_ / "stats.pdf").string();
    TestDriver::AnswerPrintFiles({pdf});
    OpenByKeys([](HWND box) {
        TestDriver::Click(box, IDC_STAT_PRINT);
        TestDriver::Click(box, IDCANCEL);
    });
    const QImage drawn = pdftext::Render(pdf, 1, kDpi);
    ASSERT_FALSE(drawn.isNull());
    // Allows some difference because two separate renderers draw the page, and their letter edges
    // do not agree pixel for pixel.
    EXPECT_LT(pdftext::InkDifference(drawn, shown[0], 10), 0.15);
}

// The preview shows the pages as Print would print them, and prints
// nothing.
TEST_F(StatisticsUiTest, PreviewShowsThePagesAndPrintsNothing) {
    ChoosePdfPrinter(window_, 1);
    OpenByKeys([](HWND box) {
        TestDriver::Click(box, IDC_STAT_PREVIEW);
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_EQ(TestDriver::PreviewPages(), (std::vector<int>{1}));
    EXPECT_EQ(TestDriver::PreviewTitles(), (Lines{"Lumitape Statistics"}));
    // No file name was asked for, which tells a preview from printing. The drawing is still
    // recorded as one job of one page, and its texts are examined below.
    EXPECT_TRUE(TestDriver::ProposedPrintFiles().empty());
    ASSERT_EQ(TestDriver::PrintJobs().size(), 1u);
    ASSERT_EQ(TestDriver::PrintJobs()[0].pages.size(), 1u);
    Lines drawn;
    for (const auto& t : TestDriver::PrintJobs()[0].pages[0]) drawn.push_back(t.text);
    for (const char* want : {"Decade", "1940s", "2  (66.7%)", "Running time per cassette"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), want), drawn.end()) << want;
}

// Straight to a port the statistics go as text, the last page ended.
TEST_F(StatisticsUiTest, PrintedToAPortAsText) {
    // Set in the session after the start, so the next Print goes to the port, here the file named
    // by LUMITAPE_LPT1, and not to a printer.
    TestSession().ThePrinterChoice.DirectPort = 1;
    OpenByKeys([](HWND box) {
        TestDriver::Click(box, IDC_STAT_PRINT);
        TestDriver::Click(box, IDCANCEL);
    });
    const std::string sent = ReadFile("lpt1");
    // The two summary lines with their line ends are 25 + 26 = 51 characters, so this compares the
    // very start of what was sent.
    EXPECT_EQ(sent.substr(0, 51), "3 titles on 2 cassettes\r\nTotal running time: 4:37\r\n");
    EXPECT_NE(sent.find("\r\nDecade\r\n1940s                           2  66.7%  "
                        "##############################\r\n"),
              std::string::npos);
    EXPECT_EQ(sent.substr(sent.size() - 2), kDirectPageEnd);
}

// Saved as PNG, the picture is read by a reader of its own: its bars are
// in the desktop's highlight color on the desktop's window color.
TEST_F(StatisticsUiTest, SavedPictureIsAPngInTheDesktopsColors) {
    // The dark palette is in place before the box opens, and the three colors are far apart, so
    // each can be found again in the saved picture.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Highlight, QColor(0x00, 0xc0, 0x40));
    QApplication::setPalette(dark);
    // The file box opens from inside the statistics box, so its script is registered before the
    // outer one runs. The name is typed without an ending, and the file expected below is
    // shelf.png.
    TestDriver::OnDialog(kSavePngTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "shelf");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    OpenByKeys([](HWND box) {
        TestDriver::Click(box, IDC_STAT_SAVE);
        TestDriver::Click(box, IDCANCEL);
    });
    QApplication::setPalette(before);
    ASSERT_TRUE(Exists("shelf.png"));
    // Whole and well formed to a strict PNG reader and to ImageMagick.
    const QString png = QString::fromStdString((folder_ / "shelf.png").string());
    // With -q, pngcheck prints nothing for a good file, so an empty text means success; a failed
    // run would give a "failed: " text instead.
    EXPECT_EQ(Run("pngcheck", {"-q", png}), "");
    EXPECT_EQ(Run("identify", {"-format", "%m %w", png}), "PNG 720");
    std::istringstream read(
        Run("python3", {LUMITAPE_SOURCE_DIR "/tests/scripts/png_colors.py",
                        QString::fromStdString((folder_ / "shelf.png").string())}));
    int width = 0, height = 0;
    // The output is read as width and height, followed by pairs of color and pixel count. Had the
    // script failed, its "failed: " text would not parse as a number and the width would be 0.
    read >> width >> height;
    EXPECT_EQ(width, 720);
    EXPECT_GT(height, 300);
    std::map<std::string, long> colors;
    std::string color;
    long n = 0;
    std::string first;
    while (read >> color >> n) {
        if (first.empty()) first = color;
        colors[color] = n;
    }
    EXPECT_EQ(first, "202030") << "the background is the window color";
    // A color missing from the picture is added by the map with a count of 0, so the expectation
    // fails as it should.
    EXPECT_GT(colors["00c040"], 2000) << "the bars are in the highlight color";
    EXPECT_GT(colors["f0f0f0"], 100) << "the text is in the window text color";
    EXPECT_NE(MessageTexts().back().find("shelf.png"), std::string::npos);
}
