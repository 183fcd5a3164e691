#pragma once

#include <cstdint>
#include <ctime>

#include "platform/types.h"

// Starts (or restarts) timer `id` of a window. Without a callback the window
// gets WM_TIMER messages; with one, the callback is called. 0 on failure.
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC callback);
bool KillTimer(HWND window, UINT id);
// Interval of a running timer and whether it has a callback (for tests).
bool TimerInfo(HWND window, UINT id, UINT& milliseconds, bool& hasCallback);

// The local time, or the clock a test has set.
std::tm LocalTime();
// Milliseconds of a clock that only moves forward, or the ticks a test has
// set.
std::int64_t TickCount();

// Paces what a long pass shows of its progress: a counter set at every
// record would cost more than the pass itself, and no eye follows it. The
// counters are shown when Due says so, at most every kIntervalMs of wall
// time, and once more at the end by the caller, exactly.
class ProgressPace {
public:
    static constexpr std::int64_t kIntervalMs = 40;
    // The clock is read at every `readEvery`th call of Due only, for passes
    // that ask at every record.
    explicit ProgressPace(HWND dialog, unsigned readEvery = 1);
    // True when kIntervalMs have gone since it last said so (or since the
    // pace began).
    bool Due();
    // The counters have just been set: the dialog is painted now, so that
    // they are seen while the pass goes on.
    void Shown();

private:
    HWND dialog_;
    unsigned readEvery_;
    unsigned calls_ = 0;
    std::int64_t last_;
};
