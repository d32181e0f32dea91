// Earthwork of the girder in hand: surplus soil, embankment, backfill and the
// excavation split where the girder's element reaches below the floor.
#include <cmath>

#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

std::string F2(float v) { return FormatFixed2(v); }
std::string F3(float v) { return FormatFixed3(v); }
float ValueOf(const std::string& t) { return static_cast<float>(NumberOfText(t)); }

// Only the value text is emptied. The record is read, changed and written back whole, so its
// formula and quantity stay as they were.
void ClearValue(TCalcOutRec& out, int j) {
  QuantityTexts t = out.Earth(j);
  t.value.clear();
  out.SetEarth(j, t);
}

// Formula, its value and the quantity "=" value "*" n.
QuantityTexts Evaluated(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  // The cut text is what gets evaluated, so the value belongs to the formula as stored, even when
  // a long one loses its tail.
  t.formula = CutToCp932Length(formula, 100);
  const float v = run.Evaluate(t.formula);
  // The product uses the value already rounded to two decimals: 1.234 for 3 members becomes
  // "1.23*3" and gives 3.69. The stored value thus includes the member count.
  const std::string q = F2(v) + "*" + std::to_string(run.Work.s.MemberCount);
  t.value = F2(run.Evaluate(q));
  t.quantity = CutToCp932Length("=" + q, 20);
  return t;
}

}  // namespace

void CalcGirderEarthwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  using E = TCalcOutRec::Earthwork;
  if (w.GirderKind == 2 || !w.EarthworkFlag) {
    for (int j = 0; j < 5; ++j) ClearValue(out, j);
    return;
  }
  // This level enters the depth only when no excavation element is found below. With an element
  // the depth comes from its own figures.
  float gl = run.Host.TotalsRecValueSet == 1 ? run.Host.TotalsRecValue : (w.RefLevelStart + w.RefLevelEnd) / 2;

  const excavation::TExcaElementRec* element = nullptr;
  const std::int32_t line = LineOfSegment(run, w.FirstSeg, run.Floor);
  const std::int32_t pos = SegmentInLine(run, w.FirstSeg, run.Floor);
  // A negative count becomes 0 and a count beyond the list is held to its size, so the loop cannot
  // run past the end.
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(run.Host.ExcaCount, 0)), run.Host.ExcaList.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& e = run.Host.ExcaList[i];
    if (e.CPart() == 2 && e.ci() == line && e.cj() == pos) {
      element = &e;
      break;
    }
  }
  // Cleared once, ahead of the loop, because stage 0 may write it and stage 1 must not wipe that
  // result.
  out.SetEarth(E::kEmbankment, {});

  const float T = run.Flags.PassWork1;
  const float tb = w.BlindingThickness, tg = w.GravelThickness, tr = w.RubbleThickness;
  const float h2 = 0;  // extra concrete below the girder is not part of this build
  std::string s0, v0, s1, v1;
  // Stage 0 takes the element's whole depth, stage 1 the depth less belowexca. With Cdepth -1.50
  // and belowexca -0.50, d is 1.50 and then 1.00. The texts are kept in s0/v0 and s1/v1 for the
  // split after the loop.
  for (int stage = 0; stage < 2; ++stage) {
    // Each stage starts empty; a second stage that ends at once leaves the
    // surplus quantity empty.
    out.SetEarth(E::kExcavation, {});
    out.SetEarth(E::kBackfill, {});
    out.SetEarth(E::kSurplusSoil, {});
    if (stage == 1 && (!element || element->belowexca() == 0.0f)) break;
    float d = 0;
    if (!element) {
      w.BodyBottomLevel = (w.BottomStart + w.BottomEnd) / 2 - (w.StripHeight + w.StripRubble);
      d = gl - w.BodyBottomLevel + T;
      if (run.Flags.StripFootingFlag == 1) d = gl - w.BodyBottomLevel + w.StripGravel + w.StripBlinding + w.StripRubble;
    } else if (stage == 0) {
      d = -element->Cdepth();
    } else {
      d = -(element->Cdepth() - element->belowexca());
      gl = element->belowexca();
    }

    // The sign of d picks the result: zero or more gives surplus soil, while a negative d gives
    // embankment in stage 0 and backfill in stage 1.
    if (d >= 0) {
      const float dr = RoundTo2(d);
      const float hb = RoundTo2(T + w.DepthMid + h2);
      const float x = GirderOtherLowerItemsVolume(run);
      const std::string xp = x > 0 ? F2(x) + "+" : "";
      // These are read back from CalcOut, so concrete and the lower items must be calculated
      // before the earthwork.
      const std::string C = out.Conc().value, Bl = out.Lower(TCalcOutRec::kBlindConc).value,
                        G = out.Lower(TCalcOutRec::kGravel).value, R = out.Lower(TCalcOutRec::kRubbleConc).value;
      const std::string rp = tr > 0 ? R + "+" : "";
      std::string s;
      // The cases run from deep to shallow. With T 0.15 and DepthMid 0.60, hb is 0.75. A depth of
      // 0.90 takes all layers and the concrete, plus LenL * WidthMid * 0.15 for the soil above.
      if (dr >= hb) {
        s = xp + rp + G + "+" + Bl + "+" + C;
        if (dr > hb) {
          s += "+" + F2(run.Evaluate(F2(w.LenL) + "*" + F3(w.WidthMid) + "*" + F2(dr - hb)));
        }
      } else if (dr >= RoundTo2(T)) {
        float c = ValueOf(C);
        // Only the buried share of the concrete counts: T 0.15, DepthMid 0.60 and depth 0.45 take
        // 0.30/0.60, half of it.
        if (w.DepthMid > 0) c = (dr - T) * c / w.DepthMid;
        s = xp + rp + G + "+" + Bl + "+" + F2(c);
      } else if (dr >= RoundTo2(T - tb)) {
        float b = ValueOf(Bl);
        b = tb == 0 ? 0.0f : (dr - (T - tb)) * b / tb;
        s = xp + rp + G + "+" + F2(b);
      } else {
        float g = ValueOf(G) + x;
        g = T - tb == 0 ? 0.0f : g * dr / (T - tb);
        s = F2(g);  // written whatever X is, as the footing does
      }
      QuantityTexts t;
      t.formula = CutToCp932Length(s, 100);
      t.value = F2(run.Evaluate(s));
      t.quantity = CutToCp932Length("=" + t.value + "*" + std::to_string(w.MemberCount), 20);
      out.SetEarth(E::kSurplusSoil, t);
    } else {
      const float m = tg > 0 ? w.GravelMargin : (tb > 0 ? w.BlindingMargin : 0.0f);
      w.EarthMargin = m;
      if (stage == 0) {
        out.SetEarth(E::kEmbankment, Evaluated(run, F2(w.WidthMid + 2 * m) + "*" + F2(w.ClearLength) + "*" +
                                                        F2(std::fabs(d))));
      } else {
        out.SetEarth(E::kBackfill, Evaluated(run, "(" + F2(w.WidthMid) + "+" + F2(m) + "*2)*" +
                                                      F2(w.ClearLength) + "*" + F2(std::fabs(d))));
      }
    }

    if (!w.StripName.empty()) {
      for (int j : {0, 1, 3, 4}) ClearValue(out, j);
    }
    const std::string sr = out.Earth(E::kSurplusSoil).formula;
    // The value is worked out again from the stored formula, so a formula cut at 100 is valued as
    // cut.
    const std::string vr = F2(run.Evaluate(sr));
    QuantityTexts surplus = out.Earth(E::kSurplusSoil);
    surplus.value = vr;
    out.SetEarth(E::kSurplusSoil, surplus);
    (stage == 0 ? s0 : s1) = sr;
    (stage == 0 ? v0 : v1) = vr;
  }

  const float e = element ? element->belowexca() : 0.0f;
  QuantityTexts surplus = out.Earth(E::kSurplusSoil);
  QuantityTexts exca = out.Earth(E::kExcavation);
  // With a split, surplus soil takes the stage 1 result and excavation the difference: 12.40 and
  // 9.10 give "12.40-9.10", or 3.30. Otherwise stage 0's texts are put back, since stage 1 has
  // cleared or replaced the record by now.
  if (e != 0 && run.Host.ZandoMode != 1) {
    surplus.formula = CutToCp932Length(s1, 100);
    surplus.value = v1;
    exca.formula = F2(run.Evaluate(s0)) + "-" + F2(run.Evaluate(s1));
    exca.value = F2(run.Evaluate(exca.formula));
  } else {
    surplus.formula = CutToCp932Length(s0, 100);
    surplus.value = v0;
    exca.formula.clear();
    exca.value.clear();
  }
  out.SetEarth(E::kSurplusSoil, surplus);
  out.SetEarth(E::kExcavation, exca);
  // Repeated because the records just written carry fresh values.
  if (!w.StripName.empty()) {
    for (int j : {0, 1, 3, 4}) ClearValue(out, j);
  }
}

}  // namespace mirn::members
