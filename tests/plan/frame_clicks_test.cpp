// Frames picked as a new user picks them, on the multi-floor sample's floor
// 1 as first computed (1,314.812 m3): each side chosen on a frame line and
// cut by clicks on the frame's corners, a little inside or outside them;
// sides that do not close and clicks on nothing; the member field after
// D調整 is undone.
//
// Floor 1's frames (Cdepth, m): F1 -3.38..3.38 square, -5.6, area 6.76 x
// 6.76 = 45.6976 -> 45.698, 45.698 x 5.6 = 255.909; F2 3.38..8.62 x
// -3.05..3.05, -5.5; F1 8.62..15.38 x -3.38..3.38; F1 and F2 above them up
// to y 9.38 and 9.05. The sample's plan box shows 1 m as about 18.5 pixels.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"
#include "tool_bench.h"

namespace mirn {
namespace {

using plan::TFsz;

constexpr float kSampleTotal = 1314.812f;

// Sides cut by clicks on the corners and 1 to 5 pixels inside or outside
// them close into the frame, its points the corners from the lower left
// one, and the calculation gives the frame's volume; 元に戻す gives the
// floor back for the next row.
TEST(FrameClicks, FramesClickedOnTheirCornersCloseAndGiveTheirVolumes) {
  struct Tool {
    const char* name;
    int button;
    std::int32_t picked, after;
    FrameAt frame;
    const char* depth;
    float total;
  };
  const Tool tools[] = {
      // The frame of the F1 at the origin, 6.0 m deep: it keeps the common
      // area and the F1 (5.6 m) inside it drops out:
      // 1,314.812 - 255.909 + 45.698 x 6.0 (274.188) = 1,333.091
      {"追加", 2, plan::kModeFrameAdd, plan::kModeFrame,
       {-3.38f, -3.38f, 3.38f, 3.38f, {{0, -3.38f}, {3.38f, 0}, {0, 3.38f}, {-3.38f, 0}}}, "-6000", 1333.091f},
      // The whole floor, 6.5 m deep, below every member in it (at most 5.6
      // m), which count nothing more: (15.38 + 3.38) x (9.38 + 3.38) =
      // 18.76 x 12.76 = 239.3776 -> 239.378 x 6.5 = 1,555.957
      {"総掘", 3, plan::kModeMassPicked, plan::kModeMass,
       {-3.38f, -3.38f, 15.38f, 9.38f, {{0, -3.38f}, {15.38f, 0}, {0, 9.38f}, {-3.38f, 0}}}, "-6500", 1555.957f},
  };
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_FLOAT_EQ(Total(f), kSampleTotal);
    for (const Tool& t : tools) {
      const FrameAt& fr = t.frame;
      const std::vector<std::pair<float, float>> corners = {{fr.x0, fr.y0}, {fr.x1, fr.y0}, {fr.x1, fr.y1}, {fr.x0, fr.y1}};
      for (int inside = -5; inside <= 5; ++inside) {
        SCOPED_TRACE(std::string(t.name) + ", pixels inside the corners: " + std::to_string(inside));
        f.ToolButtons[t.button]->click();
        u.PickAtCorners(fr, inside);
        ASSERT_EQ(Mode(f), t.picked);
        EXPECT_TRUE(f.bbItem6->isEnabled());
        EXPECT_EQ(plan::bench::FramePoints(f.Session().store->exca), corners);
        u.Type(f.Edit3, t.depth);
        f.bbItem6->click();
        EXPECT_EQ(Mode(f), t.after);
        EXPECT_FLOAT_EQ(Total(f), t.total);
        f.bbItem1->click();  // 元に戻す
        EXPECT_FLOAT_EQ(Total(f), kSampleTotal);
        f.bbEnd->click();
      }
    }
  });
}

