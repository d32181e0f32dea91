// Concrete, formwork and lower items of the girder in hand.
#include <cmath>

#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

std::string F2(float v) { return FormatFixed2(v); }
std::string F3(float v) { return FormatFixed3(v); }
// Rounds by printing and reading back, so that later arithmetic uses exactly the number that
// appears in the texts.
float Hold2(float v) { return static_cast<float>(NumberOfText(FormatFixed2(v))); }
float Hold3(float v) { return static_cast<float>(NumberOfText(FormatFixed3(v))); }
std::string Cut(const std::string& s, std::size_t n) { return CutToCp932Length(s, n); }

std::string WallNameOf(const CalcRun& run, int seg) {
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  // A segment outside the plan's list yields an empty name, which the end pieces treat as no wall.
  if (seg < 0 || static_cast<std::size_t>(seg) >= lines.size()) return {};
  return lines[static_cast<std::size_t>(seg)].WallName();
}

// The values of one end of the girder for its end piece.
struct EndValues {
  std::int32_t memType;
  const std::string* memName;
  std::uint8_t known;
  // The pointer members refer to run.Work.s, so what a piece rounds or sets through them stays
  // there for later steps, although EndValues itself is passed by value.
  float* face;     // EndFace1 / EndFace2
  float bottom;
  float footTop;
  float* slope;    // held in place
  float* width;    // held in place
  float top;
  std::string wall;
  std::int32_t formKind;
  std::int32_t* mode;
};

EndValues StartEnd(CalcRun& run) {
  auto& w = run.Work.s;
  return {w.StartMemType, &w.StartMemName, w.StartFootingKnown, &w.EndFace1, w.BottomStart, w.StartFootingTop,
          &w.StartFootingSlope, &w.WidthStart, w.TopLevelStart, WallNameOf(run, w.FirstSeg),
          w.StartFootingFormKind, &w.ConcreteEndModeStart};
}

EndValues FinishEnd(CalcRun& run) {
  auto& w = run.Work.s;
  return {w.EndMemType, &w.EndMemName, w.EndFootingKnown, &w.EndFace2, w.BottomEnd, w.EndFootingTop,
          &w.EndFootingSlope, &w.WidthEnd, w.TopLevelEnd, WallNameOf(run, w.LastSeg), w.EndFootingFormKind,
          &w.ConcreteEndModeEnd};
}

bool PieceLooked(const EndValues& e) {
  // All conditions must hold before an end gets a piece. Otherwise its texts stay empty and its
  // mode keeps the value set by the caller.
  return e.memType == 1 && !e.memName->empty() && *e.memName != "DummyN" && e.known && *e.face > 0;
}

// Turns a deduction into a signed term that can be appended directly: 0.35 gives "-0.35", and
// -0.20 gives "+0.20" rather than a double minus.
std::string Deduct(float value) { return value >= 0 ? "-" + F2(value) : "+" + F2(std::fabs(value)); }

