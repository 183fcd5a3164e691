/*
 * Checks the conversion of old version 4 and 5 catalogs into current records. Raw old records are
 * built byte by byte from `Old` by `V4` and `V5`, and the expected current ones from `New` by
 * `Expected`, so the single-record tests don't lean on the code under test for their answers. The
 * file tests run through a fixture that converts inside a temporary folder and keeps the progress
 * calls, record count and failures of the run. They cover sort order, refusals, and what stays on
 * disk when a chosen file operation fails; those last tests depend on the number and order of the
 * converter's file calls.
 */
#include "files/convert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/faults.h"
#include "support/files.h"
#include "support/tempfolder.h"
#include "transactions/pending.h"
#include "transactions/update.h"

namespace {

// An old record's fields as raw bytes: each is padded with NULs to its
// width, so a value of the full width has no terminator.
struct Old {
    std::string title, year, actor1, actor2, actor3, director;
    // One byte each in the record, with no terminator and no padding.
    char subject = 0, form = 0, rating = 0;
    std::string cassette, index;
    // Only `V5` writes this byte. A value set here must not turn up in a record converted as
    // version 4.
    char mpaa = 0;
};

// Cuts `bytes` to `width` or fills it up with NULs, so the fields after it keep their offsets
// whatever a test passes. "12" at width 5 becomes '1', '2' and three NULs; "12345" fills the field
// and leaves no NUL at all.
std::string Raw(const std::string& bytes, std::size_t width) {
    std::string s = bytes.substr(0, width);
    s.resize(width, '\0');
    return s;
}

// The order and widths here are the version 4 layout itself: 41 + 5 + 4 * 31 + 3 + 2 * 5 = 183
// bytes.
std::string V4(const Old& o) {
    std::string b = Raw(o.title, 41) + Raw(o.year, 5) + Raw(o.actor1, 31) + Raw(o.actor2, 31) +
                    Raw(o.actor3, 31) + Raw(o.director, 31);
    b += o.subject;
    b += o.form;
    b += o.rating;
    b += Raw(o.cassette, 5) + Raw(o.index, 5);
    return b;
}

// Version 5 is version 4 with one byte more at the end, at offset 183, which makes 184.
std::string V5(const Old& o) { return V4(o) + o.mpaa; }

// `text` must not be longer than `n`: the unsigned subtraction would wrap round to a huge count.
std::string Pad(const std::string& text, std::size_t n) {
    return text + std::string(n - text.size(), ' ');
}

// A stored field: exactly width - 1 characters and the NUL.
template <std::size_t N>
void Put(char (&field)[N], const std::string& exact) {
    // A failed ASSERT returns from the function it stands in, which must therefore return void. It
    // leaves only `Put`, so `Expected` goes on with the field still blank and the comparison fails
    // as well.
    ASSERT_EQ(exact.size(), N - 1) << exact;
    // Copies N bytes from a string of N - 1, so the terminator comes from c_str().
    std::memcpy(field, exact.c_str(), N);
}

// What a converted record holds: the given fields, the rest as a blank
// record has them.
struct New {
    // Texts are padded on the right, while year, cassette and index are four characters with the
    // blanks on the left.
    std::string title = Pad("", 40), year = "    ";
    std::string actor1 = Pad("", 30), actor2 = Pad("", 30), actor3 = Pad("", 30),
                director = Pad("", 30);
    char subject = 0, form = 0, rating = 0;
    std::string cassette = "    ", index = "    ";
    char mpaa = 0;
};

// Starts from a blank record, so that whatever `New` has no member for (color, sound, comments,
// entry date) is compared as blank rather than skipped.
CatalogRecord Expected(const New& n) {
    CatalogRecord r;
    BlankRecord(r);
    Put(r.title, n.title);
    Put(r.year, n.year);
    Put(r.actor1, n.actor1);
    Put(r.actor2, n.actor2);
    Put(r.actor3, n.actor3);
    Put(r.director, n.director);
    r.subject = n.subject;
    r.form = n.form;
    r.rating = n.rating;
    Put(r.cassette, n.cassette);
    Put(r.index, n.index);
    r.mpaa = n.mpaa;
    return r;
}

const Old kCasablanca = {"Casablanca",
                         "1942",
                         "Bogart,Humphrey",
                         "Bergman,Ingrid",
                         "Rains,Claude",
                         "Curtiz,Michael",
                         'D',
                         'F',
                         'A',
                         "12",
                         "7",
                         'B'};
// The last value is 0 although kCasablanca has 'B', because this is the version 4 result. Tests of
// version 5 set the code themselves.
const New kCasablancaNew = {Pad("Casablanca", 40),
                            "1942",
                            Pad("Bogart,Humphrey", 30),
                            Pad("Bergman,Ingrid", 30),
                            Pad("Rains,Claude", 30),
                            Pad("Curtiz,Michael", 30),
                            'D',
                            'F',
                            'A',
                            "  12",
                            "   7",
                            0};

// The 'C' shows up only through `V5`; in a file made with `V4` it is dropped.
Old OldTitled(const std::string& title, const std::string& year, const std::string& actor = "") {
    Old o;
    o.title = title;
    o.year = year;
    o.actor1 = actor;
    o.mpaa = 'C';
    return o;
}

}  // namespace

