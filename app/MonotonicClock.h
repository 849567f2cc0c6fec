// The clock the stopwatch reads: monotonic, so that a change of the system time during a run
// does not move the stopwatch, presented as whole seconds and milliseconds.
#pragma once

#include "stopwatch/Stopwatch.h"

// Time since an arbitrary fixed point (the system's start), from the performance counter.
ClockReading ReadMonotonicClock();
