// The settings store's integer grammar, float texts and float range, and the INI file's rules for
// values and key names: tables of ordinary and hostile texts, and seeded random round trips.
#include "text/IniText.h"
#include "text/NumberText.h"
#include "support/ProfileReadBack.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Draws one number from std::random_device, so each run tests other values. The tests that call it
// put the number in a SCOPED_TRACE, because a failure can be replayed only by seeding the
// generator with the same number.
unsigned SeedFromTime()
{
    return std::random_device{}();
}

// Whether the value's 15-digit text reads back as the value, read with std::from_chars as the store
// reads: mingw-w64's strtod misjudges a few next to powers of two (0x1.fffffffffffffp-792's
// "7.67844768714563E-239" it reads as the power).
bool FifteenDigitsGiveItBack(double d)
{
    char plain[64];
    const int n = std::snprintf(plain, sizeof plain, "%.15G", d);
    double back = 0;
    return std::from_chars(plain, plain + n, back).ec == std::errc() && back == d;
}

}  // namespace

// Decimal texts may carry a sign and must fit a signed int. Hexadecimal texts take no sign and
// name the 32 bits themselves, so the upper half of their range comes out negative: 0xFFFFFFFF
// gives -1.
TEST(ParseIntegerText, TakesDecimalAndUnsignedHexadecimalWithin32Bits)
{
    struct Case {
        const char* Text;
        bool Ok;
        int Value;
    };
    // The same bits can pass in one form and fail in the other: 0x80000000 is the smallest int,
    // while 2147483648 is one past the largest. The hexadecimal limit is on the value, not on the
    // number of digits, as 0x000000001 has nine digits and still passes. Blanks, fractions,
    // exponents and trailing letters are refused, not skipped or cut off.
    const Case cases[] = {
        {"0", true, 0},
        {"640", true, 640},
        {"-56", true, -56},
        {"+7", true, 7},
        {"-0", true, 0},
        {"00012", true, 12},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"0xFFFFFFFF", true, -1},
        {"0x80000000", true, std::numeric_limits<int>::min()},
        {"0x000000001", true, 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0x100000000", false, 0},
        {"-0xFFFFFFFF", false, 0},
        {"-0x10", false, 0},
        {"+0x10", false, 0},
        {"0x", false, 0},
        {"0xG", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1.5", false, 0},
        {"12abc", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 4242, so it shows whether the parser wrote anything. A refused text has
        // to leave the caller's value as it was.
        int v = 4242;
        EXPECT_EQ(ParseIntegerText(c.Text, v), c.Ok) << '"' << c.Text << '"';
        EXPECT_EQ(v, c.Ok ? c.Value : 4242) << '"' << c.Text << '"';
    }
}

// The text has at most 15 significant digits with trailing zeros dropped, in the layout of
// printf's %.15G, and the given separator takes the place of the point.
TEST(FloatText, FifteenDigitsAndTheSeparator)
{
    struct Case {
        double Value;
        const char* Separator;
        const char* Text;
    };
    // 123456789012345 has exactly 15 digits and stays plain, while 1e15 would need 16 and turns to
    // the exponent form. An empty separator falls back to the point, and one of several characters
    // is put in whole. 1E+300 has no fraction, so its text is the same under each separator.
    const Case cases[] = {
        {double(0.1f), ".", "0.100000001490116"},
        {1e300, ".", "1E+300"},
        {1e300, ",", "1E+300"},
        {-2.5e-7, ".", "-2.5E-07"},
        {2.5, ",", "2,5"},
        {2.5, "", "2.5"},
        {2.5, "::", "2::5"},
        {1.0 / 3, ".", "0.333333333333333"},
        {0.0, ".", "0"},
        {-0.0, ".", "-0"},
        {123456789012345.0, ".", "123456789012345"},
        {1e15, ".", "1E+15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatText(c.Value, c.Separator), c.Text) << c.Value << " under '" << c.Separator << "'";
}

TEST(ParseFloatText, TakesOnlyTheGivenSeparatorAndRefusesOverflow)
{
    struct Case {
        const char* Text;
        const char* Separator;
        bool Ok;
        double Value;
    };
    const Case cases[] = {
        {"2.5", ".", true, 2.5},
        {"2,5", ",", true, 2.5},
        {",5", ",", true, 0.5},
        {"5.", ".", true, 5},
        {"+1.5", ".", true, 1.5},
        {"-2.5E-07", ".", true, -2.5e-7},
        {"1e300", ".", true, 1e300},
        {"1E+300", ",", true, 1e300},
        {"2::5", "::", true, 2.5},
        {"1e-400", ".", true, 0},
        {"1,5", ".", false, 0},
        {"1.5", ",", false, 0},
        {"1e400", ".", false, 0},
        {"-1e400", ".", false, 0},
        {"1E", ".", false, 0},
        {"E5", ".", false, 0},
        {".", ".", false, 0},
        {"", ".", false, 0},
        {"--1", ".", false, 0},
        {" 1", ".", false, 0},
        {"1 ", ".", false, 0},
        {"1.5.2", ".", false, 0},
        {"INF", ".", false, 0},
        {"NAN", ".", false, 0},
        {"0x10", ".", false, 0},
        // Next to a power of two the nearest double, not the power (which mingw-w64's strtod gives).
        {"3.839223843572815E-239", ".", true, 0x1.fffffffffffffp-793},
        {"1.8687756769780510E+196", ".", true, 0x1.fffffffffffffp+651},
    };
    for (const Case& c : cases) {
        double v = 42;
        EXPECT_EQ(ParseFloatText(c.Text, c.Separator, v), c.Ok) << '"' << c.Text << "\" under '" << c.Separator << "'";
        EXPECT_EQ(v, c.Ok ? c.Value : 42) << '"' << c.Text << '"';
    }
}

TEST(StoredFloatText, FifteenDigitsWhereTheyGiveTheBitsBackElseTheShortestThatDo)
{
    struct Case {
        double Value;
        bool Single;  // written as a float (StoredSingleText)
        const char* Separator;
        const char* Text;
    };
    const Case cases[] = {
        // Values whose 15 digits read back exactly keep that text.
        {0.1, false, ".", "0.1"},
        {-2.5e-7, false, ".", "-2.5E-07"},
        {1e300, false, ",", "1E+300"},
        {123456789012345.0, false, ".", "123456789012345"},
        {5e-324, false, ".", "4.94065645841247E-324"},  // the 15 digits read back as the smallest denormal
        {-0.0, false, ".", "-0"},
        // The others take the fewest digits that do, in the same layout.
        {0.1 + 0.2, false, ".", "0.30000000000000004"},
        {0.1 + 0.2, false, ",", "0,30000000000000004"},
        {1.0 / 3, false, ".", "0.3333333333333333"},
        {3.141592653589793, false, ".", "3.141592653589793"},
        {2.2250738585072014e-308, false, ".", "2.2250738585072014E-308"},
        {1234567890123456.8, false, ".", "1.2345678901234568E+15"},
        {123456789012345.67, false, ".", "123456789012345.67"},
        {0.00012345678901234567, false, ".", "0.00012345678901234567"},
        {DBL_MAX, false, ".", "1.7976931348623157E+308"},  // its 15 digits overflow
        {-DBL_MAX, false, "::", "-1::7976931348623157E+308"},
        // Below a power of two the nearest of the shortest texts can lie above the power.
        {0x1.fffffffffffffp-793, false, ".", "3.839223843572815E-239"},
        {0x1.fffffffffffffp+651, false, ".", "1.868775676978051E+196"},
        // A float keeps the 15 digits of its widened value, which always give it back; the same
        // value given as a double takes the digits of a double.
        {0.1f, true, ".", "0.100000001490116"},
        {0.1f, false, ".", "0.10000000149011612"},
        {0.1f, true, ",", "0,100000001490116"},
        {FLT_MAX, true, ".", "3.40282346638529E+38"},
        {FLT_TRUE_MIN, true, ".", "1.40129846432482E-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string text = "untouched";
        ASSERT_TRUE(c.Single ? StoredSingleText(static_cast<float>(c.Value), c.Separator, text)
                             : StoredFloatText(c.Value, c.Separator, text));
        EXPECT_EQ(text, c.Text);
        double back = 0;
        ASSERT_TRUE(ParseFloatText(text, c.Separator, back));
        EXPECT_EQ(c.Single ? static_cast<float>(back) : back, c.Value);
        EXPECT_EQ(std::signbit(back), std::signbit(c.Value));
    }
}

// A refusal returns false and leaves the output text alone, which is why one string can serve all
// the refused cases in turn.
TEST(StoredFloatText, RefusesWhatNoTextGivesBack)
{
    std::string text = "untouched";
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    // NaN and the infinities stay what they are when narrowed, so both functions get a value that
    // is not finite.
    for (double v : refused) {
        EXPECT_FALSE(StoredFloatText(v, ".", text)) << v;
        EXPECT_FALSE(StoredSingleText(static_cast<float>(v), ".", text)) << v;
        EXPECT_EQ(text, "untouched");
    }
    // A separator made of digits would read back as another number.
    EXPECT_FALSE(StoredFloatText(2.5, "1", text));
    // This value needs more than 15 digits, so it checks that the longer texts are held to the
    // same rule as the short text of 2.5, which would become 215.
    EXPECT_FALSE(StoredFloatText(0.1 + 0.2, "1", text));
    EXPECT_FALSE(StoredSingleText(2.5f, "1", text));
    EXPECT_TRUE(StoredFloatText(25, "1", text));  // no point, so no separator to mistake
    EXPECT_EQ(text, "25");
}

// The question is whether narrowing overflows, not whether it is exact: 0.1 fits although it loses
// digits, and 1e-50 fits although it becomes zero. Infinities and NaN fit because they have float
// counterparts.
TEST(FitsFloat, OnlyDoublesThatRoundToAFiniteFloat)
{
    // A tie rounds to the neighbour with an even last bit, which here is 2^128 and no finite
    // float. So this value is the first that fails, and the double just below it is the largest
    // that fits.
    const double halfway = 3.4028235677973366e38;  // between FLT_MAX and 2^128
    struct Case {
        double Value;
        bool Fits;
    };
    const Case cases[] = {
        {FLT_MAX, true},
        {-double(FLT_MAX), true},
        {std::nextafter(halfway, 0.0), true},
        {halfway, false},
        {-halfway, false},
        {1e300, false},
        {DBL_MAX, false},
        {1e-50, true},
        {0.1, true},
        {std::numeric_limits<double>::infinity(), true},
        {std::numeric_limits<double>::quiet_NaN(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitsFloat(c.Value), c.Fits) << c.Value;
    // What fits rounds as the nearest float, without overflow.
    EXPECT_EQ(static_cast<float>(std::nextafter(halfway, 0.0)), FLT_MAX);
}

TEST(NumberTexts, RandomValuesRoundTrip)
{
    const unsigned seed = SeedFromTime();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    const char* separators[] = {".", ",", "::", "\xA0"};
    for (int i = 0; i < 20000; ++i) {
        // Integers: the decimal text and the hexadecimal text of the same 32 bits.
        const int n = static_cast<int>(static_cast<unsigned>(rng()));
        int back = 0;
        ASSERT_TRUE(ParseIntegerText(std::to_string(n), back));
        ASSERT_EQ(back, n);
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(n));
        ASSERT_TRUE(ParseIntegerText(hex, back));
        ASSERT_EQ(back, n) << hex;

        // Doubles from random bits: every finite one reads back with its very bits, in its 15-digit
        // text where that gives them.
        const char* sep = separators[rng() % std::size(separators)];
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        std::string text;
        ASSERT_EQ(StoredFloatText(d, sep, text), std::isfinite(d)) << d;
        if (std::isfinite(d)) {
            double read = 0;
            ASSERT_TRUE(ParseFloatText(text, sep, read)) << text;
            ASSERT_EQ(read, d) << text;
            ASSERT_EQ(std::signbit(read), std::signbit(d)) << text;
            if (FifteenDigitsGiveItBack(d)) {
                ASSERT_EQ(text, FloatText(d, sep));
            } else {
                ASSERT_GT(text.size(), FloatText(d, sep).size()) << text;
            }
        }

        // Floats come back exactly, through the 15 digits of their widened double.
        const uint32_t fbits = static_cast<uint32_t>(rng());
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        ASSERT_EQ(StoredSingleText(f, sep, text), std::isfinite(f));
        if (std::isfinite(f)) {
            ASSERT_EQ(text, FloatText(f, sep));
            double read = 0;
            ASSERT_TRUE(ParseFloatText(text, sep, read));
            ASSERT_TRUE(FitsFloat(read)) << text;
            ASSERT_EQ(static_cast<float>(read), f) << text;
        }
    }
}

// The significant digits of a number's text: no sign, point or exponent, and no zeros before the
// first digit or after the last that is not zero.
std::string SignificantDigits(std::string_view text)
{
    std::string digits;
    for (const char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9' && (c != '0' || !digits.empty()))
            digits += c;
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// Where 15 digits do not give the bits back, the stored text has the digits of the standard
// library's shortest round trip (std::to_chars): as few as read back, and of those the nearest.
// Powers of two are where the nearest decimal of a length can miss while the one on the value's
// other side reads back, since the doubles below them lie twice as close as those above.
TEST(StoredFloatText, TheLongerTextHasTheDigitsOfTheShortestRoundTrip)
{
    const unsigned seed = SeedFromTime();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::vector<double> values;
    for (int k = -1074; k <= 1023; ++k) {
        const double power = std::ldexp(1.0, k);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL), -power});
    }
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
    }
    int longer = 0;
    for (const double d : values) {
        if (FifteenDigitsGiveItBack(d))
            continue;
        ++longer;
        std::string text;
        ASSERT_TRUE(StoredFloatText(d, ".", text)) << d;
        char shortest[64];
        *std::to_chars(shortest, shortest + sizeof shortest - 1, d, std::chars_format::scientific).ptr = '\0';
        ASSERT_EQ(SignificantDigits(text), SignificantDigits(shortest)) << text << " against " << shortest;
    }
    EXPECT_GT(longer, 10000);  // most random doubles need more than 15 digits
}

// A text is put in quotes only if reading it back would change it: when it has blanks at an end,
// or when it starts and ends with the same quote character. Other texts are stored as they are.
TEST(IniValueText, QuotesWhatAReaderWouldStripAndRefusesLineBreaks)
{
    struct Case {
        std::string Text;
        bool Ok;
        std::string Stored;
    };
    const std::string longest(MaxIniValueLength, 'x');
    // A text that is already quoted gets a second pair, since a reader takes off one. A lone or
    // unmatched quote is not taken off and needs none. The length limit applies to the stored
    // form: the case ending in a blank is just within it, but its two added quotes carry it over.
    // The \x1a literals are split because the e of "eof" would otherwise be read as part of the
    // escape.
    const Case cases[] = {
        {"plain", true, "plain"},
        {"", true, ""},
        {"in side", true, "in side"},
        {"a=b;c[d]", true, "a=b;c[d]"},
        {"\"half", true, "\"half"},
        {"mixed'", true, "mixed'"},
        {"\"mixed'", true, "\"mixed'"},
        {"\"", true, "\""},
        {"  padded  ", true, "\"  padded  \""},
        {"\ttab", true, "\"\ttab\""},
        {"vt\v", true, "\"vt\v\""},
        {"ff\f", true, "\"ff\f\""},
        {"\x1a"
         "eof",
         true,
         "\"\x1a"
         "eof\""},
        {"\"quoted\"", true, "\"\"quoted\"\""},
        {"'single'", true, "\"'single'\""},
        {"\"\"", true, "\"\"\"\""},
        {longest, true, longest},
        {std::string(MaxIniValueLength - 1, 'x') + " ", false, ""},
        {longest + "x", false, ""},
        {"x\r\nb=evil", false, ""},
        {"line\n", false, ""},
        {"cr\r", false, ""},
        {std::string("zero\0byte", 9), false, ""},
    };
    for (const Case& c : cases) {
        std::string stored = "untouched";
        const bool ok = IniValueText(c.Text, stored);
        EXPECT_EQ(ok, c.Ok) << '"' << c.Text.substr(0, 40) << '"';
        EXPECT_EQ(stored, c.Ok ? c.Stored : "untouched") << '"' << c.Text.substr(0, 40) << '"';
        if (ok) {
            // The expected forms above would prove little if the reader disagreed, so each stored
            // text is also read back and must give the original.
            EXPECT_EQ(ProfileReadBack(stored), c.Text);
        }
    }
}

// A name is refused if it is empty, has blanks at either end, starts like a section or a comment,
// or holds an equals sign, a line break or a zero byte.
TEST(IsIniKeyName, OnlyNamesThatAreFoundAgain)
{
    struct Case {
        std::string Name;
        bool Ok;
    };
    // The position matters for some characters: a semicolon or an opening bracket is refused at
    // the start and accepted further in. The last name is built with its length, because the zero
    // byte would otherwise end it after the a.
    const Case cases[] = {
        {"FormMainTop", true}, {"a b", true},     {"x]y", true},   {"#hash", true}, {"\"q\"", true},
        {"mid;semi", true},    {"mid[br", true},  {"", false},     {"k=v", false},  {"[sec]", false},
        {";comment", false},   {" sp ", false},   {"sp ", false},  {"\tsp", false}, {"sp\v", false},
        {"sp\f", false},       {"\x1asp", false}, {"a\rb", false}, {"a\nb", false}, {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIniKeyName(c.Name), c.Ok) << '"' << c.Name << '"';
    // Section names follow other rules than keys: the empty name is valid, and a closing bracket,
    // which a key may hold, is refused because it would end the header early.
    EXPECT_TRUE(IsIniSectionName(""));
    EXPECT_TRUE(IsIniSectionName("Settings"));
    EXPECT_FALSE(IsIniSectionName("a]b"));
    EXPECT_FALSE(IsIniSectionName(" padded"));
    EXPECT_FALSE(IsIniSectionName("a\nb"));
}

// The two questions are independent: a path can be relative and name a device, be one of the two,
// or neither.
TEST(IniPaths, RelativePathsAndDeviceNames)
{
    struct Case {
        const wchar_t* Path;
        bool Relative;
        bool Device;
    };
    // A device is recognised by the last part of the path, in any case, up to its first dot or
    // colon and without blanks before that: "Aux .ini" and "nul..ini" both count. COM and LPT need
    // exactly one digit from 1 to 9, for which a superscript digit also counts, so COM0 and COM10
    // are ordinary names.
    const Case cases[] = {
        {L"settings.ini", true, false},
        {L"sub\\settings.ini", true, false},
        {L"..\\settings.ini", true, false},
        {L"C:\\Apps\\Demo.ini", false, false},
        {L"c:/Apps/Demo.ini", false, false},
        {L"C:Demo.ini", false, false},  // drive-relative: a drive is named
        {L"\\Demo.ini", false, false},
        {L"\\\\server\\share\\Demo.ini", false, false},
        {L"NUL", true, true},
        {L"nul.ini", true, true},
        {L"C:\\Apps\\NUL.tar.gz", false, true},
        {L"C:\\Apps/con", false, true},
        {L"Aux .ini", true, true},
        {L"PRN:", true, true},
        {L"nul..ini", true, true},
        {L"COM1", true, true},
        {L"lpt9.txt", true, true},
        {L"COM\u00B9.ini", true, true},
        {L"LPT\u00B3", true, true},
        {L"CONIN$", true, true},
        {L"conout$", true, true},
        {L"COM10", true, false},
        {L"COM0", true, false},
        {L"NULL", true, false},
        {L"xnul.ini", true, false},
        {L"C:\\nul.d\\Demo.ini", false, false},  // only the last part names a file
        {L"C:\\Apps\\", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRelativePath(c.Path), c.Relative) << std::wstring(c.Path).size();
        EXPECT_EQ(NamesDevice(c.Path), c.Device) << std::wstring(c.Path).size();
    }
}

// Draws short texts from the characters that have a meaning in an INI file, so that quotes, blanks
// and breaks often meet at the ends, where the quoting is decided.
TEST(IniValueText, RandomHostileTextsReadBackOrAreRefused)
{
    const unsigned seed = SeedFromTime();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const char alphabet[] = " \t\v\f\x1a\"'=;[]#\r\n\0aZ\xA9\xFF";
    for (int i = 0; i < 50000; ++i) {
        // The length runs from 0 to 7, so the empty text comes up often and the length limit is
        // not meant to play a part.
        std::string text(rng() % 8, ' ');
        for (char& c : text)
            c = alphabet[rng() % (sizeof alphabet - 1)];
        std::string stored;
        // The set is built with its length of 3, as the zero byte would otherwise be dropped from
        // it. These three characters must be the only reason for a refusal.
        const bool breaks = text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
        ASSERT_EQ(IniValueText(text, stored), !breaks);
        if (!breaks) {
            ASSERT_EQ(ProfileReadBack(stored), text);
        }
    }
}
