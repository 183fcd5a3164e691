#include <filesystem>
#include <map>

#include "app/viewstate.h"
#include "platform/dialog.h"
#include "resources/commandids.h"
#include "resources/ids_acd.h"
#include "resources/ids_fields.h"
#include "resources/ids_update.h"
#include "transactions/pending.h"
#include "uitest.h"

namespace {

std::tm Day(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return t;
}

class JournalUiTest : public UiTest {
protected:
    void StartWithCatalog() {
        WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")) +
                                      RecordBytes(MakeRecord("Heat", "1995")));
        ASSERT_NE(StartOnScreen(), nullptr);
        TestDriver::SetClock(Day(2026, 12, 22, 21));
    }
    // Ctrl+A, the title and year typed, Return.
    void AddByKeys(const char* title, const char* year) {
        TestDriver::OnDialog(kACDTemplate, [&](HWND acd) {
            TestDriver::OnDialog(kTitleTemplate, [&](HWND box) {
                TestDriver::Type(box, IDC_TITLE_EDIT, title);
                TestDriver::PressKey(box, Qt::Key_Return);
            });
            TestDriver::PressKey(acd, Qt::Key_I, Qt::AltModifier);
            TestDriver::OnDialog(kYearTemplate, [&](HWND box) {
                TestDriver::Type(box, IDC_YEAR_EDIT, year);
                TestDriver::PressKey(box, Qt::Key_Return);
            });
            TestDriver::PressKey(acd, Qt::Key_Y, Qt::AltModifier);
            TestDriver::PressKey(acd, Qt::Key_Return);
        });
        TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    }
    // What a kill leaves: the files as they are now, and nothing of the
    // program's memory nor of an orderly end.
    void Kill() {
        std::map<std::string, std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            left[e.path().filename().string()] = ReadFile(e.path().filename().string());
        Stop();
        FreshSession();
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            if (!left.count(e.path().filename().string())) std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : left)
            if (!Exists(name) || ReadFile(name) != bytes) WriteFile(name, bytes);
    }
};

std::string Line(const char* word, const std::string& title, const char* year) {
    return std::string("\t") + word + "\t" + title + std::string(40 - title.size(), ' ') + "\t[" +
           year + "]";
}

}  // namespace

