#include "excavation/polygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "excavation/excavation_store.h"
#include "geometry/geometry.h"

namespace mirn::excavation {

namespace {

struct Pt {
  float x = 0;
  float y = 0;
};

// Crossing of segments a1-a2 and b1-b2 under the shared IntersectMode.
bool SegmentsCross(Pt a1, Pt a2, Pt b1, Pt b2, Pt& p) {
  TFloatPoint q{p.x, p.y};
  bool r = SegmentIntersection({a1.x, a1.y, a2.x, a2.y}, {b1.x, b1.y, b2.x, b2.y}, q);
  p = {q.X, q.Y};
  return r;
}

// Whether SegmentIntersection cannot find a crossing of a1-a2 and b1-b2:
// it takes one only within 0.001 of both segments' extents, so extents more
// than 0.003 apart never meet.
bool BoxesApart(Pt a1, Pt a2, Pt b1, Pt b2) {
  constexpr float kGap = 0.003f;
  return std::max(a1.x, a2.x) + kGap < std::min(b1.x, b2.x) || std::max(b1.x, b2.x) + kGap < std::min(a1.x, a2.x) ||
         std::max(a1.y, a2.y) + kGap < std::min(b1.y, b2.y) || std::max(b1.y, b2.y) + kGap < std::min(a1.y, a2.y);
}
// BoxesApart in place of a crossing test: the IntersectMode is left as the
// test would leave it, kept where two vertical segments return early, else
// reset.
bool ExtentsApart(Pt a1, Pt a2, Pt b1, Pt b2) {
  if (!BoxesApart(a1, a2, b1, b2)) return false;
  std::int32_t& mode = SharedGeometry().IntersectMode;
  const bool aVertical = std::fabs(static_cast<long double>(a1.x) - a2.x) < 0.0001L;
  const bool bVertical = std::fabs(static_cast<long double>(b1.x) - b2.x) < 0.0001L;
  const bool kept = aVertical && bVertical && mode != kIntersectPointOnSegment && mode != kIntersectBothVertical;
  if (!kept) mode = kIntersectDefault;
  return true;
}

// The rays' directions, 1 to 360 degrees.
const std::array<std::pair<double, double>, 361>& RayDirections() {
  static const auto table = [] {
    std::array<std::pair<double, double>, 361> t{};
    for (int k = 1; k <= 360; ++k) {
      const double rad = k * 3.141592653589793 / 180.0;
      t[static_cast<std::size_t>(k)] = {std::cos(rad), std::sin(rad)};
    }
    return t;
  }();
  return table;
}

Pt Vertex(const TExcaElementRec& rec, int i) { return {rec.x(i), rec.y(i)}; }

float Distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// |a - b| < tol, taken without rounding the difference to float.
bool Within(float a, float b, long double tol) { return std::fabs(static_cast<long double>(a) - b) < tol; }

float Rounded3(float v) { return RoundTo3(v); }

}  // namespace

void PolygonWork::LoadWorkPolygon(const TExcaElementRec& rec) {
  int n = rec.PointCountValid() ? rec.ptnum() : 0;
  for (int i = 0; i < n; ++i) {
    PointBufX[i] = rec.x(i);
    PointBufY[i] = rec.y(i);
  }
  PointBufCount = n;
}

float TriangleArea(float x1, float y1, float x2, float y2, float x3, float y3) {
  // The two sides from V = (x3, y3), in double: the area does not depend on
  // where the triangle lies.
  const double ux = double(x2) - x3, uy = double(y2) - y3;
  const double vx = double(x1) - x3, vy = double(y1) - y3;
  return static_cast<float>(std::fabs(ux * vy - uy * vx) / 2);
}

bool TriangleCentroid(PolygonWork& w, float ax, float ay, float bx, float by, float cx, float cy) {
  Pt m1{(bx + cx) / 2, (by + cy) / 2};
  Pt m2{(bx + ax) / 2, (by + ay) / 2};
  Pt p;
  if (!SegmentsCross({ax, ay}, m1, {cx, cy}, m2, p)) return false;
  w.CentroidX = p.x;
  w.CentroidY = p.y;
  return true;
}

namespace {

enum class Clear { Inside, Outside, Unsure };

// The cases the rays need not be cast for, from one pass over the edges: a
// point farther than 0.01 m from the border that lies inside (every ray
// meets the border within reach, none near the point) or outside a convex
// outline (half the rays meet nothing). Nearer points, and outside points of
// other outlines (whose rays may all be blocked), are left to the rays.
Clear ClearOfBorder(const PolygonWork& w, int n, float x, float y, float r) {
  constexpr double kClear = 0.01;
  if (n < 3) return Clear::Unsure;
  bool odd = false, convex = true;
  int turnSign = 0, dxChanges = 0, dyChanges = 0, dxSign = 0, dySign = 0;
  // Squared distances: only compared.
  double nearest2 = 1e300, farthest2 = 0, left = 1e300, right = -1e300, below = 1e300, above = -1e300;
  auto sign = [](double v) { return (v > 0) - (v < 0); };
  auto vertex = [&](int i) { return std::pair<double, double>{double(w.PointBufX[i]) - x, double(w.PointBufY[i]) - y}; };
  auto [px, py] = vertex(n - 1);
  auto [ex, ey] = std::pair<double, double>{px - vertex(n - 2).first, py - vertex(n - 2).second};
  for (int i = 0; i < n; ++i) {
    const auto [qx, qy] = vertex(i);
    const double dx = qx - px, dy = qy - py;
    if ((py > 0) != (qy > 0) && px + (0 - py) * dx / dy > 0) odd = !odd;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(-(px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
    const double ox = px + t * dx, oy = py + t * dy;
    nearest2 = std::min(nearest2, ox * ox + oy * oy);
    farthest2 = std::max(farthest2, qx * qx + qy * qy);
    left = std::min(left, qx);
    right = std::max(right, qx);
    below = std::min(below, qy);
    above = std::max(above, qy);
    if (len2 > 0) {
      const int turn = sign(ex * dy - ey * dx);
      if (turn != 0 && turnSign != 0 && turn != turnSign) convex = false;
      if (turn != 0) turnSign = turn;
      if (sign(dx) != 0) {
        dxChanges += dxSign != 0 && sign(dx) != dxSign;
        dxSign = sign(dx);
      }
      if (sign(dy) != 0) {
        dyChanges += dySign != 0 && sign(dy) != dySign;
        dySign = sign(dy);
      }
      ex = dx;
      ey = dy;
    }
    px = qx;
    py = qy;
  }
  // Counted along the loop without the closing change: an outline that
  // winds once changes each sign at most twice, one that winds twice more.
  convex = convex && dxChanges <= 2 && dyChanges <= 2;
  if (!(nearest2 > kClear * kClear) || !std::isfinite(farthest2)) return Clear::Unsure;
  if (odd) return std::sqrt(farthest2) < double(r) - kClear ? Clear::Inside : Clear::Unsure;
  // Outside the extent: the rays away from it meet nothing.
  const bool beside = left > 0 || right < 0 || below > 0 || above < 0;
  return convex || beside ? Clear::Outside : Clear::Unsure;
}

// The sides each ray from the origin can meet, rays 1 to 360 degrees, in
// the sides' order: side i from rel[i] to the next. The crossing test takes
// a crossing within 0.001 a coordinate of both segments, so a ray meets a
// side only where it passes within that (and the float's rounding, well
// inside kNear) of it: within asin(kNear / d) of the directions the side
// spans from the origin, d its distance. A side within kNear of the origin
// may meet any ray, one farther than the rays reach none.
struct RaySides {
  std::array<int, 362> start{};  // the sides of ray k: side[start[k]] up to side[start[k + 1]]
  std::vector<int> side;
};

void SidesByRay(const Pt* rel, int n, double r, RaySides& out) {
  constexpr double kNear = 0.005, kSlack = 1e-3;  // m; degrees
  constexpr double kDegrees = 180 / 3.141592653589793;
  // Each side's first and last ray (last < first: every ray), or none.
  thread_local std::vector<std::pair<int, int>> rays;
  rays.assign(static_cast<std::size_t>(n), {1, 0});
  std::array<int, 362> count{};
  for (int i = 0; i < n; ++i) {
    const Pt a = rel[i], b = rel[i + 1 == n ? 0 : i + 1];
    const double ax = a.x, ay = a.y, dx = double(b.x) - ax, dy = double(b.y) - ay, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
    const double d = std::sqrt((ax + t * dx) * (ax + t * dx) + (ay + t * dy) * (ay + t * dy));
    int first = 1, last = 360;
    if (!std::isfinite(d) || d <= kNear) {
    } else if (d > r + kNear) {
      first = 1, last = 0;
    } else {
      const double from = std::atan2(ay, ax) * kDegrees;
      double turn = std::atan2(double(b.y), double(b.x)) * kDegrees - from;
      if (turn > 180) turn -= 360;
      if (turn <= -180) turn += 360;
      const double m = std::asin(std::min(1.0, kNear / d)) * kDegrees + kSlack;
      const double lo = std::min(from, from + turn) - m, hi = std::max(from, from + turn) + m;
      if (hi - lo < 359) {
        first = static_cast<int>(std::ceil(lo));
        last = static_cast<int>(std::floor(hi));
      }
    }
    rays[static_cast<std::size_t>(i)] = {first, last};
    for (int k = first; k <= last; ++k) ++count[static_cast<std::size_t>(((k - 1) % 360 + 360) % 360 + 1)];
  }
  out.start[1] = 0;
  for (int k = 1; k <= 360; ++k) out.start[static_cast<std::size_t>(k + 1)] = out.start[static_cast<std::size_t>(k)] + count[static_cast<std::size_t>(k)];
  out.side.resize(static_cast<std::size_t>(out.start[361]));
  std::array<int, 362> at = out.start;
  for (int i = 0; i < n; ++i) {
    const auto [first, last] = rays[static_cast<std::size_t>(i)];
    for (int k = first; k <= last; ++k)
      out.side[static_cast<std::size_t>(at[static_cast<std::size_t>(((k - 1) % 360 + 360) % 360 + 1)]++)] = i;
  }
}

}  // namespace

bool PointInWorkPolygon(PolygonWork& w, float x, float y, float r) {
  const int n = std::min<int>(std::max<int>(w.PointBufCount, 0), kWorkPolygonCapacity);
  bool result = true;
  if (w.PointTestMode < 9000) {
    for (int i = 0; i < n; ++i) {
      if (Within(w.PointBufX[i], x, 0.005L) && Within(w.PointBufY[i], y, 0.005L)) {
        w.PointTestMode = 0;
        return true;
      }
    }
  }
  if (const Clear c = ClearOfBorder(w, n, x, y, r); c != Clear::Unsure) {
    w.PointTestMode = 0;
    SharedGeometry().IntersectMode = kIntersectDefault;  // as the rays' crossing tests leave it
    return c == Clear::Inside;
  }
  // The rays are tested with the point as origin: near-vertical rays keep
  // their precision far from the plan's origin.
  std::array<Pt, kWorkPolygonCapacity> rel;
  for (int i = 0; i < n; ++i) {
    rel[static_cast<std::size_t>(i)] = {static_cast<float>(static_cast<double>(w.PointBufX[i]) - x),
                                        static_cast<float>(static_cast<double>(w.PointBufY[i]) - y)};
  }
  const Pt p{0, 0};
  const auto& directions = RayDirections();
  // A ray along an axis that no side comes near is not blocked: outside.
  for (const int k : {90, 180, 270, 360}) {
    const auto [cosine, sine] = directions[static_cast<std::size_t>(k)];
    const Pt q{static_cast<float>(r * cosine), static_cast<float>(r * sine)};
    bool clear = true;
    for (int i = 0; i < n && clear; ++i)
      clear = BoxesApart(p, q, rel[static_cast<std::size_t>(i)], rel[static_cast<std::size_t>(i + 1 == n ? 0 : i + 1)]);
    if (clear) {
      w.PointTestMode = 0;
      SharedGeometry().IntersectMode = kIntersectDefault;
      return false;
    }
  }
  // Past the first ray the crossing mode is the default for good (each
  // test leaves it so): on outlines of many sides a ray then tests only
  // the sides it can meet, in their order, with the same results.
  constexpr int kManySides = 24;
  thread_local RaySides bySides;
  bool sorted = false;
  for (int k = 1; k <= 360 && result; ++k) {
    const auto [cosine, sine] = directions[static_cast<std::size_t>(k)];
    const Pt q{static_cast<float>(r * cosine), static_cast<float>(r * sine)};
    bool blocked = false;
    Pt c;
    auto test = [&](int i) {
      const int j = i + 1 == n ? 0 : i + 1;
      const Pt e1 = rel[static_cast<std::size_t>(i)], e2 = rel[static_cast<std::size_t>(j)];
      if (ExtentsApart(p, q, e1, e2)) return;
      blocked = SegmentsCross(p, q, e1, e2, c);
    };
    if (k == 2 && n >= kManySides && SharedGeometry().IntersectMode == kIntersectDefault) {
      SidesByRay(rel.data(), n, r, bySides);
      sorted = true;
    }
    if (sorted) {
      for (int at = bySides.start[static_cast<std::size_t>(k)]; at < bySides.start[static_cast<std::size_t>(k + 1)] && !blocked; ++at)
        test(bySides.side[static_cast<std::size_t>(at)]);
    } else {
      for (int i = 0; i < n && !blocked; ++i) test(i);
    }
    if (!blocked) {
      result = false;
    } else if (w.PointTestMode > 9000 && Within(c.x, 0, 0.005L) && Within(c.y, 0, 0.005L)) {
      result = false;
    }
  }
  w.PointTestMode = 0;
  return result;
}

float RayPastWorkPolygon(const PolygonWork& w, float x, float y) {
  constexpr float kRay = 300.0f;
  // The outline lies in the disc of its farthest vertex: while that lies 1 m
  // inside the rays' reach every ray ends outside the outline.
  constexpr double kWellWithin = kRay - 1.0;
  const int n = std::min<int>(std::max<int>(w.PointBufCount, 0), kWorkPolygonCapacity);
  double farthest = 0;
  for (int i = 0; i < n; ++i)
    farthest = std::max(farthest, std::hypot(double(w.PointBufX[i]) - x, double(w.PointBufY[i]) - y));
  if (!(farthest > kWellWithin)) return kRay;
  const double reach = 2 * farthest + 1;
  return reach < std::numeric_limits<float>::max() ? static_cast<float>(reach) : kRay;
}

namespace {

// Side j-i of PointInRegion's walk, from the point: true where the point
// lies on the border there; else `odd` turns where the side crosses the
// line to the right of the point.
bool OnBorderOrCrossing(const float* xs, const float* ys, int i, int j, float x, float y, bool& odd) {
  constexpr double kOnSide = 0.001;
  if (Within(xs[i], x, 0.005L) && Within(ys[i], y, 0.005L)) return true;
  // From the point, so that plans far out keep their precision.
  const double xi = double(xs[i]) - x, yi = double(ys[i]) - y;
  const double xj = double(xs[j]) - x, yj = double(ys[j]) - y;
  const double dx = xi - xj, dy = yi - yj;
  // A side whose box lies farther off than kOnSide is not measured.
  constexpr double kNear = kOnSide * 1.1;
  if (std::min(xi, xj) <= kNear && std::max(xi, xj) >= -kNear && std::min(yi, yj) <= kNear &&
      std::max(yi, yj) >= -kNear) {
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(-(xj * dx + yj * dy) / len2, 0.0, 1.0) : 0.0;
    if (std::hypot(xj + t * dx, yj + t * dy) <= kOnSide) return true;
  }
  if ((yi > 0) != (yj > 0) && xj + (0 - yj) * dx / dy > 0) odd = !odd;
  return false;
}

}  // namespace

bool PointInRegion(const float* xs, const float* ys, int n, float x, float y) {
  bool odd = false;
  for (int i = 0, j = n - 1; i < n; j = i++)
    if (OnBorderOrCrossing(xs, ys, i, j, x, y, odd)) return true;
  return odd;
}

RegionBands::RegionBands(std::vector<float> xs, std::vector<float> ys) : xs_(std::move(xs)), ys_(std::move(ys)) {
  const std::size_t n = std::min(xs_.size(), ys_.size());
  if (n < 3) return;
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(xs_[i]) || !std::isfinite(ys_[i])) return;
  const auto [lo, hi] = std::minmax_element(ys_.begin(), ys_.begin() + static_cast<std::ptrdiff_t>(n));
  y0_ = *lo;
  count_ = static_cast<int>(std::clamp<std::size_t>(n / 4, 1, 1024));
  height_ = (double(*hi) - y0_) / count_;
  if (!(height_ > 0)) count_ = 1, height_ = 1;
  bands_.assign(static_cast<std::size_t>(count_), {});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + n - 1) % n;
    const double a = std::min(ys_[i], ys_[j]), b = std::max(ys_[i], ys_[j]);
    for (int k = Band(a - kReach); k <= Band(b + kReach); ++k) bands_[static_cast<std::size_t>(k)].push_back(static_cast<int>(i));
  }
}

