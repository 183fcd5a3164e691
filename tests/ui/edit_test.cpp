/*
 * Drives the Add, Change and Delete commands and the single-field dialogs with scripted clicks,
 * keys and pastes, then checks the bytes left in the edited record and the queue of pending
 * transactions. A dialog runs until its script ends it, so each script is registered with OnDialog
 * before the command or key that opens the dialog, and a script for an inner box is registered
 * inside the script of the outer one. Tests of whole commands start from the main window and read
 * PendingTransactions. Tests of a single field call RunField and read EditRecord. Both belong to
 * the one test session, which also holds the selected record.
 */
#include <QApplication>
#include <QClipboard>
#include <cstring>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "descriptions/desclists.h"
#include "platform/dialog.h"
#include "platform/problems.h"
#include "resources/commandids.h"
#include "resources/ids_acd.h"
#include "resources/ids_fields.h"
#include "transactions/fielddlgs_dlg.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"
#include "uitest.h"

namespace {

// Gives each test a catalog of two records, a selection by mouse and a readable form of the
// pending queue.
class EditTest : public UiTest {
protected:
    // The file is written before Start so that the program opens with it: Alien is record 0 and
    // Heat record 1. The clock is then held at 22 December 2026, which is why every addition below
    // is dated 20261222, while Heat keeps its own date of 19960301.
    void StartWithCatalog() {
        // Heat carries codes and a name in stored form, so that the Change dialog has something to
        // translate: 'H' shows as Crime, 'D' as MPAA R Rated and "Pacino,Al" as Al Pacino.
        CatalogRecord heat = MakeRecord("Heat", "1995");
        StoreLeft(heat.actor1, "Pacino,Al");
        heat.subject = 'H';
        heat.mpaa = 'D';
        StoreRight(heat.length, "170");
        // Nine bytes are the eight digits and their ending NUL.
        std::memcpy(heat.entryDate, "19960301", 9);
        WriteFile("lumidata.dat", RecordBytes(MakeRecord("Alien", "1979")) + RecordBytes(heat));
        ASSERT_NE(Start(), nullptr);
        TestDriver::SetClock(DayAt(2026, 12, 22, 10));
    }
    // Selects by a click, as the view counts eight text lines to a record. The point lies one
    // pixel below the record's top edge: for index 1 that is 8 * lineHeight + 1.
    void SelectRecord(int index) {
        SendMessage(window_, WM_LBUTTONDOWN, 0,
                    MAKELPARAM(2, index * 8 * TestSession().TheView.lineHeight + 1));
    }
    // One string for each node in list order: the code, the title without its padding and the
    // entry date, such as "A Casablanca 20261222". The order matters to the tests, since a change
    // must queue its deletion before its addition.
    std::vector<std::string> Queue() const {
        std::vector<std::string> out;
        for (const TransactionNode* n = TestSession().PendingTransactions; n; n = n->next)
            out.push_back(std::string(1, n->code) + " " + Trimmed(FieldText(n->record.title)) +
                          " " + std::string(FieldText(n->record.entryDate)));
        return out;
    }
};

// Runs one field dialog on its own with EditRecord blank, as a caller does.
template <typename Script>
int RunField(const char* name, DLGPROC proc, Script script) {
    // The blanks go in first, so that a byte BlankRecord does not set holds a space and not what
    // an earlier run in the same test left there.
    std::memset(&TestSession().EditRecord, ' ', sizeof TestSession().EditRecord);
    BlankRecord(TestSession().EditRecord);
    TestDriver::OnDialog(name, script);
    // Returns only when the script has ended the box, and passes on the procedure's result, which
    // the tests expect to be 1 after OK.
    return DialogBox(name, nullptr, proc, SessionParam(TestSession()));
}

// Pastes `text` into an edit as a user does, through the clipboard and
// Ctrl+V, after whatever the edit holds.
void Paste(HWND box, int id, const QString& text) {
    // The clipboard must be filled and the edit must have the focus before the key is sent,
    // because the key goes to the box and not to the edit by name.
    QApplication::clipboard()->setText(text);
    SetFocus(GetDlgItem(box, id));
    TestDriver::PressKey(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

// Adds a film with no mouse click at all: Ctrl+A opens the dialog, Alt and a letter open the field
// boxes, and Return accepts each box and then the whole dialog.
TEST_F(EditTest, AddByKeyboardAlone) {
    StartWithCatalog();
    std::string shownTitle, shownYear;
    TestDriver::OnDialog(kACDTemplate, [&](HWND acd) {
        TestDriver::OnDialog(kTitleTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_TITLE_EDIT, "Casablanca");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        // This returns only after the Title box has ended, so the text in the Add dialog can be
        // read on the next line.
        TestDriver::PressKey(acd, Qt::Key_I, Qt::AltModifier);
        shownTitle = GetDlgItemText(acd, IDC_ACD_TITLE_TEXT);
        TestDriver::OnDialog(kYearTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_YEAR_EDIT, "1942");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(acd, Qt::Key_Y, Qt::AltModifier);
        shownYear = GetDlgItemText(acd, IDC_ACD_YEAR_TEXT);
        EXPECT_EQ(IsDlgButtonChecked(acd, IDC_ACD_TITLE_CHECK), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(acd, IDC_ACD_ADD), BST_CHECKED);
        // The dialog was opened to add, so the button for another action cannot be chosen.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(acd, IDC_ACD_CHANGE)));
        TestDriver::PressKey(acd, Qt::Key_Return);
    });
    TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    // The shown title keeps its padding to the field's 40 characters: 10 letters and 30 blanks.
    EXPECT_EQ(shownTitle, "Casablanca" + std::string(30, ' '));
    EXPECT_EQ(shownYear, "1942");
    EXPECT_EQ(Queue(), (std::vector<std::string>{"A Casablanca 20261222"}));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "1");
    // The queued record is compared byte for byte, so the padding and the fields nobody touched
    // must be right as well as the title, the year and the date.
    CatalogRecord expected = MakeRecord("Casablanca", "1942");
    std::memcpy(expected.entryDate, "20261222", 9);
    EXPECT_EQ(RecordBytes(TestSession().PendingTransactions->record), RecordBytes(expected));
}

// The plain letter of a field opens its box, as Alt and the letter do,
// while the focus is on a check box or button (the box has no edit).
TEST_F(EditTest, PlainLettersOpenTheFieldBoxes) {
    StartWithCatalog();
    std::string shownYear;
    TestDriver::OnDialog(kACDTemplate, [&](HWND acd) {
        TestDriver::OnDialog(kYearTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_YEAR_EDIT, "1942");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::PressKey(acd, Qt::Key_Y);
        // Read before Escape, since the dialog's controls can be asked only while it is open.
        shownYear = GetDlgItemText(acd, IDC_ACD_YEAR_TEXT);
        TestDriver::PressKey(acd, Qt::Key_Escape);
    });
    TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    // The list holds the dialogs in the order they opened, and the exact match shows that the
    // letter opened the Year box once and nothing else.
    EXPECT_EQ(TestDriver::OpenedDialogs(), (std::vector<std::string>{kACDTemplate, kYearTemplate}));
    EXPECT_EQ(shownYear, "1942");
}

// Nothing is selected after the start, so both keys must answer with the message and open no
// dialog.
TEST_F(EditTest, ChangeAndDeleteNeedASelection) {
    StartWithCatalog();
    for (int key : {Qt::Key_C, Qt::Key_D}) {
        // Cleared on each pass, so that the count of one below belongs to this key alone.
        TestDriver::ClearMessageBoxes();
        TestDriver::PressKey(window_, key, Qt::ControlModifier);
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_EQ(
            TestDriver::MessageBoxes()[0].text,
            "No Record Selected\nDisplay file, point to record and\n click left mouse button");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONASTERISK);
    }
    EXPECT_TRUE(TestDriver::OpenedDialogs().empty());
}

// A change is queued as two transactions, even when no field was edited: the deletion of the
// record under its old date, then an addition under today's date. The pending count in the menu
// therefore rises by 2.
TEST_F(EditTest, ChangeWithoutEditsQueuesDeleteThenAdd) {
    StartWithCatalog();
    SelectRecord(1);
    std::vector<std::string> shown;
    TestDriver::OnDialog(kACDTemplate, [&](HWND acd) {
        // These texts are filled from the selected record when the dialog opens. A field that is
        // blank in the record, here the director, shows as an empty string.
        for (int id :
             {IDC_ACD_TITLE_TEXT, IDC_ACD_YEAR_TEXT, IDC_ACD_SUBJECT_TEXT, IDC_ACD_ACTOR1_TEXT,
              IDC_ACD_MPAA_TEXT, IDC_ACD_LENGTH_TEXT, IDC_ACD_DIRECTOR_TEXT})
            shown.push_back(GetDlgItemText(acd, id));
        TestDriver::Click(acd, IDOK);
    });
    TestDriver::PressKey(window_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Heat" + std::string(36, ' '), "1995", "Crime          ",
                                        "Al Pacino", "MPAA R Rated   ", "170 minutes", ""}));
    EXPECT_EQ(Queue(), (std::vector<std::string>{"D Heat 19960301", "A Heat 20261222"}));
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "2");
}

