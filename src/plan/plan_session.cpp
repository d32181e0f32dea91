/*
 * Keeps one floor of the earthwork plan in the store and carries it between the working folder and
 * memory. Open and LoadFloor both clear the excavation group, run LoadFloorExcavation and build a
 * new MemberWalk at the floor's level. The loaders run through LoadStep, which reports a damaged
 * file and lists it instead of ending the load. MayWriteFloor reads those lists before SaveFloor
 * puts anything into the FileSet that ChangeFloor or Close commits. The tracing methods work
 * through switches and counters in the store, which they set before TraceExcaContours and lower
 * after it.
 */
#include "plan/plan_session.h"

#include <algorithm>
#include <iterator>

#include "core/number_format.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_clear.h"
#include "excavation/exca_list_texts.h"
#include "excavation/overlap_resolution.h"
#include "plan/excavation_calculation.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/guard.h"

namespace mirn::plan {

using excavation::ExcaFloorContext;

// The flags are indexed by target kind, while the text follows the order of kNames. With only
// girder and slab set the result is 梁+土間; with none set it is empty.
std::string TargetPartsText(const std::array<std::uint8_t, 5>& t) {
  static const std::pair<excavation::TargetKind, const char*> kNames[] = {
      {excavation::kTargetFooting, "F基礎"}, {excavation::kTargetGirder, "梁"}, {excavation::kTargetWall, "壁"},
      {excavation::kTargetMatSlab, "耐圧"}, {excavation::kTargetSlab, "土間"}};
  std::string text;
  for (const auto& [kind, name] : kNames) {
    if (!t[static_cast<std::size_t>(kind)]) continue;
    if (!text.empty()) text += "+";
    text += name;
  }
  return text;
}

const char* const kWriteAfterDamageQuestionHead = "次のファイルが壊れていたため、無いものとして読み込みました。";
const char* const kWriteAfterDamageQuestionTail = "この階の根切データをファイルに書き込みますか？（いいえ：この階のファイルは書き換えません）";

const char* const kCloseUnsavedQuestion = "\r\n根切データは保存されていません。保存せずに閉じますか？";

// The level is held in metres and shown in millimetres: 0.25 reads as SL250mm.
std::string SlGlText(float currentGL) { return "現況GL(SL" + FormatFixed0(currentGL * 1000) + "mm)"; }

// The order matters: the lookups are given parts of the store, and the walk is given both. The
// walk's level of 0 stands only until a floor is loaded and the walk is built again.
PlanSession::PlanSession(ProgramState& state, PlanView* view) : state_(state), view_(view) {
  store = std::make_unique<TFszStore>(std::max(1, state.FloorCount));
  lookups = std::make_unique<SectionLookups>(store->sections, state.LowerItems, store->plan, store->PlanItemKind, store->outline);
  walk = std::make_unique<MemberWalk>(*store, *lookups, 0.0f);
}

ExcaFloorContext PlanSession::Context(int floor) const {
  return excavation::MakeExcaFloorContext(state_.ProjectHeader, std::span<const std::string>(state_.FloorNames), floor,
                                          state_.WorkPath, view_);
}

// The callbacks capture this session, so the context must not outlive it. Failed writes only
// gather in unwritten_ until TellUnwritten is called.
excavation::PlanLoadContext PlanSession::LoadContext(int floor) {
  excavation::PlanLoadContext ctx;
  ctx.workPath = state_.WorkPath;
  ctx.currentFloor = floor;
  ctx.floorCount = state_.FloorCount;
  // A damaged lower-item file leaves the tables as they are, reported.
  ctx.reloadLowerItems = [this](const std::string& path) {
    // Read into a local first, so that an exception halfway through never reaches the assignment.
    LowerItemTables read;
    LoadStep(floorDamaged_, [&] {
      ReadLowerItemFile(path, read);
      state_.LowerItems = read;
    });
  };
  ctx.writeFailed = [this](const std::string& name) { unwritten_.push_back("「" + name + "」を書き込めません。"); };
  return ctx;
}

// Joins the gathered messages, each text once and in order of first appearance: A, B, A is told as
// A and B. The list is emptied before the message shows, so the next call starts afresh.
void PlanSession::TellUnwritten() {
  std::string text;
  for (auto it = unwritten_.begin(); it != unwritten_.end(); ++it)
    if (std::find(unwritten_.begin(), it, *it) == it) text += (text.empty() ? "" : "\r\n") + *it;
  unwritten_.clear();
  if (!text.empty()) ShowFailure(text);
}

namespace {

// The file a report of the section lists names: 「name」.
std::string FileNamedIn(const std::string& text) {
  // When either bracket is missing b ends as npos and the whole text is returned, so the list of
  // damaged files still gets an entry.
  const std::string open = "「", close = "」";
  auto a = text.find(open);
  auto b = a == std::string::npos ? a : text.find(close, a);
  return b == std::string::npos ? text : text.substr(a + open.size(), b - a - open.size());
}

}  // namespace

// Only DamagedData is handled here; other exceptions pass to the caller. `missing` runs after the
// report and outside the try block, so a fallback that may itself meet a damaged file needs its
// own LoadStep, as the register has in Open.
void PlanSession::LoadStep(std::vector<std::string>& into, const std::function<void()>& load,
                           const std::function<void()>& missing) {
  try {
    load();
  } catch (const DamagedData& e) {
    ShowFailure(e.what());
    into.push_back(e.File());
    if (missing) missing();
  }
}

// These names go to openDamaged_, which neither Open nor a floor change empties, so they bear on
// every later save.
void PlanSession::LoadOpeningFile(const std::function<void()>& load, const std::function<void()>& missing) {
  LoadStep(openDamaged_, load, missing);
}

// Expects the excavation group to be cleared already. The excavation file comes first, because
// ExcaComputed and the element list decide below whether the frames from below are read. Opening
// skips those frames and the backfill file, as it shows floor 1.
void PlanSession::LoadFloorExcavation(int floor, bool opening) {
  auto& g = store->exca;
  const ExcaFloorContext ctx = Context(floor);
  LoadStep(floorDamaged_, [&] { excavation::LoadExcaFile(g, ctx); });
  // A total of 0 reads as not computed; a list still holding an element of
  // the floor's own (a すき取, a frame counting nothing) was computed all the
  // same. One whose own elements are all すき取 takes the frames from below
  // afresh beside them, as an empty floor does.
  bool stripsOnly = false;
  if (!g.ExcaComputed) {
    bool own = false;
    // Starts as true and falls at the first own element that is not a すき取; a floor without own
    // elements is ruled out after the loop by `own`.
    stripsOnly = true;
    for (const auto& e : g.excavation) {
      if (e.atri() == -1 || e.CPart() == excavation::kPartBelow) continue;
      own = true;
      stripsOnly = stripsOnly && e.CPart() == excavation::kPartStripping;
    }
    if (own) g.ExcaComputed = 1;
    stripsOnly = stripsOnly && own;
  }
  LoadStep(floorDamaged_, [&] { excavation::LoadAddDataFile(g, ctx); });
  LoadStep(floorDamaged_, [&] { excavation::LoadKutaiFile(g, ctx); });
  LoadStep(floorDamaged_, [&] { excavation::LoadExtraOutlineFile(g, ctx); });
  LoadStep(floorDamaged_, [&] { excavation::LoadStepsFile(g, ctx); });
  if (!opening) {
    // A floor that is not computed takes the frames from below at any height above floor 1. One
    // with only すき取 does so just within the earthwork floors: with 2 basements, floors 2 and 3.
    if (floor > 1 && (!g.ExcaComputed || (stripsOnly && floor < Basements() + 2))) {
      std::vector<excavation::TExcaElementRec> kept;
      // The own elements are set aside and put back behind the frames read. Old frames from below
      // are left out of the copy. As LoadStep swallows the damage, the own elements return even
      // when that file cannot be read.
      if (stripsOnly) std::copy_if(g.excavation.begin(), g.excavation.end(), std::back_inserter(kept),
                                   [](const auto& e) { return e.CPart() != excavation::kPartBelow; });
      LoadStep(floorDamaged_, [&] { excavation::LoadFrameBelowFile(g, ctx); });
      g.excavation.insert(g.excavation.end(), kept.begin(), kept.end());
      g.ListResized();
    }
    LoadStep(floorDamaged_, [&] { excavation::LoadRefillFile(g, ctx); });
  }
  // The embankment belongs to a single floor: with 2 basements floor 3, with none floor 1.
  if (floor == Basements() + 1) LoadStep(floorDamaged_, [&] { excavation::LoadMountFile(g, ctx); });
  LoadStep(floorDamaged_, [&] { excavation::LoadPrtFile(g, ctx); });
  LoadStep(
      floorDamaged_, [&] { excavation::LoadBorderFile(g, ctx); }, [&] { excavation::LoadBorderState(g, ctx); });
}

// The basement check stands before any change, so a refusal leaves the session as it was. The grid
// is read before the plan data because LoadFszData works with it.
bool PlanSession::Open(std::vector<totals::TAddItemRec> items) {
  if (!excavation::CheckBasementCount(Basements())) return false;
  auto& g = store->exca;
  g.ShowFrameLength = 0;
  store->ui.DeleteMembers = 0;
  store->ui.PrintingPlan = 0;
  state_.CurrentFloor = 1;
  lookups->CurrentFloor = 1;
  floorDamaged_.clear();
  LoadStep(openDamaged_, [&] { LoadStoreGrid(*store, state_.WorkPath); });
  store->PlanItemKind = kItemFooting;
  // No mode applies while loading; ApplyFloorMode sets 0 or 6 at the end.
  g.PlanMode = 9999;
  LoadStep(floorDamaged_, [&] { excavation::LoadFszData(store->plan, store->grid, LoadContext(1)); });
  SetStoreAddItems(*store, std::move(items));
  store->view.PendingPointX = store->view.PendingPointY = 0;
  const ExcaFloorContext ctx = Context(1);
  excavation::ClearExcaData(g, 1, view_);
  g.ExcaCount = 0;
  g.YoboriIndex = 0;
  g.SectionLineCount = 0;
  LoadFloorExcavation(1, /*opening=*/true);
  // The section lists come back with report texts instead of an exception, so the file name is cut
  // out of each text for the question in MayWriteFloor.
  for (const auto& issue : excavation::LoadAllSectionLists(store->sections, state_.WorkPath)) {
    ShowFailure(issue);
    openDamaged_.push_back(FileNamedIn(issue));
  }
  // A damaged working copy is read as missing: the shared copy, else the
  // default record, neither written over it.
  auto& list = store->yobori.YoboriList;
  std::vector<std::string> registerUnwritten;
  LoadStep(
      openDamaged_, [&] { list = excavation::LoadRegister(state_.WorkPath, state_.SharedPath, &registerUnwritten); },
      [&] {
        // Giving the shared folder for both paths keeps the damaged working copy out of the second
        // try. If that fails too, the single default record keeps index 0 valid.
        LoadStep(
            openDamaged_,
            [&] { list = excavation::LoadRegister(state_.SharedPath, state_.SharedPath, &registerUnwritten); },
            [&] { list = {excavation::DefaultYoboriRec()}; });
      });
  // The program folder's copy is the shared one.
  for (const auto& path : registerUnwritten) {
    // Both sides are compared without a trailing slash, so the way SharedPath is written does not
    // matter.
    const bool shared = files::ParentFolder(path) == files::WithoutSlash(state_.SharedPath);
    unwritten_.push_back(excavation::RegisterUnwrittenMessage(shared));
  }
  TellUnwritten();
  walk = std::make_unique<MemberWalk>(*store, *lookups, ctx.floorLevel);
  ComputeRefillFigures(g);
  // A computed floor keeps the condition it was stored with if the register still has it: index 5
  // with 3 records falls back to 0. A floor not computed starts from the first record with all
  // target kinds on.
  if (g.ExcaComputed) {
    if (g.YoboriIndex < 0 || g.YoboriIndex >= static_cast<int>(store->yobori.YoboriList.size())) g.YoboriIndex = 0;
  } else {
    g.YoboriIndex = 0;
    g.YoboriTargets.fill(1);
  }
  ApplyFloorMode();
  if (view_) view_->SetLbSLGLText(SlGlText(g.CurrentGL));
  return true;
}

// The mode follows from ExcaComputed alone and is set even without a view. Call it after that flag
// is settled.
void PlanSession::ApplyFloorMode() {
  auto& g = store->exca;
  g.PlanMode = g.ExcaComputed ? 6 : 0;
  if (!view_) return;
  // LoadFloor does not bring the index into range as Open does, so it is checked before the
  // register is read; out of range, the caption keeps its text.
  if (!store->yobori.YoboriList.empty() && g.YoboriIndex >= 0 &&
      g.YoboriIndex < static_cast<int>(store->yobori.YoboriList.size()))
    view_->SetPnExcaCondText(store->yobori.YoboriList[static_cast<std::size_t>(g.YoboriIndex)].name());
  view_->SetPnObjPartsText(TargetPartsText(g.YoboriTargets));
  view_->SetLbSLGLText(SlGlText(g.CurrentGL));
  if (g.ExcaComputed) {
    view_->SetLbListCaptionText(excavation::ExcaTotalCaption(g.ExcaTotal));
    view_->SetBbItem2Enabled(false);
    view_->SetBbItem2FontColor(kColorRed);
    view_->SetBbItem6Enabled(false);
    view_->SetBbItem6FontColor(kColorRed);
  } else {
    view_->SetBbItem2Enabled(true);
    view_->SetBbItem2FontColor(kColorRed);
    view_->SetBbItem6Enabled(false);
  }
}

// Only frames from below change. With FrameBelowDepth 5, a floor level of 3 and CurrentGL 0.2 the
// depth becomes 1.8; the subtraction runs in double so that rounding is the last step.
void PlanSession::AfterConditions() {
  auto& g = store->exca;
  const float level = Context(state_.CurrentFloor).floorLevel;
  for (auto& e : g.excavation) {
    if (e.CPart() != excavation::kPartBelow) continue;
    e.set_Cdepth(RoundTo3(static_cast<float>(static_cast<double>(g.FrameBelowDepth) - level - g.CurrentGL)));
  }
}

void PlanSession::EndTool() { EndToolInStore(*store, state_.CurrentFloor, view_); }

std::vector<std::string> PlanSession::ModeHelpLines() const {
  // The plan:: prefix reaches the free function; the bare name would find this member, which takes
  // no arguments.
  return plan::ModeHelpLines(store->exca.PlanMode, store->exca.ExcaComputed != 0);
}

void PlanSession::Initialise() {
  auto& g = store->exca;
  const int floor = state_.CurrentFloor;
  excavation::ClearExcaData(g, floor, view_);
  g.MassExcaCount = 0;
  if (floor > 1 && !g.ExcaComputed) {
    excavation::LoadFrameBelowFile(g, Context(floor));
    excavation::FillExcaList(g, {}, view_);
  }
  // Comes last, because the figures include the area of the frames from below just read.
  ComputeRefillFigures(g);
}

// The tracer adds up into the store, so the length is zeroed first. Origin and scale are those of
// the last fit of the plan. ShowFrameLength stays 1 after the return, while MakeExcaFrames is
// raised for the trace only.
float PlanSession::TraceFrameLengths(Canvas* canvas) {
  auto& g = store->exca;
  g.FrameLength = 0;
  g.ShowFrameLength = 1;
  g.MakeExcaFrames = 1;
  g.ExcaFrameCount = 0;  // traced afresh: repeated use never fills the table
  excavation::ContourContext cc;
  cc.canvas = canvas;
  cc.PlanOriginX = store->view.PlanOriginX;
  cc.PlanOriginY = store->view.PlanOriginY;
  cc.PlanScale = store->view.PlanScale;
  cc.FloorLevel = Context(state_.CurrentFloor).floorLevel;
  cc.view = view_;
  excavation::TraceExcaContours(g, cc);
  g.MakeExcaFrames = 0;
  return g.FrameLength;
}

// Borrows the element list for a separate pass: snapshot, empty list, member walk, overlap
// resolution, contour trace, restore. The snapshot must be taken before the list is cleared, and
// the restore must follow the trace, which reads the members' frames.
void PlanSession::BuildMountFrames() {
  auto& g = store->exca;
  g.FrameRequests = g.YoboriTargets;
  excavation::SaveExcaSnapshot(g);
  // The frames from below are held back: only the members' frames count.
  g.excavation.clear();
  g.ExcaCount = 0;
  g.MakeMountFrames = 1;
  walk->WalkMembers(nullptr);
  g.FrameRequests.fill(0);
  // The flag is lowered for the overlap pass only and put back before the outcome is looked at, so
  // both outcomes keep the floor's own value.
  const std::uint8_t computed = g.ExcaComputed;
  g.ExcaComputed = 0;
  const bool resolved = excavation::RecalcExcaOverlaps(g, nullptr);
  g.ExcaComputed = computed;
  // Zeroed before the branch, so a pass cut short ends with no mound frames and MountPresent 0.
  g.MountCount = 0;
  if (resolved) {
    excavation::ContourContext cc;
    cc.FloorLevel = Context(state_.CurrentFloor).floorLevel;
    excavation::TraceExcaContours(g, cc);
  } else {
    Dialogs().Message(kOverlapStepsMessage);  // no mound frames from a pass cut short
  }
  g.MakeMountFrames = 0;
  excavation::RestoreExcaSnapshot(g);
  g.MountPresent = g.MountCount > 0 ? 1 : 0;
}

bool PlanSession::CopyBorderFrom(int floor) {
  auto& g = store->exca;
  // The range is tested before the table is read. Entries count from 0: floor 3 is BorderState[2].
  if (floor < 1 || floor > excavation::kMaxBorderFloors || !g.BorderState[static_cast<std::size_t>(floor - 1)])
    return false;
  excavation::ExcaFloorContext ctx = Context(floor);
  // The loader gets no view, since the context is that of another floor than the one shown.
  ctx.view = nullptr;
  excavation::LoadBorderFile(g, ctx);
  const int shown = state_.CurrentFloor;
  if (shown >= 1 && shown <= excavation::kMaxBorderFloors) g.BorderState[static_cast<std::size_t>(shown - 1)] = 1;
  return true;
}

// Leaves the contours in the store for AddFrameBelowFile, so it has to run just before that call.
// Resetting the count drops the frames of an earlier trace.
void PlanSession::TraceForFloorAbove() {
  auto& g = store->exca;
  g.MakeExcaFrames = 1;
  g.ExcaFrameCount = 0;
  excavation::ContourContext cc;
  cc.FloorLevel = Context(state_.CurrentFloor).floorLevel;
  // The floor above digs again the ground no element here dug.
  cc.courts = excavation::CourtRule::kUndug;
  excavation::TraceExcaContours(g, cc);
  g.MakeExcaFrames = 0;
}

bool PlanSession::ReadAsDamaged(const std::string& file) const {
  return std::find(openDamaged_.begin(), openDamaged_.end(), file) != openDamaged_.end();
}

std::vector<std::string> PlanSession::DamagedFiles() const {
  std::vector<std::string> all = openDamaged_;
  all.insert(all.end(), floorDamaged_.begin(), floorDamaged_.end());
  return all;
}

// A No is remembered in kept_ for the rest of the session and keeps Fsz.mrn from being written on
// closing. A Yes is not remembered: the question returns at the next save while either list holds
// a name.
bool PlanSession::MayWriteFloor() {
  const auto damaged = DamagedFiles();
  if (damaged.empty()) return true;
  std::string names;
  for (const auto& f : damaged) names += "\r\n　" + f;
  const bool agreed = Dialogs().Ask(DialogKind::Confirmation,
                                    std::string(kWriteAfterDamageQuestionHead) + names + "\r\n" +
                                        kWriteAfterDamageQuestionTail,
                                    DialogButtons::YesNo, false) == DialogResult::Yes;
  if (!agreed) kept_ = true;
  return agreed;
}

bool PlanSession::SaveFloor(bool floorChange, FileSet& set) {
  if (!MayWriteFloor()) return false;
  auto& g = store->exca;
  // Computed before any file is added, since the backfill file takes these figures.
  ComputeRefillFigures(g);
  const int floor = state_.CurrentFloor;
  const ExcaFloorContext ctx = Context(floor);
  // The earthwork floors end one above the basements: with 2 basements, floors 1 to 3. A floor
  // change writes no excavation files above them, while closing writes AddExcaFiles for any floor.
  const bool earthwork = floor < Basements() + 2;
  // Each file's bytes are taken as the store holds them at its turn.
  if (floorChange) {
    if (earthwork) {
      excavation::AddExcaFiles(set, g, ctx);
      if (floor > 1) excavation::AddRefillFile(set, g, ctx);
      TraceForFloorAbove();
      excavation::AddFrameBelowFile(set, g, ctx);
    }
  } else {
    excavation::AddExcaFiles(set, g, ctx);
    if (floor > 1 && earthwork) {
      excavation::AddRefillFile(set, g, ctx);
      // The contours written are those of this floor, traced afresh.
      TraceForFloorAbove();
      excavation::AddFrameBelowFile(set, g, ctx);
    }
  }
  excavation::AddMountFile(set, g, ctx);
  excavation::AddPrtFile(set, g, ctx);
  excavation::AddBorderFile(set, g, ctx);
  return true;
}

// The floor number goes to both the program state and the lookups before anything is read. The
// damage list is emptied because it belongs to the floor being left; openDamaged_ stays.
void PlanSession::LoadFloor(int floor) {
  auto& g = store->exca;
  state_.CurrentFloor = floor;
  lookups->CurrentFloor = floor;
  floorDamaged_.clear();
  LoadStep(floorDamaged_, [&] { excavation::LoadFszData(store->plan, store->grid, LoadContext(floor)); });
  TellUnwritten();
  excavation::ClearExcaData(g, floor, view_);
  LoadFloorExcavation(floor, /*opening=*/false);
  walk = std::make_unique<MemberWalk>(*store, *lookups, Context(floor).floorLevel);
  ComputeRefillFigures(g);
}

bool PlanSession::ChangeFloor(int floor) {
  if (floor == state_.CurrentFloor || floor < 1 || floor > state_.FloorCount) return false;
  auto& g = store->exca;
  const int mode = g.PlanMode;
  // The mode is set to 0 for the save and put back only when writing fails; otherwise
  // ApplyFloorMode chooses the new one.
  g.PlanMode = 0;
  try {
    FileSet set(state_.WorkPath);
    // When the user keeps the old files nothing is committed, yet the new floor is still loaded.
    if (SaveFloor(true, set)) set.Commit();
  } catch (const std::runtime_error& e) {
    // The floor shown stays, with its old files.
    g.PlanMode = mode;
    ShowFailure(e.what());
    return false;
  }
  LoadFloor(floor);
  // Selections point into the lists of the floor just left, so they are dropped before the window
  // is refreshed.
  g.SelCount = 0;
  ResetSelection(*store);
  ApplyFloorMode();
  excavation::UpdateExcaTotal(g, view_);
  excavation::FillExcaList(g, {}, view_);
  return true;
}

CalculationResult PlanSession::Calculate(bool checkBox7) {
  CalculationContext ctx;
  ctx.files = Context(state_.CurrentFloor);
  ctx.CheckBox7 = checkBox7;
  ResetSelection(*store);
  // Holds the mode to return to after the calculation, so it is taken before CalculateFloor runs.
  store->ui.PickKind = store->exca.PlanMode;
  CalculationResult r = CalculateFloor(*store, *walk, formula, ctx);
  // When the calculation is not done, the mode, captions and list are left alone here.
  if (r.done) {
    MarkCalculated(*store);
    ComputeRefillFigures(store->exca);
    ApplyFloorMode();
    excavation::FillExcaList(store->exca, {}, view_);
  }
  return r;
}

// The tool in use is ended first, so the floor is saved from standard display.
bool PlanSession::Close() {
  EndTool();
  try {
    FileSet set(state_.WorkPath);
    // The result is not needed: a refusal adds nothing and sets kept_, which also leaves out the
    // snapshot. A refusal at an earlier floor change has the same effect on the snapshot.
    SaveFloor(false, set);
    // The snapshot of the plan shown, unless the user kept files read as damaged.
    if (!kept_) set.Add("Fsz.mrn", excavation::EncodeFszSnapshot(store->plan));
    set.Commit();
  } catch (const std::runtime_error& e) {
    return Dialogs().Ask(DialogKind::Warning, std::string(e.what()) + kCloseUnsavedQuestion, DialogButtons::YesNo,
                         true) == DialogResult::Yes;
  }
  return true;
}

}  // namespace mirn::plan