// Edits queued by keys and one withdrawn in Review survive a kill: the next
// start says how many of which date, and Review shows them, none applied.
TEST_F(JournalUiTest, EditsQueuedByKeysComeBackAfterAKill) {
    StartWithCatalog();
    AddByKeys("Casablanca", "1942");
    AddByKeys("Dune", "1984");
    AddByKeys("Brazil", "1985");
    // Withdraw Dune: the third line.
    TestDriver::OnDialog(kReviewTemplate, [](HWND box) {
        TestDriver::ChooseListLine(box, IDC_REVIEW_LIST, 2);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    TestDriver::AnswerMessageBoxes({IDYES});
    TestDriver::PressKey(window_, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(CountTransactions(TestSession().PendingTransactions), 2);
    const std::string catalog = ReadFile("lumidata.dat");
    Kill();

    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDYES});
    std::vector<std::string> shown;
    std::string countWhileShown;
    TestDriver::OnDialog(kReviewTemplate, [&](HWND box) {
        for (int i = 0; i < ListGetCount(box, IDC_REVIEW_LIST); ++i)
            shown.push_back(ListGetText(box, IDC_REVIEW_LIST, i));
        countWhileShown = MenuText(IDM_STATUS_PENDING);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    ASSERT_NE(StartOnScreen(), nullptr);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(countWhileShown, "2");
    const std::string journal = (folder_ / "lumidata.jnl").string();
    EXPECT_EQ(MessageTexts()[0],
              journal +
                  " holds 2 pending edits that were never applied to the catalog.\n"
                  "They were made on 2026-12-22 at 21:00.\n"
                  "Review them? Yes: they are pending again. No: they are discarded.");
    // Over the main window once it is on the screen, centred on it, not
    // alone before it is there.
    EXPECT_EQ(TestDriver::MessageBoxes()[0].owner, window_);
    EXPECT_TRUE(TestDriver::MessageBoxes()[0].ownerPainted);
    EXPECT_EQ(shown, (std::vector<std::string>{Line("Add", "Brazil", "1985"),
                                               Line("Add", "Casablanca", "1942")}));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "2");
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog);

    // Applied, they leave no journal behind.
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(ReadFile("lumidata.dat").size(), 4 * kRecordSize);
    EXPECT_FALSE(Exists("lumidata.jnl"));
}

// Discarded at the question, or at Exit's, the edits go with their journal;
// a journal of a catalog replaced since says so, and one cut short says
// that its last edit is dropped.
TEST_F(JournalUiTest, DiscardedEditsLeaveNoJournalAndAReplacedCatalogIsSaid) {
    StartWithCatalog();
    AddByKeys("Casablanca", "1942");
    Kill();
    TestDriver::AnswerMessageBoxes({IDNO});
    ASSERT_NE(StartOnScreen(), nullptr);
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    EXPECT_FALSE(Exists("lumidata.jnl"));

    AddByKeys("Dune", "1984");
    TestDriver::AnswerMessageBoxes({IDNO});  // Exit: process them? No
    TestDriver::PressKey(window_, Qt::Key_X, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_FALSE(Exists("lumidata.jnl"));
    Stop();
    FreshSession();

    ASSERT_NE(StartOnScreen(), nullptr);
    AddByKeys("Dune", "1984");
    AddByKeys("Brazil", "1985");
    Kill();
    // Another program replaces the catalog, and a power cut tears the
    // journal's last entry.
    WriteFile("lumidata.new", RecordBytes(MakeRecord("Zelig", "1983")));
    std::filesystem::rename(folder_ / "lumidata.new", folder_ / "lumidata.dat");
    const std::string journal = ReadFile("lumidata.jnl");
    WriteFile("lumidata.jnl", journal.substr(0, journal.size() - 3));
    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDYES});
    std::vector<std::string> shown;
    TestDriver::OnDialog(kReviewTemplate, [&](HWND box) {
        for (int i = 0; i < ListGetCount(box, IDC_REVIEW_LIST); ++i)
            shown.push_back(ListGetText(box, IDC_REVIEW_LIST, i));
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    ASSERT_NE(StartOnScreen(), nullptr);
    ASSERT_EQ(MessageTexts().size(), 1u);
    // One edit is told of as one.
    EXPECT_EQ(MessageTexts()[0],
              (folder_ / "lumidata.jnl").string() +
                  " holds 1 pending edit that was never applied to the catalog.\n"
                  "It was made on 2026-12-22 at 21:00.\n"
                  "The catalog was replaced since: an update applies it to the new catalog.\n"
                  "The last edit was cut short, perhaps by a power cut, and is dropped.\n"
                  "Review it? Yes: it is pending again. No: it is discarded.");
    EXPECT_EQ(shown, (std::vector<std::string>{Line("Add", "Dune", "1984")}));
}

// The desktop's session end asks about pending edits as Exit does: Cancel
// keeps the session and the journal, No discards both the edits and it.
TEST_F(JournalUiTest, SessionEndAsksAsExitDoes) {
    StartWithCatalog();
    EXPECT_EQ(SendMessage(window_, WM_QUERYENDSESSION, 0, 0), 1);  // nothing pending
    AddByKeys("Casablanca", "1942");
    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDCANCEL});
    EXPECT_EQ(SendMessage(window_, WM_QUERYENDSESSION, 0, 0), 0);
    ASSERT_EQ(MessageTexts(),
              std::vector<std::string>{
                  "Unprocessed Transactions Pending\nProcess before exiting program?"});
    EXPECT_TRUE(Exists("lumidata.jnl"));
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    TestDriver::AnswerMessageBoxes({IDNO});
    EXPECT_EQ(SendMessage(window_, WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_FALSE(Exists("lumidata.jnl"));
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
}
