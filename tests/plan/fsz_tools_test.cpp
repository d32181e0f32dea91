/*
 * Clicks through the tool bar, side panels, list and edit fields of the plan window on computed
 * floors, and checks the mode, captions, enabled buttons and stored data after each step. PlanMode
 * in the store decides what a click means, so the tests either start a tool by its button or set
 * the mode by hand to reach one branch. The blocks inside a test share one window and run in
 * order, each leaving the state the next one starts from. Where a step must leave the elements
 * alone or bring them back, they are compared with a copy taken before it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "plan/plan_modes.h"
#include "core/number_format.h"
#include "plan/plan_repaint.h"
#include "platform/ui/paint_box.h"
#include "geometry/geometry.h"
#include "plan_window_rig.h"

namespace mirn {
namespace {

using plan::TFsz;

// The index is the button's place on the tool bar: 0 D調整, 2 追加, 3 総掘, 4 境界, 5 断面, 6 寸法, 9 初期化, 10
// 枠長, 11 全図. Loops over 0 to 9 leave out the last two, which the tests do not expect to be locked
// with the others.
QPushButton* Tool(TFsz& f, int k) { return f.ToolButtons[k]; }

TEST(PlanTools, InitialiseAnsweredNoChangesOnlyTheModeAndCaption) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    const auto elements = g.excavation;
    const float total = g.ExcaTotal;
    // Queued before the click, because the question is asked and answered while the click is still
    // running.
    w.rig.dialogs->Expect(DialogResult::No, TFsz::kInitialiseQuestion);
    Tool(f, 9)->click();  // 初期化
    EXPECT_EQ(g.PlanMode, plan::kModeNotComputed);
    EXPECT_EQ(f.bbItem6->text().toStdString(), "根切計算");
    // The session still counts as computed although the mode and the caption have gone back to the
    // state before a calculation.
    EXPECT_TRUE(f.Session().Computed());
    EXPECT_EQ(g.excavation.size(), elements.size());
    EXPECT_TRUE(g.excavation == elements);
    EXPECT_FLOAT_EQ(g.ExcaTotal, total);
  });
}

TEST(PlanTools, InitialiseEmptiesTheFloorAndAllowsANewCalculation) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    // Floor 2 computed, then emptied: the frames from below come back.
    f.cbFloor->setCurrentIndex(2);
    // The index is set first and the change handler then called by hand, so that it finds the new
    // floor. The conditions and the calculation follow in that order.
    f.cbFloorChange();
    f.bbItem2->click();
    f.bbItem6->click();
    ASSERT_TRUE(f.Session().Computed());
    // Planted, so that the 0 checked below can come only from the initialisation.
    g.MassExcaCount = 1;
    w.rig.dialogs->Expect(DialogResult::Yes, TFsz::kInitialiseQuestion);
    Tool(f, 9)->click();
    EXPECT_FALSE(f.Session().Computed());
    EXPECT_EQ(g.MassExcaCount, 0);
    // Asserted before the loop, which would pass on an empty list without looking at anything.
    ASSERT_GE(g.FrameBelowCount, 1);
    for (const auto& e : g.excavation) EXPECT_EQ(e.CPart(), excavation::kPartBelow);
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(Tool(f, k)->isEnabled()) << k;
    EXPECT_EQ(TFsz::PanelHeight(f.Panel3), 30);
    // The conditions open again and the floor computes anew.
    ASSERT_TRUE(f.bbItem2->isEnabled());
    f.bbItem2->click();
    ASSERT_TRUE(f.bbItem6->isEnabled());
    f.bbItem6->click();
    EXPECT_TRUE(f.Session().Computed());
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(Tool(f, k)->isEnabled()) << k;
  });
}

TEST(PlanTools, FrameLengthsFullViewAndListOrder) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& store = *f.Session().store;
    auto& g = store.exca;
    {
      SCOPED_TRACE("枠長: the contours traced afresh each time, their length kept");
      Tool(f, 10)->click();
      EXPECT_EQ(g.ShowFrameLength, 1);
      EXPECT_GT(g.FrameLength, 0.0f);
      // A second click must replace the contours; if it appended them, the count would double.
      const int traced = g.ExcaFrameCount;
      EXPECT_GE(traced, 1);
      Tool(f, 10)->click();
      EXPECT_EQ(g.ExcaFrameCount, traced);
      EXPECT_EQ(g.MakeExcaFrames, 0);
    }
    {
      SCOPED_TRACE("全図 keeps the mode and resets the selection");
      g.PlanMode = plan::kModeDimMeasure;
      // Any value but 9999 would do: it shows that the button resets the index.
      store.ui.HitIndex = 4;
      Tool(f, 11)->click();
      EXPECT_EQ(g.PlanMode, plan::kModeDimMeasure);
      EXPECT_EQ(store.PlanItemKind, plan::kItemExcavation);
      EXPECT_EQ(store.ui.HitIndex, 9999);
      EXPECT_EQ(store.ui.PrevHit, 0);
      // The mode was set by hand, so it is put back by hand for the next block.
      g.PlanMode = plan::kModeStandard;
    }
    {
      SCOPED_TRACE("部材・入力順 and 深さ・総掘毎: exactly one checked after every click");
      ASSERT_TRUE(f.CheckBox5->isChecked());
      ASSERT_FALSE(f.CheckBox6->isChecked());
      // Clicking a checked box would by itself clear it and leave neither checked, so both boxes
      // are clicked twice running. The last click, on CheckBox6 while CheckBox5 is checked,
      // settles the result read below.
      for (QCheckBox* box : {f.CheckBox6, f.CheckBox6, f.CheckBox5, f.CheckBox5, f.CheckBox6}) {
        box->click();
        EXPECT_NE(f.CheckBox5->isChecked(), f.CheckBox6->isChecked());
      }
      EXPECT_TRUE(f.CheckBox6->isChecked());
      EXPECT_EQ(f.lbxListName->item(0)->text().toStdString(), "全対象部材");
    }
  });
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

// The tool bar buttons on the computed floor: each leaves only itself
// enabled, shows its side panel, and "入力終了" brings standard display back.
TEST(PlanTools, ToolButtonsWithTheirPanels) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    // Compares in both directions: it fails if another tool stays open as well as if tool k itself
    // is closed.
    auto onlyEnabled = [&](int k) {
      for (int i = 0; i < 10; ++i) EXPECT_EQ(Tool(f, i)->isEnabled(), i == k) << i;
    };
    // Run at the end of each block, since a tool still active would keep the next block's button
    // disabled.
    auto endTool = [&] {
      f.bbEnd->click();
      EXPECT_EQ(g.PlanMode, plan::kModeStandard);
      for (int i = 0; i < 10; ++i) EXPECT_TRUE(Tool(f, i)->isEnabled()) << i;
      EXPECT_EQ(TFsz::PanelHeight(f.Panel1), 0);
    };
    {
      SCOPED_TRACE("D調整");
      Tool(f, 0)->click();
      EXPECT_EQ(g.PlanMode, plan::kModeDepth);
      onlyEnabled(0);
      EXPECT_EQ(TFsz::PanelHeight(f.RadioGroup7), 70);
      EXPECT_EQ(f.RadioGroup7->count(), 3);
      EXPECT_EQ(TFsz::PanelHeight(f.Panel1), 30);
      EXPECT_EQ(f.bbItem6->text().toStdString(), "指定ﾒﾝﾊﾞの根切深さ変更再計算");
      // The list is emptied to take the members picked for a new depth; ending the tool fills it
      // with the member groups again.
      EXPECT_EQ(f.lbxListName->count(), 0);
      f.pnHelp->click();
      // Finding the heading at position 0 makes this a test of how the text begins, not of its
      // whole wording.
      EXPECT_EQ(f.Memo1->toPlainText().toStdString().rfind("★　根切深さ調整モード　★", 0), 0u);
      // The second click closes the help again before the tool ends.
      f.pnHelp->click();
      endTool();
      EXPECT_EQ(f.lbxListName->item(0)->text().toStdString(), "全対象部材");
    }
    {
      SCOPED_TRACE("寸法");
      // Cleared first, so that the tick found afterwards is the tool's doing.
      f.CheckBox2->setChecked(false);
      Tool(f, 6)->click();
      EXPECT_EQ(g.PlanMode, plan::kModeDimMeasure);
      onlyEnabled(6);
      EXPECT_TRUE(f.CheckBox2->isChecked());
      EXPECT_EQ(TFsz::PanelHeight(f.RadioGroup3), 60);
      EXPECT_EQ(f.RadioGroup3->count(), 4);
      // Closed until the editing item of RadioGroup3 is chosen.
      EXPECT_FALSE(f.RadioGroup4->isEnabled());
      EXPECT_EQ(f.bbItem6->text().toStdString(), "基準線上に指定線の寸法記入");
      endTool();
    }
    {
      SCOPED_TRACE("境界: the floors with their boundary marks");
      Tool(f, 4)->click();
      EXPECT_EQ(g.PlanMode, plan::kModeBorder);
      onlyEnabled(4);
      ASSERT_EQ(f.ComboBox3->count(), 2);
      // × marks a floor without a stored boundary, ○ one that has it. The floor being worked on,
      // 基礎, is the one preselected.
      EXPECT_EQ(f.ComboBox3->itemText(0).toStdString(), "× B1F/1G");
      EXPECT_EQ(f.ComboBox3->itemText(1).toStdString(), "× 基礎");
      EXPECT_EQ(f.ComboBox3->currentIndex(), 1);
      EXPECT_TRUE(f.Button4->isEnabled());
      EXPECT_EQ(TFsz::PanelHeight(f.pnMoveMeasure), 50);
      EXPECT_EQ(f.bbItem1->text().toStdString(), "ひとつ戻す");
      // Nothing has been entered yet, so there is no step to take back.
      EXPECT_FALSE(f.bbItem1->isEnabled());
      endTool();
    }
    {
      SCOPED_TRACE("断面: the section panel opened and closed again");
      Tool(f, 5)->click();
      EXPECT_EQ(g.PlanMode, plan::kModeSection);
      onlyEnabled(5);
      EXPECT_TRUE(f.pnFszVBottom->isVisible());
      EXPECT_EQ(f.Session().store->ui.SectionViewOn, 1);
      endTool();
      EXPECT_FALSE(f.pnFszVBottom->isVisible());
      EXPECT_EQ(f.Session().store->ui.SectionViewOn, 0);
    }
    {
      SCOPED_TRACE("総掘 and 追加");
      Tool(f, 3)->click();
      onlyEnabled(3);
      // Starting 総掘 puts a copy of the elements aside; the sizes agree because nothing has been
      // dug yet.
      EXPECT_EQ(g.excavationrsv.size(), g.excavation.size());
      EXPECT_FALSE(f.CheckBox1->isEnabled());
      endTool();
      Tool(f, 2)->click();
      onlyEnabled(2);
      EXPECT_EQ(f.bbItem6->text().toStdString(), "指定枠内根切変更再計算");
      EXPECT_EQ(TFsz::PanelHeight(f.Panel5), 30);
      EXPECT_EQ(f.ComboBox2->currentText().toStdString(), "根切");
      endTool();
    }
  });
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

TEST(PlanTools, ItemSelectorRefusalsAndEmbankment) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& store = *f.Session().store;
    auto& g = store.exca;
    // Setting the index and calling the handler stand for the user's choice; the handler may set
    // the index back, which is how a refusal shows.
    auto choose = [&](int item) {
      f.ComboBox2->setCurrentIndex(item);
      f.ComboBox2Change();
    };
    ASSERT_EQ(f.ComboBox2->count(), 7);
    Tool(f, 2)->click();  // 追加
    // These four are turned down without a message: no dialog answer is queued for them, the
    // selector falls back to 0 and the mode stays.
    for (int item : {1, 2, 3, 4}) {
      SCOPED_TRACE(item);
      choose(item);
      EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
      EXPECT_EQ(store.items.PendingPart, 0);
      EXPECT_EQ(g.PlanMode, plan::kModeFrame);
    }
    choose(6);
    // The pending part takes the item's own number, and the caption and the depth label change
    // with it.
    EXPECT_EQ(store.items.PendingPart, 6);
    EXPECT_EQ(store.items.PendingName, "すき取");
    EXPECT_EQ(f.bbItem6->text().toStdString(), "指定枠内すき取変更再計算");
    EXPECT_EQ(f.Label8->text().toStdString(), "枠内すき取深さ");
    // The embankment only on the ground floor (B1F/1G here) and with a boundary.
    w.rig.dialogs->Expect(DialogResult::Ok, TFsz::kMountFloorMessage);
    choose(5);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(store.items.PendingPart, 0);
    // The tool is ended before the floor changes, so that the new floor starts from standard
    // display.
    f.bbEnd->click();

    f.cbFloor->setCurrentIndex(2);
    f.cbFloorChange();
    f.bbItem2->click();
    f.bbItem6->click();
    Tool(f, 2)->click();
    // Now the floor is right and the boundary is what is lacking, hence the other message.
    w.rig.dialogs->Expect(DialogResult::Ok, TFsz::kMountBorderMessage);
    choose(5);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
    // A site boundary 20 m round the building: the embankment frames are the
    // members' outer contours; the elements of the floor stay as they were.
    const float square[5][2] = {{-4, -4}, {16, -4}, {16, 10}, {-4, 10}, {-4, -4}};
    const auto b = static_cast<std::size_t>(g.CurBorder);  // the boundary in use
    for (int k = 0; k < 5; ++k) {
      g.BorderX[b][static_cast<std::size_t>(k)] = square[k][0];
      g.BorderY[b][static_cast<std::size_t>(k)] = square[k][1];
    }
    g.BorderCount[b] = 5;
    // Taken after the boundary is planted, just before the choice that traces the frames.
    const auto before = g.excavation;
    choose(5);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 5);
    EXPECT_EQ(g.PlanMode, plan::kModeMount);
    EXPECT_GE(g.MountCount, 1);
    EXPECT_EQ(g.MountPresent, 1);
    EXPECT_TRUE(f.CheckBox4->isChecked());
    EXPECT_TRUE(g.excavation == before);
    // The request to trace must not be left standing once the frames are made.
    EXPECT_EQ(g.MakeMountFrames, 0);
    EXPECT_EQ(f.bbItem6->text().toStdString(), "敷地内盛土計算");
    EXPECT_FALSE(f.Edit1->isEnabled());
    f.bbEnd->click();
  });
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

// The side-panel options of the dimension and boundary tools.
TEST(PlanTools, SubModesBoundaryChoicesAndCopy) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    {
      SCOPED_TRACE("寸法: the sub-mode picks the mode; deleting from editing");
      Tool(f, 6)->click();
      // Starts at item 1 and ends at 0, so that the measuring mode is reached by a change and not
      // merely found as the tool left it. Going from 1 to 2 also shows the reference point
      // returning from -100 to 9999.
      const std::pair<int, std::int32_t> subModes[] = {
          {1, plan::kModeDimDirect}, {2, plan::kModeDimRef}, {3, plan::kModeDimMove}, {0, plan::kModeDimMeasure}};
      for (auto [item, mode] : subModes) {
        f.RadioGroup3->clickItem(item);
        EXPECT_EQ(g.PlanMode, mode) << item;
        EXPECT_EQ(f.RadioGroup4->isEnabled(), item == 3) << item;
        EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAX, item == 1 ? -100.0f : 9999.0f) << item;
      }
      f.RadioGroup3->clickItem(3);
      // One flagged line is planted; choosing deletion must clear the old mark, or the line would
      // go without having been picked for it.
      g.DimLineCount = 1;
      g.DimLines[0].set_status(excavation::kDimFlagged);
      f.RadioGroup4->clickItem(2);
      EXPECT_EQ(g.PlanMode, plan::kModeDimDelete);
      EXPECT_EQ(g.DimLines[0].status(), 0);
      EXPECT_TRUE(f.bbItem6->isEnabled());
      EXPECT_EQ(f.bbItem6->text().toStdString(), "指定寸法線の削除実行");
      // Takes the planted line away again before the tool ends.
      g.DimLineCount = 0;
      f.bbEnd->click();
    }
    {
      SCOPED_TRACE("境界: the adjacent-site boundary kept or entered again");
      Tool(f, 4)->click();
      // A count above 0 stands for a boundary already entered, which is what brings up the
      // question. With No it stays at 4, with Yes it becomes 0.
      g.BorderCount[1] = 4;
      w.rig.dialogs->Expect(DialogResult::No, TFsz::kBorderAgainQuestion);
      f.RadioGroup7->clickItem(1);
      EXPECT_EQ(g.CurBorder, 1);
      EXPECT_EQ(g.PlanMode, plan::kModeBorderDone);
      EXPECT_EQ(g.BorderCount[1], 4);
      EXPECT_TRUE(f.bbItem6->isEnabled());
      EXPECT_EQ(f.bbItem1->text().toStdString(), "再指定");
      // The answer No left the boundary as done; the entry mode is set back by hand so that the
      // same choice can be answered with Yes.
      g.PlanMode = plan::kModeBorder;
      w.rig.dialogs->Expect(DialogResult::Yes, TFsz::kBorderAgainQuestion);
      f.RadioGroup7->clickItem(1);
      EXPECT_EQ(g.BorderCount[1], 0);
      EXPECT_EQ(g.PlanMode, plan::kModeBorder);
      // No answer is queued here: going back to the first boundary must not ask.
      f.RadioGroup7->clickItem(0);
      EXPECT_EQ(g.CurBorder, 0);
      // 躯体ﾌﾚｰﾑから: the boundary is complete at once.
      f.CheckBox7->click();
      EXPECT_EQ(g.PlanMode, plan::kModeBorderDone);
      EXPECT_TRUE(f.bbItem6->isEnabled());
      // No boundary stored on 基礎.
      ASSERT_EQ(f.ComboBox3->currentText().toStdString(), "× 基礎");
      w.rig.dialogs->Expect(DialogResult::Ok, TFsz::kNoBorderMessage);
      f.Button4->click();
      // An adjacent-site boundary on 基礎, copied onto B1F/1G.
      const float square[5][2] = {{-4, -4}, {16, -4}, {16, 10}, {-4, 10}, {-4, -4}};
      for (int k = 0; k < 5; ++k) {
        g.BorderX[1][static_cast<std::size_t>(k)] = square[k][0];
        g.BorderY[1][static_cast<std::size_t>(k)] = square[k][1];
      }
      g.BorderCount[1] = 5;
      // Points, count and state are planted together before the tool ends; the next block meets
      // them as ○ 基礎 in the selector.
      g.BorderState[0] = 1;
      f.bbEnd->click();
    }
    {
      SCOPED_TRACE("境界線コピー from 基礎");
      f.cbFloor->setCurrentIndex(2);
      f.cbFloorChange();
      f.bbItem2->click();
      f.bbItem6->click();
      // Boundaries belong to their floor: the one on 基礎 does not show here until it is copied.
      EXPECT_EQ(g.BorderCount[1], 0);
      Tool(f, 4)->click();
      ASSERT_EQ(f.ComboBox3->itemText(1).toStdString(), "○ 基礎");
      f.ComboBox3->setCurrentIndex(1);
      f.Button4->click();
      ASSERT_EQ(g.BorderCount[1], 5);
      // Point 1 of the square is (16, -4) and point 2 is (16, 10); one x and one y show that the
      // coordinates came over with the count.
      EXPECT_FLOAT_EQ(g.BorderX[1][1], 16.0f);
      EXPECT_FLOAT_EQ(g.BorderY[1][2], 10.0f);
      EXPECT_EQ(g.BorderState[1], 1);
      EXPECT_TRUE(f.CheckBox1->isChecked());
      // A copied boundary is complete, so the calculation is open without any point being entered.
      EXPECT_EQ(g.PlanMode, plan::kModeBorderDone);
      EXPECT_TRUE(f.bbItem6->isEnabled());
      f.bbEnd->click();
    }
  });
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

TEST(PlanTools, ListClicksByModeAndTheXEdit) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& store = *f.Session().store;
    auto& g = store.exca;
    ASSERT_GE(f.lbxListName->count(), 2);
    const std::string second = f.lbxListName->item(1)->text().toStdString();
    {
      // The same click on row 1 is made under both settings of RadioGroup1; the list's tag tells
      // whether a group is emphasised, 100 under the first and 0 under the second.
      SCOPED_TRACE("standard display: the listed group emphasised");
      f.lbxListNameClick(1);
      EXPECT_EQ(f.lbxListName->property("tag").toInt(), 100);
      f.RadioGroup1->setItemIndex(1);
      f.lbxListNameClick(1);
      EXPECT_EQ(f.lbxListName->property("tag").toInt(), 0);
      f.RadioGroup1->setItemIndex(0);
    }
    {
      SCOPED_TRACE("free frame: the line into the depth field");
      // Set directly, without starting the tool: the click handler goes by the mode alone.
      g.PlanMode = plan::kModeFrameAdd;
      f.lbxListNameClick(1);
      EXPECT_EQ(f.Edit3->text().toStdString(), second);
    }
    {
      SCOPED_TRACE("section check: the reflected grid line picked");
      g.PlanMode = plan::kModeSection;
      g.SectionLines[0] = 1;
      g.SectionLineCount = 1;
      f.lbxListNameClick(0);
      EXPECT_EQ(store.ui.SectionPickLine, 1);
      EXPECT_EQ(f.Edit5->text().toStdString(), store.grid.GridLineNames[1].Text());
      // Two empty texts would also be equal, so the name must not be empty.
      EXPECT_FALSE(f.Edit5->text().isEmpty());
      g.SectionLineCount = 0;
    }
    {
      SCOPED_TRACE("depth tool: a member chosen in the list");
      g.PlanMode = plan::kModeDepth;
      // Closed beforehand, so that the click must be what opens it.
      f.Button2->setEnabled(false);
      f.lbxListNameClick(0);
      EXPECT_EQ(g.PlanMode, plan::kModeDepthListed);
      EXPECT_TRUE(f.Button2->isEnabled());
      EXPECT_TRUE(f.Button3->isEnabled());
    }
    f.Edit1->setText("250");
    f.Edit1KeyEnter();
    // Enter in the X field copies its value to Y, a start for equal offsets.
    EXPECT_EQ(f.Edit2->text().toStdString(), "250");
    g.PlanMode = plan::kModeStandard;
  });
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

// The pixel of plan point (x, y) on the plan box as last painted.
QPoint PixelOf(TFsz& f, float x, float y) {
  // Does not repaint, so the plan must have been drawn at its present size before this is called.
  const Point p = plan::MappingOf(f.Session().store->view).Map(x, y);
  return {p.x, p.y};
}

TEST(PlanTools, MouseAndKeysOfThePlanBoxReachTheToolOfTheMode) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& store = *f.Session().store;
    auto& g = store.exca;
    // Brings the view's mapping up to date for PixelOf.
    f.RedrawPlan();
    // A copy: the frame added below goes to the front of the list, and a reference to element 0
    // would then no longer mean this one.
    const auto e0 = g.excavation[0];
    ASSERT_EQ(e0.ptnum(), 4);
    float cx = 0, cy = 0;
    // The mean of the four corners: x of 0, 4, 4, 0 gives 0 + 1 + 1 + 0 = 2.
    for (int v = 0; v < 4; ++v) cx += e0.x(v) / 4, cy += e0.y(v) / 4;

    Tool(f, 0)->click();  // D調整
    ASSERT_EQ(g.PlanMode, plan::kModeDepth);
    // The element under the cursor is set by hand, since the click is sent without a mouse move
    // before it.
    store.ui.HoverElement = 0;
    QTest::mouseClick(f.pbFszH, Qt::LeftButton, Qt::KeyboardModifiers(), PixelOf(f, cx, cy));
    ASSERT_EQ(f.lbxListName->count(), 1);
    // The number shown counts from 1, so element 0 is listed as #001.
    EXPECT_EQ(f.lbxListName->item(0)->text().toStdString(),
              "#001 " + e0.name() + " [" + FormatFixed3(e0.Cdepth()) + "]");
    // A second click on the same element takes it off the list again.
    QTest::mouseClick(f.pbFszH, Qt::LeftButton, Qt::KeyboardModifiers(), PixelOf(f, cx, cy));
    EXPECT_EQ(f.lbxListName->count(), 0);
    f.bbEnd->click();

    Tool(f, 2)->click();  // 追加
    ASSERT_EQ(g.PlanMode, plan::kModeFrame);
    const auto before = g.excavation;
    // Edge by edge, the element's outline is entered as a frame. The first click takes edge v from
    // the hit planted in the store; the next two give the ends of the run, 0.3 m beyond the
    // corners so that neighbouring runs cross. For an edge from (0, 0) to (4, 0) they fall at
    // (-0.3, 0) and (4.3, 0).
    for (int v = 0; v < 4; ++v) {
      const float ax = e0.x(v), ay = e0.y(v), bx = e0.x((v + 1) % 4), by = e0.y((v + 1) % 4);
      const float len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
      store.ui.HitFound = 1;
      store.ui.HitIndex = 0;
      store.ui.HitVertex = v;
      QTest::mouseClick(f.pbFszH, Qt::LeftButton, Qt::KeyboardModifiers(), PixelOf(f, cx, cy));
      ASSERT_EQ(g.PlanMode, plan::kModeRunPicked);
      QTest::mouseClick(f.pbFszH, Qt::LeftButton, Qt::KeyboardModifiers(), PixelOf(f, ax - 0.3f * ux, ay - 0.3f * uy));
      QTest::mouseClick(f.pbFszH, Qt::LeftButton, Qt::KeyboardModifiers(), PixelOf(f, bx + 0.3f * ux, by + 0.3f * uy));
    }
    // Reached after the fourth run, when the frame is closed.
    ASSERT_EQ(g.PlanMode, plan::kModeFrameAdd);
    EXPECT_TRUE(f.bbItem6->isEnabled());
    // A right click on a corner waits for offsets typed from a plan point;
    // Enter in Y moves it.
    store.ui.PickedPoint = 0;
    // Both indexes are 0: the offsets count from plan point 0, and the click is on corner 0 of the
    // picked frame.
    store.ui.HitIndex = 0;
    QTest::mouseClick(f.pbFszH, Qt::RightButton, Qt::KeyboardModifiers(), PixelOf(f, g.PickFrameX[0], g.PickFrameY[0]));
    // The negated mode means that typed offsets are awaited; Enter in Y makes it positive again.
    ASSERT_EQ(g.PlanMode, -plan::kModeFrameAdd);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    QTest::keyClicks(f.Edit1, "-1500");
    // Enter in X fills Y with the same value, so the second Enter moves the corner by -1500 mm
    // both ways.
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    EXPECT_EQ(f.Edit2->text().toStdString(), "-1500");
    QTest::keyClick(f.Edit2, Qt::Key_Return);
    EXPECT_EQ(g.PlanMode, plan::kModeFrameAdd);
    const auto& p0 = store.plan.PlanPoints[0];
    // Typed in millimetres, stored in metres: the plan point's x with its own offset, less 1.5.
    EXPECT_NEAR(g.PickFrameX[0], p0.X() + p0.DX() - 1.5f, 0.0005);
    EXPECT_NEAR(g.PickFrameY[0], p0.Y() + p0.DY() - 1.5f, 0.0005);

    f.Edit3->setText("-2000");
    f.bbItem6->click();
    ASSERT_EQ(g.excavation.size(), before.size() + 1);
    // The added frame stands first in the list, ahead of the elements that were there.
    EXPECT_EQ(g.excavation[0].CPart(), 90);
    EXPECT_EQ(g.PlanMode, plan::kModeFrame);
    EXPECT_EQ(f.bbItem1->text().toStdString(), "元に戻す");
    f.bbItem1->click();
    // Undoing must give back the elements in full, order included, not just their number.
    EXPECT_TRUE(g.excavation == before);
    f.bbEnd->click();
    EXPECT_EQ(g.PlanMode, plan::kModeStandard);
  });
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

// Uses its own rig because it needs another project, one without basements, and opens the window
// through the main window's button.
TEST(PlanTools, BoundaryWithoutBasementsOffersNoCopy) {
  test::ProjectRig rig;
  rig.window->WMNewProject();
  rig.ScriptOpen(rig.MakeProject("single", "project-footing"));
  rig.window->mn_Smn_102Click();
  // The factory is shared beyond this test and holds a reference to the local rig, so it is
  // cleared at the end, before the rig goes.
  SetWorkWindowFactory(WorkWindow::Fsz,
                       [&](QWidget* owner) -> QDialog* { return new TFsz(rig.window->State(), owner); });
  // A failed ASSERT leaves only the lambda, and the runner might not be called at all; in either
  // case this stays false and the check after the click fails.
  bool ran = false;
  rig.window->SetModalRunner([&](QDialog& window) {
    auto* f = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(f, nullptr);
    f->show();
    QCoreApplication::processEvents();
    // Started by call and not by its button, as no calculation has been made that would open the
    // tool bar.
    f->StartTool(plan::ToolButton::bbItem4);
    EXPECT_EQ(f->Session().store->exca.PlanMode, plan::kModeBorder);
    // With a single floor listed there is no other to copy from, so both the selector and the copy
    // button are closed.
    EXPECT_EQ(f->ComboBox3->count(), 1);
    EXPECT_FALSE(f->ComboBox3->isEnabled());
    EXPECT_FALSE(f->Button4->isEnabled());
    ran = true;
    f->close();
  });
  rig.window->Button2Click();
  EXPECT_TRUE(ran);
  SetWorkWindowFactory(WorkWindow::Fsz, nullptr);
}

}  // namespace
}  // namespace mirn
