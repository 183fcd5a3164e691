#pragma once

// A command of the program timed beside its floor or peer tool in the same
// run, one after the other in every iteration, so that the load of the
// machine weighs on both alike. The benchmark's own time is the command's;
// the counters give both medians and their ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class SideBySide {
public:
    using Clock = std::chrono::steady_clock;

    // The command's time runs from the press of its OK, which the box's
    // script marks (Ok), to the end of `f`; the time its box took to open
    // before that goes to the box counter. Without a mark, all of `f`.
    template <class F>
    double TimeCommand(F&& f) {
        okAt_.reset();
        auto start = Clock::now();
        f();
        auto end = Clock::now();
        auto ok = okAt_.value_or(start);
        box_.push_back(std::chrono::duration<double>(ok - start).count());
        double s = std::chrono::duration<double>(end - ok).count();
        command_.push_back(s);
        return s;
    }
    // Called by the box's script just before it presses OK.
    void Ok() { okAt_ = Clock::now(); }
    template <class F>
    double TimePeer(F&& f) {
        double s = Seconds(f);
        peer_.push_back(s);
        return s;
    }
    // Median command time over median peer time, with both medians in ms,
    // and the slowest command.
    void Report(benchmark::State& state) const {
        double c = Median(command_), p = Median(peer_);
        state.counters["command_ms"] = c * 1e3;
        state.counters["peer_ms"] = p * 1e3;
        state.counters["ratio"] = p > 0 ? c / p : 0;
        if (!command_.empty())
            state.counters["command_max_ms"] =
                *std::max_element(command_.begin(), command_.end()) * 1e3;
        if (Median(box_) > 0) state.counters["box_ms"] = Median(box_) * 1e3;
    }
    // A command timed in a span of the caller's own.
    void AddCommand(double seconds) { command_.push_back(seconds); }
    const std::vector<double>& Commands() const { return command_; }

    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

private:
    template <class F>
    static double Seconds(F&& f) {
        auto start = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::vector<double> command_, peer_, box_;
    std::optional<Clock::time_point> okAt_;
};

// Runs a program with its output going to `outputFile` (or nowhere) and
// waits for it; its exit status, or -1 when it could not run or was killed.
// A peer whose output counts goes to a file: GNU grep, for one, stops at its
// first match when it writes to /dev/null.
inline int RunChildStatus(const std::vector<std::string>& args,
                          const std::string& outputFile = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1,
                                     outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int e = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (e != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// As RunChildStatus; false unless it exits with 0 (or, for grep -c, 1).
inline bool RunChild(const std::vector<std::string>& args, const std::string& outputFile = {}) {
    int status = RunChildStatus(args, outputFile);
    return status == 0 || status == 1;
}
