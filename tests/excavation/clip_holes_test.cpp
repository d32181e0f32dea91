// A part of a cut that has a hole touching its outline at one point: two
// footings at one depth whose frames share a corner, under a mat. The
// overlap pass counts the floor by the union by depth, no two pieces
// overlapping; the mass excavation's cut of the mat's piece by the later
// footing's piece gives parts that add up to it; and random floors of the
// kind on turned grids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "element_rig.h"
#include "excavation/clip_outline.h"
#include "excavation/overlap_resolution.h"
#include "polygon_oracle.h"
#include "turned_floors.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::turned;

namespace {

using rig::Element;
using rig::Pt;

// The frames as they stand after widening (metres): footings F12 and F15
// 5.0 deep, F15 over F12's corner (14.884288, 27.510866), under the mat M
// 1.71 deep that holds F15 and F12's corner.
const std::vector<std::pair<double, double>> kF12{
    {9.977511, 20.709135}, {8.605770, 25.828542}, {14.884288, 27.510866}, {16.256029, 22.391459}};
const std::vector<std::pair<double, double>> kF15{
    {12.959364, 26.580969}, {11.535859, 31.893561}, {17.041636, 33.368830}, {18.465141, 28.056238}};
const std::vector<std::pair<double, double>> kMat{
    {13.707673, 16.421983}, {8.916180, 34.304130}, {17.139128, 36.507414}, {21.930621, 18.625270}};

// The floor turned by deg about the origin and moved by (dx, dy).
std::vector<TExcaElementRec> CornerFloor(double deg, double dx, double dy) {
  return {Element("F12", Placed(kF12, deg, dx, dy), -5.0f), Element("F15", Placed(kF15, deg, dx, dy), -5.0f),
          Element("M", Placed(kMat, deg, dx, dy), -1.71f, kPartMatSlab)};
}

// The union by depth of the floor: the footings' union at 5.0, the rest of
// the mat at 1.71; and what the floats' step there may move it by.
struct ByDepth {
  double volume, drift;
};
ByDepth UnionByDepth(const std::vector<TExcaElementRec>& frames) {
  const slabs::Q origin{frames[0].x(0), frames[0].y(0)};
  const slabs::Outline f12 = slabs::Of(frames[0], origin), f15 = slabs::Of(frames[1], origin),
                       m = slabs::Of(frames[2], origin);
  const double deep = slabs::UnionArea({&f12, &f15}), all = slabs::UnionArea({&f12, &f15, &m});
  double perimeter = 0, far = 0;
  for (const auto& e : frames)
    for (int i = 0; i < e.ptnum(); ++i) {
      const int j = (i + 1) % e.ptnum();
      perimeter += std::hypot(double(e.x(j)) - e.x(i), double(e.y(j)) - e.y(i));
      far = std::max({far, std::fabs(double(e.x(i))), std::fabs(double(e.y(i)))});
    }
  const double step = std::nextafter(static_cast<float>(far), 1e9f) - static_cast<float>(far);
  return {deep * 5.0 + (all - deep) * 1.71, perimeter * step * 5.0};
}

// At the origin the library left the part of the mat outside F15's piece
// with F15's piece as a second outline (a hole, clockwise), and the pass
// counted its 30.51 m2 twice: 557.986 m3 where the union by depth is
// 505.814. Moved by up to 5 km and turned, the floats' step moves each
// vertex by up to 0.5 mm, and the union with them.
TEST(HoleTouchingAtAPoint, ThreeFrameFloorIsTheUnionByDepth) {
  struct Place {
    double deg, dx, dy;
  };
  for (const Place& p : std::vector<Place>{{0, 0, 0},
                                           {0, 480, -35},
                                           {0, 4980, 4990},
                                           {90, 0, 0},
                                           {17.5, 0, 0},
                                           {-33.3, 1200, 3400},
                                           {134.02, -4990, 2500},
                                           {251.7, 3530, -3530}}) {
    SCOPED_TRACE(testing::Message() << "turned " << p.deg << " moved " << p.dx << ", " << p.dy);
    const auto frames = CornerFloor(p.deg, p.dx, p.dy);
    const ByDepth want = UnionByDepth(frames);
    EXPECT_NEAR(want.volume, 505.814, 0.0005 + want.drift);
    const double far = std::hypot(p.dx, p.dy);
    ExpectUnionByDepth(frames, far);
    const ExcavationGroup g = oracle::Resolved(frames);
    EXPECT_NEAR(g.ExcaTotal, want.volume, Rounding(g, far)) << "557.986 counts F15's piece twice";
  }
}

// The mass excavation's cut of the mat's piece (M less F12, 136.366 m2) by
// F15's piece (30.510 m2 of it inside the mat's piece): the part inside
// keeps the mat's name, the part outside, 136.366 - 30.510 = 105.857 (to
// rounding), comes as "M>#1"; before, F15's piece came out twice, once as
// a part outside, 136.366 + 30.510.
TEST(HoleTouchingAtAPoint, MassExcavationCutAddsUpToThePiece) {
  const auto frames = CornerFloor(0, 0, 0);
  const auto mats = PiecesOf({frames[0], frames[2]}, "M"), footings = PiecesOf({frames[0], frames[1]}, "F15");
  ASSERT_EQ(mats.size(), 1u);
  ASSERT_EQ(footings.size(), 1u);
  const TExcaElementRec& mat = mats[0];
  const TExcaElementRec& footing = footings[0];
  EXPECT_NEAR(std::fabs(SignedArea2(clip::PointsOf(mat))) / 2, 136.366, 0.001);
  ExpectFrameCutAddsUp(mat, clip::PointsOf(footing), 0);

  ExcavationGroup g;
  g.PlanMode = 70;
  g.MassExcaCount = 0;
  g.excavation = {mat};
  g.ExcaCount = 1;
  const auto frame = clip::PointsOf(footing);
  g.PickPointCount = static_cast<int>(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i) {
    g.PickPoints[i].SetAt<float>(16, frame[i].x);
    g.PickPoints[i].SetAt<float>(20, frame[i].y);
  }
  ASSERT_TRUE(SplitExcaByFrame(g));
  double inside = 0, outside = 0;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    const double a = std::fabs(SignedArea2(clip::PointsOf(e))) / 2;
    (e.name() == "M>#1" ? outside : inside) += a;
  }
  EXPECT_NEAR(inside, 30.510, 0.001);
  EXPECT_NEAR(outside, 105.857, 0.002);
}

// Corner floors at random on turned grids (5 to 75 degrees and the round
// turns), near the origin and up to 4.8 km out.
TEST(HoleTouchingAtAPoint, RandomCornerFloors) { RandomCornerFloors(300, 7676); }

}  // namespace