// Compares whole records, padding and terminators included, so a stray byte after a field's NUL
// fails as well as wrong text.
TEST(ConvertRecord, OldRecordsByteForByte) {
    struct Case {
        const char* what;
        int version;
        Old old;
        New expected;
    };
    // The second actor shows that trimming comes before cutting: a blank and 30 b's fill all 31
    // bytes, and all 30 b's must survive. Cutting to 30 first would leave only 29. The title has
    // nothing to trim, so its 41 T's are cut to 40.
    Old noTerminators = {std::string(41, 'T'),
                         "19421",
                         std::string(31, 'a'),
                         " " + std::string(30, 'b'),
                         std::string(30, 'c') + " ",
                         "Lang,Fritz",
                         'Z',
                         'Y',
                         'X',
                         "12345",
                         "  9  "};
    // Tabs, line ends and vertical tabs go only at the ends of a text; the blank inside the title
    // stays. Bytes above 0x7f and the control byte 0x01 are kept as they are, and the one-byte
    // codes are taken over without a check of their value.
    Old oddBytes = {"\t\xe9t\xe9 \xff\r\n",
                    "\v50\n",
                    "   ",
                    ",   ",
                    std::string(1, '\x01'),
                    "Ford,John",
                    '\x80',
                    '\xff',
                    '*',
                    "\x7f",
                    "",
                    'Q'};
    Old afterNul = kCasablanca;
    // The explicit length takes in the NUL and what follows it; without it the string would stop
    // at "Casablanca".
    afterNul.title = std::string("Casablanca\0Zzzz", 15);
    afterNul.year = std::string(
        "42\0"
        "99",
        5);
    // The literal is split because "\01234" would be read as the octal escape \012 followed by
    // "34". With the NUL in front, the field counts as empty and comes out as four blanks, not as
    // 1234.
    afterNul.cassette = std::string(
        "\0"
        "1234",
        5);
    // Blanks on either side must give the same record as the unpadded values, so this case shares
    // its expected result with the plain version 4 one.
    Old justified = kCasablanca;
    justified.title = "   Casablanca   ";
    justified.year = "1942 ";
    justified.cassette = "12   ";
    justified.index = "   7";
    New v5 = kCasablancaNew;
    v5.mpaa = 'B';
    Case cases[] = {
        {"version 4 loses its MPAA byte", 4, kCasablanca, kCasablancaNew},
        {"version 5 keeps its MPAA code", 5, kCasablanca, v5},
        {"blanks around any field are trimmed", 4, justified, kCasablancaNew},
        {"bytes after a terminator are not text",
         4,
         afterNul,
         {Pad("Casablanca", 40), "  42", kCasablancaNew.actor1, kCasablancaNew.actor2,
          kCasablancaNew.actor3, kCasablancaNew.director, 'D', 'F', 'A', "    ", "   7", 0}},
        // Each field is read to its own last byte and no further; the store
        // rules trim first, then cut.
        {"fields without terminators",
         5,
         noTerminators,
         {std::string(40, 'T'), "1942", std::string(30, 'a'), std::string(30, 'b'),
          std::string(30, 'c'), Pad("Lang,Fritz", 30), 'Z', 'Y', 'X', "1234", "   9", 0}},
        {"odd bytes are kept, white space of every kind trimmed",
         5,
         oddBytes,
         {Pad("\xe9t\xe9 \xff", 40), "  50", Pad("", 30), Pad(",", 30), Pad("\x01", 30),
          Pad("Ford,John", 30), '\x80', '\xff', '*', "   \x7f", "    ", 'Q'}},
    };
    for (const Case& c : cases) {
        std::string bytes = c.version == 4 ? V4(c.old) : V5(c.old);
        // Guards the test's own layout: a wrong width in `V4` or `V5` would shift every later
        // field and look like a fault of the conversion.
        ASSERT_EQ(bytes.size(), OldRecordSize(c.version)) << c.what;
        CatalogRecord got = ConvertOldRecord(c.version, bytes.data());
        EXPECT_EQ(RecordBytes(got), RecordBytes(Expected(c.expected))) << c.what;
    }
}

