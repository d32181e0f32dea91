// Columns of the slab in hand: concrete, bottom formwork, the lower items
// under a slab on ground and its earthwork.
#include <cmath>

#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/slab_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using L = TCalcOutRec::LowerItem;
using E = TCalcOutRec::Earthwork;

namespace {

// Sums are added up in double and narrowed to float here, when they become formula text.
std::string F2(double v) { return FormatFixed2(static_cast<float>(v)); }
std::string F3(float v) { return FormatFixed3(v); }
std::string Cut(const std::string& s, std::size_t n) { return CutToCp932Length(s, n); }
std::string Count(const CalcRun& run) { return std::to_string(run.Work.s.MemberCount); }

// Formula, quantity and value of a column.
QuantityTexts Column(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  // The cut text is what gets evaluated, so the printed formula and its value agree even when the
  // formula was longer than 100.
  t.formula = Cut(formula, 100);
  const float v = run.Evaluate(t.formula);
  // The count multiplies the two-decimal text, not the raw result, so the printed product checks
  // by hand: 12.344 with 3 members gives "12.34*3" and 37.02, not 37.03.
  const std::string q = Cut(FormatFixed2(v) + "*" + Count(run), 20);
  t.value = Cut(FormatFixed2(run.Evaluate(q)), 10);
  t.quantity = Cut("=" + q, 20);
  return t;
}

// An earthwork column: its quantity is "=" + the value text.
QuantityTexts EarthColumn(CalcRun& run, const std::string& formula) {
  QuantityTexts t = Column(run, formula);
  // The value already holds the member count from Column, so the quantity reads "=37.02" instead
  // of "=12.34*3".
  t.quantity = Cut("=" + t.value, 20);
  return t;
}

double OpeningSum(CalcRun& run, const SlabWork& sw) {
  double sum = 0;
  const int n = SlabOpeningCount(run, sw);
  for (int i = 0; i < n; ++i) {
    const double v = EvalSlabItemFormula(run, sw, i);
    // The threshold applies to a single opening before its multiplier: one of 0.4 taken 3 times is
    // left out although it totals 1.2, while one of 1.2 taken twice deducts 2.4.
    if (v > 0.5) {
      sum += sw.Plan->GetAt<std::int32_t>(slab_plan::kOpeningMultiplier + 4 * static_cast<std::size_t>(i)) * v;
    }
  }
  return sum;
}

double VoidSum(const SlabWork& sw, bool formwork) {
  double sum = 0;
  for (std::size_t v = 0; v < 5; ++v) {
    if (sw.VoidA[v] == 0) continue;
    // Each void has separate marks for concrete and for formwork, so the same void can reduce one
    // column and not the other.
    if ((formwork ? sw.VoidForm[v] : sw.VoidConc[v]) == 0) continue;
    sum += static_cast<double>(sw.VoidA[v]) * sw.VoidB[v];
  }
  return sum;
}

// The deduction text of a column.
std::string Deduction(CalcRun& run, const SlabWork& sw, bool formwork, bool lowerItem) {
  std::string d;
  const double open = OpeningSum(run, sw);
  // Lower items deduct the openings when their sum is positive, the slab's own columns whenever it
  // is not zero. With nothing to deduct the text stays empty, which CalcSlabConcrete uses to
  // decide on brackets.
  if (lowerItem ? open > 0 : open != 0) d += "-" + F2(open);
  const double voids = VoidSum(sw, formwork);
  if (voids > 0) d += "-" + F2(voids);
  return d;
}

bool Taken(const SlabWork& sw, int e, const SlabEdgeSegment& s) {
  const std::uint8_t flag = sw.EdgeFlag[static_cast<std::size_t>(e)];
  // EdgeFlag is 1 where the edge runs in the stored direction of its plan line. Kind 0 pieces
  // count for edges running against it, kind 2 pieces for edges running along it; pieces of
  // another kind, such as the 9999 set by default, match neither case.
  return (s.Kind == 0 && flag == 0) || (s.Kind == 2 && flag != 0);
}

// Every taken edge segment of the edges that frame the slab, in order.
template <typename Fn>
void ForEachTakenSegment(const SlabWork& sw, Fn fn) {
  for (int e = 0; e < SlabWork::kEdges; ++e) {
    const std::int32_t entry = sw.EdgeEntry[static_cast<std::size_t>(e)];
    // An entry of 9999 marks the first unused edge and ends the walk. 5555 marks an edge whose
    // girder does not meet the slab, which is passed over while the walk goes on.
    if (entry == 9999) break;
    if (entry >= 5555 || sw.FirstSegmentIndex[static_cast<std::size_t>(e)] >= 9999) continue;
    const auto [first, last] = sw.SegmentsOfEdge(e);
    for (int j = first; j < last; ++j) {
      const SlabEdgeSegment& s = sw.Segments[static_cast<std::size_t>(j)];
      if (Taken(sw, e, s)) fn(s);
    }
  }
}

QuantityTexts Row(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  t.formula = Cut(formula, 100);
  // The value is for one member and the count shows up in the quantity text alone, unlike Column,
  // whose value is already multiplied.
  t.value = Cut(FormatFixed2(run.Evaluate(t.formula)), 10);
  t.quantity = Cut("=" + FormatFixed2(run.Evaluate(t.formula)) + "*" + Count(run), 20);
  return t;
}

std::string Sides(const CalcRun& run) {
  const auto& w = run.Work.s;
  // The product carries no brackets, so a caller that appends a deduction must bracket the whole
  // before multiplying by a thickness.
  return FormatFixed2(w.SlabL) + "*" + FormatFixed2(w.SlabS);
}

void LowerVolume(CalcRun& run, SlabWork& sw, int item, float thickness) {
  const std::string f = "(" + Sides(run) + Deduction(run, sw, false, true) + ")*" + F3(thickness);
  run.CalcOut.SetLower(item, Column(run, f));
}

}  // namespace

