/*
 * Supplies what the grid tools share: the reset of their state, number input, redraws of single
 * points and segments, the rubber line, the point hover and the factory from mode to tool. All of
 * it works on the host's GridEditorState. The hover records the point under the cursor in
 * HotPoint, and a later click, as in MovePointTool, acts on that index. While InfoShown is set the
 * hover does nothing, and ResetToolState releases it again.
 */
#include "grid/ui/grid_tool.h"

#include "core/number_format.h"
#include "grid/ui/grid_tools.h"
#include "platform/dialogs.h"

namespace mirn::grid {

// Paints nothing, so highlights already on the canvas stay until a repaint. GridMode, HotPoint and
// the view keep their values.
void GridEditorState::ResetToolState() {
  RubberShown = LineDrawing = ArcChosen = PrevHotShown = PointHot = InfoShown = false;
  ZoomMode = false;
  InfoText.clear();
  HotSeg.reset();
  StreetHotLine = -1;
  ArcFirstClick = true;
  ArcReady = false;
  ArcPreview.reset();
  Gap = GapRef{};
  // This also drops a chosen point, so a tool has to apply its edit before it resets.
  for (int i = 0; i < grid.GridPointCount; ++i) grid.GridPoints[i].SetState(0);
  for (int l = 0; l < grid.GridLineCount; ++l) {
    for (int j = 0; j < grid.GridSegCounts[l]; ++j) grid.Segment(l, j).SetState(0);
  }
  Chain.Clear();
}

// On failure value is left untouched. A text of spaces skips the parser and gives 0.
bool GridTool::ReadField(GridField f, float& value) {
  const std::string text = host_.FieldText(f);
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  long double v = 0;
  if (!blank && !ParseFloatText(text, v)) {
    Dialogs().Message(kNotANumberMessage);
    return false;
  }
  value = static_cast<float>(v);
  return true;
}

// The hover puts kPointChosen back after drawing such a point red, so the search still finds it.
int GridTool::ChosenPoint() {
  for (int i = 0; i < G().GridPointCount; ++i) {
    if (G().GridPoints[i].State() == kPointChosen) return i;
  }
  return -1;
}

void GridTool::RedrawPoint(int i) {
  // An index left over from before a deletion draws nothing.
  if (i < 0 || i >= G().GridPointCount) return;
  DrawGridPoint(host_.GridCanvas(), G(), i);
}

void GridTool::RedrawSegment(const SegmentRef& s) {
  // The line is tested first because it indexes GridSegCounts.
  if (s.line >= G().GridLineCount || s.seg >= G().GridSegCounts[s.line]) return;
  DrawGridSegment(host_.GridCanvas(), G(), S().view, G().Segment(s.line, s.seg));
}

// Drawing the same line twice with an XOR pen restores the pixels. Pen, Anchor and RubberEnd must
// therefore be those of the first drawing, and Anchor must not change while RubberShown is set.
void GridTool::EraseRubberLine() {
  if (!S().RubberShown) return;
  Canvas& c = host_.GridCanvas();
  c.SetPen({colours::White, 1, PenStyle::Dot, PenMode::Xor});
  c.MoveTo(S().Anchor.x, S().Anchor.y);
  c.LineTo(S().RubberEnd.x, S().RubberEnd.y);
  S().RubberShown = false;
}

void GridTool::DrawRubberLine(int x, int y) {
  EraseRubberLine();
  Canvas& c = host_.GridCanvas();
  c.SetPen({colours::White, 1, PenStyle::Dot, PenMode::Xor});
  c.MoveTo(S().Anchor.x, S().Anchor.y);
  c.LineTo(x, y);
  S().RubberEnd = {x, y};
  S().RubberShown = true;
}

void GridTool::PointHover(int x, int y) {
  GridEditorState& s = S();
  if (s.InfoShown || s.ArcChosen) return;
  // A miss leaves HotPoint as it was, so the last point stays highlighted over empty ground.
  if (auto p = PointUnderCursor(s.grid, x, y)) {
    s.HotPoint = *p;
    s.PointHot = true;
  }
  if ((s.GridMode == kModeAddLine || s.GridMode == kModeAddArc) && s.LineDrawing) DrawRubberLine(x, y);
  // Going from point 3 to point 5, HotPoint is 5 and PrevHotPoint 3: point 3 returns to state 0,
  // then the next block lights 5. A chosen point keeps its state.
  if (s.PrevHotShown && s.PrevHotPoint != s.HotPoint) {
    if (s.PrevHotPoint < s.grid.GridPointCount) {
      TGridPointRec& prev = s.grid.GridPoints[s.PrevHotPoint];
      if (prev.State() == kPointHot) prev.SetState(0);
      RedrawPoint(s.PrevHotPoint);
    }
    s.PrevHotShown = false;
  }
  // While the cursor stays on one point PrevHotShown remains true, so the panel is not reopened at
  // each move.
  if (s.PointHot && !s.PrevHotShown && s.HotPoint < s.grid.GridPointCount) {
    TGridPointRec& p = s.grid.GridPoints[s.HotPoint];
    if (p.State() == kPointChosen) {
      // Drawn red, kept chosen.
      p.SetState(kPointHot);
      RedrawPoint(s.HotPoint);
      p.SetState(kPointChosen);
    } else {
      p.SetState(kPointHot);
      RedrawPoint(s.HotPoint);
    }
    s.InfoText = PointInfoText(s.grid, s.HotPoint);
    SetGridInfoCaption(host_);
    host_.ShowInfoPanel(PointPixel(s.grid, s.HotPoint), s.InfoText);
    s.PrevHotPoint = s.HotPoint;
    s.PrevHotShown = true;
  }
}

// Reads HotPoint, so the caller sets that first.
void SetGridInfoCaption(GridToolHost& host) {
  GridEditorState& s = host.State();
  if (s.GridMode == kModeMovePoint && s.HotPoint < s.grid.GridPointCount) {
    host.SetFieldText(GridField::XingMoveX, FormatFixed3(s.grid.GridPoints[s.HotPoint].DX()));
    host.SetFieldText(GridField::XingMoveY, FormatFixed3(s.grid.GridPoints[s.HotPoint].DY()));
  }
  if (s.GridMode == kModeStreet) host.SetMessageLines("線指定  ［左ﾏｳｽ］", "決   定  ［右ﾏｳｽ］");
}

// The mode numbers have gaps: 4, for example, gives null, which the caller must expect.
std::unique_ptr<GridTool> MakeGridTool(int mode, GridToolHost& host) {
  switch (mode) {
    case kModeBaseLines: return std::make_unique<BaseLineTool>(host);
    case kModeMovePoint: return std::make_unique<MovePointTool>(host);
    case kModeAddPoint: return std::make_unique<AddPointTool>(host);
    case kModeAddLine: return std::make_unique<AddLineTool>(host);
    case kModeAddArc: return std::make_unique<AddArcTool>(host);
    case kModeDeletePointLines: return std::make_unique<DeletePointLinesTool>(host);
    case kModeDeleteLine: return std::make_unique<DeleteLineTool>(host);
    case kModeStreet: return std::make_unique<StreetTool>(host);
    case kModeDeletePoint: return std::make_unique<DeletePointTool>(host);
    case kModeZoom: return std::make_unique<ZoomTool>(host);
    case kModeStreetName: return std::make_unique<StreetNameTool>(host);
    default: return nullptr;
  }
}

}  // namespace mirn::grid
