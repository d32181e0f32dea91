/*
 * Adds an arc between two existing grid points. A left press picks the start and its release the
 * end, which opens the LocalR field; Enter there has Prepare compute a preview. Each later left
 * press puts the arc on the other side of the chord, and a right press commits it through
 * RebuildGridPoints. ArcFirstClick, LineDrawing, ArcChosen, ArcPreview and ArcReady in the shared
 * editor state tell these steps apart.
 */
#include "grid/ui/grid_tools.h"

#include "platform/dialogs.h"

namespace mirn::grid {

namespace {

bool IsEmpty(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

void AddArcTool::MouseDown(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (button == MouseButton::Right) {
    if (IsEmpty(host_.FieldText(GridField::LocalR))) {
      Dialogs().Message(kRiseMissingMessage);
      return;
    }
    if (!s.ArcReady || !s.ArcPreview) return;
    host_.HideInfoPanel();
    s.RubberShown = s.LineDrawing = s.ArcChosen = false;
    if (s.ArcStart < G().GridPointCount) G().GridPoints[s.ArcStart].SetState(0);
    s.ArcFirstClick = true;
    s.Gap = GapRef{};
    // Copied first, because the preview is reset before RebuildGridPoints is given the arc's
    // address.
    const TGridSegmentRec arc = *s.ArcPreview;
    s.ArcPreview.reset();
    s.ArcReady = false;
    RebuildGridPoints(G(), s.LineStart, s.LineEnd, &arc, GapRef{});
    host_.RepaintGrid();
    return;
  }
  if (s.ArcFirstClick) {
    if (s.HotPoint >= G().GridPointCount) return;
    s.ArcStart = s.LineStart = s.HotPoint;
    s.Anchor = PointPixel(G(), s.HotPoint);
    G().GridPoints[s.HotPoint].SetState(kPointHot);
    s.LineDrawing = true;
    return;
  }
  if (s.ArcPreview) {
    // The other side of the chord.
    s.ArcSide = -s.ArcSide;
    Prepare(false);
  }
}

void AddArcTool::MouseUp(MouseButton button, int, int) {
  GridEditorState& s = S();
  if (!s.ArcFirstClick || button != MouseButton::Left || !s.LineDrawing) return;
  s.LineEnd = s.HotPoint;
  if (s.LineEnd == s.LineStart) {
    Dialogs().Message(kFullCircleMessage);
    host_.ResetTool();
    return;
  }
  s.ArcEnd = s.LineEnd;
  EraseRubberLine();
  s.LineDrawing = false;
  s.ArcChosen = true;
  host_.ShowInfoPanel(PointPixel(G(), s.ArcEnd), s.InfoText);
  host_.FocusField(GridField::LocalR);
  s.ArcReady = false;
}

void AddArcTool::Prepare(bool report) {
  GridEditorState& s = S();
  float rise = 0;
  if (!ReadField(GridField::LocalR, rise)) return;
  auto arc = ArcCenter(G(), s.LineStart, s.LineEnd, rise, s.ArcSide);
  if (!arc) {
    // After a flip (report false) a failed calculation leaves the earlier preview ready to commit;
    // after Enter it blocks the commit.
    if (report) s.ArcReady = false;
    return;
  }
  // From here a left press flips the arc instead of picking a new start point.
  s.ArcFirstClick = false;
  s.ArcPreview = *arc;
  s.ArcReady = true;
  host_.RepaintGrid();
}

void AddArcTool::Key(GridKey key, GridField field) {
  if (key == GridKey::Escape) {
    host_.ResetTool();
  } else if (key == GridKey::Enter && field == GridField::LocalR && S().ArcChosen) {
    Prepare(true);
  }
}

}  // namespace mirn::grid
