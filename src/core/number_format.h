#pragma once
// Number texts of quantities: every value shown, printed or stored as text
// goes through these routines, so their rounding is part of stored results.
//
// FixedText is the one fixed-point conversion beneath them: the value is
// rounded once, at the given number of decimals or at `precision` significant
// digits when that comes first, an exact half going away from zero; the text
// has exactly `decimals` decimals, "." as separator, no grouping, and no sign
// when it reads as zero.
#include <string>
#include <string_view>

namespace mirn {

std::string FixedText(long double v, int decimals, int precision = 10);

std::string FormatFixed0(float v);
// One decimal; the result is L + 0.1 when v - L exceeds 0.049 (L = v rounded
// down to a multiple of 0.1), else L.
std::string FormatFixed1(float v);
// Two decimals on the magnitude, corrected up when its remainder above the
// lower hundredth exceeds 0.0049; "-" put back in front ("-0.00" possible).
std::string FormatFixed2(float v);
std::string FormatFixed2D(double v);
std::string FormatFixed3(float v);
// Three decimals without trailing zeros and without a trailing point.
std::string FormatFixed3Trim(float v);
std::string FormatFixed5(float v);
// A number as the printouts write it: `decimals` decimals, rounded to at
// most `precision` significant digits, thousands grouped with "," and "."
// as the decimal point whatever the machine's locale (12,345.600). A value
// with more than `precision` digits before the point is written in exponent
// form (1.2345E+12).
std::string FormatNumber(long double v, int precision, int decimals);
// Decimal digits grouped by three with ",".
std::string GroupThousands(std::string_view digits);
// The value read back from its two-decimal text.
float RoundTo2(float v);

// Rounds to a whole device unit, halves to even. No conversion is left
// undefined: a value that is no number gives 0, one beyond ±1e8 is held
// there (no screen or page is that large).
int RoundToDevice(double v);
// The value read back from its three-decimal text (FormatFixed3).
float RoundTo3(float v);
// The same in double, for sums that must stay exact beyond single precision.
double RoundTo3D(double v);

// s preceded by blanks up to `width` CP932 bytes; s unchanged when not shorter.
std::string PadLeft(std::string_view s, int width);

// Conversions of typed texts as the class library does them: leading blanks
// are skipped, nothing may follow the number. Integers: optional sign and
// decimal digits, or "$" and hexadecimal digits; the value must fit in 32 bits.
bool ParseIntText(std::string_view s, int& out);
// Decimals: optional sign, digits with an optional "." and fraction, an
// optional exponent ("E" or "e", sign, digits). Read to the nearest extended
// value.
bool ParseFloatText(std::string_view s, long double& out);
// The number of a fixed-point text (0 when it does not parse).
long double NumberOfText(std::string_view s);

}  // namespace mirn
