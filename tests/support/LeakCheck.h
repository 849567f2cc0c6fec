// Test helper: what a long run must leave as it found it. The platform's live handles of every
// kind (HandleCount.h) must be exactly as before: every GDI and USER object the program makes is
// made in an owner that counts it (tests/check_handle_owners.py holds that), so one handle kept
// anywhere shows at once. The process's private memory, read through the run, must not grow with
// it: its least-squares slope over the run's steps is bounded.
#pragma once

#include "platform/HandleCount.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

inline const char* const HandleKindNames[HandleKindCount] = {"window", "timer", "icon", "window DC", "memory DC",
                                                             "bitmap", "font",  "pen",  "brush",     "other GDI"};

struct THandleCounts {
    int Of[HandleKindCount];
};

inline THandleCounts LiveHandleCounts()
{
    THandleCounts c{};
    for (int k = 0; k < HandleKindCount; ++k)
        c.Of[k] = LiveHandles(THandleKind(k));
    return c;
}

inline std::string Describe(const THandleCounts& c)
{
    std::string text;
    for (int k = 0; k < HandleKindCount; ++k)
        text += std::string(k ? ", " : "") + HandleKindNames[k] + " " + std::to_string(c.Of[k]);
    return text;
}

// Equal live counts of every kind; prints both.
inline void ExpectSameHandles(const std::string& what, const THandleCounts& before, const THandleCounts& after)
{
    std::printf("[  leaks   ] %s\n             handles before: %s\n             handles after:  %s\n", what.c_str(),
                Describe(before).c_str(), Describe(after).c_str());
    for (int k = 0; k < HandleKindCount; ++k)
        EXPECT_EQ(after.Of[k], before.Of[k]) << HandleKindNames[k] << " handles, " << what;
}

// The process's private memory: the commit charge on Windows; under Wine, which answers 0 for
// PrivateUsage, its anonymous resident memory plus swap, its Windows and Unix sides alike.
inline long long PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX m{};
    m.cb = sizeof m;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m))
        return 0;
    return (long long)m.PagefileUsage;
}

// The bytes of every block in use on the process's heaps, to the byte: what a leak of allocations
// shows at once, where private memory moves only by whole pages and also by what no leak makes (a
// heap taking another block, a thread's stack).
inline long long HeapBytesInUse()
{
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    if (count == 0 || count > 256)
        return 0;
    long long bytes = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

// The steepest growth of private memory a run may show, in bytes a step: a sixth of what one
// 16-byte allocation left at each step shows under Wine (48 bytes), and, over 10,000 steps, what a
// one-time growth of some 50 KB in the middle of the run shows.
constexpr double MemoryStepBound = 8;

// Private memory read at steps of a run; its growth per step is the slope of the least-squares
// line through the readings, which a one-time growth (a heap taking another block) moves by that
// growth over the run's length only, and a leak of so many bytes a step moves by at least those.
class TMemoryTrend {
public:
    // Reads private memory, or with HeapBytesInUse the heaps' blocks in use.
    explicit TMemoryTrend(long long (*bytes)() = PrivateBytes) : FBytes(bytes) {}
    void Read(long long step) { FReadings.push_back({double(step), double(FBytes())}); }

    double BytesPerStep() const
    {
        double mx = 0, my = 0;
        for (const auto& r : FReadings) {
            mx += r.Step;
            my += r.Bytes;
        }
        mx /= FReadings.size();
        my /= FReadings.size();
        double sxy = 0, sxx = 0;
        for (const auto& r : FReadings) {
            sxy += (r.Step - mx) * (r.Bytes - my);
            sxx += (r.Step - mx) * (r.Step - mx);
        }
        return sxx > 0 ? sxy / sxx : 0;
    }

    // The slope below bound bytes a step, over at least two readings, all of them real; prints it,
    // and every reading where it is not below.
    void ExpectFlat(const std::string& what, double bound = MemoryStepBound) const
    {
        ASSERT_GE(FReadings.size(), 2u) << what;
        const double slope = BytesPerStep();
        std::printf("[  leaks   ] %s: %s %.0f -> %.0f bytes over %zu readings, %+.2f bytes a step\n", what.c_str(),
                    FBytes == PrivateBytes ? "private memory" : "heap blocks in use", FReadings.front().Bytes,
                    FReadings.back().Bytes, FReadings.size(), slope);
        for (const auto& r : FReadings)
            ASSERT_GT(r.Bytes, 0) << "no memory reading, " << what;
        EXPECT_LT(slope, bound) << "memory grows, " << what;
        if (slope >= bound)
            for (const auto& r : FReadings)
                std::printf("             at step %.0f: %.0f bytes\n", r.Step, r.Bytes);
    }

private:
    struct TReading {
        double Step, Bytes;
    };
    long long (*FBytes)();
    std::vector<TReading> FReadings;
};
