/*
 * Drives the main window by messages, keys and menu items and checks what a user would see: menu
 * texts, title, help requests, message boxes, opened dialogs and the pixels of the status row. A
 * test writes its data files, if it needs any, before Start(), then acts through SendMessage or
 * TestDriver and reads the outcome from the driver's records or from TestSession(). Handlers for a
 * dialog have to be registered before the command that opens it, because they run while the box is
 * up. Sent messages are handled before SendMessage returns, posted ones when the queue is drained.
 */
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <ctime>

#include "app/contexthelp.h"
#include "app/mainwnd.h"
#include "app/viewstate.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_common.h"
#include "resources/ids_printing.h"
#include "uitest.h"

namespace {

// std::tm counts years from 1900 and months from 0, so 1991 and March are stored as 91 and 2. The
// members not set here stay zero; no weekday is worked out, so nothing under test may depend on
// one.
std::tm At(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// Help mode is kept in the session and not in the fixture, so it is cleared on both sides of a
// test. One that stops at an ASSERT while the mode is on still passes through TearDown and does
// not hand the mode on.
class CommandsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TestSession().HelpMode = 0;
    }
    void TearDown() override {
        TestSession().HelpMode = 0;
        UiTest::TearDown();
    }
    // The title up to the clock, spaces around the dashes included. It matches only while
    // lumidata.dat in the test folder is the open catalog.
    std::string Prefix() const {
        return "Lumitape 7.2.1W  -  " + (folder_ / "lumidata.dat").string() + "  -  ";
    }
};

}  // namespace

TEST_F(CommandsTest, MenuTextsAndStatusRow) {
    ASSERT_NE(Start(), nullptr);
    // Padding spaces count in the comparison, and the tab parts the label from its shortcut. The
    // status row is made of menu items too, and no catalog was written, so it shows 0 records and
    // no selection.
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {IDM_NEW, "&New               \tCtrl+N"},
        {IDM_SAVEAS, "Save &As...        \tShift+F6"},
        {IDM_TRANSLATECASE, "Upper/Lower Case   \tF8"},
        {IDM_EXIT, "E&xit              \tCtrl+X"},
        {IDM_REVIEW, "&Review            \tCtrl+V"},
        {IDM_CUST_MPAA, "MPAA Codes"},
        {IDM_AUTHOR, "A&uthor Info"},
        {IDM_CLIENTAREA, "&Client Area"},
        {IDM_LABELS, "&Labels"},
        {IDM_STATUS_PENDING, "0"},
        {IDM_STATUS_RECORDS, "0"},
        {IDM_CLEARSELECTION, "  Selected Record: "},
        {IDM_STATUS_SELECTED, "[none]"},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuText(c.id), c.text) << c.id;
}

TEST_F(CommandsTest, ClockTitle) {
    ASSERT_NE(Start(), nullptr);
    // The rows sit at the edges of the 12-hour clock: hour 0 is shown as 0 and not 12, 12 turns to
    // PM unchanged, 13 becomes 1. Minutes are padded to two digits; month, day and hour are not.
    struct Case {
        std::tm when;
        const char* shown;
    } cases[] = {
        {At(1991, 3, 14, 0, 5), "3/14/1991 0:05 AM"},
        {At(1991, 3, 14, 12, 30), "3/14/1991 12:30 PM"},
        {At(1991, 3, 14, 13, 0), "3/14/1991 1:00 PM"},
        {At(2000, 1, 5, 23, 59), "1/5/2000 11:59 PM"},
        {At(2026, 12, 22, 7, 53), "12/22/2026 7:53 AM"},
    };
    for (const Case& c : cases) {
        TestDriver::SetClock(c.when);
        // Sending the timer message by hand refreshes the title at once, without waiting for a
        // real tick.
        SendMessage(window_, WM_TIMER, kClockTimer, 0);
        EXPECT_EQ(GetWindowText(window_), Prefix() + c.shown);
    }
}

TEST_F(CommandsTest, FirstPassThroughTheLoopSetsTheClock) {
    // The clock is set before Start() and the test sends no timer message, so startup itself has
    // to put the time in the title.
    TestDriver::SetClock(At(1991, 3, 14, 9, 7));
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(GetWindowText(window_), Prefix() + "3/14/1991 9:07 AM");
}

