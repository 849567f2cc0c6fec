// Test probe: prints the stopwatch clock's reading in whole seconds, as the program reads it.
//   clockprobe
#include "app/MonotonicClock.h"

#include <cstdio>

int main()
{
    const ClockReading now = ReadMonotonicClock();
    std::printf("%ld\n", long(now.Seconds));
    return 0;
}
