// Overlap resolution and cutting on plans whose members are not parallel
// to the plan axes: the small floors that were counted wrong, worked by
// hand; sides within a centimetre; random floors of turned footings, girder
// runs, mats and buildings on turned grids, near the origin and far from
// it, against union areas computed apart from any clipping; and turned
// elements cut by a turned boundary, against a polygon library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/exca_cutting.h"
#include "excavation/overlap_resolution.h"
#include "polygon_oracle.h"
#include "turned_floors.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::oracle;
using namespace mirn::excavation::turned;

namespace {

using rig::Element;
using rig::Pt;
using rig::Rect;
using rig::Widening;

// The three small floors of turned members --------------------------------

// Footing frames widened by the default condition: W = 0.3 d / 2 + 0.5 from
// 1.5 m, 0.6 d / 2 + 0.5 from 5 m.
TEST(TurnedFloors, TwoTurnedFootingsNearlyParallel) {
  // At 2.6: W = 0.89, frame 3.66 x 2.91 = 10.6506 m2 (27.69156 m3). At
  // 3.612: W = 1.0418, frame 4.2736 x 3.1236 = 13.34901 m2 (48.21663 m3).
  // Their sides lie 0.026 m apart and 1 degree off parallel; the shallow
  // one loses what they share (about 8.35 m2): 54.205 where both whole
  // gave 75.910.
  for (const double turn : {134.02, 135.0}) {
    SCOPED_TRACE(turn);
    Widening w;
    w.Widen(Element("F1", TurnedRect(0, 0, 1.88, 1.13, 45), -2.6f));
    w.Widen(Element("F2", TurnedRect(0.433, -0.85, 2.19, 1.04, turn), -3.612f));
    const auto frames = w.g.excavation;
    EXPECT_NEAR(std::fabs(SignedArea2(clip::PointsOf(frames[0])) / 2), 10.6506, 0.0005);
    EXPECT_NEAR(std::fabs(SignedArea2(clip::PointsOf(frames[1])) / 2), 13.34901, 0.0005);
    ExpectUnionByDepth(frames, 0);
    const ExcavationGroup g = Resolved(frames);
    double kept = 0;
    for (const auto& e : g.excavation)
      if (e.atri() != -1 && e.Cdepth() == -2.6f) kept += e.areattl();
    const double shared = 10.6506 - kept;
    EXPECT_GT(shared, 8.0);
    EXPECT_NEAR(g.ExcaTotal, 48.21663 + (10.6506 - shared) * 2.6, 0.003);
    if (turn != 135.0) {
      EXPECT_NEAR(g.ExcaTotal, 54.205, 0.01);
    }
  }
}

// A grid turned by 15 degrees (and 0, 10, 30, 45, 60): footings 2.5 x 1.4
// and 2.2 x 1.1 at 6.0 m, 4 m apart along the grid's x, and a mat 11 x 8.5
// at 0.81 with its corner on the second footing's centre. In grid
// coordinates (W = 0.6 x 6 / 2 + 0.5 = 2.3 and 0.5): F1 -3.55..3.55 x
// -3.0..3.0 = 42.6 m2, F2 0.6..7.4 x -2.85..2.85 = 38.76 m2, sharing
// 2.95 x 5.7 = 16.815: (42.6 + 38.76 - 16.815) x 6.0 = 387.27. The mat's
// frame 3.5..15.5 x -0.5..9.0 = 114 m2 loses 3.9 x 3.35 = 13.065 under F2
// and 0.05 x (3.0 - 2.85) = 0.0075 more under F1: 100.9275 x 0.81 =
// 81.751275. 469.021275.
TEST(TurnedFloors, MatCornerOnATurnedGridsFooting) {
  for (const double grid : {0.0, 10.0, 15.0, 30.0, 45.0, 60.0}) {
    SCOPED_TRACE(grid);
    Widening w;
    w.Widen(Element("F1", Placed({{-1.25, -0.7}, {1.25, -0.7}, {1.25, 0.7}, {-1.25, 0.7}}, grid, 0, 0), -6.0f));
    w.Widen(Element("F2", Placed({{2.9, -0.55}, {5.1, -0.55}, {5.1, 0.55}, {2.9, 0.55}}, grid, 0, 0), -6.0f));
    w.Widen(Element("MS1", Placed({{4, 0}, {15, 0}, {15, 8.5}, {4, 8.5}}, grid, 0, 0), -0.81f, kPartMatSlab));
    const auto frames = w.g.excavation;
    ExpectUnionByDepth(frames, 0);
    EXPECT_NEAR(Resolved(frames).ExcaTotal, 469.021, 0.004);
  }
}

// Footings turned 45 and 120 degrees with one girder run between them: the
// girder's piece keeps all that lies outside both footings. Frames as
// drawn (W included): footing 3.6 x 3.6 at 2.0, footing 3.2 x 4.0 at 1.8,
// girder 9 x 1.4 at 1.2 along 20 degrees from the first to the second.
// The footings' frames lie apart (centres 7.0 m apart, half-diagonals
// 2.546 and 2.561); the girder's 12.6 m2 lose what lies under them.
TEST(TurnedFloors, GirderRunBetweenTurnedFootings) {
  const double dx = 7 * std::cos(20 * kPi / 180), dy = 7 * std::sin(20 * kPi / 180);
  const std::vector<TExcaElementRec> frames{
      Element("F1", TurnedRect(0, 0, 3.6, 3.6, 45), -2.0f),
      Element("F2", TurnedRect(dx, dy, 3.2, 4.0, 120), -1.8f),
      Element("G1", TurnedRect(dx / 2, dy / 2, 9, 1.4, 20), -1.2f, kPartGirder)};
  ExpectUnionByDepth(frames, 0);
  // 12.96 x 2.0 + 12.8 x 1.8 = 25.92 + 23.04 = 48.96, and the girder over
  // at least its 7.0 - 2.546 - 2.561 = 1.893 m of free run x 1.4 at 1.2
  // (3.180), at most its 12.6 m2 (15.12).
  const ExcavationGroup g = Resolved(frames);
  EXPECT_GT(g.ExcaTotal, 48.96 + 3.180);
  EXPECT_LT(g.ExcaTotal, 48.96 + 15.12);
}

// Three frames whose sides lie within 1 cm ----------------------------------

// Two footings 1.7 deep side by side, x 6.412 to 9.500 and 9.5055 to
// 12.5185, y 3.4 to 6.5, under a footing 0.8 deep, x 6.506 to 9.512, y
// 6.4505 to 9.5175. Deep: (3.088 + 3.013) x 3.1 = 18.9131 m2, 32.15227 m3.
// The shallow frame, 3.006 x 3.067 = 9.219402 m2, loses the band y 6.4505
// to 6.5 over x 6.506 to 9.500 and 9.5055 to 9.512: 0.0495 x (2.994 +
// 0.0065) = 0.14852475; it keeps 9.07087725 m2 x 0.8 = 7.2567018 m3 (the
// 0.0055 m gap between the deep ones, 0.0495 high, stays with it).
// 39.40897.
TEST(NearlyCoincidentSides, NoFrameDropped) {
  for (const double at : {0.0, 480.0}) {
    SCOPED_TRACE(at);
    const auto R = [&](double x0, double y0, double x1, double y1) {
      return Rect(static_cast<float>(x0 + at), static_cast<float>(y0), static_cast<float>(x1 + at),
                  static_cast<float>(y1));
    };
    const std::vector<TExcaElementRec> frames{Element("F1", R(6.412, 3.4, 9.5, 6.5), -1.7f),
                                              Element("F2", R(9.5055, 3.4, 12.5185, 6.5), -1.7f),
                                              Element("F3", R(6.506, 6.4505, 9.512, 9.5175), -0.8f)};
    const ExcavationGroup g = Resolved(frames);
    EXPECT_NEAR(g.ExcaTotal, 39.40897, 0.004);
    ExpectUnionByDepth(frames, at);
    double shallow = 0;
    for (const auto& e : g.excavation)
      if (e.atri() != -1 && e.Cdepth() == -0.8f) shallow += e.areattl();
    EXPECT_NEAR(shallow, 9.07087725, 0.002);
  }
}


TEST(RandomTurnedFloors, UnionByDepth) { RandomFloors(150, 100, 69); }

// Cutting by a turned frame -------------------------------------------------

// A boundary turned 30 degrees cuts turned footings: each keeps the part
// inside it; in the mass excavation's mode the parts outside follow as
// elements of their own. Against the library's intersection and difference.
TEST(TurnedFrames, CutByATurnedBoundary) {
  Rng r(4106);
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    ExcavationGroup g;
    g.MassExcaCount = 0;
    for (int i = 0; i < 6; ++i)
      g.excavation.push_back(Element("F" + std::to_string(i + 1),
                                     TurnedRect(r.U(0, 20), r.U(0, 20), r.U(1.5, 5), r.U(1.2, 4), r.U(0, 180)), -1.5f));
    g.ExcaCount = static_cast<int>(g.excavation.size());
    const auto before = g.excavation;
    const std::vector<Pt> frame = TurnedRect(10, 10, r.U(8, 16), r.U(8, 16), 30);
    const int mode = k % 2 ? 70 : 44;
    g.PlanMode = mode;
    if (mode == 44) {
      g.CurBorder = 0;
      for (std::size_t i = 0; i < frame.size(); ++i) {
        g.BorderX[0][i] = frame[i].x;
        g.BorderY[0][i] = frame[i].y;
      }
      g.BorderCount[0] = static_cast<int>(frame.size());
    } else {
      g.PickPointCount = static_cast<int>(frame.size());
      for (std::size_t i = 0; i < frame.size(); ++i) {
        g.PickPoints[i].SetAt<float>(16, frame[i].x);
        g.PickPoints[i].SetAt<float>(20, frame[i].y);
      }
    }
    ASSERT_TRUE(SplitExcaByFrame(g));
    const BPolygon fp = ToBoost(Element("frame", frame, 0));
    for (std::size_t i = 0; i < before.size(); ++i) {
      const BPolygon b = ToBoost(before[i]);
      BArea in, out;
      bg::intersection(b, fp, in);
      bg::difference(b, fp, out);
      const std::string name = before[i].name();
      double gotIn = 0, gotOut = 0;
      for (const auto& e : g.excavation) {
        if (e.atri() == -1) continue;
        if (e.name() == name || e.name() == name + "*") gotIn += bg::area(ToBoost(e));
        if (e.name() == name + ">#1") gotOut += bg::area(ToBoost(e));
      }
      // Apart from the boundary an element keeps its outline.
      const double whole = bg::area(b);
      if (AreaOf(in) < 1e-9) {
        EXPECT_NEAR(gotIn, whole, 1e-9) << name;
        continue;
      }
      // Pieces of 0.01 m2 or less are dropped.
      const auto counted = [](const BArea& a) {
        double sum = 0;
        for (const auto& p : a) sum += bg::area(p) > 0.01 ? bg::area(p) : 0;
        return sum;
      };
      EXPECT_NEAR(gotIn, counted(in), 0.002) << name;
      EXPECT_NEAR(gotOut, mode == 70 ? counted(out) : 0, 0.002) << name;
    }
  }
}

}  // namespace
