// The stopwatch's clock: millisecond readings that never go back and follow real time; a run
// across a suspend counts it once, whether or not the counter counts it, and a change of the system
// time counts nothing.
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

// A simulated system with the two clocks the stopwatch reads: the performance counter (3 MHz),
// which counts time asleep as Windows documents it or stops while the machine sleeps as under
// Wine, and the wall clock, which follows sleep and changes of the system time alike. Both start a
// day after the system's start.
struct FakeSystem {
    static inline LONGLONG Counter = 0;
    static inline ULONGLONG WallTime = 0;  // 100 ns units
    static inline bool CounterCountsSleep = true;

    static void Reset(bool counterCountsSleep)
    {
        Counter = 259200000000LL;
        WallTime = 133000000000000000ULL;
        CounterCountsSleep = counterCountsSleep;
    }
    static void Run(std::int64_t ms)
    {
        Counter += ms * 3000;
        WallTime += ms * 10000;
    }
    static void Sleep(std::int64_t ms)
    {
        if (CounterCountsSleep)
            Counter += ms * 3000;
        WallTime += ms * 10000;
    }
    static void ChangeSystemTime(std::int64_t ms) { WallTime += ms * 10000; }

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
    explicit ClockOverFakeSystem(bool counterCountsSleep)
    {
        FakeSystem::Reset(counterCountsSleep);
        FPrevious = UseClockSource(ChooseClockSource(FakeSystem::Lookup));
    }
    ~ClockOverFakeSystem() { UseClockSource(FPrevious); }
    ClockOverFakeSystem(const ClockOverFakeSystem&) = delete;
    ClockOverFakeSystem& operator=(const ClockOverFakeSystem&) = delete;

private:
    TClockSource FPrevious;
};

// Ticks every 20 ms for ms, as the main window's timer does.
void RunTicking(Stopwatch& sw, std::int64_t ms)
{
    for (std::int64_t t = 0; t < ms; t += 20) {
        FakeSystem::Run(20);
        sw.Tick(ReadMonotonicClock());
    }
}

constexpr std::int64_t Hour = 3600000;

// The run a case's event goes on ticking in.
Stopwatch* CurrentRun = nullptr;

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

// The program's own source reads both clocks of the system, so that it can see a suspend.
TEST(MonotonicClock, TheSystemsSourceReadsTheCounterAndTheWallClock)
{
    const TClockSource source = SystemClockSource();
    EXPECT_TRUE(source.Read);
    EXPECT_TRUE(source.ReadWall);
    EXPECT_EQ(LookUpSystemClockFunction("NoSuchClockFunction"), nullptr);
}

