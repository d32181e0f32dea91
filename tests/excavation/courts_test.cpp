// Ground an outline closes round but never digs. A member in the court of a
// ring-like 総掘 is not under it, whether or not a straight line leaves the
// court through the ring's opening; the frames a floor hands to the floor
// above, and a basement's body frames, leave out the courts their contours
// close round (each joined to the contour by a slit of no width, one record
// as before), and the floor above counts a member in such a court as on
// undug ground. Expected sets and areas come from the polygon library or are
// worked by hand beside each case.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_frames.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "excavation/polygon_oracle.h"
#include "frame_pieces.h"

namespace mirn::excavation::courts {
namespace {

using rig::Element;
using rig::Pt;
using rig::Rect;
namespace bg = oracle::bg;

std::vector<Pt> Square(float cx, float cy, float side) {
  return Rect(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2);
}

oracle::BPolygon Boost(const std::vector<Pt>& pts) {
  oracle::BPolygon p;
  for (const Pt& q : pts) p.outer().push_back({q.x, q.y});
  bg::correct(p);
  return p;
}

oracle::BArea UnionOf(const std::vector<TExcaElementRec>& list) {
  std::vector<oracle::BPolygon> parts;
  for (const auto& e : list)
    if (e.atri() != -1 && e.ptnum() >= 3) parts.push_back(oracle::ToBoost(e));
  return oracle::Union(parts);
}

double Clearance(const oracle::BPoint& p, const oracle::BPolygon& poly) {
  double d = oracle::SideDistance(p, poly.outer());
  for (const auto& inner : poly.inners()) d = std::min(d, oracle::SideDistance(p, inner));
  return d;
}

// The frames (a ring drawn down a slit taken as it runs) cover the ground
// `want` covers: on a grid of points 0.25 m apart over the extent, those
// clear of every side by 0.02 m lie in a frame exactly where they lie in
// `want`, and in one frame at most.
void ExpectSameGround(const std::vector<TExcaElementRec>& frames, const oracle::BArea& want) {
  std::vector<oracle::BPolygon> drawn;
  for (const auto& f : frames) drawn.push_back(oracle::ToBoost(f));
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const auto& p : want)
    for (const auto& q : p.outer()) {
      x0 = std::min(x0, q.x()), y0 = std::min(y0, q.y()), x1 = std::max(x1, q.x()), y1 = std::max(y1, q.y());
    }
  int tested = 0;
  for (double x = x0 - 1; x <= x1 + 1; x += 0.25)
    for (double y = y0 - 1; y <= y1 + 1; y += 0.25) {
      const oracle::BPoint p{x, y};
      bool clear = true;
      for (const auto& w : want) clear = clear && Clearance(p, w) > 0.02;
      for (const auto& d : drawn) clear = clear && oracle::SideDistance(p, d.outer()) > 0.02;
      if (!clear) continue;
      ++tested;
      int in = 0;
      for (const auto& d : drawn) in += bg::within(p, d);
      ASSERT_EQ(in, bg::covered_by(p, want) ? 1 : 0) << "at (" << x << ", " << y << ")";
    }
  EXPECT_GT(tested, 100);
}

// --- Members under a ring-like 総掘 ---------------------------------------

// The 総掘 round the border of a 5 x 5 grid of footings at 6 m (frames 3.48
// m square: -1.74 .. 25.74 outside, 1.74 .. 22.26 inside), open on its
// lower side between xa and xb.
std::vector<Pt> RingOpenBetween(float xa, float xb) {
  return {{xb, -1.74f},  {25.74f, -1.74f}, {25.74f, 25.74f}, {-1.74f, 25.74f}, {-1.74f, -1.74f}, {xa, -1.74f},
          {xa, 1.74f},   {1.74f, 1.74f},   {1.74f, 22.26f},  {22.26f, 22.26f}, {22.26f, 1.74f},  {xb, 1.74f}};
}

struct RingCase {
  const char* what;
  float xa, xb;
  std::vector<Pt> court;  // the footings in the court
};

std::vector<RingCase> RingCases() {
  std::vector<Pt> nine;
  for (float y : {6.0f, 12.0f, 18.0f})
    for (float x : {6.0f, 12.0f, 18.0f}) nine.push_back({x, y});
  return {
      // Open 2.52 m between the frames of the footings at (6, 0) and (12, 0).
      {"open 2.52 m", 7.74f, 10.26f, nine},
      // Open 0.1 m: from the court no line of sight leaves through it.
      {"open 0.1 m", 7.74f, 7.84f, {{6, 12}, {12, 6}, {18, 18}}},
  };
}

// The footings' outlines (2.0 m square, 1.6 m deep): the 16 round the border
// of the grid, then the court's.
std::vector<TExcaElementRec> Footings(const std::vector<Pt>& court) {
  std::vector<TExcaElementRec> out;
  int i = 0;
  for (float y : {0.0f, 6.0f, 12.0f, 18.0f, 24.0f})
    for (float x : {0.0f, 6.0f, 12.0f, 18.0f, 24.0f})
      if (x == 0 || y == 0 || x == 24 || y == 24) out.push_back(Element("F1", Square(x, y, 2.0f), -1.6f));
  for (const Pt& p : court) out.push_back(Element("F1", Square(p.x, p.y, 2.0f), -1.6f));
  for (auto& e : out) e.set_ci(i++);
  return out;
}

TEST(MassCourt, MembersInItsCourtAreNotTakenAsUnderIt) {
  for (const RingCase& c : RingCases()) {
    SCOPED_TRACE(c.what);
    const std::vector<Pt> ring = RingOpenBetween(c.xa, c.xb);
    const oracle::BPolygon pit = Boost(ring);
    const std::vector<TExcaElementRec> footings = Footings(c.court);
    std::set<int> under;  // by the library: the 16 round the border
    for (const auto& e : footings)
      if (bg::covered_by(oracle::ToBoost(e), pit)) under.insert(e.ci());
    ASSERT_EQ(under.size(), 16u);

    // A new 総掘 tags the members inside its picked outline.
    ExcavationGroup g;
    g.excavation = footings;
    g.ExcaCount = static_cast<int>(footings.size());
    g.MassExcaDepth = -8.0f;
    g.PickPointCount = static_cast<int>(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
      g.PickPoints[i].SetAt<std::int32_t>(8, -1);
      g.PickPoints[i].SetAt<float>(16, ring[i].x);
      g.PickPoints[i].SetAt<float>(20, ring[i].y);
    }
    MarkMassExcaMembers(g);
    for (const auto& e : g.excavation) {
      const bool tagged = e.name() == "F1<#1";
      EXPECT_EQ(tagged, under.count(e.ci()) == 1) << e.name() << " " << e.ci();
      EXPECT_FLOAT_EQ(e.belowexca(), tagged ? -8.0f : 0.0f) << e.ci();
    }

    // The pass swallows the untagged members inside a 総掘 8.0 m deep and
    // widens the others.
    rig::Widening w;
    const TExcaElementRec mass = Element("総掘#1", ring, -8.0f, kPartMass);
    w.g.excavation = {mass};
    w.g.excavation.insert(w.g.excavation.end(), footings.begin(), footings.end());
    w.g.ExcaCount = static_cast<int>(w.g.excavation.size());
    w.g.excaallpickup = {mass};
    w.g.MassExcaCount = 1;
    w.g.PlanMode = 6;
    ApplyExtraDigging(w.g, w.reg, w.formula, w.report);
    std::set<int> kept;
    for (const auto& e : w.g.excavation) {
      if (e.CPart() != kPartFooting) continue;
      kept.insert(e.ci());
      EXPECT_FLOAT_EQ(e.belowexca(), 0.0f) << e.ci();
      EXPECT_NEAR(e.YoboriWidth(), 0.74f, rig::kTol) << e.ci();  // 0.3 x 1.6 / 2 + 0.5
    }
    EXPECT_EQ(kept.size(), c.court.size());
    for (const int ci : kept) EXPECT_EQ(under.count(ci), 0u) << ci;
    // 2.52 m open: the 総掘 16 x 3.48 x 3.48 + 15 gaps of 2.52 x 3.48 =
    // 193.7664 + 131.544 = 325.3104 m2, counted 325.310 x 8.0 = 2,602.480;
    // the nine in the court 3.48 x 3.48 = 12.110 x 1.6 = 19.376 each:
    // 2,602.480 + 174.384 = 2,776.864 (325.3104 x 8 + 9 x 12.1104 x 1.6 =
    // 2,776.873 before the rounding of each element).
    if (c.court.size() == 9) {
      EXPECT_NEAR(rig::Volume(w.g), 2776.864, 0.0015);
    }
  }
}

// --- Frames handed up round a court ------------------------------------------

// The frame from below of the ロの字 ring as a floor hands it up, drawn by
// hand: the outer square counterclockwise, down a slit from (-1.74, -1.74)
// to (1.74, 1.74), round the court clockwise and back.
TExcaElementRec RingFromBelow() {
  return Element("下階1",
                 {{-1.74f, -1.74f}, {16.74f, -1.74f}, {16.74f, 16.74f}, {-1.74f, 16.74f}, {-1.74f, -1.74f},
                  {1.74f, 1.74f}, {1.74f, 13.26f}, {13.26f, 13.26f}, {13.26f, 1.74f}, {1.74f, 1.74f}},
                 4.0f, kPartBelow);
}

// The ground it digs, by the library.
oracle::BArea RingDug() {
  oracle::BArea ring;
  bg::difference(Boost(Rect(-1.74f, -1.74f, 16.74f, 16.74f)), Boost(Rect(1.74f, 1.74f, 13.26f, 13.26f)), ring);
  return ring;
}

// 20 footing frames 3.48 m square round the border of a 6 x 6 grid at 3 m
// (0 .. 15): each overlaps its neighbours by 0.48, together a ring -1.74 ..
// 16.74 outside (18.48 x 18.48 = 341.5104 m2) round a court 1.74 .. 13.26
// (11.52 x 11.52 = 132.7104): 208.8 m2 dug. `open`: without the upper row
// between the corners, a U open upwards.
std::vector<TExcaElementRec> RingOfFrames(bool open = false) {
  std::vector<TExcaElementRec> out;
  for (float y : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 15.0f})
    for (float x : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 15.0f}) {
      const bool border = x == 0 || x == 15 || y == 0 || (y == 15 && !open);
      if (border) out.push_back(Element("F1", Square(x, y, 3.48f), -1.6f));
    }
  return out;
}

