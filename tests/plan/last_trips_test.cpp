// The last trips of a user's walk through the plan window, on the
// one-footing project (footing F1 2 x 2 m at grid point 0, bottom -1.6 m,
// frame -1.74 .. 1.74 square, 19.376 m3): H調整 done as its help says, 揃える with nothing to do, the
// help shown from its first line, 対象ﾒﾝﾊﾞ after D調整 and when 寸法 starts,
// and the totals' header over the floor once it has a mass excavation.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <string>

#include "core/number_format.h"
#include "geometry/geometry.h"
#include "plan/calculation_command.h"
#include "plan/capacity.h"
#include "plan/dimension_tools.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "tool_bench.h"
#include "totals/totals_gathering.h"

namespace mirn {
namespace {

using plan::TFsz;

std::string S(const QString& s) { return s.toStdString(); }

// The help of H調整, step by step: 1 基準線設定, 2 an excavation line
// clicked shows the reference line, 3 the distance read while the mouse
// moves, 4 a click there moves the line, 5 余掘線指定, 6 the line to adjust
// clicked, 7 clicked again to drop it (and once more to take it), 8
// 基準線に指定余掘線を揃える. The frame's lower side moves 0.3 m down onto the
// line: 3.48 x (3.48 + 0.3) = 13.1544 -> 13.154 m2, x 1.6 = 21.0464 ->
// 21.046 m3. 元に戻す gives the frame back.
TEST(EdgeAdjustment, TheHelpsEightStepsMoveThePickedLineOntoTheReferenceLine) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    const auto& geo = SharedGeometry();
    const auto& g = f.Session().store->exca;
    ASSERT_FLOAT_EQ(Total(f), kFootingTotal);
    const auto computed = g.excavation;
    f.ToolButtons[1]->click();  // H調整
    ASSERT_EQ(Mode(f), plan::kModeEdgePick);
    f.RadioGroup3->clickItem(1);  // 1> 基準線設定
    ASSERT_EQ(Mode(f), plan::kModeEdgeRef);
    user.Click(user.At(0, -1.74f));  // 2> the frame's lower side
    ASSERT_FLOAT_EQ(geo.ExtPointAY, -1.74f);
    ASSERT_FLOAT_EQ(geo.ExtPointBY, -1.74f);
    EXPECT_TRUE(f.bbItem6->isEnabled());
    user.MoveTo(user.At(0, -2.04f));  // 3> the distance meter
    EXPECT_EQ(S(f.Edit1->text()), " 0");
    EXPECT_EQ(S(f.Edit2->text()), " -300");
    user.Click(user.At(0, -2.04f));  // 4> the line moved there
    EXPECT_NEAR(geo.ExtPointAY, -2.04f, 1e-5);
    EXPECT_NEAR(geo.ExtPointBY, -2.04f, 1e-5);
    f.RadioGroup3->clickItem(0);  // 5> 余掘線指定: the line stays
    ASSERT_EQ(Mode(f), plan::kModeEdgePick);
    EXPECT_NEAR(geo.ExtPointAY, -2.04f, 1e-5);
    user.Click(user.At(0, -1.74f));  // 6> the line to adjust
    EXPECT_EQ(g.SelCount, 1);
    user.Click(user.At(0, -1.74f));  // 7> dropped
    EXPECT_EQ(g.SelCount, 0);
    user.Click(user.At(0, -1.74f));  // and taken again
    ASSERT_EQ(g.SelCount, 1);
    EXPECT_EQ(g.excavation, computed);
    f.bbItem6->click();  // 8> 基準線に指定余掘線を揃える
    ASSERT_EQ(g.excavation.size(), 1u);
    const auto& e = g.excavation[0];
    std::vector<std::pair<float, float>> corners;
    for (int v = 0; v < e.ptnum(); ++v) corners.emplace_back(e.x(v), e.y(v));
    for (const auto& [x, y] : corners) {
      EXPECT_NEAR(std::fabs(x), 1.74f, 1e-4) << x << "," << y;
      EXPECT_TRUE(std::fabs(y - 1.74f) < 1e-4 || std::fabs(y + 2.04f) < 1e-4) << x << "," << y;
    }
    EXPECT_FLOAT_EQ(Total(f), 21.046f);
    EXPECT_EQ(S(f.lbListCaption->text()), "根切総量 : 21.05m3");
    EXPECT_EQ(Mode(f), plan::kModeEdgePick);
    ASSERT_TRUE(f.bbItem1->isEnabled());
    f.bbItem1->click();  // 元に戻す
    EXPECT_EQ(g.excavation, computed);
    EXPECT_FLOAT_EQ(Total(f), kFootingTotal);
    f.bbEnd->click();
  });
}

