// 総掘 made one after another and settled against the earlier ones: every
// square metre under them counts once, at the deepest bottom over it,
// measured against a union by depth of the frames as made (the polygon
// library); frames that share no ground stay byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "excavation/depth_settling.h"
#include "excavation/element_rig.h"
#include "excavation/polygon_oracle.h"

namespace mirn::excavation {
namespace {

using rig::Element;
using rig::Rect;

TExcaElementRec Mass(int k, float x0, float y0, float x1, float y1, float depth) {
  return Element("総掘#" + std::to_string(k), Rect(x0, y0, x1, y1), depth, kPartMass);
}

// What the elements count: area x (belowexca - Cdepth).
double Counted(const ExcavationGroup& g) {
  double v = 0;
  for (const auto& e : g.excavation)
    if (e.atri() != -1) v += oracle::AreaOf(oracle::BArea{oracle::ToBoost(e)}) * (e.belowexca() - e.Cdepth());
  return v;
}

TEST(MassSettle, EachSquareMetreOnceAtTheDeepestBottom) {
  struct Case {
    const char* what;
    std::vector<TExcaElementRec> made;  // in the order made
    double total;                       // by hand
    std::size_t elements;
  };
  const Case cases[] = {
      // 10 x 10 x 2.0 = 200; the strip 14 x 2 = 28 x 5.0 = 140, its middle
      // 10 x 2 under #1: 140 + 200 - 20 x 2.0 = 300; the strip in three.
      {"a deep strip across a shallow one", {Mass(1, 0, 0, 10, 10, -2), Mass(2, -2, 4, 12, 6, -5)}, 300, 4},
      // The same made the other way round: #1 in three, #2 whole.
      {"a shallow one across a deep strip", {Mass(1, -2, 4, 12, 6, -5), Mass(2, 0, 0, 10, 10, -2)}, 300, 4},
      // 10 x 10 x 5.0 = 500; #2 4 x 4 = 16 x 2.0 = 32 lies inside it:
      // #1 under #2 counts 3.0 there, the ring round it 5.0: 500.
      {"a shallow one inside a deep one", {Mass(1, 0, 0, 10, 10, -5), Mass(2, 3, 3, 7, 7, -2)}, 500, 0},
      // The same made the other way round: #2 keeps its outline, below 2.0.
      {"a deep one inside a shallow one", {Mass(1, 3, 3, 7, 7, -2), Mass(2, 0, 0, 10, 10, -5)}, 500, 0},
      // 6 x 6 = 36 x 3.0 twice less the common 2 x 2 x 3.0: 216 - 12 = 204;
      // #2 gives up the common corner (adds nothing there).
      {"equal bottoms, partly overlapping", {Mass(1, 0, 0, 6, 6, -3), Mass(2, 4, 4, 10, 10, -3)}, 204, 2},
      // #2 wholly under #1 as deep: 36 x 3.0 = 108, #2 counts 0.
      {"equal bottoms, one inside", {Mass(1, 0, 0, 6, 6, -3), Mass(2, 1, 1, 5, 5, -3)}, 108, 2},
      // By bottoms: to 1.0 the union of all, 20 x 10 + 6 x 2 (#4 beyond
      // #2) = 212 x 1.0; to 2.0 #1 and #4, 64 + 72 = 136 x 1.0; to 4.0 #1,
      // 64 x 2.0 = 128; to 6.0 #3, 16 x 2.0 = 32: 212 + 136 + 128 + 32 = 508.
      {"four made in no order",
       {Mass(1, 1, 1, 9, 9, -4), Mass(2, 0, 0, 20, 10, -1), Mass(3, 3, 3, 7, 7, -6), Mass(4, 14, -1, 20, 11, -2)},
       508, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    std::vector<TExcaElementRec> made;
    for (const auto& m : c.made) {
      made.push_back(m);
      g.excavation.push_back(m);
      g.ExcaCount = static_cast<int>(g.excavation.size());
      ASSERT_TRUE(SettleMassOverlaps(g, g.excavation.size() - 1));
      EXPECT_NEAR(Counted(g), oracle::UnionByDepth(made), 1e-3) << "after " << m.name();
    }
    EXPECT_NEAR(Counted(g), c.total, 1e-3);
    if (c.elements > 0) {
      EXPECT_EQ(g.excavation.size(), c.elements);
    }
    for (const auto& e : g.excavation) {
      EXPECT_LE(e.ptnum(), exca_layout::kMaxPoints);
      EXPECT_EQ(e.CPart(), kPartMass);
      EXPECT_EQ(e.name().rfind("総掘#", 0), 0u) << e.name();
    }
  }
}

// Frames apart, side by side along a side, and meeting at a corner share
// no ground: every record stays byte for byte as made.
TEST(MassSettle, FramesSharingNoGroundStayAsMade) {
  const std::vector<std::vector<TExcaElementRec>> floors = {
      {Mass(1, 0, 0, 6, 6, -8), Mass(2, 10, 0, 16, 6, -6.5f)},
      {Mass(1, 0, 0, 6, 6, -8), Mass(2, 6, 0, 16, 6, -6.5f)},
      {Mass(1, 6, 0, 16, 6, -6.5f), Mass(2, 0, -2, 6, 8, -8)},
      {Mass(1, 0, 0, 6, 6, -8), Mass(2, 6, 6, 9, 9, -6.5f)},
  };
  for (const auto& frames : floors) {
    ExcavationGroup g;
    for (const auto& m : frames) {
      g.excavation.push_back(m);
      ASSERT_TRUE(SettleMassOverlaps(g, g.excavation.size() - 1));
    }
    ASSERT_EQ(g.excavation.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
      EXPECT_TRUE(std::equal(frames[i].data(), frames[i].data() + exca_layout::kSize, g.excavation[i].data())) << i;
  }
}

}  // namespace
}  // namespace mirn::excavation
