// Where widening meets its limits: outlines that repeat a vertex widen as
// without the repeat, and sharp corners reach no further than the moved
// sides do, the frame never crossing itself. Frames are measured with a
// polygon library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/exca_frames.h"
#include "excavation/overlap_resolution.h"
#include "formula/formula.h"
#include "mat_on_plan.h"
#include "plan/plan_rig.h"
#include "polygon_oracle.h"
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

double Sin(double deg) { return std::sin(deg * kPi / 180); }
double Cos(double deg) { return std::cos(deg * kPi / 180); }

void ExpectPoints(const TExcaElementRec& e, const std::vector<Pt>& want, double tol = 0.0001) {
  ASSERT_EQ(e.ptnum(), static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(e.x(static_cast<int>(i)), want[i].x, tol) << "vertex " << i;
    EXPECT_NEAR(e.y(static_cast<int>(i)), want[i].y, tol) << "vertex " << i;
  }
}

// Repeated vertices ------------------------------------------------------------

struct RepeatCase {
  const char* what;
  std::vector<Pt> outline;  // as drawn, with its repeat
  std::vector<Pt> want;     // widened by 0.5 at depth 0.9
  double volume;
};

// The 20 x 10 mat widened by 0.5: 21 x 11 = 231 m2, x 0.9 = 207.9 m3.
const std::vector<Pt> kMatWidened = {{-0.5f, -0.5f}, {20.5f, -0.5f}, {20.5f, 10.5f}, {-0.5f, 10.5f}};

const std::vector<RepeatCase>& RepeatCases() {
  static const std::vector<RepeatCase> cases = {
      {"20 x 10 mat closing on its first vertex", {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, kMatWidened, 207.9},
      {"20 x 10 mat giving a vertex twice", {{0, 0}, {20, 0}, {20, 0}, {20, 10}, {0, 10}}, kMatWidened, 207.9},
      {"20 x 10 mat with a side of 1.5 mm", {{0, 0}, {20, 0}, {20, 0.0015f}, {20, 10}, {0, 10}}, kMatWidened, 207.9},
      {"20 x 10 mat whose last point lies 3 mm from its first",
       {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0.003f, 0}},
       kMatWidened,
       207.9},
      // Edges y = 0, 3x + 4y = 12, x = 0 out by 0.5 (vertex k from edges k
      // and k + 1): 6 x 4.5 / 2 = 13.5 m2, x 0.9 = 12.15.
      {"triangle giving a vertex twice", {{0, 0}, {4, 0}, {4, 0}, {0, 3}}, {{5.5f, -0.5f}, {-0.5f, 4}, {-0.5f, -0.5f}},
       12.15},
      // 31 x 31 less the notch 26 x 26: 961 - 676 = 285 m2, x 0.9 = 256.5.
      {"L giving its reflex vertex twice",
       {{0, 0}, {30, 0}, {30, 4}, {4, 4}, {4, 4}, {4, 30}, {0, 30}},
       {{-0.5f, -0.5f}, {30.5f, -0.5f}, {30.5f, 4.5f}, {4.5f, 4.5f}, {4.5f, 30.5f}, {-0.5f, 30.5f}},
       256.5},
  };
  return cases;
}

// A mat slab's outline as the slab routine leaves it: the frame keeps its
// distinct points, and is widened and measured as without the repeat.
TEST(RepeatedVertices, MatAndSlabFramesWidenedAsWithoutTheRepeat) {
  for (const std::int32_t kind : {kFrameMatSlab, kFrameSlab}) {
    for (const auto& c : RepeatCases()) {
      SCOPED_TRACE(std::string(c.what) + (kind == kFrameSlab ? ", slab on ground" : ", mat slab"));
      Widening w;
      MemberOutlineState ob;
      for (std::size_t i = 0; i < c.outline.size(); ++i) {
        ob.FootingPtsX[i] = c.outline[i].x;
        ob.FootingPtsY[i] = c.outline[i].y;
      }
      std::int32_t cj = static_cast<std::int32_t>(c.outline.size());
      ASSERT_TRUE(AddExcaFrame(w.g, ob, kind, 0, kind, 0, cj, 0, -0.9f, "MS1"));
      ASSERT_EQ(w.g.excavation[0].ptnum(), static_cast<int>(c.want.size()));
      test::ScopedDialogs dialogs;  // no message
      w.Calc(0);
      ExpectPoints(w.g.excavation[0], c.want);
      EXPECT_NEAR(rig::Volume(w.g), c.volume, 0.001);
    }
  }
}

