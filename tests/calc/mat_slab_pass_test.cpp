// The mat-slab pass: item texts, earthwork, the record, the footing outline
// and deduction on plans built in memory, and whole passes on the
// multi-floor sample with its corner footings raised into MS1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_lines.h"
#include "calc/result_files.h"
#include "excavation/excavation_files.h"
#include "mat_slab_fixture.h"
#include "members/mat_slab_pass.h"
#include "members/standard_passes.h"
#include "platform/files.h"
#include "support/calc_dump.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;
using namespace mirn::test;

namespace {

using E = TCalcOutRec::Earthwork;
using L = TCalcOutRec::LowerItem;

class MatSlabPass : public MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("matslab-sample"); }

  // A mat slab over a free rectangle (no girders), the member in hand, with
  // the work fields of a section 0.25 thick, every switch on.
  TSlabPlanRec& Panel(float spanLong = 5, float spanShort = 4) {
    NewPlan();
    TSlabPlanRec& r = Slab({}, {}, 0, 0.25f);
    auto& w = W();
    w.SpanLong = spanLong;
    w.SpanShort = spanShort;
    w.ConcOn = w.FormOn = w.EarthOn = 1;
    w.MemberCount = 1;
    w.ConcKindIndex = 2;
    w.FormKindIndex = 5;
    return r;
  }
  static void Deduct(TSlabPlanRec& r, int i, const char* formula, std::int32_t multiplier) {
    r.SetDeductFormula(i, formula);
    r.SetAt<std::int32_t>(TSlabPlanRec::kDeductMultiplier + 4 * static_cast<std::size_t>(i), multiplier);
    r.SetDeductCount(std::max(r.DeductCount(), i + 1));
  }
  // A 10 x 8 mat slab of free edges, top 0, 0.5 thick, lower layers 0.1.
  void SlabForFootings() {
    Polygon({{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    W().SlabThick = 0.5f;
    BuildMatSlabOutline(*run_);
    ComputeMatSlabSpans(*run_);
    run_->Flags.PassWork1 = 0.1f;
    W().ConcKindIndex = 2;
    FootingSection("FQ", 2, 2, 1, -1.2f);
    FootingSection("fq", 2, 2, 1, -1.2f);
    FootingSection("GQ", 2, 2, 1, -1.2f);
  }
  std::string Dump(const std::string& file) {
    const Bytes* b = run_->Staged(file);
    return b ? DumpResultFile(*b) : "(not staged)";
  }
};

// --- Item texts ---------------------------------------------------------

TEST_F(MatSlabPass, PanelFormulasWithDeductionsOpeningsAndAdditions) {
  struct Opening {
    float a = 0, b = 0;
    std::uint8_t conc = 0, form = 0;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> items;
    Opening opening;
    const char* factor;
    const char* conc;
    const char* form;
    const char* blind;
  };
  const Case cases[] = {
      {"plain", {}, {}, "", "5.00*4.00*0.250", "5.00*4.00", "(5.00*4.00)*0.050"},
      {"0.4 x 3 deducts nothing, 0.6 x 3 does", {{"0.4", 3}, {"0.6", 3}}, {}, "", "(5.00*4.00-1.80)*0.250",
       "5.00*4.00-1.80", "(5.00*4.00-1.80)*0.050"},
      {"the item letters are the spans", {{"L*S/10", 1}}, {}, "", "(5.00*4.00-2.00)*0.250", "5.00*4.00-2.00",
       "(5.00*4.00-2.00)*0.050"},
      // A negative sum stands in the panel items only.
      {"negative multiplier", {{"0.6", -3}}, {}, "", "(5.00*4.00--1.80)*0.250", "5.00*4.00--1.80",
       "(5.00*4.00)*0.050"},
      {"opening for concrete", {}, {1.2f, 0.8f, 1, 0}, "", "(5.00*4.00-0.96)*0.250", "5.00*4.00",
       "(5.00*4.00-0.96)*0.050"},
      {"item first, then the formwork opening", {{"0.6", 3}}, {1.2f, 0.8f, 0, 1}, "", "(5.00*4.00-1.80)*0.250",
       "5.00*4.00-1.80-0.96", "(5.00*4.00-1.80)*0.050"},
      // Position 11: 2 x a x c = 0.60 with or without thickness; formwork
      // adds the inner side as well.
      {"three-factor addition", {}, {}, "2*3*0.15", "(5.00*4.00+0.60)*0.250", "5.00*4.00+1.20",
       "(5.00*4.00)*0.050"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSlabPlanRec& r = Panel();
    r.SetSlabKind(0);
    for (std::size_t i = 0; i < c.items.size(); ++i) Deduct(r, static_cast<int>(i), c.items[i].first, c.items[i].second);
    if (*c.factor) {
      r.SetFactorText(0, c.factor);
      r.SetFactorPosition(0, 11);
      r.SetFactorCount(1);
    }
    W().OpeningA[0] = c.opening.a;
    W().OpeningB[0] = c.opening.b;
    W().OpeningFlags[0][0] = c.opening.conc;
    W().OpeningFlags[1][0] = c.opening.form;
    W().LowerBlind = 0.05f;
    run_->ClearCalcOut();
    MatSlabConcrete(*run_);
    MatSlabFormwork(*run_);
    MatSlabBlinding(*run_);
    EXPECT_EQ(run_->CalcOut.Conc().formula, c.conc);
    EXPECT_EQ(run_->CalcOut.Form().formula, c.form);
    EXPECT_EQ(run_->CalcOut.Lower(L::kBlindConc).formula, c.blind);
  }
  EXPECT_FALSE(run_->HasWarnings());

  // Quantities and values: "=" value "*" count, the value of the quantity.
  Panel();
  run_->ClearCalcOut();
  MatSlabConcrete(*run_);
  EXPECT_EQ(run_->CalcOut.Conc(), (QuantityTexts{"5.00*4.00*0.250", "=5.00*1", "5.00"}));
  // Formwork only for plan kind 0; a switch that is off leaves no value.
  MatSlabFormwork(*run_);
  EXPECT_EQ(run_->CalcOut.Form().value, "");
  W().ConcOn = 0;
  run_->CalcOut.SetConc({"x", "y", "9.99"});
  MatSlabConcrete(*run_);
  EXPECT_EQ(run_->CalcOut.Conc(), (QuantityTexts{"x", "y", ""}));
}

TEST_F(MatSlabPass, LowerLayersRubbleFormworkAndOtherItems) {
  TSlabPlanRec& r = Panel();
  Deduct(r, 0, "0.6", 3);
  auto& w = W();
  w.LowerGravel = 0.1f;
  w.LowerRubble = 0.2f;
  auto& lower = inputs_.LowerItems;
  lower.LowerItemNames[4] = "ｼｰﾄ";
  lower.LowerItemNames[5] = "防湿";
  lower.LowerItemKinds[4] = 2;
  lower.LowerItemKinds[5] = 3;
  lower.LowerItemTable[7] = TLowerItemRow();
  lower.LowerItemTable[7].SetFactor(3, 0.15f);
  run_->Flags.MemberTypeCode = 7;
  run_->ClearCalcOut();
  MatSlabGravel(*run_);
  MatSlabRubble(*run_);
  MatSlabRubbleFormwork(*run_);
  MatSlabLowerItem(*run_, 3, 5);
  MatSlabLowerItem(*run_, 3, 4);
  const TCalcOutRec& out = run_->CalcOut;
  EXPECT_EQ(out.Lower(L::kGravel), (QuantityTexts{"(5.00*4.00-1.80)*0.100", "=1.82*1", "1.82"}));
  EXPECT_EQ(out.Lower(L::kRubbleConc).formula, "(5.00*4.00-1.80)*0.200");
  // Perimeter times thickness, no deduction.
  EXPECT_EQ(out.Lower(L::kRubbleForm), (QuantityTexts{"(5.00*2+4.00*2)*0.200", "=3.60*1", "3.60"}));
  EXPECT_EQ(out.OtherLower(5), (QuantityTexts{"(5.00*4.00-1.80)*0.150", "=2.73*1", "2.73"}));
  EXPECT_EQ(out.OtherLower(4), (QuantityTexts{"5.00*4.00-1.80", "=18.20*1", "18.20"}));
  EXPECT_EQ(out.Lower(L::kBlindForm).value, "");
}

TEST_F(MatSlabPass, GirderSideRowsPerEdgeAndTheirHeights) {
  Panel(5, 4);
  auto& w = W();
  w.SlabTop = 0;
  w.SlabBottom = -0.25f;
  // Edge 0 (direction 0) rests on a girder with segments 0 and 1; edge 1 is
  // free; edge 2 (direction 1) holds segment 2. Segment 3, of side 0 on a
  // direction-1 edge, is not taken.
  auto& em = run_->Work.EdgeMember;
  em.fill(MemberWork::kNoEdge);
  em[0] = 0;
  em[1] = 5555;
  em[2] = 1;
  w.EdgeDir = {};
  w.EdgeDir[2] = 1;
  w.EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
  w.EdgeFirstSeg[0] = 0;
  w.EdgeFirstSeg[2] = 2;
  struct Seg {
    float length, top, bottom, width;
    std::int32_t kind;
  };
  const Seg segs[] = {{3, 0.1f, -0.1f, 0.1f, 0}, {3, -1, -2, 0.1f, 0}, {2, 0, -0.5f, 0.2f, 2}, {4, 0, -0.5f, 0.2f, 0}};
  for (std::size_t k = 0; k < 4; ++k) {
    w.SegLength[k] = segs[k].length;
    w.SegTopA[k] = segs[k].top;
    w.SegBottomA[k] = segs[k].bottom;
    w.SegWidth[k] = segs[k].width;
    w.SegKind[k] = segs[k].kind;
  }
  w.SegCount = 4;
  MatSlabPlan(*run_);
  Plan().MatSlabPlanList.back().SetSlabKind(0);
  run_->ClearCalcOut();
  MatSlabConcrete(*run_);
  MatSlabFormwork(*run_);
  const TCalcOutRec& out = run_->CalcOut;
  // Each edge's segments end where the next edge with segments begins.
  EXPECT_EQ(out.ConcRow(10), (QuantityTexts{"-(3.00*0.100*0.100)", "=-0.03*1", "-0.03"}));
  EXPECT_EQ(out.ConcRow(11), (QuantityTexts{"-(3.00*0.000*0.100)", "=0.00*1", "0.00"}));
  EXPECT_EQ(out.ConcRow(12), (QuantityTexts{"-(2.00*0.250*0.200)", "=-0.10*1", "-0.10"}));
  EXPECT_EQ(out.ConcRow(13).formula, "");
  EXPECT_EQ(out.ConcRowName(10), "梁側面打増分");
  EXPECT_EQ(out.ConcRowKind(12), 2);
  EXPECT_EQ(out.FormRow(10), (QuantityTexts{"-(2.00*0.200)", "=-0.40*1", "-0.40"}));
  EXPECT_EQ(out.FormRow(11).formula, "");
  EXPECT_EQ(out.FormRowKind(10), 5);
  // Height 0 gives "0.00", which makes no line.
  run_->FreeCalcOutLists();
  BuildMatSlabDetail(*run_);
  BuildCalcLines(*run_);
  int rows = 0;
  for (const auto& l : run_->CalcLineList) rows += l.LineType() == line_type::kAddedConcrete ? 1 : 0;
  EXPECT_EQ(rows, 2);
}

TEST_F(MatSlabPass, ATextLongerThanItsFieldIsCutAndReportedOnce) {
  // 123456792 x 1 x 0.25 = 30864198.00: eleven characters for a field of
  // ten (values are singles: 0.05 and 0.1 of it read 6172839.50 and
  // 12345679.00).
  Panel(123456789.0f, 1);
  W().LowerBlind = 0.05f;
  W().LowerGravel = 0.1f;
  run_->ClearCalcOut();
  MatSlabConcrete(*run_);
  MatSlabBlinding(*run_);
  MatSlabGravel(*run_);
  EXPECT_EQ(run_->CalcOut.Conc(), (QuantityTexts{"123456792.00*1.00*0.250", "=30864198.00*1", "30864198.0"}));
  EXPECT_EQ(run_->CalcOut.Lower(L::kBlindConc).value, "6172839.50");
  EXPECT_EQ(run_->CalcOut.Lower(L::kGravel).value, "12345679.0");
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], std::string(matslab_text::kTextCut) + "\r\n基礎       (#1)    MS9");
}

// --- Earthwork ----------------------------------------------------------

TEST_F(MatSlabPass, EarthworkGroundLevelsDepthsAndExcavationElements) {
  struct Case {
    const char* what;
    float top;
    std::uint8_t recSet;
    float recValue;
    std::vector<excavation::TExcaElementRec> elements;
    std::int32_t count;  // -1: all
    std::int32_t zando;
    float footingVolume;
    QuantityTexts surplus, embankment, excavation, backfill;
  };
  auto element = [](std::int32_t part, std::int32_t member, float depth, float below) {
    excavation::TExcaElementRec e;
    e.set_CPart(part);
    e.SetAt<std::int32_t>(28, member);
    e.set_Cdepth(depth);
    e.set_belowexca(below);
    return e;
  };
  // Ground: vertices at -0.2, none given (floor 1: SL-GL -0.3), a column
  // point at -0.5 (skipped) and "f2" at -0.1: GL -0.2. Bottom -1.2 (top
  // -0.7, 0.5 thick), lower layers 0.1: d = 1.1.
  const Case cases[] = {
      {"vertices", -0.7f, 0, 0, {}, -1, 0, 0, {"6.00*4.00*1.10-0.00", "", "26.40"}, {}, {}, {}},
      {"the totals' stored value", -0.7f, 1, 0.4f, {}, -1, 0, 0, {"6.00*4.00*1.70-0.00", "", "40.80"}, {}, {}, {}},
      {"footings", -0.7f, 0, 0, {}, -1, 0, -1.234f, {"6.00*4.00*1.10-1.23", "", "25.17"}, {}, {}, {}},
      // Above ground: embankment by the structural spans only.
      {"fill", 1.0f, 0, 0, {}, -1, 0, 0, {}, {"5.00*4.00*0.60", "=12.00", "12.00"}, {}, {}},
      // The first element of part 3 with this member's index; others and
      // those beyond the count are not looked at.
      {"element",
       -0.7f,
       0,
       0,
       {element(4, 0, -9, 0), element(3, 1, -9, 0), element(3, 0, -2, 0), element(3, 0, -9, 0)},
       -1,
       0,
       0,
       {"6.00*4.00*2.00-0.00", "", "48.00"},
       {},
       {},
       {}},
      {"element beyond the count", -0.7f, 0, 0, {element(4, 0, -9, 0), element(3, 0, -2, 0)}, 1, 0, 0,
       {"6.00*4.00*1.10-0.00", "", "26.40"}, {}, {}, {}},
      {"dug below, two steps",
       -0.7f,
       0,
       0,
       {element(3, 0, -2, 0.5f)},
       -1,
       0,
       0,
       {"6.00*4.00*2.50-0.00", "=60.00", "60.00"},
       {},
       {"48.00-60.00", "", "-12.00"},
       {}},
      {"dug below, surplus of step 0", -0.7f, 0, 0, {element(3, 0, -2, 0.5f)}, -1, 1, 0,
       {"6.00*4.00*2.00-0.00", "=60.00", "48.00"}, {}, {}, {}},
      // Filled in step 0, dug in step 1 (2.5 - 3 deep): backfill by the difference.
      {"filled then dug below",
       -0.7f,
       0,
       0,
       {element(3, 0, 0.5f, 3.0f)},
       -1,
       0,
       0,
       {"6.00*4.00*2.50-0.00", "=60.00", "60.00"},
       {"5.00*4.00*0.50", "=10.00", "10.00"},
       {"0.00-60.00", "", "-60.00"},
       {}},
      {"filled twice", -0.7f, 0, 0, {element(3, 0, 0.5f, -0.3f)}, -1, 0, 0, {}, {"5.00*4.00*0.50", "=10.00", "10.00"},
       {"0.00-0.00", "", "0.00"}, {"5.00*4.00*0.30", "=6.00", "6.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel();
    const int p0 = Point(0, 0), p1 = Point(6, 0), p2 = Point(6, 4), p3 = Point(0, 4);
    auto& pts = Plan().PlanPointList;
    pts[1].SetName("F1");
    pts[2].SetName("C1");
    pts[3].SetName("f2");
    const float ground[4] = {-0.2f, kNone, -0.5f, -0.1f};
    for (std::size_t i = 0; i < 4; ++i) pts[i].SetGroundLevel(ground[i]);
    TSlabPlanRec& r = Plan().MatSlabPlanList.back();
    const int v[4] = {p0, p1, p2, p3};
    for (int j = 0; j < 20; ++j) r.SetVertex(j, j < 4 ? v[j] : 9999);
    r.SetSlabKind(3);
    auto& w = W();
    w.ExcaSpanLong = 6;
    w.ExcaSpanShort = 4;
    w.SlabTop = c.top;
    w.SlabThick = 0.5f;
    w.SlabBottom = c.top - 0.5f;
    w.FootingVolume = c.footingVolume;
    run_->Flags.PassWork1 = 0.1f;
    host_.TotalsRecValueSet = c.recSet;
    host_.TotalsRecValue = c.recValue;
    host_.ExcaList = c.elements;
    host_.ExcaCount = c.count < 0 ? static_cast<std::int32_t>(c.elements.size()) : c.count;
    host_.ZandoMode = c.zando;
    run_->ClearCalcOut();
    MatSlabEarthwork(*run_);
    const TCalcOutRec& out = run_->CalcOut;
    EXPECT_EQ(out.Earth(E::kSurplusSoil), c.surplus);
    EXPECT_EQ(out.Earth(E::kEmbankment), c.embankment);
    EXPECT_EQ(out.Earth(E::kExcavation), c.excavation);
    EXPECT_EQ(out.Earth(E::kBackfill), c.backfill);
    EXPECT_EQ(out.Earth(E::kStripping), QuantityTexts{});
  }
  host_ = CalcHost();

  // Kinds 0 and 9 and the switch off: no earthwork at all.
  for (std::int32_t kind : {0, 9, 3}) {
    SCOPED_TRACE(kind);
    Panel();
    Plan().MatSlabPlanList.back().SetSlabKind(kind);
    W().EarthOn = kind == 3 ? 0 : 1;
    run_->ClearCalcOut();
    run_->CalcOut.SetEarth(E::kSurplusSoil, {"f", "q", "1.00"});
    MatSlabEarthwork(*run_);
    EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil), (QuantityTexts{"f", "q", ""}));
  }
}

TEST_F(MatSlabPass, ASlopedSlabTakesItsBottomFromTheMeanOverEveryEdge) {
  // Four edges at levels 0, 0, -3, 0 (mean -0.75); one vertex is a column
  // point, so only three count for the ground, all at -0.25. The slab
  // follows the girders (mark 6666): bottom -0.75 - 0.5, d = 1.00. Taking
  // the mean over the three counted points would give -1.00 and d = 1.25.
  Panel();
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 4.0f}, {0.0f, 4.0f}}) {
    const int i = Point(x, y);
    Plan().PlanPointList[static_cast<std::size_t>(i)].SetGroundLevel(-0.25f);
  }
  Plan().PlanPointList[2].SetName("C1");
  TSlabPlanRec& r = Plan().MatSlabPlanList.back();
  for (int j = 0; j < 20; ++j) r.SetVertex(j, j < 4 ? j : 9999);
  r.SetSlabKind(3);
  auto& w = W();
  auto& em = run_->Work.EdgeMember;
  em.fill(MemberWork::kNoEdge);
  const float levels[4] = {0, 0, -3, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    em[i] = 5555;
    w.EdgeLevelA[i] = w.EdgeLevelB[i] = levels[i];
  }
  w.MaxSlope = 0.1f;
  w.SlabLevelMark = 6666.0f;
  w.SlabThick = 0.5f;
  w.ExcaSpanLong = 6;
  w.ExcaSpanShort = 4;
  run_->Flags.PassWork1 = 0;
  run_->ClearCalcOut();
  MatSlabEarthwork(*run_);
  EXPECT_FLOAT_EQ(w.SlabBottom, -1.25f);
  EXPECT_EQ(run_->CalcOut.Earth(E::kSurplusSoil).formula, "6.00*4.00*1.00-0.00");
}

