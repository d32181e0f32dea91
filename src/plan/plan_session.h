#pragma once
// One opening of the earthwork plan: the store with its lookups and member
// walk, the floor shown, and the file traffic of opening, changing floors,
// computing and closing. The plan window drives it; tests drive it without
// a window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "excavation/excavation_files.h"
#include "excavation/plan_view.h"
#include "formula/formula.h"
#include "platform/file_set.h"
#include "plan/excavation_calculation.h"
#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "plan/section_lookups.h"

namespace mirn::plan {

// Names of the five target kinds in the order the window shows them.
std::string TargetPartsText(const std::array<std::uint8_t, 5>& targets);
std::string SlGlText(float currentGL);

// The question before a floor is written after a file was read as damaged:
// head, one line per file, tail.
extern const char* const kWriteAfterDamageQuestionHead;
extern const char* const kWriteAfterDamageQuestionTail;
// After the failure text 「「X」を書き込めません。」 when closing.
extern const char* const kCloseUnsavedQuestion;

class PlanSession {
 public:
  PlanSession(ProgramState& state, PlanView* view);

  // Runs a loader of a file read once per opening (the total items of the
  // window): a damaged file is reported, kept among the files that bear on
  // every floor, and `missing` leaves what a missing file leaves.
  void LoadOpeningFile(const std::function<void()>& load, const std::function<void()>& missing);
  // Opens on floor 1 (FormShow). False, with the message shown, when the
  // project has more basements than the boundary states hold. A damaged file
  // is reported and read as a missing one; the floors are then written only
  // when the user agrees (MayWriteFloor). The corner files and the register
  // that opening writes are told in one message when they cannot be written
  // (as are the corner files of a floor change).
  bool Open(std::vector<totals::TAddItemRec> items);
  // Saves the floor shown and loads `floor` (cbFloorChange). When the
  // floor's files cannot be written the message names the file, the old
  // files stay, nothing is loaded and false is returned.
  bool ChangeFloor(int floor);
  // The calculation command in standard display.
  CalculationResult Calculate(bool checkBox7);
  // Saves the floor shown and writes "Fsz.mrn" as one set (FormClose,
  // FormDestroy). When that fails the user is asked whether to close
  // without saving (kCloseUnsavedQuestion); false: the window stays open.
  bool Close();

  // The files read as damaged in this opening that bear on the floor shown:
  // those of the opening and those of the floor.
  std::vector<std::string> DamagedFiles() const;
  // True when `file` (read once per opening) was read as damaged.
  bool ReadAsDamaged(const std::string& file) const;
  // True when the floor shown may be written: nothing was read as damaged,
  // or the user agreed to the question naming the files.
  bool MayWriteFloor();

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
  // Runs one loader; a damaged file is reported and kept in `into`, and
  // `missing` then leaves what a missing file leaves.
  void LoadStep(std::vector<std::string>& into, const std::function<void()>& load,
                const std::function<void()>& missing = {});
  void LoadFloorExcavation(int floor, bool opening);
  // Puts the floor's files into set; false when the user kept its files
  // (nothing added).
  bool SaveFloor(bool floorChange, FileSet& set);
  std::vector<std::string> openDamaged_;   // grid, items, section lists, register
  std::vector<std::string> floorDamaged_;  // the floor shown
  bool kept_ = false;                      // the user kept the files of a floor
  void TraceForFloorAbove();
  excavation::PlanLoadContext LoadContext(int floor);
  // The files of a load that could not be written, told in one message.
  void TellUnwritten();
  std::vector<std::string> unwritten_;
};

}  // namespace mirn::plan
