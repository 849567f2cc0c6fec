// Display scale: lengths of the 96-dpi design at a display's DPI and back, and the width of the
// design's one-pixel lines.
#pragma once

// Layouts give lengths at DesignDpi; a form shows them at its own DPI.
constexpr int DesignDpi = 96;

// number * numerator / denominator, computed in 64 bits and rounded to the nearest integer,
// halves away from zero, as Windows' MulDiv rounds; -1, as MulDiv gives, when the denominator
// is 0 or the result is beyond +-2147483647.
int MulDivRounded(int number, int numerator, int denominator);

// A design length in pixels at dpi, rounded to the nearest pixel (halves away from zero).
inline int ScaleToDpi(int designValue, int dpi)
{
    return MulDivRounded(designValue, dpi, DesignDpi);
}
// The design length of a length in pixels at dpi.
inline int ScaleFromDpi(int value, int dpi)
{
    return MulDivRounded(value, DesignDpi, dpi);
}
// The width of a design one-pixel line at dpi, in whole pixels: 1 up to 149 %, 2 from 150 % to
// 249 %, 3 from 250 %, ... so that lines stay sharp and equal at every scale.
constexpr int LineWidthForDpi(int dpi)
{
    const int width = (2 * dpi + DesignDpi) / (2 * DesignDpi);  // dpi / 96, rounded half up
    return width > 1 ? width : 1;
}