// --- The record ---------------------------------------------------------

TEST_F(MatSlabPass, TheRecordTakesNameNumberAndRowKinds) {
  NewPlan();
  for (int i = 0; i < 3; ++i) Slab({}, {});
  BeginMatSlabMember(*run_, 2);
  auto& w = W();
  w.ConcKindIndex = 7;
  w.FormKindIndex = 8;
  w.ExtraConcKinds = {};
  w.ExtraConcKinds[2] = 4;
  w.ExtraFormKinds = {};
  w.ExtraFormKinds[3] = 2;
  run_->ClearCalcOut();
  TCalcOutRec& out = run_->CalcOut;
  out.SetConcRow(0, {"-(1)", "=-1.00*1", "-1.00"});
  out.SetConcRowKind(1, 42);  // no value: keeps its kind
  out.SetConcRow(2, {"-(1)", "=-1.00*1", "-1.00"});
  out.SetConcRow(10, {"-(1)", "=-1.00*1", "-1.00"});
  out.SetConcRowKind(10, 5);
  out.SetFormRow(3, {"-(1)", "=-1.00*1", "-1.00"});
  out.SetFormRowKind(4, 43);
  BuildMatSlabDetail(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 1u);
  const TCalcOutRec& r = run_->CalcOutList[0];
  EXPECT_EQ(r.Name(), "MS9");
  EXPECT_EQ(r.Caption(), "3");
  EXPECT_EQ(r.ConcKind(), 7);
  EXPECT_EQ(r.FormKind(), 8);
  EXPECT_EQ(r.ConcRowKind(0), 7);
  EXPECT_EQ(r.ConcRowKind(1), 42);
  EXPECT_EQ(r.ConcRowKind(2), 3);
  EXPECT_EQ(r.ConcRowKind(10), 5);
  EXPECT_EQ(r.FormRowKind(3), 1);
  EXPECT_EQ(r.FormRowKind(4), 43);
}

