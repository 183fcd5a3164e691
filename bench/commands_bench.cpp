// Each command as a user gives it on the full benchmark catalog, from the
// OK of its dialog (pressed by the test driver, with the dialog's counters
// counting) to the painted view, timed in every iteration beside what it is
// measured against: a copy of the catalog with an fsync, GNU sort of the
// same records as lines on the same keys, grep -c over those lines, cat of
// the report's text.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "benchwindow.h"
#include "catalog/catalogaccess_wnd.h"
#include "printing/printerchoice.h"
#include "resources/ids_acd.h"
#include "resources/ids_fields.h"
#include "resources/ids_printing.h"
#include "resources/ids_search.h"
#include "resources/ids_update.h"
#include "resources/ids_wholecat.h"
#include "sidebyside.h"
#include "transactions/pending.h"
#include "transactions/transactionsession.h"

namespace {

namespace fs = std::filesystem;

std::vector<CatalogRecord> ReadCatalog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<CatalogRecord> records(fs::file_size(path) / sizeof(CatalogRecord));
    in.read(reinterpret_cast<char*>(records.data()),
            static_cast<std::streamsize>(records.size() * sizeof(CatalogRecord)));
    return records;
}

// The records as lines of text for the peer tools, every byte in its place.
std::string WriteLines(const std::vector<CatalogRecord>& records, const fs::path& path) {
    std::string text;
    text.reserve(records.size() * (sizeof(CatalogRecord) + 1));
    for (const CatalogRecord& r : records) {
        const char* bytes = reinterpret_cast<const char*>(&r);
        for (std::size_t i = 0; i < sizeof r; ++i)
            text += bytes[i] == '\0' || bytes[i] == '\n' || bytes[i] == '|' ? ' ' : bytes[i];
        text += '\n';
    }
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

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

// 250 additions, 450 deletions and 150 changes (a deletion and an addition
// each): 1000 transactions, the result still within the catalog's limit.
TransactionNode* Transactions(const std::vector<CatalogRecord>& catalog) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, catalog.size() - 1);
    TransactionNode* list = nullptr;
    auto queue = [&](char code, const CatalogRecord& r) {
        auto* n = new TransactionNode;
        n->code = code;
        n->record = r;
        list = InsertTransaction(list, n);
    };
    while (CountTransactions(list) < 250) {
        CatalogRecord r = catalog[pick(random)];
        char title[41];
        std::snprintf(title, sizeof title, "%.30s %u", r.title,
                      static_cast<unsigned>(random() % 100000));
        StoreLeft(r.title, title);
        queue('A', r);
    }
    while (CountTransactions(list) < 700) queue('D', catalog[pick(random)]);
    while (CountTransactions(list) < 1000) {
        CatalogRecord r = catalog[pick(random)];
        queue('D', r);
        StoreLeft(r.comment1, "changed in the benchmark");
        queue('A', r);
    }
    return list;
}

void CopyWithSync(const std::string& from, const std::string& to) {
    FileSystem& fsys = PosixFileSystem();
    static std::vector<char> buffer(512 * 384);
    int in = -1, out = -1;
    fsys.Open(from, FileSystem::Mode::Read, in);
    fsys.Open(to, FileSystem::Mode::CreateWrite, out);
    for (;;) {
        std::size_t got = 0;
        fsys.Read(in, buffer.data(), buffer.size(), got);
        if (got == 0) break;
        fsys.Write(out, buffer.data(), got);
    }
    fsys.Sync(out);
    fsys.Close(out);
    fsys.Close(in);
}

void UpdateCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-update", IDM_LONGFORMAT);
    std::string source = BenchCatalog();
    std::vector<CatalogRecord> catalog = ReadCatalog(source);
    std::string copy = (view.folder / "copy.dat").string();
    SideBySide timing;
    for (auto _ : state) {
        // The program's own catalog again, as after an update of its own:
        // on the disk, so that the command's flush does not also wait for
        // the copy's.
        CopyWithSync(source, (view.folder / "lumidata.dat").string());
        CatalogRewritten(view.window);
        FreeTransactions(view.session->PendingTransactions);
        view.session->PendingTransactions = Transactions(catalog);
        state.SetIterationTime(TimeThroughBox(timing, view.window, kUpdateTemplate, IDM_UPDATE));
        if (view.session->PendingTransactions) state.SkipWithError("the update left edits pending");
        timing.TimePeer([&] { CopyWithSync(source, copy); });
    }
    timing.Report(state);
}

// The Whole Catalog box in year or cassette order; GNU sort on the same
// keys, stable as the program's sort is.
void SortCommand(benchmark::State& state, int mnemonic, std::vector<std::string> keys) {
    BenchWindow view("lumitape-bench-sort", IDM_LONGFORMAT);
    std::string lines = WriteLines(ReadCatalog(BenchCatalog()), view.folder / "lines.txt");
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
        if (view.session->TheRecordWindow.totalRecords != static_cast<int>(kMaxRecords))
            state.SkipWithError("the sorted view is not the whole catalog");
        timing.TimePeer([&] {
            if (!RunChild(sortArgs)) state.SkipWithError("sort failed");
        });
    }
    timing.Report(state);
}

// The Search box with the title key typed into its field box, or with all
// thirteen keys of one record of the catalog; grep -c for the title key.
void SearchCommand(benchmark::State& state, bool allKeys) {
    BenchWindow view("lumitape-bench-search", IDM_LONGFORMAT);
    std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    std::string lines = WriteLines(catalog, view.folder / "lines.txt");
    CatalogRecord all = catalog[catalog.size() / 2];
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
        if (view.session->TheRecordWindow.totalRecords <= 0)
            state.SkipWithError("the search found nothing");
        timing.TimePeer([&] {
            if (!RunChild({"env", "LC_ALL=C", "grep", "-c", "-i", "-F", "night", lines}))
                state.SkipWithError("grep failed");
        });
    }
    timing.Report(state);
}

// The whole catalog printed in the long format straight to LPT1, which is
// a file here; cat of the text it wrote into another file.
void ReportCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-report", IDM_LONGFORMAT);
    std::string port = (view.folder / "lpt1").string();
    std::string copy = (view.folder / "copy.txt").string();
    std::ofstream(port).flush();
    setenv("LUMITAPE_LPT1", port.c_str(), 1);
    view.session->ThePrinterChoice.DirectPort = 1;
    SideBySide timing;
    for (auto _ : state) {
        state.SetIterationTime(TimeThroughBox(timing, view.window, kPrintFileTemplate, IDM_PRINT));
        timing.TimePeer([&] {
            if (!RunChild({"cat", port}, copy)) state.SkipWithError("cat failed");
        });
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
    // The record on the top row, selected by Space.
    TestDriver::PressKey(view.window, Qt::Key_Space);
    const std::string floor = (view.folder / "floor.jnl").string();
    FileSystem& fsys = PosixFileSystem();
    int fd = -1;
    fsys.Open(floor, FileSystem::Mode::CreateNew, fd);
    const std::string entry(1 + 4 + 8 + 1 + sizeof(CatalogRecord) + 4, 'x');
    SideBySide timing;
    for (auto _ : state) {
        state.SetIterationTime(TimeThroughBox(timing, view.window, kACDTemplate, IDM_DELETE));
        if (!fs::exists(view.folder / "lumidata.jnl")) state.SkipWithError("no journal");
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
BENCHMARK(ReportCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
