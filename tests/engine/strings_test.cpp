#include "resources/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(StringTable, IsSortedWithUniqueIds) {
    ASSERT_GT(kStringTableSize, 0u);
    for (std::size_t i = 1; i < kStringTableSize; ++i) {
        EXPECT_LT(kStringTable[i - 1].id, kStringTable[i].id) << "at index " << i;
    }
}

TEST(StringTable, EveryEntryIsFoundByItsId) {
    for (std::size_t i = 0; i < kStringTableSize; ++i) {
        EXPECT_EQ(StringText(kStringTable[i].id), kStringTable[i].text)
            << "id " << kStringTable[i].id;
    }
}

TEST(StringTable, IdsWithoutTextGiveAnEmptyView) {
    // 457 has no text on purpose: its reporter falls back to string 0.
    for (int id : {-1, 15, 298, 414, 457, 514, 100000}) {
        EXPECT_TRUE(StringText(id).empty()) << "id " << id;
    }
}

TEST(StringTable, EveryTextFitsTheLoadBuffers) {
    // ErrorBox and the description lists load into 80- and 16-byte buffers;
    // an empty text could not be told from a missing one. The formats from
    // 1000 on are loaded into buffers of their own size.
    for (std::size_t i = 0; i < kStringTableSize; ++i) {
        EXPECT_FALSE(kStringTable[i].text.empty()) << "id " << kStringTable[i].id;
        if (kStringTable[i].id < 1000) {
            EXPECT_LE(kStringTable[i].text.size(), 79u) << "id " << kStringTable[i].id;
        }
    }
}

struct DescriptionRange {
    const char* list;
    int first;
    int count;
};

TEST(StringTable, DescriptionDefaultsAreFifteenCharacters) {
    const DescriptionRange ranges[] = {
        {"Subjects", 256, 42},  {"Forms", 304, 24},      {"Ratings", 336, 8},
        {"MPAA Codes", 352, 8}, {"Color Types", 368, 4}, {"Sound Types", 384, 8},
        {"Formats", 400, 14},
    };
    for (const DescriptionRange& r : ranges) {
        for (int id = r.first; id < r.first + r.count; ++id) {
            std::string_view text = StringText(id);
            EXPECT_EQ(text.size(), 15u) << r.list << " id " << id << " \"" << text << "\"";
            EXPECT_NE(text.substr(0, 1), " ") << r.list << " id " << id;
        }
        EXPECT_TRUE(StringText(r.first + r.count).empty()) << r.list << " has too many entries";
    }
    EXPECT_EQ(StringText(302), "[none]         ");
}

TEST(StringTable, TextsOtherCodeReliesOn) {
    struct Case {
        int id;
        std::string_view text;
    };
    const Case cases[] = {
        {0, "Invalid String ID"},
        {1, "MainWndProc()"},
        {4, "LUMIDATA.DAT is not a valid Lumitape data file"},
        {8, "No Record Selected\nDisplay file, point to record and\n click left mouse button"},
        {14, "Unprocessed Transactions Pending\nProcess before exiting program?"},
        {18, "Found fractional record\nFile cannot be valid Lumitape data file"},
        {251, "_lread() failed on configuration file"},
        {256, "Action         "},
        {295, "Western        "},
        {297, "Miscellaneous  "},
        {303, "Subjects"},
        {359, "[not assigned] "},
        {413, "Other Format   "},
        {415, "Formats"},
        {448, "lumidemo.dat"},
        {449, "lumidata.dat"},
        {450, "lumisrch.dat"},
        {451, "lumisort.dat"},
        {512, "Lumitape Report"},
        {513, "Lumitape Labels"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringText(c.id), c.text) << "id " << c.id;
    }
}

// The conversions of a printf format, each as written ("%s", "%-5d" ...);
// "%%" is none.
std::vector<std::string> Conversions(std::string_view format) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t end = format.find_first_of("diouxXeEfFgGaAcspn", i + 1);
        if (end == std::string_view::npos) end = format.size() - 1;
        found.emplace_back(format.substr(i, end - i + 1));
        i = end;
    }
    return found;
}

// A failure is shown by passing its file as a C string, and for some
// formats the system's reason after it, or a count as a long long: a format
// that wants anything else would print garbage or read past its arguments.
TEST(StringTable, EveryFormatTakesTheArgumentsItIsGiven) {
    for (std::size_t i = 0; i < kFormatTableSize; ++i) {
        const FormatEntry& f = kFormatTable[i];
        EXPECT_GE(f.id, kFirstFormatId);
        std::vector<std::string> given{"%s"};
        if (f.arguments == FormatArguments::FileAndReason) given.push_back("%s");
        if (f.arguments == FormatArguments::FileAndCount) given.push_back("%lld");
        EXPECT_EQ(Conversions(StringText(f.id)), given) << "id " << f.id;
        EXPECT_EQ(FindFormat(f.id), &f);
    }
    EXPECT_EQ(FindFormat(kFirstFormatId - 1), nullptr);
}

// Every text from the first format id on is shown as a format, so each must
// say in the format table what it takes.
TEST(StringTable, EveryFormatIdIsInTheFormatTable) {
    for (std::size_t i = 0; i < kStringTableSize; ++i) {
        int id = kStringTable[i].id;
        if (id >= kFirstFormatId) {
            EXPECT_NE(FindFormat(id), nullptr) << "id " << id;
        }
    }
}

}  // namespace
