// Crossing elements whose ground comes in many pieces (zig-zags of three
// and four lobes, a star whose ground needs more points than a frame
// holds), listed first on floors large enough that the list moves as the
// pass adds the pieces: traced by their ground, the footings' ground once,
// the floor given back byte for byte. Against the polygon library, at 0,
// 0.7 and 30 degrees placed 2 km out, and every 15 degrees at the origin
// and 5 km out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossing_shapes.h"
#include "excavation/traced_floor.h"
#include "frame_pieces.h"
#include "handed_up.h"

namespace mirn::excavation::tracer_pieces {
namespace {

using handed_up::Placement;
namespace bg = oracle::bg;
using namespace crossing_shapes;

// `count` footing frames 1 m square, rows of 73 from (0, 0) up, side by
// side: 7 full rows are one rectangle 73 x 7 = 511 m2.
std::vector<Local> Footings(int count) {
  std::vector<Local> out;
  for (int k = 0; k < count; ++k) out.push_back(handed_up::Square(k % 73 + 0.5, k / 73 + 0.5, 1));
  return out;
}

TExcaElementRec At(const Placement& p, const std::string& name, const Local& pts) {
  return handed_up::Placed(name, pts, p, -1.5f);
}

// The elements as listed: the crossing one, then the footings; the list
// holds no room to spare, so that it moves when the pass adds a piece.
std::vector<TExcaElementRec> Floor(const Placement& at, const Local& crossing, int footings) {
  std::vector<TExcaElementRec> list{At(at, "X1", crossing)};
  for (const Local& f : Footings(footings)) list.push_back(At(at, "F1", f));
  list.shrink_to_fit();
  return list;
}

frame_pieces::Traced Trace(const std::vector<TExcaElementRec>& elements) {
  return frame_pieces::TraceMade([&] {
    ExcavationGroup g;
    g.excavation = elements;
    g.excavation.shrink_to_fit();
    g.ExcaCount = static_cast<int>(elements.size());
    g.CurrentGL = -0.3f;
    return g;
  });
}

// The ground by hand, as elements: the crossing element's and the
// footings'.
std::vector<TExcaElementRec> Dug(const Placement& at, const Crossing& c, int footings) {
  std::vector<TExcaElementRec> out;
  for (const Local& g : c.ground) out.push_back(At(at, "G", g));
  for (const Local& f : Footings(footings)) out.push_back(At(at, "G", f));
  return out;
}

// Points of a grid this far apart are asked in which frames they lie:
// finer over a small ground.
double Step(const Crossing& c, int footings) { return footings >= 70 || c.area > 100 ? 0.25 : 0.05; }

// The floor handed up tiles the crossing element's ground and the
// footings' (each footing 1 x 1 = 1 m2); nothing told; the elements given
// back byte for byte.
void ExpectHandedUp(const frame_pieces::Traced& r, const std::vector<TExcaElementRec>& elements, const Placement& at,
                    const Crossing& c, int footings) {
  EXPECT_TRUE(r.told.empty()) << r.told.front();
  handed_up::ExpectSameGround(r.g, Dug(at, c, footings), c.area + footings, 0, Step(c, footings));
  ASSERT_EQ(r.g.excavation.size(), elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i)
    EXPECT_TRUE(r.g.excavation[i].Raw() == elements[i].Raw()) << "element " << i;
}

// --- The ground a crossing element winds round ---

// Each crossing path's ground, by hand, at every 15 degrees and off the
// axes by a fraction of a degree, at the origin and 5 km out: pieces that
// each fit a frame and overlap nowhere, covering it.
TEST(TracerPieces, TheGroundEachCrossingElementWindsRound) {
  std::vector<Placement> places;
  for (int d = 0; d < 360; d += 15) places.push_back({double(d), 0, 0, 0, 0});
  for (double d : {0.7, 89.3, 180.4}) places.push_back({d, 0, 0, 0, 0});
  const std::size_t n = places.size();
  for (std::size_t i = 0; i < n; ++i) places.push_back({places[i].deg, 0, 0, 5000, -3000});
  for (const Crossing& c : kCrossings) {
    for (const Placement& at : places) {
      SCOPED_TRACE(std::string(c.what) + " at " + handed_up::Name(at));
      const TExcaElementRec e = At(at, "X1", c.path);
      const std::vector<clip::P> pts = clip::PointsOf(e);
      ASSERT_TRUE(HoldsGround(pts));
      ASSERT_TRUE(SidesCross(pts));
      clip::Pieces pieces;
      ASSERT_TRUE(GroundWoundRound(pts, pieces));
      EXPECT_GE(static_cast<int>(pieces.size()), c.pieces);
      ExcavationGroup made;
      for (const auto& p : pieces) {
        ASSERT_LT(p.size(), static_cast<std::size_t>(exca_layout::kMaxPoints));
        clip::SetPoints(made.excaFrame[static_cast<std::size_t>(made.ExcaFrameCount)], p);
        auto& f = made.excaFrame[static_cast<std::size_t>(made.ExcaFrameCount++)];
        f.set_areattl(static_cast<float>(std::fabs(clip::SignedArea2(p)) / 2));
      }
      handed_up::ExpectSameGround(made, Dug(at, c, 0), c.area, 0, Step(c, 0));
    }
  }
}

// --- Floors that move as the pass grows them ---

// Each crossing element listed first before 511 footing frames, the list
// with no room to spare: the pass adds its pieces after the list, which
// moves under it; traced from freed storage, the pieces after the second
// were copies of what the list no longer held. At 0 degrees, 0.7 degrees
// and 30 degrees placed 2 km out.
TEST(TracerPieces, ACrossingElementFirstOnAFloorOfHundredsOfFootings) {
  const Placement places[] = {{0, 0, 0, 0, 0}, {0.7, 0, 0, 0, 0}, {30, 0, 0, 2000, 0}};
  for (const Crossing& c : kCrossings) {
    for (const Placement& at : places) {
      SCOPED_TRACE(std::string(c.what) + " at " + handed_up::Name(at));
      const std::vector<TExcaElementRec> elements = Floor(at, c.path, 511);
      ASSERT_EQ(elements.capacity(), 512u);
      const frame_pieces::Traced r = Trace(elements);
      ExpectHandedUp(r, elements, at, c, 511);
    }
  }
}

// Floors of every size up to past a move, the zig-zag of three lobes
// first, every 15 degrees: whenever the list moves, the same ground.
TEST(TracerPieces, FloorsOfEverySizeAtEveryAngle) {
  const int sizes[] = {0, 1, 2, 72, 73, 146};
  for (int d = 0; d < 360; d += 15) {
    for (const int footings : sizes) {
      const Placement at{double(d), 0, 0, d % 30 ? 0.0 : 2000.0, 0};
      SCOPED_TRACE(std::to_string(footings) + " footings at " + handed_up::Name(at));
      const std::vector<TExcaElementRec> elements = Floor(at, kZig3, footings);
      ExpectHandedUp(Trace(elements), elements, at, kCrossings[0], footings);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The stand-in list the pass traces: the crossing element's first piece in
// its place, the others after the list, each the element as drawn (name,
// part, depth, kind) with the piece's points; given back byte for byte but
// the marks the pass leaves, and untouched where nothing crosses.
TEST(TracerPieces, TheStandInListAndItsRestore) {
  const Placement at{30, 0, 0, 2000, 0};
  std::vector<TExcaElementRec> elements = Floor(at, kZig3, 3);
  elements.insert(elements.begin() + 2, At(at, "X2", kZig4));
  elements[0].set_CPart(kPartMatSlab);
  elements[0].set_Cdepth(-2.25f);
  ExcavationGroup g;
  g.excavation = elements;
  g.excavation.shrink_to_fit();
  {
    TracedFloor floor(g);
    EXPECT_TRUE(floor.LeftOut().empty());
    // 3 + 4 lobes: 2 + 3 more after the 5 drawn.
    ASSERT_EQ(g.excavation.size(), 5u + 2 + 3);
    for (std::size_t i : {0, 2, 5, 6, 7, 8, 9}) {
      const TExcaElementRec& drawn = elements[i < 5 ? i : i < 7 ? 0 : 2];
      const TExcaElementRec& piece = g.excavation[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(piece.name(), drawn.name());
      EXPECT_EQ(piece.CPart(), drawn.CPart());
      EXPECT_EQ(piece.Cdepth(), drawn.Cdepth());
      EXPECT_EQ(piece.atri(), drawn.atri());
      EXPECT_EQ(piece.ptnum(), 4);
      EXPECT_TRUE(floor.Replaced(i));
    }
    for (std::size_t i : {1, 3, 4}) {
      EXPECT_TRUE(g.excavation[i].Raw() == elements[i].Raw()) << i;
      EXPECT_FALSE(floor.Replaced(i)) << i;
    }
    g.excavation[0].set_con(99);
    floor.Restore();
    ASSERT_EQ(g.excavation.size(), elements.size());
    EXPECT_EQ(g.excavation[0].con(), 99);
    g.excavation[0].set_con(0);
    for (std::size_t i = 0; i < elements.size(); ++i) EXPECT_TRUE(g.excavation[i].Raw() == elements[i].Raw()) << i;
  }
  // Restored once: the floor's end leaves the list as it is.
  ASSERT_EQ(g.excavation.size(), elements.size());
  const std::vector<TExcaElementRec> sound(elements.begin() + 1, elements.begin() + 2);
  ExcavationGroup h;
  h.excavation = sound;
  {
    TracedFloor floor(h);
    EXPECT_FALSE(floor.Replaced(0));
  }
  EXPECT_TRUE(h.excavation[0].Raw() == sound[0].Raw());
}

}  // namespace
}  // namespace mirn::excavation::tracer_pieces