// What the plan shows of the picked sides: the lines, no fill, and a red dot
// on each end that lacks its corner.
struct Overlay {
  int fills = 0;
  std::vector<QPoint> dots;
};
Overlay DrawnOverlay(TFsz& f) {
  RecordingCanvas canvas({2000, 2000});
  plan::DrawExcaFrames(*f.Session().store, canvas, f.Options());
  Overlay o;
  o.fills = static_cast<int>(canvas.CallsOf("FloodFill").size());
  for (const CanvasCall& c : canvas.CallsOf("Ellipse"))
    if (c.brush.colour == colours::Red) o.dots.emplace_back(c.args[0] + 3, c.args[1] + 3);
  return o;
}

// The F1 frame of 追加 with its lower left corner clicked 8 pixels inside on
// both sides that meet there: the two ends stop short of the other side by
// more than the 6 pixels that join them. The user is told when the last
// side is cut; the tool waits, nothing is filled and the two ends are
// marked. Taking the two sides out and cutting them again on the corner
// closes the frame.
TEST(FrameClicks, SidesThatDoNotCloseSaySoAndAreNotDrawnClosed) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    const QPoint lowerLeft = u.At(-3.38f, -3.38f), lowerRight = u.At(3.38f, -3.38f);
    const QPoint upperRight = u.At(3.38f, 3.38f), upperLeft = u.At(-3.38f, 3.38f);
    const QPoint off(8, -8);
    f.ToolButtons[2]->click();  // 追加
    auto side = [&](float x, float y, QPoint a, QPoint b) {
      u.Click(u.At(x, y));
      u.Click(a);
      u.Click(b);
    };
    side(0, -3.38f, lowerLeft + off, lowerRight);
    side(3.38f, 0, lowerRight, upperRight);
    side(0, 3.38f, upperRight, upperLeft);
    w.rig.dialogs->Expect(DialogResult::Ok, plan::kFrameOpenMessage);
    side(-3.38f, 0, upperLeft, lowerLeft + off);
    EXPECT_EQ(Mode(f), plan::kModeFrame);
    EXPECT_EQ(g.PickPointCount, 4);
    EXPECT_FALSE(f.bbItem6->isEnabled());
    Overlay o = DrawnOverlay(f);
    EXPECT_EQ(o.fills, 0);
    ASSERT_EQ(o.dots.size(), 2u);
    for (const QPoint& d : o.dots) {
      SCOPED_TRACE(std::to_string(d.x()) + "," + std::to_string(d.y()));
      // On the lower side 8 pixels right of the corner, or on the left side
      // 8 pixels above it.
      const QPoint fromCorner = d - lowerLeft;
      const bool lower = std::abs(fromCorner.x() - 8) <= 1 && std::abs(fromCorner.y()) <= 1;
      const bool left = std::abs(fromCorner.x()) <= 1 && std::abs(fromCorner.y() + 8) <= 1;
      EXPECT_TRUE(lower || left);
    }
    // The two sides taken out (a click on each) and cut again on the corner.
    u.Click(u.At(0, -3.38f));
    u.Click(u.At(-3.38f, 0));
    ASSERT_EQ(g.PickPointCount, 2);
    side(0, -3.38f, lowerLeft, lowerRight);
    EXPECT_EQ(Mode(f), plan::kModeFrame);
    side(-3.38f, 0, upperLeft, lowerLeft);
    ASSERT_EQ(Mode(f), plan::kModeFrameAdd);
    EXPECT_TRUE(f.bbItem6->isEnabled());
    o = DrawnOverlay(f);
    EXPECT_EQ(o.fills, 1);
    EXPECT_TRUE(o.dots.empty());
    f.bbEnd->click();
  });
}