ExcavationGroup Traced(std::vector<TExcaElementRec> list, CourtRule rule) {
  ExcavationGroup g;
  g.excavation = std::move(list);
  g.ExcaCount = static_cast<int>(g.excavation.size());
  g.MakeExcaFrames = 1;
  ContourContext ctx;
  ctx.courts = rule;
  TraceExcaContours(g, ctx);
  return g;
}

std::vector<TExcaElementRec> Frames(const ExcavationGroup& g) {
  return {g.excaFrame.begin(), g.excaFrame.begin() + g.ExcaFrameCount};
}

TEST(FramesHandedUp, LeaveOutTheCourtsTheirContoursCloseRound) {
  struct Case {
    const char* what;
    std::vector<TExcaElementRec> list;
    std::vector<double> areas;  // of the frames, in the order traced
    oracle::BArea dug;          // by the library
  };
  std::vector<TExcaElementRec> ring = RingOfFrames();
  std::vector<TExcaElementRec> withIsland = ring;
  // A footing frame in the court, 2.76 .. 6.24 square (12.1104 m2).
  withIsland.push_back(Element("F1", Square(4.5f, 4.5f, 3.48f), -1.6f));
  // The U closed by a 総掘 2.0 m deep over its upper row, -1.74 .. 16.74 by
  // 13.26 .. 16.74: the same ring round the same court.
  std::vector<TExcaElementRec> closed = RingOfFrames(true);
  closed.insert(closed.begin(), Element("総掘#1", Rect(-1.74f, 13.26f, 16.74f, 16.74f), -2.0f, kPartMass));
  // Two elements 0 .. 10 and 10 .. 20 by 0 .. 10 meeting along x = 10, with
  // notches 4 .. 10 and 10 .. 16 by 3 .. 7 that together make a court: 200 -
  // 12 x 4 = 152 m2.
  const std::vector<Pt> left = {{0, 0}, {10, 0}, {10, 3}, {4, 3}, {4, 7}, {10, 7}, {10, 10}, {0, 10}};
  const std::vector<Pt> right = {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 7}, {16, 7}, {16, 3}, {10, 3}};
  const TExcaElementRec island = withIsland.back();
  oracle::BArea ringAndIsland;
  bg::union_(RingDug(), UnionOf({island}), ringAndIsland);
  const std::vector<TExcaElementRec> halves = {Element("F1", left, -1.6f), Element("F2", right, -1.6f)};
  const Case cases[] = {
      {"ロの字", ring, {208.8}, UnionOf(ring)},
      // The frame round the ring, then the island's own.
      {"ロの字, a footing in the court", withIsland, {208.8, 12.1104}, UnionOf(withIsland)},
      {"U closed by a 総掘", closed, {208.8}, UnionOf(closed)},
      {"two halves round a court", halves, {152.0}, UnionOf(halves)},
      // A floor over the ring handing it on with a footing in its court.
      {"the ring from below, a footing in its court", {RingFromBelow(), island}, {208.8, 12.1104}, ringAndIsland},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ExcavationGroup g = Traced(c.list, CourtRule::kUndug);
    const auto frames = Frames(g);
    ASSERT_EQ(frames.size(), c.areas.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_NEAR(frames[i].areattl(), c.areas[i], 0.001) << i;
      EXPECT_EQ(frames[i].name(), "下階" + std::to_string(i + 1));
      EXPECT_EQ(frames[i].CPart(), kPartBelow);
      // The fill point lies in the dug ground.
      EXPECT_TRUE(bg::within(oracle::BPoint{frames[i].FillX(), frames[i].FillY()}, oracle::ToBoost(frames[i]))) << i;
    }
    const oracle::BArea& dug = c.dug;
    double sum = 0;
    for (const auto& f : frames) sum += f.areattl();
    EXPECT_NEAR(sum, oracle::AreaOf(dug), 0.001);
    ASSERT_NO_FATAL_FAILURE(ExpectSameGround(frames, dug));
    // Traced without courts: one frame, counting the court as dug or the
    // footing in it as lost.
    const ExcavationGroup outer = Traced(c.list, CourtRule::kNone);
    EXPECT_EQ(outer.ExcaFrameCount, 1);
    EXPECT_GT(std::fabs(outer.excaFrame[0].areattl() - oracle::AreaOf(dug)), 1.0);
  }
}

