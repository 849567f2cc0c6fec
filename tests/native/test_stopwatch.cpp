// Timing rules: the split and formats of the elapsed time, which texts each operation writes,
// the title rules, laps, stop and resume, reset, and the states of the two buttons.
#include "stopwatch/Stopwatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DT = DisplayText;

// A present-day reading: its millisecond value does not fit in 32 bits.
constexpr ClockReading Base{1766400000, 250};

// Goes through one 64-bit count of milliseconds, so that carries into the seconds come out right:
// Base plus 990 ms is 1240 ms past its second and gives {1766400001, 240}. The total must not be
// negative, or the remainder would be negative too.
ClockReading After(ClockReading from, std::int64_t ms)
{
    const std::int64_t total = std::int64_t(from.Seconds) * 1000 + from.Millis + ms;
    return {std::int32_t(total / 1000), std::int32_t(total % 1000)};
}

// Keeps the order of the changes, so the comparisons below check the order in which texts are
// written as well as which ones.
std::vector<DT> List(const TextChanges& changes)
{
    return {changes.begin(), changes.end()};
}

std::string Title(const char* time)
{
    return std::string(time) + TitleSuffix;
}

// Each test gets its own stopwatch, stopped and at zero.
struct StopwatchTest : ::testing::Test {
    Stopwatch sw;
    std::string Shown() const { return sw.Text(DT::LabelMins) + sw.Text(DT::LabelSecs) + sw.Text(DT::LabelMilli); }
    // Starts at Base and ticks once at Base + elapsed.
    TextChanges RunTo(std::int64_t elapsed)
    {
        // StartStop is a toggle, so the stopwatch must be stopped when this is called. It is left
        // running, and the changes returned are those of the tick alone, not of the start.
        sw.StartStop(Base);
        return sw.Tick(After(Base, elapsed));
    }
};

TEST_F(StopwatchTest, FreshStateShowsZerosAndStartClear)
{
    EXPECT_EQ(Shown(), "000:00.00");
    for (DT lap : {DT::LabelLap1, DT::LabelLap2, DT::LabelLap3})
        EXPECT_EQ(sw.Text(lap), "000:00.00");
    EXPECT_EQ(sw.Text(DT::ButtonStart), "Start");
    EXPECT_EQ(sw.Text(DT::ButtonLap), "Clear");
    EXPECT_FALSE(sw.GetRunning());
    EXPECT_TRUE(sw.Tick(Base).empty()) << "a tick while stopped writes nothing";
}

// Each case is a single jump from zero, so the split cannot lean on earlier ticks.
TEST_F(StopwatchTest, OneTickSplitsAndFormatsTheElapsedTime)
{
    struct Case {
        std::int64_t elapsed;
        const char* mins;
        const char* secs;
        const char* milli;
    };
    // 61234 ms is 1 minute, 1 second and 234 ms, shown as 23 hundredths. One ms past the 32-bit
    // range, 2147483648 is 35791 minutes with 23648 ms left over, hence 23 and 64.
    const Case cases[] = {
        {0, "000:", "00.", "00"},
        {9, "000:", "00.", "00"},  // hundredths are cut off, never rounded up
        {999, "000:", "00.", "99"},
        {1000, "000:", "01.", "00"},
        {59999, "000:", "59.", "99"},
        {61234, "001:", "01.", "23"},
        {3599990, "059:", "59.", "99"},
        {60000000, "1000:", "00.", "00"},  // 1000 minutes: four digits
        // Past 2^31 ms (24.8 days) the count goes on correctly.
        {2147483647LL + 1, "35791:", "23.", "64"},
        {30LL * 24 * 3600 * 1000 + 5, "43200:", "00.", "00"},
    };
    for (const Case& c : cases) {
        Stopwatch fresh;
        fresh.StartStop(Base);
        fresh.Tick(After(Base, c.elapsed));
        EXPECT_EQ(fresh.Text(DT::LabelMins), c.mins) << c.elapsed;
        EXPECT_EQ(fresh.Text(DT::LabelSecs), c.secs) << c.elapsed;
        EXPECT_EQ(fresh.Text(DT::LabelMilli), c.milli) << c.elapsed;
    }
}

TEST_F(StopwatchTest, StartSetsCaptionsAndTitleFromTheTextsAsTheyStand)
{
    // The title is made from the three time texts, which a start does not change, so they are
    // absent from the list.
    EXPECT_EQ(List(sw.StartStop(Base)), (std::vector<DT>{DT::ButtonStart, DT::ButtonLap, DT::Title}));
    EXPECT_TRUE(sw.GetRunning());
    EXPECT_EQ(sw.Text(DT::ButtonStart), "Stop");
    EXPECT_EQ(sw.Text(DT::ButtonLap), "Lap");
    EXPECT_EQ(sw.Text(DT::Title), Title("000:00.00"));
}