// Uses version 5, the fuller of the two formats, and looks at the record by offset, starting right
// behind the MPAA code at 183.
TEST(ConvertRecord, EverythingTheOldFormatsLackStaysBlank) {
    std::string bytes = V5(kCasablanca);
    CatalogRecord r = ConvertOldRecord(5, bytes.data());
    std::string b = RecordBytes(r);
    EXPECT_EQ(b.substr(184, 3), std::string(3, '\0'));       // color, sound, format
    EXPECT_EQ(b.substr(187, 5), std::string("   \0\0", 5));  // length, reserved byte
    // Three texts of 60 blanks and a NUL follow one another: 192 + 61 = 253, 253 + 61 = 314, and
    // 314 + 61 = 375, where the entry date begins.
    for (std::size_t at : {192u, 253u, 314u}) EXPECT_EQ(b.substr(at, 61), Pad("", 60) + '\0');
    EXPECT_EQ(b.substr(375, 9), std::string(9, '\0'));  // entry date
}

// Only the last part of the path counts, in upper or lower case, and it must match as a whole: a
// longer name, a further extension or a folder of that name gives 0, which means no old version.
TEST(ConvertFile, KnownByNameAndLength) {
    struct NameCase {
        const char* path;
        int version;
    } names[] = {
        {"BASEFILE.DAT", 4},
        {"/films/old/basefile.dat", 4},
        {"BaseFil5.Dat", 5},
        {"/a/BASEFIL5.DAT", 5},
        {"BASEFIL6.DAT", 0},
        {"/a/BASEFILE.DAT.bak", 0},
        {"MYBASEFILE.DAT", 0},
        {"/BASEFILE.DAT/lumidata.dat", 0},
        {"", 0},
    };
    for (const NameCase& c : names) EXPECT_EQ(OldFileVersion(c.path), c.version) << c.path;
    EXPECT_EQ(OldRecordSize(4), 183u);
    EXPECT_EQ(OldRecordSize(5), 184u);
    EXPECT_EQ(OldRecordSize(0), 0u);
    // A length is plausible when it is a whole number of records of 183, 184 or 384 bytes, zero
    // included. One record of each old kind together (367 bytes) is not.
    struct LengthCase {
        long long length;
        bool plausible;
    } lengths[] = {{0, true},       {183, true},        {184, true},     {384, true},
                   {183 * 7, true}, {184 * 5, true},    {384 * 3, true}, {1, false},
                   {385, false},    {183 + 184, false}, {-1, false}};
    for (const LengthCase& c : lengths)
        EXPECT_EQ(PlausibleOldFileLength(c.length), c.plausible) << c.length;
}

