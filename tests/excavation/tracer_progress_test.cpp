// The contour pass over elements no contour can start from: elements of
// one or two points or of no area listed before footings take no part, and
// the floor hands up what it hands up without them; an element whose sides
// cross is traced by the ground it winds round, or left out and named where
// that ground cannot be made. Every frame within the ground the sound
// elements dig, none twice, none overlapping, at 0 degrees and turned 30
// degrees far out; a random run of such floors against the polygon library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "excavation/contour_tracing.h"
#include "frame_pieces.h"
#include "handed_up.h"
#include "support/scoped_dialogs.h"

namespace mirn::excavation::tracer_progress {
namespace {

using handed_up::Local;
using handed_up::Placement;
namespace bg = oracle::bg;

// At the origin unturned, and turned 30 degrees about it placed at (2000, 0).
const Placement kPlacements[] = {{0, 0, 0, 0, 0}, {30, 0, 0, 2000, 0}};

TExcaElementRec At(const Placement& p, const std::string& name, const Local& pts) {
  return handed_up::Placed(name, pts, p, -1.5f);
}

Local Moved(Local pts, double dx, double dy) {
  for (auto& [u, v] : pts) u += dx, v += dy;
  return pts;
}

// Elements no contour can start from, all below the footings.
const Local kPoint{{2, -1}};
const Local kTwoPoints{{1, -1.5}, {4, -1.5}};
// Within 0.005 of one line: no area at the 0.01 snap (4 x 0.005 / 2 = 0.01 m2 by the shoelace).
const Local kFlat{{0, -3}, {4, -3}, {2, -2.995}};

// Footings: a 3 m square, 9 m2, and a triangle 3 x 3 / 2 = 4.5 m2, 3 m apart.
const Local kSquare{{0, 0}, {3, 0}, {3, 3}, {0, 3}};
const Local kTriangle{{6, 0}, {9, 0}, {6, 3}};

// Five points whose first and third sides cross at (2, 1): on the left
// (0, 0) (2, 1) (0, 2) (-1, 1), wound counterclockwise, by the shoelace
// (0 + 4 + 2 + 0) / 2 = 3 m2; on the right (2, 1) (4, 0) (4, 2), wound
// clockwise, 2 x 2 / 2 = 2 m2; its shoelace area 3 - 2 = 1 m2, its ground
// 3 + 2 = 5 m2. Every vertex lies on the outline of that ground.
const Local kFish{{0, 0}, {4, 2}, {4, 0}, {0, 2}, {-1, 1}};
const Local kFishLeft{{0, 0}, {2, 1}, {0, 2}, {-1, 1}};
const Local kFishRight{{2, 1}, {4, 0}, {4, 2}};
// A bow-tie: sides (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1); two
// triangles of 2 x 1 / 2 = 1 m2 each, its shoelace area 0.
const Local kBowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
const Local kBowLeft{{0, 0}, {1, 1}, {0, 2}};
const Local kBowRight{{1, 1}, {2, 0}, {2, 2}};

// A pentagram of radius 1.5 about (12, 1.5): the five points of a regular
// pentagon taken every second one, so that every side crosses two others
// and every vertex lies on the outline of its ground; that ground, the star
// of ten points (radii R = 1.5 and r = R cos 72 / cos 36 between them),
// 10 x R r sin 36 / 2 = 5 R r sin 36 m2, its middle wound round twice.
constexpr double kStarR = 1.5;
Local Pentagram(bool star) {
  const double pi = 3.141592653589793, r = kStarR * std::cos(0.4 * pi) / std::cos(0.2 * pi);
  Local pts;
  for (int k = 0; k < (star ? 10 : 5); ++k) {
    const double t = pi / 2 + (star ? k * pi / 5 : k * 4 * pi / 5), rad = star && k % 2 ? r : kStarR;
    pts.push_back({12 + rad * std::cos(t), 1.5 + rad * std::sin(t)});
  }
  return pts;
}
double StarArea() {
  const double pi = 3.141592653589793;
  return 5 * kStarR * (kStarR * std::cos(0.4 * pi) / std::cos(0.2 * pi)) * std::sin(0.2 * pi);
}

using frame_pieces::Traced;

// The floor as drawn, no overlap pass before, traced for the floor above.
Traced Trace(const std::vector<TExcaElementRec>& elements) {
  return frame_pieces::TraceMade([&] {
    ExcavationGroup g;
    g.excavation = elements;
    g.ExcaCount = static_cast<int>(elements.size());
    g.CurrentGL = -0.3f;
    return g;
  });
}

bool SameBytes(const TExcaElementRec& a, const TExcaElementRec& b) { return a.Raw() == b.Raw(); }

// No two frames alike, point for point.
void ExpectNoneTwice(const std::vector<TExcaElementRec>& frames) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      const auto a = clip::PointsOf(frames[i]), b = clip::PointsOf(frames[j]);
      const bool same = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](clip::P p, clip::P q) {
                          return p.x == q.x && p.y == q.y;
                        });
      EXPECT_FALSE(same) << frames[i].name() << " and " << frames[j].name();
    }
}

