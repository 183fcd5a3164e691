/*
 * Checks the search at two levels. The first tests start from a blank key record, set single
 * fields, and compare RecordMatches, KeyMatches and KeyApplies with a table of cases or with the
 * title rule written a second time. The SearchPass tests write a catalog of 1200 records to a
 * temporary folder, run SearchRecords on it, and compare result file, counters and failures with
 * values worked out beforehand. Some of them use a file system that fails at a numbered call, so
 * those numbers depend on the order in which SearchRecords opens, removes, reads and writes.
 */
#include "views/search.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include "catalog/recordwindow.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/fieldrules.h"

namespace {

// Keys as the Search dialog starts them: 384 blanks, no key applies.
CatalogRecord NoKeys() {
    CatalogRecord keys;
    // Terminator bytes and code fields become blanks too, so a code later set to 0 differs from
    // one never set.
    std::memset(&keys, ' ', sizeof keys);
    return keys;
}

using Edit = std::function<void(CatalogRecord&)>;

// One row of the table. setKey edits a NoKeys() record and setRecord a plain "Some Film", so a row
// names just the fields that matter to it; what is shown when the row fails.
struct MatchCase {
    const char* what;
    Edit setKey;
    Edit setRecord;
    bool matches;
};

// The edit keeps the pointer and not the text, so t must outlive it; string literals do.
Edit Title(const char* t) {
    return [t](CatalogRecord& r) { StoreLeft(r.title, t); };
}
Edit Actor(int which, const char* last, const char* first) {
    return [=](CatalogRecord& r) {
        char* fields[] = {r.actor1, r.actor2, r.actor3};
        // These are bare pointers that no longer tell the array size, so the name is stored in an
        // array of 31 bytes first and then copied whole.
        char stored[31];
        StoreName(stored, last, first);
        std::memcpy(fields[which], stored, 31);
    };
}
Edit Director(const char* last, const char* first) {
    return [=](CatalogRecord& r) { StoreName(r.director, last, first); };
}
// Writes across field borders if told to, so that a row can fill a terminator's place or run into
// the next field. The offset plus the length must stay within the record; nothing checks it.
// Holding a std::string by value lets the bytes contain NULs and come from a temporary.
Edit Raw(std::size_t offset, std::string bytes) {
    return [=](CatalogRecord& r) {
        std::memcpy(reinterpret_cast<char*>(&r) + offset, bytes.data(), bytes.size());
    };
}
Edit Comment(int line, const char* text) {
    return [=](CatalogRecord& r) {
        char* lines[] = {r.comment1, r.comment2, r.comment3};
        StoreLeft(lines[line], 61, text);
    };
}

TEST(SearchKeys, EachKeyByItsOwnRule) {
    // The Raw rows count on the layout: title in bytes 0 to 40, year from 41, cassette from 173,
    // first comment line in 192 to 252, the last byte of each being the terminator's place. Thirty
    // x and "abcdefghijkl" put k at byte 40 and l at byte 41, inside the year, so a match would
    // mean that the search read across the border.
    const MatchCase cases[] = {
        // Title: a substring, whatever the case of a to z, the key trimmed.
        {"title at the start", Title("star"), Title("Star Wars"), true},
        {"title at the end", Title("STAR"), Title("Lone Star"), true},
        {"title inside a word", Title("sTaR"), Title("Colonel Mustard"), true},
        {"title absent", Title("star"), Title("Stop Making Sense"), false},
        {"title words in another order", Title("wars star"), Title("Star Wars"), false},
        {"title letters beyond a to z keep their case", Title("\xe9t\xe9"), Title("\xc9T\xc9"),
         false},
        {"title late in a long one", Title("wars"), Title("The Empire Strikes Back: Star Wars"),
         true},
        {"title across the sixteenth character", Title("night"), Title("A Hard Day's Night Out"),
         true},
        {"title after many false starts", Title("ab"),
         Title("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"), true},
        {"title's first letters too near the end", Title("abc"),
         Title("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxabab"), false},
        {"title never read past its field", Title("XQ"), Raw(0, std::string(40, 'x') + "Q"), false},
        {"title never matched on into the year", Title("abcdefghijkl"),
         Raw(0, std::string(30, 'x') + "abcdefghijkl"), false},
        // Year: the stored field, exactly.
        {"year equal", [](CatalogRecord& r) { StoreRight(r.year, "1985"); },
         [](CatalogRecord& r) { StoreRight(r.year, "1985"); }, true},
        {"year other", [](CatalogRecord& r) { StoreRight(r.year, "1985"); },
         [](CatalogRecord& r) { StoreRight(r.year, "1986"); }, false},
        {"year without terminator", [](CatalogRecord& r) { StoreRight(r.year, "1985"); },
         Raw(41, "19855"), false},
        // Actor: any of the three fields, whole, ignoring case.
        {"actor 1", Actor(0, "Pacino", "Al"), Actor(0, "Pacino", "Al"), true},
        {"actor 2 in capitals", Actor(0, "Pacino", "Al"), Actor(1, "PACINO", "AL"), true},
        {"actor 3 in small letters", Actor(0, "Pacino", "Al"), Actor(2, "pacino", "al"), true},
        {"actor is the whole field", Actor(0, "Pacino", "Al"), Actor(0, "Pacino", "Al Jr"), false},
        {"actor as director only", Actor(0, "Pacino", "Al"), Director("Pacino", "Al"), false},
        // Director: the whole field, ignoring case.
        {"director", Director("Leone", "Sergio"), Director("LEONE", "sergio"), true},
        {"director as actor only", Director("Leone", "Sergio"), Actor(0, "Leone", "Sergio"), false},
        // Codes: the byte itself; 0 asks for no code.
        {"code equal", [](CatalogRecord& r) { r.subject = 'H'; },
         [](CatalogRecord& r) { r.subject = 'H'; }, true},
        {"code other", [](CatalogRecord& r) { r.subject = 'H'; },
         [](CatalogRecord& r) { r.subject = 'A'; }, false},
        {"none asks for no code", [](CatalogRecord& r) { r.format = 0; },
         [](CatalogRecord& r) { r.format = 0; }, true},
        {"none against a code", [](CatalogRecord& r) { r.format = 0; },
         [](CatalogRecord& r) { r.format = 'B'; }, false},
        // Cassette: the stored field, exactly.
        {"cassette equal", [](CatalogRecord& r) { StoreRight(r.cassette, "12"); },
         [](CatalogRecord& r) { StoreRight(r.cassette, "12"); }, true},
        {"cassette longer", [](CatalogRecord& r) { StoreRight(r.cassette, "12"); },
         [](CatalogRecord& r) { StoreRight(r.cassette, "120"); }, false},
        {"cassette stored on the left", [](CatalogRecord& r) { StoreRight(r.cassette, "12"); },
         Raw(173, std::string("12  \0", 5)), false},
        // Comment: a substring of any one line, case of a to z ignored.
        {"comment line 1", Comment(0, "bond"), Comment(0, "A James Bond film"), true},
        {"comment line 2", Comment(0, "BOND"), Comment(1, "James Bond"), true},
        {"comment line 3", Comment(0, "bond"), Comment(2, "bond, james"), true},
        {"comment absent", Comment(0, "bond"), Comment(1, "Blond"), false},
        {"comment across the end of a line", Comment(0, "abcd"),
         [](CatalogRecord& r) {
             StoreLeft(r.comment1, std::string(58, 'x') + "ab");
             StoreLeft(r.comment2, "cd");
         },
         false},
        {"comment line without terminator", Comment(0, "ab"), Raw(192, std::string(59, 'x') + "ab"),
         false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogRecord keys = NoKeys();
        c.setKey(keys);
        CatalogRecord record = MakeRecord("Some Film");
        c.setRecord(record);
        EXPECT_EQ(RecordMatches(keys, record), c.matches);
    }
}

// The title rule written plainly: the key, trimmed, inside the title's text,
// with a to z in capitals in both.
bool PlainTitleMatch(const CatalogRecord& keys, const CatalogRecord& r) {
    // Fixed bounds instead of toupper keep the locale out of it and leave bytes above 0x7f as they
    // are.
    auto upper = [](std::string_view t) {
        std::string out(t);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return out;
    };
    return upper(FieldText(r.title)).find(Trimmed(upper(FieldText(keys.title)))) !=
           std::string::npos;
}

TEST(SearchKeys, TitleAgreesWithThePlainRule) {
    // Few letters, so that matches and near misses are many: both cases,
    // the bytes one case bit away from letters that are no letters, letters
    // beyond a to z, and the NUL that ends a title wherever it falls.
    const std::string alphabet = std::string("aAbB@`[{ \xe1\xc1", 11) + '\0';
    std::mt19937 random(7);
    // Both ends are included: pick(5) gives 0 to 5, so an index into n characters needs pick(n -
    // 1).
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    int matches = 0;
    for (int round = 0; round < 20000; ++round) {
        CatalogRecord keys = NoKeys(), record = MakeRecord("Some Film");
        // Keys of 1 to 6 characters match often; each fiftieth round allows up to 41, the size of
        // the whole field.
        std::string key(1 + pick(round % 50 == 0 ? 40 : 5), ' ');
        for (char& c : key) c = alphabet[pick(alphabet.size() - 2)];
        StoreLeft(keys.title, key);
        // A key trimmed to nothing would be found at position 0 by the plain rule, so keys that do
        // not apply are left out before the two are compared.
        if (!KeyApplies(keys, SearchKey::Title)) continue;
        // Fills all 41 bytes, the terminator's place included. The inner pick admits the NUL for
        // about one byte in 31, where it is one choice of 12, so roughly one byte in 372 ends the
        // title early.
        for (char& c : record.title) c = alphabet[pick(alphabet.size() - (pick(30) == 0 ? 1 : 2))];
        bool plain = PlainTitleMatch(keys, record);
        matches += plain;
        ASSERT_EQ(KeyMatches(keys, SearchKey::Title, record), plain)
            << "key \"" << FieldText(keys.title) << "\" title \"" << FieldText(record.title) << '"';
    }
    // Were matches rare, the rounds would say little about a KeyMatches that wrongly answers no.
    EXPECT_GT(matches, 1000);
}

// Tries all 49 pairs of a key and a record field; a match is right just where both are the same
// field. This needs MakeRecord to leave the codes at something other than 'C'.
TEST(SearchKeys, CodeKeysTestTheirOwnField) {
    struct Code {
        const char* what;
        char CatalogRecord::*field;
    } codes[] = {{"subject", &CatalogRecord::subject}, {"form", &CatalogRecord::form},
                 {"rating", &CatalogRecord::rating},   {"mpaa", &CatalogRecord::mpaa},
                 {"color", &CatalogRecord::color},     {"sound", &CatalogRecord::sound},
                 {"format", &CatalogRecord::format}};
    for (const Code& key : codes) {
        SCOPED_TRACE(key.what);
        CatalogRecord keys = NoKeys();
        keys.*key.field = 'C';
        for (const Code& other : codes) {
            CatalogRecord record = MakeRecord("Some Film");
            record.*other.field = 'C';
            EXPECT_EQ(RecordMatches(keys, record), key.field == other.field) << other.what;
        }
    }
}

TEST(SearchKeys, WhenAKeyApplies) {
    CatalogRecord any = MakeRecord("Anything", "1977");
    StoreRight(any.cassette, "7");
    any.subject = 'Q';
    // With no key every record matches.
    EXPECT_TRUE(RecordMatches(NoKeys(), any));

    // A year of fewer than four characters starts with a blank.
    CatalogRecord keys = NoKeys();
    StoreRight(keys.year, "42");
    EXPECT_FALSE(KeyApplies(keys, SearchKey::Year));
    EXPECT_TRUE(RecordMatches(keys, any));

    // Code 0 ("[none]") is not a blank: it applies.
    keys = NoKeys();
    keys.subject = 0;
    EXPECT_TRUE(KeyApplies(keys, SearchKey::Subject));
    EXPECT_FALSE(RecordMatches(keys, any));

    // Keys are joined by and.
    keys = NoKeys();
    // "thing" is found in "Anything" in both checks below, so the year alone decides the second.
    StoreLeft(keys.title, "thing");
    StoreRight(keys.year, "1977");
    EXPECT_TRUE(RecordMatches(keys, any));
    StoreRight(keys.year, "1978");
    EXPECT_FALSE(RecordMatches(keys, any));
}

TEST(SearchKeys, ClearedKeysNoLongerApply) {
    CatalogRecord keys = NoKeys();
    StoreLeft(keys.title, "Alien");
    StoreRight(keys.year, "1979");
    StoreName(keys.actor1, "Weaver", "Sigourney");
    StoreName(keys.director, "Scott", "Ridley");
    StoreRight(keys.cassette, "12");
    StoreLeft(keys.comment1, "uncut");
    keys.subject = keys.form = keys.rating = keys.mpaa = keys.color = keys.sound = keys.format =
        'A';
    // The keys are cleared one at a time, and those still to come must apply when their turn
    // comes, so a ClearKey that wiped a later key's field fails here.
    for (SearchKey key : kSearchKeys) {
        EXPECT_TRUE(KeyApplies(keys, key));
        ClearKey(keys, key);
        EXPECT_FALSE(KeyApplies(keys, key));
    }
    // The cassette number is tested on its last character, so all four go.
    EXPECT_EQ(std::string(keys.cassette, 5), std::string("    \0", 5));
    EXPECT_EQ(std::string(keys.title, 2), std::string(" \0", 2));
    EXPECT_TRUE(RecordMatches(keys, MakeRecord("Something else")));
}

TEST(SearchKeys, UpperTrimmed) {
    EXPECT_EQ(UpperTrimmed(" \tStar wars 2\n "), "STAR WARS 2");
    EXPECT_EQ(UpperTrimmed("\xe9z"), "\xe9Z");
    EXPECT_EQ(UpperTrimmed("   "), "");
}

// Records that differ in every byte that a copy could lose.
CatalogRecord Numbered(int i) {
    CatalogRecord r = MakeRecord("Film " + std::to_string(i), std::to_string(1900 + i % 100));
    r.subject = i % 3 == 0 ? 'W' : 'A';
    r.reserved = static_cast<char>(i);
    // A high bit, a control byte and no terminator: a copy that treated the field as text would
    // cut or change these.
    std::memcpy(r.entryDate, "\xff\x01\x80zz", 5);
    return r;
}

// The catalog holds 1200 records, of which 0, 3, 6 and so on up to 1197 have subject 'W', which
// makes 400 matches. With chunks of 512 records a pass takes several reads and ends in a partial
// chunk of 176. expected_ is built from the same records without the search.
class SearchPass : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 1200; ++i) {
            catalog_ += RecordBytes(Numbered(i));
            if (i % 3 == 0) expected_ += RecordBytes(Numbered(i));
        }
        folder_.Write("cat.dat", catalog_);
        job_.catalog = folder_.File("cat.dat");
        job_.result = folder_.File("found.dat");
        job_.keys = NoKeys();
        job_.keys.subject = 'W';
    }
    // counters_ goes in as the last run left it, so tests with several runs depend on
    // SearchRecords starting it anew.
    void Run(FileSystem& fs = PosixFileSystem()) {
        failures_.clear();
        SearchRecords(fs, job_, counters_, failures_);
    }

    TempFolder folder_;
    std::string catalog_, expected_;
    SearchJob job_;
    SearchCounters counters_;
    Failures failures_;
};

