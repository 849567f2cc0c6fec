// Test helper: pumps this thread's messages until a condition holds or a deadline passes.
#pragma once

#include <windows.h>

#include <chrono>

// Returns true as soon as cond() holds; false when the deadline passes first.
// Messages keep flowing meanwhile, so timers tick and windows paint.
template <class Cond>
bool WaitFor(Cond cond, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}
