#include "transactions/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "storage/faultyfilesystem.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

namespace stdfs = std::filesystem;

// The list as its codes and record bytes, in order.
std::vector<std::string> Contents(const TransactionNode* list) {
    std::vector<std::string> out;
    for (; list; list = list->next)
        out.push_back(std::string(1, list->code) + RecordBytes(list->record));
    return out;
}

TransactionNode* Node(char code, const CatalogRecord& r) {
    auto* n = new TransactionNode;
    n->code = code;
    n->record = r;
    return n;
}

const CatalogRecord kAlien = MakeRecord("Alien", "1979");
const CatalogRecord kBrazil = MakeRecord("Brazil", "1985");
const CatalogRecord kBrazilCut = MakeRecord("Brazil", "1985");
const CatalogRecord kCasablanca = MakeRecord("Casablanca", "1942");
const CatalogRecord kDune = MakeRecord("Dune", "1984");

// A program's pending list with its journal, edited as the dialogs edit it.
class Edits {
public:
    Edits(FileSystem& fs, const std::string& catalog) : fs_(fs) { journal.Attach(fs, catalog); }
    ~Edits() { FreeTransactions(list); }

    int Add(const CatalogRecord& r) {
        list = AddTransactions(list, {Node('A', r)});
        return journal.RecordAdditions(fs_, {&r}, list, target, ++now_);
    }
    int Change(const CatalogRecord& before, const CatalogRecord& after) {
        list = InsertTransaction(list, Node('A', after));
        list = InsertTransaction(list, Node('D', before));
        return journal.RecordInserts(fs_, {{'A', &after}, {'D', &before}}, list, target, ++now_);
    }
    int Delete(const CatalogRecord& r) {
        list = InsertTransaction(list, Node('D', r));
        return journal.RecordInserts(fs_, {{'D', &r}}, list, target, ++now_);
    }
    int Withdraw(const std::vector<int>& indexes) {
        int i = 0;
        for (TransactionNode* n = list; n; n = n->next, ++i)
            if (std::find(indexes.begin(), indexes.end(), i) != indexes.end()) n->code = 0;
        list = RemoveMarkedTransactions(list);
        return journal.RecordWithdrawals(fs_, indexes, list, target, ++now_);
    }
    int SaveAs(const std::string& t) {
        target = t;
        return journal.RecordSaveAs(fs_, list, target, ++now_);
    }

    PendingJournal journal;
    TransactionNode* list = nullptr;
    std::string target;

private:
    FileSystem& fs_;
    std::int64_t now_ = 1700000000;
};

struct Found {
    JournalState state = JournalState::None;
    JournalContents contents;
    ~Found() { FreeTransactions(contents.list); }
};

void Read(FileSystem& fs, const std::string& catalog, Found& found) {
    found.state = ReadJournal(fs, catalog, found.contents);
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.Write("cat.dat", RecordBytes(kAlien) + RecordBytes(kBrazil)); }
    std::string Catalog() const { return folder_.File("cat.dat"); }
    TempFolder folder_;
};

}  // namespace

TEST(JournalName, TakesTheCatalogsNameWithItsOwnExtension) {
    EXPECT_EQ(JournalFileName("/data/lumidata.dat"), "/data/lumidata.jnl");
    EXPECT_EQ(JournalFileName("/data/films"), "/data/films.jnl");
    EXPECT_EQ(JournalFileName(""), "");
}

// One entry derived by hand: kind, length, time, payload, CRC-32 (zlib's).
TEST(JournalFormat, AnEntryIsItsKindLengthTimePayloadAndCrc) {
    const std::string expected = std::string("S\x05\0\0\0\0\xf1\x53\x65\0\0\0\0x.dat", 18) +
                                 std::string("\x8d\xfb\xb8\x09", 4);
    EXPECT_EQ(JournalEntry('S', "x.dat", 1700000000), expected);
}