// --- Footing outline ----------------------------------------------------

TEST_F(MatSlabPass, FootingOutlinesByTurnAlignmentAndShape) {
  NewPlan();
  FootingSection("FR", 2, 1, 0.8f, -2);
  struct Case {
    const char* what;
    const char* name;
    float t1, t2;
    std::int32_t align;
    // Points 0, 3, 6, 9.
    float pts[4][2];
    float area;
  };
  const Case cases[] = {
      {"centred", "FR", 0, 0, 3, {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}, 2},
      // Codes 1: the point is the footing's corner.
      {"aligned", "FR", 0, 0, 1, {{0, -1}, {2, -1}, {2, 0}, {0, 0}}, 2},
      {"placed a quarter turn", "FR", 0.25f, 0, 1, {{1, 0}, {1, 2}, {0, 2}, {0, 0}}, 2},
      // The body turn exchanges the widths of the alignment as well.
      {"body a quarter turn", "FR", 0, 0.25f, 1, {{1, -2}, {1, 0}, {0, 0}, {0, -2}}, 2},
      {"no such section", "FX", 0, 0, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int i = Footing(c.name, 3, 2);
    auto& p = Plan().PlanPointList[static_cast<std::size_t>(i)];
    p.SetPlaceTurn(c.t1);
    p.SetBodyTurn(c.t2);
    p.SetAlignX(c.align);
    p.SetAlignY(c.align);
    BuildDeductionFooting(*run_, c.name, 1, i);
    const auto& w = W();
    // Points 3k .. 3k + 2 repeat corner k (no cuts).
    for (std::size_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(w.FootX[i], 3 + c.pts[i / 3][0], kTol);
      EXPECT_NEAR(w.FootY[i], 2 + c.pts[i / 3][1], kTol);
    }
    EXPECT_FLOAT_EQ(w.FootingArea, c.area);
  }
  EXPECT_FLOAT_EQ(W().FootingHeight, 0.8f);  // kept from "FR"

  // Cut corners, notches and a trapezoid; an unknown shape is a rectangle.
  struct Shape {
    std::int32_t shape;
    float z;
    float area;
    float p10[2];  // point 10
    float p7[2];   // point 7
  };
  for (const Shape& s : {Shape{2, 0, 1.98f, {-0.8f, 0.5f}, {1, 0.5f}}, Shape{4, 0, 1.98f, {-0.8f, 0.5f}, {1, 0.5f}},
                         Shape{3, 0, 1.96f, {-0.8f, 0.3f}, {1, 0.5f}}, Shape{5, 1, 1.5f, {-0.8f, 0.5f}, {0, 0.5f}},
                         Shape{7, 0, 2, {-0.8f, 0.5f}, {1, 0.5f}}}) {
    SCOPED_TRACE(s.shape);
    auto& list = run_->Store.Sections.FootingList;
    list.erase(std::remove_if(list.begin(), list.end(), [](const TFootingSecRec& f) { return f.Name() == "FC"; }),
               list.end());
    FootingSection("FC", 2, 1, 0.8f, -2, 1, s.shape);
    auto& sec = list.back();
    sec.Set<float, TFootingSecRec::kSizeZ>(s.z);
    sec.SetAt<float>(TFootingSecRec::kCutA, 0.2f);
    sec.SetAt<float>(TFootingSecRec::kCutA + 4, 0.2f);
    const int i = Footing("FC", 0, 0);
    BuildDeductionFooting(*run_, "FC", 1, i);
    EXPECT_NEAR(W().FootingArea, s.area, kTol);
    EXPECT_NEAR(W().FootX[10], s.p10[0], kTol);
    EXPECT_NEAR(W().FootY[10], s.p10[1], kTol);
    EXPECT_NEAR(W().FootX[7], s.p7[0], kTol);
    EXPECT_NEAR(W().FootY[7], s.p7[1], kTol);
  }
}

TEST_F(MatSlabPass, FootingLevelsAndLowerLayers) {
  NewPlan();
  auto& lower = inputs_.LowerItems;
  // Row 1: blinding and gravel 0.05 each (the sample's); row 2 also rubble 0.5.
  lower.LowerItemTable[2].SetCode(3, 3);
  lower.LowerItemTable[2].SetFactor(3, 0.5f);
  FootingSection("F9", 2, 2, 0.8f, -2, 1);
  FootingSection("F8", 2, 2, 0.8f, -2, 2);
  FootingSection("F7", 2, 2, 0.8f, -2, 20);
  struct Case {
    const char* name;
    float bottom, rubble;
    float level, lower;
  };
  for (const Case& c : {Case{"F9", kNone, kNone, -2, 0.1f}, Case{"F9", -1.5f, kNone, -1.5f, 0.1f},
                        Case{"F9", kNone, 0.3f, -2, 0.4f}, Case{"F8", kNone, kNone, -2, 0.6f},
                        Case{"F8", kNone, 0.3f, -2, 0.4f}, Case{"F7", kNone, kNone, -2, 0},
                        Case{"F7", kNone, 0.3f, -2, 0.3f}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.rubble));
    const int i = Footing(c.name, 1, 1, c.bottom);
    Plan().PlanRaList.assign(Plan().PlanPointList.size(), kNone);
    Plan().PlanRaList[static_cast<std::size_t>(i)] = c.rubble;
    BuildDeductionFooting(*run_, c.name, 1, i);
    EXPECT_FLOAT_EQ(W().FootingLevel, c.level);
    EXPECT_NEAR(W().FootingLower, c.lower, kTol);
    EXPECT_FLOAT_EQ(run_->Flags.PassWork2, c.rubble);
  }
}

