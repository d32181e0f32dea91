/*
 * Switches the plan between tool modes by changing the store; it reaches the window only through
 * the PlanView pointer handed to two functions. StartToolInStore clears the selection, then sets
 * PlanItemKind and PlanMode as a pair, which ActiveToolButton reads back to name the button that
 * stays enabled. EndToolInStore runs the clean-up of the current mode and returns to
 * kModeStandard, while UndoInStore puts back a snapshot and then takes one step back inside the
 * mode. The pick indexes use 9999 for "nothing picked". The reference line lives in
 * SharedGeometry, outside the store, so it outlasts a mode unless a function here resets it.
 */
#include "plan/plan_modes.h"

#include <algorithm>

#include "excavation/exca_clear.h"
#include "excavation/overlap_resolution.h"
#include "core/number_format.h"
#include "excavation/plan_view.h"
#include "geometry/geometry.h"

namespace mirn::plan {

bool IsDimensionMode(std::int32_t mode) {
  return mode == kModeDimRef || mode == kModeDimMeasure || mode == kModeDimMove || mode == kModeDimDelete ||
         mode == kModeDimDirect;
}

// Modes 115, 155 and 555 are dimension modes too, but they are left out here because the user sets
// no reference line in them.
bool IsRefLineMode(std::int32_t mode) {
  return mode == kModeEdgeRef || mode == kModeEdgePick || mode == kModeDimRef || mode == kModeDimMeasure;
}

// The same mode number can give another button, or none, depending on the item kind: 13 gives
// bbStLineAdd for kItemExcavation and None below it. The first test relies on the order of the
// kind values. Follow-up modes such as 35, 44 and 70 have no case and give None.
ToolButton ActiveToolButton(std::int32_t planItemKind, std::int32_t mode) {
  if (planItemKind < kItemExcavation) {
    switch (mode) {
      case kModeDepth: return ToolButton::BitBtn1;
      case kModeEdgeRef:
      case kModeEdgePick: return ToolButton::BitBtn2;
      case kModeFrame: return ToolButton::bbItem3;
      case kModeBorder: return ToolButton::bbItem4;
      case kModeMass: return ToolButton::BitBtn4;
      default: return ToolButton::None;
    }
  }
  if (planItemKind == kItemExcavation) {
    if (mode == kModeDepth) return ToolButton::BitBtn1;
    if (mode == kModeColour) return ToolButton::bbXingOffLine;
    if (mode == kModeSection) return ToolButton::bbStLineAdd;
    if (IsDimensionMode(mode)) return ToolButton::bbXingDel;
  }
  return ToolButton::None;
}

namespace {

// The two lists run in parallel, and SelCount says how many pairs are in use. Zeroing the entries
// does not empty them, since 0 is a valid element index, so SelCount must be cleared with them.
void ClearPickedPairs(excavation::ExcavationGroup& g, InteractionState& ui) {
  std::fill(g.SelElemIdx.begin(), g.SelElemIdx.end(), 0);
  std::fill(g.SelVertIdx.begin(), g.SelVertIdx.end(), 0);
  g.SelCount = 0;
  ui.SelActive = 0;
}

void ClearElementStates(excavation::ExcavationGroup& g) {
  for (auto& e : g.excavation) e.set_con(0);
}

// Corners go back to (0, 0) because CalcPlanExtents takes that as "no point"; old corners would
// otherwise keep stretching the drawing. It reads the same four entries.
void ClearFramePicks(excavation::ExcavationGroup& g) {
  g.PickPointCount = 0;
  for (int i = 0; i < 4; ++i) {
    g.PickFrameX[static_cast<std::size_t>(i)] = 0;
    g.PickFrameY[static_cast<std::size_t>(i)] = 0;
  }
}

}  // namespace

// Leaves the picked pairs, the frame corners and the reference line alone, so callers that need
// those cleared do it themselves.
void ResetSelection(TFszStore& store) {
  auto& ui = store.ui;
  ui.ToolArmed = 0;
  // DrawToolOverlays accepts a HitIndex below 3333, so 9999 draws no cross, whereas 0 would mark
  // the first frame corner.
  ui.HitIndex = ui.HitIndex2 = ui.HitVertex = 9999;
  ui.HitPixelX = ui.HitPixelY = 9999;
  ui.PickedPoint = ui.PickedLine = 9999;
  ui.HoverElement = -1;
  ui.HitFound = ui.HitFound2 = 0;
  ui.Dragging = 0;
  ui.DragRect = {};
  store.ResetStateWords();
}

namespace {

// Where the reference line (-100, 0)-(100, 0) is moved along one axis: 0
// while the grid lies within `reach` of the origin, the middle of the grid
// otherwise, so that the cursor anywhere on the plan has its foot on it.
float RefLineShift(float lo, float hi, float reach) {
  // With reach 100, a grid from -20 to 60 gives 0 and one from 300 to 500 gives 400. Both ends
  // must lie within reach for the line to stay at the origin.
  return lo >= -reach && hi <= reach ? 0.0f : static_cast<float>((double(lo) + hi) / 2);
}

}  // namespace

// Measures the grid with the point offsets added and lays the line through it. Without grid points
// the four limits stay 0, so the line keeps its place about the origin.
void SetDefaultRefLine(TFszStore& store) {
  auto& geo = SharedGeometry();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < store.grid.GridPointCount; ++i) {
    const auto& p = store.grid.GridPoints[static_cast<std::size_t>(i)];
    const float x = p.X() + p.DX(), y = p.Y() + p.DY();
    // The first point sets both limits. Starting from 0 instead would pull the origin into a grid
    // that lies far from it and shift the middle.
    x0 = i == 0 ? x : std::min(x0, x), x1 = i == 0 ? x : std::max(x1, x);
    y0 = i == 0 ? y : std::min(y0, y), y1 = i == 0 ? y : std::max(y1, y);
  }
  // The foot of the probe across the line lies on it within 100 m along
  // it and 200 m across.
  const float dx = RefLineShift(x0, x1, 100), dy = RefLineShift(y0, y1, 200);
  // For a grid from x 300 to 500 and y 0 to 50, dx is 400 and dy 0, so the line runs from (300, 0)
  // to (500, 0).
  geo.ExtPointAX = -100 + dx;
  geo.ExtPointAY = dy;
  geo.ExtPointBX = 100 + dx;
  geo.ExtPointBY = dy;
  store.ui.RefOffsetX = store.ui.RefOffsetY = 100;
  store.ui.HitFound = store.ui.HitFound2 = 0;
}

