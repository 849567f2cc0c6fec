// The stopwatch's clock: the reading source, the suspends its count leaves out, and the split of
// a reading into seconds and milliseconds.
#include "app/MonotonicClock.h"

#include "platform/SystemLibrary.h"

#include <windows.h>

#include <algorithm>

namespace {

using CounterFunction = BOOL(WINAPI*)(LARGE_INTEGER*);
using WallFunction = void(WINAPI*)(FILETIME*);

constexpr std::int64_t TicksPerSecond = 10000000;  // 100 ns units
// A lead of the wall clock that is a suspend, and how long it waits for an announcement.
constexpr std::int64_t SuspendGap = 2 * TicksPerSecond;
constexpr std::int64_t SuspendGrace = 2 * TicksPerSecond;

// The source in use and what its readings have shown of the wall clock.
struct ClockState {
    TClockSource Source;
    bool Read = false;  // a reading was taken
    std::int64_t LastTicks = 0;  // the count at that reading, in 100 ns units
    std::int64_t LastWall = 0;
    std::int64_t Slept = 0;  // suspends counted, added to every reading
    std::int64_t Pending = 0;  // a suspend seen and not yet counted
    std::int64_t PendingFrom = 0;  // the count at the reading before the one that saw it
    std::int64_t SetBack = 0;  // jumps back not yet made up for by a jump ahead
    bool Announced = false;  // the system time was set since the last reading
};

ClockState& State()
{
    static ClockState state{SystemClockSource()};
    return state;
}

// count in 100 ns units, seconds and remainder apart so that nothing overflows at any uptime.
std::int64_t Ticks(std::int64_t count, std::int64_t perSecond)
{
    return count / perSecond * TicksPerSecond + count % perSecond * TicksPerSecond / perSecond;
}

// Folds the move of the wall clock against the count since the last reading into the suspends.
void FollowWallClock(ClockState& s, std::int64_t ticks, std::int64_t wall, bool countPendingNow)
{
    if (s.Read) {
        const std::int64_t lead = (wall - s.LastWall) - (ticks - s.LastTicks);
        if (s.Announced) {
            s.Pending = 0;  // whatever moved since the suspend was seen is the announced change
        } else if (lead < -SuspendGap) {
            s.SetBack -= lead;
        } else if (lead > SuspendGap) {
            const std::int64_t madeUp = std::min(s.SetBack, lead);
            s.SetBack -= madeUp;
            if (lead > madeUp) {
                if (s.Pending == 0)
                    s.PendingFrom = s.LastTicks;
                s.Pending += lead - madeUp;
            }
        }
        if (s.Pending != 0 && (countPendingNow || ticks - s.PendingFrom >= SuspendGrace)) {
            s.Slept += s.Pending;
            s.Pending = 0;
        }
    }
    s.Announced = false;
    s.LastWall = wall;
}

ClockReading Reading(bool countPendingNow)
{
    ClockState& s = State();
    if (!s.Source.Read)
        return {};
    const std::int64_t ticks = Ticks(s.Source.Read(), s.Source.PerSecond);
    if (s.Source.ReadWall)
        FollowWallClock(s, ticks, s.Source.ReadWall(), countPendingNow);
    s.LastTicks = ticks;
    s.Read = true;
    const std::int64_t total = ticks + s.Slept;
    return {std::int32_t(total / TicksPerSecond), std::int32_t(total % TicksPerSecond / 10000)};
}

}  // namespace

TClockSource ChooseClockSource(TClockFunctionLookup lookup)
{
    const auto counter = reinterpret_cast<CounterFunction>(lookup("QueryPerformanceCounter"));
    const auto frequency = reinterpret_cast<CounterFunction>(lookup("QueryPerformanceFrequency"));
    LARGE_INTEGER f{};
    if (!counter || !frequency || !frequency(&f) || f.QuadPart <= 0)
        return {};
    TClockSource source{[counter] {
                            LARGE_INTEGER c{};
                            counter(&c);
                            return std::int64_t(c.QuadPart);
                        },
                        f.QuadPart};
    if (const auto wall = reinterpret_cast<WallFunction>(lookup("GetSystemTimePreciseAsFileTime")))
        source.ReadWall = [wall] {
            FILETIME t{};
            wall(&t);
            return std::int64_t((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime);
        };
    return source;
}

void* LookUpSystemClockFunction(const char* name)
{
    return SystemLibraryFunction(L"kernel32.dll", name);
}

TClockSource SystemClockSource()
{
    static const TClockSource source = ChooseClockSource(LookUpSystemClockFunction);
    return source;
}

TClockSource UseClockSource(TClockSource source)
{
    ClockState& s = State();
    TClockSource previous = std::move(s.Source);
    s = ClockState{std::move(source)};
    return previous;
}

ClockReading ReadMonotonicClock()
{
    return Reading(false);
}

ClockReading ReadMonotonicClockForStart()
{
    return Reading(true);
}

void AnnounceTimeChange()
{
    State().Announced = true;
}
