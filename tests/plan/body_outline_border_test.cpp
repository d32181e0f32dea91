// 境界 with 躯体ﾌﾚｰﾑから on buildings whose body outline grows past what a
// boundary holds (100 points, the closing repeat among them): a grid of
// k x k lines 6 m apart, F1 2.4 m square on every point and FG1 0.5 m wide
// along every line. Along each side the k - 2 inner footings stand out of
// the girder with 4 corners each, and each corner footing adds 5 (two where
// the girders meet it, three of its own): 4 x 4 (k - 2) + 4 x 5 = 16 k - 12
// points, 84 for 6 lines, 100 for 7, 148 for 10. An outline that fits is
// the boundary every element is trimmed to; one that does not is refused
// with a message, the floor left as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "drawn_steps.h"
#include "ground_floor_steps.h"
#include "excavation/polygon_oracle.h"
#include "plan/editing_tools.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/test_support.h"

namespace mirn {
namespace body_border {
namespace {

using excavation::TExcaElementRec;
using excavation::oracle::BArea;
using excavation::oracle::BPoint;
using excavation::oracle::BPolygon;
namespace bg = excavation::oracle::bg;
using plan::TFsz;

constexpr double kSpan = 6.0;

BPolygon Box(double x0, double y0, double x1, double y1) {
  BPolygon p;
  p.outer() = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  bg::correct(p);
  return p;
}

// The body by the library: the outer ring of the union of the footings'
// squares and the girders' strips.
BPolygon BodyOutline(int k) {
  std::vector<BPolygon> parts;
  const double far = kSpan * (k - 1);
  for (int i = 0; i < k; ++i) {
    parts.push_back(Box(kSpan * i - 0.25, 0, kSpan * i + 0.25, far));
    parts.push_back(Box(0, kSpan * i - 0.25, far, kSpan * i + 0.25));
    for (int j = 0; j < k; ++j) parts.push_back(Box(kSpan * i - 1.2, kSpan * j - 1.2, kSpan * i + 1.2, kSpan * j + 1.2));
  }
  const BArea all = excavation::oracle::Union(parts);
  EXPECT_EQ(all.size(), 1u);
  BPolygon outer;
  if (!all.empty()) outer.outer() = all.front().outer();
  return outer;
}

// The ring's corners: its points less the closing repeat and those on a
// straight run.
int Corners(const BPolygon& p) {
  const auto& r = p.outer();
  const std::size_t n = r.size() - 1;
  int corners = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const BPoint& a = r[(i + n - 1) % n];
    const BPoint& b = r[i];
    const BPoint& c = r[(i + 1) % n];
    const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
    if (std::fabs(cross) > 1e-9) ++corners;
  }
  return corners;
}

// The floor's total once each counted element is cut by the frame, by the
// library, each element's area and volume held to 0.001 as the floor holds
// them.
double TrimmedTotal(const std::vector<TExcaElementRec>& list, const BPolygon& frame) {
  double total = 0;
  for (const auto& e : list) {
    if (e.atri() == -1 || e.ptnum() < 3 || e.CPart() == excavation::kPartStripping) continue;
    BArea cut;
    bg::intersection(excavation::oracle::ToBoost(e), frame, cut);
    const double depth = RoundTo3(RoundTo3(e.Cdepth()) - RoundTo3(e.belowexca()));
    const double v = RoundTo3(-depth * RoundTo3(bg::area(cut)));
    if (v > 0) total += v;
  }
  return total;
}

// The projects, k = 6, 7 and 10 lines each way.
WrittenProject Grid(int k) {
  return WrittenProject{test::WrittenFixtures("body-grids") + "/k" + std::to_string(k)};
}

// 境界 with 躯体ﾌﾚｰﾑから (offset 0) and the calculation; the mode it ends in.
std::int32_t BorderFromBody(TFsz& f) {
  f.ToolButtons[4]->click();
  f.CheckBox7->click();
  EXPECT_TRUE(f.CheckBox7->isChecked());
  EXPECT_EQ(Mode(f), plan::kModeBorderDone);
  f.Edit4->clear();
  f.bbItem6->click();
  const std::int32_t mode = Mode(f);
  f.CheckBox7->click();
  f.bbEnd->click();
  return mode;
}

std::int32_t BorderPoints(TFsz& f) {
  const auto& g = f.Session().store->exca;
  return g.BorderCount[g.CurBorder == 1 ? 1 : 0];
}

// 6 lines: the 84-point outline becomes the boundary (85 points with the
// repeat) and the floor is trimmed to it as the library cuts each element,
// the same again at once and after a reopening.
TEST(BodyOutlineBorder, TrimsToAnOutlineThatFits) {
  const BPolygon body = BodyOutline(6);
  ASSERT_EQ(Corners(body), 16 * 6 - 12);
  WindowRig w(Grid(6));
  float closed = 0;
  WithComputedFloorOne(w, [&](TFsz& f) {
    const auto before = f.Session().store->exca.excavation;
    const double want = TrimmedTotal(before, body);
    ASSERT_LT(want, Total(f) - 1.0);  // the footings' frames reach past the body
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(time);
      EXPECT_EQ(BorderFromBody(f), plan::kModeBorder);
      EXPECT_EQ(BorderPoints(f), 85);
      EXPECT_NEAR(Total(f), want, 0.002 * static_cast<double>(before.size()));
    }
    closed = Total(f);
  });
  WithPlanWindow(w, [&](TFsz& f) { EXPECT_FLOAT_EQ(Total(f), closed); });
}

// 7 and 10 lines: 100 and 148 points do not fit. The calculation says so
// and changes nothing: the floor, its boundary and its steps stay as they
// were, the tool stays on the boundary made; asked again, the same; after a
// floor visit the floor is still as it was; a boundary clicked round the
// outer grid points then trims the floor as the library cuts each element
// (the outer girders along their middles); a reopening keeps that floor.
TEST(BodyOutlineBorder, RefusedWhereTheOutlineDoesNotFit) {
  for (const int k : {7, 10}) {
    SCOPED_TRACE(std::to_string(k) + " lines");
    ASSERT_EQ(Corners(BodyOutline(k)), 16 * k - 12);
    WindowRig w(Grid(k));
    float closed = 0;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      const drawn_steps::Floor was = drawn_steps::FloorOf(f);
      const auto list = f.Session().store->exca.excavation;
      const std::size_t steps = f.Session().store->exca.Steps.steps.size();
      for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        w.rig.dialogs->Expect(DialogResult::Ok, plan::kBodyBorderTooLongMessage);
        EXPECT_EQ(BorderFromBody(f), plan::kModeBorderDone);
        drawn_steps::ExpectSameFloor(drawn_steps::FloorOf(f), was, "refused");
        EXPECT_EQ(BorderPoints(f), 0);
        EXPECT_EQ(f.Session().store->exca.Steps.steps.size(), steps);
      }
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 2));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      drawn_steps::ExpectSameFloor(drawn_steps::FloorOf(f), was, "visited");
      const auto far = static_cast<float>(kSpan * (k - 1));
      f.ToolButtons[4]->click();
      for (auto [x, y] : {std::pair{0.0f, 0.0f}, {far, 0.0f}, {far, far}, {0.0f, far}, {0.0f, 0.0f}}) u.ClickShown(x, y);
      ASSERT_EQ(Mode(f), plan::kModeBorderDone);
      f.bbItem6->click();
      f.bbEnd->click();
      EXPECT_EQ(BorderPoints(f), 5);
      EXPECT_NEAR(Total(f), TrimmedTotal(list, Box(0, 0, far, far)), 0.002 * static_cast<double>(list.size()));
      closed = Total(f);
    });
    WithPlanWindow(w, [&](TFsz& f) { EXPECT_FLOAT_EQ(Total(f), closed); });
  }
}

}  // namespace
}  // namespace body_border
}  // namespace mirn
