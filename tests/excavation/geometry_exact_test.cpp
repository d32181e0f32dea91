// Quantities whatever the outline's shape and wherever the plan lies,
// measured against a polygon library: frames widened to the exact mitred
// offset, element areas equal to their outlines' at any distance from the
// origin, pieces of close-set steps counted once, and cuts that cannot be
// made refused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/overlap_resolution.h"
#include "excavation/recording_plan_view.h"
#include "formula/formula.h"
#include "plan/excavation_calculation.h"
#include "plan/plan_rig.h"
#include "plan/tool_bench.h"
#include "polygon_oracle.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::oracle;

namespace {

using rig::Element;
using rig::Pt;
using rig::Rect;
using rig::kPi;
using rig::Widening;


// Counted elements of a floor after the pass.
int Counted(const ExcavationGroup& g) {
  int n = 0;
  for (const auto& e : g.excavation) n += e.atri() != -1;
  return n;
}

// What rounding may add up to: each element's area is rounded to 0.001
// before it is multiplied by the depth, the volume again, and an
// axis-parallel rectangle is measured by its sides rounded to 0.001.
double VolumeRounding(const ExcavationGroup& g) {
  double r = 0.001;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    const double depth = std::fabs(e.Cdepth());
    r += 0.0005 * (1 + depth);
    if (e.ptnum() == 4 && IsAxisRectangle(e)) {
      const double l1 = std::hypot(double(e.x(1)) - e.x(0), double(e.y(1)) - e.y(0));
      const double l2 = std::hypot(double(e.x(2)) - e.x(1), double(e.y(2)) - e.y(1));
      r += std::fabs(std::round(l1 * 1000) * std::round(l2 * 1000) / 1e6 - l1 * l2) * depth;
    }
  }
  return r;
}

