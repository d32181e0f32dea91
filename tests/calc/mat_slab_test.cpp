// The mat slab in hand: section and 仕様 set-up, item formulas, edge
// girders, clear outline and spans, on the multi-floor sample with plans
// built in memory for each case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "calc/member_routines.h"
#include "mat_slab_fixture.h"
#include "platform/text.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;
using namespace mirn::test;

namespace {

class MatSlab : public MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("project-multi"); }
};

// --- Set-up -------------------------------------------------------------

TEST_F(MatSlab, SpecVariantIsTheLongestNameTheMemberBeginsWith) {
  // 仕様 type 2 for floor 1; variant names M (1), MS (2), Q twice (3, 4);
  // byte 285 of group 9 holds 10 + the variant.
  std::vector<std::uint8_t> bytes(TSpecTables::kBlock1Size + TSpecTables::kBlock2Size, 0);
  auto prefix = [&](int v, const char* name) {
    const std::size_t at = TSpecTables::PrefixOffset(SpecPart::MatSlab, 2, v);
    bytes[at] = static_cast<std::uint8_t>(std::strlen(name));
    std::memcpy(&bytes[at + 1], name, std::strlen(name));
  };
  prefix(1, "M");
  prefix(2, " MS ");
  prefix(3, "Q");
  prefix(4, "Q");
  for (int v = 0; v < 11; ++v) bytes[TSpecTables::RecordOffset(SpecPart::MatSlab, 9, 2, v) + 285] = 10 + v;
  run_->Store.SpecTables.Load(bytes);
  run_->Store.SpecType.SetSpecType(TSpecTypeRec::kMatSlab, 1, 2);
  const struct {
    const char* member;
    int variant;
  } cases[] = {{"MS12", 2}, {"M3", 1}, {"X1", 0}, {"Q7", 3}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    W().MemberName = c.member;
    SelectMatSlabSpec(*run_);
    EXPECT_EQ(W().SpecEdgeOnGirder, 10 + c.variant);
  }
}

TEST_F(MatSlab, SectionSetUpRowsThicknessesKindsAndOpenings) {
  auto& in = const_cast<CalcInputs&>(run_->In);
  // Row 5: gravel 0.15 in slot 1, item 5 (named) 0.02, item 6 (no name) 0.5,
  // blinding 0.05 in slot 4.
  auto& row = in.LowerItems.LowerItemTable[5];
  row = TLowerItemRow();
  const std::pair<int, float> slots[] = {{2, 0.15f}, {5, 0.02f}, {6, 0.5f}, {1, 0.05f}};
  for (int s = 0; s < 4; ++s) {
    row.SetCode(s + 1, slots[s].first);
    row.SetFactor(s + 1, slots[s].second);
  }
  in.LowerItems.LowerItemNames[5] = "防湿";
  in.LowerItems.LowerItemNames[6] = "";
  run_->Store.SpecType.SetConcreteType(TSpecTypeRec::kMatSlab, 1, 4);

  auto section = [](const char* name, float thick, float row, std::int32_t kind) {
    TSlabSecRec s;
    s.SetName(name);
    s.Set<float, TSlabSecRec::kThickness>(thick);
    s.Set<float, TSlabSecRec::kBlindingThick>(row);
    s.Set<std::uint8_t, TSlabSecRec::kCalcConcrete>(1);
    s.Set<std::uint8_t, TSlabSecRec::kFlag421>(1);
    s.Set<std::int32_t, TSlabSecRec::kFormworkKind>(7);
    s.Set<std::int32_t, TSlabSecRec::kConcreteKind>(kind);
    s.SetAt<std::int32_t>(1692, 3);
    s.SetAt<std::int32_t>(1732 + 36, 9);
    return s;
  };
  auto& secs = run_->Store.Sections;
  secs.RPlateList = {section("A", 0.5f, 2.5f, 3), section("B", 0.6f, 3.5f, 0), section("A", 0.7f, 2.5f, 0),
                     section("C", 0.8f, 2.0f, 0)};
  TSlabVoidRec v;
  v.Set<std::uint8_t, TSlabVoidRec::kFlag0>(1);
  v.SetAt<float>(TSlabVoidRec::kOpenX, 0.0f);  // opening 0: first size 0, absent
  v.SetAt<float>(TSlabVoidRec::kOpenY, 1.0f);
  v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductConc, 1);
  v.SetAt<float>(TSlabVoidRec::kOpenX + 4, 1.2f);
  v.SetAt<float>(TSlabVoidRec::kOpenY + 4, 0.8f);
  v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductConc + 1, 1);
  v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductRebar + 1, 1);
  secs.RPlateVoidList = {TSlabVoidRec(), TSlabVoidRec(), v};  // "C" has no companion

  NewPlan();
  const struct {
    const char* name;
    std::int32_t planRow;
    std::int32_t row;
    float blind, gravel, work1, thick;
  } cases[] = {
      {"A", 17, 2, 0.05f, 0.05f, 0.10f, 0.7f},  // the later "A"; 2.5 -> 2
      {"B", 17, 4, 0.05f, 0.05f, 0.10f, 0.6f},  // 3.5 -> 4
      {"C", 5, 5, 0.05f, 0.15f, 0.22f, 0.8f},   // the outline's row; item 6 unnamed
      {"C", 16, 16, 0, 0, 0, 0.8f},
      {"C", 0, 0, 0, 0, 0, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.planRow));
    Slab({}, {}).SetName(c.name);
    Plan().MatSlabPlanList.back().SetSlabKind(c.planRow);
    BeginMatSlabMember(*run_, Plan().MatSlabCount - 1);
    ASSERT_TRUE(LoadMatSlabSection(*run_));
    EXPECT_EQ(run_->Flags.MemberTypeCode, c.row);
    EXPECT_NEAR(W().LowerBlind, c.blind, kTol);
    EXPECT_NEAR(W().LowerGravel, c.gravel, kTol);
    EXPECT_NEAR(run_->Flags.PassWork1, c.work1, kTol);
    EXPECT_FLOAT_EQ(W().SlabThick, c.thick);
  }
  EXPECT_FALSE(run_->HasWarnings());

  // "A" (the later one, kind 0) takes the floor default; kinds of the added
  // rows and switches from the earlier record are not mixed in.
  Plan().MatSlabPlanList.back().SetName("A");
  Plan().MatSlabPlanList.back().SetSlabKind(17);
  BeginMatSlabMember(*run_, Plan().MatSlabCount - 1);
  LoadMatSlabSection(*run_);
  EXPECT_EQ(W().ConcKindIndex, 4);
  EXPECT_EQ(W().FormKindIndex, 7);
  EXPECT_EQ(W().ConcOn, 1);
  EXPECT_EQ(W().EarthOn, 1);
  EXPECT_EQ(W().ExtraConcKinds[0], 3);
  EXPECT_EQ(W().ExtraFormKinds[9], 9);
  EXPECT_EQ(W().FormOn, 1);
  EXPECT_EQ(W().OpeningA[0], 0);
  EXPECT_EQ(W().OpeningB[0], 0);
  EXPECT_EQ(W().OpeningFlags[0][0], 0);
  EXPECT_FLOAT_EQ(W().OpeningA[1], 1.2f);
  EXPECT_FLOAT_EQ(W().OpeningB[1], 0.8f);
  EXPECT_EQ(W().OpeningFlags[0][1], 1);
  EXPECT_EQ(W().OpeningFlags[1][1], 0);
  EXPECT_EQ(W().OpeningFlags[2][1], 1);

  // ConcreteKind 3 gives the 0-based kind 2: make "B" carry it.
  secs.RPlateList[1].Set<std::int32_t, TSlabSecRec::kConcreteKind>(3);
  Plan().MatSlabPlanList.back().SetName("B");
  BeginMatSlabMember(*run_, Plan().MatSlabCount - 1);
  LoadMatSlabSection(*run_);
  EXPECT_EQ(W().ConcKindIndex, 2);

  // "C" beyond the companion list reads an all-zero companion.
  Plan().MatSlabPlanList.back().SetName("C");
  BeginMatSlabMember(*run_, Plan().MatSlabCount - 1);
  LoadMatSlabSection(*run_);
  EXPECT_EQ(W().FormOn, 0);
  EXPECT_EQ(W().OpeningA[1], 0);
}