TEST_F(StopwatchTest, TicksWriteOnlyWhatChangedAndTheTitleOncePerSecond)
{
    sw.StartStop(Base);
    // In the first second only the hundredths change; the title keeps the start's text.
    EXPECT_EQ(List(sw.Tick(After(Base, 20))), std::vector<DT>{DT::LabelMilli});
    EXPECT_EQ(List(sw.Tick(After(Base, 25))), std::vector<DT>{}) << "same hundredth: nothing written";
    // Base lies 250 ms into its second, so the clock has already moved to the next second here.
    // The title stays, because seconds are counted from the start and not by the clock.
    EXPECT_EQ(List(sw.Tick(After(Base, 990))), std::vector<DT>{DT::LabelMilli});
    EXPECT_EQ(sw.Text(DT::Title), Title("000:00.00"));

    EXPECT_EQ(List(sw.Tick(After(Base, 1010))), (std::vector<DT>{DT::LabelSecs, DT::LabelMilli, DT::Title}));
    EXPECT_EQ(sw.Text(DT::Title), Title("000:01.00"));
    EXPECT_EQ(List(sw.Tick(After(Base, 1000 + 470))), std::vector<DT>{DT::LabelMilli});
    EXPECT_EQ(sw.Text(DT::Title), Title("000:01.00")) << "a fixed 00 while running";
}

TEST_F(StopwatchTest, CrossingAMinuteChangesAllThreeTextsAndTheTitleInOneTick)
{
    RunTo(59995);
    EXPECT_EQ(Shown(), "000:59.99");
    // The order is fixed: minutes, seconds, hundredths, then the title, which is built from the
    // first two.
    EXPECT_EQ(List(sw.Tick(After(Base, 60015))),
              (std::vector<DT>{DT::LabelMins, DT::LabelSecs, DT::LabelMilli, DT::Title}));
    EXPECT_EQ(Shown(), "001:00.01");
    EXPECT_EQ(sw.Text(DT::Title), Title("001:00.00"));
}

TEST_F(StopwatchTest, AJumpOfWholeMinutesWithEqualSecondsRewritesTheTitle)
{
    RunTo(61000);
    // Both ticks show 01 seconds, so a check of the seconds alone would miss that the minutes went
    // from 1 to 3.
    sw.Tick(After(Base, 3 * 60000 + 1000));
    EXPECT_EQ(sw.Text(DT::Title), Title("003:01.00"));
}

TEST_F(StopwatchTest, StopKeepsTheDisplayedTimeAndStartResumesFromIt)
{
    RunTo(500);
    sw.LapReset();
    sw.Tick(After(Base, 61234));
    EXPECT_EQ(List(sw.StartStop(After(Base, 61239))), (std::vector<DT>{DT::ButtonStart, DT::ButtonLap, DT::Title}));
    EXPECT_FALSE(sw.GetRunning());
    EXPECT_EQ(Shown(), "001:01.23");
    EXPECT_EQ(sw.GetTotalMs(), 61234) << "the run ends at its latest tick, not at the click";
    EXPECT_EQ(sw.Text(DT::Title), Title("001:01.23")) << "true hundredths on stop";
    EXPECT_EQ(sw.Text(DT::ButtonStart), "Start");
    EXPECT_EQ(sw.Text(DT::ButtonLap), "Reset");

    const ClockReading later = After(Base, 3600000);
    // Resuming builds the title from the texts as they stand, so it shows 23 hundredths until a
    // tick rewrites it. The new run then adds its 100 ms to the 61234 kept, giving 61334.
    sw.StartStop(later);
    EXPECT_EQ(sw.Text(DT::Title), Title("001:01.23"));
    sw.Tick(After(later, 100));
    EXPECT_EQ(Shown(), "001:01.33");
    EXPECT_EQ(sw.Text(DT::LabelLap3), "000:00.50") << "laps before the stop stay";
}

TEST_F(StopwatchTest, ATotalPast2To31MsCarriedAcrossStopsKeepsCounting)
{
    RunTo(2147483000);
    // Base is earlier than the latest tick, which does no harm: the run's length comes from that
    // tick and not from the reading given at the stop.
    sw.StartStop(Base);
    const ClockReading second = After(Base, 3000000000LL);
    sw.StartStop(second);
    sw.Tick(After(second, 2000));
    sw.StartStop(second);  // the total passes 2^31 ms (24.8 days)
    const ClockReading third = After(second, 60000);
    sw.StartStop(third);
    sw.Tick(After(third, 10));
    // The runs add up to 2147483000 + 2000 + 10 = 2147485010 ms, which is 35791 minutes and 25010
    // ms.
    EXPECT_EQ(Shown(), "35791:25.01");
}

