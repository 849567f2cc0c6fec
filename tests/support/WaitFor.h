// Test helper: pumps this thread's messages until a condition holds or a deadline passes.
#pragma once

#include "platform/Forms.h"

#include <chrono>

// Returns true as soon as cond() holds; false when the deadline passes first.
// Messages keep flowing meanwhile, through the application's pump, so timers tick and windows paint.
template <class Cond>
bool WaitFor(Cond cond, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool held = false;
    Application->PumpUntil([&] { return (held = cond()) || std::chrono::steady_clock::now() >= end; }, 5);
    return held;
}

namespace waitfor_detail {
inline int WitnessTicks = 0;
inline void CALLBACK CountWitnessTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++WitnessTicks;
}
}

// Returns true as soon as cond() holds; false once a timer of this period, set here as a
// witness, has ticked `ticks` times first. So "no tick of a timer of this period while three of
// its periods pass" is measured in the witness's ticks, which a busy machine delays as much as
// the ticks watched for, not in wall time. Without a witness (SetTimer failed, or it never
// ticks within a minute) nothing can be shown not to happen, and it returns true.
template <class Cond>
bool HoldsWithinTicks(Cond cond, UINT period, int ticks = 3)
{
    waitfor_detail::WitnessTicks = 0;
    const UINT_PTR witness = SetTimer(nullptr, 0, period, waitfor_detail::CountWitnessTick);
    if (!witness)
        return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool held = false;
    bool late = false;
    Application->PumpUntil(
        [&] {
            return (held = cond()) || waitfor_detail::WitnessTicks >= ticks ||
                (late = std::chrono::steady_clock::now() >= end);
        },
        5);
    KillTimer(nullptr, witness);
    return held || late;
}