TEST_F(MatSlab, UnknownNamesAndRowsOutsideTheTableAreReported) {
  NewPlan();
  // No section: reported with the member's label, nothing taken over.
  Slab({}, {}).SetName("ZZ");
  Slab({}, {}).SetName("ZZ");  // second entry: number 2
  BeginMatSlabMember(*run_, 1);
  W().SlabThick = 0.9f;
  EXPECT_FALSE(LoadMatSlabSection(*run_));
  EXPECT_EQ(W().MatSlabSectionFound, 0);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], std::string(matslab_text::kNoSection) + "\r\n" + run_->In.FloorName(1) +
                                     "       (#2)    ZZ");
  // Row 18 from the outline: reported, no lower items.
  Plan().MatSlabPlanList.back().SetName("MS1");
  Plan().MatSlabPlanList.back().SetSlabKind(18);
  BeginMatSlabMember(*run_, 1);
  EXPECT_TRUE(LoadMatSlabSection(*run_));
  EXPECT_EQ(run_->Flags.MemberTypeCode, 18);
  EXPECT_EQ(W().LowerRowValid, 0);
  EXPECT_EQ(W().LowerBlind, 0);
  EXPECT_EQ(run_->Flags.PassWork1, 0);
  ASSERT_EQ(run_->Messages().size(), 2u);
  EXPECT_EQ(run_->Messages()[1].rfind(matslab_text::kLowerRow, 0), 0u);
}

// --- Item formulas ------------------------------------------------------

TEST_F(MatSlab, DeductionFormulasUseTheSpans) {
  NewPlan();
  auto& r = Slab({}, {});
  r.SetDeductFormula(0, "L*S");
  r.SetDeductFormula(1, "l*0.5");
  r.SetDeductFormula(2, "1/0");
  r.SetDeductFormula(3, "s+1");
  W().SpanLong = 6;
  W().SpanShort = 4;
  EXPECT_DOUBLE_EQ(EvalMatSlabItemFormula(*run_, 0), 24.0);
  EXPECT_EQ(W().ItemFormulaText, "L*S");
  EXPECT_DOUBLE_EQ(EvalMatSlabItemFormula(*run_, 1), 3.0);
  // A failed evaluation: 0 and a warning naming the mat slab, never 3.
  EXPECT_DOUBLE_EQ(EvalMatSlabItemFormula(*run_, 2), 0.0);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_NE(run_->Messages()[0].find("MS9"), std::string::npos);
  EXPECT_NE(run_->Messages()[0].find("1/0"), std::string::npos);
  EXPECT_DOUBLE_EQ(EvalMatSlabItemFormula(*run_, 3), 5.0);
  EXPECT_DOUBLE_EQ(EvalMatSlabItemFormula(*run_, 4), 0.0);  // empty text
}