// 揃える with the reference line set and no line picked: it says so and
// changes nothing; 元に戻す stays disabled.
TEST(EdgeAdjustment, AligningWithNoLinePickedSaysSoAndChangesNothing) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    const auto& g = f.Session().store->exca;
    const auto computed = g.excavation;
    f.ToolButtons[1]->click();  // H調整
    f.RadioGroup3->clickItem(1);
    user.Click(user.At(0, -1.74f));
    f.RadioGroup3->clickItem(0);
    ASSERT_TRUE(f.bbItem6->isEnabled());
    w.rig.dialogs->Expect(DialogResult::Ok, plan::kNoPickedEdgesMessage);
    f.bbItem6->click();
    EXPECT_EQ(g.excavation, computed);
    EXPECT_FLOAT_EQ(Total(f), kFootingTotal);
    EXPECT_FALSE(f.bbItem1->isEnabled());
    EXPECT_EQ(f.Session().store->ui.UndoEmpty, 1);
    EXPECT_EQ(Mode(f), plan::kModeEdgePick);
    f.bbEnd->click();
  });
}

// H調整 ended on 基準線設定 starts again on 余掘線指定, and works as it says.
TEST(EdgeAdjustment, StartsAgainOnTheSubModeItShows) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    f.ToolButtons[1]->click();  // H調整
    f.RadioGroup3->clickItem(1);  // 基準線設定
    f.bbEnd->click();
    f.ToolButtons[1]->click();
    EXPECT_EQ(f.RadioGroup3->itemIndex(), 0);
    EXPECT_EQ(Mode(f), plan::kModeEdgePick);
    user.Click(user.At(0, -1.74f));  // picked, not made the reference line
    EXPECT_EQ(f.Session().store->exca.SelCount, 1);
    EXPECT_GE(SharedGeometry().ExtPointAX, 9000.0f);
    f.bbEnd->click();
  });
}

// Whatever the reference-line tool lacks is said, in one message, and
// nothing changes: no element, no dimension or measure line, no undo.
TEST(EdgeAdjustment, WhatTheReferenceLineToolsLackIsSaid) {
  using plan::bench::ToolBench;
  struct Case {
    const char* what;
    std::int32_t mode;
    bool line;   // a reference line set
    bool picked;  // a line picked
    std::string message;
  };
  const std::string both = std::string(plan::kNoRefLineMessage) + "\r\n" + plan::kNoPickedEdgesMessage;
  const Case cases[] = {
      {"H調整, no reference line", plan::kModeEdgePick, false, true, plan::kNoRefLineMessage},
      {"H調整, nothing picked", plan::kModeEdgePick, true, false, plan::kNoPickedEdgesMessage},
      {"H調整, neither", plan::kModeEdgeRef, false, false, both},
      {"寸法, no reference line", plan::kModeDimRef, false, true, plan::kNoRefLineMessage},
      {"寸法, nothing picked", plan::kModeDimMeasure, true, false, plan::kNoPickedLinesMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedDialogs dialogs;
    ToolBench b;
    auto& g = b.G();
    g.PlanMode = c.mode;
    b.Store().ui.UndoEmpty = 1;
    if (c.line) plan::SetRefLineFromEdge(0, 0, 10, 0);
    else plan::ClearRefLine();
    if (c.picked) {
      ASSERT_TRUE(plan::AppendPicked(g, 0, 0));  // the rectangle's lower side
    }
    b.ui.SetEnabled(plan::Ctl::bbItem1, false);
    const auto elements = g.excavation;
    const int dimLines = g.DimLineCount, measureLines = g.MeasureLineCount;
    dialogs->Expect(DialogResult::Ok, c.message);
    plan::CalculationResult r;
    EXPECT_FALSE(plan::RunCalculationCommand(b.tools, r));
    EXPECT_EQ(g.excavation, elements);
    EXPECT_EQ(g.DimLineCount, dimLines);
    EXPECT_EQ(g.MeasureLineCount, measureLines);
    EXPECT_EQ(g.PlanMode, c.mode);
    EXPECT_EQ(b.Store().ui.UndoEmpty, 1);
    EXPECT_FALSE(b.ui.Enabled(plan::Ctl::bbItem1));
  }
}

// The help of H調整 is longer than the memo: it opens at its first line.
TEST(ModeHelp, OpensAtItsFirstLine) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    f.ToolButtons[1]->click();  // H調整
    f.pnHelp->click();
    ASSERT_TRUE(f.Memo1->isVisible());
    QApplication::processEvents();
    EXPECT_GT(f.Memo1->verticalScrollBar()->maximum(), 0);  // it scrolls
    EXPECT_EQ(f.Memo1->verticalScrollBar()->value(), 0);
    EXPECT_EQ(S(f.Memo1->cursorForPosition(QPoint(0, 0)).block().text()), "★　余掘線調整モード　★");
    f.pnHelp->click();
    f.bbEnd->click();
  });
}

