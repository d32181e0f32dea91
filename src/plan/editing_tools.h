#pragma once
// The excavation editing tools of the plan window: listed members' depth
// (D調整), extra-digging lines aligned to a reference line (H調整), free
// frames (追加), mass excavations (総掘), the boundary (境界) and the
// embankment height.
#include "plan/plan_tool.h"

namespace mirn::plan {

// The refusal of a click on a frame from below (下階) in mode 1.
extern const char* const kBelowFrameDepthMessage;

// The list line of a picked element: "#001 総掘#1 [-6.500]".
std::string PickedLine(std::int32_t index, const excavation::TExcaElementRec& e);

// 余掘再計算 after a D調整: the member frames made again from their bodies,
// widened and resolved; the ground their old frames held (excavationrsv)
// settled by depth.
void RedoListedFrames(PlanSession& session, PlanView* view);

// Modes 1 and 111: members clicked into the list get a typed depth or are
// deleted.
class DepthTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override;
  void Click(const PlanMouseEvent& e) override;
  void CalcStep() override;
  bool CalcFinish() override;
};

// Modes 2 (reference line) and 22 (edges to move).
class EdgeAlignTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override;
  void Click(const PlanMouseEvent& e) override;
  void CalcStep() override;
  bool CalcFinish() override;
};

// What the free frame and the mass excavation share: sides picked on element
// edges (mode 3 or 7), each cut to length by two clicks (mode 77); the frame
// closed once every side has its two corners; its corners moved to a plan
// point plus offsets (the picked mode), by click or by typed offsets.
class FramePickTool : public PlanTool {
 public:
  FramePickTool(PlanSession& session, ToolControls& controls, std::int32_t entryMode, std::int32_t pickedMode);
  void Hover(int x, int y) override;
  void Click(const PlanMouseEvent& e) override;
  void EditEnter(Ctl edit) override;
  void Escape() override;

 protected:
  // The step after the frame closed: the picked mode and its controls.
  virtual void FrameClosed() = 0;
  const std::int32_t entryMode_;

 private:
  void PickSide();
  void CutSide();
  void MoveCorner(const PlanMouseEvent& e);
  // True when the picked sides closed into a frame.
  bool TryClose();
  // Three or more sides whose every loose end, its side run on a little,
  // meets a side across it: the user takes the frame for closed. A frame
  // still missing a side is not.
  bool MeantClosed();

 protected:
  // The picked frame as a new element with the depth typed in Edit3.
  void AddTypedFrame();
};

// Modes 3, 35, 36: a free excavation or stripping frame.
class FreeFrameTool : public FramePickTool {
 public:
  FreeFrameTool(PlanSession& session, ToolControls& controls);
  void CalcStep() override;
  bool CalcFinish() override;

 protected:
  void FrameClosed() override;
};

// Modes 7, 70, 71: a mass excavation.
class MassExcaTool : public FramePickTool {
 public:
  MassExcaTool(PlanSession& session, ToolControls& controls);
  void CalcStep() override;
  bool CalcFinish() override;

 protected:
  void FrameClosed() override;

 private:
  bool cut_ = true;  // the last cut by the picked frame was made
};

// Modes 4, 44 and -1: boundary points, the trim by the closed boundary.
class BorderTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override;
  void Click(const PlanMouseEvent& e) override;
  void EditEnter(Ctl edit) override;
  void Escape() override;
  void CalcStep() override;
  bool CalcFinish() override;
  std::string TakeStepRefusal() override;

 private:
  bool cut_ = true;  // the last trim by the boundary was made
  std::string refusal_;
};

// Mode 38: the embankment height of the site. The calculation button waits
// for a height typed into Edit3; the calculation keeps the height and the
// area of the boundary in use as the site area.
class MountTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void EditTyped(Ctl edit) override;
  bool CalcFinish() override;
};
// The message refusing an embankment whose site, the boundary in use, is
// smaller than the building (its frames' areas to 0.01 m2); empty when the
// site holds it.
std::string MountSiteRefusal(excavation::ExcavationGroup& g);

extern const char* const kBorderRepeatMessage;
extern const char* const kBodyBorderTooLongMessage;
// A frame side clicked on nothing, a cut clicked off its side, sides that
// look closed but are not.
extern const char* const kNoSideMessage;
extern const char* const kCutOffSideMessage;
extern const char* const kFrameOpenMessage;
// Edit1 and Edit2, enabled with their labels, waiting for typed offsets
// (yellow, editable, empty, the focus on X), or showing the hover's offsets
// (lime, read-only).
void OffsetEditsTyped(ToolControls& ui);
void OffsetEditsShown(ToolControls& ui);
// A red dot 5 pixels across on plan point PickedPoint.
void MarkPickedPoint(TFszStore& store, ToolControls& ui);
// The overlap pass of a tool step: run with ExcaComputed 0, left 1. False
// when it runs out of steps: kOverlapStepsMessage, and the elements as they
// were before the pass (ExcaComputed 0).
bool ResolveOverlaps(TFszStore& store, PlanView* view);

}  // namespace mirn::plan
