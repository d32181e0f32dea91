// Earthwork of the footing in hand: the soil its body and lower layers
// displace (surplus soil), the fill where it lies above the ground
// (embankment, backfill) and the split between the two depths of an
// excavation element that reaches below the floor.
#include <cmath>

#include "core/number_format.h"
#include "members/footing_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

std::string F2(float v) { return FormatFixed2(v); }
// Reads a printed number back, so that later steps work with the rounded figure shown in the
// formula.
float ValueOf(const std::string& t) { return static_cast<float>(NumberOfText(t)); }

using E = TCalcOutRec::Earthwork;

void EmptyTexts(TCalcOutRec& out, int j) { out.SetEarth(j, {}); }

void EmptyValue(TCalcOutRec& out, int j) {
  QuantityTexts t = out.Earth(j);
  t.value.clear();
  out.SetEarth(j, t);
}

// An empty value text of CalcOut read as "0" from here on.
std::string ZeroIfEmpty(TCalcOutRec& out, bool concrete) {
  QuantityTexts t = concrete ? out.Conc() : out.Lower(TCalcOutRec::kRubbleConc);
  if (t.value.empty()) {
    t.value = "0";
    if (concrete) {
      out.SetConc(t);
    } else {
      out.SetLower(TCalcOutRec::kRubbleConc, t);
    }
  }
  return t.value;
}

// The surplus formula of a stage whose depth d is not negative.
std::string SurplusFormula(CalcRun& run, float d, const std::string& ftxt) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  const bool strip = run.Flags.StripFootingFlag == 1;
  const float T = run.Flags.PassWork1;
  const float a = w.FootingA, b = w.FootingB, h1 = w.FootingH1, h2 = w.FootingH2;
  const float tb = w.BlindingThickness, tg = w.GravelThickness, tr = w.RubbleThickness;
  const int n = w.MemberCount;
  const float L = w.StripRunLength;
  // Heights are rounded to two decimals on both sides of the comparisons, so float noise cannot
  // move a depth into the neighbouring layer.
  const float dr = strip ? RoundTo2(h1 + h2 + T - w.StripLevelDifference) : RoundTo2(d);
  const float H = RoundTo2(T + h1 + h2);
  const float X = OtherLowerItemsVolume(run);
  const std::string xp = X > 0 ? F2(X) + "+" : std::string();
  const std::string R = out.Lower(TCalcOutRec::kRubbleConc).value, G = out.Lower(TCalcOutRec::kGravel).value,
                    Bl = out.Lower(TCalcOutRec::kBlindConc).value;
  const std::string P = R + "+" + G + "+" + Bl + "+";
  std::string s;
  if (dr >= H) {
    s = xp + P + out.Conc().value;
  } else if (dr >= RoundTo2(T) && dr < RoundTo2(T + h1)) {
    std::string part;
    if (strip) {
      w.ScratchHeight = dr - T;
      part = F2(a * (dr - T) * L);
    } else {
      const std::string C = ZeroIfEmpty(out, true);
      const float vb = ValueOf(F2((ValueOf(C) / static_cast<float>(n) - ValueOf(ftxt)) * static_cast<float>(n)));
      const float vp = h1 == 0 ? 0.0f : (dr - T) * vb / h1;
      part = F2(vp);
    }
    s = xp + P + part;
  } else if (dr >= RoundTo2(T + h1)) {
    const float z = dr - h1 - T;
    std::string core;
    if (strip) {
      const std::string bt = F2(a * h1);
      w.ScratchHeight = h2 - z;
      // Half the width the taper still has beyond the girder at height z. For a = 1.20, girder
      // 0.40, h2 = 0.20 and z = 0.10, x is 0.20 and the trapezoid is (1.20 + 0.40 + 0.40) / 2 *
      // 0.10 = 0.10.
      const float x = std::fabs(h2) >= 0.001f ? (a - w.StripGirderWidth) / 2 * (h2 - z) / h2 : 0.0f;
      const float as = (a + w.StripGirderWidth + 2 * x) / 2 * z;
      core = std::fabs(as) >= 0.001f ? "(" + bt + "+" + F2(as) + ")*" + F2(L) : bt + "*" + F2(L);
    } else {
      const std::string bt =
          F2((ValueOf(out.Conc().value) / static_cast<float>(n) - ValueOf(ftxt)) * static_cast<float>(n));
      float ap = 0, bp = 0;
      if (h2 != 0) {
        // Plan size of the taper where the ground line cuts it, running from the footing's size at
        // z = 0 to the column's at z = h2.
        ap = w.ColumnSizeX + (a - w.ColumnSizeX) * (h2 - z) / h2;
        bp = w.ColumnSizeY + (b - w.ColumnSizeY) * (h2 - z) / h2;
      }
      const float vs = ((2 * a + ap) * b + (2 * ap + a) * bp) * z / 6 * static_cast<float>(n);
      core = bt + "+" + F2(vs);
    }
    s = xp + P + core;
  } else if (dr >= RoundTo2(T - tb)) {
    // The ground line lies within the blinding. With rubble 0.15, gravel 0.10, blinding 0.05 and
    // dr = 0.28, 0.03 / 0.05 of the blinding volume counts.
    const float vp = tb == 0 ? 0.0f : (dr - tg - tr) * ValueOf(Bl) / tb;
    s = xp + R + "+" + G + "+" + F2(vp);
  } else if (RoundTo2(T - tb - tg) > dr) {
    const std::string r = ZeroIfEmpty(out, false);
    const float below = T - tb - tg;
    // Below the gravel, rubble and the other lower items are taken together in proportion to the
    // depth.
    s = F2(below > 0 ? (ValueOf(r) + X) * dr / below : 0.0f);
  } else {
    const float vp = tg == 0 ? 0.0f : (dr - tr) * ValueOf(G) / tg;
    s = xp + R + "+" + F2(vp);
  }
  if (strip) {
    const float d2 = w.StripGirderDepth, vg = w.StripGirderVolume;
    // Adds the buried share of the strip's girder. A level difference of -0.30 with a girder 0.80
    // deep gives t = 0.50 and 0.30 / 0.80 of its volume; a difference of zero or more adds
    // nothing.
    const float t = w.StripLevelDifference + d2;
    if (t <= 0) {
      s += "+" + F2(vg);
    } else {
      float v = d2 != 0 ? (d2 - t) / d2 * vg : 0.0f;
      if (v <= 0) v = 0;
      s += "+" + F2(v);
    }
  }
  return s;
}

}  // namespace

