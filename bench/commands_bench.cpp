// Each command as a user gives it on the full benchmark catalog, from the
// OK of its dialog (pressed by the test driver, with the dialog's counters
// counting) to the painted view (on X, to the frame taken by the server),
// timed in every iteration beside what it is measured against: a copy of
// the catalog with an fsync, GNU sort of the same records as lines on the
// same keys, grep and awk testing the same keys on those lines, cat of the
// report's text. Each iteration checks what the command wrote against the
// benchmark's own reading of the catalog, and ends the run when it differs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "benchrecords.h"
#include "benchwindow.h"
#include "catalog/catalogaccess_wnd.h"
#include "printing/printerchoice.h"
#include "reportcheck.h"
#include "resources/ids_acd.h"
#include "resources/ids_fields.h"
#include "resources/ids_printing.h"
#include "resources/ids_search.h"
#include "resources/ids_update.h"
#include "resources/ids_wholecat.h"
#include "sidebyside.h"
#include "transactions/journal_wnd.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"
#include "transactions/update.h"

namespace {

namespace fs = std::filesystem;

// What the command leaves to be painted is painted too, and on X handed
// to the server.
void Settle() { SettleOnScreen(); }

// Gives the window `command`, whose box `box` is set by `beforeOk` and then
// OKed by its Return key; the command's time runs from that OK to the
// painted view.
double TimeThroughBox(SideBySide& timing, HWND window, const char* box, UINT command,
                      std::function<void(HWND)> beforeOk = {}) {
    TestDriver::OnDialog(box, [&timing, beforeOk = std::move(beforeOk)](HWND b) {
        if (beforeOk) beforeOk(b);
        timing.Ok();
        TestDriver::PressKey(b, Qt::Key_Return);
    });
    return timing.TimeCommand([&] {
        SendMessage(window, WM_COMMAND, command, 0);
        Settle();
    });
}

std::string DisplayedBytes(const BenchWindow& view) {
    return FileBytes(std::string(view.session->DisplayedFile.Path()));
}

// 250 additions, 450 deletions and 150 changes (a deletion and an addition
// each): 1000 transactions, the result still within the catalog's limit.
// No record is picked twice, so that what they do is plain.
TransactionNode* Transactions(const std::vector<CatalogRecord>& catalog) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, catalog.size() - 1);
    std::set<std::size_t> picked;
    auto fresh = [&] {
        for (;;)
            if (std::size_t i = pick(random); picked.insert(i).second) return catalog[i];
    };
    TransactionNode* list = nullptr;
    auto queue = [&](char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        list = InsertTransaction(list, n);
    };
    while (CountTransactions(list) < 250) {
        CatalogRecord r = fresh();
        char title[41];
        std::snprintf(title, sizeof title, "%.30s %u", r.title,
                      static_cast<unsigned>(random() % 100000));
        StoreLeft(r.title, title);
        queue('A', r);
    }
    while (CountTransactions(list) < 700) queue('D', fresh());
    while (CountTransactions(list) < 1000) {
        CatalogRecord r = fresh();
        queue('D', r);
        StoreLeft(r.comment1, "changed in the benchmark");
        queue('A', r);
    }
    return list;
}

// The catalog the transactions should leave: every deleted record gone,
// the additions placed by title and year after the records of their key
// that were there, in their own order among themselves.
std::vector<CatalogRecord> Applied(const std::vector<CatalogRecord>& catalog,
                                   const TransactionNode* list) {
    std::vector<CatalogRecord> kept = catalog, added;
    for (const TransactionNode* t = list; t; t = t->next) {
        if (t->code == 'A') {
            added.push_back(t->record);
            continue;
        }
        auto same = std::find_if(kept.begin(), kept.end(), [&](const CatalogRecord& r) {
            return std::memcmp(&r, &t->record, sizeof r) == 0;
        });
        if (same != kept.end()) kept.erase(same);
    }
    kept.insert(kept.end(), added.begin(), added.end());
    std::stable_sort(kept.begin(), kept.end(), KeyLess);
    return kept;
}

// A new file with the catalog's bytes, flushed to the disk; whatever had
// the name goes first, outside the copy.
void CopyWithSync(const std::string& from, const std::string& to) {
    fs::remove(to);
    FileSystem& fsys = PosixFileSystem();
    static std::vector<char> buffer(512 * 384);
    int in = -1, out = -1;
    Require(fsys.Open(from, FileSystem::Mode::Read, in) == 0, "cannot read " + from);
    Require(fsys.Open(to, FileSystem::Mode::CreateWrite, out) == 0, "cannot write " + to);
    for (;;) {
        std::size_t got = 0;
        Require(fsys.Read(in, buffer.data(), buffer.size(), got) == 0, "cannot read " + from);
        if (got == 0) break;
        Require(fsys.Write(out, buffer.data(), got) == 0, "cannot write " + to);
    }
    Require(fsys.Sync(out) == 0, "cannot flush " + to);
    fsys.Close(out);
    fsys.Close(in);
}

void UpdateCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-update", IDM_LONGFORMAT);
    const std::string source = BenchCatalog();
    const std::vector<CatalogRecord> catalog = ReadCatalog(source);
    const std::string sourceBytes = CatalogBytesOf(catalog);
    TransactionNode* model = Transactions(catalog);
    const std::string expected = CatalogBytesOf(Applied(catalog, model));
    FreeTransactions(model);
    const std::string catalogFile = (view.folder / "lumidata.dat").string();
    const std::string backup = (view.folder / "lumidata.bak").string();
    const std::string retired = RetiredBackupName(backup);
    const std::string copy = (view.folder / "copy.dat").string();
    // An older backup, as after every update but the first.
    CopyWithSync(source, backup);
    // The journal is taken up once the window is first painted, before
    // the user can queue an edit.
    if (!view.session->Journal.Attached()) SendMessage(view.window, UM_TAKEBACKJOURNAL, 0, 0);
    Require(view.session->Journal.Attached(), "the window keeps no journal");
    SideBySide timing;
    int freedAfterSpan = 0, iterations = 0;
    for (auto _ : state) {
        // The program's own catalog again, as after an update of its own:
        // on the disk, so that the command's flush does not also wait for
        // the copy's.
        CopyWithSync(source, catalogFile);
        CatalogRewritten(view.window);
        FreeTransactions(view.session->PendingTransactions);
        view.session->PendingTransactions = Transactions(catalog);
        // On the disk as the boxes that queued them left them: the journal
        // holds every edit before Update is given.
        JournalAnew(view.window, *view.session);
        Require(FileBytes(view.session->Journal.Path()).size() > 1000 * sizeof(CatalogRecord),
                "the edits were not journaled");
        state.SetIterationTime(TimeThroughBox(timing, view.window, kUpdateTemplate, IDM_UPDATE));
        ++iterations;
        // The older backup is freed once the view is painted, after the span.
        if (fs::exists(retired)) ++freedAfterSpan;
        for (int i = 0; i < 100 && fs::exists(retired); ++i) Settle();
        Require(!fs::exists(retired), "the update never freed the older backup");
        Require(!view.session->PendingTransactions, "the update left edits pending");
        Require(!fs::exists(view.session->Journal.Path()), "the update left its journal");
        Require(FileBytes(catalogFile) == expected,
                "the updated catalog is not the catalog with the edits applied");
        Require(FileBytes(backup) == sourceBytes, "the backup is not the previous catalog");
        fs::remove(copy);
        timing.TimePeer([&] { CopyWithSync(source, copy); });
    }
    state.counters["backup_freed_after_span"] =
        iterations ? static_cast<double>(freedAfterSpan) / iterations : 0;
    timing.Report(state);
}

// The Whole Catalog box in year or cassette order; GNU sort on the same
// keys. The program's merge puts equal keys of its second run first, so
// its view is checked for its order and for holding every record once;
// GNU sort's lines, which -s keeps stable, against a stable sort.
void SortCommand(benchmark::State& state, int mnemonic, std::vector<std::string> keys) {
    BenchWindow view("lumitape-bench-sort", IDM_LONGFORMAT);
    std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    std::string lines = WriteLines(catalog, view.folder / "lines.txt");
    const bool byYear = mnemonic == Qt::Key_Y;
    auto less = [byYear](const CatalogRecord& a, const CatalogRecord& b) {
        if (byYear)
            return std::pair(TextOf(a.year), TextOf(a.title)) <
                   std::pair(TextOf(b.year), TextOf(b.title));
        return std::pair(TextOf(a.cassette), TextOf(a.index)) <
               std::pair(TextOf(b.cassette), TextOf(b.index));
    };
    // Equal keys in one order whatever order they came in.
    auto whole = [&less](const CatalogRecord& a, const CatalogRecord& b) {
        return less(a, b) || (!less(b, a) && std::memcmp(&a, &b, sizeof a) < 0);
    };
    std::stable_sort(catalog.begin(), catalog.end(), less);
    const std::string expectedLines = LinesOf(catalog);
    std::sort(catalog.begin(), catalog.end(), whole);
    const std::string everyRecord = CatalogBytesOf(catalog);
    std::string sorted = (view.folder / "sorted.txt").string();
    std::vector<std::string> sortArgs = {"env", "LC_ALL=C", "sort", "-s", "-t", "|"};
    for (const std::string& k : keys) sortArgs.push_back("-k" + k);
    sortArgs.insert(sortArgs.end(), {"-o", sorted, lines});
    SideBySide timing;
    for (auto _ : state) {
        state.SetIterationTime(TimeThroughBox(
            timing, view.window, kWholeCatTemplate, IDM_WHOLECATALOG, [mnemonic](HWND box) {
                TestDriver::PressKey(box, static_cast<Qt::Key>(mnemonic), Qt::AltModifier);
            }));
        Require(view.session->TheRecordWindow.totalRecords == static_cast<int>(kMaxRecords),
                "the sorted view is not the whole catalog");
        std::vector<CatalogRecord> shown =
            ReadCatalog(std::string(view.session->DisplayedFile.Path()));
        Require(std::is_sorted(shown.begin(), shown.end(), less),
                "the sorted view is not in order");
        std::sort(shown.begin(), shown.end(), whole);
        Require(CatalogBytesOf(shown) == everyRecord,
                "the sorted view does not hold every record of the catalog once");
        fs::remove(sorted);
        timing.TimePeer([&] { Require(RunChildStatus(sortArgs) == 0, "sort failed"); });
        Require(FileBytes(sorted) == expectedLines, "GNU sort's lines are not in order");
    }
    timing.Report(state);
}