class ConvertFileTest : public ::testing::Test {
protected:
    ConvertOutcome Convert(FileSystem& fs, const std::string& oldName,
                           const std::string& newName = "new.dat") {
        // Only `seen_` is cleared here. Tests that convert several times compare `failures_` with
        // the messages of the latest run alone, so they count on ConvertOldCatalog to start that
        // list afresh.
        seen_.clear();
        return ConvertOldCatalog(
            fs, folder_.File(oldName), folder_.File(newName), [this](int n) { seen_.push_back(n); },
            records_, failures_);
    }
    TempFolder folder_;
    std::vector<int> seen_;
    int records_ = 0;
    Failures failures_;
};

// Ten version 5 records out of order: the result is in record-key order
// (title without regard to case, then year), equal keys in their old order.
TEST_F(ConvertFileTest, Version5FileInRecordKeyOrder) {
    // The key cases are mixed in: "alien" and "heat" in small letters, two records with the key
    // Heat 1995, an earlier Heat, and a title with leading blanks that would sort first if the key
    // were taken before trimming.
    const Old olds[] = {
        OldTitled("Vertigo", "1958"),
        OldTitled("alien", "1979"),
        OldTitled("Zulu", "1964"),
        OldTitled("Heat", "1995", "Pacino,Al"),
        OldTitled("Brazil", "1985"),
        OldTitled("Heat", "1986"),
        OldTitled("  Casablanca", "1942"),
        OldTitled("heat", "1995", "De Niro,Robert"),
        OldTitled("Ran", "85"),
        OldTitled("Metropolis", "1927"),
    };
    std::string file;
    for (const Old& o : olds) file += V5(o);
    folder_.Write("basefil5.dat", file);
    folder_.Write("new.dat", "");
    // Takes the expected bytes from ConvertOldRecord itself, so this test judges order and
    // completeness; the field contents are checked by the ConvertRecord tests.
    auto conv = [](const Old& o) {
        std::string b = V5(o);
        return RecordBytes(ConvertOldRecord(5, b.data()));
    };
    // Indexes into `olds`. Heat 1986 (5) comes before both of 1995, and of those Pacino (3) stays
    // ahead of De Niro (7) because it came first in the old file, though the titles differ in
    // case.
    const int order[] = {1, 4, 6, 5, 3, 7, 9, 8, 0, 2};
    std::string expected;
    for (int i : order) expected += conv(olds[i]);

    ConvertOutcome r = Convert(PosixFileSystem(), "basefil5.dat");
    EXPECT_EQ(r, ConvertOutcome::Converted);
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(records_, 10);
    // Progress is told once for each record, counting from 1.
    EXPECT_EQ(seen_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    std::string got = folder_.Read("new.dat");
    ASSERT_EQ(got.size(), 10 * kRecordSize);
    EXPECT_EQ(got, expected);
    // Offset 183 lies in the first record, "alien": the fields before the code have the same
    // widths as in the old layout.
    EXPECT_EQ(got[183], 'C');  // the MPAA code came along
    EXPECT_EQ(folder_.Read("basefil5.dat"), file);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("new.dat.cnv")));
}

