// Import CSV as the program runs it: the full benchmark catalog exported
// as CSV, read, previewed and queued as 32767 pending additions into an
// empty catalog, beside reading the same file with cat, one after the
// other in every iteration. Each import must queue the catalog's own
// records.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "benchrecords.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "files/csvimport.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "resources/ids_csv.h"
#include "resources/ids_files.h"
#include "sidebyside.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

namespace {

namespace fs = std::filesystem;

bool ByBytes(const CatalogRecord& a, const CatalogRecord& b) {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

void ImportCsv(benchmark::State& state) {
    const fs::path folder = FreshBenchFolder("lumitape-bench-csv");
    const std::string csv = (folder / "titles.csv").string();
    const std::string copy = (folder / "copy.csv").string();
    {
        Failure failure;
        DescLists lists;
        DefaultDescLists(lists, failure);
        Require(ExportCsvFile(lists, PosixFileSystem(), BenchCatalog(), csv, failure) >= 0,
                "cannot export the benchmark catalog as CSV");
    }
    std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    std::sort(catalog.begin(), catalog.end(), ByBytes);
    const std::string expected = CatalogBytesOf(catalog);

    fs::path previous = fs::current_path();
    fs::current_path(folder);
    // An empty catalog, so that every row is queued.
    std::ofstream("lumidata.dat", std::ios::trunc).flush();
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    TestDriver::DrainPostedMessages();
    SideBySide timing;
    for (auto _ : state) {
        TestDriver::OnDialog(kImportCsvFileTemplate, [](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, "titles.csv");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::OnDialog(kImportCsvTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        state.SetIterationTime(timing.TimeCommand([&] {
            SendMessage(window, WM_COMMAND, IDM_IMPORTCSV, 0);
            TestDriver::DrainPostedMessages();
        }));
        TransactionNode*& pending = SessionOf<Session>(window).PendingTransactions;
        std::vector<CatalogRecord> queued;
        bool additions = true;
        for (const TransactionNode* t = pending; t; t = t->next) {
            additions = additions && t->code == 'A';
            queued.push_back(t->record);
        }
        Require(additions && std::is_sorted(queued.begin(), queued.end(), KeyLess),
                "the import did not queue additions in the catalog's order");
        std::sort(queued.begin(), queued.end(), ByBytes);
        Require(CatalogBytesOf(queued) == expected,
                "the import did not queue the exported catalog's records");
        FreeTransactions(pending);
        TestDriver::ClearMessageBoxes();
        fs::remove(copy);
        timing.TimePeer([&] { Require(RunChildStatus({"cat", csv}, copy) == 0, "cat failed"); });
    }
    state.counters["csv_MB"] = static_cast<double>(fs::file_size(csv)) / 1e6;
    timing.Report(state);
    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(previous);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
