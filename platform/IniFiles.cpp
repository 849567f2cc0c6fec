// INI files over WritePrivateProfileStringA / GetPrivateProfileStringA, and the regional text forms
// of numbers, dates and times.
//
// Sections: regional settings, date arithmetic, format pictures, conversions, TIniFile.
#include "platform/IniFiles.h"

#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ---- Regional settings: read afresh at every call, so a change shows at once.

AnsiString LocaleText(LCTYPE type)
{
    char buf[256];
    const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
    return n > 0 ? AnsiString(buf) : AnsiString();
}

AnsiString DecimalSeparator()
{
    AnsiString sep = LocaleText(LOCALE_SDECIMAL);
    return sep.empty() ? AnsiString(".") : sep;
}

// ---- Date arithmetic on the proleptic Gregorian calendar; day 0 is 30 December 1899.

constexpr long long MSecsPerDay = 24LL * 60 * 60 * 1000;
constexpr int DaysFrom1970To1899 = 25569;  // 1 January 1970 is day 25569

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

long long DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + DaysFrom1970To1899;
}

void CivilFromDays(long long day, int& y, int& m, int& d)
{
    const long long z = day - DaysFrom1970To1899 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

struct DateParts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0;
    int DayOfWeek = 0;  // 0 = Monday
};

// The whole part is the day and the fraction, taken without its sign, the time of day.
DateParts Decode(TDateTime value)
{
    DateParts p;
    // Values outside the years 1 to 9999 have no text of their own: they show as day 0.
    double v = value.Val;
    if (!std::isfinite(v) || v < -693594.0 || v >= 2958466.0)
        v = 0;
    const double whole = std::trunc(v);
    long long ms = std::llround(std::fabs(v - whole) * MSecsPerDay);
    if (ms >= MSecsPerDay)
        ms = MSecsPerDay - 1;
    const long long day = static_cast<long long>(whole);
    CivilFromDays(day, p.Year, p.Month, p.Day);
    p.DayOfWeek = static_cast<int>(((day + 5) % 7 + 7) % 7);  // day 0 was a Saturday
    const long long secs = ms / 1000;
    p.Hour = static_cast<int>(secs / 3600);
    p.Minute = static_cast<int>(secs / 60 % 60);
    p.Second = static_cast<int>(secs % 60);
    return p;
}

double EncodeTime(int h, int m, int s) { return (h * 3600.0 + m * 60.0 + s) / 86400.0; }

double Combine(double day, double time) { return day < 0 ? day - time : day + time; }

// ---- Windows format pictures ("dd/MM/yyyy", "h:mm:ss tt"): runs of one pattern letter, and
// literal text, quoted or not.

struct PictureItem {
    char Letter = 0;  // 0 for literal text
    int Count = 0;
    AnsiString Literal;
};

std::vector<PictureItem> ParsePicture(const AnsiString& picture, const char* letters)
{
    std::vector<PictureItem> items;
    auto literal = [&](char c) {
        if (items.empty() || items.back().Letter != 0)
            items.push_back(PictureItem{});
        items.back().Literal += c;
    };
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            ++i;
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

const char DateLetters[] = "dMyg";
const char TimeLetters[] = "hHmst";

AnsiString Padded(int value, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

AnsiString NameOf(LCTYPE first, int index) { return LocaleText(first + index); }

AnsiString FormatDate(const DateParts& p)
{
    AnsiString out;
    for (const PictureItem& it : ParsePicture(LocaleText(LOCALE_SSHORTDATE), DateLetters)) {
        switch (it.Letter) {
        case 0: out += it.Literal; break;
        case 'd':
            if (it.Count <= 2)
                out += Padded(p.Day, it.Count);
            else
                out += NameOf(it.Count == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1, p.DayOfWeek);
            break;
        case 'M':
            if (it.Count <= 2)
                out += Padded(p.Month, it.Count);
            else
                out += NameOf(it.Count == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1, p.Month - 1);
            break;
        case 'y': out += it.Count <= 2 ? Padded(p.Year % 100, it.Count) : Padded(p.Year, 4); break;
        default: break;  // era: the Gregorian calendar shows none
        }
    }
    return out;
}

AnsiString FormatTime(const DateParts& p)
{
    const bool pm = p.Hour >= 12;
    AnsiString out;
    for (const PictureItem& it : ParsePicture(LocaleText(LOCALE_STIMEFORMAT), TimeLetters)) {
        const int width = it.Count >= 2 ? 2 : 1;
        switch (it.Letter) {
        case 0: out += it.Literal; break;
        case 'h': out += Padded(p.Hour % 12 == 0 ? 12 : p.Hour % 12, width); break;
        case 'H': out += Padded(p.Hour, width); break;
        case 'm': out += Padded(p.Minute, width); break;
        case 's': out += Padded(p.Second, width); break;
        case 't': {
            const AnsiString designator = LocaleText(pm ? LOCALE_S2359 : LOCALE_S1159);
            out += it.Count == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        }
    }
    return out;
}

// A reader over one text that parses one picture's items from its current position.
struct Scanner {
    const AnsiString& Text;
    size_t Pos = 0;

    bool AtEnd() const { return Pos == Text.size(); }

    bool Number(int maxDigits, int& value)
    {
        size_t n = 0;
        int v = 0;
        while (n < static_cast<size_t>(maxDigits) && Pos + n < Text.size() &&
               std::isdigit(static_cast<unsigned char>(Text[Pos + n]))) {
            v = v * 10 + (Text[Pos + n] - '0');
            ++n;
        }
        if (n == 0)
            return false;
        Pos += n;
        value = v;
        return true;
    }

    bool Exact(const AnsiString& s)
    {
        if (Text.compare(Pos, s.size(), s) != 0)
            return false;
        Pos += s.size();
        return true;
    }

    bool NoCase(const AnsiString& s)
    {
        if (s.empty() || Text.size() - Pos < s.size())
            return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(Text[Pos + i])) != std::tolower(static_cast<unsigned char>(s[i])))
                return false;
        Pos += s.size();
        return true;
    }

    // Matches one of the twelve (or seven) locale names starting at first; gives its index.
    bool Name(LCTYPE first, int count, int& index)
    {
        for (int i = 0; i < count; ++i)
            if (NoCase(NameOf(first, i))) {
                index = i;
                return true;
            }
        return false;
    }
};

// Two-digit years fall within fifty years either side of this year.
int ExpandYear(int twoDigits)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int pivot = now.wYear - 50;
    int year = pivot / 100 * 100 + twoDigits;
    if (year < pivot)
        year += 100;
    return year;
}

