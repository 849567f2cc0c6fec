// The stopwatch proper: timing state, the three operations that change it (start or stop,
// lap or reset, tick) and the nine texts the main window shows. No window code: each
// operation is given the clock reading it needs and reports which texts it wrote, in order.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

// A clock reading: whole seconds and the milliseconds within that second (0 to 999).
struct ClockReading {
    std::int32_t Seconds = 0;
    std::int32_t Millis = 0;
};

// Follows the elapsed time in the application title: a leading space, the short name, the
// version and the maker's copyright notice.
inline constexpr const char* TitleSuffix = " Zentrik v2.00 (c) Halvercot";

// The texts an operation may write, each shown by the control of the same name.
enum class DisplayText : std::uint8_t {
    LabelMins,
    LabelSecs,
    LabelMilli,
    LabelLap1,
    LabelLap2,
    LabelLap3,
    ButtonStart,  // caption of the start/stop button
    ButtonLap,  // caption of the lap/reset button
    Title,  // the application title, the text of the task-bar button
    Count
};

// The texts one operation wrote, in the order it wrote them. No operation writes more than nine.
class TextChanges {
public:
    void Add(DisplayText text)
    {
        assert(FCount < FItems.size() && "an operation wrote more texts than there are");
        FItems[FCount++] = text;
    }
    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    const DisplayText* begin() const { return FItems.data(); }
    const DisplayText* end() const { return FItems.data() + FCount; }

private:
    std::array<DisplayText, 9> FItems{};
    std::uint8_t FCount = 0;
};

class Stopwatch {
public:
    Stopwatch();

    // Start/Stop button: starts (or resumes) when stopped, stops when running.
    TextChanges StartStop(ClockReading now);
    // Lap/Reset button: takes a lap when running, resets when stopped.
    TextChanges LapReset();
    // The 20 ms timer: updates the time texts that changed; nothing happens while stopped.
    TextChanges Tick(ClockReading now);

    const std::string& Text(DisplayText text) const { return FTexts[std::size_t(text)]; }

    bool GetRunning() const { return FRunning; }
    std::int64_t GetTotalMs() const { return FTotalMs; }

private:
    std::string& Ref(DisplayText text) { return FTexts[std::size_t(text)]; }
    void Write(TextChanges& changes, DisplayText text, std::string value);
    std::string TimeShown() const;

    bool FRunning = false;
    ClockReading FStartStamp;
    // The latest tick of the current run; a start sets it to the start, so that a stop before
    // the run's first tick adds nothing and the total always equals the time on display.
    ClockReading FLastTickStamp;
    // Milliseconds of the runs completed since the last reset. 64 bits: counting goes on
    // correctly past 24.8 days, where 32 bits would wrap.
    std::int64_t FTotalMs = 0;
    std::int64_t FShownMinutes = 0;
    std::int32_t FShownSeconds = 0;
    std::int32_t FShownHundredths = 0;
    std::array<std::string, std::size_t(DisplayText::Count)> FTexts;
};

// Milliseconds from reading a to reading b.
std::int64_t MillisBetween(ClockReading a, ClockReading b);