TEST_F(ConvertFileTest, Version4FileOfManyChunksKeepsEqualKeysInOrder) {
    // More records than one read or write takes, 26 to a key, told apart
    // by their cassette numbers.
    std::string file;
    std::vector<std::string> byKey(50);
    for (int i = 0; i < 1300; ++i) {
        char title[16];
        // Titles run backwards and repeat every 50 records: i = 0 gives Film 49, i = 49 gives Film
        // 00, and i = 50 gives Film 49 again. The file is thus out of order and equal keys lie 50
        // records apart.
        std::snprintf(title, sizeof title, "Film %02d", 49 - i % 50);
        Old o = OldTitled(title, "2000");
        // At most 1299, so it fits the four characters a cassette number keeps and no two records
        // come out alike.
        o.cassette = std::to_string(i);
        std::string b = V4(o);
        file += b;
        byKey[static_cast<std::size_t>(49 - i % 50)] += RecordBytes(ConvertOldRecord(4, b.data()));
    }
    std::string expected;
    for (const std::string& run : byKey) expected += run;
    folder_.Write("BASEFILE.DAT", file);
    ConvertOutcome r = Convert(PosixFileSystem(), "BASEFILE.DAT");
    EXPECT_EQ(r, ConvertOutcome::Converted);
    EXPECT_EQ(records_, 1300);
    // EXPECT_TRUE on the comparison keeps a failure from printing both files whole.
    EXPECT_TRUE(folder_.Read("new.dat") == expected);
}

TEST_F(ConvertFileTest, FilesThatAreNotOldCatalogsChangeNothing) {
    // Three records make 552 bytes, which is 3 * 184 but 3 more than 3 * 183, so under the version
    // 4 name the length gives it away. Name and length must both fit.
    const std::string v5 = V5(kCasablanca) + V5(kCasablanca) + V5(kCasablanca);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"old5.dat", v5},                                     // version 5 data, another name
        {"BASEFILE.DAT", v5},                                 // a multiple of 184, not of 183
        {"basefil5.dat", V5(kCasablanca) + "x"},              // a fraction of a record
        {"lumidata.dat", std::string(2 * kRecordSize, ' ')},  // a current catalog
    };
    for (const Case& c : cases) {
        folder_.Write(c.name, c.bytes);
        folder_.Write("new.dat", "prior");
        ConvertOutcome r = Convert(PosixFileSystem(), c.name);
        EXPECT_EQ(r, ConvertOutcome::NotOldFile) << c.name;
        EXPECT_EQ(folder_.Read("new.dat"), "prior") << c.name;
        EXPECT_EQ(folder_.Read(c.name), c.bytes) << c.name;
        EXPECT_TRUE(seen_.empty());
        std::filesystem::remove(folder_.File(c.name));
    }
}

// Zero bytes are a whole number of records, so the name alone decides and the result is a catalog
// without records. The earlier contents must still be replaced.
TEST_F(ConvertFileTest, EmptyOldFileGivesAnEmptyCatalog) {
    folder_.Write("BASEFILE.DAT", "");
    folder_.Write("new.dat", "prior");
    ConvertOutcome r = Convert(PosixFileSystem(), "BASEFILE.DAT");
    EXPECT_EQ(r, ConvertOutcome::Converted);
    EXPECT_EQ(records_, 0);
    EXPECT_TRUE(std::filesystem::exists(folder_.File("new.dat")));
    EXPECT_EQ(folder_.Read("new.dat"), "");
}

