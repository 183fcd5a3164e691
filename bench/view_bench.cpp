// Painting one screen of the catalog view, paging down through the full
// benchmark catalog, and moving its window of records through it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>
#include <random>

#include "benchwindow.h"
#include "platform/mainwidget.h"
#include "platform/window_p.h"

namespace {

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
}

void PaintScreen(benchmark::State& state, int format) {
    BenchWindow view("lumitape-bench-view", format);
    for (auto _ : state) benchmark::DoNotOptimize(TestDriver::Paint(view.window));
}

// Jumps the view to positions spread over the whole file and paints each
// time, so that nearly every move needs another window of records.
void MoveWindow(benchmark::State& state, int format) {
    BenchWindow view("lumitape-bench-view", format);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, view.session->TheView.vertMax);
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

// Pages down through the whole catalog by the key, as a user does: each
// page shows records that were not on the screen before, so nothing drawn
// for the last page helps this one. At the end it goes back to the top.
void PageDown(benchmark::State& state, int format) {
    BenchWindow view("lumitape-bench-view", format);
    WaitUntilExposed(view.window);
    PaintCount count(platform_internal::MainOf(view.window)->Client());
    long pages = 0;
    for (auto _ : state) {
        bool atEnd = view.session->TheView.vertPos >= view.session->TheView.vertMax;
        TestDriver::PressKey(view.window, atEnd ? Qt::Key_Home : Qt::Key_PageDown);
        ++pages;
    }
    // One paint a page: the figure is the painted screen, not a key alone.
    state.counters["paints_per_page"] =
        static_cast<double>(count.paints) / static_cast<double>(pages);
}

}  // namespace

BENCHMARK_CAPTURE(PaintScreen, long_format, IDM_LONGFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintScreen, short_format, IDM_SHORTFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MoveWindow, long_format, IDM_LONGFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MoveWindow, short_format, IDM_SHORTFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PageDown, long_format, IDM_LONGFORMAT)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PageDown, short_format, IDM_SHORTFORMAT)->Unit(benchmark::kMicrosecond);