// --- Footing deduction --------------------------------------------------

TEST_F(MatSlabPass, FootingsDeductedFromTheSlab) {
  // The slab: 10 x 8 from (0, 0), top 0, bottom -0.5, lower layers 0.1.
  // Footings 2 x 2, 1.0 high, their lower layers 0.1.
  struct Case {
    const char* what;
    const char* name;
    float x, y, bottom;
    const char* formula;  // of row 0; empty: no row
    const char* value;
    float volume;
    const char* message;
  };
  const Case cases[] = {
      // Top 0.2 above the slab: the whole thickness; soil 0.2 + 0.6.
      {"wholly inside", "FQ", 5, 4, -0.8f, "-(4.00*0.500)", "-2.00", -3.2f, ""},
      {"inside, top within", "FQ", 5, 4, -1.2f, "-(4.00*0.300)", "-1.20", -1.6f, ""},
      {"top at the slab bottom", "FQ", 5, 4, -1.5f, "", "", 0, ""},
      {"across one edge", "FQ", 5, 0, -0.8f, "-(1.00*2.00*0.500)", "-1.00", -1.6f, ""},
      // The corner (10, 8) is 0.5 from the crossing on the next edge.
      {"over a corner", "FQ", 10.5f, 8, -0.8f, "-(0.50*1.00*0.500)", "-0.25", -0.4f, ""},
      {"lower-case name", "fq", 5, 4, -0.8f, "-(4.00*0.500)", "-2.00", -3.2f, ""},
      {"not a footing", "GQ", 5, 4, -0.8f, "", "", 0, ""},
      {"outside", "FQ", 20, 4, -0.8f, "", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlabForFootings();
    const int p = Footing(c.name, c.x, c.y, c.bottom);
    run_->ClearCalcOut();
    W().FootingVolume = 0;
    DeductFootingsFromMatSlab(*run_);
    const TCalcOutRec& out = run_->CalcOut;
    EXPECT_EQ(out.ConcRow(0).formula, c.formula);
    EXPECT_EQ(out.ConcRow(0).value, c.value);
    if (*c.formula) {
      EXPECT_EQ(out.ConcRow(0).quantity, std::string("=") + c.value + "*1");
      EXPECT_EQ(out.ConcRowName(0), "基礎控除#" + std::to_string(p) + c.name);
      EXPECT_EQ(out.ConcRowKind(0), 2);
    }
    EXPECT_EQ(W().FootingRowCount, *c.formula ? 1 : 0);
    EXPECT_NEAR(W().FootingVolume, c.volume, 1e-4);
    EXPECT_FALSE(run_->HasWarnings());
  }

  // A cut larger than the panel: reported, nothing deducted.
  SlabForFootings();
  Footing("FQ", 5, 0, -0.8f);
  W().SpanShort = 0.1f;
  run_->ClearCalcOut();
  W().FootingVolume = 0;
  DeductFootingsFromMatSlab(*run_);
  EXPECT_EQ(run_->CalcOut.ConcRow(0).formula, "");
  EXPECT_EQ(W().FootingVolume, 0);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], "(#1)..MS9で基礎控除に失敗しました");
}

