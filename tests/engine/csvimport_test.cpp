/*
 * Checks how CSV text becomes catalog records: the separator and encoding are told from the text,
 * headers are matched to columns and values to descriptions, remembered choices are applied, and
 * an export is read back. The fixture loads the shared description lists before a test body runs,
 * since both the value mapping and the expected codes come from them. Small texts go straight
 * through ImportCsvText, while a real film list and the exports pass through files. Parsing of
 * dates and running times needs no lists and is tested without the fixture.
 */
#include "files/csvimport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "descriptions/desclists.h"
#include "storage/filesystem.h"
#include "support/csvexport.h"
#include "support/files.h"
#include "support/lists.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

// The code the lists give `description`, found the way a user reads them.
char CodeOf(ListId list, std::string_view description) {
    // Descriptions are padded with blanks to a fixed width, so they are trimmed before the
    // comparison. The first code that matches wins.
    for (char c : CodeAlphabet)
        if (Trimmed(DescriptionLookup(Lists(), list, c)) == description) return c;
    ADD_FAILURE() << "no description " << description;
    return 0;
}

class CsvImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Failure failure;
        ASSERT_TRUE(InitDescLists(Lists(), PosixFileSystem(), failure));
    }
    // A member is constructed before SetUp runs, so the lists are loaded with this folder already
    // in place, and list files from elsewhere do not change the codes.
    TempFolder folder;
};

// What a file's first row must become.
struct Want {
    // Text is given trimmed and in Windows-1252, names as stored with the surname first and no
    // blank after the comma. An empty string means the field stays as in a blank record.
    std::string title = {}, year = {}, director = {}, actor1 = {}, actor2 = {}, actor3 = {};
    std::string length = {};
    std::string mpaa = {}, subject = {}, color = {}, format = {};  // descriptions
    std::string comment1 = {}, comment2 = {}, comment3 = {};
};

struct FileCase {
    const char* name;
    std::string text;
    Want want;
    // Left out, it is empty, and the case then also demands that the import reports nothing.
    std::vector<int> notes = {};  // messages of the row's notes, in order
};

