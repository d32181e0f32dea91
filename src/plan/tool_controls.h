#pragma once
// What the plan tools read and set on the window's side panel and paint box,
// by control name. The plan window implements it; tests use
// RecordingToolControls (plan/recording_tool_controls.h).
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/plan_view.h"
#include "platform/canvas.h"

namespace mirn::plan {

// The controls a tool may read or set.
enum class Ctl {
  Edit1,  // X, mm
  Edit2,  // Y, mm
  Edit3,  // depth or height, mm
  Edit4,  // boundary offset from the body outline, mm
  Edit5,  // read-only target text
  Label2,
  Label6,  // X
  Label7,  // Y
  Label8,
  ComboBox1,    // マウス移動単位
  ComboBox2,    // 対象項目
  ComboBox3,    // floors with a boundary
  RadioGroup1,  // 表示対象
  RadioGroup2,  // 強調表示
  RadioGroup3,  // sub-mode
  RadioGroup4,  // 移動制約 / dimension editing
  RadioGroup6,  // 計測対象
  RadioGroup7,  // per mode
  CheckBox1,
  CheckBox2,
  CheckBox3,
  CheckBox4,
  CheckBox5,
  CheckBox6,
  CheckBox7,
  bbItem1,  // 元に戻す
  bbItem2,  // 根伐計算条件の指定・変更
  bbItem6,  // 根伐計算
  Button1,  // 枠内根切深
  Button2,  // 根切図反映
  Button3,  // 反映取消
  Button4,  // 境界線コピー
  lbxListName,
  lbListCaption,
};

enum class PlanCursor { Default, Cross };

// The plan paint box in its scroll box, for the zoom.
struct PlanViewport {
  int boxW = 0, boxH = 0;        // the paint box
  int clientW = 0, clientH = 0;  // the scroll box's client area
  int scrollX = 0, scrollY = 0;
};

class ToolControls : public PlanView {
 public:
  // Edits, labels, buttons: their text; combo boxes: the chosen item's text.
  virtual std::string Text(Ctl c) const = 0;
  virtual void SetText(Ctl c, const std::string& text) = 0;
  // Radio groups and combo boxes: the chosen item (-1: none).
  virtual int ItemIndex(Ctl c) const = 0;
  virtual void SetItemIndex(Ctl c, int index) = 0;
  // As the user's click on item `index`: the control's handler runs.
  virtual void ClickItem(Ctl c, int index) = 0;
  virtual bool Checked(Ctl c) const = 0;
  virtual void SetChecked(Ctl c, bool checked) = 0;
  virtual bool Enabled(Ctl c) const = 0;
  virtual void SetEnabled(Ctl c, bool enabled) = 0;
  virtual void SetReadOnly(Ctl c, bool readOnly) = 0;
  // Background colour (edits) as 0x00BBGGRR.
  virtual void SetColour(Ctl c, Colour colour) = 0;
  virtual void SetFontColour(Ctl c, Colour colour) = 0;
  virtual void Focus(Ctl c) = 0;

  // The element list box.
  virtual std::vector<std::string> ListLines() const = 0;
  // The element each line was set with (SetLbxListNameItems), -1 for a line
  // set without one; empty when none was.
  virtual std::vector<std::int32_t> ListElements() const { return {}; }
  virtual int ListIndex() const = 0;
  virtual void SetListIndex(int index) = 0;

  // The plan drawn again at once (the canvas below holds the new picture).
  virtual void RedrawPlan() = 0;
  // The paint box's image canvas, for marks drawn between repaints; null
  // when there is none.
  virtual Canvas* PlanCanvas() = 0;
  virtual void SetPlanCursor(PlanCursor cursor) = 0;
  // The paint box's size and scroll position; a new size scrolled to the
  // given position, or (fill) the box filling its scroll box again.
  virtual PlanViewport Viewport() const = 0;
  virtual void SetViewport(const PlanViewport& view, bool fill) = 0;
  // The vertical section view drawn again.
  virtual void RepaintSection() = 0;
};

// Convenience: an edit's text as a number; false when empty or not a number.
bool ReadNumber(const ToolControls& c, Ctl edit, double& value);

}  // namespace mirn::plan