TEST_F(MatSlab, FactorTriplesAndSideAreasByPosition) {
  NewPlan();
  auto& r = Slab({}, {}, 0, 0.5f);
  W().SpanLong = 6;
  W().SpanShort = 4;
  const struct {
    const char* text;
    float a, b, c;
  } splits[] = {{"2*3*0.5", 2, 3, 0.5f}, {"L*0.5*S", 6, 0.5f, 4}, {"2*3", 0, 2, 3}, {"7", 0, 0, 7},
                {"1*2*3/0", 1, 2, 0}};
  for (const auto& s : splits) {
    SCOPED_TRACE(s.text);
    r.SetFactorText(0, s.text);
    EvalMatSlabFactorTriple(*run_, 0);
    EXPECT_FLOAT_EQ(W().FactorA, s.a);
    EXPECT_FLOAT_EQ(W().FactorB, s.b);
    EXPECT_FLOAT_EQ(W().FactorC, s.c);
  }
  EXPECT_EQ(run_->Messages().size(), 1u);  // the division by zero

  const struct {
    const char* text;
    int position;
    float thick, with, without, inner;
  } areas[] = {
      {"1.5*2*0.3", 1, 0.5f, 0.9f, 1.05f, 0.75f},
      {"1*1*1", 5, 0.2f, 3.2f, 4.0f, 2.4f},
      {"1*1*1", 2, 0.2f, 2.6f, 3.0f, 2.2f},   // (2b + a - 2t), (a - 2t) + 2(b - t)
      {"1*1*1", 4, 0.2f, 2.6f, 3.0f, 2.2f},
      {"2*7*0.5", 11, 0.2f, 2.0f, 2.0f, 2.0f},
      {"2*7*0.5", 13, 0.2f, 1.0f, 1.0f, 1.0f},
      {"2*7*0.5", 0, 0.2f, 0, 0, 0},
      {"2*7*0.5", 16, 0.2f, 0, 0, 0},
      {"2*7*0.5", -1, 0.2f, 0, 0, 0},
  };
  for (const auto& a : areas) {
    SCOPED_TRACE(std::string(a.text) + " @" + std::to_string(a.position));
    r.SetFactorText(1, a.text);
    r.SetFactorPosition(1, a.position);
    W().SlabThick = a.thick;
    EvalMatSlabFactorTriple(*run_, 1);
    EXPECT_NEAR(MatSlabAddedSideArea(*run_, 1, true), a.with, kTol);
    EXPECT_NEAR(MatSlabAddedSideArea(*run_, 1, false), a.without, kTol);
    EXPECT_NEAR(MatSlabAddedInnerSideArea(*run_, 1), a.inner, kTol);
  }
}

// --- Spans --------------------------------------------------------------

TEST_F(MatSlab, SpansOfRectanglesTrianglesAndTrapezoids) {
  const struct {
    const char* what;
    std::vector<std::pair<float, float>> pts;
    float lng, shrt;
  } cases[] = {
      {"6 x 4 counterclockwise from a 6 m side", {{0, 0}, {6, 0}, {6, 4}, {0, 4}}, 6, 4},
      {"6 x 4 counterclockwise from a 4 m side", {{6, 0}, {6, 4}, {0, 4}, {0, 0}}, 6, 4},
      {"6 x 4 clockwise", {{0, 0}, {0, 4}, {6, 4}, {6, 0}}, 6, 4},
      {"triangle base 6 height 4", {{0, 0}, {6, 0}, {3, 4}}, 4, 3},
      {"trapezoid 6 and 4, 3 apart", {{0, 0}, {6, 0}, {5, 3}, {1, 3}}, 5, 3},
      {"trapezoid on edges 1 and 3", {{0, 0}, {3, 1}, {3, 5}, {0, 6}}, 5, 3},
      {"other quadrilateral", {{0, 0}, {4, 0}, {5, 3}, {0, 2}}, std::sqrt(11.0f), std::sqrt(11.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Polygon(c.pts);
    Spans();
    EXPECT_NEAR(W().SpanLong, c.lng, kTol);
    EXPECT_NEAR(W().SpanShort, c.shrt, kTol);
  }
  EXPECT_FALSE(run_->HasWarnings());
}

TEST_F(MatSlab, ArcEdgesAddTheirSegmentAreaToASquare) {
  // Half disc of radius 2: a straight edge and an arc edge, two corners.
  NewPlan();
  const int a = Point(-2, 0), b = Point(2, 0);
  const int l0 = Line(a, b), l1 = Arc(b, a, 0, 0, 2);
  Slab({a, b}, {{l0, 0}, {l1, 0}});
  Spans();
  EXPECT_EQ(MatSlabEdgeCount(*run_), 2);
  EXPECT_NEAR(W().MatCornerX[1], 2, 1e-3);   // nearer to the end vertex (2, 0)
  EXPECT_NEAR(W().MatCornerX[2], -2, 1e-3);
  EXPECT_NEAR(W().MatCornerX[0], -2, 1e-3);
  EXPECT_NEAR(W().SpanLong, std::sqrt(2 * M_PI), 1e-3);
  EXPECT_NEAR(W().SpanShort, std::sqrt(2 * M_PI), 1e-3);

  // 4 x 3 with its top an arc about (2, 2) through (4, 3) and (0, 3).
  NewPlan();
  const int p0 = Point(0, 0), p1 = Point(4, 0), p2 = Point(4, 3), p3 = Point(0, 3);
  const float r = std::sqrt(5.0f);
  const int e0 = Line(p0, p1), e1 = Line(p1, p2), e2 = Arc(p2, p3, 2, 2, r), e3 = Line(p3, p0);
  Slab({p0, p1, p2, p3}, {{e0, 0}, {e1, 0}, {e2, 0}, {e3, 0}});
  Spans();
  const double phi = 2 * std::atan2(2.0, 1.0);
  const double segment = 5.0 / 2 * (phi - std::sin(phi));
  EXPECT_NEAR(ArcEdgeSegmentArea(*run_, 2), segment, 1e-3);
  EXPECT_NEAR(W().SpanLong, std::sqrt(12 + segment), 1e-3);
  EXPECT_NEAR(W().SpanShort, W().SpanLong, 1e-6);
}

TEST_F(MatSlab, FiveEdgesAreReportedOnlyOutsideTheExcavationRun) {
  Polygon({{0, 0}, {6, 0}, {7, 3}, {3, 5}, {-1, 3}});
  Spans();
  EXPECT_EQ(W().SpanLong, 0);
  EXPECT_EQ(W().SpanShort, 0);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0], std::string(matslab_text::kSpans) + "\r\n" + run_->In.FloorName(1) +
                                     "       (#1)    MS9");
  run_->Flags.PassFlag = 1;
  Spans();
  EXPECT_EQ(run_->Messages().size(), 1u);
}

