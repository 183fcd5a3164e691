// View > Statistics on the full benchmark catalog, from the command to the
// box shown with its first chart drawn and closed again, beside cat of the
// catalog, which reads the same bytes and does nothing with them. The box
// should be up within 100 ms. Its numbers are checked against the
// benchmark's own count of the catalog.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "benchrecords.h"
#include "benchwindow.h"
#include "resources/ids_statistics.h"
#include "sidebyside.h"

namespace {

namespace fs = std::filesystem;

std::string Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// The summary and the decades' lines up to their shares, as counted here.
std::vector<std::string> Expected(const std::vector<CatalogRecord>& catalog) {
    std::map<int, long> decades;
    std::set<std::string> cassettes;
    long minutes = 0;
    for (const CatalogRecord& r : catalog) {
        ++decades[std::atoi(Trim(TextOf(r.year)).c_str()) / 10 * 10];
        cassettes.insert(Trim(TextOf(r.cassette)));
        minutes += std::atol(Trim(TextOf(r.length)).c_str());
    }
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "%zu titles on %zu cassettes\nTotal running time: %ld:%02ld\n", catalog.size(),
                  cassettes.size(), minutes / 60, minutes % 60);
    std::vector<std::string> out{summary};
    for (const auto& [decade, count] : decades)
        out.push_back(std::to_string(decade) + "s\t" + std::to_string(count) + "  (");
    return out;
}

void StatisticsCommand(benchmark::State& state) {
    BenchWindow view("lumitape-bench-statistics", IDM_LONGFORMAT);
    const std::string catalog = (view.folder / "lumidata.dat").string();
    const std::string copy = (view.folder / "copy.dat").string();
    const std::vector<std::string> expected = Expected(ReadCatalog(catalog));
    SideBySide timing;
    for (auto _ : state) {
        std::vector<std::string> shown;
        TestDriver::OnDialog(kStatisticsTemplate, [&shown](HWND box) {
            shown.push_back(GetDlgItemText(box, IDC_STAT_SUMMARY));
            for (int i = 0; i < ListGetCount(box, IDC_STAT_NUMBERS); ++i) {
                std::string line = ListGetText(box, IDC_STAT_NUMBERS, i);
                shown.push_back(line.substr(0, line.find('(') + 1));
            }
            EndDialog(box, 1);
        });
        state.SetIterationTime(timing.TimeCommand([&] {
            SendMessage(view.window, WM_COMMAND, IDM_STATISTICS, 0);
            SettleOnScreen();
        }));
        Require(!shown.empty(), "the statistics box did not open");
        Require(shown == expected, "the statistics box counts otherwise: " + shown[0]);
        fs::remove(copy);
        timing.TimePeer([&] {
            Require(RunChildStatus({"cat", catalog}, copy) == 0, "cat failed");
        });
    }
    timing.Report(state);
}

}  // namespace

BENCHMARK(StatisticsCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);
