/*
 * Keeps one section of the chosen kind as an edit copy and moves it between the section lists, the
 * grids and the check and combo boxes. ListKind, RecordIndex and the program-wide CurrentFloor
 * together pick the record: LoadEditRecord takes it out of Lists and StoreEditRecord puts it back.
 * An index equal to the list's length stands for a section not yet registered, and storing there
 * appends it. The edit copy must therefore be stored before kind, floor or index changes. Check
 * boxes write through to the edit copy by one click rule, whether the user or the code sets them.
 */
#include "lists/list_menu_state.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/input_checks.h"
#include "core/number_format.h"
#include "core/program_state.h"
#include "lists/new_sections.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

// ---- Grids --------------------------------------------------------------

void CellGrid::SetSize(int rows, int cols) {
  // Resizing discards the cell texts, and negative sizes become 0. The cursor is pulled back
  // inside, though its limit does not fall below 1: with 2 columns, Col 3 becomes 1.
  RowCount = std::max(rows, 0);
  ColCount = std::max(cols, 0);
  Cells.assign(static_cast<std::size_t>(RowCount * ColCount), std::string());
  Col = std::min(Col, std::max(ColCount - 1, 1));
  Row = std::min(Row, std::max(RowCount - 1, 1));
}

// Cells lie row by row: with 4 columns, column 2 of row 3 is element 14. Both coordinates are
// checked, because a column too large would otherwise reach into the next row unnoticed.
std::string& CellGrid::Cell(int col, int row) {
  if (col < 0 || row < 0 || col >= ColCount || row >= RowCount) throw std::out_of_range("grid cell");
  return Cells[static_cast<std::size_t>(row * ColCount + col)];
}

const std::string& CellGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount || row >= RowCount) throw std::out_of_range("grid cell");
  return Cells[static_cast<std::size_t>(row * ColCount + col)];
}

// Starts at 1 in both directions, so the titles in row 0 and column 0 survive.
void CellGrid::ClearData() {
  for (int r = 1; r < RowCount; ++r) {
    for (int c = 1; c < ColCount; ++c) Cell(c, r).clear();
  }
}

// ---- State ----------------------------------------------------------------

namespace {

int Basements() { return Program().ProjectHeader.Basements(); }

// A leading F or f marks a foundation girder; the empty test comes first so that no first
// character is read from an empty name.
bool BeginsWithF(const std::string& raw) { return !raw.empty() && (raw[0] == 'F' || raw[0] == 'f'); }

// Indexed by grid number 1 to 3 and then by column; row 0 is a filler because the grids are
// counted from 1.
const char* const kAddTitles[4][6] = {
    {},
    {"", "種", "ｺﾝｸﾘ計算式 ", "倍数", "結果", "メモ欄"},
    {"", "種", "型枠計算式", "倍数", "結果", "メモ欄"},
    {"", "径", "鉄筋計算式", "本数", "結果", "メモ欄"},
};

}  // namespace

// Makes room for at least one floor even when the project has none yet. The three calculation
// grids get fixed sizes here, a title row and column plus 10 lines by 5 fields; the other grids
// depend on the kind.
ListMenuState::ListMenuState() {
  Lists.EnsureFloors(std::max<int>(Program().FloorCount, 1));
  for (int g = 1; g <= 3; ++g) {
    AddGrid(g).SetSize(11, 6);
    for (int c = 1; c < 6; ++c) AddGrid(g).Cell(c, 0) = kAddTitles[g][c];
    for (int r = 1; r <= 10; ++r) AddGrid(g).Cell(0, r) = " " + std::to_string(r);
  }
  SetListGridSizes();
}

// Built afresh at each call, so readers and writers of the lists work with the project data of
// that moment. CurrentFloor is not part of it and is passed separately where needed.
SectionListsContext ListMenuState::Context() {
  const ProgramState& p = Program();
  SectionListsContext ctx;
  ctx.workPath = p.WorkPath;
  ctx.floorCount = p.FloorCount;
  ctx.floorNames.assign(p.FloorNames.begin(), p.FloorNames.end());
  ctx.basementCount = p.ProjectHeader.Basements();
  return ctx;
}

// Sizes the kind-dependent grids from tables of rows and columns indexed by ListKind. All cells
// come out empty, so captions and values have to be filled in afterwards.
void ListMenuState::SetListGridSizes() {
  struct Size { int r, c; };
  // Sizes include the title row and column: entry 3, {7, 4}, leaves 6 by 3 cells for values.
  static const Size kSize[8] = {{0, 0}, {7, 2}, {6, 2}, {7, 4}, {2, 2}, {2, 2}, {4, 2}, {6, 2}};
  static const Size kSizeE[8] = {{0, 0}, {5, 3}, {4, 2}, {8, 4}, {12, 2}, {12, 2}, {4, 2}, {4, 2}};
  static const Size kIron[8] = {{0, 0}, {7, 3}, {11, 4}, {14, 4}, {13, 9}, {13, 9}, {11, 3}, {11, 4}};
  static const Size kExtra[8] = {{0, 0}, {4, 2}, {0, 0}, {3, 2}, {3, 2}, {3, 2}, {3, 2}, {0, 0}};
  // A kind out of range uses entry 0, which gives grids without cells.
  const int k = (ListKind >= 1 && ListKind <= 7) ? ListKind : 0;
  sgrSize.SetSize(kSize[k].r, kSize[k].c);
  sgrSizeE.SetSize(kSizeE[k].r, kSizeE[k].c);
  sgrIron.SetSize(kIron[k].r, kIron[k].c);
  sgrExtra.SetSize(kExtra[k].r, kExtra[k].c);
  static const char* const kExtraRows[4] = {"", "捨コン", "地  業", "ラップル"};
  // Grids of 4 rows take all three captions and those of 3 rows the first two; a grid of size 0
  // skips the loop.
  for (int r = 1; r < sgrExtra.RowCount && r < 4; ++r) sgrExtra.Cell(0, r) = kExtraRows[r];
  if (k == kKindFooting) {
    static const char* const kCuts[5] = {"異型欠落ｻｲｽﾞ", "ｻｲｽﾞa (左上)", "ｻｲｽﾞb (右上)", "ｻｲｽﾞc (左下)",
                                         "ｻｲｽﾞd (右下)"};
    for (int r = 0; r < 5; ++r) sgrSizeE.Cell(0, r) = kCuts[r];
    sgrSizeE.Cell(1, 0) = "   横";
    sgrSizeE.Cell(2, 0) = "   縦";
  }
}