// Every kind of edit, replayed, gives back the list in its order, with
// additions of a title already listed beside the first.
TEST_F(JournalTest, GivesBackEveryEditInOrder) {
    FileSystem& fs = PosixFileSystem();
    Found found;
    {
        Edits e(fs, Catalog());
        ASSERT_EQ(e.Add(kCasablanca), 0);
        ASSERT_EQ(e.Add(kCasablanca), 0);  // added knowing it is listed
        ASSERT_EQ(e.Change(kBrazil, kBrazilCut), 0);
        ASSERT_EQ(e.Delete(kAlien), 0);
        ASSERT_EQ(e.Add(kDune), 0);
        ASSERT_EQ(e.Withdraw({0, 4}), 0);
        ASSERT_EQ(e.SaveAs("/elsewhere/copy.dat"), 0);
        Read(fs, Catalog(), found);
        EXPECT_EQ(found.state, JournalState::Matches);
        EXPECT_EQ(Contents(found.contents.list), Contents(e.list));
        EXPECT_EQ(CountTransactions(e.list), 4);
    }  // the program ends without a word: the journal stays
    Found again;
    Read(fs, Catalog(), again);
    EXPECT_EQ(again.state, JournalState::Matches);
    EXPECT_EQ(again.contents.saveAsTarget, "/elsewhere/copy.dat");
    EXPECT_EQ(again.contents.edits, 7);
    EXPECT_EQ(again.contents.firstTime, 1700000001);
    EXPECT_EQ(again.contents.lastTime, 1700000007);
    EXPECT_FALSE(again.contents.torn);
    EXPECT_EQ(Contents(again.contents.list), Contents(found.contents.list));
}

TEST_F(JournalTest, StandsInTurnToTheCatalogAsItIs) {
    FileSystem& fs = PosixFileSystem();
    Edits e(fs, Catalog());
    Found none;
    Read(fs, Catalog(), none);
    EXPECT_EQ(none.state, JournalState::None);
    ASSERT_EQ(e.Add(kDune), 0);

    // Replaced by another program's update: a new file under the name.
    folder_.Write("other.dat", RecordBytes(kAlien));
    stdfs::rename(folder_.File("other.dat"), Catalog());
    Found replaced;
    Read(fs, Catalog(), replaced);
    EXPECT_EQ(replaced.state, JournalState::Replaced);
    EXPECT_EQ(CountTransactions(replaced.contents.list), 1);

    // Our own update put its result in place but ended before removing the
    // journal: the edits are in the catalog.
    folder_.Write("cat.new", RecordBytes(kAlien) + RecordBytes(kDune));
    ASSERT_EQ(e.journal.RecordPlacing(fs, folder_.File("cat.new"), Catalog(), e.list, "", 9), 0);
    Found placing;
    Read(fs, Catalog(), placing);
    EXPECT_EQ(placing.state, JournalState::Replaced);  // not yet in place
    stdfs::rename(folder_.File("cat.new"), Catalog());
    Found applied;
    Read(fs, Catalog(), applied);
    EXPECT_EQ(applied.state, JournalState::Applied);

    // A later edit makes them pending again: that update did not take.
    ASSERT_EQ(e.Add(kCasablanca), 0);
    Found later;
    Read(fs, Catalog(), later);
    EXPECT_NE(later.state, JournalState::Applied);

    // Everything withdrawn leaves nothing to keep.
    ASSERT_TRUE(stdfs::exists(folder_.File("cat.jnl")));
    ASSERT_EQ(e.Withdraw({0, 1}), 0);
    ASSERT_EQ(e.list, nullptr);
    EXPECT_FALSE(stdfs::exists(folder_.File("cat.jnl")));
    ASSERT_EQ(e.Add(kDune), 0);
    ASSERT_EQ(e.journal.Remove(fs), 0);
    EXPECT_FALSE(stdfs::exists(folder_.File("cat.jnl")));

    folder_.Write("cat.jnl", "not a journal at all");
    Found garbage;
    Read(fs, Catalog(), garbage);
    EXPECT_EQ(garbage.state, JournalState::Unreadable);
}