// The two passes set Heat's length to 171 and then to 172. The queue must still hold one deletion
// and one addition, not four transactions: the deletion with the catalog's 170, and the addition
// with 172, while 171 is gone.
TEST_F(EditTest, SecondChangeOfTheSameKeyReplacesTheFirst) {
    StartWithCatalog();
    SelectRecord(1);
    for (const char* length : {"171", "172"}) {
        TestDriver::OnDialog(kACDTemplate, [length](HWND acd) {
            // Both scripts are registered afresh on each pass, because each pass opens both boxes
            // again.
            TestDriver::OnDialog(kLengthTemplate, [length](HWND box) {
                TestDriver::Type(box, IDC_LENGTH_EDIT, length);
                TestDriver::Click(box, IDOK);
            });
            TestDriver::Click(acd, IDC_ACD_LENGTH_CHECK);
            TestDriver::Click(acd, IDOK);
        });
        // Sent as the menu command, where other tests press Ctrl+C. The selection made before the
        // loop serves both passes.
        SendMessage(window_, WM_COMMAND, IDM_CHANGE, 0);
    }
    // Must hold before the next lines, which follow the list to its second node.
    ASSERT_EQ(Queue(), (std::vector<std::string>{"D Heat 19960301", "A Heat 20261222"}));
    EXPECT_EQ(std::string(TestSession().PendingTransactions->record.length), "170");
    EXPECT_EQ(std::string(TestSession().PendingTransactions->next->record.length), "172");
}

