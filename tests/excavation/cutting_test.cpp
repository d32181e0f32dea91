/*
 * Cuts small rectangular elements with SplitExcaByFrame and checks what is left of them. A test
 * fills the element list and ExcaCount, then lays down the cutting outline, as a border in mode 44
 * or as picked points in modes 70 and 71, before it makes the call. The mode stored with the
 * outline decides the result for an element that crosses it: 44 keeps the inside, 70 keeps both
 * sides as separate elements, and 71 keeps the outside of an element already named for the new
 * mass excavation. Results are compared by position in the list, so their order counts too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/exca_cutting.h"
#include "element_rig.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using rig::Pt;
using rig::Rect;

TExcaElementRec Element(const std::string& name, std::vector<Pt> pts) {
  TExcaElementRec e;
  e.set_name(name);
  e.set_CPart(kPartFooting);
  e.set_Cdepth(-1.5f);
  e.set_ptnum(static_cast<int>(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) e.set_point(static_cast<int>(i), pts[i].x, pts[i].y);
  return e;
}

using excavation::rig::Box;
using excavation::rig::Bounds;

// Stores the outline in slot 1, the one CurBorder points to. A closed outline repeats its first
// point at the end, so four corners give a BorderCount of 5; left open, the count is the number of
// corners.
void SetBoundary(ExcavationGroup& g, const std::vector<Pt>& pts, bool closed) {
  g.PlanMode = 44;
  g.CurBorder = 1;
  int n = 0;
  for (const auto& p : pts) {
    g.BorderX[1][static_cast<std::size_t>(n)] = p.x;
    g.BorderY[1][static_cast<std::size_t>(n++)] = p.y;
  }
  if (closed) {
    g.BorderX[1][static_cast<std::size_t>(n)] = pts[0].x;
    g.BorderY[1][static_cast<std::size_t>(n++)] = pts[0].y;
  }
  g.BorderCount[1] = n;
}

// Unlike a closed border, the picked outline does not repeat its first point. The coordinates go
// in as floats at offsets 16 and 20 of each pick record, x first.
void SetPicked(ExcavationGroup& g, int mode, const std::vector<Pt>& pts) {
  g.PlanMode = mode;
  g.PickPointCount = static_cast<int>(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    g.PickPoints[i].SetAt<float>(16, pts[i].x);
    g.PickPoints[i].SetAt<float>(20, pts[i].y);
  }
}

// name, atri, bounds
using Want = std::vector<std::tuple<std::string, int, Box>>;

// The size check returns early, so the loop can't index past the shorter list. An element with
// atri -1 must have no points left, and its box is not looked at. For the others only the axis box
// is compared, to 0.001, so a wrong outline within the right box would pass.
void Expect(const ExcavationGroup& g, const Want& want) {
  ASSERT_EQ(g.excavation.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& [name, atri, box] = want[i];
    SCOPED_TRACE(name);
    const auto& e = g.excavation[i];
    EXPECT_EQ(e.name(), name);
    EXPECT_EQ(e.atri(), atri);
    if (atri == -1) {
      EXPECT_EQ(e.ptnum(), 0);
      continue;
    }
    const Box b = Bounds(e);
    EXPECT_NEAR(b.x0, box.x0, 0.001f);
    EXPECT_NEAR(b.y0, box.y0, 0.001f);
    EXPECT_NEAR(b.x1, box.x1, 0.001f);
    EXPECT_NEAR(b.y1, box.y1, 0.001f);
  }
}

// F1 spans x 8 .. 12 and is cut at the border's side x = 10, leaving 8 .. 10. F3 lies wholly
// outside and still keeps its outline, since it does not cross the border. Both click directions
// must give the same result.
TEST(CuttingByFrame, BoundaryTrimsOnlyWhatCrossesIt) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "boundary clicked clockwise" : "counterclockwise");
    ExcavationGroup g;
    g.excavation = {Element("F1", Rect(8, 2, 12, 4)), Element("F2", Rect(2, 2, 4, 4)), Element("F3", Rect(20, 2, 22, 4))};
    g.ExcaCount = 3;
    std::vector<Pt> b = Rect(0, 0, 10, 10);
    if (clockwise) b = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    SetBoundary(g, b, true);
    SplitExcaByFrame(g);
    Expect(g, {{"F1", 0, {8, 2, 10, 4}}, {"F2", 0, {2, 2, 4, 4}}, {"F3", 0, {20, 2, 22, 4}}});
  }
}

TEST(CuttingByFrame, FarFromTheOriginAsNearIt) {
  ExcavationGroup g;
  g.excavation = {Element("F1", Rect(608, 2, 612, 4)), Element("F2", Rect(602, 2, 604, 4))};
  g.ExcaCount = 2;
  SetBoundary(g, Rect(600, 0, 610, 10), true);
  SplitExcaByFrame(g);
  Expect(g, {{"F1", 0, {608, 2, 610, 4}}, {"F2", 0, {602, 2, 604, 4}}});
}

// The outside part is named with ">#" and MassExcaCount + 1, here 2 + 1 = 3. The first name
// already fills 12 bytes, so both parts end up with the same name; "F1" has room and becomes
// "F1>#3".
TEST(CuttingByFrame, MassExcavationFrameSplitsOffTheOutsidePart) {
  ExcavationGroup g;
  g.MassExcaCount = 2;
  g.excavation = {Element("FG1234567890", Rect(8, 2, 12, 4))};
  g.ExcaCount = 1;
  SetPicked(g, 70, Rect(0, 0, 10, 10));
  SplitExcaByFrame(g);
  Expect(g, {{"FG1234567890", 0, {8, 2, 10, 4}}, {"FG1234567890", 0, {10, 2, 12, 4}}});  // ">#3" cut off at 12 bytes
  ExcavationGroup h;
  h.MassExcaCount = 2;
  h.excavation = {Element("F1", Rect(8, 2, 12, 4))};
  h.ExcaCount = 1;
  SetPicked(h, 70, Rect(0, 0, 10, 10));
  SplitExcaByFrame(h);
  Expect(h, {{"F1", 0, {8, 2, 10, 4}}, {"F1>#3", 0, {10, 2, 12, 4}}});
}

// With MassExcaCount 0 the new excavation is number 1, so the suffix ">#1" marks F1 as one of its
// pieces. Its part inside the frame, x 8 .. 10, goes, and 10 .. 12 stays under the same name.
TEST(CuttingByFrame, ModeSeventyOneCutsPiecesOfTheNewMassExcavation) {
  ExcavationGroup g;
  g.MassExcaCount = 0;
  g.excavation = {Element("F1>#1", Rect(8, 2, 12, 4)), Element("F2", Rect(8, 5, 12, 7))};
  g.ExcaCount = 2;
  SetPicked(g, 71, Rect(0, 0, 10, 10));
  SplitExcaByFrame(g);
  // F2, not taken up by the frame, keeps its outline: the overlaps take
  // the frame's area out of it.
  Expect(g, {{"F1>#1", 0, {10, 2, 12, 4}}, {"F2", 0, {8, 5, 12, 7}}});
}

TEST(CuttingByFrame, SliversAndSeparateParts) {
  {
    SCOPED_TRACE("a first piece of 0.008 m2 removes the element; its outside sliver adds none");
    ExcavationGroup g;
    // The frame's side x = 10 halves the strip: 2 x 0.004 = 0.008 m2 on either side. The record
    // stays in the list, marked -1, so the expected size is still 1.
    g.excavation = {Element("F1", Rect(8, 2, 12, 2.004f))};
    g.ExcaCount = 1;
    SetPicked(g, 70, Rect(0, 0, 10, 10));
    SplitExcaByFrame(g);
    Expect(g, {{"F1", -1, {}}});
  }
  {
    SCOPED_TRACE("two parts inside a U-shaped boundary both kept");
    ExcavationGroup g;
    g.excavation = {Element("F1", Rect(1, 5, 9, 6))};
    g.ExcaCount = 1;
    // The gap of the U runs from x 3 to 7 above y = 3, so the bar 1 .. 9 at y 5 .. 6 is cut into 1
    // .. 3 and 7 .. 9. The second part becomes a new element with "*" added to its name.
    SetBoundary(g, {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}}, false);
    SplitExcaByFrame(g);
    Expect(g, {{"F1", 0, {1, 5, 3, 6}}, {"F1*", 0, {7, 5, 9, 6}}});
  }
  {
    SCOPED_TRACE("an empty list stores nothing");
    ExcavationGroup g;
    SetBoundary(g, Rect(0, 0, 10, 10), true);
    SplitExcaByFrame(g);
    EXPECT_TRUE(g.excavation.empty());
  }
}

}  // namespace