// DrawToolOverlays draws the line only while ExtPointAX is below 9000, so 9999 also hides it.
void ClearRefLine() {
  auto& geo = SharedGeometry();
  geo.ExtPointAX = geo.ExtPointAY = geo.ExtPointBX = geo.ExtPointBY = 9999.0f;
}

void ApplyModeToStore(TFszStore& store) {
  store.exca.ShowFrameLength = 0;
  // Tells UndoInStore that there is no calculation to take back until MarkCalculated sets the flag
  // to 0.
  store.ui.UndoEmpty = 1;
  if (store.exca.PlanMode == kModeStandard) SetDefaultRefLine(store);
}

// Modes without a case of their own skip the clean-up and just return to standard display with a
// new total.
void EndToolInStore(TFszStore& store, int floor, PlanView* view) {
  auto& g = store.exca;
  auto& ui = store.ui;
  const std::int32_t mode = g.PlanMode;
  switch (mode) {
    case kModeDepth: ClearPickedPairs(g, ui); break;
    case kModeFrame:
    case kModeMass:
    case kModeFrameStrip:
    case kModeFrameAdd:
    case kModeMount:
    case kModeMassPicked:
      ClearElementStates(g);
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
      ClearFramePicks(g);
      // RepaintPlan draws the excavation layer only while this flag is set, so leaving the tool
      // brings the layer back.
      g.ExcaComputed = 1;
      break;
    case kModeBorder:
    case kModeBorderDone: {
      // An outline that was never closed is dropped by setting its count to 0. A closed outline is
      // kept, and for outline 1 the floor is marked as well: floors count from 1, so floor 3 sets
      // BorderState[2]. A floor out of range marks nothing.
      const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
      if (!g.BorderClosed) g.BorderCount[b] = 0;
      else if (b == 1 && floor >= 1 && floor <= excavation::kMaxBorderFloors)
        g.BorderState[static_cast<std::size_t>(floor - 1)] = 1;
      break;
    }
    case kModeSection: ui.SectionViewOn = 0; break;
    default:
      // DrawDimLine picks a line's colour by its status, so the statuses are reset to keep a
      // half-finished selection from outlasting the tool. The dimension lines themselves stay.
      if (IsDimensionMode(mode))
        for (int i = 0; i < g.DimLineCount && i < excavation::kMaxDimLines; ++i)
          g.DimLines[static_cast<std::size_t>(i)].set_status(0);
      break;
  }
  // Set before the total is updated, so that UpdateExcaTotal receives the group already in
  // standard mode.
  g.PlanMode = kModeStandard;
  excavation::UpdateExcaTotal(g, view);
}

