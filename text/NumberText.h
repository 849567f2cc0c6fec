// Integer and floating-point texts as the settings store keeps them in INI files, and the range
// rules for reading them into narrower types.
#pragma once

#include <string>
#include <string_view>

// Decimal digits after an optional '-' or '+', for values that fit a 32-bit int; or "0x" or "0X"
// and hexadecimal digits without a sign, giving the 32 bits they spell ("0xFFFFFFFF" is -1).
// False, leaving value alone, for every other text: blanks, a signed hexadecimal, the empty text.
bool ParseIntegerText(std::string_view text, int& value);

// The general number format with at most 15 significant digits ("0.1", "1E+300", "-2.5E-07"), the
// separator in place of the decimal point (an empty separator is taken as ".").
std::string FloatText(double value, std::string_view separator);
// An optional sign, digits with at most one separator among them, then an optional exponent;
// at least one digit before the exponent. False, leaving value alone, for other texts and for
// values beyond the range of a double.
bool ParseFloatText(std::string_view text, std::string_view separator, double& value);
// The text the INI file keeps for a double, reading back with the value's very bits: FloatText
// where its 15 digits give them back (so such values keep that text), else the fewest digits that
// do, laid out as FloatText lays out its digits. False for values that are not finite, and under a
// separator that the reader would take for part of the number.
bool StoredFloatText(double value, std::string_view separator, std::string& text);
// The text the INI file keeps for a float: FloatText of the widened value, whose 15 digits always
// give the float back (a float needs 9). False as for StoredFloatText.
bool StoredSingleText(float value, std::string_view separator, std::string& text);

// True when converting the double to a float is defined: infinities and NaN carry over, and a finite
// value must round to a finite float (beyond that the conversion is undefined behaviour).
bool FitsFloat(double value);
