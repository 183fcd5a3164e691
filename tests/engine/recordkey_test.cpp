#include "transactions/recordkey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string_view>

#include "support/records.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

struct KeyCase {
    const char* what;
    std::string_view titleA, yearA, titleB, yearB;
    int expected;  // sign of CompareRecordKeys(a, b)
};

// Every record here is stored by the field rules, as a catalog holds it:
// titles padded with blanks to 40, years right-justified to 4.
const KeyCase kCases[] = {
    {"case is ignored", "casablanca", "1942", "CASABLANCA", "1942", 0},
    {"mixed case is ignored", "The Maltese Falcon", "1941", "the MALTESE falcon", "1941", 0},
    {"first difference decides", "Alien", "1986", "Blade Runner", "1982", -1},
    {"letters fold to lower case, so '_' sorts first", "_Z", "1990", "AZ", "1990", -1},
    {"a title sorts before its longer form", "Alien", "1979", "Aliens", "1986", -1},
    {"also when the longer form goes on with a blank", "Alien", "1979", "Alien 3", "1992", -1},
    {"the padding blank compares against a byte below it", "Alien\x01", "1979", "Alien", "1979",
     -1},
    {"bytes above 127 compare unsigned", "\xC9t\xE9", "1950", "Zorro", "1950", 1},
    {"only A-Z fold", "\xC9t\xE9", "1950", "\xE9t\xE9", "1950", -1},
    {"equal titles: the year decides", "Titanic", "1997", "titanic", "1953", 1},
    {"an empty year sorts before any year", "King Kong", "", "King Kong", "1933", -1},
    {"years compare as plain bytes", "Titanic", "199A", "Titanic", "199a", -1},
    {"year bytes above 127 compare unsigned", "Titanic", "\xE9", "Titanic", "1", 1},
};

TEST(CompareRecordKeys, OrdersStoredRecords) {
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        CatalogRecord a = MakeRecord(std::string(c.titleA), std::string(c.yearA));
        CatalogRecord b = MakeRecord(std::string(c.titleB), std::string(c.yearB));
        EXPECT_EQ(Sign(CompareRecordKeys(a, b)), c.expected);
        EXPECT_EQ(Sign(CompareRecordKeys(b, a)), -c.expected);
    }
}

TEST(CompareRecordKeys, ReadsNoFurtherThanTitleAndYearWithoutTerminators) {
    // Two damaged records with no NUL anywhere, each followed by guard bytes.
    // Titles and years agree; everything after them differs, so any read
    // past the 41 title bytes or the 5 year bytes shows up as a difference.
    constexpr std::size_t kGuard = 64;
    alignas(CatalogRecord) unsigned char bufferA[sizeof(CatalogRecord) + kGuard];
    alignas(CatalogRecord) unsigned char bufferB[sizeof(CatalogRecord) + kGuard];
    CatalogRecord* a = new (bufferA) CatalogRecord;
    CatalogRecord* b = new (bufferB) CatalogRecord;
    std::memset(a, 'x', sizeof *a);
    std::memset(b, 'x', sizeof *b);
    std::memset(bufferA + sizeof *a, 'A', kGuard);
    std::memset(bufferB + sizeof *b, 'B', kGuard);
    a->actor1[0] = 'A';
    b->actor1[0] = 'B';

    EXPECT_EQ(CompareRecordKeys(*a, *b), 0);
    EXPECT_EQ(CompareRecordKeys(*b, *a), 0);

    // The last title byte still counts.
    b->title[40] = 'y';
    EXPECT_LT(CompareRecordKeys(*a, *b), 0);
}

}  // namespace