// The snapshot comes back first and the mode's step second, so that clearing states or colours
// acts on the restored elements and is not overwritten. A null view is allowed for the list
// clearing below, which tests it.
void UndoInStore(TFszStore& store, PlanView* view) {
  auto& g = store.exca;
  auto& ui = store.ui;
  if (ui.UndoEmpty == 0) {
    excavation::RestoreExcaSnapshot(g);
    excavation::UpdateExcaTotal(g, view);
  }
  switch (g.PlanMode) {
    case kModeColour:
      // The three bytes are equal, so the value is the same grey whichever end holds red.
      for (auto& e : g.excavation) e.set_ccolor(0x808080);
      break;
    case kModeDepth:
      ClearPickedPairs(g, ui);
      if (view) view->ClearLbxListName();
      break;
    case kModeEdgeRef:
    case kModeEdgePick:
      // Undo drops the reference line, so mode 22 has nothing left to align edges to and goes back
      // to mode 2, where a line is chosen first.
      g.PlanMode = kModeEdgeRef;
      ClearPickedPairs(g, ui);
      ClearRefLine();
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = 9999;
      break;
    case kModeFrame:
    case kModeFrameStrip:
    case kModeFrameAdd:
    case kModeRunPicked:
      ClearElementStates(g);
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
      // PickKind has to hold a mode number here, because it becomes PlanMode as it stands.
      g.PlanMode = ui.PickKind;
      ClearFramePicks(g);
      break;
    case kModeBorder: {
      // Takes back one boundary point per undo and stops at an empty outline.
      auto& n = g.BorderCount[static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0)];
      if (n > 0) --n;
      break;
    }
    case kModeBorderDone:
      // Once the outline is closed, undo discards it whole and entry starts again from the first
      // point.
      g.PlanMode = kModeBorder;
      g.BorderCount[static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0)] = 0;
      break;
    case kModeMass:
      ResetSelection(store);
      g.PickPointCount = 0;
      ClearElementStates(g);
      // MarkCalculated sets MassAdded, so a mass area is taken off only after a calculation.
      // Clearing the flag keeps a second undo from removing another one, and the count never drops
      // below 0.
      if (ui.MassAdded) {
        g.MassExcaCount = std::max(0, g.MassExcaCount - 1);
        ui.MassAdded = 0;
      }
      g.PlanMode = kModeMass;
      break;
    case kModeMassPicked:
      ResetSelection(store);
      g.PickPointCount = 0;
      g.PlanMode = kModeMass;
      // The count is taken from the list again, which brings the two into line whatever the pick
      // had done.
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
      g.ExcaComputed = 1;
      break;
    default: break;
  }
  // Runs for every mode after its own step, and so replaces the 9999 that some cases above give
  // PickedPoint and PickedLine with 0.
  ui.PickedPoint = ui.PickedLine = 0;
  ui.HitFound = 0;
  ui.HitIndex = ui.HitIndex2 = 9999;
  ui.HitFound2 = 0;
}

