#include "excavation/exca_clear.h"
#include "geometry/geometry.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"

namespace mirn::plan {

namespace {

constexpr std::int32_t kHitElementEdge = 7;
constexpr std::int32_t kHitBorderEdge = 9;

// The hit edge, extended far beyond the plan, as the reference line. False
// when the hit is no edge.
bool HitEdgeAsRefLine(TFszStore& store) {
  const auto& g = store.exca;
  const auto& ui = store.ui;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (ui.HitIndex2 == kHitElementEdge) {
    if (ui.HitIndex < 0 || static_cast<std::size_t>(ui.HitIndex) >= g.excavation.size()) return false;
    const auto& e = g.excavation[static_cast<std::size_t>(ui.HitIndex)];
    const int n = e.PointCountValid() ? e.ptnum() : 0;
    if (ui.HitVertex < 0 || ui.HitVertex >= n) return false;
    x1 = e.x(ui.HitVertex), y1 = e.y(ui.HitVertex);
    x2 = e.x((ui.HitVertex + 1) % n), y2 = e.y((ui.HitVertex + 1) % n);
  } else if (ui.HitIndex2 == kHitBorderEdge) {
    const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
    const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
    if (ui.HitIndex < 0 || ui.HitIndex >= n) return false;
    const auto i = static_cast<std::size_t>(ui.HitIndex), j = static_cast<std::size_t>((ui.HitIndex + 1) % n);
    x1 = g.BorderX[b][i], y1 = g.BorderY[b][i], x2 = g.BorderX[b][j], y2 = g.BorderY[b][j];
  } else {
    return false;
  }
  const float dx = x2 - x1, dy = y2 - y1;
  auto& geo = SharedGeometry();
  geo.ExtPointAX = x1 - 100 * dx;
  geo.ExtPointAY = y1 - 100 * dy;
  geo.ExtPointBX = x2 + 100 * dx;
  geo.ExtPointBY = y2 + 100 * dy;
  return true;
}

}  // namespace

void EdgeAlignTool::Hover(int x, int y) { PickEditEdge(Store(), ui_, x, y); }

void EdgeAlignTool::Click(const PlanMouseEvent& e) {
  auto& store = Store();
  auto& g = store.exca;
  auto& ui = store.ui;
  if (g.PlanMode == kModeEdgeRef) {
    if (ui.PrevHit == ui.HitIndex && ui.PrevHitGroup == ui.HitVertex && ui.PrevHit != 9999) {
      // The same edge again: the line moves by the offset shown (mm).
      auto& geo = SharedGeometry();
      const float dx = ui.RefOffsetX / 1000, dy = ui.RefOffsetY / 1000;
      geo.ExtPointAX += dx;
      geo.ExtPointBX += dx;
      geo.ExtPointAY += dy;
      geo.ExtPointBY += dy;
    } else if (HitEdgeAsRefLine(store)) {
      ui_.SetEnabled(Ctl::bbItem6, true);
      ui_.SetEnabled(Ctl::Button1, true);
      ui.PrevHit = ui.HitIndex;
      ui.PrevHitGroup = ui.HitVertex;
    }
  } else if (e.button == PlanMouseButton::Right) {
    if (HitEdgeAsRefLine(store)) {
      ui_.SetEnabled(Ctl::bbItem6, true);
      ui_.SetEnabled(Ctl::Button1, true);
    }
  } else if (ui.HitIndex2 == kHitElementEdge && ui.HitIndex >= 0 &&
             static_cast<std::size_t>(ui.HitIndex) < g.excavation.size()) {
    const int k = FindPicked(g, ui.HitIndex, ui.HitVertex);
    if (k >= 0) RemovePicked(g, k);
    else AppendPicked(g, ui.HitIndex, ui.HitVertex);
    ui.SelActive = g.SelCount > 0 ? 1 : 0;
  }
  ui_.RedrawPlan();
}

void EdgeAlignTool::CalcStep() {
  excavation::SaveExcaSnapshot(Store().exca);
  AlignEdgesToRefLine(Store());
}

void EdgeAlignTool::CalcFinish() {
  ResolveOverlaps(Store(), &ui_);
  ClearEdgePicks(Store());
  ui_.ClickItem(Ctl::RadioGroup3, 0);
  // The sub-mode of item 0: edges to move.
  Store().exca.PlanMode = kModeEdgePick;
}

}  // namespace mirn::plan
