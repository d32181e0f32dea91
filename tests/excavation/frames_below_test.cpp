// The frames handed to the floor above cover exactly the ground the floor
// digs: long basements a little off square, corners stepping diagonally,
// yards closed at a corner, courts touching the outer contour, floors
// hundreds of metres wide, and random basements against the polygon
// library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_frames.h"
#include "handed_up.h"

namespace mirn::excavation::frames_below {
namespace {

using namespace handed_up;

constexpr double kNoHand = std::numeric_limits<double>::quiet_NaN();

// Frames 6.76 m square (5.6 m deep) on a 6 m grid, at the given cells.
std::vector<TExcaElementRec> Frames(const std::vector<std::pair<int, int>>& cells, const Placement& at) {
  std::vector<TExcaElementRec> out;
  for (const auto& [i, j] : cells) out.push_back(Placed("F1", Square(6.0 * i, 6.0 * j, 6.76), at, -5.6f));
  return out;
}

// A footing frame of the floor above (3.48 m square) at a point of the plan.
TExcaElementRec Above(double x, double y, const Placement& at) { return Placed("F5", Square(x, y, 3.48), at, -1.6f); }

int FramesHolding(const ExcavationGroup& g, const TExcaElementRec& e) {
  ExcavationGroup w;
  int in = 0;
  for (int i = 0; i < g.ExcaFrameCount; ++i) in += ElementInside(w.poly, e, g.excaFrame[static_cast<std::size_t>(i)]);
  return in;
}

// The bar of 13 frames (0 .. 12, 2) and the stem two frames below its
// second, or (the U) two frames below each end:
// T: 78.76 x 6.76 + 6.76 x 12 = 532.4176 + 81.12 = 613.5376 m2;
// U: 532.4176 + 2 x 81.12 = 694.6576 m2.
std::vector<std::pair<int, int>> LongBar(bool u) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < 13; ++i) cells.push_back({i, 2});
  if (u) {
    for (int j : {1, 0}) cells.push_back({0, j}), cells.push_back({12, j});
  } else {
    cells.push_back({1, 1});
    cells.push_back({1, 0});
  }
  return cells;
}

TEST(FramesBelow, LongBasementsOffSquareKeepEveryFrameOfTheBar) {
  struct Case {
    bool u;
    Placement at;
  };
  std::vector<Case> cases;
  for (double d : {0.0, 0.25, 0.5, 0.7, 1.0, 1.5, 2.0, 3.0, 5.0, 90.7, 180.7, 359.3})
    cases.push_back({false, {d, 0, 0, 0, 0}}), cases.push_back({true, {d, 0, 0, 0, 0}});
  for (double d : {1.0, 105.0, 180.7}) cases.push_back({false, {d, 0, 0, 2000, 0}}), cases.push_back({true, {d, 0, 0, 2000, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.u ? "U " : "T ") + Name(c.at));
    const std::vector<TExcaElementRec> frames = Frames(LongBar(c.u), c.at);
    const ExcavationGroup g = HandedUp(frames);
    EXPECT_EQ(g.ExcaFrameCount, 1);
    ExpectSameGround(g, frames, c.u ? 694.6576 : 613.5376);
    // A footing of the floor above on every frame stands on dug ground,
    // in one frame.
    for (const auto& [i, j] : LongBar(c.u)) EXPECT_EQ(FramesHolding(g, Above(6.0 * i, 6.0 * j, c.at)), 1) << i << ", " << j;
  }
}

// Ten frames stepping diagonally (0, 0), (1, 0), (1, 1), (2, 1) ... (5, 4):
// nine neighbours overlapping by 0.76 x 6.76 = 5.1376, and the frames two
// steps apart overlapping by 0.76 x 0.76 only where all three do, so
// 10 x 45.6976 - 9 x 5.1376 = 456.976 - 46.2384 = 410.7376 m2. And ten
// frames corner to corner (0, 0), (1, 1) ... (9, 9), each overlapping the
// next by 0.76 x 0.76: 456.976 - 9 x 0.5776 = 451.7776 m2.
TEST(FramesBelow, AStaircaseKeepsItsCornersAtEveryAngle) {
  std::vector<std::pair<int, int>> steps, diagonal;
  for (int k = 0; k < 5; ++k) steps.push_back({k, k}), steps.push_back({k + 1, k});
  for (int k = 0; k < 10; ++k) diagonal.push_back({k, k});
  for (const Placement& at : Sweep()) {
    SCOPED_TRACE(Name(at));
    for (const auto& [cells, area] : {std::pair{&steps, 410.7376}, std::pair{&diagonal, 451.7776}}) {
      const std::vector<TExcaElementRec> frames = Frames(*cells, at);
      const ExcavationGroup g = HandedUp(frames);
      EXPECT_EQ(g.ExcaFrameCount, 1);
      ExpectSameGround(g, frames, area);
    }
  }
}

