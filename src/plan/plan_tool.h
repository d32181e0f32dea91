#pragma once
// The tools of the plan window. Each mode (PlanMode) has one tool: it gets the
// paint box's mouse events and the Enter keys of the X and Y edits, finds and
// marks what lies under the cursor, turns a click into the mode's pick, and
// adds its own steps to the calculation command. Tools change the store
// through the engine operations and set controls only through ToolControls,
// so a test can drive them without a window.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plan/plan_store.h"
#include "plan/tool_controls.h"

namespace mirn::plan {

class PlanSession;

enum class PlanMouseButton { Left, Right, Middle };

struct PlanMouseEvent {
  PlanMouseButton button = PlanMouseButton::Left;
  bool shift = false;
  int x = 0;  // device pixels of the plan paint box
  int y = 0;
};

class PlanTool {
 public:
  PlanTool(PlanSession& session, ToolControls& controls);
  virtual ~PlanTool() = default;
  PlanTool(const PlanTool&) = delete;
  PlanTool& operator=(const PlanTool&) = delete;

  // The paint box's mouse events. Press and Release keep the drag state
  // (a drag exists only while Shift is held at the press, and its release
  // zooms); Move runs the hover of the mode, a release without a drag the
  // click of the mode.
  void Press(const PlanMouseEvent& e);
  void Move(const PlanMouseEvent& e);
  void Release(const PlanMouseEvent& e);

  // The hover routine of the mode: the cursor is at (x, y).
  virtual void Hover(int x, int y);
  // The click of the mode (a release without a drag); ClickX, ClickY,
  // MouseX, MouseY already hold the release point.
  virtual void Click(const PlanMouseEvent& e);
  // Enter in Edit1 or Edit2. Edit1 copies its text into Edit2 in every mode.
  virtual void EditEnter(Ctl edit);
  // The user changed the text of an edit (typed, deleted, pasted).
  virtual void EditTyped(Ctl) {}
  // The Esc key: the step in progress (a side being cut, a point waiting
  // for typed offsets) is dropped and the mode goes back to where the step
  // began; the element list is never changed. Nothing in the other steps.
  virtual void Escape() {}
  // The calculation command: the tool's own step once the floor is built,
  // and the finishing step of the mode the command returns to. A finishing
  // step that returns false refuses the floor: the command shows
  // kOverlapStepsMessage and puts the floor back as it found it.
  virtual void CalcStep() {}
  virtual bool CalcFinish() { return true; }
  // Why the tool's own step could not be made (empty when it was), asked
  // once after CalcStep: the command shows it and puts the floor back.
  virtual std::string TakeStepRefusal() { return {}; }

 protected:
  TFszStore& Store() const;
  PlanSession& session_;
  ToolControls& ui_;
};

// One tool per mode, chosen by PlanMode (mode 77 by PickKind: the frame or
// the mass-excavation tool whose side is being cut). Modes without a tool of
// their own get the base tool: the generic mouse handling and nothing else.
class PlanTools {
 public:
  PlanTools(PlanSession& session, ToolControls& controls);
  ~PlanTools();

  PlanTool& For(std::int32_t mode) const;
  PlanTool& Current() const;
  // Registers `tool` for every mode of `modes` (the registry owns it).
  void Add(std::initializer_list<std::int32_t> modes, std::unique_ptr<PlanTool> tool);

  PlanSession& session;
  ToolControls& controls;

 private:
  std::vector<std::unique_ptr<PlanTool>> owned_;
  std::map<std::int32_t, PlanTool*> byMode_;
  std::unique_ptr<PlanTool> none_;
};

// The editing tools (depth, edge alignment, free frame, mass excavation,
// boundary, embankment) and the display tools (standard display, colour,
// section, dimensions), each group registered by its own file.
void AddEditingTools(PlanTools& tools);
void AddDisplayTools(PlanTools& tools);

}  // namespace mirn::plan
