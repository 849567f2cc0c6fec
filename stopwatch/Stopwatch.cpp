// Timing rules of the stopwatch: elapsed time, its split into minutes, seconds and
// hundredths, and which texts each operation writes.
#include "stopwatch/Stopwatch.h"

#include <cstdio>

namespace {

// The colon and the point belong to the minutes and seconds texts, so TimeShown gets "000:00.00"
// by joining the three labels.
const char* const ZeroMins = "000:";
const char* const ZeroSecs = "00.";
const char* const ZeroMilli = "00";
const char* const ZeroLap = "000:00.00";

// The format must hold one long long conversion such as %02lld; a result over 31 characters would
// be cut off.
std::string Format(const char* format, long long value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::int64_t MillisBetween(ClockReading a, ClockReading b)
{
    // The difference in milliseconds may be negative and corrects the seconds: from 5 s 900 ms to
    // 7 s 100 ms is 2000 - 800 = 1200. Widening to 64 bits comes before the subtraction, so it
    // cannot overflow.
    return (std::int64_t(b.Seconds) - a.Seconds) * 1000 + (std::int64_t(b.Millis) - a.Millis);
}

Stopwatch::Stopwatch()
{
    // Set through Ref, so no change is reported for these first texts. They match the zeros in the
    // FShown fields, against which Tick compares. Title stays empty until an operation writes it.
    Ref(DisplayText::LabelMins) = ZeroMins;
    Ref(DisplayText::LabelSecs) = ZeroSecs;
    Ref(DisplayText::LabelMilli) = ZeroMilli;
    Ref(DisplayText::LabelLap1) = ZeroLap;
    Ref(DisplayText::LabelLap2) = ZeroLap;
    Ref(DisplayText::LabelLap3) = ZeroLap;
    Ref(DisplayText::ButtonStart) = "Start";
    Ref(DisplayText::ButtonLap) = "Clear";
}

void Stopwatch::Write(TextChanges& changes, DisplayText text, std::string value)
{
    // The text is reported even when the new value equals the old one.
    Ref(text) = std::move(value);
    changes.Add(text);
}

std::string Stopwatch::TimeShown() const
{
    return Text(DisplayText::LabelMins) + Text(DisplayText::LabelSecs) + Text(DisplayText::LabelMilli);
}

TextChanges Stopwatch::StartStop(ClockReading now)
{
    TextChanges changes;
    if (!FRunning) {
        Write(changes, DisplayText::ButtonStart, "Stop");
        Write(changes, DisplayText::ButtonLap, "Lap");
        FRunning = true;
        // FTotalMs is left alone, so a start after a stop resumes from the time shown.
        FStartStamp = now;
        FLastTickStamp = now;
    } else {
        Write(changes, DisplayText::ButtonStart, "Start");
        Write(changes, DisplayText::ButtonLap, "Reset");
        FRunning = false;
        // The run ends at its latest tick, so the total equals the time on display.
        FTotalMs += MillisBetween(FStartStamp, FLastTickStamp);
    }
    Write(changes, DisplayText::Title, TimeShown() + TitleSuffix);
    return changes;
}

TextChanges Stopwatch::LapReset()
{
    TextChanges changes;
    if (FRunning) {
        // Oldest first: each lap is copied up before its own label is overwritten, and the lap in
        // LabelLap1 is dropped.
        Write(changes, DisplayText::LabelLap1, Text(DisplayText::LabelLap2));
        Write(changes, DisplayText::LabelLap2, Text(DisplayText::LabelLap3));
        Write(changes, DisplayText::LabelLap3, TimeShown());
        return changes;
    }
    Write(changes, DisplayText::LabelMins, ZeroMins);
    Write(changes, DisplayText::LabelSecs, ZeroSecs);
    Write(changes, DisplayText::LabelMilli, ZeroMilli);
    Write(changes, DisplayText::LabelLap1, ZeroLap);
    Write(changes, DisplayText::LabelLap2, ZeroLap);
    Write(changes, DisplayText::LabelLap3, ZeroLap);
    FTotalMs = 0;
    // These must go to zero with the labels; otherwise Tick could find a value unchanged and leave
    // the zero text standing.
    FShownMinutes = 0;
    FShownSeconds = 0;
    FShownHundredths = 0;
    Write(changes, DisplayText::Title, TimeShown() + TitleSuffix);
    return changes;
}

TextChanges Stopwatch::Tick(ClockReading now)
{
    TextChanges changes;
    if (!FRunning)
        return changes;
    FLastTickStamp = now;

    const std::int64_t elapsed = MillisBetween(FStartStamp, FLastTickStamp) + FTotalMs;
    // For 83456 ms: 83 whole seconds, 1 minute, 23 seconds and 45 hundredths; the last 6 ms are
    // cut off, not rounded.
    const std::int64_t wholeSeconds = elapsed / 1000;
    const std::int64_t minutes = wholeSeconds / 60;
    const std::int32_t seconds = std::int32_t(wholeSeconds - minutes * 60);
    const std::int32_t hundredths = std::int32_t((elapsed - wholeSeconds * 1000) / 10);

    const bool minutesChanged = minutes != FShownMinutes;
    const bool secondsChanged = seconds != FShownSeconds;
    // Three digits are a minimum, so 1000 minutes show as "1000:".
    if (minutesChanged)
        Write(changes, DisplayText::LabelMins, Format("%03lld:", minutes));
    if (secondsChanged)
        Write(changes, DisplayText::LabelSecs, Format("%02lld.", seconds));
    if (hundredths != FShownHundredths)
        Write(changes, DisplayText::LabelMilli, Format("%02lld", hundredths));
    // While running the title shows whole seconds only, and so changes at most once a second.
    if (minutesChanged || secondsChanged)
        Write(changes, DisplayText::Title,
              Text(DisplayText::LabelMins) + Text(DisplayText::LabelSecs) + ZeroMilli + TitleSuffix);

    // Stored only after the comparisons above, which need the values of the previous tick.
    FShownMinutes = minutes;
    FShownSeconds = seconds;
    FShownHundredths = hundredths;
    return changes;
}
