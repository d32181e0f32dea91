/*
 * Checks the lookups of footing, column, girder, wall and slab sections by name, the lower item
 * thicknesses that go with them, and the shifts that place footings and girder runs. The Find and
 * Offset calls leave their results in public fields of one SectionLookups. Some of those fields
 * serve several kinds of section, and some keep their value when a name is missing, so the order
 * of calls within a test matters. gtest builds a new fixture for each test, so nothing carries
 * over from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "plan/section_lookups.h"

using namespace mirn;
using namespace mirn::plan;
using excavation::PlanFloorData;
using excavation::PlanSectionLists;

namespace {

// The type argument goes into kBlindingThick, which the lookups read as a member type and not as a
// thickness: 2 selects row 2 of LowerItemTable. The three levels differ so that a test can tell
// which one arrived: -0.1 in FootingVal1, -1.6 in SecDepth.
TFootingSecRec Footing(const std::string& name, int shape, float w, float d, float t, float type = 0) {
  TFootingSecRec f;
  f.SetName(name);
  f.Set<std::int32_t, TFootingSecRec::kShape>(shape);
  f.Set<float, TFootingSecRec::kSizeX>(w);
  f.Set<float, TFootingSecRec::kSizeY>(d);
  f.Set<float, TFootingSecRec::kSizeZ>(t);
  f.Set<float, TFootingSecRec::kH1>(-0.1f);
  f.Set<float, TFootingSecRec::kH2>(-0.2f);
  f.Set<float, TFootingSecRec::kH3>(-1.6f);
  f.Set<float, TFootingSecRec::kBlindingThick>(type);
  return f;
}

// Widths and depths differ between A, B and C so that a mixed-up field shows; SecDepth, for one,
// must be the 0.9 of depth B.
TGirderSecRec Girder(const std::string& name, float wa, float wb, float wc, float type = 0) {
  TGirderSecRec g;
  g.SetName(name);
  g.Set<float, TGirderSecRec::kWidthA>(wa);
  g.Set<float, TGirderSecRec::kWidthB>(wb);
  g.Set<float, TGirderSecRec::kWidthC>(wc);
  g.Set<float, TGirderSecRec::kDepthA>(0.8f);
  g.Set<float, TGirderSecRec::kDepthB>(0.9f);
  g.Set<float, TGirderSecRec::kDepthC>(1.0f);
  g.Set<float, TGirderSecRec::kTopLevel>(-0.05f);
  g.Set<std::uint8_t, TGirderSecRec::kCalcSoil>(1);
  g.Set<float, TGirderSecRec::kBlindingThick>(type);
  return g;
}

// The tests refill lists_ after construction and the lookups see the change, so lookups_ works on
// the fixture's own lists and not on a copy. It is declared last because members are constructed
// in declaration order.
class SectionLookupsTest : public ::testing::Test {
 protected:
  SectionLookupsTest() : lists_(5), lookups_(lists_, lower_) {
    // Lower items: 1 捨コン, 2 砂利, 3 (unnamed), 4 割栗, 5 その他.
    lower_.LowerItemNames[1] = "捨コン";
    lower_.LowerItemNames[2] = "砂利";
    lower_.LowerItemNames[4] = "割栗";
    lower_.LowerItemNames[5] = "その他";
    // Row 2: codes 1 (0.05), 2 (0.06), 3 (0.5, unnamed), 4 (0.1), 5 (0.2), 1 again (0.07).
    auto& row = lower_.LowerItemTable[2];
    const int codes[] = {1, 2, 3, 4, 5, 1, 0, -1};
    // The codes 0 and -1 carry 9 so that counting either of them would spoil a sum visibly.
    const float values[] = {0.05f, 0.06f, 0.5f, 0.1f, 0.2f, 0.07f, 9, 9};
    for (int n = 0; n < 8; ++n) {
      row.SetCode(n + 1, codes[n]);
      row.SetFactor(n + 1, values[n]);
    }
    // The doubled names tell two rules apart: a plain footing lookup takes the last F1 (2.2 x
    // 2.4), the strip-footing pass the first FN (0.6, not 0.9).
    lists_.FootingSecList = {Footing("F1", 1, 2.0f, 2.5f, 0, 2), Footing("FN", 1, 0.6f, 0.6f, 0, 2),
                             Footing("FN", 1, 0.9f, 0.9f, 0), Footing("F1", 1, 2.2f, 2.4f, 0, 2)};
    lists_.GirderSecList[1] = {Girder("FG1", 0.4f, 0.45f, 0.5f, 2), Girder("FG2", 0.3f, 0.35f, 0.4f)};
    // Matched by position with GirderSecList[1]: the first entry belongs to FG1, the second to
    // FG2.
    lists_.NunoNameList[1] = {TNunoNameRec::Of("FN"), TNunoNameRec::Of(kNoStripFooting)};
    lists_.GirderSecList[5] = {Girder("G1", 0.3f, 0.3f, 0.3f)};
    TColumnSecRec c2, c3;
    c2.SetName("C1");
    c2.Set<std::int32_t, TColumnSecRec::kShape>(2);
    c2.Set<float, TColumnSecRec::kSizeX>(0.6f);
    c3 = c2;
    c3.Set<float, TColumnSecRec::kSizeX>(0.8f);
    // One name with two sizes on neighbouring floors shows which floor's list was read.
    lists_.ColumnSecList[2] = {c2};
    lists_.ColumnSecList[3] = {c3};
  }
  LowerItemTables lower_;
  PlanSectionLists lists_;
  SectionLookups lookups_;
};

TEST_F(SectionLookupsTest, LowerItemThicknessesOfAMemberType) {
  auto lt = LowerItemThicknesses(lower_, 2);
  EXPECT_FLOAT_EQ(lt.Thick1, 0.07f);  // a later item of the same code overwrites
  EXPECT_FLOAT_EQ(lt.Thick2, 0.06f);
  EXPECT_FLOAT_EQ(lt.Thick3, 0.0f);   // its name is empty
  // Codes 4 and 5 add up, 0.1 + 0.2; the 0.5 of the unnamed code 3 is left out here too, or this
  // would be 0.8.
  EXPECT_FLOAT_EQ(lt.ThickRest, 0.3f);
  // Row 3 is one the fixture leaves unfilled; the other three numbers must give zeros as well.
  for (int t : {0, 16, -1, 3}) {
    auto none = LowerItemThicknesses(lower_, t);
    EXPECT_EQ(none.Thick1 + none.Thick2 + none.Thick3 + none.ThickRest, 0.0f) << t;
  }
  // The two values together pin the rounding: truncation would turn 1.6 into 1, and rounding
  // halves up would turn 2.5 into 3.
  EXPECT_EQ(MemberTypeRow(2.5f), 2);
  EXPECT_EQ(MemberTypeRow(1.6f), 2);
}

TEST_F(SectionLookupsTest, FootingsAndColumns) {
  std::uint8_t kind = 0;
  lookups_.FindFootingSection(kind, "F1");  // the later of two
  EXPECT_FLOAT_EQ(lookups_.FootingDims[kDimW], 2.2f);
  EXPECT_FLOAT_EQ(lookups_.FootingDims[kDimD], 2.4f);
  EXPECT_FLOAT_EQ(lookups_.FootingVal1, -0.1f);
  EXPECT_FLOAT_EQ(lookups_.SecDepth, -1.6f);
  EXPECT_FLOAT_EQ(lookups_.LowerThick1, 0.07f);
  EXPECT_FLOAT_EQ(lookups_.LowerThickRest, 0.3f);

  // A miss falls back to a 1 x 1 footing of shape 1 but leaves the thicknesses and the section
  // record of the F1 call above, so this call has to follow it.
  lookups_.FindFootingSection(kind, "NONE");
  EXPECT_EQ(lookups_.FootingDims, (std::array<float, 11>{1.0f, 1.0f}));
  EXPECT_EQ(lookups_.FootingShape, 1);
  EXPECT_FLOAT_EQ(lookups_.LowerThick1, 0.07f);  // kept
  EXPECT_EQ(lookups_.FootingSec.Name(), "F1");

  kind = 1;
  lookups_.CurrentFloor = 2;
  lookups_.FindFootingSection(kind, "C1");
  EXPECT_FLOAT_EQ(lookups_.ColumnDims[0], 0.6f);
  EXPECT_EQ(lookups_.ColumnShape, 2);
  lookups_.UpperMatched = 1;  // the column of the floor above
  lookups_.FindFootingSection(kind, "C1");
  EXPECT_FLOAT_EQ(lookups_.ColumnDims[0], 0.8f);
  lookups_.UpperMatched = 0;
  lookups_.CurrentFloor = 1;  // no column list on the foundation floor
  lookups_.FindFootingSection(kind, "C1");
  EXPECT_EQ(lookups_.ColumnDims, (std::array<float, 3>{0.5f, 0.5f, 0.0f}));
  EXPECT_EQ(lookups_.ColumnShape, 1);
}

TEST_F(SectionLookupsTest, FootingOfTwoWidths) {
  struct Case {
    float w, t, expectW, cxb, cyb, cxd;
  };
  // Shape 5 has two widths, kSizeX and kSizeZ. The larger becomes W and the difference goes to one
  // side: 2.0 and 1.5 give CxB 0.5 with CyB the full depth 3.0, while 1.5 and 2.0 give CxD 0.5 and
  // leave CxB and CyB at 0.
  const Case cases[] = {{2.0f, 1.5f, 2.0f, 0.5f, 3.0f, 0.0f}, {1.5f, 2.0f, 2.0f, 0.0f, 0.0f, 0.5f}};
  for (const auto& c : cases) {
    lists_.FootingSecList = {Footing("F5", 5, c.w, 3.0f, c.t)};
    std::uint8_t kind = 0;
    lookups_.FindFootingSection(kind, "F5");
    EXPECT_EQ(lookups_.FootingShape, 5);
    EXPECT_FLOAT_EQ(lookups_.FootingDims[kDimW], c.expectW);
    EXPECT_FLOAT_EQ(lookups_.FootingDims[kCxB], c.cxb);
    EXPECT_FLOAT_EQ(lookups_.FootingDims[kCyB], c.cyb);
    EXPECT_FLOAT_EQ(lookups_.FootingDims[kCxD], c.cxd);
  }
}

TEST_F(SectionLookupsTest, GirdersAndStripFootings) {
  lookups_.CurrentFloor = 5;
  lookups_.FindGirderSection("FG1");  // "F": the foundation floor's list
  EXPECT_EQ(lookups_.GirderNotFound, 0);
  EXPECT_FLOAT_EQ(lookups_.GirderWidthA, 0.4f);
  // WallThick doubles as the girder's width B; FindWallSection writes the same field.
  EXPECT_FLOAT_EQ(lookups_.WallThick, 0.45f);
  EXPECT_FLOAT_EQ(lookups_.GirderWidthC, 0.5f);
  EXPECT_FLOAT_EQ(lookups_.SecDepth, 0.9f);
  EXPECT_FLOAT_EQ(lookups_.SecLevel, -0.05f);
  EXPECT_EQ(lookups_.GirderSecFlag, 1);

  lookups_.FindGirderSection("G9");
  EXPECT_EQ(lookups_.GirderNotFound, 1);
  EXPECT_FLOAT_EQ(lookups_.WallThick, 0.3f);
  EXPECT_FLOAT_EQ(lookups_.GirderHeightB, 0.6f);

  // Strip-footing pass: FG1 runs on "FN", the first footing of that name.
  lookups_.NunoPass = 1;
  lookups_.FindGirderSection("FG1");
  EXPECT_EQ(lookups_.GirderNotFound, 0);
  EXPECT_FLOAT_EQ(lookups_.GirderWidthA, 0.6f);
  EXPECT_FLOAT_EQ(lookups_.WallThick, 0.6f);
  // Equal to FG1's depth B, and not the 0.6 that the G9 miss left behind.
  EXPECT_FLOAT_EQ(lookups_.GirderHeightB, 0.9f);
  EXPECT_FLOAT_EQ(lookups_.LowerThick1, 0.07f);  // the strip footing's member type
  // FG2 has "なし": absent.
  lookups_.FindGirderSection("FG2");
  EXPECT_EQ(lookups_.GirderNotFound, 1);
  // Zero rather than the 0.3 fallback of an unknown girder, so an absent strip footing adds no
  // width.
  EXPECT_EQ(lookups_.WallThick, 0.0f);
  EXPECT_EQ(lookups_.LowerThick1 + lookups_.LowerThickRest, 0.0f);

  lookups_.NunoPass = 0;
  EXPECT_EQ(lookups_.GetGirderNuno("FG1"), "FN");
  EXPECT_EQ(lookups_.GetGirderNuno("FG2"), "");
  EXPECT_EQ(lookups_.GetGirderNuno("G1"), "");  // not the foundation floor's list
}

TEST_F(SectionLookupsTest, WallsAndSlabs) {
  TWallSecRec w;
  w.SetName("W18");
  w.Set<float, TWallSecRec::kThickTop>(0.18f);
  w.Set<float, TWallSecRec::kBlindingThick>(2);
  w.Set<std::uint8_t, TWallSecRec::kCalcSoil>(1);
  lists_.WallSecList = {w};
  lookups_.FindWallSection("W18");
  EXPECT_FLOAT_EQ(lookups_.WallThick, 0.18f);
  EXPECT_EQ(lookups_.WallSecFlag, 1);
  EXPECT_FLOAT_EQ(lookups_.WallLowerThick2, 0.06f);
  lookups_.FindWallSection("W99");
  EXPECT_FLOAT_EQ(lookups_.WallThick, 0.15f);

  TSlabSecRec s;
  s.SetName("S15");
  s.Set<float, TSlabSecRec::kThickness>(0.15f);
  s.Set<float, TSlabSecRec::kBlindingThick>(2);
  s.Set<std::uint8_t, TSlabSecRec::kFlag421>(7);
  s.Set<std::uint8_t, TSlabSecRec::kFlag422>(8);
  lists_.SlabSecList = {s};
  lists_.RPlateSecList = {s};
  // The second argument picks the member type: 17 takes the one stored in the section, 2 names row
  // 2 directly, and 16 gives no lower items.
  lookups_.FindSlabSection("S15", 17);  // the section's own type 2
  EXPECT_EQ(lookups_.SlabSecFlag, 8);
  // The exact comparison holds because 0.1f + 0.2f rounds to the same float as 0.3f.
  EXPECT_EQ(lookups_.SlabSecVals, (SlabValues{0.15f, 0.07f, 0.06f, 0.0f, 0.3f}));
  lookups_.FindRPlateSection("S15", 2);
  EXPECT_EQ(lookups_.RPlateSecFlag, 7);
  EXPECT_EQ(lookups_.RPlateSecVals, (SlabValues{0.15f, 0.07f, 0.06f, 0.0f, 0.3f}));
  lookups_.FindSlabSection("S15", 16);
  EXPECT_EQ(lookups_.SlabSecVals, (SlabValues{0.15f, 0, 0, 0, 0}));
  s.Set<float, TSlabSecRec::kBlindingThick>(0);
  // The list holds its own copy of the record, so the changed s must be stored again.
  lists_.SlabSecList = {s};
  lookups_.FindSlabSection("S15", 17);  // member type 0
  EXPECT_EQ(lookups_.SlabSecVals, (SlabValues{0.15f, 0, 0, 0, 0}));
  // Not found: thickness and the first two lower items 0, the rest kept.
  lookups_.FindRPlateSection("S99", 2);
  // The 0.3 comes from the S15 call on the same fields above.
  EXPECT_EQ(lookups_.RPlateSecVals, (SlabValues{0, 0, 0, 0.0f, 0.3f}));
}

TEST_F(SectionLookupsTest, PlacementShifts) {
  auto plan = std::make_unique<PlanFloorData>();
  plan->PlanPoints.resize(2);
  plan->PlanPoints[1].SetAlignX(3);
  plan->PlanPoints[1].SetAlignY(3);
  plan->PlanPoints[1].SetOffsetX(0.1f);
  plan->PlanPoints[1].SetOffsetY(-0.2f);
  lookups_.FootingOffset(*plan, 1, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(lookups_.FootingShiftX, 0.1f);
  EXPECT_FLOAT_EQ(lookups_.SegmentPos, -0.2f);
  struct Case {
    int code;
    float shiftX, pos;
  };
  // XSize 2, YSize 1, offsets (0.1, -0.2).
  const Case cases[] = {{1, 1.0f - 0.1f, -0.2f - 0.5f}, {2, 0.1f - 1.0f, 0.5f + 0.2f}};
  for (const auto& c : cases) {
    plan->PlanPoints[1].SetAlignX(c.code);
    plan->PlanPoints[1].SetAlignY(c.code);
    lookups_.FootingOffset(*plan, 1, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(lookups_.FootingShiftX, c.shiftX) << c.code;
    EXPECT_FLOAT_EQ(lookups_.SegmentPos, c.pos) << c.code;
  }
  plan->PlanPoints[1].SetAlignX(0);  // other codes leave the shifts
  lookups_.FootingOffset(*plan, 1, 2.0f, 1.0f);
  // Still the value from the last pass of the loop, code 2.
  EXPECT_FLOAT_EQ(lookups_.FootingShiftX, 0.1f - 1.0f);

  // Girder runs: offset 0.05, width 0.4.
  plan->PlanLineCount = 1;
  plan->PlanLineSegCounts.assign(1, 1);
  auto& seg = plan->Line(0, 0);
  seg.SetGirderName("FG1");
  seg.SetGirderOfs(0.05f);
  seg.SetWallAlign(3);
  seg.SetWallOfs(0.07f);
  // Half the width is 0.2, so the codes give -0.15, 0.15 and the bare offset 0.05.
  const Case girder[] = {{1, 0, 0.05f - 0.2f}, {2, 0, 0.2f - 0.05f}, {3, 0, 0.05f}};
  for (const auto& c : girder) {
    seg.SetGirderAlign(c.code);
    lookups_.GirderOffset(*plan, 0, 0, 0.4f);
    EXPECT_FLOAT_EQ(lookups_.SegmentPos, c.pos) << c.code;
  }
  // Kind 5 reads the wall's alignment and offset: the girder's, also at code 3 by now, would give
  // 0.05.
  lookups_.PlanItemKind = 5;
  lookups_.GirderOffset(*plan, 0, 0, 0.4f);
  EXPECT_FLOAT_EQ(lookups_.SegmentPos, 0.07f);
  // Strip-footing pass: the girder's own width (0.45) replaces W, and the
  // strip-footing values stand afterwards.
  lookups_.PlanItemKind = 2;
  seg.SetGirderAlign(1);
  lookups_.NunoPass = 1;
  // The 9.0 is deliberately far off: if it were used, the position would be 0.05 - 4.5 instead of
  // 0.05 - 0.225 = -0.175.
  lookups_.GirderOffset(*plan, 0, 0, 9.0f);
  EXPECT_FLOAT_EQ(lookups_.SegmentPos, 0.05f - 0.225f);
  EXPECT_FLOAT_EQ(lookups_.WallThick, 0.6f);
  EXPECT_EQ(lookups_.NunoPass, 1);
}

}  // namespace