// The concrete piece at one end: text and number; sets the end's mode.
void ConcretePiece(CalcRun& run, EndValues e, std::string& text, std::string& number) {
  text.clear();
  number.clear();
  if (!PieceLooked(e)) return;
  // g is the girder's bottom measured from the top of the slope. Bottom -0.50, footTop -1.00 and
  // slope 0.30 give 0.20, a gap to fill. Zero or less means the girder reaches into the footing,
  // and concrete is deducted.
  const float g = Hold2(e.bottom - (e.footTop + *e.slope));
  *e.width = Hold2(*e.width);
  *e.face = Hold2(*e.face);
  *e.slope = Hold2(*e.slope);
  const float B = *e.width, V = *e.face, S = *e.slope, Ft = e.footTop, Top = e.top, Bot = e.bottom;
  const float ag = std::fabs(g);
  float value = 0;
  if (g > 0) {
    // A wall on the end segment, or a height above the fill limit, leaves both texts empty. Only
    // the mode records which case applied.
    if (!e.wall.empty()) {
      *e.mode = 1;
    } else if (g + S > GirderFillLimit(run)) {
      *e.mode = 3;
    } else {
      // A block of height g plus the wedge over the slope. B 0.30, g 0.20, V 0.50 and S 0.30 give
      // 0.0300 + 0.0225 = 0.0525.
      value = B * g * V + B * S * V / 2;
      text = F2(B) + "*" + F2(g) + "*" + F2(V) + "c+" + F2(B) + "*" + F2(S) + "*" + F2(V) + "/2";
      // The text with its letter "c" goes to the sub text only. The evaluated formula receives
      // this plain signed number instead.
      number = "+" + F2(value);
      *e.mode = 2;
    }
    return;
  }
  // The girder's bottom meets the slope partway. V is divided in proportion: S 0.30, ag 0.10 and V
  // 0.60 give t 0.20, u 0.200 and wv 0.400. The wedge over wv is a fill, so the net value can be
  // negative and Deduct then adds it.
  if (Bot - Ft >= 0.001f) {
    const float t = Hold2(S - ag);
    const float u = Hold3(ag * V / S);
    const float wv = Hold3(V * t / S);
    value = ag * B * u / 2 - B * t * wv / 2;
    text = F2(B) + "*" + F2(ag) + "*" + F3(u) + "/2" + "c-" + F2(B) + "*" + F2(t) + "*" + F3(wv) + "/2";
    *e.mode = 7;
  } else if (Ft + S <= Top) {
    // The whole slope lies within the girder's height, so the wedge above it is taken off the full
    // block.
    value = ag * B * V - B * S * V / 2;
    text = F2(B) + "*" + F2(ag) + "*" + F2(V) + "c-" + F2(B) + "*" + F2(S) + "*" + F2(V) + "/2";
    *e.mode = 4;
  } else if (Top > Ft && S != 0) {
    const float t = Hold2(Top - Ft);
    // The run of the slope up to the girder's top, by proportion: t 0.10, V 0.60 and S 0.30 give
    // 0.200.
    const float v = Hold3(t * V / S);
    value = ag * B * V - B * t * v / 2;
    text = F2(B) + "*" + F2(ag) + "*" + F2(V) + "c-" + F2(B) + "*" + F2(t) + "*" + F3(v) + "/2";
    *e.mode = 6;
  } else {
    // Here the girder's top is not above footTop, so the height between them is taken off ag. With
    // S 0, Ft 1.00, Top 0.80 and Bot 0.20, ag 0.80 becomes 0.60.
    const float h = Ft - Top >= 0 ? ag - std::fabs(Ft - Top) : g;
    value = std::fabs(h) * B * V;
    text = F2(B) + "*" + F2(std::fabs(h)) + "*" + F2(V);
    *e.mode = 5;
  }
  number = Deduct(value);
  text = "-(" + text + ")";
}

}  // namespace

void BuildGirderConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  // The zones are changed for this calculation only and restored at the end, because the formwork
  // and the lower items read the stored lengths afterwards.
  const float keepStart = w.EndZoneStart, keepEnd = w.EndZoneEnd;
  // An end section equal to the middle one needs no zone of its own. With the zone at 0, its
  // length falls into the main term.
  if (w.WidthMid == w.WidthStart && w.DepthMid == w.DepthStart) w.EndZoneStart = 0;
  if (w.WidthMid == w.WidthEnd && w.DepthMid == w.DepthEnd) w.EndZoneEnd = 0;
  w.ConcreteEndModeStart = w.ConcreteEndModeEnd = 1;
  std::string main = F2(w.WidthMid) + "*" + F2(w.DepthMid) + "*" + F2(w.LenL - w.EndZoneStart - w.EndZoneEnd);
  std::string zone1, zone2;
  if (w.EndZoneStart > 0) {
    // A zone is taken with the mean of the end and middle sections: widths 0.40 and 0.30 give
    // 0.35.
    zone1 = "+" + F2((w.WidthStart + w.WidthMid) / 2) + "*" + F2((w.DepthMid + w.DepthStart) / 2) + "*" +
            F2(w.EndZoneStart);
  }
  if (w.EndZoneEnd > 0) {
    zone2 = "+" + F2((w.WidthEnd + w.WidthMid) / 2) + "*" + F2((w.DepthMid + w.DepthEnd) / 2) + "*" +
            F2(w.EndZoneEnd);
  }
  std::string text1, number1, text2, number2;
  // Both pieces run before the flag is tested, so the end modes and the rounded end values are set
  // even when concrete is switched off.
  ConcretePiece(run, StartEnd(run), text1, number1);
  ConcretePiece(run, FinishEnd(run), text2, number2);
  if (!w.ConcreteFlag) {
    QuantityTexts t = run.CalcOut.Conc();
    t.value.clear();
    run.CalcOut.SetConc(t);
    w.GirderConcreteValue = 0;
  } else {
    // The letters A to D mark where the parts begin and are written even when a part is empty, so
    // each part keeps its place.
    run.CalcSubText.SetConcText(Cut(main + "A" + zone1 + "B" + zone2 + "C" + text1 + "D" + text2, 200));
    QuantityTexts t;
    t.formula = Cut(main + zone1 + zone2 + number1 + number2, 100);
    // Each part is rounded before the sum, so the total agrees with the printed parts: 0.504 and
    // 0.204 add up to 0.70, not 0.71. It also does not depend on the formula, which may have been
    // cut.
    const std::string m = F2(run.Evaluate(main));
    const std::string z1 = zone1.empty() ? "" : "+" + F2(run.Evaluate(zone1));
    const std::string z2 = zone2.empty() ? "" : "+" + F2(run.Evaluate(zone2));
    const float value = run.Evaluate(m + z1 + z2 + number1 + number2);
    t.quantity = Cut("=" + F2(value) + "*" + std::to_string(w.MemberCount), 20);
    // The value is for one member; the count appears only in the quantity text. The earthwork
    // reads this value and applies the count itself.
    t.value = F2(value);
    run.CalcOut.SetConc(t);
    w.GirderConcreteValue = value;
  }
  w.EndZoneStart = keepStart;
  w.EndZoneEnd = keepEnd;
}

