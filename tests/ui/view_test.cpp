/*
 * Drives the record view through window messages, simulated keys and mouse clicks, then checks the
 * state it leaves, the texts it draws and the pixels on the screen. The tests run against a
 * catalog file written to disk before the program starts; the fixture's helpers set the format and
 * the window height in text lines, so expected rows and scroll positions follow from simple
 * arithmetic. Two kinds of evidence are used: the list of texts collected by a test paint, and
 * images that compare partial repaints or text output with a complete reference drawing. Two tests
 * also count the bytes read from the catalog, to hold the view to one window of records per move.
 */
#include "app/view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStaticText>
#include <QTest>
#include <algorithm>
#include <optional>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "paintlog.h"
#include "platform/cp1252.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/menu.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_view.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "uitest.h"

namespace {

// Record i gets the year 1900 + i, so a test can predict a whole title line from the record number
// alone: record 100 reads "Film 100 [2000]".
class ViewTest : public UiTest {
protected:
    // A catalog of `count` records titled "Film 0", "Film 1" ...
    void StartWith(int count, int visibleLines, int format = IDM_LONGFORMAT) {
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += RecordBytes(MakeRecord("Film " + std::to_string(i), std::to_string(1900 + i)));
        WriteFile("lumidata.dat", bytes);
        ASSERT_NE(Start(), nullptr);
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(format), 0);
        // The height is a whole number of text lines, so no row is cut off and a click at y falls
        // on row y / lineHeight. lineHeight can be read here because Start has already run; the
        // assertion below confirms that the view counts the same number of lines.
        TestDriver::SetClientSize(window_, 700, visibleLines * TestSession().TheView.lineHeight);
        ASSERT_EQ(TestSession().TheView.visibleLines, visibleLines);
    }

    // Titles drawn at the left margin of each long-format title line or in
    // the title column of the short format.
    std::vector<std::string> TitlesDrawn() {
        // Paints the window as a side effect, so a caller that counts bytes read includes this
        // paint in its count.
        std::vector<std::string> titles;
        for (const auto& t : TestDriver::Paint(window_)) {
            if (TestSession().TheView.format == IDM_LONGFORMAT) {
                // A title line is eight blanks, the title, then " [" and the year. In "
                // Film 0 [1900]  " the bracket is found at 14, so substr(8, 6) gives "Film 0".
                // Lines such as the "Starring" one fail the prefix test.
                auto bracket = t.text.find(" [");
                if (t.text.rfind("        Film ", 0) == 0 && bracket != std::string::npos)
                    titles.push_back(t.text.substr(8, bracket - 8));
            } else if (t.align == TA_LEFT && t.text.rfind("Film ", 0) == 0) {
                // The year column is left-aligned too, but its text starts with "[", so the "Film
                // " prefix keeps it out. The title is padded with blanks to its column width,
                // hence the trimming.
                titles.push_back(Trimmed(t.text));
            }
        }
        return titles;
    }

    void Scroll(UINT code, int thumb = 0) {
        // The scroll code goes in the low word and the thumb position in the high word, as
        // WM_VSCROLL expects, so a position must fit in 16 bits. The thumb matters for
        // SB_THUMBPOSITION; the other codes used here leave it at 0.
        SendMessage(window_, WM_VSCROLL, MAKEWPARAM(code, static_cast<UINT>(thumb)), 0);
    }
};

// Lets the window reach the screen and paint what it has pending.
void Settle(HWND window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget.data()));
    QApplication::processEvents();
    TestDriver::DrainPostedMessages();
    // Events are processed a second time because the messages just drained can themselves ask for
    // a repaint.
    QApplication::processEvents();
}

}  // namespace

TEST_F(ViewTest, StartUpPaintsTheViewOnceItIsOnTheScreen) {
    WriteFile("lumidata.dat", FilmCatalog(300));
    // The log has to exist before Start, or a paint made during start-up would go uncounted. The
    // expected single rectangle means that start-up must not paint the view a second time.
    PaintLog log;
    ASSERT_NE(Start(), nullptr);
    Settle(window_);
    EXPECT_EQ(log.rects.size(), 1u);
}

