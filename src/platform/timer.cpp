/*
 * Runs window timers on QTimer and supplies local time and millisecond ticks through a replaceable
 * clock. SetTimer files a QTimer under its window and id, and a timeout either calls the callback
 * or posts WM_TIMER; KillTimer and TimerInfo look in the same map. LocalTime, TickCount and the
 * check whether a timer can be had ask the current clock, so an installed one governs them
 * together. ProgressPace reads those ticks to limit how often a long pass repaints its dialog.
 */
#include "platform/timer.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <map>

#include "platform/timer_p.h"
#include "platform/window.h"
#include "platform/window_p.h"

namespace {

struct TimerEntry {
    QTimer* timer = nullptr;
    TIMERPROC callback = nullptr;
    UINT interval = 0;
};

// Program-wide: the window system's timers.
std::map<std::pair<HWND, UINT>, TimerEntry> g_timers;

class SystemClock final : public platform_internal::Clock {
public:
    std::tm LocalTime() override { return platform_internal::SystemLocalTime(); }
    std::int64_t Ticks() override { return platform_internal::SystemTicks(); }
    bool TimerAvailable() override { return true; }
};

// Program-wide: the installed implementation of an interface tests replace.
platform_internal::Clock* g_clock = nullptr;

}  // namespace

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC callback) {
    if (!IsWindow(window) || !platform_internal::Clock::The().TimerAvailable()) return 0;
    // Storing over a running entry would lose the pointer to its QTimer, which would go on firing.
    // It comes after the checks above, so a failed call leaves the old timer running.
    KillTimer(window, id);
    TimerEntry entry;
    entry.timer = new QTimer;
    entry.callback = callback;
    entry.interval = milliseconds;
    entry.timer->setInterval(static_cast<int>(milliseconds));
    QObject::connect(entry.timer, &QTimer::timeout, [window, id, callback] {
        if (!IsWindow(window)) return;
        if (callback)
            callback(window, WM_TIMER, id, static_cast<std::uint32_t>(std::time(nullptr)));
        else
            PostMessage(window, WM_TIMER, id, 0);
    });
    entry.timer->start();
    g_timers[{window, id}] = entry;
    return id == 0 ? 1 : id;
}

bool KillTimer(HWND window, UINT id) {
    auto it = g_timers.find({window, id});
    if (it == g_timers.end()) return false;
    // A callback may kill its own timer while that timer's signal is still being delivered, so the
    // object is stopped now and deleted later from the event loop.
    it->second.timer->stop();
    it->second.timer->deleteLater();
    g_timers.erase(it);
    return true;
}

bool TimerInfo(HWND window, UINT id, UINT& milliseconds, bool& hasCallback) {
    auto it = g_timers.find({window, id});
    if (it == g_timers.end()) return false;
    milliseconds = it->second.interval;
    hasCallback = it->second.callback != nullptr;
    return true;
}

platform_internal::Clock& platform_internal::Clock::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

// Only the pointer is kept: the caller owns the clock and must keep it alive until another, or
// null, is installed.
void platform_internal::Clock::Install(Clock* clock) { g_clock = clock; }

std::tm platform_internal::SystemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::int64_t platform_internal::SystemTicks() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm LocalTime() { return platform_internal::Clock::The().LocalTime(); }

std::int64_t TickCount() { return platform_internal::Clock::The().Ticks(); }

ProgressPace::ProgressPace(HWND dialog, unsigned readEvery)
    : dialog_(dialog), readEvery_(readEvery > 0 ? readEvery : 1), last_(TickCount()) {}

bool ProgressPace::Due() {
    if (++calls_ < readEvery_) return false;
    calls_ = 0;
    std::int64_t now = TickCount();
    // With last_ at 1000, a reading of 1039 gives false and 1040 gives true. The next interval
    // then counts from this reading, so a late call is not followed by a burst.
    if (now - last_ < kIntervalMs) return false;
    last_ = now;
    return true;
}

void ProgressPace::Shown() {
    // Painted at once, without letting other events through: the pass
    // runs inside a message of the main window, and nothing else may run
    // in the middle of it.
    if (IsWindow(dialog_) && dialog_->widget && dialog_->widget->isVisible())
        dialog_->widget->repaint();
}
