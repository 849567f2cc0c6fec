// The clock the stopwatch reads, presented as whole seconds and milliseconds. Not the wall
// clock: a change of the system time during a run moves nothing, while time asleep is counted
// where the system offers a count that includes it.
#pragma once

#include "stopwatch/Stopwatch.h"

#include <cstdint>
#include <functional>

// A source of readings: a count from an arbitrary fixed point (the system's start) and the
// counts per second.
struct TClockSource {
    std::function<std::int64_t()> Read;
    std::int64_t PerSecond = 1;
};

// Looks up a function of the system by name, as GetProcAddress does; nullptr when it is missing.
using TClockFunctionLookup = void* (*)(const char* name);

// The best source the looked-up functions give: the interrupt time of QueryInterruptTimePrecise
// (Windows 10 on: counts sleep and hibernation, immune to time changes), else the performance
// counter (immune to time changes; it leaves time asleep out). Under Wine 8 the first is missing;
// Wine 10 has it, but there it counts no time asleep either.
TClockSource ChooseClockSource(TClockFunctionLookup lookup);

// The system function of that name that the clock may read: kernel32's export, else kernelbase's
// (Wine 10 exports QueryInterruptTimePrecise from kernelbase only); nullptr where neither has it.
void* LookUpSystemClockFunction(const char* name);

// The source for this process, chosen from LookUpSystemClockFunction's answers at first use.
TClockSource SystemClockSource();

// Puts source in place of the one ReadMonotonicClock reads; returns the one it replaces.
TClockSource UseClockSource(TClockSource source);

// The present reading of the source in use.
ClockReading ReadMonotonicClock();