namespace {

// Area of the sloping top, counted only when steeper than 0.3. B 0.50, V 0.40 and S 0.30 have a
// slope of 0.75 and length 0.50, giving 0.25. The test on V also guards the division.
float Covered(float B, float V, float S) {
  return V > 0 && S / V > 0.3f ? B * std::sqrt(V * V + S * S) : 0.0f;
}

// Follows the same cases as ConcretePiece but in areas, and leaves the end mode alone. CoveredTop
// is reset on each call, so after both ends it holds only the second one's figure.
void FormworkPiece(CalcRun& run, EndValues e, std::string& text, std::string& number) {
  auto& w = run.Work.s;
  text.clear();
  number.clear();
  w.CoveredTop = 0;
  if (!PieceLooked(e)) return;
  const float g = Hold2(e.bottom - (e.footTop + *e.slope));
  *e.face = Hold2(*e.face);
  *e.slope = Hold2(*e.slope);
  *e.width = Hold2(*e.width);
  const float B = *e.width, V = *e.face, S = *e.slope, Ft = e.footTop, Top = e.top, Bot = e.bottom;
  const float ag = std::fabs(g);
  float value = 0;
  bool deduct = false;
  if (g > 0) {
    if (e.wall.empty() && g + S <= GirderFillLimit(run)) {
      // Two side faces and one end face of height g + S. With g 0.20, V 0.50, S 0.30 and B 0.30
      // this is 0.35 + 0.15 = 0.50.
      value = (g * V + S * V / 2) * 2 + (g + S) * B;
      text = S == 0 ? F2(g) + "*" + F2(V) + "*2+" + F2(g) + "*" + F2(B)
                    : "(" + F2(g) + "*" + F2(V) + "+" + F2(S) + "*" + F2(V) + "/2)*2c+(" + F2(g) + "+" + F2(S) +
                          ")*" + F2(B);
      number = "+" + F2(value);
      w.CoveredTop = Covered(B, V, S);
    }
  } else if (Bot - Ft >= 0.001f) {
    const float t = Hold2(S - ag);
    const float u = Hold3(ag / S * V);
    const float wv = Hold3(t / S * V);
    // The triangles carry no "/2" because each occurs on two sides. With ag 0.10, u 0.20, t 0.20,
    // wv 0.40 and B 0.40 the result is 0.02 - 0.08 - 0.08 = -0.14, which Deduct writes as "+0.14".
    value = ag * u - t * wv - B * t;
    text = F2(ag) + "*" + F3(u) + "c-" + F2(t) + "*" + F3(wv) + "-" + F2(B) + "*" + F2(t);
    w.CoveredTop = S > 0 ? Covered(B, V, S) : 0.0f;
    deduct = true;
  } else {
    if (Ft + S <= Top) {
      value = (ag * V - S * V / 2) * 2;
      text = S == 0 ? F2(ag) + "*" + F2(V) + "*2" : "(" + F2(ag) + "*" + F2(V) + "-" + F2(S) + "*" + F2(V) + "/2)*2";
    } else if (Top > Ft && S != 0) {
      const float t = Hold2(Top - Ft);
      const float v = Hold3(t * V / S);
      value = (ag * V - t * v / 2) * 2;
      text = "(" + F2(ag) + "*" + F2(V) + "-" + F2(t) + "*" + F3(v) + "/2)*2";
    } else {
      const float h = Ft - Top >= 0 ? ag - std::fabs(Ft - Top) : g;
      value = std::fabs(h) * V * 2;
      text = F2(std::fabs(h)) + "*" + F2(V) + "*2";
    }
    w.CoveredTop = Covered(B, V, S) + B * (Ft - Bot);
    deduct = true;
  }
  if (deduct) {
    number = Deduct(value);
    text = "-(" + text + ")";
  }
  // The covered area is credited to the footing's formwork kind, and only above 1.0. The range
  // test protects the index. The sum accumulates in the store, so calculating the same girder
  // twice would add it twice.
  if (w.CoveredTop > 1.0f && e.formKind >= 0 && e.formKind < 100) {
    run.Store.FootingFormworkDeduction[static_cast<std::size_t>(e.formKind)] += w.CoveredTop;
  }
}

}  // namespace

