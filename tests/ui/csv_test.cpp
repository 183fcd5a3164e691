/*
 * Drives CSV export, CSV import, the repeat check on adding a title and the search for duplicates
 * through the running program's window, mostly by keys. The tests start from a small catalog
 * written to the test folder. Handlers for the boxes are registered first, then a menu key or
 * shortcut opens them, and the handlers read and answer each box while it is up. What they capture
 * is compared afterwards with the message boxes, the files in the folder and the session's list of
 * pending transactions. A handler must therefore be in place before the key that leads to its box,
 * and it must end that box.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstring>
#include <filesystem>

#include "app/viewstate.h"
#include "catalog/catalogfiles.h"
#include "files/csv_dlg.h"
#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_acd.h"
#include "resources/ids_csv.h"
#include "resources/ids_fields.h"
#include "resources/ids_files.h"
#include "resources/ids_update.h"
#include "transactions/pending.h"
#include "uitest.h"

namespace {

// A film on a tape, all entered on the same day.
CatalogRecord Film(const char* title, const char* year, const char* cassette, const char* index) {
    // The date is eight digits, year, month, day, so the export tests expect 19911103 to come out
    // as 1991-11-03.
    return MakeRecord(title, year, {.cassette = cassette, .index = index, .entryDate = "19911103"});
}

// Copies the list's lines out as strings, because the checks run after the box has closed. Call it
// inside the box's handler, while the list still exists. The parts of a line are divided by a tab,
// as in "year\tYear".
std::vector<std::string> ListLines(HWND dialog, int id) {
    std::vector<std::string> lines;
    for (int i = 0; i < ListGetCount(dialog, id); ++i) lines.push_back(ListGetText(dialog, id, i));
    return lines;
}

// Fixture whose catalog holds Alien (1979, cassette 7, index 1) and Rope (1948, cassette 12, index
// 3). Many expected texts and counts below rest on these two records.
class CsvUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Set before Start, so that the program runs with the test folder as its temporary folder.
        // The duplicates test reads the program's search file back from there.
        setenv("TMP", folder_.c_str(), 1);
        CatalogRecord rope = Film("Rope", "1948", "12", "3");
        // Names are stored last name first; the export turns this one into "Alfred Hitchcock".
        StoreLeft(rope.director, "Hitchcock,Alfred");
        // Subjects are stored as a letter counted from A, so T is the 20th, which the export
        // writes as Medical.
        rope.subject = 'T';
        // The text has both quotation marks and a comma, so the export has to quote the field and
        // double the marks inside it.
        StoreLeft(rope.comment1, "Says \"one take\", mostly");
        // The file is nothing but records end to end, which is why a later test can find the
        // fourth one at 3 * kRecordSize. It must be written before Start, which opens it.
        WriteFile("lumidata.dat", RecordBytes(Film("Alien", "1979", "7", "1")) + RecordBytes(rope));
        ASSERT_NE(Start(), nullptr);
        // A fixed day makes the entry date of added titles predictable: the import test expects
        // 20261222.
        TestDriver::SetClock(DayAt(2026, 12, 22, 12));
    }
    // The environment belongs to the whole process, so the variable is removed lest later tests
    // inherit this folder.
    void TearDown() override {
        unsetenv("TMP");
        UiTest::TearDown();
    }
    // A menu of the bar opened by Alt and its letter, and an item chosen
    // by its letter, as a user does from the keyboard.
    void ChooseMenu(Qt::Key menu, Qt::Key item) {
        // The assertion below ends only this helper when it fails; the calling test goes on, and
        // its own checks then run without the command having been given.
        TestDriver::PressKey(window_, menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr) << "the menu did not open";
        // The key goes to the popup, not to the main window, since the open menu is what picks the
        // item by its letter. Messages the command posted are then handled before the caller looks
        // at results.
        QTest::keyClick(popup, item);
        TestDriver::DrainPostedMessages();
    }
    // The export's options are taken as they are offered: comma, no byte
    // order mark.
    static void AcceptExportOptions() {
        // Only registers the answer; the options box comes up later, after the box for the file
        // name has been accepted. Call this before ChooseMenu, and only where the export gets that
        // far.
        TestDriver::OnDialog(kExportCsvOptionsTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    }
};

}  // namespace

// Two exports in a row: the first makes the file under the proposed name, the second meets that
// file and a changed order of titles.
TEST_F(CsvUiTest, ExportWritesTheDisplayedTitlesToTheNamedFile) {
    std::string proposed;
    // The captured locals outlive the handler's use of them, because the box runs within
    // ChooseMenu below.
    TestDriver::OnDialog(kExportCsvTemplate, [&](HWND box) {
        proposed = GetDlgItemText(box, IDC_FILE_NAME);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    AcceptExportOptions();
    ChooseMenu(Qt::Key_F, Qt::Key_E);
    EXPECT_EQ(proposed, "lumidata.csv");
    const std::string header =
        "Title,Year,Actor 1,Actor 2,Actor 3,Director,Subject,Form,Rating,Cassette,Index,MPAA,"
        "Color,Sound,Format,Length,Comment 1,Comment 2,Comment 3,Entry Date\r\n";
    // Empty fields keep their separators: seven lie between Year and Cassette and eight between
    // Index and Entry Date, which makes 20 fields, as in the header.
    const std::string alien = "Alien,1979,,,,,,,,7,1,,,,,,,,,1991-11-03\r\n";
    const std::string rope =
        "Rope,1948,,,,Alfred Hitchcock,Medical,,,12,3,,,,,,\"Says \"\"one take\"\", mostly\",,,"
        "1991-11-03\r\n";
    // Compares the whole file, so line ends, order of rows and the lack of a byte order mark are
    // checked as well.
    EXPECT_EQ(ReadFile("lumidata.csv"), header + alien + rope);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              (folder_ / "lumidata.csv").string() + " now holds the 2 displayed titles.");

    // The year order is the view now: the export follows it, and an
    // existing file is replaced only after the question.
    SendMessage(window_, WM_COMMAND, IDM_VIEW_YEAR, 0);
    TestDriver::DrainPostedMessages();
    // The message from the first export is dropped, so that index 0 below is the replace question
    // and the second box is the one that closes the export.
    TestDriver::ClearMessageBoxes();
    TestDriver::AnswerMessageBoxes({IDOK});
    TestDriver::OnDialog(kExportCsvTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    AcceptExportOptions();
    ChooseMenu(Qt::Key_F, Qt::Key_E);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 2u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "Replace existing lumidata.csv?");
    // By year, 1948 comes before 1979, so the same two rows appear in the opposite order.
    EXPECT_EQ(ReadFile("lumidata.csv"), header + rope + alien);
}

// The open catalog, by its name or another link, is no place for an
// export: the box says so and stays open, and the catalog keeps its bytes.
TEST_F(CsvUiTest, ExportRefusesTheOpenCatalog) {
    const std::string catalog = ReadFile("lumidata.dat");
    // The target is relative and so is looked up in the link's own folder, where it reaches the
    // open catalog.
    std::filesystem::create_symlink("lumidata.dat", folder_ / "films.dat");
    for (const char* name : {"lumidata.dat", "films.dat"}) {
        SCOPED_TRACE(name);
        // The messages are compared as a whole list below, so those of the previous pass must go
        // first.
        TestDriver::ClearMessageBoxes();
        bool stayedOpen = false;
        TestDriver::OnDialog(kExportCsvTemplate, [&](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, name);
            TestDriver::PressKey(box, Qt::Key_Return);
            // Whether the box ended has to be read here, right after Return. A box that stayed
            // open must then be cancelled, or ChooseMenu would not come back.
            stayedOpen = !box->ended;
            if (stayedOpen) TestDriver::Click(box, IDCANCEL);
        });
        ChooseMenu(Qt::Key_F, Qt::Key_E);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(MessageTexts(), (std::vector<std::string>{std::string(name) +
                                                            " is the catalog that is open.\n"
                                                            "The CSV file needs another name."}));
        EXPECT_EQ(ReadFile("lumidata.dat"), catalog);
    }
}

TEST_F(CsvUiTest, ImportPreviewsTheRowsAndQueuesThemAsAdditions) {
    WriteFile("films.csv",
              "year,TITLE,Director,Shelf\r\n"
              "1958,Vertigo,Alfred Hitchcock,top\r\n"
              "1948,ROPE,,top\r\n"
              "19x7,Metropolis,Fritz Lang,\r\n"
              "1968,\"2001: A Space Odyssey\",Stanley Kubrick,\r\n"
              "1971,\xCE\xA9mega Man,Boris Sagal,\r\n");
    std::vector<std::string> columns, rows, problems;
    std::string summary;
    ChooseImportFile("films.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        columns = ListLines(box, IDC_CSV_COLUMNS);
        rows = ListLines(box, IDC_CSV_ROWS);
        problems = ListLines(box, IDC_CSV_PROBLEMS);
        summary = GetDlgItemText(box, IDC_CSV_SUMMARY);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    // The row that repeats Rope is left out.
    TestDriver::AnswerMessageBoxes({IDNO});
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    // Headings match fields whatever their case, and one that matches none is kept in the list as
    // not imported.
    EXPECT_EQ(columns, (std::vector<std::string>{"year\tYear", "TITLE\tTitle", "Director\tDirector",
                                                 "Shelf\t(not imported)"}));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "2\t1958 | Vertigo | Alfred Hitchcock");
    // A letter the screen's character set lacks shows as a question mark.
    EXPECT_EQ(rows[4], "6\t1971 | ?mega Man | Boris Sagal");
    EXPECT_EQ(problems,
              (std::vector<std::string>{"Line 4, year: not a year or a date",
                                        "Line 6, TITLE: a letter that Windows-1252 cannot hold",
                                        "Line 3: already on cassette 12, index 3"}));
    // The repeat counts among those to add, since it is left to the user: Vertigo, ROPE and 2001
    // make 3, Metropolis and the omega title make 2.
    EXPECT_EQ(summary, "5 rows: 3 to add, 2 refused.");
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "1 row repeats a title already in the catalog or pending.\nAdd it anyway?");
    // Three could be added, and the No leaves out the repeat, so two are pending.
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "2");
    std::string queued;
    // The pending list is in title order, not file order: 2001 comes before Vertigo although the
    // file has them the other way round. The leading A is the code for an addition.
    for (const TransactionNode* n = TestSession().PendingTransactions; n; n = n->next)
        queued += std::string(1, n->code) + Trimmed(FieldText(n->record.title)) + " ";
    EXPECT_EQ(queued, "A2001: A Space Odyssey AVertigo ");

    // The update applies them like typed records, stamped with today.
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    CatalogRecord vertigo = MakeRecord("Vertigo", "1958");
    StoreLeft(vertigo.director, "Hitchcock,Alfred");
    // Nine bytes are the eight digits and the closing zero of the string.
    std::memcpy(vertigo.entryDate, "20261222", 9);
    const std::string catalog = ReadFile("lumidata.dat");
    ASSERT_EQ(catalog.size(), 4 * kRecordSize);
    // Two old and two new records make four, and Vertigo sorts last. Comparing all its bytes also
    // shows that nothing of the unmapped Shelf column was stored.
    EXPECT_EQ(catalog.substr(3 * kRecordSize), RecordBytes(vertigo));
}

// A line break inside a quoted field is shown as the blank the import
// stores, so that each row of the preview stays one line of its list.
TEST_F(CsvUiTest, ImportPreviewShowsALineBreakAsABlank) {
    WriteFile("notes.csv",
              "Title,Comment 1\r\n"
              "Vertigo,\"Says \"\"hi\"\", then\r\nleaves\"\r\n"
              "Psycho,\"one\ntwo\"\r\n");
    std::vector<std::string> rows;
    ChooseImportFile("notes.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        rows = ListLines(box, IDC_CSV_ROWS);
        TestDriver::Click(box, IDCANCEL);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(rows, (std::vector<std::string>{"2\tVertigo | Says \"hi\", then leaves",
                                              "4\tPsycho | one two"}));
}

TEST_F(CsvUiTest, ImportCountsOneRowAsOne) {
    // With a single row the summary must say "row", where the larger import says "rows".
    WriteFile("one.csv", "Title\r\nVertigo\r\n");
    std::string summary;
    ChooseImportFile("one.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        summary = GetDlgItemText(box, IDC_CSV_SUMMARY);
        TestDriver::Click(box, IDCANCEL);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(summary, "1 row: 1 to add, 0 refused.");
}

// A file with no line names no column: it is refused with the reason, and
// no preview opens.
TEST_F(CsvUiTest, ImportOfAnEmptyFileSaysItHoldsNothing) {
    // The file is not zero bytes long: it has two line ends, and lines that are blank do not count
    // as lines.
    WriteFile("empty.csv", "\r\n\r\n");
    ChooseImportFile("empty.csv");
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  (folder_ / "empty.csv").string() +
                                  " holds no line.\nIts first line must name the columns. Nothing "
                                  "was imported."});
}

// Types titles into the Add box and checks when it asks about a repeat, what the question says and
// what ends up pending.
TEST_F(CsvUiTest, AddAsksBeforeAddingATitleThatIsThere) {
    // OK pressed `tries` times; a box still open is then cancelled.
    auto add = [this](const char* title, const char* year, int tries = 1) {
        TestDriver::OnDialog(kACDTemplate, [title, year, tries](HWND acd) {
            TestDriver::OnDialog(kTitleTemplate, [title](HWND box) {
                TestDriver::Type(box, IDC_TITLE_EDIT, title);
                TestDriver::PressKey(box, Qt::Key_Return);
            });
            TestDriver::OnDialog(kYearTemplate, [year](HWND box) {
                TestDriver::Type(box, IDC_YEAR_EDIT, year);
                TestDriver::PressKey(box, Qt::Key_Return);
            });
            TestDriver::PressKey(acd, Qt::Key_I, Qt::AltModifier);
            TestDriver::PressKey(acd, Qt::Key_Y, Qt::AltModifier);
            // Refused, the box stays open with the title until the user
            // answers Yes or cancels.
            std::size_t asked = TestDriver::MessageBoxes().size();
            for (int i = 0; i < tries; ++i) TestDriver::PressKey(acd, Qt::Key_Return);
            // Escape is sent only if every press of OK brought a question and the last was
            // answered No, for then the box is still open. With two tries and two Noes, 2 - 0
            // equals 2 and it is cancelled; with no question, 0 differs from 1 and the box has
            // already closed.
            if (TestDriver::MessageBoxes().size() - asked == static_cast<std::size_t>(tries) &&
                TestDriver::MessageBoxes().back().result == IDNO)
                TestDriver::PressKey(acd, Qt::Key_Escape);
        });
        TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    };
    // Case and blanks do not make another title; No and then Cancel add
    // nothing.
    TestDriver::AnswerMessageBoxes({IDNO, IDNO});
    add(" rOPE  ", "1948", 2);
    // Each OK asks anew, so a No is not remembered for the next try.
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 2u);
    EXPECT_EQ(
        TestDriver::MessageBoxes()[0].text,
        "\"rOPE\" (1948) is already in the catalog,\non cassette 12, index 3.\nAdd it anyway?");
    EXPECT_EQ(TestDriver::MessageBoxes()[0].style, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(TestSession().PendingTransactions, nullptr);

    // Another year is another title; a pending one is named as pending, and
    // Yes adds the second beside it.
    TestDriver::ClearMessageBoxes();
    // Nothing is asked, although Rope of 1948 is in the catalog. This also leaves a pending Rope
    // (2002) for the next step to repeat.
    add("Rope", "2002");
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    TestDriver::AnswerMessageBoxes({IDYES});
    add("ROPE", "2002");
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
              "\"ROPE\" (2002) is already pending,\nwith no cassette number.\nAdd it anyway?");
    // Both Ropes of 2002 stay in the list, so Yes adds a record and does not replace the earlier
    // one.
    EXPECT_EQ(MenuText(IDM_STATUS_PENDING), "2");
}

// A repeated title whose first has no cassette number says so, rather
// than showing blanks where the numbers go.
TEST_F(CsvUiTest, RepeatsWithNoCassetteSaySo) {
    auto* heat = new TransactionNode;
    heat->code = 'A';
    heat->record = MakeRecord("Heat", "1995");
    // The head that comes back must be stored, since a node put in at the front becomes the new
    // head, as it does here with an empty list.
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, heat);
    WriteFile("films.csv", "Title,Year\r\nHeat,1995\r\nRan,1985\r\n");
    std::vector<std::string> problems;
    ChooseImportFile("films.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        problems = ListLines(box, IDC_CSV_PROBLEMS);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(problems,
              (std::vector<std::string>{"Line 2: already there, with no cassette number"}));
    // Escape imports nothing, so the one transaction left is the Heat put in by hand.
    EXPECT_EQ(CountTransactions(TestSession().PendingTransactions), 1);
    FreeTransactions(TestSession().PendingTransactions);
}

TEST_F(CsvUiTest, FindDuplicatesShowsTitlesThatShareTitleAndYear) {
    // The fixture's catalog is already open, so the program is stopped before the file is replaced
    // and started again on the new records.
    Stop();
    // Only the two Ropes of 1948 belong together: case and the trailing blank are ignored, but the
    // Rope of 2002 has another year.
    WriteFile("lumidata.dat", RecordBytes(Film("Alien", "1979", "7", "1")) +
                                  RecordBytes(Film("Rope", "1948", "12", "3")) +
                                  RecordBytes(Film("ROPE ", "1948", "40", "1")) +
                                  RecordBytes(Film("Rope", "2002", "41", "1")) +
                                  RecordBytes(Film("Vertigo", "1958", "2", "1")));
    ASSERT_NE(Start(), nullptr);
    ChooseMenu(Qt::Key_V, Qt::Key_D);
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().SearchFileName));
    // The search file holds the records as they were stored, so the second keeps its "ROPE " and
    // its own cassette. Only the file's name is passed, because ReadFile looks in the test folder.
    EXPECT_EQ(ReadFile(std::filesystem::path(TestSession().SearchFileName).filename()),
              RecordBytes(Film("Rope", "1948", "12", "3")) +
                  RecordBytes(Film("ROPE ", "1948", "40", "1")));
    EXPECT_EQ(TestSession().TheRecordWindow.recordsInBuffer, 2);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());

    Stop();
    WriteFile("lumidata.dat", RecordBytes(Film("Alien", "1979", "7", "1")));
    ASSERT_NE(Start(), nullptr);
    ChooseMenu(Qt::Key_V, Qt::Key_D);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, "No titles share a title and year.");
    // With nothing found the view stays on the catalog instead of turning to an empty search file.
    EXPECT_EQ(std::string(TestSession().DisplayedFile.Path()),
              std::string(TestSession().CurrentCatalog.Path()));
}

// An export onto a link asks about the file it leads to, and writes there
// keeping that file's permissions; it makes no file a link to nowhere
// names, and follows no link another user made.
TEST_F(CsvUiTest, ExportOntoALinkAsksAboutWhereItLeadsAndFollowsOnlyTheUsersOwn) {
    namespace fs = std::filesystem;
    WriteFile("victim", "precious");
    // Owner-only permissions are set so that a file made anew with ordinary ones would show up in
    // the check below.
    fs::permissions(folder_ / "victim", fs::perms(0600));
    fs::create_symlink(folder_ / "victim", folder_ / "lumidata.csv");
    // new3 is never created, so exp.csv leads nowhere.
    fs::create_symlink(folder_ / "new3", folder_ / "exp.csv");
    struct Case {
        const char* name;
        bool foreign;
        std::string question;  // asked, and answered OK, or empty
        std::string refusal;   // the box stays open after it, or empty
    };
    // The refusals come first because they check that victim still says "precious"; the last case
    // overwrites it. In each case either the question or the refusal is empty, and the loop tells
    // success from refusal by that.
    const Case cases[] = {
        {"exp.csv", false, "",
         "Cannot create exp.csv: it is a link to " + (folder_ / "new3").string() +
             ", which is not there."},
        {"lumidata.csv", true, "", "Cannot use lumidata.csv: it is a link another user made."},
        {"lumidata.csv", false, "Replace existing " + (folder_ / "victim").string() + "?", ""},
    };
    ForeignLinks foreign;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.foreign ? ", another user's" : ""));
        TestDriver::ClearMessageBoxes();
        TestDriver::AnswerMessageBoxes({IDOK, IDOK});
        bool stayedOpen = false;
        TestDriver::OnDialog(kExportCsvTemplate, [&](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, c.name);
            TestDriver::PressKey(box, Qt::Key_Return);
            stayedOpen = !box->ended;
            if (stayedOpen) TestDriver::Click(box, IDCANCEL);
        });
        // A refused name never reaches the options box, so its handler is registered only for the
        // case that goes through.
        if (c.refusal.empty()) AcceptExportOptions();
        if (c.foreign) SetProgramFileSystem(&foreign);
        ChooseMenu(Qt::Key_F, Qt::Key_E);
        // Put back before any assertion, since a failed ASSERT leaves the test at once and the
        // replacement is a local object.
        SetProgramFileSystem(nullptr);
        ASSERT_FALSE(MessageTexts().empty());
        EXPECT_EQ(MessageTexts()[0], c.refusal.empty() ? c.question : c.refusal);
        EXPECT_EQ(stayedOpen, !c.refusal.empty());
        EXPECT_FALSE(Exists("new3"));
        // The links must still be links: the export writes to the target and does not put a new
        // file in the link's place.
        EXPECT_TRUE(fs::is_symlink(folder_ / "lumidata.csv"));
        EXPECT_TRUE(fs::is_symlink(folder_ / "exp.csv"));
        if (c.refusal.empty()) {
            // A search backwards from position 0 can match only at the start, so this asks whether
            // the file begins with the CSV header.
            EXPECT_EQ(ReadFile("victim").rfind("Title,Year,", 0), 0u);
            EXPECT_EQ(fs::status(folder_ / "victim").permissions(), fs::perms(0600));
        } else {
            EXPECT_EQ(ReadFile("victim"), "precious");
        }
    }
}

// On a full disk the export fails and leaves no file behind.
TEST_F(CsvUiTest, ExportThatFailsLeavesNoFile) {
    FullDisk full;
    TestDriver::AnswerMessageBoxes({IDOK});
    TestDriver::OnDialog(kExportCsvTemplate, [](HWND box) {
        // No extension is typed; the file looked for below is films.csv.
        TestDriver::Type(box, IDC_FILE_NAME, "films");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    AcceptExportOptions();
    // Swapped in only around the export, so the fixture's own files are written and removed in the
    // ordinary way.
    SetProgramFileSystem(&full);
    ChooseMenu(Qt::Key_F, Qt::Key_E);
    SetProgramFileSystem(nullptr);
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_FALSE(Exists("films.csv"));
    // The name with .new is checked too, so that a partly written file is not left beside the one
    // asked for.
    EXPECT_FALSE(Exists("films.csv.new"));
}

// The export's second box, by its keys: a semicolon and a byte order mark.
TEST_F(CsvUiTest, ExportWritesTheSeparatorAndByteOrderMarkChosen) {
    TestDriver::OnDialog(kExportCsvTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "sheet");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    bool commaOffered = false;
    TestDriver::OnDialog(kExportCsvOptionsTemplate, [&](HWND box) {
        // Read before any key is pressed, since this is about what the box offers by itself: comma
        // chosen and no byte order mark.
        commaOffered = IsDlgButtonChecked(box, IDC_CSVX_COMMA) == BST_CHECKED &&
                       IsDlgButtonChecked(box, IDC_CSVX_BOM) != BST_CHECKED;
        TestDriver::PressKey(box, Qt::Key_S, Qt::AltModifier);
        TestDriver::PressKey(box, Qt::Key_B, Qt::AltModifier);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_E);
    EXPECT_TRUE(commaOffered);
    // The three bytes EF BB BF come before the header. Rope's comment is quoted here too, for the
    // marks inside it need that whichever separator is used.
    EXPECT_EQ(ReadFile("sheet.csv"),
              "\xEF\xBB\xBFTitle;Year;Actor 1;Actor 2;Actor 3;Director;Subject;Form;Rating;"
              "Cassette;Index;MPAA;Color;Sound;Format;Length;Comment 1;Comment 2;Comment 3;Entry "
              "Date\r\n"
              "Alien;1979;;;;;;;;7;1;;;;;;;;;1991-11-03\r\n"
              "Rope;1948;;;;Alfred Hitchcock;Medical;;;12;3;;;;;;\"Says \"\"one take\"\", "
              "mostly\";;;1991-11-03\r\n");

    // Cancel in the second box writes nothing.
    TestDriver::OnDialog(kExportCsvTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "none");
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    // The file name was accepted by then, so this shows that the file is not created before the
    // options are.
    TestDriver::OnDialog(kExportCsvOptionsTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Escape); });
    ChooseMenu(Qt::Key_F, Qt::Key_E);
    EXPECT_FALSE(Exists("none.csv"));
}

// In the preview, by keys: a column given another field and a value
// another description change what is queued, and both are offered again
// by the next import.
TEST_F(CsvUiTest, PreviewChoicesChangeWhatIsQueuedAndAreOfferedNextTime) {
    WriteFile("other.csv", "Film;Genre;Shelf\r\nHeat;Drama;top\r\n");
    std::vector<std::string> columns, values, after, valuesAfter;
    ChooseImportFile("other.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        columns = ListLines(box, IDC_CSV_COLUMNS);
        values = ListLines(box, IDC_CSV_VALUES);
        // Shelf, the last column, to the last field: Notes.
        TestDriver::PressKey(box, Qt::Key_C, Qt::AltModifier);
        // Alt+C goes to the list of columns and End to its last line; Alt+D then reaches the
        // choice that belongs to the selected line. The same Alt+D serves the values further down,
        // so the list must be entered first.
        TestDriver::PressKey(box, Qt::Key_End);
        TestDriver::PressKey(box, Qt::Key_D, Qt::AltModifier);
        TestDriver::PressKey(box, Qt::Key_End);
        // Drama to the first subject that starts with P.
        TestDriver::PressKey(box, Qt::Key_V, Qt::AltModifier);
        TestDriver::PressKey(box, Qt::Key_Home);
        TestDriver::PressKey(box, Qt::Key_D, Qt::AltModifier);
        TestDriver::PressKey(box, Qt::Key_P);
        // Both lists are read again before Return, while the box is open, to catch the changed
        // lines.
        after = ListLines(box, IDC_CSV_COLUMNS);
        valuesAfter = ListLines(box, IDC_CSV_VALUES);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(columns,
              (std::vector<std::string>{"Film\tTitle", "Genre\tSubject", "Shelf\t(not imported)"}));
    EXPECT_EQ(values, std::vector<std::string>{"Genre: Drama\t[none]"});
    EXPECT_EQ(after, (std::vector<std::string>{"Film\tTitle", "Genre\tSubject", "Shelf\tNotes"}));
    EXPECT_EQ(valuesAfter, std::vector<std::string>{"Genre: Drama\tPeriod"});
    ASSERT_NE(TestSession().PendingTransactions, nullptr);
    const CatalogRecord& r = TestSession().PendingTransactions->record;
    EXPECT_EQ(Trimmed(FieldText(r.title)), "Heat");
    EXPECT_EQ(r.subject, 'W');  // Period, the 23rd subject
    // The field offered as Notes is stored in comment1.
    EXPECT_EQ(Trimmed(FieldText(r.comment1)), "top");

    // The same file again, this time with no choice made, so the lists can match the changed ones
    // only if the earlier choices were kept.
    ChooseImportFile("other.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        columns = ListLines(box, IDC_CSV_COLUMNS);
        values = ListLines(box, IDC_CSV_VALUES);
        TestDriver::PressKey(box, Qt::Key_Escape);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(columns, after);
    EXPECT_EQ(values, valuesAfter);
}

// A spreadsheet's file of another locale: semicolons and Windows-1252,
// both told; the separator changed in the preview reads the file anew.
TEST_F(CsvUiTest, PreviewTellsTheSeparatorAndEncodingAndChangesTheSeparator) {
    // The byte E9 followed by a blank is not valid UTF-8, which is what makes the import fall back
    // to Windows-1252, where it is an e with an acute accent.
    WriteFile("sheet.csv", "Title;Year\r\nCaf\xE9 Society;2016\r\n");
    std::string encoding, summary, commaSummary;
    // importWithComma starts as true, the opposite of what is expected, so the check also fails if
    // the handler never runs.
    bool semicolon = false, commaChecked = false, importWithComma = true;
    std::vector<std::string> columns, commaColumns;
    ChooseImportFile("sheet.csv");
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        encoding = GetDlgItemText(box, IDC_CSV_ENCODING);
        semicolon = IsDlgButtonChecked(box, IDC_CSV_SEMICOLON) == BST_CHECKED;
        TestDriver::PressKey(box, Qt::Key_M, Qt::AltModifier);
        commaChecked = IsDlgButtonChecked(box, IDC_CSV_COMMA) == BST_CHECKED;
        // Read with commas, the line "Title;Year" is a single heading that matches no field. With
        // no column for the title, OK is disabled.
        commaColumns = ListLines(box, IDC_CSV_COLUMNS);
        commaSummary = GetDlgItemText(box, IDC_CSV_SUMMARY);
        importWithComma = IsWindowEnabled(GetDlgItem(box, IDOK));
        // Going back to the semicolon restores both columns and enables OK, which Return needs to
        // import the row.
        TestDriver::PressKey(box, Qt::Key_S, Qt::AltModifier);
        columns = ListLines(box, IDC_CSV_COLUMNS);
        summary = GetDlgItemText(box, IDC_CSV_SUMMARY);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    ChooseMenu(Qt::Key_F, Qt::Key_I);
    EXPECT_EQ(encoding, "Read as Windows-1252: the file is not UTF-8 text.");
    EXPECT_TRUE(semicolon);
    EXPECT_TRUE(commaChecked);
    EXPECT_EQ(commaColumns, std::vector<std::string>{"Title;Year\t(not imported)"});
    EXPECT_EQ(commaSummary, "No column goes to Title: choose one for it.");
    EXPECT_FALSE(importWithComma);
    EXPECT_EQ(columns, (std::vector<std::string>{"Title\tTitle", "Year\tYear"}));
    EXPECT_EQ(summary, "1 row: 1 to add, 0 refused.");
    ASSERT_NE(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(Trimmed(FieldText(TestSession().PendingTransactions->record.title)),
              "Caf\xE9 Society");
}

// Another reader's table goes through the same preview and mapping; its
// separator is no choice.
TEST_F(CsvUiTest, TableOfAnotherReaderIsPreviewedAndQueued) {
    // Built by hand instead of read from a file; each row is a number followed by its fields in
    // the order of the headers.
    ImportTable table;
    table.headers = {"Title", "Certification", "Medium"};
    table.rows = {{1, {"Heat", "R", "VHS"}}};
    std::vector<std::string> columns, values;
    bool separatorOffered = true;
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        columns = ListLines(box, IDC_CSV_COLUMNS);
        values = ListLines(box, IDC_CSV_VALUES);
        // The comma button stands for the separator choice, which must be disabled for a table
        // that was already split into fields.
        separatorOffered = IsWindowEnabled(GetDlgItem(box, IDC_CSV_COMMA));
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    // Called directly, without a menu, so the messages that ChooseMenu would have drained are
    // drained here.
    RunImportPreview(window_, "films.tc", table);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(columns,
              (std::vector<std::string>{"Title\tTitle", "Certification\tMPAA", "Medium\tFormat"}));
    // The short values R and VHS are matched to the full descriptions without any key being
    // pressed in the preview.
    EXPECT_EQ(values, (std::vector<std::string>{"Certification: R\tMPAA R Rated",
                                                "Medium: VHS\tVHS Video"}));
    EXPECT_FALSE(separatorOffered);
    ASSERT_NE(TestSession().PendingTransactions, nullptr);
    EXPECT_EQ(Trimmed(FieldText(TestSession().PendingTransactions->record.title)), "Heat");
    EXPECT_EQ(TestSession().PendingTransactions->record.mpaa, 'D');    // MPAA R Rated, the fourth
    EXPECT_EQ(TestSession().PendingTransactions->record.format, 'A');  // VHS Video, the first
}