std::vector<Pt> Moved(std::vector<Pt> pts, double dx, double dy) {
  for (auto& p : pts) p = {static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
  return pts;
}

// Turned by deg about the origin.
std::vector<Pt> Turned(std::vector<Pt> pts, double deg) {
  const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  for (auto& p : pts) p = {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
  return pts;
}

// The outline moved outward by w on every side: each side along its normal
// away from the outline's inside (taken from its sense), each corner where
// the moved sides of the corner meet.
BPolygon MitredOffset(const std::vector<Pt>& pts, double w) {
  const std::size_t n = pts.size();
  double twice = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Pt &p = pts[i], &q = pts[(i + 1) % n];
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  const double out = twice > 0 ? 1 : -1;  // counterclockwise: the right-hand side is outside
  // Side i from vertex i: a point on its moved line and its direction.
  std::vector<std::array<double, 4>> lines;
  for (std::size_t i = 0; i < n; ++i) {
    const Pt &p = pts[i], &q = pts[(i + 1) % n];
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, len = std::hypot(dx, dy);
    lines.push_back({p.x + out * w * dy / len, p.y - out * w * dx / len, dx, dy});
  }
  BPolygon poly;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = lines[(i + n - 1) % n];
    const auto& b = lines[i];
    const double cross = a[2] * b[3] - a[3] * b[2];
    if (cross == 0) {  // sides in one line: the corner moves with them
      poly.outer().push_back({b[0], b[1]});
      continue;
    }
    const double t = ((b[0] - a[0]) * b[3] - (b[1] - a[1]) * b[2]) / cross;
    poly.outer().push_back({a[0] + t * a[2], a[1] + t * a[3]});
  }
  bg::correct(poly);
  return poly;
}

// The widened frame against the mitred offset of its outline: the area
// between them (m2), and the farthest of its corners from a corner of the
// offset (m).
struct Off {
  double area = 0, corner = 0;
};
Off OffBy(const TExcaElementRec& widened, const std::vector<Pt>& outline) {
  const BPolygon want = MitredOffset(outline, widened.YoboriWidth());
  BArea more, less;
  bg::difference(ToBoost(widened), want, more);
  bg::difference(want, ToBoost(widened), less);
  Off off{AreaOf(more) + AreaOf(less), 0};
  for (const auto& p : clip::PointsOf(widened)) {
    double nearest = 1e9;
    for (const auto& q : want.outer()) nearest = std::min(nearest, std::hypot(q.x() - p.x, q.y() - p.y));
    off.corner = std::max(off.corner, nearest);
  }
  return off;
}

// A mat slab 84 x 48 with a notch 36 wide reaching `notch` into it from
// its right side: two arms 6 m wide.
std::vector<Pt> UShape(float notch = 60) {
  const float x = 84 - notch;
  return {{0, 0}, {84, 0}, {84, 6}, {x, 6}, {x, 42}, {84, 42}, {84, 48}, {0, 48}};
}

TEST(ExactWidening, FramesAreTheMitredOffsetOfTheirOutlines) {
  struct Case {
    std::string what;
    std::vector<Pt> outline;
    float depth;
  };
  std::vector<Case> cases = {
      {"U-shaped mat, long notch", UShape(), -0.9f},
      {"U-shaped mat, notch 12 deep", UShape(12), -0.9f},
      {"U-shaped mat, turned 30 degrees", Turned(UShape(), 30), -1.6f},
      {"turned 40 x 3 slab", Turned(Rect(0, 0, 40, 3), 30), -1.0f},
      {"turned 40 x 3 slab at 5 km", Moved(Turned(Rect(0, 0, 40, 3), 30), 5000, 5000), -1.0f},
      {"L-shaped mat", {{0, 0}, {30, 0}, {30, 4}, {4, 4}, {4, 30}, {0, 30}}, -0.9f},
      // A corner of 20 degrees: its mitre lies 0.5 / sin 10 = 2.88 m out.
      {"sharp triangle", {{0, 0}, {30, 0}, {28.19078f, 10.26060f}}, -1.0f},
      // A corner of 5.44 degrees at W 0.8: its mitre lies 0.8 / sin 2.72 =
      // 16.9 m out, within the 30 m the moved sides reach.
      {"obtuse triangle", {{0, 0}, {20, 0}, {21, 2}}, -2.0f},
      {"a corner in the middle of a side", {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {0, 5}}, -1.0f},
  };
  // A girder run 0.6 m wide turned by 30 degrees, 30 to 60 m long: its end
  // sides lie 10 to 20 m from the inner points found for them.
  for (int len = 30; len <= 60; len += 5)
    cases.push_back({"girder run " + std::to_string(len) + " m", Turned(Rect(0, 0, static_cast<float>(len), 0.6f), 30),
                     -1.0f});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Widening w;
    const TExcaElementRec& e = w.Widen(Element("F1", c.outline, c.depth));
    ASSERT_EQ(e.ptnum(), static_cast<int>(c.outline.size()));
    // Corners in float: 0.0005 m apart at 5 km.
    const bool far = std::fabs(c.outline[0].x) > 1000;
    const Off off = OffBy(e, c.outline);
    EXPECT_LT(off.corner, far ? 0.0005 : 0.00002);
    EXPECT_LT(off.area, far ? 0.02 : 0.0005);
    // Alone on the floor its volume is its depth times the offset's area.
    const double want = -c.depth * bg::area(MitredOffset(c.outline, e.YoboriWidth()));
    w.g.ExcaComputed = 0;
    ASSERT_TRUE(RecalcExcaOverlaps(w.g, nullptr));
    EXPECT_NEAR(w.g.ExcaTotal, want, VolumeRounding(w.g) + (far ? 0.02 : 0));
  }
}

