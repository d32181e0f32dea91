#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "excavation/exca_clear.h"
#include "geometry/geometry.h"
#include "plan/dimension_tools.h"
#include "plan/display_tools.h"
#include "plan/capacity.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/recording_tool_controls.h"
#include "platform/painter_canvas.h"
#include "support/scoped_dialogs.h"

namespace mirn::plan {
namespace {

using excavation::TExcaElementRec;

// Two square elements on a plan drawn at 10 pixels per metre with plan
// origin (100, 500): F1 (0,0)-(10,10) at -1.5 m and F2 (20,0)-(24,4) at
// -1.2 m. Plan point 0 sits at the origin.
struct HoverRig {
  HoverRig() : canvas(600, 600, colours::Silver) {
    store = std::make_unique<TFszStore>(3);
    store->view.PlanScale = 0.01f;
    store->view.PlanOriginX = 100;
    store->view.PlanOriginY = 500;
    Square("F1", 0, 0, 10, -1.5f);
    Square("F2", 20, 0, 4, -1.2f);
    auto& p = store->plan.PlanPoints[0];
    p.SetPixX(100);
    p.SetPixY(500);
    store->plan.PlanPointCount = 1;
    ui.canvas = &canvas;
    store->PlanItemKind = kItemExcavation;
    SetDefaultRefLine(*store);
  }
  ~HoverRig() { ClearRefLine(); }

  TExcaElementRec& Square(const std::string& name, float x, float y, float side, float depth) {
    TExcaElementRec e;
    e.set_name(name);
    e.set_Cdepth(depth);
    e.set_CPart(excavation::kPartFooting);
    e.set_ci(static_cast<std::int32_t>(store->exca.excavation.size()));
    e.set_point(0, x, y);
    e.set_point(1, x + side, y);
    e.set_point(2, x + side, y + side);
    e.set_point(3, x, y + side);
    e.set_ptnum(4);
    store->exca.excavation.push_back(e);
    store->exca.ExcaCount = static_cast<std::int32_t>(store->exca.excavation.size());
    return store->exca.excavation.back();
  }
  // Device pixels of plan metres.
  static int Px(float x) { return 100 + static_cast<int>(x * 10); }
  static int Py(float y) { return 500 - static_cast<int>(y * 10); }
  void Mode(std::int32_t m) { store->exca.PlanMode = m; }

  std::unique_ptr<TFszStore> store;
  RecordingToolControls ui;
  QImageCanvas canvas;
};

TEST(PlanHover, EdgeUnderTheCursorFirstInVertexOrder) {
  struct Case {
    const char* what;
    float x, y;
    int found, elem, vert;
  };
  const Case cases[] = {
      {"shared vertex of edges 0 and 1", 10, 0, 1, 0, 0},
      {"vertex 0 joins edge 3 to edge 0", 0, 0, 1, 0, 0},
      {"middle of edge 2", 5, 10, 1, 0, 2},
      {"second element, edge 1", 24, 2, 1, 1, 1},
      {"inside, away from every edge", 5, 5, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoverRig r;
    r.Mode(kModeFrame);
    PickPlanItem(*r.store, r.ui, HoverRig::Px(c.x), HoverRig::Py(c.y));
    EXPECT_EQ(r.store->ui.HitFound, c.found);
    if (!c.found) continue;
    EXPECT_EQ(r.store->ui.HitIndex, c.elem);
    EXPECT_EQ(r.store->ui.HitVertex, c.vert);
    EXPECT_EQ(r.store->ui.HitFound2, 1);
  }
  // The edge found is red; the next hit puts it back in white.
  HoverRig r;
  r.Mode(kModeFrame);
  PickPlanItem(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(10));
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(5), HoverRig::Py(10)), colours::Red);
  PickPlanItem(*r.store, r.ui, HoverRig::Px(10), HoverRig::Py(5));
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(5), HoverRig::Py(10)), colours::White);
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(10), HoverRig::Py(5)), colours::Red);
  EXPECT_EQ(r.store->ui.HitVertex, 1);
}