// A yard closed at a corner: bars A (0 .. 20, 0 .. 4), B (16 .. 20, 4 .. 20),
// C (0 .. 16, 16 .. 20), D (0 .. 4, 4 .. 12) and E (4.006 .. 8, 12.006 ..
// 16), E's corner 0.006 x sqrt 2 = 0.0085 m from D's. The yard (4 .. 16)
// less E is closed over that gap and left out; the pocket (0 .. 4, 12 ..
// 16) opens outside. 80 + 64 + 64 + 32 + 3.994 x 3.994 = 255.952036 m2.
TEST(FramesBelow, AYardClosedAtACornerIsLeftOut) {
  const Local bars[] = {{{0, 0}, {20, 0}, {20, 4}, {0, 4}},
                        {{16, 4}, {20, 4}, {20, 20}, {16, 20}},
                        {{0, 16}, {16, 16}, {16, 20}, {0, 20}},
                        {{0, 4}, {4, 4}, {4, 12}, {0, 12}},
                        {{4.006, 12.006}, {8, 12.006}, {8, 16}, {4.006, 16}}};
  std::vector<Placement> places = Sweep();
  places.push_back({163.4, 0, 0, 1829.1, 1813.9});
  for (const Placement& at : places) {
    SCOPED_TRACE(Name(at));
    std::vector<TExcaElementRec> frames;
    for (const Local& bar : bars) frames.push_back(Placed("F1", bar, at, -5.6f));
    const ExcavationGroup g = HandedUp(frames);
    // The corner that closes the gap is taken onto a frame's own corner
    // (by the walk or by the union's snap) up to the gap, 0.0085, away:
    // the 4 m side at it moves by as much at one end, the other side at
    // most along its whole length, 0.5 x 0.0085 x 4 + 0.0085 x 4 = 0.051 m2.
    ExpectSameGround(g, frames, 255.952036, 0.051);
    EXPECT_EQ(FramesHolding(g, Above(11, 9, at)), 0);   // in the yard
    EXPECT_EQ(FramesHolding(g, Above(2, 14, at)), 0);   // in the pocket
    EXPECT_EQ(FramesHolding(g, Above(18, 10, at)), 1);  // on B
  }
}

// A ロの字 whose court (4 .. 16 square) touches a notch cut from the outer
// contour (0 .. 4, 16 .. 20) at its corner (4, 16), or comes within 0.004
// of it: 400 - 16 - 144 = 240 m2, or 400 - 16 - 11.996 x 12 = 240.048.
TEST(FramesBelow, ACourtTouchingTheOuterContourIsLeftOut) {
  for (const double d : {0.0, 0.004}) {
    const Local bars[] = {{{0, 0}, {20, 0}, {20, 4}, {0, 4}},
                          {{16, 4}, {20, 4}, {20, 20}, {16, 20}},
                          {{4, 16}, {16, 16}, {16, 20}, {4, 20}},
                          {{0, 4}, {4 + d, 4}, {4 + d, 16}, {0, 16}}};
    for (const Placement& at : Sweep()) {
      SCOPED_TRACE(Name(at) + " court " + std::to_string(d) + " from the notch");
      std::vector<TExcaElementRec> frames;
      for (const Local& bar : bars) frames.push_back(Placed("F1", bar, at, -5.6f));
      const ExcavationGroup g = HandedUp(frames);
      // The walk takes the court's corner onto the notch's, 0.004 away: a
      // sliver along the court's 12 m side, 0.5 x 0.004 x 12 = 0.024 m2.
      ExpectSameGround(g, frames, d == 0 ? 240 : 240.048, 0.025);
      EXPECT_EQ(FramesHolding(g, Above(10, 10, at)), 0);  // in the court
      EXPECT_EQ(FramesHolding(g, Above(2, 10, at)), 1);   // on the left bar
    }
  }
}

