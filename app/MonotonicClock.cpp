// The stopwatch's clock: the reading source, the suspends its count leaves out, and the split of
// a reading into seconds and milliseconds.
#include "app/MonotonicClock.h"

#include "platform/SystemLibrary.h"

#include <windows.h>

namespace {

using CounterFunction = BOOL(WINAPI*)(LARGE_INTEGER*);
using WallFunction = void(WINAPI*)(FILETIME*);

constexpr std::int64_t TicksPerSecond = 10000000;  // 100 ns units
// A lead of the wall clock that is a suspend.
constexpr std::int64_t SuspendGap = 2 * TicksPerSecond;
// How late a WM_TIMECHANGE may come after the jump it announces: the system sends it to one
// top-level window after another once the time is set. A broadcast reached a minimized program
// 43 to 77 ms after the change under Wine 8 (e2e_timechange); a jump seen longer before an
// announcement is a suspend, which no announcement covers.
constexpr std::int64_t AnnouncementDelay = TicksPerSecond / 2;

// The source in use and what its readings have shown of the wall clock.
struct ClockState {
    TClockSource Source;
    bool Read = false;  // a reading was taken
    std::int64_t LastTicks = 0;  // the count at that reading, in 100 ns units
    std::int64_t LastWall = 0;
    std::int64_t Slept = 0;  // suspends counted, added to every reading
    std::int64_t Pending = 0;  // the latest jump ahead, not yet counted as a suspend
    std::int64_t PendingSeen = 0;  // the count at the reading that saw it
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
// A jump back only moves the base the next lead is measured from, and is then forgotten.
void FollowWallClock(ClockState& s, std::int64_t ticks, std::int64_t wall, bool countPendingNow)
{
    if (s.Read) {
        const std::int64_t lead = (wall - s.LastWall) - (ticks - s.LastTicks);
        if (s.Announced && s.Pending != 0) {
            s.Pending = 0;  // the announced jump, seen before its announcement came
        } else if (!s.Announced && lead > SuspendGap) {
            s.Slept += s.Pending;  // an announcement covers the latest jump only
            s.Pending = lead;
            s.PendingSeen = ticks;
        }  // an announced jump seen now is no suspend either
        if (s.Pending != 0 && (countPendingNow || ticks - s.PendingSeen >= AnnouncementDelay)) {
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
