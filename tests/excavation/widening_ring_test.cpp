// Outlines that touch themselves without crossing: a ring drawn as one
// outline down a slit of no width, a slot of no width, two squares meeting
// at a corner. Each is widened as what it draws: a ring as the mat grown by
// the width less the courtyard shrunk by it, the others as a polygon
// library buffers what they draw. Outlines that cross themselves are
// widened as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/exca_frames.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/frame_widening.h"
#include "excavation/overlap_resolution.h"
#include "formula/formula.h"
#include "mat_on_plan.h"
#include "plan/plan_rig.h"
#include "polygon_oracle.h"
#include "ring_outlines.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::excavation;
using namespace mirn::excavation::oracle;
using namespace mirn::excavation::ring;

namespace mirn::excavation::widening_ring {

namespace {

using rig::At;
using rig::Element;
using rig::Pt;
using rig::Widening;

// Depths the default condition widens by 0.5 (below 1.5 m) and by 0.6 x
// 5.1 / 2 + 0.5 = 2.03, with the 20 x 20 ring round the 10 x 10 courtyard
// widened by each: 21 x 21 - 9 x 9 = 360 m2, x 0.9 = 324.000 m3; 24.06^2 -
// 5.94^2 = 578.8836 - 35.2836 = 543.6 m2, x 5.1 = 2,772.36 m3.
struct Width {
  double w;
  float depth;
  double ringArea;
};
constexpr Width kNarrow{0.5, -0.9f, 360.0};
constexpr Width kWide{2.03, -5.1f, 543.6};

struct Placing {
  const char* what;
  double deg, dx, dy;
};
const Placing kPlaces[] = {
    {"along the axes", 0, 0, 0},
    {"turned 30 degrees", 30, 0, 0},
    {"turned 17.3 degrees 3 km out", 17.3, 3000, -2980},
};

const char* const kSides[] = {"slit from the top", "slit from the left", "slit from the bottom", "slit from the right"};

// Every ring: the slit on each side, drawn either way round, starting at
// the mat's corner or at the slit's foot, at each place.
std::vector<std::pair<std::string, Ring>> Rings() {
  std::vector<std::pair<std::string, Ring>> out;
  for (const Placing& p : kPlaces)
    for (int q = 0; q < 4; ++q)
      for (const bool cw : {false, true})
        for (const int start : {0, 4}) {
          Ring r;
          r.quarter = q;
          r.clockwise = cw;
          r.start = start;
          r.deg = p.deg;
          r.dx = p.dx;
          r.dy = p.dy;
          out.emplace_back(std::string(kSides[q]) + (cw ? ", clockwise" : ", counterclockwise") +
                               (start ? ", from the slit's foot, " : ", from a corner, ") + p.what,
                           r);
        }
  return out;
}

// A mat's outline given to the widening as it is: the ring buffered by W,
// the courtyard left out, as the element "MS1" and pieces "MS1*" of its
// depth and width; the volume that of the ring worked by hand.
TEST(RingDrawnDownASlit, WidenedAsTheRingItDraws) {
  for (const Width w : {kNarrow, kWide}) {
    for (const auto& [what, r] : Rings()) {
      SCOPED_TRACE(what + (w.w == kNarrow.w ? ", W 0.5" : ", W 2.03"));
      Widening f;
      test::ScopedDialogs dialogs;  // no message
      f.Widen(Element("MS1", Outline(r), w.depth, kPartMatSlab));
      ASSERT_GE(f.g.excavation.size(), 2u);  // split through the courtyard
      EXPECT_EQ(f.g.ExcaCount, static_cast<int>(f.g.excavation.size()));
      EXPECT_EQ(f.g.excavation[0].name(), "MS1");
      for (std::size_t i = 0; i < f.g.excavation.size(); ++i) {
        const TExcaElementRec& e = f.g.excavation[i];
        if (i > 0) {
          EXPECT_EQ(e.name(), "MS1*");
        }
        EXPECT_EQ(e.Cdepth(), w.depth);
        EXPECT_FLOAT_EQ(e.YoboriWidth(), static_cast<float>(w.w));
      }
      const double far = std::max(std::fabs(r.dx), std::fabs(r.dy));
      ExpectRingFrame(f.g, r, w.w, far);
      // Within the float's step round the frame, and the rounding of each
      // piece's volume to 0.001.
      EXPECT_NEAR(rig::Volume(f.g), w.ringArea * -w.depth, 120 * Held(far) * -w.depth + 0.003);
    }
  }
}

// The same ring as the outline of a mat slab or a slab on the ground, its
// plan points in order as the slab routine gives them.
TEST(RingDrawnDownASlit, MatAndSlabFrames) {
  for (const std::int32_t kind : {kFrameMatSlab, kFrameSlab}) {
    for (const auto& [what, r] : Rings()) {
      if (r.start != 0) continue;
      SCOPED_TRACE(what + (kind == kFrameSlab ? ", slab on ground" : ", mat slab"));
      Widening f;
      MemberOutlineState ob;
      const std::vector<Pt> outline = Outline(r);
      for (std::size_t i = 0; i < outline.size(); ++i) {
        ob.FootingPtsX[i] = outline[i].x;
        ob.FootingPtsY[i] = outline[i].y;
      }
      std::int32_t cj = static_cast<std::int32_t>(outline.size());
      ASSERT_TRUE(AddExcaFrame(f.g, ob, kind, 0, kind, 0, cj, 0, kNarrow.depth, "MS1"));
      ASSERT_EQ(f.g.excavation[0].ptnum(), 12);
      test::ScopedDialogs dialogs;  // no message
      f.Calc(0);
      const double far = std::max(std::fabs(r.dx), std::fabs(r.dy));
      ExpectRingFrame(f.g, r, kNarrow.w, far);
      EXPECT_NEAR(rig::Volume(f.g), 324.0, 120 * Held(far) * 0.9 + 0.003);
    }
  }
}

// Other outlines that touch themselves and cross nowhere, each the area it
// draws widened by 0.5.
TEST(TouchingOutlines, WidenedAsWhatTheyDraw) {
  using Ring = ring::Ring;
  auto box = [](double x0, double y0, double x1, double y1) {
    BPolygon p;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) p.outer().push_back({x, y});
    bg::correct(p);
    return p;
  };
  auto withHoles = [&](BPolygon outer, const std::vector<BPolygon>& holes) {
    for (const auto& h : holes) {
      outer.inners().emplace_back(h.outer().rbegin(), h.outer().rend());
    }
    bg::correct(outer);
    return BArea{outer};
  };
  Ring small;  // a courtyard 0.8 across, which the frame closes
  small.x0 = small.y0 = 9.6;
  small.x1 = small.y1 = 10.4;
  struct Case {
    const char* what;
    std::vector<Pt> outline;
    BArea drawn;
    std::vector<Pt> out;  // points the frame leaves out
    double area;          // by hand
  };
  const Case cases[] = {
      // 21 x 21 = 441 m2.
      {"slot of no width 10 m into the mat",
       {{0, 0}, {20, 0}, {20, 20}, {10, 20}, {10, 10}, {10, 20}, {0, 20}},
       BArea{box(0, 0, 20, 20)},
       {},
       441},
      // 31 x 21 less the two courtyards 4 x 9: 651 - 72 = 579 m2.
      {"two courtyards, a slit to each",
       {{0, 0},     {30, 0},     {30, 20}, {22.5f, 20}, {22.5f, 15}, {25, 15},    {25, 5},     {20, 5}, {20, 15}, {22.5f, 15},
        {22.5f, 20}, {7.5f, 20}, {7.5f, 15}, {10, 15},  {10, 5},     {5, 5},      {5, 15},     {7.5f, 15}, {7.5f, 20}, {0, 20}},
       withHoles(box(0, 0, 30, 20), {box(5, 5, 10, 15), box(20, 5, 25, 15)}),
       {{7.5f, 10}, {22.5f, 10}},
       579},
      // The slit from the mat's corner to the courtyard's: 360 m2.
      {"slit from corner to corner",
       {{0, 0}, {5, 5}, {5, 15}, {15, 15}, {15, 5}, {5, 5}, {0, 0}, {20, 0}, {20, 20}, {0, 20}},
       withHoles(box(0, 0, 20, 20), {box(5, 5, 15, 15)}),
       {{10, 10}},
       360},
      // The slit slanting from (8, 20) to (10, 15): 360 m2.
      {"slanting slit",
       {{0, 0}, {20, 0}, {20, 20}, {8, 20}, {10, 15}, {15, 15}, {15, 5}, {5, 5}, {5, 15}, {10, 15}, {8, 20}, {0, 20}},
       withHoles(box(0, 0, 20, 20), {box(5, 5, 15, 15)}),
       {{10, 10}},
       360},
      // Two squares 10 x 10 meeting at (10, 10): 2 x 11 x 11 - 1 x 1 (the
      // square where their frames overlap) = 241 m2.
      {"two squares meeting at a corner",
       {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}},
       BArea{box(0, 0, 10, 10), box(10, 10, 20, 20)},
       {{3, 17}, {17, 3}},
       241},
      // The courtyard 0.8 across is gone: 21 x 21 = 441 m2.
      {"courtyard narrower than twice the width", Outline(small), BArea{Drawn(small)}, {}, 441},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool cw : {false, true}) {
      SCOPED_TRACE(cw ? "clockwise" : "counterclockwise");
      std::vector<Pt> outline = c.outline;
      if (cw) std::reverse(outline.begin(), outline.end());
      Widening f;
      test::ScopedDialogs dialogs;  // no message
      f.Widen(Element("MS1", outline, kNarrow.depth, kPartMatSlab));
      const std::vector<BPolygon> pieces = Pieces(f.g);
      double sum = 0;
      for (const auto& p : pieces) {
        std::string why;
        EXPECT_TRUE(bg::is_valid(p, why)) << why;
        sum += bg::area(p);
      }
      const BArea frame = Union(pieces);
      EXPECT_NEAR(sum, AreaOf(frame), 1e-6) << "pieces overlap";
      namespace bs = bg::strategy::buffer;
      BArea want, missing, extra;
      bg::buffer(c.drawn, want, bs::distance_symmetric<double>(0.5), bs::side_straight(), bs::join_miter(1000),
                 bs::end_flat(), bs::point_square());
      EXPECT_NEAR(AreaOf(want), c.area, 1e-6);
      bg::difference(want, frame, missing);
      bg::difference(frame, want, extra);
      EXPECT_LT(AreaOf(missing), 1e-3);
      EXPECT_LT(AreaOf(extra), 1e-3);
      for (const Pt p : c.out) EXPECT_FALSE(bg::covered_by(BPoint{p.x, p.y}, frame)) << p.x << ", " << p.y;
      EXPECT_NEAR(rig::Volume(f.g), c.area * 0.9, 0.003);
    }
  }
}