// 対象ﾒﾝﾊﾞ names the member under the mouse with its depth: after D調整 the
// new one; when 寸法 starts, its field (角度変更, disabled) is empty.
TEST(TargetField, ShowsTheNewDepthAfterDepthAdjustmentAndNothingStaleLater) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    f.ToolButtons[0]->click();  // D調整
    user.Click(user.At(0.5f, 0.5f));
    EXPECT_EQ(S(f.Edit5->text()), " F1 (-1.600)");
    user.Type(f.Edit3, "-2000");
    f.bbItem6->click();
    EXPECT_EQ(S(f.Edit5->text()), " F1 (-2.000)");
    f.bbEnd->click();
    user.MoveTo(user.At(0.5f, 0.5f));
    EXPECT_EQ(S(f.Edit5->text()), " F1 (-2.000)");
    f.ToolButtons[6]->click();  // 寸法
    EXPECT_EQ(S(f.Label2->text()), "角度変更");
    EXPECT_FALSE(f.Edit5->isEnabled());
    EXPECT_EQ(S(f.Edit5->text()), "");
    f.bbEnd->click();
  });
}

// 総掘 drawn over the footing at -1.0 m, then gathered: the mass excavation
// 総掘#1 3.480 x 3.480 x 1.000 = 12.110; the others: the footing under it,
// F1<#1, 0.6 deeper in its 3.0 m square frame (2.0 + 2 x 0.5): 3.000 x
// 3.000 x 0.600 = 5.400, and the project's formula entry F1追 1.0 x 1.0 x
// 0.5 = 0.500: 5.900. The header's sums are the rows' of each kind.
TEST(TotalsHeader, CountsTheMassExcavationsOfAFloor) {
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    f.ToolButtons[3]->click();  // 総掘
    user.PickFrameAround(0);
    ASSERT_EQ(Mode(f), plan::kModeMassPicked);
    user.Type(f.Edit3, "-1000");
    f.bbItem6->click();
    // 12.110 + 5.400
    ASSERT_FLOAT_EQ(Total(f), 17.510f);
    f.bbEnd->click();
  });
  test::ScopedDialogs dialogs;
  totals::TotalsModel m(w.rig.window->State());
  m.SetFloorGatherer(totals::MakeFloorGatherer(totals::DirectFloorCalculation()));
  m.Open();
  m.ItemGridClick(1);  // 根切
  ASSERT_EQ(m.SelectedItem, totals::kExcavationItem);
  double mass = 0, pits = 0;
  for (const auto& row : m.DetailLists[totals::kExcavationItem]) {
    if (row.Result().empty()) continue;
    (row.Name().find("総掘") != std::string::npos ? mass : pits) += std::stod(row.Result());
  }
  EXPECT_NEAR(mass, 12.110, 1e-9);
  EXPECT_NEAR(pits, 5.900, 1e-9);
  EXPECT_EQ(m.Label5, "総掘 12.110   壺掘 5.900");
}

}  // namespace
}  // namespace mirn