// The offset from the picked plan point at the move step, under the
// constraint of 移動制約.
TEST(PlanHover, PointOffsetsFollowStepAndConstraint) {
  struct Case {
    int step, constraint;
    const char *x, *y;
  };
  const Case cases[] = {
      {0, 0, " 3700", " 2800"}, {0, 1, " 0", " 2800"}, {0, 2, " 3700", " 0"}, {2, 2, " 3700", " 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.constraint));
    HoverRig r;
    r.Mode(kModeFrameAdd);
    r.ui.items[Ctl::ComboBox1] = c.step;
    r.ui.items[Ctl::RadioGroup4] = c.constraint;
    PickPointHover(*r.store, r.ui, 101, 499);
    ASSERT_EQ(r.store->ui.PickedPoint, 0);
    EXPECT_EQ(r.canvas.PixelAt(100, 500), colours::Red);
    // Anywhere on the plan, in x and in y.
    for (int y : {472, 300, 650}) {
      PickPointHover(*r.store, r.ui, 137, y);
      if (y == 472) {
        EXPECT_EQ(r.ui.texts[Ctl::Edit1], c.x);
        EXPECT_EQ(r.ui.texts[Ctl::Edit2], c.y);
      }
      if (c.constraint == 2) {
        EXPECT_EQ(r.ui.texts[Ctl::Edit2], " 0") << y;
      }
    }
  }
}

TEST(PlanHover, ElementUnderTheCursor) {
  struct Case {
    const char* what;
    float x, y;
    std::int32_t element;
    const char* text;
  };
  const Case cases[] = {
      {"inside F1", 5, 5, 0, " F1 (-1.500)"},
      {"inside F2", 22, 1, 1, " F2 (-1.200)"},
      {"between the two", 15, 5, kHoverNone, kOutsideElements},
      {"right of every element", 40, 5, kHoverNone, kOutsideElements},
      {"above F2, beside F1", 22, 8, kHoverNone, kOutsideElements},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoverRig r;
    r.Mode(kModeStandard);
    ShowElementAtMarked(*r.store, r.ui, HoverRig::Px(c.x), HoverRig::Py(c.y));
    EXPECT_EQ(r.store->ui.HoverElement, c.element);
    EXPECT_EQ(r.ui.texts[Ctl::Edit5], c.text);
    EXPECT_EQ(r.ui.colours[Ctl::Edit5], c.element == kHoverNone ? colours::Lime : colours::Yellow);
  }
  // The marked outline is red and goes back to white once the cursor leaves.
  HoverRig r;
  ShowElementAtMarked(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(5));
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(5), HoverRig::Py(0)), colours::Red);
  ShowElementAtMarked(*r.store, r.ui, HoverRig::Px(40), HoverRig::Py(5));
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(5), HoverRig::Py(0)), colours::White);
}

// On a floor of ten thousand elements, element 9,999's red outline goes
// back to white like any other's.
TEST(PlanHover, MarkedOutlineOfElement9999IsCleared) {
  HoverRig r;
  while (r.store->exca.excavation.size() < 9999) r.Square("F3", 1000, 1000, 1, -1.0f);
  r.Square("F4", 30, 0, 4, -1.0f);
  ASSERT_EQ(r.store->exca.excavation.size(), 10000u);
  ShowElementAtMarked(*r.store, r.ui, HoverRig::Px(32), HoverRig::Py(2));
  ASSERT_EQ(r.store->ui.HoverElement, 9999);
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(32), HoverRig::Py(0)), colours::Red);
  ShowElementAtMarked(*r.store, r.ui, HoverRig::Px(40), HoverRig::Py(5));
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(32), HoverRig::Py(0)), colours::White);
}

