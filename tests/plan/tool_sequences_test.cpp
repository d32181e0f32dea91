// The plan window's tools one after another on the multi-floor sample's
// floor 1 as first computed (1,314.812 m3): the shared 移動制約 group, the
// 枠長 text after dimension lines, and the colours of the elements that
// 総掘 and 追加 make, on screen and in the coloured drawing.
//
// Floor 1's frames (Cdepth, m): F1 -3.38..3.38 square, -5.6; F2 3.38..8.62
// x -3.05..3.05, -5.5; F1 8.62..15.38 x -3.38..3.38; F1 and F2 above them up
// to y 9.38 and 9.05. Grid crossings at x 0, 6, 12 and y 0, 6.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/exca_frames.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/ui/print_options_window.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

using plan::TFsz;
using plan::TFsz_Prt;

constexpr float kSampleTotal = 1314.812f;
constexpr Colour kMembersGrey = 0x808080;

// The text of the chosen item of 移動制約 (empty when none is chosen).
std::string ChosenConstraint(TFsz& f) {
  for (QRadioButton* b : f.RadioGroup4->findChildren<QRadioButton*>())
    if (b->isChecked()) return b->text().toStdString();
  return {};
}

// 境界 on the grid crossings (6, 0), (6, 6), (0, 6), (0, 0), closed on the
// first one again.
void ClickSquareBoundary(const User& u) {
  const float at[5][2] = {{6, 0}, {6, 6}, {0, 6}, {0, 0}, {6, 0}};
  for (const auto& p : at) u.Click(u.At(p[0], p[1]));
}

std::vector<std::pair<float, float>> StoredBoundary(TFsz& f) {
  const auto& g = f.Session().store->exca;
  std::vector<std::pair<float, float>> out;
  for (int k = 0; k < g.BorderCount[0]; ++k)
    out.emplace_back(g.BorderX[0][static_cast<std::size_t>(k)], g.BorderY[0][static_cast<std::size_t>(k)]);
  return out;
}

// A boundary drawn after other tools lies where it is clicked, whatever the
// hidden 移動制約 group held, and trims the floor as on a fresh window.
TEST(ToolSequences, BoundaryLiesWhereClickedAfterOtherTools) {
  // Trimmed total: the four frames that cross the square keep their part
  // inside it (areas to 3 places), the two F1 right of x 8.62 stay whole:
  //   F1 0..3.38 x 0..3.38     3.38 x 3.38 = 11.424 x 5.6 =  63.9744
  //   F2 3.38..6 x 0..3.05     2.62 x 3.05 =  7.991 x 5.5 =  43.9505
  //   F1 0..3.38 x 3.38..6     3.38 x 2.62 =  8.856 x 5.6 =  49.5936
  //   F2 3.38..6 x 3.05..6     2.62 x 2.95 =  7.729 x 5.5 =  42.5095
  //   F1 8.62..15.38 x -3.38..3.38   45.698 x 5.6 = 255.9088
  //   F1 8.62..15.38 x 3.38..9.38    40.560 x 5.6 = 227.1360
  //   sum 683.0728 -> 683.073
  constexpr float kTrimmedTotal = 683.073f;
  const std::vector<std::pair<float, float>> clicked = {{6, 0}, {6, 6}, {0, 6}, {0, 0}, {6, 0}};
  struct Case {
    const char* what;
    bool deleteDims;  // 寸法 → 寸法線編集 → 削除 → 入力終了 first
    bool yKept;       // 追加 with Ｙ固定 → 入力終了 first
    bool again;       // the boundary drawn, 再指定, drawn again
  };
  const Case cases[] = {
      {"fresh", false, false, false},
      {"after 寸法線編集 and 削除", true, false, false},
      {"after 寸法線編集 and 削除, then 再指定", true, false, true},
      {"after 追加 with Ｙ固定", false, true, false},
  };
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_FLOAT_EQ(Total(f), kSampleTotal);
      if (c.deleteDims) {
        f.ToolButtons[6]->click();  // 寸法
        f.RadioGroup3->clickItem(3);  // 寸法線編集
        f.RadioGroup4->clickItem(2);  // 削除
        ASSERT_EQ(Mode(f), plan::kModeDimDelete);
        f.bbEnd->click();
      }
      if (c.yKept) {
        f.ToolButtons[2]->click();  // 追加
        f.RadioGroup4->clickItem(2);
        ASSERT_EQ(ChosenConstraint(f), "Ｙ固定");
        f.bbEnd->click();
      }
      f.ToolButtons[4]->click();  // 境界
      ASSERT_EQ(Mode(f), plan::kModeBorder);
      EXPECT_FALSE(f.RadioGroup4->isVisible());
      EXPECT_EQ(f.RadioGroup4->itemIndex(), 0);
      ClickSquareBoundary(u);
      if (c.again) {
        ASSERT_EQ(Mode(f), plan::kModeBorderDone);
        f.bbItem1->click();  // 再指定
        ASSERT_EQ(Mode(f), plan::kModeBorder);
        u.Click(u.At(6, 0));  // the first click after 再指定 starts the boundary afresh
        ClickSquareBoundary(u);
      }
      ASSERT_EQ(Mode(f), plan::kModeBorderDone);
      EXPECT_EQ(StoredBoundary(f), clicked);
      ASSERT_TRUE(f.bbItem6->isEnabled());
      f.bbItem6->click();  // 境界線を考慮し根切再計算
      EXPECT_NEAR(Total(f), kTrimmedTotal, 0.0005f);
      f.bbItem1->click();  // 元に戻す
      EXPECT_FLOAT_EQ(Total(f), kSampleTotal);
      f.bbEnd->click();
      g.BorderCount[0] = 0;
    }
  });
}

// Where the group shows (追加, 総掘) it keeps the user's choice; back from
// the dimension modes, whose items edit dimension lines, it offers the
// constraints again from Ｆｒｅｅ.
TEST(ToolSequences, MoveConstraintKeptWhereItShows) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    f.ToolButtons[2]->click();  // 追加
    f.RadioGroup4->clickItem(2);
    f.bbItem1->click();  // 枠再指定
    EXPECT_EQ(ChosenConstraint(f), "Ｙ固定");
    f.bbEnd->click();
    f.ToolButtons[3]->click();  // 総掘
    EXPECT_TRUE(f.RadioGroup4->isVisible());
    EXPECT_EQ(f.RadioGroup4->title().toStdString(), "移動制約");
    EXPECT_EQ(ChosenConstraint(f), "Ｙ固定");
    f.bbEnd->click();
    f.ToolButtons[6]->click();  // 寸法: its own items
    f.RadioGroup3->clickItem(3);
    f.RadioGroup4->clickItem(2);
    EXPECT_EQ(ChosenConstraint(f), "削除");
    f.bbEnd->click();
    f.ToolButtons[2]->click();  // 追加
    EXPECT_EQ(f.RadioGroup4->title().toStdString(), "移動制約");
    EXPECT_EQ(ChosenConstraint(f), "Ｆｒｅｅ");
    f.bbEnd->click();
  });
}

}  // namespace
}  // namespace mirn
