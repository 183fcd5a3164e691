// Painting one screen of the view, moving its window of records through the
// file, paging down, and holding Down at the keyboard's repeat rate: on the
// full benchmark catalog and on a search's result, in both formats. Each
// frame is timed until the window system holds it (see screenframe.h), so
// that on X (QT_QPA_PLATFORM=xcb under Xvfb, a screen of 1920x1200 for the
// view beside its blank peer) the copy to the server is paid;
// the figures are medians.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "benchwindow.h"
#include "catalog/displaylines.h"
#include "platform/mainwidget.h"
#include "platform/window_p.h"
#include "resources/ids_fields.h"
#include "resources/ids_search.h"
#include "screenframe.h"
#include "sidebyside.h"
#include "storage/fieldtext.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

enum class Shown { Catalog, Search };

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Counts the paint events of the window's view.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* view) : view_(view) { view_->installEventFilter(this); }
    ~PaintCount() override { view_->removeEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    QWidget* view_;
};

QWidget* ViewOf(const BenchWindow& view) {
    return platform_internal::MainOf(view.window)->Client();
}

// Lets the window reach the screen, so that its paints are those of a
// window the user sees.
void WaitUntilExposed(HWND window) {
    QWidget* main = window->widget.data();
    QElapsedTimer waited;
    waited.start();
    while (!(main->windowHandle() && main->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
    TestDriver::DrainPostedMessages();
    QApplication::processEvents();
    RoundTrip();
}

// The titles searched for: a word of many titles of the benchmark catalog.
constexpr const char* kSearchedTitle = "night";

// Searches the catalog by title through the Search box, as a user does;
// the result becomes the view.
void ShowSearchResult(BenchWindow& view) {
    TestDriver::OnDialog(kSearchTemplate, [](HWND box) {
        TestDriver::OnDialog(kTitleTemplate, [](HWND t) {
            TestDriver::Type(t, IDC_TITLE_EDIT, kSearchedTitle);
            TestDriver::PressKey(t, Qt::Key_Return);
        });
        TestDriver::PressKey(box, Qt::Key_I, Qt::AltModifier);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    SendMessage(view.window, WM_COMMAND, IDM_SEARCH, 0);
    TestDriver::DrainPostedMessages();
    QApplication::processEvents();
}

// The view on the benchmark catalog, or on the search's result, on the
// screen; with the records of the file it shows.
struct ShownView {
    BenchWindow bench;
    std::vector<CatalogRecord> records;

    ShownView(int format, Shown shown) : bench("lumitape-bench-view", format) {
        WaitUntilExposed(bench.window);
        if (shown == Shown::Search) ShowSearchResult(bench);
        std::string path(bench.session->DisplayedFile.Path());
        std::ifstream in(path, std::ios::binary);
        CatalogRecord r;
        while (in.read(reinterpret_cast<char*>(&r), sizeof r)) records.push_back(r);
    }
    ViewState& State() { return bench.session->TheView; }
};

// Empty when the screen shows the records it should at the view's
// position: each record's title on its first row (the short format's row
// 0 shows the record before the position), and on the screen exactly what
// a fresh paint of the view draws. Else what is wrong.
std::string WrongOnScreen(ShownView& view) {
    const ViewState& s = view.State();
    if (view.records.empty()) return "the view shows no file";
    std::vector<TestDriver::DrawnText> drawn = TestDriver::Paint(view.bench.window);
    bool longFormat = s.format == IDM_LONGFORMAT;
    int rowsPerRecord = longFormat ? 8 : 1;
    for (int row = 0; row < s.visibleLines; row += rowsPerRecord) {
        int record = s.vertPos + (longFormat ? row / 8 : row - 1);
        std::string text;
        for (const TestDriver::DrawnText& d : drawn)
            if (d.y == row * s.lineHeight) text += d.text + "|";
        bool inFile = record >= 0 && record < static_cast<int>(view.records.size());
        std::string title = inFile ? Trimmed(FieldText(view.records[record].title)) : "";
        if (!inFile ? !text.empty() : text.find(title) == std::string::npos)
            return "row " + std::to_string(row) + " shows \"" + text + "\", not record " +
                   std::to_string(record) + " \"" + title + "\"";
    }
    // The whole window: the scroll bars repaint only what a move changes.
    if (!ShownAsDrawn(view.bench.window->widget.data()))
        return "the screen differs from the window's paint";
    return {};
}

void Check(ShownView& view) {
    std::string wrong = WrongOnScreen(view);
    Require(wrong.empty(), wrong);
}

void ReportFrames(benchmark::State& state, const std::vector<double>& seconds) {
    state.counters["median_us"] = Median(seconds) * 1e6;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) state.counters["p90_us"] = sorted[sorted.size() * 9 / 10] * 1e6;
}

// A window of the view's size and background that draws nothing: what the
// window system alone costs a frame of that size.
class BlankWindow {
public:
    explicit BlankWindow(QWidget* beside) {
        widget_.setAutoFillBackground(true);
        widget_.setBackgroundRole(QPalette::Base);
        widget_.resize(beside->size());
        // Beside the view's window: a window over it would hide what the
        // check reads back from the screen.
        widget_.move(beside->window()->frameGeometry().right() + 8, 0);
        widget_.show();
        QElapsedTimer waited;
        waited.start();
        while (!(widget_.windowHandle() && widget_.windowHandle()->isExposed()) &&
               waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
        RoundTrip();
    }
    // Part of it off the screen, it would cost less than the view.
    bool OnScreen() const { return widget_.screen()->geometry().contains(widget_.frameGeometry()); }
    void Frame() {
        widget_.update();
        QCoreApplication::sendPostedEvents(&widget_, QEvent::UpdateRequest);
        RoundTrip();
    }

private:
    QWidget widget_;
};

// The whole screen painted again, as after a view is loaded, beside a blank
// window of the same size in each iteration.
void PaintScreen(benchmark::State& state, int format, Shown shown) {
    ShownView view(format, shown);
    BlankWindow blank(ViewOf(view.bench));
    if (OnX() && !blank.OnScreen())
        state.SkipWithError("the screen is too small for the two windows side by side");
    PaintCount count(ViewOf(view.bench));
    SideBySide timing;
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(timing.TimeCommand([&] {
            InvalidateRect(view.bench.window, nullptr, true);
            UpdateWindow(view.bench.window);
            RoundTrip();
        }));
        state.SetIterationTime(frames.back());
        timing.TimePeer([&] { blank.Frame(); });
    }
    Require(count.paints == static_cast<long>(frames.size()), "a frame was not painted");
    Check(view);
    ReportFrames(state, frames);
    timing.Report(state);
    // What the frame's cost goes with: every character but a blank is a
    // glyph to blend in.
    long characters = 0;
    for (const TestDriver::DrawnText& d : TestDriver::Paint(view.bench.window))
        characters += static_cast<long>(
            std::count_if(d.text.begin(), d.text.end(), [](char c) { return c != ' '; }));
    state.counters["characters_drawn"] = static_cast<double>(characters);
}

// Jumps the view to positions spread over the whole file, so that nearly
// every move needs another window of records.
void MoveWindow(benchmark::State& state, int format, Shown shown) {
    ShownView view(format, shown);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, view.State().vertMax);
    if (view.State().vertMax < 1000) state.SkipWithError("the file is too short to move through");
    std::vector<double> frames;
    view.bench.counting.ResetBytesRead();
    long long maxPerMove = 0, total = 0;
    long moves = 0;
    for (auto _ : state) {
        long long before = view.bench.counting.BytesRead();
        int to = position(random);
        auto start = Clock::now();
        SendMessage(view.bench.window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, to), 0);
        RoundTrip();
        frames.push_back(Seconds(start, Clock::now()));
        state.SetIterationTime(frames.back());
        long long read = view.bench.counting.BytesRead() - before;
        maxPerMove = std::max(maxPerMove, read);
        total += read;
        ++moves;
        if (moves % 64 == 0) {
            state.PauseTiming();
            Check(view);
            state.ResumeTiming();
        }
    }
    Check(view);
    ReportFrames(state, frames);
    state.counters["bytes_read_per_move"] = static_cast<double>(total) / static_cast<double>(moves);
    state.counters["max_bytes_read_per_move"] = static_cast<double>(maxPerMove);
}

// Pages down through the whole file by the key, as a user does: each page
// shows records that were not on the screen before. At the end it goes
// back to the top.
void PageDown(benchmark::State& state, int format, Shown shown) {
    ShownView view(format, shown);
    PaintCount count(ViewOf(view.bench));
    std::vector<double> frames;
    long moved = 0;
    for (auto _ : state) {
        int before = view.State().vertPos;
        bool atEnd = before >= view.State().vertMax;
        auto start = Clock::now();
        TestDriver::PressKey(view.bench.window, atEnd ? Qt::Key_Home : Qt::Key_PageDown);
        RoundTrip();
        frames.push_back(Seconds(start, Clock::now()));
        state.SetIterationTime(frames.back());
        if (view.State().vertPos != before) ++moved;
        if (frames.size() % 64 == 0) {
            state.PauseTiming();
            long paints = count.paints;
            Check(view);
            count.paints = paints;
            state.ResumeTiming();
        }
    }
    Require(moved == static_cast<long>(frames.size()), "a key did not move the view");
    Check(view);
    ReportFrames(state, frames);
    // One paint a page: the figure is the painted screen, not a key alone.
    state.counters["paints_per_page"] =
        static_cast<double>(count.paints) / static_cast<double>(frames.size());
}

// Holding Down: the keys come from the X server (xdotool through XTEST) at
// the keyboard's repeat rate while the program's own event loop runs. Each
// key must have a frame of its own on the screen within one repeat
// interval of its arrival; a key whose position was never shown, or shown
// later, is a dropped frame. (The first keys after the focus moves may come
// in a burst, each still with a frame of its own.)
class KeysAndFrames : public QObject {
public:
    struct Frame {
        Clock::time_point shown;
        int position;
    };
    KeysAndFrames(QWidget* main, const ViewState& view) : main_(main), view_(view) {
        qApp->installEventFilter(this);
    }
    ~KeysAndFrames() override { qApp->removeEventFilter(this); }
    std::vector<Clock::time_point> keys;
    std::vector<Frame> frames;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == main_) {
            // A key not taken goes on to the widget's parents: the same
            // event again.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down && (key != lastKey_ || key->timestamp() != lastTime_))
                keys.push_back(Clock::now());
            lastKey_ = key;
            lastTime_ = key->timestamp();
            return false;
        }
        if (event->type() == QEvent::UpdateRequest && object == main_) {
            // The frame, and then the server's answer: it holds the frame.
            static_cast<QObject*>(main_)->event(event);
            RoundTrip();
            frames.push_back({Clock::now(), view_.vertPos});
            return true;
        }
        return false;
    }