TEST_F(StopwatchTest, AStopBeforeTheRunsFirstTickAddsNothing)
{
    RunTo(1500);
    sw.StartStop(After(Base, 1510));
    const ClockReading later = After(Base, 10000);
    sw.StartStop(later);
    // This run has no tick of its own, so its length must be zero. Counting from the tick of the
    // run before would give a wrong total.
    sw.StartStop(After(later, 15));  // no tick in between
    EXPECT_EQ(sw.GetTotalMs(), 1500);
    EXPECT_EQ(Shown(), "000:01.50");
    sw.StartStop(After(later, 100));
    sw.Tick(After(later, 110));
    // Only the 10 ms from the last start to its tick are added to the 1500, and neither the pauses
    // nor the 15 ms run count.
    EXPECT_EQ(Shown(), "000:01.51");
}

TEST_F(StopwatchTest, LapsShiftLeftAndRepeatTheLatestTick)
{
    sw.StartStop(Base);
    // Four laps for three labels, so the first, 1230, is pushed out on the left.
    const std::int64_t lapTimes[] = {1230, 2340, 3450, 4560};
    for (std::int64_t t : lapTimes) {
        sw.Tick(After(Base, t));
        EXPECT_EQ(List(sw.LapReset()), (std::vector<DT>{DT::LabelLap1, DT::LabelLap2, DT::LabelLap3}));
    }
    EXPECT_EQ(sw.Text(DT::LabelLap1), "000:02.34");
    EXPECT_EQ(sw.Text(DT::LabelLap2), "000:03.45");
    EXPECT_EQ(sw.Text(DT::LabelLap3), "000:04.56");

    // Between ticks a lap repeats what the latest tick showed; it does not read the clock.
    sw.LapReset();
    EXPECT_EQ(sw.Text(DT::LabelLap3), "000:04.56");
    EXPECT_EQ(sw.Text(DT::LabelLap2), "000:04.56");
    EXPECT_EQ(sw.Text(DT::Title), Title("000:04.00")) << "a lap leaves the title alone";
}

TEST_F(StopwatchTest, ResetZeroesEverythingButKeepsTheCaptions)
{
    RunTo(2500);
    sw.LapReset();
    sw.StartStop(After(Base, 2600));
    // LapReset takes a lap while running and resets while stopped, so the stop above is needed.
    // Every text but the two captions is written.
    EXPECT_EQ(List(sw.LapReset()),
              (std::vector<DT>{DT::LabelMins, DT::LabelSecs, DT::LabelMilli, DT::LabelLap1, DT::LabelLap2,
                               DT::LabelLap3, DT::Title}));
    EXPECT_EQ(Shown(), "000:00.00");
    EXPECT_EQ(sw.Text(DT::LabelLap3), "000:00.00");
    EXPECT_EQ(sw.GetTotalMs(), 0);
    EXPECT_EQ(sw.Text(DT::Title), Title("000:00.00"));
    EXPECT_EQ(sw.Text(DT::ButtonLap), "Reset") << "still Reset after a reset that follows a stop";
    EXPECT_EQ(sw.Text(DT::ButtonStart), "Start");

    const ClockReading later = After(Base, 99000);
    sw.StartStop(later);
    sw.Tick(After(later, 10));
    EXPECT_EQ(Shown(), "000:00.01") << "the next start counts from zero";
}

TEST_F(StopwatchTest, ResetBeforeTheFirstStartSetsTheTitleAndKeepsClear)
{
    // Nothing has run yet, so the time is zero already. The call still gives the title its text.
    sw.LapReset();
    EXPECT_EQ(sw.Text(DT::Title), Title("000:00.00"));
    EXPECT_EQ(sw.Text(DT::ButtonLap), "Clear");
    EXPECT_EQ(sw.Text(DT::ButtonStart), "Start");
}

TEST(MillisBetween, PresentDayReadingsGiveTheTrueDifference)
{
    struct Case {
        ClockReading a, b;
        std::int64_t ms;
    };
    // The seconds in the first case are close to the largest 32-bit value, so turning them into
    // milliseconds needs 64 bits. If the second reading is the earlier one, the result is
    // negative: 4990 - 5000 = -10.
    const Case cases[] = {
        {{2147483000, 999}, {2147483001, 5}, 6},
        {{1766400000, 0}, {1766400000, 999}, 999},
        {{1766400000, 500}, {1768548000, 500}, 2148000000LL},  // beyond 32 bits
        {{5, 0}, {4, 990}, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MillisBetween(c.a, c.b), c.ms);
}

#if GTEST_HAS_DEATH_TEST
TEST(TextChangesDeathTest, AddingMoreTextsThanThereAreStops)
{
    TextChanges changes;
    // The same text is added each time on purpose: repeats are not merged, so each call takes up a
    // place and the list is full after Count of them.
    for (std::size_t i = 0; i < std::size_t(DT::Count); ++i)
        changes.Add(DT::Title);
    EXPECT_EQ(changes.size(), std::size_t(DT::Count));
    // The call is run in a child process, so its abort is seen as the expected result and does not
    // end the test program.
    EXPECT_DEATH(changes.Add(DT::Title), "more texts than there are");
}
#endif

}  // namespace
