// Start-up as the user sees it, the program on the full benchmark catalog
// beside an empty Qt Widgets window, each a child process, both in every
// iteration (their order alternating): from the spawn to the first paint of
// the About box, and on to the first painted view once the box's OK is
// pressed, each as it reached the screen; with the memory each holds then.
// Offscreen, and on a virtual X display of its own (Xvfb) with a window
// manager (openbox), started for the run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "benchcatalog.h"
#include "sidebyside.h"

namespace {

namespace fs = std::filesystem;

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The environment of this process with `changes` ("NAME=value", or "NAME"
// to drop it) applied.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
        if (change.find('=') != std::string::npos) env.push_back(change);
    }
    return env;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& folder, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    int e = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return e == 0 ? pid : -1;
}

// What one start-up showed: the time from its spawn to each mark, in
// seconds, and whether the screen then held what was painted.
struct StartUpMarks {
    double box = -1, ok = -1, view = -1;
    long viewKb = -1;
    bool shown = true;
};

// Runs `program` in `folder` until it leaves (at its first painted view),
// at most 30 s, and reads its marks.
StartUpMarks RunUntilPainted(const std::string& program, const std::string& folder,
                             const std::vector<std::string>& env) {
    StartUpMarks marks;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return marks;
    long long start = MonotonicNs();
    pid_t pid = Spawn({program}, env, folder, out[1]);
    close(out[1]);
    std::string text;
    if (pid > 0) {
        long long deadline = start + 30'000'000'000LL;
        pollfd p{out[0], POLLIN, 0};
        char buffer[256];
        while (MonotonicNs() < deadline &&
               poll(&p, 1, static_cast<int>((deadline - MonotonicNs()) / 1000000) + 1) > 0) {
            ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    std::istringstream lines(text);
    std::string name;
    long long ns = 0, check = 0, checks = 0;
    long kb = 0;
    int shown = 0;
    // The probe's checks of earlier marks are not start-up.
    while (lines >> name >> ns >> kb >> shown >> check) {
        double s = static_cast<double>(ns - start - checks) * 1e-9;
        checks += check;
        if (name == "box") marks.box = s;
        if (name == "ok") marks.ok = s;
        if (name == "painted") {
            marks.view = s;
            marks.viewKb = kb;
        }
        marks.shown = marks.shown && shown == 1;
    }
    return marks;
}

// A virtual X display with a window manager, for the run: empty when
// either cannot be started.
class XDisplay {
public:
    XDisplay() {
        // Xvfb writes its display's number on the descriptor it is given
        // by number, which therefore stays open across its exec.
        int fd[2];
        if (pipe(fd) != 0) return;
        fcntl(fd[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> env = Environment({});
        server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fd[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp"},
                        env, {}, -1);
        close(fd[1]);
        if (server_ < 0) {
            close(fd[0]);
            return;
        }
        std::string number;
        char c;
        pollfd p{fd[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fd[0], &c, 1) == 1 && c != '\n') number += c;
        close(fd[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        manager_ = Spawn({"openbox"}, Environment({"DISPLAY=" + name_}), {}, -1);
        if (manager_ < 0 || !WaitForManager()) name_.clear();
    }
    ~XDisplay() {
        for (pid_t pid : {manager_, server_})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }
    const std::string& Name() const { return name_; }

private:
    // A window manager names itself on the root window once it runs.
    bool WaitForManager() {
        xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
        }
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char atomName[] = "_NET_SUPPORTING_WM_CHECK";
        auto* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof atomName - 1, atomName), nullptr);
        bool running = false;
        for (int i = 0; atom && !running && i < 200; ++i) {
            auto* property = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            running = property && xcb_get_property_value_length(property) > 0;
            free(property);
            if (!running) usleep(25000);
        }
        free(atom);
        xcb_disconnect(c);
        return running;
    }
    pid_t server_ = -1, manager_ = -1;
    std::string name_;
};

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

// Whether the display runs; the benchmark is skipped when it does not.
bool Running(const XDisplay& display, benchmark::State& state) {
    if (!display.Name().empty()) return true;
    state.SkipWithError("Xvfb and openbox could not be started");
    for (auto _ : state) {
    }
    return false;
}

// A fresh folder holding a copy of the benchmark catalog; empty, and the
// benchmark skipped, when none can be made.
fs::path CatalogFolder(benchmark::State& state) {
    std::string tmp = (fs::temp_directory_path() / "lumitape-bench-startup-XXXXXX").string();
    if (!mkdtemp(tmp.data())) {
        state.SkipWithError("no folder for the catalog");
        return {};
    }
    fs::path folder = tmp;
    fs::copy_file(BenchCatalog(), folder / "lumidata.dat");
    return folder;
}

void StartUp(benchmark::State& state, const std::vector<std::string>& env) {
    const fs::path folder = CatalogFolder(state);
    if (folder.empty()) return;
    std::string probe = std::string(LUMITAPE_BINARY_DIR) + "/startup_probe";
    std::string empty = std::string(LUMITAPE_BINARY_DIR) + "/empty_window";
    std::vector<double> box, view, peer;
    long programKb = 0, emptyKb = 0;
    bool programFirst = true;
    for (auto _ : state) {
        StartUpMarks program, window;
        auto runProgram = [&] { program = RunUntilPainted(probe, folder, env); };
        auto runEmpty = [&] { window = RunUntilPainted(empty, folder, env); };
        if (programFirst) {
            runProgram();
            runEmpty();
        } else {
            runEmpty();
            runProgram();
        }
        programFirst = !programFirst;
        if (program.box < 0 || program.view < 0 || window.view < 0) {
            state.SkipWithError("a probe did not paint");
            break;
        }
        if (!program.shown || !window.shown) {
            state.SkipWithError("a window was not on the screen as painted");
            break;
        }
        state.SetIterationTime(program.view);
        box.push_back(program.box);
        view.push_back(program.view);
        peer.push_back(window.view);
        programKb = program.viewKb;
        emptyKb = window.viewKb;
        // The program leaves files of its own behind only when it ends
        // normally; the probe does not.
    }
    double b = SideBySide::Median(box), v = SideBySide::Median(view), p = SideBySide::Median(peer);
    state.counters["box_ms"] = b * 1e3;
    state.counters["command_ms"] = v * 1e3;
    state.counters["peer_ms"] = p * 1e3;
    state.counters["box_ratio"] = Ratio(b, p);
    state.counters["ratio"] = Ratio(v, p);
    state.counters["memory_over_empty_MB"] = static_cast<double>(programKb - emptyKb) / 1024.0;
    fs::remove_all(folder);
}

void StartUpOffscreen(benchmark::State& state) {
    StartUp(state, Environment({"QT_QPA_PLATFORM=offscreen"}));
}

void StartUpOnX(benchmark::State& state) {
    XDisplay display;
    if (!Running(display, state)) return;
    StartUp(state,
            Environment({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name(), "WAYLAND_DISPLAY"}));
}

// What the user waits for after the About box's OK, pressed once the box
// has been on the screen as long as a quick reader takes (the program may
// use that time).
void AfterOkOnX(benchmark::State& state) {
    XDisplay display;
    if (!Running(display, state)) return;
    const fs::path folder = CatalogFolder(state);
    if (folder.empty()) return;
    std::vector<std::string> env =
        Environment({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name(), "WAYLAND_DISPLAY",
                     "LUMITAPE_PROBE_READ_MS=" + std::to_string(state.range(0))});
    std::vector<double> afterOk;
    for (auto _ : state) {
        StartUpMarks program =
            RunUntilPainted(std::string(LUMITAPE_BINARY_DIR) + "/startup_probe", folder, env);
        if (program.box < 0 || program.ok < 0 || program.view < 0 || !program.shown) {
            state.SkipWithError("the program's windows were not on the screen as painted");
            break;
        }
        state.SetIterationTime(program.view - program.ok);
        afterOk.push_back(program.view - program.ok);
    }
    state.counters["after_ok_ms"] = SideBySide::Median(afterOk) * 1e3;
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(AfterOkOnX)
    ->Arg(0)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);
BENCHMARK(StartUpOffscreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(StartUpOnX)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