void BuildGirderFormwork(CalcRun& run) {
  auto& w = run.Work.s;
  // With formwork off the end pieces are not run either, so nothing is added to the store's
  // footing deduction.
  if (!w.FormworkFlag) {
    QuantityTexts t = run.CalcOut.Form();
    t.value.clear();
    run.CalcOut.SetForm(t);
    return;
  }
  // The stored zones are used here even where the section does not change; such a zone then simply
  // adds its plain side area.
  const float mid = w.LenL - w.EndZoneStart - w.EndZoneEnd;
  std::string sides = F2(w.DepthMid) + "*2*" + F2(mid);
  auto zone = [&](float z, float width, float depth) -> std::string {
    if (!(z > 0)) return {};
    // A change in width is shared by both sides, so each side slants by half of it. Zone 1.00 with
    // widths 0.50 and 0.30 gives a slanted length of about 1.005.
    const float half = std::fabs(width - w.WidthMid) / 2;
    const float s = width == w.WidthMid ? z : std::sqrt(z * z + half * half);
    return "+" + F2((w.DepthMid + depth) / 2) + "*2*" + F2(s);
  };
  std::string zone1 = zone(w.EndZoneStart, w.WidthStart, w.DepthStart);
  std::string zone2 = zone(w.EndZoneEnd, w.WidthEnd, w.DepthEnd);
  std::string soffit, soffit1, soffit2;
  // The underside is counted only for a kind other than 1 whose name does not begin with F or f.
  // Otherwise the three soffit texts stay empty and drop out of the sum.
  if (w.GirderKind != 1 && !(!w.GirderName.empty() && (w.GirderName[0] == 'F' || w.GirderName[0] == 'f'))) {
    soffit = "+" + F2(run.Evaluate(F2(mid) + "*" + F2(w.WidthMid)));
    auto under = [&](float z, float width, float depth) -> std::string {
      if (!(z > 0)) return {};
      const float wv = (w.WidthMid + width) / 2;
      const float d = depth - w.DepthMid;
      // The underside slants by the whole difference in depth: a zone of 0.40 with a difference of
      // 0.30 is 0.50 long.
      const float s = depth == w.DepthMid ? z : std::sqrt(z * z + d * d);
      return "+" + F2(run.Evaluate(F2(s) + "*" + F2(wv)));
    };
    soffit1 = under(w.EndZoneStart, w.WidthStart, w.DepthStart);
    soffit2 = under(w.EndZoneEnd, w.WidthEnd, w.DepthEnd);
  }
  std::string text1, number1, text2, number2;
  FormworkPiece(run, StartEnd(run), text1, number1);
  FormworkPiece(run, FinishEnd(run), text2, number2);
  run.CalcSubText.SetFormText(Cut(sides + "A" + zone1 + "B" + zone2 + "C" + soffit + "D" + soffit1 + "E" + soffit2 +
                                      "F" + text1 + "G" + text2,
                                  200));
  QuantityTexts t;
  t.formula = Cut(sides + zone1 + zone2 + soffit + soffit1 + soffit2 + number1 + number2, 100);
  const std::string s = F2(run.Evaluate(sides));
  const std::string z1 = zone1.empty() ? "" : "+" + F2(run.Evaluate(zone1));
  const std::string z2 = zone2.empty() ? "" : "+" + F2(run.Evaluate(zone2));
  const float value = run.Evaluate(s + z1 + z2 + soffit + soffit1 + soffit2 + number1 + number2);
  const std::string quantity = F2(value) + "*" + std::to_string(w.MemberCount);
  // Unlike the concrete value, this one already includes the member count.
  t.value = F2(run.Evaluate(quantity));
  t.quantity = Cut("=" + quantity, 20);
  run.CalcOut.SetForm(t);
}