// A move by one record scrolls the pixels and paints only the rows it
// uncovers: one in the short format, a record's eight in the long one.
TEST_F(ViewTest, OneRecordScrollPaintsOnlyTheRowsItUncovers) {
    for (int format : {IDM_SHORTFORMAT, IDM_LONGFORMAT}) {
        SCOPED_TRACE(format);
        StartWith(400, 16, format);
        Settle(window_);
        // The first move settles what the window manager still had pending.
        TestDriver::PressKey(window_, Qt::Key_Down);
        TestDriver::DrainPostedMessages();
        QApplication::processEvents();
        // The log starts after the first move has settled, so it holds just the paints of the
        // second Down key, which takes the position from 1 to 2.
        PaintLog log;
        TestDriver::PressKey(window_, Qt::Key_Down);
        TestDriver::DrainPostedMessages();
        QApplication::processEvents();
        EXPECT_EQ(TestSession().TheView.vertPos, 2);
        int rows = format == IDM_LONGFORMAT ? 8 : 1;
        QRect painted;
        // Rectangles are united before the comparison, so the test does not depend on how many
        // pieces the paint arrives in. With 16 lines the result must be row 15 in the short format
        // and rows 8 to 15 in the long one.
        for (const QRect& r : log.rects) painted |= r;
        EXPECT_EQ(painted, QRect(0, (16 - rows) * TestSession().TheView.lineHeight, 700,
                                 rows * TestSession().TheView.lineHeight));
        // What is on the screen is what a whole paint draws.
        QWidget* main = window_->widget.data();
        auto onScreen = [main] { return main->screen()->grabWindow(main->winId()).toImage(); };
        QImage scrolled = onScreen();
        // The screen is captured before this full invalidation and again after it. Pixels that
        // were scrolled to the wrong place, or left stale, would differ from the fresh paint.
        InvalidateRect(window_, nullptr, true);
        UpdateWindow(window_);
        EXPECT_EQ(onScreen(), scrolled);
        // Ends the program so that the next format starts from a new catalog file, a new window
        // and position 0.
        Stop();
    }
}

// The scroll bar repaints only what a move changes (often nothing: in a
// long file the thumb stays on its pixels); what is on the screen must
// still be what the whole window draws, at every move and at either end.
TEST_F(ViewTest, TheScrollBarOnTheScreenIsTheOneAWholePaintDraws) {
    for (int format : {IDM_SHORTFORMAT, IDM_LONGFORMAT}) {
        SCOPED_TRACE(format);
        StartWith(5000, 16, format);
        Settle(window_);
        QWidget* main = window_->widget.data();
        auto shownAsDrawn = [&] {
            TestDriver::DrainPostedMessages();
            QApplication::processEvents();
            QImage onScreen = main->screen()->grabWindow(main->winId()).toImage();
            // grab() renders the widget afresh, while grabWindow() reads what is already on the
            // screen; a difference between them means that a partial repaint missed something.
            // Both are converted to one pixel format first, because QImage equality should depend
            // on the colors and not on how each capture stores them.
            QImage whole = main->grab().toImage();
            return onScreen.convertToFormat(QImage::Format_RGB32) ==
                   whole.convertToFormat(QImage::Format_RGB32);
        };
        auto press = [&](Qt::Key key, int times) {
            for (int i = 0; i < times; ++i) {
                TestDriver::PressKey(window_, key);
                // Checked after each single key press, because a stale strip left by one move
                // could be painted over by the next.
                ASSERT_TRUE(shownAsDrawn())
                    << "after key " << key << " at " << TestSession().TheView.vertPos;
            }
        };
        press(Qt::Key_Down, 20);
        press(Qt::Key_PageDown, 20);
        press(Qt::Key_End, 1);
        press(Qt::Key_Up, 3);
        press(Qt::Key_Home, 1);
        press(Qt::Key_PageDown, 2);
        // A jump leaves the thumb's old place far from its new one.
        for (int to : {2500, 1000, 4000}) {
            Scroll(SB_THUMBPOSITION, to);
            UpdateWindow(window_);
            EXPECT_TRUE(shownAsDrawn()) << "after the thumb went to " << to;
        }
        Stop();
    }
}

