#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

#include "plan/plan_modes.h"
#include "plan_window_rig.h"

namespace mirn {
namespace {

using plan::TFsz;

// Runs `body` on the plan window with floor 1 computed.
void WithComputedFloorOne(WindowRig& w, const std::function<void(TFsz&)>& body) {
  bool ran = false;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    fsz->show();
    QCoreApplication::processEvents();
    fsz->bbItem2->click();
    fsz->bbItem6->click();
    ASSERT_TRUE(fsz->Session().Computed());
    ran = true;
    body(*fsz);
    fsz->close();
  });
  w.rig.window->Button2Click();
  EXPECT_TRUE(ran);
}

QPushButton* Tool(TFsz& f, int k) { return f.ToolButtons[k]; }

TEST(PlanTools, InitialiseAnsweredNoChangesOnlyTheModeAndCaption) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    const auto elements = g.excavation;
    const float total = g.ExcaTotal;
    w.rig.dialogs->Expect(DialogResult::No, TFsz::kInitialiseQuestion);
    Tool(f, 9)->click();  // 初期化
    EXPECT_EQ(g.PlanMode, plan::kModeNotComputed);
    EXPECT_EQ(f.bbItem6->text().toStdString(), "根切計算");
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
    f.cbFloorChange();
    f.bbItem2->click();
    f.bbItem6->click();
    ASSERT_TRUE(f.Session().Computed());
    g.MassExcaCount = 1;
    w.rig.dialogs->Expect(DialogResult::Yes, TFsz::kInitialiseQuestion);
    Tool(f, 9)->click();
    EXPECT_FALSE(f.Session().Computed());
    EXPECT_EQ(g.MassExcaCount, 0);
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
      const int traced = g.ExcaFrameCount;
      EXPECT_GE(traced, 1);
      Tool(f, 10)->click();
      EXPECT_EQ(g.ExcaFrameCount, traced);
      EXPECT_EQ(g.MakeExcaFrames, 0);
    }
    {
      SCOPED_TRACE("全図 keeps the mode and resets the selection");
      g.PlanMode = plan::kModeDimMeasure;
      store.ui.HitIndex = 4;
      Tool(f, 11)->click();
      EXPECT_EQ(g.PlanMode, plan::kModeDimMeasure);
      EXPECT_EQ(store.PlanItemKind, plan::kItemExcavation);
      EXPECT_EQ(store.ui.HitIndex, 9999);
      EXPECT_EQ(store.ui.PrevHit, 0);
      g.PlanMode = plan::kModeStandard;
    }
    {
      SCOPED_TRACE("部材・入力順 and 深さ・総掘毎: exactly one checked after every click");
      ASSERT_TRUE(f.CheckBox5->isChecked());
      ASSERT_FALSE(f.CheckBox6->isChecked());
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