// Cut at every byte, as a power cut may leave it, or with a byte of its
// last entry damaged, the journal gives back the entries that are whole
// and says that the last was dropped.
TEST_F(JournalTest, DropsATornLastEntry) {
    FileSystem& fs = PosixFileSystem();
    std::vector<std::size_t> ends;  // where each entry ends
    std::vector<std::vector<std::string>> lists;
    {
        Edits e(fs, Catalog());
        for (const CatalogRecord* r : {&kCasablanca, &kDune, &kAlien}) {
            ASSERT_EQ(e.Add(*r), 0);
            ends.push_back(stdfs::file_size(folder_.File("cat.jnl")));
            lists.push_back(Contents(e.list));
        }
    }
    const std::string whole = folder_.Read("cat.jnl");
    const std::size_t headerEnd =
        kJournalMagic.size() + JournalEntry('H', std::string(33, 0), 0).size();
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        JournalContents c;
        ASSERT_TRUE(ParseJournal(std::string_view(whole).substr(0, cut), c));
        int whole_entries = static_cast<int>(
            std::count_if(ends.begin(), ends.end(), [&](std::size_t end) { return end <= cut; }));
        EXPECT_EQ(c.edits, whole_entries);
        EXPECT_EQ(Contents(c.list),
                  whole_entries ? lists[whole_entries - 1] : std::vector<std::string>{});
        const bool atBoundary = cut == 0 || cut == kJournalMagic.size() || cut == headerEnd ||
                                std::find(ends.begin(), ends.end(), cut) != ends.end();
        EXPECT_EQ(c.torn, !atBoundary);
        FreeTransactions(c.list);
    }
    for (std::size_t at : {ends[1], ends[1] + 7, ends[2] - 1}) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        JournalContents c;
        ASSERT_TRUE(ParseJournal(damaged, c));
        EXPECT_TRUE(c.torn);
        EXPECT_EQ(Contents(c.list), lists[1]);
        FreeTransactions(c.list);
    }
}

// A journal that failed to take an edit is written anew, whole, at the next
// one; written anew, a journal left behind drops its torn part and matches
// the catalog as it is now.
TEST_F(JournalTest, IsWrittenAnewAfterAFailureAndOnRecovery) {
    FaultyFileSystem faulty(PosixFileSystem());
    Edits e(faulty, Catalog());
    ASSERT_EQ(e.Add(kCasablanca), 0);
    faulty.FailAt(1, ENOSPC);
    EXPECT_EQ(e.Add(kDune), ENOSPC);
    faulty.FailAt(1000, EIO);
    ASSERT_EQ(e.Delete(kAlien), 0);
    Found found;
    Read(faulty, Catalog(), found);
    EXPECT_EQ(found.state, JournalState::Matches);
    EXPECT_EQ(Contents(found.contents.list), Contents(e.list));

    folder_.Write("cat.dat", RecordBytes(kAlien));  // replaced, in place
    {
        std::string torn = folder_.Read("cat.jnl");
        folder_.Write("cat.jnl", torn + "B\x80");
    }
    Found left;
    Read(faulty, Catalog(), left);
    EXPECT_EQ(left.state, JournalState::Replaced);
    EXPECT_TRUE(left.contents.torn);
    PendingJournal anew;
    anew.Attach(faulty, Catalog());
    ASSERT_EQ(anew.Rewrite(faulty, left.contents.list, "", left.contents.firstTime), 0);
    Found now;
    Read(faulty, Catalog(), now);
    EXPECT_EQ(now.state, JournalState::Matches);
    EXPECT_FALSE(now.contents.torn);
    EXPECT_EQ(Contents(now.contents.list), Contents(e.list));
    EXPECT_FALSE(stdfs::exists(folder_.File("cat.jnl.new")));
    anew.Close(faulty);
}

