// The tools driven without a window: a host that records what the window
// would show, over a recording canvas.
#include <gtest/gtest.h>

#include <map>

#include "grid/ui/grid_tools.h"
#include "grid_test_support.h"
#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"

namespace mirn::grid {
namespace {

using test::LineText;
using test::Want;

// Stands in for the window: the tools read and change st, and what they ask to be shown lands in
// plain members that a test can inspect. Requests for message lines, zooming and span entry are
// ignored.
class FakeHost : public GridToolHost {
 public:
  FakeHost() {
    st.grid = test::BaseGrid({"6", "6"}, {"5"});
    // A virtual call in a constructor runs this class's own version, and the members it uses are
    // already initialised at this point.
    RepaintGrid();
  }
  GridEditorState& State() override { return st; }
  void RepaintGrid() override {
    canvas.Clear();
    // The preview is optional, so it is passed as a pointer that is null when there is no arc. The
    // size is the same as the canvas's.
    PaintGrid(canvas, st.grid, st.view, 1100, 600, st.ArcPreview ? &*st.ArcPreview : nullptr);
    ++repaints;
  }
  Canvas& GridCanvas() override { return canvas; }
  void ShowInfoPanel(Point, const std::string& text) override {
    panel = text;
    panelShown = true;
  }
  // Clears InfoShown along with the panel. ShowInfoPanel does not set it, because a panel shown by
  // hovering is not yet an open input step; the tool sets the flag on a click.
  void HideInfoPanel() override {
    panelShown = false;
    st.InfoShown = false;
  }
  void FocusField(GridField f) override { focus = f; }
  // A field that was never set is created by the map and reads as empty text.
  std::string FieldText(GridField f) override { return fields[f]; }
  void SetFieldText(GridField f, const std::string& text) override { fields[f] = text; }
  void SetMessageLines(const std::string&, const std::string&) override {}
  void ResetTool() override {
    HideInfoPanel();
    st.ResetToolState();
    RepaintGrid();
  }
  // Only records the mode. No new tool is made, so a test that reaches another step creates the
  // tool for it.
  void ChangeMode(int mode) override { st.GridMode = mode; }
  void ZoomGridToRect() override {}
  void SpanEnterKey() override {}

  Point At(int p) { return PointPixel(st.grid, p); }

  GridEditorState st;
  RecordingCanvas canvas{{1100, 600}};
  std::map<GridField, std::string> fields;
  std::string panel;
  bool panelShown = false;
  GridField focus = GridField::None;
  int repaints = 0;
};

TEST(GridTools, LineToolDrawsARubberLineAndInsertsTheLine) {
  FakeHost host;
  host.st.GridMode = kModeAddLine;
  auto tool = MakeGridTool(kModeAddLine, host);
  ASSERT_EQ(tool->Mode(), kModeAddLine);
  tool->MouseMove(host.At(0).x, host.At(0).y);
  EXPECT_EQ(host.panel, "#0(X1:Y1)");
  tool->MouseDown(MouseButton::Left, host.At(0).x, host.At(0).y);
  // Drops the calls recorded so far, so the first LineTo found below belongs to the rubber line
  // and not to the painted grid.
  host.canvas.Clear();
  tool->MouseMove(host.At(4).x + 30, host.At(4).y);
  // The rubber line: white, dotted, XOR, from the press point.
  auto lines = host.canvas.CallsOf("LineTo");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].pen, (Pen{colours::White, 1, PenStyle::Dot, PenMode::Xor}));
  tool->MouseMove(host.At(5).x, host.At(5).y);
  tool->MouseUp(MouseButton::Left, host.At(5).x, host.At(5).y);
  ASSERT_EQ(host.st.grid.GridLineCount, 6);
  // The line from (0, 0) to (12, 5) crosses X2 at (6, 2.5), where new point 6 splits it.
  EXPECT_EQ(LineText(host.st.grid, 5), "0-6 6-5");
  EXPECT_FALSE(host.st.LineDrawing);
}

