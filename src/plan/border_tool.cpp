/*
 * Takes boundary points by click or typed offset, closes the outline and cuts the floor's frames
 * by it; a second tool checks and stores a fill height typed in Edit3. PlanMode carries the state:
 * clicks work in kModeBorder, a right click moves to -1 for typed offsets, Enter or Escape goes
 * back, and the closing click moves to kModeBorderDone, without which CalcStep does nothing.
 * CalcStep leaves its outcome in refusal_ and cut_, which TakeStepRefusal and CalcFinish hand over
 * once and reset.
 */
#include <utility>

#include "core/number_format.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_clear.h"
#include "excavation/exca_cutting.h"
#include "excavation/exca_frames.h"
#include "excavation/extra_digging_pass.h"
#include "geometry/geometry.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kBorderRepeatMessage =
    "隣地境界線の連続指定はできません。［元に戻す］か［入力終了］で設定をやり直します。";

const char* const kBodyBorderTooLongMessage =
    "躯体ﾌﾚｰﾑの外形が100点以上あるため、境界線（100点まで）を設定できません。";


void BorderTool::Hover(int x, int y) {
  if (Store().exca.PlanMode == kModeBorder) PickBorderPoint(Store(), ui_, x, y);
}

void BorderTool::Click(const PlanMouseEvent& e) {
  auto& store = Store();
  auto& g = store.exca;
  auto& ui = store.ui;
  if (g.PlanMode != kModeBorder) return;
  const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
  // Once closed, boundary 0 starts over on a click, its count going back to 0; boundary 1 stays as
  // it is and the click only brings the message.
  if (g.BorderClosed) {
    if (b == 0) {
      g.BorderClosed = 0;
      g.BorderCount[0] = 0;
      ui.PickedPoint = 0;
      ui_.RedrawPlan();
      ui_.SetEnabled(Ctl::bbItem1, false);
    } else {
      Dialogs().Message(kBorderRepeatMessage);
    }
    return;
  }
  if (e.button == PlanMouseButton::Right) {
    g.PlanMode = -1;
    OffsetEditsTyped(ui_);
    return;
  }
  OffsetEditsShown(ui_);
  // At least four points must be held before a click with HitIndex2 at 0 closes the outline; with
  // three held the same click just adds a point. The flag is set before the point is added and
  // taken back when the point is refused.
  const bool closing = g.BorderCount[b] > 3 && ui.HitIndex2 == 0;
  if (closing) g.BorderClosed = 1;
  const auto& geo = SharedGeometry();
  if (!AddBorderPoint(store, ui.RefFootX + geo.ExtPointAX / 1000, ui.RefFootY + geo.ExtPointAY / 1000)) {
    g.BorderClosed = 0;
    return;
  }
  ui_.RedrawPlan();
  MarkPickedPoint(store, ui_);
  if (!g.BorderClosed) return;
  ui_.SetText(Ctl::bbItem1, "再指定");
  ui_.SetEnabled(Ctl::bbItem1, true);
  g.PlanMode = kModeBorderDone;
  ui_.RedrawPlan();
  ui_.SetEnabled(Ctl::bbItem6, true);
  ui_.SetFontColour(Ctl::bbItem6, colours::Red);
}

void BorderTool::EditEnter(Ctl edit) {
  auto& store = Store();
  auto& g = store.exca;
  if (edit != Ctl::Edit2 || g.PlanMode != -1) {
    PlanTool::EditEnter(edit);
    return;
  }
  double ox = 0, oy = 0;
  if (!ReadNumber(ui_, Ctl::Edit1, ox) || !ReadNumber(ui_, Ctl::Edit2, oy)) return;
  // The offsets count from the picked point, so an index outside the vector or past PlanPointCount
  // ends the entry with PlanMode still at -1.
  const auto pp = static_cast<std::size_t>(store.ui.PickedPoint);
  if (store.ui.PickedPoint < 0 || pp >= store.plan.PlanPoints.size() ||
      store.ui.PickedPoint >= store.plan.PlanPointCount)
    return;
  const auto& p = store.plan.PlanPoints[pp];
  // Typed offsets are divided by 1000: 1500 in Edit1 moves x by 1.5 from the point's shifted
  // position.
  const float x = p.X() + p.DX() + static_cast<float>(ox / 1000), y = p.Y() + p.DY() + static_cast<float>(oy / 1000);
  if (!AddBorderPoint(store, x, y)) return;
  ui_.RedrawPlan();
  MarkPickedPoint(store, ui_);
  store.view.PendingPointX = x;
  store.view.PendingPointY = y;
  ui_.Focus(Ctl::Edit1);
  g.PlanMode = kModeBorder;
}

void BorderTool::Escape() {
  if (Store().exca.PlanMode != -1) return;
  Store().exca.PlanMode = kModeBorder;
  OffsetEditsShown(ui_);
}

