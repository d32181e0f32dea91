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
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kBelowFrameDepthMessage = "下階の根切枠は下階で根切済みのため、深さの変更・削除はできません。";

namespace {
// The list line of a picked element: "#001 総掘#1 [-6.500]".
std::string PickedLine(std::int32_t index, const excavation::TExcaElementRec& e) {
  return "#" + excavation::ElementNumberText(index) + " " + e.name() + " [" + FormatFixed3(e.Cdepth()) + "]";
}
}  // namespace

void DepthTool::Hover(int x, int y) {
  if (Store().exca.PlanMode == kModeDepth) ShowElementAtMarked(Store(), ui_, x, y);
}

void DepthTool::Click(const PlanMouseEvent&) {
  auto& store = Store();
  auto& g = store.exca;
  const std::int32_t h = store.ui.HoverElement;
  if (g.PlanMode != kModeDepth || h < 0 || h >= 3333 || static_cast<std::size_t>(h) >= g.excavation.size()) return;
  const auto& e = g.excavation[static_cast<std::size_t>(h)];
  // The ground of the frame from below is dug by the floor below.
  if (e.CPart() == excavation::kPartBelow) {
    Dialogs().Message(kBelowFrameDepthMessage);
    return;
  }
  std::vector<std::string> lines = ui_.ListLines();
  const auto listed = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    int n = 0;
    return l.size() >= 4 && ParseIntText(l.substr(1, 3), n) && n == h + 1;
  });
  if (listed != lines.end()) {
    lines.erase(listed);
  } else {
    if (static_cast<int>(lines.size()) >= kMaxPickedPairs) {
      Dialogs().Message(kPickedPairsFullMessage);
      return;
    }
    lines.push_back(PickedLine(h, e));
    ui_.SetEnabled(Ctl::bbItem6, true);
  }
  ui_.SetLbxListNameLines(lines, -1);
  ui_.RedrawPlan();
}

void DepthTool::CalcStep() {
  auto& store = Store();
  excavation::SaveExcaSnapshot(store.exca);
  store.ui.DeleteMembers = ui_.ItemIndex(Ctl::RadioGroup7) == excavation::kYoboriDelete ? 1 : 0;
  std::vector<std::string> lines = ui_.ListLines();
  excavation::WideningReport report;
  const auto ownFrame = [&](const excavation::TExcaElementRec& e) {
    return excavation::OwnFrame(store.exca, store.yobori, session_.formula, e, report);
  };
  if (!ApplyListedDepth(store, lines, ui_.Text(Ctl::Edit3), &ui_, ownFrame)) {
    ui_.RedrawPlan();
  } else if (!store.ui.DeleteMembers) {
    // The picked members' lines show the depth they now have.
    for (std::string& line : lines)
      if (const int i = ListedElement(line, store.exca.excavation.size()); i >= 0)
        line = PickedLine(i, store.exca.excavation[static_cast<std::size_t>(i)]);
    ui_.SetLbxListNameLines(lines, -1);
  }
  store.ui.DeleteMembers = 0;
}

bool DepthTool::CalcFinish() {
  auto& store = Store();
  auto& g = store.exca;
  if (ui_.ItemIndex(Ctl::RadioGroup7) == excavation::kYoboriRedo) {
    g.ExcaComputed = 0;
    g.FrameRequests.fill(1);
    session_.walk->WalkMembers(nullptr);
    g.FrameRequests.fill(0);
    excavation::WideningReport report;
    excavation::RedoExtraDigging(g, store.yobori, session_.formula, report);
    if (ResolveOverlaps(store, &ui_)) {
      // The ground of its old frame goes by depth to its neighbours and the 追加 over it.
      const excavation::ExcavationGroup resolved = g;
      const auto ownFrame = [&](const excavation::TExcaElementRec& e) {
        return excavation::OwnFrame(g, store.yobori, session_.formula, e, report);
      };
      if (!excavation::SettleRemadeGround(g, g.excavationrsv, ownFrame)) g = resolved;
    }
  }
  // 対象ﾒﾝﾊﾞ names the member under the mouse with the depth it has now.
  ShowElementAt(store, ui_, store.ui.MouseX, store.ui.MouseY);
  return true;
}

}  // namespace mirn::plan