TEST_F(ViewTest, EmptyCatalogPaintsNothing) {
    StartWith(0, 40);
    for (int format : {IDM_LONGFORMAT, IDM_SHORTFORMAT}) {
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(format), 0);
        EXPECT_TRUE(TestDriver::Paint(window_).empty());
        EXPECT_EQ(TestSession().TheView.vertMax, 0);
        EXPECT_EQ(TestSession().TheView.vertPos, 0);
        // With no records there is nothing under the pointer, so the click must leave
        // recordSelected at 0 and, as checked after the loop, raise no message box.
        SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(TestSession().TheView.recordSelected, 0);
    }
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewTest, LongFormatRangeAndLastPage) {
    StartWith(10, 40);
    TestDriver::Paint(window_);
    // Forty lines hold 40 / 8 = 5 long records, so the last position that still fills the page is
    // 10 - 5 = 5, with records 5 to 9 on it.
    EXPECT_EQ(TestSession().TheView.vertMax, 5);
    Scroll(SB_BOTTOM);
    EXPECT_EQ(TestSession().TheView.vertPos, 5);
    EXPECT_EQ(TitlesDrawn(),
              (std::vector<std::string>{"Film 5", "Film 6", "Film 7", "Film 8", "Film 9"}));
}

TEST_F(ViewTest, LongFormatDrawsEightLinesPerRecord) {
    StartWith(3, 16);
    auto drawn = TestDriver::Paint(window_);
    // Sixteen lines show two of the three records, one text per line. The eighth line of a record
    // is 40 blanks rather than nothing, so the text with index i always sits on row i, and record
    // 1 begins at index 8.
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_EQ(drawn[0].text, "        Film 0 [1900]  ");
    EXPECT_EQ(drawn[2].text, "        Starring: , , ");
    EXPECT_EQ(drawn[7].text, std::string(40, ' '));
    EXPECT_EQ(drawn[8].text, "        Film 1 [1901]  ");
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].y, static_cast<int>(i) * TestSession().TheView.lineHeight);
        EXPECT_EQ(drawn[i].x, TestSession().TheView.averageCharWidth);
    }
}

TEST_F(ViewTest, ShortFormatLeavesRowZeroEmptyAtTheStart) {
    StartWith(10, 20, IDM_SHORTFORMAT);
    auto drawn = TestDriver::Paint(window_);
    // Ten records and the empty row 0 fit on 20 lines, so there is nothing to scroll. Record r is
    // drawn on row r + 1, which puts the last text, the year of record 9, on row 10.
    EXPECT_EQ(TestSession().TheView.vertMax, 0);
    // Four columns per record: cassette and index right-aligned, title and
    // year left-aligned.
    ASSERT_EQ(drawn.size(), 40u);
    int cap = TestSession().TheView.capitalWidth, x = TestSession().TheView.averageCharWidth;
    EXPECT_EQ(drawn[0].align, static_cast<UINT>(TA_RIGHT));
    // For right-aligned columns x is the right edge, so the cassette ends at 4 capital widths and
    // the index at 10. For the left-aligned title and year, x is where the text begins. The title
    // is padded to 40 characters: 6 for "Film 0" and 34 blanks.
    EXPECT_EQ(drawn[0].x, x + 4 * cap);
    EXPECT_EQ(drawn[0].text, "    ");
    EXPECT_EQ(drawn[1].x, x + 10 * cap);
    EXPECT_EQ(drawn[2].align, static_cast<UINT>(TA_LEFT));
    EXPECT_EQ(drawn[2].x, x + 13 * cap);
    EXPECT_EQ(drawn[2].text, "Film 0" + std::string(34, ' '));
    EXPECT_EQ(drawn[3].x, x + 54 * cap);
    EXPECT_EQ(drawn[3].text, "[1900]");
    EXPECT_EQ(drawn[0].y, TestSession().TheView.lineHeight);
    EXPECT_EQ(drawn[39].y, 10 * TestSession().TheView.lineHeight);
}

