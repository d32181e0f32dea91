// Frames of outlines with notches, slots and courtyards, and of members
// turned a little off an axis, against the outline offset by the width with
// mitred corners as a polygon library buffers it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/frame_widening.h"
#include "excavation/overlap_resolution.h"
#include "polygon_oracle.h"
#include "ring_outlines.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::oracle;

namespace {

using rig::At;
using rig::Element;
using rig::Pt;
using rig::kPi;
using rig::Widening;
using ring::Pieces;

// Depths that the default condition widens by 0.5 (below 1.5 m) and by
// 0.6 x 5.1 / 2 + 0.5 = 2.03.
struct Width {
  double w;
  float depth;
};
constexpr Width kNarrow{0.5, -0.9f};
constexpr Width kWide{2.03, -5.1f};

BPolygon Polygon(const std::vector<Pt>& pts) { return ToBoost(Element("O", pts, 0)); }

// The outline offset by w, corners mitred (no corner here reaches 30 m).
BArea Buffered(const std::vector<Pt>& outline, double w) {
  namespace bs = bg::strategy::buffer;
  BArea out;
  bg::buffer(BArea{Polygon(outline)}, out, bs::distance_symmetric<double>(w), bs::side_straight(),
             bs::join_miter(1000), bs::end_flat(), bs::point_square());
  return out;
}

double Perimeter(const BArea& a) { return bg::perimeter(a); }

// Widens the outline alone on a floor at the given width's depth.
void Widen(Widening& f, const std::vector<Pt>& outline, Width w) {
  test::ScopedDialogs dialogs;  // no message
  f.Widen(Element("MS1", outline, w.depth, kPartMatSlab));
}

// What each frame of a notched outline must be: simple pieces that overlap
// nowhere, together the outline offset by w with mitred corners: none of
// the offset left out (a notch narrower than 2 w filled, every side
// widened) and nothing more (a courtyard left out), within the 0.1 mm the
// pieces are held to; the volume that of the offset.
void ExpectOffset(Widening& f, const std::vector<Pt>& outline, Width w) {
  const BArea want = Buffered(outline, w.w);
  const double tol = Perimeter(want) * 1e-4 + 1e-4;
  const std::vector<BPolygon> pieces = Pieces(f.g);
  double sum = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string why;
    EXPECT_TRUE(bg::is_valid(pieces[i], why)) << "piece " << i << ": " << why;
    sum += bg::area(pieces[i]);
    EXPECT_LE(f.g.excavation[i].ptnum(), exca_layout::kMaxPoints);
  }
  const BArea frame = Union(pieces);
  EXPECT_NEAR(sum, AreaOf(frame), 1e-6) << "pieces overlap";
  BArea missing, extra;
  bg::difference(want, frame, missing);
  bg::difference(frame, want, extra);
  EXPECT_LT(AreaOf(missing), tol);
  EXPECT_LT(AreaOf(extra), tol);
  EXPECT_NEAR(rig::Volume(f.g), AreaOf(want) * -w.depth, tol * -w.depth + 0.002);
}

// A 30 x 20 mat with notches of width `wide` and depth `deep` into its long
// side y = 20, centred at the given x.
std::vector<Pt> Notched(double wide, double deep, const std::vector<double>& at) {
  std::vector<Pt> pts = {{0, 0}, {30, 0}, {30, 20}};
  for (auto it = at.rbegin(); it != at.rend(); ++it) {
    const double r = *it + wide / 2, l = *it - wide / 2;
    for (const Pt p : {At(r, 20), At(r, 20 - deep), At(l, 20 - deep), At(l, 20)}) pts.push_back(p);
  }
  pts.push_back({0, 20});
  return pts;
}

// A V-notch of `deg` at its tip, 10 m deep into the same side.
std::vector<Pt> VNotched(double deg) {
  const double half = 10 * std::tan(deg / 2 * kPi / 180);
  return {{0, 0}, {30, 0}, {30, 20}, At(15 + half, 20), {15, 10}, At(15 - half, 20), {0, 20}};
}

struct NotchCase {
  std::string what;
  std::vector<Pt> outline;
  Width w;
  bool crosses;  // the moved sides run into each other (a notch under 2 w)
};

