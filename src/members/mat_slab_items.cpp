// Item texts of the mat slab in hand: concrete and formwork with their
// girder-side rows, the lower layers and the earthwork.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/number_format.h"
#include "members/mat_slab_geometry.h"
#include "members/mat_slab_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using E = TCalcOutRec::Earthwork;
using L = TCalcOutRec::LowerItem;

namespace {

std::string F2(long double v) { return FormatFixed2(static_cast<float>(v)); }
std::string F3(float v) { return FormatFixed3(v); }

// The text cut to its field; a cut is reported once per mat slab.
std::string Fit(CalcRun& run, const std::string& text, std::size_t cap) {
  // The cap counts CP932 length, not bytes of the string, so Japanese text has to be measured with
  // Cp932Length here.
  if (Cp932Length(text) <= cap) return text;
  auto& w = run.Work.s;
  if (!w.MatSlabTextCut) WarnMatSlab(run, matslab_text::kTextCut);
  w.MatSlabTextCut = 1;
  return CutToCp932Length(text, cap);
}

std::string CountText(const CalcRun& run) { return std::to_string(run.Work.s.MemberCount); }

// A girder-side row: its value is the formula's own.
QuantityTexts FinishRow(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  t.formula = Fit(run, formula, TCalcOutRec::kFormulaCap);
  // Evaluated from the whole formula, not from t.formula: that one may have been cut, and a cut
  // formula would give another value or none.
  const float v = run.Evaluate(formula);
  // The value stays that of one slab and the count stands in the quantity alone: -1.25 with a
  // count of 3 gives "=-1.25*3" and the value "-1.25". FinishMatSlabItem differs, its value
  // already holds the count.
  t.quantity = Fit(run, "=" + FormatFixed2(v) + "*" + CountText(run), TCalcOutRec::kQuantityCap);
  t.value = Fit(run, FormatFixed2(v), TCalcOutRec::kValueCap);
  return t;
}

// An earthwork triple: its quantity is "=" + the value text.
QuantityTexts FinishEarth(CalcRun& run, const std::string& formula) {
  // The value comes back already multiplied by the member count, so the quantity repeats it with
  // no further factor. It is fitted again because the "=" adds a character.
  QuantityTexts t = FinishMatSlabItem(run, formula);
  t.quantity = Fit(run, "=" + t.value, TCalcOutRec::kQuantityCap);
  return t;
}

// Left without brackets, as callers append deductions to it; one that multiplies the result by a
// thickness has to add the brackets itself.
std::string Area(const CalcRun& run) {
  const auto& w = run.Work.s;
  return F2(w.SpanLong) + "*" + F2(w.SpanShort);
}

// The addition text of concrete (slab thickness at the corners) or formwork
// (outer and inner side amounts without it).
std::string AdditionText(CalcRun& run, bool formwork) {
  // The stored count is held to the record's item capacity, so a wrong count cannot run the loop
  // past it.
  const int n = std::clamp(MatSlabPlan(run).FactorCount(), 0, excavation::TSlabPlanRec::kItems);
  long double outer = 0, inner = 0;
  for (int i = 0; i < n; ++i) {
    // Overwrites the shared factor fields with those of part i, so it stays ahead of the side area
    // calls for the same part.
    EvalMatSlabFactorTriple(run, i);
    if (formwork) {
      outer += MatSlabAddedSideArea(run, i, false);
      inner += MatSlabAddedInnerSideArea(run, i);
    } else {
      outer += MatSlabAddedSideArea(run, i, true);
    }
  }
  // An empty result, not "+0.00", lets MatSlabConcrete see that there is nothing to bracket.
  if (outer == 0 && inner == 0) return {};
  return "+" + F2(outer + inner);
}

// The edge's direction flag picks which segment kind counts, 0 or 2, so one edge never yields
// both; other kinds are passed over.
bool SegmentTaken(const MatSlabFields& w, std::size_t e, std::size_t k) {
  return (w.SegKind[k] == 0 && w.EdgeDir[e] == 0) || (w.SegKind[k] == 2 && w.EdgeDir[e] != 0);
}

// Every taken girder segment along the edges that rest on a girder.
template <typename Fn>
void ForEachTakenSegment(const CalcRun& run, Fn fn) {
  const auto& w = run.Work.s;
  for (int e = 0; e < MatSlabFields::kEdges; ++e) {
    const auto u = static_cast<std::size_t>(e);
    const std::int32_t member = run.Work.EdgeMember[u];
    if (member == MemberWork::kNoEdge) break;
    // Edges with no girder or no collected segments are skipped, not taken as the end: later edges
    // may still have some.
    if (member >= 5555 || w.EdgeFirstSeg[u] >= MatSlabFields::kNoSeg) continue;
    // The edge's segments end where the next edge with segments begins.
    std::int32_t end = w.SegCount;
    // Starts such as 0, none, 4 with SegCount 9 give the first edge segments 0..3 and the third
    // 4..8. This needs starts that rise with the edge number and kNoSeg or above in the entries
    // past the outline's end, since the search does not stop there.
    for (int n = e + 1; n < MatSlabFields::kEdges; ++n) {
      const std::int32_t first = w.EdgeFirstSeg[static_cast<std::size_t>(n)];
      if (first < MatSlabFields::kNoSeg) {
        end = first;
        break;
      }
    }
    end = std::min<std::int32_t>(end, MatSlabFields::kSegments);
    for (std::int32_t k = w.EdgeFirstSeg[u]; k < end; ++k) {
      if (SegmentTaken(w, u, static_cast<std::size_t>(k))) fn(static_cast<std::size_t>(k));
    }
  }
}

void ClearValue(QuantityTexts& t) { t.value.clear(); }

// The brackets make the thickness multiply the deductions as well as the area, as in
// "(5.00*4.00-1.20)*0.050".
void LowerVolume(CalcRun& run, int item, float thickness) {
  run.CalcOut.SetLower(item, FinishMatSlabItem(run, "(" + Area(run) + MatSlabDeductionText(run, 0, false) + ")*" +
                                                        F3(thickness)));
}

}  // namespace

