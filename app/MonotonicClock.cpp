// Monotonic clock over QueryPerformanceCounter.
#include "app/MonotonicClock.h"

#include <windows.h>

ClockReading ReadMonotonicClock()
{
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // Whole seconds and the remainder apart, so that nothing overflows however long the uptime.
    const LONGLONG seconds = counter.QuadPart / frequency;
    const LONGLONG rest = counter.QuadPart % frequency;
    return {std::int32_t(seconds), std::int32_t(rest * 1000 / frequency)};
}