std::vector<NotchCase> NotchCases() {
  std::vector<NotchCase> cases;
  for (const Width w : {kNarrow, kWide}) {
    const std::string at = w.w == kNarrow.w ? " at W 0.5" : " at W 2.03";
    for (const double wide : {0.2, 0.4, 1.0, 2.0, 3.0, 3.9, 4.2, 5.0}) {
      const bool crosses = wide <= 2 * w.w;  // the moved walls meet or pass each other
      cases.push_back({"U, notch " + std::to_string(wide) + at, Notched(wide, 10, {15}), w, crosses});
      cases.push_back({"E, notches " + std::to_string(wide) + at, Notched(wide, 12, {8, 22}), w, crosses});
    }
    cases.push_back({"slot 0.3 x 18" + at, Notched(0.3, 18, {6}), w, true});
    cases.push_back({"three slots 0.4 x 15" + at, Notched(0.4, 15, {5, 15, 25}), w, true});
    for (const double deg : {1.0, 3.0, 5.0, 10.0})
      cases.push_back({"V-notch " + std::to_string(deg) + " degrees" + at, VNotched(deg), w, true});
  }
  return cases;
}

TEST(NotchedFrames, HoldTheOutlineOffsetByTheWidth) {
  for (const auto& c : NotchCases()) {
    SCOPED_TRACE(c.what);
    Widening f;
    Widen(f, c.outline, c.w);
    ExpectOffset(f, c.outline, c.w);
    EXPECT_EQ(f.g.excavation.size(), 1u);  // no courtyard: one frame
    if (!c.crosses) {
      EXPECT_EQ(f.g.excavation[0].ptnum(), static_cast<int>(c.outline.size()));
    }
  }
}

// The U of 30 x 20 with a notch 2 m wide and 10 m deep, frame 5.1 m deep:
// W = 0.6 x 5.1 / 2 + 0.5 = 2.03 fills the notch; 34.06 x 24.06 = 819.4836
// m2, x 5.1 = 4,179.366 m3 (the area held to 0.001: 819.484 x 5.1 =
// 4,179.368).
TEST(NotchedFrames, UMatOfTwoMetreNotchIsTheWholeWidenedRectangle) {
  const std::vector<Pt> u = Notched(2, 10, {15});
  Widening f;
    Widen(f, u, kWide);
  ASSERT_EQ(f.g.excavation.size(), 1u);
  const TExcaElementRec& e = f.g.excavation[0];
  ASSERT_EQ(e.ptnum(), 4);
  // The corners of the widened rectangle, exactly where the moved sides meet.
  const float lo = -2.03f, x1 = 30 + 2.03f, y1 = 20 + 2.03f;
  for (const Pt p : {Pt{lo, lo}, Pt{x1, lo}, Pt{x1, y1}, Pt{lo, y1}}) {
    bool found = false;
    for (int i = 0; i < 4; ++i) found = found || (e.x(i) == p.x && e.y(i) == p.y);
    EXPECT_TRUE(found) << p.x << ", " << p.y;
  }
  EXPECT_NEAR(rig::Volume(f.g), 4179.366, 0.003);
}

// A C whose mouth, 0.6 m wide and 4 m long, is narrower than 2 W = 1.0:
// the frame closes the mouth round the courtyard 4..16 x 4..16, which it
// leaves out as 4.5..15.5 x 4.5..15.5, split through the courtyard into
// pieces that are elements of their own. The same courtyard with a mouth of
// 1.2 m stays open: one frame.
TEST(NotchedFrames, CourtyardClosedByTheFrameIsLeftOut) {
  auto c = [](double mouth) {
    const double l = 10 - mouth / 2, r = 10 + mouth / 2;
    return std::vector<Pt>{{0, 0},  {20, 0}, {20, 20}, At(r, 20), At(r, 16), {16, 16},
                           {16, 4}, {4, 4},  {4, 16},  At(l, 16), At(l, 20), {0, 20}};
  };
  {
    SCOPED_TRACE("mouth 0.6");
    const std::vector<Pt> outline = c(0.6);
    Widening f;
    Widen(f, outline, kNarrow);
    ASSERT_GE(f.g.excavation.size(), 2u);
    EXPECT_EQ(f.g.excavation[0].name(), "MS1");
    for (std::size_t i = 1; i < f.g.excavation.size(); ++i) EXPECT_EQ(f.g.excavation[i].name(), "MS1*");
    for (const auto& e : f.g.excavation) {
      EXPECT_EQ(e.Cdepth(), kNarrow.depth);
      EXPECT_FLOAT_EQ(e.YoboriWidth(), 0.5f);
      EXPECT_FALSE(bg::covered_by(BPoint{10, 10}, ToBoost(e)));  // the courtyard
    }
    // 21 x 21 less the courtyard 11 x 11: 441 - 121 = 320 m2, x 0.9 = 288.0.
    EXPECT_NEAR(AreaOf(Buffered(outline, 0.5)), 320.0, 1e-4);
    ExpectOffset(f, outline, kNarrow);
  }
  {
    SCOPED_TRACE("mouth 1.2");
    const std::vector<Pt> outline = c(1.2);
    Widening f;
    Widen(f, outline, kNarrow);
    EXPECT_EQ(f.g.excavation.size(), 1u);
    EXPECT_EQ(f.g.excavation[0].ptnum(), 12);
    ExpectOffset(f, outline, kNarrow);
  }
}

