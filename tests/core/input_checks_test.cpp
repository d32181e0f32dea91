/*
 * Runs the checks on typed numbers through the shared state that RangeCheck() returns: a test
 * writes the bounds there, calls a check, then reads RangeError from the same place, 1 for a
 * refusal and 0 otherwise. The bounds stay until they are set again, so a test that checks a range
 * sets it first. A refusal also shows a dialog, which has to be expected before the check runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input_checks.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

void SetIntegerRange(int lo, int hi) {
  RangeCheckState& st = RangeCheck();
  // Tells the checks which pair of bounds holds; the float pair keeps its old values.
  st.RangeIsInteger = 1;
  st.RangeMinInt = lo;
  st.RangeMaxInt = hi;
}

void SetFloatRange(float lo, float hi) {
  RangeCheckState& st = RangeCheck();
  st.RangeIsInteger = 0;
  st.RangeMinFloat = lo;
  st.RangeMaxFloat = hi;
}

// The calling order of the input windows: the range check only after the
// text parsed.
void CheckEntry(const std::string& text) {
  RangeCheck().RangeText = text;
  CheckNumberText(RangeCheck().RangeText);
  // RangeError comes from CheckNumberText here: "1a" sets it to 1, so the range check is skipped
  // and one dialog appears, not two.
  if (RangeCheck().RangeError == 0) CheckInputRange(RangeCheck().RangeText);
}

struct EntryCase {
  bool integer;
  const char* text;
  const char* message;  // nullptr: accepted without a dialog
};

TEST(InputChecks, EntriesInCallingOrder) {
  const std::string intRange = "値が入力範囲外です。入力範囲は\r\n0 から 30000 までです。";
  const std::string floatRange = "値が入力範囲外です。入力範囲は\r\n-99.99 から 99.99 までです。";
  const std::vector<EntryCase> cases = {
      {true, "0", nullptr},
      {true, "30000", nullptr},
      {true, "30001", intRange.c_str()},
      {true, "-1", intRange.c_str()},
      {true, "1a", kReenterValueMessage},
      {true, "", kReenterValueMessage},
      {true, "1.5", kReenterValueMessage},
      {true, " 12", nullptr},
      {false, "99.99", nullptr},
      {false, "-99.99", nullptr},
      {false, "99.991", floatRange.c_str()},
      {false, "-100", floatRange.c_str()},
      {false, "0.15", nullptr},
      {false, "1a", kReenterValueMessage},
      {false, "", kReenterValueMessage},
      {false, "1e39", kReenterValueMessage},  // beyond a Single
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.integer) SetIntegerRange(0, 30000);
    else SetFloatRange(-99.99f, 99.99f);
    // Made anew for each case, so an expected dialog cannot carry over into the next one.
    test::ScopedDialogs dialogs;
    if (c.message) {
      dialogs->Expect({DialogResult::Ok, std::string(c.message), DialogKind::Error, DialogButtons::Ok,
                       std::nullopt, false});
    }
    CheckEntry(c.text);
    EXPECT_EQ(RangeCheck().RangeError, c.message ? 1 : 0);
    EXPECT_EQ(dialogs->BeepCount(), 0);
  }
}

TEST(InputChecks, ErrorIsResetByTheNextCheck) {
  SetIntegerRange(0, 10);
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok);
    CheckNumberText("x");
    EXPECT_EQ(RangeCheck().RangeError, 1);
  }
  test::ScopedDialogs dialogs;
  CheckNumberText("5");
  EXPECT_EQ(RangeCheck().RangeError, 0);
  // The upper bound itself is accepted, as 30000 is in the cases above.
  CheckInputRange("10");
  EXPECT_EQ(RangeCheck().RangeError, 0);
}

TEST(InputChecks, FloatRangeOfComputedValues) {
  SetFloatRange(0.0f, 99.99f);
  const std::string msg = "値が入力範囲外です。入力範囲は\r\n0.00 から 99.99 までです。";
  test::ScopedDialogs dialogs;
  CheckFloatRange(99.99f);
  EXPECT_EQ(RangeCheck().RangeError, 0);
  CheckFloatRange(0.0f);
  EXPECT_EQ(RangeCheck().RangeError, 0);
  // The message gives the bounds with two decimals, so 0.0f reads 0.00; -0.01f lies just below the
  // lower bound.
  dialogs->Expect(DialogResult::Ok, msg);
  CheckFloatRange(-0.01f);
  EXPECT_EQ(RangeCheck().RangeError, 1);
  dialogs->Expect(DialogResult::Ok, msg);
  CheckFloatRange(100.0f);
  EXPECT_EQ(RangeCheck().RangeError, 1);
}

TEST(InputChecks, BoundTexts) {
  EXPECT_EQ(FloatBoundText(-99.99f), "-99.99");
  EXPECT_EQ(FloatBoundText(0.0f), "0.00");
  // Seven digits leave two decimals here: 12345.678 becomes 12345.68.
  EXPECT_EQ(FloatBoundText(12345.678f), "12345.68");
  EXPECT_EQ(FloatBoundText(123456789.0f), "123456800.00");  // seven significant digits
}

}  // namespace
}  // namespace mirn