TEST_F(MatSlabPass, AFootingOnTheFifthEdgeIsCut) {
  // A pentagon: the crossings on edge 4 (x = 0) are held like any other's.
  Polygon({{0, 0}, {10, 0}, {10, 8}, {5, 10}, {0, 8}});
  W().SlabThick = 0.5f;
  BuildMatSlabOutline(*run_);
  ASSERT_EQ(MatSlabEdgeCount(*run_), 5);
  W().SpanLong = 10;
  W().SpanShort = 8;
  FootingSection("FQ", 2, 2, 1, -1.2f);
  Footing("FQ", 0, 4, -0.8f);
  run_->ClearCalcOut();
  DeductFootingsFromMatSlab(*run_);
  EXPECT_EQ(run_->CalcOut.ConcRow(0).formula, "-(1.00*2.00*0.500)");
}

TEST_F(MatSlabPass, AnEleventhFootingRowIsReportedAndNotCounted) {
  SlabForFootings();
  for (int k = 0; k < 11; ++k) Footing("FQ", 5, 4, -0.8f);
  run_->ClearCalcOut();
  W().FootingVolume = 0;
  DeductFootingsFromMatSlab(*run_);
  EXPECT_EQ(W().FootingRowCount, 10);
  EXPECT_EQ(run_->CalcOut.ConcRow(9).formula, "-(4.00*0.500)");
  EXPECT_EQ(run_->CalcOut.ConcRow(10).formula, "");
  EXPECT_NEAR(W().FootingVolume, -32.0f, 1e-3);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], std::string(matslab_text::kTooManyFootings) +
                                     "基礎「FQ」(点 14)\r\n基礎       (#1)    MS9");
}

