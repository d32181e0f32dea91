/*
 * Sends mouse events at plan positions to the plan box of a computed floor and checks what the
 * window picks, draws or refuses. Positions given in metres become pixels through the view's
 * mapping, and the box's handlers are called directly, without Qt's event queue. The clicks change
 * the mode, selection and counts in the session's store, and the checks read them back from there.
 * Dialog answers are queued before the click that opens the dialog, since the click runs straight
 * through to the answer.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "excavation/ui/loss_rate_form.h"
#include "geometry/geometry.h"
#include "plan/capacity.h"
#include "plan/display_tools.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan_window_rig.h"
#include "platform/ui/paint_box.h"

namespace mirn {
namespace {

using plan::TFsz;

// The mouse on the plan paint box, at plan metres.
struct Mouse {
  TFsz& f;
  Point At(float x, float y) const {
    // Painted first, so that the mapping read next fits the box as it now stands; after a zoom an
    // older one would give other pixels.
    f.pbFszH->Repaint();
    return plan::MappingOf(f.Session().store->view).Map(x, y);
  }
  void Move(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { f.pbFszH->onMouseMove(m, p.x, p.y); }
  void Click(Point p, MouseButton b = MouseButton::Left) {
    // The press follows a move to the same pixel, so that what the move handler notes under the
    // cursor belongs to this point and not to the previous click.
    Move(p);
    f.pbFszH->onMouseDown(b, Qt::NoModifier, p.x, p.y);
    f.pbFszH->onMouseUp(b, Qt::NoModifier, p.x, p.y);
  }
};

// The middle of edge v of element i.
Point EdgeMiddle(Mouse& m, const excavation::TExcaElementRec& e, int v) {
  // Wraps round: on an element of 4 points edge 3 runs from vertex 3 to vertex 0.
  const int w = (v + 1) % e.ptnum();
  return m.At((e.x(v) + e.x(w)) / 2, (e.y(v) + e.y(w)) / 2);
}

// A point well inside element i: the middle of its first triangle.
Point Inside(Mouse& m, const excavation::TExcaElementRec& e) {
  // Holds where the corner at vertex 1 is convex: (0, 0), (4, 0), (4, 2) give (2.67, 0.67).
  return m.At((e.x(0) + e.x(1) + e.x(2)) / 3, (e.y(0) + e.y(1) + e.y(2)) / 3);
}

TEST(PlanHoverWindow, DimensionsAlongAReferenceLine) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& store = *f.Session().store;
    auto& g = store.exca;
    Mouse m{f};
    f.ToolButtons[6]->click();  // 寸法: lines to measure
    ASSERT_EQ(g.PlanMode, plan::kModeDimMeasure);
    ASSERT_GE(g.excavation.size(), 2u);
    const auto first = g.excavation[0];
    const auto second = g.excavation[1];
    // The right button sets the reference line on an edge; left clicks pick.
    m.Click(EdgeMiddle(m, first, 0), MouseButton::Right);
    // 9999 stands for no reference line, as the check after the calculation shows; a value below
    // 9000 means the right click did find the edge.
    ASSERT_LT(SharedGeometry().ExtPointAX, 9000.0f);
    EXPECT_TRUE(f.bbItem6->isEnabled());
    m.Click(EdgeMiddle(m, first, 1));
    m.Click(EdgeMiddle(m, second, 1));
    ASSERT_EQ(g.SelCount, 2);
    // A copy, to show that neither measuring nor deleting dimension lines touches the elements.
    const auto elements = g.excavation;
    f.bbItem6->click();
    // Two picked lines against one reference line; the calculation then drops the selection and
    // the reference line but stays in the measuring mode.
    EXPECT_EQ(g.DimLineCount, 2);
    EXPECT_EQ(g.MeasureLineCount, 1);
    EXPECT_EQ(g.SelCount, 0);
    EXPECT_EQ(g.PlanMode, plan::kModeDimMeasure);
    EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAX, 9999.0f);
    EXPECT_TRUE(g.excavation == elements);

    // Editing, delete: the marked line goes at the next calculation.
    f.RadioGroup3->clickItem(3);
    // Item 3 of the group above must come first: the choice of editing actions is open only under
    // it.
    f.RadioGroup4->clickItem(2);
    ASSERT_EQ(g.PlanMode, plan::kModeDimDelete);
    const auto& d = g.DimLines[0];
    m.Click(m.At((d.x0() + d.x1()) / 2, (d.y0() + d.y1()) / 2));
    // The click just marks the line; the count falls from 2 to 1 when the button runs the
    // deletion.
    EXPECT_EQ(g.DimLines[0].status(), excavation::kDimCancelled);
    f.bbItem6->click();
    EXPECT_EQ(g.DimLineCount, 1);
    EXPECT_TRUE(g.excavation == elements);
    f.bbEnd->click();
  });
}

TEST(PlanHoverWindow, ShiftDragZoomsAndFullViewKeepsTheTool) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    f.ToolButtons[6]->click();  // 寸法
    const QSize fill = f.pbFszH->size();
    // A click-sized drag zooms in by 1.2.
    f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, 100, 100);
    f.pbFszH->onMouseMove(Qt::ShiftModifier, 105, 104);
    f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, 105, 104);
    // Measured against the size before the drag: a box 500 wide becomes 600.
    EXPECT_EQ(f.pbFszH->width(), static_cast<int>(std::lround(fill.width() * 1.2)));
    EXPECT_EQ(f.Session().store->ui.Dragging, 0);
    // A dragged rectangle a quarter of the view fills it.
    const QSize before = f.pbFszH->size();
    // Taken after the first zoom, so that the quarter refers to the view as it is now.
    const int vw = f.sbFszH->viewport()->width(), vh = f.sbFszH->viewport()->height();
    f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, 10, 10);
    f.pbFszH->onMouseMove(Qt::ShiftModifier, 10 + vw / 4, 10 + vh / 4);
    f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, 10 + vw / 4, 10 + vh / 4);
    // A quarter of the view filling the whole asks for about 4 times the width; 3 leaves room for
    // rounding and the shape of the rectangle.
    EXPECT_GT(f.pbFszH->width(), before.width() * 3);
    // 全図: the box fills its scroll box again and the tool stays.
    f.ToolButtons[11]->click();
    // Lets pending layout and resize events through before the size is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.pbFszH->size(), fill);
    EXPECT_EQ(g.PlanMode, plan::kModeDimMeasure);
    EXPECT_TRUE(f.ToolButtons[6]->isEnabled());
    f.bbEnd->click();
  });
}

TEST(PlanHoverWindow, ColourSectionAndStandardClicks) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& store = *f.Session().store;
    auto& g = store.exca;
    Mouse m{f};
    {
      SCOPED_TRACE("standard display: the element's own line");
      f.RadioGroup1->clickItem(1);
      m.Click(Inside(m, g.excavation[1]));
      EXPECT_EQ(store.ui.HoverElement, 1);
      EXPECT_EQ(f.lbxListName->currentRow(), 1);
      EXPECT_NE(f.Edit5->text().toStdString().find(g.excavation[1].name()), std::string::npos);
      m.Click(m.At(-50, -50));
      EXPECT_EQ(f.Edit5->text().toStdString(), plan::kOutsideElements);
      f.RadioGroup1->clickItem(0);
    }
    {
      SCOPED_TRACE("色分");
      f.ToolButtons[7]->click();
      ASSERT_EQ(g.PlanMode, plan::kModeColour);
      m.Move(m.At(-50, -50));
      w.rig.dialogs->Expect(DialogResult::Ok, plan::kOutsideListMessage);
      m.Click(m.At(-50, -50));
      // Green sits in the middle byte, so this value reads the same whether red or blue is the
      // lowest byte.
      w.rig.dialogs->ExpectColor(0x00FF00);
      m.Click(Inside(m, g.excavation[0]));
      EXPECT_EQ(g.excavation[0].ccolor(), 0x00FF00);
      f.bbEnd->click();
    }
    {
      SCOPED_TRACE("断面: a plan line picked and reflected");
      f.ToolButtons[5]->click();
      ASSERT_EQ(g.PlanMode, plan::kModeSection);
      const auto& plan = store.plan;
      const auto& s = plan.Line(0, 0);
      // The line stores its ends in a form that EndPointIndex turns into an index of PlanPoints.
      const auto& a = plan.PlanPoints[static_cast<std::size_t>(excavation::EndPointIndex(s.FromPoint()))];
      const auto& b = plan.PlanPoints[static_cast<std::size_t>(excavation::EndPointIndex(s.ToPoint()))];
      // A point stands at its base position plus its offset, so both are added before the middle
      // is taken.
      m.Click(m.At((a.X() + a.DX() + b.X() + b.DX()) / 2, (a.Y() + a.DY() + b.Y() + b.DY()) / 2));
      EXPECT_EQ(store.ui.SectionPickLine, 0);
      EXPECT_EQ(f.Edit5->text().toStdString(), store.grid.GridLineNames[0].Text());
      f.Button2->click();
      ASSERT_EQ(g.SectionLineCount, 1);
      ASSERT_EQ(f.lbxListName->count(), 1);
      EXPECT_EQ(f.lbxListName->item(0)->text().toStdString(), "No.1  " + store.grid.GridLineNames[0].Text());
      // A hundred lines at most.
      g.SectionLineCount = 100;
      w.rig.dialogs->Expect(DialogResult::Ok, plan::kSectionLinesFullMessage);
      f.Button2->click();
      EXPECT_EQ(g.SectionLineCount, 100);
      // Back to the one line really entered, so that the deletion of row 0 takes the count from 1
      // to 0.
      g.SectionLineCount = 1;
      f.lbxListName->setCurrentRow(0);
      f.Button3->click();
      EXPECT_EQ(g.SectionLineCount, 0);
      f.bbEnd->click();
    }
  });
}

}  // namespace
}  // namespace mirn