// The frames tile the ground `dug` digs (simple outlines): on a grid of
// points 0.2 m apart, those clear of every side lie in one frame where they
// lie in that ground and in none elsewhere, and the frames' areas add up
// to the union's (`area` by hand, or NaN); none stored twice. (Parts that
// touch at a point, as a crossing element's do, are one frame that meets
// itself there, as footings that touch at a corner are.)
void ExpectGround(const Traced& r, const std::vector<TExcaElementRec>& dug, double area) {
  ExpectNoneTwice(r.Frames());
  for (const auto& f : r.Frames()) {
    EXPECT_GE(f.ptnum(), 3) << f.name();
    EXPECT_GT(f.areattl(), 0) << f.name();
  }
  handed_up::ExpectSameGround(r.g, dug, area, 0, 0.2);
}

// --- Floors by hand -------------------------------------------------------------

TEST(TracerProgress, ElementsNoContourStartsFromLeaveEveryFrameHandedUpOnce) {
  struct Case {
    const char* what;
    std::vector<Local> elements;
    std::vector<Local> dug;  // the ground, in simple outlines
    double area;             // m2, by hand
    int outlines;            // the most the pass may trace
  };
  const Case cases[] = {
      {"one point and two points before a square and a triangle", {kPoint, kTwoPoints, kSquare, kTriangle},
       {kSquare, kTriangle}, 9 + 4.5, 2},
      {"no area at the snap before them", {kFlat, kSquare, kTriangle}, {kSquare, kTriangle}, 13.5, 2},
      {"the crossing five points alone", {kFish}, {kFishLeft, kFishRight}, 3 + 2, 2},
      // The square (3.5, -0.5)-(5, 1), 1.5 x 1.5 = 2.25 m2, overlaps the
      // right part where x > 3.5 and y < 1: between its lower side
      // y = 1 - (x - 2) / 2 and y = 1, the integral of (x - 2) / 2 from 3.5
      // to 4, (2^2 - 1.5^2) / 4 = 0.4375 m2. With the 3 m square at x 6 to 9:
      // 5 + 2.25 - 0.4375 + 9 = 15.8125 m2.
      {"the crossing five points beside footings, one point first",
       {kPoint, kFish, {{3.5, -0.5}, {5, -0.5}, {5, 1}, {3.5, 1}}, Moved(kSquare, 6, 0)},
       {kFishLeft, kFishRight, {{3.5, -0.5}, {5, -0.5}, {5, 1}, {3.5, 1}}, Moved(kSquare, 6, 0)}, 15.8125, 4},
      // 1 + 1 + the square (3, 0)-(5, 2), 4 m2.
      {"a bow-tie beside a footing", {kBowTie, {{3, 0}, {5, 0}, {5, 2}, {3, 2}}},
       {kBowLeft, kBowRight, {{3, 0}, {5, 0}, {5, 2}, {3, 2}}}, 6, 3},
      {"a pentagram beside footings, one point first", {kPoint, Pentagram(false), kSquare, kTriangle},
       {Pentagram(true), kSquare, kTriangle}, StarArea() + 13.5, 3},
  };
  for (const Placement& at : kPlacements) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + handed_up::Name(at));
      std::vector<TExcaElementRec> elements, dug;
      for (const Local& pts : c.elements) elements.push_back(At(at, "F" + std::to_string(elements.size() + 1), pts));
      for (const Local& pts : c.dug) dug.push_back(At(at, "G", pts));
      const Traced r = Trace(elements);
      EXPECT_TRUE(r.told.empty()) << r.told.front();
      EXPECT_GE(r.outlines, 1);
      EXPECT_LE(r.outlines, c.outlines);
      ASSERT_GE(r.g.ExcaFrameCount, 1);
      ExpectGround(r, dug, c.area);
      // The floor given back as drawn, every mark 0.
      ASSERT_EQ(r.g.excavation.size(), elements.size());
      for (std::size_t i = 0; i < elements.size(); ++i) EXPECT_TRUE(SameBytes(r.g.excavation[i], elements[i])) << i;
    }
  }
}

