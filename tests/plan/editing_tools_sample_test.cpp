/*
 * Drives the plan window's editing tools over a computed floor of the multi-floor sample and
 * checks the floor, modes, controls and undo that result. Each bench starts from a freshly written
 * project in its own folder. A test usually enters a tool, puts into the store what the hover or
 * the frame tool would have left there, and then clicks or calculates through the tool itself. The
 * store is the state they all share, so the order matters: tool first, then hits or picks, then
 * the mode, then the calculation. Lengths are typed in mm and stored in metres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/project_data.h"
#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "excavation/exca_list_texts.h"
#include "excavation/excavation_files.h"
#include "geometry/geometry.h"
#include "plan/calculation_command.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "plan/recording_tool_controls.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::plan;

namespace {

namespace pl = excavation::pick_layout;

// The multi-floor sample with floor 1 computed, its tools driven through
// recording controls.
struct SampleBench {
  // The order is fixed: the fixture is written before Data_Read loads it, the session opens on the
  // loaded state, and CurrentGL is set ahead of the calculation. Failures are reported with EXPECT
  // because the ASSERT macros return from the function they stand in, which a constructor does not
  // allow.
  SampleBench() {
    test::RunFixtureWriter({"project-multi", dir.path()});
    state.WorkDir = dir.path();
    state.WorkPath = dir.path() + "/";
    state.ProgDir = dir.path() + "/prog";
    state.SharedPath = state.ProgDir + "/";
    files::CreateFolder(state.ProgDir);
    TInputDefaultsRec defaults;
    EXPECT_EQ(Data_Read(state, defaults), DataReadResult::Loaded);
    session = std::make_unique<PlanSession>(state, &ui);
    EXPECT_TRUE(session->Open({}));
    G().CurrentGL = -0.3f;
    EXPECT_TRUE(session->Calculate(false).done);
    // The session and the tools get the same recording controls, so a test reads in ui what either
    // of them showed.
    tools = std::make_unique<PlanTools>(*session, ui);
    Store().items.PendingName = "根切";
  }
  TFszStore& Store() { return *session->store; }
  excavation::ExcavationGroup& G() { return session->store->exca; }
  // The listed names are cleared first so that lines of an earlier tool are not taken for picks of
  // this one. The mode is written last, so it stands whatever the two store calls before it chose.
  void Start(ToolButton b, std::int32_t mode) {
    ui.ClearLbxListName();
    StartToolInStore(Store(), b, 0, 0);
    ApplyModeToStore(Store());
    G().PlanMode = mode;
  }
  // Sends no position and no Move, so the tool acts on the hit fields the test stored beforehand.
  // Those fields must be set before each click that needs them.
  void Click(PlanMouseButton b = PlanMouseButton::Left) {
    PlanMouseEvent e;
    e.button = b;
    tools->Current().Press(e);
    tools->Current().Release(e);
  }
  // The result is not the same as a depth being applied: a refused depth for listed members still
  // gives true, a refused frame depth gives false. Tests therefore compare the floor as well.
  bool Calc() {
    CalculationResult r;
    return RunCalculationCommand(*tools, r);
  }
  // A picked frame, closed, as the frame tool leaves it.
  void PickedFrame(float x0, float y0, float x1, float y1, std::int32_t entry) {
    auto& g = G();
    // Each side runs 1 m past both corners so that neighbours cross and the frame can close. For
    // 1, 1, 5, 4 the lower side goes from (0, 1) to (6, 1) and the right one from (5, 0) to (5,
    // 5).
    const float sides[4][4] = {{x0 - 1, y0, x1 + 1, y0}, {x1, y0 - 1, x1, y1 + 1}, {x0 - 1, y1, x1 + 1, y1},
                               {x0, y0 - 1, x0, y1 + 1}};
    g.PickPointCount = 4;
    for (int i = 0; i < 4; ++i) {
      auto& p = g.PickPoints[static_cast<std::size_t>(i)];
      // The record is emptied before its ends are written, so nothing of an earlier pick stays in
      // its other fields.
      p = excavation::TPickPointRec{};
      p.SetAt<float>(pl::kX1, sides[i][0]);
      p.SetAt<float>(pl::kY1, sides[i][1]);
      p.SetAt<float>(pl::kX2, sides[i][2]);
      p.SetAt<float>(pl::kY2, sides[i][3]);
    }
    // A failure here leaves only this helper: the calling test goes on, with PickKind and
    // UndoEmpty not set.
    ASSERT_TRUE(ClosePickedFrame(Store()));
    // The callers pass the mode the pick was entered from, which is also the one they expect back
    // after a calculation that went through.
    Store().ui.PickKind = entry;
    Store().ui.UndoEmpty = 1;
  }

  // Members are destroyed from the last to the first: the tools go before the session they work
  // on, the session before the state and controls it was given, and the folder last.
  test::TempDir dir;
  ProgramState state;
  RecordingToolControls ui;
  std::unique_ptr<PlanSession> session;
  std::unique_ptr<PlanTools> tools;
};

// Reads the element as it stands now, so the expected line has to be built before a calculation
// changes the depth.
std::string ListLine(const SampleBench& b, int i) {
  const auto& e = b.session->store->exca.excavation[static_cast<std::size_t>(i)];
  return "#" + excavation::ElementNumberText(i) + " " + e.name() + " [" + FormatFixed3(e.Cdepth()) + "]";
}

TEST(DepthTool, ClicksListMembersAndTypedDepthApplies) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  b.Start(ToolButton::BitBtn1, kModeDepth);
  ASSERT_GE(b.G().ExcaCount, 3);
  // The list grows to 2, 0, 1; the next click on 0 leaves 2, 1 and the last one appends it again,
  // giving 2, 1, 0. A member put back goes to the end, not to its old place.
  for (int i : {2, 0, 1, 0, 0}) {
    b.Store().ui.HoverElement = i;
    b.Click();
  }
  // The second click on element 1 (index 0) took it out, the third put it back.
  EXPECT_EQ(b.ui.list, (std::vector<std::string>{ListLine(b, 2), ListLine(b, 1), ListLine(b, 0)}));
  EXPECT_TRUE(b.ui.Enabled(Ctl::bbItem6));
  // Outside every element nothing is listed.
  b.Store().ui.HoverElement = 3333;
  b.Click();
  EXPECT_EQ(b.ui.list.size(), 3u);

  // A two hundred and first member is refused.
  {
    const auto held = b.ui.list;
    // Only the list control is filled, so the limit is met by its lines. The filler matches no
    // element, which makes the click on element 4 a new member and not one to take out.
    b.ui.list.resize(kMaxPickedPairs, "#999 X [0.000]");
    b.Store().ui.HoverElement = 4;
    dialogs->Expect(DialogResult::Ok, kPickedPairsFullMessage);
    b.Click();
    EXPECT_EQ(b.ui.list.size(), static_cast<std::size_t>(kMaxPickedPairs));
    // The three real members come back, as the calculations below work on what is listed.
    b.ui.list = held;
  }

  // A full copy of the elements, used both to show that refusals change nothing and to check the
  // undo at the end.
  const auto before = b.G().excavation;
  struct Refusal {
    const char* typed;
    const char* text;
    DialogResult answer;
  };
  // The zero depth is a question, so it is answered No to stop there; the other two are plain
  // messages. The dialog has to be expected before the calculation that raises it.
  for (const Refusal& r : {Refusal{"", kListedDepthEmptyMessage, DialogResult::Ok},
                           Refusal{"0", kListedDepthPositiveQuestion, DialogResult::No},
                           Refusal{"-100000", kListedDepthTooLargeMessage, DialogResult::Ok}}) {
    SCOPED_TRACE(r.typed);
    b.ui.SetText(Ctl::Edit3, r.typed);
    dialogs->Expect(r.answer, r.text);
    ASSERT_TRUE(b.Calc());
    EXPECT_TRUE(b.G().excavation == before);
    // Each row starts from the same mode, whatever the refusal before it left.
    b.G().PlanMode = kModeDepth;
  }
  b.ui.SetText(Ctl::Edit3, "-1500");
  ASSERT_TRUE(b.Calc());
  EXPECT_EQ(b.G().PlanMode, kModeDepth);
  for (int i : {0, 1, 2}) EXPECT_FLOAT_EQ(b.G().excavation[static_cast<std::size_t>(i)].Cdepth(), -1.5f);
  // The selection takes the order of the list, 2, 1, 0, and not that of the elements.
  ASSERT_EQ(b.G().SelCount, 3);
  EXPECT_EQ(b.G().SelElemIdx[0], 2);
  EXPECT_EQ(b.G().SelElemIdx[1], 1);
  EXPECT_EQ(b.G().SelElemIdx[2], 0);
  // At 0 there is a state to go back to, and the button's text changes along with it.
  EXPECT_EQ(b.Store().ui.UndoEmpty, 0);
  EXPECT_EQ(b.ui.Text(Ctl::bbItem1), "元に戻す");
  // Undo brings the depths back.
  UndoInStore(b.Store(), &b.ui);
  EXPECT_TRUE(b.G().excavation == before);
}

// The name decides what deleting does: a member with a * part number is removed from the elements,
// while one without it keeps its place with atri -1 and depth 0.
TEST(DepthTool, DeleteTakesOutCutPartsAndKeepsTheOthersUncounted) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  b.Start(ToolButton::BitBtn1, kModeDepth);
  auto& g = b.G();
  const int count = g.ExcaCount;
  g.excavation[1].set_name("F1*2");
  // Held by name because the element moves: once index 1 is removed, the third element stands at
  // index 1.
  const std::string third = g.excavation[2].name();
  for (int i : {0, 1}) {
    b.Store().ui.HoverElement = i;
    b.Click();
  }
  b.ui.SetItemIndex(Ctl::RadioGroup7, excavation::kYoboriDelete);
  ASSERT_TRUE(b.Calc());
  ASSERT_EQ(g.ExcaCount, count - 1);
  EXPECT_EQ(g.excavation[0].atri(), -1);
  EXPECT_EQ(g.excavation[0].Cdepth(), 0);
  EXPECT_EQ(g.excavation[1].name(), third);
  // The list has to be emptied with the deletion, since its lines carry element numbers that no
  // longer fit after the shift.
  EXPECT_TRUE(b.ui.list.empty());
  EXPECT_EQ(b.Store().ui.DeleteMembers, 0);
}

TEST(DepthTool, ExtraDiggingRecalculatedFromTheBodyOutline) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  b.Start(ToolButton::BitBtn1, kModeDepth);
  auto& g = b.G();
  const auto original = g.excavation[0];
  // The outline pushed aside: the recalculation builds it again from the
  // member's body outline at the same depth.
  for (int v = 0; v < g.excavation[0].ptnum(); ++v) g.excavation[0].set_x(v, g.excavation[0].x(v) + 0.3f);
  b.Store().ui.HoverElement = 0;
  b.Click();
  // The depth goes back in as text in mm, the unit of the field, so that only the outline can
  // differ from the original.
  b.ui.SetText(Ctl::Edit3, FormatFixed0(original.Cdepth() * 1000));
  b.ui.SetItemIndex(Ctl::RadioGroup7, excavation::kYoboriRedo);
  ASSERT_TRUE(b.Calc());
  ASSERT_EQ(g.excavation[0].ptnum(), original.ptnum());
  for (int v = 0; v < original.ptnum(); ++v) {
    // The outline is built anew and not copied back, so the points are compared to within half a
    // millimetre.
    EXPECT_NEAR(g.excavation[0].x(v), original.x(v), 0.0005) << v;
    EXPECT_NEAR(g.excavation[0].y(v), original.y(v), 0.0005) << v;
  }
  EXPECT_EQ(g.ExcaComputed, 1);
}

// The reference line is kept in the shared geometry, not in the store, and the picked edges are in
// the selection. The test first sets the line, then picks an edge, and last moves that edge onto
// the line.
TEST(EdgeAlignTool, ReferenceEdgeMovedByTheShownOffsetAndEdgesAligned) {
  SampleBench b;
  b.Start(ToolButton::BitBtn2, kModeEdgeRef);
  auto& g = b.G();
  auto& ui = b.Store().ui;
  auto& geo = SharedGeometry();
  const auto& e0 = g.excavation[0];
  const float x0 = e0.x(0), y0 = e0.y(0), x1 = e0.x(1), y1 = e0.y(1);
  ui.HitIndex2 = 7, ui.HitIndex = 0, ui.HitVertex = 0;
  b.Click();
  // The edge is drawn out by 100 times its own length at both ends, so that edges far along the
  // floor still meet the line.
  EXPECT_FLOAT_EQ(geo.ExtPointAX, x0 - 100 * (x1 - x0));
  EXPECT_FLOAT_EQ(geo.ExtPointBY, y1 + 100 * (y1 - y0));
  EXPECT_TRUE(b.ui.Enabled(Ctl::Button1));
  // Kept before the second click, as the moved line is compared with these and the last check
  // needs the height again.
  const float ay = geo.ExtPointAY, by = geo.ExtPointBY, ax = geo.ExtPointAX;
  // The same edge again: moved by the offset the hover showed (mm).
  ui.RefOffsetX = 0, ui.RefOffsetY = -200;
  b.Click();
  EXPECT_FLOAT_EQ(geo.ExtPointAY, ay - 0.2f);
  EXPECT_FLOAT_EQ(geo.ExtPointBY, by - 0.2f);
  EXPECT_FLOAT_EQ(geo.ExtPointAX, ax);

  // Edges to move: a left click toggles the pair, a right click on an edge
  // makes it the reference line.
  g.PlanMode = kModeEdgePick;
  ui.HitIndex2 = 7, ui.HitIndex = 1, ui.HitVertex = 0;
  // Two clicks add the pair and take it out again, so the count is back at 0; the third leaves it
  // picked for the calculation.
  b.Click();
  b.Click();
  EXPECT_EQ(g.SelCount, 0);
  b.Click();
  ASSERT_EQ(g.SelCount, 1);
  // A right click on the upper edge of the first element makes it the
  // reference line and leaves the picks; a right click on the lower edge
  // brings that one back.
  ui.HitIndex = 0, ui.HitVertex = 2;
  b.Click(PlanMouseButton::Right);
  EXPECT_FLOAT_EQ(geo.ExtPointAY, e0.y(2) - 100 * (e0.y(3) - e0.y(2)));
  EXPECT_EQ(g.SelCount, 1);
  ui.HitIndex = 0, ui.HitVertex = 0;
  b.Click(PlanMouseButton::Right);
  // The right click built the line from the edge itself, without the earlier offset, so the 0.2 m
  // is taken off again by hand to match refY.
  geo.ExtPointAY -= 0.2f, geo.ExtPointBY -= 0.2f;
  const float refY = ay - 0.2f;
  ASSERT_TRUE(b.Calc());
  const auto& e1 = g.excavation[1];
  // The lower edge of the element now lies on the reference line (the first
  // element's lower edge moved down by 0.2 m).
  EXPECT_NEAR(e1.y(0), refY, 0.001);
  EXPECT_NEAR(e1.y(1), refY, 0.001);
  EXPECT_EQ(g.PlanMode, kModeEdgePick);
  EXPECT_EQ(g.SelCount, 0);
  // After the alignment the line and the last hit are both back at 9999, so the next edge cannot
  // be moved onto a line that is no longer shown.
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 9999.0f);
  EXPECT_EQ(b.Store().ui.PrevHit, 9999);
  EXPECT_EQ(g.ExcaComputed, 1);
}

TEST(FreeFrameTool, CalculationPutsTheFrameFirstAndUndoRestores) {
  test::ScopedDialogs dialogs;
  struct Case {
    std::int32_t part;
    const char* name;
    std::int32_t mode;
  };
  // The element's part is the pending part plus 90: 0 gives 90 and 6 gives 96. The bench is made
  // inside the loop so that each case has an untouched floor.
  for (const Case& c : {Case{90, "根切", kModeFrameAdd}, Case{96, "すき取", kModeFrameStrip}}) {
    SCOPED_TRACE(c.name);
    SampleBench b;
    b.Start(ToolButton::bbItem3, kModeFrame);
    b.Store().items.PendingPart = c.part - 90;
    b.Store().items.PendingName = c.name;
    auto& g = b.G();
    const auto before = g.excavation;
    b.PickedFrame(1, 1, 5, 4, kModeFrame);
    // Closing the frame sets a mode of its own, so the one under test is written afterwards.
    g.PlanMode = c.mode;
    b.ui.SetText(Ctl::Edit3, "");
    dialogs->Expect(DialogResult::Ok, kFrameDepthEmptyMessage);
    // Unlike the listed members' depth, an empty frame depth makes the command itself return
    // false. The picked frame stays, so the same pick serves the next calculation.
    EXPECT_FALSE(b.Calc());
    EXPECT_TRUE(g.excavation == before);
    b.ui.SetText(Ctl::Edit3, "-2500");
    ASSERT_TRUE(b.Calc());
    ASSERT_EQ(g.excavation.size(), before.size() + 1);
    EXPECT_EQ(g.excavation[0].CPart(), c.part);
    EXPECT_EQ(g.excavation[0].name(), c.name);
    EXPECT_FLOAT_EQ(g.excavation[0].Cdepth(), -2.5f);
    EXPECT_EQ(g.PlanMode, kModeFrame);
    EXPECT_EQ(g.PickPointCount, 0);
    EXPECT_EQ(g.ExcaComputed, 1);
    UndoInStore(b.Store(), &b.ui);
    EXPECT_TRUE(g.excavation == before);
  }
}

// Floor 2 is used because it has frames from the floor below, which a mass excavation must cut
// without losing or doubling their area.
TEST(MassExcaTool, SecondMassExcavationStandsFirstAndUndoLowersTheCount) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  b.session->ChangeFloor(2);
  // Set after the floor change and before the calculation, which has to be run again for the new
  // floor.
  b.G().YoboriTargets.fill(1);
  b.G().CurrentGL = -0.3f;
  ASSERT_TRUE(b.session->Calculate(false).done);
  auto& g = b.G();
  ASSERT_GE(g.FrameBelowCount, 1);
  // Frames from below carried over once: the mass excavations inside one
  // cut it into pieces that cover it once.
  auto belowArea = [&] {
    // Deleted elements, those with atri -1, are left out. The absolute value makes the sum
    // independent of the direction an outline runs in, and halving turns the doubled area into the
    // area.
    double a = 0;
    for (const auto& e : g.excavation)
      if (e.atri() != -1 && e.name().find("下階") != std::string::npos)
        a += std::fabs(static_cast<double>(excavation::clip::SignedArea2(excavation::clip::PointsOf(e)))) / 2;
    return a;
  };
  const double below = belowArea();
  ASSERT_GT(below, 0);
  b.Start(ToolButton::BitBtn4, kModeMass);
  b.PickedFrame(-1, -1, 7, 7, kModeMass);
  g.PlanMode = kModeMassPicked;
  b.ui.SetText(Ctl::Edit3, "-6000");
  ASSERT_TRUE(b.Calc());
  EXPECT_EQ(g.MassExcaCount, 1);
  EXPECT_EQ(g.PlanMode, kModeMass);
  EXPECT_EQ(g.excavation[0].name(), "総掘#1");
  // The second one, picked again after the calculation.
  b.PickedFrame(5, -1, 13, 7, kModeMass);
  g.PlanMode = kModeMassPicked;
  b.ui.SetText(Ctl::Edit3, "-7000");
  ASSERT_TRUE(b.Calc());
  EXPECT_EQ(g.MassExcaCount, 2);
  // The new one stands first after what earlier mass excavations carried
  // over.
  const std::size_t carried = g.excaallpickup.size();
  ASSERT_LT(carried, g.excavation.size());
  EXPECT_EQ(g.excavation[carried].name(), "総掘#2");
  EXPECT_EQ(g.excavation[carried].CPart(), 11);
  EXPECT_FLOAT_EQ(g.excavation[carried].Cdepth(), -7.0f);
  int first = 0;
  // The comparison adds 1 for each match: the first excavation must be there once, neither lost
  // nor repeated by the second calculation.
  for (const auto& e : g.excavation) first += e.name() == "総掘#1";
  EXPECT_EQ(first, 1);
  EXPECT_NEAR(belowArea(), below, 0.001);
  EXPECT_EQ(g.ExcaComputed, 1);
  UndoInStore(b.Store(), &b.ui);
  EXPECT_EQ(g.MassExcaCount, 1);
  // An eleventh mass excavation is refused.
  g.MassExcaCount = kMaxMassPerFloor;
  b.PickedFrame(1, 1, 2, 2, kModeMass);
  g.PlanMode = kModeMassPicked;
  const auto held = g.excavation;
  dialogs->Expect(DialogResult::Ok, kMassCountFullMessage);
  EXPECT_FALSE(b.Calc());
  EXPECT_TRUE(g.excavation == held);
  EXPECT_EQ(g.MassExcaCount, kMaxMassPerFloor);
}

TEST(BorderTool, PointsByClickAndTypedOffsetsCloseAndTrim) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  b.Start(ToolButton::bbItem4, kModeBorder);
  auto& g = b.G();
  auto& ui = b.Store().ui;
  auto& geo = SharedGeometry();
  // A right click adds nothing; the point comes from the offsets typed from
  // the picked plan point (point 0 at 0, 0).
  b.Click(PlanMouseButton::Right);
  EXPECT_EQ(g.PlanMode, -1);
  EXPECT_EQ(g.BorderCount[0], 0);
  ui.PickedPoint = 0;
  // The offsets are in mm from the plan point: -1000 from 0 gives -1 m. Enter in the second field
  // adds the point and brings the mode back from -1.
  b.ui.SetText(Ctl::Edit1, "-1000");
  b.ui.SetText(Ctl::Edit2, "-1000");
  b.tools->Current().EditEnter(Ctl::Edit2);
  EXPECT_EQ(g.PlanMode, kModeBorder);
  ASSERT_EQ(g.BorderCount[0], 1);
  EXPECT_FLOAT_EQ(g.BorderX[0][0], -1);
  EXPECT_FLOAT_EQ(g.BorderY[0][0], -1);
  // Clicks: the anchor and offset the hover left.
  auto clickAt = [&](float x, float y, std::int32_t hit2) {
    ui.RefFootX = 0, ui.RefFootY = 0;
    geo.ExtPointAX = x * 1000, geo.ExtPointAY = y * 1000;
    ui.HitIndex2 = hit2;
    b.Click();
  };
  clickAt(7, -1, 9999);
  clickAt(7, 7, 9999);
  // With three points a click on the first adds it again.
  clickAt(-1, -1, 9999);
  EXPECT_EQ(g.BorderCount[0], 4);
  EXPECT_EQ(g.BorderClosed, 0);
  // Cutting the count back drops the repeated corner, so the next click adds the real fourth one.
  g.BorderCount[0] = 3;
  clickAt(-1, 7, 9999);
  // With four, it closes on the first point.
  clickAt(-1, -1, 0);
  EXPECT_EQ(g.BorderClosed, 1);
  // The closing point is stored as a fifth one equal to the first, so the outline ends where it
  // began.
  ASSERT_EQ(g.BorderCount[0], 5);
  EXPECT_FLOAT_EQ(g.BorderX[0][4], -1);
  EXPECT_EQ(g.PlanMode, kModeBorderDone);
  EXPECT_EQ(b.ui.Text(Ctl::bbItem1), "再指定");
  EXPECT_TRUE(b.ui.Enabled(Ctl::bbItem6));
  // The trim: the elements across x = 7 are cut at the boundary.
  std::vector<std::size_t> across;
  for (std::size_t i = 0; i < g.excavation.size(); ++i) {
    const auto& e = g.excavation[i];
    float lo = 9999, hi = -9999;
    for (int v = 0; v < e.ptnum(); ++v) lo = std::min(lo, e.x(v)), hi = std::max(hi, e.x(v));
    // The 0.1 m on either side leaves out elements that only touch the line, and the y limit those
    // that start below the boundary's lower side at -1.
    if (e.atri() != -1 && lo < 6.9f && hi > 7.1f && e.y(0) > -0.9f) across.push_back(i);
  }
  ASSERT_FALSE(across.empty());
  ASSERT_TRUE(b.Calc());
  EXPECT_EQ(g.PlanMode, kModeBorder);
  // The same indices are read after the trim, so this also relies on the cut elements keeping
  // their places.
  for (std::size_t i : across) {
    const auto& e = g.excavation[i];
    for (int v = 0; v < e.ptnum(); ++v) EXPECT_LE(e.x(v), 7.001f) << e.name();
  }
  // Once closed, a click in the boundary mode starts the temporary one again.
  b.Click();
  EXPECT_EQ(g.BorderCount[0], 0);
  EXPECT_EQ(g.BorderClosed, 0);
}

TEST(BorderTool, BoundaryFromTheBodyOutlineLeavesTheRegisterAlone) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  // The file is read before the tool starts, and the conditions in memory are counted too, so a
  // condition added for the outline would show in either.
  const auto reg = files::ReadFile(b.dir / "YoboriRegister.mrn");
  ASSERT_TRUE(reg);
  const auto conditions = b.Store().yobori.YoboriList.size();
  b.Start(ToolButton::bbItem4, kModeBorderDone);
  auto& g = b.G();
  const auto before = g.excavation;
  b.ui.SetChecked(Ctl::CheckBox7, true);
  b.ui.SetText(Ctl::Edit4, "");
  ASSERT_TRUE(b.Calc());
  EXPECT_EQ(g.BorderClosed, 1);
  ASSERT_GE(g.BorderCount[0], 5);
  // The outline of the members themselves (offset "0"): it runs round the
  // corner footings F1 (2.4 m) at 0, 0.
  float minX = 9999;
  for (int i = 0; i < g.BorderCount[0]; ++i) minX = std::min(minX, g.BorderX[0][static_cast<std::size_t>(i)]);
  // Half of 2.4 m lies to the left of 0, so the leftmost point is at -1.2.
  EXPECT_NEAR(minX, -1.2f, 0.001);
  EXPECT_EQ(b.Store().yobori.YoboriList.size(), conditions);
  EXPECT_EQ(*files::ReadFile(b.dir / "YoboriRegister.mrn"), *reg);
  EXPECT_EQ(g.excavation.size(), before.size());
}

TEST(MountTool, HeightStoredWithTheEmbankmentFrames) {
  test::ScopedDialogs dialogs;
  SampleBench b;
  b.session->ChangeFloor(2);
  auto& g = b.G();
  g.YoboriTargets.fill(1);
  ASSERT_TRUE(b.session->Calculate(false).done);
  g.BorderCount[0] = 0;
  // The last point repeats the first, which closes the rectangle; the count is set to 0 before so
  // that no earlier point stays in it.
  for (auto [x, y] : {std::pair{-3.0f, -3.0f}, {15.0f, -3.0f}, {15.0f, 9.0f}, {-3.0f, 9.0f}, {-3.0f, -3.0f}})
    AddBorderPoint(b.Store(), x, y);
  b.session->BuildMountFrames();
  ASSERT_GT(g.MountCount, 0);
  g.PlanMode = kModeMount;
  b.Store().ui.UndoEmpty = 1;
  b.ui.SetText(Ctl::Edit3, "500");
  ASSERT_TRUE(b.Calc());
  EXPECT_EQ(g.MountPresent, 1);
  EXPECT_FLOAT_EQ(g.MountHeight, 0.5f);
  // Storing the height adds no undo state, so the flag keeps the value set above.
  EXPECT_EQ(b.Store().ui.UndoEmpty, 1);
  // The session is closed before the file is read, so the check is on what stays on disk and not
  // on the store.
  b.session->Close();
  const auto file = files::ReadFile(b.dir / "EMount2.mrn");
  ASSERT_TRUE(file);
  const auto mount = excavation::DecodeMountFile(*file, excavation::kMaxFrames);
  EXPECT_FLOAT_EQ(mount.mountHeight, 0.5f);
  EXPECT_EQ(static_cast<int>(mount.frames.size()), g.MountCount);
}

}  // namespace
