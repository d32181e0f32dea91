#pragma once
// Small routines the calculation and the section lists share: bars laid at a
// pitch, and letters of a formula replaced by number texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirn {

// Bars laid at `pitch` mm over `length` m, one at each end: 0 for pitch 0;
// otherwise with mm = length x 1000 rounded to the nearest whole number
// (ties to even), mm div pitch, plus 1 when a remainder is left, plus 1.
std::int32_t PieceCountAtPitch(float length, std::int32_t pitch);

// text with each occurrence of the one-character `letter` replaced by
// `value`, searched from the start each time, at most 100 replacements (a
// value that holds the letter is itself replaced in later rounds).
std::string ReplaceFormulaLetter(std::string_view text, std::string_view letter, std::string_view value);

}  // namespace mirn