TEST_F(SearchPass, MatchesAreCopiedInCatalogOrder) {
    Run();
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(folder_.Read("found.dat"), expected_);
    EXPECT_EQ(counters_.recordsIn, 1200u);
    EXPECT_EQ(counters_.recordsOut, 400u);
    EXPECT_EQ(folder_.Read("cat.dat"), catalog_);
}

TEST_F(SearchPass, NoKeyCopiesTheWholeCatalogAndNoMatchLeavesItEmpty) {
    job_.keys = NoKeys();
    Run();
    EXPECT_EQ(folder_.Read("found.dat"), catalog_);
    // found.dat now holds the whole catalog, so an empty file after the next run shows that the
    // earlier result was replaced.
    job_.keys.subject = 'Z';
    Run();
    EXPECT_TRUE(failures_.empty());
    EXPECT_TRUE(std::filesystem::exists(job_.result));
    EXPECT_EQ(folder_.Read("found.dat"), "");
    EXPECT_EQ(counters_.recordsOut, 0u);
}

TEST_F(SearchPass, CountersShowWhenTheSecondMovesOnAndAtTheEnd) {
    std::vector<unsigned> shown;
    job_.progress = [&](const SearchCounters& c) { shown.push_back(c.recordsIn); };
    Run();
    EXPECT_EQ(shown, (std::vector<unsigned>{1200}));

    long calls = 0;
    // Call 0 comes at the start and call n after record n, so the quotient steps to 1 at record
    // 500 and to 2 at record 1000. The entry 1200 is the report at the end.
    job_.clock = [&] { return calls++ / 500; };
    shown.clear();
    Run();
    EXPECT_EQ(shown, (std::vector<unsigned>{500, 1000, 1200}));

    // Asked after every 256th record only, a clock that moves at every call
    // shows the counters at those records.
    job_.clockEvery = 256;
    // calls runs on from the last search, which does no harm: a change of the value counts, not
    // the value. 1200 is no multiple of 256, so the end adds its own entry.
    job_.clock = [&] { return calls++; };
    shown.clear();
    Run();
    EXPECT_EQ(shown, (std::vector<unsigned>{256, 512, 768, 1024, 1200}));
}