// The Search box with the title key typed into its field box, beside grep
// counting the lines whose title holds the word; or with all thirteen keys
// of one record of the catalog, beside awk testing the same thirteen
// conditions on the same bytes and naming the lines that meet them. The
// peers write to a file: GNU grep stops at its first match when its output
// is /dev/null.
constexpr char kAllKeysAwk[] = R"AWK(
function trim(s) { gsub(/^ +| +$/, "", s); return s }
BEGIN {
    k = ENVIRON["LUMITAPE_KEYS"]
    title = toupper(trim(substr(k, 1, 40))); comment = toupper(trim(substr(k, 193, 60)))
    actor = toupper(substr(k, 47, 30)); director = toupper(substr(k, 140, 30))
}
substr($0, 171, 3) != substr(k, 171, 3) { next }
substr($0, 184, 4) != substr(k, 184, 4) { next }
substr($0, 42, 4) != substr(k, 42, 4) || substr($0, 174, 4) != substr(k, 174, 4) { next }
index(toupper(substr($0, 1, 40)), title) == 0 { next }
toupper(substr($0, 140, 30)) != director { next }
toupper(substr($0, 47, 30)) != actor && toupper(substr($0, 78, 30)) != actor &&
    toupper(substr($0, 109, 30)) != actor { next }
index(toupper(substr($0, 193, 60)), comment) == 0 && index(toupper(substr($0, 254, 60)), comment) == 0 &&
    index(toupper(substr($0, 315, 60)), comment) == 0 { next }
{ print NR }
)AWK";

void SearchCommand(benchmark::State& state, bool allKeys) {
    BenchWindow view("lumitape-bench-search", IDM_LONGFORMAT);
    const std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    const std::string lines = WriteLines(catalog, view.folder / "lines.txt");
    const std::string peerOut = (view.folder / "peer.txt").string();
    const CatalogRecord all = catalog[catalog.size() / 2];
    std::vector<std::string> peer;
    if (allKeys) {
        const std::string keyLine = LinesOf({all});
        setenv("LUMITAPE_KEYS", keyLine.substr(0, keyLine.size() - 1).c_str(), 1);
        peer = {"env", "LC_ALL=C", "awk", kAllKeysAwk, lines};
    } else {
        peer = {"env", "LC_ALL=C", "grep", "-c", "-i", "-E", "^.{0,35}night", lines};
    }
    // The titles holding the word, read by the benchmark itself.
    std::vector<CatalogRecord> titled;
    for (const CatalogRecord& r : catalog)
        if (AsciiUpper(TextOf(r.title)).find("NIGHT") != std::string::npos) titled.push_back(r);
    SideBySide timing;
    for (auto _ : state) {
        state.SetIterationTime(
            TimeThroughBox(timing, view.window, kSearchTemplate, IDM_SEARCH, [&](HWND box) {
                if (allKeys) {
                    view.session->EditRecord = all;
                    return;
                }
                TestDriver::OnDialog(kTitleTemplate, [](HWND t) {
                    TestDriver::Type(t, IDC_TITLE_EDIT, "night");
                    TestDriver::PressKey(t, Qt::Key_Return);
                });
                TestDriver::PressKey(box, Qt::Key_I, Qt::AltModifier);
            }));
        const std::string found = DisplayedBytes(view);
        fs::remove(peerOut);
        timing.TimePeer([&] {
            int status = RunChildStatus(peer, peerOut);
            Require(status == 0 || (!allKeys && status == 1), "the search's peer failed");
        });
        std::istringstream out(FileBytes(peerOut));
        if (allKeys) {
            std::vector<CatalogRecord> matched;
            for (std::size_t line; out >> line;) matched.push_back(catalog.at(line - 1));
            Require(!matched.empty(), "awk found not even the record the keys are from");
            Require(found == CatalogBytesOf(matched),
                    "the search did not find the records that awk finds");
        } else {
            std::size_t count = 0;
            out >> count;
            Require(!titled.empty() && found == CatalogBytesOf(titled),
                    "the search did not find the titles holding the word");
            Require(count == titled.size(), "grep counted other titles");
        }
    }
    if (allKeys) unsetenv("LUMITAPE_KEYS");
    timing.Report(state);
}

