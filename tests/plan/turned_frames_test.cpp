// Frames picked round footings of a plan turned off the axes, as a user
// picks them in the plan window: each side chosen on a footing's frame line
// and cut past the frame's corners. The frame closes without a word into
// its corners from the leftmost one, counterclockwise, and 追加 and 総掘
// add its volume; the same frames on the plan left on the axes close as
// before.
//
// The turned plans: F1 footings 2.0 m square at A, B = A + 6 u and C = A +
// 6 v (u along the plan's turn t, v a quarter turn on), each turned with
// the plan. Their frames (bottom 1.5 + 0.05 + 0.05 = 1.6 m below SL, W 0.3
// x 1.6 / 2 + 0.5 = 0.74) are 3.48 m squares: 3.48 x 3.48 = 12.1104 ->
// 12.110 m2 x 1.6 = 19.376 m3 each, 58.128 m3 in all.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plan/calculation_command.h"
#include "plan/exca_editing.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "store_plan_rig.h"
#include "support/test_support.h"
#include "tool_bench.h"

namespace mirn {
namespace {

using plan::TFsz;

constexpr float kThreeFootings = 58.128f;  // 3 x 19.376

// A frame in the plan's own axes (u, v; A at the origin): its corners
// counterclockwise and, for the side from corner k to corner k + 1, a point
// of the footing frame line the user clicks to choose it.
struct Frame {
  const char* name;
  std::vector<Corner> corners;
  std::vector<Corner> onSide;
};

const Frame kFrameA = {"A", {{-1.74, -1.74}, {1.74, -1.74}, {1.74, 1.74}, {-1.74, 1.74}},
                       {{0, -1.74}, {1.74, 0}, {0, 1.74}, {-1.74, 0}}};
// Round A and B: lower and left sides on A, right and upper on B.
const Frame kFrameAB = {"AB", {{-1.74, -1.74}, {7.74, -1.74}, {7.74, 1.74}, {-1.74, 1.74}},
                        {{0, -1.74}, {7.74, 0}, {6, 1.74}, {-1.74, 0}}};
// An L round A, B and C: its inner sides on B's upper and C's right side.
const Frame kFrameL = {"L",
                       {{-1.74, -1.74}, {7.74, -1.74}, {7.74, 1.74}, {1.74, 1.74}, {1.74, 7.74}, {-1.74, 7.74}},
                       {{0, -1.74}, {7.74, 0}, {6, 1.74}, {1.74, 6}, {0, 7.74}, {-1.74, 0}}};

// What the user does with a closed frame, 2.0 m deep, and the floor's
// total after it. 追加 and 総掘 with 垂直掘 keep the frame as picked, the
// footings inside it (1.6 m) dropping out; 法面掘 moves every side out by
// the slope of its footing, 0.3 x 1.6 / 2 = 0.24.
struct Use {
  const Frame* frame;
  const char* tool;    // 追加, 垂直掘 or 法面掘
  float total;
};
const Use kUses[] = {
    // 3.48 x 3.48 = 12.1104 -> 12.110 x 2.0 = 24.22; + 2 x 19.376 = 62.972
    {&kFrameA, "追加", 62.972f},
    {&kFrameA, "垂直掘", 62.972f},
    // 3.96 x 3.96 = 15.6816 -> 15.682 x 2.0 = 31.364; + 38.752 = 70.116
    {&kFrameA, "法面掘", 70.116f},
    // 9.48 x 3.48 = 32.9904 -> 32.990 x 2.0 = 65.98; + C 19.376 = 85.356
    {&kFrameAB, "追加", 85.356f},
    {&kFrameAB, "垂直掘", 85.356f},
    // 9.96 x 3.96 = 39.4416 -> 39.442 x 2.0 = 78.884; + 19.376 = 98.26
    {&kFrameAB, "法面掘", 98.26f},
    // 9.48 x 3.48 + 3.48 x 6.0 = 32.9904 + 20.88 = 53.8704 -> 53.870 x 2.0
    {&kFrameL, "追加", 107.74f},
    {&kFrameL, "垂直掘", 107.74f},
    // 9.96 x 9.96 - 6.0 x 6.0 = 99.2016 - 36 = 63.2016 -> 63.202 x 2.0
    {&kFrameL, "法面掘", 126.404f},
};

// A plan of the fixture: its turn (degrees) and footing A; the orders in
// which the sides are picked (indices from the lower side on, taken modulo
// the frame's side count, a repeat skipped), the cuts past the corners (m)
// by side and whether every other side is cut from its far end.
struct Plan {
  const char* project;
  double degrees, ax, ay;
  std::vector<std::vector<int>> orders;
  std::vector<double> cuts;
  bool backwards;
  double within;  // of the closed frame's corners (m)
  float volumeWithin;
};

const Plan kPlans[] = {
    // Left on the axes: the frame starts at its lower left corner along its
    // lower side, in any picking order.
    {"turn-0", 0, 0, 0, {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 0, 3, 1, 5, 4}}, {0.4, 1.2, 3.0}, false,
     1e-5, 0.0005f},
    {"turn-0", 0, 0, 0, {{3, 1, 0, 2, 4, 5}}, {3.0, 0.4}, true, 1e-5, 0.0005f},
    // A turned frame's corners are crossings of sides given in float and
    // are good to 0.1 mm (checked): an area within 0.0001 m2 of a rounding
    // step (53.8704) may round to the next 0.001 m2, 0.002 m3 at 2.0 m.
    {"turn-0.7", 0.7, 0, 0, {{0, 1, 2, 3, 4, 5}, {4, 2, 0, 5, 3, 1}}, {0.4, 1.2, 3.0}, true, 1e-4, 0.0025f},
    {"turn-30", 30, 3, 2, {{1, 3, 0, 2, 5, 4}, {5, 4, 3, 2, 1, 0}}, {1.2, 3.0, 0.4}, false, 1e-4, 0.0025f},
    {"turn-120", 120, -4, 5, {{2, 1, 0, 3, 4, 5}}, {3.0, 0.4, 1.2}, true, 1e-4, 0.0025f},
    {"turn-210", 210, 6, -3, {{0, 2, 4, 1, 3, 5}}, {0.4, 3.0, 1.2}, false, 1e-4, 0.0025f},
    {"turn-359.3", 359.3, 0, 0, {{1, 0, 3, 2, 4, 5}}, {3.0, 1.2, 0.4}, false, 1e-4, 0.0025f},
};

Corner OnPlan(const Plan& p, Corner local) {
  const double t = p.degrees * 3.141592653589793 / 180;
  return {p.ax + local.first * std::cos(t) - local.second * std::sin(t),
          p.ay + local.first * std::sin(t) + local.second * std::cos(t)};
}

// Corners (counterclockwise) from the leftmost one, the lowest of those
// within 1 mm of it.
std::vector<Corner> FromLeftmost(std::vector<Corner> corners) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const double dx = corners[i].first - corners[start].first;
    if (dx < -0.001 || (std::fabs(dx) <= 0.001 && corners[i].second < corners[start].second)) start = i;
  }
  std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(start), corners.end());
  return corners;
}

