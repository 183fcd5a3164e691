/*
 * Opens the About, author and system boxes by menu command and checks what they draw, say and do
 * to the clock timer. A handler is registered for each box before its command is sent, since the
 * box opens and closes while SendMessage is still running. The handlers store what they see, and
 * the tests compare most of it afterwards.
 */
#include "about/about_dlg.h"
#include "app/mainwnd.h"
#include "platform/dialog.h"
#include "platform/timer.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "uitest.h"

namespace {

class AboutTest : public UiTest {
protected:
    // Opens a bitmap box, ticks its timer as the system would, and notes
    // where the bitmap went and how the timer ran meanwhile.
    void OpenAndTick(int command, const char* name, int ticks) {
        TestDriver::OnDialog(name, [&, ticks](HWND box) {
            bool callback = false;
            TimerInfo(window_, kClockTimer, interval_, callback);
            hadCallback_ = callback;
            RECT r;
            GetClientRect(GetDlgItem(box, IDC_BITMAP_PLACE), r);
            place_ = r;
            // The ticks are handed straight to the box's procedure, so the test waits for no real
            // time and knows exactly how many there were.
            for (int i = 0; i < ticks; ++i)
                (command == IDM_ABOUT ? ABOUTDLG : AUTHORDLG)(window_, WM_TIMER, kClockTimer, 0);
            TestDriver::Click(box, IDOK);
        });
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(command), 0);
    }
    UINT interval_ = 0;
    bool hadCallback_ = false;
    RECT place_;
};

}  // namespace

TEST_F(AboutTest, ShownAtStartAndDrawnOncePerShowing) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(startupDialogs_, (std::vector<std::string>{kAboutTemplate}));
    for (int showing = 0; showing < 2; ++showing) {
        // The count is taken anew for each showing: three ticks must add one bitmap, and the
        // second showing must draw again.
        std::size_t before = TestDriver::BitmapsDrawn().size();
        OpenAndTick(IDM_ABOUT, kAboutTemplate, 3);
        EXPECT_EQ(interval_, 1000u);
        EXPECT_TRUE(hadCallback_);
        ASSERT_EQ(TestDriver::BitmapsDrawn().size(), before + 1) << "showing " << showing;
        const auto& drawn = TestDriver::BitmapsDrawn().back();
        EXPECT_EQ(drawn.name, "Title");
        int width = place_.right - place_.left, height = place_.bottom - place_.top;
        // A place 400 wide and 240 high puts the bitmap at x 72 and y 30.
        EXPECT_EQ(drawn.x, width / 2 - 128);
        EXPECT_EQ(drawn.y, height / 8);
    }
    // Afterwards the clock runs again each minute, without a callback.
    bool callback = true;
    // Both variables start with values the checks below reject, so they pass only if TimerInfo
    // fills them in.
    UINT ms = 0;
    ASSERT_TRUE(TimerInfo(window_, kClockTimer, ms, callback));
    EXPECT_EQ(ms, 60000u);
    EXPECT_FALSE(callback);
}

TEST_F(AboutTest, AuthorLogoAtTheCorner) {
    ASSERT_NE(Start(), nullptr);
    OpenAndTick(IDM_AUTHOR, kAuthorTemplate, 2);
    ASSERT_FALSE(TestDriver::BitmapsDrawn().empty());
    EXPECT_EQ(TestDriver::BitmapsDrawn().back().name, "AuthorLogo");
    EXPECT_EQ(TestDriver::BitmapsDrawn().back().x, 0);
    EXPECT_EQ(TestDriver::BitmapsDrawn().back().y, 0);
}

TEST_F(AboutTest, TimerFailureIsReportedAndTheBoxStillShows) {
    ASSERT_NE(Start(), nullptr);
    // Set after Start, so that no timer asked for during the start can use up the failure.
    TestDriver::FailNextTimer();
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    SendMessage(window_, WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Could not set timer\nUsed by other programs"}));
    // One entry only: the box opened by the command, with the showing at the start not counted.
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{kAboutTemplate}));
}

TEST_F(AboutTest, SystemBoxes) {
    ASSERT_NE(Start(), nullptr);
    TestDriver::SetClientSize(window_, 640, 400);
    std::vector<std::string> client;
    std::string mode, pixels;
    TestDriver::OnDialog(kClientAreaTemplate, [&](HWND box) {
        for (int id : {IDC_CLIENT_LEFT, IDC_CLIENT_TOP, IDC_CLIENT_RIGHT, IDC_CLIENT_BOTTOM})
            client.push_back(GetDlgItemText(box, id));
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog(kMemoryTemplate, [&](HWND box) {
        mode = GetDlgItemText(box, IDC_MEM_WINDOWS_MODE);
        EXPECT_FALSE(GetDlgItemText(box, IDC_MEM_FREE_GLOBAL).empty());
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog(kDisplayTemplate, [&](HWND box) {
        pixels = GetDlgItemText(box, IDC_DISP_WIDTH_PIXELS);
        // Closed with Escape where the other two boxes use OK, so that way out is tried as well.
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    for (int c : {IDM_CLIENTAREA, IDM_MEMORY, IDM_DISPLAY})
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(client, (std::vector<std::string>{"0", "0", "640", "400"}));
    EXPECT_EQ(mode, "386 Enhanced");
    // If the handler never ran, `pixels` is empty and stoi throws, which also fails the test.
    EXPECT_GT(std::stoi(pixels), 0);
}
