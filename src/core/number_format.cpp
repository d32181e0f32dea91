/*
 * Converts numbers to decimal text and typed text back to numbers, with the rounding done on exact
 * integers rather than on floating-point products. FixedText does the fixed-point work: it splits
 * the value into mantissa and exponent, scales it in 128 bits and places the point in the digit
 * string. The Format functions adjust, trim or group its text. ParseFloatText is the way back,
 * used by the corrections that compare a value with its own text and, through NumberOfText, by the
 * rounding functions.
 */
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/text.h"

namespace mirn {

namespace {

using u128 = unsigned __int128;

u128 Pow10(int n) {
  u128 r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

std::string DigitsOf(u128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v != 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

// Rounds num / den to the nearest integer, halves up (num, den > 0).
u128 RoundQuotient(u128 num, u128 den) {
  u128 q = num / den;
  u128 r = num % den;
  // Same as 2 * r >= den, but without a doubling that could overflow 128 bits. For 5 / 2, q is 2
  // and r is 1, and 1 >= 1 lifts the result to 3.
  if (r >= den - r) ++q;
  return q;
}

}  // namespace

std::string FixedText(long double v, int decimals, int precision) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  // The cap also protects the arithmetic below: a 64-bit mantissa times 10^18 stays under 2^124.
  if (decimals > 18) decimals = 18;
  if (precision < 1) precision = 1;
  bool negative = std::signbit(v);
  long double a = std::fabs(v);

  // Below this limit the whole part fits in the 64-bit integer used to count its digits. At or
  // above it, precision is ignored.
  if (a >= 1e18L) {
    // Beyond any quantity: plain conversion.
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
  }

  int intDigits = 0;  // digits before the point (0 below 1)
  // Counted before rounding, so 9.99 with precision 2 and two decimals is rounded at the first
  // decimal and reads "10.00".
  if (a >= 1.0L) intDigits = static_cast<int>(DigitsOf(static_cast<u128>(static_cast<std::uint64_t>(a))).size());
  // Goes negative when the whole part is longer than precision: 1234567 with precision 5 gives q =
  // -2, is rounded to 12346 hundreds and reads "1234600".
  int q = std::min(decimals, precision - intDigits);  // decimal place of the rounding

  u128 rounded = 0;
  if (a != 0.0L) {
    int ex = 0;
    long double f = std::frexp(a, &ex);  // a = f * 2^ex, 0.5 <= f < 1
    // f is below 1, so the scaled mantissa fits in 64 bits, with its top bit set.
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 64));
    int e = ex - 64;  // a = m * 2^e exactly
    u128 num = m;
    u128 den = 1;
    if (q >= 0) num *= Pow10(q);
    else den *= Pow10(-q);
    if (e >= 0) {
      num <<= e;
    } else if (-e >= 127 - 4 * std::max(0, -q)) {
      num = 0;  // far below half a unit of the last place
    } else {
      den <<= -e;
    }
    rounded = num == 0 ? 0 : RoundQuotient(num, den);
  }

  std::string digits = DigitsOf(rounded);
  std::string text;
  if (q >= 0) {
    // Ensures at least one digit before the point: 0.05 with q = 2 has the digits "5", padded to
    // "005" and split into "0" and "05".
    if (static_cast<int>(digits.size()) <= q) digits.insert(0, q + 1 - digits.size(), '0');
    text = digits.substr(0, digits.size() - q);
    if (decimals > 0) {
      text += '.';
      text += digits.substr(digits.size() - q);
      // Restores the decimals that precision cut off: 1234.5678 with three decimals and precision
      // 6 is rounded to 1234.57 and reads "1234.570".
      text.append(decimals - q, '0');
    }
  } else {
    text = rounded == 0 ? std::string("0") : digits + std::string(-q, '0');
    if (decimals > 0) text += '.' + std::string(decimals, '0');
  }
  // Tests the rounded value, not v, so -0.001 at two decimals reads "0.00".
  if (negative && rounded != 0) text.insert(0, "-");
  return text;
}

std::string FormatFixed0(float v) { return FixedText(v, 0); }

std::string GroupThousands(std::string_view digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes where the digits still to come are a multiple of three: "12345" gets it before
    // index 2. The test i > 0 stops "123" from becoming ",123".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return out;
}

std::string FormatNumber(long double v, int precision, int decimals) {
  if (!std::isfinite(v)) return FixedText(v, decimals, precision);
  if (std::fabs(v) >= std::pow(10.0L, precision)) {
    char buf[64];
    // One digit stands before the point, hence precision - 1 decimals: 1234567 with precision 5
    // becomes 1.2346E+06.
    std::snprintf(buf, sizeof buf, "%.*LE", std::max(precision - 1, 0), v);
    return buf;
  }
  std::string text = FixedText(v, decimals, precision);
  std::size_t start = text[0] == '-' ? 1 : 0;
  std::size_t dot = text.find('.');
  std::size_t end = dot == std::string::npos ? text.size() : dot;
  // Sign and decimals stay out of the grouping: "-1234.50" becomes "-1,234.50".
  return text.substr(0, start) + GroupThousands(text.substr(start, end - start)) + text.substr(end);
}

std::string FormatFixed1(float v) {
  if (std::fabs(static_cast<long double>(v)) < 0.0001L) v = 0.0f;
  std::string s = FixedText(v, 1);
  long double n = 0;
  if (!ParseFloatText(s, n)) return s;  // "INF", "NAN": nothing to correct
  // Lifts values just short of the half: 2.3495 first reads "2.3", the remainder 0.0495 exceeds
  // 0.049, and the result is "2.4". The remainder is signed, so -2.3505 moves from "-2.4" to
  // "-2.3".
  if (static_cast<long double>(v) - n > 0.049L) {
    float up = static_cast<float>(n + 0.1L);
    s = FixedText(up, 1);
  }
  return s;
}

