#pragma once
// The tools of the grid editor, one per mode; each is implemented in its
// own file.
#include "grid/ui/grid_tool.h"

namespace mirn::grid {

// 1 "基準線": Enter in the span grid.
class BaseLineTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeBaseLines; }
  void Key(GridKey key, GridField field) override;
};

// 2 "点移動": shifts a base point.
class MovePointTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeMovePoint; }
  void MouseMove(int x, int y) override { PointHover(x, y); }
  void MouseUp(MouseButton button, int x, int y) override;
  void Key(GridKey key, GridField field) override;

 private:
  void Apply();
};

// 3 "線外点": adds a point at an offset from a chosen point.
class AddPointTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeAddPoint; }
  void MouseMove(int x, int y) override { PointHover(x, y); }
  void MouseUp(MouseButton button, int x, int y) override;
  void Key(GridKey key, GridField field) override;

 private:
  void Apply();
};

// 5 "線追加": a straight line from the press point to the release point.
class AddLineTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeAddLine; }
  void MouseDown(MouseButton button, int x, int y) override;
  void MouseMove(int x, int y) override { PointHover(x, y); }
  void MouseUp(MouseButton button, int x, int y) override;
};

// 6 "Ｒ追加": an arc between two points with a typed rise.
class AddArcTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeAddArc; }
  void MouseDown(MouseButton button, int x, int y) override;
  void MouseMove(int x, int y) override { PointHover(x, y); }
  void MouseUp(MouseButton button, int x, int y) override;
  void Key(GridKey key, GridField field) override;

 private:
  void Prepare(bool report);
};

// 7 "点線削": deletes points with the segments at them.
class DeletePointLinesTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeDeletePointLines; }
  void MouseMove(int x, int y) override { PointHover(x, y); }
  void MouseUp(MouseButton button, int x, int y) override;
};

// 8 "線削除": deletes segments.
class DeleteLineTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeDeleteLine; }
  void MouseMove(int x, int y) override;
  void MouseUp(MouseButton button, int x, int y) override;
};

// 9 "通り名": chooses lines for a street.
class StreetTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeStreet; }
  void MouseMove(int x, int y) override;
  void MouseUp(MouseButton button, int x, int y) override;
};

// 10 "点削除": deletes a point inside a line.
class DeletePointTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeDeletePoint; }
  void MouseMove(int x, int y) override { PointHover(x, y); }
  void MouseUp(MouseButton button, int x, int y) override;
};

// 11 "Zoom": zooms by a rectangle or a click.
class ZoomTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeZoom; }
  void MouseUp(MouseButton button, int x, int y) override;
};

// 19: the street tool's name step.
class StreetNameTool : public GridTool {
 public:
  using GridTool::GridTool;
  int Mode() const override { return kModeStreetName; }
  void MouseUp(MouseButton button, int x, int y) override;
  void Key(GridKey key, GridField field) override;
};

}  // namespace mirn::grid