// A deletion takes the record as it was selected, with its old entry date, and the dialog offers
// no field to edit.
TEST_F(EditTest, DeleteQueuesTheSelectedRecordAsItIs) {
    StartWithCatalog();
    SelectRecord(1);
    // A copy taken before the command runs, so that the comparison does not depend on what the
    // session holds afterwards.
    CatalogRecord selected = TestSession().SelectedRecord;
    TestDriver::OnDialog(kACDTemplate, [](HWND acd) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(acd, IDC_ACD_TITLE_CHECK)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(acd, IDC_ACD_COMMENT_CHECK)));
        TestDriver::Click(acd, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_DELETE, 0);
    ASSERT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    EXPECT_EQ(TestSession().PendingTransactions->code, 'D');
    EXPECT_EQ(RecordBytes(TestSession().PendingTransactions->record), RecordBytes(selected));
}

// The first click on a field's check box opens its box and the second takes the value back: the
// text empties, the mark goes, and the queued record holds an empty name. Only one script is
// registered for the Actor box, as the second click opens none.
TEST_F(EditTest, ClickingASetBoxRevertsTheField) {
    StartWithCatalog();
    TestDriver::OnDialog(kACDTemplate, [](HWND acd) {
        TestDriver::OnDialog(kActorTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_LAST_NAME, "Bogart");
            TestDriver::Type(box, IDC_FIRST_NAME, "Humphrey");
            TestDriver::Click(box, IDC_NAME_OK);
        });
        TestDriver::Click(acd, IDC_ACD_ACTOR1_CHECK);
        // The name is typed as last and first name but shown in spoken order.
        EXPECT_EQ(GetDlgItemText(acd, IDC_ACD_ACTOR1_TEXT), "Humphrey Bogart");
        TestDriver::Click(acd, IDC_ACD_ACTOR1_CHECK);
        EXPECT_EQ(GetDlgItemText(acd, IDC_ACD_ACTOR1_TEXT), "");
        EXPECT_EQ(IsDlgButtonChecked(acd, IDC_ACD_ACTOR1_CHECK), BST_UNCHECKED);
        TestDriver::Click(acd, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_ADD, 0);
    ASSERT_NE(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(TestSession().PendingTransactions->record.actor1[0], '\0');
}

// Escape ends the dialog with no transaction queued and the pending count still 0.
TEST_F(EditTest, CancelQueuesNothing) {
    StartWithCatalog();
    TestDriver::OnDialog(kACDTemplate, [](HWND acd) { TestDriver::PressKey(acd, Qt::Key_Escape); });
    SendMessage(window_, WM_COMMAND, IDM_ADD, 0);
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
}

// How typed text becomes a stored field. Numbers are set to the right of their width, so "42" as a
// year is stored as two blanks and 42, and "19421" stops at 1942. Titles lose their leading blanks
// and are filled with blanks to 40, and one of exactly 40 characters is kept whole.
TEST_F(EditTest, TextFieldRules) {
    StartWithCatalog();
    struct Case {
        const char* dialog;
        DLGPROC proc;
        int edit;
        const char* typed;
        char* (*field)(CatalogRecord&);
        // Counts the ending NUL: 5 for a year of four digits, 41 for a title of 40 characters.
        std::size_t width;
        std::string stored;
    } cases[] = {
        {kYearTemplate, YEARDLG, IDC_YEAR_EDIT, "42", [](CatalogRecord& r) { return r.year; }, 5,
         "  42"},
        {kYearTemplate, YEARDLG, IDC_YEAR_EDIT, "19421", [](CatalogRecord& r) { return r.year; }, 5,
         "1942"},
        {kTitleTemplate, TITLEDLG, IDC_TITLE_EDIT, "   Vertigo",
         [](CatalogRecord& r) { return r.title; }, 41, "Vertigo" + std::string(33, ' ')},
        {kTitleTemplate, TITLEDLG, IDC_TITLE_EDIT, "The Good, the Bad and the Ugly (uncut!!)",
         [](CatalogRecord& r) { return r.title; }, 41, "The Good, the Bad and the Ugly (uncut!!)"},
        {kLengthTemplate, LENGTHDLG, IDC_LENGTH_EDIT, "9",
         [](CatalogRecord& r) { return r.length; }, 4, "  9"},
        {kCassetteTemplate, CASSETTEDLG, IDC_CASSETTE_EDIT, "12",
         [](CatalogRecord& r) { return r.cassette; }, 5, "  12"},
        {kIndexTemplate, INDEXDLG, IDC_INDEX_EDIT, "3", [](CatalogRecord& r) { return r.index; }, 5,
         "   3"},
    };
    for (const Case& c : cases) {
        int result = RunField(c.dialog, c.proc, [&](HWND box) {
            TestDriver::Type(box, c.edit, c.typed);
            TestDriver::Click(box, IDOK);
        });
        EXPECT_EQ(result, 1);
        // Both strings are built with the NUL in them, so the field must have its full width and
        // end exactly where it should. A comparison as plain C strings would not notice bytes
        // after an early NUL.
        EXPECT_EQ(std::string(c.field(TestSession().EditRecord), c.width), c.stored + '\0')
            << c.typed;
    }
}

// Return moves from the last name to the first name, then to OK, and only there ends the box.
TEST_F(EditTest, NameDialogReturnWalksToOk) {
    StartWithCatalog();
    int result = RunField(kDirectorTemplate, DIRECTORDLG, [](HWND box) {
        TestDriver::Type(box, IDC_LAST_NAME, "van , Gogh");
        TestDriver::PressKey(box, Qt::Key_Return);
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_FIRST_NAME));
        TestDriver::Type(box, IDC_FIRST_NAME, "Vincent");
        TestDriver::PressKey(box, Qt::Key_Return);
        EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_NAME_OK));
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    // The comma stands between last and first name in the record, so one typed inside a name is
    // dropped. "van , Gogh" keeps the two blanks around it, and 17 characters plus 13 blanks fill
    // the 30 of the field.
    EXPECT_EQ(std::string(TestSession().EditRecord.director, 31),
              "van  Gogh,Vincent" + std::string(13, ' ') + '\0');
}