std::vector<std::string> ModeHelpLines(std::int32_t mode, bool computed) {
  // Groups of lines written together; an empty line follows each group.
  using Groups = std::vector<std::vector<const char*>>;
  // Groups of one line come out with a blank after each line; a group of several keeps its lines
  // together and gets one blank at its end.
  auto spaced = [](const Groups& groups) {
    std::vector<std::string> out;
    for (const auto& group : groups) {
      for (const char* line : group) out.emplace_back(line);
      out.emplace_back();
    }
    return out;
  };
  switch (mode) {
    case kModeNotComputed:
    case kModeStandard:
      if (computed)
        return spaced({{"★　標準表示モード　★"}, {"・最上段の各種ボタンが使用可能"}, {"・［初期化］ボタンで再計算可能"},
                       {"・設定次第で表示ｽﾀｲﾙが変更可能"}});
      return spaced({{"★　計算前モード　★"}, {"手段＝根切条件設定後、計算"}, {"１＞［根切計算条件～］をClickし、"},
                     {"２＞各種の条件を設定します"}, {"３＞［根切計算］Clickで処理させる"}, {"☆計算過程は進行バーで確認"}});
    case kModeFrame:
      return spaced({{"★　鍬取根切モード　★"}, {"目的＝任意に根切エリアを設定"}, {"手段＝根切枠を決定後、再計算"},
                     {"＝方法＝"}, {"１＞根切線Clickで四方枠決定"}, {"２＞枠内の根切深さを入力"},
                     {"３＞［根切計算］Clickで再計算"}, {"★作業終了は［入力終了］をClick"}});
    case kModeDepth:
      return spaced({{"★　根切深さ調整モード　★"}, {"目的＝指定部材の根切深さを操作"}, {"手段＝部材指定、任意深さで再計算"},
                     {"１＞対象部材の所でClick指定"}, {"２＞同一深さのグループ指定可"}, {"３＞該当部の根切深さ入力（＋－）"},
                     {"４＞［根切計算］Clickで再計算"}, {"５＞指定メンバは［Vol］をClick"}, {"☆［抹消］で指定部材の根切を除外"},
                     {"☆指定間違いはメンバ一覧をClick", "☆［指定除外］で同メンバの指定取消"},
                     {"★作業終了は［入力終了］をClick"}});
    case kModeEdgeRef:
    case kModeEdgePick:
      return spaced({{"★　余掘線調整モード　★"}, {"目的＝余掘巾の任意調整"}, {"手段＝基準線に余掘線を揃える"},
                     {"１＞基準線設定をCheck設定モードへ"}, {"２＞任意の根切線Clickで基準線表示"},
                     {"３＞距離メータを参照しながら、、、"}, {"４＞適当な距離でClick＝基準線移動"},
                     {"５＞余掘線指定をCheck指定モードへ"}, {"６＞調整したい余掘線をClick指定"}, {"７＞指定解除は同線を再度Click"},
                     {"８＞［基準線に～］Clickで線移動"}, {"☆［元に戻す］で指定前に作業復帰"}, {"☆距離直接入力で基準線の移動可"},
                     {"★作業終了は［入力終了］をClick"}});
    case kModeMass:
      return spaced({{"★　総掘モード　★"}, {"目的＝総掘を指定する"}, {"手段＝総掘枠を指定、計算させる"},
                     {"１＞根切線Clickで枠ライン表示"}, {"２＞総掘枠に必要な部分を残して、"}, {"３＞枠ラインの両端をカット、、、"},
                     {"４＞上記作業の繰返しで総掘枠決定"}, {"５＞指定枠内の総掘深さ入力"}, {"６＞［根切計算］Clickで再計算"},
                     {"☆［元に戻す］で指定前に作業復帰"}, {"☆複合総掘の指定可"}, {"☆総掘ライン上下の残土自動計算"},
                     {"★作業終了は［入力終了］をClick"}});
    case kModeBorder:
      return spaced({{"★　境界線モード　★"}, {"目的＝境界線や外周枠を設定"}, {"手段＝枠指定後、枠外根切をトリム"},
                     {"１＞境界ポイントで順次Click"}, {"２＞Clickポイントは逆時計回り"}, {"３＞距離メータで通交点からの、"},
                     {"４＞マウスの位置を確認し作業"}, {"５＞最終ポイントは始点をClick"}, {"６＞［根切計算］Clickで枠外トリム"},
                     {"☆［元に戻す］で指定前に作業復帰"}, {"☆境界線や土留線への応用可"}, {"☆距離直接入力でポイント指定可"},
                     {"★作業終了は［入力終了］をClick"}});
    case kModeSection:
      return spaced({{"★　断面確認モード　★"}, {"目的＝断面確認と根切図への反映"}, {"手段＝通り毎の断面確認と印刷反映"},
                     {"１＞確認したい通りでClick", "２＞［根切図反映］Clickで印刷指定", "３＞指定間違は指定通りをClick後、",
                      "４＞［反映取消］Clickで行います"},
                     {"☆上下表示は境界線をつまんで調節可"}, {"★作業終了は［入力終了］をClick"}});
    case kModeColour:
      return spaced({{"★　色分モード　★"}, {"目的＝画面と印刷で深さ別色分表示"}, {"手段＝根切深さ別に根切部に着色"},
                     {"１＞対象部材の所でClick指定"}, {"２＞色指定Windowで色分作業"}, {"３＞同一深さのメンバが同一色に"},
                     {"４＞色変えは上記作業の繰り返し"}, {"☆根切図を深さ別で印刷可能"}, {"☆画面表示も色分けで確認可"},
                     {"★作業終了は［入力終了］をClick"}});
    case kModePrint:
      return spaced({{"★　根切図印刷モード　★"}, {"目的＝根切図の印刷"}, {"手段＝設定条件で各種印刷形態"},
                     {"基礎、梁～のCheckで名称表記"}, {"☆根切図印刷＞下設定により印刷"}, {"☆寸法表示＞指定寸法線を印刷"},
                     {"☆根切総量表示＞根切量総量を印刷"}, {"☆色分根切図＞色付の根切図印刷"},
                     {"☆詳細番号表示＞計算根拠と番号符合"}, {"☆根切深表示＞部材毎に深さ印刷"},
                     {"☆横通り断面＞指定横断面の印刷"}, {"☆縦通り断面＞指定縦断面の印刷"}, {"～文字サイズ＞根切図内文字サイズ"},
                     {"印刷実行＞指定条件で印刷開始"}, {"プリンタ詳細＞プリンタ主体の指定"}, {"縮尺設定＞部位置のﾌﾟﾘﾝﾀ別設定"},
                     {"計測数値＞縮尺設定の計測値入力"}, {"縮尺確認＞ﾌﾟﾘﾝﾀ別確認（初回必須）"},
                     {"★作業終了は［入力終了］をClick"}});
    default: break;
  }
  // Five modes share this text, so it is matched by the predicate after the switch. It is returned
  // without the blank lines the other texts have.
  if (IsDimensionMode(mode))
    return {"★　寸法線モード　★", "目的＝画面と印刷で寸法線表示", "作業１＝基準線に指定線を合致",
            "→余掘調節を参照、同じ要領で作業", "作業２＝根切図内に直接記入", "１＞寸法直記入をCheck後、作業",
            "２＞寸法記入したい所でClick、、、", "３＞個別と線上列上に記入可", "４＞列記入は最小根切巾指定可",
            "編集作業＝寸法線の移動と削除", "・移動は個々と列毎選択可", "・削除は寸法線をClick指定",
            "・間違は再度Click、まとめ削除可", "★作業終了は［入力終了］をClick"};
  return {};
}