// A floor hands up, byte for byte, what it hands up without the elements
// that take no part, wherever they stand in the list; one contour traced
// alone starts from the lowest sound vertex.
TEST(TracerProgress, ElementsOfNoGroundChangeNothingHandedUp) {
  for (const Placement& at : kPlacements) {
    SCOPED_TRACE(handed_up::Name(at));
    const TExcaElementRec square = At(at, "F1", kSquare), triangle = At(at, "F2", kTriangle);
    const Traced sound = Trace({square, triangle});
    ASSERT_EQ(sound.g.ExcaFrameCount, 2);
    const Traced with = Trace({At(at, "P", kPoint), square, At(at, "L", kTwoPoints), triangle, At(at, "Z", kFlat)});
    EXPECT_EQ(with.outlines, sound.outlines);
    ASSERT_EQ(with.g.ExcaFrameCount, sound.g.ExcaFrameCount);
    for (int i = 0; i < sound.g.ExcaFrameCount; ++i)
      EXPECT_TRUE(SameBytes(with.g.excaFrame[static_cast<std::size_t>(i)], sound.g.excaFrame[static_cast<std::size_t>(i)]))
          << i;
    ExcavationGroup alone;
    alone.excavation = {At(at, "P", kPoint), At(at, "L", kTwoPoints), square};
    alone.ExcaCount = 3;
    alone.MakeExcaFrames = 1;
    test::ScopedDialogs dialogs;
    const TracedContour c = TraceExcaContour(alone, {});
    EXPECT_EQ(c.result, ContourResult::kStored);
    EXPECT_EQ(alone.ExcaFrameCount, 1);
    EXPECT_NEAR(alone.excaFrame[0].areattl(), 9, 0.001);
    EXPECT_EQ(c.start, 2);
  }
}