// The words wrap over the first two comment lines, and the typed line break starts the third.
TEST_F(EditTest, CommentWrapsIntoTheNextComments) {
    StartWithCatalog();
    std::string words;
    // Words tape0 to tape13. The first ten take 59 characters with the blanks between them, so
    // tape10 would pass 60 and starts the second line.
    for (int i = 0; i < 14; ++i) words += "tape" + std::to_string(i) + " ";
    int result = RunField(kCommentTextTemplate, COMMENTTEXTDLG, [&](HWND box) {
        // A fourth line does not fit: its line break is refused.
        TestDriver::Type(box, IDC_COMMENT_EDIT, words + "\nlast line\n more");
        TestDriver::Click(box, IDOK);
    });
    EXPECT_EQ(result, 1);
    std::string c1 = Trimmed(FieldText(TestSession().EditRecord.comment1));
    std::string c2 = Trimmed(FieldText(TestSession().EditRecord.comment2));
    // The first line breaks before the word that no longer fits in 60.
    EXPECT_EQ(c1, "tape0 tape1 tape2 tape3 tape4 tape5 tape6 tape7 tape8 tape9");
    EXPECT_EQ(c2, "tape10 tape11 tape12 tape13");
    // The text after the refused line break goes on in the third line, joined by its own blank.
    EXPECT_EQ(Trimmed(FieldText(TestSession().EditRecord.comment3)), "last line more");
}

