#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "catalog/loans.h"
#include "descriptions/customize.h"
#include "files/convert.h"
#include "files/translatecase.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"
#include "transactions/pending.h"
#include "transactions/update.h"

namespace fs = std::filesystem;

namespace {

// What the files a test watches hold: their bytes, or nothing when there
// is no file.
using DiskState = std::vector<std::optional<std::string>>;

const CatalogRecord kAlien = MakeRecord("Alien", "1979");
const CatalogRecord kBrazil = MakeRecord("Brazil", "1985");
const std::string kOld = CatalogBytes({kAlien});
const std::string kNew = CatalogBytes({kAlien, kBrazil});
const std::string kOlder = "older backup";

// One rewrite, and what the disk may hold when the power goes: before it
// is complete one of `between`, once it is complete `done`.
struct Rewrite {
    const char* what;
    std::vector<std::string> watched;
    std::function<void(const TempFolder&)> setup;
    std::function<bool(FileSystem&)> run;
    std::vector<DiskState> between;
    DiskState done;
    // What else a power cut right after the complete rewrite may leave.
    std::vector<DiskState> alsoAfterCut = {};
};

class RewriteUnderPowerCut : public ::testing::Test {
protected:
    void TearDown() override { FreeTransactions(list_); }

    bool Update(FileSystem& fsys, const std::string& target = "", bool retire = false) {
        FreeTransactions(list_);
        auto* n = new TransactionNode;
        n->code = 'A';
        n->record = kBrazil;
        list_ = InsertTransaction(nullptr, n);
        UpdateNames names =
            UpdateFileNames(folder_.File("cat.dat"), target.empty() ? "" : folder_.File(target));
        // As the window does: the older backup kept aside, freed once the
        // new view is painted.
        char retired[128] = {};
        if (retire)
            names.retireOldBackup = [&retired](const std::string& backup) {
                std::snprintf(retired, sizeof retired, "%s", RetiredBackupName(backup).c_str());
                return std::string(retired);
            };
        UpdateCounters counters;
        Failures failures;
        const bool ok = RunUpdate(fsys, names, list_, nullptr, counters, failures);
        RemoveRetiredBackup(fsys, retired);
        return ok;
    }
    DiskState Read(const std::vector<std::string>& watched) const {
        DiskState state;
        for (const std::string& name : watched) {
            if (fs::exists(folder_.File(name)))
                state.push_back(folder_.Read(name));
            else
                state.push_back(std::nullopt);
        }
        return state;
    }
    TempFolder folder_;
    TransactionNode* list_ = nullptr;
};

}  // namespace

