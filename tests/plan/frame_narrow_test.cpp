// Narrow strips framed side by side in 追加 and 総掘, the plan window at the
// size of a 1024 x 768 and of a 1920 x 1080 screen and the plan fitted to
// it: three sides of a strip only a few pixels wide are a frame still
// missing its fourth side, not one that fails to close; the user is told
// nothing until the last side closes it.
//
// The strips project: six F1 frames 3.48 m square (2.0 + 2 x 0.74; bottom
// 1.5 + 0.05 + 0.05 = 1.6 m below SL; 3.48 x 3.48 = 12.1104 -> 12.110 m2,
// x 1.6 = 19.376 m3 each, 6 x 19.376 = 116.256 m3 in all) round the points
// x 0, 3.58, 7.39, 11.37, 15.85, 21.33, alternately at y 0 and at y 1.0.
// Between neighbouring frames runs a strip 0.1, 0.33, 0.5, 1.0 and 2.0 m
// wide from y -0.74 (the lower side of the frames at y 1.0) to 1.74 (the
// upper side of the frames at y 0): 2.48 m long.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "plan/exca_editing.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/scoped_dialogs.h"
#include "tool_bench.h"

namespace mirn {
namespace {

using plan::TFsz;

constexpr float kStripsTotal = 116.256f;  // 6 x 19.376
constexpr float kStripLow = -0.74f, kStripHigh = 1.74f;

// Strip k runs between the frames round x[k] and x[k + 1]; the frames at
// even k stand at y 0 (-1.74 .. 1.74), those at odd k at y 1.0 (-0.74 ..
// 2.74).
constexpr float kFootingX[6] = {0, 3.58f, 7.39f, 11.37f, 15.85f, 21.33f};

struct Strip {
  float width;
  // 追加 and 総掘 2.0 m deep in the gap, where no frame was: the strip's
  // volume added to the floor's.
  float total;
};
const Strip kStrips[] = {
    {0.1f, 116.752f},   // 0.1 x 2.48 = 0.248 x 2.0 = 0.496; 116.256 + 0.496
    {0.33f, 117.892f},  // 0.33 x 2.48 = 0.8184 -> 0.818 x 2.0 = 1.636; 116.256 + 1.636
    {0.5f, 118.736f},   // 0.5 x 2.48 = 1.24 x 2.0 = 2.48; 116.256 + 2.48
    {1.0f, 121.216f},   // 1.0 x 2.48 = 2.48 x 2.0 = 4.96; 116.256 + 4.96
    {2.0f, 126.176f},   // 2.0 x 2.48 = 4.96 x 2.0 = 9.92; 116.256 + 9.92
};

// Where the user clicks to frame strip k: a point on the frame line of
// each side (lower, right, upper, left), away from the strip's other sides,
// and the corners from the lower left one.
struct StripClicks {
  std::array<QPoint, 4> onSide;
  std::array<QPoint, 4> corner;
};
StripClicks ClicksFor(const User& u, int k) {
  const float x0 = kFootingX[k] + 1.74f, x1 = kFootingX[k + 1] - 1.74f;
  const float lowX = kFootingX[k % 2 == 1 ? k : k + 1], highX = kFootingX[k % 2 == 0 ? k : k + 1];
  // A frame at y 0 shows its side below the strip, one at y 1.0 above it.
  auto sideY = [](int frame) { return frame % 2 == 0 ? -1.24f : 2.24f; };
  StripClicks c;
  c.onSide = {u.At(lowX, kStripLow), u.At(x1, sideY(k + 1)), u.At(highX, kStripHigh), u.At(x0, sideY(k))};
  c.corner = {u.At(x0, kStripLow), u.At(x1, kStripLow), u.At(x1, kStripHigh), u.At(x0, kStripHigh)};
  return c;
}

// The closed frame's points, to within float rounding of the crossings.
void ExpectFrame(TFsz& f, const std::vector<std::pair<float, float>>& corners) {
  const auto points = plan::bench::FramePoints(f.Session().store->exca);
  ASSERT_EQ(points.size(), corners.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].first, corners[i].first, 1e-5) << i;
    EXPECT_NEAR(points[i].second, corners[i].second, 1e-5) << i;
  }
}

struct Tool {
  const char* name;
  int button;
  std::int32_t entry, picked;
};
const Tool kTools[] = {{"追加", 2, plan::kModeFrame, plan::kModeFrameAdd},
                       {"総掘", 3, plan::kModeMass, plan::kModeMassPicked}};

