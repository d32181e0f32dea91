// Frames picked as an estimator picks them, through the plan window, on the
// three turned footings at the origin and 1, 2 and 4.5 km out: each side
// chosen on the middle of a frame line, its two cuts clicked on the pixels
// of its corners, at a sweep of zooms reached by a dragged zoom and by zoom
// steps. The frame stored is the picked one, corner for corner. And zooms
// dragged round the far plans after 全図 place the dragged rectangle where
// they place it at the origin.
//
// The floor (turned_plans.py): F1 footings 2.0 m square at A, B = A + 6 u
// and C = A + 6 v, turned t with the plan; their frames are 3.48 m squares
// 1.6 m deep: 3.48 x 3.48 = 12.1104 -> 12.110 m2 x 1.6 = 19.376 m3 each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "plan/editing_tools.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "tool_bench.h"

namespace mirn {
namespace far_pick {
namespace {

using plan::TFsz;

const Placement kPlans[] = {
    {"o-0", 0, 0, 0},
    {"o-30", 30, 0, 0},
    {"1km-0.7", 0.7, 700, 714},
    {"2km-30", 30, 1732, 1000},
    {"2km-0", 0, 2000, 0},
    {"4.5km-0.7", 0.7, 4400, -940},
    {"4.5km-30", 30, 3897, 2250},
};

// A float's step at the plan's distance from the origin.
double FloatStep(const Placement& p) { return std::ldexp(1.0, std::ilogb(std::hypot(p.ax, p.ay) + 20) - 23); }

// A frame in the plan's own axes (A at the origin): its corners
// counterclockwise and, for the side from corner k to k + 1, the point of a
// footing's frame line the user chooses it on.
struct Frame {
  std::vector<Corner> corners;
  std::vector<Corner> onSide;
};
const Frame kFrameA = {{{-1.74, -1.74}, {1.74, -1.74}, {1.74, 1.74}, {-1.74, 1.74}},
                       {{0, -1.74}, {1.74, 0}, {0, 1.74}, {-1.74, 0}}};
// Round A and B: lower and left sides on A's frame, right and upper on B's.
const Frame kFrameAB = {{{-1.74, -1.74}, {7.74, -1.74}, {7.74, 1.74}, {-1.74, 1.74}},
                        {{0, -1.74}, {7.74, 0}, {6, 1.74}, {-1.74, 0}}};

// The totals by hand. The floor: 3 x 19.376 = 58.128. 追加 -3000 round A:
// 12.110 x 3.0 = 36.33, A's frame under it drops out: 36.33 + 2 x 19.376 =
// 75.082. Then 総掘 垂直掘 -2000 round A and B: 9.48 x 3.48 = 32.9904 ->
// 32.990 x 2.0 = 65.98; the 追加 lies 1.0 below it: 12.110 x 1.0 = 12.11;
// B's frame drops out; C stays: 65.98 + 12.11 + 19.376 = 97.466. The 総掘
// alone: 65.98 + 19.376 = 85.356.
constexpr double kFloor = 58.128, kAdded = 75.082, kBoth = 97.466, kMassAlone = 85.356;

// The corners on the plan as a closed frame holds them: from the leftmost
// one (the lowest of those within 1 mm of it), counterclockwise.
std::vector<Corner> Chain(const Placement& p, const Frame& fr) {
  std::vector<Corner> out;
  for (const Corner& c : fr.corners) out.push_back(OnPlan(p, c));
  std::size_t start = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    const double dx = out[i].first - out[start].first;
    if (dx < -0.001 || (std::fabs(dx) <= 0.001 && out[i].second < out[start].second)) start = i;
  }
  std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  return out;
}

// Corners of the frame lines are crossings of lines given in float: good
// to 0.1 mm at the origin, to two float steps far out.
double CornerWithin(const Placement& p) { return std::max(1e-4, 2 * FloatStep(p)); }

// Volumes of outlines some 10 m across, 2 to 3 m deep: 0.0025 m3 of
// rounding, and 80 m2 per metre of a float step (perimeters of 26 m moved
// by a step, 3 m deep).
double VolumeWithin(const Placement& p) { return 0.0025 + 80 * FloatStep(p); }

void ExpectOutline(const std::vector<std::pair<float, float>>& points, const std::vector<Corner>& chain,
                   double within) {
  ASSERT_EQ(points.size(), chain.size());
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_NEAR(points[i].first, chain[i].first, within) << "corner " << i;
    EXPECT_NEAR(points[i].second, chain[i].second, within) << "corner " << i;
  }
}

std::vector<std::pair<float, float>> OutlineOf(const excavation::TExcaElementRec& e) {
  std::vector<std::pair<float, float>> out;
  for (int v = 0; v < e.ptnum(); ++v) out.emplace_back(e.x(v), e.y(v));
  return out;
}

const excavation::TExcaElementRec* Named(TFsz& f, const std::string& name) {
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.name() == name) return &e;
  return nullptr;
}