// The single-slab result is rounded to two places before it is multiplied, so the value agrees
// with the printed quantity: 1.234 with a count of 3 gives "=1.23*3" and "3.69", not "3.70".
QuantityTexts FinishMatSlabItem(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  t.formula = Fit(run, formula, TCalcOutRec::kFormulaCap);
  const float v = run.Evaluate(formula);
  const std::string q = FormatFixed2(v) + "*" + CountText(run);
  const float w = run.Evaluate(q);
  t.value = Fit(run, FormatFixed2(w), TCalcOutRec::kValueCap);
  t.quantity = Fit(run, "=" + q, TCalcOutRec::kQuantityCap);
  return t;
}

// The result is empty or begins with "-", ready to follow an area text. openingRow picks the row
// of opening flags: formwork passes 1, concrete and the lower layers 0.
std::string MatSlabDeductionText(CalcRun& run, int openingRow, bool panel) {
  const auto& w = run.Work.s;
  const auto& plan = MatSlabPlan(run);
  const int n = std::clamp(plan.DeductCount(), 0, excavation::TSlabPlanRec::kItems);
  long double items = 0;
  for (int i = 0; i < n; ++i) {
    const double v = EvalMatSlabItemFormula(run, i);
    // Results up to 0.5 are dropped before the multiplier applies: 0.50 counts nothing, while 0.60
    // with multiplier 2 deducts 1.20.
    if (v > 0.5) items += static_cast<long double>(plan.DeductMultiplier(i)) * v;
  }
  long double openings = 0;
  for (std::size_t j = 0; j < 5; ++j) {
    // An opening counts when it has a first dimension and its flag is set in the chosen row.
    if (w.OpeningA[j] == 0 || w.OpeningFlags[static_cast<std::size_t>(openingRow)][j] == 0) continue;
    openings += static_cast<long double>(w.OpeningA[j]) * w.OpeningB[j];
  }
  std::string d;
  // With panel set a negative item total is written too; without it only a positive one is.
  if (panel ? items != 0 : items > 0) d += "-" + F2(items);
  if (openings > 0) d += "-" + F2(openings);
  return d;
}

void MatSlabConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  if (w.ConcOn == 0) {
    // Only the value is emptied; formula and quantity stay as they were.
    QuantityTexts t = out.Conc();
    ClearValue(t);
    out.SetConc(t);
    return;
  }
  const std::string d = MatSlabDeductionText(run, 0, true);
  const std::string p = AdditionText(run, false);
  const std::string f = d.empty() && p.empty() ? Area(run) + "*" + F3(w.SlabThick)
                                               : "(" + Area(run) + d + p + ")*" + F3(w.SlabThick);
  // Girder rows begin at kAddedRows; DeductFootingsFromMatSlab keeps its rows below that index, so
  // neither overwrites the other.
  int row = TCalcOutRec::kAddedRows;
  ForEachTakenSegment(run, [&](std::size_t k) {
    // Leaves this callback only; the walk goes on, and later segments do nothing once the rows are
    // full.
    if (row >= TCalcOutRec::kRows) return;
    const float top = w.SlabTop, bottom = w.SlabBottom, lo = w.SegBottomA[k], hi = w.SegTopA[k];
    float h = 0;
    // The height shared by girder and slab. With the slab from -0.30 to 0, a girder from -0.20 to
    // 0.10 gives 0.20 here, and one from -1.00 to -0.10 gives 0.20 on the next test. One that
    // spans the whole slab meets both tests and gives SlabThick each time.
    if (lo < top && top <= hi) h = bottom < lo ? std::fabs(top - lo) : w.SlabThick;
    if (lo <= bottom && bottom < hi) h = hi < top ? std::fabs(hi - bottom) : w.SlabThick;
    out.SetConcRow(row, FinishRow(run, "-(" + F2(w.SegLength[k]) + "*" + F3(h) + "*" + F3(w.SegWidth[k]) + ")"));
    out.SetConcRowKind(row, w.ConcKindIndex);
    out.SetConcRowName(row, matslab_text::kBeamSide);
    ++row;
  });
  out.SetConc(FinishMatSlabItem(run, f));
}

void MatSlabFormwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  // Formwork needs kind 0, the very kind MatSlabEarthwork leaves out, so a slab never gets both.
  if (w.FormOn == 0 || MatSlabPlan(run).SlabKind() != 0) {
    QuantityTexts t = out.Form();
    ClearValue(t);
    out.SetForm(t);
    return;
  }
  // No thickness multiplies this sum, so it needs no brackets.
  const std::string f = Area(run) + MatSlabDeductionText(run, 1, true) + AdditionText(run, true);
  int row = TCalcOutRec::kAddedRows;
  ForEachTakenSegment(run, [&](std::size_t k) {
    if (row >= TCalcOutRec::kRows) return;
    // Only a girder whose height range holds the slab's bottom face, ends included, takes formwork
    // off it.
    if (!(w.SegBottomA[k] <= w.SlabBottom && w.SlabBottom <= w.SegTopA[k])) return;
    out.SetFormRow(row, FinishRow(run, "-(" + F2(w.SegLength[k]) + "*" + F3(w.SegWidth[k]) + ")"));
    out.SetFormRowKind(row, w.FormKindIndex);
    out.SetFormRowName(row, matslab_text::kBeamSide);
    ++row;
  });
  out.SetForm(FinishMatSlabItem(run, f));
}

void MatSlabBlinding(CalcRun& run) { LowerVolume(run, L::kBlindConc, run.Work.s.LowerBlind); }
void MatSlabGravel(CalcRun& run) { LowerVolume(run, L::kGravel, run.Work.s.LowerGravel); }
void MatSlabRubble(CalcRun& run) { LowerVolume(run, L::kRubbleConc, run.Work.s.LowerRubble); }

