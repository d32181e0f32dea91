// Outlines whose boxes meet at most along a side: b keeps all its area and
// its outline, whether the sides touch, share a stretch, meet at a corner
// or lie apart, measured by the polygon library; an outline that crosses
// itself or turns back on itself is still clipped, as before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "excavation/outline_cuts.h"
#include "polygon_oracle.h"

namespace mirn::excavation {
namespace {

using clip::CutOutline;
using clip::P;
using oracle::BArea;
using oracle::BPoint;
using oracle::BPolygon;

BPolygon PolygonOf(const std::vector<P>& pts) {
  BPolygon p;
  for (const P& q : pts) p.outer().push_back({q.x, q.y});
  oracle::bg::correct(p);
  return p;
}

double PiecesArea(const clip::Pieces& pieces) {
  double sum = 0;
  for (const auto& piece : pieces) sum += oracle::bg::area(PolygonOf(piece));
  return sum;
}

std::vector<P> Moved(std::vector<P> pts, float dx, float dy) {
  for (P& q : pts) q = {q.x + dx, q.y + dy};
  return pts;
}

TEST(NeighbourCuts, BoxesMeetingAtMostAlongASideTakeNothing) {
  const std::vector<P> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<P> notched = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const struct {
    const char* what;
    std::vector<P> b, a;
  } cases[] = {
      {"a side shared whole", square, Moved(square, 2, 0)},
      {"a stretch of a side shared", square, {{2, 1}, {5, 1}, {5, 4}, {2, 4}}},
      {"a's vertex on b's side", square, {{2, 1}, {4, 0}, {4, 2}}},
      {"corners meeting", square, Moved(square, 2, 2)},
      {"apart within the pass's gap", square, Moved(square, 2.03f, 0)},
      {"a notched b beside a", notched, {{3, 0}, {5, 0}, {5, 3}, {3, 3}}},
      {"b turning the other way", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, Moved(square, 0, -2)},
      {"a crossing itself beside b", square, {{2, 0}, {4, 2}, {4, 0}, {2, 2}}},
      {"far from the origin", Moved(square, 2000.5f, -1500.25f), Moved(square, 2002.5f, -1500.25f)},
  };
  for (const auto& c : cases) {
    for (const bool inside : {false, true}) {
      const clip::Cut cut = CutOutline(c.b, c.a, inside);
      BArea common;
      oracle::bg::intersection(PolygonOf(c.b), PolygonOf(c.a), common);
      EXPECT_EQ(oracle::bg::area(common), 0.0) << c.what;
      EXPECT_TRUE(cut.made) << c.what;
      EXPECT_FALSE(cut.met) << c.what;
      EXPECT_TRUE(cut.outside.empty() && cut.inside.empty()) << c.what;
    }
  }
}

// b is clipped when its own outline is not simple: a bow tie beside a
// comes back as its two triangles, 1 m2 each (its signed area is 0).
TEST(NeighbourCuts, OutlinesNotSimpleAreStillClipped) {
  const std::vector<P> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  const clip::Cut cut = CutOutline(bowTie, {{2, 0}, {4, 0}, {4, 2}, {2, 2}}, false);
  ASSERT_TRUE(cut.made);
  EXPECT_TRUE(cut.met);
  EXPECT_EQ(cut.outside.size(), 2u);
  EXPECT_NEAR(PiecesArea(cut.outside), 2.0, 1e-6);  // two triangles of 2 x 1 / 2
  // A square with a spike out to (3, 1) and back: 4 m2 either way.
  const std::vector<P> spiked = {{0, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}};
  const clip::Cut spike = CutOutline(spiked, {{3, 0}, {5, 0}, {5, 2}, {3, 2}}, false);
  EXPECT_TRUE(spike.made);
  EXPECT_FALSE(spike.met);
}

// Random star-shaped outlines (simple by their making) beside random
// neighbours touching them or just apart: nothing taken; pairs pushed
// 0.3 m into each other lose the area the library measures.
TEST(NeighbourCuts, RandomNeighboursAsTheLibraryMeasures) {
  std::uint32_t seed = 2026;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  };
  const auto star = [&](double cx, double cy, int n) {
    std::vector<P> pts;
    for (int k = 0; k < n; ++k) {
      const double t = 2 * M_PI * (k + 0.8 * next()) / n, r = 0.5 + next();
      pts.push_back({static_cast<float>(std::round((cx + r * std::cos(t)) * 1000) / 1000),
                     static_cast<float>(std::round((cy + r * std::sin(t)) * 1000) / 1000)});
    }
    return pts;
  };
  int apart = 0, met = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const std::vector<P> b = star(10 * next(), 10 * next(), 3 + trial % 12);
    float x1 = b[0].x;
    for (const P& q : b) x1 = std::max(x1, q.x);
    // a begins on b's rightmost x, or just beyond it, or 0.3 m into b.
    const float shift = trial % 3 == 0 ? 0.0f : trial % 3 == 1 ? 0.01f : -0.3f;
    std::vector<P> a = star(0, 0, 3 + trial % 7);
    float ax0 = a[0].x, ay = 0;
    for (const P& q : a) ax0 = std::min(ax0, q.x);
    for (const P& q : b) ay += q.y / static_cast<float>(b.size());
    a = Moved(a, x1 + shift - ax0, ay);
    BArea common;
    oracle::bg::intersection(PolygonOf(b), PolygonOf(a), common);
    const double shared = oracle::bg::area(common);
    const clip::Cut cut = CutOutline(b, a, trial % 2 == 0);
    ASSERT_TRUE(cut.made) << trial;
    if (shift >= 0) {
      ++apart;
      EXPECT_EQ(shared, 0.0) << trial;
      EXPECT_FALSE(cut.met) << trial;
    } else if (shared > 1e-6) {
      ++met;
      EXPECT_TRUE(cut.met) << trial;
      EXPECT_NEAR(PiecesArea(cut.outside), oracle::bg::area(PolygonOf(b)) - shared, 1e-4) << trial;
    }
  }
  EXPECT_GT(apart, 200);
  EXPECT_GT(met, 50);
}

}  // namespace
}  // namespace mirn::excavation