// 43 squares 1 m wide, 3 m apart, after a point below them: 43 outlines,
// 41 stored, and one message naming the 43 - 41 = 2 left.
TEST(TracerProgress, AFullTableIsToldOnceByDistinctOutlines) {
  std::vector<TExcaElementRec> elements{At(kPlacements[0], "P", kPoint)};
  for (int i = 0; i < 43; ++i) elements.push_back(At(kPlacements[0], "F", Moved({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 3 * i, 0)));
  const Traced r = Trace(elements);
  EXPECT_EQ(r.outlines, 43);
  EXPECT_EQ(r.g.ExcaFrameCount, kMaxFrames);
  NotStored full;
  full.tableFull = 2;
  EXPECT_EQ(r.told, std::vector<std::string>{NotStoredMessage(full)});
  ExpectNoneTwice(r.Frames());
}

// A crossing element 200 km across is beyond what the ground it winds round
// can be made on: left out, named once, the footing beside it handed up.
TEST(TracerProgress, ACrossingElementWhoseGroundCannotBeMadeIsNamed) {
  const Traced r = Trace({At(kPlacements[0], "X1", {{0, 0}, {2e5, 2e5}, {2e5, 0}, {0, 2e5}}),
                       At(kPlacements[0], "F1", Moved(kSquare, -10, 0))});
  NotStored left;
  left.crossing = {"X1"};
  EXPECT_EQ(NotStoredMessage(left), "辺が交差した根切要素「X1」は、囲む範囲を求められないため、外形に含めていません（1 個）。");
  EXPECT_EQ(r.told, std::vector<std::string>{NotStoredMessage(left)});
  EXPECT_EQ(r.outlines, 1);
  ASSERT_EQ(r.g.ExcaFrameCount, 1);
  EXPECT_NEAR(r.g.excaFrame[0].areattl(), 9, 0.001);
}

// --- A random run ---------------------------------------------------------------

// Floors of 3 to 9 footings (squares and rectangles of 1 to 4 m, some
// overlapping, the overlaps resolved), at a random turn placed at the
// origin or far out, with one to three elements no contour starts from
// put in the list at random places: a point, two points, a flat one, the
// crossing five points or a bow-tie, scaled and placed at random, the
// crossing ones clear of the footings. Against the polygon library: the
// frames tile the footings and the crossing ones' ground; with no crossing
// element, byte for byte the frames of the floor without them. The pass
// traces no more outlines than the floor has elements and parts.
TEST(TracerProgress, RandomFloorsWithElementsNoContourStartsFrom) {
  std::mt19937 rng(1392026);
  auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int run = 0; run < 40; ++run) {
    const Placement at{run % 4 == 0 ? 30.0 : std::floor(real(0, 360)), 0, 0, run % 2 ? 2000.0 : 0.0, run % 3 ? 0.0 : -1500.0};
    SCOPED_TRACE("run " + std::to_string(run) + " at " + handed_up::Name(at));
    std::vector<TExcaElementRec> footings;
    const int count = 3 + pick(7);
    for (int k = 0; k < count; ++k) {
      const double x = real(0, 14), y = real(0, 14), w = real(1, 4), h = pick(2) ? w : real(1, 4);
      footings.push_back(At(at, "F" + std::to_string(k + 1), {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}));
    }
    const ExcavationGroup resolved = oracle::Resolved(footings);
    std::vector<TExcaElementRec> sound;
    for (const auto& e : resolved.excavation)
      if (e.atri() != -1 && e.ptnum() >= 3) sound.push_back(e);
    std::vector<TExcaElementRec> elements = sound, dug = sound;
    bool crossing = false;
    int parts = static_cast<int>(sound.size());
    const int damaged = 1 + pick(3);
    for (int k = 0; k < damaged; ++k) {
      const int kind = pick(5);
      const double s = real(0.5, 1.5);
      // Crossing ones to the left of the footings, 6 m apart.
      const double dx = kind >= 3 ? -8 : real(-2, 16), dy = kind >= 3 ? 6.0 * k : real(-2, 16);
      auto scaled = [&](Local pts) {
        for (auto& [u, v] : pts) u = dx + s * u, v = dy + s * v;
        return pts;
      };
      const Local shapes[] = {kPoint, kTwoPoints, kFlat, kFish, kBowTie};
      // The flat one keeps its 0.005 m off the line whatever the scale.
      const Local pts = kind == 2 ? Moved(kFlat, dx, dy) : scaled(shapes[kind]);
      const auto where = elements.begin() + pick(static_cast<int>(elements.size()) + 1);
      elements.insert(where, At(at, "D" + std::to_string(k + 1), pts));
      if (kind >= 3) {
        crossing = true;
        parts += 2;
        dug.push_back(At(at, "G", scaled(kind == 3 ? kFishLeft : kBowLeft)));
        dug.push_back(At(at, "G", scaled(kind == 3 ? kFishRight : kBowRight)));
      }
    }
    const Traced r = Trace(elements);
    EXPECT_TRUE(r.told.empty()) << r.told.front();
    EXPECT_LE(r.outlines, parts);
    ExpectGround(r, dug, std::numeric_limits<double>::quiet_NaN());
    if (!crossing) {
      const Traced without = Trace(sound);
      ASSERT_EQ(r.g.ExcaFrameCount, without.g.ExcaFrameCount);
      for (int i = 0; i < r.g.ExcaFrameCount; ++i)
        EXPECT_TRUE(SameBytes(r.g.excaFrame[static_cast<std::size_t>(i)], without.g.excaFrame[static_cast<std::size_t>(i)]));
    }
    ASSERT_EQ(r.g.excavation.size(), elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) EXPECT_TRUE(SameBytes(r.g.excavation[i], elements[i])) << i;
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace mirn::excavation::tracer_progress