// 45 x 45 frames 6.76 m square on the 6 m grid: one square 44 x 6 + 6.76 =
// 270.76 m wide, 270.76 x 270.76 = 73,310.9776 m2, handed up once.
TEST(FramesBelow, AWideBasementIsHandedUpOnce) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < 45; ++i)
    for (int j = 0; j < 45; ++j) cells.push_back({i, j});
  for (const Placement& at : {Placement{0, 0, 0, 0, 0}, Placement{30, 0, 0, 1000, 0}}) {
    SCOPED_TRACE(Name(at));
    const std::vector<TExcaElementRec> frames = Frames(cells, at);
    const ExcavationGroup g = HandedUp(frames);
    ASSERT_EQ(g.ExcaFrameCount, 1);
    EXPECT_EQ(g.excaFrame[0].ptnum(), 4);
    EXPECT_NEAR(g.excaFrame[0].areattl(), 73310.9776, at.px == 0 ? 0.01 : 0.2);
    EXPECT_EQ(FramesHolding(g, Above(132, 132, at)), 1);
    EXPECT_EQ(FramesHolding(g, Above(300, 132, at)), 0);
  }
}


// Random basements with a fixed seed: 2 to 30 frames of mixed sizes and
// depths grown cell by cell on a 6 m grid, side by side or corner to
// corner, overlapping, touching or a few millimetres apart; a quarter of
// them rings round a court, some with a corner left open so that the
// court is closed at a corner; turned at any angle or a fraction of a
// degree off one, up to 5 km out. Against the polygon library's union.
TEST(FramesBelow, RandomBasementsHandUpTheirUnion) {
  std::mt19937 rng(124);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const double grows[] = {0.76, 0.76, 0.3, 0, -0.004, -0.008, 1.5};
  const float depths[] = {-1.6f, -3.2f, -5.6f};
  int run = 0;
  for (int b = 0; b < 300; ++b) {
    std::set<std::pair<int, int>> cells;
    if (pick(4) == 0) {
      const int w = 3 + pick(3), h = 3 + pick(3);
      for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
          if (i == 0 || j == 0 || i == w - 1 || j == h - 1) cells.insert({i, j});
      if (pick(2) == 0) cells.erase({w - 1, h - 1});  // closed at a corner by its neighbours' corners
    } else {
      cells.insert({0, 0});
      const int n = 2 + pick(29);
      while (static_cast<int>(cells.size()) < n) {
        auto it = cells.begin();
        std::advance(it, pick(static_cast<int>(cells.size())));
        const int d = pick(8);
        const int di[] = {1, -1, 0, 0, 1, 1, -1, -1}, dj[] = {0, 0, 1, -1, 1, -1, 1, -1};
        cells.insert({it->first + di[d], it->second + dj[d]});
      }
    }
    double deg = pick(24) * 15.0;
    const int off = pick(4);
    if (off == 1) deg += (pick(2) ? 1 : -1) * (0.1 + 0.1 * pick(10));
    if (off == 2) deg = std::uniform_real_distribution<double>(0, 360)(rng);
    const bool far = pick(2) == 0;
    const Placement at{deg, 0, 0, far ? std::uniform_real_distribution<double>(-5000, 5000)(rng) : 0,
                       far ? std::uniform_real_distribution<double>(-5000, 5000)(rng) : 0};
    std::vector<TExcaElementRec> frames;
    double perimeter = 0;
    for (const auto& [i, j] : cells) {
      const double w = 6 + grows[pick(7)], h = 6 + grows[pick(7)];
      const Local r = {{6.0 * i - w / 2, 6.0 * j - h / 2}, {6.0 * i + w / 2, 6.0 * j - h / 2},
                       {6.0 * i + w / 2, 6.0 * j + h / 2}, {6.0 * i - w / 2, 6.0 * j + h / 2}};
      frames.push_back(Placed("F1", r, at, depths[pick(3)]));
      perimeter += 2 * (w + h);
    }
    SCOPED_TRACE("basement " + std::to_string(b) + ", " + std::to_string(cells.size()) + " frames, " + Name(at));
    const ExcavationGroup g = HandedUp(frames);
    // Gaps under 0.01 closed over, up to 0.008 x 7.5 m a side, and the
    // walk's slack of 1e-4 m2 a metre of outline.
    ASSERT_NO_FATAL_FAILURE(ExpectSameGround(g, frames, kNoHand, perimeter * (0.008 * 7.5 / 24 + 1e-4)));
    ++run;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(run, 300);
}

}  // namespace
}  // namespace mirn::excavation::frames_below
