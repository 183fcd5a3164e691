// Import CSV as the program runs it: the full benchmark catalog exported
// as CSV, read, previewed and queued as 32767 pending additions into an
// empty catalog, beside reading the same file with cat.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "files/csvimport.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_files.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "lumitape-bench-csv";

std::string BenchCsv() {
    fs::create_directories(kFolder);
    std::string csv = (kFolder / "titles.csv").string();
    Failure failure;
    DescLists lists;
    DefaultDescLists(lists, failure);
    if (!fs::exists(csv) &&
        ExportCsvFile(lists, PosixFileSystem(), BenchCatalog(), csv, failure) < 0)
        std::abort();
    return csv;
}

// What no import can beat: the file read once, by cat.
void CatFloor(benchmark::State& state) {
    std::string command = "cat " + BenchCsv() + " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
}

void ImportCsv(benchmark::State& state) {
    std::string csv = BenchCsv();
    fs::path previous = fs::current_path();
    fs::current_path(kFolder);
    // An empty catalog, so that every row is queued.
    std::ofstream("lumidata.dat", std::ios::trunc);
    TestDriver::OnDialog("AboutBox", [](HWND box) { EndDialog(box, 1); });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    TestDriver::DrainPostedMessages();
    int queued = 0;
    long iterations = 0;
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++iterations;
        TestDriver::OnDialog("ImportCsvFileBox", [](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, "titles.csv");
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::OnDialog("ImportCsvBox",
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        SendMessage(window, WM_COMMAND, IDM_IMPORTCSV, 0);
        TestDriver::DrainPostedMessages();
        state.PauseTiming();
        queued = CountTransactions(SessionOf<Session>(window).PendingTransactions);
        FreeTransactions(SessionOf<Session>(window).PendingTransactions);
        TestDriver::ClearMessageBoxes();
        state.ResumeTiming();
    }
    double importMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count() /
        static_cast<double>(iterations);
    if (queued != 32767) state.SkipWithError("not every row was queued");
    // The floor in the same run, and how many times it the import takes.
    std::string cat = "cat " + csv + " > /dev/null";
    auto catStarted = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");
    double catMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - catStarted)
            .count();
    state.counters["cat_ms"] = catMs;
    state.counters["times_cat"] = importMs / catMs;
    state.counters["rows_queued"] = queued;
    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(previous);
}

}  // namespace

BENCHMARK(CatFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond);