// The ring's mat through the extra-digging pass, a footing after it: the
// pieces come back widened once (360 m2; widened again they would hold
// more), the footing 2 x 2 + 0.5 on every side.
TEST(RingDrawnDownASlit, PiecesWidenedOnceByTheExtraDiggingPass) {
  ExcavationGroup g;
  RegisterGroup reg;
  reg.YoboriList = {DefaultYoboriRec()};
  TFormula formula;
  WideningReport report;
  const Ring r;
  g.excavation = {Element("MS1", Outline(r), kNarrow.depth, kPartMatSlab),
                  Element("F1", rig::Rect(30, 0, 32, 2), kNarrow.depth)};
  g.ExcaCount = 2;
  test::ScopedDialogs dialogs;  // no message
  ApplyExtraDigging(g, reg, formula, report);
  ASSERT_GE(g.excavation.size(), 3u);
  EXPECT_EQ(g.excavation[1].name(), "F1");
  EXPECT_NEAR(bg::area(ToBoost(g.excavation[1])), 9.0, 1e-4);
  g.excavation.erase(g.excavation.begin() + 1);
  const double area = ExpectRingFrame(g, r, kNarrow.w, 0);
  EXPECT_NEAR(area, 360.0, 1e-4);
}

// The ring as a mat slab on the plan, its points in order round the ring
// and down the slit and back, through the calculation button: 324.000 m3.
TEST(RingDrawnDownASlit, MatThroughTheCalculation) {
  plan::rigs::PlanRig rig(2, 1);
  rig::CalculateMat(rig, {0, 20, 20, 0, 10, 10, 15, 15, 5, 5}, {0, 0, 20, 20, 20, 15, 15, 5, 5, 15},
                    {0, 1, 2, 4, 5, 6, 7, 8, 9, 5, 4, 3});
  if (HasFatalFailure()) return;
  auto& g = rig.Exca();
  ASSERT_GE(g.excavation.size(), 2u);
  for (const auto& e : g.excavation) {
    EXPECT_NEAR(e.Cdepth(), -0.9f, 0.0001);
    EXPECT_FALSE(bg::covered_by(BPoint{10, 10}, ToBoost(e)));
  }
  EXPECT_NEAR(g.ExcaTotal, 324.0, 0.001);
}

