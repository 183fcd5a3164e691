/*
 * Drives the Search box through key presses and messages and compares what one search leaves
 * behind: the counters in the box, the bytes of the result file and the records the main view has
 * loaded. The fixture writes a catalog of five films before it starts the program, and keeps the
 * records so that the tests can build the expected bytes from them. The key press that opens a box
 * also runs its handler, so a test registers what to do in a box first and then opens it; boxes
 * opened from inside the Search box nest in the same way. Result files land in the folder the
 * environment names, which the fixture points at the test's own folder.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "app/mainwnd.h"
#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "resources/commandids.h"
#include "resources/ids_fields.h"
#include "resources/ids_search.h"
#include "transactions/fieldrules.h"
#include "transactions/transactionsession.h"
#include "uitest.h"
#include "views/search_dlg.h"
#include "views/sort_wnd.h"

namespace {

// The Search box's run: `keys` sets keys, then the box is confirmed by
// Return; the counters are read as the search left them.
class SearchTest : public UiTest {
protected:
    // TMP has to be set and the catalog written before Start(), which opens lumidata.dat as the
    // program comes up. The films stand in title order but not in year order, which lets a test
    // tell a view by year from the order of the file.
    void SetUp() override {
        UiTest::SetUp();
        setenv("TMP", folder_.c_str(), 1);
        films_ = {MakeRecord("Alien", "1979", {.index = "1"}),
                  MakeRecord("Colonel Mustard", "1985", {.index = "1"}),
                  MakeRecord("Lone Star", "1996", {.index = "1"}),
                  MakeRecord("Star Wars", "1977", {.index = "1"}),
                  MakeRecord("Vertigo", "1958", {.index = "1"})};
        // These extra fields give the combined search something to tell apart: Star Wars has the
        // actor and cassette 12, Vertigo has 120, which begins with the same digits, and Alien
        // alone has a subject.
        StoreName(films_[3].actor2, "Ford", "Harrison");
        StoreRight(films_[3].cassette, "12");
        StoreRight(films_[4].cassette, "120");
        films_[0].subject = 'T';
        for (const CatalogRecord& r : films_) catalog_ += RecordBytes(r);
        WriteFile("lumidata.dat", catalog_);
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override {
        // The environment belongs to the process and outlasts the fixture, so the variable is
        // dropped here for tests run later in the same process.
        unsetenv("TMP");
        UiTest::TearDown();
    }

    // The handler goes in first because the Ctrl+S press opens the box and runs it. Inside, Return
    // starts the search, and the counters are taken from the box right after it. counters_ is
    // emptied beforehand, so a box that failed to open leaves it empty and not with the numbers of
    // the search before.
    void Search(const std::function<void(HWND)>& keys) {
        counters_.clear();
        TestDriver::OnDialog("SearchBox", [this, keys](HWND box) {
            keys(box);
            TestDriver::PressKey(box, Qt::Key_Return);
            for (int id : {IDC_SEARCH_RECORDS_IN, IDC_SEARCH_RECORDS_OUT})
                counters_.push_back(GetDlgItemText(box, id));
        });
        TestDriver::PressKey(window_, Qt::Key_S, Qt::ControlModifier);
    }
    static void TypeTitle(HWND box, const char* title) {
        TestDriver::OnDialog("TitleBox", [title](HWND t) {
            TestDriver::Type(t, IDC_TITLE_EDIT, title);
            TestDriver::PressKey(t, Qt::Key_Return);
        });
        TestDriver::PressKey(box, Qt::Key_I, Qt::AltModifier);
    }
    // Reads the records the view has loaded, not the file, so it shows whether the view followed
    // the search. Titles lose their padding and get a semicolon after them, as in
    // "Alien;Vertigo;"; an empty buffer gives an empty string.
    std::string Shown() const {
        std::string titles;
        for (int i = 0; i < TestSession().TheRecordWindow.recordsInBuffer; ++i)
            titles += Trimmed(FieldText(TestSession().TheRecordWindow.buffer[i].title)) + ";";
        return titles;
    }
    // Positions count from 0 in films_, which is also the order of the catalog. Bytes({1, 2, 3})
    // is thus Colonel Mustard, Lone Star and Star Wars, back to back as the result file should
    // hold them.
    std::string Bytes(std::initializer_list<int> which) const {
        std::string bytes;
        for (int i : which) bytes += RecordBytes(films_[i]);
        return bytes;
    }
    // The result of this run's searches, in the work folder (TMP here).
    static std::string ResultName() { return "lumisrch-" + std::to_string(getpid()) + ".dat"; }
    // Holds while TMP decides the work folder; the test that sets TMPDIR builds its own path.
    std::string ResultPath() const { return (folder_ / ResultName()).string(); }

    std::vector<CatalogRecord> films_;
    std::string catalog_;
    // After a search, two texts as the box displayed them: records read, then records found.
    std::vector<std::string> counters_;
};

}  // namespace

TEST_F(SearchTest, TitleKeyByKeyboardShowsTheResult) {
    // Selects the first record, so that the later check for 0 shows the search dropping a
    // selection that was really there.
    SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 1));
    ASSERT_EQ(TestSession().TheView.recordSelected, 1);
    std::string shown;
    Search([&](HWND box) {
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_LONGFORMAT), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_SHORTFORMAT), BST_UNCHECKED);
        // Relies on the ids of the key checkboxes running without a gap from TITLE to COMMENT; a
        // key with an id outside that run would not be looked at here.
        for (int id = IDC_SEARCH_TITLE; id <= IDC_SEARCH_COMMENT; ++id)
            EXPECT_EQ(IsDlgButtonChecked(box, id), BST_UNCHECKED) << id;
        TypeTitle(box, "star");
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_SEARCH_TITLE), BST_CHECKED);
        shown = GetDlgItemText(box, IDC_SEARCH_TITLE);
    });
    // The label carries the key filled up to the 40 characters of a title: 4 for "star" and 36
    // blanks.
    EXPECT_EQ(shown, "TITLE: star" + std::string(36, ' '));
    // Five read and three found, since "Mustard" contains "star" too.
    EXPECT_EQ(counters_, (std::vector<std::string>{"5", "3"}));
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{"SearchBox", "TitleBox"}));

    // Any case, at the start, the end or inside a word; in catalog order.
    EXPECT_EQ(ReadFile(ResultName()), Bytes({1, 2, 3}));
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()), ResultPath());
    EXPECT_EQ(Shown(), "Colonel Mustard;Lone Star;Star Wars;");
    EXPECT_EQ(TestSession().TheRecordWindow.totalRecords, 3);
    EXPECT_EQ(TestSession().TheRecordWindow.firstRecord, 0);
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInView, 3);
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_TITLE);
    // The catalog's own count stays in the menu bar; the selection goes.
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "5");
    EXPECT_EQ(MenuText(IDM_STATUS_SELECTED), "[none]");
    EXPECT_EQ(TestSession().TheView.recordSelected, 0);
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog_);
    EXPECT_TRUE(MessageTexts().empty());

    // The result stays on disk while the program runs, so the check for its removal has to come
    // after Stop().
    Stop();
    EXPECT_FALSE(Exists(ResultName()));
}

// The result goes to the work folder, not the catalog's, under a name of
// this run's own, so that programs started together never share one; it is
// deleted when the program ends.
TEST_F(SearchTest, ResultGoesToTheWorkFolder) {
    std::filesystem::create_directory(folder_ / "work");
    // TMP still points at folder_ from SetUp, so a result under work shows that TMPDIR goes before
    // TMP.
    setenv("TMPDIR", (folder_ / "work").c_str(), 1);
    Search([](HWND box) { TypeTitle(box, "star"); });
    const std::string result = (folder_ / "work" / ResultName()).string();
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()), result);
    EXPECT_EQ(ReadFile("work/" + ResultName()), Bytes({1, 2, 3}));
    EXPECT_FALSE(Exists(ResultName()));

    // A result left in a folder no longer the work folder goes with the
    // next search.
    unsetenv("TMPDIR");
    // With TMPDIR gone, TMP decides again. The environment no longer tells where the first result
    // lies, so the program has to remember its path to delete it.
    Search([](HWND box) { TypeTitle(box, "alien"); });
    EXPECT_FALSE(Exists("work/" + ResultName()));
    EXPECT_EQ(ReadFile(ResultName()), Bytes({0}));
    EXPECT_TRUE(MessageTexts().empty());
    Stop();
    EXPECT_FALSE(Exists(ResultName()));
}

TEST_F(SearchTest, EveryKeyShowsWhatWasSet) {
    // One search key: its checkbox, the Alt letter and name of its dialog, what to do there, and
    // the label expected once the key is set and once it is cleared.
    struct Key {
        int box;
        Qt::Key mnemonic;
        const char* dialog;
        std::function<void(HWND)> enter;
        std::string shown;
        const char* cleared;
    };
    // The three makers below return handlers that capture by value, because a handler runs after
    // the maker's own arguments are gone.
    auto text = [](int edit, const char* typed) {
        return [=](HWND d) {
            TestDriver::Type(d, edit, typed);
            TestDriver::PressKey(d, Qt::Key_Return);
        };
    };
    // Typed as last and first name but shown the other way round: "Bogart" and "Humphrey" give
    // "Humphrey Bogart", without padding.
    auto name = [](const char* last, const char* first) {
        return [=](HWND d) {
            TestDriver::Type(d, IDC_LAST_NAME, last);
            TestDriver::Type(d, IDC_FIRST_NAME, first);
            TestDriver::Click(d, IDC_NAME_OK);
        };
    };
    // `entry` counts from 0 and is added to the id of the first choice, so the choices need ids in
    // a row. With -1 nothing is clicked and the dialog is confirmed as it opened, which gives
    // "[none]".
    auto choose = [](int entry) {
        return [=](HWND d) {
            if (entry >= 0) TestDriver::Click(d, IDC_CHOICE_FIRST + entry);
            TestDriver::PressKey(d, Qt::Key_Return);
        };
    };
    // The labels show values at full field width: a title has 40 characters (11 + 29 blanks), a
    // comment 60 (5 + 55), a chosen description 15, and a cassette is set to the right in 4, hence
    // the extra blanks before 12. The ampersand of "Tom & Jerry" is doubled because a single one
    // in a button's label would mark a mnemonic.
    const Key keys[] = {
        {IDC_SEARCH_TITLE, Qt::Key_I, "TitleBox", text(IDC_TITLE_EDIT, "Tom & Jerry"),
         "TITLE: Tom && Jerry" + std::string(29, ' '), "Title"},
        {IDC_SEARCH_YEAR, Qt::Key_Y, "YearBox", text(IDC_YEAR_EDIT, "1942"), "YEAR: 1942", "Year"},
        {IDC_SEARCH_SUBJECT, Qt::Key_S, "SubjectBox", choose(1), "SUBJECT: Adult          ",
         "Subject"},
        {IDC_SEARCH_FORM, Qt::Key_F, "FormBox", choose(1), "FORM: Classic        ", "Form"},
        {IDC_SEARCH_RATING, Qt::Key_R, "RatingBox", choose(0), "RATING: **** Excellent ", "Rating"},
        {IDC_SEARCH_ACTOR, Qt::Key_A, "ActorBox", name("Bogart", "Humphrey"),
         "ACTOR: Humphrey Bogart", "Actor"},
        {IDC_SEARCH_DIRECTOR, Qt::Key_D, "DirectorBox", name("Curtiz", "Michael"),
         "DIRECTOR: Michael Curtiz", "Director"},
        {IDC_SEARCH_CASSETTE, Qt::Key_C, "CassetteBox", text(IDC_CASSETTE_EDIT, "12"),
         "CASSETTE:   12", "Cassette"},
        {IDC_SEARCH_MPAA, Qt::Key_M, "MPAABox", choose(1), "MPAA RATING: MPAA PG Rated  ",
         "MPAA Rating"},
        {IDC_SEARCH_COLOR, Qt::Key_O, "ColorBox", choose(1), "COLOR: Black and White", "Color"},
        {IDC_SEARCH_SOUND, Qt::Key_U, "SoundBox", choose(-1), "SOUND: [none]", "Sound"},
        {IDC_SEARCH_FORMAT, Qt::Key_T, "FormatBox", choose(-1), "FORMAT: [none]", "Format"},
        {IDC_SEARCH_COMMENT, Qt::Key_N, "CommentSearchBox", text(IDC_COMMENT_EDIT, "uncut"),
         "COMMENT: uncut" + std::string(55, ' '), "Comment"},
    };
    Search([&](HWND box) {
        // The thirteen keys stay set until this loop is over, so setting one is also tried with
        // the earlier ones in place. Clearing has a loop of its own for that reason.
        for (const Key& k : keys) {
            SCOPED_TRACE(k.dialog);
            TestDriver::OnDialog(k.dialog, k.enter);
            TestDriver::PressKey(box, k.mnemonic, Qt::AltModifier);
            EXPECT_EQ(IsDlgButtonChecked(box, k.box), BST_CHECKED);
            EXPECT_EQ(GetDlgItemText(box, k.box), k.shown);
        }
        // A second click clears each key again.
        for (const Key& k : keys) {
            TestDriver::Click(box, k.box);
            EXPECT_EQ(IsDlgButtonChecked(box, k.box), BST_UNCHECKED);
            EXPECT_EQ(GetDlgItemText(box, k.box), k.cleared);
        }
    });
    // No condition is left: everything is found.
    EXPECT_EQ(counters_, (std::vector<std::string>{"5", "5"}));
    // Without keys the result is a copy of the catalog, byte for byte.
    EXPECT_EQ(ReadFile(ResultName()), catalog_);
    EXPECT_EQ(Shown(), "Alien;Colonel Mustard;Lone Star;Star Wars;Vertigo;");
}

// The title alone would find three records; actor, cassette and the missing subject also hold for
// Star Wars, so one is left. "STAR", "ford" and "harrison" differ in case from the stored text,
// which shows that names are compared without regard to case as well.
TEST_F(SearchTest, KeysAreJoinedByAnd) {
    Search([](HWND box) {
        TypeTitle(box, "STAR");
        TestDriver::OnDialog("ActorBox", [](HWND d) {
            TestDriver::Type(d, IDC_LAST_NAME, "ford");
            TestDriver::Type(d, IDC_FIRST_NAME, "harrison");
            TestDriver::Click(d, IDC_NAME_OK);
        });
        TestDriver::PressKey(box, Qt::Key_A, Qt::AltModifier);
        TestDriver::OnDialog("CassetteBox", [](HWND d) {
            TestDriver::Type(d, IDC_CASSETTE_EDIT, "12");
            TestDriver::PressKey(d, Qt::Key_Return);
        });
        TestDriver::PressKey(box, Qt::Key_C, Qt::AltModifier);
        // A subject of "[none]" asks for records without one.
        TestDriver::OnDialog("SubjectBox", [](HWND d) { TestDriver::PressKey(d, Qt::Key_Return); });
        TestDriver::PressKey(box, Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_EQ(counters_, (std::vector<std::string>{"5", "1"}));
    EXPECT_EQ(ReadFile(ResultName()), Bytes({3}));
}

// A search without matches does not show an empty list: the user gets a message and the view stays
// on the catalog. The result file ends up with no bytes.
TEST_F(SearchTest, NoMatchIsSaidAndLeavesTheView) {
    Search([](HWND box) { TypeTitle(box, "zebra"); });
    EXPECT_EQ(counters_, (std::vector<std::string>{"5", "0"}));
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "No titles match the search keys.");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpSearchFile()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(ReadFile(ResultName()), "");
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_EQ(Shown(), "Alien;Colonel Mustard;Lone Star;Star Wars;Vertigo;");
    EXPECT_EQ(TestSession().TheRecordWindow.totalRecords, 5);

    // A search that could not read the catalog found nothing, but says why
    // instead.
    TestDriver::ClearMessageBoxes();
    std::filesystem::remove(folder_ / "lumidata.dat");
    // When the catalog cannot be opened, an earlier result may be put back on view; removing that
    // file too leaves nothing to fall back on. More than one message may follow, so the test fixes
    // the first and rules out the one about no matches.
    std::filesystem::remove(ResultPath());
    Search([](HWND box) { TypeTitle(box, "zebra"); });
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts()[0], "Unable to open base file");
    for (const std::string& text : MessageTexts())
        EXPECT_NE(text, "No titles match the search keys.");
}

TEST_F(SearchTest, NoMatchAfterAResultShowsTheCatalogAgain) {
    Search([](HWND box) { TypeTitle(box, "star"); });
    // Makes sure the view is on the result, so that finding it on the catalog at the end is a real
    // change.
    ASSERT_EQ(TestSession().TheRecordWindow.totalRecords, 3);
    // The earlier result is overwritten, so the view cannot go on showing it.
    Search([](HWND box) { TypeTitle(box, "zebra"); });
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"No titles match the search keys."}));
    EXPECT_EQ(ReadFile(ResultName()), "");
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
    EXPECT_EQ(Shown(), "Alien;Colonel Mustard;Lone Star;Star Wars;Vertigo;");
    EXPECT_EQ(TestSession().TheRecordWindow.totalRecords, 5);
}

TEST_F(SearchTest, CatalogEndingInAFractionIsSearchedWholeAndReported) {
    // The 100 bytes are less than a record. They must be neither counted nor copied nor cut off:
    // the counter stays at 5, the result holds whole records, and the catalog keeps its tail.
    WriteFile("lumidata.dat", catalog_ + std::string(100, 'x'));
    Search([](HWND box) { TypeTitle(box, "star"); });
    EXPECT_EQ(counters_, (std::vector<std::string>{"5", "3"}));
    EXPECT_EQ(ReadFile(ResultName()), Bytes({1, 2, 3}));
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "Found fractional record\nFile cannot be valid Lumitape data file");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "FileRecords()");
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()), ResultPath());
    EXPECT_EQ(Shown(), "Colonel Mustard;Lone Star;Star Wars;");
    EXPECT_EQ(ReadFile("lumidata.dat"), catalog_ + std::string(100, 'x'));
}

TEST_F(SearchTest, NewSearchStartsWithoutKeysAndReadsTheCatalogNotTheView) {
    // In year order Vertigo (1958) comes before Alien (1979), so a search that read the view
    // instead of the file would give its result away by the order.
    SendMessage(window_, WM_COMMAND, IDM_VIEW_YEAR, 0);
    ASSERT_EQ(Shown(), "Vertigo;Star Wars;Alien;Colonel Mustard;Lone Star;");
    // Left over from an edit: not a key of the next search.
    StoreLeft(TestSession().EditRecord.title, "Alien");
    // Taken as keys, this title and subject would match Alien alone and the second counter would
    // be 1, not 5.
    TestSession().EditRecord.subject = 'T';
    Search([](HWND) {});
    EXPECT_EQ(counters_, (std::vector<std::string>{"5", "5"}));
    EXPECT_EQ(ReadFile(ResultName()), catalog_);
    EXPECT_EQ(Shown(), "Alien;Colonel Mustard;Lone Star;Star Wars;Vertigo;");
    // The kind of view is kept although the result is listed in catalog order: the search itself
    // does not sort.
    EXPECT_EQ(TestSession().TheRecordWindow.viewKind, VIEW_YEAR);
}

TEST_F(SearchTest, CancelSearchesNothingAndKeepsTheFormat) {
    TestDriver::OnDialog("SearchBox", [](HWND box) {
        TypeTitle(box, "star");
        TestDriver::PressKey(box, Qt::Key_Minus, Qt::AltModifier);
        // The format changes at once, while the box is still open. Cancelling therefore gives up
        // the search but not the format.
        EXPECT_EQ(TestSession().TheView.format, IDM_SHORTFORMAT);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_SHORTFORMAT), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_LONGFORMAT), BST_UNCHECKED);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    TestDriver::PressKey(window_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(TestSession().TheView.format, IDM_SHORTFORMAT);
    EXPECT_FALSE(Exists(ResultName()));
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));

    // The next search box starts in the format now shown.
    TestDriver::OnDialog("SearchBox", [](HWND box) {
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_SHORTFORMAT), BST_CHECKED);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_SEARCH, 0);
}

TEST_F(SearchTest, MissingCatalogIsReportedAndAnEarlierResultShownAgain) {
    Search([](HWND box) { TypeTitle(box, "star"); });
    // Puts the catalog back on view, so that the failed search below has to bring the earlier
    // result back and does not merely leave it there.
    SendMessage(window_, WM_COMMAND, IDM_VIEW_TITLE, 0);
    ASSERT_EQ(TestSession().TheRecordWindow.totalRecords, 5);
    std::filesystem::remove(folder_ / "lumidata.dat");
    Search([](HWND box) { TypeTitle(box, "alien"); });
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "Unable to open base file");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "MwpSearchFile()");
    // A failure has the exclamation icon, where a search that just found nothing has the
    // information one.
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    // Still the three records of "star" and not Alien: a search that cannot read its input must
    // leave the old result whole.
    EXPECT_EQ(ReadFile(ResultName()), Bytes({1, 2, 3}));
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()), ResultPath());
    EXPECT_EQ(Shown(), "Colonel Mustard;Lone Star;Star Wars;");
}

// "R&ecord Format" and "Canc&el" share their letter: Alt+E goes from one to
// the other and cancels nothing; Return on Cancel then does.
TEST_F(SearchTest, SharedMnemonicMovesBetweenFormatAndCancel) {
    for (const char* name : {"SearchBox", "WholeCatBox"}) {
        SCOPED_TRACE(name);
        std::vector<int> focused;
        TestDriver::OnDialog(name, [&focused](HWND box) {
            // Four presses go there and back twice and end on Cancel, where the focus has to be
            // for the Return that follows.
            for (int press = 0; press < 4; ++press) {
                TestDriver::PressKey(box, Qt::Key_E, Qt::AltModifier);
                // A 0 stands for a box that Alt+E has closed. It makes the comparison below fail
                // plainly, without asking for the focus of a box that is gone.
                focused.push_back(IsWindow(box) ? GetDlgCtrlID(GetFocus()) : 0);
            }
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        // The name is made a std::string because comparing two char pointers would compare
        // addresses, not text.
        SendMessage(window_, WM_COMMAND,
                    std::string(name) == "SearchBox" ? IDM_SEARCH : IDM_WHOLECATALOG, 0);
        EXPECT_EQ(focused, (std::vector<int>{IDM_LONGFORMAT, IDCANCEL, IDM_LONGFORMAT, IDCANCEL}));
        EXPECT_FALSE(Exists(ResultName()));
        EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
                  std::string(TestSession().CurrentCatalog.Path()));
    }
}

// The clock is read at every 64th record, and the counters shown when 40 ms
// have gone by since they last were; at the end, exactly.
TEST_F(SearchTest, CountersFollowTheClockAndEndExact) {
    // SetUp started the program on five records. It is stopped and started again to open a catalog
    // of 300, long enough to pass four multiples of 64.
    Stop();
    WriteFile("lumidata.dat", FilmCatalog(300));
    ASSERT_NE(Start(), nullptr);
    // The clock starts at 0 and goes on by 40 ms, exactly the interval needed, so the readings at
    // 64, 128, 192 and 256 all update the counter. 300 is no multiple of 64 and can come just from
    // the exact count at the end.
    TestDriver::SetTicks(0, 40);
    Search([](HWND) {});
    EXPECT_EQ(TestDriver::TextsShown("SearchBox", IDC_SEARCH_RECORDS_IN),
              (std::vector<std::string>{"64", "128", "192", "256", "300"}));
    EXPECT_EQ(counters_, (std::vector<std::string>{"300", "300"}));
}
