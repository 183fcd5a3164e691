// Painting one screen of the catalog view and moving its window of records
// through the full benchmark catalog.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/mainwnd.h"
#include "app/viewstate.h"
#include "benchcatalog.h"
#include "catalog/catalogfiles.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commands.h"
#include "storage/filesystem.h"

namespace {

namespace fs = std::filesystem;

// The main window on the benchmark catalog, in a folder of its own.
struct ViewFixture {
    fs::path folder = fs::temp_directory_path() / "lumitape-bench-view";
    fs::path previous = fs::current_path();
    FaultyFileSystem counting{PosixFileSystem()};
    HWND window = nullptr;

    explicit ViewFixture(int format) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(BenchCatalog(), folder / "lumidata.dat");
        fs::current_path(folder);
        SetProgramFileSystem(&counting);
        TestDriver::OnDialog("AboutBox", [](HWND box) { EndDialog(box, 1); });
        window = CreateMainWindow(true, SW_SHOWNORMAL);
        TestDriver::DrainPostedMessages();
        SendMessage(window, WM_COMMAND, static_cast<WPARAM>(format), 0);
        TestDriver::SetClientSize(window, 800, 48 * TheView.lineHeight);
    }
    ~ViewFixture() {
        DestroyWindow(window);
        TestDriver::DrainPostedMessages();
        SetProgramFileSystem(nullptr);
        fs::current_path(previous);
        fs::remove_all(folder);
    }
};

void PaintScreen(benchmark::State& state, int format) {
    ViewFixture view(format);
    for (auto _ : state) benchmark::DoNotOptimize(TestDriver::Paint(view.window));
}

// Jumps the view to positions spread over the whole file and paints each
// time, so that nearly every move needs another window of records.
void MoveWindow(benchmark::State& state, int format) {
    ViewFixture view(format);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, TheView.vertMax);
    long moves = 0;
    long long maxPerMove = 0;
    view.counting.ResetBytesRead();
    long long total = 0;
    for (auto _ : state) {
        long long before = view.counting.BytesRead();
        SendMessage(view.window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position(random)), 0);
        TestDriver::Paint(view.window);
        long long read = view.counting.BytesRead() - before;
        if (read > maxPerMove) maxPerMove = read;
        total += read;
        ++moves;
    }
    state.counters["bytes_read_per_move"] = static_cast<double>(total) / static_cast<double>(moves);
    state.counters["max_bytes_read_per_move"] = static_cast<double>(maxPerMove);
}

}  // namespace

BENCHMARK_CAPTURE(PaintScreen, long_format, IDM_LONGFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintScreen, short_format, IDM_SHORTFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MoveWindow, long_format, IDM_LONGFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MoveWindow, short_format, IDM_SHORTFORMAT)->Unit(benchmark::kMicrosecond);