void CalcSlabConcrete(CalcRun& run, SlabWork& sw) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  // With the column switched off just the value is emptied; formula and quantity keep what the
  // record held.
  if (!w.ConcreteFlag) {
    QuantityTexts t = out.Conc();
    t.value.clear();
    out.SetConc(t);
    return;
  }
  const std::string d = Deduction(run, sw, false, false);
  double sum = 0;
  const int n = SlabFactorCount(run, sw);
  for (int i = 0; i < n; ++i) {
    EvalSlabFactorTriple(run, sw, i);
    sum += SlabEdgeLengthByPosition(sw, w.Thickness, i, true);
  }
  const std::string a = sum != 0 ? "+" + F2(sum) : std::string();
  const std::string t = F3(w.Thickness);
  // Sides 5.00 and 4.00 with a deduction of 1.20 and a thickness of 0.150 give
  // "(5.00*4.00-1.20)*0.150"; without deduction or addition the brackets drop out.
  out.SetConc(Column(run, !d.empty() || !a.empty() ? "(" + Sides(run) + d + a + ")*" + t : Sides(run) + "*" + t));

  // The girder-side deductions start at row 10, leaving rows 0 to 9 untouched. Segments that find
  // no row before kRows are dropped.
  int row = 10;
  ForEachTakenSegment(sw, [&](const SlabEdgeSegment& s) {
    if (row >= TCalcOutRec::kRows) return;
    const float top = sw.Top, bottom = sw.Bottom, lo = s.Lower, hi = s.Upper, th = w.Thickness;
    float h = 0;
    // h is the part of the slab's thickness beside the added concrete. For a slab from 0 down to
    // -0.2, a piece from 0.3 to -0.15 gives 0.15 by the first test, and a piece from -0.05 to -0.7
    // gives 0.15 by the second.
    if (top > lo && top <= hi) h = bottom < lo ? std::fabs(top - lo) : th;
    if (bottom >= lo && bottom < hi) h = top <= hi ? th : std::fabs(hi - bottom);
    out.SetConcRow(row, Row(run, "-(" + FormatFixed2(s.Length) + "*" + F3(h) + "*" + F3(s.Width) + ")"));
    out.SetConcRowKind(row, w.ConcreteKind);
    out.SetConcRowName(row, slab_text::kBeamSide);
    ++row;
  });
}

