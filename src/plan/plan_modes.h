#pragma once
// The tool modes of the plan window as the engine sees them: the selection
// reset every tool button starts with, which tool button stays enabled while
// a tool runs, what "入力終了" and "元に戻す" do to the store, and the store
// side of the per-mode captions. The window applies the control changes.
#include <cstdint>
#include <string>
#include <vector>

#include "plan/plan_store.h"

namespace mirn::plan {
class PlanView;

// Modes (PlanMode).
enum PlanModes : std::int32_t {
  kModeNotComputed = 0,
  kModeDepth = 1,
  kModeDepthListed = 111,
  kModeEdgeRef = 2,
  kModeEdgePick = 22,
  kModeFrame = 3,
  kModeFrameStrip = 35,
  kModeFrameAdd = 36,
  kModeMount = 38,
  kModeBorder = 4,
  kModeBorderDone = 44,
  kModeStandard = 6,
  kModeMass = 7,
  kModeMassPicked = 70,
  kModeMassCut = 71,
  kModeRunPicked = 77,
  kModeColour = 12,
  kModeSection = 13,
  kModeDimRef = 15,
  kModeDimMeasure = 55,
  kModeDimMove = 115,
  kModeDimDelete = 155,
  kModeDimDirect = 555,
  kModePrint = 99,
  kModeNone = 9999,
};

bool IsDimensionMode(std::int32_t mode);
// The sub-modes that set a reference line and pick the lines for it: 2 and
// 22 of H調整, 15 and 55 of 寸法.
bool IsRefLineMode(std::int32_t mode);

// The tool buttons ShowPlanModeButtons handles, in the tool bar's order
// (bbItem1, the undo button of the side panel, last).
enum class ToolButton {
  BitBtn1,        // D調整
  BitBtn2,        // H調整
  bbItem3,        // 追加
  BitBtn4,        // 総掘
  bbItem4,        // 境界
  bbStLineAdd,    // 断面
  bbXingDel,      // 寸法
  bbXingOffLine,  // 色分
  bbRLineAdd,     // 根切図
  bbLineDel,      // 初期化
  bbItem1,        // 元に戻す
  None,
};

// The one tool button left enabled while the mode runs (None: all stay off).
ToolButton ActiveToolButton(std::int32_t planItemKind, std::int32_t mode);

// Selection reset: every pick index 9999, the selection flags and the drag
// rectangle cleared, the state words of grid, plan and slabs 0.
void ResetSelection(TFszStore& store);

// The reference line of the display tools: (-100, 0)-(100, 0), offsets 100.
void SetDefaultRefLine(TFszStore& store);
// No reference line: 9999.0 at both ends.
void ClearRefLine();

// Store part of SetModeCaptions (steps 1, 2 and mode 6's reference line).
void ApplyModeToStore(TFszStore& store);

// "入力終了": the mode's own clean-up, then standard display with the total.
// floor: the floor shown (a closed adjacent-site boundary marks it).
void EndToolInStore(TFszStore& store, int floor, PlanView* view);

// "元に戻す": the snapshot back when one was taken, the total, then the
// mode's own step.
void UndoInStore(TFszStore& store, PlanView* view);

// The operating help of a mode (ShowModeHelp), empty lines included; modes 0
// and 6 by the computed state. Modes without help give nothing.
std::vector<std::string> ModeHelpLines(std::int32_t mode, bool computed);

// What a tool button does to the store when it starts its tool (the
// selection reset first). radioGroup3 / radioGroup4: the items chosen in
// the sub-mode and edit groups, which pick the mode of H調整 and 寸法.
void StartToolInStore(TFszStore& store, ToolButton button, int radioGroup3, int radioGroup4);

// The hidden dump buttons: a header row and one row per record of a list.
enum class DumpList { excavation, excaallpickup, excavationrsv, excaFrame, bodyframe };
std::vector<std::vector<std::string>> DumpRows(const TFszStore& store, DumpList list);

// After a calculation (UndoEmpty, MassAdded); mode 38 keeps the undo state.
void MarkCalculated(TFszStore& store);

}  // namespace mirn::plan