TEST_F(MatSlabPass, ACutOfMoreThanAHundredPointsIsReportedAndNotDeducted) {
  // Nineteen whole-circle edges of radius 0.9 round a cross-shaped footing
  // (2 x 2 less 0.5 x 0.5 at each corner): each circle crosses eight of its
  // edges.
  NewPlan();
  Slab({}, {});
  auto& w = W();
  auto& em = run_->Work.EdgeMember;
  em.fill(MemberWork::kNoEdge);
  for (std::size_t e = 0; e < 19; ++e) {
    em[e] = 5555;
    w.EdgeKind[e] = 2;
    w.EdgeDir[e] = 1;
    w.EdgeFaceArc[e] = TArcRec{0, 0, 0, 0, 0, 0.9f, 0, 0, 0, 0};
  }
  w.MatCornerX.fill(0.9f);
  w.MatCornerY.fill(0);
  w.SpanLong = w.SpanShort = 10;
  w.SlabTop = 0;
  w.SlabThick = 0.5f;
  w.SlabBottom = -0.5f;
  FootingSection("FP", 2, 2, 1, -1, 1, 3);
  auto& sec = run_->Store.Sections.FootingList.back();
  for (std::size_t k = 0; k < 8; ++k) sec.SetAt<float>(TFootingSecRec::kCutA + 4 * k, 0.5f);
  const int p = Footing("FP", 0, 0);
  run_->ClearCalcOut();
  DeductFootingsFromMatSlab(*run_);
  EXPECT_EQ(run_->CalcOut.ConcRow(0).formula, "");
  EXPECT_EQ(W().FootingVolume, 0);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], std::string(matslab_text::kCutTooComplex) + "基礎「FP」(点 " +
                                     std::to_string(p) + ")\r\n基礎       (#1)    MS9");
}

