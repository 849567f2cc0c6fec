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