// --- Edge girders -------------------------------------------------------

TEST_F(MatSlab, GirderLookUpsByNameAndFloor) {
  // Sample: FG1 0.50 x 1.80 (row 2) and FG2 0.45 x 1.50 on strip footing F3
  // (1.2 wide, 0.4 high, row 1) on floor 1, both topped at -3.2; G1 0.40 x
  // 0.80 on floor 2. Row 1 here adds rubble 0.10.
  auto& row1 = inputs_.LowerItems.LowerItemTable[1];
  row1.SetCode(3, 3);
  row1.SetFactor(3, 0.10f);
  auto& run = *run_;
  const struct {
    int floor;
    const char* name;
    float level, width, depth, withLower;
    const char* strip;
    float stripWidth, stripHeight;
  } cases[] = {
      {1, "FG1", -3.2f, 0.5f, 1.8f, 1.9f, "", 0, 0},
      {1, "FG2", -3.2f, 0.45f, 1.5f, 1.7f, "F3", 1.2f, 0.4f},
      {2, "FG2", -3.2f, 0.45f, 1.5f, 1.7f, "F3", 1.2f, 0.4f},  // F names: floor 1's list
      {2, "G1", 0.0f, 0.4f, 0.8f, 0.9f, "", 0, 0},
      {1, "G1", 0, 0, 0, 0, "", 0, 0},                        // not on floor 1
      {1, "", 0, 0, 0, 0, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + c.name);
    run.Floor = c.floor;
    W().StripName = "old";
    W().StripWidth = 9;
    EXPECT_FLOAT_EQ(GirderLevelOfName(run, c.name), c.level);
    EXPECT_FLOAT_EQ(GirderWidthOfName(run, c.name), c.width);
    EXPECT_FLOAT_EQ(GirderDepthOfName(run, c.name), c.depth);
    EXPECT_NEAR(GirderDepthWithLower(run, c.name), c.withLower, kTol);
    EXPECT_EQ(W().StripName, c.strip);
    EXPECT_FLOAT_EQ(W().StripWidth, c.stripWidth);
    EXPECT_FLOAT_EQ(W().StripHeight, c.stripHeight);
  }
}

TEST_F(MatSlab, AGirderCarriesTheSlabWhenItOverlapsItsThicknessAtBothEnds) {
  NewPlan({Girder("G1", 0.4f, 1.0f, 0.0f)});
  const int a = Point(0, 0), b = Point(6, 0);
  Line(a, b, "G1");                // line 0: tops from the section (0)
  Line(a, b, "G1", -0.6f, -0.6f);  // line 1: tops -0.6
  Line(a, b, "");                  // line 2: no girder
  Slab({a, b}, {{0, 0}});
  TFloatSegment s1, s2;
  TArcRec a1, a2;
  auto onGirder = [&](int flat, float top, float bottom, float slope, std::uint8_t spec) {
    W().SlabTop = top;
    W().SlabBottom = bottom;
    W().MaxSlope = slope;
    W().SpecEdgeOnGirder = spec;
    W().EdgeOnGirder = 7;
    W().EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
    GirderFacesOfEdge(*run_, 0, flat, a, b, s1, s2, a1, a2);
    return W().EdgeOnGirder;
  };
  EXPECT_EQ(onGirder(0, 0, -0.5f, 0, 0), 1);
  EXPECT_EQ(onGirder(1, 0, -0.5f, 0, 0), 0);
  EXPECT_EQ(onGirder(1, 0, -0.5f, 0, 1), 1);  // the 仕様 switch
  EXPECT_EQ(onGirder(1, 0, -0.5f, 0.1f, 0), 1);  // a sloped slab rests on every girder
  EXPECT_EQ(onGirder(2, 0, -0.5f, 0, 1), 0);  // a line without girder carries nothing
  // The girder bottom (-1) exactly 0.001 below the slab top does not overlap.
  float top = -0.999f;
  while (top - 0.001f > -1.0f) top = std::nextafter(top, -2.0f);
  while (top - 0.001f < -1.0f) top = std::nextafter(top, 0.0f);
  ASSERT_EQ(top - 0.001f, -1.0f);
  EXPECT_EQ(onGirder(0, top, top - 0.5f, 0, 0), 0);
  float above = top;
  while (above - 0.001f <= -1.0f) above = std::nextafter(above, 0.0f);
  EXPECT_EQ(onGirder(0, above, top - 0.5f, 0, 0), 1);
}

