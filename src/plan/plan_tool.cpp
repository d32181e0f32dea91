/*
 * Turns raw mouse events of the plan into drags, hovers and clicks, and picks the tool that serves
 * the current mode. Press records the start point, Move redraws the drag rectangle and then
 * hovers, and Release ends either in a zoom or in Click. The drag state lies in the store that all
 * tools reach through the session, so it does not belong to one tool.
 */
#include "plan/plan_tool.h"

#include <algorithm>

#include "core/number_format.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"

namespace mirn::plan {

bool ReadNumber(const ToolControls& c, Ctl edit, double& value) {
  long double v = 0;
  // On unreadable text value keeps what the caller put there.
  if (!ParseFloatText(c.Text(edit), v)) return false;
  value = static_cast<double>(v);
  return true;
}

PlanTool::PlanTool(PlanSession& session, ToolControls& controls) : session_(session), ui_(controls) {}

TFszStore& PlanTool::Store() const { return *session_.store; }

void PlanTool::Press(const PlanMouseEvent& e) {
  auto& ui = Store().ui;
  ui.RightButton = e.button == PlanMouseButton::Right ? 1 : 0;
  // A press during a drag must not move the anchor corner, so only the button flag is updated.
  if (ui.Dragging) return;
  ui.DragRect = {e.x, e.y, e.x, e.y};
  // Shift starts a drag: the rectangle follows the mouse and its release
  // zooms the view.
  if (e.shift) {
    ui.Dragging = 1;
    return;
  }
  ui.ClickX = e.x;
  ui.ClickY = e.y;
}

void PlanTool::Move(const PlanMouseEvent& e) {
  auto& store = Store();
  auto& ui = store.ui;
  if (ui.Dragging) {
    // This call has to come before the corners change, while DragRect still holds the rectangle
    // that was drawn.
    if (store.pick.DragDrawn) DrawDragRect(store, ui_);
    ui.DragRect[2] = e.x;
    ui.DragRect[3] = e.y;
    DrawDragRect(store, ui_);
  }
  ui.MouseX = e.x;
  ui.MouseY = e.y;
  Hover(e.x, e.y);
}

void PlanTool::Release(const PlanMouseEvent& e) {
  auto& store = Store();
  auto& ui = store.ui;
  if (store.pick.DragDrawn) DrawDragRect(store, ui_);
  if (ui.Dragging) {
    ui.DragRect[2] = e.x;
    ui.DragRect[3] = e.y;
    ui.MouseX = e.x;
    ui.MouseY = e.y;
    ui.Dragging = 0;
    ZoomPlanToRect(store, ui_);
    return;
  }
  auto& r = ui.DragRect;
  if (r[0] > r[2]) std::swap(r[0], r[2]);
  if (r[1] > r[3]) std::swap(r[1], r[3]);
  ui.ClickX = ui.MouseX = e.x;
  ui.ClickY = ui.MouseY = e.y;
  Click(e);
}

void PlanTool::Hover(int, int) {}
void PlanTool::Click(const PlanMouseEvent&) {}

void PlanTool::EditEnter(Ctl edit) {
  if (edit != Ctl::Edit1) return;
  ui_.SetText(Ctl::Edit2, ui_.Text(Ctl::Edit1));
  ui_.Focus(Ctl::Edit2);
}

PlanTools::PlanTools(PlanSession& s, ToolControls& c)
    : session(s), controls(c), none_(std::make_unique<PlanTool>(s, c)) {
  AddEditingTools(*this);
  AddDisplayTools(*this);
}

PlanTools::~PlanTools() = default;

void PlanTools::Add(std::initializer_list<std::int32_t> modes, std::unique_ptr<PlanTool> tool) {
  // A mode registered twice goes to the later tool. The map holds plain pointers, which stay valid
  // because owned_ keeps the tools as long as the registry lives.
  for (std::int32_t m : modes) byMode_[m] = tool.get();
  owned_.push_back(std::move(tool));
}

PlanTool& PlanTools::For(std::int32_t mode) const {
  // The side being cut belongs to the tool that picked it.
  if (mode == kModeRunPicked) mode = session.store->ui.PickKind == kModeMass ? kModeMass : kModeFrame;
  const auto it = byMode_.find(mode);
  return it == byMode_.end() ? *none_ : *it->second;
}

PlanTool& PlanTools::Current() const { return For(session.store->exca.PlanMode); }

}  // namespace mirn::plan