TEST_F(ConvertFileTest, RefusedBeforeAnythingIsWritten) {
    const std::string file = V4(kCasablanca);
    folder_.Write("BASEFILE.DAT", file);
    // The old file as its own result would be replaced.
    ConvertOutcome same = Convert(PosixFileSystem(), "BASEFILE.DAT", "./BASEFILE.DAT");
    // "./" makes the two names differ as text while they lead to the same file, so comparing the
    // strings would not be enough to refuse this.
    EXPECT_EQ(same, ConvertOutcome::Failed);
    EXPECT_EQ(
        failures_,
        (Failures{{IDS_CNV_SAME_FILE, IDS_CNV_COMMAND_CAPTION, folder_.File("./BASEFILE.DAT")}}));
    EXPECT_EQ(folder_.Read("BASEFILE.DAT"), file);

    // More records than a catalog holds.
    std::string big;
    // One record over the limit, the smallest count that must be refused.
    for (int i = 0; i < kMaxRecords + 1; ++i) big += file;
    folder_.Write("basefile.dat", big);
    folder_.Write("new.dat", "prior");
    ConvertOutcome many = Convert(PosixFileSystem(), "basefile.dat");
    EXPECT_EQ(many, ConvertOutcome::Failed);
    // The zero is the place of the system error, as there was none; the last value is the number
    // of records found.
    EXPECT_EQ(failures_, (Failures{{IDS_CNV_TOO_MANY, IDS_CNV_COMMAND_CAPTION,
                                    folder_.File("basefile.dat"), 0, kMaxRecords + 1}}));
    EXPECT_EQ(folder_.Read("new.dat"), "prior");

    // A file that cannot be opened.
    EXPECT_EQ(Convert(PosixFileSystem(), "BASEFIL5.DAT"), ConvertOutcome::Failed);
    // This name was never written to the folder, so the open fails. The message carries neither
    // file name nor error code.
    EXPECT_EQ(failures_, (Failures{{IDS_CNV_OPEN_OLD, IDS_CONVERT_CAPTION}}));
    EXPECT_EQ(folder_.Read("new.dat"), "prior");
}

TEST_F(ConvertFileTest, AFileBesideTheNewNameIsLeftAlone) {
    folder_.Write("BASEFILE.DAT", V4(kCasablanca));
    // This is the name the conversion uses for its own work file, so it has to succeed without
    // taking over or deleting a file that is already there. Nor may a numbered work name stay
    // behind.
    folder_.Write("new.dat.cnv", "mine");
    ConvertOutcome r = Convert(PosixFileSystem(), "BASEFILE.DAT");
    EXPECT_EQ(r, ConvertOutcome::Converted);
    EXPECT_EQ(folder_.Read("new.dat.cnv"), "mine");
    EXPECT_EQ(folder_.Read("new.dat"), RecordBytes(Expected(kCasablancaNew)));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("new.dat.cnv1")));
}

// An old file in its own order would make the update's merge put an
// addition in the wrong place; the converted file is in key order.
TEST_F(ConvertFileTest, ConvertedCatalogTakesAnUpdate) {
    folder_.Write("BASEFILE.DAT", V4(OldTitled("Zorro", "1940")) + V4(OldTitled("Alien", "1979")));
    ASSERT_EQ(Convert(PosixFileSystem(), "BASEFILE.DAT"), ConvertOutcome::Converted);
    auto* n = new TransactionNode;
    n->code = 'A';
    BlankRecord(n->record);
    StoreLeft(n->record.title, "Metropolis");
    StoreRight(n->record.year, "1927");
    // The node belongs to the list from here on and is freed with it by FreeTransactions.
    TransactionNode* list = InsertTransaction(nullptr, n);
    UpdateCounters counters;
    Failures failures;
    ASSERT_TRUE(RunUpdate(PosixFileSystem(), UpdateFileNames(folder_.File("new.dat"), ""), list,
                          nullptr, counters, failures));
    FreeTransactions(list);
    std::string after = folder_.Read("new.dat");
    // Two converted records and the added one; a merge that lost or doubled a record would show
    // here before the titles are looked at.
    ASSERT_EQ(after.size(), 3 * kRecordSize);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < 3; ++i)
        titles.push_back(Trimmed(after.substr(i * kRecordSize, 40)));
    EXPECT_EQ(titles, (std::vector<std::string>{"Alien", "Metropolis", "Zorro"}));
}

