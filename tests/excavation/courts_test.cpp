// Ground an outline closes round but never digs. A member in the court of a
// ring-like 総掘 is not under it, whether or not a straight line leaves the
// court through the ring's opening; the floor above counts a member in the
// court of a frame from below (a ring drawn down a slit) as on undug ground.
// Expected sets and volumes come from the polygon library or are worked by
// hand beside each case.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/exca_frames.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "excavation/polygon_oracle.h"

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

// The frame from below of the ロの字 ring as a floor hands it up, drawn by
// hand: the outer square counterclockwise, down a slit from (-1.74, -1.74)
// to (1.74, 1.74), round the court clockwise and back.
TExcaElementRec RingFromBelow() {
  return Element("下階1",
                 {{-1.74f, -1.74f}, {16.74f, -1.74f}, {16.74f, 16.74f}, {-1.74f, 16.74f}, {-1.74f, -1.74f},
                  {1.74f, 1.74f}, {1.74f, 13.26f}, {13.26f, 13.26f}, {13.26f, 1.74f}, {1.74f, 1.74f}},
                 4.0f, kPartBelow);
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
  oracle::BArea ring;
  bg::difference(Boost(Rect(-1.74f, -1.74f, 16.74f, 16.74f)), Boost(Rect(1.74f, 1.74f, 13.26f, 13.26f)), ring);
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
