// The stopwatch's clock: millisecond readings that never go back and follow real time.
#include "app/MonotonicClock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Watches the clock for 300 ms of the system's tick count; returns how far the two disagree.
// Every reading must be well formed and none may go back.
std::int64_t DisagreementOverAWhile()
{
    const ULONGLONG ticksAtStart = GetTickCount64();
    const ClockReading start = ReadMonotonicClock();
    ClockReading previous = start;
    ULONGLONG ticks = ticksAtStart;
    ClockReading now = start;
    while (ticks - ticksAtStart < 300) {
        now = ReadMonotonicClock();
        ticks = GetTickCount64();
        EXPECT_GE(now.Millis, 0);
        EXPECT_LE(now.Millis, 999);
        EXPECT_GE(MillisBetween(previous, now), 0) << "the clock went back";
        previous = now;
    }
    return std::llabs(MillisBetween(start, now) - std::int64_t(ticks - ticksAtStart));
}

}  // namespace

TEST(MonotonicClock, ReadingsAreWellFormedNeverGoBackAndFollowRealTime)
{
    // Best of three: on a busy machine one round may be preempted between two readings, but a
    // clock in the wrong unit or at the wrong rate disagrees in every round.
    std::int64_t best = DisagreementOverAWhile();
    for (int round = 1; round < 3 && best > 20; ++round)
        best = std::min(best, DisagreementOverAWhile());
    EXPECT_LE(best, 20) << "milliseconds of disagreement with GetTickCount64 over 300 ms";
}
