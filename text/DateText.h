// Date and time texts under a user's regional settings: Windows format pictures ("dd/MM/yyyy",
// "h:mm:ss tt") written and read, with four-digit years on writing and the two-digit-year window
// on reading.
#pragma once

#include "text/Calendar.h"

#include <array>
#include <string>
#include <string_view>

// The regional settings that shape the date and time texts; the platform fills them from the user's.
struct RegionalSettings {
    std::string ShortDate = "dd/MM/yyyy";  // a date picture: d, M, y (and the era g) and literals
    std::string LongTime = "HH:mm:ss";  // a time picture: h, H, m, s, t and literals
    std::string AmDesignator = "AM";
    std::string PmDesignator = "PM";
    std::array<std::string, 7> DayNames, AbbrevDayNames;  // Monday first
    std::array<std::string, 12> MonthNames, AbbrevMonthNames;
    int TwoDigitYearMax = DefaultTwoDigitYearMax;
};

enum class DateTextKind {
    Date,  // the short date picture; reading gives the time 00:00:00
    Time,  // the long time picture; reading gives day 0
    DateTime,  // the date text, then a blank and the time text when the time of day is not 00:00:00
};

// The text of a date-time value. Years are written with four digits whatever the picture holds, so
// that no reader has to guess the century. False for values that are not finite or lie outside the
// years 1 to 9999.
bool FormatDateText(double value, DateTextKind kind, const RegionalSettings& settings, std::string& text);
// Reads such a text; a year of one or two digits lies in the window that ends at TwoDigitYearMax.
// False, leaving value alone, when the text does not convert.
bool ParseDateText(std::string_view text, DateTextKind kind, const RegionalSettings& settings, double& value);
// FormatDateText, when the text reads back as the value to the text's resolution: the day, and the
// time of day cut to the finest of seconds, minutes and hours that the time picture shows. False
// where the pictures cannot give the value back (no day, month or year, a 12-hour clock without
// designators that tell morning from afternoon, a separator that a number takes up).
bool StoredDateText(double value, DateTextKind kind, const RegionalSettings& settings, std::string& text);