// Where no court is closed the frames are those of the outer contours, to
// the byte: the U with a footing in it that sees out, an L, separate frames.
TEST(FramesHandedUp, WithoutACourtAsTheOuterContours) {
  std::vector<TExcaElementRec> u = RingOfFrames(true);
  u.push_back(Element("F1", Square(7.5f, 9.0f, 3.48f), -1.6f));
  const std::vector<TExcaElementRec> lists[] = {
      u,
      {Element("F1", Rect(0, 0, 10, 3), -1.6f), Element("F2", Rect(0, 3, 3, 10), -1.6f)},
      {Element("F1", Square(0, 0, 3.48f), -1.6f), Element("F2", Square(10, 0, 3.48f), -1.6f)},
  };
  for (const auto& list : lists) {
    const ExcavationGroup with = Traced(list, CourtRule::kUndug), without = Traced(list, CourtRule::kNone);
    ASSERT_EQ(with.ExcaFrameCount, without.ExcaFrameCount);
    for (int i = 0; i < with.ExcaFrameCount; ++i) EXPECT_TRUE(with.excaFrame[i] == without.excaFrame[i]) << i;
    ASSERT_NO_FATAL_FAILURE(ExpectSameGround(Frames(with), UnionOf(list)));
  }
}

// A round court of n sides and radius r in a square of side 3r, the ring
// drawn as two halves meeting along y = 0. Joined, the frame holds 4 + n +
// 2 vertices: a court of 100 sides (radius 10) is left out (900 - 50 x 100
// x sin 3.6 degrees = 900 - 313.9526 = 586.0474 m2); one of 232 (radius 30,
// a vertex standing 30 x (1 - cos(360 / 232 degrees)) = 0.011 m off the
// line through its neighbours) would take the frame past 222 vertices: the
// ground is stored in pieces that tile it, the court left out all the same
// (8,100 - 450 x 232 x sin(360 / 232 degrees) = 8,100 - 2,827.09 =
// 5,272.91 m2). Of radius 10 the vertices of 232 sides stand 0.0037 m off
// that line, within the snap: the court is drawn with every other vertex
// (each left out 0.0037 m off the side that replaces it) and joined to one
// frame.
TEST(FramesHandedUp, ACourtTheFrameCannotHoldIsLeftOutInPieces) {
  struct Case {
    int n;
    double r;
  } cases[] = {{100, 10}, {232, 30}, {232, 10}};
  for (const auto& [n, r] : cases) {
    SCOPED_TRACE(std::to_string(n) + " sides, radius " + std::to_string(r));
    auto at = [&](int k) {
      const double t = 2 * rig::kPi * k / n;
      return rig::At(r * std::cos(t), r * std::sin(t));
    };
    const float h = static_cast<float>(1.5 * r);
    std::vector<Pt> lower = {{-h, -h}, {h, -h}, {h, 0}};
    for (int k = n; k >= n / 2; --k) lower.push_back(at(k % n));  // 0 down to -180 degrees
    lower.push_back({-h, 0});
    std::vector<Pt> upper = {{-h, 0}};
    for (int k = n / 2; k >= 0; --k) upper.push_back(at(k));  // 180 down to 0 degrees
    upper.push_back({h, 0});
    upper.push_back({h, h});
    upper.push_back({-h, h});
    const std::vector<TExcaElementRec> list = {Element("F1", lower, -1.6f), Element("F2", upper, -1.6f)};
    const ExcavationGroup g = Traced(list, CourtRule::kUndug);
    const double square = 9 * r * r, court = 0.5 * n * r * r * std::sin(2 * rig::kPi / n);
    EXPECT_NEAR(oracle::AreaOf(UnionOf(list)), square - court, 0.002 * r);
    double stored = 0;
    for (const auto& f : Frames(g)) stored += f.areattl();
    if (n == 100) {
      ASSERT_EQ(g.ExcaFrameCount, 1);
      EXPECT_EQ(g.excaFrame[0].ptnum(), 4 + n + 2);
      EXPECT_NEAR(stored, square - court, 0.002);
    } else if (r > 10) {
      ASSERT_GE(g.ExcaFrameCount, 2);
      EXPECT_NEAR(stored, square - court, 0.01);
      EXPECT_LT(frame_pieces::Apart(frame_pieces::ExpectTiling(Frames(g)), UnionOf(list)), 0.01);
    } else {
      ASSERT_EQ(g.ExcaFrameCount, 1);
      EXPECT_LE(g.excaFrame[0].ptnum(), 222);
      // The court no more than 0.0037 x 2 pi x 10 = 0.23 m2 less.
      EXPECT_GT(stored, square - court);
      EXPECT_LT(stored, square - court + 0.23);
    }
  }
}