// The full perimeter times the layer's thickness, with no deductions: 5.00 by 4.00 at 0.050 gives
// 18.00 * 0.050 = 0.90.
void MatSlabRubbleFormwork(CalcRun& run) {
  const auto& w = run.Work.s;
  run.CalcOut.SetLower(L::kRubbleForm, FinishMatSlabItem(run, "(" + F2(w.SpanLong) + "*2+" + F2(w.SpanShort) +
                                                                   "*2)*" + F3(w.LowerRubble)));
}

// slot picks the factor in the member type's row, while code picks the item kind and the output
// entry. Codes below 4 are refused here.
void MatSlabLowerItem(CalcRun& run, int slot, int code) {
  const auto& lower = run.In.LowerItems;
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount || code < 4 || code > LowerItemTables::kItems) return;
  const float value = lower.LowerItemTable[static_cast<std::size_t>(row)].Factor(slot);
  const std::string d = MatSlabDeductionText(run, 0, false);
  // Kind 3 is a volume and uses the factor as thickness; other kinds are plain areas and leave the
  // factor out.
  const std::string f = lower.LowerItemKinds[static_cast<std::size_t>(code)] == 3
                            ? "(" + Area(run) + d + ")*" + F3(value)
                            : Area(run) + d;
  run.CalcOut.SetOtherLower(code, FinishMatSlabItem(run, f));
}

