/*
 * Pins down how numbers become text and text becomes numbers, mostly with tables of a value and
 * its exact result. Two families of formatting are kept apart: FormatFixed1, FormatFixed2 and
 * FormatFixed2D correct the rounding, going up slightly before the half, while the plain forms
 * round the binary value itself. RoundTo2 and RoundTo3 go through such a text in effect and give
 * back a number, so they are checked against the text forms. The parsers accept a whole text or
 * refuse it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/number_format.h"

namespace mirn {
namespace {

struct FloatCase {
  float value;
  const char* expected;
};

// Values out of reach are held at the limit before they become an int, since converting 1e30 or an
// infinity directly would be undefined; NaN gives 0.
TEST(RoundToDevice, HalvesToEvenAndNoUndefinedConversion) {
  struct Case {
    double v;
    int expected;
  };
  const Case cases[] = {
      {2.5, 2},        {3.5, 4},  {-2.5, -2},  // halves to even
      {1e30, 100000000},  {-1e30, -100000000},  // held at ±1e8
      {std::numeric_limits<double>::infinity(), 100000000},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToDevice(c.v), c.expected) << c.v;
}

// A positive value goes up once what is left after the first decimal exceeds 0.049: 1.2495 leaves
// 0.0495 and gives 1.3, 1.2485 leaves 0.0485 and gives 1.2. Negative values are not the mirror
// image: -1.25 gives -1.2 where 1.25 gives 1.3. A result of zero has no sign here.
TEST(FormatFixed1, CorrectedRounding) {
  const std::vector<FloatCase> cases = {
      {0.00005f, "0.0"},  {1.24f, "1.2"},    {1.2485f, "1.2"},  {1.2495f, "1.3"},
      {1.25f, "1.3"},     {2.95f, "3.0"},    {-1.25f, "-1.2"},  {-1.26f, "-1.3"},
      {-1.2509f, "-1.2"}, {0.1489f, "0.1"},   {0.1495f, "0.2"},  {-0.04f, "0.0"},
      {-0.05f, "0.0"},    {-0.06f, "-0.1"},  {9.96f, "10.0"},   {-0.00009f, "0.0"},
      {0.0f, "0.0"},      {123456.7f, "123456.7"}, {1.1485f, "1.1"},
      // The Single nearest 0.149 lies above it, so its remainder exceeds 0.049.
      {0.149f, "0.2"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed1(c.value), c.expected) << c.value;
}

TEST(FormatFixed2, CorrectedRoundingAndSign) {
  const std::vector<FloatCase> cases = {
      {0.00005f, "0.00"},   {2.0048f, "2.00"},     {2.00495f, "2.01"},  {2.125f, "2.13"},
      {-2.125f, "-2.13"},   {9.995f, "10.00"},     {1234.567f, "1234.57"}, {-0.003f, "-0.00"},
      {-0.00009f, "0.00"},  {1.0049f, "1.00"},     {1.00491f, "1.01"},  {-1.00491f, "-1.01"},
      {8.0f, "8.00"},       {10.0f, "10.00"},      {0.045f, "0.05"},    {-0.045f, "-0.05"},
      {-0.0048f, "-0.00"},  {-0.00491f, "-0.01"},
      // The Single nearest 0.0001 lies below 0.0001: it counts as 0, no sign.
      {-0.0001f, "0.00"},   {-0.00011f, "-0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed2(c.value), c.expected) << c.value;
}

TEST(FormatFixed2D, SameRulesForDouble) {
  struct Case {
    double value;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {2.0048, "2.00"}, {2.00495, "2.01"}, {2.125, "2.13"}, {-2.125, "-2.13"},
      {9.995, "10.00"}, {-0.003, "-0.00"}, {0.00005, "0.00"}, {1234.567, "1234.57"},
  };
  // 9.995 leaves about 0.005, over the limit whichever side of it the double lies, and the carry
  // runs through to 10.00.
  for (const auto& c : cases) EXPECT_EQ(FormatFixed2D(c.value), c.expected) << c.value;
}

// A value with no number text (an infinite or undefined quantity) keeps that
// text: the correction must not turn it into a small number.
TEST(CorrectedForms, ValuesWithoutANumberTextAreNotCorrected) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(FormatFixed1(inf), "INF");
  EXPECT_EQ(FormatFixed1(-inf), "-INF");
  EXPECT_EQ(FormatFixed1(nan), "NAN");
  EXPECT_EQ(FormatFixed2(inf), "INF");
  EXPECT_EQ(FormatFixed2(-inf), "-INF");
  EXPECT_EQ(FormatFixed2(nan), "NAN");
  EXPECT_EQ(FormatFixed2D(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatFixed2D(-std::numeric_limits<double>::infinity()), "-INF");
}

// The value is rounded to three decimals first and trimmed afterwards: 0.0004 becomes 0.000 and
// then 0. Zeros before the point have to stay, which 10, 20 and 100 check.
TEST(FormatFixed3Trim, DropsTrailingZerosAndPoint) {
  const std::vector<FloatCase> cases = {
      {2.0f, "2"},       {1.5f, "1.5"},     {0.125f, "0.125"},  {10.1f, "10.1"},
      {100.05f, "100.05"}, {100.0f, "100"}, {0.0004f, "0"},     {0.26f, "0.26"},
      {10.0f, "10"},     {-1.5f, "-1.5"},   {0.0625f, "0.063"}, {20.0f, "20"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed3Trim(c.value), c.expected) << c.value;
}

// Exact binary halves go away from zero.
TEST(PlainFixedForms, ExactHalvesAwayFromZero) {
  EXPECT_EQ(FormatFixed0(2.5f), "3");
  EXPECT_EQ(FormatFixed0(-2.5f), "-3");
  EXPECT_EQ(FormatFixed0(0.5f), "1");
  EXPECT_EQ(FormatFixed0(3.5f), "4");
  // The plain forms drop the sign of a result that rounds to zero, where FormatFixed2 would keep
  // it.
  EXPECT_EQ(FormatFixed0(-0.4f), "0");
  EXPECT_EQ(FormatFixed3(0.0625f), "0.063");
  EXPECT_EQ(FormatFixed3(-0.0625f), "-0.063");
  EXPECT_EQ(FormatFixed3(0.125f), "0.125");
  EXPECT_EQ(FormatFixed3(0.0f), "0.000");
  EXPECT_EQ(FormatFixed3(2.5f), "2.500");
  EXPECT_EQ(FormatFixed3(-0.0004f), "0.000");
  // 0.015625 is 1/64, exact in binary, so this is a true half at the fifth decimal.
  EXPECT_EQ(FormatFixed5(0.015625f), "0.01563");
  EXPECT_EQ(FormatFixed5(-0.015625f), "-0.01563");
  EXPECT_EQ(FormatFixed5(1.0f / 3.0f), "0.33333");
  // 1.0005 as a Single is 1.00049996...: the plain forms round the exact
  // binary value, not a shorter decimal of it.
  EXPECT_EQ(FormatFixed3(1.0005f), "1.000");
}

TEST(RoundTo2, ReadsBackTheTwoDecimalText) {
  EXPECT_EQ(RoundTo2(0.125f), 0.13f);
  EXPECT_EQ(RoundTo2(-0.125f), -0.13f);
  EXPECT_EQ(RoundTo2(2.5f), 2.5f);
  EXPECT_EQ(RoundTo2(1.2349f), 1.23f);
  EXPECT_EQ(RoundTo2(0.004f), 0.0f);
  // No correction: 2.00495 stays at 2.00 where FormatFixed2 gives 2.01.
  EXPECT_EQ(RoundTo2(2.00495f), 2.0f);
}

// RoundTo3 and RoundTo3D read back the text they are defined by; the text
// made and read here is the reference, over exact halves, values a unit of
// the last place beside them, signs, zeros, the ranges where the text keeps
// fewer decimals, and a sweep of bit patterns.
TEST(RoundTo3, SameAsReadingBackTheText) {
  const auto viaText = [](float v) { return static_cast<float>(NumberOfText(FormatFixed3(v))); };
  // Fifteen significant digits suit a double; without the third argument FixedText keeps ten.
  const auto viaText15 = [](double v) { return static_cast<double>(NumberOfText(FixedText(v, 3, 15))); };
  // The sign bits are compared because == takes -0.0 and 0.0 for equal; a != a holds for NaN
  // alone, so two NaNs of the same sign match.
  const auto same = [](auto a, auto b) { return std::signbit(a) == std::signbit(b) && (a == b || (a != a && b != b)); };
  std::vector<float> values = {0.0f, -0.0f, 0.0005f, -0.0005f, 0.00049f, 1.0005f, 2.5f, 0.125f, -1234.5675f,
                               999999.94f, 1e6f, -1e6f, 1234567.8f, 3e9f, 1e20f, 1e-30f, -1e-30f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int k = -3000; k <= 3000; ++k) {
    // Halves of a thousandth, exact in binary where k is a multiple of 8.
    const float half = (static_cast<float>(k) + 0.5f) / 1000.0f;
    // Odd multiples of 0.0625 are true halves of a thousandth, as 3 * 0.0625 = 0.1875. 333.3125 is
    // 5333/16, and 5333 * 3000 = 15999000 is below 2^24, so those products are exact Singles too.
    values.insert(values.end(), {half, std::nextafter(half, 0.0f), std::nextafter(half, 1e9f),
                                 static_cast<float>(k) * 0.0625f, static_cast<float>(k) * 333.3125f});
  }
  // A fixed start gives the same values on every run; the unsigned product wraps modulo 2^32 by
  // definition.
  std::uint32_t bits = 12345;
  for (int k = 0; k < 400000; ++k) {
    bits = bits * 1664525u + 1013904223u;
    float v = 0;
    // The mask keeps the sign and the 23 fraction bits; the exponent field is set to 100 to 149,
    // so no infinity, NaN or subnormal can come up.
    std::uint32_t b = (bits & 0x807FFFFFu) | ((100u + bits % 50u) << 23);  // 2^-27 .. 2^22
    std::memcpy(&v, &b, sizeof v);
    values.push_back(v);
  }
  int differ = 0;
  for (const float v : values) {
    // The count goes up on a mismatch alone. At most nine are reported one by one, and the check
    // of differ after the loops catches the total.
    if (!same(RoundTo3(v), viaText(v)) && ++differ < 10) ADD_FAILURE() << "RoundTo3(" << v << ")";
    // The factor moves the value off the Singles, so RoundTo3D also meets doubles with more digits
    // than a Single holds.
    const double d = static_cast<double>(v) * 1.000000123;
    if (!same(RoundTo3D(d), viaText15(d)) && ++differ < 10) ADD_FAILURE() << "RoundTo3D(" << d << ")";
    if (!same(RoundTo3D(static_cast<double>(v)), viaText15(v)) && ++differ < 10)
      ADD_FAILURE() << "RoundTo3D(" << v << ")";
  }
  // Twelve whole digits and three decimals use up the fifteen digits; from 1e12 on the text has
  // fewer true decimals.
  for (const double d : {0.0005, 2.0005, 123456789012.0005, 999999999999.9995, 1e12, 1e15 + 0.5, -7.0e11 - 0.0005})
    EXPECT_TRUE(same(RoundTo3D(d), viaText15(d))) << d;
  EXPECT_EQ(differ, 0);
}

TEST(FixedText, TenSignificantDigits) {
  EXPECT_EQ(FixedText(1234567.891L, 5), "1234567.89100");
  // Rounding to ten digits comes before the decimals are laid out: 123456789.125 becomes
  // 123456789.1, and a zero fills the second place.
  EXPECT_EQ(FixedText(123456789.125L, 2), "123456789.10");
  EXPECT_EQ(FixedText(12345678901.0L, 0), "12345678900");
  EXPECT_EQ(FixedText(-99.99f, 2, 7), "-99.99");
  EXPECT_EQ(FixedText(99.99f, 2, 7), "99.99");
  EXPECT_EQ(FixedText(0.0L, 2), "0.00");
  EXPECT_EQ(FixedText(-0.0L, 1), "0.0");
  EXPECT_EQ(FixedText(1e-30L, 3), "0.000");
}

TEST(PadLeft, CountsCp932Bytes) {
  EXPECT_EQ(PadLeft("12", 5), "   12");
  EXPECT_EQ(PadLeft("12345", 5), "12345");
  EXPECT_EQ(PadLeft("123456", 5), "123456");
  EXPECT_EQ(PadLeft("柱", 5), "   柱");  // two bytes
  // Six bytes are over the width of 5: the text is returned whole, never cut.
  EXPECT_EQ(PadLeft("基礎柱", 5), "基礎柱");
  EXPECT_EQ(PadLeft("", 0), "");
}

// Blanks may lead but not follow, and $ starts a hexadecimal number: $1F is 16 + 15 = 31. One past
// either end of the int range would not fit, so 2147483648 is refused.
TEST(ParseText, IntegersAsTheLibraryReadsThem) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const std::vector<Case> cases = {
      {"0", true, 0},         {"30000", true, 30000},  {"-12", true, -12},   {"+7", true, 7},
      {"  42", true, 42},     {"42 ", false, 0},       {"1a", false, 0},     {"", false, 0},
      {" ", false, 0},        {"-", false, 0},         {"1.5", false, 0},    {"$1F", true, 31},
      {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
      {"99999999999", false, 0},
  };
  for (const auto& c : cases) {
    int v = -999;
    EXPECT_EQ(ParseIntText(c.text, v), c.ok) << c.text;
    // After a refusal the value left in v is not checked, so callers should go by the returned
    // bool.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// One digit beside the point is enough, so .5 and 3. pass but a lone point does not, and an e
// needs digits after it. The words inf and nan are refused, as is 1e99999, which is too large for
// a long double.
TEST(ParseText, DecimalsAsTheLibraryReadsThem) {
  struct Case {
    const char* text;
    bool ok;
    long double value;
  };
  const std::vector<Case> cases = {
      {"1.5", true, 1.5L},    {"-99.99", true, -99.99L}, {"  .5", true, 0.5L}, {"3.", true, 3.0L},
      {"1e3", true, 1000.0L}, {"+2E-1", true, 0.2L},     {"1a", false, 0},     {"", false, 0},
      {"1.5 ", false, 0},     {".", false, 0},           {"1e", false, 0},     {"1,5", false, 0},
      {"inf", false, 0},      {"nan", false, 0},         {"1e99999", false, 0},
  };
  for (const auto& c : cases) {
    long double v = -999;
    EXPECT_EQ(ParseFloatText(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace mirn