// An element that reaches the widening with its repeat (a picked or loaded
// frame) loses it there.
TEST(RepeatedVertices, ElementsWidenedAsWithoutTheRepeat) {
  for (const auto& c : RepeatCases()) {
    SCOPED_TRACE(c.what);
    Widening w;
    test::ScopedDialogs dialogs;  // no message
    w.Widen(Element("MS1", c.outline, -0.9f, kPartMatSlab));
    ExpectPoints(w.g.excavation[0], c.want);
    EXPECT_NEAR(rig::Volume(w.g), c.volume, 0.001);
  }
}

// A side listed as lying on a mass excavation keeps the standard width when
// a repeat before it is dropped: the L's edge 3 becomes edge 2.
TEST(RepeatedVertices, MassEdgesFollowTheirSides) {
  Widening w;
  w.g.PlanMode = 70;
  w.g.YoboriRedoChoice = kYoboriRedo;
  w.Add(Element("F1", {{0, 0}, {4, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, -1.0f)).set_con(1);
  w.g.MassEdgeLists = {"03"};
  ASSERT_TRUE(ResizeFrame(w.g, 0, 0.5f, 0.2f));
  // y = 1 moves out by 0.2 only, every other side by 0.5.
  ExpectPoints(w.g.excavation[0], {{-0.5f, -0.5f}, {4.5f, -0.5f}, {4.5f, 1.2f}, {1.5f, 1.2f}, {1.5f, 3.5f}, {-0.5f, 3.5f}});
  EXPECT_EQ(w.g.MassEdgeLists[0], "02");
  EXPECT_EQ(w.g.excavation[0].con(), 1);
}

// A mass excavation picked with a point twice: every picked point takes the
// corner its point falls on; the repeated one's next point is itself.
TEST(RepeatedVertices, PickedOutlineWidenedAsWithoutTheRepeat) {
  ExcavationGroup g;
  g.excavation.push_back(Element("F1", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, -2.0f));
  const std::vector<Pt> picked = {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
  g.PickPointCount = static_cast<int>(picked.size());
  for (std::size_t i = 0; i < picked.size(); ++i) {
    auto& p = g.PickPoints[i];
    p.SetAt<std::int32_t>(8, 0);
    p.SetAt<std::int32_t>(12, static_cast<std::int32_t>(i));
    p.SetAt<float>(16, picked[i].x);
    p.SetAt<float>(20, picked[i].y);
  }
  test::ScopedDialogs dialogs;  // no message
  WidenMassFrame(g);
  // 2.0 m: 0.3 x 2 / 2 = 0.3 on every side.
  const Pt a{-0.3f, -0.3f}, b{4.3f, -0.3f}, c{4.3f, 3.3f}, d{-0.3f, 3.3f};
  const std::vector<std::pair<Pt, Pt>> want = {{a, b}, {b, b}, {b, c}, {c, d}, {d, a}, {a, a}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& p = g.PickPoints[i];
    EXPECT_NEAR(p.GetAt<float>(16), want[i].first.x, 0.0001);
    EXPECT_NEAR(p.GetAt<float>(20), want[i].first.y, 0.0001);
    EXPECT_NEAR(p.GetAt<float>(24), want[i].second.x, 0.0001);
    EXPECT_NEAR(p.GetAt<float>(28), want[i].second.y, 0.0001);
  }
}

// The mat drawn on the plan with its outline closing on its first point,
// through the calculation button: 207.9 m3, not the 180.0 of its outline.
TEST(RepeatedVertices, MatClosingOnItsFirstPointThroughTheCalculation) {
  plan::rigs::PlanRig rig(2, 1);
  rig::CalculateMat(rig, {0, 20, 20, 0}, {0, 0, 10, 10}, {0, 1, 2, 3, 0});
  if (HasFatalFailure()) return;
  auto& g = rig.Exca();
  ASSERT_EQ(g.excavation.size(), 1u);
  EXPECT_NEAR(g.excavation[0].Cdepth(), -0.9f, 0.0001);
  ExpectPoints(g.excavation[0], kMatWidened);
  EXPECT_NEAR(g.ExcaTotal, 207.9, 0.001);
}

// Sharp corners ----------------------------------------------------------------

// The farthest a frame's vertex lies from its outline (m).
double Reach(const TExcaElementRec& frame, const std::vector<Pt>& outline) {
  bg::model::linestring<BPoint> ring;
  for (const auto& p : outline) ring.push_back({p.x, p.y});
  ring.push_back({outline.front().x, outline.front().y});
  double far = 0;
  for (int i = 0; i < frame.ptnum(); ++i) far = std::max(far, bg::distance(BPoint{frame.x(i), frame.y(i)}, ring));
  return far;
}

// What every widened frame must be: simple, holding its outline, and no
// vertex beyond the moved sides lengthened by 30 m (at most hypot(30, W)
// from the outline).
void ExpectWithinTheRule(const TExcaElementRec& frame, const std::vector<Pt>& outline, double width) {
  const BPolygon poly = ToBoost(frame);
  std::string why;
  EXPECT_TRUE(bg::is_valid(poly, why)) << why;
  EXPECT_TRUE(bg::is_simple(poly));
  EXPECT_TRUE(bg::covered_by(ToBoost(Element("O", outline, 0)), poly));
  EXPECT_LE(Reach(frame, outline), std::hypot(30.0, width) + 0.001);
}

// A triangle of sides 20 m meeting at `deg` at the origin.
std::vector<Pt> Spike(double deg, double side = 20) {
  return {{0, 0}, At(side, 0), At(side * Cos(deg), side * Sin(deg))};
}

struct CornerCase {
  const char* what;
  std::vector<Pt> outline;
  std::vector<Pt> want;  // widened by 0.5 at depth 0.9
  double volume;
};

TEST(SharpCorners, KeptWithinTheMovedSidesReach) {
  // The two other corners of a spike of `deg` (each 90 - deg / 2) with
  // sides `side`: on y = -0.5 at x = side + 0.5 (1 + sin h) / cos h, h =
  // deg / 2, and that point mirrored in the line at h.
  auto base = [](double deg, double side) {
    const double h = deg / 2, x = side + 0.5 * (1 + Sin(h)) / Cos(h);
    return std::pair<Pt, Pt>{At(x, -0.5), At(x * Cos(deg) - 0.5 * Sin(deg), x * Sin(deg) + 0.5 * Cos(deg))};
  };
  const auto [a1, b1] = base(1, 20);    // (20.504382, -0.5), (20.492533, 0.857775)
  const auto [a02, b02] = base(0.2, 30);  // (30.500873, -0.5), (30.498942, 0.606465)
  const auto [a5, b5] = base(5, 20);    // (20.522307, -0.5), (20.400635, 2.286734)
  const CornerCase cases[] = {
      // The sides moved out meet 0.5 / sin 0.5 = 57.3 m beyond the 1 degree
      // corner, 57.3 m along the sides: beyond the 30 m. The corner stays:
      // (0, 0), (20.504382, -0.5), (20.492533, 0.857775): (20.504382 x
      // 0.857775 + 0.5 x 20.492533) / 2 = 13.917 m2, x 0.9 = 12.525 (the
      // mitre would give 52.82 m2, 47.538 m3). The triangle's vertex k lies
      // on moved sides k and k + 1.
      {"1 degree corner", Spike(1), {a1, b1, {0, 0}}, 12.525},
      // Turning back by 0.2 degrees, with a corner in the middle of the
      // first side: the moved sides would meet 286 m out. (0, 0), (15,
      // -0.5), (30.500873, -0.5), (30.498942, 0.606465): shoelace 0 + 7.750437
      // + 33.747181 + 0 = 41.497618, / 2 = 20.749 m2, x 0.9 = 18.674.
      {"outline turning back by 0.2 degrees",
       {{0, 0}, {15, 0}, {30, 0}, At(30 * Cos(0.2), 30 * Sin(0.2))},
       {{0, 0}, {15, -0.5f}, a02, b02},
       18.674},
      // 5 degrees: the sides meet 0.5 / sin 2.5 = 11.46 m out, at x = -0.5 /
      // tan 2.5 = -11.451883 on y = -0.5, within the reach. The mitred
      // offset: 200 sin 5 + 0.5 (40 + 40 sin 2.5) + 0.25 (cot 2.5 + 2 cot
      // 43.75) = 17.431149 + 20.872487 + 6.248149 = 44.552 m2, x 0.9 =
      // 40.097.
      {"5 degree corner's mitre", Spike(5), {a5, b5, At(-0.5 / std::tan(2.5 * kPi / 180), -0.5)}, 40.097},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Widening w;
    test::ScopedDialogs dialogs;  // no message
    const TExcaElementRec& e = w.Widen(Element("MS1", c.outline, -0.9f, kPartMatSlab));
    ExpectPoints(e, c.want);
    ExpectWithinTheRule(e, c.outline, 0.5);
    EXPECT_NEAR(rig::Volume(w.g), c.volume, 0.001);
  }
}

// Sides of two widths with a bend of 1 degree: side 0 on the mass
// excavation at 0.2, the rest at 0.5. Their moved lines meet at x = 2 +
// (0.5 - 0.2 cos 1) / sin 1 = 19.19, far past the outline's 4 m, and the
// frame would cross itself: each side keeps its own width, the step
// between them at the bend. Side 0 ends at the cut at its width along the
// bisector of the normals, at -89.5 degrees: (2 + 0.2 sin 0.5, -0.2 cos
// 0.5) = (2.001745, -0.199992); side 1 starts 0.5 out at -89 degrees, (2 +
// 0.5 sin 1, -0.5 cos 1) = (2.008726, -0.499924), and meets x = 4.5 at y =
// (2.5 sin 1 - 0.5) / cos 1 = -0.456439. (The frame before kept side 1 at
// 0.2 at the bend: (2.001745, -0.199992) straight to (4.5, -0.456439).)
TEST(SharpCorners, TwoWidthsNearlyInLineNeverCrossTheFrame) {
  const std::vector<Pt> outline = {{0, 0}, {2, 0}, At(4, 2 * std::tan(kPi / 180)), {4, 1}, {0, 1}};
  Widening w;
  w.g.PlanMode = 70;
  w.g.YoboriRedoChoice = kYoboriRedo;
  w.Add(Element("F1", outline, -1.0f)).set_con(1);
  w.g.MassEdgeLists = {"00"};
  ASSERT_TRUE(ResizeFrame(w.g, 0, 0.5f, 0.2f));
  const TExcaElementRec& e = w.g.excavation[0];
  ExpectPoints(e, {{-0.5f, -0.2f}, At(2.001745, -0.199992), At(2.008726, -0.499924), At(4.5, -0.456439), {4.5f, 1.5f},
                   {-0.5f, 1.5f}});
  ExpectWithinTheRule(e, outline, 0.5);
}

// Outlines whose corners, moved exactly, would make the frame cross itself
// or reach past the moved sides: a slot narrower than twice the width, a
// wedge cut 1 degree wide into a mat, a wedge cut beside an arm 1 m thick,
// a spike pointing at the other arm of a C. The frame is the area the moved
// sides wind round: its pieces simple, together holding the outline, no
// vertex beyond the moved sides' reach.
TEST(SharpCorners, FramesNeverCrossThemselves) {
  struct Case {
    const char* what;
    std::vector<Pt> outline;
    std::vector<Pt> in, out;  // points inside the frame, and left out of it
    double area;             // of the frame, when known
  };
  const Case cases[] = {
      // The slot filled: 11 x 7 = 77 m2.
      {"slot 0.3 wide, 4 deep",
       {{0, 0}, {10, 0}, {10, 6}, {5.15f, 6}, {5.15f, 2}, {4.85f, 2}, {4.85f, 6}, {0, 6}},
       {{5, 4}},
       {},
       77},
      {"wedge 1 degree wide, 20 deep",
       {{0, 0}, {40, 0}, {40, 30}, At(20 + 20 * Sin(0.5), 30), {20, 10}, At(20 - 20 * Sin(0.5), 30), {0, 30}},
       {{20, 29}},
       {},
       0},
      {"wedge 5.4 degrees wide beside an arm 1 m thick",
       {{0, 0}, {20, 0}, {20, 1}, {3, 1}, {20, 2.6f}, {20, 8}, {0, 8}},
       {{4, 1.3f}},
       {},
       0},
      // The spike's sides meet 0.5 / sin(atan(1 / 6)) = 3.04 m below its tip
      // (3, 4), past the lower arm's moved side y = 2.5: the frame closes the
      // courtyard to its right, which it leaves out, split through it.
      {"spike 2 m from the other arm of a C",
       {{0, 0}, {20, 0}, {20, 12}, {0, 12}, {0, 10}, {2, 10}, {3, 4}, {4, 10}, {18, 10}, {18, 2}, {0, 2}},
       {{3, 2.2f}},
       {{10, 6}, {1, 6}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Widening w;
    test::ScopedDialogs dialogs;  // no message
    w.Widen(Element("MS1", c.outline, -0.9f, kPartMatSlab));
    std::vector<BPolygon> pieces;
    double sum = 0;
    for (const auto& e : w.g.excavation) {
      const BPolygon p = ToBoost(e);
      std::string why;
      EXPECT_TRUE(bg::is_valid(p, why)) << why;
      EXPECT_LE(Reach(e, c.outline), std::hypot(30.0, 0.5) + 0.001);
      pieces.push_back(p);
      sum += bg::area(p);
    }
    const BArea frame = Union(pieces);
    EXPECT_NEAR(sum, AreaOf(frame), 1e-6);  // no two pieces overlap
    EXPECT_TRUE(bg::covered_by(ToBoost(Element("O", c.outline, 0)), frame));
    for (const Pt p : c.in) EXPECT_TRUE(bg::covered_by(BPoint{p.x, p.y}, frame)) << p.x << ", " << p.y;
    for (const Pt p : c.out) EXPECT_FALSE(bg::covered_by(BPoint{p.x, p.y}, frame)) << p.x << ", " << p.y;
    if (c.area > 0) {
      EXPECT_NEAR(AreaOf(frame), c.area, 0.001);
    }
  }
}

}  // namespace