// Boundary entry: the anchor is the plan point picked, the offset the
// cursor's distance from it at the step; the first point closes the
// boundary only once it has more than three points.
TEST(PlanHover, BoundaryPointAnchorOffsetAndClosing) {
  HoverRig r;
  auto& g = r.store->exca;
  auto& geo = SharedGeometry();
  r.Mode(kModeBorder);
  auto& p1 = r.store->plan.PlanPoints[1];
  p1.SetX(10);
  p1.SetY(0);
  p1.SetPixX(HoverRig::Px(10));
  p1.SetPixY(HoverRig::Py(0));
  r.store->plan.PlanPointCount = 2;
  const float border[4][2] = {{0, 0}, {10, 0}, {10, 10}, {3, 12}};
  for (int k = 0; k < 4; ++k) {
    g.BorderX[0][static_cast<std::size_t>(k)] = border[k][0];
    g.BorderY[0][static_cast<std::size_t>(k)] = border[k][1];
  }
  g.BorderCount[0] = 3;
  r.store->ui.HitIndex2 = 9999;
  PickBorderPoint(*r.store, r.ui, HoverRig::Px(10) + 1, HoverRig::Py(0));
  ASSERT_EQ(r.store->ui.PickedPoint, 1);
  EXPECT_EQ(r.store->ui.HitIndex2, 9999);  // three points: no closing
  PickBorderPoint(*r.store, r.ui, HoverRig::Px(12), HoverRig::Py(3));
  EXPECT_FLOAT_EQ(r.store->ui.RefFootX, 10.0f);
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 2000.0f);
  EXPECT_FLOAT_EQ(geo.ExtPointAY, 3000.0f);
  EXPECT_EQ(r.ui.texts[Ctl::Edit1], " 2000");
  // Ｘ固定: the x of the last boundary point (10 m = the anchor's).
  r.ui.items[Ctl::RadioGroup4] = 1;
  PickBorderPoint(*r.store, r.ui, HoverRig::Px(12), HoverRig::Py(3));
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 0.0f);
  EXPECT_EQ(r.ui.texts[Ctl::Edit1], " 0");
  // Four points: the cursor on the first one marks it for closing.
  g.BorderCount[0] = 4;
  PickBorderPoint(*r.store, r.ui, HoverRig::Px(0) + 2, HoverRig::Py(0) - 2);
  EXPECT_EQ(r.store->ui.HitIndex2, 0);
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(0), HoverRig::Py(0)), colours::Lime);
  PickBorderPoint(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(5));
  EXPECT_EQ(r.store->ui.HitIndex2, 9999);
  EXPECT_EQ(r.canvas.PixelAt(HoverRig::Px(0), HoverRig::Py(0)), colours::Yellow);
}

TEST(PlanHover, MeasuringAlongTheReferenceLine) {
  struct Case {
    const char* what;
    float x, y;
    int target;  // 計測対象
    const char* text;
  };
  const Case cases[] = {
      {"across F1", 5, 5, 0, "10.000m"},
      {"the gap between F1 and F2", 15, 2, 0, "10.000m"},
      {"nothing to the right: 3333 m or more", 30, 5, 0, ""},
      {"to the body outline on the far side", 5, 5, 1, "8.000m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoverRig r;
    r.Mode(kModeDimDirect);
    // The body outline of F1: (2,2)-(8,8).
    TExcaElementRec body = r.store->exca.excavation[0];
    for (int k = 0; k < 4; ++k) body.set_point(k, k == 0 || k == 3 ? 2.0f : 8.0f, k < 2 ? 2.0f : 8.0f);
    r.store->exca.KutaiList = {body};
    r.ui.texts[Ctl::Edit5] = "stale";
    r.ui.items[Ctl::RadioGroup6] = c.target;
    MeasureToExca(*r.store, r.ui, HoverRig::Px(c.x), HoverRig::Py(c.y));
    EXPECT_EQ(r.ui.texts[Ctl::Edit5], c.text);
    EXPECT_EQ(r.ui.colours[Ctl::Label2], colours::White);
  }
  HoverRig r;
  r.Mode(kModeDimDirect);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(10), HoverRig::Py(5));
  EXPECT_EQ(r.ui.colours[Ctl::Label2], colours::Red);
  EXPECT_EQ(r.ui.fontColours[Ctl::Label2], colours::White);
}

// XOR marks: drawn twice, the picture is as before.
TEST(PlanHover, DragRectangleAndFollowingLineInXor) {
  HoverRig r;
  r.Mode(kModeStandard);
  r.store->ui.ToolArmed = 1;
  r.store->ui.DragRect = {40, 30, 260, 180};
  const QImage before = r.canvas.image().copy();
  DrawDragRect(*r.store, r.ui);
  EXPECT_NE(r.canvas.image(), before);
  DrawDragRect(*r.store, r.ui);
  EXPECT_EQ(r.canvas.image(), before);
  // Not while no tool is armed, nor for the frame and boundary tools.
  r.store->ui.ToolArmed = 0;
  DrawDragRect(*r.store, r.ui);
  EXPECT_EQ(r.canvas.image(), before);
  r.store->ui.ToolArmed = 1;
  r.Mode(kModeBorder);
  DrawDragRect(*r.store, r.ui);
  EXPECT_EQ(r.canvas.image(), before);

  // The reference line follows the cursor: the previous one is erased.
  r.Mode(kModeDimDirect);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(30), HoverRig::Py(5));
  const QImage first = r.canvas.image().copy();
  EXPECT_NE(first, before);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(30), HoverRig::Py(7));
  EXPECT_NE(r.canvas.image(), first);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(30), HoverRig::Py(5));
  EXPECT_EQ(r.canvas.image(), first);
}