TEST_F(CsvImportTest, AwkwardFilesGiveTheRecordsAUserMeans) {
    // Input bytes are UTF-8 or Windows-1252 and the wanted text is Windows-1252, so C3 A9 becomes
    // E9. Running times become minutes: 2h 50m is 2 * 60 + 50 = 170. The long title is cut to 39
    // characters because the next word would not fit whole, while the name is cut inside a word at
    // 30: 21 for the surname, 1 for the comma and 8 of the first name. Notes break at a blank: 50
    // and 20 characters need 71 with the blank and so take two comment lines.
    const std::vector<FileCase> cases = {
        {"semicolons",
         "Title;Year;Director\r\nAm\xC3\xA9lie;2001;Jean-Pierre Jeunet\r\n",
         {.title = "Am\xE9lie", .year = "2001", .director = "Jeunet,Jean-Pierre"}},
        {"tabs and usual names",
         "Name\tReleased\tRuntime\r\nHeat\t1995\t2h 50m\r\n",
         {.title = "Heat", .year = "1995", .length = "170"}},
        {"Windows-1252",
         "Film,Year\r\nCaf\xE9 \x80 Noir,1950\r\n",
         {.title = "Caf\xE9 \x80 Noir", .year = "1950"}},
        {"byte order mark",
         "\xEF\xBB\xBFTitle,Year\r\nRope,1948\r\n",
         {.title = "Rope", .year = "1948"}},
        {"release date",
         "Title,Release Date\r\nThe Land Girls,Jun 12 1998\r\n",
         {.title = "The Land Girls", .year = "1998"}},
        {"running time",
         "Title,Running Time\r\nHeat,1h 42m\r\n",
         {.title = "Heat", .length = "102"}},
        {"one actor", "Title,Cast\r\nA,Tom Hanks\r\n", {.title = "A", .actor1 = "Hanks,Tom"}},
        {"three actors",
         "Title,Starring\r\nA,\"Tom Hanks, Meg Ryan, Bill Pullman\"\r\n",
         {.title = "A", .actor1 = "Hanks,Tom", .actor2 = "Ryan,Meg", .actor3 = "Pullman,Bill"}},
        {"six actors to a comment line",
         "Title,Actors\r\nA,Tom Hanks; Meg Ryan; Bill Pullman; Rosie O'Donnell; Rob Reiner; Gaby "
         "Hoffmann\r\n",
         {.title = "A",
          .actor1 = "Hanks,Tom",
          .actor2 = "Ryan,Meg",
          .actor3 = "Pullman,Bill",
          .comment1 = "Actors: Rosie O'Donnell, Rob Reiner, Gaby Hoffmann"}},
        {"title of 60 letters cut at a word end",
         "Title\r\nThe Assassination of Jesse James by the Coward Robert Ford\r\n",
         {.title = "The Assassination of Jesse James by the"},
         {IDS_CSV_CUT}},
        // The stored form keeps its comma, so that an export reads back.
        {"name cut to fit",
         "Title,Director\r\nA,Bartholomew Fitzgerald-Montgomery\r\n",
         {.title = "A", .director = "Fitzgerald-Montgomery,Bartholo"},
         {IDS_CSV_CUT}},
        {"values mapped",
         "Title,MPAA,Color,Format,Genre\r\nA,PG-13,B&W,Beta,Thriller/Suspense\r\n",
         {.title = "A",
          .mpaa = "MPAA PG13 Rated",
          .subject = "Suspense",
          .color = "Black and White",
          .format = "Beta Video"}},
        {"value without a description to a comment line",
         "Title,Genre,Comment 1,Notes\r\nA,Drama,mine,Seen twice\r\n",
         {.title = "A", .comment1 = "mine", .comment2 = "Seen twice", .comment3 = "Genre: Drama"}},
        {"notes wrapped at word ends",
         "Title,Notes\r\nA,\"" + std::string(50, 'x') + " " + std::string(20, 'y') + "\"\r\n",
         {.title = "A", .comment1 = std::string(50, 'x'), .comment2 = std::string(20, 'y')}},
        {"notes that do not fit are cut",
         "Title,Notes\r\nA,\"" + std::string(59, 'x') + " " + std::string(59, 'y') + " " +
             std::string(59, 'z') + " more\"\r\n",
         {.title = "A",
          .comment1 = std::string(59, 'x'),
          .comment2 = std::string(59, 'y'),
          .comment3 = std::string(59, 'z')},
         {IDS_CSV_CUT}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        CsvImport import;
        ASSERT_TRUE(ImportCsvText(Lists(), c.text, "20261222", import));
        ASSERT_EQ(import.records.size(), 1u);
        CatalogRecord want;
        BlankRecord(want);
        StoreLeft(want.title, c.want.title);
        StoreRight(want.year, c.want.year);
        // A blank record's names are "," already.
        for (auto [field, name] : {std::pair{&want.director, &c.want.director},
                                   {&want.actor1, &c.want.actor1},
                                   {&want.actor2, &c.want.actor2},
                                   {&want.actor3, &c.want.actor3}})
            if (!name->empty()) StoreLeft(*field, *name);
        // Digits go against the right edge, so a length of 87 is stored with a blank before it.
        StoreRight(want.length, c.want.length);
        if (!c.want.mpaa.empty()) want.mpaa = CodeOf(ListId::MpaaCodes, c.want.mpaa);
        if (!c.want.subject.empty()) want.subject = CodeOf(ListId::Subjects, c.want.subject);
        if (!c.want.color.empty()) want.color = CodeOf(ListId::ColorTypes, c.want.color);
        if (!c.want.format.empty()) want.format = CodeOf(ListId::Formats, c.want.format);
        StoreLeft(want.comment1, c.want.comment1);
        StoreLeft(want.comment2, c.want.comment2);
        StoreLeft(want.comment3, c.want.comment3);
        // Nine bytes are the eight digits and the closing NUL. The date is the one passed to
        // ImportCsvText, as the files name no entry date.
        std::memcpy(want.entryDate, "20261222", 9);
        // Comparing the whole record also catches wrong padding and fields changed by mistake.
        EXPECT_EQ(RecordBytes(import.records[0]), RecordBytes(want));
        std::vector<int> notes;
        for (const CsvProblem& p : import.problems) {
            EXPECT_FALSE(p.refused) << p.message;
            notes.push_back(p.message);
        }
        EXPECT_EQ(notes, c.notes);
    }
}

TEST_F(CsvImportTest, FileFormsAreToldForThePreview) {
    // One table serves three reads, so each read must replace the last result: the encoding flag
    // is true after the first and must be false after the second.
    ImportTable table;
    // The separator 0 asks for it to be found from the text. The byte E9 followed by a semicolon
    // is not valid UTF-8, which marks the text as Windows-1252.
    ASSERT_TRUE(ReadCsvTable("Title;Year\r\nCaf\xE9;1950\r\n", 0, table));
    EXPECT_EQ(table.separator, ';');
    EXPECT_TRUE(table.windows1252);
    EXPECT_EQ(table.rows.at(0).fields.at(0), "Caf\xC3\xA9");
    // A comma inside quotes tells nothing; a separator chosen is kept to.
    ASSERT_TRUE(ReadCsvTable("\"a,b,c\"\tYear\r\nx\ty\r\n", 0, table));
    // Two commas inside quotes do not outweigh the single tab outside them.
    EXPECT_EQ(table.separator, '\t');
    EXPECT_FALSE(table.windows1252);
    ASSERT_TRUE(ReadCsvTable("Title;Year\r\n", ',', table));
    EXPECT_EQ(table.headers, std::vector<std::string>{"Title;Year"});
}

TEST(CsvValues, DatesAndRunningTimes) {
    // An empty second string means the text is not taken as a date. The year needs four digits and
    // a known form around it: 12/06/1998 gives 1998 whichever number is the month, while 12/06/98,
    // a range of years and a season are turned down.
    const std::vector<std::pair<std::string, std::string>> years = {{"1998", "1998"},
                                                                    {"1998-06-12", "1998"},
                                                                    {"12/06/1998", "1998"},
                                                                    {"6/12/1998", "1998"},
                                                                    {"Jun 12 1998", "1998"},
                                                                    {"June 12, 1998", "1998"},
                                                                    {"12 June 1998", "1998"},
                                                                    {"12.06.1998", "1998"},
                                                                    {"1998-06-12T00:00:00", "1998"},
                                                                    {"Jun 1998", "1998"},
                                                                    {"19x8", ""},
                                                                    {"12/06/98", ""},
                                                                    {"Spring 1998", ""},
                                                                    {"1998-1999", ""},
                                                                    {"12345", ""}};
    for (const auto& [text, want] : years) {
        std::string year;
        EXPECT_EQ(YearOfDate(text, year), !want.empty()) << text;
        if (!want.empty()) {
            EXPECT_EQ(year, want) << text;
        }
    }
    // -1 marks text that gives no running time. Both 1h 42m and 1:42 are 60 + 42 = 102, and a bare
    // number is minutes. An unknown unit spoils the whole text, so 1h 42x does not pass as 60.
    const std::vector<std::pair<std::string, int>> lengths = {
        {"102", 102},  {"102 min", 102}, {"1h 42m", 102}, {"1h42m", 102}, {"1 hr 42 mins", 102},
        {"1:42", 102}, {"2h", 120},      {"abc", -1},     {"1h 42x", -1}, {"", -1}};
    for (const auto& [text, want] : lengths) {
        int minutes = -1;
        EXPECT_EQ(MinutesOf(text, minutes), want >= 0) << text;
        if (want >= 0) {
            EXPECT_EQ(minutes, want) << text;
        }
    }
}

TEST_F(CsvImportTest, ValuesOfOtherListsAreProposedTheirDescriptions) {
    // An empty third string means that no description is proposed. PG-13 must not end up at PG,
    // and a value may match by one of its parts: Thriller/Suspense gives Suspense and Romantic
    // Comedy gives Romantic, while Comedy alone gives nothing.
    const std::vector<std::tuple<ListId, std::string, std::string>> cases = {
        {ListId::MpaaCodes, "R", "MPAA R Rated"},
        {ListId::MpaaCodes, "PG-13", "MPAA PG13 Rated"},
        {ListId::MpaaCodes, "PG", "MPAA PG Rated"},
        {ListId::MpaaCodes, "G", "MPAA G Rated"},
        {ListId::MpaaCodes, "NC-17", "MPAA NC17 Rated"},
        {ListId::MpaaCodes, "Not Rated", "MPAA Not Rated"},
        {ListId::MpaaCodes, "Unrated", "MPAA Not Rated"},
        {ListId::MpaaCodes, "Open", ""},
        {ListId::ColorTypes, "B&W", "Black and White"},
        {ListId::ColorTypes, "Black & White", "Black and White"},
        {ListId::ColorTypes, "Colour", "Color"},
        {ListId::Formats, "VHS", "VHS Video"},
        {ListId::Formats, "Beta", "Beta Video"},
        {ListId::Formats, "8mm", "8mm Video"},
        {ListId::Formats, "DVD", ""},
        {ListId::SoundTypes, "Stereo", "Stereo Sound"},
        {ListId::Subjects, "Horror", "Horror"},
        {ListId::Subjects, "Thriller/Suspense", "Suspense"},
        {ListId::Subjects, "Romantic Comedy", "Romantic"},
        {ListId::Subjects, "Science Fiction", "Science-Fiction"},
        {ListId::Subjects, "Drama", ""},
        {ListId::Subjects, "Comedy", ""},
    };
    for (const auto& [list, value, want] : cases)
        EXPECT_EQ(ProposeDescription(Lists(), list, value), want) << value;
}

// The mapping shown can be changed: a column to another field or to none,
// a value to another description or to "[none]"; the choices come back
// from their file as they were written.
TEST_F(CsvImportTest, ChoicesChangeTheRecordsAndAreRemembered) {
    const std::string text = "Title,Genre,Shelf,Rating\r\nA,Drama,top,PG\r\nB,Comedy,low,R\r\n";
    CsvImport import;
    ASSERT_TRUE(ImportCsvText(Lists(), text, "20261222", import));
    // A column of "PG"s under our star ratings' name is the MPAA code.
    EXPECT_EQ(import.mapping, (std::vector<int>{static_cast<int>(CsvColumn::Title),
                                                static_cast<int>(CsvColumn::Subject), -1,
                                                static_cast<int>(CsvColumn::Mpaa)}));
    // Values are gathered row by row, not column by column, so Drama is followed by PG of the same
    // row. Shelf is not mapped and adds none: two genres and two ratings make four.
    ASSERT_EQ(import.values.size(), 4u);
    EXPECT_EQ(import.values[0].value, "Drama");
    EXPECT_EQ(import.values[0].description, "");
    EXPECT_EQ(import.values[1].value, "PG");
    EXPECT_EQ(import.values[1].description, "MPAA PG Rated");

    ImportChoices choices;
    // Headers and values are keyed in lower case, so Shelf in the file is found under shelf.
    choices.columns["shelf"] = static_cast<int>(CsvColumn::Comment3);
    choices.columns["rating"] = -1;
    choices.values[{static_cast<int>(ListId::Subjects), "drama"}] = "Psychological";
    ASSERT_EQ(SaveImportChoices(PosixFileSystem(), choices), 0);
    const ImportChoices loaded = LoadImportChoices(PosixFileSystem());
    EXPECT_EQ(loaded.columns, choices.columns);
    EXPECT_EQ(loaded.values, choices.values);
    // Columns and lists are written as numbers, 18 for Comment3 and 0 for Subjects, so renumbering
    // either enum would change what saved files mean. Entries come out sorted by key: rating
    // precedes shelf though it was set later.
    EXPECT_EQ(folder.Read(kImportChoicesFile),
              "column\trating\t-1\ncolumn\tshelf\t18\nvalue\t0\tdrama\tPsychological\n");

    ASSERT_TRUE(ImportCsvText(Lists(), text, "20261222", import, loaded));
    ASSERT_EQ(import.records.size(), 2u);
    EXPECT_EQ(import.records[0].subject, CodeOf(ListId::Subjects, "Psychological"));
    // The choice of -1 for Rating beats the proposed MPAA column, so PG leaves no code.
    EXPECT_EQ(import.records[0].mpaa, 0);
    EXPECT_EQ(Trimmed(FieldText(import.records[0].comment3)), "top");
    // Comedy has neither a description nor a choice and goes to the first free comment line,
    // labelled with its header. Comment 3 is taken by the shelf.
    EXPECT_EQ(Trimmed(FieldText(import.records[1].comment1)), "Genre: Comedy");
}

}  // namespace