// Every counted file operation fails in turn, once, then as a full disk
// from that point on, then as a power cut: the old file is never touched,
// the new name holds what it held or the whole result, and every failure is
// reported.
TEST_F(ConvertFileTest, FaultAtEveryStepLeavesNoPartialFile) {
    std::string file, result;
    // Titles count down from Film 0699 to Film 0000, so the result differs from a plain copy in
    // the old order.
    for (int i = 0; i < 700; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "Film %04d", 699 - i);
        file += V5(OldTitled(title, "2001"));
    }
    folder_.Write("BASEFIL5.DAT", file);
    ASSERT_EQ(Convert(PosixFileSystem(), "BASEFIL5.DAT"), ConvertOutcome::Converted);
    result = folder_.Read("new.dat");
    ASSERT_EQ(result.size(), 700 * kRecordSize);

    // One whole valid record, not 700, so the checks can tell the earlier contents from the result
    // and from a part of it.
    const std::string prior = RecordBytes(Expected(kCasablancaNew));
    // No second names here: the old file stays under its own name.
    const FaultMode modes[] = {
        {FaultyFileSystem::Kind::Once, EIO},
        {FaultyFileSystem::Kind::FromThenOn, ENOSPC},
        {FaultyFileSystem::Kind::PowerCut, EIO},
    };
    for (const FaultMode& mode : modes) {
        ForEachFailingCall(
            mode, [&] { folder_.Write("new.dat", prior); },
            [&](FaultyFileSystem& faulty) { return Convert(faulty, "BASEFIL5.DAT"); },
            [&](ConvertOutcome r, FaultyFileSystem&, bool completed) {
                std::string now = folder_.Read("new.dat");
                EXPECT_EQ(folder_.Read("BASEFIL5.DAT"), file);
                // The run got through without a failed step, so nothing short of the full result
                // will do.
                if (completed) {
                    EXPECT_EQ(r, ConvertOutcome::Converted);
                    EXPECT_EQ(now, result);
                    return;
                }
                switch (r) {
                case ConvertOutcome::Failed:
                    // Failed promises that the new name was not touched, and that at least one
                    // message says why.
                    EXPECT_FALSE(failures_.empty());
                    EXPECT_EQ(now, prior);
                    break;
                case ConvertOutcome::NotConfirmed:
                    // Here the rename has been done and only the flush after it failed, so there
                    // is exactly one message, with the error of the failing call.
                    EXPECT_EQ(failures_, (Failures{{IDS_CNV_NOT_CONFIRMED, IDS_CNV_COMMAND_CAPTION,
                                                    folder_.File("new.dat"), mode.error}}));
                    // In place but not flushed when the power went: either
                    // may be on the disk.
                    if (mode.kind == FaultyFileSystem::Kind::PowerCut) {
                        EXPECT_TRUE(now == result || now == prior);
                    } else {
                        EXPECT_EQ(now, result);
                    }
                    break;
                // Converted or NotOldFile after a failed call would hide the failure from the
                // user.
                default: ADD_FAILURE() << "a failed step was not reported";
                }
                // (With every later call failing, not even the clean-up can run.)
                if (mode.kind == FaultyFileSystem::Kind::Once) {
                    EXPECT_FALSE(std::filesystem::exists(folder_.File("new.dat.cnv")));
                }
                // Clears what a run left when its own clean-up could not work, so that it doesn't
                // meet the next run as a file already there.
                std::filesystem::remove(folder_.File("new.dat.cnv"));
            },
            100);
    }
}

