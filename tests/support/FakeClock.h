// Test helper: the clock the stopwatch reads, moved on by the test (FakeNowMs, in milliseconds),
// for one scope. The window's real timer goes on ticking and reads it: a test moves the time on
// and waits for a tick to show it, instead of waiting for real time to pass.
#pragma once

#include "app/MonotonicClock.h"

#include <cstdint>

inline std::int64_t FakeNowMs = 0;

class FakeClock {
public:
    FakeClock() : FReal(UseClockSource({[] { return FakeNowMs; }, 1000})) { FakeNowMs = 0; }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    ~FakeClock() { UseClockSource(FReal); }

private:
    TClockSource FReal;
};