TEST_F(MatSlab, StripFootingReachingTheTopSetsTheFaces) {
  // F3 of the sample is 1.2 wide; give it a height of 0.6 (0.4 + 0.2).
  auto& footings = run_->Store.Sections.FootingList;
  TFootingSecRec f;
  f.SetName("FS6");
  f.Set<float, TFootingSecRec::kSizeX>(1.2f);
  f.Set<float, TFootingSecRec::kH1>(0.4f);
  f.Set<float, TFootingSecRec::kH2>(0.2f);
  footings.push_back(f);
  const struct {
    float depth;
    std::uint8_t reaches;
    float width;
  } cases[] = {{0.605f, 1, 1.2f}, {0.62f, 0, 0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    NewPlan({Girder("G2", 0.4f, c.depth, 0.0f)}, {"FS6"});
    const int a = Point(0, 0), b = Point(6, 0);
    Line(a, b, "G2");
    Slab({a, b}, {{0, 0}});
    W().SlabTop = 0;
    W().SlabBottom = -0.5f;
    W().EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
    TFloatSegment s1, s2;
    TArcRec a1, a2;
    GirderFacesOfEdge(*run_, 0, 0, a, b, s1, s2, a1, a2);
    EXPECT_EQ(W().EdgeOnGirder, 1);
    EXPECT_EQ(W().StripReachesTop, c.reaches);
    EXPECT_EQ(W().StripName, "FS6");
    EXPECT_NEAR(s2.Y1 - s1.Y1, c.width, kTurnTol);
  }
}

TEST_F(MatSlab, FacesOfFreeCarriedAndOffsetGirders) {
  NewPlan({Girder("G1", 0.4f, 1.0f, 0.0f)});
  const int a = Point(0, 0), b = Point(6, 0);
  Line(a, b, "G1", -0.6f, -0.6f);  // 0: free
  Line({Seg{a, b, "G1", kNone, kNone, 3, 0.1f}});  // 1: carried, offset 0.1
  Line({Seg{b, a, "G1", kNone, kNone, 3, 0.1f}});  // 2: drawn backwards
  Line({Seg{a, b, "G1", kNone, kNone, 1, 0.1f}});  // 3: code 1
  Line({Seg{a, b, "G1", kNone, kNone, 9, 0.1f}});  // 4: unknown code
  Slab({a, b}, {{0, 0}});
  TFloatSegment s1, s2;
  TArcRec a1, a2;
  auto faces = [&](int flat, int from, int to) {
    W().SlabTop = 0;
    W().SlabBottom = -0.5f;
    W().EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
    GirderFacesOfEdge(*run_, 0, flat, from, to, s1, s2, a1, a2);
  };
  // Free edge, structural run: both faces on the line, reaching 6 m past its ends.
  faces(0, a, b);
  EXPECT_EQ(W().EdgeOnGirder, 0);
  EXPECT_NEAR(s1.Y1, 0, kTol);
  EXPECT_NEAR(s2.Y2, 0, kTol);
  EXPECT_NEAR(s1.X1, -6, kTol);
  EXPECT_NEAR(s1.X2, 12, kTol);
  // Excavation run: w/2 + G each side; ground -0.3 on floor 1, bottom -1.6:
  // depth 1.3, G = 0.3 x 1.3 / 2 + 0.4.
  run_->Flags.PassFlag = 1;
  faces(0, a, b);
  const float g = 0.3f * 1.3f / 2 + 0.4f;
  EXPECT_NEAR(s1.Y1, -(0.2f + g), kTol);
  EXPECT_NEAR(s2.Y1, 0.2f + g, kTol);
  run_->Flags.NoExtraDigFlag = 1;
  faces(0, a, b);
  EXPECT_NEAR(s2.Y1, 0.2f, kTol);
  run_->Flags.PassFlag = 0;
  run_->Flags.NoExtraDigFlag = 0;
  // Offset 0.1 by code 3, drawn both ways.
  faces(1, a, b);
  EXPECT_EQ(W().EdgeOnGirder, 1);
  EXPECT_NEAR(s1.Y1, -0.1f, kTurnTol);
  EXPECT_EQ(s1.Y2, s1.Y1);  // levelled along the line
  EXPECT_NEAR(s2.Y1, 0.3f, kTurnTol);
  EXPECT_EQ(s2.Y2, s2.Y1);
  EXPECT_NEAR(s1.X1, -6, kTol);
  EXPECT_NEAR(s1.X2, 12, kTol);
  faces(2, b, a);
  EXPECT_NEAR(s1.Y1, 0.1f, 1e-3);
  EXPECT_NEAR(s1.Y2, 0.1f, 1e-3);
  EXPECT_NEAR(s2.Y1, -0.3f, 1e-3);
  EXPECT_NEAR(s1.X1, 12, 1e-3);
  EXPECT_NEAR(s1.X2, -6, 1e-3);
  faces(3, a, b);  // code 1: 0.1 - w/2
  EXPECT_NEAR(W().FaceOffset, -0.1f, kTol);
  EXPECT_NEAR(s1.Y1, -0.3f, kTol);
  faces(4, a, b);  // no alignment: on the line, whatever came before
  EXPECT_EQ(W().FaceOffset, 0);
  EXPECT_NEAR(s1.Y1, -0.2f, kTol);
}

TEST_F(MatSlab, GirderPiecesAlongAnEdge) {
  NewPlan({Girder("G1", 0.4f, 1.0f, -0.6f)});
  const int a = Point(0, 0), b = Point(6, 0);
  Line(a, b, "G1");
  Slab({a, b}, {{0, 0}});
  auto& pieces = Plan().ExtraConcreteList;
  pieces = {
      Piece(0, 0, 1, -0.6f, -0.6f, 3.0f, {1, 0}, {4, 0}, 0.3f, 0.25f, 3, 2),   // on the edge
      Piece(0, 0, 1, -0.6f, -0.6f, 7.0f, {1, 0}, {8, 0}, 0.3f, 0.25f, 3, 2),   // cut at the edge's end
      Piece(0, 0, 1, -0.6f, -0.4f, 2.0f, {2, 0}, {4, 0}, 0.2f, 0.0f, 1, 0),    // raised by 0.2
      Piece(0, 0, 1, -0.6f, -0.6f, 2.0f, {2, 0}, {4, 0}, 0.2f, 0.0f, 2, 0),    // lowered by 0.2
      Piece(0, 0, 1, -0.6f, -0.6f, 9.0f, {-1, 0}, {8, 0}, 0.2f, 0.0f, 3, 0),   // past both ends
      Piece(1, 0, 1, -0.6f, -0.6f, 2.0f, {2, 0}, {4, 0}, 0.2f, 0.0f, 3, 0),    // another line
  };
  pieces.push_back(pieces[0]);
  pieces.back().SetAt<std::uint8_t>(TExtraConcreteRec::kInUse, 0);
  W().EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
  CollectEdgeSegments(*run_, 0, a, b, 0);
  ASSERT_EQ(W().SegCount, 4);
  EXPECT_EQ(W().EdgeFirstSeg[0], 0);
  const struct {
    float length, topA, topB, bottomA, bottomB;
    std::int32_t kind;
    float width;
  } want[] = {
      {3.0f, -0.6f, -0.6f, -1.6f, -1.6f, 2, 0.25f},
      {5.0f, -0.6f, -0.6f, -1.6f, -1.6f, 9999, 0},
      {2.0f, -0.4f, -0.2f, -1.6f, -1.4f, 9999, 0},
      {2.0f, -0.6f, -0.6f, -1.8f, -1.8f, 9999, 0},
  };
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(W().SegLength[i], want[i].length, kTol);
    EXPECT_NEAR(W().SegTopA[i], want[i].topA, kTol);
    EXPECT_NEAR(W().SegTopB[i], want[i].topB, kTol);
    EXPECT_NEAR(W().SegBottomA[i], want[i].bottomA, kTol);
    EXPECT_NEAR(W().SegBottomB[i], want[i].bottomB, kTol);
    EXPECT_EQ(W().SegKind[i], want[i].kind);
    EXPECT_NEAR(W().SegWidth[i], want[i].width, kTol);
  }
  // The girder (tops -0.6) misses a slab from 0 to -0.5, but the raised piece
  // reaches into it: the edge is carried.
  W().SlabTop = 0;
  W().SlabBottom = -0.5f;
  TFloatSegment s1, s2;
  TArcRec a1, a2;
  GirderFacesOfEdge(*run_, 0, 0, a, b, s1, s2, a1, a2);
  EXPECT_EQ(W().EdgeOnGirder, 1);
  // Without it the edge is free.
  W().SegLength[2] = 0;
  GirderFacesOfEdge(*run_, 0, 0, a, b, s1, s2, a1, a2);
  EXPECT_EQ(W().EdgeOnGirder, 0);
}

