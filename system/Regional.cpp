// The user's regional settings through GetLocaleInfoA, and the two-digit-year window.
#include "system/Regional.h"

#include "system/Registry.h"
#include "text/NumberText.h"

#include <windows.h>

namespace {

std::string LocaleText(LCTYPE type)
{
    char buf[256];
    const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
    return n > 0 ? std::string(buf) : std::string();
}

template <size_t N>
void ReadNames(std::array<std::string, N>& names, LCTYPE first)
{
    for (size_t i = 0; i < N; ++i)
        names[i] = LocaleText(first + static_cast<LCTYPE>(i));
}

bool ValidYearMax(long value)
{
    return value >= 99 && value <= 9999;
}

// The user's setting lies in the registry under the Gregorian calendar's number (1). Wine's
// GetCalendarInfoA does not read it and always answers 2049, so the registry comes first.
int TwoDigitYearMax()
{
    HKEY raw = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\International\\Calendars\\TwoDigitYearMax", 0, KEY_READ,
                      &raw) == ERROR_SUCCESS) {
        const TRegKey key(raw);
        char buf[16] = {};
        DWORD type = 0, size = sizeof buf - 1;
        if (RegQueryValueExA(key.Get(), "1", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            int value = 0;
            if (ParseIntegerText(buf, value) && ValidYearMax(value))
                return value;
        }
    }
    DWORD value = 0;
    if (GetCalendarInfoA(LOCALE_USER_DEFAULT, CAL_GREGORIAN, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0,
                         &value) > 0 &&
        ValidYearMax(static_cast<long>(value)))
        return static_cast<int>(value);
    return DefaultTwoDigitYearMax;
}

}  // namespace

std::string UserDecimalSeparator()
{
    const std::string separator = LocaleText(LOCALE_SDECIMAL);
    return separator.empty() ? std::string(".") : separator;
}

RegionalSettings UserRegionalSettings()
{
    RegionalSettings s;
    s.ShortDate = LocaleText(LOCALE_SSHORTDATE);
    s.LongTime = LocaleText(LOCALE_STIMEFORMAT);
    s.AmDesignator = LocaleText(LOCALE_S1159);
    s.PmDesignator = LocaleText(LOCALE_S2359);
    ReadNames(s.DayNames, LOCALE_SDAYNAME1);
    ReadNames(s.AbbrevDayNames, LOCALE_SABBREVDAYNAME1);
    ReadNames(s.MonthNames, LOCALE_SMONTHNAME1);
    ReadNames(s.AbbrevMonthNames, LOCALE_SABBREVMONTHNAME1);
    s.TwoDigitYearMax = TwoDigitYearMax();
    return s;
}