// --- The pass -----------------------------------------------------------

TEST_F(MatSlabPass, KindCodesChooseFormworkLowerLayersAndEarthwork) {
  auto& lower = inputs_.LowerItems;
  lower.LowerItemNames[4] = "ｼｰﾄ";
  lower.LowerItemNames[5] = "防湿";
  lower.LowerItemNames[6] = "";
  lower.LowerItemKinds[5] = 3;
  // Rows 7 and 9: item 5 twice (the later slot wins), item 4, an unnamed
  // item 6, blinding.
  const std::pair<int, float> slots[] = {{5, 0.1f}, {4, 0.3f}, {5, 0.2f}, {6, 0.4f}, {1, 0.05f}};
  for (std::size_t r : {7u, 9u}) {
    auto& row = lower.LowerItemTable[r];
    row = TLowerItemRow();
    for (int s = 0; s < 5; ++s) {
      row.SetCode(s + 1, slots[s].first);
      row.SetFactor(s + 1, slots[s].second);
    }
  }
  struct Case {
    std::int32_t kind;
    bool form, lower, earth;
  };
  for (const Case& c : {Case{0, true, false, false}, Case{16, false, false, true}, Case{7, false, true, true},
                        Case{9, false, true, false}}) {
    SCOPED_TRACE(c.kind);
    Restart();
    Polygon({{0, 0}, {5, 0}, {5, 4}, {0, 4}});
    Plan().MatSlabPlanList.back().SetName("MS1");
    Plan().MatSlabPlanList.back().SetSlabKind(c.kind);
    CalcMatSlabsOfFloor(*run_);
    ASSERT_EQ(run_->CalcOutList.size(), 1u);
    const TCalcOutRec& out = run_->CalcOutList[0];
    EXPECT_EQ(out.Conc().formula, "5.00*4.00*0.600");
    EXPECT_EQ(out.Form().value, c.form ? "20.00" : "");
    EXPECT_EQ(out.Lower(L::kBlindConc).formula, c.lower ? "(5.00*4.00)*0.050" : "");
    EXPECT_EQ(out.OtherLower(5).formula, c.lower ? "(5.00*4.00)*0.200" : "");
    EXPECT_EQ(out.OtherLower(4).formula, c.lower ? "5.00*4.00" : "");
    EXPECT_EQ(out.OtherLower(6).formula, "");
    EXPECT_EQ(out.Earth(E::kSurplusSoil).value.empty(), !c.earth);
    EXPECT_FALSE(run_->HasWarnings()) << testing::PrintToString(run_->Messages());
  }
}

TEST_F(MatSlabPass, NamelessAndUnclosableOutlines) {
  // The first outline has no name; the second names a plan line that does
  // not exist: its outline cannot be resolved, its spans are 0, and it is
  // reported as number 2 and still gives its (empty) record.
  Polygon({{0, 0}, {5, 0}, {5, 4}, {0, 4}});
  TSlabPlanRec nameless = Plan().MatSlabPlanList.back();
  nameless.SetName("");
  TSlabPlanRec broken = Plan().MatSlabPlanList.back();
  broken.SetName("MS1");
  broken.SetLineRow(1, 40);
  Plan().MatSlabPlanList = {nameless, broken};
  Plan().MatSlabCount = 2;
  CalcMatSlabsOfFloor(*run_);
  EXPECT_EQ(Dump("R-Level1KT_1.mrn"), "0 | MS1 |  | 2 |  | \n");
  ASSERT_EQ(run_->Messages().size(), 2u) << testing::PrintToString(run_->Messages());
  EXPECT_EQ(run_->Messages()[0].rfind("計算できない耐圧版があります\r\n基礎       (#2)    MS1\r\n", 0), 0u);
  EXPECT_EQ(run_->Messages()[1], std::string(matslab_text::kArea) + "\r\n基礎       (#2)    MS1\r\n");
}

TEST_F(MatSlabPass, NegativeSpansAreReportedAndTakenAsZero) {
  // A pentagon (-2, 0), (2, 0), (2, 3), (0, 4), (-2, 3), counter-clockwise
  // (area 12 + 2 = 14 less the arc's 2 pi: 7.72), whose bottom edge runs
  // against a half-circle arc of radius 2 bulging into it: five corners
  // give no spans (reported), the arc takes 2 pi from them, and the spans
  // come out negative (-sqrt(2 pi) = -2.51 each), whose product would be a
  // positive volume.
  NewPlan();
  const int p0 = Point(-2, 0), p1 = Point(2, 0), p2 = Point(2, 3), p3 = Point(0, 4), p4 = Point(-2, 3);
  const int e0 = Arc(p1, p0, 0, 0, 2), e1 = Line(p1, p2), e2 = Line(p2, p3), e3 = Line(p3, p4),
            e4 = Line(p4, p0);
  Slab({p0, p1, p2, p3, p4}, {{e0, 0}, {e1, 0}, {e2, 0}, {e3, 0}, {e4, 0}}).SetName("MS1");
  Spans();
  ASSERT_LT(W().SpanLong, -2.0f);
  CalcMatSlabsOfFloor(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 1u);
  const TCalcOutRec& out = run_->CalcOutList[0];
  EXPECT_EQ(out.Conc(), (QuantityTexts{"0.00*0.00*0.600", "=0.00*1", "0.00"}));
  EXPECT_EQ(out.Lower(L::kBlindConc).formula, "(0.00*0.00)*0.050");
  EXPECT_EQ(out.Earth(E::kSurplusSoil).formula.rfind("0.00*0.00*", 0), 0u);
  // The five corners in each span run made with PassFlag 0 (the direct one
  // above, still under the fixture's name, then the pass's structural and
  // all-girders runs), the negative area once.
  const std::string five = std::string(matslab_text::kSpans) + "\r\n基礎       (#1)    ";
  EXPECT_EQ(run_->Messages(),
            (std::vector<std::string>{five + "MS9", five + "MS1",
                                      std::string(matslab_text::kArea) + "\r\n基礎       (#1)    MS1\r\n", five + "MS1"}));
}

