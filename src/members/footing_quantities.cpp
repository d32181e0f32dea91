// Concrete, formwork and lower items of the footing in hand: the shape
// formulas of the five footing shapes and the strip footing's run.
#include <cmath>

#include "core/number_format.h"
#include "members/footing_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

// Builds the formula texts for the concrete, formwork and lower items of the footing held in
// run.Work.s, and EvaluateItem turns each into texts stored in run.CalcOut. Sizes become rounded
// decimal texts before they enter a formula, so a result can be recomputed from what is printed.
// Strip footings take their own branch, cross-section times run length, while isolated footings go
// through the volume, area and perimeter formulas by shape. Section sizes, margins and column
// sizes must be loaded first, and CalcFootingFormwork may round some of them in place for the
// steps after it.
std::string F2(float v) { return FormatFixed2(v); }
std::string F3(float v) { return FormatFixed3(v); }
float ValueOf(const std::string& t) { return static_cast<float>(NumberOfText(t)); }
// Sends a value through its two-decimal text, so that later float arithmetic starts from the
// printed number.
float Hold2(float v) { return ValueOf(F2(v)); }

bool Strip(const CalcRun& run) { return run.Flags.StripFootingFlag == 1; }

// The corner deduction D of shapes 2 to 4.
float CornerDeduction(const MemberScalars& w) {
  float d = 0;
  for (std::size_t k = 0; k < 4; ++k) d += w.CornerX[k] * w.CornerY[k];
  // Shape 3 loses whole rectangles at its corners, shapes 2 and 4 only triangles, hence the half.
  // Four cuts of 0.30 by 0.20 sum to 0.24: shape 3 deducts 0.24, shape 2 deducts 0.12.
  return w.FootingShape == 3 ? d : d / 2;
}

// A lower-item result from its formula.
void SetLower(CalcRun& run, int item, const std::string& formula) {
  run.CalcOut.SetLower(item, EvaluateItem(run, formula));
}

// The sizes of the footing widened by a margin on each side.
struct Widened {
  std::string a, b, e;
};
Widened WidenedBy(const MemberScalars& w, float m) {
  // The margin counts once on each side: A 1.50 with margin 0.10 gives "1.70". The corner cuts are
  // not widened.
  return {F2(w.FootingA + 2 * m), F2(w.FootingB + 2 * m), F2(w.FootingE + 2 * m)};
}

std::string RunText(const MemberScalars& w) { return F2(w.StripRunLength); }
// Differs from RunText for a zero or negative run, which becomes "0" here instead of entering the
// formula with its sign.
std::string RunTextOrZero(const MemberScalars& w) {
  return w.StripRunLength > 0 ? F2(w.StripRunLength) : std::string("0");
}

float SlotThickness(const CalcRun& run, int slot) {
  // The member type code is the 1-based row of the lower-item table; a row or slot out of range
  // counts as thickness 0.
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount || slot < 1 || slot > TLowerItemRow::kSlots) return 0;
  return run.In.LowerItems.LowerItemTable[static_cast<std::size_t>(row)].Factor(slot);
}

}  // namespace

std::string FootingVolumeFormula(CalcRun& run, std::string& a, const std::string& b, const std::string& h,
                                 const std::string& e) {
  const auto& w = run.Work.s;
  switch (w.FootingShape) {
    case 1: return a + "*" + b + "*" + h;
    case 2:
    case 3:
    // The brackets make the height multiply the whole net area and not only the deduction.
    case 4: return "(" + a + "*" + b + "-" + F2(CornerDeduction(w)) + ")*" + h;
    case 5:
      // A trapezoid with parallel sides a and e: a is overwritten by their sum, so a caller must
      // not reuse it as a side length. With a "2.00", e "1.00", b "1.50" and h "0.50", a becomes
      // "3.00" and the formula "3.00/2*1.50*0.50".
      a = F2(ValueOf(a) + ValueOf(e));
      return a + "/2*" + b + "*" + h;
    default: return {};
  }
}

