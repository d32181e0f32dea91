#include <gtest/gtest.h>

#include <string>

#include "formula/expression.h"

namespace mirn {
namespace {

struct Case {
  const char* text;
  double value;
  int error;
};

// Values and parse errors of single texts evaluated with an empty table.
TEST(Expression, ValuesAndErrorCodes) {
  const Case cases[] = {
      // precedence and grouping
      {"1+2*3", 7, 0},
      {"(1+2)*3", 9, 0},
      {"8-3-2", 3, 0},
      {"8/2/2", 2, 0},
      {"2*3+4*5", 26, 0},
      {"((2))", 2, 0},
      {"1+2>2", -1, 0},
      {"1==1&&2==3", 0, 0},
      {"1==1||2==3", -1, 0},
      {"3>2==-1", 0, 2},  // "-" after "==" is binary: missing operand
      // signs
      {"-2*3", -6, 0},
      {"2*-3", -6, 0},
      {"+5", 5, 0},
      {"2-+3", -1, 0},
      {"-2-3", -5, 0},
      {"2*(-3)", 0, 2},
      {"(-3)", 0, 2},
      {"- -3", 0, 2},
      {"!-1", 0, 2},
      // comparisons and logic: true is -1
      {"3>2", -1, 0},
      {"3<2", 0, 0},
      {"2>=2", -1, 0},
      {"2<=1", 0, 0},
      {"2==2", -1, 0},
      {"2!=2", 0, 0},
      {"!(3>2)", 0, 0},
      {"!0", -1, 0},
      {"!1", -2, 0},
      {"!2.9", -3, 0},
      {"5&&3", 1, 0},
      {"5||2", 7, 0},
      {"2.7&&3", 2, 0},
      {"!0&&!0", -1, 0},
      {"1&&-1", 0, 2},  // "-" after "&&" is binary
      {"4294967297&&3", 1, 0},  // low 32 bits only
      {"(3>2)&&(1<2)", -1, 0},
      // numbers
      {"1.5", 1.5, 0},
      {".5", 0.5, 0},
      {"5.", 5, 0},
      {"0.500", 0.5, 0},
      {"2 3", 3, 0},
      {"12d", 0, 0},  // two operands: the last one
      // errors
      {"(1+2", 0, 3},
      {"1+2)", 0, 3},
      {")1+2(", 0, 2},
      {"1..2", 0, 4},
      {".", 0, 4},
      {"1+#", 0, 1},
      {"1\t+2", 0, 1},
      {"1＋2", 0, 1},
      {"", 0, 2},
      {"   ", 0, 2},
      {"()", 0, 2},
      {"1+", 0, 2},
      {"*2", 0, 2},
      {"a=1", 0, 1},
      {"1&2", 0, 1},
      {"1|2", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TCLikeExpression e(c.text);
    EXPECT_EQ(e.GetError(), c.error);
    EXPECT_EQ(e.Evaluate(nullptr), c.value);
  }
}

// A number is read as the nearest extended value and then stored as a
// Double; for these texts that differs from reading a Double directly.
TEST(Expression, NumbersAreReadThroughExtendedPrecision) {
  const struct {
    const char* text;
    long double exact;
    double direct;
  } cases[] = {{"0.002877", 0.002877L, 0.002877},
               {"0.011227", 0.011227L, 0.011227},
               {"0.032093", 0.032093L, 0.032093}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TCLikeExpression e(c.text);
    ASSERT_EQ(e.GetError(), 0);
    EXPECT_EQ(e.Evaluate(nullptr), static_cast<double>(c.exact));
    EXPECT_NE(e.Evaluate(nullptr), c.direct);  // the direct reading is one step off
  }
}

TEST(Expression, VariablesAreCaseSensitiveAndMissingOnesReadZero) {
  TSymbolTable t;
  t.SetSymbol("a", 1.5);
  t.SetSymbol("L", 10);
  t.SetSymbol("l", 2);
  const struct {
    const char* text;
    double value;
  } cases[] = {{"a*2", 3}, {"b*2", 0}, {"A*2", 0}, {"L-l", 8}, {"_x1+a", 1.5}, {"a1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TCLikeExpression e(c.text);
    ASSERT_EQ(e.GetError(), 0);
    EXPECT_EQ(e.Evaluate(&t), c.value);
  }
  t.SetSymbol("a", -4);  // updated in place
  EXPECT_EQ(TCLikeExpression("a").Evaluate(&t), -4);
  // A null table reads every variable as 0.
  EXPECT_EQ(TCLikeExpression("a+1").Evaluate(nullptr), 1);
}

TEST(Expression, LongNamesAreStoredCutTo32Bytes) {
  const std::string name33 = "abcdefghijklmnopqrstuvwxyz0123456";
  ASSERT_EQ(name33.size(), 33u);
  TSymbolTable t;
  t.SetSymbol(name33, 7);
  EXPECT_EQ(t.FindSymbol(name33), nullptr);
  EXPECT_EQ(t.GetSymbol(name33.substr(0, 32)), 7);
  EXPECT_EQ(TCLikeExpression(name33.c_str()).Evaluate(&t), 0);
  EXPECT_EQ(TCLikeExpression(name33.substr(0, 32).c_str()).Evaluate(&t), 7);
}

TEST(Expression, DivisionByZeroRaises) {
  for (const char* text : {"1/0", "1/(2-2)", "0/0", "x/y"}) {
    SCOPED_TRACE(text);
    TCLikeExpression e(text);
    ASSERT_EQ(e.GetError(), 0);
    try {
      e.Evaluate(nullptr);
      ADD_FAILURE() << "no exception";
    } catch (const TEEvaluateError& err) {
      EXPECT_STREQ(err.what(), "エラー！ ０で除算しました");
    }
  }
  // Both operands of a logical operator are evaluated: no short cut.
  EXPECT_THROW(TCLikeExpression("0&&1/0").Evaluate(nullptr), TEEvaluateError);
}

TEST(Expression, UnbalancedTextKeepsPreviousTreeButEvaluatesToZero) {
  TCLikeExpression e("2+3");
  ASSERT_EQ(e.Evaluate(nullptr), 5);
  e.SetExpressionText("(4");
  EXPECT_EQ(e.GetError(), 3);
  EXPECT_EQ(e.GetText(), "2+3");
  EXPECT_EQ(e.Evaluate(nullptr), 0);
  // The next good text resets the error.
  e.SetExpressionText("4*2");
  EXPECT_EQ(e.GetError(), 0);
  EXPECT_EQ(e.GetText(), "4*2");
  EXPECT_EQ(e.Evaluate(nullptr), 8);
  // A null text changes nothing.
  e.SetExpressionText(static_cast<const char*>(nullptr));
  EXPECT_EQ(e.Evaluate(nullptr), 8);
}

TEST(Expression, TokenLengthLimit) {
  const std::string name254(254, 'x');
  EXPECT_EQ(TCLikeExpression(name254.c_str()).GetError(), 0);
  const std::string name255(255, 'x');
  EXPECT_EQ(TCLikeExpression(name255.c_str()).GetError(), 1);
}

TEST(ExpStack, PopFromEmptyRaises) {
  TExpStack s;
  EXPECT_TRUE(s.IsEmpty());
  s.Push(std::make_unique<TLiteralObj>(1));
  EXPECT_FALSE(s.IsEmpty());
  EXPECT_NE(s.Pop(), nullptr);
  try {
    s.Pop();
    ADD_FAILURE() << "no exception";
  } catch (const TEEvaluateError& err) {
    EXPECT_STREQ(err.what(), "Stack Underflow...");
  }
}

}  // namespace
}  // namespace mirn