// Needs FootingVolume from DeductFootingsFromMatSlab first. It may also rewrite SlabBottom, which
// the concrete, formwork and footing steps read, so its place among them matters.
void MatSlabEarthwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  const auto& plan = MatSlabPlan(run);
  const std::int32_t kind = plan.SlabKind();
  if (w.EarthOn == 0 || kind == 9 || kind == 0) {
    for (int j = 0; j < TCalcOutRec::kEarthworkCount; ++j) {
      QuantityTexts t = out.Earth(j);
      ClearValue(t);
      out.SetEarth(j, t);
    }
    return;
  }
  // Ground level: the mean over the outline's vertices whose point holds no
  // member or a footing.
  const float floorGround = run.In.ProjectHeader.SlabLevel(run.Floor);
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  long double total = 0;
  int counted = 0;
  for (int j = 0; j < excavation::TSlabPlanRec::kVertexCount; ++j) {
    const std::int32_t v = excavation::EndPointIndex(plan.Vertex(j));
    // An index above 9000 ends the vertex list; one merely outside the point list is passed over
    // below.
    if (v > 9000) break;
    if (v < 0 || static_cast<std::size_t>(v) >= pts.size()) continue;
    const auto& p = pts[static_cast<std::size_t>(v)];
    const std::string name = p.Name();
    if (!name.empty() && name[0] != 'F' && name[0] != 'f') continue;
    // A point without its own level counts with the floor's: 0.20 and an unset level over a floor
    // at 0 give a mean of 0.10.
    total += excavation::IsNoneValue(p.GroundLevel()) ? floorGround : p.GroundLevel();
    ++counted;
  }
  float ground = counted > 0 ? static_cast<float>(total / counted) : floorGround;
  // A level set by the host replaces the mean altogether.
  if (run.Host.TotalsRecValueSet) ground = run.Host.TotalsRecValue;

  // Bottom from the girders: the mean level over the outline's edges.
  float mean = 0;
  if (std::fabs(w.MaxSlope) >= 0.001f) {
    const int edges = MatSlabEdgeCount(run);
    long double m = 0;
    for (int i = 0; i < edges; ++i) {
      const auto u = static_cast<std::size_t>(i);
      m += (static_cast<long double>(w.EdgeLevelA[u]) + w.EdgeLevelB[u]) / 2;
    }
    if (edges > 0) mean = static_cast<float>(m / edges);
  }
  if (w.SlabLevelMark == 6666.0f) w.SlabBottom = mean - w.SlabThick;
  // Positive means digging, negative filling. PassWork1 lowers the dig below the slab: ground 0,
  // bottom -0.50 and 0.10 give 0.60.
  float d = ground - w.SlabBottom + run.Flags.PassWork1;

  const excavation::TExcaElementRec* element = nullptr;
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(run.Host.ExcaCount, 0)),
                                           run.Host.ExcaList.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto& e = run.Host.ExcaList[i];
    if (e.CPart() == 3 && e.ci() == w.MemberIndex) {
      element = &e;
      break;
    }
  }
  // The matching entry's depth replaces the computed one, with its sign turned: -1.50 becomes a
  // dig of 1.50.
  if (element) d = -element->Cdepth();
  // Cleared once, ahead of the loop, so that a fill written by the first step survives the second;
  // the other three are cleared at each step.
  out.SetEarth(E::kEmbankment, {});

  const std::string excaArea = F2(w.ExcaSpanLong) + "*" + F2(w.ExcaSpanShort);
  // The absolute value keeps a single minus sign in the text whatever the sign of the sum.
  const std::string footings = "-" + F2(std::fabs(w.FootingVolume));
  // Formula (whole) and value of each step's surplus soil.
  std::array<std::string, 2> surplusFormula, surplusValue;
  float filled = 0;
  for (int s = 0; s < 2; ++s) {
    out.SetEarth(E::kExcavation, {});
    out.SetEarth(E::kBackfill, {});
    out.SetEarth(E::kSurplusSoil, {});
    if (s == 1) {
      if (!element || element->belowexca() == 0) break;
      // Cdepth -2.00 with belowexca -0.50 gives a second depth of 1.50.
      d = -(element->Cdepth() - element->belowexca());
    }
    if (d >= 0) {
      const std::string f = excaArea + "*" + F2(d) + footings;
      const QuantityTexts t = FinishEarth(run, f);
      out.SetEarth(E::kSurplusSoil, t);
      surplusFormula[static_cast<std::size_t>(s)] = f;
      surplusValue[static_cast<std::size_t>(s)] = t.value;
    } else if (s == 0) {
      filled = -d;
      out.SetEarth(E::kEmbankment, FinishEarth(run, Area(run) + "*" + F2(-d)));
    } else {
      // Only the height beyond the first step's fill: 0.30 then 0.50 gives a backfill of 0.20.
      out.SetEarth(E::kBackfill, FinishEarth(run, Area(run) + "*" + F2(-d - filled)));
    }
  }
  const bool twoSteps = element && element->belowexca() != 0 && run.Host.ZandoMode != 1;
  const std::size_t chosen = twoSteps ? 1 : 0;
  QuantityTexts surplus = out.Earth(E::kSurplusSoil);
  // Restored from the saved texts, because the second pass clears the surplus entry even when it
  // then stops.
  surplus.formula = Fit(run, surplusFormula[chosen], TCalcOutRec::kFormulaCap);
  surplus.value = surplusValue[chosen];
  out.SetEarth(E::kSurplusSoil, surplus);
  QuantityTexts excavation;
  if (twoSteps) {
    const float w0 = run.Evaluate(surplusFormula[0]);
    const float w1 = run.Evaluate(surplusFormula[1]);
    // The sign goes into the operator so that no "--" arises: 20.00 and -3.00 give "20.00+3.00".
    const std::string f = F2(w0) + (w1 < 0 ? "+" + F2(std::fabs(w1)) : "-" + F2(w1));
    excavation.formula = Fit(run, f, TCalcOutRec::kFormulaCap);
    excavation.value = Fit(run, FormatFixed2(run.Evaluate(f)), TCalcOutRec::kValueCap);
  }
  // Without two steps this writes an empty entry.
  out.SetEarth(E::kExcavation, excavation);
}

}  // namespace mirn::members
