// The report of the full benchmark catalog, in the long format, printed
// straight to a port (a plain file here) beside `cat` copying the same text
// in a child process in the same run: the counter ratio_to_cat is the
// job's time over cat's. The report through the PDF file printer is in
// pdf_bench.cpp.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct PrintFixture {
    fs::path folder = fs::temp_directory_path() / "lumitape-bench-print";
    fs::path previous = fs::current_path();
    HWND window = nullptr;
    std::shared_ptr<Session> session = std::make_shared<Session>();

    PrintFixture() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(BenchCatalog(), folder / "lumidata.dat");
        fs::current_path(folder);
        setenv("LUMITAPE_LPT1", (folder / "port.txt").c_str(), 1);
        TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
        window = CreateMainWindow(true, SW_SHOWNORMAL, session);
        TestDriver::DrainPostedMessages();
        SendMessage(window, WM_COMMAND, IDM_LONGFORMAT, 0);
    }
    ~PrintFixture() {
        DestroyWindow(window);
        TestDriver::DrainPostedMessages();
        session->ThePrinterChoice = PrinterChoice{};
        unsetenv("LUMITAPE_LPT1");
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // The report straight to LPT1, whose text `cat` then copies.
    void PrintToPort() {
        std::FILE* port = std::fopen((folder / "port.txt").c_str(), "w");
        if (port) std::fclose(port);
        session->ThePrinterChoice.DirectPort = 1;
        SendMessage(window, WM_COMMAND, IDM_PRINTFILE, 0);
    }
    double Cat() {
        const std::string command = "cat '" + (folder / "port.txt").string() + "' > '" +
                                    (folder / "cat.txt").string() + "'";
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return 0;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

void Report(benchmark::State& state) {
    PrintFixture f;
    f.PrintToPort();
    const double bytes = static_cast<double>(fs::file_size(f.folder / "port.txt"));
    double job = 0, cat = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        f.PrintToPort();
        job += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        cat += f.Cat();
        state.ResumeTiming();
    }
    state.counters["text_bytes"] = bytes;
    state.counters["ratio_to_cat"] = cat > 0 ? job / cat : 0;
}

}  // namespace

BENCHMARK(Report)->Name("Report/to_port")->Unit(benchmark::kMillisecond)->Iterations(3);
