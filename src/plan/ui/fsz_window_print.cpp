// The plan window's section strip and its "根切図" button.
#include <QPushButton>

#include "plan/section_view.h"
#include "plan/ui/fsz_window.h"
#include "plan/ui/print_options_window.h"
#include "platform/ui/paint_box.h"

namespace mirn::plan {

// Gathers what both the section strip and the print dialog need to know about the current floor,
// so the two work from the same values.
PrintContext TFsz::PrintContextOf() const {
  const int floor = state_.CurrentFloor;
  const auto ctx = session_->Context(floor);
  PrintContext pc;
  // Floors count from 1 and the name list from 0: floor 1 reads entry 0. With three names, floor 0
  // or floor 4 gives an empty name.
  pc.floorName = floor >= 1 && static_cast<std::size_t>(floor - 1) < ctx.floorNames.size()
                     ? ctx.floorNames[static_cast<std::size_t>(floor - 1)]
                     : std::string();
  pc.projectName = state_.ProjectHeader.ProjectTitle();
  pc.slabGL = ctx.slgl;
  pc.upperFloorLevel = session_->Context(floor + 1).floorLevel;
  return pc;
}

void TFsz::WireSectionAndPrint() {
  // Both boxes stay idle while a print job works on the store.
  pbFszH->onPaint = [this, paint = pbFszH->onPaint](Canvas& c) {
    if (!session_->store->ui.PrintingPlan && paint) paint(c);
  };
  pbFszVBottomL->SetColour(kSectionStripColour);
  pbFszVBottomL->onPaint = [this](Canvas& c) {
    auto& store = *session_->store;
    if (store.ui.PrintingPlan) return;
    // A pick outside 0..PlanLineCount-1 means there is no section to draw.
    if (store.ui.SectionPickLine < 0 || store.ui.SectionPickLine >= store.plan.PlanLineCount) return;
    const PrintContext pc = PrintContextOf();
    // The section must be built in the store before DrawVSection reads the store.
    BuildSection(store, *session_->walk, store.ui.SectionPickLine, pc.slabGL);
    const Size size = c.DeviceSize();
    DrawVSection(store, *session_->lookups, c, size.cx, size.cy, pc.upperFloorLevel);
  };
  connect(ButtonOf(ToolButton::bbRLineAdd), &QPushButton::clicked, this, [this] { bbRLineAddClick(); });
}

void TFsz::bbRLineAddClick() {
  auto& store = *session_->store;
  StartTool(ToolButton::bbRLineAdd);
  store.PlanItemKind = kItemExcavation;
  store.exca.PlanMode = kModePrint;
  SetModeCaptions();
  TFsz_Prt form(store, *session_->walk, PrintContextOf(), state_.SharedPath, this);
  TestDriver()(form);
  // Cleared before repainting, because both paint handlers draw nothing while it is set.
  store.ui.PrintingPlan = 0;
  RepaintAll();
}

}  // namespace mirn::plan
