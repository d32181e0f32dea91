/*
 * Checks typed numbers against a mode and bounds held in one shared record and leaves the verdict
 * there. Each check clears RangeError first, then sets it to 1 and shows an error dialog on
 * refusal, so the flag describes just the latest check. The two text checks parse their argument,
 * not RangeText, and do not keep the number.
 */
#include "core/input_checks.h"

#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "platform/dialogs.h"

namespace mirn {

namespace {

void ShowCheckError(const std::string& text) { Dialogs().Error(text, /*beep=*/false); }

// A decimal text read as a Single; false when it does not parse or does not fit.
bool ParseSingle(const std::string& s, float& out) {
  long double v = 0;
  if (!ParseFloatText(s, v)) return false;
  // Compared before narrowing: 3.4028235E38 is refused although it would round to the largest
  // Single.
  if (std::fabs(v) > static_cast<long double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

RangeCheckState& RangeCheck() {
  static RangeCheckState state;
  return state;
}

std::string RangeMessage(const std::string& lower, const std::string& upper) {
  return "値が入力範囲外です。入力範囲は\r\n" + lower + " から " + upper + " までです。";
}

// 123456.78 gives "123456.80": seven significant digits leave one decimal, and a zero fills the
// second.
std::string FloatBoundText(float bound) { return FixedText(bound, 2, 7); }

void CheckNumberText(const std::string& s) {
  RangeCheckState& st = RangeCheck();
  st.RangeError = 0;
  bool ok;
  // Just the value 1 selects whole numbers; anything else is read as a decimal.
  if (st.RangeIsInteger == 1) {
    int n = 0;
    ok = ParseIntText(s, n);
  } else {
    float x = 0;
    ok = ParseSingle(s, x);
  }
  if (!ok) {
    ShowCheckError(kReenterValueMessage);
    st.RangeError = 1;
  }
}

void CheckInputRange(const std::string& s) {
  RangeCheckState& st = RangeCheck();
  st.RangeError = 0;
  bool accepted;
  std::string lower, upper;
  if (st.RangeIsInteger == 1) {
    int n = 0;
    if (!ParseIntText(s, n)) {
      ShowCheckError(kReenterValueMessage);
      st.RangeError = 1;
      return;
    }
    accepted = st.RangeMinInt <= n && n <= st.RangeMaxInt;
    lower = std::to_string(st.RangeMinInt);
    upper = std::to_string(st.RangeMaxInt);
  } else {
    float x = 0;
    if (!ParseSingle(s, x)) {
      ShowCheckError(kReenterValueMessage);
      st.RangeError = 1;
      return;
    }
    // Both bounds are included. The entry is compared as a Single, so "0.1" meets a bound stored
    // as 0.1f exactly.
    accepted = st.RangeMinFloat <= x && x <= st.RangeMaxFloat;
    lower = FloatBoundText(st.RangeMinFloat);
    upper = FloatBoundText(st.RangeMaxFloat);
  }
  if (!accepted) {
    st.RangeError = 1;
    ShowCheckError(RangeMessage(lower, upper));
  }
}

void CheckFloatRange(float value) {
  RangeCheckState& st = RangeCheck();
  st.RangeError = 0;
  // The NaN test is needed because both comparisons are false for NaN, which would otherwise pass.
  if (std::isnan(value) || value < st.RangeMinFloat || value > st.RangeMaxFloat) {
    st.RangeError = 1;
    ShowCheckError(RangeMessage(FloatBoundText(st.RangeMinFloat), FloatBoundText(st.RangeMaxFloat)));
  }
}

}  // namespace mirn