TEST(PlanHover, ZoomByDragOrStep) {
  struct Case {
    const char* what;
    std::array<std::int32_t, 4> drag;
    int right;
    int mouseX, mouseY;
    int boxW, boxH;
    bool changed, fill;
    int w, h, sx, sy;
  };
  const Case cases[] = {
      {"a click-sized drag, left: 1.2 about the cursor", {100, 100, 110, 105}, 0, 100, 100, 800, 600, true, false,
       960, 720, 20, 20},
      {"right: 0.8, smaller than the box, so it fills again", {100, 100, 110, 105}, 1, 100, 100, 800, 600, true,
       true, 800, 600, 0, 0},
      {"a rectangle fills the client area", {100, 100, 300, 250}, 0, 300, 250, 800, 600, true, false, 3200, 2400,
       500, 450},
      {"beyond 30 times the client area: nothing", {5, 5, 6, 6}, 0, 5, 5, 20000, 15000, false, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoverRig r;
    r.store->ui.DragRect = c.drag;
    r.store->ui.RightButton = c.right;
    r.store->ui.MouseX = c.mouseX;
    r.store->ui.MouseY = c.mouseY;
    const ZoomResult z = ZoomFor(*r.store, {c.boxW, c.boxH, 800, 600, 0, 0});
    EXPECT_EQ(r.store->ui.DragRect, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(z.changed, c.changed);
    if (!c.changed) continue;
    EXPECT_EQ(z.fill, c.fill);
    EXPECT_EQ(z.view.boxW, c.w);
    EXPECT_EQ(z.view.boxH, c.h);
    EXPECT_EQ(z.view.scrollX, c.sx);
    EXPECT_EQ(z.view.scrollY, c.sy);
  }
}

// 寸法 from a reference line: an edge clicked twice moves the line by the
// offset shown; the picked edges become dimension lines along it.
TEST(DimensionTools, ReferenceLineAndPickedEdges) {
  HoverRig r;
  auto& g = r.store->exca;
  auto& ui = r.store->ui;
  auto& geo = SharedGeometry();
  ClearRefLine();
  ui.PrevHit = ui.PrevHitGroup = 9999;
  r.Mode(kModeDimRef);
  // Nothing under the cursor: nothing happens.
  PickEditEdge(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(5));
  EXPECT_FALSE(RefLineClick(*r.store).repaint);
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 9999.0f);
  // The top edge of F1 becomes the reference line, extended far out.
  PickEditEdge(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(10));
  ClickResult c = RefLineClick(*r.store);
  EXPECT_TRUE(c.enableCalc && c.enableButton1);
  EXPECT_FLOAT_EQ(geo.ExtPointAY, 10.0f);
  EXPECT_FLOAT_EQ(geo.ExtPointBY, 10.0f);
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 1010.0f);
  EXPECT_FLOAT_EQ(geo.ExtPointBX, -1000.0f);
  // 2 m above it (the offset shown in mm), then the same edge again: it moves.
  PickEditEdge(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(12));
  EXPECT_EQ(r.ui.texts[Ctl::Edit1], " 0");
  EXPECT_EQ(r.ui.texts[Ctl::Edit2], " 2000");
  RefLineClick(*r.store);
  EXPECT_FLOAT_EQ(geo.ExtPointAY, 12.0f);
  EXPECT_FLOAT_EQ(geo.ExtPointBY, 12.0f);

  // Lines to measure: a second click on an edge takes it out again.
  r.Mode(kModeDimMeasure);
  auto pick = [&](float x, float y, bool right = false) {
    PickEditEdge(*r.store, r.ui, HoverRig::Px(x), HoverRig::Py(y));
    return EdgePairClick(*r.store, right);
  };
  pick(5, 0);
  pick(22, 0);
  pick(5, 0);
  pick(5, 0);
  ASSERT_EQ(g.SelCount, 2);
  EXPECT_EQ(g.SelElemIdx[0], 1);
  EXPECT_EQ(g.SelElemIdx[1], 0);
  EXPECT_EQ(g.SelVertIdx[1], 0);
  ASSERT_TRUE(AddDimensionLines(*r.store));
  ASSERT_EQ(g.DimLineCount, 2);
  EXPECT_EQ(g.MeasureLineCount, 1);
  const auto& d = g.DimLines[1];
  EXPECT_EQ(d.element(), 0);
  EXPECT_FLOAT_EQ(d.y0(), 12.0f);
  EXPECT_FLOAT_EQ(d.y1(), 12.0f);
  EXPECT_FLOAT_EQ(std::fabs(d.x1() - d.x0()), 10.0f);
  FinishRefLineTools(*r.store);
  EXPECT_EQ(g.SelCount, 0);
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 9999.0f);
  EXPECT_EQ(ui.PrevHit, 9999);
  // The right button makes an edge the reference line.
  c = pick(20, 2, true);
  EXPECT_TRUE(c.enableCalc);
  EXPECT_FLOAT_EQ(geo.ExtPointAX, 20.0f);
  EXPECT_EQ(g.SelCount, 0);
}

