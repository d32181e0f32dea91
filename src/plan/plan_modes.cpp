#include "plan/plan_modes.h"

#include <algorithm>

#include "excavation/exca_clear.h"
#include "excavation/overlap_resolution.h"
#include "excavation/plan_view.h"
#include "geometry/geometry.h"

namespace mirn::plan {

bool IsDimensionMode(std::int32_t mode) {
  return mode == kModeDimRef || mode == kModeDimMeasure || mode == kModeDimMove || mode == kModeDimDelete ||
         mode == kModeDimDirect;
}

ToolButton ActiveToolButton(std::int32_t planItemKind, std::int32_t mode) {
  if (planItemKind < kItemExcavation) {
    switch (mode) {
      case kModeDepth: return ToolButton::BitBtn1;
      case kModeEdgeRef:
      case kModeEdgePick: return ToolButton::BitBtn2;
      case kModeFrame: return ToolButton::bbItem3;
      case kModeBorder: return ToolButton::bbItem4;
      case kModeMass: return ToolButton::BitBtn4;
      default: return ToolButton::None;
    }
  }
  if (planItemKind == kItemExcavation) {
    if (mode == kModeDepth) return ToolButton::BitBtn1;
    if (mode == kModeColour) return ToolButton::bbXingOffLine;
    if (mode == kModeSection) return ToolButton::bbStLineAdd;
    if (IsDimensionMode(mode)) return ToolButton::bbXingDel;
  }
  return ToolButton::None;
}

namespace {

void ClearPickedPairs(excavation::ExcavationGroup& g, InteractionState& ui) {
  std::fill(g.SelElemIdx.begin(), g.SelElemIdx.end(), 0);
  std::fill(g.SelVertIdx.begin(), g.SelVertIdx.end(), 0);
  g.SelCount = 0;
  ui.SelActive = 0;
}

void ClearElementStates(excavation::ExcavationGroup& g) {
  for (auto& e : g.excavation) e.set_con(0);
}

void ClearFramePicks(excavation::ExcavationGroup& g) {
  g.PickPointCount = 0;
  for (int i = 0; i < 4; ++i) {
    g.PickFrameX[static_cast<std::size_t>(i)] = 0;
    g.PickFrameY[static_cast<std::size_t>(i)] = 0;
  }
}

}  // namespace

void ResetSelection(TFszStore& store) {
  auto& ui = store.ui;
  ui.ToolArmed = 0;
  ui.HitIndex = ui.HitIndex2 = ui.HitVertex = 9999;
  ui.HitPixelX = ui.HitPixelY = 9999;
  ui.PickedPoint = ui.PickedLine = 9999;
  ui.PrevHit = ui.PrevHitGroup = 9999;
  ui.HoverElement = 9999;
  ui.HitFound = ui.HitFound2 = 0;
  ui.Dragging = 0;
  ui.DragRect = {};
  store.ResetStateWords();
}

void SetDefaultRefLine(TFszStore& store) {
  auto& geo = SharedGeometry();
  geo.ExtPointAX = -100;
  geo.ExtPointAY = 0;
  geo.ExtPointBX = 100;
  geo.ExtPointBY = 0;
  store.ui.RefOffsetX = store.ui.RefOffsetY = 100;
  store.ui.HitFound = store.ui.HitFound2 = 0;
}

void ClearRefLine() {
  auto& geo = SharedGeometry();
  geo.ExtPointAX = geo.ExtPointAY = geo.ExtPointBX = geo.ExtPointBY = 9999.0f;
}

void ApplyModeToStore(TFszStore& store) {
  store.exca.ShowFrameLength = 0;
  store.ui.UndoEmpty = 1;
  if (store.exca.PlanMode == kModeStandard) SetDefaultRefLine(store);
}

void EndToolInStore(TFszStore& store, int floor, PlanView* view) {
  auto& g = store.exca;
  auto& ui = store.ui;
  const std::int32_t mode = g.PlanMode;
  switch (mode) {
    case kModeDepth: ClearPickedPairs(g, ui); break;
    case kModeFrame:
    case kModeMass:
    case kModeFrameStrip:
    case kModeFrameAdd:
    case kModeMount:
    case kModeMassPicked:
      ClearElementStates(g);
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
      ClearFramePicks(g);
      g.ExcaComputed = 1;
      break;
    case kModeBorder:
    case kModeBorderDone: {
      const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
      if (!g.BorderClosed) g.BorderCount[b] = 0;
      else if (b == 1 && floor >= 1 && floor <= excavation::kMaxBorderFloors)
        g.BorderState[static_cast<std::size_t>(floor - 1)] = 1;
      break;
    }
    case kModeSection: ui.SectionViewOn = 0; break;
    default:
      if (IsDimensionMode(mode))
        for (int i = 0; i < g.DimLineCount && i < excavation::kMaxDimLines; ++i)
          g.DimLines[static_cast<std::size_t>(i)].set_status(0);
      break;
  }
  g.PlanMode = kModeStandard;
  excavation::UpdateExcaTotal(g, view);
}

void UndoInStore(TFszStore& store, PlanView* view) {
  auto& g = store.exca;
  auto& ui = store.ui;
  if (ui.UndoEmpty == 0) {
    excavation::RestoreExcaSnapshot(g);
    excavation::UpdateExcaTotal(g, view);
  }
  switch (g.PlanMode) {
    case kModeColour:
      for (auto& e : g.excavation) e.set_ccolor(0x808080);
      break;
    case kModeDepth:
      ClearPickedPairs(g, ui);
      if (view) view->ClearLbxListName();
      break;
    case kModeEdgeRef:
    case kModeEdgePick:
      g.PlanMode = kModeEdgeRef;
      ClearPickedPairs(g, ui);
      ClearRefLine();
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = 9999;
      break;
    case kModeFrame:
    case kModeFrameStrip:
    case kModeFrameAdd:
    case kModeRunPicked:
      ClearElementStates(g);
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
      g.PlanMode = ui.PickKind;
      ClearFramePicks(g);
      break;
    case kModeBorder: {
      auto& n = g.BorderCount[static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0)];
      if (n > 0) --n;
      break;
    }
    case kModeBorderDone:
      g.PlanMode = kModeBorder;
      g.BorderCount[static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0)] = 0;
      break;
    case kModeMass:
      ResetSelection(store);
      g.PickPointCount = 0;
      ClearElementStates(g);
      if (ui.MassAdded) {
        g.MassExcaCount = std::max(0, g.MassExcaCount - 1);
        ui.MassAdded = 0;
      }
      g.PlanMode = kModeMass;
      break;
    case kModeMassPicked:
      ResetSelection(store);
      g.PickPointCount = 0;
      g.PlanMode = kModeMass;
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
      g.ExcaComputed = 1;
      break;
    default: break;
  }
  ui.PickedPoint = ui.PickedLine = 0;
  ui.HitFound = 0;
  ui.HitIndex = ui.HitIndex2 = 9999;
  ui.HitFound2 = 0;
}

void MarkCalculated(TFszStore& store) {
  store.ui.MassAdded = 1;
  if (store.exca.PlanMode != kModeMount) store.ui.UndoEmpty = 0;
}

}  // namespace mirn::plan