// Hides the cell editors other than the one receiving the focus; showing that one is left to the
// caller. FocusMoves rises at every call, even if the focus stays on the same control.
void ListMenuState::SetFocus(ListControl c) {
  struct Pair { ListControl control; CellEditor* editor; };
  const Pair editors[] = {{ListControl::SizeEditor, &edInp},     {ListControl::IronEditor, &edIron1},
                          {ListControl::SizeExEditor, &edSizeE}, {ListControl::ExtraEditor, &edExtra},
                          {ListControl::AddEditor1, &edAdd[1]},  {ListControl::AddEditor2, &edAdd[2]},
                          {ListControl::AddEditor3, &edAdd[3]}};
  for (const Pair& p : editors) {
    if (p.control != c) p.editor->Visible = false;  // an editor that loses the focus is hidden
  }
  Focus = c;
  ++FocusMoves;
}

// Runs the click rule only when the state changes. This also ends recursion: a rule that turns its
// own box off comes back here once more, finds the box already off and returns.
void ListMenuState::SetChecked(ListCheck c, bool on) {
  bool& box = checks_[static_cast<int>(c)];
  if (box == on) return;
  box = on;
  CheckClicked(c);
}

// A user click flips the box first, because the rule reads the new state through Checked.
void ListMenuState::ClickCheck(ListCheck c) {
  checks_[static_cast<int>(c)] = !checks_[static_cast<int>(c)];
  CheckClicked(c);
}

void ListMenuState::CheckClicked(ListCheck c) {
  const std::uint8_t on = Checked(c) ? 1 : 0;
  switch (c) {
    case ListCheck::CalCon: SetCalcSwitch(1, on); break;
    case ListCheck::CalKata: SetCalcSwitch(2, on); break;
    case ListCheck::CalDo: SetCalcSwitch(3, on); break;
    default: {
      // Mesh and bend boxes copy their state into the flag of their tab's edit copy.
      const int i = static_cast<int>(c);
      // The order of the enumerators doubles as the byte order in the record: the mesh box is
      // offset 0 from kMeshBars and the bend boxes follow, first for slabs, then in the same order
      // for mat slabs. Neither side can be reordered alone.
      const bool mat = i >= static_cast<int>(ListCheck::MochiR);
      const int first = static_cast<int>(mat ? ListCheck::MochiR : ListCheck::MochiS);
      TSlabSecRec& s = mat ? EditRPlate : EditSlab;
      s.SetAt<std::uint8_t>(TSlabSecRec::kMeshBars + static_cast<std::size_t>(i - first), on);
      break;
    }
  }
}

// ---- Lists and the edit copy --------------------------------------------

int ListMenuState::SectionCountOnFloor(int kind, int floor) const {
  // A floor without a list counts 0 sections instead of being indexed, so callers need not grow
  // the lists before they ask.
  auto at = [&](const auto& lists) -> int {
    if (floor < 0 || static_cast<std::size_t>(floor) >= lists.size()) return 0;
    return static_cast<int>(lists[static_cast<std::size_t>(floor)].size());
  };
  switch (kind) {
    case kKindFooting: return static_cast<int>(Lists.FootingList.size());
    case kKindColumn: return at(Lists.ColumnLists);
    case kKindGirder: return at(Lists.GirderLists);
    case kKindMatSlab: return static_cast<int>(Lists.RPlateList.size());
    case kKindSlab: return static_cast<int>(Lists.SlabList.size());
    case kKindWall: return static_cast<int>(Lists.WallList.size());
    case kKindBaseColumn: return at(Lists.BaseColumnLists);
    // An unlisted kind counts as 1, so position 0 looks registered there; StoreEditRecord still
    // ignores such a kind.
    default: return 1;
  }
}

// The result changes with CurrentFloor for per-floor kinds, so a count taken before a floor change
// must not be used after it.
int ListMenuState::SectionCount(int kind) const { return SectionCountOnFloor(kind, Program().CurrentFloor); }

namespace {

// Stores edit at index of list: appends at the end, replaces below it.
template <typename R>
bool StoreAt(std::vector<R>& list, int index, const R& edit) {
  // With 3 records, 0 to 2 replace, 3 appends, and 4 or a negative index is refused so that no gap
  // arises. The result tells callers whether a parallel list may be stored too.
  if (index < 0 || static_cast<std::size_t>(index) > list.size()) return false;
  if (static_cast<std::size_t>(index) == list.size()) {
    list.push_back(edit);
  } else {
    list[static_cast<std::size_t>(index)] = edit;
  }
  return true;
}

// An index outside the list is ignored, which lets paired lists be erased alike even if the second
// one is shorter.
template <typename R>
void EraseAt(std::vector<R>& list, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) list.erase(list.begin() + index);
}

// On failure edit keeps its old content, so the caller has to supply a replacement.
template <typename R>
bool LoadFrom(const std::vector<R>& list, int index, R& edit) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
  edit = list[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace

// Copies the record at RecordIndex into the edit copy of the current kind. For a new section there
// is nothing to copy and the edit copy is cleared instead.
void ListMenuState::LoadEditRecord() {
  const int floor = std::max<int>(Program().CurrentFloor, 0);
  // The lists are grown before the cases below index them by floor.
  Lists.EnsureFloors(std::max(floor, 1));
  const int i = RecordIndex;
  bool loaded = false;
  switch (ListKind) {
    case kKindFooting: loaded = LoadFrom(Lists.FootingList, i, EditFooting); break;
    case kKindColumn: loaded = LoadFrom(Lists.ColumnLists[floor], i, EditColumn); break;
    case kKindGirder:
      loaded = LoadFrom(Lists.GirderLists[floor], i, EditGirder);
      // A girder without a partner in the name list gets the "none" entry; otherwise the name of
      // the girder shown before would stay in the edit copy.
      if (loaded && !LoadFrom(Lists.NunoLists[floor], i, EditNunoName)) {
        EditNunoName = TNunoNameRec::Of(kNoStripFooting);
      }
      break;
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = ListKind == kKindMatSlab;
      loaded = LoadFrom(mat ? Lists.RPlateList : Lists.SlabList, i, EditSlabOf(ListKind));
      // Same rule for the slab supplement: a section without one gets the standard supplement
      // instead of the previous slab's.
      if (loaded && !LoadFrom(mat ? Lists.RPlateVoidList : Lists.SlabVoidList, i, EditSlabVoidOf(ListKind))) {
        EditSlabVoidOf(ListKind) = TSlabVoidRec::NewSupplement(mat);
      }
      break;
    }
    case kKindWall: loaded = LoadFrom(Lists.WallList, i, EditWall); break;
    case kKindBaseColumn: loaded = LoadFrom(Lists.BaseColumnLists[floor], i, EditBaseColumn); break;
    default: return;
  }
  if (!loaded) ClearEditRecord();
}