// Moves the fault from one file system call to the next. Whichever step fails, the catalog stays
// as it was and exactly one message results; what remains of found.dat depends on that message.
TEST_F(SearchPass, FailuresAtEveryCall) {
    std::set<int> seen;
    ForEachFailingCall(
        {FaultyFileSystem::Kind::Once, EIO}, [&] { folder_.Write("found.dat", "earlier result"); },
        [&](FaultyFileSystem& faulty) {
            Run(faulty);
            return 0;
        },
        [&](int, FaultyFileSystem&, bool completed) {
            std::string result = folder_.Read("found.dat");
            EXPECT_EQ(folder_.Read("cat.dat"), catalog_);
            if (completed) {
                EXPECT_TRUE(failures_.empty());
                EXPECT_EQ(result, expected_);
                return;
            }
            // A failed ASSERT leaves this lambda and not the whole test. It also guards the access
            // to failures_[0] below.
            ASSERT_EQ(failures_.size(), 1u);
            EXPECT_EQ(failures_[0].caption, IDS_SEARCH_CAPTION);
            int message = failures_[0].message;
            seen.insert(message);
            switch (message) {
            // The catalog is opened before the earlier result is touched, so that result survives.
            case IDS_SEARCH_OPEN_BASE: EXPECT_EQ(result, "earlier result"); break;
            case IDS_SEARCH_OPEN_OUTPUT:
                // The earlier result goes before the new one is made.
                if (result != "earlier result") {
                    EXPECT_FALSE(std::filesystem::exists(job_.result));
                }
                break;
            case IDS_SEARCH_READ:
                // The matches found before the failed read, whole.
                EXPECT_LT(result.size(), expected_.size());
                EXPECT_EQ(result, expected_.substr(0, result.size()));
                EXPECT_EQ(result.size() % kRecordSize, 0u);
                break;
            case IDS_SEARCH_WRITE: EXPECT_FALSE(std::filesystem::exists(job_.result)); break;
            case IDS_SEARCH_CLOSE: break;
            default: ADD_FAILURE() << "message " << message;
            }
        },
        50);
    // Proves that the faults reached all five steps; otherwise a branch of the switch could go
    // untested unnoticed.
    EXPECT_EQ(seen, (std::set<int>{IDS_SEARCH_OPEN_BASE, IDS_SEARCH_OPEN_OUTPUT, IDS_SEARCH_READ,
                                   IDS_SEARCH_WRITE, IDS_SEARCH_CLOSE}));
}