int RegionBands::Band(double y) const {
  return static_cast<int>(std::clamp(std::floor((y - y0_) / height_), 0.0, double(count_ - 1)));
}

bool RegionBands::Holds(float x, float y) const {
  const int n = static_cast<int>(std::min(xs_.size(), ys_.size()));
  if (bands_.empty() || !std::isfinite(x) || !std::isfinite(y)) return PointInRegion(xs_.data(), ys_.data(), n, x, y);
  // Only a side that reaches within the border's width of the point's line
  // can hold it on the border or cross that line.
  bool odd = false;
  for (const int i : bands_[static_cast<std::size_t>(Band(y))])
    if (OnBorderOrCrossing(xs_.data(), ys_.data(), i, i == 0 ? n - 1 : i - 1, x, y, odd)) return true;
  return odd;
}

bool PointInWorkRegion(const PolygonWork& w, float x, float y) {
  const int n = std::min<int>(std::max<int>(w.PointBufCount, 0), kWorkPolygonCapacity);
  return PointInRegion(w.PointBufX.data(), w.PointBufY.data(), n, x, y);
}

int TriangulateExca(PolygonWork& w, const TExcaElementRec& rec) {
  if (rec.atri() == -1 || !rec.PointCountValid() || rec.ptnum() < 3) return 0;
  std::array<Pt, exca_layout::kMaxPoints> W;
  int n = rec.ptnum();
  for (int i = 0; i < n; ++i) W[i] = Vertex(rec, i);
  const int steps = n - 2;
  // The outline's sense: an ear turning against it lies outside, even where
  // the inside test takes its diagonal's midpoint as inside (a pocket no ray
  // leaves).
  long double sense = 0;
  for (int i = 0; i < n; ++i) {
    const Pt& p = W[i];
    const Pt& q = W[(i + 1) % n];
    sense += static_cast<long double>(p.x) * q.y - static_cast<long double>(q.x) * p.y;
  }
  auto reflex = [&](Pt a, Pt b, Pt c) {
    const long double ux = static_cast<long double>(b.x) - a.x, uy = static_cast<long double>(b.y) - a.y;
    const long double vx = static_cast<long double>(c.x) - b.x, vy = static_cast<long double>(c.y) - b.y;
    const long double turn = ux * vy - uy * vx;
    return (sense > 0 ? -turn : turn) > 1e-6L * std::hypot(ux, uy) * std::hypot(vx, vy);
  };
  int count = 0;
  for (int step = 0; step < steps; ++step) {
    for (int i = 0; i < n; ++i) {
      w.PointBufX[i] = W[i].x;
      w.PointBufY[i] = W[i].y;
    }
    w.PointBufCount = n;
    int a = 0;
    bool accepted = false;
    for (int tries = 0; tries < n - 1 && !accepted; ++tries) {
      a = tries;
      const int c = (a + 2) % n;
      bool crosses = false;
      // Edges from c + 1 up to the one ending at a - 1.
      for (int e = 0; e < n - 4 && !crosses; ++e) {
        const int s = (c + 1 + e) % n;
        Pt q;
        crosses = SegmentsCross(W[a], W[c], W[s], W[(s + 1) % n], q);
      }
      if (crosses || reflex(W[a], W[(a + 1) % n], W[c])) continue;
      Pt mid{(W[a].x + W[c].x) / 2, (W[a].y + W[c].y) / 2};
      SharedGeometry().IntersectMode = kIntersectEnds;
      accepted = PointInWorkPolygon(w, mid.x, mid.y, RayPastWorkPolygon(w, mid.x, mid.y));
    }
    if (!accepted) a = (n - 1) % n;  // no ear passed: the next candidate in turn
    const int b = (a + 1) % n;
    const int c = (a + 2) % n;
    w.TriX[count] = {W[a].x, W[b].x, W[c].x};
    w.TriY[count] = {W[a].y, W[b].y, W[c].y};
    ++count;
    std::array<Pt, exca_layout::kMaxPoints> next;
    next[0] = W[a];
    for (int i = 1; i < n - 1; ++i) next[i] = W[(c + i - 1) % n];
    W = next;
    --n;
  }
  return count;
}