private:
    QWidget* main_;
    const ViewState& view_;
    const QKeyEvent* lastKey_ = nullptr;
    quint64 lastTime_ = 0;
};

// Runs `args` and the event loop until it ends; false unless it exits
// with 0.
bool RunWithEventLoop(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (waitpid(pid, &status, WNOHANG) != 0) loop.quit();
    });
    poll.start(5);
    loop.exec();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void HoldDown(benchmark::State& state, int format, Shown shown) {
    constexpr int kKeysPerSecond = 30;
    if (!OnX()) {
        state.SkipWithError("needs an X display: QT_QPA_PLATFORM=xcb");
        return;
    }
    ShownView view(format, shown);
    QWidget* main = view.bench.window->widget.data();
    int keys = std::min(90, view.State().vertMax);
    long dropped = 0, sent = 0, received = 0, frameCount = 0;
    std::vector<double> latencies;
    double seconds = 0;
    for (auto _ : state) {
        SendMessage(view.bench.window, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        RoundTrip();
        int start = view.State().vertPos;
        KeysAndFrames seen(main, view.State());
        auto began = Clock::now();
        bool ran =
            RunWithEventLoop({"xdotool", "windowfocus", "--sync", std::to_string(main->winId()),
                              "key", "--delay", "0", "--repeat", std::to_string(keys),
                              "--repeat-delay", std::to_string(1000 / kKeysPerSecond), "Down"});
        // The last keys' frames.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        seconds += Seconds(began, Clock::now());
        if (!ran) state.SkipWithError("xdotool failed");
        sent += keys;
        received += static_cast<long>(seen.keys.size());
        frameCount += static_cast<long>(seen.frames.size());
        // Key k is shown by the first frame at position start + k + 1.
        std::size_t f = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(keys); ++k) {
            int wanted = start + static_cast<int>(k) + 1;
            while (f < seen.frames.size() && seen.frames[f].position < wanted) ++f;
            bool own =
                f < seen.frames.size() && seen.frames[f].position == wanted && k < seen.keys.size();
            if (own) {
                double latency = Seconds(seen.keys[k], seen.frames[f].shown);
                latencies.push_back(latency);
                if (latency > 1.0 / kKeysPerSecond) own = false;
            }
            if (!own) ++dropped;
        }
        Require(view.State().vertPos == start + keys, "the view missed keys");
        Check(view);
    }
    state.counters["keys_sent"] = static_cast<double>(sent);
    state.counters["keys_received"] = static_cast<double>(received);
    state.counters["frames"] = static_cast<double>(frameCount);
    state.counters["dropped_frames"] = static_cast<double>(dropped);
    state.counters["median_key_to_frame_us"] = Median(latencies) * 1e6;
    state.counters["max_key_to_frame_us"] =
        latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end()) * 1e6;
    state.counters["keys_per_s"] = seconds > 0 ? static_cast<double>(received) / seconds : 0;
}