// The whole catalog printed in the long format straight to LPT1, which is
// a file here, emptied before each job; cat of the text it wrote into
// another file. The text is read back as a printer takes it.
void ReportCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-report", IDM_LONGFORMAT);
    const std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    std::string port = (view.folder / "lpt1").string();
    std::string copy = (view.folder / "copy.txt").string();
    setenv("LUMITAPE_LPT1", port.c_str(), 1);
    view.session->ThePrinterChoice.DirectPort = 1;
    SideBySide timing;
    for (auto _ : state) {
        std::ofstream(port, std::ios::trunc).flush();
        state.SetIterationTime(TimeThroughBox(timing, view.window, kPrintFileTemplate, IDM_PRINT));
        const std::string text = FileBytes(port);
        const std::string wrong = CheckLongReport(text, catalog);
        Require(wrong.empty(), "the report to the port: " + wrong);
        fs::remove(copy);
        timing.TimePeer([&] { Require(RunChildStatus({"cat", port}, copy) == 0, "cat failed"); });
        Require(fs::file_size(copy) == text.size(), "cat copied another size");
    }
    state.counters["report_MB"] = static_cast<double>(fs::file_size(port)) / 1e6;
    view.session->ThePrinterChoice.DirectPort = 0;
    unsetenv("LUMITAPE_LPT1");
    timing.Report(state);
}

// A deletion queued through its box (Ctrl+D, OK) with 50 edits already
// pending, its journal entry flushed before the command returns; beside it
// the floor, an entry's bytes appended to a file with an fsync.
void QueueEditCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-journal", IDM_LONGFORMAT);
    std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    for (int i = 0; i < 50; ++i) {
        auto* n = new TransactionNode{'D', catalog[static_cast<std::size_t>(i) * 600]};
        view.session->PendingTransactions = InsertTransaction(view.session->PendingTransactions, n);
    }
    // The second record, none of those pending, on the top row and
    // selected by Space; deleting it again replaces its pending deletion.
    TestDriver::PressKey(view.window, Qt::Key_Down);
    TestDriver::PressKey(view.window, Qt::Key_Space);
    const std::string floor = (view.folder / "floor.jnl").string();
    const fs::path journal = view.folder / "lumidata.jnl";
    FileSystem& fsys = PosixFileSystem();
    int fd = -1;
    fsys.Open(floor, FileSystem::Mode::CreateNew, fd);
    const std::string entry(1 + 4 + 8 + 1 + sizeof(CatalogRecord) + 4, 'x');
    SideBySide timing;
    const int pending = CountTransactions(view.session->PendingTransactions) + 1;
    std::uintmax_t journalSize = 0;
    for (auto _ : state) {
        state.SetIterationTime(TimeThroughBox(timing, view.window, kACDTemplate, IDM_DELETE));
        Require(CountTransactions(view.session->PendingTransactions) == pending,
                "the deletion was not queued");
        Require(fs::exists(journal) && fs::file_size(journal) > journalSize,
                "the deletion did not reach the journal");
        journalSize = fs::file_size(journal);
        timing.TimePeer([&] {
            fsys.Write(fd, entry.data(), entry.size());
            fsys.Sync(fd);
        });
    }
    fsys.Close(fd);
    state.counters["pending"] = CountTransactions(view.session->PendingTransactions);
    FreeTransactions(view.session->PendingTransactions);
    timing.Report(state);
}

}  // namespace

BENCHMARK(QueueEditCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(UpdateCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK_CAPTURE(SortCommand, year, Qt::Key_Y, {"1.42,1.46", "1.1,1.41"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);
BENCHMARK_CAPTURE(SortCommand, cassette, Qt::Key_C, {"1.174,1.178", "1.179,1.183"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);
BENCHMARK_CAPTURE(SearchCommand, one_key, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);
BENCHMARK_CAPTURE(SearchCommand, all_keys, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);
BENCHMARK(ReportCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