// Outlines that cross themselves are widened as before: their sides each
// moved 0.5 away from the outline's inside next to them (a point that the
// inside test takes for inside, in a triangle on the side whose sides to
// the third vertex cross none of the outline's), the corners where the
// moved sides meet. A square whose right side runs on past its top into a
// curl that crosses the top:
// - the crossing a vertex of neither side: the curl's side (10, 12) -
//   (12, 10) has no such triangle (towards (0, 10) and (0, 0) the lines
//   cross the top or the right side; towards (10, 0) the triangle's centre
//   (10.67, 7.33) lies outside), so the frame stays as it is, with the
//   message;
// - the crossing a vertex of both: the right side below it moves to x =
//   10.5, above it (the curl's inside to its right) to x = 9.5, and sides
//   moved apart keep their vertex (10, 10); likewise the top, y = 9.5 in
//   the curl and 10.5 beyond it; the curl's side x + y = 22 moves out to
//   x + y = 22 + 0.5 sqrt 2 = 22.707107.
TEST(CrossingOutlines, WidenedAsBefore) {
  struct Case {
    const char* what;
    std::vector<Pt> outline;
    std::vector<Pt> want;
    bool refused;
  };
  const float c = static_cast<float>(22 + 0.5 * std::sqrt(2.0));
  const std::vector<Pt> curl = {{0, 0}, {10, 0}, {10, 12}, {12, 10}, {0, 10}};
  const Case cases[] = {
      {"curl crossing the top", curl, curl, true},
      {"curl crossing the top at a vertex of both",
       {{0, 0}, {10, 0}, {10, 10}, {10, 12}, {12, 10}, {10, 10}, {0, 10}},
       {{-0.5f, -0.5f}, {10.5f, -0.5f}, {10, 10}, At(9.5, c - 9.5), At(c - 9.5, 9.5), {10, 10}, {-0.5f, 10.5f}},
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Widening f;
    test::ScopedDialogs dialogs;
    if (k.refused) dialogs->Expect(DialogResult::Ok, kResizeFailedMessage);
    const TExcaElementRec& e = f.Widen(Element("MS1", k.outline, kNarrow.depth, kPartMatSlab));
    ASSERT_EQ(f.g.excavation.size(), 1u);
    ASSERT_EQ(e.ptnum(), static_cast<int>(k.want.size()));
    for (std::size_t i = 0; i < k.want.size(); ++i) {
      EXPECT_NEAR(e.x(static_cast<int>(i)), k.want[i].x, 1e-4) << "vertex " << i;
      EXPECT_NEAR(e.y(static_cast<int>(i)), k.want[i].y, 1e-4) << "vertex " << i;
    }
  }
}

}  // namespace

}  // namespace mirn::excavation::widening_ring
