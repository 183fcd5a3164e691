/*
 * Drives the box that edits a catalog's description sets, from opening it to the bytes it leaves
 * on disk. The tests put files in place, start the program, and hand a script to the test driver,
 * which runs it inside the modal box. Afterwards they compare three places that must agree: the
 * set's file, the session's description lists and, in some tests, the line drawn in the main
 * window. A set is a run of 15-byte entries without separators, so entry n starts at byte n * 15.
 * Closing with a changed set gives 1, cancelling gives 0.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "app/viewstate.h"
#include "descriptions/customize_dlg.h"
#include "descriptions/desclists.h"
#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_customize.h"
#include "resources/strings.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "uitest.h"

namespace {

// Joins entries end to end, as a set's file holds them. Each text is padded by DescriptionEntry,
// so four texts make 60 bytes and the third starts at byte 30.
std::string Entries(std::initializer_list<const char*> texts) {
    std::string bytes;
    for (const char* t : texts) bytes += DescriptionEntry(t);
    return bytes;
}

// The colour set in use when there is no file. Tests that replace the first entry append
// substr(15) of this, which is the other three entries unchanged.
const std::string kDefaultColors =
    Entries({"Color", "Black and White", "Colorized B+W", "Color/B+W Mix"});

// Reads the list's texts in order without trimming, so padded and unpadded lines compare as
// different.
std::vector<std::string> Lines(HWND box) {
    std::vector<std::string> lines;
    for (int i = 0; i < ListGetCount(box, IDC_CUST_LIST); ++i)
        lines.push_back(ListGetText(box, IDC_CUST_LIST, i));
    return lines;
}

// What a static shows, which for the record code is not its text.
std::string Shown(HWND box, int id) {
    // The id must belong to a control of the box, as its widget is read at once. A control that is
    // not a label gives "?", which matches none of the codes expected here, so the test fails
    // instead of crashing.
    auto* label = qobject_cast<QLabel*>(GetDlgItem(box, id)->widget.data());
    return label ? label->text().toStdString() : "?";
}

class CustomizeTest : public UiTest {
protected:
    // A catalog of one Western in colour, so the long format shows both
    // descriptions.
    void StartWithWestern() {
        // The code '&' is chosen for the subject because an ampersand in a static's text marks a
        // shortcut letter, so this one record also tests how the box escapes it.
        CatalogRecord r = MakeRecord("Rio Bravo", "1959");
        r.subject = '&';
        r.form = 'A';
        r.color = 'A';
        // The catalog must be on disk before Start, and the long format chosen after it, or
        // CodesLine would have no line of codes to read.
        WriteFile("lumidata.dat", RecordBytes(r));
        ASSERT_NE(Start(), nullptr);
        SendMessage(window_, WM_COMMAND, IDM_LONGFORMAT, 0);
    }
    // Opens the box directly instead of through the menu command, because only DialogBox hands
    // back the result that the tests check.
    int Customize(int command, TestDriver::Script script) {
        // The script has to be registered first: DialogBox does not return until the box has
        // closed, so nothing after it could still work the controls.
        TestDriver::OnDialog(kCustomizeDescsTemplate, std::move(script));
        // The box gets pointers into the session, so accepting a set changes the lists that the
        // program itself draws from. The struct may live on the stack because it is needed only
        // until DialogBox returns.
        CustomizeParam param{&TestSession().DescriptionLists, &TestSession().DescFilesBuilt,
                             command};
        return DialogBox(kCustomizeDescsTemplate, window_, CUSTOMIZEDESCSDLG,
                         reinterpret_cast<LPARAM>(&param));
    }
    // The long-format line under the title: the record's coded fields.
    std::string CodesLine() {
        // The title is text 0 and the codes are text 1. With fewer texts drawn the result is
        // empty, which fails the comparison rather than reading past the end.
        auto drawn = TestDriver::Paint(window_);
        return drawn.size() > 1 ? drawn[1].text : "";
    }
};

}  // namespace

TEST_F(CustomizeTest, EachCommandOpensItsList) {
    // One row for each menu command. The entry count also fixes the size of a set's file: 42
    // subjects make 630 bytes, 24 forms make 360.
    struct Case {
        int command;
        const char* header;
        int entries;
        const char* first;
        const char* last;
    } cases[] = {
        {IDM_CUST_SUBJECTS, "Subjects", 42, "Action", "Miscellaneous"},
        {IDM_CUST_FORMS, "Forms", 24, "Adventure", "Variety"},
        {IDM_CUST_RATINGS, "Ratings", 8, "**** Excellent", "+ Abysmal"},
        {IDM_CUST_FORMATS, "Formats", 14, "VHS Video", "Other Format"},
        {IDM_CUST_COLORS, "Color Types", 4, "Color", "Color/B+W Mix"},
        {IDM_CUST_SOUNDS, "Sound Types", 8, "Mono Sound", "Dubbed Sound"},
        {IDM_CUST_MPAA, "MPAA Codes", 8, "MPAA G Rated", "[not assigned]"},
    };
    ASSERT_NE(Start(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        TestDriver::OnDialog(kCustomizeDescsTemplate, [&](HWND box) {
            EXPECT_EQ(GetDlgItemText(box, IDC_CUST_LIST_NAME), c.header);
            std::vector<std::string> lines = Lines(box);
            // Stops the script here on a wrong count, as front() and back() must not be called on
            // an empty list.
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.entries));
            EXPECT_EQ(lines.front(), DescriptionEntry(c.first));
            EXPECT_EQ(lines.back(), DescriptionEntry(c.last));
            // The first entry is ready to edit, trimmed.
            EXPECT_EQ(GetDlgItemText(box, IDC_CUST_DESCRIPTION), c.first);
            EXPECT_EQ(GetDlgItemText(box, IDC_CUST_ITEM_NUMBER), "0");
            EXPECT_EQ(GetDlgItemText(box, IDC_CUST_RECORD_CODE), "A");
            EXPECT_EQ(ListGetCurSel(box, IDC_CUST_LIST), 0);
            EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_CUST_DESCRIPTION));
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(c.command), 0);
    }
    // Shows that each of the seven commands opened one box. Without this, a command that opened
    // nothing would skip its script and pass.
    EXPECT_EQ(TestDriver::OpenedDialogs().size(), 7u);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CustomizeTest, ChangedDescriptionIsWrittenAndShown) {
    StartWithWestern();
    // The starting point for the comparison after the edit: '&' reads as Western, form A as
    // Adventure and colour A as Color, with their padding trimmed.
    EXPECT_EQ(CodesLine(), "        Western Adventure    Color  ");
    int result = Customize(IDM_CUST_SUBJECTS, [](HWND box) {
        TestDriver::ChooseListLine(box, IDC_CUST_LIST, 39);
        // The line's text as it is, trailing blanks and all.
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_DESCRIPTION), DescriptionEntry("Western"));
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_ITEM_NUMBER), "39");
        // The ampersand is doubled in the control's text so that the label shows a single one.
        // Code B further down needs no doubling and reads the same both ways.
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_RECORD_CODE), "&&");
        EXPECT_EQ(Shown(box, IDC_CUST_RECORD_CODE), "&");
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_CUST_DESCRIPTION));
        TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Cowboy");
        // Return in the edit accepts the item.
        TestDriver::PressKey(box, Qt::Key_Return);
        // The accepted line stands in the list unpadded. It is filled up to 15 characters only on
        // the way to the file, where Cowboy takes 6 characters and 9 blanks.
        EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 39), "Cowboy");
        EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 40), DescriptionEntry("Youth"));
        // The count and the selection show that accepting replaces the line in place; an insertion
        // would shift Youth and the codes after it.
        EXPECT_EQ(ListGetCount(box, IDC_CUST_LIST), 42);
        EXPECT_EQ(ListGetCurSel(box, IDC_CUST_LIST), 39);
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_ITEM_NUMBER), "39");
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_CUST_DESCRIPTION));
        // Nothing is written before the set is accepted.
        EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::Subjects, '&'),
                  DescriptionEntry("Western"));
        TestDriver::ChooseListLine(box, IDC_CUST_LIST, 1);
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_RECORD_CODE), "B");
        EXPECT_EQ(Shown(box, IDC_CUST_RECORD_CODE), "B");
        TestDriver::Click(box, IDC_CUST_ACCEPT_SET);
    });
    EXPECT_EQ(result, 1);
    std::string bytes = ReadFile("lumisubj.cfg");
    // 42 entries of 15 bytes. A wrong size ends the test here, before substr is asked for a
    // position that may lie past the end.
    ASSERT_EQ(bytes.size(), 630u);
    std::string expected;
    // The subjects' default texts are string resources 256 to 297, already 15 characters long, so
    // they join without padding.
    for (int i = 0; i < 42; ++i)
        expected += i == 39 ? DescriptionEntry("Cowboy") : std::string(StringText(256 + i));
    EXPECT_EQ(bytes, expected);
    // Entries 38 to 40, bytes 570 to 614: the shorter word must not have moved its neighbours.
    EXPECT_EQ(bytes.substr(38 * 15, 45),
              DescriptionEntry("War") + DescriptionEntry("Cowboy") + DescriptionEntry("Youth"));
    // The lists in memory are rebuilt when the set is accepted, so the new text is found without a
    // restart, and the view below draws it.
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::Subjects, '&'),
              DescriptionEntry("Cowboy"));
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::Subjects, '%'),
              DescriptionEntry("War"));
    EXPECT_EQ(CodesLine(), "        Cowboy Adventure    Color  ");
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CustomizeTest, FifteenCharactersAndNoMore) {
    ASSERT_NE(Start(), nullptr);
    int result = Customize(IDM_CUST_COLORS, [](HWND box) {
        // The text typed has 19 characters, so the edit drops the last four, "trip". The 15 that
        // remain fill an entry exactly and need no padding.
        TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Technicolor 3-strip");
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_DESCRIPTION), "Technicolor 3-s");
        TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
        EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 0), "Technicolor 3-s");
        TestDriver::Click(box, IDC_CUST_ACCEPT_SET);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadFile("lumicolr.cfg"), "Technicolor 3-s" + kDefaultColors.substr(15));
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
              "Technicolor 3-s");
}

// A control character reaches the edit only by a paste; it would go raw
// into the description file. Accept Item, by click or Return, refuses it
// and leaves the box open with that character selected.
TEST_F(CustomizeTest, APastedControlCharacterIsRefused) {
    ASSERT_NE(Start(), nullptr);
    // The field "at" is the index of the control character in the pasted text: the tab follows the
    // four letters of Tech, the line break follows three, and the escape character comes first.
    struct Case {
        const char* pasted;
        int at;
        bool byReturn;
    } cases[] = {{"Tech\tnicolor", 4, true}, {"two\nlines", 3, false}, {"\x1b[1m", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        TestDriver::ClearMessageBoxes();
        // Filled in by the script and checked after the box has closed. The -1 values match no
        // row, so an edit that was not found fails the test.
        std::string kept;
        int selStart = -1, selLength = -1;
        int result = Customize(IDM_CUST_COLORS, [&](HWND box) {
            // Emptied first, so the pasted text is all the edit holds and the selection can be
            // compared with "at" directly.
            SetDlgItemText(box, IDC_CUST_DESCRIPTION, "");
            QApplication::clipboard()->setText(c.pasted);
            TestDriver::PressKey(box, Qt::Key_V, Qt::ControlModifier);
            if (c.byReturn)
                TestDriver::PressKey(box, Qt::Key_Return);
            else
                TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
            kept = GetDlgItemText(box, IDC_CUST_DESCRIPTION);
            auto* edit =
                qobject_cast<QLineEdit*>(GetDlgItem(box, IDC_CUST_DESCRIPTION)->widget.data());
            EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_CUST_DESCRIPTION));
            if (edit) {
                selStart = edit->selectionStart();
                selLength = edit->selectionLength();
            }
            EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 0), DescriptionEntry("Color"));
            // Accepting the set still succeeds, and writes the list's unchanged lines. That the
            // file then equals the defaults proves the refused text never got past the edit.
            TestDriver::Click(box, IDC_CUST_ACCEPT_SET);
        });
        EXPECT_EQ(result, 1);
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
                  "Tab, line breaks and other control characters cannot be stored.");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "CustomizeDescsDlg()");
        EXPECT_EQ(kept, c.pasted);
        EXPECT_EQ(selStart, c.at);
        EXPECT_EQ(selLength, 1);
        EXPECT_EQ(ReadFile("lumicolr.cfg"), kDefaultColors);
    }
}

TEST_F(CustomizeTest, RecalledDefaultJoinsTheCustomSet) {
    // Written before Start, which loads the set, so the box opens with these texts instead of the
    // defaults.
    WriteFile("lumicolr.cfg", Entries({"Technicolor", "Monochrome", "Sepia", "Tinted"}));
    ASSERT_NE(Start(), nullptr);
    int result = Customize(IDM_CUST_COLORS, [](HWND box) {
        EXPECT_EQ(Lines(box), (std::vector<std::string>{
                                  DescriptionEntry("Technicolor"), DescriptionEntry("Monochrome"),
                                  DescriptionEntry("Sepia"), DescriptionEntry("Tinted")}));
        TestDriver::ChooseListLine(box, IDC_CUST_LIST, 1);
        TestDriver::Click(box, IDC_CUST_RECALL_ITEM);
        EXPECT_EQ(GetDlgItemText(box, IDC_CUST_DESCRIPTION), "Black and White");
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_CUST_DESCRIPTION));
        // The line waits for Accept Changed Item.
        EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 1), DescriptionEntry("Monochrome"));
        TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
        EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 1), "Black and White");
        TestDriver::Click(box, IDC_CUST_ACCEPT_SET);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadFile("lumicolr.cfg"),
              Entries({"Technicolor", "Black and White", "Sepia", "Tinted"}));
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'B'),
              "Black and White");
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'D'),
              DescriptionEntry("Tinted"));
}

TEST_F(CustomizeTest, RestoreDeletesTheSetAndDiscardsEdits) {
    WriteFile("lumicolr.cfg", Entries({"Technicolor", "Monochrome", "Sepia", "Tinted"}));
    // 24 forms of 15 bytes, so any form reads as fifteen times f. It shows that restoring the
    // colours leaves another set's file and descriptions alone.
    WriteFile("lumiform.cfg", std::string(360, 'f'));
    StartWithWestern();
    EXPECT_EQ(CodesLine(), "        Western fffffffffffffff    Technicolor  ");
    int result = Customize(IDM_CUST_COLORS, [](HWND box) {
        TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Kodachrome");
        // The edit is accepted into the list first, so that Restore has a pending change to
        // discard.
        TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
        TestDriver::Click(box, IDC_CUST_RESTORE_SET);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Exists("lumicolr.cfg"));
    EXPECT_FALSE(Exists("lumicolr.new"));
    EXPECT_EQ(ReadFile("lumiform.cfg"), std::string(360, 'f'));
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
              DescriptionEntry("Color"));
    EXPECT_EQ(CodesLine(), "        Western fffffffffffffff    Color  ");
    EXPECT_TRUE(MessageTexts().empty());

    // Without a file, Restore only loads the defaults again.
    result =
        Customize(IDM_CUST_COLORS, [](HWND box) { TestDriver::Click(box, IDC_CUST_RESTORE_SET); });
    // A missing file counts as success: the result is 1 and no message appears.
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Exists("lumicolr.cfg"));
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'D'),
              DescriptionEntry("Color/B+W Mix"));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(CustomizeTest, CancelChangesNothing) {
    const std::string custom = Entries({"Technicolor", "Monochrome", "Sepia", "Tinted"});
    WriteFile("lumicolr.cfg", custom);
    ASSERT_NE(Start(), nullptr);
    int result = Customize(IDM_CUST_COLORS, [](HWND box) {
        TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Kodachrome");
        TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
        TestDriver::ChooseListLine(box, IDC_CUST_LIST, 2);
        TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Agfa");
        TestDriver::PressKey(box, Qt::Key_Return);
        EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 2), "Agfa");
        // Escape cancels the whole box, including the two items already accepted into its list.
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile("lumicolr.cfg"), custom);
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
              DescriptionEntry("Technicolor"));
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'C'),
              DescriptionEntry("Sepia"));

    // Cancel with no file leaves none behind.
    result = Customize(IDM_CUST_RATINGS, [](HWND box) {
        // Accepting an item touches only the list, so cancelling afterwards must not create a
        // file.
        TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(Exists("lumiratg.cfg"));
    EXPECT_TRUE(MessageTexts().empty());
}

// A set that cannot be written or deleted is said, with the file and the
// reason, and the box stays open with its edits, so the user may try again
// or cancel.
TEST_F(CustomizeTest, SetThatCannotBeChangedIsReportedAndKeptInTheBox) {
    const std::string custom = Entries({"Technicolor", "Monochrome", "Sepia", "Tinted"});
    // "failAt" tells which file operation fails, so a write is broken both at its first step and
    // at a later one. Each text has one %s for the file's path.
    struct Case {
        const char* name;
        int button;
        long failAt;
        int error;
        const char* text;
    } cases[] = {
        {"disk full", IDC_CUST_ACCEPT_SET, 2, ENOSPC,
         "Could not write the description set %s:\nNo space left on device.\nNothing was "
         "saved; the changes are still in the box."},
        {"read-only folder", IDC_CUST_ACCEPT_SET, 1, EROFS,
         "Could not write the description set %s:\nRead-only file system.\nNothing was "
         "saved; the changes are still in the box."},
        {"restore refused", IDC_CUST_RESTORE_SET, 1, EACCES,
         "Could not delete the description set %s:\nPermission denied.\nIts descriptions stay "
         "in use."},
    };
    WriteFile("lumicolr.cfg", custom);
    ASSERT_NE(Start(), nullptr);
    // The message names the file by its resolved path, so links in the test folder's path are
    // resolved here too.
    const std::string file = (std::filesystem::canonical(folder_) / "lumicolr.cfg").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver::ClearMessageBoxes();
        // Made anew for each case, so that operations and failures are counted from zero.
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.FailAt(c.failAt, c.error);
        SetProgramFileSystem(&faulty);
        int result = Customize(IDM_CUST_COLORS, [&](HWND box) {
            TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Kodachrome");
            TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
            TestDriver::Click(box, c.button);
            // Still open, with the edit.
            EXPECT_TRUE(IsWindow(box));
            EXPECT_EQ(ListGetText(box, IDC_CUST_LIST, 0), "Kodachrome");
            TestDriver::Click(box, IDCANCEL);
        });
        // Taken out before the checks below read the disk, and before the object goes out of scope
        // while the program still points to it.
        SetProgramFileSystem(nullptr);
        EXPECT_EQ(result, 0);
        // Proves that the planned failure was really met; otherwise a case could pass without
        // testing anything.
        EXPECT_EQ(faulty.Failures(), 1);
        EXPECT_EQ(ReadFile("lumicolr.cfg"), custom);
        EXPECT_FALSE(Exists("lumicolr.new"));
        EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
                  DescriptionEntry("Technicolor"));
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        char expected[400];
        std::snprintf(expected, sizeof expected, c.text, file.c_str());
        EXPECT_EQ(TestDriver::MessageBoxes()[0].text, expected);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "CustomizeDescsDlg()");
        // The mask leaves only the icon bits, so the buttons of the message box do not matter to
        // the comparison.
        EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
                  static_cast<UINT>(MB_ICONEXCLAMATION));
    }
}

TEST_F(CustomizeTest, RebuildingShowsTheMessagesOfInitDescLists) {
    ASSERT_NE(Start(), nullptr);
    // A set of forms spoilt after the start stops the rebuild there.
    WriteFile("lumiform.cfg", "too short");
    int result = Customize(IDM_CUST_COLORS, [](HWND box) {
        TestDriver::Type(box, IDC_CUST_DESCRIPTION, "Kodachrome");
        TestDriver::Click(box, IDC_CUST_ACCEPT_ITEM);
        TestDriver::Click(box, IDC_CUST_ACCEPT_SET);
    });
    // The result is still 1, because the colour set itself was written. The trouble with the forms
    // comes up later, in the rebuild, and is reported on its own.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadFile("lumicolr.cfg"), DescriptionEntry("Kodachrome") + kDefaultColors.substr(15));
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "The description set " + (folder_ / "lumiform.cfg").string() +
                  " is shorter than its list.\nDelete or rename it to use the original "
                  "descriptions.");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "InitDescLists()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK,
              static_cast<UINT>(MB_ICONEXCLAMATION));
    // Color Types comes before Forms in the rebuild.
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::ColorTypes, 'A'),
              DescriptionEntry("Kodachrome"));
    // The forms loaded at the start stay in use, as the nine bytes now in their file cannot fill
    // the 360 that the list needs.
    EXPECT_EQ(DescriptionLookup(TestSession().DescriptionLists, ListId::Forms, 'A'),
              DescriptionEntry("Adventure"));
}