// The reset has to come first: the cases below set ToolArmed, which it would clear again.
void StartToolInStore(TFszStore& store, ToolButton button, int radioGroup3, int radioGroup4) {
  auto& g = store.exca;
  auto& ui = store.ui;
  ResetSelection(store);
  auto clearPicks = [&] {
    g.PickPointCount = 0;
    ClearElementStates(g);
    ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
    ui.HitFound2 = 0;
  };
  switch (button) {
    case ToolButton::BitBtn1:
      store.PlanItemKind = kItemExcavation;
      SetDefaultRefLine(store);
      ClearPickedPairs(g, ui);
      g.PlanMode = kModeDepth;
      break;
    case ToolButton::BitBtn2:
      ClearElementStates(g);
      ClearPickedPairs(g, ui);
      ClearRefLine();
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
      ui.PrevHit = ui.PrevHitGroup = 9999;
      store.PlanItemKind = kItemFooting;
      // Item 1 starts by setting the reference line; any other value, -1 included, starts by
      // picking edges.
      g.PlanMode = radioGroup3 == 1 ? kModeEdgeRef : kModeEdgePick;
      ui.ToolArmed = 1;
      break;
    case ToolButton::bbItem3:
      clearPicks();
      store.PlanItemKind = kItemFooting;
      g.PlanMode = kModeFrame;
      break;
    case ToolButton::BitBtn4:
      clearPicks();
      ui.HitFound = 0;
      store.PlanItemKind = kItemFooting;
      g.PlanMode = kModeMass;
      ui.ToolArmed = 1;
      // The snapshot is taken before a mass area can change the elements, so that undo has the
      // state from the start of the tool to return to.
      excavation::SaveExcaSnapshot(g);
      break;
    case ToolButton::bbItem4:
      g.BorderFromBody = 0;
      g.CurBorder = 0;
      // Only outline 0 is emptied; the points of outline 1 survive the start of the tool.
      g.BorderCount[0] = 0;
      g.BorderClosed = 0;
      ui.PickedPoint = ui.PickedLine = 0;
      ui.HitFound = 0;
      ui.HitIndex = ui.HitIndex2 = 9999;
      store.PlanItemKind = kItemFooting;
      g.PlanMode = kModeBorder;
      ui.ToolArmed = 1;
      break;
    case ToolButton::bbStLineAdd:
      store.PlanItemKind = kItemExcavation;
      g.PlanMode = kModeSection;
      ui.HitIndex = ui.HitVertex = 9999;
      ui.HitFound = 0;
      break;
    case ToolButton::bbXingDel: {
      ClearElementStates(g);
      ClearPickedPairs(g, ui);
      ClearRefLine();
      ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
      ui.PrevHit = ui.PrevHitGroup = 9999;
      store.PlanItemKind = kItemExcavation;
      static constexpr std::int32_t kBySubMode[4] = {kModeDimMeasure, kModeDimDirect, kModeDimRef, kModeDimMove};
      // Items 0 to 3 give modes 55, 555, 15 and 115, and a value outside that range gives 55. Item
      // 3 with radioGroup4 at 2 then turns from moving (115) into deleting (155).
      g.PlanMode = radioGroup3 >= 0 && radioGroup3 < 4 ? kBySubMode[radioGroup3] : kModeDimMeasure;
      if (g.PlanMode == kModeDimMove && radioGroup4 == 2) g.PlanMode = kModeDimDelete;
      // Direct entry measures along a reference line, which ClearRefLine has just removed, so this
      // sub-mode gets the default one.
      if (g.PlanMode == kModeDimDirect) SetDefaultRefLine(store);
      ui.RefOffsetX = ui.RefOffsetY = 100;
      break;
    }
    case ToolButton::bbXingOffLine:
      store.PlanItemKind = kItemExcavation;
      SetDefaultRefLine(store);
      g.PlanMode = kModeColour;
      break;
    default: break;
  }
}