// Every strip framed in every order of its sides, each side chosen on its
// frame line and cut by clicks on its two corners (the later corner first
// in every other order): nothing is said (a dialog fails the test), the
// tool waits for more sides until the last, and the last closes the frame
// on the strip's corners. The first order of each strip is computed 2.0 m
// deep and undone.
TEST(FrameNarrow, StripsPickedInAnyOrderCloseWithoutAWord) {
  WindowRig w("project-strips");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_FLOAT_EQ(Total(f), kStripsTotal);
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
      f.resize(screen);
      QApplication::processEvents();
      const float pixelsPerMetre = static_cast<float>(u.At(1, 0).x() - u.At(0, 0).x());
      SCOPED_TRACE("screen " + std::to_string(screen.width()) + " x " + std::to_string(screen.height()) + ", " +
                   std::to_string(pixelsPerMetre) + " px/m");
      // The narrowest strip is well inside the 20 pixels that once told the
      // third side of it open.
      ASSERT_LT(kStrips[0].width * pixelsPerMetre, 10.0f);
      for (const Tool& t : kTools) {
        for (int k = 0; k < 5; ++k) {
          const StripClicks c = ClicksFor(u, k);
          const float x0 = kFootingX[k] + 1.74f, x1 = kFootingX[k + 1] - 1.74f;
          const std::vector<std::pair<float, float>> corners = {
              {x0, kStripLow}, {x1, kStripLow}, {x1, kStripHigh}, {x0, kStripHigh}};
          std::array<int, 4> order = {0, 1, 2, 3};
          int n = 0;
          do {
            const bool reversed = n % 2 == 1;
            SCOPED_TRACE(std::string(t.name) + ", strip " + std::to_string(kStrips[k].width) + " m, sides " +
                         std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                         std::to_string(order[3]) + (reversed ? ", cut backwards" : ""));
            f.ToolButtons[t.button]->click();
            for (int i = 0; i < 4; ++i) {
              const int s = order[static_cast<std::size_t>(i)];
              u.Click(c.onSide[static_cast<std::size_t>(s)]);
              QPoint a = c.corner[static_cast<std::size_t>(s)], b = c.corner[static_cast<std::size_t>((s + 1) % 4)];
              if (reversed) std::swap(a, b);
              u.Click(a);
              u.Click(b);
              ASSERT_EQ(f.Session().store->exca.PickPointCount, i + 1);
              if (i < 3) {
                ASSERT_EQ(Mode(f), t.entry);
              }
            }
            ASSERT_EQ(Mode(f), t.picked);
            EXPECT_TRUE(f.bbItem6->isEnabled());
            ExpectFrame(f, corners);
            if (n == 0) {
              u.Type(f.Edit3, "-2000");
              f.bbItem6->click();
              EXPECT_EQ(Mode(f), t.entry);
              EXPECT_FLOAT_EQ(Total(f), kStrips[k].total);
              f.bbItem1->click();  // 元に戻す
              EXPECT_FLOAT_EQ(Total(f), kStripsTotal);
            }
            f.bbEnd->click();
            ++n;
          } while (std::next_permutation(order.begin(), order.end()));
        }
      }
    }
  });
}

// The rectangle 0..10 x 0..6 at 10 pixels a metre in 追加, the right side
// cut short of the lower side and the lower side run past the corner (or
// cut on the right side's line): a corner that looks closed and is not is
// told while the right side stops within 20 pixels of the lower one, and
// not beyond. The frame stays open either way with its two loose ends
// marked: the lower side's end past the corner and the right side's lower
// end.
TEST(FrameNarrow, AnEndPastACornerTheNeighbourStopsShortOfIsTold) {
  struct Case {
    float past;   // how far the lower side runs past the corner (m)
    float short_;  // how far short of the lower side the right side stops (m)
    bool told;
  };
  const Case cases[] = {
      {1.0f, 0.7f, true},   // 7 px short: looks closed
      {0.0f, 0.7f, true},   // the lower side cut on the right side's line
      {1.0f, 1.9f, true},   // 19 px
      {1.0f, 2.5f, false},  // 25 px: plainly apart
      {0.0f, 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("past " + std::to_string(c.past) + ", short " + std::to_string(c.short_));
    test::ScopedDialogs dialogs;
    plan::bench::ToolBench b;
    plan::StartToolInStore(b.Store(), plan::ToolButton::bbItem3, 0, 0);
    b.PickSide(0, -1, 0, 10 + c.past, 0);
    b.PickSide(2, 11, 6, -1, 6);
    b.PickSide(3, 0, 7, 0, -1);
    if (c.told) dialogs->Expect(DialogResult::Ok, plan::kFrameOpenMessage);
    b.PickSide(1, 10, c.short_, 10, 7);
    EXPECT_EQ(b.G().PlanMode, plan::kModeFrame);
    EXPECT_EQ(plan::LooseSideEnds(b.G()).size(), 2u);
  }
}

}  // namespace
}  // namespace mirn
