// Display scale: MulDiv's rounding in plain integer arithmetic.
#include "layout/DisplayScale.h"

#include <cstdint>

int MulDivRounded(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;  // fits: |product| <= 2^62
    long long divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Division truncates toward zero, so half the divisor, positive by now, is added away from
    // zero first: 5 * 144 / 96 gives (720 + 48) / 96 = 8, and -5 gives -8.
    const long long half = divisor / 2;
    const long long result = (product >= 0 ? product + half : product - half) / divisor;
    if (result > INT32_MAX || result < -INT32_MAX)
        return -1;
    return static_cast<int>(result);
}
