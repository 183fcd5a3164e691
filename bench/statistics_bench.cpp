// View > Statistics on the full benchmark catalog, from the command to the
// box shown with its first chart drawn and closed again, beside cat of the
// catalog, which reads the same bytes and does nothing with them. The box
// should be up within 100 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "benchwindow.h"
#include "resources/ids_statistics.h"
#include "sidebyside.h"

namespace {

void StatisticsCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-statistics", IDM_LONGFORMAT);
    const std::string catalog = (view.folder / "lumidata.dat").string();
    const std::string copy = (view.folder / "copy.dat").string();
    SideBySide timing;
    for (auto _ : state) {
        bool shown = false;
        TestDriver::OnDialog(kStatisticsTemplate, [&shown](HWND box) {
            shown = true;
            EndDialog(box, 1);
        });
        state.SetIterationTime(timing.TimeCommand([&] {
            SendMessage(view.window, WM_COMMAND, IDM_STATISTICS, 0);
            TestDriver::DrainPostedMessages();
        }));
        if (!shown) state.SkipWithError("the statistics box did not open");
        timing.TimePeer([&] {
            if (!RunChild({"cat", catalog}, copy)) state.SkipWithError("cat failed");
        });
    }
    timing.Report(state);
}

}  // namespace

BENCHMARK(StatisticsCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);
