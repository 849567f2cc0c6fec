// The stopwatch's clock: millisecond readings that never go back and follow real time.
#include "app/MonotonicClock.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(MonotonicClock, ReadingsAreWellFormedNeverGoBackAndFollowRealTime)
{
    const ClockReading first = ReadMonotonicClock();
    const ULONGLONG ticksAtFirst = GetTickCount64();
    ClockReading previous = first;
    std::int64_t elapsed = 0;
    while (elapsed < 300) {
        const ClockReading now = ReadMonotonicClock();
        ASSERT_GE(now.Millis, 0);
        ASSERT_LE(now.Millis, 999);
        ASSERT_GE(MillisBetween(previous, now), 0);
        previous = now;
        elapsed = MillisBetween(first, now);
    }
    const auto ticks = std::int64_t(GetTickCount64() - ticksAtFirst);
    EXPECT_NEAR(double(elapsed), double(ticks), 50.0);
}
