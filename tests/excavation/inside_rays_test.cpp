// The inside test against the rule it implements, step by step: a point on
// a vertex (normal mode) is inside; else 360 rays of 1 to 360 degrees, each
// asking every side in turn until one crosses it, the crossing mode the
// caller set taken by the first test and the default after; a ray that
// meets nothing, or (mode above 9000) meets the border at the point, makes
// it outside. The test's shortcuts (points clear of the border, axis rays
// that meet nothing, rays asking only the sides they can meet) must answer
// as that rule does, on outlines of many sides, turned and far out, at
// points on, beside and between their vertices and sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "excavation/polygon.h"
#include "geometry/geometry.h"

namespace mirn::excavation {
namespace {

struct Q {
  float x, y;
};

bool ByTheRule(const std::vector<Q>& poly, float x, float y, float r, std::int32_t pointMode, std::int32_t crossMode) {
  const int n = static_cast<int>(poly.size());
  if (pointMode < 9000)
    for (const Q& v : poly)
      if (std::fabs(static_cast<long double>(v.x) - x) < 0.005L && std::fabs(static_cast<long double>(v.y) - y) < 0.005L)
        return true;
  std::vector<Q> rel;
  for (const Q& v : poly)
    rel.push_back({static_cast<float>(double(v.x) - x), static_cast<float>(double(v.y) - y)});
  SharedGeometry().IntersectMode = crossMode;
  bool inside = true;
  for (int k = 1; k <= 360 && inside; ++k) {
    const double rad = k * 3.141592653589793 / 180.0;
    const float qx = static_cast<float>(r * std::cos(rad)), qy = static_cast<float>(r * std::sin(rad));
    bool blocked = false;
    TFloatPoint c{0, 0};
    for (int i = 0; i < n && !blocked; ++i) {
      const Q a = rel[static_cast<std::size_t>(i)], b = rel[static_cast<std::size_t>((i + 1) % n)];
      blocked = SegmentIntersection({0, 0, qx, qy}, {a.x, a.y, b.x, b.y}, c);
    }
    if (!blocked) inside = false;
    else if (pointMode > 9000 && std::fabs(static_cast<long double>(c.X)) < 0.005L &&
             std::fabs(static_cast<long double>(c.Y)) < 0.005L)
      inside = false;
  }
  SharedGeometry().IntersectMode = kIntersectDefault;
  return inside;
}

bool ByTheTest(const std::vector<Q>& poly, float x, float y, float r, std::int32_t pointMode, std::int32_t crossMode) {
  PolygonWork w;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    w.PointBufX[i] = poly[i].x;
    w.PointBufY[i] = poly[i].y;
  }
  w.PointBufCount = static_cast<int>(poly.size());
  w.PointTestMode = pointMode;
  SharedGeometry().IntersectMode = crossMode;
  const bool inside = PointInWorkPolygon(w, x, y, r);
  EXPECT_EQ(w.PointTestMode, 0);
  SharedGeometry().IntersectMode = kIntersectDefault;
  return inside;
}

// Outlines of many sides: a star, a comb, a ring drawn down a slit, a row
// of frames with small steps; turned by deg about the origin, then moved.
std::vector<std::vector<Q>> Outlines(std::mt19937& rng, double deg, double ox, double oy) {
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<std::vector<std::pair<double, double>>> local;
  {
    std::vector<std::pair<double, double>> star;
    const int spikes = 20 + static_cast<int>(u(rng) * 40);
    for (int i = 0; i < 2 * spikes; ++i) {
      const double t = 3.141592653589793 * i / spikes, rad = i % 2 ? 3 + 4 * u(rng) : 12 + 6 * u(rng);
      star.push_back({rad * std::cos(t), rad * std::sin(t)});
    }
    local.push_back(star);
  }
  {
    std::vector<std::pair<double, double>> comb{{0, 0}, {80, 0}, {80, 1}};
    for (int i = 19; i >= 0; --i) comb.insert(comb.end(), {{4.0 * i + 3, 1}, {4.0 * i + 3, 6}, {4.0 * i + 1, 6}, {4.0 * i + 1, 1}});
    comb.push_back({0, 1});
    local.push_back(comb);
  }
  {
    // A square ring 20 m round a 12 m court, the court drawn down a slit at
    // x = 10 and back.
    local.push_back({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 16}, {16, 16}, {16, 4}, {10, 4}, {10, 0}, {20, 0},
                     {20, 20}, {0, 20}});
  }
  {
    std::vector<std::pair<double, double>> row;
    const double jogs[] = {0, 0.003, -0.002, 0.001, -0.003};
    for (int i = 0; i < 30; ++i) row.push_back({6.0 * i, jogs[i % 5]}), row.push_back({6.0 * i + 6, jogs[i % 5]});
    for (int i = 29; i >= 0; --i) row.push_back({6.0 * i + 6, 6 + jogs[i % 5]}), row.push_back({6.0 * i, 6 + jogs[i % 5]});
    local.push_back(row);
  }
  const double t = deg * 3.141592653589793 / 180, c = std::cos(t), s = std::sin(t);
  std::vector<std::vector<Q>> out;
  for (const auto& l : local) {
    std::vector<Q> poly;
    for (const auto& [x, y] : l)
      poly.push_back({static_cast<float>(ox + x * c - y * s), static_cast<float>(oy + x * s + y * c)});
    out.push_back(poly);
  }
  return out;
}