std::string FootingAreaFormula(CalcRun& run, std::string& a, const std::string& b, const std::string& e) {
  const auto& w = run.Work.s;
  switch (w.FootingShape) {
    case 1: return a + "*" + b;
    case 2:
    case 3:
    case 4: return a + "*" + b + "-" + F2(CornerDeduction(w));
    case 5:
      a = F2(ValueOf(a) + ValueOf(e));
      return a + "/2*" + b;
    default: return {};
  }
}

std::string FootingPerimeterFormula(CalcRun& run, const std::string& a, const std::string& b, const std::string& h,
                                    const std::string& e) {
  auto& w = run.Work.s;
  std::string p;
  switch (w.FootingShape) {
    case 1:
    // Shape 3 shares the plain rectangle's formula because a rectangular notch leaves the
    // perimeter unchanged.
    case 3: p = a + "*2+" + b + "*2"; break;
    case 2:
    case 4: {
      float legs = 0, hyp = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        // A cut corner loses its two legs and gains the slanted edge: for 0.30 by 0.40 the
        // perimeter drops by 0.70 and grows by 0.50.
        legs += w.CornerX[k] + w.CornerY[k];
        hyp += std::sqrt(w.CornerX[k] * w.CornerX[k] + w.CornerY[k] * w.CornerY[k]);
      }
      w.ScratchHeight = legs;
      p = a + "*2+" + b + "*2-" + F2(legs) + "+" + F2(hyp);
      break;
    }
    case 5: {
      // The fourth side is slanted over the difference of the parallel sides. With a 2.50, e 1.00
      // and b 2.00 it is the root of 1.50² + 2.00², that is 2.50. This needs the true side a, not
      // the sum that the volume formula leaves behind.
      const float d = ValueOf(a) - ValueOf(e), vb = ValueOf(b);
      p = a + "+" + b + "+" + e + "+" + F2(std::sqrt(d * d + vb * vb));
      break;
    }
    default: return {};
  }
  return "(" + p + ")*" + h;
}

void CalcFootingConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  if (!w.ConcreteFlag) {
    QuantityTexts t = run.CalcOut.Conc();
    // Only the value is emptied; AddToMemberSum later reads an empty value as "0.00".
    t.value.clear();
    run.CalcOut.SetConc(t);
    return;
  }
  run.CalcSubText.SetConcText("");
  const std::string H1 = F2(w.FootingH1);
  if (Strip(run)) {
    std::string t = F3(w.FootingA) + "*" + H1;
    // The sloped part is a trapezoid between footing width and girder width. Width 1.50, girder
    // 0.50 and H2 0.20 add 2.00*0.20/2 = 0.20. The brackets let the run length multiply both
    // parts.
    if (w.FootingH2 != 0) t = "(" + t + "+" + F2((w.FootingA + w.StripGirderWidth) * w.FootingH2 / 2) + ")";
    run.CalcOut.SetConc(EvaluateItem(run, t + "*" + RunTextOrZero(w)));
    return;
  }
  const float a = w.FootingA, b = w.FootingB, ac = w.ColumnSizeX, bc = w.ColumnSizeY, h2 = w.FootingH2;
  // Volume of the frustum from the footing's top up to the column outline. With a = b = 2, ac = bc
  // = 1 and h2 = 0.3 it is (5*2 + 4*1)*0.3/6 = 0.70.
  const float vf = ((2 * a + ac) * b + (2 * ac + a) * bc) * h2 / 6;
  const std::string ftxt = vf == 0 ? std::string() : F2(vf);
  const std::string A = F2(a), B = F2(b), Ac = F2(ac), Bc = F2(bc), H2 = F2(h2);
  std::string detail;
  if (!ftxt.empty()) {
    // This spelled-out frustum goes only to the sub text; the evaluated formula takes the rounded
    // number in ftxt.
    detail = "((2*" + A + "+" + Ac + ")*" + B + "+B" + "(2*" + Ac + "+" + A + ")*" + Bc + ")*" + H2 + "/6";
  }
  // A copy, because shape 5 overwrites the text it is given.
  std::string a1 = A;
  const std::string body = FootingVolumeFormula(run, a1, B, H1, F2(w.FootingE));
  run.CalcSubText.SetConcText(CutToCp932Length(body + "A" + detail, TCalcSubTextRec::kTextCap));
  run.CalcOut.SetConc(EvaluateItem(run, ftxt.empty() ? body : body + "+" + ftxt));
}

