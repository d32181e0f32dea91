// A 総掘 drawn inside a wider, shallower 法面掘 総掘: a D調整 click inside
// it and in no other counted element lists it (the innermost 総掘 holding
// the click), so it can be re-depthed and deleted like any other; a click
// in a member lists the member, as before.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawn_steps.h"
#include "excavation/polygon_oracle.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/recording_tool_controls.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/test_support.h"

namespace mirn {
namespace nested_pits {
namespace {

using drawn_steps::Act;
using excavation::TExcaElementRec;
using excavation::oracle::BLine;
using excavation::oracle::BPoint;
using excavation::oracle::BPolygon;
namespace bg = excavation::oracle::bg;
using plan::TFsz;

// The element a click at (x, y) must list, by the library: of the counted
// elements whose outline holds it, the smallest. Nothing (nullopt) for a
// click held by none or lying within 0.05 m of an outline, where a pixel
// decides.
std::optional<std::size_t> Innermost(const std::vector<TExcaElementRec>& list, double x, double y) {
  const BPoint p{x, y};
  std::optional<std::size_t> best;
  double smallest = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    if (e.atri() == -1 || e.ptnum() < 3) continue;
    const BPolygon poly = excavation::oracle::ToBoost(e);
    const BLine sides(poly.outer().begin(), poly.outer().end());
    if (bg::distance(p, sides) < 0.05) return std::nullopt;
    if (!bg::within(p, poly)) continue;
    const double a = bg::area(poly);
    if (!best || a < smallest) best = i, smallest = a;
  }
  return best;
}

struct Sweep {
  int massOnly = 0;                               // clicks held by 総掘 alone
  std::optional<std::pair<float, float>> nested;  // the first held by two 総掘 or more alone
};

// D調整 clicks every `step` m over x0 .. x1 by y0 .. y1, each checked against
// the library.
Sweep ClicksOver(TFsz& f, float x0, float y0, float x1, float y1, float step) {
  Sweep out;
  User u{f};
  f.ToolButtons[0]->click();  // D調整
  const auto& list = f.Session().store->exca.excavation;
  for (float y = y0; y <= y1; y += step) {
    for (float x = x0; x <= x1; x += step) {
      const auto want = Innermost(list, x, y);
      if (!want) continue;
      int holders = 0;
      bool member = false;
      for (const auto& e : list) {
        if (e.atri() == -1 || e.ptnum() < 3 || !bg::within(BPoint{x, y}, excavation::oracle::ToBoost(e))) continue;
        ++holders;
        member = member || e.CPart() != excavation::kPartMass;
      }
      if (!member) {
        ++out.massOnly;
        if (holders > 1 && !out.nested) out.nested = std::pair{x, y};
      }
      u.ClickShown(x, y);
      EXPECT_EQ(drawn_steps::ListedIndex(f), static_cast<int>(*want)) << "at " << x << ", " << y;
      if (f.lbxListName->count() > 0) u.ClickShown(x, y);  // unlisted again
    }
  }
  f.bbEnd->click();
  return out;
}

// D調整 (余掘現状維持) or 削除 of what a click at `at` lists, then 入力終了
// unless 元に戻す is to come.
void EditAt(TFsz& f, std::pair<float, float> at, const char* depth, bool end = true) {
  f.ToolButtons[0]->click();  // D調整
  User{f}.ClickShown(at.first, at.second);
  ASSERT_EQ(f.lbxListName->count(), 1);
  if (depth) {
    ClickChoice(f, "余掘現状維持");
    User{f}.Type(f.Edit3, depth);
  } else {
    ClickChoice(f, "削除");
  }
  f.bbItem6->click();
  if (end) f.bbEnd->click();
}

const WrittenProject& MassSlope() {
  static const WrittenProject p{test::WrittenFixtures("project-mass-slope")};
  return p;
}

// On the mass-slope floor: 法面掘 2.0 m round the three footings (-1.5 ..
// 8.4 x -1.5 .. 12.1), then 4.0 m inside it round C's frame under it (0.9
// .. 5.1 x 4.9 .. 9.7; 法面掘 moves each side out by C's slope, 0.6 x 6.0 /
// 2 = 1.8, still inside). C's body stands under the inner one. Every click
// over the inner 総掘 lists the innermost element holding it: C's body, or
// the inner 総掘 on the ring round it. Through a click held by both 総掘
// alone the inner one is re-depthed to 5.0 m (taken back by 元に戻す and
// re-depthed again), the window closed and opened again, then deleted: each
// time the floor is the one its remaining steps give drawn afresh.
TEST(NestedPits, InnerPitListedReDepthedAndDeleted) {
  const Act outer = drawn_steps::Pit(kRoundThree, "-2000", 1);
  const std::vector<Side> innerSides = Around(excavation::rig::Box{0.9f, 4.9f, 5.1f, 9.7f});
  for (const int choice : {0, 1}) {
    SCOPED_TRACE(choice ? "inner 法面掘" : "inner 垂直掘");
    WindowRig w(MassSlope());
    std::optional<std::pair<float, float>> at;
    drawn_steps::Floor redepthed;
    WithComputedFloorOne(w, [&](TFsz& f) {
      drawn_steps::Runner r(w, f, 0);
      ASSERT_TRUE(r.Draw(outer));
      r.End();
      ASSERT_TRUE(r.Draw(drawn_steps::Pit(innerSides, "-4000", choice)));
      r.End();
      const Sweep s = ClicksOver(f, -0.8f, 3.2f, 6.8f, 11.4f, 0.4f);
      EXPECT_GT(s.massOnly, 20);
      ASSERT_TRUE(s.nested);
      at = s.nested;
      // Re-depthed, taken back by 元に戻す, re-depthed again.
      const drawn_steps::Floor drawn = drawn_steps::FloorOf(f);
      ASSERT_NO_FATAL_FAILURE(EditAt(f, *at, "-5000", false));
      const drawn_steps::Floor first = drawn_steps::FloorOf(f);
      f.bbItem1->click();  // 元に戻す
      f.bbEnd->click();
      drawn_steps::ExpectSameFloor(drawn_steps::FloorOf(f), drawn, "元に戻す");
      ASSERT_NO_FATAL_FAILURE(EditAt(f, *at, "-5000"));
      redepthed = drawn_steps::FloorOf(f);
      drawn_steps::ExpectSameFloor(redepthed, first, "re-depthed again");
    });
    ASSERT_TRUE(at);
    drawn_steps::Floor deleted;
    WithPlanWindow(w, [&](TFsz& f) {
      drawn_steps::ExpectSameFloor(drawn_steps::FloorOf(f), redepthed, "reopened");
      ASSERT_NO_FATAL_FAILURE(EditAt(f, *at, nullptr));
      deleted = drawn_steps::FloorOf(f);
    });
    const auto want = drawn_steps::DrawnAfresh(MassSlope(), {outer, drawn_steps::Pit(innerSides, "-5000", choice)}, 0);
    ASSERT_TRUE(want);
    drawn_steps::ExpectSameFloor(redepthed, *want, "re-depthed");
    const auto alone = drawn_steps::DrawnAfresh(MassSlope(), {outer}, 0);
    ASSERT_TRUE(alone);
    drawn_steps::ExpectSameFloor(deleted, *alone, "deleted");
  }
}

// Floors of 20, 100 and 500 footings (2.0 m square at 2.8 m, frames 3.0 m
// square at 1.1 m, k = 5, 10 and 23 to a row): clicks over the first bays
// list the frame holding them; then a 法面掘 総掘 1.5 m deep round the whole
// floor and one 2.5 m deep inside it round the bodies of the footings at
// columns and rows 1 and 2 (1.8 .. 6.6 square): each click there lists its
// body, or the inner 総掘 between them, and nothing else changes.
TEST(NestedPits, FootingFloorsListAsBefore) {
  test::TempDir dir;
  test::RunFixtureWriter({"footing-grids", dir.path(), "20", "100", "500"});
  const struct {
    int footings, row;
  } floors[] = {{20, 5}, {100, 10}, {500, 23}};
  for (const auto& fl : floors) {
    SCOPED_TRACE(std::to_string(fl.footings) + " footings");
    const int rows = (fl.footings + fl.row - 1) / fl.row;
    const float right = 2.8f * static_cast<float>(fl.row - 1) + 1.5f, top = 2.8f * static_cast<float>(rows - 1) + 1.5f;
    WindowRig w(WrittenProject{dir / ("n" + std::to_string(fl.footings))});
    WithComputedFloorOne(w, [&](TFsz& f) {
      const Sweep members = ClicksOver(f, -1.3f, -1.3f, 4.1f, 4.1f, 0.9f);
      EXPECT_EQ(members.massOnly, 0);
      ASSERT_NO_FATAL_FAILURE(MakeMasses(
          f, {{Round(-1.5f, -1.5f, right, top, 2.8f, 2.8f, 2.8f, 2.8f), "-1500", "法面掘"},
              {Round(1.8f, 1.8f, 6.6f, 6.6f, 2.8f, 2.8f, 2.8f, 2.8f), "-2500"}}));
      f.bbEnd->click();
      const Sweep inner = ClicksOver(f, 1.9f, 1.9f, 6.5f, 6.5f, 0.6f);
      EXPECT_GT(inner.massOnly, 10);
      EXPECT_TRUE(inner.nested);
    });
  }
}

// The floor of the first test (the inner 総掘 垂直掘, 4.0 m) turned every 15
// degrees and a degree off the axes, about the origin and 4.5 km out: the
// element under each cursor is the innermost holding it, by the library,
// on the turned floor.
TEST(NestedPits, InnermostAtEveryTurnNearAndFar) {
  std::vector<TExcaElementRec> drawn;
  plan::TFszStore store(1);
  {
    WindowRig w(MassSlope());
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(MakeMasses(
          f, {{kRoundThree, "-2000", "法面掘"}, {Around(excavation::rig::Box{0.9f, 4.9f, 5.1f, 9.7f}), "-4000"}}));
      f.bbEnd->click();
      drawn = f.Session().store->exca.excavation;
      store.grid = f.Session().store->grid;
    });
  }
  ASSERT_EQ(drawn.size(), 5u);
  std::vector<int> degrees{1, 359};
  for (int d = 0; d < 360; d += 15) degrees.push_back(d);
  const auto grid = store.grid;
  plan::RecordingToolControls ui;
  for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, {4500.0, -3200.0}}) {
    for (const int deg : degrees) {
      SCOPED_TRACE(std::to_string(deg) + " degrees at " + std::to_string(ox));
      const double t = deg * 3.141592653589793 / 180;
      const auto turn = [&](double x, double y) {
        return std::pair{static_cast<float>(ox + x * std::cos(t) - y * std::sin(t)),
                         static_cast<float>(oy + x * std::sin(t) + y * std::cos(t))};
      };
      std::vector<TExcaElementRec> list = drawn;
      for (auto& e : list)
        for (int v = 0; v < e.ptnum(); ++v) {
          const auto [x, y] = turn(e.x(v), e.y(v));
          e.set_point(v, x, y);
        }
      store.exca.excavation = list;
      store.exca.ListResized();
      // The reference line of D調整 lies by the grid, turned with the floor.
      store.grid = grid;
      for (auto& p : store.grid.GridPoints) {
        const auto [x, y] = turn(p.X() + p.DX(), p.Y() + p.DY());
        p.SetX(x), p.SetY(y), p.SetDX(0), p.SetDY(0);
      }
      plan::SetDefaultRefLine(store);
      int nested = 0;
      for (double ly = 3.2; ly <= 11.4; ly += 0.4)
        for (double lx = -0.8; lx <= 6.8; lx += 0.4) {
          const auto [x, y] = turn(lx, ly);
          const auto want = Innermost(list, x, y);
          if (!want) continue;
          nested += list[*want].CPart() == excavation::kPartMass && list[*want].name() == "総掘#2";
          ViewAround(store.view, x, y);
          plan::ShowElementAt(store, ui, 200, 400);
          EXPECT_EQ(store.ui.HoverElement, static_cast<int>(*want)) << lx << ", " << ly;
        }
      EXPECT_GE(nested, 15);
    }
  }
  plan::ClearRefLine();
}

}  // namespace
}  // namespace nested_pits
}  // namespace mirn
