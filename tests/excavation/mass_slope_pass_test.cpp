// The steps of a mass excavation that 法面掘 changes: the member sides
// listed on the frame, and the second cut by the frame once it is widened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "excavation/exca_cutting.h"
#include "excavation/extra_digging_pass.h"
#include "formula/formula.h"
#include "element_rig.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using excavation::rig::Box;
using excavation::rig::Bounds;

TExcaElementRec Rect(const std::string& name, int part, const Box& b, float depth) {
  TExcaElementRec e;
  e.set_name(name);
  e.set_CPart(part);
  e.set_Cdepth(depth);
  e.set_ptnum(4);
  e.set_point(0, b.x0, b.y0);
  e.set_point(1, b.x1, b.y0);
  e.set_point(2, b.x1, b.y1);
  e.set_point(3, b.x0, b.y1);
  return e;
}


void ExpectBox(const TExcaElementRec& e, const Box& want) {
  SCOPED_TRACE(e.name());
  const Box b = Bounds(e);
  EXPECT_NEAR(b.x0, want.x0, 1e-4);
  EXPECT_NEAR(b.y0, want.y0, 1e-4);
  EXPECT_NEAR(b.x1, want.x1, 1e-4);
  EXPECT_NEAR(b.y1, want.y1, 1e-4);
}

// The frame 0 .. 10 square picked on the edges of element 0, side i on its
// edge i.
void PickSquare(ExcavationGroup& g) {
  g.PickPointCount = 4;
  const float px[] = {0, 10, 10, 0}, py[] = {0, 0, 10, 10};
  for (int i = 0; i < 4; ++i) {
    auto& pp = g.PickPoints[static_cast<std::size_t>(i)];
    pp.SetAt<std::int32_t>(pick_layout::kElement, 0);
    pp.SetAt<std::int32_t>(pick_layout::kVertex, i);
    pp.SetAt<float>(pick_layout::kX1, px[i]);
    pp.SetAt<float>(pick_layout::kY1, py[i]);
  }
}

// A second mass excavation 2.0 m deep: the footing F1 0 .. 3 x 1 .. 3 at
// -6.0 lies inside with its left side (edge 3) on the frame's side x = 0;
// its list still holds "01" (its right side) from an earlier mass
// excavation. Below the bottom by d = 4.0 its width is W = 4.0 x 0.3 / 2 +
// 0.5 = 1.1, the standard width of its own depth 6.0 is S = 4.0 x 0.6 / 2
// + 0.5 = 1.7.
// 法面掘: the list holds this frame's side alone, the left side at S: x
// -1.7 .. 3 + 1.1 = 4.1, y 1 - 1.1 = -0.1 .. 3 + 1.1 = 4.1. 垂直掘: W on
// every side, -1.1 .. 4.1.
TEST(MassSlopePass, OnlyThisFramesSidesAreSetBack) {
  struct Case {
    const char* what;
    std::int32_t choice;
    Box f1;
  };
  const Case cases[] = {{"法面掘", kMassSlope, {-1.7f, -0.1f, 4.1f, 4.1f}},
                        {"垂直掘", kYoboriKeep, {-1.1f, -0.1f, 4.1f, 4.1f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    RegisterGroup reg;
    reg.YoboriList = {DefaultYoboriRec()};
    TFormula formula;
    WideningReport report;
    g.PlanMode = 70;
    g.YoboriRedoChoice = c.choice;
    g.MassExcaDepth = -2.0f;
    g.excavation = {Rect("G1", kPartGirder, {0, 0, 10, 10}, -1.0f), Rect("F1", kPartFooting, {0, 1, 3, 3}, -6.0f)};
    g.ExcaCount = 2;
    g.MassEdgeLists = {"", "01"};
    PickSquare(g);
    MarkMassExcaMembers(g);
    ASSERT_EQ(g.excavation[1].name(), "F1<#1");
    EXPECT_EQ(g.excavation[1].con(), 1);
    if (c.choice == kMassSlope) {
      EXPECT_EQ(g.MassEdgeLists[1], "03");
    }
    ApplyExtraDigging(g, reg, formula, report);
    ExpectBox(g.excavation[1], c.f1);
    EXPECT_EQ(g.excavation[1].con(), c.choice == kMassSlope ? 0 : 1);
  }
}

// The second cut by the frame of mass excavation 1, 0 .. 10 square: a piece
// cut off outside it loses what lies inside; an element inside it keeps
// only that. An untagged element reaching into it was outside the frame as
// picked and keeps its outline with either choice (with 法面掘 the frame
// widened since; with 垂直掘 a neighbour's frame reaching in past a notch):
// the overlaps take the frame's area out of it.
TEST(MassSlopePass, SecondCutSparesWhatOnlyTheSlopeReaches) {
  struct Case {
    const char* what;
    std::int32_t choice;
    Box f2;
  };
  const Case cases[] = {{"法面掘", kMassSlope, {8, 5, 12, 7}}, {"垂直掘", kYoboriKeep, {8, 5, 12, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    g.PlanMode = 71;
    g.YoboriRedoChoice = c.choice;
    g.excavation = {Rect("F1>#1", kPartFooting, {8, 2, 12, 4}, -1.5f), Rect("F2", kPartFooting, {8, 5, 12, 7}, -1.5f),
                    Rect("F3<#1", kPartFooting, {8, 8, 12, 9}, -1.5f)};
    g.ExcaCount = 3;
    PickSquare(g);
    ASSERT_TRUE(SplitExcaByFrame(g));
    ASSERT_EQ(g.excavation.size(), 3u);
    ExpectBox(g.excavation[0], {10, 2, 12, 4});
    ExpectBox(g.excavation[1], c.f2);
    ExpectBox(g.excavation[2], {8, 8, 10, 9});
  }
}

}  // namespace