TEST_F(MatSlab, ArcGirderFacesAndPiecesFollowTheCircle) {
  // A quarter arc of radius 5 about (0, 0) from (5, 0) to (0, 5); girder 0.4
  // wide, carried; walked both ways.
  NewPlan({Girder("G1", 0.4f, 1.0f, 0.0f)});
  const int a = Point(5, 0), b = Point(0, 5);
  const int l = Arc(a, b, 0, 0, 5, "G1");
  Slab({a, b}, {{l, 0}});
  W().SlabTop = 0;
  W().SlabBottom = -0.5f;
  const double delta = 0.1 / 5;  // a tenth of a metre of arc, in radians
  for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    SCOPED_TRACE(from);
    W().EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
    TFloatSegment s1, s2;
    TArcRec a1, a2;
    GirderFacesOfEdge(*run_, 0, l, from, to, s1, s2, a1, a2);
    EXPECT_EQ(W().EdgeOnGirder, 1);
    EXPECT_NEAR(a1.R, 4.8f, kTol);
    EXPECT_NEAR(a2.R, 5.2f, kTol);
    EXPECT_NEAR(a1.StartX, 4.8 * std::cos(-delta), 1e-3);
    EXPECT_NEAR(a1.StartY, 4.8 * std::sin(-delta), 1e-3);
    EXPECT_NEAR(a2.EndX, 5.2 * std::cos(M_PI / 2 + delta), 1e-3);
    EXPECT_NEAR(a2.EndY, 5.2 * std::sin(M_PI / 2 + delta), 1e-3);
  }
  // Pieces: both ends on the arc take their own length; one end on it runs
  // along the circle to the edge's far vertex, at most the piece's length.
  Plan().ExtraConcreteList = {Piece(l, 0, 1, 0, 0, 7.0f, {5, 0}, {0, 5}, 0, 0, 3, 0),
                              Piece(l, 0, 1, 0, 0, 9.0f, {5, 0}, {9, 9}, 0, 0, 3, 0),
                              Piece(l, 0, 1, 0, 0, 5.0f, {5, 0}, {9, 9}, 0, 0, 3, 0)};
  W().EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
  W().SegCount = 0;
  CollectEdgeSegments(*run_, 0, a, b, 0);
  ASSERT_EQ(W().SegCount, 3);
  EXPECT_NEAR(W().SegLength[0], 7.0f, kTol);
  EXPECT_NEAR(W().SegLength[1], 2.5 * M_PI, 1e-3);
  EXPECT_NEAR(W().SegLength[2], 5.0f, kTol);
}

TEST_F(MatSlab, MoreGirderPiecesThanTheArraysHoldAreReported) {
  NewPlan({Girder("G1", 0.4f, 1.0f, 0.0f)});
  const int a = Point(0, 0), b = Point(6, 0), c = Point(6, 4), d = Point(0, 4);
  const int l0 = Line(a, b, "G1"), l1 = Line(b, c, "G1"), l2 = Line(c, d, "G1"), l3 = Line(d, a, "G1");
  Slab({a, b, c, d}, {{l0, 0}, {l1, 0}, {l2, 0}, {l3, 0}});
  auto& pieces = Plan().ExtraConcreteList;
  for (int k = 0; k < 101; ++k) pieces.push_back(Piece(l0, 0, 1, 0, 0, 1.0f, {1, 0}, {2, 0}, 0, 0, 3, 0));
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(W().SegCount, 100);
  EXPECT_EQ(W().MatSlabSegmentsOver, 1);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_EQ(run_->Messages()[0].rfind(matslab_text::kTooManySegments, 0), 0u);
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(run_->Messages().size(), 1u);
}