// A basement's body frames: its members' outlines (3.0 m squares round the
// border, meeting along their sides: -1.5 .. 16.5 round 1.5 .. 13.5, 324 -
// 144 = 180 m2) leave out the court round the ground the frame from below
// left undug; over a frame from below without a court, the body frame is the
// outer contour, 324 m2, as before.
TEST(BodyFrames, LeaveOutTheCourtRoundGroundLeftUndug) {
  std::vector<TExcaElementRec> body;
  for (float y : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 15.0f})
    for (float x : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 15.0f})
      if (x == 0 || x == 15 || y == 0 || y == 15) body.push_back(Element("F1", Square(x, y, 3.0f), -1.6f));
  struct Case {
    const char* what;
    TExcaElementRec below;
    CourtRule rule;
    double area;
  };
  const Case cases[] = {
      {"ring from below", RingFromBelow(), CourtRule::kBelow, 180.0},
      {"ring from below, no rule", RingFromBelow(), CourtRule::kNone, 324.0},
      {"square from below", Element("下階1", Rect(-1.74f, -1.74f, 16.74f, 16.74f), 4.0f, kPartBelow),
       CourtRule::kBelow, 324.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    g.excavation = body;
    g.ExcaCount = static_cast<int>(body.size());
    g.MakeBodyFrames = 1;
    const std::vector<TExcaElementRec> below = {c.below};
    ContourContext ctx;
    ctx.courts = c.rule;
    ctx.below = &below;
    TraceExcaContours(g, ctx);
    ASSERT_EQ(g.BodyFrameCount, 1);
    EXPECT_NEAR(g.bodyframe[0].areattl(), c.area, 0.001);
    EXPECT_EQ(g.bodyframe[0].CPart(), kPartBody);
  }
}

