// Display-scale arithmetic: design lengths at 96, 120, 144, 168, 192 and 288 dpi and back, worked
// out by hand; MulDiv's rounding at its edges (and, in the Windows build, against MulDiv itself);
// the width of one-pixel lines.
#include "layout/DisplayScale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
// The order is that of the columns in the two tables below. A further DPI needs another column in
// both tables and a higher bound in both loops, which count to 6.
const int Dpis[] = {96, 120, 144, 168, 192, 288};
}

TEST(DisplayScale, ScalesDesignLengthsToTheNearestPixelAndBackExactly)
{
    struct Row {
        int Design;
        int At[6];  // at each of Dpis
    };
    // An entry is Design * dpi / 96, rounded: 13 at 120 dpi is 16.25 and gives 16. The way back is
    // exact because scaling down shrinks the rounding error: 16 * 96 / 120 is 12.8, which rounds
    // to 13 again. This holds because none of these DPIs is below 96.
    const Row rows[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {1, {1, 1, 2, 2, 2, 3}},  // 1.25 1.5 1.75
        {2, {2, 3, 3, 4, 4, 6}},  // 2.5 3 3.5
        {3, {3, 4, 5, 5, 6, 9}},  // 3.75 4.5 5.25
        {5, {5, 6, 8, 9, 10, 15}},  // 6.25 7.5 8.75
        {7, {7, 9, 11, 12, 14, 21}},  // 8.75 10.5 12.25
        {13, {13, 16, 20, 23, 26, 39}},  // 16.25 19.5 22.75
        {22, {22, 28, 33, 39, 44, 66}},  // 27.5 33 38.5
        {90, {90, 113, 135, 158, 180, 270}},  // 112.5 135 157.5
        {172, {172, 215, 258, 301, 344, 516}},
        {-1, {-1, -1, -2, -2, -2, -3}},  // halves away from zero
        {-11, {-11, -14, -17, -19, -22, -33}},  // -13.75 -16.5 -19.25
        {-13, {-13, -16, -20, -23, -26, -39}},
    };
    for (const Row& row : rows)
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::to_string(row.Design) + " at " + std::to_string(Dpis[i]) + " dpi");
            EXPECT_EQ(ScaleToDpi(row.Design, Dpis[i]), row.At[i]);
            EXPECT_EQ(ScaleFromDpi(row.At[i], Dpis[i]), row.Design);
        }
}

TEST(DisplayScale, TakesPixelsBackToTheNearestDesignLength)
{
    struct Row {
        int Pixels;
        int Design[6];  // at each of Dpis
    };
    // From pixels to design lengths there is no exact way back, as several pixel lengths share one
    // design length: at 192 dpi both 1 and 2 pixels give 1. At 288 dpi a single pixel is a third
    // of a design unit and becomes 0.
    const Row rows[] = {
        {1, {1, 1, 1, 1, 1, 0}},  // 0.8 0.67 0.57 0.5 0.33
        {2, {2, 2, 1, 1, 1, 1}},  // 1.6 1.33 1.14 1 0.67
        {3, {3, 2, 2, 2, 2, 1}},  // 2.4 2 1.71 1.5 1
        {5, {5, 4, 3, 3, 3, 2}},  // 4 3.33 2.86 2.5 1.67
        {-1, {-1, -1, -1, -1, -1, 0}},  // -0.5 at 192 goes away from zero
        {-3, {-3, -2, -2, -2, -2, -1}}, {-17, {-17, -14, -11, -10, -9, -6}},  // -13.6 -11.33 -9.71 -8.5 -5.67
    };
    for (const Row& row : rows)
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::to_string(row.Pixels) + " px at " + std::to_string(Dpis[i]) + " dpi");
            EXPECT_EQ(ScaleFromDpi(row.Pixels, Dpis[i]), row.Design[i]);
        }
}

TEST(MulDivRounded, RoundsHalvesAwayFromZeroAndGivesMinusOneAsMulDivDoes)
{
    struct Case {
        int Number, Numerator, Denominator, Result;
    };
    // The sign is settled for the whole quotient before rounding, so -3 * 1 / 2 and 3 * 1 / -2
    // both give -2. The result -1 is ambiguous: it stands for overflow and for a zero denominator,
    // but is also the true result of -2 * 1 / 3. INT_MIN * 1 / 1 gives -1 although the quotient
    // would fit an int.
    const Case cases[] = {
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {3, -1, 2, -2},
        {3, 1, -2, -2},
        {-3, 1, -2, 2},
        {-3, -1, -2, -2},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {0, 5, -7, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
        {INT_MAX, 1, 1, INT_MAX},
        {-INT_MAX, 1, 1, -INT_MAX},
        {INT_MAX, 2, 1, -1},  // beyond 32 bits
        {INT_MIN, 1, 1, -1},
        {INT_MIN, -1, 2, 1073741824},
        {5, 7, 0, -1},  // no denominator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Number) + " * " + std::to_string(c.Numerator) + " / " +
                     std::to_string(c.Denominator));
        EXPECT_EQ(MulDivRounded(c.Number, c.Numerator, c.Denominator), c.Result);
    }
    // The DPI is the divisor on the way back, so a DPI of 0 comes out as -1 and not as a division
    // by zero.
    EXPECT_EQ(ScaleFromDpi(10, 0), -1);
}

#ifdef _WIN32
// Under Wine, against the system's own MulDiv, which the form library used before.
TEST(MulDivRounded, GivesWhatMulDivGives)
{
    // Every number is multiplied by every other and by itself, over 19 divisors. The larger ones
    // push the product past 32 bits: 70001 * 70001 is already 4900140001.
    const int numbers[] = {INT_MIN, -INT_MAX, -1000003, -70001, -17, -11, -3,  -2,    -1,      0,
                           1,       2,        3,        5,      11,  22,  172, 70001, 1000003, INT_MAX};
    const int divisors[] = {-INT_MAX, -288, -192, -96, -3, -2, -1, 0, 1, 2, 3, 7, 96, 120, 144, 168, 192, 288, INT_MAX};
    for (int a : numbers)
        for (int b : numbers)
            for (int c : divisors) {
                // Wine's MulDiv (8 and 10) gives INT_MIN over a negative divisor the wrong
                // sign (seen here); no DPI is negative.
                if (c < 0 && a == INT_MIN)
                    continue;
                // The loops make several thousand calls, so the first difference ends the test.
                ASSERT_EQ(MulDivRounded(a, b, c), MulDiv(a, b, c)) << a << " * " << b << " / " << c;
            }
}
#endif

TEST(DisplayScale, DrawsOnePixelLinesInWholePixelsPerScale)
{
    // The width is dpi / 96 rounded to the nearest whole number, with halves going up, but at
    // least 1. It therefore changes at 144, 240 and 336, and the values just below those check the
    // edges. At 0 dpi the lower limit keeps the line visible.
    const int dpis[] = {0, 48, 96, 120, 143, 144, 168, 192, 239, 240, 288, 335, 336};
    const int widths[] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4};
    // The count comes from dpis alone, so widths must have an entry for each of them.
    for (size_t i = 0; i < std::size(dpis); ++i)
        EXPECT_EQ(LineWidthForDpi(dpis[i]), widths[i]) << dpis[i] << " dpi";
}