// A side of the mass excavation's standard width (0.2) running on in one
// line with a side of the full width (0.5): their corner moves with the
// first, not to where their lines would never meet.
TEST(ExactWidening, SidesInOneLineOfTwoWidths) {
  Widening w;
  w.g.PlanMode = 70;
  w.g.YoboriRedoChoice = kYoboriRedo;
  w.Add(Element("F1", {{0, 0}, {2, 0}, {4, 0}, {4, 1}, {0, 1}}, -1.0f)).set_con(1);
  w.g.MassEdgeLists = {"00"};
  ASSERT_TRUE(ResizeFrame(w.g, 0, 0.5f, 0.2f));
  const auto pts = clip::PointsOf(w.g.excavation[0]);
  const Pt want[] = {{-0.5f, -0.2f}, {2, -0.2f}, {4.5f, -0.5f}, {4.5f, 1.5f}, {-0.5f, 1.5f}};
  ASSERT_EQ(pts.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(pts[i].x, want[i].x, 1e-5) << i;
    EXPECT_NEAR(pts[i].y, want[i].y, 1e-5) << i;
  }
}

// A mat on a grid of 10 x 12 lines 6 m apart (54 x 66 m) with one notch a
// bay wide cut into a side, at every place along every side (not at a
// corner) and every depth that leaves a bay at the far side.
TEST(ExactWidening, EveryNotchOfAGrid) {
  constexpr int kx = 9, ky = 11;  // bays
  constexpr float bay = 6;
  constexpr float X = kx * bay, Y = ky * bay;
  std::vector<std::vector<Pt>> outlines;
  for (int at = 1; at + 1 < kx; ++at) {
    for (int depth = 1; depth < ky; ++depth) {
      const float x0 = at * bay, x1 = x0 + bay, d = depth * bay;
      outlines.push_back({{0, 0}, {x0, 0}, {x0, d}, {x1, d}, {x1, 0}, {X, 0}, {X, Y}, {0, Y}});              // lower
      outlines.push_back({{0, 0}, {X, 0}, {X, Y}, {x1, Y}, {x1, Y - d}, {x0, Y - d}, {x0, Y}, {0, Y}});  // upper
    }
  }
  for (int at = 1; at + 1 < ky; ++at) {
    for (int depth = 1; depth < kx; ++depth) {
      const float y0 = at * bay, y1 = y0 + bay, d = depth * bay;
      outlines.push_back({{0, 0}, {X, 0}, {X, y0}, {X - d, y0}, {X - d, y1}, {X, y1}, {X, Y}, {0, Y}});  // right
      outlines.push_back({{0, 0}, {X, 0}, {X, Y}, {0, Y}, {0, y1}, {d, y1}, {d, y0}, {0, y0}});          // left
    }
  }
  ASSERT_EQ(outlines.size(), 284u);  // 2 x 7 places x 10 depths + 2 x 9 x 8
  int wrong = 0;
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    Widening w;
    const TExcaElementRec& e = w.Widen(Element("MS1", outlines[i], -0.9f, kPartMatSlab));
    const Off off = OffBy(e, outlines[i]);
    const bool right = off.area < 0.001 && off.corner < 0.00002;
    EXPECT_TRUE(right) << "notch " << i << ": " << off.area << " m2, " << off.corner << " m";
    wrong += !right;
  }
  EXPECT_EQ(wrong, 0);
}

// The U-shaped mat over footings in its arms and base: frames
// widened, the floor resolved, the volume that of the offsets.
TEST(ExactWidening, UShapedMatOverFootingsGivesTheOffsetsVolume) {
  Widening w;
  std::vector<std::vector<Pt>> outlines{UShape()};
  std::vector<float> depths{-0.9f};
  w.Widen(Element("MS1", UShape(), -0.9f, kPartMatSlab));
  for (float x = 6; x < 84; x += 12) {
    for (const float y : {3.0f, 12.0f, 24.0f, 36.0f, 45.0f}) {
      if (x > 24 && y > 6 && y < 42) continue;  // in the notch
      const std::vector<Pt> f = Rect(x - 1, y - 1, x + 1, y + 1);
      w.Widen(Element("F" + std::to_string(outlines.size()), f, -1.7f));
      outlines.push_back(f);
      depths.push_back(-1.7f);
    }
  }
  std::vector<TExcaElementRec> offsets;
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    const BPolygon off = MitredOffset(outlines[i], w.g.excavation[i].YoboriWidth());
    std::vector<Pt> pts;
    for (std::size_t k = 0; k + 1 < off.outer().size(); ++k)
      pts.push_back({static_cast<float>(off.outer()[k].x()), static_cast<float>(off.outer()[k].y())});
    offsets.push_back(Element("O", pts, depths[i]));
  }
  const std::vector<TExcaElementRec> frames = w.g.excavation;
  ASSERT_TRUE(RecalcExcaOverlaps(w.g, nullptr));
  EXPECT_NEAR(w.g.ExcaTotal, Volume(offsets), VolumeRounding(w.g));
  ExpectExact(frames, w.g, 0);
}

