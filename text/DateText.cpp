// Date and time texts by format pictures; window-free, tested natively.
//
// Sections: format pictures, writing, reading, the stored text.
#include "text/DateText.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// ---- Format pictures: runs of one pattern letter, and literal text, quoted or not.

struct PictureItem {
    char Letter = 0;  // 0 for literal text
    // Length of the run of Letter; stays 0 for literal text.
    int Count = 0;
    std::string Literal;
};

// Case counts: a lower-case m in a date picture is literal text, as is an upper-case M in a time
// picture.
const char DateLetters[] = "dMyg";
const char TimeLetters[] = "hHmst";

// Splits a picture into the items that both the writing and the reading functions walk through, so
// the two sides agree on its meaning. "dd/MM/yyyy" becomes d twice, "/", M twice, "/", y four
// times.
std::vector<PictureItem> ParsePicture(std::string_view picture, const char* letters)
{
    std::vector<PictureItem> items;
    // Neighbouring literal characters, quoted or not, gather in one item, so a reader matches them
    // in a single step.
    auto literal = [&](char c) {
        if (items.empty() || items.back().Letter != 0)
            items.push_back(PictureItem{});
        items.back().Literal += c;
    };
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted literal text; two quotes in a row stand for one.
            ++i;
            // Doubling counts only inside a quoted run: two quotes alone open and close an empty
            // run and add nothing, while four in a row give one quote. A run that is never closed
            // extends to the end of the picture.
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        literal('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(picture[i++]);
            }
        } else if (c != 0 && std::strchr(letters, c)) {
            // The test for 0 comes before strchr because strchr would also find the terminator of
            // letters, and 0 is the mark of a literal item.
            size_t j = i;
            while (j < picture.size() && picture[j] == c)
                ++j;
            items.push_back(PictureItem{c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            literal(c);
            ++i;
        }
    }
    return items;
}

// ---- Writing