// --- Outline ------------------------------------------------------------

TEST_F(MatSlab, CornersAreTheCrossingsOfTheGirderFaces) {
  // 6 x 4 on the axes of 0.4 girders: faces 0.2 inside. Y2 and X1 are drawn
  // against the walk. Pieces on the first two edges.
  NewPlan({Girder("G1", 0.4f, 1.0f, 0.0f)});
  const int a = Point(0, 0), b = Point(6, 0), c = Point(6, 4), d = Point(0, 4);
  const int l0 = Line(a, b, "G1"), l1 = Line(b, c, "G1"), l2 = Line(d, c, "G1"), l3 = Line(a, d, "G1");
  Slab({a, b, c, d}, {{l0, 0}, {l1, 0}, {l2, 0}, {l3, 0}});
  Plan().ExtraConcreteList = {Piece(l0, 0, 1, 0, 0, 2.0f, {1, 0}, {3, 0}, 0, 0, 3, 0),
                              Piece(l1, 0, 1, 0, 0, 1.0f, {6, 1}, {6, 2}, 0, 0, 3, 0),
                              Piece(l1, 0, 1, 0, 0, 1.0f, {6, 2}, {6, 3}, 0, 0, 3, 0)};
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(MatSlabEdgeCount(*run_), 4);
  const float xy[5][2] = {{0.2f, 0.2f}, {5.8f, 0.2f}, {5.8f, 3.8f}, {0.2f, 3.8f}, {0.2f, 0.2f}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(W().MatCornerX[static_cast<std::size_t>(i)], xy[i][0], 1e-3);
    EXPECT_NEAR(W().MatCornerY[static_cast<std::size_t>(i)], xy[i][1], 1e-3);
  }
  EXPECT_NEAR(W().EdgeLength[0], 5.6f, 1e-3);
  EXPECT_NEAR(W().EdgeLength[1], 3.6f, 1e-3);
  EXPECT_EQ(W().EdgeDir[0], 1);
  EXPECT_EQ(W().EdgeDir[2], 0);
  EXPECT_EQ(run_->Work.EdgeMember[2], l2);
  EXPECT_EQ(W().MaxSlope, 0);
  // Two edges in a row: the second edge's segments follow the first's.
  EXPECT_EQ(W().SegCount, 3);
  EXPECT_EQ(W().EdgeFirstSeg[0], 0);
  EXPECT_EQ(W().EdgeFirstSeg[1], 1);
  EXPECT_EQ(W().EdgeFirstSeg[2], MatSlabFields::kNoSeg);
  ComputeMatSlabSpans(*run_);
  EXPECT_NEAR(W().SpanLong, 5.6f, 1e-3);
  EXPECT_NEAR(W().SpanShort, 3.6f, 1e-3);
  EXPECT_EQ(W().SegCount, 3);  // walked again, not doubled
}

TEST_F(MatSlab, LevelsSlopesAndChainsOfLines) {
  // A slab following its free edges' levels: 0.3 m rise over 3 m.
  NewPlan({Girder("G5", 0.4f, 1.0f, 0.25f)});
  const int a = Point(0, 0), b = Point(3, 0), c = Point(3, 2), d = Point(0, 2);
  const int l0 = Line(a, b, "", 0, 0.3f), l1 = Line(b, c, "", 0.3f, 0.3f), l2 = Line(c, d, "", 0.3f, 0);
  const int l3 = Line(d, a, "", 0, 0);
  Slab({a, b, c, d}, {{l0, 0}, {l1, 0}, {l2, 0}, {l3, 0}}, 9999.0f);
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(W().SlabTop, 0);
  EXPECT_EQ(W().SlabLevelMark, 6666.0f);
  EXPECT_FLOAT_EQ(W().SlabBottom, -0.5f);
  EXPECT_NEAR(W().EdgeLength[0], std::sqrt(9.09f), 1e-4);
  EXPECT_NEAR(W().EdgeLength[1], 2.0f, 1e-4);
  EXPECT_NEAR(W().MaxSlope, 0.1f, 1e-5);
  EXPECT_EQ(run_->Work.EdgeMember[0], 5555);  // no girder: not carried
  EXPECT_EQ(run_->Work.EdgeLine[0], l0);

  // Exactly 6000 is an ordinary level.
  Plan().MatSlabPlanList.back().SetLevelOffset(6000.0f);
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(W().SlabTop, 6000.0f);
  EXPECT_EQ(W().SlabLevelMark, 0);
  EXPECT_EQ(W().MaxSlope, 0);
  EXPECT_NEAR(W().EdgeLength[0], 3.0f, 1e-5);

  // One edge along a line of two segments: one resolution takes both; the
  // first end's level comes from the first segment, a level not given from
  // the section (0.25).
  NewPlan({Girder("G5", 0.4f, 1.0f, 0.25f)});
  const int p = Point(0, 0), q = Point(3, 0), r = Point(6, 0), s = Point(3, 4);
  const int y = Line({Seg{p, q, "G5", kNone, 0.2f}, Seg{q, r, "G5", 0.2f, 0.4f}});
  const int e1 = Line(r, s, "G5"), e2 = Line(s, p, "G5");
  Slab({p, r, s}, {{y, 0}, {y, 1}, {e1, 0}, {e2, 0}});
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(MatSlabEdgeCount(*run_), 3);
  EXPECT_FLOAT_EQ(W().EdgeLevelA[0], 0.25f);
  EXPECT_FLOAT_EQ(W().EdgeLevelB[0], 0.4f);
  EXPECT_EQ(run_->Work.EdgeMember[1], FirstSegmentOfLine(*run_, e1, 1));
  EXPECT_EQ(run_->Work.EdgeMember[0], FirstSegmentOfLine(*run_, y, 1));
}

