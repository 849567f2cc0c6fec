// The settings store's integer grammar, float texts and range rules; window-free, tested natively.
#include "text/NumberText.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Callers compare against or insert this text, so it must never be empty: an empty separator would
// match at every position in ParseFloatText.
std::string_view PointOr(std::string_view separator)
{
    return separator.empty() ? "." : separator;
}

// The C text of a double as FloatText writes it, with a point.
std::string PlainFloatText(double value)
{
    char buf[64];
    // %G picks between plain and exponent form itself; the longest result, such as
    // -1.23456789012345E-300, takes 22 characters, well inside the buffer.
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

// The fewest digits that read back as the value, in the layout of PlainFloatText: the exponent
// form, with "E", a sign and at least two exponent digits, below 1E-04 and from 1E+15 on.
std::string ShortestPlainText(double value)
{
    char buf[64];
    // The value must be finite, because the steps below rely on finding an 'e'; StoredFloatText
    // turns other values away first.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string scientific(buf, r.ptr);  // [-]d[.ddd]e(+|-)dd[d]
    const size_t e = scientific.find('e');
    const size_t signLength = scientific[0] == '-' ? 1 : 0;
    std::string digits = scientific.substr(signLength, e - signLength);
    if (digits.size() > 1)
        digits.erase(1, 1);  // the point
    int exponent = 0;
    // from_chars accepts a minus but no plus, so "e+15" is read from the "15" and "e-05" from the
    // "-05".
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                    exponent);
    std::string text = scientific.substr(0, signLength);
    // These are the bounds at which %.15G changes form, so both writers give one layout.
    if (exponent < -4 || exponent >= 15) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        return text + "E" + scientific.substr(e + 1);
    }
    // 1.25e-3 has digits "125" and exponent -3, so two zeros follow the point: "0.00125".
    if (exponent < 0)
        return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // Digits before the point: 1.2345e+03 has exponent 3, so four of "12345" go in front, giving
    // "1234.5".
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

// strtod on a C text of sign, digits, point and exponent; false on overflow.
bool ConvertPlain(const std::string& plain, double& value)
{
    // strtod sets errno on failure but never clears it, so an older ERANGE would otherwise be
    // taken for this call's.
    errno = 0;
    const double v = std::strtod(plain.c_str(), nullptr);
    // ERANGE can also report underflow; the test for infinity lets such results through as zero or
    // a tiny number.
    if (errno == ERANGE && std::isinf(v))
        return false;
    value = v;
    return true;
}

bool SameBits(double a, double b)
{
    // 0.0 == -0.0 holds, so the sign is compared as well.
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string WithSeparator(std::string plain, std::string_view separator)
{
    const size_t point = plain.find('.');
    if (point != std::string::npos)
        plain.replace(point, 1, PointOr(separator));
    return plain;
}

}  // namespace

bool ParseIntegerText(std::string_view text, int& value)
{
    // A bare "0x" is too short for this branch and fails below at the 'x', as "-0x10" does.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long long v = 0;
        for (const char c : text.substr(2)) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return false;
            v = v * 16 + static_cast<unsigned>(digit);
            // Checking after every digit keeps v within 32 bits before the next multiplication, so
            // it cannot overflow however long the text is; leading zeros are harmless.
            if (v > 0xFFFFFFFFull)
                return false;
        }
        value = static_cast<int>(static_cast<unsigned int>(v));
        return true;
    }
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    if (i == text.size())
        return false;
    // The magnitude is gathered without its sign, and the negative side reaches one further:
    // "-2147483648" passes, "2147483648" does not.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        v = v * 10 + (text[i] - '0');
        if (v > limit)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

std::string FloatText(double value, std::string_view separator)
{
    return WithSeparator(PlainFloatText(value), separator);
}

bool ParseFloatText(std::string_view text, std::string_view separator, double& value)
{
    const std::string_view sep = PointOr(separator);
    std::string plain;
    size_t i = 0, digits = 0;
    auto takeDigits = [&](size_t& count) {
        while (i < text.size() && IsDigit(text[i]))
            plain += text[i++], ++count;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        plain += text[i++];
    takeDigits(digits);
    // The separator is tried once, so a second one stays unread and fails the end check. At the
    // end of the text substr gives an empty view, which never equals sep.
    if (text.substr(i, sep.size()) == sep) {
        plain += '.';
        i += sep.size();
        takeDigits(digits);
    }
    // The count covers both sides of the separator: ".5" and "5." pass, "." does not.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            plain += text[i++];
        // Counted apart from the mantissa digits, so that "1E" and "1E+" are refused.
        size_t exponentDigits = 0;
        takeDigits(exponentDigits);
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    return ConvertPlain(plain, value);
}

bool StoredFloatText(double value, std::string_view separator, std::string& text)
{
    if (!std::isfinite(value))
        return false;
    std::string plain = PlainFloatText(value);
    double fifteen = 0;
    // 0.1 + 0.2 prints as "0.3", which is another double, so it becomes "0.30000000000000004". The
    // largest double rounds up at 15 digits and overflows when read, which also leads here.
    if (!ConvertPlain(plain, fifteen) || !SameBits(fifteen, value))
        plain = ShortestPlainText(value);
    std::string candidate = WithSeparator(std::move(plain), separator);
    double actual = 0;
    // Reading back through the real separator catches one that blends into the number: with "1",
    // 0.5 would be written "015" and read as 15.
    if (!ParseFloatText(candidate, separator, actual) || !SameBits(actual, value))
        return false;
    text = std::move(candidate);
    return true;
}

bool StoredSingleText(float value, std::string_view separator, std::string& text)
{
    if (!std::isfinite(value))
        return false;
    std::string candidate = FloatText(value, separator);
    double actual = 0;
    // The comparison is made as floats, since 15 digits need not restore the widened double: 0.1f
    // is kept as "0.100000001490116". FitsFloat has to come before the cast, which is undefined
    // out of range.
    if (!ParseFloatText(candidate, separator, actual) || !FitsFloat(actual) ||
        !SameBits(static_cast<float>(actual), value))
        return false;
    text = std::move(candidate);
    return true;
}

bool FitsFloat(double value)
{
    // Halfway between the largest float and 2^128: at and beyond it, rounding gives infinity.
    constexpr double Limit = 3.4028235677973366e38;  // 2^128 - 2^103
    // Infinities and NaN need their own test, because the comparison alone is false for both.
    return !std::isfinite(value) || std::fabs(value) < Limit;
}
