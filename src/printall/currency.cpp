/*
 * Does the rounding, saturating and formatting of the fixed-point amounts. Products and quotients
 * of two amounts are formed in 128 bits and pass through DivideRoundHalfEven, which brings them
 * back into 64 bits.
 */
#include "printall/currency.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace mirn {

std::int64_t DivideRoundHalfEven(__int128 n, __int128 d) {
  // A positive divisor lets the tie test below compare the doubled remainder with d directly.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  __int128 q = n / d;
  __int128 r = n % d;  // same sign as n
  if (r != 0) {
    __int128 twice = (r < 0 ? -r : r) * 2;
    int dir = n < 0 ? -1 : 1;
    // Division has cut toward zero, so q moves away from zero when needed: 25 / 10 is a tie and
    // stays at the even 2, 35 / 10 goes from 3 to 4.
    if (twice > d || (twice == d && (q % 2 != 0))) q += dir;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (q > kMax) return kMax;
  if (q < kMin) return kMin;
  return static_cast<std::int64_t>(q);
}

Currency Currency::FromDouble(double value) {
  const double scaled = value * static_cast<double>(kScale);
  if (std::isnan(scaled)) return Currency();
  // 2^63: the first double past the range.
  constexpr double kEdge = 9223372036854775808.0;
  if (scaled >= kEdge) return FromRaw(std::numeric_limits<std::int64_t>::max());
  if (scaled <= -kEdge) return FromRaw(std::numeric_limits<std::int64_t>::min());
  return FromRaw(static_cast<std::int64_t>(std::llround(scaled)));
}

Currency Currency::operator*(std::int64_t n) const {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(raw_, n, &out))
    return FromRaw((raw_ < 0) != (n < 0) ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max());
  return FromRaw(out);
}

Currency Currency::operator*(Currency o) const {
  return FromRaw(DivideRoundHalfEven(static_cast<__int128>(raw_) * o.raw_, kScale));
}

Currency Currency::operator/(Currency o) const {
  if (o.raw_ == 0) return Currency();
  // Scaling first keeps the four decimals: 1 / 4 is 10000 * 10000 / 40000 = 2500, or 0.25.
  return FromRaw(DivideRoundHalfEven(static_cast<__int128>(raw_) * kScale, o.raw_));
}

std::string Currency::Text() const {
  std::int64_t a = raw_ < 0 ? -raw_ : raw_;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld.%04lld", raw_ < 0 ? "-" : "", static_cast<long long>(a / kScale),
                static_cast<long long>(a % kScale));
  return buf;
}

}  // namespace mirn
