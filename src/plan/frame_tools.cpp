#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "excavation/exca_clear.h"
#include "excavation/exca_cutting.h"
#include "excavation/depth_settling.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "geometry/geometry.h"
#include "plan/capacity.h"
#include "plan/editing_tools.h"
#include "plan/exca_editing.h"
#include "plan/member_walk.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"

namespace mirn::plan {

namespace pl = excavation::pick_layout;

namespace {

// Half the length of the probes that cut a side, in pixels.
constexpr int kCutProbePixels = 10;
// An end cut this near a neighbouring side meets it.
constexpr int kJoinPixels = 6;
// Sides whose loose ends all run on into another side within this were
// meant to close.
constexpr int kMeantClosedPixels = 20;

double PixelsToMetres(const TFszStore& store, int pixels) { return pixels * 0.001 / store.view.PlanScale; }

bool Picked(std::int32_t mode) {
  return mode == kModeFrameStrip || mode == kModeFrameAdd || mode == kModeMassPicked;
}

}  // namespace

const char* const kNoSideMessage = "ここには根切線がありません！枠にする根切線をClickしてください。";
const char* const kCutOffSideMessage = "枠ラインから離れています！カットする所は枠ラインの上でClickしてください。";
const char* const kFrameOpenMessage =
    "指定枠が閉じていません！赤印の付いた枠ラインをClickで外し、両端を隣の枠ラインの外側でカットし直してください。";

FramePickTool::FramePickTool(PlanSession& session, ToolControls& controls, std::int32_t entryMode,
                             std::int32_t /*pickedMode*/)
    : PlanTool(session, controls), entryMode_(entryMode) {}

void FramePickTool::Hover(int x, int y) {
  auto& store = Store();
  const std::int32_t mode = store.exca.PlanMode;
  if (mode == entryMode_) {
    store.ui.PickKind = mode;
    PickPlanItem(store, ui_, x, y);
  } else if (mode == kModeRunPicked) {
    CursorToPlan(store, x, y);
  } else if (Picked(mode)) {
    PickPointHover(store, ui_, x, y);
  }
}

void FramePickTool::Click(const PlanMouseEvent& e) {
  const std::int32_t mode = Store().exca.PlanMode;
  if (mode == entryMode_) PickSide();
  else if (mode == kModeRunPicked) CutSide();
  else if (Picked(mode)) MoveCorner(e);
}

void FramePickTool::PickSide() {
  auto& store = Store();
  auto& g = store.exca;
  auto& ui = store.ui;
  ui.PickKind = entryMode_;
  // What the hover found at the cursor; an edge the mouse crossed on its
  // way is not taken.
  if (!ui.HitFound) {
    Dialogs().Message(kNoSideMessage);
    return;
  }
  if (ui.UndoEmpty == 0) {
    // A calculation ran since the last side: the picks start again.
    for (auto& el : g.excavation) el.set_con(0);
    ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex2 = 9999;
    g.PickPointCount = 0;
    ui.UndoEmpty = 1;
    for (std::size_t i = 0; i < 4; ++i) g.PickFrameX[i] = g.PickFrameY[i] = 0;
  }
  if (ui.HitVertex < 9001) {
    if (ui.HitIndex < 0 || static_cast<std::size_t>(ui.HitIndex) >= g.excavation.size()) return;
    const auto& el = g.excavation[static_cast<std::size_t>(ui.HitIndex)];
    const int n = el.PointCountValid() ? el.ptnum() : 0;
    if (ui.HitVertex < 0 || ui.HitVertex >= n) return;
    if (g.PickPointCount >= excavation::kMaxPickPoints) {
      Dialogs().Message(kFrameSidesFullMessage);
      return;
    }
    const float x1 = el.x(ui.HitVertex), y1 = el.y(ui.HitVertex);
    const float x2 = el.x((ui.HitVertex + 1) % n), y2 = el.y((ui.HitVertex + 1) % n);
    const float dx = x2 - x1, dy = y2 - y1;
    auto& side = g.PickPoints[static_cast<std::size_t>(g.PickPointCount++)];
    side = excavation::TPickPointRec{};
    // The side keeps the edge it was picked on, whatever the selection
    // holds when it is cut (全図 resets it).
    side.SetAt<std::int32_t>(pl::kElement, ui.HitIndex);
    side.SetAt<std::int32_t>(pl::kVertex, ui.HitVertex);
    float cx = 0, cy = 0;
    DeviceToPlan(store, ui.ClickX, ui.ClickY, cx, cy);
    side.SetAt<float>(pl::kClickX, cx);
    side.SetAt<float>(pl::kClickY, cy);
    side.SetAt<float>(pl::kX1, x1 - 100 * dx);
    side.SetAt<float>(pl::kY1, y1 - 100 * dy);
    side.SetAt<float>(pl::kX2, x2 + 100 * dx);
    side.SetAt<float>(pl::kY2, y2 + 100 * dy);
    ui.SidesCut = 0;
    ui.HitFound = 0;
    g.PlanMode = kModeRunPicked;
    ui.CutPointCount = 0;
    ui_.SetPlanCursor(PlanCursor::Default);
  } else if (ui.HitIndex >= 0 && ui.HitIndex < g.PickPointCount && ui.HitIndex < excavation::kMaxPickPoints) {
    for (int i = ui.HitIndex; i + 1 < g.PickPointCount; ++i)
      g.PickPoints[static_cast<std::size_t>(i)] = g.PickPoints[static_cast<std::size_t>(i + 1)];
    --g.PickPointCount;
    ui.HitFound = ui.HitFound2 = 0;
    TryClose();
  }
  ui_.RedrawPlan();
}

void FramePickTool::CutSide() {
  auto& store = Store();
  auto& g = store.exca;
  auto& ui = store.ui;
  const int s = g.PickPointCount - 1;
  if (s < 0 || s >= excavation::kMaxPickPoints || store.view.PlanScale <= 0) return;
  CursorToPlan(store, ui.ClickX, ui.ClickY);
  const float cx = ui.RefOffsetX, cy = ui.RefOffsetY;
  const auto t = static_cast<float>(PixelsToMetres(store, kCutProbePixels));
  auto& side = g.PickPoints[static_cast<std::size_t>(s)];
  const TFloatSegment seg{side.GetAt<float>(pl::kX1), side.GetAt<float>(pl::kY1), side.GetAt<float>(pl::kX2),
                          side.GetAt<float>(pl::kY2)};
  bool found = false;
  TFloatPoint best{};
  double bestDist = 0;
  for (const TFloatSegment& probe : {TFloatSegment{cx - t, cy, cx + t, cy}, TFloatSegment{cx, cy - t, cx, cy + t}}) {
    TFloatPoint p{};
    if (!SegmentIntersection(seg, probe, p)) continue;
    const double d = std::hypot(static_cast<double>(p.X) - cx, static_cast<double>(p.Y) - cy);
    if (!found || d < bestDist) best = p, bestDist = d, found = true;
  }
  if (!found) {
    Dialogs().Message(kCutOffSideMessage);
    return;
  }
  if (Canvas* canvas = ui_.PlanCanvas()) {
    const Point px = MappingOf(store.view).Map(best.X, best.Y);
    canvas->SetPen({colours::Red, 1, PenStyle::Solid, PenMode::Copy});
    canvas->SetBrush({colours::Red, BrushStyle::Clear});
    canvas->Rectangle(px.x - 3, px.y - 3, px.x + 4, px.y + 4);
  }
  if (ui.CutPointCount == 0) {
    ui.CutPointX1 = best.X;
    ui.CutPointY1 = best.Y;
    ui.CutPointCount = 1;
    return;
  }
  ui.CutPointX2 = best.X;
  ui.CutPointY2 = best.Y;
  ui.CutPointCount = 2;
  float ax = ui.CutPointX1, ay = ui.CutPointY1, bx = ui.CutPointX2, by = ui.CutPointY2;
  const bool swap = std::fabs(ax - bx) >= 0.001f ? ax > bx : ay > by;
  if (swap) std::swap(ax, bx), std::swap(ay, by);
  side.SetAt<float>(pl::kX1, ax);
  side.SetAt<float>(pl::kY1, ay);
  side.SetAt<float>(pl::kX2, bx);
  side.SetAt<float>(pl::kY2, by);
  ui.SidesCut = 1;
  g.PlanMode = entryMode_;
  ui_.SetPlanCursor(PlanCursor::Default);
  JoinNearSideEnds(g, PixelsToMetres(store, kJoinPixels));
  const bool closed = TryClose();
  ui_.RedrawPlan();
  if (!closed && MeantClosed()) Dialogs().Message(kFrameOpenMessage);
}

bool FramePickTool::TryClose() {
  auto& store = Store();
  if (store.exca.PickPointCount <= 0 || !store.ui.SidesCut) return false;
  if (!ClosePickedFrame(store)) return false;
  store.ui.SidesCut = 0;
  FrameClosed();
  return true;
}

bool FramePickTool::MeantClosed() {
  auto& store = Store();
  if (store.exca.PickPointCount < 3) return false;
  const double reach = PixelsToMetres(store, kMeantClosedPixels);
  const auto loose = LooseSideEnds(store.exca);
  return std::all_of(loose.begin(), loose.end(),
                     [&](const LooseEnd& e) { return LooseEndMeetsSide(store.exca, e, reach); });
}

void FramePickTool::MoveCorner(const PlanMouseEvent& e) {
  auto& store = Store();
  if (e.button == PlanMouseButton::Right) {
    store.exca.PlanMode = -store.exca.PlanMode;
    OffsetEditsTyped(ui_);
    // The calculation waits until the typed point is in (Enter) or dropped (Esc).
    ui_.SetEnabled(Ctl::bbItem6, false);
    return;
  }
  OffsetEditsShown(ui_);
  if (!MovePickedPoint(store, ui_.Text(Ctl::Edit1), ui_.Text(Ctl::Edit2), ui_.ItemIndex(Ctl::RadioGroup4))) return;
  ui_.RedrawPlan();
  MarkPickedPoint(store, ui_);
}

void FramePickTool::AddTypedFrame() {
  double mm = 0;
  ReadNumber(ui_, Ctl::Edit3, mm);
  AddPickedFrameElement(Store(), mm);
}

void FramePickTool::EditEnter(Ctl edit) {
  auto& store = Store();
  const std::int32_t mode = store.exca.PlanMode;
  if (edit != Ctl::Edit2 || mode >= 0 || !Picked(-mode)) {
    PlanTool::EditEnter(edit);
    return;
  }
  if (ui_.Text(Ctl::Edit1).empty() || ui_.Text(Ctl::Edit2).empty()) return;
  if (MovePickedPoint(store, ui_.Text(Ctl::Edit1), ui_.Text(Ctl::Edit2), ui_.ItemIndex(Ctl::RadioGroup4)))
    ui_.RedrawPlan();
  store.exca.PlanMode = -mode;
  ui_.SetEnabled(Ctl::bbItem6, true);
}

void FramePickTool::Escape() {
  auto& store = Store();
  auto& g = store.exca;
  const std::int32_t mode = g.PlanMode;
  if (mode < 0 && Picked(-mode)) {
    g.PlanMode = -mode;
    OffsetEditsShown(ui_);
    ui_.SetEnabled(Ctl::bbItem6, true);
  } else if (mode == kModeRunPicked) {
    // The side being cut is dropped.
    if (g.PickPointCount > 0) --g.PickPointCount;
    store.ui.CutPointCount = 0;
    store.ui.SidesCut = 0;
    g.PlanMode = entryMode_;
    ui_.SetPlanCursor(PlanCursor::Default);
    ui_.RedrawPlan();
  }
}

FreeFrameTool::FreeFrameTool(PlanSession& session, ToolControls& controls)
    : FramePickTool(session, controls, kModeFrame, kModeFrameAdd) {}

void FreeFrameTool::FrameClosed() {
  auto& store = Store();
  ui_.SetEnabled(Ctl::bbItem6, true);
  ui_.SetFontColour(Ctl::bbItem6, colours::Red);
  store.exca.PlanMode = store.items.PendingPart == 6 ? kModeFrameStrip : kModeFrameAdd;
}

void FreeFrameTool::CalcStep() {
  auto& store = Store();
  const std::int32_t mode = store.exca.PlanMode;
  if (mode != kModeFrameStrip && mode != kModeFrameAdd) return;
  excavation::SaveExcaSnapshot(store.exca);
  AddTypedFrame();
  // The frame as drawn: ground a deeper member gives up later comes back to it.
  const auto& added = store.exca.excavation.front();
  if (mode == kModeFrameAdd && added.CPart() == excavation::kPartExtraFrame) store.exca.ExtraOutlines.push_back(added);
}

bool FreeFrameTool::CalcFinish() {
  auto& store = Store();
  auto& g = store.exca;
  if (g.PlanMode == kModeFrameStrip) {
    SetFirstElementDepth(store);
    g.PlanMode = kModeFrame;
    g.PickPointCount = 0;
    excavation::UpdateExcaTotal(g, &ui_);
  } else if (g.PlanMode == kModeFrameAdd) {
    // Its ground under a shallower 総掘 stays, counted below the 総掘's
    // bottom; an outline that cannot be cut leaves it to the overlaps.
    excavation::KeepFrameUnderMasses(g, 0);
    ResolveOverlaps(store, &ui_);
    g.PickPointCount = 0;
    g.PlanMode = kModeFrame;
  }
  return true;
}

MassExcaTool::MassExcaTool(PlanSession& session, ToolControls& controls)
    : FramePickTool(session, controls, kModeMass, kModeMassPicked) {}

void MassExcaTool::FrameClosed() {
  ui_.SetEnabled(Ctl::bbItem1, true);
  ui_.SetEnabled(Ctl::bbItem6, true);
  // The depth field, disabled while the frame is picked, takes the depth.
  ui_.SetEnabled(Ctl::Edit3, true);
  ui_.Focus(Ctl::Edit3);
  Store().exca.PlanMode = kModeMassPicked;
}

void MassExcaTool::CalcStep() {
  auto& store = Store();
  auto& g = store.exca;
  if (g.PlanMode != kModeMassPicked) return;
  g.PlanMode = kModeMassCut;
  cut_ = excavation::SplitExcaByFrame(g);
  g.PlanMode = kModeMassPicked;
  // What the floor's rebuild does not make again, as it was; the overlaps
  // take the new frame's area out of it.
  excavation::RestoreUnbuiltRecords(g);
  AddTypedFrame();
  // A deeper free frame keeps its ground under the new one.
  if (!excavation::KeepFramesUnderMass(g, 0)) cut_ = false;
}

bool MassExcaTool::CalcFinish() {
  auto& store = Store();
  auto& g = store.exca;
  if (g.PlanMode != kModeMassPicked) return true;
  // A pass or a cut that cannot be finished refuses the whole mass excavation.
  if (!std::exchange(cut_, true)) return false;
  g.ExcaComputed = 0;
  if (!excavation::RecalcExcaOverlaps(g, &ui_)) return false;
  g.ExcaComputed = 1;
  g.PickPointCount = 0;
  StripMassTags(g);
  g.PlanMode = kModeMassCut;
  const std::size_t picked = g.excaallpickup.size();
  for (std::size_t k = 0; k < picked; ++k) {
    if (g.excaallpickup[k].CPart() != 11) continue;
    PrepareMassClip(g, g.excaallpickup[k]);
    if (!excavation::ResolveExcaOverlap(g, excavation::kPreparedClip)) return false;
  }
  g.excavation.insert(g.excavation.begin(), g.excaallpickup.begin(),
                      g.excaallpickup.begin() + static_cast<std::ptrdiff_t>(picked));
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  g.MassExcaCount += 1;
  g.PlanMode = 707;
  // The newest mass excavation, in each of the pieces the frames from below
  // left of it (its further pieces carry "*" after its name).
  auto unstarred = [](std::string name) {
    while (!name.empty() && name.back() == '*') name.pop_back();
    return name;
  };
  std::string newestName;
  for (auto it = g.excavation.rbegin(); it != g.excavation.rend(); ++it) {
    if (it->CPart() != 11) continue;
    newestName = unstarred(it->name());
    break;
  }
  auto newestPieces = [&] {
    std::vector<std::size_t> at;
    for (std::size_t j = 0; j < g.excavation.size(); ++j)
      if (g.excavation[j].CPart() == 11 && unstarred(g.excavation[j].name()) == newestName) at.push_back(j);
    return at;
  };
  std::vector<excavation::TExcaElementRec> newest;
  for (const std::size_t j : newestPieces()) newest.push_back(g.excavation[j]);
  for (const auto& piece : newest) {
    PrepareMassClip(g, piece);
    if (!excavation::ResolveExcaOverlap(g, excavation::kPreparedClip)) return false;
  }
  g.PlanMode = kModeMassPicked;
  StripMassTags(g);
  // Ground the new one shares with earlier ones counts once.
  for (const std::size_t j : newestPieces())
    if (!excavation::SettleMassOverlaps(g, j)) return false;
  // The ground the members made again under it held goes by depth to the
  // 追加 over it and, outside it, back to the members.
  if (!excavation::SettleGroundRoundMass(g, g.excavationrsv)) return false;
  g.PlanMode = kModeMass;
  store.ui.PickKind = kModeMass;
  return true;
}

}  // namespace mirn::plan
