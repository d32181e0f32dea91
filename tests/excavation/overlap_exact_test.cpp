// Overlap resolution checked against a polygon library: floors of frames
// with their volumes worked out by hand, and after the pass no two elements
// overlap, their union is that of the frames, each depth keeps the area
// where it is the deepest, and no piece holds more than 223 points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/overlap_resolution.h"
#include "polygon_oracle.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::oracle;

namespace {

using rig::Element;
using rig::Pt;
using rig::Rect;

struct Floor {
  std::string what;
  std::vector<TExcaElementRec> frames;
  double total;  // by hand
};

// The frame of a square footing of side s centred at (cx, cy).
std::vector<Pt> Square(float cx, float cy, float s) { return Rect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2); }

// A mat slab frame over a row of k footings 1.9 m square (frames 3.41 m at
// 1.7) centred on (3.5 i, 0), crossing the mat's lower side.
std::vector<TExcaElementRec> Row(int k) {
  const float X = 3.5f * static_cast<float>(k - 1);
  std::vector<TExcaElementRec> list{Element("MS1", Rect(-0.5f, -0.5f, X + 0.5f, 10.5f), -0.9f, kPartMatSlab)};
  for (int i = 0; i < k; ++i)
    list.push_back(Element("F" + std::to_string(i + 1), Square(3.5f * static_cast<float>(i), 0, 3.41f), -1.7f));
  return list;
}

// Footings 2.0 m square (frames 3.51 m at 1.7) on every point of a kx x ky
// grid at 6 m, under a mat slab on the four corner points (frame at 0.9),
// the mat listed last.
std::vector<TExcaElementRec> Grid(int kx, int ky) {
  std::vector<TExcaElementRec> list;
  for (int j = 0; j < ky; ++j)
    for (int i = 0; i < kx; ++i)
      list.push_back(Element("F" + std::to_string(list.size() + 1),
                             Square(6.0f * static_cast<float>(i), 6.0f * static_cast<float>(j), 3.51f), -1.7f));
  list.push_back(Element("MS1",
                         Rect(-0.5f, -0.5f, 6.0f * static_cast<float>(kx - 1) + 0.5f,
                              6.0f * static_cast<float>(ky - 1) + 0.5f),
                         -0.9f, kPartMatSlab));
  return list;
}