// The frame's corners on the plan, as the closed frame should hold them.
std::vector<Corner> ExpectedChain(const Plan& p, const Frame& fr) {
  std::vector<Corner> out;
  for (const Corner& c : fr.corners) out.push_back(OnPlan(p, c));
  return FromLeftmost(out);
}

// The frame's sides picked in `order`, each clicked on its footing's frame
// line and cut `cuts` past its corners.
std::vector<Side> SidesOf(const Plan& p, const Frame& fr, const std::vector<int>& order) {
  const std::size_t n = fr.corners.size();
  std::vector<Side> sides;
  std::vector<std::size_t> taken;
  for (int o : order) {
    const std::size_t k = static_cast<std::size_t>(o) % n;
    if (std::find(taken.begin(), taken.end(), k) != taken.end()) continue;
    taken.push_back(k);
    const Corner a = fr.corners[k], b = fr.corners[(k + 1) % n];
    const double len = std::hypot(b.first - a.first, b.second - a.second);
    const double dx = (b.first - a.first) / len, dy = (b.second - a.second) / len;
    const double cut = p.cuts[k % p.cuts.size()];
    Corner from = OnPlan(p, {a.first - cut * dx, a.second - cut * dy});
    Corner to = OnPlan(p, {b.first + cut * dx, b.second + cut * dy});
    if (p.backwards && k % 2 == 1) std::swap(from, to);
    const Corner on = OnPlan(p, fr.onSide[k]);
    sides.push_back({float(on.first), float(on.second), float(from.first), float(from.second), float(to.first),
                     float(to.second)});
  }
  return sides;
}

// The closed frame's points against the expected chain.
void ExpectChain(const excavation::ExcavationGroup& g, const std::vector<Corner>& chain, double within) {
  const auto points = plan::bench::FramePoints(g);
  ASSERT_EQ(points.size(), chain.size());
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_NEAR(points[i].first, chain[i].first, within) << "corner " << i;
    EXPECT_NEAR(points[i].second, chain[i].second, within) << "corner " << i;
  }
}