TEST_F(ViewTest, SpaceAndEnterTakeTheRecordOnTheTopRow) {
    // 200 records: the end of the file lies beyond the first window.
    struct Case {
        int format;
        UINT code;
        int thumb;
        int record;
    } cases[] = {
        // In the short format row 0 at the top of the file is empty: the
        // first record shown is taken.
        {IDM_SHORTFORMAT, SB_TOP, 0, 0},          {IDM_SHORTFORMAT, SB_THUMBPOSITION, 5, 4},
        {IDM_SHORTFORMAT, SB_BOTTOM, 0, 185},     {IDM_LONGFORMAT, SB_TOP, 0, 0},
        {IDM_LONGFORMAT, SB_THUMBPOSITION, 5, 5}, {IDM_LONGFORMAT, SB_BOTTOM, 0, 198},
    };
    StartWith(200, 16);
    for (const Case& c : cases) {
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(c.format), 0);
        // Going back to the top and painting there gives each case the same starting point, so a
        // jump to the bottom really has to leave the first window of records.
        Scroll(SB_TOP);
        TestDriver::Paint(window_);
        Scroll(c.code, c.thumb);
        TestDriver::Paint(window_);
        std::string film = "Film " + std::to_string(c.record);
        std::string title = film + " [" + std::to_string(1900 + c.record) + "]";
        TestDriver::PressKey(window_, Qt::Key_Space);
        EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), title) << c.format << " " << c.code;
        EXPECT_EQ(Trimmed(FieldText(TestSession().SelectedRecord.title)), film)
            << c.format << " " << c.code;
        std::string shown;
        // The handler is registered before the key that opens the dialog, since it runs while the
        // dialog is open and also has to close it. The text it saves is compared once the key
        // press has returned.
        TestDriver::OnDialog(kShowRecordTemplate, [&](HWND dialog) {
            shown = GetDlgItemText(dialog, IDC_SHOWRECORD_FIRST);
            TestDriver::PressKey(dialog, Qt::Key_Escape);
        });
        TestDriver::PressKey(window_, Qt::Key_Return);
        EXPECT_EQ(shown, "        " + title + "  ") << c.format << " " << c.code;
    }
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewTest, ClickOnARowWithoutARecordTakesNothing) {
    // 200 records on 20 lines; the end of the file lies beyond the first
    // window. No record: row 0 of the short format at the top of the file,
    // and the rows below the last record at the end of the file.
    struct Case {
        int format;
        UINT code;
        int thumb;
        int row;
        std::optional<int> record;
    } cases[] = {
        {IDM_SHORTFORMAT, SB_TOP, 0, 0, std::nullopt},
        {IDM_SHORTFORMAT, SB_TOP, 0, 1, 0},
        {IDM_SHORTFORMAT, SB_THUMBPOSITION, 5, 0, 4},
        {IDM_SHORTFORMAT, SB_BOTTOM, 0, 18, 199},
        {IDM_SHORTFORMAT, SB_BOTTOM, 0, 19, std::nullopt},
        {IDM_LONGFORMAT, SB_TOP, 0, 0, 0},
        {IDM_LONGFORMAT, SB_TOP, 0, 19, 2},
        {IDM_LONGFORMAT, SB_BOTTOM, 0, 15, 199},
        {IDM_LONGFORMAT, SB_BOTTOM, 0, 16, std::nullopt},
        {IDM_LONGFORMAT, SB_BOTTOM, 0, 19, std::nullopt},
    };
    StartWith(200, 20);
    QWidget* client = platform_internal::MainOf(window_)->Client();
    for (const Case& c : cases) {
        std::string trace = std::to_string(c.format) + " " + std::to_string(c.code) + " row " +
                            std::to_string(c.row);
        // A record selected elsewhere first, which a click on no record keeps.
        SendMessage(window_, WM_COMMAND, IDM_LONGFORMAT, 0);
        Scroll(SB_THUMBPOSITION, 100);
        TestDriver::Paint(window_);
        TestDriver::PressKey(window_, Qt::Key_Space);
        ASSERT_EQ(MenuText(IDM_STATUS_SELECTED), "Film 100 [2000]");

        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(c.format), 0);
        Scroll(SB_TOP);
        TestDriver::Paint(window_);
        Scroll(c.code, c.thumb);
        TestDriver::Paint(window_);
        // Aims at the middle of the row, so that a rounding error of a pixel at a row's edge
        // cannot decide the outcome.
        QPoint at(30,
                  c.row * TestSession().TheView.lineHeight + TestSession().TheView.lineHeight / 2);
        // Where the row has no record, the earlier selection of record 100 must survive. None of
        // the cases expects 100 from the click itself, so a click that was ignored by mistake
        // cannot pass.
        int expected = c.record.value_or(100);
        std::string film = "Film " + std::to_string(expected);
        std::string title = film + " [" + std::to_string(1900 + expected) + "]";

        QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, at);
        TestDriver::DrainPostedMessages();
        EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), title) << trace;
        EXPECT_EQ(Trimmed(FieldText(TestSession().SelectedRecord.title)), film) << trace;
        EXPECT_EQ(TestSession().TheView.recordSelected, 1) << trace;

        std::string shown;
        // A handler is set only if a dialog is due. For an empty row the test relies on the list
        // of opened dialogs instead, which is cleared just before the right click.
        if (c.record)
            TestDriver::OnDialog(kShowRecordTemplate, [&](HWND dialog) {
                shown = GetDlgItemText(dialog, IDC_SHOWRECORD_FIRST);
                TestDriver::Click(dialog, IDOK);
            });
        TestDriver::ClearOpenedDialogs();
        QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, at);
        TestDriver::DrainPostedMessages();
        if (c.record) {
            EXPECT_EQ(shown, "        " + title + "  ") << trace;
        } else {
            EXPECT_TRUE(TestDriver::OpenedDialogs().empty()) << trace;
        }
    }
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewTest, ClickInTheSecondRecordOfTheLongFormat) {
    StartWith(10, 40);
    Scroll(SB_LINEDOWN);
    // Rows 8 and 15 are the first and last lines of the second record on the page. With the
    // position at 1, both give record 1 + 1 = 2.
    for (int row : {8, 15}) {
        SendMessage(window_, WM_LBUTTONDOWN, 0,
                    MAKELPARAM(3, row * TestSession().TheView.lineHeight + 1));
        EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "Film 2 [1902]") << row;
    }
}