std::vector<Floor> Floors() {
  const auto R = [](float x0, float y0, float x1, float y1) { return Rect(x0, y0, x1, y1); };
  const auto slab = [] { return Element("MS1", Rect(0, 0, 13, 13), -1.0f, kPartMatSlab); };
  std::vector<TExcaElementRec> thousand;
  for (int i = 0; i < 1000; ++i)
    thousand.push_back(Element("F" + std::to_string(i),
                               Square(2.8f * static_cast<float>(i % 32), 2.8f * static_cast<float>(i / 32), 3), -1.2f));
  return {
      // B 1..6 x 2..7 = 25 at 3.2: 80. D 3.2..7 x 4.5..8.3 = 14.44 less
      // B's 3.2..6 x 4.5..7 = 7: 7.44 x 2.7 = 20.088. A 4..8 x 5..7 less
      // 4..7 x 5..7 under B and D: 2 x 1.9 = 3.8. C 3.8..6.5 x 6..7.8 lies
      // inside D: 0. 80 + 20.088 + 3.8 = 103.888.
      {"a shallower piece along a deeper frame's side",
       {Element("A", R(4, 5, 8, 7), -1.9f), Element("B", R(1, 2, 6, 7), -3.2f), Element("C", R(3.8f, 6, 6.5f, 7.8f), -1.5f),
        Element("D", R(3.2f, 4.5f, 7, 8.3f), -2.7f)},
       103.888},
      // Mat 193.5 x 11 = 2128.5 at 0.9; footings 3.41 x 3.41 = 11.6281 at
      // 1.7 reach 2.205 into it: 54 x 3.41 x 2.205 + 2 x 2.205 x 2.205 =
      // 406.0287 + 9.72405 = 415.75275. (2128.5 - 415.75275) x 0.9 =
      // 1541.472525; 56 x 11.6281 x 1.7 = 1106.99512; 2648.467645.
      {"a row of 56 footings across a mat's side", Row(56), 2648.468},
      // Mat 277.5 x 11 = 3052.5; 78 x 7.51905 + 9.72405 = 596.20995.
      // (3052.5 - 596.20995) x 0.9 = 2210.661045; 80 x 11.6281 x 1.7 =
      // 1581.4216; 3792.082645.
      {"a row of 80 footings across a mat's side", Row(80), 3792.083},
      // Mat 13 x 169 = 2197. Inside it: 4 corners 2.255^2 = 5.085025, 56
      // on a side 3.51 x 2.255 = 7.91505, 27 inside 3.51^2 = 12.3201:
      // 20.3401 + 443.2428 + 332.6427 = 796.2256. (2197 - 796.2256) x 0.9 =
      // 1260.69696; 87 x 12.3201 x 1.7 = 1822.14279; 3082.83975.
      {"a 3 x 29 grid of footings under a mat", Grid(3, 29), 3082.840},
      // Mat 25 x 235 = 5875; 4 corners, 82 on a side, 114 inside:
      // 20.3401 + 649.0341 + 1404.4914 = 2073.8656. (5875 - 2073.8656) x
      // 0.9 = 3421.02096; 200 x 12.3201 x 1.7 = 4188.834; 7609.85496.
      {"a 5 x 40 grid of footings under a mat", Grid(5, 40), 7609.855},
      // D 6.009..12.009 x 11..17 = 36 at 3.0: 108; A 4..8 x 6..9 = 12 at
      // 2.0: 24; the mat 10 x 14 = 140 less A and less D's 3.491 x 2.5 =
      // 8.7275: 119.2725 x 0.9 = 107.34525. 239.34525.
      {"a split line beside another frame's side",
       {Element("MS1", R(-0.5f, -0.5f, 9.5f, 13.5f), -0.9f, kPartMatSlab), Element("A", R(4, 6, 8, 9), -2.0f),
        Element("D", R(6.009f, 11, 12.009f, 17), -3.0f)},
       239.345},
      // 2 x 2 x 2.0 + 1 x 2 x 1.5 = 8 + 3.
      {"deeper keeps the common area", {Element("F1", R(0, 0, 2, 2), -1.5f), Element("F2", R(1, 0, 3, 2), -2.0f)}, 11},
      // 3 x 2 x 1.5.
      {"equal depths", {Element("F1", R(0, 0, 2, 2), -1.5f), Element("F2", R(1, 0, 3, 2), -1.5f)}, 9},
      // 16 x 2.0.
      {"shallow frame inside a deeper one", {Element("F1", R(0, 0, 4, 4), -2.0f), Element("F2", R(1, 1, 2, 2), -1.5f)},
       32},
      // 4 x 2.0 + (12 - 2) x 1.0.
      {"deeper strip across a shallow frame",
       {Element("G1", R(0, 0, 6, 2), -1.0f), Element("F1", R(2, -1, 3, 3), -2.0f)},
       18},
      // 16 x 1.0 + 1 x 2 x 2.0.
      {"contour from below cuts a deeper frame",
       {Element("下階1", R(0, 0, 4, 4), -1.0f, kPartBelow), Element("F1", R(3, 0, 5, 2), -2.0f)},
       20},
      // 16 x 3.0 + 1 x 2 x 4.0.
      {"mass excavation never cut",
       {Element("総掘#1", R(0, 0, 4, 4), -3.0f, kPartMass), Element("F1", R(3, 0, 5, 2), -4.0f)},
       56},
      // The deeper F1 keeps the 0.005 x 2 they share; F2 keeps 2..4:
      // 2 x 2 x 2.0 + 2 x 2 x 1.5 = 8 + 6.
      {"frames within 0.01 m", {Element("F1", R(0, 0, 2, 2), -2.0f), Element("F2", R(1.995f, 0, 4, 2), -1.5f)}, 14},
      {"mat slab over one footing", {slab(), Element("F1", Square(6.5f, 6.5f, 3), -2.0f)}, 178},
      {"mat slab over two footings",
       {slab(), Element("F1", Square(3.5f, 3.5f, 3), -2.0f), Element("F2", Square(9.5f, 9.5f, 3), -1.5f)},
       182.5},
      {"mat slab over four footings",
       {slab(), Element("F1", Square(3.5f, 3.5f, 3), -2.0f), Element("F2", Square(9.5f, 3.5f, 3), -1.5f),
        Element("F3", Square(3.5f, 9.5f, 3), -1.8f), Element("F4", Square(9.5f, 9.5f, 3), -2.4f)},
       202.3},
      {"free frame round a footing",
       {Element("根切1", R(0, 0, 6, 6), -1.0f, kPartExtraFrame), Element("F1", Square(3, 3, 3.48f), -1.6f)},
       43.266},
      {"mat slab at 0.9 over a footing at 1.6",
       {Element("MS1", R(0, 0, 13, 13), -0.9f, kPartMatSlab), Element("F1", Square(6.5f, 6.5f, 3.48f), -1.6f)},
       160.577},
      // 120 x 1.0 + 40 x 1.5 + 9 x 2.0.
      {"three frames nested",
       {Element("A", R(0, 0, 13, 13), -1.0f), Element("B", R(3, 3, 10, 10), -1.5f), Element("C", R(5, 5, 8, 8), -2.0f)},
       198},
      {"1,000 footings on a 2.8 m grid", thousand, 9451.056},
  };
}