TEST_F(SearchPass, ReadFailureKeepsTheMatchesOfTheChunksRead) {
    FaultyFileSystem faulty(PosixFileSystem());
    // Both opens and the removal of the earlier result, the first chunk of
    // 512 records, then the second read.
    faulty.FailAt(5, EIO);
    // The first chunk yields 171 matches, records 0 to 510. They do not fill the 512 records that
    // a write takes, so no write comes between the two reads, and they are written after the read
    // has failed.
    Run(faulty);
    EXPECT_EQ(failures_, (Failures{{IDS_SEARCH_READ, IDS_SEARCH_CAPTION}}));
    EXPECT_EQ(folder_.Read("found.dat"), expected_.substr(0, 171 * kRecordSize));
}

TEST_F(SearchPass, WriteFailureLeavesNoResult) {
    job_.keys = NoKeys();
    FaultyFileSystem faulty(PosixFileSystem());
    // Both opens and the removal of the earlier result, a read and the
    // write of its 512 matches, a read, then the second write.
    faulty.FailAt(7, ENOSPC);
    Run(faulty);
    EXPECT_EQ(failures_, (Failures{{IDS_SEARCH_WRITE, IDS_SEARCH_CAPTION}}));
    // The first 512 matches were already on disk; after a failed write they go too, unlike after a
    // failed read.
    EXPECT_FALSE(std::filesystem::exists(job_.result));
}