void CalcSlabFormwork(CalcRun& run, SlabWork& sw) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  // Slab kinds other than 0 get no bottom formwork, so their value is emptied as if the column
  // were off.
  if (!w.FormworkFlag || sw.Plan->SlabKind() != 0) {
    QuantityTexts t = out.Form();
    t.value.clear();
    out.SetForm(t);
    return;
  }
  const std::string d = Deduction(run, sw, true, false);
  double sum1 = 0, sum2 = 0;
  const int n = SlabFactorCount(run, sw);
  for (int i = 0; i < n; ++i) {
    EvalSlabFactorTriple(run, sw, i);
    sum1 += SlabEdgeLengthByPosition(sw, w.Thickness, i, false);
    sum2 += SlabInnerEdgeLengthByPosition(sw, w.Thickness, i);
  }
  const std::string a = sum1 == 0 && sum2 == 0 ? std::string() : "+" + F2(sum1 + sum2);
  out.SetForm(Column(run, Sides(run) + d + a));

  int row = 10;
  ForEachTakenSegment(sw, [&](const SlabEdgeSegment& s) {
    if (row >= TCalcOutRec::kRows) return;
    // A piece takes away bottom formwork only where the slab's underside lies within its height,
    // both limits included.
    if (!(sw.Bottom >= s.Lower && sw.Bottom <= s.Upper)) return;
    out.SetFormRow(row, Row(run, "-(" + FormatFixed2(s.Length) + "*" + F3(s.Width) + ")"));
    out.SetFormRowKind(row, w.FormKind);
    out.SetFormRowName(row, slab_text::kBeamSide);
    ++row;
  });
}

void CalcSlabBlinding(CalcRun& run, SlabWork& sw) { LowerVolume(run, sw, L::kBlindConc, sw.Blinding); }
void CalcSlabGravel(CalcRun& run, SlabWork& sw) { LowerVolume(run, sw, L::kGravel, sw.Gravel); }
void CalcSlabRubble(CalcRun& run, SlabWork& sw) { LowerVolume(run, sw, L::kRubbleConc, sw.Rubble); }

void CalcSlabRubbleFormwork(CalcRun& run, SlabWork& sw) {
  const auto& w = run.Work.s;
  // The four sides times the rubble thickness, without openings or voids: 5.00 by 4.00 at 0.150
  // gives "(5.00*2+4.00*2)*0.150", or 2.70.
  run.CalcOut.SetLower(L::kRubbleForm, Column(run, "(" + FormatFixed2(w.SlabL) + "*2+" + FormatFixed2(w.SlabS) +
                                                       "*2)*" + F3(sw.Rubble)));
}

void CalcSlabOtherLowerItem(CalcRun& run, SlabWork& sw, int slot, int code) {
  const auto& lower = run.In.LowerItems;
  const int row = run.Flags.MemberTypeCode;
  // The member type picks the table row and slot the factor in it, while code picks the item's
  // kind and the output column. The two indexes are not interchangeable.
  const float t = lower.LowerItemTable[static_cast<std::size_t>(row)].Factor(slot);
  const std::string d = Deduction(run, sw, false, true);
  // Kind 3 is measured as a volume, with the factor as thickness; the other kinds are measured as
  // an area and ignore the factor.
  const std::string f = lower.LowerItemKinds[static_cast<std::size_t>(code)] == 3
                            ? "(" + Sides(run) + d + ")*" + F3(t)
                            : Sides(run) + d;
  run.CalcOut.SetOtherLower(code, Column(run, f));
}