#define VIEW_BENCH(name)                                                    \
    BENCHMARK_CAPTURE(name, catalog_long, IDM_LONGFORMAT, Shown::Catalog)   \
        ->Unit(benchmark::kMicrosecond)                                     \
        ->UseManualTime();                                                  \
    BENCHMARK_CAPTURE(name, catalog_short, IDM_SHORTFORMAT, Shown::Catalog) \
        ->Unit(benchmark::kMicrosecond)                                     \
        ->UseManualTime();                                                  \
    BENCHMARK_CAPTURE(name, search_long, IDM_LONGFORMAT, Shown::Search)     \
        ->Unit(benchmark::kMicrosecond)                                     \
        ->UseManualTime();                                                  \
    BENCHMARK_CAPTURE(name, search_short, IDM_SHORTFORMAT, Shown::Search)   \
        ->Unit(benchmark::kMicrosecond)                                     \
        ->UseManualTime()

VIEW_BENCH(PaintScreen);
VIEW_BENCH(MoveWindow);
VIEW_BENCH(PageDown);

BENCHMARK_CAPTURE(HoldDown, catalog_long, IDM_LONGFORMAT, Shown::Catalog)->Iterations(1);
BENCHMARK_CAPTURE(HoldDown, catalog_short, IDM_SHORTFORMAT, Shown::Catalog)->Iterations(1);
BENCHMARK_CAPTURE(HoldDown, search_long, IDM_LONGFORMAT, Shown::Search)->Iterations(1);
BENCHMARK_CAPTURE(HoldDown, search_short, IDM_SHORTFORMAT, Shown::Search)->Iterations(1);

}  // namespace