float EvalGirderLengthText(CalcRun& run, const std::string& text) {
  // The text is upper-cased before the letters are replaced, so small and capital letters work
  // alike.
  return run.Evaluate(SubstituteMemberLetters(run, AsciiUpper(text)));
}

// --- Lower items ----------------------------------------------------------------

namespace {

bool HasLowerItems(const CalcRun& run) {
  const auto& w = run.Work.s;
  // When this is false the item routines return without touching CalcOut, so whatever the record
  // held before stays there.
  return w.GirderKind != 2 && w.StripName.empty();
}

// The common geometry of the line items: middle length and end terms.
struct LineItem {
  float lc = 0, x1 = 0, x2 = 0, wm = 0, w1 = 0, w2 = 0;
};

LineItem ItemGeometry(CalcRun& run, float margin) {
  const auto& w = run.Work.s;
  float z1 = w.EndZoneStart, z2 = w.EndZoneEnd;
  if (w.WidthStart == w.WidthMid && w.DepthStart == w.DepthMid) z1 = 0;
  if (w.WidthEnd == w.WidthMid && w.DepthEnd == w.DepthMid) z2 = 0;
  // Extra concrete widening the whole length is not part of this build.
  const float wf = 0;
  LineItem g;
  // The part of the zone left after the footing's face: zone 1.00, factor 0.50 and face 0.40 leave
  // 0.80.
  g.x1 = z1 - w.SlopeFactor * w.EndFace1;
  g.x2 = z2 - w.SlopeFactor * w.EndFace2;
  // Only a positive rest shortens the middle length. AreaFormula likewise drops an end term that
  // is not above zero.
  const float e1 = z1 > 0 && g.x1 >= 0 ? g.x1 : 0.0f;
  const float e2 = z2 > 0 && g.x2 >= 0 ? g.x2 : 0.0f;
  g.lc = w.ClearLength - e1 - e2;
  g.wm = w.WidthMid + 2 * margin + wf;
  const float a1 = MulDivOrZero(z1, w.SlopeFactor * w.EndFace1, w.WidthStart - w.WidthMid);
  const float a2 = MulDivOrZero(z2, w.SlopeFactor * w.EndFace2, w.WidthEnd - w.WidthMid);
  // Mean width of the end part, with the margin on both sides: WidthMid 0.30, a1 0.10 and margin
  // 0.10 give (0.60 + 0.50) / 2 = 0.55.
  g.w1 = ((w.WidthMid + a1 + 2 * margin) + (w.WidthMid + 2 * margin)) / 2 + wf;
  g.w2 = ((w.WidthMid + a2 + 2 * margin) + (w.WidthMid + 2 * margin)) / 2 + wf;
  return g;
}

// Evaluation forms: E1 takes the formula's value, E2 the value of the quantity.
QuantityTexts Evaluated(CalcRun& run, const std::string& formula, bool formE2) {
  QuantityTexts t;
  t.formula = Cut(formula, 100);
  const float v = run.Evaluate(t.formula);
  std::string quantity = Cut(F2(v) + "*" + std::to_string(run.Work.s.MemberCount), 20);
  // For 1.23 and 3 members the quantity is "=1.23*3" in both forms; the value is 1.23 without
  // formE2 and 3.69 with it.
  t.value = Cut(formE2 ? F2(run.Evaluate(quantity)) : F2(v), 10);
  t.quantity = Cut("=" + quantity, 20);
  return t;
}

std::string AreaFormula(const LineItem& g, const std::string& factor) {
  // The factor is repeated in each term, so a thickness turns the sum into a volume and an empty
  // factor leaves it an area.
  std::string f = F2(g.lc) + "*" + F2(g.wm) + factor;
  if (g.x1 > 0) f += "+" + F2(g.x1) + "*" + F2(g.w1) + factor;
  if (g.x2 > 0) f += "+" + F2(g.x2) + "*" + F2(g.w2) + factor;
  return f;
}

void VolumeItem(CalcRun& run, int lowerIndex, float t, float margin) {
  if (!HasLowerItems(run)) return;
  const LineItem g = ItemGeometry(run, margin);
  run.CalcOut.SetLower(lowerIndex, Evaluated(run, AreaFormula(g, "*" + F3(t)), false));
}

float SlotThickness(const CalcRun& run, int slot) {
  const int row = run.Flags.MemberTypeCode;
  // Rows and slots count from 1. An index out of range gives thickness 0, and so a zero volume
  // rather than an error.
  if (row < 1 || row > LowerItemTables::kRowCount || slot < 1 || slot > TLowerItemRow::kSlots) return 0;
  return run.In.LowerItems.LowerItemTable[static_cast<std::size_t>(row)].Factor(slot);
}

}  // namespace