bool ScanDate(Scanner& s, double& day)
{
    int y = -1, m = -1, d = -1, ignored = 0;
    for (const PictureItem& it : ParsePicture(LocaleText(LOCALE_SSHORTDATE), DateLetters)) {
        bool ok = true;
        switch (it.Letter) {
        case 0: ok = s.Exact(it.Literal); break;
        case 'd':
            ok = it.Count <= 2 ? s.Number(2, d)
                               : s.Name(it.Count == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1, 7, ignored);
            break;
        case 'M':
            if (it.Count <= 2)
                ok = s.Number(2, m);
            else if ((ok = s.Name(it.Count == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1, 12, m)))
                ++m;
            break;
        case 'y':
            if (it.Count <= 2) {
                ok = s.Number(2, y);
                if (ok)
                    y = ExpandYear(y);
            } else {
                ok = s.Number(4, y);
            }
            break;
        default: break;
        }
        if (!ok)
            return false;
    }
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return false;
    day = static_cast<double>(DaysFromCivil(y, m, d));
    return true;
}

bool ScanTime(Scanner& s, double& time)
{
    int h = 0, m = 0, sec = 0;
    bool twelveHour = false, pm = false;
    const AnsiString am = LocaleText(LOCALE_S1159), pmText = LocaleText(LOCALE_S2359);
    for (const PictureItem& it : ParsePicture(LocaleText(LOCALE_STIMEFORMAT), TimeLetters)) {
        bool ok = true;
        switch (it.Letter) {
        case 0: ok = s.Exact(it.Literal); break;
        case 'h': twelveHour = true; ok = s.Number(2, h) && h >= 1 && h <= 12; break;
        case 'H': ok = s.Number(2, h) && h <= 23; break;
        case 'm': ok = s.Number(2, m) && m <= 59; break;
        case 's': ok = s.Number(2, sec) && sec <= 59; break;
        case 't': {
            const AnsiString a = it.Count == 1 ? am.substr(0, 1) : am;
            const AnsiString p = it.Count == 1 ? pmText.substr(0, 1) : pmText;
            if (s.NoCase(p))
                pm = true;
            else if (!a.empty())
                ok = s.NoCase(a);
            break;
        }
        }
        if (!ok)
            return false;
    }
    if (twelveHour)
        h = h % 12 + (pm ? 12 : 0);
    time = EncodeTime(h, m, sec);
    return true;
}