TEST(DimensionTools, PickedPairsStopAtTwoHundred) {
  HoverRig r;
  auto& g = r.store->exca;
  r.Mode(kModeDimMeasure);
  ClearRefLine();
  PickEditEdge(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(0));
  g.SelElemIdx.assign(200, 1);
  g.SelVertIdx.assign(200, 3);
  g.SelCount = 200;
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kPickedPairsFullMessage);
  EXPECT_FALSE(EdgePairClick(*r.store, false).repaint);
  EXPECT_EQ(g.SelCount, 200);
}

// 寸法直記入: a column of lines across every element along the line through
// the cursor, or the single width the hover measured.
TEST(DimensionTools, DirectEntryByColumnAndSingle) {
  struct Case {
    const char* what;
    int entry;  // 0 列毎記入, 1 個別記入
    const char* minWidth;
    int lines, measures;
  };
  const Case cases[] = {
      {"column, every element", 0, "100", 2, 1},
      {"column, F2 narrower than the minimum width", 0, "5000", 1, 1},
      {"single", 1, "100", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoverRig r;
    auto& g = r.store->exca;
    r.Mode(kModeDimDirect);
    MeasureToExca(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(2));
    ASSERT_EQ(r.store->ui.HitFound, 0);
    DirectEntryClick(*r.store, r.canvas, c.entry, c.minWidth);
    ASSERT_EQ(g.DimLineCount, c.lines);
    EXPECT_EQ(g.MeasureLineCount, c.measures);
    const auto& d = g.DimLines[0];
    EXPECT_EQ(d.element(), excavation::kDimFlagged);
    EXPECT_FLOAT_EQ(d.y0(), 2.0f);
    EXPECT_FLOAT_EQ(std::fabs(d.x1() - d.x0()), 10.0f);
    if (c.entry == 0) {
      EXPECT_EQ(d.measure(), 0);
    }
  }
  // On an edge the click takes that edge as the reference line instead.
  HoverRig r;
  r.Mode(kModeDimDirect);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(10), HoverRig::Py(5));
  DirectEntryClick(*r.store, r.canvas, 0, "100");
  EXPECT_EQ(r.store->exca.DimLineCount, 0);
  EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAX, 10.0f);
  EXPECT_FLOAT_EQ(SharedGeometry().ExtPointAY, -50.0f);
  // A column needs a measure line: 200 at most.
  r.store->exca.MeasureLineCount = 200;
  SetDefaultRefLine(*r.store);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(2));
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, kMeasureLinesFullMessage);
    DirectEntryClick(*r.store, r.canvas, 0, "100");
    EXPECT_EQ(r.store->exca.DimLineCount, 0);
  }
  // The table of dimension lines holds 223.
  r.store->exca.DimLineCount = 223;
  SetDefaultRefLine(*r.store);
  MeasureToExca(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(5));
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, kDimLinesFullMessage);
  DirectEntryClick(*r.store, r.canvas, 1, "100");
  EXPECT_EQ(r.store->exca.DimLineCount, 223);
}

