// The timer resolution request: winmm's pair of calls, made once each per request.
#include "platform/TimerResolution.h"

#include "platform/SystemLibrary.h"

namespace {

using PeriodFunction = UINT(WINAPI*)(UINT);

TTimerPeriodFunctions& Functions()
{
    static TTimerPeriodFunctions functions{SystemLibraryFunction<PeriodFunction>(L"winmm.dll", "timeBeginPeriod"),
                                           SystemLibraryFunction<PeriodFunction>(L"winmm.dll", "timeEndPeriod")};
    return functions;
}

}  // namespace

void TTimerResolution::Request(bool wanted)
{
    if (wanted == FHeld)
        return;
    const TTimerPeriodFunctions& f = Functions();
    if (wanted)
        FHeld = f.Begin && f.End && f.Begin(FPeriod) == 0;  // TIMERR_NOERROR
    else {
        f.End(FPeriod);
        FHeld = false;
    }
}

TTimerPeriodFunctions UseTimerPeriodFunctions(TTimerPeriodFunctions functions)
{
    const TTimerPeriodFunctions previous = Functions();
    Functions() = functions;
    return previous;
}
