#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/extra_digging_pass.h"
#include "formula/formula.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using rig::kTol;

TExcaElementRec Rect(const std::string& name, int part, float x0, float y0, float x1, float y1, float depth,
                     int ci = 0) {
  TExcaElementRec e;
  e.set_name(name);
  e.set_CPart(part);
  e.set_Cdepth(depth);
  e.set_ci(ci);
  e.set_ptnum(4);
  e.set_point(0, x0, y0);
  e.set_point(1, x1, y0);
  e.set_point(2, x1, y1);
  e.set_point(3, x0, y1);
  return e;
}

struct Pass {
  ExcavationGroup g;
  RegisterGroup reg;
  TFormula formula;
  WideningReport report;
  Pass() { reg.YoboriList = {DefaultYoboriRec()}; }
  void Run() { ApplyExtraDigging(g, reg, formula, report); }
};

TEST(ExtraDiggingPass, MassExcavationSwallowsWhatLiesInside) {
  Pass p;
  const auto mass = Rect("総掘#1", kPartMass, 0, 0, 10, 10, -3.0f);
  p.g.excavation = {mass, Rect("F1", kPartFooting, 2, 2, 4, 4, -1.0f, 1), Rect("F2", kPartFooting, 9, 2, 11, 4, -1.0f, 2)};
  p.g.excaallpickup = {mass};
  p.g.ExcaCount = 3;
  p.Run();
  ASSERT_EQ(p.g.excavation.size(), 2u);
  EXPECT_EQ(p.g.excavation[0].name(), "総掘#1");
  const auto& f2 = p.g.excavation[1];
  EXPECT_EQ(f2.name(), "F2");
  EXPECT_NEAR(f2.x(0), 8.5f, kTol);  // widened by 0.5
  EXPECT_NEAR(f2.YoboriWidth(), 0.5f, kTol);
  // The mass excavation itself is neither swallowed nor widened.
  EXPECT_NEAR(p.g.excavation[0].x(0), 0.0f, kTol);
}

TEST(ExtraDiggingPass, OnlyMemberFramesAreWidenedOthersKeepTheirSnapshot) {
  Pass p;
  p.g.excavation = {Rect("F1", kPartFooting, 0, 0, 2, 2, -1.0f), Rect("下階1", kPartBelow, 20, 0, 22, 2, -0.3f),
                    Rect("躯体1", kPartBody, 30, 0, 32, 2, -2.0f), Rect("", kPartFooting, 40, 0, 42, 2, -1.0f)};
  p.g.ExcaCount = 4;
  p.Run();
  EXPECT_NEAR(p.g.excavation[0].x(0), -0.5f, kTol);
  EXPECT_NEAR(p.g.excavation[1].x(0), 20.0f, kTol);
  EXPECT_NEAR(p.g.excavation[2].x(0), 30.0f, kTol);
  EXPECT_NEAR(p.g.excavation[3].x(0), 40.0f, kTol);  // no name: not widened
}

TEST(ExtraDiggingPass, ModeSeventyWidensOnlyTheNewMassExcavationsMembers) {
  Pass p;
  p.g.PlanMode = 70;
  p.g.MassExcaCount = 0;
  // F1 lies in the new mass excavation 1; F2 takes its earlier outline from the snapshot.
  p.g.excavation = {Rect("F1<#1", kPartFooting, 0, 0, 2, 2, -1.0f, 1), Rect("F2", kPartFooting, 5, 0, 7, 2, -1.0f, 2)};
  p.g.ExcaCount = 2;
  p.g.excavationrsv = {Rect("F2", kPartFooting, 4.5f, -0.5f, 7.5f, 2.5f, -1.0f, 2)};
  p.g.excavationrsv[0].set_YoboriWidth(0.5f);
  p.Run();
  EXPECT_NEAR(p.g.excavation[0].x(0), -0.5f, kTol);
  EXPECT_NEAR(p.g.excavation[1].x(0), 4.5f, kTol);
  EXPECT_FLOAT_EQ(p.g.excavation[1].YoboriWidth(), 0.5f);
  EXPECT_EQ(p.g.excavation[1].name(), "F2");
}

TEST(ExtraDiggingPass, RedoFromTheBodyOutline) {
  Pass p;
  p.g.excavation = {Rect("F1", kPartFooting, -0.5f, -0.5f, 2.5f, 2.5f, -1.6f, 3),
                    Rect("F2", kPartFooting, 10, 0, 12, 2, -1.0f, 4)};
  p.g.ExcaCount = 2;
  p.g.KutaiList = {Rect("F1", kPartFooting, 0, 0, 2, 2, -1.6f, 3)};
  p.g.SelElemIdx = {0, 1};
  p.g.SelCount = 2;
  RedoExtraDigging(p.g, p.reg, p.formula, p.report);
  // 1.6 m: 0.3 x 1.6 / 2 + 0.5 = 0.74 out from the body outline.
  EXPECT_NEAR(p.g.excavation[0].x(0), -0.74f, kTol);
  EXPECT_NEAR(p.g.excavation[0].YoboriWidth(), 0.74f, kTol);
  // No body outline: unchanged.
  EXPECT_NEAR(p.g.excavation[1].x(0), 10.0f, kTol);
}

