// Painting one screen of the catalog view and moving its window of records
// through the full benchmark catalog.

#include <benchmark/benchmark.h>

#include <random>

#include "benchwindow.h"

namespace {

void PaintScreen(benchmark::State& state, int format) {
    BenchWindow view("lumitape-bench-view", format);
    for (auto _ : state) benchmark::DoNotOptimize(TestDriver::Paint(view.window));
}

// Jumps the view to positions spread over the whole file and paints each
// time, so that nearly every move needs another window of records.
void MoveWindow(benchmark::State& state, int format) {
    BenchWindow view("lumitape-bench-view", format);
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
