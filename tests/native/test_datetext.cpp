// Calendar arithmetic and date and time texts under several regional settings: day numbers at the
// calendar's ends, the two-digit-year window, texts written and read by picture, what the stored
// text refuses, and a seeded random round trip under each setting.
#include "text/Calendar.h"
#include "text/DateText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Sets the pictures and the English names and leaves the other settings at their defaults. The
// tests lean on those defaults: the US cases expect AM and PM, and the TwoDigit cases expect 50 to
// read as 1950 and 49 as 2049, which is a window ending in 2049.
RegionalSettings English(const char* shortDate, const char* longTime)
{
    RegionalSettings s;
    s.ShortDate = shortDate;
    s.LongTime = longTime;
    // The lists start at Monday, so the index has to count from there: day 45000 must come out as
    // Wednesday, the third entry.
    s.DayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    s.AbbrevDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    s.MonthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    s.AbbrevMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return s;
}

// The five settings differ in what a picture can get wrong: fixed-width fields, a 12-hour clock
// with AM and PM, a two-digit year, names in place of numbers, and digits with no separators. The
// case tables hold pointers to these constants, so they must not be changed by a test.
const RegionalSettings UK = English("dd/MM/yyyy", "HH:mm:ss");
const RegionalSettings US = English("M/d/yyyy", "h:mm:ss tt");
const RegionalSettings TwoDigit = English("dd/MM/yy", "H:mm:ss");
const RegionalSettings Named = English("dddd, d MMMM yyyy", "hh:mm:ss tt");
const RegionalSettings Packed = English("yyMMdd", "HHmmss");

// Takes the settings by value and returns the changed copy, so the shared constant it was made
// from keeps its own window.
RegionalSettings WithWindow(RegionalSettings s, int max)
{
    s.TwoDigitYearMax = max;
    return s;
}

// Gives a day number as the double the date functions work with. Whole numbers of this size are
// exact in a double, so the tests may compare them with ==.
double Day(int y, int m, int d)
{
    return static_cast<double>(DayNumberOf(y, m, d));
}

// The moment a value names, in seconds from day 0: its day, then its fraction's time of day.
double Moment(double v)
{
    // The fraction counts forward from the start of its day even when the value is negative. For
    // -1.25 this gives -86400 + 21600 = -64800, which is 06:00 on the day before day 0; a plain v
    // * 86400 would give -108000 and put the moments of negative values in the wrong order.
    return std::trunc(v) * 86400 + std::fabs(v - std::trunc(v)) * 86400;
}

}  // namespace

TEST(Calendar, DayNumbersAtTheEndsAndAroundDayZero)
{
    struct Case {
        int Year, Month, Day;
        long long Number;
    };
    // 1 January 1900 is day 2, and 31 + 28 days later 1 March is day 61, so a calendar that takes
    // 1900 for a leap year fails here. The last two rows are the first and last day that the other
    // tests treat as valid.
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1},   {1900, 1, 1, 2},    {1900, 3, 1, 61},
        {2000, 2, 29, 36585}, {2023, 3, 15, 45000}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNumberOf(c.Year, c.Month, c.Day), c.Number) << c.Year << "-" << c.Month << "-" << c.Day;
        const CivilDate d = DateOfDayNumber(c.Number);
        // Folds the date into one number, such as 20000229, so that one comparison covers year,
        // month and day. Month and day stay below 100, so two different dates cannot give the same
        // number.
        EXPECT_EQ(d.Year * 10000 + d.Month * 100 + d.Day, c.Year * 10000 + c.Month * 100 + c.Day) << c.Number;
    }
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // Every day of the calendar's range goes there and back, one day after the other.
    long long previous = DayNumberOf(1, 1, 1) - 1;
    // This runs over 3,652,059 days, from -693593 to 2958465. The checks inside are ASSERTs so
    // that a broken calendar stops at its first wrong day and does not print millions of failures.
    for (long long n = DayNumberOf(1, 1, 1); n <= DayNumberOf(9999, 12, 31); ++n) {
        const CivilDate d = DateOfDayNumber(n);
        ASSERT_EQ(DayNumberOf(d.Year, d.Month, d.Day), n);
        ASSERT_EQ(n, previous + 1);
        // A day number could survive the trip there and back through an impossible date such as 31
        // April, so the day is also checked against the length of its month.
        ASSERT_TRUE(d.Day >= 1 && d.Day <= DaysInMonth(d.Year, d.Month)) << n;
        previous = n;
    }
}