// An outline folding back by 0.2 degrees: the sides of its spike meet far
// beyond the 30 m reach, so the spike keeps its vertex, and every other
// side is widened: the frame holds -0.5..20.5 x -0.5..10.5 (231 m2), more
// than the 228.3 m2 of the frame by the corners alone.
TEST(NotchedFrames, ZFoldKeepsTheWidthOfEveryOtherSide) {
  const std::vector<Pt> z = {{0, 0}, {20, 0}, {20, 10}, {5, 10}, {15, 10.0349f}, {0, 10}};
  Widening f;
    Widen(f, z, kNarrow);
  const BArea frame = Union(Pieces(f.g));
  EXPECT_GE(AreaOf(frame), 228.3);
  BArea missing;
  bg::difference(BArea{Polygon({{-0.5f, -0.5f}, {20.5f, -0.5f}, {20.5f, 10.5f}, {-0.5f, 10.5f}})}, frame, missing);
  EXPECT_LT(AreaOf(missing), 0.01);
  EXPECT_TRUE(bg::covered_by(Polygon(z), frame));
}

// The frame exactly where the moved sides meet, vertex k from sides k - 1
// and k (in double).
std::vector<Pt> MitredCorners(const std::vector<Pt>& pts, double w) {
  const std::size_t n = pts.size();
  std::vector<Pt> out;
  for (std::size_t k = 0; k < n; ++k) {
    const Pt a = pts[(k + n - 1) % n], v = pts[k], b = pts[(k + 1) % n];
    auto normal = [](Pt p, Pt q) {
      const double dx = double(q.x) - p.x, dy = double(q.y) - p.y, l = std::hypot(dx, dy);
      return std::pair<double, double>{dy / l, -dx / l};  // right of a counterclockwise side
    };
    const auto [n1x, n1y] = normal(a, v);
    const auto [n2x, n2y] = normal(v, b);
    const double det = n1x * n2y - n1y * n2x;
    out.push_back(At(v.x + w * (n2y - n1y) / det, v.y + w * (n1x - n2x) / det));
  }
  return out;
}

// Frames whose corners do not cross keep them: an L, a U with a notch of
// 2 W and more, a C with its mouth open.
TEST(NotchedFrames, FramesThatDoNotCrossKeepTheirCorners) {
  const std::vector<std::pair<std::vector<Pt>, Width>> cases = {
      {{{0, 0}, {30, 0}, {30, 4}, {4, 4}, {4, 30}, {0, 30}}, kNarrow},
      {Notched(1.01, 10, {15}), kNarrow},
      {Notched(4.2, 10, {15}), kWide},
      {Notched(5, 12, {8, 22}), kWide},
      {VNotched(20), kNarrow},  // mouth 2 x 10 tan 10 = 3.53 m
  };
  for (const auto& [outline, w] : cases) {
    SCOPED_TRACE(outline.size());
    Widening f;
    Widen(f, outline, w);
    ASSERT_EQ(f.g.excavation.size(), 1u);
    const TExcaElementRec& e = f.g.excavation[0];
    const std::vector<Pt> want = MitredCorners(outline, w.w);
    ASSERT_EQ(e.ptnum(), static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(e.x(static_cast<int>(i)), want[i].x, 1e-4) << i;
      EXPECT_NEAR(e.y(static_cast<int>(i)), want[i].y, 1e-4) << i;
    }
  }
}