TEST_F(ViewTest, ClearingTheSelection) {
    StartWith(3, 16);
    SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(TestSession().TheView.recordSelected, 1);
    TestDriver::PressKey(window_, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
    EXPECT_EQ(TestSession().TheView.recordSelected, 0);
    // Clearing must empty the stored copy of the record as well as the flag and the menu text.
    EXPECT_EQ(TestSession().SelectedRecord.title[0], 0);
}

TEST_F(ViewTest, ScrollingPastTheWindowMovesIt) {
    StartWith(400, 16);
    for (int i = 0; i < 170; ++i) {
        TestDriver::Paint(window_);
        Scroll(SB_LINEDOWN);
    }
    TestDriver::Paint(window_);
    EXPECT_EQ(TestSession().TheView.vertPos, 170);
    // One window holds 170 records, 0 to 169 at first, so position 170 is the first one outside
    // it. The window has then moved on by half its size, to 85, which keeps records on both sides
    // of the position in memory.
    EXPECT_EQ(TestSession().TheRecordWindow.firstRecord, 85);
    EXPECT_EQ(TitlesDrawn(), (std::vector<std::string>{"Film 170", "Film 171"}));
    Scroll(SB_TOP);
    TestDriver::Paint(window_);
    EXPECT_EQ(TestSession().TheRecordWindow.firstRecord, 0);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewTest, PageKeysMoveByRecordsPerPage) {
    StartWith(100, 40, IDM_SHORTFORMAT);
    SendMessage(window_, WM_KEYDOWN, VK_NEXT, 0);
    // A page is counted in records: 40 in the short format, where a record takes one line, and 40
    // / 8 = 5 in the long one. End in the long format stops at 100 - 5 = 95.
    EXPECT_EQ(TestSession().TheView.vertPos, 40);
    SendMessage(window_, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(TestSession().TheView.vertPos, 0);
    SendMessage(window_, WM_COMMAND, IDM_LONGFORMAT, 0);
    TestDriver::Paint(window_);
    SendMessage(window_, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(TestSession().TheView.vertPos, 5);
    SendMessage(window_, WM_KEYDOWN, VK_END, 0);
    TestDriver::Paint(window_);
    EXPECT_EQ(TestSession().TheView.vertPos, 95);
    SendMessage(window_, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(TestSession().TheView.vertPos, 0);
}

TEST_F(ViewTest, HorizontalRangeAndLeftKey) {
    StartWith(3, 16);
    // The widths are set by hand so that the range does not depend on the font in use. The 100
    // pixels that overhang make twelve and a half characters of 8 pixels, and the paint must turn
    // that into a range of 14.
    TestSession().TheView.lineWidth = TestSession().TheView.clientWidth + 100;
    TestSession().TheView.averageCharWidth = 8;
    TestDriver::Paint(window_);
    EXPECT_EQ(TestSession().TheView.horzMax, 14);
    SendMessage(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(TestSession().TheView.horzPos, 3);
    SendMessage(window_, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(TestSession().TheView.horzPos, 0);
    // horzStep holds the signed distance actually moved, here 0 - 3 = -3, with the position
    // stopping at 0.
    EXPECT_EQ(TestSession().TheView.horzStep, -3);
}

TEST_F(ViewTest, RightButtonShowsTheRecord) {
    StartWith(3, 16);
    std::vector<std::string> lines;
    TestDriver::OnDialog(kShowRecordTemplate, [&](HWND dialog) {
        for (int id = IDC_SHOWRECORD_FIRST; id <= IDC_SHOWRECORD_LAST; ++id)
            lines.push_back(GetDlgItemText(dialog, id));
        TestDriver::Click(dialog, IDOK);
    });
    // Row 8 is the first line of the second record. The dialog shows seven lines, one per
    // consecutive control id, with the same texts as the view's first seven; the blank eighth line
    // is left out.
    SendMessage(window_, WM_RBUTTONDOWN, 0, MAKELPARAM(3, 8 * TestSession().TheView.lineHeight));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "        Film 1 [1901]  ");
    EXPECT_EQ(lines[2], "        Starring: , , ");
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{kShowRecordTemplate}));
}

TEST_F(ViewTest, EnterShowsTheTopRecord) {
    StartWith(3, 16);
    std::string title;
    TestDriver::OnDialog(kShowRecordTemplate, [&](HWND dialog) {
        title = GetDlgItemText(dialog, IDC_SHOWRECORD_FIRST);
        TestDriver::PressKey(dialog, Qt::Key_Escape);
    });
    TestDriver::PressKey(window_, Qt::Key_Return);
    EXPECT_EQ(title, "        Film 0 [1900]  ");
}

TEST_F(ViewTest, BadFormatIsReported) {
    StartWith(3, 16);
    // Writes the field directly, bypassing the menu commands that the other tests use to choose a
    // format.
    TestSession().TheView.format = 702;
    TestDriver::Paint(window_);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], "wFormSize has an invalid value");
}

TEST_F(ViewTest, EveryMoveThroughAFullCatalogReadsAtMostOneWindow) {
    WriteFile("lumidata.dat", "");
    // Extends the empty file to 32767 records of 384 bytes. The added bytes are zeros, so the
    // records have no titles, and this test checks positions and byte counts rather than texts.
    std::filesystem::resize_file(folder_ / "lumidata.dat", 32767ull * 384);
    FaultyFileSystem counting(PosixFileSystem());
    // Installed before Start so that the catalog is read through the counter from the beginning.
    // The program keeps a pointer to this local object, so the real file system must be put back
    // before the object goes away.
    SetProgramFileSystem(&counting);
    ASSERT_NE(Start(), nullptr);
    for (int format : {IDM_LONGFORMAT, IDM_SHORTFORMAT}) {
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(format), 0);
        TestDriver::SetClientSize(window_, 700, 48 * TestSession().TheView.lineHeight);
        TestDriver::Paint(window_);
        // Page by page to the end, then jumps back and forth.
        std::vector<std::pair<UINT, int>> moves;
        for (int i = 0; i < 400; ++i) moves.push_back({SB_PAGEDOWN, 0});
        for (int pos : {32000, 0, 16000, 16100, 30000, 5, 32766, 12345})
            moves.push_back({SB_THUMBPOSITION, pos});
        moves.push_back({SB_BOTTOM, 0});
        for (auto [code, pos] : moves) {
            counting.ResetBytesRead();
            SendMessage(window_, WM_VSCROLL, MAKEWPARAM(code, static_cast<UINT>(pos)), 0);
            TestDriver::Paint(window_);
            // 65280 bytes are 170 records of 384 bytes, exactly one window. The counter is reset
            // before each move, so the limit covers the scroll and the paint that follows
            // together.
            ASSERT_LE(counting.BytesRead(), 65280)
                << "format " << format << " at " << TestSession().TheView.vertPos;
        }
        EXPECT_EQ(TestSession().TheView.vertPos, TestSession().TheView.vertMax);
    }
    SetProgramFileSystem(nullptr);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewTest, LongFormatDrawsEveryVisibleRecordNearTheEndOfTheWindow) {
    // As in the demonstration catalog: record 170 lies just past the window
    // of records 0 to 169 while the position is still inside it.
    StartWith(178, 40);
    FaultyFileSystem counting(PosixFileSystem());
    SetProgramFileSystem(&counting);
    TestDriver::Paint(window_);
    // Drops the reads of the first paint, so the limit below applies to the jump to 166 and its
    // paint alone.
    counting.ResetBytesRead();
    Scroll(SB_THUMBPOSITION, 166);
    EXPECT_EQ(TitlesDrawn(), (std::vector<std::string>{"Film 166", "Film 167", "Film 168",
                                                       "Film 169", "Film 170"}));
    EXPECT_LE(counting.BytesRead(), 65280);
    // Line by line on to the end, every record on the screen is drawn.
    for (int pos = 167; pos <= TestSession().TheView.vertMax; ++pos) {
        Scroll(SB_LINEDOWN);
        std::vector<std::string> expected;
        for (int r = pos; r < pos + 5 && r < 178; ++r)
            expected.push_back("Film " + std::to_string(r));
        EXPECT_EQ(TitlesDrawn(), expected) << pos;
    }
    SetProgramFileSystem(nullptr);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewTest, FractionalCatalogShowsNothing) {
    // One whole record followed by a single stray byte: the length is no multiple of the record
    // size, and the catalog must count as empty rather than show the record that could be read.
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Phantom", "1950")) + "x");
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "0");
    TestDriver::SetClientSize(window_, 700, 16 * TestSession().TheView.lineHeight);
    for (int format : {IDM_LONGFORMAT, IDM_SHORTFORMAT}) {
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(format), 0);
        for (bool refilled : {false, true}) {
            // The reload after a print job finds the same nothing.
            if (refilled) SendMessage(window_, UM_REFILLBUFFER, 0, 0);
            EXPECT_TRUE(TestDriver::Paint(window_).empty()) << format << refilled;
            TestDriver::PressKey(window_, Qt::Key_Return);
            TestDriver::PressKey(window_, Qt::Key_Space);
            SendMessage(window_, WM_RBUTTONDOWN, 0, MAKELPARAM(3, 3));
            EXPECT_TRUE(TestDriver::OpenedDialogs().empty()) << format << refilled;
            EXPECT_EQ(TestSession().TheView.recordSelected, 0) << format << refilled;
            EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
        }
    }
}

