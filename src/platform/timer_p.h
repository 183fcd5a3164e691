#pragma once

#include <cstdint>
#include <ctime>

namespace platform_internal {

// The time and the timers' supply as the platform sees them: the system's,
// unless a driver (the test driver) installed a clock of its own.
class Clock {
public:
    virtual ~Clock() = default;
    // The local time now.
    virtual std::tm LocalTime() = 0;
    // Milliseconds of a clock that only moves forward, from any start.
    virtual std::int64_t Ticks() = 0;
    // Whether SetTimer can have another timer; asked once for each call.
    virtual bool TimerAvailable() = 0;

    static Clock& The();
    // Null puts the system's back.
    static void Install(Clock* clock);
};

// The system's local time.
std::tm SystemLocalTime();
std::int64_t SystemTicks();

}  // namespace platform_internal
