// The plan window's tools driven as a user drives them: mouse events on the
// plan box, clicks into the side panel's fields and keys typed there, on the
// one-footing sample (grid 6 x 6 m, footing F1 2 x 2 m at grid point 0,
// bottom -1.6 m with its lower items, frame 3.48 m square, 19.376 m3).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "excavation/overlap_resolution.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"

namespace mirn {
namespace {

using plan::TFsz;

// Floor 1 computed afresh (初期化 first when it was computed) and kept.
void ComputeFloorOne(WindowRig& w) {
  WithPlanWindow(w, [&](TFsz& f) {
    if (f.Session().Computed()) {
      w.rig.dialogs->Expect(DialogResult::Yes, TFsz::kInitialiseQuestion);
      f.ToolButtons[9]->click();  // 初期化
    }
    f.bbItem2->click();
    f.bbItem6->click();
    ASSERT_FLOAT_EQ(Total(f), kFootingTotal);
  });
}

// 総掘 over the footing on a floor computed before the window opened: the
// frame drawn on the footing's frame lines (-1.74 to 1.74), the depth typed
// or taken from the depths listed inside the frame, 根伐計算, the window
// closed and opened again. Inside the mass excavation the footing lies
// 1.6 - |depth| deeper; its extra digging is 0.5 below 1.5 m (0 at no depth).
TEST(PlanToolsByUser, MassExcavationDrawnTypedAndKept) {
  struct Case {
    const char* what;
    bool typedCorner;  // the corner at (1.74, 1.74) moved by typed offsets
    bool fromList;     // the depth chosen from 枠内根切深's list, else typed
    float depth;       // of 総掘#1, m
    float total;
  };
  const Case cases[] = {
      // Frame 3.48 x 3.48 = 12.1104 -> 12.110 x 1.0 = 12.110; the footing 0.6
      // deeper, frame 2.0 + 2 x 0.5 = 3.0 square: 0.6 x 9.000 = 5.400 -> 17.510
      {"frame by clicks", false, false, -1.0f, 17.510f},
      // From grid point (6, 6) plus X 1000, Y 1000: the corner at (7, 7),
      // past the grid's edge. Frame (-1.74,-1.74) (1.74,-1.74) (7,7) (-1.74,1.74):
      // shoelace 6.0552 + 24.36 + 24.36 + 6.0552 = 60.8304, area 30.4152 ->
      // 30.415 x 1.0 = 30.415; the footing's 3.0 square inside it: + 5.400 -> 35.815
      {"a corner moved by typed offsets", true, false, -1.0f, 35.815f},
      // The one depth inside the frame, -1600: 12.110 x 1.6 = 19.376; the
      // footing 0 deeper counts nothing.
      {"depth from the frame's list", false, true, -1.6f, 19.376f},
  };
  WindowRig w("project-footing");
  ComputeFloorOne(w);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WithPlanWindow(w, [&](TFsz& f) {
      User user{f};
      auto& g = f.Session().store->exca;
      ASSERT_FLOAT_EQ(Total(f), kFootingTotal);
      f.ToolButtons[3]->click();  // 総掘
      EXPECT_FALSE(f.Edit3->isEnabled());
      EXPECT_TRUE(f.Edit3->text().isEmpty());
      user.PickFrameAround(0);
      ASSERT_EQ(Mode(f), plan::kModeMassPicked);
      EXPECT_TRUE(f.Edit3->isEnabled());
      EXPECT_EQ(f.focusWidget(), f.Edit3);  // the keys go there
      if (c.typedCorner) {
        user.MoveTo(user.At(6, 6));  // picks grid point (6, 6)
        user.Click(user.At(1.74f, 1.74f), Qt::RightButton);
        ASSERT_EQ(Mode(f), -plan::kModeMassPicked);
        ASSERT_TRUE(f.Edit1->isEnabled());
        ASSERT_TRUE(f.Edit2->isEnabled());
        EXPECT_FALSE(f.bbItem6->isEnabled());  // the typed point first
        QTest::keyClicks(f.Edit1, "1000");  // the focus is in X
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QTest::keyClick(f.Edit2, Qt::Key_Return);
        ASSERT_EQ(Mode(f), plan::kModeMassPicked);
        EXPECT_TRUE(f.bbItem6->isEnabled());
      }
      if (c.fromList) {
        ASSERT_TRUE(f.Button1->isEnabled());
        QTest::mouseClick(f.Button1, Qt::LeftButton);  // 枠内根切深
        ASSERT_EQ(f.lbxListName->count(), 1);
        QListWidgetItem* line = f.lbxListName->item(0);
        ASSERT_EQ(line->text().toStdString(), "-1600");
        QTest::mouseClick(f.lbxListName->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.lbxListName->visualItemRect(line).center());
        EXPECT_EQ(f.Edit3->text().toStdString(), "-1600");
      } else {
        // Enter after the depth moves nothing.
        user.Type(f.Edit3, "-1000", true);
        EXPECT_EQ(Mode(f), plan::kModeMassPicked);
      }
      f.bbItem6->click();
      EXPECT_EQ(Mode(f), plan::kModeMass);
      ASSERT_FALSE(g.excavation.empty());
      EXPECT_EQ(g.excavation[0].name(), "総掘#1");
      EXPECT_FLOAT_EQ(g.excavation[0].Cdepth(), c.depth);
      EXPECT_FLOAT_EQ(Total(f), c.total);
      f.bbEnd->click();
    });
    WithPlanWindow(w, [&](TFsz& f) {
      EXPECT_FLOAT_EQ(Total(f), c.total);
      EXPECT_EQ(f.lbListCaption->text().toStdString(), excavation::ExcaTotalCaption(c.total));
    });
    ComputeFloorOne(w);
  }
}

// D調整 after a tool that left the depth field disabled (総掘) or holding
// its own value (寸法's "100"): the field is enabled and empty, the depth
// typed with Enter goes to the footing clicked.
TEST(PlanToolsByUser, DepthAdjustmentAfterOtherTools) {
  struct Case {
    const char* what;
    int before;  // the tool button used before D調整
  };
  const Case cases[] = {{"after 総掘", 3}, {"after 寸法", 6}, {"after 追加", 2}};
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    auto& g = f.Session().store->exca;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      f.ToolButtons[c.before]->click();
      f.bbEnd->click();
      f.ToolButtons[0]->click();  // D調整
      ASSERT_EQ(Mode(f), plan::kModeDepth);
      EXPECT_TRUE(f.Edit3->isEnabled());
      EXPECT_TRUE(f.Edit3->text().isEmpty());
      user.Click(user.At(0.5f, 0.5f));  // inside the footing's frame
      ASSERT_EQ(f.lbxListName->count(), 1);
      user.Type(f.Edit3, "-2000", true);
      EXPECT_EQ(f.lbxListName->count(), 1);  // Enter started nothing
      f.bbItem6->click();
      EXPECT_FLOAT_EQ(g.excavation[0].Cdepth(), -2.0f);
      // 2.0 x 12.110 = 24.220
      EXPECT_FLOAT_EQ(Total(f), 24.220f);
      f.bbItem1->click();  // 元に戻す
      EXPECT_FLOAT_EQ(Total(f), kFootingTotal);
      f.bbEnd->click();
    }
  });
}

