// Start-up to the first painted view, the program on the full benchmark
// catalog beside an empty Qt Widgets window, each as a child process, in
// turn in every iteration; with the memory each holds then.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "benchcatalog.h"
#include "sidebyside.h"

namespace {

namespace fs = std::filesystem;

// Runs `program` in `folder` until it says "painted <kB>"; the kB it
// holds then, or -1.
long RunUntilPainted(const std::string& program, const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    int e = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (e != 0) {
        close(out[0]);
        return -1;
    }
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (line.rfind("painted ", 0) != 0) return -1;
    return std::stol(line.substr(8));
}

void StartUp(benchmark::State& state) {
    fs::path folder = fs::temp_directory_path() / "lumitape-bench-startup";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(BenchCatalog(), folder / "lumidata.dat");
    std::string probe = std::string(LUMITAPE_BINARY_DIR) + "/startup_probe";
    std::string empty = std::string(LUMITAPE_BINARY_DIR) + "/empty_window";
    SideBySide timing;
    long programKb = 0, emptyKb = 0;
    for (auto _ : state) {
        double s = timing.TimeCommand([&] { programKb = RunUntilPainted(probe, folder); });
        state.SetIterationTime(s);
        timing.TimePeer([&] { emptyKb = RunUntilPainted(empty, folder); });
        if (programKb < 0 || emptyKb < 0) state.SkipWithError("a probe did not paint");
        // The program leaves files of its own behind only when it ends
        // normally; the probe does not.
    }
    state.counters["memory_over_empty_MB"] = static_cast<double>(programKb - emptyKb) / 1024.0;
    timing.Report(state);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