void CalcSlabEarthwork(CalcRun& run, SlabWork& sw) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  const std::int32_t kind = sw.Plan->SlabKind();
  if (!w.EarthworkFlag || kind == 16 || kind == 0 || run.Floor > run.In.ProjectHeader.Basements() + 1) {
    for (int j = 0; j < TCalcOutRec::kEarthworkCount; ++j) {
      QuantityTexts t = out.Earth(j);
      t.value.clear();
      out.SetEarth(j, t);
    }
    return;
  }
  const float floorGround = run.In.ProjectHeader.SlabLevel(run.Floor);
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  double total = 0;
  int n = 0;
  for (int j = 0; j < excavation::TSlabPlanRec::kVertexCount; ++j) {
    std::int32_t v = sw.Plan->Vertex(j);
    // Negative references are stored 10000 too low: -9990 means point 10, while -1 becomes 9999
    // and ends the outline.
    if (v < 0) v += 10000;
    if (v > 9000) break;
    if (static_cast<std::size_t>(v) >= pts.size()) continue;
    const auto& p = pts[static_cast<std::size_t>(v)];
    const std::string name = p.Name();
    // Unnamed points and points whose name starts with F or f enter the mean ground level. A level
    // above 9000 means none was set, and the floor's level stands in.
    if (!name.empty() && name[0] != 'F' && name[0] != 'f') continue;
    const float g = p.GroundLevel();
    total += g > 9000.0f ? floorGround : g;
    ++n;
  }
  float ground = n > 0 ? static_cast<float>(total / n) : floorGround;
  if (run.Host.TotalsRecValueSet) ground = run.Host.TotalsRecValue;

  // The mean weights each edge equally, whatever its length. It replaces Bottom just for slabs
  // marked 6666, which have no level of their own, and the new Bottom stays in sw after this call.
  if (std::fabs(sw.Slope) >= 0.001f) {
    // The mean level over every edge of the outline.
    const int edges = sw.EdgeCount();
    double m = 0;
    for (int i = 0; i < edges; ++i) {
      m += (static_cast<double>(sw.EdgeStart[static_cast<std::size_t>(i)]) + sw.EdgeEnd[static_cast<std::size_t>(i)]) / 2;
    }
    const float mean = edges > 0 ? static_cast<float>(m / edges) : 0.0f;
    if (sw.LevelMarker == 6666.0f) sw.Bottom = mean - w.Thickness;
  }
  // Positive d is soil to dig, negative d is fill: ground at 0 over an underside at -0.5 gives 0.5
  // before PassWork1 is added.
  float d = ground - sw.Bottom + run.Flags.PassWork1;

  const excavation::TExcaElementRec* element = nullptr;
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(run.Host.ExcaCount, 0)),
                                           run.Host.ExcaList.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto& e = run.Host.ExcaList[i];
    if (e.CPart() == 4 && e.ci() == w.MemberIndex) {
      element = &e;
      break;
    }
  }
  // A matching excavation element overrides the depth worked out above; its sign runs the other
  // way, so it is negated.
  if (element) d = -element->Cdepth();
  out.SetEarth(E::kEmbankment, {});

  const std::string sides = Sides(run);
  std::array<QuantityTexts, 2> surplus;
  float e0 = 0;
  // The first round uses the full depth, the second the depth less belowexca. Three columns are
  // emptied at the start of a round, even one that then breaks off, but the embankment is not, so
  // the first round's fill survives.
  for (int p = 0; p < 2; ++p) {
    out.SetEarth(E::kExcavation, {});
    out.SetEarth(E::kBackfill, {});
    out.SetEarth(E::kSurplusSoil, {});
    if (p == 1) {
      if (!element || element->belowexca() == 0) break;
      d = -(element->Cdepth() - element->belowexca());
    }
    if (d >= 0) {
      out.SetEarth(E::kSurplusSoil, EarthColumn(run, sides + "*" + FormatFixed2(d)));
    } else if (p == 0) {
      e0 = -d;
      out.SetEarth(E::kEmbankment, EarthColumn(run, sides + "*" + FormatFixed2(-d)));
    } else {
      // Backfill is what the second round adds to the embankment: Cdepth 0.3 and belowexca -0.5
      // give an embankment depth of 0.3 and a backfill depth of 0.8 - 0.3 = 0.5.
      out.SetEarth(E::kBackfill, EarthColumn(run, sides + "*" + FormatFixed2(-d - e0)));
    }
    // Kept here because the next round empties the column.
    surplus[static_cast<std::size_t>(p)] = out.Earth(E::kSurplusSoil);
  }
  const float b = element ? element->belowexca() : 0.0f;
  QuantityTexts s = out.Earth(E::kSurplusSoil);
  if (b == 0 || run.Host.ZandoMode == 1) {
    s.formula = surplus[0].formula;
    s.value = surplus[0].value;
    // The second round's quantity text would contradict the first round's
    // value: left empty, as after a single round.
    s.quantity.clear();
    out.SetEarth(E::kSurplusSoil, s);
    QuantityTexts x = out.Earth(E::kExcavation);
    x.formula.clear();
    x.value.clear();
    out.SetEarth(E::kExcavation, x);
  } else {
    s.formula = surplus[1].formula;
    s.value = surplus[1].value;
    out.SetEarth(E::kSurplusSoil, s);
    QuantityTexts x;
    // The excavation is the first round's soil less the second's: on 5.00 by 4.00, depths of 1.00
    // and 0.80 give "20.00-16.00" and 4.00.
    x.formula = Cut(FormatFixed2(run.Evaluate(surplus[0].formula)) + "-" +
                        FormatFixed2(run.Evaluate(surplus[1].formula)),
                    100);
    x.value = Cut(FormatFixed2(run.Evaluate(x.formula)), 10);
    out.SetEarth(E::kExcavation, x);
  }
}

}  // namespace mirn::members
