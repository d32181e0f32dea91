#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"

namespace mirn {
namespace {

TEST(Formula, NewComponentHasErrorAndZeroValue) {
  TFormula f;
  EXPECT_TRUE(f.HasError());
  EXPECT_EQ(f.Value(), 0);
  EXPECT_FALSE(f.EvaluationFailed());
}

TEST(Formula, VariablesTakeEffectWhenTheTextIsAssigned) {
  TFormula f;
  f.SetVariable("d", 0.5);
  f.SetText("35*d");
  EXPECT_FALSE(f.HasError());
  EXPECT_EQ(f.Value(), 17.5);
  f.SetVariable("d", 1);
  EXPECT_EQ(f.Value(), 17.5);  // not re-evaluated
  f.SetText("35*d");
  EXPECT_EQ(f.Value(), 35);
  f.SetText("35*e");  // unknown names read 0, no error
  EXPECT_FALSE(f.HasError());
  EXPECT_EQ(f.Value(), 0);
  f.SetVariable("L", 3);
  f.SetVariable("l", 4);
  f.SetText("L*10+l");
  EXPECT_EQ(f.Value(), 34);
}

TEST(Formula, BadTextsSetErrorAndZeroValue) {
  TFormula f;
  for (const char* text : {"(1+2", "1..2", "1+#", "", "2*(-3)"}) {
    SCOPED_TRACE(text);
    f.SetText("4");
    ASSERT_EQ(f.Value(), 4);
    f.SetText(text);
    EXPECT_TRUE(f.HasError());
    EXPECT_EQ(f.Value(), 0);
    EXPECT_EQ(f.Text(), text);
  }
}

// A division by zero does not escape: the value stays, the parse is fine and
// the failure is reported apart from parse errors.
TEST(Formula, DivisionByZeroIsReportedNotRaised) {
  TFormula f;
  f.SetVariable("d", 0);
  f.SetText("2+3");
  ASSERT_EQ(f.Value(), 5);
  EXPECT_NO_THROW(f.SetText("1/d"));
  EXPECT_EQ(f.Text(), "1/d");
  EXPECT_FALSE(f.HasError());
  EXPECT_TRUE(f.EvaluationFailed());
  EXPECT_EQ(f.EvaluationMessage(), "エラー！ ０で除算しました");
  EXPECT_EQ(f.Value(), 5);
  // The next good text clears the failure.
  f.SetVariable("d", 4);
  f.SetText("1/d");
  EXPECT_FALSE(f.EvaluationFailed());
  EXPECT_EQ(f.Value(), 0.25);
}

TEST(Formula, TextLongerThanTheBufferIsAnError) {
  TFormula f;
  std::string fits = "1";
  for (int i = 0; i < 127; ++i) fits += "+1";
  ASSERT_EQ(fits.size(), 255u);
  f.SetText(fits);
  EXPECT_FALSE(f.HasError());
  EXPECT_EQ(f.Value(), 128);
  // Cutting the next one to 255 bytes would give a valid formula (the old
  // behaviour); it is refused instead.
  const std::string longer = fits + "+1";
  f.SetText(longer);
  EXPECT_TRUE(f.HasError());
  EXPECT_EQ(f.GetError(), TFormula::kErrorTooLong);
  EXPECT_EQ(f.Value(), 0);
  EXPECT_EQ(f.Text(), longer);
  // Bytes are counted as CP932: two bytes per kanji.
  std::string kanji = "1";
  for (int i = 0; i < 127; ++i) kanji += "+1";
  f.SetText(kanji.substr(0, 253) + "＋");  // 253 + 2 bytes: fits, but is no token
  EXPECT_EQ(f.GetError(), 1);
  f.SetText(kanji.substr(0, 254) + "＋");  // 256 bytes
  EXPECT_EQ(f.GetError(), TFormula::kErrorTooLong);
}

// The widths the extra-digging register writes, for a few depths.
TEST(Formula, ExtraDiggingWidthFormulas) {
  const struct {
    double depth;
    double slope03;    // d*0.3/2+0.500
    double slope1732;  // d/1.732/2+0.500
  } rows[] = {
      {0.0, 0.5, 0.5},
      {1.0, 0.65, 1.0 / 1.732 / 2 + 0.5},
      {1.5, 0.725, 1.5 / 1.732 / 2 + 0.5},
      {2.0, 0.8, 2.0 / 1.732 / 2 + 0.5},
      {3.2, 3.2 * 0.3 / 2 + 0.5, 3.2 / 1.732 / 2 + 0.5},
  };
  TFormula f;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.depth);
    f.SetVariable("d", r.depth);
    f.SetText("d*0.3/2+0.500");
    EXPECT_FALSE(f.HasError());
    EXPECT_DOUBLE_EQ(f.Value(), r.slope03);
    EXPECT_EQ(f.Value(), r.depth * 0.3 / 2 + 0.5);  // same operations, same order
    f.SetText("d/1.732/2+0.500");
    EXPECT_FALSE(f.HasError());
    EXPECT_EQ(f.Value(), r.slope1732);
  }
  f.SetVariable("d", 1.0);
  f.SetText("d/1.732/2+0.500");
  EXPECT_NEAR(f.Value(), 0.788683, 1e-6);
}

}  // namespace
}  // namespace mirn
