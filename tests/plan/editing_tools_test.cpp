/*
 * Checks the frame tool and the editing functions beneath the tools on a small bench with one
 * rectangular element, 0 to 10 by 0 to 6, so that every expected coordinate can be worked out by
 * hand. The frame tests pick sides through the tool and follow the mode from open to closed; the
 * others call the functions on the store directly. Picks, modes and counts live in the bench's
 * store, while the reference line lives in the shared geometry, which a test must set before it
 * aligns or measures.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/program_state.h"
#include "geometry/geometry.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "plan/recording_tool_controls.h"
#include "support/scoped_dialogs.h"
#include "tool_bench.h"

using namespace mirn;
using namespace mirn::plan;

namespace {

namespace pl = excavation::pick_layout;
using excavation::TExcaElementRec;
using bench::FramePoints;
using bench::ToolBench;

// Sides are numbered 0 lower, 1 right, 2 upper and 3 left. Closing has to sort them, so the
// corners come out the same, anticlockwise from the lower left, for each picking order.
TEST(FrameTool, FourSidesInAnyOrderCloseFromTheLowerLeftCorner) {
  const std::vector<std::pair<float, float>> expected = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3}, {2, 3, 1, 0}, {3, 0, 2, 1}, {1, 2, 0, 3}}) {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]) +
                 std::to_string(order[3]));
    ToolBench b;
    StartToolInStore(b.Store(), ToolButton::bbItem3, 0, 0);
    b.PickRectangle(order);
    EXPECT_EQ(b.G().PlanMode, kModeFrameAdd);
    EXPECT_EQ(b.Store().ui.SidesCut, 0);
    EXPECT_TRUE(b.ui.Enabled(Ctl::bbItem6));
    EXPECT_EQ(b.ui.fontColours[Ctl::bbItem6], colours::Red);
    ASSERT_EQ(b.G().PickPointCount, 4);
    EXPECT_EQ(FramePoints(b.G()), expected);
    // Each side runs from its frame point to the next one.
    const auto& first = b.G().PickPoints[0];
    EXPECT_FLOAT_EQ(first.GetAt<float>(pl::kX2), 10);
    EXPECT_FLOAT_EQ(first.GetAt<float>(pl::kY2), 0);
    // Closing moves the side's ends, but it still names the element it was picked from.
    EXPECT_EQ(first.GetAt<std::int32_t>(pl::kElement), 0);
  }
}

TEST(FrameTool, SidesFoundByTheHoverUnderTheCursor) {
  ToolBench b;
  StartToolInStore(b.Store(), ToolButton::bbItem3, 0, 0);
  // The move comes first because the press uses the hit that the hover found. Px and Py turn plan
  // coordinates into the pixels a mouse event carries.
  auto moveAndClick = [&](float x, float y) {
    PlanMouseEvent e;
    e.x = ToolBench::Px(x);
    e.y = ToolBench::Py(y);
    b.tools.Current().Move(e);
    b.tools.Current().Press(e);
    b.tools.Current().Release(e);
  };
  // On the right edge, then its two cuts; the side is the edge's line.
  moveAndClick(10, 3);
  ASSERT_EQ(b.G().PlanMode, kModeRunPicked);
  EXPECT_EQ(b.Store().ui.PickKind, kModeFrame);
  moveAndClick(10, -1);
  moveAndClick(10, 7);
  EXPECT_EQ(b.G().PlanMode, kModeFrame);
  ASSERT_EQ(b.G().PickPointCount, 1);
  const auto& side = b.G().PickPoints[0];
  EXPECT_FLOAT_EQ(side.GetAt<float>(pl::kX1), 10);
  // The cuts lie 1 m beyond the edge's ends at 0 and 6, so a side may be longer than the edge it
  // was taken from.
  EXPECT_FLOAT_EQ(side.GetAt<float>(pl::kY1), -1);
  EXPECT_FLOAT_EQ(side.GetAt<float>(pl::kY2), 7);
  EXPECT_EQ(side.GetAt<std::int32_t>(pl::kVertex), 1);
}

TEST(FrameTool, SidesThatDoNotCloseLeaveTheFrameOpen) {
  ToolBench b;
  StartToolInStore(b.Store(), ToolButton::bbItem3, 0, 0);
  b.PickRectangle({0, 1, 2, 0});
  // The lower side picked twice and no left side: the upper one is crossed
  // only by the right side.
  EXPECT_EQ(b.G().PlanMode, kModeFrame);
  EXPECT_EQ(b.G().PickPointCount, 4);
  // The flag records that four sides were there but did not close, and the calculation button was
  // not coloured.
  EXPECT_EQ(b.Store().ui.SidesCut, 1);
  EXPECT_EQ(b.ui.fontColours.count(Ctl::bbItem6), 0u);
  // Nothing moved: the upper side still ends where it was cut.
  const auto& upper = b.G().PickPoints[2];
  EXPECT_FLOAT_EQ(upper.GetAt<float>(pl::kX1), -1);
  EXPECT_FLOAT_EQ(upper.GetAt<float>(pl::kX2), 11);
  // A click on an earlier side takes it out; the frame then closes once the
  // missing side is added.
  b.Store().ui.HitFound = 1;
  // The index is that of the picked side here, 3 being the repeated lower one, and 9999 says that
  // no element edge was hit. Taking out that side leaves lower, right and upper, so the left one
  // completes the frame.
  b.Store().ui.HitIndex = 3;
  b.Store().ui.HitVertex = 9999;
  b.ClickAt(5, 3);
  EXPECT_EQ(b.G().PickPointCount, 3);
  b.PickRectangle({3});
  EXPECT_EQ(b.G().PlanMode, kModeFrameAdd);
}

// The mode after closing depends on how the frame was begun: the free frame button with pending
// part 6 leads to the stripping mode, the mass button to its own mode with the depth field
// focused.
TEST(FrameTool, StrippingFrameAndMassFrameTakeTheirNextModes) {
  ToolBench strip;
  strip.Store().items.PendingPart = 6;
  StartToolInStore(strip.Store(), ToolButton::bbItem3, 0, 0);
  strip.PickRectangle({0, 1, 2, 3});
  EXPECT_EQ(strip.G().PlanMode, kModeFrameStrip);

  ToolBench mass;
  StartToolInStore(mass.Store(), ToolButton::BitBtn4, 0, 0);
  mass.PickRectangle({0, 1, 2, 3});
  EXPECT_EQ(mass.G().PlanMode, kModeMassPicked);
  EXPECT_TRUE(mass.ui.Enabled(Ctl::bbItem1));
  EXPECT_TRUE(mass.ui.Enabled(Ctl::bbItem6));
  EXPECT_EQ(mass.ui.focused, Ctl::Edit3);
}

TEST(FrameTool, ThirtyFifthSideIsRefused) {
  test::ScopedDialogs dialogs;
  ToolBench b;
  StartToolInStore(b.Store(), ToolButton::bbItem3, 0, 0);
  // Setting the count alone makes the table full; the hit below is a valid edge, so the full table
  // is what refuses it.
  b.G().PickPointCount = excavation::kMaxPickPoints;
  b.Store().ui.HitFound = 1;
  b.Store().ui.HitIndex = 0;
  b.Store().ui.HitVertex = 0;
  dialogs->Expect(DialogResult::Ok, kFrameSidesFullMessage);
  b.ClickAt(5, 3);
  EXPECT_EQ(b.G().PickPointCount, excavation::kMaxPickPoints);
  EXPECT_EQ(b.G().PlanMode, kModeFrame);
}

TEST(FrameTool, CornerMovedByClickOrByTypedOffsets) {
  test::ScopedDialogs dialogs;
  ToolBench b;
  auto& plan = b.Store().plan;
  // The point's own offset counts as well: its place is 20 + 0.5 in x and 30 + 0 in y, and the
  // offsets in mm are added to that.
  plan.PlanPoints[0].SetX(20);
  plan.PlanPoints[0].SetY(30);
  plan.PlanPoints[0].SetDX(0.5f);
  plan.PlanPoints[0].SetDY(0);
  plan.PlanPointCount = 1;
  StartToolInStore(b.Store(), ToolButton::bbItem3, 0, 0);
  b.PickRectangle({0, 1, 2, 3});
  ASSERT_EQ(b.G().PlanMode, kModeFrameAdd);
  // The hover chose plan point 0 and frame point 1 (10, 0) and showed the
  // offsets; with Ｘ固定 the corner keeps its x.
  b.Store().ui.PickedPoint = 0;
  b.Store().ui.HitIndex = 1;
  b.ui.SetText(Ctl::Edit1, " 300");
  b.ui.SetText(Ctl::Edit2, " -200");
  b.ui.SetItemIndex(Ctl::RadioGroup4, 1);
  b.ClickAt(10, 0);
  EXPECT_FLOAT_EQ(b.G().PickFrameX[1], 10);
  // 30 - 0.2 = 29.8. The x offset of 300 would have given 20.8, but x is held at 10.
  EXPECT_FLOAT_EQ(b.G().PickFrameY[1], 29.8f);
  EXPECT_FLOAT_EQ(b.G().PickPoints[0].GetAt<float>(pl::kY2), 29.8f);  // the lower side's end
  EXPECT_FLOAT_EQ(b.G().PickPoints[1].GetAt<float>(pl::kY1), 29.8f);  // the right side's start
  EXPECT_EQ(b.ui.colours[Ctl::Edit1], colours::Lime);
  // A right click waits for typed offsets; Enter in Y moves the corner.
  b.ui.SetItemIndex(Ctl::RadioGroup4, 0);
  b.ClickAt(10, 29.8f, PlanMouseButton::Right);
  // The negated mode marks the wait for typed offsets and keeps which mode to return to.
  EXPECT_EQ(b.G().PlanMode, -kModeFrameAdd);
  EXPECT_EQ(b.ui.Text(Ctl::Edit1), "");
  EXPECT_EQ(b.ui.colours[Ctl::Edit2], colours::Yellow);
  EXPECT_EQ(b.ui.focused, Ctl::Edit1);
  b.ui.SetText(Ctl::Edit1, "1000");
  b.tools.Current().EditEnter(Ctl::Edit1);
  // Enter in the first field copies its text into the second as a starting value; only Enter in
  // the second moves the corner.
  EXPECT_EQ(b.ui.Text(Ctl::Edit2), "1000");
  b.ui.SetText(Ctl::Edit2, "-1000");
  b.tools.Current().EditEnter(Ctl::Edit2);
  EXPECT_EQ(b.G().PlanMode, kModeFrameAdd);
  // 20 + 0.5 + 1 = 21.5 in x and 30 + 0 - 1 = 29 in y.
  EXPECT_FLOAT_EQ(b.G().PickFrameX[1], 21.5f);
  EXPECT_FLOAT_EQ(b.G().PickFrameY[1], 29);
  // Without a chosen plan point the move is refused with its message.
  b.Store().ui.PickedPoint = 9999;
  dialogs->Expect(DialogResult::Ok, kMovePointMessage);
  b.ClickAt(0, 0);
  EXPECT_FLOAT_EQ(b.G().PickFrameX[1], 21.5f);
}

// The mode chooses the part: 90 plus the pending part for a free or stripping frame, so 6 gives
// 96, and 11 for this mass excavation with one already counted.
TEST(ExcaEditing, PickedFrameBecomesTheFirstElementWithOnlyItsOwnFields) {
  struct Case {
    std::int32_t mode, pendingPart, massCount;
    std::int32_t part;
    const char* name;
  };
  const Case cases[] = {{kModeFrameAdd, 0, 0, 90, "根切"}, {kModeFrameStrip, 6, 0, 96, "すき取"},
                        {kModeMassPicked, 0, 1, 11, "総掘#2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToolBench b;
    b.PickRectangle({0, 1, 2, 3});
    auto& g = b.G();
    g.PlanMode = c.mode;
    g.MassExcaCount = c.massCount;
    b.Store().items.PendingPart = c.pendingPart;
    b.Store().items.PendingName = c.name;
    // Left-overs of earlier work in the work record never reach the element.
    g.ExcaWork.set_areattl(55);
    g.ExcaWork.set_ccolor(0x123456);
    g.ExcaWork.set_belowexcaall(3, -2);
    g.ExcaWork.set_YoboriWidth(0.4f);
    // The depth is given in mm and kept in metres to three decimals: -1234.56 becomes -1.235.
    AddPickedFrameElement(b.Store(), -1234.56);
    ASSERT_EQ(g.ExcaCount, 2);
    const auto& e = g.excavation[0];
    EXPECT_EQ(e.CPart(), c.part);
    EXPECT_EQ(e.name(), c.name);
    EXPECT_FLOAT_EQ(e.Cdepth(), -1.235f);
    EXPECT_EQ(e.ptnum(), 4);
    EXPECT_FLOAT_EQ(e.x(2), 10);
    EXPECT_FLOAT_EQ(e.y(2), 6);
    EXPECT_EQ(e.areattl(), 0);
    EXPECT_EQ(e.ccolor(), 0x808080);  // the members' grey $808080, not the record's 0x123456
    EXPECT_EQ(e.belowexcaall(3), 0);
    EXPECT_EQ(e.YoboriWidth(), 0);
    // The element that was first before moves up one index, so any index held across this call is
    // out of date.
    EXPECT_EQ(g.excavation[1].name(), "F1");
  }
}

TEST(ExcaEditing, DepthsInsideTheFrameListedOncePerDepth) {
  ToolBench b;
  auto& g = b.G();
  b.PickRectangle({0, 1, 2, 3});
  // A, B and C lie in the 10 by 6 frame and the fourth does not. A and C share -1.2 m, so it is
  // listed once, in the order the depths are met.
  g.excavation = {bench::Rect(1, 1, 2, 2, -1.2f, "A"), bench::Rect(20, 20, 22, 22, -0.8f, "out"),
                  bench::Rect(3, 1, 4, 2, -1.5f, "B"), bench::Rect(5, 1, 6, 2, -1.2f, "C")};
  g.ExcaCount = 4;
  EXPECT_EQ(ListDepthsInFrame(b.Store()), (std::vector<std::string>{"-1200", "-1500"}));
  // The mark on each element must be 0 after the listing, or a later step that reads it would
  // start from stale marks.
  for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0);
}

TEST(ExcaEditing, PickedEdgesMoveOntoTheReferenceLine) {
  ToolBench b;
  auto& g = b.G();
  auto& geo = SharedGeometry();
  // The shared geometry is not part of the bench, so a line left by another test could still be
  // there; all four values are set.
  geo.ExtPointAX = -100, geo.ExtPointAY = -0.5f, geo.ExtPointBX = 100, geo.ExtPointBY = -0.5f;
  ASSERT_TRUE(AppendPicked(g, 0, 0));  // the lower edge
  AlignEdgesToRefLine(b.Store());
  const auto& e = g.excavation[0];
  EXPECT_FLOAT_EQ(e.y(0), -0.5f);
  EXPECT_FLOAT_EQ(e.y(1), -0.5f);
  // Only the lower edge moves: its ends slide along the neighbouring sides, so x stays 10 and the
  // upper corners stay at y = 6.
  EXPECT_FLOAT_EQ(e.x(1), 10);
  EXPECT_FLOAT_EQ(e.y(2), 6);
}

// Each picked edge gives one dimension line, its two ends dropped square onto the reference line,
// and the lines of one call share one measure line.
TEST(ExcaEditing, DimensionLinesAlongTheReferenceLine) {
  test::ScopedDialogs dialogs;
  ToolBench b;
  auto& g = b.G();
  auto& geo = SharedGeometry();
  geo.ExtPointAX = -100, geo.ExtPointAY = -2, geo.ExtPointBX = 100, geo.ExtPointBY = -2;
  AppendPicked(g, 0, 0);
  AppendPicked(g, 0, 1);
  ASSERT_TRUE(AddDimensionLines(b.Store()));
  EXPECT_EQ(g.DimLineCount, 2);
  EXPECT_EQ(g.SelCount, 0);
  EXPECT_EQ(g.MeasureLineCount, 1);
  const auto& d = g.DimLines[0];
  EXPECT_EQ(d.element(), 0);
  EXPECT_EQ(d.vertex(), 0);
  EXPECT_EQ(d.measure(), 0);
  EXPECT_FLOAT_EQ(d.x0(), 0);
  EXPECT_FLOAT_EQ(d.y0(), -2);
  EXPECT_FLOAT_EQ(d.x1(), 10);
  EXPECT_FLOAT_EQ(d.y1(), -2);
  // The right edge runs across the line: both ends meet it at x = 10.
  EXPECT_FLOAT_EQ(g.DimLines[1].x0(), 10);
  EXPECT_FLOAT_EQ(g.DimLines[1].x1(), 10);
  // Beyond the tables: refused, nothing added.
  g.DimLineCount = excavation::kMaxDimLines - 1;
  AppendPicked(g, 0, 0);
  AppendPicked(g, 0, 1);
  dialogs->Expect(DialogResult::Ok, kDimLinesFullMessage);
  EXPECT_FALSE(AddDimensionLines(b.Store()));
  EXPECT_EQ(g.DimLineCount, excavation::kMaxDimLines - 1);
  // The first table is emptied so that the full table of measure lines is the only reason left to
  // refuse. The edges are not picked again.
  g.DimLineCount = 0;
  g.MeasureLineCount = excavation::kMaxMeasureLines;
  dialogs->Expect(DialogResult::Ok, kMeasureLinesFullMessage);
  EXPECT_FALSE(AddDimensionLines(b.Store()));
}

TEST(ExcaEditing, CapacitiesOfPairsBoundaryAndSectionLines) {
  test::ScopedDialogs dialogs;
  ToolBench b;
  auto& g = b.G();
  for (int i = 0; i < kMaxPickedPairs; ++i) ASSERT_TRUE(AppendPicked(g, i, 0));
  dialogs->Expect(DialogResult::Ok, kPickedPairsFullMessage);
  EXPECT_FALSE(AppendPicked(g, 999, 0));
  EXPECT_EQ(g.SelCount, kMaxPickedPairs);
  // Removing a pair closes the gap: element 1 moves to the front, and element 199 from place 199
  // to 198.
  RemovePicked(g, 0);
  EXPECT_EQ(g.SelElemIdx[0], 1);
  EXPECT_EQ(FindPicked(g, 199, 0), 198);

  // A full boundary refuses the next point and keeps its count; the points are on one line because
  // only their number matters here.
  for (int i = 0; i < excavation::kMaxBorderPoints; ++i) ASSERT_TRUE(AddBorderPoint(b.Store(), i, 0));
  dialogs->Expect(DialogResult::Ok, kBorderFullMessage);
  EXPECT_FALSE(AddBorderPoint(b.Store(), 0, 0));
  EXPECT_EQ(g.BorderCount[0], excavation::kMaxBorderPoints);

  b.Store().grid.GridLineNames[3].SetText("X3");
  // The same grid line may be entered again and again, so one named line is enough to fill the
  // table.
  for (int i = 0; i < excavation::kMaxSectionLines; ++i) ASSERT_TRUE(AddSectionLine(b.Store(), 3));
  dialogs->Expect(DialogResult::Ok, kSectionLinesFullMessage);
  EXPECT_FALSE(AddSectionLine(b.Store(), 3));
  const auto lines = ListSectionLines(b.Store());
  // The number is padded to two digits' width, so the names line up below No.10.
  EXPECT_EQ(lines[0], "No.1  X3");
  EXPECT_EQ(lines[9], "No.10 X3");
  RemoveSectionLine(b.Store(), -1);  // nothing selected: nothing changes
  EXPECT_EQ(g.SectionLineCount, excavation::kMaxSectionLines);
  // A different value in the second place makes the shift visible, as the other entries are all 3.
  g.SectionLines[1] = 7;
  RemoveSectionLine(b.Store(), 0);
  EXPECT_EQ(g.SectionLineCount, excavation::kMaxSectionLines - 1);
  EXPECT_EQ(g.SectionLines[0], 7);
  // The place freed at the end is set back to 0, so no old line is left behind the count.
  EXPECT_EQ(g.SectionLines[excavation::kMaxSectionLines - 1], 0);
}

// A tag is the > and the # number after it. It is cut out of the middle, so F1>#2*3 keeps its *3;
// a mass excavation's own #10 has no > before it.
TEST(ExcaEditing, MassTagsStrippedAndClipPrepared) {
  ToolBench b;
  auto& g = b.G();
  g.excavation = {bench::Rect(0, 0, 1, 1, -1, "F1>#2*3"), bench::Rect(0, 0, 1, 1, -1, "G2>#1"),
                  bench::Rect(0, 0, 1, 1, -1, "総掘#10")};
  StripMassTags(g);
  EXPECT_EQ(g.excavation[0].name(), "F1*3");
  EXPECT_EQ(g.excavation[1].name(), "G2");
  // The number in the name has two digits, so reading only the first one after the # would give 1
  // and fail here.
  PrepareMassClip(g, g.excavation[2]);
  EXPECT_EQ(g.ClipWorkA.cj(), 10);
  EXPECT_EQ(g.ClipWorkA.CPart(), 0);
  EXPECT_FLOAT_EQ(g.ClipWorkA.Cdepth(), -999.0f);
  CollectMassPickups(g);
  // Only the mass excavation is gathered; the two members, whose tags are already gone, are left
  // out.
  ASSERT_EQ(g.excaallpickup.size(), 1u);
  EXPECT_EQ(g.excaallpickup[0].name(), "総掘#10");
}

}  // namespace
