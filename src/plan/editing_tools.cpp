/*
 * Registers the excavation editing tools under their plan modes and holds the helpers for offset
 * fields, the picked point mark and the overlap pass.
 */
#include "plan/editing_tools.h"

#include "excavation/floor_steps.h"
#include "excavation/overlap_resolution.h"
#include "geometry/geometry.h"
#include "plan/excavation_calculation.h"
#include "plan/plan_modes.h"

namespace mirn::plan {

void AddEditingTools(PlanTools& tools) {
  auto& s = tools.session;
  auto& c = tools.controls;
  tools.Add({kModeDepth, kModeDepthListed}, std::make_unique<DepthTool>(s, c));
  tools.Add({kModeEdgeRef, kModeEdgePick}, std::make_unique<EdgeAlignTool>(s, c));
  // The negated modes lead to the same object as the positive ones, so the tool stays in charge
  // when PlanMode changes sign.
  tools.Add({kModeFrame, kModeFrameStrip, kModeFrameAdd, -kModeFrameStrip, -kModeFrameAdd},
            std::make_unique<FreeFrameTool>(s, c));
  tools.Add({kModeMass, kModeMassPicked, kModeMassCut, -kModeMassPicked}, std::make_unique<MassExcaTool>(s, c));
  tools.Add({kModeBorder, kModeBorderDone, -1}, std::make_unique<BorderTool>(s, c));
  tools.Add({kModeMount}, std::make_unique<MountTool>(s, c));
}

void OffsetEditsTyped(ToolControls& ui) {
  for (Ctl c : {Ctl::Label6, Ctl::Label7}) ui.SetEnabled(c, true);
  for (Ctl c : {Ctl::Edit1, Ctl::Edit2}) {
    ui.SetEnabled(c, true);
    ui.SetColour(c, colours::Yellow);
    ui.SetReadOnly(c, false);
    ui.SetText(c, "");
  }
  ui.Focus(Ctl::Edit1);
}

void OffsetEditsShown(ToolControls& ui) {
  for (Ctl c : {Ctl::Label6, Ctl::Label7}) ui.SetEnabled(c, true);
  for (Ctl c : {Ctl::Edit1, Ctl::Edit2}) {
    ui.SetEnabled(c, true);
    ui.SetColour(c, colours::Lime);
    ui.SetReadOnly(c, true);
  }
}

void MarkPickedPoint(TFszStore& store, ToolControls& ui) {
  const auto pp = static_cast<std::size_t>(store.ui.PickedPoint);
  Canvas* canvas = ui.PlanCanvas();
  // pp is converted before this test, so a negative PickedPoint has to be caught by its signed
  // value as well as by the size of PlanPoints.
  if (!canvas || store.ui.PickedPoint < 0 || pp >= store.plan.PlanPoints.size()) return;
  const auto& p = store.plan.PlanPoints[pp];
  const int x = p.PixX() + p.PixDX(), y = p.PixY() + p.PixDY();
  canvas->SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
  canvas->SetBrush({colours::Red, BrushStyle::Solid});
  // The right and bottom bounds lie outside the ellipse, so x - 2 to x + 3 covers five pixels
  // centred on x.
  canvas->Ellipse(x - 2, y - 2, x + 3, y + 3);
}

bool ResolveOverlaps(TFszStore& store, PlanView* view) {
  auto& g = store.exca;
  // Cleared before the pass and set again only after success, so a refused pass leaves the flag at
  // 0.
  g.ExcaComputed = 0;
  // What the overlap pass changes, put back when it cannot finish.
  const excavation::PackedElements elements(g.excavation);
  const std::int32_t count = g.ExcaCount;
  const float total = g.ExcaTotal;
  const excavation::TExcaElementRec clipA = g.ClipWorkA, clipB = g.ClipWorkB;
  const excavation::PolygonWork poly = g.poly;
  if (!excavation::RecalcExcaOverlaps(g, view)) {
    RefuseOverlapSteps(g, nullptr);
    // The list, its count, the total and the three work areas go back together; restoring the list
    // alone would leave the count and total describing other elements.
    elements.UnpackInto(g.excavation);
    g.ExcaCount = count;
    g.ExcaTotal = total;
    g.ClipWorkA = clipA;
    g.ClipWorkB = clipB;
    g.poly = poly;
    return false;
  }
  store.exca.ExcaComputed = 1;
  return true;
}

}  // namespace mirn::plan