// Every counted call of each rewrite fails in turn, until the rewrite
// completes, under every fault mode: once, for good from there on, or as
// a power cut; the backup a second name of the old catalog, or a copy
// where the file system has no second names. The power goes once more
// right after a completed rewrite. The disk then holds the old or the new
// complete file, with the backup that goes with it, and every completed
// rewrite lasts.
TEST_F(RewriteUnderPowerCut, LeavesTheOldOrTheNewFile) {
    const std::string fresh = DescriptionEntry("Sepia") + DescriptionEntry("Tinted") +
                              DescriptionEntry("Toned") + DescriptionEntry("Hand");
    const std::string colors = DescriptionEntry("Red") + DescriptionEntry("Green") +
                               DescriptionEntry("Blue") + DescriptionEntry("Gray");
    const std::string converted = RecordBytes(ConvertOldRecord(5, Version5Alien().data()));
    const std::string upper = CatalogBytes({MakeRecord("ALIEN", "1979")});
    auto catalogWithBackup = [&](const TempFolder& f) {
        f.Write("cat.dat", kOld);
        f.Write("cat.bak", kOlder);
    };
    // The older backup kept under a second name to be freed later: the
    // catalog and a backup always there, the older one given up only for
    // the new one.
    const std::string retired = fs::path(RetiredBackupName("cat.bak")).filename().string();
    LoanBook lent, more;
    LendCassette(lent, {"12", "Ann", "2027-01-02", ""});
    more = lent;
    LendCassette(more, {"7", "Bo", "2027-01-03", "2027-01-10"});
    const std::string loans = LoansBytes(lent), moreLoans = LoansBytes(more);
    const Rewrite rewrites[] = {
        {"update",
         {"cat.dat", "cat.bak"},
         catalogWithBackup,
         [&](FileSystem& fsys) { return Update(fsys); },
         {{kOld, kOlder}, {kOld, kOld}},
         {kNew, kOld}},
        {"update that frees the older backup later",
         {"cat.dat", "cat.bak", retired},
         catalogWithBackup,
         [&](FileSystem& fsys) { return Update(fsys, "", true); },
         {{kOld, kOlder, std::nullopt},
          {kOld, kOlder, kOlder},
          {kOld, kOld, kOlder},
          // No second name for it: freed at once, as without it.
          {kOld, kOld, std::nullopt},
          {kNew, kOld, kOlder}},
         {kNew, kOld, std::nullopt},
         // Its removal is not flushed to the folder: the next start removes
         // it again.
         {{kNew, kOld, kOlder}}},
        {"save as",
         {"cat.dat", "copy.dat"},
         [](const TempFolder& f) {
             f.Write("cat.dat", kOld);
             f.Write("copy.dat", "");
         },
         [&](FileSystem& fsys) { return Update(fsys, "copy.dat"); },
         {{kOld, ""}},
         {kOld, kNew}},
        {"update of a catalog behind a link",
         {"cat.dat", "disk/films.dat", "disk/films.bak"},
         [](const TempFolder& f) {
             fs::create_directory(f.File("disk"));
             f.Write("disk/films.dat", kOld);
             f.Write("disk/films.bak", kOlder);
             fs::create_symlink("disk/films.dat", f.File("cat.dat"));
         },
         [&](FileSystem& fsys) { return Update(fsys); },
         {{kOld, kOld, kOlder}, {kOld, kOld, kOld}},
         {kNew, kNew, kOld}},
        {"case translation",
         {"cat.dat", "cat.bak"},
         catalogWithBackup,
         [&](FileSystem& fsys) {
             int processed = 0;
             Failures failures;
             return TranslateCatalogCase(fsys, CaseTranslationFileNames(folder_.File("cat.dat")),
                                         CaseStyle::Upper, CaseStyle::Unchanged, nullptr, processed,
                                         failures) == CaseOutcome::Replaced;
         },
         {{kOld, kOlder}, {kOld, kOld}},
         {upper, kOld}},
        {"conversion",
         {"BASEFIL5.DAT", "new.dat"},
         [](const TempFolder& f) {
             f.Write("BASEFIL5.DAT", Version5Alien());
             f.Write("new.dat", "");
         },
         [&](FileSystem& fsys) {
             int records = 0;
             Failures failures;
             return ConvertOldCatalog(fsys, folder_.File("BASEFIL5.DAT"), folder_.File("new.dat"),
                                      nullptr, records, failures) == ConvertOutcome::Converted;
         },
         {{Version5Alien(), ""}},
         {Version5Alien(), converted}},
        {"loans file",
         {"cat.lon", "cat.lbk"},
         [&](const TempFolder& f) {
             f.Write("cat.lon", loans);
             f.Write("cat.lbk", kOlder);
         },
         [&](FileSystem& fsys) { return WriteLoans(fsys, folder_.File("cat.dat"), more).Ok(); },
         {{loans, kOlder}, {loans, loans}},
         {moreLoans, loans}},
        {"first loans file",
         {"cat.lon", "cat.lbk"},
         [](const TempFolder&) {},
         [&](FileSystem& fsys) { return WriteLoans(fsys, folder_.File("cat.dat"), lent).Ok(); },
         {{std::nullopt, std::nullopt}},
         {loans, std::nullopt}},
        {"loans following a save as",
         {"cat.lon", "copy.lon", "copy.lbk"},
         [&](const TempFolder& f) {
             f.Write("cat.lon", moreLoans);
             f.Write("copy.lon", loans);
         },
         [&](FileSystem& fsys) {
             return CopyLoans(fsys, folder_.File("cat.dat"), folder_.File("copy.dat")).Ok();
         },
         {{moreLoans, loans, std::nullopt}, {moreLoans, loans, loans}},
         {moreLoans, moreLoans, loans}},
        {"description file",
         {"lumicolr.cfg"},
         [&](const TempFolder& f) { f.Write("lumicolr.cfg", colors); },
         [](FileSystem& fsys) {
             return WriteDescriptionSet(fsys, ListId::ColorTypes,
                                        {"Sepia", "Tinted", "Toned", "Hand"}) == 0;
         },
         {{colors}},
         {fresh}},
        {"default descriptions",
         {"lumicolr.cfg"},
         [&](const TempFolder& f) { f.Write("lumicolr.cfg", colors); },
         [](FileSystem& fsys) { return RestoreDefaultSet(fsys, ListId::ColorTypes) == 0; },
         {{colors}},
         {std::nullopt}},
    };
    for (const Rewrite& r : rewrites) {
        SCOPED_TRACE(r.what);
        for (const FaultMode& mode : kFaultModes) {
            ForEachFailingCall(
                mode,
                [&] {
                    folder_.Clear();
                    r.setup(folder_);
                },
                [&](FaultyFileSystem& faulty) { return r.run(faulty); },
                [&](bool ok, FaultyFileSystem& faulty, bool completed) {
                    if (completed) {
                        EXPECT_TRUE(ok);
                        faulty.CutPower();
                        const DiskState after = Read(r.watched);
                        EXPECT_TRUE(after == r.done ||
                                    std::find(r.alsoAfterCut.begin(), r.alsoAfterCut.end(),
                                              after) != r.alsoAfterCut.end());
                        return;
                    }
                    DiskState now = Read(r.watched);
                    EXPECT_TRUE(now == r.done || std::find(r.between.begin(), r.between.end(),
                                                           now) != r.between.end());
                },
                100);
        }
    }
}
