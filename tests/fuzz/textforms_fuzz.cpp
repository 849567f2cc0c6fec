// libFuzzer target: the settings store's text forms on arbitrary bytes. The first bytes choose a
// double, a separator and a set of regional settings; the rest is a text. Whatever the store would
// write must read back (numbers with their very bits, dates to the second), whatever the
// reader takes must not crash or over-read, and the INI value rules must give the text back.
// Run by tests/fuzz/run_fuzz.sh.
#include "text/DateText.h"
#include "text/IniText.h"
#include "text/NumberText.h"
#include "tests/support/ProfileReadBack.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

RegionalSettings Settings(uint8_t choice)
{
    static const char* const dates[] = {"dd/MM/yyyy", "M/d/yy", "yyyy-MM-dd", "yyMMdd", "d MMM yyyy"};
    static const char* const times[] = {"HH:mm:ss", "h:mm:ss tt", "hh:mm tt", "HHmmss", "H.mm"};
    RegionalSettings s;
    s.ShortDate = dates[choice % 5];
    s.LongTime = times[choice / 5 % 5];
    s.TwoDigitYearMax = 1999 + choice % 100;
    s.AbbrevMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return s;
}

const char* const Separators[] = {".", ",", "::", "e", "1"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 10)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const RegionalSettings s = Settings(data[8]);
    const char* sep = Separators[data[9] % 5];
    const std::string text(reinterpret_cast<const char*>(data + 10), size - 10);

    std::string stored;
    double back = 0;
    if (StoredFloatText(value, sep, stored) &&
        (!ParseFloatText(stored, sep, back) || back != value || std::signbit(back) != std::signbit(value)))
        std::abort();
    float single;
    std::memcpy(&single, data, sizeof single);
    if (StoredSingleText(single, sep, stored) &&
        (!ParseFloatText(stored, sep, back) || !FitsFloat(back) || static_cast<float>(back) != single))
        std::abort();
    for (DateTextKind kind : {DateTextKind::Date, DateTextKind::Time, DateTextKind::DateTime}) {
        // What is stored reads back as a value whose own text reads back the same.
        if (StoredDateText(value, kind, s, stored)) {
            double back = 0, again = 0;
            std::string text2;
            if (!ParseDateText(stored, kind, s, back) || !FormatDateText(back, kind, s, text2) ||
                !ParseDateText(text2, kind, s, again) || again != back)
                std::abort();
        }
        double parsed = 0;
        if (ParseDateText(text, kind, s, parsed) && !std::isfinite(parsed))
            std::abort();
    }
    int n = 0;
    if (ParseIntegerText(text, n) && text.empty())
        std::abort();
    double d = 0;
    ParseFloatText(text, sep, d);
    if (IniValueText(text, stored) && ProfileReadBack(stored) != text)
        std::abort();
    return 0;
}
