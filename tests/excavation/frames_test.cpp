/*
 * Checks how member outline buffers become frames in an ExcavationGroup and how those frames are
 * then widened for digging room. The first half fills a MemberOutlineState by hand, calls
 * AddExcaFrame and looks at the element it appends or at its refusal. The second half puts
 * ready-made elements into a group and compares the computed width and the moved corners with
 * values worked out by hand. Depths below ground are negative, while the width rules work on their
 * magnitude. Where a message is due, a ScopedDialogs expectation has to be in place before the
 * call that raises it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "element_rig.h"
#include "excavation/exca_frames.h"
#include "excavation/frame_widening.h"
#include "formula/formula.h"
#include "support/scoped_dialogs.h"

using namespace mirn;
using namespace mirn::excavation;

namespace mirn::excavation::frames {

namespace {

using rig::kTol;
using rig::Pt;

// Builds a complete element from a list of corners, 1 m deep unless told otherwise. The atri
// argument matters to the widening tests: 0 lets the outline move, while 100 and -1 hold it in
// place.
TExcaElementRec Element(const std::vector<Pt>& pts, float depth = -1.0f, std::int32_t atri = 0) {
  TExcaElementRec e;
  e.set_ptnum(static_cast<std::int32_t>(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) e.set_point(static_cast<int>(i), pts[i].x, pts[i].y);
  e.set_Cdepth(depth);
  e.set_atri(atri);
  e.set_name("F1");
  return e;
}

// Compares corner by corner, so the starting corner and the sense count as well as the shape. A
// wrong corner count ends this helper before the loop can index past the shorter list, but the
// calling test carries on.
void ExpectPoints(const TExcaElementRec& e, const std::vector<Pt>& want) {
  ASSERT_EQ(e.ptnum(), static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    EXPECT_NEAR(e.x(static_cast<int>(i)), want[i].x, kTol);
    EXPECT_NEAR(e.y(static_cast<int>(i)), want[i].y, kTol);
  }
}

// Frame builder ------------------------------------------------------------

struct OutlineCase {
  const char* what;
  std::int32_t kind;
  std::vector<Pt> buffer;  // footing buffer (kinds 1, 9) or girder buffer (2, 5)
  int points;              // -1: no frame
};

// Repeated points collapse before the corners are counted, within a small tolerance: in the second
// case (0.002, 0) merges with (0, 0), leaving three corners. Three are enough for a footing, but a
// girder with three distinct points gives no frame.
TEST(AddExcaFrame, OutlinesByKind) {
  const std::vector<Pt> rect12 = {{0, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 0},
                                  {2, 1}, {2, 1}, {2, 1}, {0, 1}, {0, 1}, {0, 1}};
  const OutlineCase cases[] = {
      {"footing with coinciding pairs", kFrameFooting, rect12, 4},
      {"footing whose last points repeat the first", kFrameFooting,
       {{0, 0}, {2, 0}, {1, 1}, {0, 0}, {0.002f, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3},
      {"footing of two distinct points", kFrameFooting,
       {{0, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}}, -1},
      {"girder of four points", kFrameGirder, {{0, 0}, {0, 0}, {6, 0}, {6, 0}, {6, 1}, {6, 1}, {0, 1}, {0, 1}}, 4},
      {"girder of three distinct points", kFrameGirder,
       {{0, 0}, {0, 0}, {6, 0}, {6, 0}, {6, 1}, {6, 1}, {6, 1}, {6, 1}}, -1},
      {"wall", kFrameWall, {{0, 0}, {0, 0}, {6, 0}, {6, 0}, {6, 1}, {6, 1}, {0, 1}, {0, 1}}, 4},
      {"four points of the footing buffer", kFrameFourPoints, rect12, 2},
      {"unknown kind", 7, rect12, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    MemberOutlineState ob;
    for (std::size_t i = 0; i < c.buffer.size(); ++i) {
      // Girders and walls are read from the 8-point girder buffer, the remaining kinds from the
      // 12-point footing buffer. The unknown kind gets a valid footing outline too, so its refusal
      // can only come from the kind.
      if (c.kind == kFrameGirder || c.kind == kFrameWall) {
        ob.GirderPtsX[i] = c.buffer[i].x;
        ob.GirderPtsY[i] = c.buffer[i].y;
      } else {
        ob.FootingPtsX[i] = c.buffer[i].x;
        ob.FootingPtsY[i] = c.buffer[i].y;
      }
    }
    std::int32_t cj = -1;
    const bool added = AddExcaFrame(g, ob, c.kind, 0, 1, 3, cj, 0, -1.5f, "F1");
    // This case needs its own branch: its points value of 2 is the number of distinct points, and
    // the check below would take any positive number to mean that a frame is added.
    if (c.kind == kFrameFourPoints) {
      // Only (0,0) and (2,0) among the first four: no frame.
      EXPECT_FALSE(added);
      continue;
    }
    EXPECT_EQ(added, c.points > 0);
    EXPECT_EQ(g.ExcaCount, c.points > 0 ? 1 : 0);
    if (added) {
      EXPECT_EQ(g.excavation[0].ptnum(), c.points);
    }
  }
}

// One footing outline is added three times to the same group, so the later checks read elements 1
// and 2. The inputs are chosen to show what is altered on the way in.
TEST(AddExcaFrame, FieldsOfTheNewElement) {
  ExcavationGroup g;
  MemberOutlineState ob;
  const Pt sq[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Integer division writes each corner three times in a row, 0 to 2 for the first and 9 to 11 for
  // the last, which fills all 12 places of the buffer.
  for (int i = 0; i < 12; ++i) {
    ob.FootingPtsX[static_cast<std::size_t>(i)] = sq[std::min(i / 3, 3)].x;
    ob.FootingPtsY[static_cast<std::size_t>(i)] = sq[std::min(i / 3, 3)].y;
  }
  std::int32_t cj = -1;
  ASSERT_TRUE(AddExcaFrame(g, ob, kFrameFooting, -1, 1, 7, cj, 0, -1.23456f, "ABCDEFGHIJKLMNOP"));
  const auto& e = g.excavation[0];
  EXPECT_EQ(e.con(), 0);
  EXPECT_EQ(e.atri(), -1);
  EXPECT_EQ(e.CPart(), 1);
  // Names are cut to 12 characters: the 16 letters passed in lose their last four.
  EXPECT_EQ(e.name(), "ABCDEFGHIJKL");
  EXPECT_EQ(e.ci(), 7);
  EXPECT_EQ(e.cj(), -1);
  // The depth is rounded to 0.001 m when stored, -1.23456 becoming -1.235.
  EXPECT_FLOAT_EQ(e.Cdepth(), -1.235f);
  EXPECT_EQ(e.ccolor(), kFrameColorBelow);
  ASSERT_TRUE(AddExcaFrame(g, ob, kFrameFooting, 0, 1, 7, cj, 0, 0.5f, "F1"));
  EXPECT_EQ(g.excavation[1].ccolor(), kFrameColorAbove);
  // Embankment: every member frame at -10.
  g.MakeMountFrames = 1;
  ASSERT_TRUE(AddExcaFrame(g, ob, kFrameFooting, 0, 1, 7, cj, 0, -1.5f, "C1"));
  EXPECT_FLOAT_EQ(g.excavation[2].Cdepth(), -10.0f);
}

// The two containment rules work in opposite directions. A frame wholly inside a contour from
// below is dropped, whereas with body frames on, only a frame inside a body is kept. A frame from
// x = 9 to 11 straddles the square's side at x = 10 and counts as not inside under both rules.
TEST(AddExcaFrame, ContainedInTheFloorBelowOrInTheBody) {
  struct Case {
    const char* what;
    float x0, x1;  // the frame spans x0..x1, y 2..3
    int below;     // FrameBelowCount
    std::uint8_t body;
    bool added;
  };
  const Case cases[] = {
      {"inside the contour from below", 2, 3, 1, 0, false},
      {"on the contour's edge counts as inside", 0, 3, 1, 0, false},
      {"crossing the contour", 9, 11, 1, 0, true},
      {"the contour not handed over", 2, 3, 0, 0, true},
      {"body frames: inside the body", 2, 3, 0, 1, true},
      {"body frames: outside every body", 9, 11, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    g.excavation.push_back(Element({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    g.ExcaCount = 1;
    // FrameBelowCount decides whether the square already in the list acts as a contour from below.
    // With 0 it is still element 0 but no longer hides the new frame.
    g.FrameBelowCount = c.below;
    g.MakeBodyFrames = c.body;
    g.bodyframe[0] = Element({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    g.BodyFrameCount = 1;
    MemberOutlineState ob;
    const Pt q[] = {{c.x0, 2}, {c.x1, 2}, {c.x1, 3}, {c.x0, 3}};
    for (int i = 0; i < 8; ++i) {
      ob.GirderPtsX[static_cast<std::size_t>(i)] = q[i / 2].x;
      ob.GirderPtsY[static_cast<std::size_t>(i)] = q[i / 2].y;
    }
    std::int32_t cj = 0;
    EXPECT_EQ(AddExcaFrame(g, ob, kFrameGirder, 0, 2, 0, cj, 0, -1.0f, "G1"), c.added);
  }
}

// With PlanMode 1 the builder compares the index the new element would get with the chosen
// indices. A refused frame takes no index, so the position depends on what the list already holds.
TEST(AddExcaFrame, DepthAdjustmentBuildsOnlyChosenElements) {
  ExcavationGroup g;
  g.PlanMode = 1;
  g.SelElemIdx = {1};
  g.SelCount = 1;
  g.ExcaWork.set_Cdepth(-2.5f);
  MemberOutlineState ob;
  const Pt sq[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 12; ++i) {
    ob.FootingPtsX[static_cast<std::size_t>(i)] = sq[std::min(i / 3, 3)].x;
    ob.FootingPtsY[static_cast<std::size_t>(i)] = sq[std::min(i / 3, 3)].y;
  }
  std::int32_t cj = -1;
  EXPECT_FALSE(AddExcaFrame(g, ob, kFrameFooting, 0, 1, 0, cj, 0, -1.0f, "F1"));  // would be index 0
  // A filler that takes index 0, so the same call now lands on the chosen index 1.
  g.excavation.push_back(Element({{5, 5}, {6, 5}, {6, 6}}));
  g.ExcaCount = 1;
  ASSERT_TRUE(AddExcaFrame(g, ob, kFrameFooting, 0, 1, 0, cj, 0, -1.0f, "F1"));
  EXPECT_FLOAT_EQ(g.excavation[1].Cdepth(), -2.5f);  // the level in hand is kept
}

// Widening -----------------------------------------------------------------

using Widening = rig::Widening;

// Widths follow from the depth's magnitude. At 1.5 m the default condition gives 0.3 x 1.5 / 2 +
// 0.5 = 0.725. The two-row condition has its first limit at 1.5 m, which still belongs to row 1,
// so a depth 0.1 mm greater moves on to row 2 and doubles the width. At or above ground level no
// width is given.
TEST(ExtraDiggingWidth, DefaultConditionAndRowModes) {
  TYoboriRec upper = DefaultYoboriRec();
  upper.set_mode(1);
  upper.set_rows(2);
  upper.set_limit(0, 1.5f);
  upper.set_formula(0, "0.5");
  upper.set_formula(1, "1.0");
  struct Case {
    const char* what;
    int condition;
    float depth;
    float width;
  };
  const Case cases[] = {
      {"default, 1.0 m", 0, -1.0f, 0.5f},
      {"default, 1.5 m", 0, -1.5f, 0.725f},
      {"default, 5.0 m", 0, -5.0f, 2.0f},
      {"upper limit inclusive, 1.5 m: row 1", 1, -1.5f, 0.5f},
      {"upper limit inclusive, 1.5001 m: row 2", 1, -1.5001f, 1.0f},
      {"depth 0", 0, 0.0f, 0.0f},
      {"above SL", 0, 0.4f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Widening w;
    // The added condition is expected at index 1, behind the default one the rig starts with at
    // index 0.
    w.reg.YoboriList.push_back(upper);
    w.g.YoboriIndex = c.condition;
    w.Add(Element({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, c.depth));
    w.Calc(0);
    EXPECT_NEAR(w.g.excavation[0].YoboriWidth(), c.width, 0.0001f);
  }
}

// The width is still computed and stored for these elements; only the moving of the corners is
// left out. A stored width therefore does not prove that the outline was widened.
TEST(ExtraDiggingWidth, ElementsNotWidenedKeepTheirOutline) {
  for (std::int32_t atri : {100, -1}) {
    SCOPED_TRACE(atri);
    Widening w;
    w.Add(Element({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, -1.0f, atri));
    w.Calc(0);
    EXPECT_FLOAT_EQ(w.g.excavation[0].YoboriWidth(), 0.5f);
    ExpectPoints(w.g.excavation[0], {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  }
}

// Each side moves out by the width and each new corner is where two neighbouring moved sides meet.
// At the L-shape's reflex corner (1, 1) the sides y = 1 and x = 1 move to 1.5, giving (1.5, 1.5).
// The triangle's result starts one corner later than its input, while the other outlines keep
// their starting corner.
TEST(ExtraDiggingWidth, OutlinesWidenedEdgeByEdge) {
  const float c30 = std::cos(3.14159265f / 6), s30 = std::sin(3.14159265f / 6);
  auto turned = [&](float x, float y) { return Pt{x * c30 - y * s30, x * s30 + y * c30}; };
  // The turned rectangle's corners moved 0.5 out along both edge normals.
  auto out = [&](float x, float y, float nx, float ny) { return turned(x + 0.5f * nx, y + 0.5f * ny); };
  struct Case {
    const char* what;
    std::vector<Pt> outline;
    std::vector<Pt> want;
  };
  const Case cases[] = {
      {"axis-parallel rectangle", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {{-0.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 1.5f}, {-0.5f, 1.5f}}},
      {"rectangle listed from another corner", {{2, 1}, {0, 1}, {0, 0}, {2, 0}},
       {{2.5f, 1.5f}, {-0.5f, 1.5f}, {-0.5f, -0.5f}, {2.5f, -0.5f}}},
      {"rectangle turned by 30 degrees",
       {turned(0, 0), turned(2, 0), turned(2, 1), turned(0, 1)},
       {out(0, 0, -1, -1), out(2, 0, 1, -1), out(2, 1, 1, 1), out(0, 1, -1, 1)}},
      {"L-shape with its reflex corner", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}},
       {{-0.5f, -0.5f}, {4.5f, -0.5f}, {4.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 3.5f}, {-0.5f, 3.5f}}},
      // Edges y = 0, 3x + 4y = 12, x = 0 moved out by 0.5; vertex k from edges k and k + 1.
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {{5.5f, -0.5f}, {-0.5f, 4.0f}, {-0.5f, -0.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Widening w;
    // At 1.0 m the default condition gives 0.5, the distance used in the expected corners.
    w.Add(Element(c.outline, -1.0f));
    w.Calc(0);
    ExpectPoints(w.g.excavation[0], c.want);
  }
}

// The second outline has the same corners as the first in a self-crossing order, so its sides
// alone cannot settle it. The third has crossing diagonals but a slanting upper side from (2, 1)
// to (0, 2).
TEST(ExtraDiggingWidth, RectangleTestNeedsCrossingDiagonalsAndAxisSides) {
  EXPECT_TRUE(IsAxisRectangle(Element({{0, 0}, {2, 0}, {2, 1}, {0, 1}})));
  EXPECT_FALSE(IsAxisRectangle(Element({{0, 0}, {2, 1}, {2, 0}, {0, 1}})));  // diagonals do not cross
  EXPECT_FALSE(IsAxisRectangle(Element({{0, 0}, {2, 0}, {2, 1}, {0, 2}})));
}

// At 1.0 m the formula divides by zero, so F7 and F8 both fail. Only the first failure raises a
// message, naming F7, yet both are counted. F9 at 2.0 m shows that a failure does not spoil later
// elements using the same condition.
TEST(ExtraDiggingWidth, FailingConditionFormulaReportedOnceWidthZero) {
  Widening w;
  TYoboriRec bad = DefaultYoboriRec();
  bad.set_name("割算");
  bad.set_rows(1);
  bad.set_formula(0, "1/(d-1)");
  // Replacing the whole list puts the failing condition at index 0, the one the group uses when no
  // other is chosen.
  w.reg.YoboriList = {bad};
  w.Add(Element({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, -1.0f)).set_name("F7");
  w.Add(Element({{5, 0}, {7, 0}, {7, 1}, {5, 1}}, -1.0f)).set_name("F8");
  w.Add(Element({{9, 0}, {11, 0}, {11, 1}, {9, 1}}, -2.0f)).set_name("F9");
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, FormulaFailureMessage("割算", "1/(d-1)", "F7"));
    for (int i = 0; i < 3; ++i) w.Calc(i);
  }
  EXPECT_EQ(w.report.formulaFailures, 2);
  EXPECT_FLOAT_EQ(w.g.excavation[0].YoboriWidth(), 0.0f);
  EXPECT_FLOAT_EQ(w.g.excavation[1].YoboriWidth(), 0.0f);
  EXPECT_FLOAT_EQ(w.g.excavation[2].YoboriWidth(), 1.0f);  // 1 / (2 - 1)
  ExpectPoints(w.g.excavation[0], {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
}

// An index past the end of the register is reported and treated as width 0, rather than falling
// back to the default condition.
TEST(ExtraDiggingWidth, ConditionBeyondTheRegister) {
  Widening w;
  w.g.YoboriIndex = 3;
  w.Add(Element({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, -1.0f));
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kRegisterIndexMessage);
  w.Calc(0);
  EXPECT_FLOAT_EQ(w.g.excavation[0].YoboriWidth(), 0.0f);
}

// Five points on one line enclose nothing, so there is no inside from which to tell the outward
// direction. The resize must report this and return false before it has moved any corner.
TEST(ResizeFrameTest, NoInnerTriangleLeavesTheElement) {
  Widening w;
  w.Add(Element({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, -1.0f));
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kResizeFailedMessage);
  EXPECT_FALSE(ResizeFrame(w.g, 0, 0.5f, 0.5f));
  ExpectPoints(w.g.excavation[0], {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
}

// Two widths meet in one outline: the edge listed in MassEdgeLists takes the second argument, 0.2,
// and the others the first, 0.5. Corner 0 lies between x = 0 and y = 0 and so ends at (-0.5,
// -0.2).
TEST(ResizeFrameTest, MassEdgesTakeTheStandardWidthWhileRecomputed) {
  Widening w;
  w.g.PlanMode = 70;
  w.g.YoboriRedoChoice = kYoboriRedo;
  auto& e = w.Add(Element({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, -1.0f));
  e.set_con(1);
  w.g.MassEdgeLists = {"00"};
  ASSERT_TRUE(ResizeFrame(w.g, 0, 0.5f, 0.2f));
  // Edge 0 (y = 0) out by 0.2 only.
  EXPECT_NEAR(w.g.excavation[0].y(0), -0.2f, kTol);
  EXPECT_NEAR(w.g.excavation[0].x(0), -0.5f, kTol);
  EXPECT_NEAR(w.g.excavation[0].y(1), -0.2f, kTol);
}

// Here the corners are moved in PickPoints, with the depth taken from the element. The width has
// no fixed 0.5 added, unlike the default condition, and is nil at 1.2 m. For the triangle, 3x + 4y
// = 12 moves out to 13.5, which meets y = -0.3 at x = 4.9.
TEST(WidenMassFrameTest, PickedPointsWidenedByTheirDepth) {
  struct Case {
    const char* what;
    float depth;
    std::vector<Pt> picked;
    std::vector<Pt> want;
  };
  const Case cases[] = {
      {"1.2 m keeps the outline", -1.2f, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
      // 2.0 m: 0.3 x 2 / 2 = 0.3 on every edge.
      {"2.0 m, four points", -2.0f, {{0, 0}, {4, 0}, {4, 3}, {0, 3}},
       {{-0.3f, -0.3f}, {4.3f, -0.3f}, {4.3f, 3.3f}, {-0.3f, 3.3f}}},
      // A triangle: all three edges move; vertex i+1 from edges i and i+1.
      {"2.0 m, three points", -2.0f, {{0, 0}, {4, 0}, {0, 3}}, {{-0.3f, -0.3f}, {4.9f, -0.3f}, {-0.3f, 3.6f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    g.excavation.push_back(Element(c.picked, c.depth));
    g.PickPointCount = static_cast<int>(c.picked.size());
    for (std::size_t i = 0; i < c.picked.size(); ++i) {
      auto& p = g.PickPoints[i];
      // The record is written by byte offset: the corner number goes to 12 and its position to 16
      // and 20. The end point at 24 and 28 is left for WidenMassFrame to fill.
      p.SetAt<std::int32_t>(8, 0);
      p.SetAt<std::int32_t>(12, static_cast<std::int32_t>(i));
      p.SetAt<float>(16, c.picked[i].x);
      p.SetAt<float>(20, c.picked[i].y);
    }
    WidenMassFrame(g);
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& p = g.PickPoints[i];
      // Each record also carries the end of its side, which must equal the next corner's start.
      // The remainder takes the last side back to corner 0, so the outline stays closed.
      const Pt& next = c.want[(i + 1) % c.want.size()];
      EXPECT_NEAR(p.GetAt<float>(16), c.want[i].x, kTol);
      EXPECT_NEAR(p.GetAt<float>(20), c.want[i].y, kTol);
      EXPECT_NEAR(p.GetAt<float>(24), next.x, kTol);
      EXPECT_NEAR(p.GetAt<float>(28), next.y, kTol);
    }
  }
}

}  // namespace

}  // namespace mirn::excavation::frames