// Writes the edit copy of the current kind into the list, by StoreAt's rule of replacing or
// appending. Paired lists are first brought to equal length, so that an append lands at the same
// index in both.
void ListMenuState::StoreEditRecord(int index, int floor) {
  Lists.EnsureFloors(std::max(floor, 1));
  // A negative floor would index before the first list, so nothing is stored.
  if (floor < 0) return;
  switch (ListKind) {
    case kKindFooting: StoreAt(Lists.FootingList, index, EditFooting); break;
    case kKindColumn: StoreAt(Lists.ColumnLists[floor], index, EditColumn); break;
    case kKindGirder: {
      auto& names = Lists.NunoLists[floor];
      auto& girders = Lists.GirderLists[floor];
      // The names run parallel to the girders.
      names.resize(girders.size(), TNunoNameRec::Of(kNoStripFooting));
      // The name follows only a successful store of the girder, which keeps both lists equally
      // long: an append takes both from 3 to 4.
      if (StoreAt(girders, index, EditGirder)) StoreAt(names, index, EditNunoName);
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = ListKind == kKindMatSlab;
      auto& secs = mat ? Lists.RPlateList : Lists.SlabList;
      auto& voids = mat ? Lists.RPlateVoidList : Lists.SlabVoidList;
      while (voids.size() < secs.size()) voids.push_back(TSlabVoidRec::NewSupplement(mat));
      // Cuts surplus supplements, as the loop above adds lacking ones. A leftover entry would
      // otherwise attach itself to the next slab appended.
      voids.resize(secs.size());
      if (StoreAt(secs, index, EditSlabOf(ListKind))) StoreAt(voids, index, EditSlabVoidOf(ListKind));
      break;
    }
    case kKindWall: StoreAt(Lists.WallList, index, EditWall); break;
    case kKindBaseColumn: StoreAt(Lists.BaseColumnLists[floor], index, EditBaseColumn); break;
    default: break;
  }
  // An append raises the total. The count is taken on CurrentFloor, not on the floor passed in.
  lblMax = std::to_string(SectionCount(ListKind));
}

// Erases the registered section at RecordIndex together with its paired entry and clears the edit
// copy. RecordIndex itself stays and then points at the following section or one past the end, so
// the caller has to adjust it.
void ListMenuState::DeleteEditRecord() {
  const int floor = std::max<int>(Program().CurrentFloor, 0);
  if (RecordIndex < 0 || RecordIndex >= SectionCountOnFloor(ListKind, floor)) return;
  Lists.EnsureFloors(std::max(floor, 1));
  switch (ListKind) {
    case kKindFooting: EraseAt(Lists.FootingList, RecordIndex); break;
    case kKindColumn: EraseAt(Lists.ColumnLists[floor], RecordIndex); break;
    case kKindGirder:
      EraseAt(Lists.GirderLists[floor], RecordIndex);
      EraseAt(Lists.NunoLists[floor], RecordIndex);
      break;
    case kKindMatSlab:
      EraseAt(Lists.RPlateList, RecordIndex);
      EraseAt(Lists.RPlateVoidList, RecordIndex);
      break;
    case kKindSlab:
      EraseAt(Lists.SlabList, RecordIndex);
      EraseAt(Lists.SlabVoidList, RecordIndex);
      break;
    case kKindWall: EraseAt(Lists.WallList, RecordIndex); break;
    case kKindBaseColumn: EraseAt(Lists.BaseColumnLists[floor], RecordIndex); break;
    default: return;
  }
  ClearEditRecord();
}

// Resets the edit copy of the current kind alone; the other kinds' copies and the lists stay as
// they are.
void ListMenuState::ClearEditRecord() {
  switch (ListKind) {
    case kKindFooting: EditFooting = TFootingSecRec(); break;
    case kKindColumn: EditColumn = TColumnSecRec(); break;
    case kKindGirder:
      EditGirder = TGirderSecRec();
      EditNunoName = TNunoNameRec::Of(kNoStripFooting);
      break;
    case kKindMatSlab:
    case kKindSlab: {
      EditSlabOf(ListKind) = TSlabSecRec();
      TSlabVoidRec v;
      // Four text fields 11 bytes apart, at 0, 11, 22 and 33 from kEndTopA, start as "S/4" instead
      // of blank.
      for (std::size_t k = 0; k < 4; ++k) v.SetStrAt(TSlabVoidRec::kEndTopA + 11 * k, TSlabVoidRec::kEndCap, "S/4");
      EditSlabVoidOf(ListKind) = v;
      break;
    }
    case kKindWall: EditWall = TWallSecRec(); break;
    case kKindBaseColumn: EditBaseColumn = TBaseColumnSecRec(); break;
    default: break;
  }
}

// Writes nothing when the grid has no such row: columns have an empty grid here, and kinds with
// two layers have no row 3. Slab kinds use a width of 5, the others 10.
void ListMenuState::ShowThickness(int row, float value) {
  const int width = (ListKind == kKindMatSlab || ListKind == kKindSlab) ? 5 : 10;
  if (row < sgrExtra.RowCount && sgrExtra.ColCount > 1) sgrExtra.Cell(1, row) = PadLeft(FormatFixed3(value), width);
}