// Lines of two columns: 0, 1 made along measure line 0 of F1 and F2, 2
// without an element.
void ThreeDimLines(TFszStore& store) {
  auto& g = store.exca;
  const float ends[3][4] = {{0, 12, 10, 12}, {20, 12, 24, 12}, {0, 14, 10, 14}};
  for (int i = 0; i < 3; ++i) {
    auto& d = g.DimLines[static_cast<std::size_t>(i)];
    d.set_status(0);
    d.set_measure(i < 2 ? 0 : 1);
    d.set_element(i < 2 ? i : excavation::kDimFlagged);
    d.set_vertex(i < 2 ? 2 : excavation::kDimFlagged);
    d.set_ends(ends[i][0], ends[i][1], ends[i][2], ends[i][3]);
  }
  g.DimLineCount = 3;
}

TEST(DimensionTools, MovingALineAndAColumn) {
  struct Case {
    const char* what;
    int choice;  // 0 個別, 1 列毎
    float clickY;
    std::vector<int> moved;
  };
  const Case cases[] = {
      {"one line", 0, 12, {0}},
      {"the column of its element", 1, 12, {0, 1}},
      {"a line without an element alone", 1, 14, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoverRig r;
    auto& g = r.store->exca;
    ClearRefLine();
    r.store->ui.PrevHit = 9999;
    ThreeDimLines(*r.store);
    r.Mode(kModeDimMove);
    r.ui.items[Ctl::RadioGroup4] = c.choice;
    PickDimLine(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(c.clickY));
    DimMoveClick(*r.store, r.canvas, c.choice);
    for (int i = 0; i < 3; ++i) {
      const bool chosen = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
      EXPECT_EQ(g.DimLines[static_cast<std::size_t>(i)].status(), chosen ? excavation::kDimFlagged : 0) << i;
    }
    // 1 m further up, then a click: the chosen lines move by the offset.
    PickDimLine(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(c.clickY + 1));
    EXPECT_TRUE(DimMoveClick(*r.store, r.canvas, c.choice).repaint);
    const float before[3] = {12, 12, 14};
    for (int i = 0; i < 3; ++i) {
      const bool chosen = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
      EXPECT_FLOAT_EQ(g.DimLines[static_cast<std::size_t>(i)].y0(), before[i] + (chosen ? 1.0f : 0.0f)) << i;
    }
  }
  // Choosing another line clears the earlier choice.
  HoverRig r;
  auto& g = r.store->exca;
  r.store->ui.PrevHit = 9999;
  ThreeDimLines(*r.store);
  r.Mode(kModeDimMove);
  PickDimLine(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(12));
  DimMoveClick(*r.store, r.canvas, 0);
  PickDimLine(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(14));
  DimMoveClick(*r.store, r.canvas, 0);
  EXPECT_EQ(g.DimLines[0].status(), 0);
  EXPECT_EQ(g.DimLines[2].status(), excavation::kDimFlagged);
  EXPECT_EQ(r.store->ui.PrevHit, 2);
}

// Deleting: a click marks, a second unmarks; the calculation drops the
// marked lines and leaves the elements alone.
TEST(DimensionTools, MarkedLinesRemovedWithoutRebuilding) {
  HoverRig r;
  auto& g = r.store->exca;
  ThreeDimLines(*r.store);
  r.Mode(kModeDimDelete);
  auto click = [&](float y) {
    PickDimLineOne(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(y));
    return DimDeleteClick(*r.store, r.canvas);
  };
  EXPECT_TRUE(click(12).enableCalc);
  EXPECT_EQ(g.DimLines[0].status(), excavation::kDimCancelled);
  click(12);
  EXPECT_EQ(g.DimLines[0].status(), 0);
  click(12);
  click(14);
  // Nothing under the cursor: no change.
  click(30);
  EXPECT_EQ(g.DimLines[1].status(), 0);
  const auto elements = g.excavation;
  excavation::CompactDimLines(g);
  ASSERT_EQ(g.DimLineCount, 1);
  EXPECT_EQ(g.DimLines[0].element(), 1);
  EXPECT_TRUE(g.excavation == elements);
}

TEST(DisplayTools, ColourByDepth) {
  HoverRig r;
  auto& g = r.store->exca;
  r.Square("F1'", 40, 0, 2, -1.5f);
  r.Square("X", 50, 0, 2, 9999.0f);
  r.Square("gone", 60, 0, 2, -1.5f).set_atri(-1);
  for (auto& e : g.excavation) e.set_ccolor(0x808080);
  test::ScopedDialogs dialogs;
  r.store->ui.HoverElement = kHoverNone;
  dialogs->Expect(DialogResult::Ok, kOutsideListMessage);
  EXPECT_FALSE(ColourClick(*r.store));
  r.store->ui.HoverElement = 0;
  dialogs->ExpectColor(0x0000FF);
  EXPECT_TRUE(ColourClick(*r.store));
  const std::int32_t expected[] = {0x0000FF, 0x808080, 0x0000FF, 0x0000FF, 0x808080};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(g.excavation[i].ccolor(), expected[i]) << i;
  // Another depth, another colour; the element above 9000 takes every one.
  r.store->ui.HoverElement = 1;
  dialogs->ExpectColor(0x00FF00);
  ColourClick(*r.store);
  EXPECT_EQ(g.excavation[1].ccolor(), 0x00FF00);
  EXPECT_EQ(g.excavation[3].ccolor(), 0x00FF00);
  EXPECT_EQ(g.excavation[0].ccolor(), 0x0000FF);
  // Cancelled: nothing changes.
  dialogs->ExpectColor(std::nullopt);
  EXPECT_FALSE(ColourClick(*r.store));
  EXPECT_EQ(g.excavation[1].ccolor(), 0x00FF00);
}

// 断面: the girder run under the cursor is picked (the last one found) and a
// click takes its grid line for the section view.
TEST(DisplayTools, SectionLinePicked) {
  HoverRig r;
  auto& plan = r.store->plan;
  const float pts[3][2] = {{0, 0}, {10, 0}, {10, 10}};
  for (int i = 0; i < 3; ++i) {
    auto& p = plan.PlanPoints[static_cast<std::size_t>(i)];
    p.SetX(pts[i][0]);
    p.SetY(pts[i][1]);
    p.SetPixX(HoverRig::Px(pts[i][0]));
    p.SetPixY(HoverRig::Py(pts[i][1]));
  }
  plan.PlanPointCount = 3;
  for (int l = 0; l < 2; ++l) {
    auto& s = plan.Line(l, 0);
    s.SetKind(0);
    s.SetFromPoint(l);
    s.SetToPoint(l + 1);
    plan.PlanLineSegCounts[static_cast<std::size_t>(l)] = 1;
    r.store->grid.GridLineNames[static_cast<std::size_t>(l)].SetText(l == 0 ? "Y1" : "X2");
  }
  plan.PlanLineCount = 2;
  r.Mode(kModeSection);
  PickPlanLine(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(0));
  EXPECT_EQ(r.store->ui.HitIndex, 0);
  EXPECT_EQ(r.ui.texts[Ctl::Edit5], "Y1");
  EXPECT_EQ(plan.Line(0, 0).State(), -99);
  // At the shared corner the later line wins; the earlier one is let go.
  PickPlanLine(*r.store, r.ui, HoverRig::Px(10), HoverRig::Py(0));
  EXPECT_EQ(r.store->ui.HitIndex, 1);
  EXPECT_EQ(r.ui.texts[Ctl::Edit5], "X2");
  EXPECT_EQ(plan.Line(0, 0).State(), 0);
  EXPECT_EQ(plan.Line(1, 0).State(), -99);
  EXPECT_FALSE(SectionClick(*r.store, true));
  EXPECT_EQ(r.store->ui.SectionPickLine, 9999);
  EXPECT_TRUE(SectionClick(*r.store, false));
  EXPECT_EQ(r.store->ui.SectionPickLine, 1);
  // Locked, the picker leaves everything as it is.
  r.store->pick.LinePickLocked = 1;
  PickPlanLine(*r.store, r.ui, HoverRig::Px(5), HoverRig::Py(0));
  EXPECT_EQ(r.store->ui.HitIndex, 1);
}

TEST(DisplayTools, StandardDisplayClickChoosesTheListLine) {
  HoverRig r;
  const std::vector<std::string> byDepth = {"全対象部材", "基礎 (-1200)", "基礎 (-1500)"};
  const std::vector<std::string> byEntry = {"a $2 F2", "b $1 F1"};
  r.store->ui.HoverElement = 0;
  EXPECT_EQ(StandardClickLine(*r.store, byDepth, 0, false), 2);
  EXPECT_EQ(StandardClickLine(*r.store, byEntry, 1, false), 0);
  EXPECT_EQ(StandardClickLine(*r.store, byEntry, 1, true), 1);
  r.store->ui.HoverElement = kHoverNone;
  EXPECT_EQ(StandardClickLine(*r.store, byDepth, 0, false), -1);
}

}  // namespace
}  // namespace mirn::plan
