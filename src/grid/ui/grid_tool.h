#pragma once
// The grid editor's tools: one small class per mode, fed with the mouse and
// key input of the drawing and the information panel, calling the grid
// engine. The window (TGridLine) is their host: it owns the editor state,
// paints, and shows the panel.
#include <memory>
#include <optional>
#include <string>

#include "grid/base_grid.h"
#include "grid/grid_deletion.h"
#include "grid/grid_drawing.h"
#include "grid/grid_file.h"
#include "grid/grid_insertion.h"
#include "platform/canvas.h"
#include "platform/ui/paint_box.h"

namespace mirn::grid {

// Tool modes.
inline constexpr int kModeBaseLines = 1;
inline constexpr int kModeMovePoint = 2;
inline constexpr int kModeAddPoint = 3;
inline constexpr int kModeAddLine = 5;
inline constexpr int kModeAddArc = 6;
inline constexpr int kModeDeletePointLines = 7;
inline constexpr int kModeDeleteLine = 8;
inline constexpr int kModeStreet = 9;
inline constexpr int kModeDeletePoint = 10;
inline constexpr int kModeZoom = 11;
inline constexpr int kModeStreetName = 19;

// The edits of the information panel and the span grid.
enum class GridField { None, XingMoveX, XingMoveY, LocalX, LocalY, LocalR, StreetName, SpanGrid };
enum class GridKey { Enter, Escape, Up, Down, Left, Right, Delete };

// Everything the editor keeps beside its widgets.
struct GridEditorState {
  GridData grid;
  BaseGridState base;
  SpanCells spans;
  GridView view;

  int GridMode = kModeBaseLines;
  bool Dragging = false;
  Rect DragRect;  // press point and current point
  bool RightButton = false;
  int MouseX = 0, MouseY = 0;

  int HotPoint = 0;
  int PrevHotPoint = 0;
  bool PointHot = false;
  bool PrevHotShown = false;
  std::optional<SegmentRef> HotSeg;
  bool InfoShown = false;
  std::string InfoText;

  bool LineDrawing = false;
  bool RubberShown = false;
  Point Anchor, RubberEnd;
  bool ArcChosen = false;
  bool ZoomMode = false;

  int LineStart = 0, LineEnd = 0;
  int ArcStart = 0, ArcEnd = 0;
  int ArcSide = 1;
  bool ArcFirstClick = true;
  bool ArcReady = false;
  std::optional<TGridSegmentRec> ArcPreview;
  GapRef Gap;

  StreetChain Chain;
  int StreetHotLine = -1;

  int ScrollX = 0, ScrollY = 0;

  // The tool part of the reset: flags, highlights, chain, arc in progress.
  void ResetToolState();
};

class GridToolHost {
 public:
  virtual ~GridToolHost() = default;
  virtual GridEditorState& State() = 0;
  // Repaints the whole drawing (and the rulers).
  virtual void RepaintGrid() = 0;
  // The drawing's canvas, for single points, rubber lines and previews.
  virtual Canvas& GridCanvas() = 0;
  // Opens the panel at a point of the drawing with the tool's sub-panel.
  virtual void ShowInfoPanel(Point at, const std::string& text) = 0;
  virtual void HideInfoPanel() = 0;
  virtual void FocusField(GridField f) = 0;
  virtual std::string FieldText(GridField f) = 0;
  virtual void SetFieldText(GridField f, const std::string& text) = 0;
  virtual void SetMessageLines(const std::string& first, const std::string& second) = 0;
  virtual void ResetTool() = 0;
  // Passes to another mode without a reset (the street tool's name step).
  virtual void ChangeMode(int mode) = 0;
  virtual void ZoomGridToRect() = 0;
  virtual void SpanEnterKey() = 0;
};

class GridTool {
 public:
  explicit GridTool(GridToolHost& host) : host_(host) {}
  virtual ~GridTool() = default;
  virtual int Mode() const = 0;
  virtual void MouseDown(MouseButton, int, int) {}
  // Hover after the window has tracked the cursor.
  virtual void MouseMove(int, int) {}
  // `button` is the button of the last press.
  virtual void MouseUp(MouseButton, int, int) {}
  virtual void Key(GridKey, GridField) {}

 protected:
  GridEditorState& S() { return host_.State(); }
  GridData& G() { return host_.State().grid; }
  // The point hover of the point tools.
  void PointHover(int x, int y);
  // The typed number of an edit (empty counts as 0); reports a text that is
  // not a number and returns false.
  bool ReadField(GridField f, float& value);
  // The first point chosen for an operation (State -90), or -1.
  int ChosenPoint();
  void RedrawPoint(int i);
  void RedrawSegment(const SegmentRef& s);
  void EraseRubberLine();
  void DrawRubberLine(int x, int y);

  GridToolHost& host_;
};

std::unique_ptr<GridTool> MakeGridTool(int mode, GridToolHost& host);

// The panel texts of a hot point per tool (the edits of tool 2 show the
// point's shift).
void SetGridInfoCaption(GridToolHost& host);

}  // namespace mirn::grid