// Fills the edit copy with the defaults for a new section and shows them. The lists are not
// touched, so the caller stores. The name has to be set before, because ShowCalcSwitches below
// applies a rule that depends on a girder's name.
void ListMenuState::ApplyNewSectionDefaults() {
  const TInputDefaultsRec& d = InputDefaults();
  switch (ListKind) {
    case kKindFooting:
      // The namespace is spelled out because the member of the same name hides the free functions.
      mirn::ApplyNewSectionDefaults(EditFooting, d);
      ShowThickness(1, EditFooting.BlindingThick());
      ShowThickness(2, EditFooting.GravelThick());
      ShowThickness(3, EditFooting.RubbleThick());
      break;
    case kKindColumn: mirn::ApplyNewSectionDefaults(EditColumn); break;
    case kKindGirder:
      mirn::ApplyNewSectionDefaults(EditGirder, d);
      ShowThickness(1, EditGirder.BlindingThick());
      ShowThickness(2, EditGirder.GravelThick());
      break;
    case kKindMatSlab:
    case kKindSlab: {
      TSlabSecRec& s = EditSlabOf(ListKind);
      mirn::ApplyNewSectionDefaults(s, EditSlabVoidOf(ListKind), ListKind == kKindMatSlab, d);
      ShowThickness(1, s.BlindingThick());
      ShowThickness(2, s.GravelThick());
      break;
    }
    case kKindWall:
      mirn::ApplyNewSectionDefaults(EditWall, d);
      ShowThickness(1, EditWall.BlindingThick());
      ShowThickness(2, EditWall.GravelThick());
      break;
    case kKindBaseColumn: mirn::ApplyNewSectionDefaults(EditBaseColumn); break;
    default: break;
  }
  // More than a display step: it runs the click rules, which may correct a default, such as
  // clearing the earthwork switch of a girder whose name does not begin with F.
  ShowCalcSwitches();
}

// Writes switch 1 (concrete), 2 (formwork) or 3 (earthwork) into the edit copy. Each kind keeps
// them in bytes of its own, so the numbers are translated per kind; other numbers change nothing.
void ListMenuState::SetCalcSwitch(int which, std::uint8_t value) {
  // The keyword template is required because the type of rec is a template parameter here.
  auto put = [&](auto& rec, std::size_t off) { rec.template SetAt<std::uint8_t>(off, value); };
  switch (ListKind) {
    case kKindFooting: {
      using R = TFootingSecRec;
      // Entry 0 is a filler, so that the switch number can be the index.
      const std::size_t off[4] = {0, R::kCalcConcrete, R::kCalcFormwork, R::kCalcSoil};
      if (which >= 1 && which <= 3) put(EditFooting, off[which]);
      break;
    }
    case kKindSlab: {
      using R = TSlabSecRec;
      // For slabs formwork and earthwork lie in kFlag421 and kFlag422; for mat slabs kFlag421 is
      // the earthwork switch, so the two kinds cannot share this table.
      const std::size_t off[4] = {0, R::kCalcConcrete, R::kFlag421, R::kFlag422};
      if (which >= 1 && which <= 3) put(EditSlab, off[which]);
      break;
    }
    case kKindWall: {
      using R = TWallSecRec;
      const std::size_t off[4] = {0, R::kCalcConcrete, R::kCalcFormwork, R::kCalcSoil};
      if (which >= 1 && which <= 3) put(EditWall, off[which]);
      break;
    }
    case kKindColumn:
    case kKindBaseColumn:
      if (which == 1) {
        ListKind == kKindColumn ? put(EditColumn, TColumnSecRec::kCalcConcrete)
                                : put(EditBaseColumn, TBaseColumnSecRec::kCalcConcrete);
      } else if (which == 2) {
        ListKind == kKindColumn ? put(EditColumn, TColumnSecRec::kCalcFormwork)
                                : put(EditBaseColumn, TBaseColumnSecRec::kCalcFormwork);
      } else if (which == 3) {
        SetChecked(ListCheck::CalDo, false);  // no earthwork for columns
      }
      break;
    case kKindGirder:
      if (which == 1) put(EditGirder, TGirderSecRec::kCalcConcrete);
      if (which == 2) put(EditGirder, TGirderSecRec::kCalcFormwork);
      if (which == 3) {
        const std::string name = EditGirder.RawName();
        // Without a name it cannot be told whether the girder is a foundation girder, so the
        // stored switch is left as it is.
        if (name.empty()) break;
        if (BeginsWithF(name)) {
          put(EditGirder, TGirderSecRec::kCalcSoil);
        } else {
          // Only foundation girders carry earthwork.
          EditGirder.SetAt<std::uint8_t>(TGirderSecRec::kCalcSoil, 0);
          // Turning the box off comes back into this branch once with value 0, clears the byte
          // again and stops, since the box is then already off.
          SetChecked(ListCheck::CalDo, false);
        }
      }
      break;
    case kKindMatSlab:
      if (which == 1) put(EditRPlate, TSlabSecRec::kCalcConcrete);
      // A mat slab's formwork switch sits in the supplement record, in kFlag0, the byte that marks
      // a void slab for ordinary slabs. Mat slabs use kFlag1 for that mark.
      if (which == 2) put(EditRPlateVoid, TSlabVoidRec::kFlag0);
      if (which == 3) put(EditRPlate, TSlabSecRec::kFlag421);
      break;
    default: break;
  }
}

void ListMenuState::ShowCalcSwitches() {
  // All three values are read before the first box is set, because the rules run below write into
  // the same record. Columns have no earthwork and leave the third one off.
  bool con = false, form = false, soil = false;
  switch (ListKind) {
    case kKindFooting:
      con = EditFooting.CalcConcrete(), form = EditFooting.CalcFormwork(), soil = EditFooting.CalcSoil();
      break;
    case kKindColumn: con = EditColumn.CalcConcrete(), form = EditColumn.CalcFormwork(); break;
    case kKindBaseColumn: con = EditBaseColumn.CalcConcrete(), form = EditBaseColumn.CalcFormwork(); break;
    case kKindGirder:
      con = EditGirder.CalcConcrete(), form = EditGirder.CalcFormwork(), soil = EditGirder.CalcSoil();
      break;
    case kKindMatSlab:
      con = EditRPlate.CalcConcrete(), form = EditRPlateVoid.MatSlabCalcFormwork(),
      soil = EditRPlate.MatSlabCalcSoil();
      break;
    case kKindSlab:
      con = EditSlab.CalcConcrete(), form = EditSlab.SlabCalcFormwork(), soil = EditSlab.SlabCalcSoil();
      break;
    case kKindWall: con = EditWall.CalcConcrete(), form = EditWall.CalcFormwork(), soil = EditWall.CalcSoil(); break;
    default: return;
  }
  // Each box runs its rule even when it already showed that state, so that
  // what is shown and what is stored agree whatever the boxes showed before.
  const std::pair<ListCheck, bool> boxes[3] = {
      {ListCheck::CalCon, con}, {ListCheck::CalKata, form}, {ListCheck::CalDo, soil}};
  for (const auto& [box, on] : boxes) {
    checks_[static_cast<int>(box)] = on;
    CheckClicked(box);
  }
}