TEST(ExtraDiggingPass, MarksOfANewMassExcavation) {
  ExcavationGroup g;
  // Element 0 is the frame the sides were picked from; element 1 lies inside
  // with its edge 3 on the side x = 0.
  TExcaElementRec inner;
  inner.set_name("F1");
  inner.set_CPart(kPartFooting);
  inner.set_Cdepth(-1.0f);
  inner.set_point(0, 1, 1);
  inner.set_point(1, 3, 1);
  inner.set_point(2, 3, 3);
  inner.set_point(3, 0, 3);
  inner.set_ptnum(5);
  inner.set_point(4, 0, 1);  // edge 3: (0,3) to (0,1), on the side x = 0
  g.excavation = {Rect("G1", kPartGirder, 0, 0, 10, 10, -1.0f), inner, Rect("F9", kPartFooting, 20, 0, 22, 2, -1.0f)};
  g.ExcaCount = 3;
  g.MassExcaDepth = -2.0f;
  g.PickPointCount = 4;
  const float px[] = {0, 10, 10, 0}, py[] = {0, 0, 10, 10};
  for (int i = 0; i < 4; ++i) {
    auto& pp = g.PickPoints[static_cast<std::size_t>(i)];
    pp.SetAt<std::int32_t>(8, 0);
    pp.SetAt<std::int32_t>(12, i);
    pp.SetAt<float>(16, px[i]);
    pp.SetAt<float>(20, py[i]);
  }
  MarkMassExcaMembers(g);
  EXPECT_EQ(g.excavation[1].name(), "F1<#1");
  EXPECT_FLOAT_EQ(g.excavation[1].belowexca(), -2.0f);
  ASSERT_GE(g.MassEdgeLists.size(), 3u);
  EXPECT_EQ(g.MassEdgeLists[1], "03");
  EXPECT_EQ(g.excavation[1].con(), 1);
  EXPECT_EQ(g.excavation[2].name(), "F9");
  EXPECT_EQ(g.MassEdgeLists[2], "");
}

// A C-shaped mat whose mouth (0.6 m) is narrower than twice the width: its
// frame closes round the courtyard and comes back as "MS1" and pieces
// "MS1*" appended after the footing that follows it. The pass widens each
// frame once: the mat's pieces are 21 x 21 less the courtyard 11 x 11 =
// 320 m2 (widened again they would hold more), the footing 2 x 2 + 0.5 on
// every side = 3 x 3.
TEST(ExtraDiggingPass, PiecesOfAFrameSplitRoundACourtyardAreWidenedOnce) {
  Pass p;
  TExcaElementRec mat;
  mat.set_name("MS1");
  mat.set_CPart(kPartMatSlab);
  mat.set_Cdepth(-0.9f);
  const std::vector<std::pair<float, float>> c = {{0, 0},   {20, 0}, {20, 20}, {10.3f, 20}, {10.3f, 16}, {16, 16},
                                                  {16, 4},  {4, 4},  {4, 16},  {9.7f, 16},  {9.7f, 20},  {0, 20}};
  mat.set_ptnum(static_cast<int>(c.size()));
  for (std::size_t i = 0; i < c.size(); ++i) mat.set_point(static_cast<int>(i), c[i].first, c[i].second);
  p.g.excavation = {mat, Rect("F1", kPartFooting, 30, 0, 32, 2, -0.9f)};
  p.g.ExcaCount = 2;
  p.Run();
  ASSERT_GE(p.g.excavation.size(), 3u);
  EXPECT_EQ(p.g.ExcaCount, static_cast<int>(p.g.excavation.size()));
  auto area = [](const TExcaElementRec& e) {
    double a = 0;
    for (int i = 0, n = e.ptnum(); i < n; ++i) {
      const int j = (i + 1) % n;
      a += static_cast<double>(e.x(i)) * e.y(j) - static_cast<double>(e.x(j)) * e.y(i);
    }
    return std::abs(a) / 2;
  };
  double mats = 0;
  for (const auto& e : p.g.excavation) {
    if (e.name() == "F1") {
      EXPECT_NEAR(area(e), 9.0, 1e-3);
      EXPECT_NEAR(e.x(0), 29.5f, kTol);
    } else {
      EXPECT_TRUE(e.name() == "MS1" || e.name() == "MS1*") << e.name();
      EXPECT_NEAR(e.YoboriWidth(), 0.5f, kTol);
      mats += area(e);
    }
  }
  EXPECT_EQ(p.g.excavation[0].name(), "MS1");
  EXPECT_EQ(p.g.excavation[1].name(), "F1");
  EXPECT_NEAR(mats, 320.0, 0.01);
}

}  // namespace