float ExcaAreaOf(PolygonWork& w, const TExcaElementRec& rec, float& fillX, float& fillY) {
  fillX = 0;
  fillY = 0;
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  if (n < 3) return 0;
  if (n == 4) {
    Pt P[4] = {Vertex(rec, 0), Vertex(rec, 1), Vertex(rec, 2), Vertex(rec, 3)};
    Pt X;
    if (!SegmentsCross(P[0], P[2], P[1], P[3], X)) X = Pt{};
    float d[4], h[4];
    for (int k = 0; k < 4; ++k) {
      d[k] = Distance(X, P[k]);
      h[k] = std::fabs(X.y - P[k].y) * std::sqrt(2.0f);
    }
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (near(d[2], d[0]) && near(h[2], h[0]) && near(d[3], d[1]) && near(h[3], h[1]) && near(d[0], d[1]) &&
        near(h[0], h[1])) {
      fillX = X.x;
      fillY = X.y;
      return Rounded3(Distance(P[1], P[0])) * Rounded3(Distance(P[2], P[1]));
    }
  }
  // The outline's own area, taken from vertex 0 in double; the triangles
  // give the fill point.
  const Pt o = Vertex(rec, 0);
  double twice = 0;
  for (int i = 1; i + 1 < n; ++i) {
    const Pt p = Vertex(rec, i), q = Vertex(rec, i + 1);
    twice += (double(p.x) - o.x) * (double(q.y) - o.y) - (double(q.x) - o.x) * (double(p.y) - o.y);
  }
  const int t = TriangulateExca(w, rec);
  float best = -1;
  for (int i = 0; i < t; ++i) {
    const float a = TriangleArea(w.TriX[i][0], w.TriY[i][0], w.TriX[i][1], w.TriY[i][1], w.TriX[i][2], w.TriY[i][2]);
    if (TriangleCentroid(w, w.TriX[i][0], w.TriY[i][0], w.TriX[i][1], w.TriY[i][1], w.TriX[i][2], w.TriY[i][2]) &&
        a > best) {
      best = a;
      fillX = w.CentroidX;
      fillY = w.CentroidY;
    }
  }
  return static_cast<float>(std::fabs(twice) / 2);
}

namespace {
bool ContourFlag(const ExcavationGroup& g) { return g.MakeExcaFrames || g.MakeBodyFrames || g.MakeMountFrames; }

TExcaElementRec* Source(ExcavationGroup& g, int index) {
  if (ContourFlag(g)) return &g.ExcaWork2;
  if (index < 9001) {
    if (index < 0 || static_cast<std::size_t>(index) >= g.excavation.size()) return nullptr;
    return &g.excavation[static_cast<std::size_t>(index)];
  }
  return &g.ExcaWork;
}
}  // namespace

float ExcaArea(ExcavationGroup& g, int index) {
  TExcaElementRec* rec = Source(g, index);
  if (!rec) return 0;
  float fx = 0, fy = 0;
  float area = ExcaAreaOf(g.poly, *rec, fx, fy);
  if (ContourFlag(g)) {
    g.ContourFillX = fx;
    g.ContourFillY = fy;
  } else {
    rec->set_FillX(fx);
    rec->set_FillY(fy);
  }
  return area;
}

int TriangulateExca(ExcavationGroup& g, int index) {
  TExcaElementRec* rec = Source(g, index);
  return rec ? TriangulateExca(g.poly, *rec) : 0;
}

}  // namespace mirn::excavation