TEST(Calendar, SplitTakesOnlyFiniteValuesOfTheYearsOneTo9999)
{
    struct Case {
        double Value;
        bool Ok;
        int Year, Hour, Minute, Second;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The limits are on the day and not on the raw value: -693593.5 is noon on the first valid
    // day, while -693594.0 is the day before it. Seconds are cut off and not rounded: 0.999 of a
    // day is 86313.6 seconds, which gives 23:58:33, and 0.99999999999 stays at 23:59:59 without
    // moving on to the next day.
    const Case cases[] = {
        {0.75, true, 1899, 18, 0, 0},
        {45000.5, true, 2023, 12, 0, 0},
        {-1.25, true, 1899, 6, 0, 0},  // 29 December 1899, 06:00
        {0.99999999999, true, 1899, 23, 59, 59},
        {-693593.5, true, 1, 12, 0, 0},
        {2958465.999, true, 9999, 23, 58, 33},
        {-693594.0, false, 0, 0, 0, 0},
        {-693594.5, false, 0, 0, 0, 0},
        {2958466.0, false, 0, 0, 0, 0},
        {1e300, false, 0, 0, 0, 0},
        {inf, false, 0, 0, 0, 0},
        {-inf, false, 0, 0, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DateTimeParts p;
        // The parts are looked at only after a success; nothing is expected of them when the value
        // is refused.
        ASSERT_EQ(SplitDateTime(c.Value, p), c.Ok) << c.Value;
        if (c.Ok) {
            EXPECT_EQ(p.Date.Year, c.Year) << c.Value;
            // Compares the time of day as one count of seconds; for -1.25 both sides are 21600.
            EXPECT_EQ(p.Hour * 3600 + p.Minute * 60 + p.Second, c.Hour * 3600 + c.Minute * 60 + c.Second) << c.Value;
        }
    }
}

TEST(Calendar, TwoDigitYearsLieInTheWindow)
{
    struct Case {
        int TwoDigits, Max, Year;
    };
    // The window is the hundred years that end with Max. With 2029 it runs from 1930 to 2029, so
    // 29 gives 2029 and 30 gives 1930; with 2099 it matches one century and 0 to 99 give 2000 to
    // 2099.
    const Case cases[] = {
        {50, 2049, 1950}, {49, 2049, 2049}, {0, 2049, 2000},  {99, 2049, 1999},
        {29, 2029, 2029}, {30, 2029, 1930}, {99, 2099, 2099}, {0, 2099, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTwoDigitYear(c.TwoDigits, c.Max), c.Year) << c.TwoDigits << " up to " << c.Max;
}

TEST(DateText, WritesByPictureWithFourDigitYears)
{
    struct Case {
        const RegionalSettings* Settings;
        double Value;
        DateTextKind Kind;
        const char* Text;
    };
    const double stamp = 45000.75;  // Wednesday 15 March 2023, 18:00:00
    // A DateTime value without a fraction is written as the date alone, as 45000 shows. A yy
    // picture still writes four digits, which keeps 1950 and 2050 apart when the text is read
    // again. On the 12-hour clock the hours 0 and 12 are both written as 12, and AM or PM tells
    // them apart.
    const Case cases[] = {
        {&UK, stamp, DateTextKind::DateTime, "15/03/2023 18:00:00"},
        {&UK, 45000, DateTextKind::DateTime, "15/03/2023"},
        {&UK, stamp, DateTextKind::Date, "15/03/2023"},
        {&UK, stamp, DateTextKind::Time, "18:00:00"},
        {&UK, -1.25, DateTextKind::DateTime, "29/12/1899 06:00:00"},
        {&UK, -693593.0, DateTextKind::Date, "01/01/0001"},
        {&US, stamp, DateTextKind::DateTime, "3/15/2023 6:00:00 PM"},
        {&US, 0.5, DateTextKind::Time, "12:00:00 PM"},
        {&US, 0.5 + 30.0 / 1440, DateTextKind::Time, "12:30:00 PM"},
        {&US, 30.0 / 1440, DateTextKind::Time, "12:30:00 AM"},
        {&US, 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400, DateTextKind::Time, "1:05:09 PM"},
        {&TwoDigit, Day(1950, 1, 1), DateTextKind::Date, "01/01/1950"},
        {&TwoDigit, Day(2049, 12, 31) + 0.25, DateTextKind::DateTime, "31/12/2049 6:00:00"},
        {&Named, stamp, DateTextKind::DateTime, "Wednesday, 15 March 2023 06:00:00 PM"},
        {&Packed, stamp, DateTextKind::DateTime, "20230315 180000"},
    };
    for (const Case& c : cases) {
        std::string text;
        // The text is compared only after a success, so a refusal shows as such and not as a wrong
        // text.
        ASSERT_TRUE(FormatDateText(c.Value, c.Kind, *c.Settings, text)) << c.Text;
        EXPECT_EQ(text, c.Text);
    }
}

TEST(DateText, ReadsByPictureAndPlacesTwoDigitYearsInTheWindow)
{
    // These copies are named variables because the table below keeps their addresses.
    const RegionalSettings window2029 = WithWindow(TwoDigit, 2029);
    const RegionalSettings ukWindow2029 = WithWindow(UK, 2029);
    struct Case {
        const RegionalSettings* Settings;
        const char* Text;
        DateTextKind Kind;
        bool Ok;
        double Value;
    };
    // The number of digits typed decides how a year is read, not the picture: 23 goes through the
    // window even under yyyy, while 0023 is the year 23 and 1950 is taken as it stands under yy.
    // Names and AM or PM match in either case. A text must fit to its last character, so a
    // trailing blank or another separator is refused, and so are hour 0 and hour 13 on the 12-hour
    // clock.
    const Case cases[] = {
        {&TwoDigit, "01/01/50", DateTextKind::Date, true, Day(1950, 1, 1)},
        {&TwoDigit, "31/12/49", DateTextKind::Date, true, Day(2049, 12, 31)},
        {&TwoDigit, "01/01/1950", DateTextKind::Date, true, Day(1950, 1, 1)},
        {&window2029, "01/01/29", DateTextKind::Date, true, Day(2029, 1, 1)},
        {&window2029, "01/01/30", DateTextKind::Date, true, Day(1930, 1, 1)},
        {&UK, "15/03/23", DateTextKind::Date, true, Day(2023, 3, 15)},
        {&ukWindow2029, "15/03/50", DateTextKind::Date, true, Day(1950, 3, 15)},
        {&UK, "15/03/0023", DateTextKind::Date, true, Day(23, 3, 15)},
        {&UK, "15/03/2023 18:00:00", DateTextKind::DateTime, true, 45000.75},
        {&UK, "29/12/1899 06:00:00", DateTextKind::DateTime, true, -1.25},
        {&US, "12:30:00 PM", DateTextKind::Time, true, 0.5 + 30.0 / 1440},
        {&US, "12:30:00 AM", DateTextKind::Time, true, 30.0 / 1440},
        {&US, "12:00:00 am", DateTextKind::Time, true, 0},
        {&US, "3/15/2023 6:00:00 PM", DateTextKind::DateTime, true, 45000.75},
        {&Named, "wednesday, 15 march 2023", DateTextKind::Date, true, 45000},
        {&Packed, "230315", DateTextKind::Date, true, 45000},
        {&Packed, "20230315", DateTextKind::Date, true, 45000},
        {&UK, "31/02/2023", DateTextKind::Date, false, 0},
        {&UK, "15/13/2023", DateTextKind::Date, false, 0},
        {&UK, "00/01/2023", DateTextKind::Date, false, 0},
        {&UK, "15/03/2023 ", DateTextKind::DateTime, false, 0},
        {&UK, "15-03-2023", DateTextKind::Date, false, 0},
        {&UK, "24:00:00", DateTextKind::Time, false, 0},
        {&UK, "12:60:00", DateTextKind::Time, false, 0},
        {&US, "13:00:00 PM", DateTextKind::Time, false, 0},
        {&US, "0:00:00 AM", DateTextKind::Time, false, 0},
        {&UK, "", DateTextKind::Date, false, 0},
    };
    for (const Case& c : cases) {
        // A start value that no row expects, so the check below can tell that a refused text left
        // the result alone.
        double v = 4242;
        EXPECT_EQ(ParseDateText(c.Text, c.Kind, *c.Settings, v), c.Ok) << '"' << c.Text << '"';
        // EXPECT_EQ compares doubles exactly, so the parser has to arrive at the same double as
        // the expression in the table, not just at one close to it.
        EXPECT_EQ(v, c.Ok ? c.Value : 4242) << '"' << c.Text << '"';
    }
}

// Storing is stricter than formatting: a value is refused when reading its text would name another
// day or another half of the day, and the caller's string then stays as it was.
TEST(StoredDateText, RefusesWhatThePicturesCannotGiveBack)
{
    RegionalSettings noDesignators = English("dd/MM/yyyy", "h:mm:ss tt");
    noDesignators.AmDesignator = noDesignators.PmDesignator = "";
    struct Case {
        const RegionalSettings* Settings;
        double Value;
        DateTextKind Kind;
        bool Ok;
    };
    // Without a day in the picture, 45000 would be stored as 03/2023 and could not be told from
    // the other days of that month.
    const RegionalSettings noDay = English("MM/yyyy", "HH:mm:ss");
    const RegionalSettings noClockHalf = English("dd/MM/yyyy", "h:mm:ss");
    // This picture loses the seconds, yet its values are accepted: a coarser time is allowed, a
    // wrong one is not.
    const RegionalSettings minutes = English("dd/MM/yyyy", "HH:mm");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The range is checked whatever part is written, so infinity is refused even where a time
    // alone is asked for. Noon on the last day, 2958465.5, is still in range, and the next
    // midnight, 2958466.0, is not.
    const Case cases[] = {
        {&UK, nan, DateTextKind::DateTime, false},
        {&UK, std::numeric_limits<double>::infinity(), DateTextKind::Time, false},
        {&UK, -693594.0, DateTextKind::Date, false},
        {&UK, 2958466.0, DateTextKind::DateTime, false},
        {&UK, 2958465.5, DateTextKind::DateTime, true},
        {&noDay, 45000, DateTextKind::Date, false},
        {&noClockHalf, 0.75, DateTextKind::Time, false},  // 18:00 would read as 06:00
        {&noClockHalf, 0.25, DateTextKind::Time, true},
        {&noDesignators, 0.75, DateTextKind::DateTime, false},
        {&noDesignators, 45000.25, DateTextKind::DateTime, true},
        {&minutes, 45000.75 + 30.0 / 86400, DateTextKind::DateTime, true},  // kept to the minute
    };
    for (const Case& c : cases) {
        std::string text = "untouched";
        EXPECT_EQ(StoredDateText(c.Value, c.Kind, *c.Settings, text), c.Ok) << c.Value;
        if (!c.Ok) {
            EXPECT_EQ(text, "untouched");
        }
    }
}

TEST(StoredDateText, RandomValuesRoundTripUnderEachSetting)
{
    // The seed is new in each run and is printed with a failure by the trace below; put that
    // number here to repeat the failing run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    // The bounds lie inside the first and the last valid day, so refusing a drawn value is a
    // failure in itself.
    std::uniform_real_distribution<double> anyValue(-693593.999, 2958465.999);
    // Around zero the sign of the fraction matters: -0.25 and 0.25 both name 06:00 on day 0. The
    // wide range covers millions of days and would hardly ever hit this spot, so one draw in four
    // is taken from here.
    std::uniform_real_distribution<double> nearZero(-3, 3);
    const RegionalSettings* all[] = {&UK, &US, &TwoDigit, &Named, &Packed};
    const DateTextKind kinds[] = {DateTextKind::Date, DateTextKind::Time, DateTextKind::DateTime};
    for (int i = 0; i < 3000; ++i) {
        const double v = i % 4 == 0 ? nearZero(rng) : anyValue(rng);
        for (const RegionalSettings* s : all) {
            for (DateTextKind kind : kinds) {
                std::string text;
                // These pictures hold every value of the years 1 to 9999.
                ASSERT_TRUE(StoredDateText(v, kind, *s, text)) << v << " under " << s->ShortDate;
                double read = 0;
                ASSERT_TRUE(ParseDateText(text, kind, *s, read)) << text;
                std::string again;
                ASSERT_TRUE(FormatDateText(read, kind, *s, again));
                // Writing the value that was read must give the same text again, so storing a
                // value repeatedly does not make it drift.
                ASSERT_EQ(again, text) << v;
                const double day = std::trunc(v) + 0.0;  // +0.0: day 0 of a negative fraction
                // What must survive depends on the kind: the whole day for Date, the time on day 0
                // for Time, and both for DateTime.
                switch (kind) {
                case DateTextKind::Date: ASSERT_EQ(read, day) << text; break;
                case DateTextKind::Time:
                    ASSERT_EQ(std::trunc(read), 0) << text;
                    // Takes the day's seconds off the moment to leave the time of day: for -1.25
                    // that is -64800 + 86400 = 21600, or 06:00. The text holds whole seconds, so
                    // up to one second may be lost.
                    ASSERT_NEAR(read * 86400, Moment(v) - day * 86400, 1.0) << text;
                    break;
                case DateTextKind::DateTime:
                    // To the second, never later than the value.
                    ASSERT_LT(Moment(v) - Moment(read), 1.0) << text;
                    // The bound is a little below 0 to leave room for rounding: near day 2958465
                    // neighbouring doubles are about 0.00004 seconds apart, so an exact second may
                    // read back slightly late.
                    ASSERT_GT(Moment(v) - Moment(read), -0.001) << text;
                    break;
                }
            }
        }
    }
}
