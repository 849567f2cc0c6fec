// The clock the stopwatch reads, presented as whole seconds and milliseconds. Not the wall
// clock: a change of the system time during a run moves nothing, while the time the machine
// spends suspended is counted.
#pragma once

#include "stopwatch/Stopwatch.h"

#include <cstdint>
#include <functional>

// A source of readings: a count from an arbitrary fixed point (the system's start) and the
// counts per second; beside it the wall clock, through which a suspend that the count leaves out
// is seen.
struct TClockSource {
    std::function<std::int64_t()> Read;
    std::int64_t PerSecond = 1;
    // The system time in 100 ns units, as a FILETIME holds it; empty where none is read, and
    // then no suspend is added.
    std::function<std::int64_t()> ReadWall = nullptr;
};

// Looks up a function of the system by name, as GetProcAddress does; nullptr when it is missing.
using TClockFunctionLookup = void* (*)(const char* name);

// The performance counter, with GetSystemTimePreciseAsFileTime as the wall clock beside it. By
// Windows' documentation ("Acquiring high-resolution time stamps") the counter gives the ticks
// since the system started, time in standby, hibernation and connected standby included, and no
// change of the system time moves it; the interrupt time counts the same, so it would add nothing.
// Under Wine 8 and Wine 10 the counter follows Linux's CLOCK_MONOTONIC, which stops while the
// machine is suspended: there the wall clock shows the suspend (see ReadMonotonicClock).
TClockSource ChooseClockSource(TClockFunctionLookup lookup);

// kernel32's export of that name, loaded as every system DLL is (platform/SystemLibrary);
// nullptr where it has none.
void* LookUpSystemClockFunction(const char* name);

// The source for this process, chosen from LookUpSystemClockFunction's answers at first use.
TClockSource SystemClockSource();

// Puts source in place of the one ReadMonotonicClock reads, with no suspend counted yet; returns
// the one it replaces.
TClockSource UseClockSource(TClockSource source);

// The present reading of the source in use, with the suspends seen so far added. Between two
// readings the wall clock and the count move alike but for a suspend that the count leaves out
// (the wall clock then leads by its length) and a change of the system time (the wall clock jumps
// either way). A lead of more than 2 s is taken for a suspend and added once it has stood 0.5 s
// of count with no change of the time announced (AnnounceTimeChange): an announcement covers the
// latest jump, when it comes within those 0.5 s or before the reading that sees the jump, and
// never a suspend seen earlier. A jump back moves the base the next lead is measured from and is
// then forgotten, so that a reading never goes back and later suspends count as before. A stop
// within those 0.5 s after a suspend leaves it out of the run.
ClockReading ReadMonotonicClock();

// The reading that starts a run: as ReadMonotonicClock, but a suspend still waiting its 0.5 s is
// added at once. It lies before the run, so it cannot count in it, while a later reading of the
// run would otherwise add it to the run.
ClockReading ReadMonotonicClockForStart();

// Says that the system time was set (WM_TIMECHANGE, which Windows broadcasts to every top-level
// window when the time is set): the jump of the wall clock seen around it is no suspend.
void AnnounceTimeChange();