// Three boxes of choices: a choice stored as its code, a box accepted with no choice made, and a
// choice taken back.
TEST_F(EditTest, ChoiceDialogs) {
    StartWithCatalog();
    std::vector<std::string> labels;
    int result = RunField(kMPAATemplate, MPAADLG, [&](HWND box) {
        for (int i = 0; i < 7; ++i) labels.push_back(GetDlgItemText(box, IDC_CHOICE_FIRST + i));
        // The seven codes have seven buttons, no eighth.
        EXPECT_EQ(GetDlgItem(box, IDC_CHOICE_FIRST + 7), nullptr);
        // Asking for a control that is not there also records a problem, which names it by number:
        // the first choice is 100, so the eighth would be 107.
        EXPECT_EQ(TakeProblems(),
                  std::vector<std::string>{"dialog \"MPAABox\" has no control 107"});
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_CHOICE_NONE), BST_CHECKED);
        // The buttons follow the codes in order, so the third one, at offset 2, stores 'C'.
        // Choosing it also takes the mark from "[none]".
        TestDriver::Click(box, IDC_CHOICE_FIRST + 2);
        EXPECT_EQ(IsDlgButtonChecked(box, IDC_CHOICE_NONE), BST_UNCHECKED);
        TestDriver::Click(box, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(TestSession().EditRecord.mpaa, 'C');
    EXPECT_EQ(labels[0], "MPAA G Rated   ");
    EXPECT_EQ(labels[6], "MPAA NC17 Rated");

    // The box is opened directly here and below, because RunField would blank the record and the
    // code just set would be lost. OK with nothing chosen replaces '&' by 0.
    TestSession().EditRecord.subject = '&';
    TestDriver::OnDialog(kSubjectTemplate, [](HWND box) {
        EXPECT_EQ(GetDlgItemText(box, IDC_CHOICE_FIRST + 39), "Western        ");
        TestDriver::Click(box, IDOK);
    });
    EXPECT_EQ(DialogBox(kSubjectTemplate, nullptr, SUBJECTDLG, SessionParam(TestSession())), 1);
    EXPECT_EQ(TestSession().EditRecord.subject, 0);

    // Starts from a code, chooses the fourth entry and then "[none]". The last choice counts, so
    // the field ends as 0 and keeps neither the old code nor the fourth.
    TestSession().EditRecord.color = 'B';
    TestDriver::OnDialog(kColorTemplate, [](HWND box) {
        TestDriver::Click(box, IDC_CHOICE_FIRST + 3);
        TestDriver::Click(box, IDC_CHOICE_NONE);
        TestDriver::Click(box, IDOK);
    });
    DialogBox(kColorTemplate, nullptr, COLORDLG, SessionParam(TestSession()));
    EXPECT_EQ(TestSession().EditRecord.color, 0);
}

// Arrow keys choose in every code box of the Add dialog: Down twice from
// "[none]" reaches the second entry, and Return stores its code.
TEST_F(EditTest, CodeBoxesChooseByArrowKeys) {
    StartWithCatalog();
    // Ties a check box of the Add dialog to the text beside it, the box it opens, the list its
    // labels come from and the byte of the record that takes its code, so that one loop can test
    // all the boxes.
    struct Box {
        int checkBox;
        int shownId;
        const char* name;
        ListId list;
        char CatalogRecord::*code;
    };
    const Box boxes[] = {
        {IDC_ACD_SUBJECT_CHECK, IDC_ACD_SUBJECT_TEXT, kSubjectTemplate, ListId::Subjects,
         &CatalogRecord::subject},
        {IDC_ACD_FORM_CHECK, IDC_ACD_FORM_TEXT, kFormTemplate, ListId::Forms, &CatalogRecord::form},
        {IDC_ACD_RATING_CHECK, IDC_ACD_RATING_TEXT, kRatingTemplate, ListId::Ratings,
         &CatalogRecord::rating},
        {IDC_ACD_MPAA_CHECK, IDC_ACD_MPAA_TEXT, kMPAATemplate, ListId::MpaaCodes,
         &CatalogRecord::mpaa},
        {IDC_ACD_COLOR_CHECK, IDC_ACD_COLOR_TEXT, kColorTemplate, ListId::ColorTypes,
         &CatalogRecord::color},
        {IDC_ACD_SOUND_CHECK, IDC_ACD_SOUND_TEXT, kSoundTemplate, ListId::SoundTypes,
         &CatalogRecord::sound},
        {IDC_ACD_FORMAT_CHECK, IDC_ACD_FORMAT_TEXT, kFormatTemplate, ListId::Formats,
         &CatalogRecord::format},
    };
    std::vector<std::string> shown;
    TestDriver::OnDialog(kACDTemplate, [&](HWND acd) {
        for (const Box& b : boxes) {
            // Registered just before the click that opens this box. The first Down goes from
            // "[none]" to offset 0 and the second to offset 1.
            TestDriver::OnDialog(b.name, [](HWND box) {
                TestDriver::PressKey(box, Qt::Key_Down);
                TestDriver::PressKey(box, Qt::Key_Down);
                EXPECT_EQ(IsDlgButtonChecked(box, IDC_CHOICE_FIRST + 1), BST_CHECKED);
                EXPECT_EQ(IsDlgButtonChecked(box, IDC_CHOICE_NONE), BST_UNCHECKED);
                TestDriver::PressKey(box, Qt::Key_Return);
            });
            TestDriver::Click(acd, b.checkBox);
            shown.push_back(GetDlgItemText(acd, b.shownId));
        }
        TestDriver::Click(acd, IDOK);
    });
    TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    ASSERT_NE(TestSession().PendingTransactions, nullptr);
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        EXPECT_EQ(TestSession().PendingTransactions->record.*boxes[i].code, 'B') << boxes[i].name;
        // If the dialog's script stopped early, fewer texts were gathered than there are boxes,
        // and this ends the test before the next line reads past them.
        ASSERT_LT(i, shown.size());
        // Slots count from 0, so slot 1 is the second entry, the one with code 'B'.
        EXPECT_EQ(shown[i], ListOf(TestSession().DescriptionLists, boxes[i].list).Slot(1))
            << boxes[i].name;
    }
}