void BorderTool::CalcStep() {
  auto& store = Store();
  auto& g = store.exca;
  if (g.PlanMode != kModeBorderDone) return;
  excavation::SaveExcaSnapshot(g);
  if (g.BorderFromBody) {
    // The boundary from the body outline widened by the typed offset, with a
    // condition of its own that never reaches the register file.
    g.excavation.clear();
    g.ExcaCount = 0;
    auto& list = store.yobori.YoboriList;
    // The temporary condition goes last in the list and YoboriIndex points at it while the
    // widening runs; both are put back before the refusal below can return. An offset of 300
    // becomes the formula 300/1000, an empty field becomes 0.
    const std::int32_t kept = g.YoboriIndex;
    excavation::TYoboriRec temp{};
    temp.set_mode(0);
    temp.set_rows(1);
    const std::string offset = ui_.Text(Ctl::Edit4);
    temp.set_formula(0, offset.empty() ? std::string("0") : offset + "/1000");
    list.push_back(temp);
    g.YoboriIndex = static_cast<std::int32_t>(list.size()) - 1;
    // Every member the floor draws: the building's members (columns,
    // girders, walls, slabs), then the footings; each counted and deep
    // enough to be widened by the offset.
    g.FrameRequests.fill(1);
    g.MakeMountFrames = 1;
    session_.walk->WalkMembers(nullptr);
    g.MakeMountFrames = 0;
    g.FrameRequests[excavation::kTargetFooting] = 1;
    session_.walk->WalkMembers(nullptr);
    g.FrameRequests.fill(0);
    for (auto& e : g.excavation) {
      e.set_atri(0);
      e.set_Cdepth(excavation::kMountMemberLevel);
    }
    excavation::WideningReport report;
    excavation::ApplyExtraDigging(g, store.yobori, session_.formula, report);
    ResolveOverlaps(store, &ui_);
    g.MakeExcaFrames = 1;
    g.ExcaFrameCount = 0;
    excavation::ContourContext cc;
    cc.FloorLevel = session_.Context(session_.CurrentFloor()).floorLevel;
    cc.toBorder = true;
    // The tracer leaves the boundary empty when the outline does not fit it.
    auto& count = g.BorderCount[static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0)];
    // The count is zeroed so that it tells the outcome: contours traced with the count still 0
    // mean the outline did not fit, while nothing traced brings the earlier count back.
    const std::int32_t had = count;
    count = 0;
    const int traced = excavation::TraceExcaContours(g, cc);
    const bool fits = traced == 0 || count > 0;
    if (traced == 0) count = had;
    g.MakeExcaFrames = 0;
    // The cleanup comes before the test of fits, so that a refused outline does not leave the
    // temporary condition in the list.
    list.pop_back();
    g.YoboriIndex = kept;
    excavation::RestoreExcaSnapshot(g);
    if (!fits) {
      refusal_ = kBodyBorderTooLongMessage;
      return;
    }
  }
  cut_ = excavation::SplitExcaByFrame(g);
}

std::string BorderTool::TakeStepRefusal() { return std::exchange(refusal_, {}); }

// Resets cut_ to true, so that a failed trim does not also refuse a later calculation whose step
// returned early.
bool BorderTool::CalcFinish() {
  Store().exca.PlanMode = kModeBorder;
  ui_.SetItemIndex(Ctl::ComboBox1, 0);
  // A trim that could not be made refuses the floor.
  return std::exchange(cut_, true);
}

void MountTool::EditTyped(Ctl edit) {
  if (edit != Ctl::Edit3 || Store().exca.PlanMode != kModeMount) return;
  const bool typed = !ui_.Text(Ctl::Edit3).empty();
  ui_.SetEnabled(Ctl::bbItem6, typed);
  if (typed) ui_.SetFontColour(Ctl::bbItem6, colours::Red);
}

std::string MountSiteRefusal(excavation::ExcavationGroup& g) {
  // ComputeSiteArea writes into the group, so the old area is kept and put back: this is only a
  // check and may end in a refusal.
  const float kept = g.SiteArea;
  ComputeSiteArea(g);
  const float site = g.SiteArea;
  g.SiteArea = kept;
  double sum = 0;
  for (int i = 0; i < g.MountCount && i < excavation::kMaxFrames; ++i)
    sum += g.MountFrames[static_cast<std::size_t>(i)].areattl();
  const auto building = static_cast<float>(sum);
  // The areas are compared after rounding: 99.998 against 100.001 passes as 100.00 against 100.00,
  // while 99.99 against 100.00 is refused.
  if (RoundTo2(site) >= RoundTo2(building)) return {};
  return "敷地面積（" + FormatFixed2(site) + "m2）が建築面積（" + FormatFixed2(building) +
         "m2）より小さいため、敷地内盛土を計算できません。境界線を設定し直してください。";
}

bool MountTool::CalcFinish() {
  auto& g = Store().exca;
  g.MountPresent = 1;
  double mm = 0;
  if (ReadNumber(ui_, Ctl::Edit3, mm)) g.MountHeight = static_cast<float>(mm / 1000);
  ComputeSiteArea(g);
  return true;
}

}  // namespace mirn::plan