// The record holds the position in the combo box, not a name, so the order of the box's items
// gives stored records their meaning. StoreFormworkKind is the way back.
void ListMenuState::ShowFormworkKind() {
  switch (ListKind) {
    case kKindFooting: cbKatawakuIndex = EditFooting.FormworkKind(); break;
    case kKindColumn: cbKatawakuIndex = EditColumn.FormworkKind(); break;
    case kKindGirder: cbKatawakuIndex = EditGirder.FormworkKind(); break;
    case kKindMatSlab:
    case kKindSlab: cbKatawakuIndex = EditSlabOf(ListKind).FormworkKind(); break;
    case kKindWall: cbKatawakuIndex = EditWall.FormworkKind(); break;
    case kKindBaseColumn: cbKatawakuIndex = EditBaseColumn.FormworkKind(); break;
    default: break;
  }
}

// Works like the formwork kind: the stored number is the item position, and a kind not listed
// leaves the box unchanged.
void ListMenuState::ShowConcreteKind() {
  switch (ListKind) {
    case kKindFooting: cbConcreteIndex = EditFooting.ConcreteKind(); break;
    case kKindColumn: cbConcreteIndex = EditColumn.ConcreteKind(); break;
    case kKindGirder: cbConcreteIndex = EditGirder.ConcreteKind(); break;
    case kKindMatSlab:
    case kKindSlab: cbConcreteIndex = EditSlabOf(ListKind).ConcreteKind(); break;
    case kKindWall: cbConcreteIndex = EditWall.ConcreteKind(); break;
    case kKindBaseColumn: cbConcreteIndex = EditBaseColumn.ConcreteKind(); break;
    default: break;
  }
}

// Puts the box position into the edit copy without a range check; it reaches the list at the next
// StoreEditRecord.
void ListMenuState::StoreFormworkKind() {
  const std::int32_t v = cbKatawakuIndex;
  switch (ListKind) {
    case kKindFooting: EditFooting.SetAt<std::int32_t>(TFootingSecRec::kFormworkKind, v); break;
    case kKindColumn: EditColumn.SetAt<std::int32_t>(TColumnSecRec::kFormworkKind, v); break;
    case kKindGirder: EditGirder.SetAt<std::int32_t>(TGirderSecRec::kFormworkKind, v); break;
    case kKindMatSlab:
    case kKindSlab: EditSlabOf(ListKind).SetAt<std::int32_t>(TSlabSecRec::kFormworkKind, v); break;
    case kKindWall: EditWall.SetAt<std::int32_t>(TWallSecRec::kFormworkKind, v); break;
    case kKindBaseColumn: EditBaseColumn.SetAt<std::int32_t>(TBaseColumnSecRec::kFormworkKind, v); break;
    default: break;
  }
}

// Counterpart of ShowConcreteKind, with the same limit: only the edit copy changes until the
// record is stored.
void ListMenuState::StoreConcreteKind() {
  const std::int32_t v = cbConcreteIndex;
  switch (ListKind) {
    case kKindFooting: EditFooting.SetAt<std::int32_t>(TFootingSecRec::kConcreteKind, v); break;
    case kKindColumn: EditColumn.SetAt<std::int32_t>(TColumnSecRec::kConcreteKind, v); break;
    case kKindGirder: EditGirder.SetAt<std::int32_t>(TGirderSecRec::kConcreteKind, v); break;
    case kKindMatSlab:
    case kKindSlab: EditSlabOf(ListKind).SetAt<std::int32_t>(TSlabSecRec::kConcreteKind, v); break;
    case kKindWall: EditWall.SetAt<std::int32_t>(TWallSecRec::kConcreteKind, v); break;
    case kKindBaseColumn: EditBaseColumn.SetAt<std::int32_t>(TBaseColumnSecRec::kConcreteKind, v); break;
    default: break;
  }
}

// Slabs and mat slabs have separate boxes for the same field of their own edit copies. Any byte
// other than 0 shows as checked.
void ListMenuState::ShowMeshSwitch() {
  if (ListKind == kKindSlab) SetChecked(ListCheck::MochiS, EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kMeshBars));
  if (ListKind == kKindMatSlab) {
    SetChecked(ListCheck::MochiR, EditRPlate.GetAt<std::uint8_t>(TSlabSecRec::kMeshBars));
  }
}

// The order of the boxes must match the four bytes from kBendShort on: k = 2 shows the S2 box from
// kBendShort + 2. Boxes of the other slab kind are not touched.
void ListMenuState::ShowBendSwitches() {
  if (ListKind != kKindSlab && ListKind != kKindMatSlab) return;
  const bool mat = ListKind == kKindMatSlab;
  const TSlabSecRec& s = EditSlabOf(ListKind);
  const ListCheck boxes[4] = {mat ? ListCheck::BendS1R : ListCheck::BendS1, mat ? ListCheck::BendL1R : ListCheck::BendL1,
                              mat ? ListCheck::BendS2R : ListCheck::BendS2, mat ? ListCheck::BendL2R : ListCheck::BendL2};
  for (std::size_t k = 0; k < 4; ++k) {
    SetChecked(boxes[k], s.GetAt<std::uint8_t>(TSlabSecRec::kBendShort + k) != 0);
  }
}

namespace {

// List names are kept as CP932 bytes and are converted for display.
template <typename R>
void AddNames(const std::vector<R>& list, std::vector<std::string>& out) {
  for (const R& r : list) out.push_back(FromCp932(r.RawName()));
}

}  // namespace