TEST(GridTools, MoveToolOpensThePanelAndAppliesTheShiftOnEnter) {
  FakeHost host;
  host.st.GridMode = kModeMovePoint;
  auto tool = MakeGridTool(kModeMovePoint, host);
  tool->MouseMove(host.At(4).x, host.At(4).y);
  // Hovering alone already fills the fields with the point's present shift; the release then opens
  // the panel and moves the focus to the first field.
  EXPECT_EQ(host.fields[GridField::XingMoveX], "0.000");
  tool->MouseUp(MouseButton::Left, host.At(4).x, host.At(4).y);
  EXPECT_EQ(host.focus, GridField::XingMoveX);
  EXPECT_TRUE(host.st.InfoShown);
  host.fields[GridField::XingMoveX] = "abc";
  host.fields[GridField::XingMoveY] = "1";
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, kNotANumberMessage, DialogKind::Plain));
    // Y holds a valid 1, but the bad X rejects the pair, so neither shift may be applied.
    tool->Key(GridKey::Enter, GridField::XingMoveY);
  }
  EXPECT_EQ(host.st.grid.GridPoints[4].DY(), 0.0f);
  // The refused entry ended the step, so the point has to be hovered over and clicked again.
  tool->MouseMove(host.At(4).x, host.At(4).y);
  tool->MouseUp(MouseButton::Left, host.At(4).x, host.At(4).y);
  EXPECT_EQ(host.fields[GridField::XingMoveY], "0.000");  // the hover showed the shift again
  // A blank field counts as 0. Enter in X only moves the focus on, and Enter in Y applies both
  // values.
  host.fields[GridField::XingMoveX] = " ";
  host.fields[GridField::XingMoveY] = "1";
  tool->Key(GridKey::Enter, GridField::XingMoveX);
  EXPECT_EQ(host.focus, GridField::XingMoveY);
  tool->Key(GridKey::Enter, GridField::XingMoveY);
  EXPECT_EQ(host.st.grid.GridPoints[4].DX(), 0.0f);
  EXPECT_EQ(host.st.grid.GridPoints[4].DY(), 1.0f);
  EXPECT_EQ(host.st.grid.GridPoints[4].State(), 0);
}

TEST(GridTools, StreetToolChainsLinesAndTheNameStepJoinsThem) {
  FakeHost host;
  host.st.GridMode = kModeStreet;
  auto street = MakeGridTool(kModeStreet, host);
  // Halfway between two crossings, so the move hits the segment and not one of its end points.
  const Point y1{(host.At(0).x + host.At(1).x) / 2, host.At(0).y};
  street->MouseMove(y1.x, y1.y);
  EXPECT_EQ(host.panel, "(Y1)  [#1,1]");
  street->MouseUp(MouseButton::Left, y1.x, y1.y);
  const Point x3{host.At(2).x, (host.At(2).y + host.At(5).y) / 2};
  street->MouseMove(x3.x, x3.y);
  street->MouseUp(MouseButton::Left, x3.x, x3.y);
  EXPECT_EQ(host.st.Chain.StreetCount, 2);
  street->MouseUp(MouseButton::Right, x3.x, x3.y);
  ASSERT_EQ(host.st.GridMode, kModeStreetName);
  // The line chosen first is the base: its name is offered for editing, and the other lines of the
  // chain are joined to it.
  EXPECT_EQ(host.st.InfoText, "Base St. = [ Y1 ]");
  EXPECT_EQ(host.fields[GridField::StreetName], "Y1");
  EXPECT_EQ(host.st.grid.Segment(0, 0).State(), -99);
  // The fake host does not swap tools, so the naming step is made here. It works on the chain that
  // the street tool left in st.
  auto name = MakeGridTool(kModeStreetName, host);
  host.fields[GridField::StreetName] = "L1";
  name->MouseUp(MouseButton::Right, x3.x, x3.y);
  EXPECT_EQ(host.st.GridMode, kModeStreet);
  // Y1 ends at point 2, where X3 begins, so the joined line follows Y1 and turns up X3 to point 5.
  // The chain is emptied afterwards, ready for the next street.
  EXPECT_EQ(LineText(host.st.grid, 0), "0-1 1-2 2-5");
  EXPECT_EQ(host.st.grid.GridLineNames[0].Text(), "L1");
  EXPECT_EQ(host.st.Chain.StreetCount, 0);
}

}  // namespace
}  // namespace mirn::grid