TEST_F(MatSlabPass, TheAllGirdersRunGivesTheEarthworkSpansAndRestoresTheSetting) {
  // MS1 at ground level stands above its girders: with the sample's setting
  // (0) its edges are free and its panel is the drawn 6 x 6; taken as
  // resting on the girders its panel is the clear 5.53 x 5.50 between them.
  ASSERT_EQ(Plan().MatSlabCount, 1);
  Plan().MatSlabPlanList[0].SetLevelOffset(0);
  CalcMatSlabsOfFloor(*run_);
  ASSERT_EQ(run_->CalcOutList.size(), 1u);
  const TCalcOutRec& out = run_->CalcOutList[0];
  EXPECT_EQ(out.Conc().formula, "6.00*6.00*0.600");
  EXPECT_EQ(out.Earth(E::kSurplusSoil).formula.rfind("5.53*5.50*", 0), 0u) << out.Earth(E::kSurplusSoil).formula;
  EXPECT_EQ(W().SpecEdgeOnGirder, 0);
}

TEST_F(MatSlabPass, SampleMatSlabLineByLine) {
  // MS1: top -3.2 like its girders FG1 (0.50, on Y1, Y2, X1) and FG2 (0.45,
  // on X2), 0.6 thick; the clear outline between the girder faces runs from
  // (0.25, 0.25) to (5.775, 5.75): spans 5.53 and 5.50.
  // Concrete 5.53 x 5.50 x 0.600 = 18.249. Lower row 3: blinding and
  // gravel 0.05 each: 30.415 x 0.05 = 1.52.
  // Footings (lower layers 0.10 under each; slab dug to -3.9):
  //  point 0, F1 2.40 at (0, 0), top -3.4: h = 0.6 - 0.2 = 0.4; over the
  //   corner (0.25, 0.25): 0.95 to the crossing on edge 0 and 0.95 along
  //   edge 3: -(0.95*0.95*0.400) = -0.361; soil -3.4 - (-3.9) = 0.5.
  //  point 1, F2 1.80 at (6, 0), top -3.3: h = 0.5; corner (5.775, 0.25) is
  //   0.65 from the crossing (5.775, 0.9) on edge 1; the cut is 0.675 x
  //   0.65: -(0.65*0.68*0.500) = -0.221; soil 0.6.
  //  point 3, F1 at (0, 6): as point 0.
  //  point 4, F2 at (6, 6), bottom -3.6 above the slab bottom, top -2.9
  //   above its top: h = 0.6 - 0.2 = 0.4; corner (5.775, 5.75) is 0.675 from
  //   the crossing on edge 2: -(0.68*0.65*0.400) = -0.1768; soil -2.9 -
  //   (-3.7) = 0.8.
  // Soil of the footings: 0.361 / 0.4 x 0.5 x 2 + 0.221 / 0.5 x 0.6 +
  // 0.1768 / 0.4 x 0.8 = 1.5213.
  // Earthwork: the element is 3.95 deep, nothing dug below it:
  // 5.53 x 5.50 x 3.95 - 1.52 = 118.62.
  host_.ExcaList =
      excavation::DecodeExcaFile(ReadBytes(*dir_ / "multi/EEExca1.mrn"), excavation::ExcaFileExtent::Elements)
          .elements;
  host_.ExcaCount = static_cast<std::int32_t>(host_.ExcaList.size());
  const RunResult r = RunCalculation(run_->In, run_->Host, StandardPasses());
  ASSERT_EQ(r.status, RunStatus::Completed) << r.DisplayText();
  EXPECT_EQ(DumpResultFile(ReadBytes(*dir_ / "multi/R-Level1KT_1.mrn")),
            "0 | MS1 |  | 1 |  | \n"
            "101 | コンクリート | Fc21 | 5.53*5.50*0.600 | =18.25*1 | 18.25\n"
            "102 | コンクリート*追加 | Fc21 | -(0.95*0.95*0.400) | =-0.36*1 | -0.36\n"
            "102 | コンクリート*追加 | Fc21 | -(0.65*0.68*0.500) | =-0.22*1 | -0.22\n"
            "102 | コンクリート*追加 | Fc21 | -(0.95*0.95*0.400) | =-0.36*1 | -0.36\n"
            "102 | コンクリート*追加 | Fc21 | -(0.68*0.65*0.400) | =-0.18*1 | -0.18\n"
            "301 | 捨コン |  | (5.53*5.50)*0.050 | =1.52*1 | 1.52\n"
            "501 | 地業 |  | (5.53*5.50)*0.050 | =1.52*1 | 1.52\n"
            "1201 | 残土 |  | 5.53*5.50*3.95-1.52 |  | 118.62\n");
  // Floor 2 has no mat slab: an empty file.
  const RunResult r2 = RunCalculation(InputsOf(*dir_ / "multi", 2), CalcHost(), StandardPasses());
  ASSERT_NE(r2.status, RunStatus::Failed) << r2.DisplayText();
  EXPECT_EQ(ReadBytes(*dir_ / "multi/R-Level1KT_2.mrn"), Bytes(4, 0));
}

}  // namespace