namespace {

// A real public list of 3,201 films (tests/films/README.txt), read with
// the proposed mappings and nothing chosen.
TEST_F(CsvImportTest, RealFilmListIsTakenWithTheProposedMappings) {
    CsvImport import;
    Failure failure;
    ASSERT_TRUE(ImportCsvFile(Lists(), PosixFileSystem(),
                              std::string(LUMITAPE_SOURCE_DIR) + "/tests/films/movies.csv",
                              "20261222", import, failure));
    EXPECT_EQ(import.rows, 3201);
    // 99 percent of 3201 is 3168.99, so at least 3169 rows must become records.
    EXPECT_GE(static_cast<double>(import.records.size()), 0.99 * static_cast<double>(import.rows));
    // Refused only: two titles with a letter Windows-1252 has not.
    std::vector<std::pair<long, int>> refused;
    for (const CsvProblem& p : import.problems)
        if (p.refused) refused.emplace_back(p.line, p.message);
    // Rows without a record and refusals must agree in number, so no row is lost without a
    // message.
    EXPECT_EQ(refused.size(), import.rows - static_cast<long>(import.records.size()));
    for (const auto& [line, message] : refused) EXPECT_EQ(message, IDS_CSV_NOT_1252) << line;
    EXPECT_EQ(import.cutTitles, 47);

    struct Sample {
        long line;
        std::string title, year, director, length, mpaa, subject, comment1;
    };
    const std::vector<Sample> samples = {
        {3, "First Love, Last Rites", "1998", ",", "", "MPAA R Rated", "", "Genre: Drama"},
        {136, "Broken Arrow", "1996", "Woo,John", "108", "MPAA R Rated", "Action", ""},
        {350, "Fargo", "1996", "Coen,Joel", " 87", "MPAA R Rated", "Suspense", ""},
        {374, "Gory Gory Hallelujah", "2005", "Corcoran,Sue", "100", "MPAA Not Rated", "Musical",
         ""},
        {597, "The Mirror Has Two Faces", "1996", "Streisand,Barbra", "127", "MPAA PG13 Rated",
         "Romantic", ""},
        {1434, "Cellular", "2004", "Ellis,David R.", " 94", "MPAA PG13 Rated", "Suspense", ""},
        {2228, "Se jie", "2007", "Lee,Ang", "156", "MPAA NC17 Rated", "", "Genre: Drama"},
        {2241, "The Chronicles of Narnia: The Lion, the", "2005", "Adamson,Andrew", "140",
         "MPAA PG Rated", "", "Genre: Adventure"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.line);
        // lines and records run in step, one entry for each record taken. A refused row has no
        // entry, so the place is searched by line number, not worked out from it.
        auto at = std::find(import.lines.begin(), import.lines.end(), s.line);
        ASSERT_NE(at, import.lines.end());
        const CatalogRecord& r =
            import.records[static_cast<std::size_t>(at - import.lines.begin())];
        EXPECT_EQ(Trimmed(FieldText(r.title)), s.title);
        EXPECT_EQ(FieldText(r.year), s.year);
        EXPECT_EQ(Trimmed(FieldText(r.director)), s.director);
        EXPECT_EQ(Trimmed(FieldText(r.length)), Trimmed(s.length));
        // The comparison above ignores blanks, so this one checks the stored form: " 87" must
        // start the field with its blank. For an empty length it compares nothing.
        EXPECT_EQ(FieldText(r.length).substr(0, s.length.size()), s.length);
        EXPECT_EQ(Trimmed(DescriptionLookup(Lists(), ListId::MpaaCodes, r.mpaa)), s.mpaa);
        EXPECT_EQ(r.subject ? Trimmed(DescriptionLookup(Lists(), ListId::Subjects, r.subject)) : "",
                  s.subject);
        EXPECT_EQ(Trimmed(FieldText(r.comment1)), s.comment1);
    }
}

}  // namespace

