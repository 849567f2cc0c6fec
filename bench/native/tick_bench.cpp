// Cost of the stopwatch's tick, against a baseline of the least any tick must do (format one
// two-digit text): a tick that changes only the hundredths (the common case, 49
// ticks in 50), one that changes the seconds and the title, and a tick while stopped.
#include "stopwatch/Stopwatch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

ClockReading At(std::int64_t ms)
{
    return {std::int32_t(ms / 1000), std::int32_t(ms % 1000)};
}

void BaselineFormatOneText(benchmark::State& state)
{
    int value = 0;
    std::string text;
    for (auto _ : state) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%02d", value = (value + 2) % 98);
        text = buffer;
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BaselineFormatOneText);

void TickHundredths(benchmark::State& state)
{
    Stopwatch sw;
    sw.StartStop(At(0));
    std::int64_t t = 0;
    for (auto _ : state) {
        t = (t + 20) % 980;  // stays inside one second
        benchmark::DoNotOptimize(sw.Tick(At(t)));
    }
}
BENCHMARK(TickHundredths);

void TickSecondsAndTitle(benchmark::State& state)
{
    Stopwatch sw;
    sw.StartStop(At(0));
    std::int64_t t = 0;
    for (auto _ : state) {
        t += 1000;
        benchmark::DoNotOptimize(sw.Tick(At(t)));
    }
}
BENCHMARK(TickSecondsAndTitle);

void TickStopped(benchmark::State& state)
{
    Stopwatch sw;
    for (auto _ : state)
        benchmark::DoNotOptimize(sw.Tick(At(0)));
}
BENCHMARK(TickStopped);

}  // namespace

BENCHMARK_MAIN();
