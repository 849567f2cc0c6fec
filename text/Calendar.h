// Day numbers of the proleptic Gregorian calendar as date-time values count them (day 0 is
// 30 December 1899, the fraction is the time of day), and the window for two-digit years.
#pragma once

struct CivilDate {
    int Year = 1899, Month = 12, Day = 30;
};

// A date-time value taken apart: the day (its whole part) and the time of day to the second (its
// fraction, taken without its sign and cut to whole seconds).
struct DateTimeParts {
    long long DayNumber = 0;
    CivilDate Date;
    int DayOfWeek = 5;  // 0 = Monday; day 0 was a Saturday
    int Hour = 0, Minute = 0, Second = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// The day number of a date; month 1 to 12, day 1 to the month's length.
long long DayNumberOf(int year, int month, int day);
CivilDate DateOfDayNumber(long long day);

// False for values that are not finite or whose day lies outside the years 1 to 9999.
bool SplitDateTime(double value, DateTimeParts& parts);
// The fraction of a day that the time of day is.
double TimeFraction(int hour, int minute, int second);
// A day and a time of day as one value: the time counts away from day 0 on either side, as the
// fraction of a negative value does.
double CombineDayAndTime(double day, double time);

// The year of the window [windowMax - 99, windowMax] that ends in these two digits (0 to 99).
int ExpandTwoDigitYear(int twoDigits, int windowMax);
// The window Windows uses where the user has set none: 1950 to 2049.
constexpr int DefaultTwoDigitYearMax = 2049;