// Where the plan lies -------------------------------------------------------

// Footings on 18 x 28 points 3.5 m apart at 1.7 with frames `side` square,
// under a mat slab at 0.9 reaching 0.5 m beyond the outer points.
std::vector<TExcaElementRec> MatOverFootings(float side, double dx, double dy) {
  std::vector<TExcaElementRec> list;
  const float h = side / 2;
  for (int j = 0; j < 28; ++j)
    for (int i = 0; i < 18; ++i) {
      const float cx = 3.5f * static_cast<float>(i), cy = 3.5f * static_cast<float>(j);
      list.push_back(
          Element("F" + std::to_string(list.size() + 1), Moved(Rect(cx - h, cy - h, cx + h, cy + h), dx, dy), -1.7f));
    }
  list.push_back(Element("MS1", Moved(Rect(-0.5f, -0.5f, 60, 95), dx, dy), -0.9f, kPartMatSlab));
  return list;
}

// A piece of a mat left between footings 3.41 m square 3.5 m apart: a back
// 0.045 x 14 with five teeth 1.705 long, 0.045 (the outer two) and 0.09
// wide. 20 points, 0.63 + 1.705 x 0.36 = 1.2438 m2.
std::vector<Pt> Comb() {
  std::vector<Pt> pts{{1.75f, 0}, {1.75f, 14}, {0, 14}, {0, 13.955f}, {1.705f, 13.955f}};
  for (const float y : {10.545f, 7.045f, 3.545f}) {
    pts.push_back({1.705f, y});
    pts.push_back({0, y});
    pts.push_back({0, y - 0.09f});
    pts.push_back({1.705f, y - 0.09f});
  }
  pts.push_back({1.705f, 0.045f});
  pts.push_back({0, 0.045f});
  pts.push_back({0, 0});
  return pts;
}

// An L-shaped mat at 0.9 over four footings at 2.5, all widened (by 0.5 and
// by 0.3 x 2.5 / 2 + 0.5 = 0.875), and the comb-shaped piece at 1.3 beside
// them.
std::vector<TExcaElementRec> LShapedMatFloor(double dx, double dy) {
  Widening w;
  w.Widen(Element("MS1", Moved({{0, 0}, {30, 0}, {30, 8}, {8, 8}, {8, 30}, {0, 30}}, dx, dy), -0.9f, kPartMatSlab));
  const Pt centres[] = {{4, 4}, {15, 4}, {26, 4}, {4, 26}};
  for (const Pt& c : centres)
    w.Widen(Element("F1", Moved(Rect(c.x - 1, c.y - 1, c.x + 1, c.y + 1), dx, dy), -2.5f));
  w.g.excavation.push_back(Element("C1", Moved(Comb(), dx + 16, dy + 12), -1.3f));
  return w.g.excavation;
}

// Every counted element's stored area against its outline's, within 0.1 %.
void ExpectAreasOfTheirOutlines(const ExcavationGroup& g) {
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    const double want = bg::area(ToBoost(e));
    EXPECT_NEAR(e.areattl(), want, want * 0.001) << e.name();
  }
}