TEST_F(EditTest, TypedTextIsStoredAsSingleBytes) {
    StartWithCatalog();
    int result = RunField(kTitleTemplate, TITLEDLG, [](HWND box) {
        // "Amélie €" typed: é is 0xE9 and € is 0x80 in the catalog's code page.
        TestDriver::Type(box, IDC_TITLE_EDIT, "Am\xE9lie \x80");
        TestDriver::Click(box, IDOK);
    });
    EXPECT_EQ(result, 1);
    // Eight characters take eight bytes. In UTF-8 they would take 11, and the byte at offset 8
    // would then not be the first blank of the padding.
    EXPECT_EQ(std::string(TestSession().EditRecord.title, 8), "Am\xE9lie \x80");
    EXPECT_EQ(TestSession().EditRecord.title[8], ' ');
}

// An addition that would take the catalog, with what is pending, past
// 32767 records is refused at once; changes, deletions and an addition that
// replaces a pending one are not.
TEST_F(EditTest, FullCatalogRefusesAnAddition) {
    // The catalog starts at the very limit, so even the first addition is one too many.
    WriteFile("lumidata.dat", FilmCatalog(32767));
    ASSERT_NE(Start(), nullptr);
    TestDriver::SetClock(DayAt(2026, 12, 22, 10));
    // Runs one whole addition through the dialog, whether it is accepted or refused. The messages
    // are cleared first, so that after each call the list holds only those of this addition.
    auto add = [this](const char* title) {
        TestDriver::ClearMessageBoxes();
        TestDriver::OnDialog(kACDTemplate, [title](HWND acd) {
            TestDriver::OnDialog(kTitleTemplate, [title](HWND box) {
                TestDriver::Type(box, IDC_TITLE_EDIT, title);
                TestDriver::PressKey(box, Qt::Key_Return);
            });
            TestDriver::PressKey(acd, Qt::Key_I, Qt::AltModifier);
            TestDriver::PressKey(acd, Qt::Key_Return);
            // A refused title stays in the open box until the user cancels.
            if (!TestDriver::MessageBoxes().empty()) {
                EXPECT_EQ(Trimmed(FieldText(TestSession().EditRecord.title)), title);
                // A refusal leaves the dialog open, and the key press that opened it would not
                // return until something closes it.
                TestDriver::PressKey(acd, Qt::Key_Escape);
            }
        });
        TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    };
    // A shorter form than Queue, without the dates: each code stands directly before its title, as
    // in "AZardoz ".
    auto queued = [this] {
        std::string codes;
        for (const TransactionNode* n = TestSession().PendingTransactions; n; n = n->next)
            codes += std::string(1, n->code) + Trimmed(FieldText(n->record.title)) + " ";
        return codes;
    };
    const std::string refusal =
        " holds 32767 records: a catalog holds at most 32767.\nThis title cannot be added: "
        "cancel, then delete some titles or withdraw additions with Review.";
    const std::string catalog = (folder_ / "lumidata.dat").string();

    add("Zardoz");
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    // The message names the catalog by its full path, so the expected text is put together from
    // the test's own folder.
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "With the pending changes, " + catalog + refusal);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "ACD()");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(queued(), "");
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "0");
    // The box was closed by Escape, not left open.
    EXPECT_TRUE(TestDriver::Problems().empty());

    // A change gives back the record it takes.
    SelectRecord(0);
    // The change queues a deletion and an addition, which leaves the total at 32767.
    TestDriver::OnDialog(kACDTemplate, [](HWND acd) { TestDriver::PressKey(acd, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(queued(), "DFilm 00000 AFilm 00000 ");

    // A deletion makes room for one addition, which may then be made again.
    SelectRecord(1);
    // The deletion brings the total to 32766, so Zardoz fits and fills the catalog again.
    TestDriver::OnDialog(kACDTemplate, [](HWND acd) { TestDriver::PressKey(acd, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_D, Qt::ControlModifier);
    add("Zardoz");
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    // The same title added again knowingly is a title of its own, which
    // needs a record of its own.
    add("zardoz");
    // Two messages come in turn: the question about the duplicate, which is found although the
    // letters differ in case, and then the refusal for lack of room.
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 2u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, "CheckDuplicate()");
    EXPECT_EQ(TestDriver::MessageBoxes()[1].text, "With the pending changes, " + catalog + refusal);
    EXPECT_EQ(queued(), "DFilm 00000 AFilm 00000 DFilm 00001 AZardoz ");

    // A title that duplicates nothing is refused in the same way, without the question, and the
    // queue stays at its four transactions.
    add("Alien");
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "With the pending changes, " + catalog + refusal);
    EXPECT_EQ(queued(), "DFilm 00000 AFilm 00000 DFilm 00001 AZardoz ");
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "4");
}

// Control characters reach an edit only by a paste. A field box refuses
// them in words and stays open with the field untouched, where they would
// otherwise go into the record raw (a NUL hiding what follows it).
TEST_F(EditTest, FieldBoxesRefuseControlCharacters) {
    StartWithCatalog();
    // The cases cover boxes for text, numbers, names and comments, with a NUL, Tab, a line break
    // and other codes below and at the end of ASCII. In the comment box it is the Tab that is
    // refused, since a line break is ordinary input there.
    struct Case {
        const char* dialog;
        DLGPROC proc;
        int edit;
        // A QString and not a char pointer, because the first case has a NUL in the middle and a C
        // string would end there.
        QString pasted;
        const char* caption;
    } cases[] = {
        {kTitleTemplate, TITLEDLG, IDC_TITLE_EDIT, QString("Nul") + QChar(0) + "inside x",
         "Title()"},
        {kTitleTemplate, TITLEDLG, IDC_TITLE_EDIT, "Tab\there", "Title()"},
        {kTitleTemplate, TITLEDLG, IDC_TITLE_EDIT, "two\nlines", "Title()"},
        {kYearTemplate, YEARDLG, IDC_YEAR_EDIT, "19\x1b", "Year()"},
        {kCommentSearchTemplate, COMMENTSEARCHDLG, IDC_COMMENT_EDIT, "del\x7f", "CommentSearch()"},
        {kDirectorTemplate, DIRECTORDLG, IDC_FIRST_NAME, "Orson\t", "Director()"},
        {kActorTemplate, ACTORDLG, IDC_LAST_NAME, "Welles\x01", "Actor()"},
        {kCommentTextTemplate, COMMENTTEXTDLG, IDC_COMMENT_EDIT, "a\tb\nnext line",
         "CommentText()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        TestDriver::ClearMessageBoxes();
        CatalogRecord before{};
        int result = RunField(c.dialog, c.proc, [&](HWND box) {
            // Copied inside the script, after RunField has blanked the record and the box has
            // opened, so that only the refused OK lies between this copy and the comparison.
            before = TestSession().EditRecord;
            // The boxes for names have an OK button with an id of its own.
            const int ok =
                c.proc == DIRECTORDLG || c.proc == ACTORDLG ? int{IDC_NAME_OK} : int{IDOK};
            Paste(box, c.edit, c.pasted);
            TestDriver::Click(box, ok);
            ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
            EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
                      "Tab, line breaks and other control characters cannot be stored.");
            EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, c.caption);
            EXPECT_EQ(RecordBytes(TestSession().EditRecord), RecordBytes(before));
            // Still open: what the user types now is stored.
            EXPECT_EQ(GetFocus(), GetDlgItem(box, c.edit));
            // Digits are used because they suit every box in the table, the year among them.
            TestDriver::Type(box, c.edit, "12");
            TestDriver::Click(box, ok);
        });
        EXPECT_EQ(result, 1);
        // Still the one message from the paste: the second OK was accepted without another.
        EXPECT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_NE(RecordBytes(TestSession().EditRecord), RecordBytes(before));
    }
}

