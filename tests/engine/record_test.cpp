/*
 * Checks the field rules of a catalog record by comparing whole fields byte for byte, trailing
 * blanks and closing NUL included. Short texts go through the justify and trim functions in small
 * arrays, and whole records are blanked or filled with one byte before they are read or stored
 * into. Filler and guard bytes make a stray write or a missed byte visible. Expected strings that
 * contain a NUL are built with an explicit length or by adding the NUL, since a plain literal
 * would end there.
 */
#include "catalog/record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The 'Z' filler exposes bytes that the justify call fails to overwrite. A text of N or more bytes
// gets no NUL here: "123456" with N = 5 leaves "12345", and justifying then gives up the fifth
// byte to the NUL, so "1234" remains.
template <std::size_t N>
std::string Justified(const char* text, bool right) {
    char field[N];
    std::memset(field, 'Z', N);
    std::size_t n = std::strlen(text);
    std::memcpy(field, text, n < N ? n : N);
    if (n < N) field[n] = '\0';
    if (right)
        RightJustify(field);
    else
        LeftJustify(field);
    return std::string(field, N);
}

}  // namespace

TEST(FieldRules, Justification) {
    EXPECT_EQ(Justified<41>("  Casablanca  ", false), "Casablanca" + std::string(30, ' ') + '\0');
    EXPECT_EQ(Justified<5>("42", true), std::string("  42\0", 5));
    EXPECT_EQ(Justified<5>("123456", true), std::string("1234\0", 5));
    EXPECT_EQ(Justified<5>("", true), std::string("    \0", 5));
    EXPECT_EQ(Justified<5>(" \t\r\n", false), std::string("    \0", 5));
    // Bytes above 127 are not white space.
    EXPECT_EQ(Justified<5>("\xA0x\xA0", false), std::string("\xA0x\xA0 \0", 5));
}

TEST(FieldRules, FieldWithoutTerminatorIsCutAtItsWidth) {
    // The field sits between guard bytes that must not be touched or read.
    char buffer[3 + 5 + 3];
    std::memset(buffer, 'G', sizeof buffer);
    std::memcpy(buffer + 3, "ABCDE", 5);
    TrimBlanks(buffer + 3, 5);
    // The field's last byte is given up for the NUL, so 'E' is lost while the guard bytes on both
    // sides stay.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("GGGABCD\0GGG", 11));
    // The NUL takes the place of 'Z' first, then "XY" moves left over the two blanks.
    std::memcpy(buffer + 3, "  XYZ", 5);
    LeftJustify(buffer + 3, 5);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("GGGXY  \0GGG", 11));
}

TEST(FieldRules, FieldTextNeverReadsPastTheField) {
    CatalogRecord r;
    // With no NUL anywhere, the length can only come from the array's width less one: 41 gives 40.
    std::memset(&r, 'x', sizeof r);
    EXPECT_EQ(FieldText(r.title).size(), 40u);
    EXPECT_EQ(FieldText(r.year).size(), 4u);
    EXPECT_EQ(FieldText(r.comment3).size(), 60u);
    EXPECT_EQ(FieldText(r.entryDate).size(), 8u);
}

TEST(FieldRules, NameForDisplay) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Bogart,Humphrey", "Humphrey Bogart"},
        {"  Bogart ,  Humphrey  ", "Humphrey Bogart"},
        {"Bogart, Humphrey", "Humphrey Bogart"},
        {"  Garbo  ", "Garbo"},
        {",                             ", ""},
        {"van Gogh,vincent", "vincent van Gogh"},
        {"Cher,", "Cher"},
        {",Madonna", "Madonna"},
        {"Last,First,Extra", "First,Extra Last"},
    };
    // The split is at the first comma, so further commas stay with the first name, and an empty
    // side adds no blank.
    for (const Case& c : cases) EXPECT_EQ(NameForDisplay(c.stored), c.shown) << c.stored;
}

TEST(BlankRecord, LayoutOfANewRecord) {
    CatalogRecord r;
    // A filler other than 0 or blank proves that BlankRecord writes the bytes checked below.
    std::memset(&r, 0x55, sizeof r);
    BlankRecord(r);
    const auto* b = reinterpret_cast<const unsigned char*>(&r);
    EXPECT_EQ(std::string(r.title, 41), std::string(40, ' ') + '\0');
    EXPECT_EQ(std::string(r.year, 5), std::string(4, ' ') + '\0');
    // An empty name is stored as its bare comma: 1 + 29 blanks + NUL = 31 bytes.
    for (const char* name : {r.actor1, r.actor2, r.actor3, r.director})
        EXPECT_EQ(std::string(name, 31), "," + std::string(29, ' ') + '\0');
    EXPECT_EQ(std::string(r.cassette, 5), std::string(4, ' ') + '\0');
    EXPECT_EQ(std::string(r.index, 5), std::string(4, ' ') + '\0');
    EXPECT_EQ(std::string(r.length, 4), std::string(3, ' ') + '\0');
    for (const char* c : {r.comment1, r.comment2, r.comment3})
        EXPECT_EQ(std::string(c, 61), std::string(60, ' ') + '\0');
    // These single bytes hold 0, not a blank. The four names end at 46 + 4 * 31 = 170, where the
    // first of them lies.
    for (int offset : {170, 171, 172, 183, 184, 185, 186, 191}) EXPECT_EQ(b[offset], 0) << offset;
    // The comments end at 192 + 3 * 61 = 375, and the nine bytes from there to the record's end
    // are zero.
    for (int offset = 375; offset < 384; ++offset) EXPECT_EQ(b[offset], 0) << offset;
}

TEST(FieldRules, StoreTrimsBeforeCutting) {
    CatalogRecord r;
    BlankRecord(r);
    // Cutting to 40 before trimming would leave only 37 letters.
    StoreLeft(r.title, "   " + std::string(45, 'T'));
    EXPECT_EQ(std::string(r.title, 41), std::string(40, 'T') + '\0');
    StoreRight(r.year, " 42 ");
    EXPECT_EQ(std::string(r.year, 5), std::string("  42\0", 5));
}
