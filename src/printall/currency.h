#pragma once
// Fixed-point money amounts of the print-all report: a signed 64-bit count
// of 0.0001. Table values come in rounded to the nearest count; sums are
// exact; quotients and products are rounded to 0.0001, ties to even.
#include <cstdint>
#include <string>

namespace mirn {

class Currency {
 public:
  static constexpr std::int64_t kScale = 10000;

  constexpr Currency() = default;
  // value x 10,000 rounded to the nearest count (halves away from zero).
  // The readers keep table values well inside the range; a value beyond it
  // gives the nearest end of the range and NaN gives 0, never a wrapped
  // count.
  static Currency FromDouble(double value);
  static constexpr Currency FromRaw(std::int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  static constexpr Currency FromInt(std::int64_t units) { return FromRaw(units * kScale); }

  constexpr std::int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / kScale; }
  constexpr bool IsZero() const { return raw_ == 0; }

  constexpr Currency operator+(Currency o) const { return FromRaw(raw_ + o.raw_); }
  constexpr Currency operator-(Currency o) const { return FromRaw(raw_ - o.raw_); }
  constexpr Currency operator-() const { return FromRaw(-raw_); }
  Currency& operator+=(Currency o) {
    raw_ += o.raw_;
    return *this;
  }
  Currency& operator-=(Currency o) {
    raw_ -= o.raw_;
    return *this;
  }
  // Product and quotient rounded to 0.0001, ties to even. A quotient by
  // zero is zero. A product or quotient beyond the range gives the nearest
  // end of the range (a ratio of a tiny divisor), never a wrapped count.
  Currency operator*(Currency o) const;
  Currency operator/(Currency o) const;
  Currency operator*(std::int64_t n) const;

  constexpr auto operator<=>(const Currency&) const = default;

  // "-12.3456" style text with four decimals (tests and logs).
  std::string Text() const;

 private:
  std::int64_t raw_ = 0;
};

// n / d rounded to the nearest integer, ties to even (d != 0), held to the
// range of int64.
std::int64_t DivideRoundHalfEven(__int128 n, __int128 d);

}  // namespace mirn