// Refills the name box's list for the current kind and floor. At the position of a new section it
// also proposes the beginning of a name and moves the focus there; for a registered section text
// and focus stay.
void ListMenuState::FillNameList() {
  const int floor = std::max<int>(Program().CurrentFloor, 0);
  Lists.EnsureFloors(std::max(floor, 1));
  std::vector<std::string>& items = cbLstName.Items;
  items.clear();
  switch (ListKind) {
    case kKindFooting: AddNames(Lists.FootingList, items); break;
    case kKindColumn: AddNames(Lists.ColumnLists[floor], items); break;
    case kKindGirder: AddNames(Lists.GirderLists[floor], items); break;
    case kKindMatSlab: AddNames(Lists.RPlateList, items); break;
    case kKindSlab: AddNames(Lists.SlabList, items); break;
    case kKindWall: AddNames(Lists.WallList, items); break;
    case kKindBaseColumn: AddNames(Lists.BaseColumnLists[floor], items); break;
    default: break;
  }
  // As many names as RecordIndex means the position one past the end, that is, a new section.
  if (static_cast<int>(items.size()) != RecordIndex) return;

  // A new section: the letters of the last name before its first digit or point.
  std::string prefix;
  // "FG12A" gives "FG". A name without digit or point is taken whole, as the search returns npos,
  // and "12" gives nothing, so the default of the kind is used.
  if (!items.empty()) {
    const std::string& last = items.back();
    prefix = last.substr(0, last.find_first_of("0123456789."));
  }
  if (prefix.empty()) {
    switch (ListKind) {
      case kKindFooting: prefix = "F"; break;
      case kKindColumn:
      case kKindBaseColumn: prefix = "C"; break;
      // Girders on floor 1 are proposed as foundation girders; the leading F is what later allows
      // the earthwork switch.
      case kKindGirder: prefix = floor == 1 ? "FG" : "G"; break;
      case kKindMatSlab: prefix = "FS"; break;
      case kKindSlab: prefix = "S"; break;
      case kKindWall: prefix = "W"; break;
      default: break;
    }
  }
  SetFocus(ListControl::NameBox);
  cbLstName.Text = prefix;
  cbLstName.Caret = prefix.size();
}

// ---- Names and copies ------------------------------------------------------

NameLookup ListMenuState::FindSectionByName(const std::string& name, int floor) {
  // "=" and "-" stand for the section before the current one, whatever its name. At the first
  // section there is none, and the result is the same as for an unknown name.
  if (name == "=" || name == "-") {
    if (RecordIndex > 0) return {NameLookup::Found, RecordIndex - 1};
    return {};
  }
  const char* message = nullptr;
  if (ListKind == kKindFooting) message = "基礎名は f か F を先頭につけてください";
  if (ListKind == kKindColumn) message = "柱名は c か C を先頭につけてください";
  if (ListKind == kKindBaseColumn) message = "基礎柱名は c か C を先頭につけてください";
  // Only footings and the two column kinds demand a first letter. Refused tells callers that the
  // message has been shown; its index 10000 is not a position.
  if (message) {
    const char lower = ListKind == kKindFooting ? 'f' : 'c';
    const char upper = ListKind == kKindFooting ? 'F' : 'C';
    if (name.empty() || (name[0] != lower && name[0] != upper)) {
      Dialogs().Message(message);
      return {NameLookup::Refused, 10000};
    }
  }

  Lists.EnsureFloors(std::max(floor, 1));
  // Compared as it would be stored: cut to the 6 bytes of a name.
  const std::string raw = ToCp932(CutToCp932Length(name, 6));
  std::vector<std::string> names;
  auto collect = [&](const auto& list) {
    for (const auto& r : list) names.push_back(r.RawName());
  };
  switch (ListKind) {
    case kKindFooting: collect(Lists.FootingList); break;
    case kKindColumn: if (floor >= 0) collect(Lists.ColumnLists[floor]); break;
    case kKindGirder: if (floor >= 0) collect(Lists.GirderLists[floor]); break;
    case kKindMatSlab: collect(Lists.RPlateList); break;
    case kKindSlab: collect(Lists.SlabList); break;
    case kKindWall: collect(Lists.WallList); break;
    case kKindBaseColumn: if (floor >= 0) collect(Lists.BaseColumnLists[floor]); break;
    default: break;
  }
  const bool perFloor = ListKind == kKindColumn || ListKind == kKindGirder || ListKind == kKindBaseColumn;
  // RecordIndex is a position on CurrentFloor. On another floor the same number belongs to a
  // different section, so it must not be skipped there.
  const bool otherFloor = perFloor && floor != Program().CurrentFloor;
  NameLookup out;
  // The loop runs to the end, so of several equal names the last one wins: in A, B, A a search for
  // A gives 2. The section being edited is passed over, so its own name does not count as taken.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != raw) continue;
    if (static_cast<int>(i) != RecordIndex || otherFloor) out = {NameLookup::Found, static_cast<int>(i)};
  }
  return out;
}

