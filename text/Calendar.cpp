// Calendar arithmetic of date-time values; window-free, tested natively.
#include "text/Calendar.h"

#include <cmath>

namespace {

constexpr long long MSecsPerDay = 24LL * 60 * 60 * 1000;
constexpr long long DaysFrom1970To1899 = 25569;  // 1 January 1970 is day 25569

// Values whose whole part lies in these bounds have a day between 1 January 1 and 31 December 9999.
constexpr double LowestValue = -693594.0;  // exclusive: trunc(-693593.x) is 1 January 1
constexpr double HighestValue = 2958466.0;  // exclusive: day 2958465 is 31 December 9999

}  // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from civil and back after H. Hinnant's public-domain algorithms, shifted to day 0 in 1899.
long long DayNumberOf(int year, int month, int day)
{
    const long long y = year - (month <= 2);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + DaysFrom1970To1899;
}

CivilDate DateOfDayNumber(long long day)
{
    const long long z = day - DaysFrom1970To1899 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    CivilDate d;
    d.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.Year = static_cast<int>(yoe + era * 400 + (d.Month <= 2));
    return d;
}

bool SplitDateTime(double value, DateTimeParts& parts)
{
    if (!std::isfinite(value) || value <= LowestValue || value >= HighestValue)
        return false;
    const double whole = std::trunc(value);
    // To the millisecond first, so that 0.75 is 18:00:00 and not 17:59:59.
    long long ms = std::llround(std::fabs(value - whole) * MSecsPerDay);
    if (ms >= MSecsPerDay)
        ms = MSecsPerDay - 1;
    parts.DayNumber = static_cast<long long>(whole);
    parts.Date = DateOfDayNumber(parts.DayNumber);
    parts.DayOfWeek = static_cast<int>(((parts.DayNumber + 5) % 7 + 7) % 7);
    const long long secs = ms / 1000;
    parts.Hour = static_cast<int>(secs / 3600);
    parts.Minute = static_cast<int>(secs / 60 % 60);
    parts.Second = static_cast<int>(secs % 60);
    return true;
}

double TimeFraction(int hour, int minute, int second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double CombineDayAndTime(double day, double time)
{
    return day < 0 ? day - time : day + time;
}

int ExpandTwoDigitYear(int twoDigits, int windowMax)
{
    const int first = windowMax - 99;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}
