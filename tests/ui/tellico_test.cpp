/*
 * Checks the import of Tellico collections on two levels. Some tests drive the program by keys: a
 * file is chosen in the Import CSV box, its preview is read and accepted, the films are queued as
 * pending transactions, and the update writes them to the catalog. Others hand XML text straight
 * to ReadTellicoEntries and check the entries, the result code and the reported line. Box scripts
 * and file choices are registered before the keys that open the boxes, and texts are copied out
 * while a box is still open.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "files/csv_dlg.h"
#include "files/tellico_dlg.h"
#include "platform/dialog.h"
#include "resources/ids_csv.h"
#include "resources/ids_files.h"
#include "resources/ids_update.h"
#include "transactions/pending.h"
#include "uitest.h"

namespace {

// Reads the rows into strings of the test's own, which stay usable after the box and its lists are
// gone.
std::vector<std::string> ListLines(HWND dialog, int id) {
    std::vector<std::string> lines;
    for (int i = 0; i < ListGetCount(dialog, id); ++i) lines.push_back(ListGetText(dialog, id, i));
    return lines;
}

// A Tellico document around these collections.
std::string Document(const std::string& collections) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE tellico PUBLIC \"-//Robby Stephenson/DTD Tellico V11.0//EN\" "
           "\"http://periapsis.org/tellico/dtd/v11/tellico.dtd\">\n"
           "<tellico xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n" +
           collections + "</tellico>\n";
}

class TellicoUiTest : public UiTest {
protected:
    // The base set-up runs first because the folder it provides is used here. TMP and the empty
    // catalog are in place before Start, so the program begins with no films and the records found
    // later come from the import.
    void SetUp() override {
        UiTest::SetUp();
        setenv("TMP", folder_.c_str(), 1);
        WriteFile("lumidata.dat", "");
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override {
        unsetenv("TMP");
        UiTest::TearDown();
    }
    // File > Import CSV from the keyboard, the file box taking `name`.
    void ImportByKeys(const std::string& name) {
        // The file is chosen ahead of the keys, since the question comes up while they are
        // handled. A test that expects the preview registers its script before calling this.
        ChooseImportFile(name);
        TestDriver::PressKey(window_, Qt::Key_F, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr) << "the menu did not open";
        QTest::keyClick(popup, Qt::Key_I);
        TestDriver::DrainPostedMessages();
    }
    // Copies the session's linked list of pending transactions from its head, without changing it.
    // An empty list gives an empty vector.
    std::vector<CatalogRecord> Pending() {
        std::vector<CatalogRecord> records;
        for (const TransactionNode* n = TestSession().PendingTransactions; n; n = n->next)
            records.push_back(n->record);
        return records;
    }
};

}  // namespace

// The file Tellico itself wrote, chosen in the Import CSV box, shows its
// columns and values mapped in the preview, and OK queues its films; the
// update writes them as typed ones.
TEST_F(TellicoUiTest, TheCollectionTellicoWroteImportsThroughThePreview) {
    WriteFile("cassettes.tc", ReadBytes(LUMITAPE_SOURCE_DIR "/tests/films/cassettes.tc"));
    // Fixes the day, because the import stamps it on the records: 22 December 2026 becomes the
    // entry date 20261222 compared below.
    TestDriver::SetClock(DayAt(2026, 12, 22, 12));
    std::vector<std::string> columns, values, rows, problems;
    std::string file, summary;
    // The script only reads, then accepts with Return. The expectations come after ImportByKeys,
    // when the box has closed and the films are queued.
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
        file = GetDlgItemText(box, IDC_CSV_FILE);
        columns = ListLines(box, IDC_CSV_COLUMNS);
        values = ListLines(box, IDC_CSV_VALUES);
        rows = ListLines(box, IDC_CSV_ROWS);
        problems = ListLines(box, IDC_CSV_PROBLEMS);
        summary = GetDlgItemText(box, IDC_CSV_SUMMARY);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    ImportByKeys("cassettes.tc");
    EXPECT_EQ(file, (folder_ / "cassettes.tc").string());
    // Each row pairs a field of the file with the catalog field it goes to, separated by a tab.
    EXPECT_EQ(columns, (std::vector<std::string>{
                           "Title\tTitle", "Year\tYear", "Director\tDirector", "Cast\tCast",
                           "Running Time\tLength", "Certification\tMPAA", "Genre\tSubject",
                           "Medium\tFormat", "Color\tColor", "Comments\tNotes"}));
    // Each row pairs a value found in the file with the catalog's own choice. "[none]" marks a
    // value without a counterpart, such as the medium DVD, which ends up in a comment line of the
    // record.
    EXPECT_EQ(values, (std::vector<std::string>{
                          "Certification: PG-13\tMPAA PG13 Rated",
                          "Genre: Science Fiction\tScience-Fiction", "Medium: VHS\tVHS Video",
                          "Certification: PG\tMPAA PG Rated", "Genre: Drama\t[none]",
                          "Color: Black & White\tBlack and White", "Certification: R\tMPAA R Rated",
                          "Medium: DVD\t[none]"}));
    // Rows are numbered by the line their entry starts on.
    ASSERT_EQ(rows.size(), 3u);
    // Fargo has two directors and two genres, but the record takes one of each. Joel Coen and
    // Crime fill the fields, and the rest goes to the notes as "Director: Ethan Coen; Genre:
    // Thriller".
    EXPECT_EQ(rows[2],
              "126\tFargo | 1996 | Joel Coen | Frances McDormand; William H. Macy | 98 | R | Crime "
              "| DVD | Color | Director: Ethan Coen; Genre: Thriller");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(summary, "3 rows: 3 to add, 0 refused.");
    // The films are queued at this point; the update that follows is what writes them to the
    // catalog file.
    ASSERT_EQ(Pending().size(), 3u);

    // The update box gets its script before Ctrl+U opens it, and Return accepts it.
    TestDriver::OnDialog(kUpdateTemplate,
                         [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
    TestDriver::PressKey(window_, Qt::Key_U, Qt::ControlModifier);
    const std::vector<CatalogRecord> catalog = CatalogRecords(ReadFile("lumidata.dat"));
    ASSERT_EQ(catalog.size(), 3u);
    // The record as if typed by hand: names are turned around, so "Frances McDormand" becomes
    // "McDormand,Frances", and "William H. Macy" keeps his initial after the first name.
    CatalogRecord fargo = MakeRecord("Fargo", "1996",
                                     {.actor1 = "McDormand,Frances",
                                      .actor2 = "Macy,William H.",
                                      .director = "Coen,Joel",
                                      .comment1 = "Director: Ethan Coen; Genre: Thriller",
                                      .entryDate = "20261222",
                                      .subject = 'H'});  // Crime, the eighth subject
    fargo.mpaa = 'D';                                    // MPAA R Rated
    fargo.color = 'A';                                   // Color
    StoreRight(fargo.length, "98");
    // No format of ours is DVD: the value is kept in a comment line.
    StoreLeft(fargo.comment2, "Medium: DVD");
    // Compares the whole record byte by byte, so a stray value in a field not set above would fail
    // too. Fargo was the third row of the preview but is the second record here: the catalog does
    // not keep the order of the file.
    EXPECT_EQ(RecordBytes(catalog[1]), RecordBytes(fargo));
    // This film has a fourth cast member. The third still fits in an actor field, and Ian Holm is
    // kept in a comment line.
    EXPECT_EQ(Trimmed(FieldText(catalog[2].actor3)), "Oldman,Gary");
    EXPECT_EQ(Trimmed(FieldText(catalog[2].comment2)), "Cast: Ian Holm");
    EXPECT_EQ(catalog[0].color, 'B');   // Black and White
    EXPECT_EQ(catalog[0].format, 'A');  // VHS Video
}

// A document of the DTD's elements: the entries of its video collection,
// each of its own elements only, whatever else the document holds.
TEST_F(TellicoUiTest, EntriesAreReadFromTheVideoCollection) {
    // The books, the loan and the second video collection are there to be passed over. Inside the
    // first entry, the second column of a cast row and the year within cdate lie close to wanted
    // values and must not be mistaken for them.
    const std::string xml = Document(
        " <collection title=\"Books\" type=\"2\">\n"
        "  <entry id=\"1\"><title>Dune</title><authors><author>Frank Herbert</author></authors>"
        "</entry>\n"
        " </collection>\n"
        " <collection title=\"Videos\" type=\"3\">\n"
        "  <fields><field name=\"_default\"/></fields>\n"
        "  <entry id=\"1\">\n"
        "   <title>Heat &amp; Dust</title><year>1983</year>\n"
        "   <nationalitys><nationality>UK</nationality></nationalitys>\n"
        "   <casts><cast><column>Julie Christie</column><column>Anne</column></cast>\n"
        "    <cast><column>Shashi Kapoor</column></cast></casts>\n"
        "   <directors><director>James Ivory</director></directors>\n"
        "   <genres><genre>Drama</genre><genre>Romance</genre></genres>\n"
        "   <running-time>130</running-time><certification>R (USA)</certification>\n"
        "   <medium>VHS</medium><color>Color</color><plot>India.</plot>\n"
        "   <comments>Two&lt;br/&gt;lines</comments>\n"
        "   <cdate calendar=\"gregorian\"><year>2027</year><month>01</month><day>04</day></cdate>\n"
        "  </entry>\n"
        "  <entry id=\"2\"><title>Ran</title></entry>\n"
        " </collection>\n"
        " <collection title=\"More\" type=\"3\"><entry id=\"1\"><title>Later</title></entry>"
        "</collection>\n"
        " <borrowers><borrower><loan uid=\"1\" entryRef=\"2\" loanDate=\"2026-01-01\">x</loan>"
        "</borrower></borrowers>\n");
    std::vector<TellicoEntry> entries;
    long line = -1;
    ASSERT_EQ(ReadTellicoEntries(xml, entries, line), TellicoXml::Read);
    // The two entries of "Videos" are read, while "Dune" from the books and "Later" from the
    // second video collection are not.
    ASSERT_EQ(entries.size(), 2u);
    const TellicoEntry& e = entries[0];
    EXPECT_EQ(e.line, 9);
    EXPECT_EQ(e.title, "Heat & Dust");
    // The entry's own year, not the 2027 of its creation date.
    EXPECT_EQ(e.year, "1983");
    // The first column of each cast row is taken, so "Anne" from the second column is left out.
    EXPECT_EQ(e.cast, (std::vector<std::string>{"Julie Christie", "Shashi Kapoor"}));
    EXPECT_EQ(e.directors, std::vector<std::string>{"James Ivory"});
    EXPECT_EQ(e.genres, (std::vector<std::string>{"Drama", "Romance"}));
    EXPECT_EQ(e.runningTime, "130");
    EXPECT_EQ(e.certification, "R (USA)");
    EXPECT_EQ(e.medium, "VHS");
    EXPECT_EQ(e.color, "Color");
    // The escaped signs are decoded once and stay text; the result is not read again as markup.
    EXPECT_EQ(e.comments, "Two<br/>lines");
    EXPECT_EQ(entries[1].title, "Ran");
    // An element the entry does not have leaves its field empty and is no error.
    EXPECT_EQ(entries[1].year, "");

    // Written with a prefix for Tellico's namespace, as its own style
    // sheets write it.
    const std::string prefixed =
        "<?xml version=\"1.0\"?>\n<tc:tellico xmlns:tc=\"http://periapsis.org/tellico/\">"
        "<tc:collection type=\"3\" title=\"V\"><tc:entry id=\"1\"><tc:title>Ran</tc:title>"
        "</tc:entry></tc:collection></tc:tellico>\n";
    // The vector still holds the two entries of the first document. A size of 1 afterwards shows
    // that a call replaces its contents and does not add to them.
    ASSERT_EQ(ReadTellicoEntries(prefixed, entries, line), TellicoXml::Read);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, "Ran");
}

TEST_F(TellicoUiTest, DocumentsWithoutVideosOrWellFormedXmlAreToldApart) {
    const struct {
        const char* what;
        std::string xml;
        TellicoXml expected;
        long line;
    } cases[] = {
        {"an empty video collection", Document("<collection title=\"V\" type=\"3\"/>\n"),
         TellicoXml::Read, 0},
        {"books only",
         Document("<collection title=\"B\" type=\"2\"><entry id=\"1\"/></collection>\n"),
         TellicoXml::NoVideos, 0},
        {"another program's XML", "<?xml version=\"1.0\"?>\n<bookcase/>\n", TellicoXml::NotTellico,
         0},
        {"an element never closed",
         Document("<collection title=\"V\" type=\"3\">\n<entry id=\"1\">\n<title>Ran\n"),
         TellicoXml::Damaged, 7},
        {"an element inside a title",
         Document("<collection title=\"V\" type=\"3\">\n<entry id=\"1\">\n"
                  "<title>Ran<b>!</b></title></entry></collection>\n"),
         TellicoXml::Damaged, 6},
        {"no XML at all", "Title,Year\r\n", TellicoXml::Damaged, 1},
    };
    for (const auto& c : cases) {
        // Starts with one entry and a line of -1, so the expectations show that the reader empties
        // the vector and sets the line itself, also when it reads no entries.
        std::vector<TellicoEntry> entries{TellicoEntry{}};
        long line = -1;
        EXPECT_EQ(ReadTellicoEntries(c.xml, entries, line), c.expected) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
}

// What cannot be imported is refused with the reason, and no preview
// opens.
TEST_F(TellicoUiTest, AFileThatCannotBeImportedSaysWhy) {
    const std::string name = (folder_ / "films.tc").string();
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"Title,Year\r\nHeat,1995\r\n",
         name + " is no Tellico collection file (a zip archive holding the collection as "
                "tellico.xml), or the archive is damaged.\nNothing was imported."},
        // A zip of another program's XML.
        {ZipBytes({{"tellico.xml", "<?xml version=\"1.0\"?>\n<bookcase/>\n"}}),
         name + " is no Tellico collection file (a zip archive holding the collection as "
                "tellico.xml), or the archive is damaged.\nNothing was imported."},
        {ZipBytes(
             {{"tellico.xml",
               Document("<collection title=\"B\" type=\"2\"><entry id=\"1\"/></collection>\n")}}),
         name + " holds no video collection.\nOnly the entries of a Tellico video collection can "
                "be imported. Nothing was imported."},
        {ZipBytes({{"tellico.xml", Document("<collection title=\"V\" type=\"3\">\n<entry>\n")}}),
         "The collection in " + name +
             " is damaged: its XML is not readable from line 6 on.\nNothing was imported."},
    };
    for (const auto& c : cases) {
        WriteFile("films.tc", c.bytes);
        // Drops the messages of the case before, so the comparison below sees this case's message
        // alone.
        TestDriver::ClearMessageBoxes();
        bool previewed = false;
        // Not expected to run. If a preview does open, the script records it and closes the box
        // with Escape, so the test can go on and report it. It is registered anew for each case
        // because it refers to that pass's own `previewed`.
        TestDriver::OnDialog(kImportCsvTemplate, [&](HWND box) {
            previewed = true;
            TestDriver::PressKey(box, Qt::Key_Escape);
        });
        ImportByKeys("films.tc");
        EXPECT_FALSE(previewed) << c.message;
        // Compares the whole list, so a second message box would fail the test as well as a wrong
        // text.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    }
}