// A run of 4 s awake, through which something happens after the first second; a change of the
// time announced before the next tick, or only after it (the tick came while the system was
// still broadcasting the change).
TEST(MonotonicClock, ARunCountsASuspendOnceAndNeverAChangeOfTheSystemTime)
{
    enum Announce { Never, BeforeTheNextTick, AfterTheNextTick };
    struct Case {
        const char* What;
        bool CounterCountsSleep;
        void (*Event)();
        Announce Announced;
        std::int64_t Counted;  // beyond the 4000 ms awake around the event
    };
    const Case cases[] = {
        {"a suspend, the counter stopping (Wine)", false, [] { FakeSystem::Sleep(2 * Hour); }, Never, 2 * Hour},
        {"a suspend, the counter counting it (Windows)", true, [] { FakeSystem::Sleep(2 * Hour); }, Never, 2 * Hour},
        {"a suspend shorter than the gap", false, [] { FakeSystem::Sleep(1500); }, Never, 0},
        {"the time set ahead, announced", false, [] { FakeSystem::ChangeSystemTime(Hour); }, BeforeTheNextTick, 0},
        {"the time set ahead, announced after a tick", true, [] { FakeSystem::ChangeSystemTime(Hour); },
         AfterTheNextTick, 0},
        // The system's broadcast reaches a program some ticks after the change it announces.
        {"the time set ahead, announced a tenth of a second late", false,
         [] {
             FakeSystem::ChangeSystemTime(Hour);
             RunTicking(*CurrentRun, 100);
             AnnounceTimeChange();
         },
         Never, 100},
        {"the time set back, announced", false, [] { FakeSystem::ChangeSystemTime(-Hour); }, BeforeTheNextTick, 0},
        {"the time set back unannounced", false, [] { FakeSystem::ChangeSystemTime(-Hour); }, Never, 0},
        // A jump back moves the base and is forgotten: the jump ahead is what a suspend looks like.
        {"the time set back, then ahead again, unannounced", false,
         [] {
             FakeSystem::ChangeSystemTime(-Hour);
             RunTicking(*CurrentRun, 100);
             FakeSystem::ChangeSystemTime(Hour);
         },
         Never, 100 + Hour},
        {"the time set back unannounced, then a suspend", false,
         [] {
             FakeSystem::ChangeSystemTime(-Hour);
             RunTicking(*CurrentRun, 100);
             FakeSystem::Sleep(Hour / 4);
         },
         Never, 100 + Hour / 4},
        {"two suspends, each counted", false,
         [] {
             FakeSystem::Sleep(Hour);
             RunTicking(*CurrentRun, 3000);
             FakeSystem::Sleep(2 * Hour);
         },
         Never, 3 * Hour + 3000},
        // Any program can broadcast WM_TIMECHANGE: it covers no suspend seen well before it.
        {"a suspend, then a stray announcement a second later", false,
         [] {
             FakeSystem::Sleep(300000);
             RunTicking(*CurrentRun, 1000);
             AnnounceTimeChange();
         },
         Never, 300000 + 1000},
        {"the time set ahead unannounced (as under Wine)", false, [] { FakeSystem::ChangeSystemTime(Hour); }, Never,
         Hour},
        {"a suspend, then the time set back announced", false,
         [] {
             FakeSystem::Sleep(Hour);
             RunTicking(*CurrentRun, 3000);
             FakeSystem::ChangeSystemTime(-2 * Hour);
             AnnounceTimeChange();
         },
         Never, Hour + 3000},
    };
    for (const Case& c : cases) {
        const ClockOverFakeSystem clock(c.CounterCountsSleep);
        Stopwatch sw;
        CurrentRun = &sw;
        sw.StartStop(ReadMonotonicClockForStart());
        RunTicking(sw, 1000);
        c.Event();
        if (c.Announced == BeforeTheNextTick)
            AnnounceTimeChange();
        RunTicking(sw, 20);
        if (c.Announced == AfterTheNextTick)
            AnnounceTimeChange();
        RunTicking(sw, 2980);
        sw.StartStop({});
        EXPECT_EQ(sw.GetTotalMs(), 4000 + c.Counted) << c.What;
    }
    CurrentRun = nullptr;
}

// A set-back is not carried into later runs: after it, a suspend counts in the run it falls in,
// and so does one in a run after a reset.
TEST(MonotonicClock, SuspendsCountAfterASetBackAndAfterAReset)
{
    const ClockOverFakeSystem clock(false);
    Stopwatch sw;
    sw.StartStop(ReadMonotonicClockForStart());
    RunTicking(sw, 1000);
    FakeSystem::ChangeSystemTime(-Hour);
    RunTicking(sw, 1000);
    FakeSystem::Sleep(Hour / 4);
    RunTicking(sw, 1000);
    sw.StartStop({});
    EXPECT_EQ(sw.GetTotalMs(), 3000 + Hour / 4) << "the suspend after the set-back";
    sw.LapReset();
    FakeSystem::Run(1000);
    sw.StartStop(ReadMonotonicClockForStart());
    RunTicking(sw, 1000);
    FakeSystem::Sleep(Hour / 4);
    RunTicking(sw, 1000);
    sw.StartStop({});
    EXPECT_EQ(sw.GetTotalMs(), 2000 + Hour / 4) << "the suspend after the reset";
}

// What the clock counted while the stopwatch stood still stays out of the next run.
TEST(MonotonicClock, ASuspendWhileStoppedIsNotInTheRun)
{
    const ClockOverFakeSystem clock(false);
    Stopwatch sw;
    sw.StartStop(ReadMonotonicClockForStart());
    RunTicking(sw, 1000);
    sw.StartStop({});
    FakeSystem::Run(500);
    FakeSystem::Sleep(2 * Hour);
    FakeSystem::Run(500);
    sw.StartStop(ReadMonotonicClockForStart());
    RunTicking(sw, 3000);
    sw.StartStop({});
    EXPECT_EQ(sw.GetTotalMs(), 4000);
}

TEST(MonotonicClock, ReadingsSplitTheSourcesCountIntoSecondsAndMilliseconds)
{
    const ClockOverFakeSystem clock(true);
    FakeSystem::Counter = 3000000LL * 86400 + 1234567;  // a day, 0.411 522 s
    const ClockReading r = ReadMonotonicClock();
    EXPECT_EQ(r.Seconds, 86400);
    EXPECT_EQ(r.Millis, 411);
}