// The floor at the origin, 141 m, 1.4 km and 7 km from it: the volume of its
// frames within the rounding, and the same wherever it lies. Frames of 3.41
// m hold that width only to float's step there (3.41016 at 5 km), which the
// rounding of a rectangle's sides takes in.
TEST(WhereThePlanLies, SameQuantitiesAtTheOriginAndFiveKilometresAway) {
  struct Floor {
    const char* what;
    std::function<std::vector<TExcaElementRec>(double, double)> make;
  };
  const Floor floors[] = {
      {"mat over 18 x 28 footings, frames 3.41", [](double dx, double dy) { return MatOverFootings(3.41f, dx, dy); }},
      {"mat over 18 x 28 footings, frames 3.375", [](double dx, double dy) { return MatOverFootings(3.375f, dx, dy); }},
      {"L-shaped mat", LShapedMatFloor},
  };
  const double offsets[] = {0, 100, 1000, 5000};
  for (const auto& f : floors) {
    double atOrigin = 0, originRounding = 0;
    for (const double at : offsets) {
      SCOPED_TRACE(std::string(f.what) + " at " + std::to_string(at));
      const std::vector<TExcaElementRec> frames = f.make(at, at);
      const ExcavationGroup g = Resolved(frames);
      ExpectAreasOfTheirOutlines(g);
      EXPECT_NEAR(g.ExcaTotal, Volume(frames), VolumeRounding(g));
      if (at == 0) {
        atOrigin = g.ExcaTotal;
        originRounding = VolumeRounding(g);
      }
      EXPECT_NEAR(g.ExcaTotal, atOrigin, VolumeRounding(g) + originRounding);
    }
  }
}

// Every element's area is rounded to 0.001, then its volume; the mat's
// pieces may each round by up to 0.0005 x 0.9 + 0.0005.
TEST(WhereThePlanLies, MatOverFootingsByHand) {
  struct Case {
    float side;
    std::vector<double> at;
    double total;
  };
  const Case cases[] = {
      // Footings 3.41 x 3.41 = 11.6281, 11.628 x 1.7 = 19.7676, each 19.768:
      // 504 x 19.768 = 9963.072. The mat 60.5 x 95.5 = 5777.75 less the
      // footings' parts in it (4 corners 2.205^2, 84 on a side 3.41 x 2.205,
      // 416 inside 11.6281): 19.4481 + 631.6002 + 4837.2896 = 5488.3379;
      // 289.4121 x 0.9 = 260.47089. 10223.54289.
      {3.41f, {0}, 10223.54289},
      // Footings 3.375^2 = 11.390625, 11.391 x 1.7 = 19.3647, each 19.365:
      // 9759.96. The mat less 4 x 2.1875^2 + 84 x 3.375 x 2.1875 + 416 x
      // 11.390625 = 19.140625 + 620.15625 + 4738.5 = 5377.796875: 399.953125
      // x 0.9 = 359.9578125. 10119.9178125, every coordinate held exactly up
      // to 8 km.
      {3.375f, {0, 100, 1000, 5000}, 10119.9178125},
  };
  for (const auto& c : cases) {
    for (const double at : c.at) {
      SCOPED_TRACE(std::to_string(c.side) + " at " + std::to_string(at));
      const ExcavationGroup g = Resolved(MatOverFootings(c.side, at, at));
      const int pieces = Counted(g) - 504;
      EXPECT_NEAR(g.ExcaTotal, c.total, 0.00095 * pieces + 0.001);
    }
  }
}