// The element the calculation made of the frame: its name, depth and, but
// for 法面掘 that moves the sides, the chain's corners.
void ExpectMade(const excavation::ExcavationGroup& g, const Use& use, const std::vector<Corner>& chain,
                double within) {
  ASSERT_FALSE(g.excavation.empty());
  const auto& made = g.excavation[0];
  const std::string tool = use.tool;
  EXPECT_EQ(made.name(), tool == "追加" ? "根切" : "総掘#1");
  EXPECT_FLOAT_EQ(made.Cdepth(), -2.0f);
  if (tool == "法面掘") return;
  ASSERT_EQ(made.ptnum(), static_cast<int>(chain.size()));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_NEAR(made.x(static_cast<int>(i)), chain[i].first, within) << "vertex " << i;
    EXPECT_NEAR(made.y(static_cast<int>(i)), chain[i].second, within) << "vertex " << i;
  }
}

// Every frame picked as a user picks it on each plan, in each order, closes
// without a message (a dialog fails the test) into its corners from the
// leftmost one, counterclockwise; 2.0 m deep it gives the floor the hand
// total; 元に戻す gives the floor back for the next row.
TEST(TurnedFrames, FramesRoundTurnedFootingsCloseAndGiveTheirVolumes) {
  const std::string& root = test::WrittenFixtures("turned-plans");
  for (const Plan& p : kPlans) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      auto& g = f.Session().store->exca;
      ASSERT_NEAR(Total(f), kThreeFootings, p.volumeWithin);
      for (const auto& order : p.orders) {
        for (const Use& use : kUses) {
          const bool added = std::string(use.tool) == "追加";
          std::string trace = std::string(use.frame->name) + ", " + use.tool + ", sides";
          for (int o : order) trace += " " + std::to_string(o);
          SCOPED_TRACE(trace);
          f.ToolButtons[added ? 2 : 3]->click();
          if (!added) ClickChoice(f, use.tool);
          PickSides(f, u, SidesOf(p, *use.frame, order));
          ASSERT_EQ(Mode(f), added ? plan::kModeFrameAdd : plan::kModeMassPicked);
          EXPECT_TRUE(f.bbItem6->isEnabled());
          const auto chain = ExpectedChain(p, *use.frame);
          ExpectChain(g, chain, p.within);
          u.Type(f.Edit3, "-2000");
          f.bbItem6->click();
          EXPECT_EQ(Mode(f), added ? plan::kModeFrame : plan::kModeMass);
          ExpectMade(g, use, chain, p.within);
          EXPECT_NEAR(Total(f), use.total, p.volumeWithin);
          f.bbItem1->click();  // 元に戻す
          EXPECT_NEAR(Total(f), kThreeFootings, p.volumeWithin);
          f.bbEnd->click();
        }
      }
    });
  }
}

// Sides laid straight into the store (each corner to the next, run 1 m on
// past both), in picking orders forward, backward and shuffled, every other
// side with its ends swapped: the frame closes into its corners from the
// leftmost one (the lowest of those within 1 mm of it), counterclockwise,
// whatever the order.
TEST(TurnedFrames, PickedSidesChainFromTheLeftmostCornerCounterclockwise) {
  struct Case {
    std::string name;
    std::vector<Corner> corners;  // counterclockwise
  };
  std::vector<Case> cases;
  const Plan at = {"", 0, 3, 1, {}, {}, false, 0, 0};
  for (double degrees : {0.0, 0.7, 15.0, 30.0, 45.0, 60.0, 89.3, 90.0, 90.7, 135.0, 180.0, 200.0, 270.0, 300.0,
                         359.3}) {
    Plan p = at;
    p.degrees = degrees;
    Case rect{"rectangle " + std::to_string(degrees), {}};
    for (const Corner& c : {Corner{0, 0}, Corner{4, 0}, Corner{4, 2.5}, Corner{0, 2.5}})
      rect.corners.push_back(OnPlan(p, c));
    cases.push_back(rect);
    Case l{"L " + std::to_string(degrees), {}};
    for (const Corner& c : kFrameL.corners) l.corners.push_back(OnPlan(p, c));
    cases.push_back(l);
  }
  // Both sides at the leftmost corner (0, 5) fall: the one to (1, 3) falls
  // steeper (it leaves the corner lowest) though (10, 0) lies lower.
  cases.push_back({"both sides falling", {{0, 5}, {1, 3}, {6, -2}, {10, 0}}});
  for (const Case& c : cases) {
    const std::size_t n = c.corners.size();
    const std::vector<Corner> chain = FromLeftmost(c.corners);
    std::vector<std::size_t> forward(n);
    for (std::size_t i = 0; i < n; ++i) forward[i] = i;
    const std::vector<std::vector<std::size_t>> orders = {
        forward, {forward.rbegin(), forward.rend()},
        n == 4 ? std::vector<std::size_t>{2, 0, 3, 1} : std::vector<std::size_t>{2, 0, 5, 3, 1, 4}};
    for (std::size_t o = 0; o < orders.size(); ++o) {
      SCOPED_TRACE(c.name + ", order " + std::to_string(o));
      plan::bench::ToolBench b;
      auto& g = b.G();
      g.PickPointCount = static_cast<int>(n);
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = orders[o][i];
        const Corner a = c.corners[k], z = c.corners[(k + 1) % n];
        const double len = std::hypot(z.first - a.first, z.second - a.second);
        const double ux = (z.first - a.first) / len, uy = (z.second - a.second) / len;
        float e[4] = {float(a.first - ux), float(a.second - uy), float(z.first + ux), float(z.second + uy)};
        if (i % 2 == 1) std::swap(e[0], e[2]), std::swap(e[1], e[3]);
        auto& side = g.PickPoints[i];
        side = excavation::TPickPointRec{};
        side.SetAt<float>(excavation::pick_layout::kX1, e[0]);
        side.SetAt<float>(excavation::pick_layout::kY1, e[1]);
        side.SetAt<float>(excavation::pick_layout::kX2, e[2]);
        side.SetAt<float>(excavation::pick_layout::kY2, e[3]);
      }
      ASSERT_TRUE(plan::ClosePickedFrame(b.Store()));
      ExpectChain(g, chain, 1e-4);
    }
  }
}