// The power goes at every call of each journal step in turn: afterwards
// the journal gives back the list as it was before the step or, once the
// step has returned, as it is after it.
TEST_F(JournalTest, KeepsEveryReturnedEditThroughAPowerCut) {
    struct Step {
        const char* what;
        std::function<void(Edits&)> before;
        std::function<int(Edits&)> step;
    };
    const Step steps[] = {
        {"first edit, which makes the journal", [](Edits&) {},
         [](Edits& e) { return e.Add(kDune); }},
        {"an edit appended", [](Edits& e) { e.Add(kDune); },
         [](Edits& e) { return e.Change(kBrazil, kBrazilCut); }},
        {"a withdrawal", [](Edits& e) { e.Add(kDune), e.Add(kAlien); },
         [](Edits& e) { return e.Withdraw({1}); }},
        {"written anew", [](Edits& e) { e.Add(kDune); },
         [](Edits& e) { return e.journal.Rewrite(PosixFileSystem(), e.list, "", 5); }},
        {"removed after the update", [](Edits& e) { e.Add(kDune); },
         [](Edits& e) { return e.journal.Remove(PosixFileSystem()); }},
    };
    for (const Step& s : steps) {
        bool completed = false;
        for (long n = 1; !completed; ++n) {
            SCOPED_TRACE(std::string(s.what) + ", power cut at call " + std::to_string(n));
            stdfs::remove(folder_.File("cat.jnl"));
            FaultyFileSystem faulty(PosixFileSystem());
            std::vector<std::string> before, after;
            {
                Edits e(faulty, Catalog());
                s.before(e);
                before = Contents(e.list);
                faulty.FailAt(n, EIO, FaultyFileSystem::Kind::PowerCut);
                int result = s.step(e);
                completed = faulty.Failures() == 0;
                if (completed) {
                    EXPECT_EQ(result, 0);
                    faulty.CutPower();
                }
                after = std::string(s.what).rfind("removed", 0) == 0 ? std::vector<std::string>{}
                                                                     : Contents(e.list);
                e.journal.Close(faulty);
            }
            Found found;
            Read(PosixFileSystem(), Catalog(), found);
            ASSERT_NE(found.state, JournalState::Unreadable);
            const std::vector<std::string> now = Contents(found.contents.list);
            if (completed)
                EXPECT_EQ(now, after);
            else
                EXPECT_TRUE(now == before || now == after);
            ASSERT_LT(n, 50);
        }
    }
}

// After an update that put its result in place, the journal goes without a
// flush of its folder: a power cut at any moment of that, or after it,
// leaves no journal or one that says its edits are applied, never edits
// offered again. Without the placing it is flushed as any removal is.
TEST_F(JournalTest, AfterAnUpdateInPlaceNoPowerCutOffersTheEditsAgain) {
    for (bool placed : {true, false}) {
        bool completed = false;
        for (long n = 1; !completed; ++n) {
            SCOPED_TRACE(std::string(placed ? "placed" : "not placed") + ", power cut at call " +
                         std::to_string(n));
            stdfs::remove(folder_.File("cat.jnl"));
            folder_.Write("cat.dat", RecordBytes(kAlien) + RecordBytes(kBrazil));
            FaultyFileSystem faulty(PosixFileSystem());
            {
                Edits e(faulty, Catalog());
                ASSERT_EQ(e.Add(kDune), 0);
                if (placed) {
                    const std::string work = folder_.File("cat.new");
                    folder_.Write("cat.new",
                                  RecordBytes(kAlien) + RecordBytes(kBrazil) + RecordBytes(kDune));
                    ASSERT_EQ(e.journal.RecordPlacing(faulty, work, Catalog(), e.list, "", 9), 0);
                    ASSERT_EQ(faulty.Rename(work, Catalog()), 0);
                    ASSERT_EQ(faulty.SyncFolder(Catalog()), 0);
                }
                faulty.FailAt(n, EIO, FaultyFileSystem::Kind::PowerCut);
                int result = e.journal.RemoveApplied(faulty);
                completed = faulty.Failures() == 0;
                if (completed) {
                    EXPECT_EQ(result, 0);
                    EXPECT_FALSE(stdfs::exists(folder_.File("cat.jnl")));
                    faulty.CutPower();
                }
                e.journal.Close(faulty);
            }
            Found found;
            Read(PosixFileSystem(), Catalog(), found);
            if (placed) {
                EXPECT_TRUE(found.state == JournalState::None ||
                            found.state == JournalState::Applied);
                // The removal that was not waited for is the one undone.
                if (completed) {
                    EXPECT_EQ(found.state, JournalState::Applied);
                }
            } else {
                EXPECT_TRUE(found.state == JournalState::None ||
                            found.state == JournalState::Matches);
                if (completed) {
                    EXPECT_EQ(found.state, JournalState::None);
                }
            }
            ASSERT_LT(n, 20);
        }
    }
}