// The comb alone, wherever it lies and however it is turned: its stored
// area is that of its outline, and 1.2438 m2 (1.244 x 1.3 = 1.6172, 1.617
// m3) as far as float holds its 45 m of sides there (0.00049 m at 5 km).
TEST(WhereThePlanLies, CombShapedPieceKeepsItsArea) {
  for (const double deg : {0.0, 20.0, 45.0}) {
    for (const double at : {0.0, 100.0, 1000.0, 5000.0}) {
      SCOPED_TRACE(std::to_string(deg) + " degrees at " + std::to_string(at));
      ExcavationGroup g;
      g.excavation = {Element("MS1*", Moved(Turned(Comb(), deg), at, at), -1.3f)};
      g.ExcaCount = 1;
      UpdateExcaTotal(g, nullptr);
      ExpectAreasOfTheirOutlines(g);
      const double held = 45 * (std::nextafter(static_cast<float>(at + 14), 1e9f) - static_cast<float>(at + 14)) / 2;
      EXPECT_NEAR(g.excavation[0].areattl(), 1.2438, 1.2438 * 0.001 + held);
      EXPECT_NEAR(g.ExcaTotal, 1.617, 0.0015 + 1.3 * held);
    }
  }
}

// Pieces of close-set steps, and cuts that cannot be made ---------------------

// A mat's corner cut off by a staircase of square steps from (x0, 0) to
// (0, x0): no two of its x (or y) more than `step` apart.
std::vector<Pt> Staircase(float x0, float step) {
  std::vector<Pt> pts{{0, 0}};
  const int n = static_cast<int>(std::lround(x0 / step));
  for (int i = 0; i < n; ++i) {
    const float x = x0 - step * static_cast<float>(i), y = step * static_cast<float>(i);
    pts.push_back({x, y});
    pts.push_back({x, y + step});
  }
  pts.push_back({0, x0});
  return pts;
}

// A shape within x0..x1 whose upper side steps up and down every `step`:
// its x lie close, its y at two heights only.
std::vector<Pt> Saw(float x0, float x1, float y0, float y1, float step) {
  std::vector<Pt> pts{{x0, y0}, {x1, y0}};
  const int n = static_cast<int>(std::lround((x1 - x0) / step));
  for (int i = n; i > 0; --i) {
    const float x = x0 + step * static_cast<float>(i), top = i % 2 ? y1 : y1 - 0.3f;
    pts.push_back({x, top});
    pts.push_back({x - step, top});
  }
  return pts;
}