TEST_F(MatSlab, ParallelFacesMeetAtTheDrawnVertex) {
  // Two edges along one straight run, on girders of different widths.
  NewPlan({Girder("G1", 0.4f, 1.0f, 0.0f), Girder("G2", 0.6f, 1.0f, 0.0f)});
  const int a = Point(0, 0), m = Point(3, 0), b = Point(6, 0), c = Point(6, 4), d = Point(0, 4);
  const int l0 = Line(a, m, "G1"), l1 = Line(m, b, "G2"), l2 = Line(b, c, "G1"), l3 = Line(c, d, "G1");
  const int l4 = Line(d, a, "G1");
  Slab({a, m, b, c, d}, {{l0, 0}, {l1, 0}, {l2, 0}, {l3, 0}, {l4, 0}});
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(MatSlabEdgeCount(*run_), 5);
  EXPECT_NEAR(W().MatCornerX[1], 3.0f, kTol);
  EXPECT_NEAR(W().MatCornerY[1], 0.0f, kTol);
  EXPECT_NEAR(W().MatCornerY[2], 0.3f, 1e-3);
}

TEST_F(MatSlab, AnOutlineThatCannotBeResolvedIsReportedOnce) {
  NewPlan();
  const int a = Point(0, 0), b = Point(6, 0), c = Point(6, 4);
  const int l0 = Line(a, b), l1 = Line(b, c), l2 = Line(c, a);
  // A member line past the floor's plan lines.
  Slab({a, b, c}, {{l0, 0}, {l1, 0}, {7, 0}});
  BuildMatSlabOutline(*run_);
  BuildMatSlabOutline(*run_);
  ComputeMatSlabSpans(*run_);
  EXPECT_EQ(W().MatSlabUnresolved, 1);
  ASSERT_EQ(run_->Messages().size(), 1u);
  const std::string& m = run_->Messages()[0];
  EXPECT_EQ(m.rfind("計算できない耐圧版があります\r\n" + run_->In.FloorName(1) + "       (#1)    MS9\r\n"
                    "耐圧版伏図を見直してください。確認するだけで\r\n",
                    0),
            0u);
  EXPECT_EQ(m.substr(m.size() - std::strlen("すので耐圧版を小分けにして下さい。")), "すので耐圧版を小分けにして下さい。");
  EXPECT_EQ(W().MatCornerX[1], 9999.0f);  // no corners
  EXPECT_EQ(W().SpanLong, 0);
  EXPECT_EQ(W().SpanShort, 0);

  // A plan line of another kind.
  Plan().MatSlabPlanList.back().SetLineRow(2, l2);
  Plan().PlanLineList[static_cast<std::size_t>(l1)].SetKind(1);
  BeginMatSlabMember(*run_, 0);
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(W().MatSlabUnresolved, 1);
  EXPECT_EQ(run_->Messages().size(), 2u);
  // The same outline with straight lines resolves.
  Plan().PlanLineList[static_cast<std::size_t>(l1)].SetKind(0);
  BeginMatSlabMember(*run_, 0);
  BuildMatSlabOutline(*run_);
  EXPECT_EQ(W().MatSlabUnresolved, 0);
  EXPECT_EQ(run_->Messages().size(), 2u);
}

// --- The sample -----------------------------------------------------------

TEST_F(MatSlab, TheSampleMatSlabStopsAtTheFacesOfItsFoundationGirders) {
  // MS1 over points 0 (0, 0), 1 (6, 0), 4 (6, 6), 3 (0, 6), topped at -3.2
  // like FG1 (0.50) on Y1, Y2, X1; FG2 (0.45, strip footing F3 too low to
  // reach the top) on X2. Plan lines Y1, Y2 have two segments each.
  auto& run = *run_;
  ASSERT_EQ(Plan().MatSlabCount, 1);
  BeginMatSlabMember(run, 0);
  EXPECT_EQ(W().MemberName, "MS1");
  SelectMatSlabSpec(run);
  ASSERT_TRUE(LoadMatSlabSection(run));
  EXPECT_EQ(run.Flags.MemberTypeCode, 3);
  EXPECT_FLOAT_EQ(W().SlabThick, 0.6f);
  BuildMatSlabOutline(run);
  BuildMatSlabOutline(run);
  ComputeMatSlabSpans(run);
  EXPECT_FALSE(run.HasWarnings());
  EXPECT_EQ(MatSlabEdgeCount(run), 4);
  const std::int32_t flats[4] = {0, 5, 2, 4};
  const float xy[4][2] = {{0.25f, 0.25f}, {5.775f, 0.25f}, {5.775f, 5.75f}, {0.25f, 5.75f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run.Work.EdgeMember[static_cast<std::size_t>(i)], flats[i]);
    EXPECT_NEAR(W().MatCornerX[static_cast<std::size_t>(i)], xy[i][0], 1e-3);
    EXPECT_NEAR(W().MatCornerY[static_cast<std::size_t>(i)], xy[i][1], 1e-3);
    EXPECT_FLOAT_EQ(W().EdgeLevelA[static_cast<std::size_t>(i)], -3.2f);
  }
  EXPECT_EQ(W().StripReachesTop, 0);
  EXPECT_NEAR(W().SpanLong, 5.525f, 1e-3);
  EXPECT_NEAR(W().SpanShort, 5.5f, 1e-3);
  // At ground level the slab is above its girders: every edge is free and
  // the outline is the drawn square.
  Plan().MatSlabPlanList[0].SetLevelOffset(0.0f);
  BuildMatSlabOutline(run);
  ComputeMatSlabSpans(run);
  EXPECT_EQ(run.Work.EdgeMember[0], 5555);
  EXPECT_NEAR(W().SpanLong, 6.0f, 1e-3);
  EXPECT_NEAR(W().SpanShort, 6.0f, 1e-3);
}

}  // namespace
