#pragma once
// Large basements handed up turned and far out, against the same basement
// turned alike at the origin and the polygon library: lattices of frames
// (rings, a comb, long bars, grids of overlapping footings), the checks
// that the frames handed up cover exactly what is dug, leave out what the
// origin leaves out, overlap nowhere and hold no more points than at the
// origin; and random basements of mixed frames.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "handed_up.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "ring_outlines.h"
#include "turned_floors.h"

namespace mirn::excavation::outline_shape {

using namespace handed_up;
using Cells = std::vector<std::pair<int, int>>;

// A frame of a basement in the plan's own axes, about the point of the
// plan it stands on.
struct Frame {
  Local outline;
  float depth;
  double cx = 0, cy = 0;
};
using Basement = std::vector<Frame>;

// As the plan places a member: its point turned and placed, held in float
// as the plan holds it, and the outline turned about it.
inline std::vector<TExcaElementRec> Placed(const Basement& b, const Placement& at) {
  const double c = std::cos(at.deg * rig::kPi / 180), s = std::sin(at.deg * rig::kPi / 180);
  std::vector<TExcaElementRec> out;
  for (const Frame& p : b) {
    const float px = static_cast<float>(at.px + (p.cx - at.ax) * c - (p.cy - at.ay) * s);
    const float py = static_cast<float>(at.py + (p.cx - at.ax) * s + (p.cy - at.ay) * c);
    Local moved;
    for (const auto& [u, v] : p.outline) moved.push_back({u - p.cx, v - p.cy});
    out.push_back(handed_up::Placed("F1", moved, {at.deg, 0, 0, px, py}, p.depth));
  }
  return out;
}

// The same frames each placed whole, every vertex turned and placed from
// the plan's origin.
inline Basement Whole(Basement b) {
  for (Frame& p : b) p.cx = p.cy = 0;
  return b;
}

// Frames `side` m square (F1: 6.76 m at 5.6 m) at the cells of a lattice
// `pitch` m apart.
inline Basement Lattice(const Cells& cells, double side = 6.76, double pitch = 6.0, float depth = -5.6f) {
  Basement b;
  for (const auto& [i, j] : cells) b.push_back({Square(pitch * i, pitch * j, side), depth, pitch * i, pitch * j});
  return b;
}

// The ロの字 of n frames a side: the border of an n x n lattice.
inline Cells Ring(int n) {
  Cells c;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (i == 0 || j == 0 || i == n - 1 || j == n - 1) c.push_back({i, j});
  return c;
}

// The comb of 21 x 8: a spine of 21 frames along row 8 and a tooth of 8
// frames (rows 0 .. 7) under every other one (columns 0, 2 .. 20), 21 + 11
// x 8 = 109 frames, the slots between the teeth open below.
inline Cells Comb() {
  Cells c;
  for (int i = 0; i < 21; ++i) c.push_back({i, 8});
  for (int i = 0; i <= 20; i += 2)
    for (int j = 0; j < 8; ++j) c.push_back({i, j});
  return c;
}

// A row of n frames along x.
inline Cells Bar(int n) {
  Cells c;
  for (int i = 0; i < n; ++i) c.push_back({i, 0});
  return c;
}

// The bar of 13 frames along row 2 and two frames below its second (T),
// its first (L) or each end (U).
inline Cells LongBar(char shape) {
  Cells c;
  for (int i = 0; i < 13; ++i) c.push_back({i, 2});
  for (int j : {1, 0}) {
    if (shape == 'T') c.push_back({1, j});
    if (shape == 'L' || shape == 'U') c.push_back({0, j});
    if (shape == 'U') c.push_back({12, j});
  }
  return c;
}

// n footing frames 3.0 m square row by row on a 2.8 m lattice, k =
// ceil(sqrt(n)) a row; with `courtStep`, the cells (i, j) with i % step
// == 1 and j % step == 1 left empty (a court 2.6 m square each) and
// passed over.
inline Cells FootingRows(int n, int courtStep = 0) {
  int k = 1;
  while (k * k < n) ++k;
  Cells c;
  for (int cell = 0; static_cast<int>(c.size()) < n; ++cell) {
    const int i = cell % k, j = cell / k;
    if (courtStep && i % courtStep == 1 && j % courtStep == 1) continue;
    c.push_back({i, j});
  }
  return c;
}

inline std::vector<int> PointCounts(const ExcavationGroup& g) {
  std::vector<int> n;
  for (int i = 0; i < g.ExcaFrameCount; ++i) n.push_back(g.excaFrame[static_cast<std::size_t>(i)].ptnum());
  std::sort(n.rbegin(), n.rend());
  return n;
}

inline std::string Listed(const std::vector<int>& v) {
  std::string s;
  for (int n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
  return "[" + s + "]";
}

inline double FramesArea(const ExcavationGroup& g) {
  double sum = 0;
  for (int i = 0; i < g.ExcaFrameCount; ++i) sum += g.excaFrame[static_cast<std::size_t>(i)].areattl();
  return sum;
}

// The area of the union of the frames, in the plan's own axes, apart from
// any clipping.
inline double UnionArea(const Basement& b) {
  std::vector<turned::slabs::Outline> outlines;
  for (const Frame& p : b) {
    outlines.emplace_back();
    for (const auto& [u, v] : p.outline) outlines.back().push_back({u, v});
  }
  std::vector<const turned::slabs::Outline*> all;
  for (const auto& o : outlines) all.push_back(&o);
  return turned::slabs::UnionArea(all);
}

// How far the area of an outline of the basement's union placed at `at`
// may stand off: its sides, each vertex within the float's step there.
inline double FloatSlack(const Basement& b, const Placement& at) {
  std::vector<oracle::BPolygon> frames;
  for (const Frame& p : b) {
    oracle::BPolygon q;
    for (const auto& [u, v] : p.outline) q.outer().push_back({u, v});
    bg::correct(q);
    frames.push_back(q);
  }
  return 0.002 + bg::perimeter(oracle::Union(frames)) * ring::Held(std::max(std::fabs(at.px), std::fabs(at.py)));
}

inline double Perimeter(const Basement& b) {
  double sum = 0;
  for (const Frame& p : b)
    for (std::size_t i = 0; i < p.outline.size(); ++i) {
      const auto& [u0, v0] = p.outline[i];
      const auto& [u1, v1] = p.outline[(i + 1) % p.outline.size()];
      sum += std::hypot(u1 - u0, v1 - v0);
    }
  return sum;
}

// No two frames handed up overlap: for each pair whose boxes meet, the
// union of the two is the sum of their areas, apart from any clipping.
inline void ExpectApart(const ExcavationGroup& g) {
  if (g.ExcaFrameCount < 2) return;
  const turned::slabs::Q origin{std::round(double(g.excaFrame[0].x(0))), std::round(double(g.excaFrame[0].y(0)))};
  std::vector<turned::slabs::Outline> f;
  std::vector<rig::Box> boxes;
  std::vector<double> areas;
  for (int i = 0; i < g.ExcaFrameCount; ++i) {
    const TExcaElementRec& e = g.excaFrame[static_cast<std::size_t>(i)];
    f.push_back(turned::slabs::Of(e, origin));
    boxes.push_back(rig::Bounds(e));
    areas.push_back(turned::slabs::Area(f.back()));
  }
  for (std::size_t i = 0; i < f.size(); ++i)
    for (std::size_t j = i + 1; j < f.size(); ++j) {
      if (boxes[i].x1 < boxes[j].x0 || boxes[j].x1 < boxes[i].x0 || boxes[i].y1 < boxes[j].y0 ||
          boxes[j].y1 < boxes[i].y0)
        continue;
      EXPECT_LE(areas[i] + areas[j] - turned::slabs::UnionArea({&f[i], &f[j]}), 0.01)
          << "frames " << i << " and " << j << " overlap";
    }
}

// Handed up with the messages it tells (an outline past the points a frame
// holds, the frame table full) answered and kept.
inline ExcavationGroup HandedUp(const std::vector<TExcaElementRec>& frames, std::vector<std::string>& told) {
  ScriptedDialogs dialogs([](const std::string&) {});
  SetDialogService(&dialogs);
  ExcavationGroup g = handed_up::HandedUp(frames);
  SetDialogService(nullptr);
  told = dialogs.Texts();
  return g;
}

inline ExcavationGroup HandedUp(const std::vector<TExcaElementRec>& frames) {
  std::vector<std::string> told;
  return HandedUp(frames, told);
}

// The basement handed up at `at` against the same basement turned alike at
// the origin, which must be right for the comparison to mean anything:
// - frames as many, none with more points than the one as large at the
//   origin but for a bevel where frames meet at a corner (point counts
//   sorted, compared one by one);
// - on a grid of points of the plan's own axes clear of every side by
//   0.02 m, a point lies in one frame at most; a dug point in one; a point
//   the origin leaves out (a court, a slot, the ground round) left out,
//   but for courts counted as dug where the origin counts some;
// - their areas add up to the union's (`closed` m2 of gaps under 0.01 m
//   the frames close over aside), or, where the origin counts a court as
//   dug (its frame past the points a frame holds), at least that and at
//   most the origin's; no more messages than at the origin.
// Returns whether the origin kept every court; `told` whether the origin
// told that an outline is past the points a frame holds.
inline bool ExpectAsAtTheOrigin(const Basement& b, const Placement& at, double closed, int points = 40000,
                                ExcavationGroup* turnedOut = nullptr, bool* told = nullptr) {
  std::vector<std::string> toldO, toldT;
  const Placement home{at.deg, at.ax, at.ay, 0, 0};
  const ExcavationGroup o = HandedUp(Placed(b, home), toldO);
  const ExcavationGroup t = HandedUp(Placed(b, at), toldT);
  EXPECT_LE(toldT.size(), toldO.size()) << (toldT.empty() ? "" : toldT[0]);
  if (turnedOut) *turnedOut = t;
  // An outline past the points a frame holds at the origin is not stored
  // there (the documented rule): nothing to compare with.
  if (!toldO.empty()) {
    if (told) *told = true;
    return false;
  }
  const double exact = UnionArea(b);
  const double originArea = FramesArea(o), turnedArea = FramesArea(t);
  const double held = ring::Held(std::max(std::fabs(at.px), std::fabs(at.py)));
  const double slack = 0.002 + closed + Perimeter(b) * held;
  // The overlap pass holds each crossing it makes to 0.1 mm: 0.0007 m2 a
  // frame (handed_up.h), far less than the smallest court of 6.76 m2.
  const bool keptAll = std::fabs(originArea - exact) <= 0.002 + closed + 0.0007 * double(b.size());
  EXPECT_EQ(t.ExcaFrameCount, o.ExcaFrameCount);
  const std::vector<int> tp = PointCounts(t), op = PointCounts(o);
  // Where two frames meet at a corner, the union closed over gaps under
  // 0.01 m bridges them with a bevel whose two points stand where the
  // float's step puts the corners: two points more at most.
  bool fewer = tp.size() == op.size();
  for (std::size_t i = 0; fewer && i < tp.size(); ++i) fewer = tp[i] <= op[i] + 2;
  EXPECT_TRUE(fewer) << "points " << Listed(tp) << " where the origin holds " << Listed(op);
  if (keptAll) {
    EXPECT_NEAR(turnedArea, exact, slack) << "the origin hands up " << originArea;
  } else {
    EXPECT_GE(turnedArea, exact - slack);
    EXPECT_LE(turnedArea, originArea + slack) << "a court the origin keeps is counted as dug";
  }
  ExpectApart(t);
  // Polygons and their boxes grown by the clearance.
  struct Boxed {
    oracle::BPolygon p;
    double x0, y0, x1, y1;
  };
  auto boxed = [](oracle::BPolygon p) {
    Boxed b{std::move(p), 1e12, 1e12, -1e12, -1e12};
    for (const auto& q : b.p.outer())
      b.x0 = std::min(b.x0, q.x()), b.y0 = std::min(b.y0, q.y()), b.x1 = std::max(b.x1, q.x()),
      b.y1 = std::max(b.y1, q.y());
    b.x0 -= 0.03, b.y0 -= 0.03, b.x1 += 0.03, b.y1 += 0.03;
    return b;
  };
  std::vector<Boxed> frames, os, ts;
  for (const Frame& p : b) {
    oracle::BPolygon q;
    for (const auto& [u, v] : p.outline) q.outer().push_back({u, v});
    bg::correct(q);
    frames.push_back(boxed(q));
  }
  for (int i = 0; i < o.ExcaFrameCount; ++i) os.push_back(boxed(oracle::ToBoost(o.excaFrame[static_cast<std::size_t>(i)])));
  for (int i = 0; i < t.ExcaFrameCount; ++i) ts.push_back(boxed(oracle::ToBoost(t.excaFrame[static_cast<std::size_t>(i)])));
  double x0 = 1e12, y0 = 1e12, x1 = -1e12, y1 = -1e12;
  for (const auto& p : frames) x0 = std::min(x0, p.x0), y0 = std::min(y0, p.y0), x1 = std::max(x1, p.x1), y1 = std::max(y1, p.y1);
  x0 -= 1, y0 -= 1, x1 += 1, y1 += 1;
  const double step = std::max(0.5, std::sqrt((x1 - x0) * (y1 - y0) / points));
  const double c = std::cos(at.deg * rig::kPi / 180), s = std::sin(at.deg * rig::kPi / 180);
  auto holds = [](const Boxed& b, double x, double y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; };
  auto clear = [&](const std::vector<Boxed>& set, const oracle::BPoint& p) {
    for (const auto& q : set)
      if (holds(q, p.x(), p.y()) && oracle::SideDistance(p, q.p.outer()) <= 0.02) return false;
    return true;
  };
  auto in = [&](const std::vector<Boxed>& set, const oracle::BPoint& p) {
    int n = 0;
    for (const auto& q : set) n += holds(q, p.x(), p.y()) && bg::within(p, q.p);
    return n;
  };
  int tested = 0;
  for (double u = x0; u <= x1; u += step)
    for (double v = y0; v <= y1; v += step) {
      const oracle::BPoint local{u, v};
      const double x = (u - at.ax) * c - (v - at.ay) * s, y = (u - at.ax) * s + (v - at.ay) * c;
      const oracle::BPoint atHome{x, y}, placed{at.px + x, at.py + y};
      if (!clear(frames, local) || !clear(os, atHome) || !clear(ts, placed)) continue;
      ++tested;
      const bool dug = in(frames, local) > 0;
      const int inOrigin = in(os, atHome), inTurned = in(ts, placed);
      // Where the origin counts courts as dug, those the turned floor counts
      // need not be the same ones: their areas are compared above.
      const bool right =
          inTurned <= 1 && (!dug || inTurned == 1) && (dug || inOrigin == 1 || inTurned == 0 || !keptAll);
      if (!right || inOrigin > 1 || (dug && inOrigin != 1)) {
        ADD_FAILURE() << "at (" << u << ", " << v << ") of the plan: dug " << dug << ", in " << inTurned
                      << " frames, at the origin in " << inOrigin;
        return keptAll;
      }
    }
  EXPECT_GT(tested, 500);
  return keptAll;
}

// Random basements with a fixed seed: rings of long sides of 20 to 40
// frames round one court or two (a bar across), combs, long L's and bars;
// frames mostly F1's 6.76 m, some of them 7.5, 7.0, 6.3 or 6.0 m (side by
// side with no overlap), at mixed depths; turned at any angle, on an axis
// or a fraction of a degree off one, 50 m to 5 km out.
struct RandomBasement {
  Basement b;
  Placement at;
  std::string what;
};

inline RandomBasement MakeRandomBasement(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  const int kind = pick(5), w = 20 + pick(21), h = 3 + pick(10);
  std::set<std::pair<int, int>> cells;
  std::string what;
  switch (kind) {
    case 0:
    case 1: {  // a ring, or two courts side by side
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          if (i == 0 || j == 0 || i == w - 1 || j == h - 1 || (kind == 1 && i == w / 2)) cells.insert({i, j});
      what = (kind == 0 ? "ring " : "two courts ") + std::to_string(w) + " x " + std::to_string(h);
      break;
    }
    case 2: {  // a comb
      const int every = 2 + pick(2);
      for (int i = 0; i < w; ++i) cells.insert({i, h});
      for (int i = 0; i < w; i += every)
        for (int j = 0; j < h; ++j) cells.insert({i, j});
      what = "comb " + std::to_string(w) + " x " + std::to_string(h) + " every " + std::to_string(every);
      break;
    }
    case 3: {  // an L
      for (int i = 0; i < w; ++i) cells.insert({i, 0});
      for (int j = 0; j < h; ++j) cells.insert({0, j});
      what = "L " + std::to_string(w) + " x " + std::to_string(h);
      break;
    }
    default: {  // a bar two frames wide
      for (int i = 0; i < w; ++i) cells.insert({i, 0}), cells.insert({i, 1});
      what = "bar " + std::to_string(w) + " x 2";
    }
  }
  const double odd[] = {7.5, 7.0, 6.3, 6.0};
  const float depths[] = {-5.6f, -5.6f, -3.2f, -1.6f};
  const double mixed = std::vector<double>{0, 0.05, 0.1, 0.2}[static_cast<std::size_t>(pick(4))];
  RandomBasement r;
  for (const auto& [i, j] : cells) {
    const double side = real(0, 1) < mixed ? odd[pick(4)] : 6.76;
    r.b.push_back({Square(6.0 * i, 6.0 * j, side), depths[pick(4)], 6.0 * i, 6.0 * j});
  }
  double deg = real(0, 360);
  switch (pick(4)) {
    case 0: deg = 90.0 * pick(4) + (pick(2) ? 1 : -1) * real(0.02, 1.0); break;
    case 1: deg = 15.0 * pick(24); break;
    default: break;
  }
  if (deg < 0) deg += 360;
  const double bearing = real(0, 2 * rig::kPi), reach = pick(4) ? real(1000, 5000) : real(50, 1000);
  r.at = {deg, 0, 0, reach * std::cos(bearing), reach * std::sin(bearing)};
  r.what = what + ", mixed " + std::to_string(mixed) + ", " + Name(r.at);
  return r;
}

// `count` random basements of the seed against the origin; the gaps closed
// over are those between frames of 6.0 m side by side, and far out the
// float's step along every side. Each wrong basement is told; at most
// `allowed` may be wrong.
inline void RandomBasementsAsAtTheOrigin(int count, unsigned seed, int allowed = 0) {
  std::mt19937 rng(seed);
  int keptAll = 0, wrong = 0, past = 0;
  for (int n = 0; n < count; ++n) {
    const RandomBasement r = MakeRandomBasement(rng);
    const std::string what = "basement " + std::to_string(n) + ": " + r.what;
    const double held = ring::Held(std::max(std::fabs(r.at.px), std::fabs(r.at.py)));
    bool told = false;
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      keptAll += ExpectAsAtTheOrigin(r.b, r.at, Perimeter(r.b) * held, 8000, nullptr, &told);
    }
    past += told;
    if (failures.size() == 0) continue;
    ++wrong;
    std::printf("%s\n", what.c_str());
    for (int k = 0; k < failures.size(); ++k) std::printf("  %s\n", failures.GetTestPartResult(k).message());
  }
  std::printf("%d of %d random basements wrong, %d past a frame's points at the origin\n", wrong, count, past);
  EXPECT_LE(wrong, allowed);
  EXPECT_LT(past, count / 10);
  // Most of them hold every court at the origin: the comparison is with
  // the union itself.
  EXPECT_GT(keptAll, count / 2);
}

}  // namespace mirn::excavation::outline_shape