// The frame picked as an estimator picks it: each side clicked on the
// middle of a frame line, then cut by clicks on the pixels of its two
// corners; every point scrolled into the window first.
void PickAtCornerPixels(TFsz& f, const User& u, const Placement& p, const Frame& fr) {
  const std::size_t n = fr.corners.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Corner on = OnPlan(p, fr.onSide[k]), a = OnPlan(p, fr.corners[k]), b = OnPlan(p, fr.corners[(k + 1) % n]);
    u.ClickShown(float(on.first), float(on.second));
    ASSERT_EQ(Mode(f), plan::kModeRunPicked) << "side " << k;
    u.ClickShown(float(a.first), float(a.second));
    u.ClickShown(float(b.first), float(b.second));
  }
}

// A frame picked at its corner pixels and made: 追加 (the element made
// first in the list) or 総掘 垂直掘 ("総掘#1"); the frame picked and the
// element made are the frame, corner for corner.
void MakeRound(TFsz& f, const User& u, const Placement& p, const Frame& fr, bool mass, const char* depth) {
  f.ToolButtons[mass ? 3 : 2]->click();  // 総掘 or 追加
  if (mass) ClickChoice(f, "垂直掘");
  ASSERT_NO_FATAL_FAILURE(PickAtCornerPixels(f, u, p, fr));
  ASSERT_EQ(Mode(f), mass ? plan::kModeMassPicked : plan::kModeFrameAdd) << "the frame did not close";
  const auto chain = Chain(p, fr);
  ExpectOutline(plan::bench::FramePoints(f.Session().store->exca), chain, CornerWithin(p));
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  ASSERT_EQ(Mode(f), mass ? plan::kModeMass : plan::kModeFrame);
  const auto* made = mass ? Named(f, "総掘#1") : &f.Session().store->exca.excavation.front();
  ASSERT_NE(made, nullptr);
  ExpectOutline(OutlineOf(*made), chain, CornerWithin(p));
}

// 追加 -3000 round A; 総掘 垂直掘 -2000 round A and B.
void AddRoundA(TFsz& f, const User& u, const Placement& p) { MakeRound(f, u, p, kFrameA, false, "-3000"); }
void MassRoundAB(TFsz& f, const User& u, const Placement& p) { MakeRound(f, u, p, kFrameAB, true, "-2000"); }

// The box pixels of a plan point as the box shows it now (unrounded).
std::pair<double, double> BoxPixel(TFsz& f, Corner at) {
  const auto& v = f.Session().store->view;
  return {v.PlanOriginX + at.first * v.PlanScale * 1000.0, v.PlanOriginY - at.second * v.PlanScale * 1000.0};
}

// The middle of the three footings' frames (-1.74 .. 7.74 square).
const Corner kMiddle = {3, 3};

// A zoom dragged (Shift held) round a square of `metres` about the frames'
// middle, scrolled into the window first, as a user drags it; the rectangle
// at least 21 pixels across. Again while the box shows fewer than `reach`
// of the pixels a metre it asks for (a zoom may only approach a far plan).
void DragZoom(TFsz& f, const User& u, const Placement& p, double metres, double reach = 0.9) {
  for (int round = 0; round < 12; ++round) {
    u.At(0, 0);  // painted afresh
    const double asked = f.sbFszH->viewport()->width() / metres;
    if (PixelsPerMetre(f) >= reach * asked) return;
    const auto c = BoxPixel(f, OnPlan(p, kMiddle));
    const int half = std::max(12, int(std::lround(metres * PixelsPerMetre(f) / 2)));
    const int cx = int(std::lround(c.first)), cy = int(std::lround(c.second));
    f.sbFszH->ensureVisible(cx, cy, half + 10, half + 10);
    f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, cx - half, cy - half);
    f.pbFszH->onMouseMove(Qt::ShiftModifier, cx + half, cy + half);
    f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, cx + half, cy + half);
    QApplication::processEvents();
  }
  FAIL() << "the plan could not be zoomed in on; " << PixelsPerMetre(f) << " px/m";
}