namespace {

// What a spreadsheet or peer reads: an export with each separator, with
// and without a byte order mark, comes back to the same records, and
// Python's csv module reads the semicolon export's fields as we wrote them.
TEST_F(CsvImportTest, ExportWithEachOptionComesBackByteForByte) {
    std::vector<CatalogRecord> records = {MakeRecord("Paris, Texas; or, Travis", "1984"),
                                          MakeRecord("Caf\xE9 \"Noir\"", "1950")};
    StoreLeft(records[0].actor1, "Stanton,Harry Dean");
    StoreLeft(records[0].director, "Wenders,Wim");
    // Codes are set directly; the export writes their descriptions, and the import must find the
    // same codes again.
    records[0].subject = '&';
    records[0].mpaa = 'B';
    StoreRight(records[0].length, "145");
    StoreLeft(records[0].comment1, "tabs;\"semicolons\", commas");
    StoreLeft(records[1].actor1, "Bonham Carter,Helena");
    records[1].color = 'B';
    StoreRight(records[1].length, "090");  // kept as written, not read as 90 minutes
    // This date differs from the one given to the import below, so the records come back equal
    // only if the exported entry date is kept.
    for (CatalogRecord& r : records) std::memcpy(r.entryDate, "19900412", 9);
    std::string catalog;
    for (const CatalogRecord& r : records) catalog += RecordBytes(r);
    folder.Write("lumidata.dat", catalog);

    for (char separator : {',', ';', '\t'})
        for (bool bom : {false, true}) {
            SCOPED_TRACE(std::string("separator ") + separator + (bom ? " with BOM" : ""));
            ASSERT_EQ(ExportOutCsv(folder, separator, bom), 2);
            const std::string text = folder.Read("out.csv");
            EXPECT_EQ(text.substr(0, 3) == "\xEF\xBB\xBF", bom);
            EXPECT_EQ(text.substr(bom ? 3 : 0, 6), std::string("Title") + separator);
            CsvImport import;
            // No separator is passed, so the import must find the one used by itself.
            ASSERT_TRUE(ImportCsvText(Lists(), text, "20261222", import));
            EXPECT_TRUE(import.problems.empty());
            std::string back;
            for (const CatalogRecord& r : import.records) back += RecordBytes(r);
            EXPECT_TRUE(back == catalog);
        }

    Failure failure;
    const std::string out = folder.File("semicolon.csv");
    ASSERT_EQ(ExportCsvFile(Lists(), PosixFileSystem(), folder.File("lumidata.dat"), out, failure,
                            ';', true),
              2);
    // Python joins fields with 1F and ends rows with 1E, which do not occur in the texts, so field
    // borders stay visible. The backslashes pass two readers: four in the source are two in the
    // command, and the shell's double quotes leave one for Python. utf-8-sig drops the byte order
    // mark, and newline='' leaves line ends to the csv module.
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "for row in csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), "
        "delimiter=';'):\n"
        "    sys.stdout.write('\\\\x1f'.join(row) + '\\\\x1e')\" " +
        out + " > " + folder.File("python.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string want;
    auto add = [&](const std::vector<std::string>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) want += (i ? "\x1f" : "") + row[i];
        want += "\x1e";
    };
    std::vector<std::string> header;
    for (int c = 0; c < kCsvColumns; ++c)
        header.emplace_back(CsvColumnName(static_cast<CsvColumn>(c)));
    add(header);
    // These are the fields before quoting, so the comparison shows that another reader undoes the
    // quoting.
    for (const CatalogRecord& r : records) add(RecordToCsvRow(Lists(), r));
    EXPECT_EQ(folder.Read("python.txt"), want);
}

}  // namespace