TEST_F(SearchPass, CatalogEndingInAFractionSearchesEveryCompleteRecord) {
    // Inside the first chunk read, beyond it, alone in a chunk of its own,
    // and a file without one complete record.
    for (std::size_t records : {3u, 1200u, 1024u, 0u}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        folder_.Write("cat.dat", catalog_.substr(0, records * kRecordSize) + std::string(100, 'x'));
        Run();
        // A third, rounded up because record 0 matches: 1 of 3, 400 of 1200, 342 of 1024 and 0 of
        // 0.
        std::size_t matches = (records + 2) / 3;
        EXPECT_EQ(folder_.Read("found.dat"), expected_.substr(0, matches * kRecordSize));
        EXPECT_EQ(counters_.recordsIn, records);
        EXPECT_EQ(counters_.recordsOut, matches);
        // Reported as any reader of the catalog reports its size, once the
        // search is done.
        EXPECT_EQ(failures_, (Failures{{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION}}));
    }
}

TEST_F(SearchPass, ResultNamedLikeTheCatalogIsRefused) {
    // Making a result begins with removing the earlier file of that name, here the catalog itself,
    // so the refusal has to come before that step.
    job_.result = job_.catalog;
    Run();
    EXPECT_EQ(failures_, (Failures{{IDS_SEARCH_OPEN_OUTPUT, IDS_SEARCH_CAPTION}}));
    EXPECT_EQ(folder_.Read("cat.dat"), catalog_);
}

}  // namespace
