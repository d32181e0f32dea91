#pragma once
// Checks of numeric entries. A caller sets the mode and the bounds, puts the
// entry's text into RangeText, calls CheckNumberText and, only when it
// accepted the text, CheckInputRange; RangeError then tells the verdict
// (0 accepted, 1 refused after an error dialog without a beep).
#include <cstdint>
#include <string>

namespace mirn {

struct RangeCheckState {
  std::uint8_t RangeIsInteger = 0;  // 1: whole number, 0: decimal
  std::int32_t RangeMinInt = 0;
  std::int32_t RangeMaxInt = 0;
  float RangeMinFloat = 0.0f;
  float RangeMaxFloat = 0.0f;
  std::string RangeText;
  std::uint8_t RangeError = 0;
};

// The program-wide check state.
RangeCheckState& RangeCheck();

inline constexpr const char* kReenterValueMessage = "値を再入力してください!";

// Refuses a text that is not a number of the mode (a decimal must also fit
// in a Single).
void CheckNumberText(const std::string& s);
// Refuses a number outside the bounds of the mode, naming the bounds.
void CheckInputRange(const std::string& s);
// Refuses a value outside the decimal bounds.
void CheckFloatRange(float value);

// "値が入力範囲外です。入力範囲は\r\n" + lower + " から " + upper + " までです。"
std::string RangeMessage(const std::string& lower, const std::string& upper);
// Text of a decimal bound: two decimals, at most 7 significant digits.
std::string FloatBoundText(float bound);

}  // namespace mirn
