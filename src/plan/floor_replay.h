#pragma once
// The floor's steps kept as the calculation command draws them, and the floor
// drawn again from them when a D調整 or 削除 of a 追加 or 総掘 edits one: it
// then counts exactly as its remaining steps drawn in their order, each at
// its final depth.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "excavation/floor_steps.h"

namespace mirn::plan {

class PlanSession;
class PlanTools;
class ToolControls;

// What the calculation command is about to do, taken before it runs.
struct StepCapture {
  bool keep = false;  // a step to keep: a frame, a 総掘, a D調整 or 削除 of members
  excavation::FloorStep step;
  std::shared_ptr<const excavation::FloorState> before;
  excavation::Fingerprint print{};
};

// Taken at the start of the command, once its input is checked; sets the
// tag the elements of a frame or 総掘 get.
StepCapture CaptureStep(PlanTools& tools);
// After the command succeeded: the step kept, or, when the floor changed
// otherwise (H調整, a boundary trim, a D調整 of a 追加 drawn before the steps
// were kept), the floor as it is now becomes the steps' base.
void KeepStep(PlanTools& tools, const StepCapture& capture);
// After the command, whether it succeeded or not.
void EndCapture(PlanTools& tools);

enum class StepEdit {
  kNone,     // nothing listed was drawn as a step: the caller edits the list
  kDone,     // the floor was drawn again from its edited steps
  kRefused,  // a message stopped it; nothing changed
};
// D調整 (the depth typed in `edit3`) or 削除 (`remove`) of the listed
// elements when one of them belongs to a 追加 or 総掘 kept as a step: the
// whole 追加 or 総掘 takes the depth or goes, the members listed with it
// become a step of their own (with `choice`, 0 余掘現状維持 or 1
// 余掘再計算), and the floor is drawn again from the first step edited.
// `lines` name the listed elements, `elements` the element each was made
// from (LineElements); both then name the edited elements as the floor now
// holds them.
StepEdit EditDrawnSteps(PlanSession& session, ToolControls& live, std::vector<std::string>& lines,
                        std::vector<std::int32_t>& elements, bool remove, int choice, const std::string& edit3);

}  // namespace mirn::plan