// Optional sign, then decimal digits or 0x and hexadecimal digits.
bool ParseInt(const AnsiString& text, long long& value, bool& hex)
{
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    hex = text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
    if (hex)
        i += 2;
    if (i == text.size())
        return false;
    const int base = hex ? 16 : 10;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (hex && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return false;
        v = v * base + digit;
        if (v > 0xFFFFFFFFLL)
            return false;
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace

// ---- Conversions

AnsiString FloatToStr(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    AnsiString text(buf);
    const size_t point = text.find('.');
    if (point != AnsiString::npos)
        text.replace(point, 1, DecimalSeparator());
    return text;
}

AnsiString DateToStr(TDateTime value) { return FormatDate(Decode(value)); }

AnsiString TimeToStr(TDateTime value) { return FormatTime(Decode(value)); }

AnsiString DateTimeToStr(TDateTime value)
{
    const DateParts p = Decode(value);
    AnsiString text = FormatDate(p);
    if (p.Hour != 0 || p.Minute != 0 || p.Second != 0)
        text += " " + FormatTime(p);
    return text;
}

bool TryStrToInt(const AnsiString& text, int& value)
{
    long long v = 0;
    bool hex = false;
    if (!ParseInt(text, v, hex))
        return false;
    if (hex) {
        // Hexadecimal text gives the 32 bits it spells: 0xFFFFFFFF is -1.
        value = static_cast<int>(static_cast<unsigned int>(v));
        return true;
    }
    if (v < -2147483648LL || v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool TryStrToFloat(const AnsiString& text, double& value)
{
    // Only the user's decimal separator counts: sign, digits, separator, digits, exponent.
    const AnsiString sep = DecimalSeparator();
    AnsiString plain;
    size_t i = 0, digits = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        plain += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        plain += text[i++], ++digits;
    if (text.compare(i, sep.size(), sep) == 0) {
        plain += '.';
        i += sep.size();
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            plain += text[i++], ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            plain += text[i++];
        size_t expDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            plain += text[i++], ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    errno = 0;
    const double v = std::strtod(plain.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v))
        return false;
    value = v;
    return true;
}

bool TryStrToDate(const AnsiString& text, TDateTime& value)
{
    Scanner s{text};
    double day = 0;
    if (!ScanDate(s, day) || !s.AtEnd())
        return false;
    value = TDateTime(day);
    return true;
}

bool TryStrToTime(const AnsiString& text, TDateTime& value)
{
    Scanner s{text};
    double time = 0;
    if (!ScanTime(s, time) || !s.AtEnd())
        return false;
    value = TDateTime(time);
    return true;
}

bool TryStrToDateTime(const AnsiString& text, TDateTime& value)
{
    Scanner s{text};
    double day = 0, time = 0;
    if (!ScanDate(s, day))
        return false;
    if (!s.AtEnd() && !(s.Exact(" ") && ScanTime(s, time) && s.AtEnd()))
        return false;
    value = TDateTime(Combine(day, time));
    return true;
}

// ---- TIniFile

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    if (!WritePrivateProfileStringA(Section.c_str(), Ident.c_str(), Value.c_str(), FFileName.c_str()))
        throw Exception("Unable to write to " + FFileName);
}

void TIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value)
{
    WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

void TIniFile::WriteDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateTimeToStr(Value));
}

void TIniFile::WriteDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateToStr(Value));
}

void TIniFile::WriteTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, TimeToStr(Value));
}

bool TIniFile::ReadEntry(const AnsiString& Section, const AnsiString& Ident, AnsiString& text) const
{
    // GetPrivateProfileStringA hands back the default for a missing key. Two different one-character
    // defaults tell a missing key from an entry that holds one of them.
    static const char* const probes[] = {"\x01", "\x02"};
    char buf[2048];
    for (const char* probe : probes) {
        const DWORD n = GetPrivateProfileStringA(Section.c_str(), Ident.c_str(), probe, buf, sizeof buf,
                                                 FFileName.c_str());
        if (n != 1 || buf[0] != probe[0]) {
            text.assign(buf, n);
            return true;
        }
    }
    return false;
}

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) const
{
    AnsiString text;
    return ReadEntry(Section, Ident, text) ? text : Default;
}

template <class T>
T TIniFile::ReadConverted(const AnsiString& Section, const AnsiString& Ident, T Default,
                          bool (*convert)(const AnsiString&, T&)) const
{
    AnsiString text;
    if (ReadEntry(Section, Ident, text) && !text.empty())
        convert(text, Default);
    return Default;
}

int TIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) const
{
    return ReadConverted<int>(Section, Ident, Default, TryStrToInt);
}

bool TIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Ident, double Default) const
{
    return ReadConverted<double>(Section, Ident, Default, TryStrToFloat);
}

TDateTime TIniFile::ReadDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) const
{
    return ReadConverted<TDateTime>(Section, Ident, Default, TryStrToDateTime);
}

TDateTime TIniFile::ReadDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) const
{
    return ReadConverted<TDateTime>(Section, Ident, Default, TryStrToDate);
}

TDateTime TIniFile::ReadTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) const
{
    return ReadConverted<TDateTime>(Section, Ident, Default, TryStrToTime);
}
