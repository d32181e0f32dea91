/*
 * Runs the plan's mode functions on a store built by a rig, with no window: a recording view keeps
 * what would be shown, such as the total's caption. The two largest tests are tables. Each case
 * gets a fresh rig in one mode, may adjust it, has the tool ended or undone once, and then passes
 * the checks common to the table before its own. The other tests cover the button for a kind and
 * mode, the undo flag and the selection reset. Most starting values differ from the expected ones,
 * so a missing reset shows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "excavation/exca_clear.h"
#include "excavation/recording_plan_view.h"
#include "geometry/geometry.h"
#include "plan/plan_modes.h"
#include "plan_rig.h"

using namespace mirn;
using namespace mirn::plan;
using namespace mirn::plan::rigs;
using excavation::TExcaElementRec;

namespace {

// A 2 m x 2 m element dug to `depth`: 4 m2, 4 x -depth m3.
TExcaElementRec TwoMetreSquare(float depth) {
  TExcaElementRec e;
  e.set_CPart(excavation::kPartFooting);
  e.set_Cdepth(depth);
  e.set_ptnum(4);
  // The corners run round the square in order, (0, 0), (2, 0), (2, 2), (0, 2), which gives the 4
  // m2 the expected totals rest on.
  e.set_point(0, 0, 0);
  e.set_point(1, 2, 0);
  e.set_point(2, 2, 2);
  e.set_point(3, 0, 2);
  // A state other than 0, so that a check can tell an element whose state was reset (0) from one
  // left alone (5).
  e.set_con(5);
  return e;
}

TEST(PlanModes, ActiveToolButton) {
  struct Case {
    std::int32_t kind, mode;
    ToolButton button;
  };
  // The button depends on the pair, not on the mode alone: kModeFrame gives bbItem3 for a footing
  // but None for an excavation, and kModeColour gives bbXingOffLine only for the excavation.
  const Case cases[] = {
      {kItemFooting, kModeDepth, ToolButton::BitBtn1},       {kItemFooting, kModeEdgeRef, ToolButton::BitBtn2},
      {kItemFooting, kModeEdgePick, ToolButton::BitBtn2},    {kItemFooting, kModeFrame, ToolButton::bbItem3},
      {kItemFooting, kModeBorder, ToolButton::bbItem4},      {kItemFooting, kModeMass, ToolButton::BitBtn4},
      {kItemFooting, kModeColour, ToolButton::None},         {kItemFooting, kModeStandard, ToolButton::None},
      {kItemExcavation, kModeDepth, ToolButton::BitBtn1},    {kItemExcavation, kModeColour, ToolButton::bbXingOffLine},
      {kItemExcavation, kModeSection, ToolButton::bbStLineAdd}, {kItemExcavation, kModeDimRef, ToolButton::bbXingDel},
      {kItemExcavation, kModeDimMeasure, ToolButton::bbXingDel}, {kItemExcavation, kModeDimMove, ToolButton::bbXingDel},
      {kItemExcavation, kModeDimDelete, ToolButton::bbXingDel}, {kItemExcavation, kModeDimDirect, ToolButton::bbXingDel},
      {kItemExcavation, kModeFrame, ToolButton::None},       {kItemExcavation, kModeStandard, ToolButton::None},
      {kItemNone, kModeDepth, ToolButton::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " / " + std::to_string(c.mode));
    EXPECT_EQ(ActiveToolButton(c.kind, c.mode), c.button);
  }
}

// A store in the given mode with leftovers of several tools at once: picks, frame points, marked
// dimension lines, a hit and an open section view. A case can therefore check what its mode clears
// and also what it must leave.
struct ModeRig {
  PlanRig rig;
  RecordingPlanView view;
  ModeRig(std::int32_t mode) {
    auto& g = rig.Exca();
    g.excavation = {TwoMetreSquare(-1.5f)};
    g.ExcaCount = 1;
    g.PlanMode = mode;
    // The list holds one element, so 3 and 4 name none in it; they are only there to be cleared.
    g.SelElemIdx = {3, 4};
    g.SelVertIdx = {1, 2};
    g.SelCount = 2;
    rig.store->ui.SelActive = 1;
    g.PickPointCount = 4;
    // Sets the first X and the last Y of the four picks, so a reset that skips one array or stops
    // before the fourth point is noticed.
    g.PickFrameX[0] = g.PickFrameY[3] = 7;
    g.DimLineCount = 2;
    g.DimLines[0].set_status(excavation::kDimFlagged);
    g.DimLines[1].set_status(excavation::kDimCancelled);
    rig.store->ui.HitIndex = 3;
    rig.store->ui.SectionViewOn = 1;
  }
  excavation::ExcavationGroup& g() { return rig.Exca(); }
};

TEST(PlanModes, EndOfInputByMode) {
  struct Case {
    const char* what;
    std::int32_t mode;
    // May be nullptr, which makes an empty std::function; the loop tests for that, because calling
    // an empty one throws.
    std::function<void(ModeRig&)> before;
    std::function<void(ModeRig&)> check;
  };
  const Case cases[] = {
      {"depth: picks cleared", kModeDepth, nullptr,
       [](ModeRig& m) {
         EXPECT_EQ(m.g().SelCount, 0);
         EXPECT_EQ(m.g().SelElemIdx[0], 0);
         EXPECT_EQ(m.rig.store->ui.SelActive, 0);
         // Ending the depth tool clears the picks but keeps the element's state, where the free
         // frame below does the reverse: state 0, SelCount still 2.
         EXPECT_EQ(m.g().excavation[0].con(), 5);
       }},
      {"free frame: element states, frame picks, computed", kModeFrameAdd,
       [](ModeRig& m) { m.g().ExcaComputed = 0; },
       [](ModeRig& m) {
         EXPECT_EQ(m.g().excavation[0].con(), 0);
         EXPECT_EQ(m.g().PickPointCount, 0);
         EXPECT_EQ(m.g().PickFrameX[0], 0.0f);
         EXPECT_EQ(m.g().PickFrameY[3], 0.0f);
         EXPECT_EQ(m.rig.store->ui.HitIndex, 9999);
         EXPECT_EQ(m.g().ExcaComputed, 1);
         EXPECT_EQ(m.g().SelCount, 2);
       }},
      {"boundary left open is dropped", kModeBorder,
       [](ModeRig& m) {
         m.g().CurBorder = 0;
         m.g().BorderCount[0] = 3;
       },
       [](ModeRig& m) {
         EXPECT_EQ(m.g().BorderCount[0], 0);
         EXPECT_EQ(m.g().BorderState[1], 0);
       }},
      {"closed adjacent-site boundary marks the floor", kModeBorderDone,
       [](ModeRig& m) {
         m.g().CurBorder = 1;
         m.g().BorderCount[1] = 5;
         m.g().BorderClosed = 1;
       },
       [](ModeRig& m) {
         // A closed boundary keeps its 5 points, while the open one in the case before loses its
         // 3.
         EXPECT_EQ(m.g().BorderCount[1], 5);
         EXPECT_EQ(m.g().BorderState[1], 1);  // floor 2
       }},
      {"section view closed", kModeSection, nullptr,
       [](ModeRig& m) { EXPECT_EQ(m.rig.store->ui.SectionViewOn, 0); }},
      {"dimension lines unmarked", kModeDimDelete, nullptr,
       [](ModeRig& m) {
         EXPECT_EQ(m.g().DimLines[0].status(), 0);
         EXPECT_EQ(m.g().DimLines[1].status(), 0);
       }},
      {"standard display unchanged", kModeStandard, nullptr,
       [](ModeRig& m) {
         EXPECT_EQ(m.g().SelCount, 2);
         EXPECT_EQ(m.g().PickPointCount, 4);
         EXPECT_EQ(m.g().DimLines[0].status(), excavation::kDimFlagged);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModeRig m(c.mode);
    // Runs after the constructor, so the case's values replace the common leftovers.
    if (c.before) c.before(m);
    EndToolInStore(*m.rig.store, 2, &m.view);
    EXPECT_EQ(m.g().PlanMode, kModeStandard);
    // The total afresh: 4 m2 x 1.5 m.
    EXPECT_FLOAT_EQ(m.g().ExcaTotal, 6.0f);
    // With no caption written, value_or gives a text that fails the comparison, where value()
    // would throw.
    EXPECT_EQ(m.view.lbListCaption.value_or(""), "根切総量 : 6.00m3");
    c.check(m);
  }
}

TEST(PlanModes, UndoByMode) {
  struct Case {
    const char* what;
    std::int32_t mode;
    std::function<void(ModeRig&)> before;
    std::function<void(ModeRig&)> check;
  };
  const Case cases[] = {
      {"colouring: every colour grey", kModeColour, nullptr,
       [](ModeRig& m) { EXPECT_EQ(m.g().excavation[0].ccolor(), 0x808080); }},
      {"depth: picks and list cleared", kModeDepth, nullptr,
       [](ModeRig& m) {
         EXPECT_EQ(m.g().SelCount, 0);
         EXPECT_EQ(m.view.lbxListNameClears, 1);
         EXPECT_EQ(m.g().PlanMode, kModeDepth);
       }},
      {"extra-digging lines: back to the reference line setting", kModeEdgePick, nullptr,
       [](ModeRig& m) {
         EXPECT_EQ(m.g().PlanMode, kModeEdgeRef);
         EXPECT_EQ(m.g().SelCount, 0);
         EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAX, 9999.0f);
         EXPECT_FLOAT_EQ(SharedGeometry().ExtPointBY, 9999.0f);
       }},
      {"free frame: back to the mode it came from", kModeFrameAdd,
       [](ModeRig& m) { m.rig.store->ui.PickKind = kModeFrame; },
       [](ModeRig& m) {
         // The mode to return to is taken from PickKind, which the case set to kModeFrame
         // beforehand.
         EXPECT_EQ(m.g().PlanMode, kModeFrame);
         EXPECT_EQ(m.g().PickPointCount, 0);
         EXPECT_EQ(m.g().PickFrameX[0], 0.0f);
       }},
      {"boundary: the last point removed", kModeBorder,
       [](ModeRig& m) { m.g().BorderCount[0] = 3; },
       [](ModeRig& m) { EXPECT_EQ(m.g().BorderCount[0], 2); }},
      {"boundary with no point stays empty", kModeBorder, nullptr,
       [](ModeRig& m) { EXPECT_EQ(m.g().BorderCount[0], 0); }},
      {"completed boundary: entered again", kModeBorderDone,
       [](ModeRig& m) {
         m.g().CurBorder = 1;
         m.g().BorderCount[1] = 5;
       },
       [](ModeRig& m) {
         // Undoing a completed boundary drops all 5 points and reopens the entry, whereas an open
         // boundary loses one point, 3 to 2.
         EXPECT_EQ(m.g().PlanMode, kModeBorder);
         EXPECT_EQ(m.g().BorderCount[1], 0);
       }},
      {"mass excavation: the count lowered once", kModeMass,
       [](ModeRig& m) {
         m.g().MassExcaCount = 2;
         m.rig.store->ui.MassAdded = 1;
       },
       [](ModeRig& m) {
         // MassAdded was 1, so the undo takes one off the count, 2 to 1, and sets the flag back to
         // 0.
         EXPECT_EQ(m.g().MassExcaCount, 1);
         EXPECT_EQ(m.rig.store->ui.MassAdded, 0);
         EXPECT_EQ(m.g().excavation[0].con(), 0);
       }},
      {"mass frame picked: back to the mass tool, computed", kModeMassPicked,
       [](ModeRig& m) { m.g().ExcaComputed = 0; },
       [](ModeRig& m) {
         EXPECT_EQ(m.g().PlanMode, kModeMass);
         EXPECT_EQ(m.g().ExcaComputed, 1);
         EXPECT_EQ(m.g().PickPointCount, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModeRig m(c.mode);
    // The snapshot holds one element at -1.0; the list has since changed.
    excavation::SaveExcaSnapshot(m.g());
    // Changed in the saved list only, so the total tells which list was used: 4 m2 x 1.0 m = 4
    // from the snapshot, against 6 + 8 = 14 from the two live elements.
    m.g().excavationrsv[0].set_Cdepth(-1.0f);
    m.g().excavation.push_back(TwoMetreSquare(-2.0f));
    m.g().ExcaCount = 2;
    m.rig.store->ui.UndoEmpty = 0;
    // Comes after the snapshot, so what a case sets here is not in the saved list.
    if (c.before) c.before(m);
    UndoInStore(*m.rig.store, &m.view);
    // An ASSERT, because several of the case checks read excavation[0]; on failure the whole test
    // ends, later cases included.
    ASSERT_EQ(m.g().excavation.size(), 1u);
    EXPECT_EQ(m.g().ExcaCount, 1);
    EXPECT_FLOAT_EQ(m.g().ExcaTotal, 4.0f);
    EXPECT_EQ(m.rig.store->ui.HitIndex, 9999);
    // An undo leaves PickedPoint at 0, not at the 9999 that ResetSelection gives it.
    EXPECT_EQ(m.rig.store->ui.PickedPoint, 0);
    c.check(m);
  }
  // Without a snapshot the list stays as it is.
  ModeRig m(kModeStandard);
  // The saved list is emptied and the flag set as well, so both agree that there is nothing to
  // restore.
  m.g().excavationrsv.clear();
  m.rig.store->ui.UndoEmpty = 1;
  UndoInStore(*m.rig.store, &m.view);
  EXPECT_EQ(m.g().excavation.size(), 1u);
  // No caption at all means the undo did not go on to show a total.
  EXPECT_FALSE(m.view.lbListCaption.has_value());
}

TEST(PlanModes, CaptionsAndCalculationSetTheUndoState) {
  PlanRig rig;
  auto& ui = rig.store->ui;
  rig.Exca().PlanMode = kModeStandard;
  // Each value set here is the opposite of, or far from, what ApplyModeToStore must leave:
  // UndoEmpty 0 becomes 1, ShowFrameLength 1 becomes 0, RefOffsetX 3 becomes 100.
  ui.UndoEmpty = 0;
  rig.Exca().ShowFrameLength = 1;
  SharedGeometry().ExtPointAX = 9999.0f;
  ui.RefOffsetX = 3;
  ApplyModeToStore(*rig.store);
  EXPECT_EQ(ui.UndoEmpty, 1);
  EXPECT_EQ(rig.Exca().ShowFrameLength, 0);
  EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAX, -100.0f);
  EXPECT_FLOAT_EQ(SharedGeometry().ExtPointBX, 100.0f);
  EXPECT_FLOAT_EQ(ui.RefOffsetX, 100.0f);
  MarkCalculated(*rig.store);
  EXPECT_EQ(ui.UndoEmpty, 0);
  // Set in the standard mode too, not only by the mass tool; it is the flag that the mass undo
  // tested above uses up.
  EXPECT_EQ(ui.MassAdded, 1);
  // The embankment height keeps the undo state.
  ui.UndoEmpty = 1;
  rig.Exca().PlanMode = kModeMount;
  MarkCalculated(*rig.store);
  EXPECT_EQ(ui.UndoEmpty, 1);
}

TEST(PlanModes, SelectionResetClearsPicksAndStateWords) {
  PlanRig rig;
  // One negative and one positive state word, on a point and on a line, since both kinds must
  // return to 0.
  rig.Point(0, 0, 0).SetState(-200);
  rig.Seg(0, 0, 0, 0).SetState(7);
  auto& ui = rig.store->ui;
  ui.ToolArmed = 1;
  ui.HitIndex = ui.HitVertex = ui.PickedPoint = ui.PickedLine = 2;
  ui.HitFound = ui.HitFound2 = 1;
  ui.DragRect = {1, 2, 3, 4};
  ResetSelection(*rig.store);
  EXPECT_EQ(ui.ToolArmed, 0);
  EXPECT_EQ(ui.HitIndex, 9999);
  EXPECT_EQ(ui.HitVertex, 9999);
  EXPECT_EQ(ui.PickedPoint, 9999);
  EXPECT_EQ(ui.PickedLine, 9999);
  EXPECT_EQ(ui.HitFound + ui.HitFound2, 0);
  // The empty braces give four zeros. The outer parentheses are needed because the macro would
  // otherwise split its arguments at the comma inside the template's angle brackets.
  EXPECT_EQ(ui.DragRect, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(rig.store->plan.PlanPoints[0].State(), 0);
  EXPECT_EQ(rig.store->plan.Line(0, 0).State(), 0);
}

}  // namespace
