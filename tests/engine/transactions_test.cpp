/*
 * Checks the sorted list of pending transactions and the rules by which edited text is stored in a
 * record's fixed fields. List tests hand nodes to InsertTransaction or RemoveMarkedTransactions,
 * each of which returns the head to use from then on, and compare the list as lines made by
 * Listed. The field tests need no list and compare the stored bytes, padding included.
 */
#include <gtest/gtest.h>

#include "support/records.h"
#include "transactions/fieldrules.h"
#include "transactions/pending.h"

namespace {

// The node comes from new and is handed to the list, which FreeTransactions releases.
TransactionNode* Node(char code, const std::string& title, const std::string& year,
                      const std::string& comment = "") {
    auto* n = new TransactionNode;
    n->code = code;
    n->record = MakeRecord(title, year);
    StoreLeft(n->record.comment1, comment);
    return n;
}

// One line per node: code, title, year and comment. Without a comment the line ends in a blank, as
// the expected texts do.
std::vector<std::string> Listed(const TransactionNode* head) {
    std::vector<std::string> out;
    for (; head; head = head->next)
        out.push_back(std::string(1, head->code) + " " + Trimmed(FieldText(head->record.title)) +
                      " " + Trimmed(FieldText(head->record.year)) + " " +
                      Trimmed(FieldText(head->record.comment1)));
    return out;
}

class TransactionList : public ::testing::Test {
protected:
    // Frees whatever a test leaves, which is a null head when it removed everything.
    void TearDown() override { FreeTransactions(head_); }
    // The head must be taken from the result, since a new node may go in front of it.
    void Insert(TransactionNode* n) { head_ = InsertTransaction(head_, n); }
    TransactionNode* head_ = nullptr;
};

}  // namespace

// Titles are compared without regard to case, then years. '_' comes before the letters, as it does
// in ASCII only against small ones. For the same title and year the deletion goes before the
// addition, though it was inserted later.
TEST_F(TransactionList, KeptInTransactionOrder) {
    Insert(Node('A', "casablanca", "1942"));
    Insert(Node('A', "_Underscore", "1990"));
    Insert(Node('A', "Alien", "1979"));
    Insert(Node('A', "Aliens", "1986"));
    Insert(Node('D', "Casablanca", "1942"));
    Insert(Node('A', "Alien", "1950"));
    EXPECT_EQ(Listed(head_), (std::vector<std::string>{
                                 "A _Underscore 1990 ",
                                 "A Alien 1950 ",
                                 "A Alien 1979 ",
                                 "A Aliens 1986 ",
                                 "D Casablanca 1942 ",
                                 "A casablanca 1942 ",
                             }));
    EXPECT_EQ(CountTransactions(head_), 6);
}

// Code, title and year together identify a transaction. The second 'A' replaces the first, down to
// its spelling "HEAT", and the deletion beside it stays.
TEST_F(TransactionList, SameCodeAndKeyReplacesTheRecord) {
    Insert(Node('D', "Heat", "1995", "old"));
    Insert(Node('A', "Heat", "1995", "first edit"));
    Insert(Node('A', "HEAT", "1995", "second edit"));
    Insert(Node('D', "Heat", "1995", "old again"));
    EXPECT_EQ(Listed(head_),
              (std::vector<std::string>{"D Heat 1995 old again", "A HEAT 1995 second edit"}));
}

// The cases build on each other, with positions counted in the list as it is by then: removing 0
// leaves B2 to E5, where 2 is D4, and then 0 and 2 are B2 and E5. Head, middle, end and last node
// are all covered.
TEST_F(TransactionList, RemovingMarkedNodesKeepsTheOthersInOrder) {
    for (const char* t : {"A1", "B2", "C3", "D4", "E5"}) Insert(Node('A', t, "2000"));
    struct Case {
        std::vector<int> marked;
        std::vector<std::string> left;
    } cases[] = {
        {{0}, {"A B2 2000 ", "A C3 2000 ", "A D4 2000 ", "A E5 2000 "}},
        {{2}, {"A B2 2000 ", "A C3 2000 ", "A E5 2000 "}},
        {{0, 2}, {"A C3 2000 "}},
        {{0}, {}},
    };
    for (const Case& c : cases) {
        int i = 0;
        for (TransactionNode* n = head_; n; n = n->next, ++i)
            for (int m : c.marked)
                if (m == i) n->code = 0;
        head_ = RemoveMarkedTransactions(head_);
        EXPECT_EQ(Listed(head_), c.left);
    }
    EXPECT_EQ(head_, nullptr);
}

// The first comma in the field separates the names, so one typed in the last name may not stay,
// while "Jean, Marc" keeps its own. The long name takes 24 characters and the comma one, which
// leaves 5 of the 30 for "Barth".
TEST(FieldRules, NamesFromTheirTwoEdits) {
    struct Case {
        const char* last;
        const char* first;
        std::string stored;
    } cases[] = {
        {"Bogart", "Humphrey", "Bogart,Humphrey"},
        {"  Grant ", "  Cary  ", "Grant,Cary"},
        {"", "", ","},
        {"van , Gogh", "Vincent", "van  Gogh,Vincent"},
        {"de,la Tour", "Jean, Marc", "de la Tour,Jean, Marc"},
        {"Featherstonehaugh-Smythe", "Bartholomew", "Featherstonehaugh-Smythe,Barth"},
    };
    for (const Case& c : cases) {
        char field[31];
        StoreName(field, c.last, c.first);
        std::string expected = c.stored + std::string(30 - c.stored.size(), ' ');
        // Compares all 31 bytes, so the blanks up to 30 and the NUL count as well.
        EXPECT_EQ(std::string(field, 31), expected + '\0') << c.last;
    }
}

TEST(FieldRules, CommentsFromTheShownLines) {
    CatalogRecord r;
    BlankRecord(r);
    // Leading blanks go, the 61st character is cut off, and a line ends at its newline.
    StoreComments(r, {"  first line", std::string(61, 'x'), "third\nhidden", "fourth is ignored"});
    EXPECT_EQ(FieldText(r.comment1), "first line" + std::string(50, ' '));
    EXPECT_EQ(FieldText(r.comment2), std::string(60, 'x'));
    EXPECT_EQ(FieldText(r.comment3), "third" + std::string(55, ' '));
    // Fewer lines must blank the rest, or the old comment would show through.
    StoreComments(r, {"only one"});
    EXPECT_EQ(FieldText(r.comment2), std::string(60, ' '));
    EXPECT_EQ(FieldText(r.comment3), std::string(60, ' '));
}