// Text on the screen is drawn exactly as the font lays out the whole text:
// ligatures, kerning, padding, numbers and characters that stand apart, at
// each alignment; when its words are new, when they are known from other
// texts, and when the text itself was drawn before.
TEST_F(ViewTest, TextIsDrawnAsTheFontLaysOutTheWholeText) {
    StartWith(1, 10);
    const QFont font = platform_internal::MainOf(window_)->Client()->font();
    // The strings are Windows-1252 bytes. A hex escape in C++ swallows all the hex digits that
    // follow it, so a character after one must not be a digit or a letter from a to f; here it is
    // a blank or a letter such as v, o, h or s.
    const std::vector<std::string> texts = {
        "Office of the fluffy waffle",
        "AVATAR To Tokyo, WAVE Yard",
        "Left aligned and padded        ",
        "   1",
        "1286",
        "[1950]",
        "12:30 (1/2) -5.0, 7/8",
        "Caf\xE9 na\xEFve \x80 5\x85 \x99 \xC6on",
        "soft\xADhyphen, soft\xAD and \xADsoft",
        "tab\there",
        "undefined\x81 byte",
        "  blanks before and after  ",
    };
    // The same words in other texts.
    const std::vector<std::string> others = {
        "waffle fluffy the of Office", "Yard WAVE Tokyo, To AVATAR",  "padded and aligned Left",
        "na\xEFve Caf\xE9 \xC6on",     "7/8 -5.0, 12:30 [1950] 1286",
    };
    constexpr int kRow = 20;
    auto image = [&](std::size_t count) {
        // Each text takes three rows of 20 pixels, one per alignment, in the order left, right,
        // center. Both drawing functions below use this layout, so their images can be compared
        // row by row.
        QImage i(500, kRow * static_cast<int>(count * 3), QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    };
    auto expected = [&](const std::vector<std::string>& lines) {
        QImage out = image(lines.size());
        QPainter painter(&out);
        painter.setFont(font);
        painter.setPen(Qt::black);
        int y = 0;
        for (const std::string& text : lines)
            for (UINT align : {TA_LEFT, TA_RIGHT, TA_CENTER}) {
                QString s = FromCp1252(text);
                QStaticText shaped(s);
                // Plain text is set explicitly because QStaticText otherwise guesses whether a
                // string is rich text.
                shaped.setTextFormat(Qt::PlainText);
                shaped.prepare(QTransform(), font);
                int width = QFontMetrics(font).horizontalAdvance(s);
                // All three alignments share the anchor x = 250. A text 101 pixels wide starts at
                // 250, at 149 or, with the half rounded down, at 200.
                int left = align == TA_LEFT    ? 250
                           : align == TA_RIGHT ? 250 - width
                                               : 250 - width / 2;
                painter.drawStaticText(left, y, shaped);
                y += kRow;
            }
        return out;
    };
    auto drawn = [&](const std::vector<std::string>& lines, bool onePaint) {
        QImage out = image(lines.size());
        QPainter painter(&out);
        painter.setFont(font);
        painter.setPen(Qt::black);
        QPainter* previous = platform_internal::CurrentPainter();
        // While this painter is current, BeginPaint and TextOut draw into the image instead of the
        // window. The previous painter is put back before returning, as the local one ends with
        // this function.
        platform_internal::SetCurrentPainter(&painter);
        PAINTSTRUCT ps;
        HDC dc = nullptr;
        int y = 0;
        for (const std::string& text : lines)
            for (UINT align : {TA_LEFT, TA_RIGHT, TA_CENTER}) {
                if (!dc) dc = BeginPaint(window_, ps);
                SetTextAlign(dc, align);
                TextOut(dc, 250, y, text);
                // Without onePaint each text gets a BeginPaint and EndPaint pair of its own, so
                // anything remembered between texts has to outlast a single paint. The alignment
                // is set anew for each text because the device context may be new.
                if (!onePaint) {
                    EndPaint(window_, ps);
                    dc = nullptr;
                }
                y += kRow;
            }
        if (dc) EndPaint(window_, ps);
        platform_internal::SetCurrentPainter(previous);
        return out;
    };
    auto compare = [&](const std::vector<std::string>& lines, const QImage& got) {
        QImage want = expected(lines);
        for (int row = 0; row < static_cast<int>(lines.size() * 3); ++row) {
            QRect band(0, row * kRow, 500, kRow);
            // The reference draws something on every row.
            QImage reference = want.copy(band);
            // Two blank bands would compare as equal, so a row counts only once the reference is
            // known to hold at least one pixel that is not white.
            bool inked = false;
            for (int y = 0; y < reference.height() && !inked; ++y)
                for (int x = 0; x < reference.width() && !inked; ++x)
                    inked = reference.pixel(x, y) != 0xFFFFFFFFu;
            ASSERT_TRUE(inked) << row;
            EXPECT_EQ(got.copy(band), reference)
                << lines[static_cast<std::size_t>(row / 3)] << " align " << row % 3;
        }
    };
    {
        // The order of these three blocks matters. This one must come first, while the words have
        // not been drawn yet; the second reuses them in other texts, and the third repeats whole
        // texts. Moved around, the blocks would no longer test the states they name.
        SCOPED_TRACE("new words, all in one paint");
        compare(texts, drawn(texts, true));
    }
    {
        SCOPED_TRACE("known words, a paint each");
        compare(others, drawn(others, false));
    }
    {
        SCOPED_TRACE("texts drawn before");
        compare(texts, drawn(texts, false));
    }
}