TEST(UnsplittablePieces, CountedOnceWhereTheyFit) {
  struct Case {
    const char* what;
    std::vector<TExcaElementRec> frames;
  };
  const Case cases[] = {
      // 101 steps 0.02 apart: no line splits the 200-odd points left of
      // the mat; the piece is kept whole.
      {"staircase under 0.025 m cut by a footing",
       {Element("MS1", Staircase(2.0f, 0.02f), -0.9f, kPartMatSlab),
        Element("F1", Rect(0.5f, -0.5f, 1.5f, 0.5f), -1.7f)}},
      // Steps 0.03 apart: split at a line 0.015 m clear of both sides.
      {"staircase of 0.03 m cut by a footing",
       {Element("MS1", Staircase(3.0f, 0.03f), -0.9f, kPartMatSlab),
        Element("F1", Rect(0.5f, -0.5f, 1.5f, 0.5f), -1.7f)}},
      // A frame inside the mat whose x lie 0.02 apart: the mat is split at
      // a line of constant y through it.
      {"frame of close x enclosed in a mat",
       {Element("MS1", Rect(0, 0, 20, 20), -0.9f, kPartMatSlab), Element("F1", Saw(5, 7, 5, 8, 0.02f), -1.7f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ExcavationGroup g = Resolved(c.frames);
    EXPECT_NEAR(g.ExcaTotal, Volume(c.frames), VolumeRounding(g));
    ExpectExact(c.frames, g, 0);
  }
}

// A frame inside another whose x and y both lie 0.02 m apart: the outer
// one is parted through it and each part split until it fits. Free frames,
// which the calculation does not widen.
std::vector<TExcaElementRec> EnclosedStaircase() {
  return {Element("根切1", Rect(0, 0, 20, 20), -0.9f, kPartExtraFrame),
          Element("根切2", Moved(Staircase(1.0f, 0.02f), 8, 8), -1.7f, kPartExtraFrame)};
}

TEST(UnsplittablePieces, EnclosedStaircaseCountedOnce) {
  const auto frames = EnclosedStaircase();
  const ExcavationGroup g = Resolved(frames);
  EXPECT_NEAR(g.ExcaTotal, Volume(frames), VolumeRounding(g));
  ExpectExact(frames, g, 0);
}

// A cut that cannot be made: a frame 150 km long, beyond what the cut
// reaches, crossed by a deeper one.
std::vector<TExcaElementRec> Unreachable() {
  return {Element("根切1", Rect(0, 0, 150000, 20), -0.9f, kPartExtraFrame),
          Element("根切2", Rect(8, 8, 12, 12), -1.7f, kPartExtraFrame)};
}

TEST(UnsplittablePieces, RefusedWhereTheCutCannotBeMade) {
  ExcavationGroup g;
  g.excavation = Unreachable();
  g.ExcaCount = static_cast<int>(g.excavation.size());
  EXPECT_FALSE(RecalcExcaOverlaps(g, nullptr));
}

TEST(UnsplittablePieces, FloorRefusedWithTheStepLimitsMessageAndKept) {
  using namespace mirn::plan;
  plan::rigs::PlanRig rig(2, 1);
  rig.store->yobori.YoboriList.assign(10, DefaultYoboriRec());
  auto& g = rig.Exca();
  g.excavation = Unreachable();
  g.ExcaCount = static_cast<int>(g.excavation.size());
  g.ExcaTotal = 12.5f;
  const auto before = g.excavation;
  RecordingPlanView view;
  CalculationContext ctx;
  ctx.files.floor = 1;
  ctx.files.view = &view;
  TFormula formula;
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kOverlapStepsMessage);
  const CalculationResult r = CalculateFloor(*rig.store, *rig.walk, formula, ctx);
  EXPECT_FALSE(r.done);
  EXPECT_TRUE(g.excavation == before);
  EXPECT_EQ(g.ExcaComputed, 0);
  EXPECT_FLOAT_EQ(g.ExcaTotal, 12.5f);
}

// The finishing step of a mass excavation refuses the floor when its pass
// leaves a cut undone.
TEST(UnsplittablePieces, MassExcavationRefused) {
  plan::bench::ToolBench b;
  auto& g = b.G();
  g.excavation = Unreachable();
  g.ExcaCount = static_cast<int>(g.excavation.size());
  g.ExcaComputed = 0;
  g.PlanMode = plan::kModeMassPicked;
  EXPECT_FALSE(b.tools.For(plan::kModeMassPicked).CalcFinish());
}

// The boundary's trim refuses the floor when it cannot cut an element; the
// next trim starts afresh.
TEST(UnsplittablePieces, BoundaryTrimRefused) {
  plan::bench::ToolBench b;
  auto& g = b.G();
  g.excavation = Unreachable();
  g.ExcaCount = static_cast<int>(g.excavation.size());
  const std::vector<Pt> boundary = Rect(5, 5, 15, 15);
  g.CurBorder = 0;
  for (std::size_t i = 0; i < boundary.size(); ++i) {
    g.BorderX[0][i] = boundary[i].x;
    g.BorderY[0][i] = boundary[i].y;
  }
  g.BorderCount[0] = static_cast<int>(boundary.size());
  g.BorderClosed = 1;
  auto& tool = b.tools.For(plan::kModeBorderDone);
  g.PlanMode = plan::kModeBorderDone;
  tool.CalcStep();
  EXPECT_FALSE(tool.CalcFinish());
  g.excavation = {Element("根切2", Rect(8, 8, 12, 12), -1.7f, kPartExtraFrame)};
  g.ExcaCount = 1;
  g.PlanMode = plan::kModeBorderDone;
  tool.CalcStep();
  EXPECT_TRUE(tool.CalcFinish());
}

}  // namespace