// 2 km out the plan window shows the plan at a quarter of a pixel a metre
// (its fitted view always reaches the origin), where no side can be told
// from the next: the far plan's frames are picked through the same tools
// on the plan store, its view set to 20 pixels a metre round the plan, the
// mouse moved onto each click first. Each row on the floor freshly
// computed.
TEST(TurnedFrames, FramesOnAPlanTwoKilometresOutCloseAndGiveTheirVolumes) {
  // Float coordinates hold 0.12 mm there: the corners to two steps of
  // that, the areas of outlines some 10 m across to 0.003 m2, 0.006 m3 at
  // 2.0 m.
  const Plan far = {"turn-300-far", 300, 1380, -1450, {{3, 0, 1, 2, 5, 4}}, {1.2, 0.4, 3.0}, true, 2.5e-4, 0.006f};
  const std::string& root = test::WrittenFixtures("turned-plans");
  for (const Use& use : kUses) {
    const std::string tool = use.tool;
    SCOPED_TRACE(std::string(use.frame->name) + ", " + tool);
    StorePlanRig rig(root + "/" + far.project);
    ASSERT_TRUE(rig.Computed());
    auto& ui = rig.ui;
    auto& session = rig.session;
    auto& store = *session.store;
    auto& g = store.exca;
    ASSERT_NEAR(g.ExcaTotal, kThreeFootings, far.volumeWithin);
    plan::PlanTools tools(session, ui);
    store.items.PendingName = "根切";
    const bool added = tool == "追加";
    plan::StartToolInStore(store, added ? plan::ToolButton::bbItem3 : plan::ToolButton::BitBtn4, 0, 0);
    plan::ApplyModeToStore(store);
    g.PlanMode = added ? plan::kModeFrame : plan::kModeMass;
    ui.SetItemIndex(plan::Ctl::RadioGroup7, tool == "法面掘" ? 1 : 0);
    const Corner a = OnPlan(far, {0, 0});
    ViewAround(store.view, a.first, a.second);
    auto click = [&](float x, float y) { ClickOnPlan(tools, store.view, x, y); };
    for (const Side& s : SidesOf(far, *use.frame, far.orders[0])) {
      click(s.onX, s.onY);
      ASSERT_EQ(g.PlanMode, plan::kModeRunPicked);
      click(s.ax, s.ay);
      click(s.bx, s.by);
    }
    ASSERT_EQ(g.PlanMode, added ? plan::kModeFrameAdd : plan::kModeMassPicked);
    const auto chain = ExpectedChain(far, *use.frame);
    ExpectChain(g, chain, far.within);
    ui.SetText(plan::Ctl::Edit3, "-2000");
    plan::CalculationResult r;
    ASSERT_TRUE(plan::RunCalculationCommand(tools, r));
    EXPECT_EQ(g.PlanMode, added ? plan::kModeFrame : plan::kModeMass);
    ExpectMade(g, use, chain, far.within);
    EXPECT_NEAR(g.ExcaTotal, use.total, far.volumeWithin);
  }
}

}  // namespace
}  // namespace mirn
