// Linked beside the program's own entry point into zentrik_longrun.exe: the clock moves on 1000
// minutes after its first reading, the one the first start takes, so that the stopwatch runs as
// though 1000 minutes had already passed. Used for the README's long-run screenshot.
#include "app/MonotonicClock.h"

namespace {
const bool Installed = [] {
    static const TClockSource real = SystemClockSource();
    static bool started = false;
    TClockSource jumping = real;
    jumping.Read = [] {
        const std::int64_t now = real.Read();
        if (!started) {
            started = true;
            return now;
        }
        return now + 1000 * 60 * real.PerSecond;
    };
    UseClockSource(jumping);
    return true;
}();
}  // namespace