// Copies record source of fromFloor over the edit copy and stores it at target on CurrentFloor.
// Unless keepSourceName is set, the edit copy's former name is put back. On false neither the edit
// copy nor the target record has changed.
bool ListMenuState::CheckSectionCopy(int target, int source, int fromFloor, bool keepSourceName) {
  // Done before references into the floor lists are taken, as growing a container may move its
  // elements.
  Lists.EnsureFloors(std::max(fromFloor, 1));
  auto valid = [&](const auto& list) { return source >= 0 && static_cast<std::size_t>(source) < list.size(); };
  auto sourceIn = [&](const auto& lists) -> const auto& { return lists[static_cast<std::size_t>(std::max(fromFloor, 0))]; };
  std::string kept;
  switch (ListKind) {
    case kKindFooting: {
      if (!valid(Lists.FootingList)) return false;
      // The name has to be saved before the assignment below overwrites the whole record; it goes
      // back into the 6-byte field at offset 0.
      kept = EditFooting.RawName();
      EditFooting = Lists.FootingList[source];
      if (!keepSourceName) EditFooting.SetStrAt(0, 6, FromCp932(kept));
      break;
    }
    case kKindColumn: {
      const auto& list = sourceIn(Lists.ColumnLists);
      if (!valid(list)) return false;
      kept = EditColumn.RawName();
      EditColumn = list[source];
      if (!keepSourceName) EditColumn.SetStrAt(0, 6, FromCp932(kept));
      break;
    }
    case kKindBaseColumn: {
      const auto& list = sourceIn(Lists.BaseColumnLists);
      if (!valid(list)) return false;
      kept = EditBaseColumn.RawName();
      EditBaseColumn = list[source];
      if (!keepSourceName) EditBaseColumn.SetStrAt(0, 6, FromCp932(kept));
      break;
    }
    case kKindWall: {
      if (!valid(Lists.WallList)) return false;
      kept = EditWall.RawName();
      EditWall = Lists.WallList[source];
      if (!keepSourceName) EditWall.SetStrAt(0, 6, FromCp932(kept));
      break;
    }
    case kKindGirder: {
      const auto& list = sourceIn(Lists.GirderLists);
      if (!valid(list)) return false;
      kept = EditGirder.RawName();
      const TGirderSecRec& src = list[source];
      // Both names are needed for the earthwork rule: G1 copied into FG2 switches earthwork on,
      // while G1 copied into G2 keeps the source's value.
      const std::string srcName = src.RawName();
      EditGirder = src;
      // A foundation girder copied from another girder keeps its earthwork.
      if (!kept.empty() && !srcName.empty() && BeginsWithF(kept) && !BeginsWithF(srcName)) {
        EditGirder.SetAt<std::uint8_t>(TGirderSecRec::kCalcSoil, 1);
      }
      const auto& names = sourceIn(Lists.NunoLists);
      // The strip footing name travels with the girder; a source without one gives the "none"
      // entry, so the target's old name does not stay.
      EditNunoName = static_cast<std::size_t>(source) < names.size() ? names[source]
                                                                      : TNunoNameRec::Of(kNoStripFooting);
      if (!keepSourceName) EditGirder.SetStrAt(0, 6, FromCp932(kept));
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = ListKind == kKindMatSlab;
      const auto& secs = mat ? Lists.RPlateList : Lists.SlabList;
      const auto& voids = mat ? Lists.RPlateVoidList : Lists.SlabVoidList;
      if (!valid(secs)) return false;
      const TSlabVoidRec srcVoid = static_cast<std::size_t>(source) < voids.size() ? voids[source]
                                                                                   : TSlabVoidRec::NewSupplement(mat);
      const std::size_t flag = mat ? TSlabVoidRec::kFlag1 : TSlabVoidRec::kFlag0;
      TSlabVoidRec& editVoid = EditSlabVoidOf(ListKind);
      // Name entry derives the void mark from the name, and the target keeps its name. Copying
      // across the two types would leave name and mark in disagreement, so it is refused before
      // anything is changed.
      if (srcVoid.GetAt<std::uint8_t>(flag) != editVoid.GetAt<std::uint8_t>(flag)) {
        Dialogs().Message(mat ? "通常の耐圧版とボイド耐圧版間でコピーはできません。"
                              : "通常のスラブとボイドスラブ間でコピーはできません。");
        return false;
      }
      TSlabSecRec& edit = EditSlabOf(ListKind);
      kept = edit.RawName();
      edit = secs[source];
      const DialogResult answer =
          Dialogs().Ask(DialogKind::Confirmation, "開口部もコピーしますか？", DialogButtons::YesNo, false);
      // The whole supplement is taken over whatever the answer; a No then empties just the
      // openings in it.
      editVoid = srcVoid;
      if (answer != DialogResult::Yes) {
        // Each field of an opening has its own stride: opening 3 has its position text at +6, its
        // sizes at +12 and its three deduction bytes at +3.
        for (std::size_t j = 0; j < TSlabVoidRec::kOpenings; ++j) {
          editVoid.SetStrAt(TSlabVoidRec::kOpenPos + 2 * j, TSlabVoidRec::kOpenPosCap, "");
          editVoid.SetAt<float>(TSlabVoidRec::kOpenX + 4 * j, 0.0f);
          editVoid.SetAt<float>(TSlabVoidRec::kOpenY + 4 * j, 0.0f);
          editVoid.SetAt<std::uint8_t>(TSlabVoidRec::kDeductConc + j, 0);
          editVoid.SetAt<std::uint8_t>(TSlabVoidRec::kDeductForm + j, 0);
          editVoid.SetAt<std::uint8_t>(TSlabVoidRec::kDeductRebar + j, 0);
        }
      }
      if (!keepSourceName) edit.SetStrAt(0, 6, FromCp932(kept));
      break;
    }
    default: return false;
  }
  // The source may be on another floor, but the result is stored on the current one.
  StoreEditRecord(target, Program().CurrentFloor);
  return true;
}

// Puts one typed size into the edit copy, with row and column translated into a field of the
// current kind. A value the range check rejects changes nothing.
void ListMenuState::StoreSizeValue(float value, int row, int col) {
  RangeCheckState& rc = RangeCheck();
  // The limits are shared state read by CheckFloatRange, so they are set before each check, and
  // the verdict comes back in RangeError.
  rc.RangeMinFloat = -99.99f;
  rc.RangeMaxFloat = 99.99f;
  CheckFloatRange(value);
  if (rc.RangeError != 0) return;
  auto put = [&](auto& rec, std::size_t off) { rec.template SetAt<float>(off, value); };
  switch (ListKind) {
    case kKindFooting: {
      using R = TFootingSecRec;
      // Rows 1 to 6 are the main sizes. Rows 7 to 14 are the four cut corners laid end to end, two
      // floats of 4 bytes each: row 10 is the second value of corner B, kCutB + 4.
      static const std::size_t kRows[15] = {0, R::kSizeX, R::kSizeY, R::kSizeZ, R::kH1, R::kH2, R::kH3,
                                            R::kCutA, R::kCutA + 4, R::kCutB, R::kCutB + 4, R::kCutC,
                                            R::kCutC + 4, R::kCutD, R::kCutD + 4};
      if (row >= 1 && row <= 14) put(EditFooting, kRows[row]);
      break;
    }
    case kKindColumn:
    case kKindBaseColumn: {
      using R = TColumnSecRec;
      // The offsets come from the column record but also serve the base column, so both records
      // must keep these five fields at the same places.
      static const std::size_t kRows[6] = {0, R::kSizeX, R::kSizeY, R::kSizeZ, R::kHoopX, R::kHoopY};
      if (row < 1 || row > 5) break;
      ListKind == kKindColumn ? put(EditColumn, kRows[row]) : put(EditBaseColumn, kRows[row]);
      break;
    }
    case kKindGirder: {
      using R = TGirderSecRec;
      // The top level is one value for the whole girder, so it is handled before the column test
      // and accepts any column.
      if (row == 4) {
        put(EditGirder, R::kTopLevel);
        break;
      }
      if (col < 1 || col > 3) break;
      // Columns 1 to 3 select the A, B and C fields: row 2, column 3 goes to kDepthC. Row 3 has no
      // field here and is ignored.
      const std::size_t c = static_cast<std::size_t>(col - 1);
      const std::size_t widths[3] = {R::kWidthA, R::kWidthB, R::kWidthC};
      const std::size_t depths[3] = {R::kDepthA, R::kDepthB, R::kDepthC};
      const std::size_t stpW[3] = {R::kStpWidthA, R::kStpWidthB, R::kStpWidthC};
      const std::size_t stpH[3] = {R::kStpHeightA, R::kStpHeightB, R::kStpHeightC};
      if (row == 1) put(EditGirder, widths[c]);
      if (row == 2) put(EditGirder, depths[c]);
      if (row == 5) put(EditGirder, stpW[c]);
      if (row == 6) put(EditGirder, stpH[c]);
      break;
    }
    case kKindMatSlab:
    // A slab has a single size, so row and column do not matter.
    case kKindSlab: put(EditSlabOf(ListKind), TSlabSecRec::kThickness); break;
    case kKindWall:
      if (row == 1) put(EditWall, TWallSecRec::kThickTop);
      if (row == 2) put(EditWall, TWallSecRec::kThickBottom);
      break;
    default: break;
  }
}

