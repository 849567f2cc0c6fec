// The settings store's integer grammar, float texts and range rules; window-free, tested natively.
#include "text/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

std::string_view PointOr(std::string_view separator) { return separator.empty() ? "." : separator; }

// The C text of a double as FloatText writes it, with a point.
std::string PlainFloatText(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

// strtod on a C text of sign, digits, point and exponent; false on overflow.
bool ConvertPlain(const std::string& plain, double& value)
{
    errno = 0;
    const double v = std::strtod(plain.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(v))
        return false;
    value = v;
    return true;
}

}  // namespace

bool ParseIntegerText(std::string_view text, int& value)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long long v = 0;
        for (const char c : text.substr(2)) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return false;
            v = v * 16 + static_cast<unsigned>(digit);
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
    std::string text = PlainFloatText(value);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, PointOr(separator));
    return text;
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
    if (text.substr(i, sep.size()) == sep) {
        plain += '.';
        i += sep.size();
        takeDigits(digits);
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            plain += text[i++];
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
    double expected = 0, actual = 0;
    if (!ConvertPlain(PlainFloatText(value), expected))
        return false;
    std::string candidate = FloatText(value, separator);
    if (!ParseFloatText(candidate, separator, actual) || actual != expected ||
        std::signbit(actual) != std::signbit(expected))
        return false;
    text = std::move(candidate);
    return true;
}

bool FitsFloat(double value)
{
    // Halfway between the largest float and 2^128: at and beyond it, rounding gives infinity.
    constexpr double Limit = 3.4028235677973366e38;  // 2^128 - 2^103
    return !std::isfinite(value) || std::fabs(value) < Limit;
}
