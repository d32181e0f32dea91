// Item formulas of the slab in hand: openings, three-factor texts and the
// edge quantities chosen by position code.
#include "members/slab_pass.h"

namespace mirn::members {

using namespace calc;
namespace sp = slab_plan;

// Turns the item texts of a slab plan record into numbers: opening formulas one by one, and
// three-factor texts split at their stars into FactorA, FactorB and FactorC. A position code then
// picks how those factors combine into an edge quantity. EvalSlabFactorTriple must run for an
// index before the edge functions are called with it, because they read the factors it left in
// SlabWork. Formulas may use the slab's spans, so SlabL and SlabS must be set beforehand. In the
// split, "2*3*4" gives a=2, b=3, c=4, while "3*4" leaves a empty.
FactorTexts SplitFactorText(const std::string& text) {
  FactorTexts f;
  const auto last = text.rfind('*');
  if (last == std::string::npos) {
    f.c = text;
    return f;
  }
  f.c = text.substr(last + 1);
  const std::string head = text.substr(0, last);
  const auto first = head.find('*');
  if (first == std::string::npos) {
    f.b = head;
  } else {
    f.a = head.substr(0, first);
    f.b = head.substr(first + 1);
  }
  return f;
}

// The deduction t is taken once per corner where two edges meet. With a=3, b=2, c=0.5, t=0.1, code
// 1 has one corner: (3+2-0.1)*0.5 = 2.45. Code 5 has four: (6+4-0.4)*0.5 = 4.8. Codes 10 to 15
// have no corner and ignore b and t; an unknown code gives 0.
float EdgeLengthByPosition(std::int32_t code, float a, float b, float c, float t) {
  const long double A = a, B = b, C = c, T = t;
  long double v = 0;
  switch (code) {
    case 1: case 3: case 7: case 9: v = (A + B - T) * C; break;
    case 2: case 8: v = (2 * B + A - 2 * T) * C; break;
    case 4: case 6: v = (2 * A + B - 2 * T) * C; break;
    case 5: v = (2 * A + 2 * B - 4 * T) * C; break;
    case 10: case 12: case 13: case 15: v = A * C; break;
    case 11: case 14: v = 2 * A * C; break;
    default: v = 0; break;
  }
  return static_cast<float>(v);
}

// Here both edges at a corner lose t, so a corner costs 2t: with the same numbers code 1 gives
// (2.9+1.9)*0.5 = 2.4 and code 5 gives 4.6.
float InnerEdgeLengthByPosition(std::int32_t code, float a, float b, float c, float t) {
  const long double A = a, B = b, C = c, T = t;
  long double v = 0;
  switch (code) {
    case 1: case 3: case 7: case 9: v = ((A - T) + (B - T)) * C; break;
    case 2: case 8: v = ((A - 2 * T) + 2 * (B - T)) * C; break;
    case 4: case 6: v = (2 * (A - T) + (B - 2 * T)) * C; break;
    case 5: v = (2 * (A - 2 * T) + 2 * (B - 2 * T)) * C; break;
    case 10: case 12: case 13: case 15: v = A * C; break;
    case 11: case 14: v = 2 * A * C; break;
    default: v = 0; break;
  }
  return static_cast<float>(v);
}

namespace {

// A negative stored count becomes 0, so callers can loop up to the result without leaving the five
// item slots.
int LimitedCount(CalcRun& run, const SlabWork& sw, std::size_t at, const char* what) {
  const std::int32_t n = sw.Plan->GetAt<std::int32_t>(at);
  if (n > sp::kMaxItems) {
    run.Warn("スラブ「" + run.Work.s.MemberName + "」の" + what + "の数が" + std::to_string(n) + "です（" +
             run.In.FloorName(run.Floor) + "）。最初の5つだけを計算します。");
    return sp::kMaxItems;
  }
  return n < 0 ? 0 : n;
}

void SetSideVariables(CalcRun& run) {
  const auto& w = run.Work.s;
  run.Formula1.SetVariable("L", w.SlabL);
  run.Formula1.SetVariable("l", w.SlabL);
  run.Formula1.SetVariable("S", w.SlabS);
  run.Formula1.SetVariable("s", w.SlabS);
}

// Texts lie 13 bytes apart and hold at most 12; index 2 of the opening formulas starts at 292+26 =
// 318. The index is not checked here.
std::string ItemText(const SlabWork& sw, std::size_t base, int index) {
  return sw.Plan->StrAt(base + sp::kTextStride * static_cast<std::size_t>(index), sp::kTextCap);
}

}  // namespace

int SlabOpeningCount(CalcRun& run, const SlabWork& sw) {
  return LimitedCount(run, sw, sp::kOpeningCount, "開口");
}
int SlabFactorCount(CalcRun& run, const SlabWork& sw) { return LimitedCount(run, sw, sp::kFactorCount, "三要素項目"); }

double EvalSlabItemFormula(CalcRun& run, const SlabWork& sw, int index) {
  SetSideVariables(run);
  return run.Evaluate(ItemText(sw, sp::kOpeningFormula, index));
}

void EvalSlabFactorTriple(CalcRun& run, SlabWork& sw, int index) {
  const FactorTexts f = SplitFactorText(ItemText(sw, sp::kFactorText, index));
  SetSideVariables(run);
  sw.FactorA = run.Evaluate(f.a);
  sw.FactorB = run.Evaluate(f.b);
  sw.FactorC = run.Evaluate(f.c);
}

float SlabEdgeLengthByPosition(const SlabWork& sw, float thickness, int index, bool useThickness) {
  const std::int32_t code = sw.Plan->GetAt<std::int32_t>(sp::kFactorPosition + 4 * static_cast<std::size_t>(index));
  // Without thickness t is 0, so corners are counted in full on both edges.
  return EdgeLengthByPosition(code, sw.FactorA, sw.FactorB, sw.FactorC, useThickness ? thickness : 0.0f);
}

float SlabInnerEdgeLengthByPosition(const SlabWork& sw, float thickness, int index) {
  const std::int32_t code = sw.Plan->GetAt<std::int32_t>(sp::kFactorPosition + 4 * static_cast<std::size_t>(index));
  return InnerEdgeLengthByPosition(code, sw.FactorA, sw.FactorB, sw.FactorC, thickness);
}

}  // namespace mirn::members