// 総掘: a click on nothing after the mouse crossed a frame line on its way
// takes no side and says so; a cut clicked more than 10 pixels off the side
// says so and waits for the next one.
TEST(FrameClicks, AClickOnNothingOrOffTheSideIsTold) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    f.ToolButtons[3]->click();  // 総掘
    u.MoveTo(u.At(0, -3.38f));  // over the F1's lower frame line
    w.rig.dialogs->Expect(DialogResult::Ok, plan::kNoSideMessage);
    u.Click(u.At(0, -1.5f));  // inside the F1, far from its lines
    EXPECT_EQ(g.PickPointCount, 0);
    EXPECT_EQ(Mode(f), plan::kModeMass);

    u.Click(u.At(0, -3.38f));
    ASSERT_EQ(Mode(f), plan::kModeRunPicked);
    w.rig.dialogs->Expect(DialogResult::Ok, plan::kCutOffSideMessage);
    u.Click(u.At(-3.38f, -3.38f) + QPoint(0, -15));  // 15 pixels above the side
    EXPECT_EQ(f.Session().store->ui.CutPointCount, 0);
    EXPECT_EQ(Mode(f), plan::kModeRunPicked);
    u.Click(u.At(-3.38f, -3.38f));
    u.Click(u.At(3.38f, -3.38f));
    EXPECT_EQ(Mode(f), plan::kModeMass);
    ASSERT_EQ(g.PickPointCount, 1);
    EXPECT_NEAR(g.PickPoints[0].GetAt<float>(excavation::pick_layout::kY1), -3.38f, 1e-6);
    f.bbEnd->click();
  });
}

// The rectangle 0..10 x 0..6 drawn at 10 pixels a metre, every side cut
// short of both its neighbours: 5 pixels short the ends join their
// neighbours and the frame closes on the corners; 7 pixels short it stays
// open with eight loose ends and the user is told; 25 pixels short the
// sides are plainly apart (each loose end 3.5 m from the nearest side) and
// nothing is said.
TEST(FrameClicks, EndsJoinTheirNeighboursWithinSixPixels) {
  struct Case {
    float gap;  // m
    bool closes, told;
  };
  for (const Case& c : {Case{0.5f, true, false}, Case{0.7f, false, true}, Case{2.5f, false, false}}) {
    SCOPED_TRACE(c.gap);
    test::ScopedDialogs dialogs;
    plan::bench::ToolBench b;
    plan::StartToolInStore(b.Store(), plan::ToolButton::bbItem3, 0, 0);
    const float d = c.gap;
    b.PickSide(0, d, 0, 10 - d, 0);
    b.PickSide(1, 10, d, 10, 6 - d);
    b.PickSide(2, 10 - d, 6, d, 6);
    if (c.told) dialogs->Expect(DialogResult::Ok, plan::kFrameOpenMessage);
    b.PickSide(3, 0, 6 - d, 0, d);
    EXPECT_EQ(b.G().PlanMode, c.closes ? plan::kModeFrameAdd : plan::kModeFrame);
    EXPECT_EQ(plan::LooseSideEnds(b.G()).size(), c.closes ? 0u : 8u);
    if (c.closes) {
      EXPECT_EQ(plan::bench::FramePoints(b.G()), (std::vector<std::pair<float, float>>{{0, 0}, {10, 0}, {10, 6}, {0, 6}}));
    }
  }
}

// D調整 on the one-footing project: the depth applied, then 元に戻す; the
// member field names the footing with the depth it has each time.
TEST(FrameClicks, DepthUndoneShowsTheMembersDepth) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    f.ToolButtons[0]->click();  // D調整
    u.Click(u.At(0.5f, 0.5f));
    EXPECT_EQ(f.Edit5->text().toStdString(), " F1 (-1.600)");
    u.Type(f.Edit3, "-6");
    f.bbItem6->click();
    EXPECT_EQ(f.Edit5->text().toStdString(), " F1 (-0.006)");
    // 12.110 x 0.006 = 0.07266 -> 0.073
    EXPECT_FLOAT_EQ(Total(f), 0.073f);
    f.bbItem1->click();  // 元に戻す
    EXPECT_FLOAT_EQ(Total(f), kFootingTotal);
    EXPECT_EQ(f.Edit5->text().toStdString(), " F1 (-1.600)");
    f.bbEnd->click();
  });
}

}  // namespace
}  // namespace mirn