TEST(OverlapExact, FloorsAgainstTheirVolumesByHand) {
  for (const auto& f : Floors()) {
    SCOPED_TRACE(f.what);
    const ExcavationGroup g = Resolved(f.frames);
    // Each element's volume is rounded to 0.001 before it is added.
    int counted = 0;
    for (const auto& e : g.excavation) counted += e.atri() != -1;
    EXPECT_NEAR(g.ExcaTotal, f.total, 0.0005 * counted + 0.0015);
    ExpectExact(f.frames, g, 0);
  }
}

// Names of the pieces: the first keeps the name, a later one adds "*" to
// the name of the piece it came from (cut to 12 bytes); elements that were
// not cut keep their place.
TEST(OverlapExact, PiecesOfAMatKeepTheirNames) {
  const ExcavationGroup g = Resolved(Row(80));
  ASSERT_GT(g.excavation.size(), 81u);
  EXPECT_EQ(g.excavation[0].name(), "MS1");
  for (int i = 1; i <= 80; ++i) EXPECT_EQ(g.excavation[static_cast<std::size_t>(i)].name(), "F" + std::to_string(i));
  for (std::size_t i = 81; i < g.excavation.size(); ++i) {
    const std::string name = g.excavation[i].name();
    EXPECT_TRUE(name.size() > 3 && name.size() <= 12 && name.rfind("MS1", 0) == 0 &&
                name.find_first_not_of('*', 3) == std::string::npos)
        << name;
    EXPECT_FLOAT_EQ(g.excavation[i].Cdepth(), -0.9f);
    EXPECT_EQ(g.excavation[i].CPart(), kPartMatSlab);
  }
}

// The pass is bounded: more elements than steps leave it unfinished.
TEST(OverlapExact, StepLimitIsReported) {
  std::vector<TExcaElementRec> list;
  for (int i = 0; i <= kMaxOverlapSteps; ++i)
    list.push_back(Element("F", Square(2.0f * static_cast<float>(i % 200), 2.0f * static_cast<float>(i / 200), 1), -1));
  ExcavationGroup g;
  g.excavation = list;
  g.ExcaCount = static_cast<int>(list.size());
  EXPECT_FALSE(RecalcExcaOverlaps(g, nullptr));
  g.excavation.pop_back();
  g.ExcaCount = static_cast<int>(g.excavation.size());
  EXPECT_TRUE(RecalcExcaOverlaps(g, nullptr));
}

}  // namespace