// Esc in the middle of each tool: the step in progress is dropped (a side
// being cut, a point waiting for typed offsets), the tool stays, the window
// stays open and the floor is the one computed.
TEST(PlanToolsByUser, EscapeCancelsTheStepNotTheWindow) {
  using Step = std::function<void(User&)>;
  auto side = [](User& u) { u.Click(u.At(0, -1.74f)); };  // the footing frame's lower side
  auto typedCorner = [](User& u) {
    u.PickFrameAround(0);
    u.MoveTo(u.At(6, 6));
    u.Click(u.At(1.74f, 1.74f), Qt::RightButton);
  };
  struct Case {
    const char* what;
    int tool;
    Step step;
    std::int32_t during, after;  // the mode before and after Esc
  };
  const Case cases[] = {
      {"D調整, a member listed", 0, [](User& u) { u.Click(u.At(0.5f, 0.5f)); }, plan::kModeDepth, plan::kModeDepth},
      {"H調整, an edge picked", 1, side, plan::kModeEdgePick, plan::kModeEdgePick},
      {"追加, a side being cut", 2, side, plan::kModeRunPicked, plan::kModeFrame},
      {"追加, a corner waiting for offsets", 2, typedCorner, -plan::kModeFrameAdd, plan::kModeFrameAdd},
      {"総掘, a side being cut", 3, side, plan::kModeRunPicked, plan::kModeMass},
      {"総掘, a corner waiting for offsets", 3, typedCorner, -plan::kModeMassPicked, plan::kModeMassPicked},
      {"境界, a point waiting for offsets", 4, [](User& u) { u.Click(u.At(3, 3), Qt::RightButton); }, -1,
       plan::kModeBorder},
      {"断面, a grid line chosen", 5, [](User& u) { u.Click(u.At(6, 3)); }, plan::kModeSection, plan::kModeSection},
      {"寸法, a reference line set", 6, [](User& u) { u.Click(u.At(0, -1.74f), Qt::RightButton); },
       plan::kModeDimMeasure, plan::kModeDimMeasure},
      {"色分", 7, [](User&) {}, plan::kModeColour, plan::kModeColour},
  };
  WindowRig w("project-footing");
  WithComputedFloorOne(w, [&](TFsz& f) {
    User user{f};
    auto& g = f.Session().store->exca;
    const auto computed = g.excavation;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      f.ToolButtons[c.tool]->click();
      c.step(user);
      ASSERT_EQ(Mode(f), c.during);
      user.Key(Qt::Key_Escape);
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(Mode(f), c.after);
      EXPECT_TRUE(g.excavation == computed);
      EXPECT_FLOAT_EQ(Total(f), kFootingTotal);
      if (c.during == plan::kModeRunPicked) {
        EXPECT_EQ(g.PickPointCount, 0);
      }
      if (c.during < 0) {
        EXPECT_TRUE(f.Edit1->isReadOnly());
        if (c.after != plan::kModeBorder) {
          EXPECT_TRUE(f.bbItem6->isEnabled());
        }
      }
      f.bbEnd->click();
    }
  });
  WithPlanWindow(w, [&](TFsz& f) { EXPECT_FLOAT_EQ(Total(f), kFootingTotal); });
}

}  // namespace
}  // namespace mirn