void CalcGirderBlinding(CalcRun& run) {
  const auto& w = run.Work.s;
  VolumeItem(run, TCalcOutRec::kBlindConc, w.BlindingThickness, w.BlindingMargin);
}

void CalcGirderBlindingFormwork(CalcRun&) {}  // girders have no blinding formwork

void CalcGirderGravel(CalcRun& run) {
  const auto& w = run.Work.s;
  VolumeItem(run, TCalcOutRec::kGravel, w.GravelThickness, w.GravelMargin);
}

void CalcGirderRubble(CalcRun& run) {
  const auto& w = run.Work.s;
  // The rubble is laid out with the gravel margin; it has none of its own here.
  VolumeItem(run, TCalcOutRec::kRubbleConc, w.RubbleThickness, w.GravelMargin);
}

void CalcGirderRubbleFormwork(CalcRun& run) {
  if (!HasLowerItems(run)) return;
  // Margin 0 is enough because only the lengths are used, and these do not depend on it. Each
  // length is counted for two sides.
  const LineItem g = ItemGeometry(run, 0);
  const std::string t = F3(run.Work.s.RubbleThickness);
  std::string f = F2(g.lc) + "*" + t + "*2";
  if (g.x1 > 0) f += "+" + F2(g.x1) + "*" + t + "*2";
  if (g.x2 > 0) f += "+" + F2(g.x2) + "*" + t + "*2";
  run.CalcOut.SetLower(TCalcOutRec::kRubbleForm, Evaluated(run, f, false));
}

void CalcGirderOtherLowerItem(CalcRun& run, int slot, int code) {
  // The range test must come first, since code is used as an index below.
  if (!HasLowerItems(run) || code < 4 || code > 10) return;
  const LineItem g = ItemGeometry(run, run.Work.s.GravelMargin);
  const bool volume = run.In.LowerItems.LowerItemKinds[static_cast<std::size_t>(code)] == 3;
  const std::string factor = volume ? "*" + F3(SlotThickness(run, slot)) : "";
  run.CalcOut.SetOtherLower(code, Evaluated(run, AreaFormula(g, factor), true));
}

float GirderOtherLowerItemsVolume(CalcRun& run) {
  if (!HasLowerItems(run)) return 0;
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return 0;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  const LineItem g = ItemGeometry(run, run.Work.s.GravelMargin);
  float sum = 0;
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t code = r.Code(slot);
    // Codes up to 3 are left out, as are codes above 10 and items without a name.
    if (code <= 3 || code > 10 || lower.LowerItemNames[static_cast<std::size_t>(code)].empty()) continue;
    const float v = run.Evaluate(AreaFormula(g, "*" + F3(r.Factor(slot))));
    // The member count is already included in each slot's amount, which is rounded before it is
    // added.
    const float q = run.Evaluate(F2(v) + "*" + std::to_string(run.Work.s.MemberCount));
    sum += RoundTo2(static_cast<float>(NumberOfText(F2(q))));
  }
  return sum;
}

}  // namespace mirn::members