// Members turned off an axis -----------------------------------------------

// A rectangle len x wide turned by deg about (cx, cy), counterclockwise.
std::vector<Pt> Turned(double len, double wide, double deg, double cx, double cy) {
  const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  std::vector<Pt> pts;
  for (const auto& [u, v] : {std::pair{-len / 2, -wide / 2}, {len / 2, -wide / 2}, {len / 2, wide / 2}, {-len / 2, wide / 2}})
    pts.push_back(At(cx + u * c - v * s, cy + u * s + v * c));
  return pts;
}

// Girder runs 25 x 0.5 at W 0.5 and footings 10 x 6 at W 2.03, along x and
// along y, turned 0 to 5 degrees either way: the frame keeps W beyond the
// body on every side within 1 mm, and its area is (L + 2W)(B + 2W), the
// widened outline's, within that 1 mm round it: a girder 26 x 1.5 = 39 m2
// x 0.9 = 35.1 m3, a footing 14.06 x 10.06 = 141.4436 m2 x 5.1 = 721.362.
TEST(TurnedMembers, KeepTheWidthOnEverySide) {
  struct Member {
    const char* what;
    double len, wide;
    Width w;
    double volume;
  };
  const Member members[] = {{"girder", 25, 0.5, kNarrow, 35.1}, {"footing", 10, 6, kWide, 721.362}};
  const double angles[] = {0, 0.001, 0.01, 0.05, 0.1, 0.3, 0.5, 0.8, 0.9, 1, 2, 5};
  for (const auto& m : members) {
    for (const double axis : {0.0, 90.0}) {
      for (const double sense : {1.0, -1.0}) {
        double last = -1;
        for (const double deg : angles) {
          SCOPED_TRACE(std::string(m.what) + " turned " + std::to_string(axis + sense * deg));
          const std::vector<Pt> body = Turned(m.len, m.wide, axis + sense * deg, 37.25, -12.5);
          Widening f;
    Widen(f, body, m.w);
          ASSERT_EQ(f.g.excavation.size(), 1u);
          const BPolygon frame = ToBoost(f.g.excavation[0]);
          // W less 1 mm beyond every side: the body buffered so lies inside.
          BArea inner = Buffered(body, m.w.w - 0.001);
          EXPECT_TRUE(bg::covered_by(inner, BArea{frame}));
          const double perimeter = 2 * (m.len + m.wide + 4 * m.w.w);
          EXPECT_NEAR(bg::area(frame), (m.len + 2 * m.w.w) * (m.wide + 2 * m.w.w), 0.001 * perimeter);
          const double v = rig::Volume(f.g);
          EXPECT_NEAR(v, m.volume, 0.001 * perimeter * -m.w.depth + 0.002);
          if (last >= 0) {
            EXPECT_NEAR(v, last, 0.001 * perimeter * -m.w.depth + 0.002);  // no step with the angle
          }
          last = v;
        }
      }
    }
  }
}

// The box of two corners only for sides along the axes within 1 mm.
TEST(TurnedMembers, AxisRectangleOnlyWithSidesAlongTheAxes) {
  struct Case {
    const char* what;
    std::vector<Pt> outline;
    bool box;
  };
  const Case cases[] = {
      {"2 x 1 along the axes", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, true},
      {"25 x 0.5, one end 0.9 mm off", {{0, 0}, {25, 0.0009f}, {25, 0.5009f}, {0, 0.5f}}, true},
      {"25 x 0.5, one end 1.2 mm off", {{0, 0}, {25, 0.0012f}, {25, 0.5012f}, {0, 0.5f}}, false},
      {"25 x 0.5 turned 0.8 degrees", Turned(25, 0.5, 0.8, 0, 0), false},
      {"25 x 0.5 turned 0.05 degrees about (100, 100)", Turned(25, 0.5, 0.05, 100, 100), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsAxisRectangle(Element("G1", c.outline, -0.9f)), c.box);
  }
}

}  // namespace
