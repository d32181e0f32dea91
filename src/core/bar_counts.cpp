/*
 * Turns lengths, bar names and setting texts into counts, and puts values into formula texts.
 * Input that cannot be used gives a fallback value instead of an exception.
 */
#include "core/bar_counts.h"

#include <cmath>

#include "core/number_format.h"

namespace mirn {

// For 2.0 m at 300 mm, 2000 / 300 is 6 with a remainder, so 7 spaces and 8 bars.
std::int32_t PieceCountAtPitch(float length, std::int32_t pitch) {
  if (pitch == 0) return 0;
  // The default rounding mode rounds ties to even.
  const double mm = std::nearbyint(static_cast<double>(length) * 1000.0);
  // Rejects NaN, infinity and huge lengths before the integer cast, which would be undefined for
  // them.
  if (!std::isfinite(mm) || std::fabs(mm) > 2.0e9) return 0;
  const auto n = static_cast<std::int64_t>(mm);
  std::int64_t q = n / pitch;
  if (n % pitch > 0) ++q;
  return static_cast<std::int32_t>(q + 1);
}

std::int32_t BarNameDigits(std::string_view name) {
  std::string digits;
  for (char ch : name) {
    if (ch >= '0' && ch <= '9') digits += ch;
  }
  if (digits.empty()) return -1;
  // Nine digits always fit an int32, so stoi cannot throw.
  if (digits.size() > 9) digits.resize(9);
  return std::stoi(digits);
}

std::int32_t LapJointCount(std::int32_t diameterA, std::int32_t diameterB, std::uint8_t& flag, float length,
                           const LapJointSettings& settings) {
  int threshold = 0;
  // The comparison is strict: with threshold "16" a 16 bar is small and a 19 bar large.
  const bool large = ParseIntText(settings.ThresholdText, threshold) && threshold < diameterA;
  auto lengthOf = [](const std::string& text, float fallback) {
    long double v = 0;
    // Zero or negative also falls back, so a text of "0" never becomes the divisor.
    if (text.empty() || !ParseFloatText(text, v) || v <= 0) return fallback;
    return static_cast<float>(v);
  };
  const float standard = large ? lengthOf(settings.LargeLengthText, 7.0f) : lengthOf(settings.SmallLengthText, 6.0f);
  flag = diameterA >= diameterB ? 1 : 0;
  const float joints = std::trunc(length / standard);
  if (!std::isfinite(joints) || std::fabs(joints) > 2.0e9f) return 0;
  return static_cast<std::int32_t>(joints);
}

std::string ReplaceFormulaLetter(std::string_view text, std::string_view letter, std::string_view value) {
  std::string s(text);
  if (letter.empty()) return s;
  // The limit ends the loop when the value contains the letter, as replacing "H" by "H1" would
  // otherwise never finish.
  for (int i = 0; i < 100; ++i) {
    const std::size_t p = s.find(letter);
    if (p == std::string::npos) break;
    s.replace(p, letter.size(), value);
  }
  return s;
}

}  // namespace mirn