namespace {

template <typename T>
std::string Fixed2Corrected(T v) {
  // Also drops the sign of tiny values: -0.00005 gives "0.00", while -0.001 gives "-0.00".
  if (std::fabs(static_cast<long double>(v)) < 0.0001L) v = 0;
  bool negative = v < 0;
  if (negative) v = -v;
  std::string s = FixedText(v, 2);
  long double n = 0;
  if (!ParseFloatText(s, n)) return negative ? "-" + s : s;  // "INF", "NAN"
  // 1.23495 first reads "1.23"; the remainder 0.00495 exceeds 0.0049, so it becomes "1.24".
  if (static_cast<long double>(v) - n > 0.0049L) {
    float up = static_cast<float>(n + 0.01L);
    s = FixedText(up, 2);
  }
  return negative ? "-" + s : s;
}

}  // namespace

std::string FormatFixed2(float v) { return Fixed2Corrected<float>(v); }
std::string FormatFixed2D(double v) { return Fixed2Corrected<double>(v); }
std::string FormatFixed3(float v) { return FixedText(v, 3); }
std::string FormatFixed5(float v) { return FixedText(v, 5); }

std::string FormatFixed3Trim(float v) {
  std::string s = FixedText(v, 3);
  auto endsWith0 = [&] { return !s.empty() && s.back() == '0'; };
  // Two passes leave one decimal at least, so "2.500" is already "2.5". "2.000" stops at "2.0",
  // and the steps below take off the last zero and then the point.
  for (int i = 0; i < 2; ++i) {
    if (s.find('.') != std::string::npos && endsWith0()) s.pop_back();
  }
  if (s.find(".0") != std::string::npos && endsWith0()) s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

float RoundTo2(float v) { return static_cast<float>(NumberOfText(FixedText(v, 2))); }

namespace {

// n thousandths read back as the text of them reads: the quotient is
// rounded once to extended, as the text's conversion rounds it.
long double Thousandths(long double n, bool negative) {
  const long double r = n / 1000.0L;
  return negative ? -r : r;
}

}  // namespace

// Below 1e6 the text has three decimals (ten digits in all), the halves
// rounded up: the value times 1000 is exact in double, so is its half-up
// rounding, and the text need not be made.
float RoundTo3(float v) {
  const double a = std::fabs(static_cast<double>(v));
  // Written as a negated comparison so that NaN takes this path too; NaN and infinity have no
  // numeric text and come back as 0.
  if (!(a < 1e6)) return static_cast<float>(NumberOfText(FormatFixed3(v)));
  const double n = std::floor(a * 1000.0 + 0.5);
  // A result of zero loses its sign: -0.0004 gives 0, not -0. For -2.0625, n is 2063 and the
  // result -2.063.
  return n == 0 ? 0.0f : static_cast<float>(Thousandths(n, std::signbit(v)));
}

// Fifteen digits: three decimals below 1e12, where the value times 1000 is
// exact in extended.
double RoundTo3D(double v) {
  const long double a = std::fabs(static_cast<long double>(v));
  // The direct way needs a long double with a mantissa of 64 bits or more; elsewhere the text is
  // made and read back.
  if (!(a < 1e12L) || std::numeric_limits<long double>::digits < 64)
    return static_cast<double>(NumberOfText(FixedText(v, 3, 15)));
  const long double n = std::floor(a * 1000.0L + 0.5L);
  return n == 0 ? 0.0 : static_cast<double>(Thousandths(n, std::signbit(v)));
}

std::string PadLeft(std::string_view s, int width) {
  // Signed, so that a zero or negative width compares correctly and returns s as it is.
  auto len = static_cast<long long>(Cp932Length(s));
  if (len >= width) return std::string(s);
  return std::string(static_cast<std::size_t>(width - len), ' ') + std::string(s);
}

// out is written just on success. The sign comes before the "$", so "-$10" is -16.
bool ParseIntText(std::string_view s, int& out) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  }
  // Refuses a text that ends before its first digit: "", "-" or "$".
  if (i >= s.size()) return false;
  long long value = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    value = value * base + d;
    // Checked after each digit, so value cannot overflow 64 bits however long the text is.
    if (value > 0x100000000LL) return false;
  }
  if (negative) value = -value;
  if (base == 16) {
    // "$FFFFFFFF" is -1, as the library reads it.
    if (value > 0xFFFFFFFFLL || value < std::numeric_limits<int>::min()) return false;
    out = static_cast<int>(static_cast<std::uint32_t>(value));
    return true;
  }
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseFloatText(std::string_view s, long double& out) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::size_t start = i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissaDigits;
  }
  // "5." and ".5" pass, a lone "." does not.
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // The sign is left out because from_chars accepts no leading "+"; it is applied to the result.
  std::string body(s.substr(start));
  if (body.front() == '.') body.insert(0, "0");
  long double value = 0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  // Out of the extended range (either way) counts as not a number.
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
  out = negative ? -value : value;
  return true;
}

long double NumberOfText(std::string_view s) {
  long double v = 0;
  return ParseFloatText(s, v) ? v : 0.0L;
}

int RoundToDevice(double v) {
  constexpr double kLimit = 1e8;
  if (std::isnan(v)) return 0;
  // Clamped before the cast, since converting a double outside the range of int is undefined. In
  // the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(std::clamp(v, -kLimit, kLimit)));
}

}  // namespace mirn