// One zoom step (Shift and a click) on the frames' middle.
void StepIn(TFsz& f, const User& u, const Placement& p) {
  const Corner m = OnPlan(p, kMiddle);
  const QPoint c = u.At(float(m.first), float(m.second));
  f.sbFszH->ensureVisible(c.x(), c.y(), 50, 50);
  f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, c.x(), c.y());
  f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, c.x(), c.y());
  QApplication::processEvents();
}

// At one zoom: 追加 round A, then 元に戻す; 総掘 round A and B, then
// 元に戻す; each total by hand.
void PickBothAndUndo(TFsz& f, const User& u, const Placement& p) {
  ASSERT_NO_FATAL_FAILURE(AddRoundA(f, u, p));
  EXPECT_NEAR(Total(f), kAdded, VolumeWithin(p));
  f.bbItem1->click();  // 元に戻す
  EXPECT_NEAR(Total(f), kFloor, VolumeWithin(p));
  f.bbEnd->click();
  ASSERT_NO_FATAL_FAILURE(MassRoundAB(f, u, p));
  EXPECT_NEAR(Total(f), kMassAlone, VolumeWithin(p));
  f.bbItem1->click();  // 元に戻す
  EXPECT_NEAR(Total(f), kFloor, VolumeWithin(p));
  f.bbEnd->click();
}

// On every plan, at every zoom of two roads (after 全図, a zoom dragged
// straight to 8 .. 55 px/m; and one dragged to 10 px/m, then zoom steps of
// 1.2 to some 75), 追加 and 総掘 picked at the corner pixels close into the
// picked frame, without a message (a dialog fails the test), are made of
// it and add their volumes; at the last zoom 追加 and then 総掘 over it, as
// a user makes them, and the window opened again on what it stored holds
// the 総掘's outline and the total.
TEST(FarPick, FramesPickedAtCornerPixelsAreStoredAsPickedAtEveryZoom) {
  const std::string& root = test::WrittenFixtures("far-pick-plans");
  for (const Placement& p : kPlans) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NEAR(Total(f), kFloor, VolumeWithin(p));
      for (const double asked : {8.0, 13.0, 21.0, 34.0, 55.0}) {
        SCOPED_TRACE("dragged to " + std::to_string(asked) + " px/m");
        f.ToolButtons[11]->click();  // 全図
        ASSERT_NO_FATAL_FAILURE(DragZoom(f, u, p, f.sbFszH->viewport()->width() / asked));
        SCOPED_TRACE("at " + std::to_string(PixelsPerMetre(f)) + " px/m");
        ASSERT_NO_FATAL_FAILURE(PickBothAndUndo(f, u, p));
      }
      f.ToolButtons[11]->click();  // 全図
      ASSERT_NO_FATAL_FAILURE(DragZoom(f, u, p, f.sbFszH->viewport()->width() / 10.0));
      while (PixelsPerMetre(f) < 75) {
        SCOPED_TRACE("stepped to " + std::to_string(PixelsPerMetre(f)) + " px/m");
        ASSERT_NO_FATAL_FAILURE(PickBothAndUndo(f, u, p));
        const double before = PixelsPerMetre(f);
        StepIn(f, u, p);
        ASSERT_GT(PixelsPerMetre(f), before);
      }
      ASSERT_NO_FATAL_FAILURE(AddRoundA(f, u, p));
      f.bbEnd->click();
      ASSERT_NO_FATAL_FAILURE(MassRoundAB(f, u, p));
      EXPECT_NEAR(Total(f), kBoth, VolumeWithin(p));
      f.bbEnd->click();
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_TRUE(f.Session().Computed());
      EXPECT_NEAR(Total(f), kBoth, VolumeWithin(p));
      const auto* mass = Named(f, "総掘#1");
      ASSERT_NE(mass, nullptr);
      ExpectOutline(OutlineOf(*mass), Chain(p, kFrameAB), CornerWithin(p));
    });
  }
}