TEST_F(CommandsTest, MinimizedTitleStaysUntilRestored) {
    ASSERT_NE(Start(), nullptr);
    TestDriver::SetClock(At(1991, 3, 14, 9, 7));
    SendMessage(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(GetWindowText(window_), "Lumitape");
    // A tick while minimized must not bring the path and time back under the icon.
    SendMessage(window_, WM_TIMER, kClockTimer, 0);
    EXPECT_EQ(GetWindowText(window_), "Lumitape");
    SendMessage(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    // The test sends no tick after the restore, so restoring has to rebuild the full title itself.
    EXPECT_EQ(GetWindowText(window_), Prefix() + "3/14/1991 9:07 AM");
}

TEST_F(CommandsTest, HelpModeOnCommands) {
    ASSERT_NE(Start(), nullptr);
    TestDriver::PressKey(window_, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_EQ(TestSession().HelpMode, 1);
    // Edit, Delete has no topic: the mode stays.
    SendMessage(window_, WM_COMMAND, IDM_DELETE, 0);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "Help not available for Help Menu item");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "Help Example");
    EXPECT_EQ(TestSession().HelpMode, 1);
    // Edit, Add opens its topic and leaves help mode, without adding.
    PostMessage(window_, WM_COMMAND, IDM_ADD, 0);
    // The command was posted, so it is handled only now, from the queue.
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(TestSession().HelpMode, 0);
    ASSERT_FALSE(TestDriver::HelpRequests().empty());
    EXPECT_EQ(TestDriver::HelpRequests().back().command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(TestDriver::HelpRequests().back().data, 300ul);
    EXPECT_EQ(TestDriver::HelpRequests().back().file, TestSession().HelpFilePath);
    // Without help mode the command would have opened its box; an empty list shows that the help
    // request replaced it.
    EXPECT_TRUE(TestDriver::OpenedDialogs().empty());
}

TEST_F(CommandsTest, HelpModeOnTheWindow) {
    ASSERT_NE(Start(), nullptr);
    struct Case {
        UINT message;
        WPARAM hitTest;
        unsigned long context;
    } cases[] = {
        {WM_LBUTTONDOWN, 0, 205},           {WM_NCLBUTTONDOWN, HTMENU, 204},
        {WM_NCLBUTTONDOWN, HTVSCROLL, 206}, {WM_NCLBUTTONDOWN, HTHSCROLL, 207},
        {WM_NCLBUTTONDOWN, HTCAPTION, 201}, {WM_NCLBUTTONDOWN, 12, 208},
    };
    for (const Case& c : cases) {
        // The click of the round before ended help mode, so it is switched on again for each row.
        TestSession().HelpMode = 1;
        SendMessage(window_, c.message, c.hitTest, 0);
        EXPECT_EQ(TestSession().HelpMode, 0);
        ASSERT_FALSE(TestDriver::HelpRequests().empty());
        EXPECT_EQ(TestDriver::HelpRequests().back().data, c.context);
    }
    // Outside help mode a click on a scroll bar is the bar's own.
    EXPECT_EQ(SendMessage(window_, WM_NCLBUTTONDOWN, HTVSCROLL, 0), 1);
    // A non-client click that reports the client area has no topic: it is passed on and help mode
    // stays on.
    TestSession().HelpMode = 1;
    EXPECT_EQ(SendMessage(window_, WM_NCLBUTTONDOWN, HTCLIENT, 0), 1);
    EXPECT_EQ(TestSession().HelpMode, 1);
}

TEST_F(CommandsTest, EscapeLeavesHelpModeAndF1OpensTheIndex) {
    ASSERT_NE(Start(), nullptr);
    TestSession().HelpMode = 1;
    TestDriver::PressKey(window_, Qt::Key_Escape);
    EXPECT_EQ(TestSession().HelpMode, 0);
    TestDriver::PressKey(window_, Qt::Key_F1);
    ASSERT_FALSE(TestDriver::HelpRequests().empty());
    EXPECT_EQ(TestDriver::HelpRequests().back().command, static_cast<UINT>(HELP_INDEX));
    // This request names a help file of its own instead of the session's HelpFilePath.
    SendMessage(window_, WM_COMMAND, IDM_USINGHELP, 0);
    EXPECT_EQ(TestDriver::HelpRequests().back().file, "WINHELP.HLP");
}

TEST_F(CommandsTest, F1InAnOpenMenuChoosesHelpOnTheItem) {
    ASSERT_NE(Start(), nullptr);
    // The idle message does not say which key is down, so the key state has to be set around it.
    // It is reset afterwards so that F1 does not seem held later.
    SetKeyDown(VK_F1, true);
    SendMessage(window_, WM_ENTERIDLE, MSGF_MENU, 0);
    SetKeyDown(VK_F1, false);
    EXPECT_EQ(TestSession().HelpMode, 1);
}

// F1 in a dialog opens the help topic of that dialog, also in one opened
// from another, and leaves the dialog as it was.
TEST_F(CommandsTest, F1InADialogOpensItsTopic) {
    ASSERT_NE(Start(), nullptr);
    std::vector<unsigned long> contexts;
    // The request list keeps growing, so a box that asked for nothing new would record the
    // previous context again. The comparison at the end then fails on the repeated number.
    auto f1 = [&](HWND box) {
        TestDriver::PressKey(box, Qt::Key_F1);
        const auto& requests = TestDriver::HelpRequests();
        if (!requests.empty() && requests.back().command == HELP_CONTEXT) {
            contexts.push_back(requests.back().data);
            EXPECT_EQ(requests.back().file, TestSession().HelpFilePath);
        }
        EXPECT_TRUE(IsWindow(box));
    };
    // Stays false if the handler does not run or if the print box is gone once the setup box has
    // closed.
    bool printedAfterHelp = false;
    TestDriver::OnDialog("PrintFileBox", [&](HWND box) {
        f1(box);
        // Registered inside the outer handler, before the click that opens the nested box.
        TestDriver::OnDialog(kPrinterSetupTemplate, [&](HWND setup) {
            f1(setup);
            TestDriver::Click(setup, IDC_PRSETUP_CANCEL);
        });
        TestDriver::Click(box, IDC_CHANGE_PRINTER);
        printedAfterHelp = IsWindow(box);
        TestDriver::Click(box, IDCANCEL);
    });
    TestDriver::PressKey(window_, Qt::Key_P, Qt::ControlModifier);
    TestDriver::OnDialog("WholeCatBox", [&](HWND box) {
        f1(box);
        TestDriver::Click(box, IDCANCEL);
    });
    TestDriver::PressKey(window_, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(contexts, (std::vector<unsigned long>{106, 107, 400}));
    EXPECT_TRUE(printedAfterHelp);
}

TEST_F(CommandsTest, GetFormatAnswersTheDisplayFormat) {
    ASSERT_NE(Start(), nullptr);
    // The answer is the menu command id of the format itself, with the long format in force at the
    // start.
    EXPECT_EQ(SendMessage(window_, UM_GETFORMAT, 0, 0), IDM_LONGFORMAT);
    SendMessage(window_, WM_COMMAND, IDM_SHORTFORMAT, 0);
    EXPECT_EQ(SendMessage(window_, UM_GETFORMAT, 0, 0), IDM_SHORTFORMAT);
}

TEST_F(CommandsTest, QueuedInputDoesNotReachTheWindowUnderADialog) {
    WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")));
    ASSERT_NE(Start(), nullptr);
    TestDriver::OnDialog("ShowRecordBox", [this](HWND dialog) {
        // A second Ctrl+A queued before the dialog opened.
        PostMessage(window_, WM_COMMAND, IDM_ADD, 1);
        // Draining here delivers the queued command while the record box is still up. If the main
        // window acted on it, a second name would appear in the list below.
        TestDriver::DrainPostedMessages();
        EndDialog(dialog, 1);
    });
    SendMessage(window_, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{"ShowRecordBox"}));
}

// A grayed item is neither chosen by a click nor by its key; enabled
// again, both open its box.
TEST_F(CommandsTest, AGrayedItemAndItsKeyDoNothing) {
    ASSERT_NE(Start(), nullptr);
    HMENU menu = GetMenu(window_);
    // EnableMenuItem returns the state before the change, hence MF_ENABLED here and MF_GRAYED when
    // the item is switched back.
    EXPECT_EQ(EnableMenuItem(menu, IDM_REVIEW, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(menu, IDM_REVIEW), MF_GRAYED);
    // The click reports true for a grayed item as well, so only the list of opened dialogs tells
    // whether the command ran.
    EXPECT_TRUE(TestDriver::ClickMenuItem(window_, IDM_REVIEW));
    TestDriver::PressKey(window_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(TestDriver::OpenedDialogs().empty());

    EXPECT_EQ(EnableMenuItem(menu, IDM_REVIEW, MF_ENABLED), MF_GRAYED);
    // One handler for the click and one for the key.
    for (int i = 0; i < 2; ++i)
        TestDriver::OnDialog("ReviewBox", [](HWND box) { TestDriver::Click(box, IDCANCEL); });
    EXPECT_TRUE(TestDriver::ClickMenuItem(window_, IDM_REVIEW));
    TestDriver::PressKey(window_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{"ReviewBox", "ReviewBox"}));
    // An id that the menu does not contain gives -1 instead of a former state.
    EXPECT_EQ(EnableMenuItem(menu, 9999, MF_GRAYED), -1);
}

// The status row on the screen follows the selection as it is made and
// cleared: what is there is what a whole repaint draws.
TEST_F(CommandsTest, StatusRowOnTheScreenFollowsTheSelection) {
    WriteFile("lumidata.dat", FilmCatalog(20));
    ASSERT_NE(Start(), nullptr);
    QWidget* main = window_->widget.data();
    // Posted messages go first, because handling them can schedule paints that processEvents then
    // carries out.
    auto settle = [] {
        TestDriver::DrainPostedMessages();
        QApplication::processEvents();
    };
    // Grabs the screen instead of rendering the widget anew, so a part that was not repainted
    // shows up stale.
    auto onScreen = [main] { return main->screen()->grabWindow(main->winId()).toImage(); };
    auto repaintedWhole = [&] {
        main->repaint();
        return onScreen();
    };
    settle();
    QImage cleared = onScreen();
    SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    settle();
    ASSERT_EQ(MenuText(IDM_STATUS_SELECTED), "Film 00000 [2000]");
    QImage selected = onScreen();
    // Guards the comparisons that follow: if selecting changed no pixel, they would pass without
    // proving anything.
    EXPECT_NE(selected, cleared);
    EXPECT_EQ(repaintedWhole(), selected);
    // The second round clears when nothing is selected, which has to leave the same picture.
    for (int again = 0; again < 2; ++again) {
        SendMessage(window_, WM_COMMAND, IDM_CLEARSELECTION, 0);
        settle();
        EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
        EXPECT_EQ(onScreen(), cleared);
        EXPECT_EQ(repaintedWhole(), cleared);
    }
}