// A number pasted whole that is longer than its field is refused as the
// CSV import refuses it, not cut to a different number; typing stops at
// the field's width as before.
TEST_F(EditTest, NumberBoxesRefuseAPastedNumberTooLong) {
    StartWithCatalog();
    struct Case {
        const char* dialog;
        DLGPROC proc;
        int edit;
        const char* pasted;
        const char* message;
        const char* caption;
        // Finds the field in the record, so that one loop can read four different fields.
        char* (*field)(CatalogRecord&);
    } cases[] = {
        {kYearTemplate, YEARDLG, IDC_YEAR_EDIT, "99999", "A year has at most four digits.",
         "Year()", [](CatalogRecord& r) { return r.year; }},
        {kCassetteTemplate, CASSETTEDLG, IDC_CASSETTE_EDIT, " 12345 ",
         "A cassette number has at most four digits.", "Cassette()",
         [](CatalogRecord& r) { return r.cassette; }},
        {kIndexTemplate, INDEXDLG, IDC_INDEX_EDIT, "10000",
         "An index number has at most four digits.", "Index()",
         [](CatalogRecord& r) { return r.index; }},
        {kLengthTemplate, LENGTHDLG, IDC_LENGTH_EDIT, "1000",
         "A length has at most three digits (999 minutes).", "LengthDlg()",
         [](CatalogRecord& r) { return r.length; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        TestDriver::ClearMessageBoxes();
        std::string shown, stored;
        int result = RunField(c.dialog, c.proc, [&](HWND box) {
            Paste(box, c.edit, c.pasted);
            // Read before OK, to show that the edit holds the paste whole, with its blanks, and
            // that the refusal is not about a number already cut.
            shown = GetDlgItemText(box, c.edit);
            TestDriver::Click(box, IDOK);
            // Taken between the refusal and the second OK, while the field must still be blank.
            stored = c.field(TestSession().EditRecord);
            ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
            EXPECT_EQ(TestDriver::MessageBoxes()[0].text, c.message);
            EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, c.caption);
            // A fifth (fourth) character still cannot be typed.
            TestDriver::Type(box, c.edit, "123456");
            TestDriver::Click(box, IDOK);
        });
        EXPECT_EQ(shown, c.pasted);
        EXPECT_EQ(Trimmed(stored), "");
        EXPECT_EQ(result, 1);
        // The typed digits take the place of the refused paste and stop at the width: of 123456 a
        // year, cassette or index keeps 1234 and a length keeps 123.
        EXPECT_EQ(std::string(c.field(TestSession().EditRecord)),
                  c.proc == LENGTHDLG ? "123" : "1234");
    }
}