// The share of the box rectangle [x0, x1] x [y0, y1] the window shows.
double ShownShare(TFsz& f, double x0, double y0, double x1, double y1) {
  const double sx = f.sbFszH->horizontalScrollBar()->value(), sy = f.sbFszH->verticalScrollBar()->value();
  const double w = f.sbFszH->viewport()->width(), h = f.sbFszH->viewport()->height();
  const double ix = std::max(0.0, std::min(x1, sx + w) - std::max(x0, sx));
  const double iy = std::max(0.0, std::min(y1, sy + h) - std::max(y0, sy));
  return ix * iy / ((x1 - x0) * (y1 - y0));
}

// After 全図 (which takes in the origin, so a plan 4.5 km out is a few
// pixels across), a zoom dragged round the frames (released at the
// rectangle's lower right corner) places it as at the origin: the plan
// point at the rectangle's middle under the release point, the drawing
// grown by the factor asked for (the window over the rectangle, the
// smaller of the two), so the window shows of the rectangle what a
// rectangle of the window's size about the release point shows of it. Then
// a zoom step keeps the point under the cursor where it is and grows the
// box by 1.2, the drawing by 1.2 and what the box's fixed margins add:
// (1.2 x 0.9 W - 50) / (1.2 x (0.9 W - 50)), under 2 % from a box of 600
// pixels on (1.2 x 1.0124 at 800).
TEST(FarPick, ZoomDraggedRoundAFarPlanPlacesTheRectangleAsAtTheOrigin) {
  const std::string& root = test::WrittenFixtures("far-pick-plans");
  for (const Placement& p : kPlans) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      const auto& view = f.Session().store->view;
      for (const double metres : {3.0, 6.0}) {
        SCOPED_TRACE(std::to_string(metres) + " m dragged round");
        f.ToolButtons[11]->click();  // 全図
        u.At(0, 0);
        const double s0 = view.PlanScale;
        const auto c = BoxPixel(f, OnPlan(p, kMiddle));
        const int half = std::max(12, int(std::lround(metres * s0 * 1000 / 2)));
        const int cx = int(std::lround(c.first)), cy = int(std::lround(c.second));
        const Corner middle = {(cx - view.PlanOriginX) / (s0 * 1000.0), (view.PlanOriginY - cy) / (s0 * 1000.0)};
        const double vw = f.sbFszH->viewport()->width(), vh = f.sbFszH->viewport()->height();
        const double asked = std::min(vw / (2 * half), vh / (2 * half));
        const double releaseX = cx + half - f.sbFszH->horizontalScrollBar()->value();
        const double releaseY = cy + half - f.sbFszH->verticalScrollBar()->value();
        f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, cx - half, cy - half);
        f.pbFszH->onMouseMove(Qt::ShiftModifier, cx + half, cy + half);
        f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, cx + half, cy + half);
        QApplication::processEvents();
        u.At(0, 0);
        const double k = view.PlanScale / s0;
        EXPECT_NEAR(k, asked, 0.002 * asked);
        const auto m = BoxPixel(f, middle);
        const double mx = m.first - f.sbFszH->horizontalScrollBar()->value();
        const double my = m.second - f.sbFszH->verticalScrollBar()->value();
        EXPECT_NEAR(mx, releaseX, 1.5);
        EXPECT_NEAR(my, releaseY, 1.5);
        // The dragged rectangle as the box shows it now, and as placed.
        const double shown = ShownShare(f, m.first - half * k, m.second - half * k, m.first + half * k,
                                        m.second + half * k);
        // The window without the scroll bars the zoom brought.
        const double nw = f.sbFszH->viewport()->width(), nh = f.sbFszH->viewport()->height();
        const double wx = std::max(0.0, std::min(releaseX + half * asked, nw) - std::max(releaseX - half * asked, 0.0));
        const double wy = std::max(0.0, std::min(releaseY + half * asked, nh) - std::max(releaseY - half * asked, 0.0));
        const double placed = wx * wy / (4.0 * half * half * asked * asked);
        EXPECT_NEAR(shown, placed, 0.02);
        std::printf("%-10s %4.1f m: zoom %.2f asked, %.2f given; middle %+.1f, %+.1f px from the release; %.0f %% shown\n",
                    p.project, metres, asked, k, mx - releaseX, my - releaseY, 100 * shown);
        EXPECT_GT(shown, 0.2);
        // One zoom step on the frames' middle.
        const QPoint at = u.At(float(OnPlan(p, kMiddle).first), float(OnPlan(p, kMiddle).second));
        const double s1 = view.PlanScale;
        const Corner under = {(at.x() - view.PlanOriginX) / (s1 * 1000.0), (view.PlanOriginY - at.y()) / (s1 * 1000.0)};
        const QPoint client = at - QPoint(f.sbFszH->horizontalScrollBar()->value(), f.sbFszH->verticalScrollBar()->value());
        f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, at.x(), at.y());
        f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, at.x(), at.y());
        QApplication::processEvents();
        u.At(0, 0);
        EXPECT_GT(view.PlanScale / s1, 1.2);
        EXPECT_LT(view.PlanScale / s1, 1.2 * 1.02);
        const auto stepped = BoxPixel(f, under);
        EXPECT_NEAR(stepped.first - f.sbFszH->horizontalScrollBar()->value(), client.x(), 1.0);
        EXPECT_NEAR(stepped.second - f.sbFszH->verticalScrollBar()->value(), client.y(), 1.0);
      }
    });
  }
}