void CalcFootingFormwork(CalcRun& run) {
  auto& w = run.Work.s;
  if (!w.FormworkFlag) return;
  const std::string H1 = F2(w.FootingH1);
  if (Strip(run)) {
    const std::string l = w.StripRunLength < 0 ? std::string("0") : RunText(w);
    std::string s = "0";
    if (w.FootingH2 > 0) {
      const float x = (w.FootingA - w.StripGirderWidth) / 2;
      // A slope needs formwork only when it rises more than 0.3 per unit of run. With x 0.50 and
      // H2 0.20 the ratio is 0.4 and the slant 0.54. The test x > 0 comes first to keep the
      // division valid.
      if (x > 0 && w.FootingH2 / x > 0.3f) s = F2(std::sqrt(x * x + w.FootingH2 * w.FootingH2));
    }
    run.CalcOut.SetForm(EvaluateItem(run, "(" + H1 + "+" + s + ")*" + l + "*2"));
    return;
  }
  const float h2 = w.FootingH2;
  std::string ftxt, detail;
  if (h2 > 0) {
    const float dy = (w.FootingB - w.ColumnSizeY) / 2;
    const float dx = (w.FootingA - w.ColumnSizeX) / 2;
    // The rounded sizes are written back, so the earthwork and lower items of this member use them
    // too. The runs dy and dx were taken from the unrounded sizes.
    w.FootingA = Hold2(w.FootingA);
    w.FootingB = Hold2(w.FootingB);
    w.ColumnSizeX = Hold2(w.ColumnSizeX);
    w.ColumnSizeY = Hold2(w.ColumnSizeY);
    const float a = w.FootingA, b = w.FootingB, ac = w.ColumnSizeX, bc = w.ColumnSizeY;
    // A face without run stands vertical: steep, its slant h2.
    const bool face1 = dy == 0 || h2 / dy > 0.3f;
    const bool face2 = dx == 0 || h2 / dx > 0.3f;
    const std::string s1 = F2(std::sqrt(dy * dy + h2 * h2));
    const std::string s2 = F2(std::sqrt(dx * dx + h2 * h2));
    float f = 0;
    // Two opposite trapezoids, each mean width times slant. With a 2, ac 1, dy 0.50 and h2 0.30
    // the slant is 0.58 and the pair gives 0.58*3/2*2 = 1.74.
    if (face1) f = ValueOf(s1) * (a + ac) / 2 * 2;
    if (face2) f += ValueOf(s2) * (b + bc) / 2 * 2;
    ftxt = f == 0 ? std::string() : F2(f);
    if (!ftxt.empty()) {
      if (face1) detail = "(" + F2(a) + "+" + F2(ac) + ")/2*" + s1 + "*2" + "+B";
      if (face2) detail += "(" + F2(b) + "+" + F2(bc) + ")/2*" + s2 + "*2";
    }
  }
  const std::string p = FootingPerimeterFormula(run, F2(w.FootingA), F2(w.FootingB), H1, F2(w.FootingE));
  run.CalcSubText.SetFormText(CutToCp932Length(p + "A" + detail, TCalcSubTextRec::kTextCap));
  run.CalcOut.SetForm(EvaluateItem(run, ftxt.empty() ? p : p + "+" + ftxt));
}

void CalcFootingBlinding(CalcRun& run) {
  const auto& w = run.Work.s;
  Widened m = WidenedBy(w, w.BlindingMargin);
  const std::string t = F3(w.BlindingThickness);
  // RunText needs no zero guard here, since the strip loop runs the lower items only for a
  // positive run.
  SetLower(run, TCalcOutRec::kBlindConc,
           Strip(run) ? m.a + "*" + RunText(w) + "*" + t : FootingVolumeFormula(run, m.a, m.b, t, m.e));
}

