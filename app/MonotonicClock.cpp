// The stopwatch's clock: the choice of its reading source and the split of a reading into
// seconds and milliseconds.
#include "app/MonotonicClock.h"

#include <windows.h>

namespace {

using InterruptTimeFunction = void(WINAPI*)(PULONGLONG);
using CounterFunction = BOOL(WINAPI*)(LARGE_INTEGER*);

TClockSource& SourceInUse()
{
    static TClockSource source = SystemClockSource();
    return source;
}

}  // namespace

TClockSource ChooseClockSource(TClockFunctionLookup lookup)
{
    if (const auto interruptTime = reinterpret_cast<InterruptTimeFunction>(lookup("QueryInterruptTimePrecise")))
        return {[interruptTime] {
                    ULONGLONG t = 0;
                    interruptTime(&t);
                    return std::int64_t(t);
                },
                10000000};  // 100 ns units
    const auto counter = reinterpret_cast<CounterFunction>(lookup("QueryPerformanceCounter"));
    const auto frequency = reinterpret_cast<CounterFunction>(lookup("QueryPerformanceFrequency"));
    LARGE_INTEGER f{};
    if (!counter || !frequency || !frequency(&f) || f.QuadPart <= 0)
        return {};
    return {[counter] {
                LARGE_INTEGER c{};
                counter(&c);
                return std::int64_t(c.QuadPart);
            },
            f.QuadPart};
}

void* LookUpSystemClockFunction(const char* name)
{
    // kernel32, where Windows documents QueryInterruptTimePrecise, then kernelbase, which
    // implements the API set it belongs to. Both are loaded in every process.
    for (const char* module : {"kernel32.dll", "kernelbase.dll"})
        if (const HMODULE m = GetModuleHandleA(module))
            if (const FARPROC f = GetProcAddress(m, name))
                return reinterpret_cast<void*>(f);
    return nullptr;
}

TClockSource SystemClockSource()
{
    static const TClockSource source = ChooseClockSource(LookUpSystemClockFunction);
    return source;
}

TClockSource UseClockSource(TClockSource source)
{
    TClockSource previous = std::move(SourceInUse());
    SourceInUse() = std::move(source);
    return previous;
}

ClockReading ReadMonotonicClock()
{
    const TClockSource& source = SourceInUse();
    if (!source.Read)
        return {};
    const std::int64_t count = source.Read();
    // Whole seconds and the remainder apart, so that nothing overflows however long the uptime.
    return {std::int32_t(count / source.PerSecond), std::int32_t(count % source.PerSecond * 1000 / source.PerSecond)};
}
