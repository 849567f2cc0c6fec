// The stopwatch's clock: millisecond readings that never go back and follow real time; a run
// across sleep counts the time asleep, a change of the system time counts nothing.
#include "app/MonotonicClock.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A simulated system with the three clocks a stopwatch could read: the interrupt time counts
// time asleep, the performance counter (3 MHz) does not, and the wall clock follows sleep and
// changes of the system time alike. All start a day after the system's start.
struct FakeSystem {
    static inline ULONGLONG InterruptTime = 0;  // 100 ns units
    static inline LONGLONG Counter = 0;
    static inline ULONGLONG WallTime = 0;  // 100 ns units
    static inline bool HasInterruptTime = true;

    static void Reset(bool hasInterruptTime)
    {
        InterruptTime = 864000000000ULL;
        Counter = 259200000000LL;
        WallTime = 133000000000000000ULL;
        HasInterruptTime = hasInterruptTime;
    }
    static void Run(std::int64_t ms)
    {
        InterruptTime += ms * 10000;
        Counter += ms * 3000;
        WallTime += ms * 10000;
    }
    static void Sleep(std::int64_t ms)
    {
        InterruptTime += ms * 10000;
        WallTime += ms * 10000;
    }
    static void ChangeSystemTime(std::int64_t ms) { WallTime += ms * 10000; }

    static void WINAPI QueryInterruptTimePrecise(PULONGLONG t) { *t = InterruptTime; }
    static BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* c)
    {
        c->QuadPart = Counter;
        return TRUE;
    }
    static BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* f)
    {
        f->QuadPart = 3000000;
        return TRUE;
    }
    static void WINAPI GetSystemTimePreciseAsFileTime(FILETIME* t)
    {
        t->dwLowDateTime = DWORD(WallTime);
        t->dwHighDateTime = DWORD(WallTime >> 32);
    }

    static void* Lookup(const char* name)
    {
        if (HasInterruptTime && std::strcmp(name, "QueryInterruptTimePrecise") == 0)
            return reinterpret_cast<void*>(&QueryInterruptTimePrecise);
        if (std::strcmp(name, "QueryPerformanceCounter") == 0)
            return reinterpret_cast<void*>(&QueryPerformanceCounter);
        if (std::strcmp(name, "QueryPerformanceFrequency") == 0)
            return reinterpret_cast<void*>(&QueryPerformanceFrequency);
        if (std::strcmp(name, "GetSystemTimePreciseAsFileTime") == 0)
            return reinterpret_cast<void*>(&GetSystemTimePreciseAsFileTime);
        return nullptr;
    }
};

// Reads the clock through the source chosen from the fake system, for one test.
class ClockOverFakeSystem {
public:
    explicit ClockOverFakeSystem(bool hasInterruptTime)
    {
        FakeSystem::Reset(hasInterruptTime);
        FPrevious = UseClockSource(ChooseClockSource(FakeSystem::Lookup));
    }
    ~ClockOverFakeSystem() { UseClockSource(FPrevious); }
    ClockOverFakeSystem(const ClockOverFakeSystem&) = delete;
    ClockOverFakeSystem& operator=(const ClockOverFakeSystem&) = delete;

private:
    TClockSource FPrevious;
};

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

// The interrupt time is found wherever the system exports it, from kernel32 (Windows 10 on) or
// from kernelbase only (Wine 10); Wine 8 exports it from neither. Under Wine both sources count
// the same, so the lookup is what shows which one the clock reads.
TEST(MonotonicClock, FindsQueryInterruptTimePreciseInKernel32OrKernelbase)
{
    void* exported = nullptr;
    for (const char* module : {"kernel32.dll", "kernelbase.dll"})
        if (const HMODULE m = GetModuleHandleA(module); m && !exported)
            exported = reinterpret_cast<void*>(GetProcAddress(m, "QueryInterruptTimePrecise"));
    EXPECT_EQ(LookUpSystemClockFunction("QueryInterruptTimePrecise"), exported);
    EXPECT_NE(LookUpSystemClockFunction("QueryPerformanceCounter"), nullptr);
    EXPECT_EQ(LookUpSystemClockFunction("NoSuchClockFunction"), nullptr);
    std::printf("QueryInterruptTimePrecise %s\n",
                exported ? "exported: the clock reads the interrupt time"
                         : "not exported: the clock reads the performance counter");
}

TEST(MonotonicClock, ARunCountsTimeAsleepWhereTheSystemCanAndNeverAChangeOfTheSystemTime)
{
    struct Case {
        const char* System;
        bool HasInterruptTime;
        std::int64_t Counted;  // of 1234 ms awake, 2 hours asleep, a 1 hour change of the time
    };
    const Case cases[] = {
        {"Windows 10 on", true, 1234 + 7200000},
        {"without interrupt time (Wine 8, older Windows)", false, 1234},
    };
    for (const Case& c : cases) {
        const ClockOverFakeSystem clock(c.HasInterruptTime);
        Stopwatch sw;
        sw.StartStop(ReadMonotonicClock());
        FakeSystem::Run(1000);
        sw.Tick(ReadMonotonicClock());
        FakeSystem::Sleep(7200000);
        FakeSystem::ChangeSystemTime(-3600000);
        FakeSystem::Run(234);
        sw.Tick(ReadMonotonicClock());
        sw.StartStop(ReadMonotonicClock());
        EXPECT_EQ(sw.GetTotalMs(), c.Counted) << c.System;
    }
}

TEST(MonotonicClock, ReadingsSplitTheSourcesCountIntoSecondsAndMilliseconds)
{
    const ClockOverFakeSystem clock(false);
    FakeSystem::Counter = 3000000LL * 86400 + 1234567;  // a day, 0.411 522 s
    const ClockReading r = ReadMonotonicClock();
    EXPECT_EQ(r.Seconds, 86400);
    EXPECT_EQ(r.Millis, 411);
}