std::string Padded(int value, int width)
{
    char buf[16];
    // The width is a minimum: 5 at width 2 gives "05", and 12 at width 1 still gives "12".
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

std::string FormatDate(const DateTimeParts& p, const RegionalSettings& s)
{
    std::string out;
    for (const PictureItem& it : ParsePicture(s.ShortDate, DateLetters)) {
        switch (it.Letter) {
        case 0: out += it.Literal; break;
        case 'd':
            // One or two letters give the number, three the short name, four or more the full
            // name. DayOfWeek counts from Monday, as the name arrays do, so it serves as the index
            // directly.
            if (it.Count <= 2)
                out += Padded(p.Date.Day, it.Count);
            else
                out += (it.Count == 3 ? s.AbbrevDayNames : s.DayNames)[p.DayOfWeek];
            break;
        case 'M':
            if (it.Count <= 2)
                out += Padded(p.Date.Month, it.Count);
            else
                out += (it.Count == 3 ? s.AbbrevMonthNames : s.MonthNames)[p.Date.Month - 1];
            break;
        // The letter count is ignored: "yy" also writes 2001 in full, which ScanDate can take
        // because it is first tried with four digits.
        case 'y': out += Padded(p.Date.Year, 4); break;
        default: break;  // era: the Gregorian calendar shows none
        }
    }
    return out;
}

std::string FormatTime(const DateTimeParts& p, const RegionalSettings& s)
{
    const bool pm = p.Hour >= 12;
    std::string out;
    for (const PictureItem& it : ParsePicture(s.LongTime, TimeLetters)) {
        const int width = it.Count >= 2 ? 2 : 1;
        switch (it.Letter) {
        case 0: out += it.Literal; break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1; only the designator tells the halves
        // of the day apart.
        case 'h': out += Padded(p.Hour % 12 == 0 ? 12 : p.Hour % 12, width); break;
        case 'H': out += Padded(p.Hour, width); break;
        case 'm': out += Padded(p.Minute, width); break;
        case 's': out += Padded(p.Second, width); break;
        case 't': {
            const std::string& designator = pm ? s.PmDesignator : s.AmDesignator;
            out += it.Count == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        }
    }
    return out;
}

// ---- Reading

bool LowerEqual(char a, char b)
{
    // Folds A to Z only. Other bytes, such as accented letters in a month name, must match
    // exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// A reader over one text that takes one picture item at a time from its current position.
struct Scanner {
    // Each reading method moves Pos only when it succeeds, and never past the end of Text. Exact
    // and NoCase depend on this: substr throws for a position beyond the end, and the subtraction
    // of sizes would wrap.
    std::string_view Text;
    size_t Pos = 0;

    bool AtEnd() const { return Pos == Text.size(); }

    // Up to maxDigits decimal digits, at least one; digits tells how many were taken.
    bool Number(int maxDigits, int& value, int* digits = nullptr)
    {
        // The callers ask for at most four digits, so v cannot overflow.
        int n = 0, v = 0;
        while (n < maxDigits && Pos + n < Text.size() && Text[Pos + n] >= '0' && Text[Pos + n] <= '9') {
            v = v * 10 + (Text[Pos + n] - '0');
            ++n;
        }
        if (n == 0)
            return false;
        Pos += n;
        value = v;
        if (digits)
            *digits = n;
        return true;
    }

    bool Exact(std::string_view s)
    {
        // Near the end of the text substr returns what is left, which then compares unequal to a
        // longer literal.
        if (Text.substr(Pos, s.size()) != s)
            return false;
        Pos += s.size();
        return true;
    }

    bool NoCase(std::string_view s)
    {
        // An empty name never matches; otherwise a name left unset in the settings would be found
        // anywhere without consuming a character.
        if (s.empty() || Text.size() - Pos < s.size())
            return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (!LowerEqual(Text[Pos + i], s[i]))
                return false;
        Pos += s.size();
        return true;
    }

    // One of the names; gives its index.
    template <size_t N>
    bool Name(const std::array<std::string, N>& names, int& index)
    {
        for (size_t i = 0; i < N; ++i)
            if (NoCase(names[i])) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
};

// maxYearDigits 4 reads four-digit years; 2 serves pictures whose year runs straight into a number.
bool ScanDate(Scanner& sc, const RegionalSettings& s, int maxYearDigits, double& day)
{
    // The -1 marks a field that the picture never supplied, so the range check at the end rejects
    // pictures without a day, month or year.
    int y = -1, m = -1, d = -1, ignored = 0;
    for (const PictureItem& it : ParsePicture(s.ShortDate, DateLetters)) {
        bool ok = true;
        switch (it.Letter) {
        case 0: ok = sc.Exact(it.Literal); break;
        case 'd':
            // A day name has to be present but is not compared with the date; its index goes to
            // ignored.
            ok = it.Count <= 2 ? sc.Number(2, d) : sc.Name(it.Count == 3 ? s.AbbrevDayNames : s.DayNames, ignored);
            break;
        case 'M':
            // Name gives 0 for the first month, hence the increment after a month read by name.
            if (it.Count <= 2)
                ok = sc.Number(2, m);
            else if ((ok = sc.Name(it.Count == 3 ? s.AbbrevMonthNames : s.MonthNames, m)))
                ++m;
            break;
        case 'y': {
            int digits = 0;
            ok = sc.Number(maxYearDigits, y, &digits);
            // The number of digits decides, not the value: "0099" stays the year 99, whereas "99"
            // goes through the window. With a window ending in 2049, "49" becomes 2049 and "50"
            // becomes 1950.
            if (ok && digits <= 2)
                y = ExpandTwoDigitYear(y, s.TwoDigitYearMax);
            break;
        }
        default: break;
        }
        if (!ok)
            return false;
    }
    // The month is checked before DaysInMonth is called, because that function uses it as an array
    // index.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return false;
    day = static_cast<double>(DayNumberOf(y, m, d));
    return true;
}

bool ScanTime(Scanner& sc, const RegionalSettings& s, double& time)
{
    // Fields that the picture lacks stay 0, so "HH:mm" reads as a time with 0 seconds.
    int h = 0, m = 0, sec = 0;
    bool twelveHour = false, pm = false;
    for (const PictureItem& it : ParsePicture(s.LongTime, TimeLetters)) {
        bool ok = true;
        switch (it.Letter) {
        case 0: ok = sc.Exact(it.Literal); break;
        case 'h':
            twelveHour = true;
            ok = sc.Number(2, h) && h >= 1 && h <= 12;
            break;
        case 'H': ok = sc.Number(2, h) && h <= 23; break;
        case 'm': ok = sc.Number(2, m) && m <= 59; break;
        case 's': ok = sc.Number(2, sec) && sec <= 59; break;
        case 't': {
            const std::string am = it.Count == 1 ? s.AmDesignator.substr(0, 1) : s.AmDesignator;
            const std::string pmText = it.Count == 1 ? s.PmDesignator.substr(0, 1) : s.PmDesignator;
            // The afternoon text is tried first. If both designators start with the same letter, a
            // single t therefore reads as afternoon, and StoredDateText then refuses morning
            // times. With an empty morning designator nothing needs to be there, and the time
            // counts as morning.
            if (sc.NoCase(pmText))
                pm = true;
            else if (!am.empty())
                ok = sc.NoCase(am);
            break;
        }
        }
        if (!ok)
            return false;
    }
    // Done after the loop because the designator may stand before or after the hour. 12 in the
    // morning becomes 0, 12 in the afternoon stays 12, and 3 in the afternoon becomes 15.
    if (twelveHour)
        h = h % 12 + (pm ? 12 : 0);
    time = TimeFraction(h, m, sec);
    return true;
}

bool ParseWithYearDigits(std::string_view text, DateTextKind kind, const RegionalSettings& s, int maxYearDigits,
                         double& value)
{
    // Each attempt starts with a new scanner at position 0, and value is set only once the whole
    // text has been used up. A failed attempt thus leaves nothing behind for the next.
    Scanner sc{text};
    double day = 0, time = 0;
    switch (kind) {
    case DateTextKind::Date:
        if (!ScanDate(sc, s, maxYearDigits, day) || !sc.AtEnd())
            return false;
        value = day;
        return true;
    case DateTextKind::Time:
        if (!ScanTime(sc, s, time) || !sc.AtEnd())
            return false;
        value = time;
        return true;
    case DateTextKind::DateTime:
        if (!ScanDate(sc, s, maxYearDigits, day))
            return false;
        // A date alone is complete and means midnight, matching FormatDateText, which leaves out
        // the time 00:00:00. Anything else must be one blank and a full time.
        if (!sc.AtEnd() && !(sc.Exact(" ") && ScanTime(sc, s, time) && sc.AtEnd()))
            return false;
        value = CombineDayAndTime(day, time);
        return true;
    }
    return false;
}

// ---- The stored text

// The time of day is kept to this many seconds: the finest field the time picture shows.
int TimeResolution(const RegionalSettings& s)
{
    // A picture without any time field keeps this whole day, which cuts every time of day to 0 in
    // StoredDateText.
    int resolution = 86400;
    for (const PictureItem& it : ParsePicture(s.LongTime, TimeLetters)) {
        if (it.Letter == 's')
            resolution = 1;
        else if (it.Letter == 'm' && resolution > 60)
            resolution = 60;
        else if ((it.Letter == 'h' || it.Letter == 'H') && resolution > 3600)
            resolution = 3600;
    }
    return resolution;
}

}  // namespace

bool FormatDateText(double value, DateTextKind kind, const RegionalSettings& settings, std::string& text)
{
    DateTimeParts p;
    if (!SplitDateTime(value, p))
        return false;
    switch (kind) {
    case DateTextKind::Date: text = FormatDate(p, settings); break;
    case DateTextKind::Time: text = FormatTime(p, settings); break;
    case DateTextKind::DateTime:
        text = FormatDate(p, settings);
        if (p.Hour != 0 || p.Minute != 0 || p.Second != 0)
            text += " " + FormatTime(p, settings);
        break;
    }
    return true;
}

// Four digits come first, so that a year written in full is not cut short. For "yyMMdd" and
// "991231" the first attempt takes 9912 as the year and 31 as the month and fails; the second
// gives 31 December 1999.
bool ParseDateText(std::string_view text, DateTextKind kind, const RegionalSettings& settings, double& value)
{
    // A picture such as "yyMMdd" lets a four-digit reading of the year take the month's digits:
    // two-digit years are then tried too.
    return ParseWithYearDigits(text, kind, settings, 4, value) || ParseWithYearDigits(text, kind, settings, 2, value);
}

bool StoredDateText(double value, DateTextKind kind, const RegionalSettings& settings, std::string& text)
{
    DateTimeParts p;
    std::string candidate;
    if (!SplitDateTime(value, p) || !FormatDateText(value, kind, settings, candidate))
        return false;
    const int resolution = TimeResolution(settings);
    // Integer division drops what the picture does not show: 10:20:30 is 37230 seconds, and at a
    // resolution of 60 it becomes 37200, or 10:20:00.
    const int seconds = (p.Hour * 3600 + p.Minute * 60 + p.Second) / resolution * resolution;
    const double day = static_cast<double>(p.DayNumber);
    const double time = TimeFraction(seconds / 3600, seconds / 60 % 60, seconds % 60);
    const double expected = kind == DateTextKind::Date ? day
        : kind == DateTextKind::Time                   ? time
                                                       : CombineDayAndTime(day, time);
    double read = 0;
    // Exact comparison of doubles works here because both sides come from the same whole numbers
    // through DayNumberOf's day count, TimeFraction and CombineDayAndTime. With the picture
    // "h:mm", 15:00 is written "3:00" and reads back as 03:00, so it is refused, while 03:00
    // itself passes.
    if (!ParseDateText(candidate, kind, settings, read) || read != expected)
        return false;
    // The caller's text changes only at this point, after the check has passed.
    text = std::move(candidate);
    return true;
}