// Header and cells are built separately and must keep the same order and number: a new column has
// to be added to both, in the long and the short form alike.
std::vector<std::vector<std::string>> DumpRows(const TFszStore& store, DumpList list) {
  const auto& g = store.exca;
  using Row = std::vector<std::string>;
  const bool full = list == DumpList::excavation || list == DumpList::excavationrsv;
  Row header;
  if (list == DumpList::bodyframe) header = {"ExcaVolBelow", "BodyAreaBelow", "DepthBelow"};
  if (full) {
    if (list == DumpList::excavationrsv) header.push_back("CPart");
    for (const char* h : {"atri/con", "name", "Cdepth", "areattl", "belowexca", "belowexcaall[0]", "belowexcaall[1]",
                          "deprivedv", "ci,cj", "ptnum", "cxp"})
      header.push_back(h);
  } else {
    for (const char* h : {"CPart", "name", "Cdepth", "areattl", "belowexca", "deprivedv", "ci,cj", "ptnum"})
      header.push_back(h);
  }
  std::vector<const excavation::TExcaElementRec*> records;
  switch (list) {
    case DumpList::excavation: for (const auto& e : g.excavation) records.push_back(&e); break;
    case DumpList::excaallpickup: for (const auto& e : g.excaallpickup) records.push_back(&e); break;
    case DumpList::excavationrsv: for (const auto& e : g.excavationrsv) records.push_back(&e); break;
    case DumpList::excaFrame:
      for (int i = 0; i < g.ExcaFrameCount && i < excavation::kMaxFrames; ++i)
        records.push_back(&g.excaFrame[static_cast<std::size_t>(i)]);
      break;
    case DumpList::bodyframe:
      for (int i = 0; i < g.BodyFrameCount && i < excavation::kMaxFrames; ++i)
        records.push_back(&g.bodyframe[static_cast<std::size_t>(i)]);
      break;
  }
  std::vector<Row> rows{header};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& e = *records[i];
    Row r;
    // The three figures sit in arrays parallel to bodyframe. The records were gathered from index
    // 0 without gaps, so i is also the frame's index there.
    if (list == DumpList::bodyframe)
      r = {FormatFixed3(g.ExcaVolBelow[i]), FormatFixed3(g.BodyAreaBelow[i]), FormatFixed3(g.DepthBelow[i])};
    const std::string cicj = std::to_string(e.ci()) + "," + std::to_string(e.cj());
    if (full) {
      if (list == DumpList::excavationrsv) r.push_back(std::to_string(e.CPart()));
      // A record without points gets an empty last cell, which avoids reading x(0) and keeps the
      // row as long as the header.
      r.insert(r.end(), {std::to_string(e.atri()) + "/" + std::to_string(e.con()), e.name(), FormatFixed3(e.Cdepth()),
                         FormatFixed3(e.areattl()), FormatFixed3(e.belowexca()), FormatFixed3(e.belowexcaall(0)),
                         FormatFixed3(e.belowexcaall(1)), FormatFixed3(e.deprivedv()), cicj,
                         std::to_string(e.ptnum()), e.ptnum() > 0 ? FormatFixed3(e.x(0)) : std::string()});
    } else {
      r.insert(r.end(), {std::to_string(e.CPart()), e.name(), FormatFixed3(e.Cdepth()), FormatFixed3(e.areattl()),
                         FormatFixed3(e.belowexca()), FormatFixed3(e.deprivedv()), cicj, std::to_string(e.ptnum())});
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// Mode 38 leaves UndoEmpty untouched, so its calculation does not by itself make the snapshot
// restorable.
void MarkCalculated(TFszStore& store) {
  store.ui.MassAdded = 1;
  if (store.exca.PlanMode != kModeMount) store.ui.UndoEmpty = 0;
}

}  // namespace mirn::plan
