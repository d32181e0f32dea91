/*
 * Lists members picked on the plan and gives them a new depth, deletes them, or has their frames
 * made again. Click maintains the list; CalcStep first offers it to EditDrawnSteps, which may
 * settle the change by itself, and otherwise applies it through ApplyListedDepth; CalcFinish then
 * remakes frames when the choice is kYoboriRedo and StepsSettled is not set. The list box texts
 * and their element indices travel as two vectors that must stay aligned.
 */
#include <algorithm>

#include "core/number_format.h"
#include "excavation/exca_clear.h"
#include "excavation/exca_list_texts.h"
#include "excavation/depth_settling.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/floor_replay.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kBelowFrameDepthMessage = "下階の根切枠は下階で根切済みのため、深さの変更・削除はできません。";

std::string PickedLine(std::int32_t index, const excavation::TExcaElementRec& e) {
  return "#" + excavation::ElementNumberText(index) + " " + e.name() + " [" + FormatFixed3(e.Cdepth()) + "]";
}

void DepthTool::Hover(int x, int y) {
  if (Store().exca.PlanMode == kModeDepth) ShowElementAtMarked(Store(), ui_, x, y);
}

void DepthTool::Click(const PlanMouseEvent& click) {
  auto& store = Store();
  auto& g = store.exca;
  const std::int32_t h = store.ui.HoverElement;
  // HoverElement may be negative or lie past the end of the current list, so it is checked before
  // it is used as an index.
  if (g.PlanMode != kModeDepth || h < 0 || static_cast<std::size_t>(h) >= g.excavation.size()) return;
  const auto& e = g.excavation[static_cast<std::size_t>(h)];
  // The ground of the frame from below is dug by the floor below.
  if (e.CPart() == excavation::kPartBelow) {
    Dialogs().Message(kBelowFrameDepthMessage);
    return;
  }
  std::vector<std::string> lines = ui_.ListLines();
  std::vector<std::int32_t> elements = LineElements(lines, g.excavation.size(), ui_.ListElements());
  // A second click on a listed member takes it off again; the line and its element go from the
  // same position, which keeps the vectors aligned.
  const auto listed = std::find(elements.begin(), elements.end(), h);
  if (listed != elements.end()) {
    lines.erase(lines.begin() + (listed - elements.begin()));
    elements.erase(listed);
  } else {
    // Only additions are limited: with 200 lines held, a listed member can still be taken off.
    if (static_cast<int>(lines.size()) >= kMaxPickedPairs) {
      Dialogs().Message(kPickedPairsFullMessage);
      return;
    }
    lines.push_back(PickedLine(h, e));
    elements.push_back(h);
    float px = 0, py = 0;
    DeviceToPlan(store, click.x, click.y, px, py);
    store.ui.ListedAt[h] = {px, py};
    ui_.SetEnabled(Ctl::bbItem6, true);
  }
  ui_.SetLbxListNameItems(lines, elements, -1);
  ui_.RedrawPlan();
}

void DepthTool::CalcStep() {
  auto& store = Store();
  auto& g = store.exca;
  excavation::SaveExcaSnapshot(g);
  // Holds for this step only and is cleared on both ways out, so that a deletion does not carry
  // over into a later step.
  store.ui.DeleteMembers = ui_.ItemIndex(Ctl::RadioGroup7) == excavation::kYoboriDelete ? 1 : 0;
  std::vector<std::string> lines = ui_.ListLines();
  std::vector<std::int32_t> elements = LineElements(lines, g.excavation.size(), ui_.ListElements());
  // Listed 追加 and 総掘 drawn as steps: the floor drawn again from them.
  if (!g.StepsReplaying) {
    const StepEdit edit = EditDrawnSteps(session_, ui_, lines, elements, store.ui.DeleteMembers != 0,
                                         ui_.ItemIndex(Ctl::RadioGroup7), ui_.Text(Ctl::Edit3));
    // Any answer but kNone ends the step here. A refusal leaves the list box as it was, a deletion
    // empties it, and a depth change writes the lines back.
    if (edit != StepEdit::kNone) {
      if (edit == StepEdit::kRefused) ui_.RedrawPlan();
      else if (store.ui.DeleteMembers) ui_.ClearLbxListName();
      else ui_.SetLbxListNameItems(lines, elements, -1);
      store.ui.DeleteMembers = 0;
      return;
    }
  }
  // A step drawn again lists its members itself, its depth confirmed when drawn.
  const std::vector<std::size_t> listed =
      g.StepsReplaying ? g.StepsListed : ListedElements(lines, g.excavation.size(), elements);
  excavation::WideningReport report;
  // Handed to ApplyListedDepth so that it can work out a member's own frame from the session's
  // formula when it needs one.
  const auto ownFrame = [&](const excavation::TExcaElementRec& e) {
    return excavation::OwnFrame(g, store.yobori, session_.formula, e, report);
  };
  if (!ApplyListedDepth(store, listed, ui_.Text(Ctl::Edit3), g.StepsReplaying != 0, &ui_, ownFrame)) {
    ui_.RedrawPlan();
  } else if (!store.ui.DeleteMembers) {
    // The picked members' lines show the depth they now have.
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (const int i = ListedElement(lines[k], g.excavation.size(), elements[k]); i >= 0)
        lines[k] = PickedLine(i, g.excavation[static_cast<std::size_t>(i)]);
    ui_.SetLbxListNameItems(lines, elements, -1);
  }
  store.ui.DeleteMembers = 0;
}

bool DepthTool::CalcFinish() {
  auto& store = Store();
  // Settled from the steps, the floor is done.
  if (!store.exca.StepsSettled && ui_.ItemIndex(Ctl::RadioGroup7) == excavation::kYoboriRedo)
    RedoListedFrames(session_, &ui_);
  // 対象ﾒﾝﾊﾞ names the member under the mouse with the depth it has now.
  ShowElementAt(store, ui_, store.ui.MouseX, store.ui.MouseY);
  return true;
}

void RedoListedFrames(PlanSession& session, PlanView* view) {
  auto& store = *session.store;
  auto& g = store.exca;
  g.ExcaComputed = 0;
  // The requests are raised just for this walk and lowered right after it, so that a later walk
  // does not find them still set.
  g.FrameRequests.fill(1);
  session.walk->WalkMembers(nullptr);
  g.FrameRequests.fill(0);
  excavation::WideningReport report;
  excavation::RedoExtraDigging(g, store.yobori, session.formula, report);
  if (ResolveOverlaps(store, view)) {
    // The ground of its old frame goes by depth to its neighbours and the 追加 over it.
    const excavation::ExcavationGroup resolved = g;
    const auto ownFrame = [&](const excavation::TExcaElementRec& e) {
      return excavation::OwnFrame(g, store.yobori, session.formula, e, report);
    };
    if (!excavation::SettleRemadeGround(g, g.excavationrsv, ownFrame)) g = resolved;
  }
}

}  // namespace mirn::plan
