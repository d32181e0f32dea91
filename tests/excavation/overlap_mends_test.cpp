// Overlaps where one frame wholly encloses a deeper one, the floor total of
// many elements, and the inside test's cases that only the rays decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/clip_outline.h"
#include "excavation/overlap_resolution.h"
#include "excavation/recording_plan_view.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using rig::Element;
using rig::Pt;
using rig::Rect;

// The frame of a square footing of side s centred at (cx, cy).
std::vector<Pt> Square(float cx, float cy, float s) { return Rect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2); }

struct EnclosedCase {
  const char* what;
  std::vector<TExcaElementRec> elements;
  double union_area;  // every square metre once
  double total;       // at its deepest, each element's volume rounded to 0.001
  double tol;
};

std::vector<EnclosedCase> EnclosedCases() {
  const auto slab = [] { return Element("MS1", Rect(0, 0, 13, 13), -1.0f, kPartMatSlab); };
  return {
      // Slab 13 x 13 = 169 at 1.0; footing 3 x 3 at 2.0 in its middle. The
      // slab is split through the footing: two pieces of 6.5 x 13 - 1.5 x 3
      // = 80 each. (169 - 9) x 1.0 + 9 x 2.0 = 160 + 18 = 178.
      {"mat slab over one footing", {slab(), Element("F1", Square(6.5f, 6.5f, 3), -2.0f)}, 169, 178, 0.0005},
      // Footings 3 x 3 at 2.0 and 1.5: (169 - 18) x 1.0 + 9 x 2.0 + 9 x 1.5
      // = 151 + 18 + 13.5 = 182.5.
      {"mat slab over two footings",
       {slab(), Element("F1", Square(3.5f, 3.5f, 3), -2.0f), Element("F2", Square(9.5f, 9.5f, 3), -1.5f)},
       169,
       182.5,
       0.0005},
      // Four footings 3 x 3 at 2.0, 1.5, 1.8, 2.4: (169 - 36) x 1.0
      // + 9 x (2.0 + 1.5 + 1.8 + 2.4) = 133 + 69.3 = 202.3.
      {"mat slab over four footings",
       {slab(), Element("F1", Square(3.5f, 3.5f, 3), -2.0f), Element("F2", Square(9.5f, 3.5f, 3), -1.5f),
        Element("F3", Square(3.5f, 9.5f, 3), -1.8f), Element("F4", Square(9.5f, 9.5f, 3), -2.4f)},
       169,
       202.3,
       0.0005},
      // Frame 6 x 6 at 1.0 around a footing frame 3.48 x 3.48 = 12.1104 at
      // 1.6 (19.376): halves 3 x 6 - 1.74 x 3.48 = 11.9448 -> 11.945 each;
      // 23.890 + 19.376 = 43.266 (the frame alone counted 36 + 19.376).
      {"free frame round a footing",
       {Element("根切1", Rect(0, 0, 6, 6), -1.0f, kPartExtraFrame), Element("F1", Square(3, 3, 3.48f), -1.6f)},
       36,
       43.266,
       0.0005},
      // Slab 12 x 12 at 0.9 with its frame 13 x 13 = 169; footing 12.1104 at
      // 1.6: (169 - 12.1104) x 0.9 + 19.376 = 160.577. Each half is
      // 6.5 x 13 - 6.0552 = 78.4448 -> 78.445, x 0.9 = 70.6005 in decimals
      // but just below it as a single product: 70.600 twice, 160.576.
      {"mat slab at 0.9 over a footing at 1.6",
       {Element("MS1", Rect(0, 0, 13, 13), -0.9f, kPartMatSlab), Element("F1", Square(6.5f, 6.5f, 3.48f), -1.6f)},
       169,
       160.577,
       0.0015},
  };
}

ExcavationGroup Resolved(std::vector<TExcaElementRec> elements) {
  ExcavationGroup g;
  g.excavation = std::move(elements);
  g.ExcaCount = static_cast<int>(g.excavation.size());
  RecalcExcaOverlaps(g, nullptr);
  return g;
}

double CountedArea(const ExcavationGroup& g) {
  double a = 0;
  for (const auto& e : g.excavation)
    if (e.atri() != -1) a += std::fabs(static_cast<double>(clip::SignedArea2(clip::PointsOf(e)))) / 2;
  return a;
}