// Each outline at each angle and place, turned about the origin and moved.
template <typename F>
void ForEachPlacedOutline(std::mt19937& rng, F f) {
  for (const double deg : {0.0, 1.0, 15.0, 30.0, 89.7, 135.0})
    for (const auto& [ox, oy] : std::vector<std::pair<double, double>>{{0, 0}, {4500, -3000}})
      for (const auto& poly : Outlines(rng, deg, ox, oy)) f(deg, ox, oy, poly);
}

// The point a fraction f along side i, moved off it by `off` m.
Q BesideSide(const std::vector<Q>& poly, std::size_t i, double f, double off) {
  const Q a = poly[i], b = poly[(i + 1) % poly.size()];
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
  return {static_cast<float>(a.x + f * dx - off * dy / len), static_cast<float>(a.y + f * dy + off * dx / len)};
}

TEST(InsideRays, ManySidedOutlinesAnswerAsTheRuleAtEveryPlace) {
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<double> u(0, 1);
  int asked = 0, inside = 0;
  ForEachPlacedOutline(rng, [&](double deg, double ox, double oy, const std::vector<Q>& poly) {
    float x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
    for (const Q& v : poly) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    std::vector<Q> at;
    for (int k = 0; k < 12; ++k)  // anywhere about the outline
      at.push_back({static_cast<float>(x0 - 2 + (x1 - x0 + 4) * u(rng)), static_cast<float>(y0 - 2 + (y1 - y0 + 4) * u(rng))});
    for (int k = 0; k < 12; ++k) {  // on, beside and between vertices and sides
      const std::size_t i = static_cast<std::size_t>(u(rng) * poly.size()) % poly.size();
      const double f = k % 3 == 0 ? 0 : u(rng), off = (k % 4) * 0.004 - 0.006;
      at.push_back(BesideSide(poly, i, f, off));
    }
    for (const Q& p : at) {
      for (const std::int32_t pointMode : {0, 9999}) {
        for (const std::int32_t crossMode : {kIntersectEnds, kIntersectDefault}) {
          SCOPED_TRACE(std::to_string(deg) + " deg at (" + std::to_string(ox) + ", " + std::to_string(oy) + "), " +
                       std::to_string(poly.size()) + " sides, point (" + std::to_string(p.x) + ", " +
                       std::to_string(p.y) + "), modes " + std::to_string(pointMode) + "/" + std::to_string(crossMode));
          const bool want = ByTheRule(poly, p.x, p.y, 300, pointMode, crossMode);
          EXPECT_EQ(ByTheTest(poly, p.x, p.y, 300, pointMode, crossMode), want);
          ++asked;
          inside += want;
        }
      }
    }
  });
  // Both answers among them, often.
  EXPECT_GT(inside, asked / 8);
  EXPECT_LT(inside, asked * 7 / 8);
}

// The border test by its rule: within 0.005 of a vertex in both
// coordinates, or 0.001 of a side, is inside; else the crossing rule.
bool InRegionByTheRule(const std::vector<Q>& poly, float x, float y) {
  bool odd = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if (std::fabs(static_cast<long double>(poly[i].x) - x) < 0.005L &&
        std::fabs(static_cast<long double>(poly[i].y) - y) < 0.005L)
      return true;
    const double xi = double(poly[i].x) - x, yi = double(poly[i].y) - y;
    const double xj = double(poly[j].x) - x, yj = double(poly[j].y) - y;
    const double dx = xi - xj, dy = yi - yj, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(-(xj * dx + yj * dy) / len2, 0.0, 1.0) : 0.0;
    if (std::hypot(xj + t * dx, yj + t * dy) <= 0.001) return true;
    if ((yi > 0) != (yj > 0) && xj + (0 - yj) * dx / dy > 0) odd = !odd;
  }
  return odd;
}

// The region test with and without its shortcuts (sides whose box lies
// off the point, sides filed in bands of y) against its rule, at points on
// and within a few millimetres of the border.
TEST(InsideRays, RegionTestsAnswerAsTheirRuleAtEveryPlace) {
  std::mt19937 rng(1217);
  std::uniform_real_distribution<double> u(0, 1);
  int asked = 0, inside = 0;
  ForEachPlacedOutline(rng, [&](double deg, double ox, double oy, const std::vector<Q>& poly) {
    std::vector<float> xs, ys;
    for (const Q& v : poly) xs.push_back(v.x), ys.push_back(v.y);
    const RegionBands bands(xs, ys);
    for (int k = 0; k < 200; ++k) {
      const std::size_t i = static_cast<std::size_t>(u(rng) * poly.size()) % poly.size();
      // At a vertex, along the side, and off it by -6 .. 6 mm.
      const double f = k % 5 == 0 ? 0 : u(rng), off = k % 7 == 0 ? 0 : (u(rng) - 0.5) * 0.012;
      const Q p = BesideSide(poly, i, f, off);
      SCOPED_TRACE(std::to_string(deg) + " deg at (" + std::to_string(ox) + ", " + std::to_string(oy) + "), " +
                   std::to_string(poly.size()) + " sides, point (" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) + ")");
      const bool want = InRegionByTheRule(poly, p.x, p.y);
      EXPECT_EQ(PointInRegion(xs.data(), ys.data(), static_cast<int>(xs.size()), p.x, p.y), want);
      EXPECT_EQ(bands.Holds(p.x, p.y), want);
      ++asked;
      inside += want;
    }
  });
  EXPECT_GT(inside, asked / 8);
  EXPECT_LT(inside, asked * 7 / 8);
}

}  // namespace
}  // namespace mirn::excavation
