// Concrete, formwork, earthwork, caption and per-name totals of the footing
// column in hand.
#include <cmath>
#include <numbers>

#include "core/number_format.h"
#include "members/footing_pass.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

std::string F2(float v) { return FormatFixed2(v); }
constexpr float kPi = std::numbers::pi_v<float>;

using E = TCalcOutRec::Earthwork;

// The sizes of the column in hand with its allowance.
struct ColumnSizes {
  float a, b, c;
};
// Enlarges the section by the allowance k, 2k where both ends of a dimension grow and k where one
// does. Shape 2 uses ColumnSizeX as a radius, so it grows by k once. Shape 3 is a rectangle a by b
// with a circular segment of rise c on one side a, so b and c get k each.
ColumnSizes Sizes(const MemberScalars& w) {
  const float k = w.ColumnAllowance;
  switch (w.ColumnShape) {
    case 1: return {w.ColumnSizeX + 2 * k, w.ColumnSizeY + 2 * k, 0};
    case 2: return {w.ColumnSizeX + k, 0, 0};
    case 3: return {w.ColumnSizeX + 2 * k, w.ColumnSizeY + k, w.ColumnSizeZ + k};
    case 4: return {w.ColumnSizeX + 2 * k, w.ColumnSizeY + 2 * k, w.ColumnSizeZ + 2 * k};
    default: return {0, 0, 0};
  }
}

void SetSurplusFormula(TCalcOutRec& out, const std::string& formula) {
  QuantityTexts t = out.Earth(E::kSurplusSoil);
  t.formula = formula;
  out.SetEarth(E::kSurplusSoil, t);
}

}  // namespace

// Area of a circular segment with chord a and rise c; no rise gives 0. The radius follows from
// half the chord: a = 8, c = 2 gives r = (16 + 4) / 4 = 5, and sector 23.18 less triangle 12
// leaves 11.18. When the rise exceeds half the chord, the small segment opposite is taken off the
// whole circle.
float SegmentArea(float a, float c) {
  if (c <= 0) return 0;
  const float h = a / 2;
  const float r = (h * h + c * c) / (2 * c);
  if (h > c) {
    const float t = std::atan(h / (r - c));
    return r * r * t - (r - c) * h;
  }
  if (h == c) return kPi * c * c / 2;
  const float t = std::atan(h / (c - r));
  return kPi * r * r - (r * r * t - (c - r) * h);
}

float SegmentArc(float a, float c) {
  // An almost flat arc counts as its chord, which also keeps a zero rise out of the divisor below.
  if (std::fabs(c) < 0.001f) return a;
  const float h = a / 2;
  const float r = (h * h + c * c) / (2 * c);
  if (r > c) return 2 * r * std::atan(h / (r - c));
  if (r == c) return kPi * r;
  return 2 * kPi * r - 2 * r * std::atan(h / (c - r));
}

void CalcBaseColumnConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  // The surplus formula is a prefix ending in a multiplication sign, to which
  // CalcBaseColumnEarthwork appends a depth; "0*" makes that product zero.
  const auto clearValue = [&] {
    QuantityTexts t = out.Conc();
    t.value.clear();
    out.SetConc(t);
    SetSurplusFormula(out, "0*");
  };
  // A shape outside 1..4 gives no concrete and no soil (never the bare depth).
  if (!w.ConcreteFlag || w.ColumnShape < 1 || w.ColumnShape > 4) {
    clearValue();
    return;
  }
  const ColumnSizes z = Sizes(w);
  const std::string ht = F2(w.ColumnHeight);
  std::string prefix;
  switch (w.ColumnShape) {
    case 1: prefix = F2(z.a) + "*" + F2(z.b) + "*"; break;
    case 2: prefix = F2(kPi * z.a * z.a) + "*"; break;
    case 3: prefix = "(" + F2(z.a * z.b) + "+" + F2(SegmentArea(z.a, z.c)) + ")*"; break;
    case 4: {
      const float k = w.ColumnAllowance;
      prefix = F2((w.ColumnSizeX + w.ColumnSizeZ + 4 * k) / 2) + "*" + F2(w.ColumnSizeY + 2 * k) + "*";
      break;
    }
  }
  out.SetConc(EvaluateItem(run, prefix + ht));
  // The plan area without the height stays here for the earthwork step, so concrete must run
  // first. A section of 0.64 by 0.84, 1.50 high, gives concrete 0.64*0.84*1.50 and the prefix
  // 0.64*0.84*.
  SetSurplusFormula(out, prefix);
}

void CalcBaseColumnFormwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  if (!w.FormworkFlag || w.ColumnShape < 1 || w.ColumnShape > 4) {
    QuantityTexts t = out.Form();
    t.value.clear();
    out.SetForm(t);
    return;
  }
  const ColumnSizes z = Sizes(w);
  // Closes the perimeter's parenthesis, multiplies by the height and takes off the area covered by
  // girders, as summed in FindFootingUnderBaseColumn. Shape 2 opens no parenthesis and so spells
  // this out itself.
  const std::string tail = ")*" + F2(w.ColumnHeight) + "-" + F2(w.GirderJointArea);
  std::string f;
  switch (w.ColumnShape) {
    case 1: f = "(" + F2(z.a) + "*2" + "+" + F2(z.b) + "*2" + tail; break;
    case 2:
      f = "2*" + F2(kPi) + "*" + F2(z.a) + "*" + F2(w.ColumnHeight) + "-" + F2(w.GirderJointArea);
      break;
    case 3:
      f = "(" + F2(z.a) + "+" + F2(z.b) + "*2" + "+" + F2(SegmentArc(z.a, z.c)) + tail;
      break;
    case 4: {
      // One side of the trapezoid is upright with length b; the other slants by the full
      // difference of the parallel sides, so b = 0.40 and d = 0.30 give 0.50.
      const float d = z.a - z.c;
      f = F2(z.a + z.b + z.c + std::sqrt(z.b * z.b + d * d)) + "*" + F2(w.ColumnHeight) + "-" +
          F2(w.GirderJointArea);
      break;
    }
  }
  out.SetForm(EvaluateItem(run, f));
}

void CalcBaseColumnEarthwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  auto emptyValues = [&] {
    for (int j : {E::kBackfill, E::kSurplusSoil}) {
      QuantityTexts t = out.Earth(j);
      t.value.clear();
      out.SetEarth(j, t);
    }
  };
  if (!w.EarthworkFlag || (w.EarthDepth1 == 0 && w.EarthDepth2 == 0)) {
    emptyValues();
    return;
  }
  // Read before any SetEarth below, which replaces the prefix with a complete formula.
  const std::string p = out.Earth(E::kSurplusSoil).formula;
  const std::string d1 = p + F2(w.EarthDepth1);
  // With a second depth, D2 is surplus soil and D1 excavation; otherwise D1 is all surplus and
  // excavation is emptied.
  if (w.EarthDepth2 != 0) {
    out.SetEarth(E::kSurplusSoil, EvaluateItem(run, p + F2(w.EarthDepth2)));
    out.SetEarth(E::kExcavation, EvaluateItem(run, d1));
  } else {
    out.SetEarth(E::kSurplusSoil, EvaluateItem(run, d1));
    QuantityTexts t = out.Earth(E::kExcavation);
    t.formula.clear();
    t.value.clear();
    out.SetEarth(E::kExcavation, t);
  }
}

void FinishBaseColumnMember(CalcRun& run) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.MemberName);
  run.CalcOut.SetCaption(std::to_string(w.PlanPointIndex));
  AddToMemberSum(run, run.MemberSumList, w.MemberName, w.MemberCount, w.ConcreteKind, w.FormKind,
                 w.AddedConcKinds, w.AddedFormKinds, MemberSumRule{.lowerFormworkTotals = false});
  // Both lists grow together, so one index finds a column's quantities and its sub text.
  run.CalcOutList.push_back(run.CalcOut);
  run.CalcSubTextList.push_back(run.CalcSubText);
}

}  // namespace mirn::members
