#pragma once
// Small routines the calculation, the section lists and the formula sheet
// share: bars laid at a pitch, lap joints of a bar, and letters of a formula
// replaced by number texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirn {

// Bars laid at `pitch` mm over `length` m, one at each end: 0 for pitch 0;
// otherwise with mm = length x 1000 rounded to the nearest whole number
// (ties to even), mm div pitch, plus 1 when a remainder is left, plus 1.
std::int32_t PieceCountAtPitch(float length, std::int32_t pitch);

// The standard bar lengths of the lap-joint count: string[7] setting texts
// that no window sets.
struct LapJointSettings {
  std::string ThresholdText;    // diameter number above which a bar is large
  std::string LargeLengthText;  // m; 7.0 when empty or unreadable
  std::string SmallLengthText;  // m; 6.0 when empty or unreadable
};

// The digits of a bar name joined into a number ("D13" 13, "SD13" 13); -1
// when the name is empty or holds no digit.
std::int32_t BarNameDigits(std::string_view name);

// Lap joints of a bar of `length` m: Trunc(length / L), L the large-bar
// length when the threshold is below diameterA, else the small-bar length.
// An empty or unreadable threshold makes no bar large. flag := 1 when
// diameterA is at least diameterB, else 0.
std::int32_t LapJointCount(std::int32_t diameterA, std::int32_t diameterB, std::uint8_t& flag, float length,
                           const LapJointSettings& settings);

// text with each occurrence of the one-character `letter` replaced by
// `value`, searched from the start each time, at most 100 replacements (a
// value that holds the letter is itself replaced in later rounds).
std::string ReplaceFormulaLetter(std::string_view text, std::string_view letter, std::string_view value);

}  // namespace mirn