// Brings CurrentFloor into the range the kind allows. The steps build on each other: first into
// the building, then columns off floor 1, then base columns down from above the basements. With
// one basement, floor 4 becomes 2 for base columns. The copy floor starts out on the same floor.
void ListMenuState::NormaliseListFloor() {
  ProgramState& p = Program();
  if (p.CurrentFloor <= 0 || p.CurrentFloor > p.FloorCount) p.CurrentFloor = 1;
  if (p.CurrentFloor == 1 && (ListKind == kKindColumn || ListKind == kKindBaseColumn)) p.CurrentFloor = 2;
  if (ListKind == kKindBaseColumn && p.CurrentFloor > Basements() + 2) p.CurrentFloor = 2;
  CopyFloor = p.CurrentFloor;
  cbCopyFlIndex = p.FloorCount - CopyFloor;
}

// ---- Floors ----------------------------------------------------------------

namespace {
const char kNoColumnsMessage[] = "柱の入力がありません。柱の入力が終了後、基礎柱入力ができます。";
}  // namespace

// Stores the section if it is registered, moves one floor up with wrap-around and shows the
// position for a new section. With one basement, base columns go from floor 3 back to 2; from the
// top floor, columns return to 2 and other kinds to 1.
void ListMenuState::FloorStepUp() {
  ProgramState& p = Program();
  if (SectionCount(ListKind) > RecordIndex) StoreEditRecord(RecordIndex, p.CurrentFloor);
  const int first = Basements() + 2;
  if (ListKind == kKindBaseColumn && p.CurrentFloor == first) {
    p.CurrentFloor = 2;
  } else if (p.CurrentFloor != p.FloorCount) {
    p.CurrentFloor += 1;
  } else {
    p.CurrentFloor = (ListKind == kKindColumn || ListKind == kKindBaseColumn) ? 2 : 1;
  }
  // Floor boxes are listed from the top floor down, so the index is the distance from the top.
  cbLstFloorIndex = cbCopyFlIndex = p.FloorCount - p.CurrentFloor;
  // Must follow the floor change, because SectionCount looks at CurrentFloor.
  RecordIndex = SectionCount(ListKind);
  if (ListKind == kKindBaseColumn) {
    RecordIndex -= 1;
    if (RecordIndex < 0) {
      RecordIndex = 0;
      Dialogs().Message(kNoColumnsMessage);
    }
  }
  ShowSectionRecord(1);
}

// Mirror image of FloorStepUp: from the lowest floor of the kind it wraps to the highest, which
// for base columns is Basements() + 2 and for the others the top floor.
void ListMenuState::FloorStepDown() {
  ProgramState& p = Program();
  if (SectionCount(ListKind) > RecordIndex) StoreEditRecord(RecordIndex, p.CurrentFloor);
  if (ListKind == kKindBaseColumn && p.CurrentFloor == 2) {
    p.CurrentFloor = Basements() + 2;
  } else if (ListKind == kKindColumn && p.CurrentFloor == 2) {
    p.CurrentFloor = p.FloorCount;
  } else if (p.CurrentFloor <= 1) {
    p.CurrentFloor = p.FloorCount;
  } else {
    p.CurrentFloor -= 1;
  }
  cbLstFloorIndex = cbCopyFlIndex = p.FloorCount - p.CurrentFloor;
  RecordIndex = SectionCount(ListKind);
  if (ListKind == kKindBaseColumn) {
    // Base columns have no position for a new section, so the last one is shown, or position 0
    // with a message if the floor has none.
    RecordIndex -= 1;
    if (RecordIndex < 0) {
      RecordIndex = 0;
      Dialogs().Message(kNoColumnsMessage);
    }
  }
  ShowSectionRecord(1);
}

// ---- Footing columns -------------------------------------------------------

std::vector<std::string> ListMenuState::SyncBaseColumnLists() {
  // Calls the free function of the same name, then takes over its note of whether base columns
  // were newly created, which TabChange reports to the user.
  auto issues = mirn::SyncBaseColumnLists(Lists, Context());
  FootColCreated = Lists.FootColCreated;
  // Leaves the window on base columns, so a caller that still needs the former kind has to note it
  // first.
  ListKind = kKindBaseColumn;
  return issues;
}

// Writes the base column lists to file before the free function works on Lists and the edit copy.
// It uses CurrentFloor and, like the synchronising above, leaves ListKind on base columns.
std::vector<std::string> ListMenuState::CopyColumnToBaseColumn(const std::string& name) {
  SaveKindLists(kKindBaseColumn);
  auto issues = mirn::CopyColumnToBaseColumn(name, Program().CurrentFloor, Lists, Context(), EditBaseColumn);
  ListKind = kKindBaseColumn;
  return issues;
}

}  // namespace mirn
