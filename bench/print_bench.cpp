// The report of the full benchmark catalog, in the long format, printed
// straight to a port (a plain file here) beside `cat` copying the same text
// in a child process in the same run: the counter ratio_to_cat is the
// job's time over cat's. The report through the PDF file printer is in
// pdf_bench.cpp.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "benchrecords.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "reportcheck.h"
#include "reportwindow.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "sidebyside.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct PrintFixture : ReportWindow {
    PrintFixture() : ReportWindow("lumitape-bench-print", "port.txt") {}
    ~PrintFixture() { session->ThePrinterChoice = PrinterChoice{}; }

    // The report straight to LPT1, emptied first, whose text `cat` then
    // copies.
    void PrintToPort() {
        EmptyPort();
        session->ThePrinterChoice.DirectPort = 1;
        SendMessage(window, WM_COMMAND, IDM_PRINTFILE, 0);
    }
    void EmptyPort() { std::ofstream(folder / "port.txt").flush(); }
    // cat itself, started as the other peers are: through a shell it
    // would also pay for the shell.
    double Cat() {
        fs::remove(folder / "cat.txt");
        const auto start = Clock::now();
        if (RunChildStatus({"cat", (folder / "port.txt").string()},
                           (folder / "cat.txt").string()) != 0)
            return 0;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// The job's time and cat's, one after the other in every iteration; the
// text checked as a printer reads it each time.
void ReportToPort(benchmark::State& state) {
    PrintFixture f;
    f.EmptyPort();
    const std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    SideBySide timing;
    for (auto _ : state) {
        f.EmptyPort();
        f.session->ThePrinterChoice.DirectPort = 1;
        state.SetIterationTime(
            timing.TimeCommand([&] { SendMessage(f.window, WM_COMMAND, IDM_PRINTFILE, 0); }));
        const std::string text = FileBytes((f.folder / "port.txt").string());
        const std::string wrong = CheckLongReport(text, catalog);
        Require(wrong.empty(), "the report to the port: " + wrong);
        timing.TimePeer([&] { Require(f.Cat() > 0, "cat failed"); });
        Require(fs::file_size(f.folder / "cat.txt") == text.size(), "cat copied another size");
        state.counters["text_bytes"] = static_cast<double>(text.size());
    }
    timing.Report(state);
    state.counters["ratio_to_cat"] = state.counters["ratio"];
}

}  // namespace

BENCHMARK(ReportToPort)
    ->Name("Report/to_port")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(11);