// A footing's blinding formwork keeps the value the pass gave it.
void CalcFootingBlindingFormwork(CalcRun&) {}

void CalcFootingGravel(CalcRun& run) {
  const auto& w = run.Work.s;
  Widened m = WidenedBy(w, w.GravelMargin);
  const std::string t = F3(w.GravelThickness);
  SetLower(run, TCalcOutRec::kGravel,
           Strip(run) ? m.a + "*" + RunText(w) + "*" + t : FootingVolumeFormula(run, m.a, m.b, t, m.e));
}

void CalcFootingRubble(CalcRun& run) {
  const auto& w = run.Work.s;
  Widened m = WidenedBy(w, w.RubbleMargin);
  const std::string t = F2(w.RubbleThickness);
  SetLower(run, TCalcOutRec::kRubbleConc,
           Strip(run) ? m.a + "*" + t + "*" + RunTextOrZero(w) : FootingVolumeFormula(run, m.a, m.b, t, m.e));
}

void CalcFootingRubbleFormwork(CalcRun& run) {
  const auto& w = run.Work.s;
  const std::string t = F2(w.RubbleThickness);
  if (Strip(run)) {
    // A strip has two side faces; its ends are not counted.
    SetLower(run, TCalcOutRec::kRubbleForm, t + "*" + RunTextOrZero(w) + "*2");
    return;
  }
  if (std::fabs(w.RubbleThickness) > 0.001f) {
    // The widened sizes are made anew and not shared with CalcFootingRubble, whose shape 5 formula
    // has already replaced a.
    const Widened m = WidenedBy(w, w.RubbleMargin);
    SetLower(run, TCalcOutRec::kRubbleForm, FootingPerimeterFormula(run, m.a, m.b, t, m.e));
  } else {
    QuantityTexts q = run.CalcOut.Lower(TCalcOutRec::kRubbleForm);
    q.value = "0.00";
    run.CalcOut.SetLower(TCalcOutRec::kRubbleForm, q);
  }
}

void CalcFootingOtherLowerItem(CalcRun& run, int slot, int code) {
  // Codes 1 to 3 have routines of their own. The slot selects the thickness, the code selects the
  // kind and the place of the result.
  if (code < 4 || code > LowerItemTables::kItems) return;
  const auto& w = run.Work.s;
  Widened m = WidenedBy(w, w.GravelMargin);
  const std::string t = F3(SlotThickness(run, slot));
  // Kind 3 is measured as a volume, other kinds as a plain area without the thickness.
  const bool volume = run.In.LowerItems.LowerItemKinds[static_cast<std::size_t>(code)] == 3;
  std::string f;
  if (Strip(run)) {
    f = m.a + "*" + RunText(w) + (volume ? "*" + t : std::string());
  } else {
    f = volume ? FootingVolumeFormula(run, m.a, m.b, t, m.e) : FootingAreaFormula(run, m.a, m.b, m.e);
  }
  run.CalcOut.SetOtherLower(code, EvaluateItem(run, f));
}

float OtherLowerItemsVolume(CalcRun& run) {
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return 0;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  const auto& w = run.Work.s;
  float sum = 0;
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t code = r.Code(slot);
    if (code <= 3 || code > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(code)].empty()) {
      continue;
    }
    // Must be made inside the loop: with shape 5 each formula adds e into a, and a shared copy
    // would grow from slot to slot.
    Widened m = WidenedBy(w, w.GravelMargin);
    const std::string t = F3(r.Factor(slot));
    const std::string f = Strip(run) ? m.a + "*" + RunText(w) + "*" + t : FootingVolumeFormula(run, m.a, m.b, t, m.e);
    const QuantityTexts q = EvaluateItem(run, f);
    // Each item counts with its rounded value, which already includes the member count. Items
    // measured by area enter as volumes here, and nothing is written to CalcOut.
    sum += RoundTo2(ValueOf(q.value));
  }
  return sum;
}

}  // namespace mirn::members
