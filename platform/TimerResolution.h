// A request for a finer resolution of the system's timers, which USER timers run on too: by
// default Windows runs them on its clock tick of about 15.6 ms, so that a 20 ms timer comes every
// 31.25 ms, or alternately after 15.6 and 31.25 ms. Since Windows 10 2004 the request holds for
// the requesting process only, and since Windows 11 not while its windows are minimized or hidden.
#pragma once

#include <windows.h>

// Holds timeBeginPeriod(period) of winmm (loaded from the system folder when first wanted) while
// wanted, and gives it back with timeEndPeriod when no longer wanted, and at the latest when it
// goes. Where winmm or the period is not to be had, nothing is held.
class TTimerResolution {
public:
    explicit TTimerResolution(UINT periodMs) : FPeriod(periodMs) {}
    TTimerResolution(const TTimerResolution&) = delete;
    TTimerResolution& operator=(const TTimerResolution&) = delete;
    ~TTimerResolution() { Request(false); }

    // Begins or ends the request; nothing when it stands as wanted already.
    void Request(bool wanted);

private:
    UINT FPeriod;
    bool FHeld = false;
};

// winmm's timeBeginPeriod and timeEndPeriod, or stand-ins that tests count calls with; a missing
// one makes every request fail.
struct TTimerPeriodFunctions {
    UINT(WINAPI* Begin)(UINT) = nullptr;
    UINT(WINAPI* End)(UINT) = nullptr;
};
// Puts functions in place of the ones requests call; returns the ones it replaces (winmm's, loaded
// now, when none were replaced before).
TTimerPeriodFunctions UseTimerPeriodFunctions(TTimerPeriodFunctions functions);
