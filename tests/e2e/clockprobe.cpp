// Test probe: prints the stopwatch clock's source ("interrupt" or "counter") and its reading in
// whole seconds, as the program reads it.
//   clockprobe
#include "app/MonotonicClock.h"

#include <cstdio>

int main()
{
    const char* source = LookUpSystemClockFunction("QueryInterruptTimePrecise") ? "interrupt" : "counter";
    const ClockReading now = ReadMonotonicClock();
    std::printf("%s %ld\n", source, long(now.Seconds));
    return 0;
}
