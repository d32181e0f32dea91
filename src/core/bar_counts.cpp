#include "core/bar_counts.h"

#include <cmath>

namespace mirn {

std::int32_t PieceCountAtPitch(float length, std::int32_t pitch) {
  if (pitch == 0) return 0;
  // The default rounding mode rounds ties to even.
  const double mm = std::nearbyint(static_cast<double>(length) * 1000.0);
  if (!std::isfinite(mm) || std::fabs(mm) > 2.0e9) return 0;
  const auto n = static_cast<std::int64_t>(mm);
  std::int64_t q = n / pitch;
  if (n % pitch > 0) ++q;
  return static_cast<std::int32_t>(q + 1);
}

std::string ReplaceFormulaLetter(std::string_view text, std::string_view letter, std::string_view value) {
  std::string s(text);
  if (letter.empty()) return s;
  for (int i = 0; i < 100; ++i) {
    const std::size_t p = s.find(letter);
    if (p == std::string::npos) break;
    s.replace(p, letter.size(), value);
  }
  return s;
}

}  // namespace mirn
