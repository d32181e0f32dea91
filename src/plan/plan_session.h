#pragma once
// One opening of the earthwork plan: the store with its lookups and member
// walk, the floor shown, and the file traffic of opening, changing floors,
// computing and closing. The plan window drives it; tests drive it without
// a window.
#include <memory>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "excavation/excavation_files.h"
#include "excavation/plan_view.h"
#include "formula/formula.h"
#include "plan/excavation_calculation.h"
#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "plan/section_lookups.h"

namespace mirn::plan {

// Names of the five target kinds in the order the window shows them.
std::string TargetPartsText(const std::array<std::uint8_t, 5>& targets);
std::string SlGlText(float currentGL);

class PlanSession {
 public:
  PlanSession(ProgramState& state, PlanView* view);

  // Opens on floor 1 (FormShow). False, with the message shown, when the
  // project has more basements than the boundary states hold.
  bool Open(std::vector<totals::TAddItemRec> items);
  // Saves the floor shown and loads `floor` (cbFloorChange).
  void ChangeFloor(int floor);
  // The calculation command in standard display.
  CalculationResult Calculate(bool checkBox7);
  // Saves the floor shown and writes "Fsz.mrn" (FormClose, FormDestroy).
  void Close();

  int CurrentFloor() const { return state_.CurrentFloor; }
  int Basements() const { return state_.ProjectHeader.Basements(); }
  bool Computed() const { return store->exca.ExcaComputed != 0; }
  excavation::ExcaFloorContext Context(int floor) const;
  // The mode the floor gets (0 not computed, 6 computed) with the texts and
  // the calculation buttons (EnableCalcButtons).
  void ApplyFloorMode();
  // After the conditions dialog: the frames from below re-based on the
  // ground level chosen.
  void AfterConditions();
  // "入力終了": back to standard display with the total.
  void EndTool();
  // "初期化" answered Yes: the floor's excavation emptied; a floor above 1
  // gets its frames from below again.
  void Initialise();
  // "枠長": the contours traced afresh with their lengths reported on
  // `canvas` (may be null). Returns FrameLength as the tracer leaves it.
  float TraceFrameLengths(Canvas* canvas);
  // The embankment frames (item 盛土): the member frames built afresh with
  // the embankment flag, overlaps resolved and the outer contours stored as
  // MountFrames; the elements of the floor are then as before.
  void BuildMountFrames();
  // 境界線コピー: the boundary stored for `floor` into border 1 of the floor
  // shown, which is then marked as having one. False when that floor has none.
  bool CopyBorderFrom(int floor);
  // The operating help of the current mode.
  std::vector<std::string> ModeHelpLines() const;

  ProgramState& state_;
  PlanView* view_;
  std::unique_ptr<TFszStore> store;
  std::unique_ptr<SectionLookups> lookups;
  std::unique_ptr<MemberWalk> walk;
  TFormula formula;

 private:
  void LoadFloor(int floor);
  void SaveFloor(bool floorChange);
  void TraceForFloorAbove();
  excavation::PlanLoadContext LoadContext(int floor);
};

}  // namespace mirn::plan