TEST(EnclosedFrames, EverySquareMetreOnceAtItsDeepest) {
  for (const auto& c : EnclosedCases()) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g = Resolved(c.elements);
    EXPECT_NEAR(CountedArea(g), c.union_area, 0.001);
    EXPECT_NEAR(g.ExcaTotal, c.total, c.tol);
    // The pieces of a split frame: its name first, the later ones marked "*".
    const std::string outer = c.elements[0].name();
    int pieces = 0;
    for (const auto& e : g.excavation) {
      if (e.atri() == -1 || e.name().rfind(outer, 0) != 0) continue;
      if (pieces == 0) EXPECT_EQ(e.name(), outer);
      else EXPECT_EQ(e.name().back(), '*') << e.name();
      EXPECT_LE(e.ptnum(), exca_layout::kMaxPoints);
      EXPECT_GT(clip::SignedArea2(clip::PointsOf(e)), 0) << "counterclockwise";
      ++pieces;
    }
    EXPECT_GE(pieces, 2);
  }
}

// Three frames nested: 13 x 13 at 1.0 round 7 x 7 at 1.5 round 3 x 3 at 2.0,
// in every order of the list: (169 - 49) x 1.0 + (49 - 9) x 1.5 + 9 x 2.0
// = 120 + 60 + 18 = 198.
TEST(EnclosedFrames, NestedThreeDeepInAnyOrder) {
  std::vector<TExcaElementRec> list{Element("A", Rect(0, 0, 13, 13), -1.0f),
                                    Element("B", Rect(3, 3, 10, 10), -1.5f),
                                    Element("C", Rect(5, 5, 8, 8), -2.0f)};
  std::vector<int> order{0, 1, 2};
  do {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    std::vector<TExcaElementRec> elements;
    for (int i : order) elements.push_back(list[static_cast<std::size_t>(i)]);
    ExcavationGroup g = Resolved(elements);
    EXPECT_NEAR(CountedArea(g), 169, 0.001);
    EXPECT_NEAR(g.ExcaTotal, 198.0, 0.0005);
  } while (std::next_permutation(order.begin(), order.end()));
}

// 1,000 frames 3 m square at 1.2 on a 2.8 m grid, 32 a row (31 rows and 8):
// every frame keeps 3 m where no neighbour precedes it, 2.8 m where one does.
// Row 0: 9 + 31 x 8.4 = 269.4; rows 1..30: 30 x (8.4 + 31 x 7.84) = 7543.2;
// row 31: 8.4 + 7 x 7.84 = 63.28; 7875.88 m2 x 1.2 = 9451.056 m3, each
// element's 10.8, 10.08 or 9.408 exact to 0.001. A sum of singles rounded
// at each step drifts to 9451.082.
TEST(FloorTotal, ThousandFootingsSumExactly) {
  std::vector<TExcaElementRec> elements;
  for (int i = 0; i < 1000; ++i) {
    const float cx = 2.8f * static_cast<float>(i % 32), cy = 2.8f * static_cast<float>(i / 32);
    elements.push_back(Element("F" + std::to_string(i), Square(cx, cy, 3), -1.2f));
  }
  ExcavationGroup g;
  g.excavation = elements;
  g.ExcaCount = 1000;
  plan::RecordingPlanView view;
  RecalcExcaOverlaps(g, &view);
  double sum = 0;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    const double v = std::round(1.2 * e.areattl() * 1000) / 1000;
    EXPECT_TRUE(v == 10.8 || v == 10.08 || v == 9.408) << e.name() << " " << v;
    sum += v;
  }
  EXPECT_NEAR(sum, 9451.056, 0.001);
  EXPECT_FLOAT_EQ(g.ExcaTotal, 9451.056f);
  EXPECT_EQ(view.lbListCaption.value_or(""), "根切総量 : 9451.06m3");
}

// A cavity whose only way out bends: no straight ray leaves it, so a point
// in it counts as inside although it lies outside the outline; a point in the
// open notch of the same outline is outside.
TEST(InsideTest, PocketBehindABendIsInside) {
  // Square 0..10 with the cavity 2..8 x 2..8 opened by a corridor at y 4.9
  // to 5.1 out to x = 10 (one outline running round both).
  const std::vector<Pt> ring{{0, 0},   {10, 0},  {10, 4.9f}, {8, 4.9f}, {8, 2},  {2, 2},
                             {2, 8},   {8, 8},   {8, 5.1f},  {10, 5.1f}, {10, 10}, {0, 10}};
  auto w = std::make_unique<PolygonWork>();
  w->LoadWorkPolygon(Element("R", ring, -1));
  struct Case {
    float x, y;
    bool inside;
  };
  // From (5, 7) the corridor's mouth lies between -35.0 and -32.3 degrees,
  // its exit between -22.8 and -20.8: no ray passes both. From (9, 5) in the
  // corridor the ray to +x leaves. (1, 1) lies in the wall.
  const Case cases[] = {{5, 7, true}, {9, 5, false}, {1, 1, true}, {11, 5, false}};
  for (const auto& c : cases) {
    for (int mode : {0, 9999}) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mode " << mode);
      w->PointTestMode = mode;
      EXPECT_EQ(PointInWorkPolygon(*w, c.x, c.y, 300), c.inside);
    }
  }
}

}  // namespace
