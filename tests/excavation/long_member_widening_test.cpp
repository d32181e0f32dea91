// Members and outlines longer than the inside test's 300 m rays: widened at
// every angle and place as on the axes, their inner points found and their
// triangles inside them; an outline without an inner point still refused,
// and the inside test of short outlines cast with its rays of 300 m.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/frame_widening.h"
#include "excavation/polygon.h"
#include "geometry/geometry.h"
#include "polygon_oracle.h"
#include "ring_outlines.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::oracle;

namespace {

using rig::At;
using rig::Element;
using rig::kPi;
using rig::Pt;
using rig::Widening;

// A frame at 0.9 m: the default condition widens it by 0.5.
constexpr float kDepth = -0.9f;
constexpr double kW = 0.5;

struct Place {
  double x, y;  // the member's middle
};

// Local point (u, v) of a member turned by deg about its middle at p.
std::pair<double, double> Placed(double u, double v, double deg, Place p) {
  const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
  return {p.x + u * c - v * s, p.y + u * s + v * c};
}

// The outline len x wide, counterclockwise from its local corner (-len/2,
// -wide/2), turned and placed.
std::vector<Pt> Member(double len, double wide, double deg, Place p) {
  std::vector<Pt> pts;
  const double a = len / 2, b = wide / 2;
  for (const auto& [u, v] : {std::pair{-a, -b}, {a, -b}, {a, b}, {-a, b}}) {
    const auto [x, y] = Placed(u, v, deg, p);
    pts.push_back(At(x, y));
  }
  return pts;
}

// The turns: every 15 degrees, fractions of a degree off the axes, and
// whole degrees (the ray at that degree runs along the member).
std::vector<double> Turns() {
  std::vector<double> t;
  for (int k = 0; k < 24; ++k) t.push_back(15.0 * k);
  for (const double off : {0.001, 0.01, 0.3, 0.97}) {
    for (const double axis : {0.0, 90.0, 180.0, 270.0}) {
      t.push_back(axis + off);
      t.push_back(axis - off);
    }
  }
  for (const double d : {29.97, 29.98, 29.99, 30.01, 30.02, 30.03, 44.97, 89.03, 119.97, 210.03, 330.97})
    t.push_back(d);
  return t;
}

// Members from 456 m to 9 km, each at places that keep it within 5 km of
// the plan's origin.
struct Length {
  double len;
  std::vector<Place> places;
};
const Length kLengths[] = {
    {456, {{0, 0}, {2000, 0}, {-3000, 4000}, {4500, -4500}}},
    {1000, {{0, 0}, {2000, -1000}, {-4000, 4000}}},
    {9000, {{0, 0}}},
};

// A beam 0.5 m wide of any length turned by any angle at any place is
// widened by 0.5 on every side as on the axes, with no message: its
// corners those of the frame the same beam gets on the axes, turned and
// placed, within the float's step there; its frame the beam buffered by
// 0.5 as a polygon library does, within that step along its sides.
TEST(LongMembers, WidenedAtEveryAngleAndPlaceAsOnTheAxes) {
  for (const Length& l : kLengths) {
    // The frame on the axes at the origin: the program's own, for the
    // corners; (len + 1) x 1.5 by hand.
    Widening axes;
    {
      test::ScopedDialogs dialogs;
      axes.Widen(Element("FG1", Member(l.len, 0.5, 0, {0, 0}), kDepth));
    }
    const TExcaElementRec& flat = axes.g.excavation[0];
    ASSERT_EQ(flat.ptnum(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(std::fabs(flat.x(i)), static_cast<float>(l.len / 2 + kW)) << i;
      EXPECT_EQ(std::fabs(flat.y(i)), 0.75f) << i;
    }
    for (const Place p : l.places) {
      const double farOut = std::max(std::fabs(p.x), std::fabs(p.y)) + l.len / 2;
      const double held = ring::Held(farOut);
      for (const double deg : Turns()) {
        SCOPED_TRACE(std::to_string(l.len) + " m turned " + std::to_string(deg) + " at (" + std::to_string(p.x) +
                     ", " + std::to_string(p.y) + ")");
        const std::vector<Pt> body = Member(l.len, 0.5, deg, p);
        Widening f;
        {
          test::ScopedDialogs dialogs;  // no message
          f.Widen(Element("FG1", body, kDepth));
        }
        ASSERT_EQ(f.g.excavation.size(), 1u);
        const TExcaElementRec& e = f.g.excavation[0];
        EXPECT_FLOAT_EQ(e.YoboriWidth(), 0.5f);
        ASSERT_EQ(e.ptnum(), 4);
        for (int i = 0; i < 4; ++i) {
          const auto [x, y] = Placed(flat.x(i), flat.y(i), deg, p);
          EXPECT_NEAR(e.x(i), x, 2 * held) << "corner " << i;
          EXPECT_NEAR(e.y(i), y, 2 * held) << "corner " << i;
        }
        BArea want;
        namespace bs = bg::strategy::buffer;
        bg::buffer(BArea{ToBoost(Element("FG1", body, kDepth))}, want, bs::distance_symmetric<double>(kW),
                   bs::side_straight(), bs::join_miter(1000), bs::end_flat(), bs::point_square());
        const BPolygon frame = ToBoost(e);
        BArea missing, extra;
        bg::difference(want, BArea{frame}, missing);
        bg::difference(BArea{frame}, want, extra);
        const double tol = 2 * (l.len + 1 + 1.5) * 2 * held;
        EXPECT_LT(AreaOf(missing), tol);
        EXPECT_LT(AreaOf(extra), tol);
      }
    }
  }
}

// Outlines that have no inner triangle on some side stay as they are with
// the message, once, however long and however turned: points in one line
// 600 m long, and a square 500 m a side whose right side runs on into a
// curl across its top (the curl's side from (500, 600) to (600, 500) has
// no triangle inside: towards (0, 500) and (0, 0) its lines cross the top
// or the right side, towards (500, 0) the triangle's centre (533, 367)
// lies outside).
TEST(LongMembers, OutlineWithoutAnInnerPointStillRefused) {
  const std::vector<std::pair<double, double>> line = {{0, 0}, {150, 0}, {300, 0}, {450, 0}, {600, 0}};
  const std::vector<std::pair<double, double>> curl = {{0, 0}, {500, 0}, {500, 600}, {600, 500}, {0, 500}};
  for (const auto* outline : {&line, &curl}) {
    for (const double deg : {0.0, 0.97, 30.0, 89.03}) {
      for (const Place p : {Place{0, 0}, Place{-3000, 4000}}) {
        SCOPED_TRACE(std::to_string(outline->size()) + " points turned " + std::to_string(deg) + " at " +
                     std::to_string(p.x));
        std::vector<Pt> pts;
        for (const auto& [u, v] : *outline) {
          const auto [x, y] = Placed(u, v, deg, p);
          pts.push_back(At(x, y));
        }
        Widening f;
        f.Add(Element("MS1", pts, kDepth, kPartMatSlab));
        {
          test::ScopedDialogs dialogs;
          dialogs->Expect(DialogResult::Ok, kResizeFailedMessage);
          EXPECT_FALSE(ResizeFrame(f.g, 0, 0.5f, 0.5f));
        }
        const TExcaElementRec& e = f.g.excavation[0];
        ASSERT_EQ(e.ptnum(), static_cast<int>(pts.size()));
        for (std::size_t i = 0; i < pts.size(); ++i) {
          EXPECT_EQ(e.x(static_cast<int>(i)), pts[i].x);
          EXPECT_EQ(e.y(static_cast<int>(i)), pts[i].y);
        }
      }
    }
  }
}

// Long outlines that are not convex, an L and a U with arms of 1,000 m and
// 10 m wide, turned and placed far out: every ear lies inside, so the
// triangles tile the outline (each inside it, their areas adding up to its
// own), and the fill point lies inside; the frame widened by 0.5 is the
// outline buffered by 0.5.
TEST(LongMembers, LongOutlinesTriangulatedInsideAndWidened) {
  const std::vector<std::pair<double, double>> l = {{0, 0}, {1000, 0}, {1000, 10}, {10, 10}, {10, 1000}, {0, 1000}};
  const std::vector<std::pair<double, double>> u = {{0, 0},     {1000, 0},  {1000, 1000}, {990, 1000},
                                                    {990, 10},  {10, 10},   {10, 1000},   {0, 1000}};
  for (const auto* outline : {&l, &u}) {
    for (const double deg : {0.0, 0.97, 30.0, 89.03, 210.03}) {
      for (const Place p : {Place{0, 0}, Place{2000, -1000}, Place{-3000, 3000}}) {
        SCOPED_TRACE(std::to_string(outline->size()) + " points turned " + std::to_string(deg) + " at " +
                     std::to_string(p.x));
        std::vector<Pt> pts;
        for (const auto& [x0, y0] : *outline) {
          const auto [x, y] = Placed(x0, y0, deg, p);
          pts.push_back(At(x, y));
        }
        const TExcaElementRec rec = Element("MS1", pts, kDepth, kPartMatSlab);
        const BPolygon poly = ToBoost(rec);
        const double held = ring::Held(std::max(std::fabs(p.x), std::fabs(p.y)) + 1500);
        const double perimeter = bg::perimeter(poly);
        PolygonWork w;
        const int t = TriangulateExca(w, rec);
        ASSERT_EQ(t, static_cast<int>(pts.size()) - 2);
        double sum = 0;
        for (int i = 0; i < t; ++i) {
          BPolygon tri;
          for (int k : {0, 1, 2, 0}) tri.outer().push_back({w.TriX[i][k], w.TriY[i][k]});
          bg::correct(tri);
          sum += bg::area(tri);
          BArea outside;
          bg::difference(tri, poly, outside);
          EXPECT_LT(AreaOf(outside), perimeter * held) << "triangle " << i;
        }
        EXPECT_NEAR(sum, bg::area(poly), perimeter * held);
        float fx = 0, fy = 0;
        ExcaAreaOf(w, rec, fx, fy);
        EXPECT_TRUE(bg::within(BPoint{fx, fy}, poly)) << fx << ", " << fy;

        Widening f;
        {
          test::ScopedDialogs dialogs;  // no message
          f.Widen(Element("MS1", pts, kDepth, kPartMatSlab));
        }
        ASSERT_EQ(f.g.excavation.size(), 1u);
        BArea want;
        namespace bs = bg::strategy::buffer;
        bg::buffer(BArea{poly}, want, bs::distance_symmetric<double>(kW), bs::side_straight(), bs::join_miter(1000),
                   bs::end_flat(), bs::point_square());
        BArea missing, extra;
        bg::difference(want, BArea{ToBoost(f.g.excavation[0])}, missing);
        bg::difference(BArea{ToBoost(f.g.excavation[0])}, want, extra);
        const double tol = (perimeter + 8) * 2 * held;
        EXPECT_LT(AreaOf(missing), tol);
        EXPECT_LT(AreaOf(extra), tol);
      }
    }
  }
}

// A 総掘 frame picked 1,000 x 10 m round elements at 2.0 m, turned and
// placed far out: every side moves out by 0.3 x 2 / 2 = 0.3, with no
// message, its corners those of the frame picked on the axes, turned and
// placed.
TEST(LongMembers, PickedFrameOfAKilometreWidened) {
  const std::vector<std::pair<double, double>> picked = {{0, 0}, {1000, 0}, {1000, 10}, {0, 10}};
  const std::vector<std::pair<double, double>> want = {{-0.3, -0.3}, {1000.3, -0.3}, {1000.3, 10.3}, {-0.3, 10.3}};
  for (const double deg : {0.97, 30.0, 89.03, 210.03}) {
    for (const Place p : {Place{0, 0}, Place{-3000, 4000}}) {
      SCOPED_TRACE(std::to_string(deg) + " degrees at " + std::to_string(p.x));
      const double held = ring::Held(std::max(std::fabs(p.x), std::fabs(p.y)) + 1000);
      ExcavationGroup g;
      g.excavation.push_back(Element("F1", Member(2, 2, deg, p), -2.0f));
      g.PickPointCount = 4;
      for (std::size_t i = 0; i < 4; ++i) {
        const auto [x, y] = Placed(picked[i].first, picked[i].second, deg, p);
        auto& q = g.PickPoints[i];
        q.SetAt<std::int32_t>(8, 0);
        q.SetAt<std::int32_t>(12, static_cast<std::int32_t>(i));
        q.SetAt<float>(16, static_cast<float>(x));
        q.SetAt<float>(20, static_cast<float>(y));
      }
      {
        test::ScopedDialogs dialogs;  // no message
        WidenMassFrame(g);
      }
      for (std::size_t i = 0; i < 4; ++i) {
        const auto [x, y] = Placed(want[i].first, want[i].second, deg, p);
        const auto [nx, ny] = Placed(want[(i + 1) % 4].first, want[(i + 1) % 4].second, deg, p);
        const auto& q = g.PickPoints[i];
        EXPECT_NEAR(q.GetAt<float>(16), x, 4 * held) << i;
        EXPECT_NEAR(q.GetAt<float>(20), y, 4 * held) << i;
        EXPECT_NEAR(q.GetAt<float>(24), nx, 4 * held) << i;
        EXPECT_NEAR(q.GetAt<float>(28), ny, 4 * held) << i;
      }
    }
  }
}

// Outlines whose every vertex lies within 299 m of the point tested keep
// the 300 m rays, and so every answer they gave: random members and mats
// of up to 280 m, turned anyhow and placed up to 5 km out, tested at their
// vertices, their middles, their triangles' centroids and points around
// and beside them.
TEST(LongMembers, ShortOutlinesKeepTheRaysOf300Metres) {
  std::mt19937 rng(134);
  std::uniform_real_distribution<double> len(0.3, 280), wide(0.3, 12), turn(0, 360), place(-4700, 4700),
      off(-3, 3);
  int cast = 0;
  for (int k = 0; k < 400; ++k) {
    const double a = len(rng), b = std::min(wide(rng), a), deg = k % 4 == 0 ? 15.0 * (k / 4 % 24) : turn(rng);
    const Place p{place(rng), place(rng)};
    std::vector<Pt> pts = Member(a, b, deg, p);
    if (k % 2) {
      // An L: a notch of half the width along the last half.
      const auto q = [&](double u, double v) {
        const auto [x, y] = Placed(u, v, deg, p);
        return At(x, y);
      };
      pts = {q(-a / 2, -b / 2), q(a / 2, -b / 2), q(a / 2, 0), q(0, 0), q(0, b / 2), q(-a / 2, b / 2)};
    }
    PolygonWork w;
    const int n = static_cast<int>(pts.size());
    w.PointBufCount = n;
    for (int i = 0; i < n; ++i) {
      w.PointBufX[i] = pts[i].x;
      w.PointBufY[i] = pts[i].y;
    }
    std::vector<Pt> probes = pts;
    for (int i = 0; i < n; ++i) {
      const Pt c = pts[i], d = pts[(i + 1) % n], e = pts[(i + 2) % n];
      probes.push_back(At((double(c.x) + d.x + e.x) / 3, (double(c.y) + d.y + e.y) / 3));
      probes.push_back(At((double(c.x) + e.x) / 2, (double(c.y) + e.y) / 2));
      probes.push_back(At(double(c.x) + off(rng), double(c.y) + off(rng)));
    }
    for (const Pt q : probes) {
      SCOPED_TRACE(std::to_string(k) + ": " + std::to_string(q.x) + ", " + std::to_string(q.y));
      ASSERT_EQ(RayPastWorkPolygon(w, q.x, q.y), 300.0f);
      for (const std::int32_t mode : {0, 9999}) {
        w.PointTestMode = mode;
        SharedGeometry().IntersectMode = kIntersectEnds;
        const bool with300 = PointInWorkPolygon(w, q.x, q.y, 300.0f);
        w.PointTestMode = mode;
        SharedGeometry().IntersectMode = kIntersectEnds;
        EXPECT_EQ(PointInWorkPolygon(w, q.x, q.y, RayPastWorkPolygon(w, q.x, q.y)), with300);
        ++cast;
      }
    }
  }
  SharedGeometry().IntersectMode = kIntersectDefault;
  EXPECT_GT(cast, 10000);
}

// Past 299 m the rays reach past the outline: a 1 km beam turned by a
// whole degree, its middle and a point a third along inside, a point
// beside it outside; the inside test itself keeps the length it is given,
// a ray of 300 m along the beam meeting nothing.
TEST(LongMembers, RaysReachPastLongOutlines) {
  for (const double deg : {1.0, 30.0, 89.0}) {
    SCOPED_TRACE(deg);
    const std::vector<Pt> pts = Member(1000, 0.5, deg, {0, 0});
    PolygonWork w;
    w.PointBufCount = 4;
    for (int i = 0; i < 4; ++i) {
      w.PointBufX[i] = pts[i].x;
      w.PointBufY[i] = pts[i].y;
    }
    for (const double along : {0.0, -500.0 / 3}) {
      const auto [x, y] = Placed(along, 0, deg, {0, 0});
      // The farthest corner hypot(500 - along, 0.25) away: twice that and 1.
      const float r = RayPastWorkPolygon(w, static_cast<float>(x), static_cast<float>(y));
      EXPECT_NEAR(r, 2 * std::hypot(500 - along, 0.25) + 1, 0.001);
      EXPECT_TRUE(PointInWorkPolygon(w, static_cast<float>(x), static_cast<float>(y), r));
      EXPECT_FALSE(PointInWorkPolygon(w, static_cast<float>(x), static_cast<float>(y), 300.0f));
    }
    const auto [x, y] = Placed(0, 2, deg, {0, 0});
    EXPECT_FALSE(PointInWorkPolygon(w, static_cast<float>(x), static_cast<float>(y),
                                    RayPastWorkPolygon(w, static_cast<float>(x), static_cast<float>(y))));
  }
}

}  // namespace