// Works out the soil in up to two stages, the second for an excavation element reaching below the
// floor, and then shares the results between surplus and excavation. It reads the concrete and
// lower layer values already in CalcOut, so those must be calculated first.
void CalcFootingEarthwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  if (!w.EarthworkFlag) {
    for (int j = 0; j < TCalcOutRec::kEarthworkCount; ++j) EmptyValue(out, j);
    return;
  }
  const bool strip = run.Flags.StripFootingFlag == 1;
  for (int j : {E::kSurplusSoil, E::kExcavation}) {
    QuantityTexts t = out.Earth(j);
    t.formula.clear();
    t.value.clear();
    out.SetEarth(j, t);
  }
  if (strip) w.MemberCount = 1;
  const float a = w.FootingA, b = w.FootingB;
  // Volume of the taper of one footing, between the footing's plan at the bottom and the column's
  // at the top.
  const float vf = ((2 * a + w.ColumnSizeX) * b + (2 * w.ColumnSizeX + a) * w.ColumnSizeY) * w.FootingH2 / 6;
  const std::string ftxt = F2(vf);
  float gl = w.GroundLevel <= 9000.0f ? w.GroundLevel : run.In.ProjectHeader.SlabLevel(run.Floor);
  // A value set by the host overrides both the placement's ground level and the slab level.
  if (run.Host.TotalsRecValueSet == 1) gl = run.Host.TotalsRecValue;

  // A strip footing takes no excavation element.
  const excavation::TExcaElementRec* element = nullptr;
  if (!strip) {
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(run.Host.ExcaCount, 0)),
                                             run.Host.ExcaList.size());
    for (std::size_t i = 0; i < count; ++i) {
      const auto& e = run.Host.ExcaList[i];
      if (e.CPart() == 1 && e.ci() == w.PlanPointIndex) {
        element = &e;
        break;
      }
    }
  }
  // Cleared once outside the loop, because the first stage may fill it and the second must not
  // wipe it.
  EmptyTexts(out, E::kEmbankment);

  const float T = run.Flags.PassWork1;
  const std::string n = std::to_string(w.MemberCount);
  std::string s0, v0, s1, v1;
  for (int stage = 0; stage < 2; ++stage) {
    for (int j : {E::kExcavation, E::kBackfill, E::kSurplusSoil}) EmptyTexts(out, j);
    if (stage == 1 && (!element || element->belowexca() == 0.0f)) break;
    float d = 0;
    if (!element) {
      d = strip ? w.FootingH1 + w.FootingH2 + T - w.StripLevelDifference : gl - w.BodyBottomLevel + T;
    } else if (stage == 0) {
      d = -element->Cdepth();
    } else {
      // Depth left under the intermediate level: Cdepth -3.00 with belowexca -1.00 gives 3.00 in
      // the first stage and 2.00 here.
      d = -(element->Cdepth() - element->belowexca());
    }
    if (d < 0) {
      // A negative depth means the underside lies above the ground and needs fill. The margin
      // comes from the first layer present in the order gravel, rubble, blinding, and is zero
      // without them.
      float m = 0;
      if (w.GravelThickness > 0) {
        m = w.GravelMargin;
      } else if (w.RubbleThickness > 0) {
        m = w.RubbleMargin;
      } else if (w.BlindingThickness > 0) {
        m = w.BlindingMargin;
      }
      w.EarthMargin = m;
      const std::string m2 = F2(2 * m);
      // Adds the rounded texts rather than the raw floats, so the printed sides agree with margin
      // and size: 1.50 with a margin of 0.10 gives 1.70.
      const std::string aa = F2(ValueOf(F2(a)) + ValueOf(m2));
      const std::string bb = F2(ValueOf(F2(b)) + ValueOf(m2));
      const std::string dd = F2(std::fabs(d));
      const std::string f = strip ? aa + "*" + F2(w.StripRunLength) + "*" + dd : aa + "*" + bb + "*" + dd;
      out.SetEarth(stage == 0 ? E::kEmbankment : E::kBackfill, EvaluateItem(run, f));
    } else {
      QuantityTexts t;
      // The text is cut to its storage limit before evaluation, so the value belongs to the
      // formula as stored.
      t.formula = CutToCp932Length(SurplusFormula(run, d, ftxt), TCalcOutRec::kFormulaCap);
      t.value = F2(run.Evaluate(t.formula));
      t.quantity = CutToCp932Length("=" + t.value + "*" + n, TCalcOutRec::kQuantityCap);
      out.SetEarth(E::kSurplusSoil, t);
    }
    const QuantityTexts surplus = out.Earth(E::kSurplusSoil);
    (stage == 0 ? s0 : s1) = surplus.formula;
    (stage == 0 ? v0 : v1) = surplus.value;
  }

  const float e = element ? element->belowexca() : 0.0f;
  QuantityTexts surplus = out.Earth(E::kSurplusSoil);
  QuantityTexts exca = out.Earth(E::kExcavation);
  // The deeper stage is the surplus, and excavation is the difference of the two: stages of 5.00
  // and 3.20 give "5.00-3.20", that is 1.80. Otherwise the first stage is all surplus and
  // excavation is emptied.
  if (e != 0 && run.Host.ZandoMode != 1) {
    surplus.formula = s1;
    surplus.value = v1;
    exca.formula = F2(run.Evaluate(s0)) + "-" + F2(run.Evaluate(s1));
    exca.value = F2(run.Evaluate(exca.formula));
  } else {
    surplus.formula = s0;
    surplus.value = v0;
    exca.formula.clear();
    exca.value.clear();
  }
  out.SetEarth(E::kSurplusSoil, surplus);
  out.SetEarth(E::kExcavation, exca);
}

}  // namespace mirn::members