// The inside test of the members: the crossing rule, the border (a vertex
// within 0.005 in both coordinates, a side within 0.001) counting as inside.
TEST(CourtFromBelow, InsideByTheCrossingRuleBorderIncluded) {
  const TExcaElementRec ring = RingFromBelow();
  PolygonWork w;
  w.LoadWorkPolygon(ring);
  const struct {
    float x, y;
    bool in;
  } points[] = {
      {0, 0, true},                 // in the ring, on the slit
      {7.5f, 7.5f, false},          // in the court
      {1.74f, 7.5f, true},          // on the court's side
      {1.7405f, 7.5f, true},        // 0.0005 into the court: on its side
      {1.7415f, 7.5f, false},       // 0.0015 into it
      {13.256f, 13.256f, true},     // 0.004 into the court by its corner (13.26, 13.26)
      {13.2535f, 13.2535f, false},  // 0.0065 into it both ways
      {16.7405f, 7.5f, true},       // 0.0005 outside the outer side
      {20, 7.5f, false},
  };
  for (const auto& p : points) EXPECT_EQ(PointInWorkRegion(w, p.x, p.y), p.in) << p.x << ", " << p.y;
}

// On the floor above, the ring from below (4.0 m above the floor) holds the
// members on it but not those in its court, and cuts what crosses into the
// court. Frames 1.6 m deep, 3.48 square: in the court at (4.5, 4.5), 12.110
// x 1.6 = 19.376; on the ring at (0, 0), nothing; across its inner side at
// (13.5, 7.5), 11.76 .. 13.26 left: 1.5 x 3.48 = 5.220 x 1.6 = 8.352;
// 19.376 + 8.352 = 27.728 m3.
TEST(CourtFromBelow, MembersInItAreOnUndugGround) {
  const TExcaElementRec below = RingFromBelow();
  const oracle::BArea ring = RingDug();
  struct Member {
    Pt at;
    bool inside;
  };
  const Member members[] = {{{4.5f, 4.5f}, false}, {{0, 0}, true}, {{13.5f, 7.5f}, false}, {{15, 9}, true}};
  ExcavationGroup g;
  g.excavation = {below};
  for (const Member& m : members) {
    SCOPED_TRACE(std::to_string(m.at.x) + ", " + std::to_string(m.at.y));
    const TExcaElementRec e = Element("F1", Square(m.at.x, m.at.y, 3.48f), -1.6f);
    EXPECT_EQ(bg::covered_by(oracle::ToBoost(e), ring), m.inside);
    EXPECT_EQ(ElementInside(g.poly, e, below), m.inside);
    if (m.at.x != 15) g.excavation.push_back(e);
  }
  g.ExcaCount = static_cast<int>(g.excavation.size());
  EXPECT_NEAR(rig::Volume(g), 27.728, 0.0005);
}

}  // namespace
}  // namespace mirn::excavation::courts