// Two frames picked as one (追加, the sides of A's and C's frames in turn,
// each cut at its corner pixels): every side has its two corners, but the
// chain from the leftmost corner runs round A's frame and finds no side to
// go on. The user is told when the last side is cut; nothing closes and the
// calculation stays off. C's four sides clicked off again, A's frame closes
// and 追加 -3000 gives 75.082.
TEST(FarPick, TwoFramesPickedAsOneAreRefused) {
  const Frame kFrameC = {{{-1.74, 4.26}, {1.74, 4.26}, {1.74, 7.74}, {-1.74, 7.74}},
                         {{0, 4.26}, {1.74, 6}, {0, 7.74}, {-1.74, 6}}};
  const std::string& root = test::WrittenFixtures("far-pick-plans");
  for (const Placement& p : {kPlans[1], kPlans[3], kPlans[6]}) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      auto& g = f.Session().store->exca;
      ASSERT_NO_FATAL_FAILURE(DragZoom(f, u, p, f.sbFszH->viewport()->width() / 30.0));
      f.ToolButtons[2]->click();  // 追加
      for (std::size_t k = 0; k < 4; ++k) {
        for (const Frame* fr : {&kFrameA, &kFrameC}) {
          const bool last = k == 3 && fr == &kFrameC;
          if (last) w.rig.dialogs->Expect(DialogResult::Ok, plan::kFrameOpenMessage);
          const Corner on = OnPlan(p, fr->onSide[k]), a = OnPlan(p, fr->corners[k]),
                       b = OnPlan(p, fr->corners[(k + 1) % 4]);
          u.ClickShown(float(on.first), float(on.second));
          ASSERT_EQ(Mode(f), plan::kModeRunPicked);
          u.ClickShown(float(a.first), float(a.second));
          u.ClickShown(float(b.first), float(b.second));
          ASSERT_EQ(Mode(f), plan::kModeFrame);
        }
      }
      EXPECT_EQ(g.PickPointCount, 8);
      EXPECT_FALSE(f.bbItem6->isEnabled());
      for (std::size_t k = 0; k < 4; ++k) {
        const Corner on = OnPlan(p, kFrameC.onSide[k]);
        u.ClickShown(float(on.first), float(on.second));
      }
      ASSERT_EQ(Mode(f), plan::kModeFrameAdd);
      ExpectOutline(plan::bench::FramePoints(g), Chain(p, kFrameA), CornerWithin(p));
      u.Type(f.Edit3, "-3000");
      f.bbItem6->click();
      EXPECT_NEAR(Total(f), kAdded, VolumeWithin(p));
      f.bbEnd->click();
    });
  }
}

}  // namespace
}  // namespace far_pick
}  // namespace mirn