// The call numbers hold for a one-record file, read and written in one call each. Adding, dropping
// or reordering a file operation in the conversion shifts them, and the table must follow.
TEST_F(ConvertFileTest, StreamFailuresAndTheirMessages) {
    folder_.Write("BASEFILE.DAT", V4(kCasablanca));
    struct Case {
        // The counted call that fails once: open, read, close; remove a
        // stale work file, create it, write, sync, close.
        long call;
        // Some steps share a message: failing to remove the stale work file counts as failing to
        // create the new one (4 and 5), and a failed sync as a failed write (6 and 7).
        Failures failures;
    } cases[] = {
        {1, {{IDS_CNV_OPEN_OLD, IDS_CONVERT_CAPTION}}},
        {2, {{IDS_CNV_READ, IDS_CONVERT_CAPTION}}},
        {3, {{IDS_CNV_CLOSE, IDS_CONVERT_CAPTION}}},
        {4, {{IDS_CNV_CREATE_NEW, IDS_CONVERT_CAPTION}}},
        {5, {{IDS_CNV_CREATE_NEW, IDS_CONVERT_CAPTION}}},
        {6, {{IDS_CNV_WRITE, IDS_CONVERT_CAPTION}}},
        {7, {{IDS_CNV_WRITE, IDS_CONVERT_CAPTION}}},
        {8, {{IDS_CNV_CLOSE, IDS_CONVERT_CAPTION}}},
    };
    for (const Case& c : cases) {
        // Written afresh for each case; the last one also serves the checks after this loop, which
        // don't write it again.
        folder_.Write("new.dat", "prior");
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.FailAt(c.call, EIO);
        ConvertOutcome r = Convert(faulty, "BASEFILE.DAT");
        EXPECT_EQ(r, ConvertOutcome::Failed) << c.call;
        EXPECT_EQ(failures_, c.failures) << c.call;
        EXPECT_EQ(folder_.Read("new.dat"), "prior") << c.call;
    }
    // A read failure whose close fails too, and a write failure likewise.
    for (auto [from, failures] :
         {std::pair{2L, Failures{{IDS_CNV_READ, IDS_CONVERT_CAPTION},
                                 {IDS_CNV_CLOSE, IDS_CONVERT_CAPTION}}},
          std::pair{6L, Failures{{IDS_CNV_WRITE, IDS_CONVERT_CAPTION},
                                 {IDS_CNV_CLOSE_ALL, IDS_CONVERT_CAPTION}}}}) {
        FaultyFileSystem faulty(PosixFileSystem());
        // With every call from `from` on failing, the close after the failed read or write fails
        // too. Both messages are expected, the first cause first, and on the writing side the
        // second is IDS_CNV_CLOSE_ALL instead of IDS_CNV_CLOSE.
        faulty.FailAt(from, EIO, FaultyFileSystem::Kind::FromThenOn);
        EXPECT_EQ(Convert(faulty, "BASEFILE.DAT"), ConvertOutcome::Failed) << from;
        EXPECT_EQ(failures_, failures) << from;
    }
    // The rename, and the flush of the folder after it.
    FaultyFileSystem faulty(PosixFileSystem());
    // Calls 1 to 8 are those of the table above; the ninth is the rename. Its message names the
    // new file and carries the system error, unlike those of the stream steps.
    faulty.FailAt(9, EACCES);
    EXPECT_EQ(Convert(faulty, "BASEFILE.DAT"), ConvertOutcome::Failed);
    EXPECT_EQ(
        failures_,
        (Failures{{IDS_CNV_REPLACE, IDS_CNV_COMMAND_CAPTION, folder_.File("new.dat"), EACCES}}));
    EXPECT_EQ(folder_.Read("new.dat"), "prior");
    // The same object is armed again, and its count has to start over: the tenth call meant here
    // is the tenth of the coming run, the flush of the folder.
    faulty.FailAt(10, EIO);
    EXPECT_EQ(Convert(faulty, "BASEFILE.DAT"), ConvertOutcome::NotConfirmed);
    EXPECT_EQ(
        failures_,
        (Failures{{IDS_CNV_NOT_CONFIRMED, IDS_CNV_COMMAND_CAPTION, folder_.File("new.dat"), EIO}}));
    // NotConfirmed is not a roll-back: the new catalog already stands under its name, and only its
    // survival of a power cut is in doubt.
    EXPECT_EQ(folder_.Read("new.dat"), RecordBytes(Expected(kCasablancaNew)));
}
