// What the section-list window shows of the section in edit: the captions
// of the kind's grids, which field goes into which cell, the shape buttons,
// the option groups and the rows only void slabs use.
#include <algorithm>

#include "core/number_format.h"
#include "core/program_state.h"
#include "lists/list_menu_state.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

// Both slab kinds share one rebar cell layout and one set of hideable rows, so the code below
// tests them together.
bool IsSlabKind(int kind) { return kind == kKindMatSlab || kind == kKindSlab; }

std::string Size10(float v) { return PadLeft(FormatFixed3(v), 10); }

// Indexed directly by the list kind, 1 to 7. SetListGridCaptions checks that range before it reads
// here, so the order must follow the kind numbers.
const char* const kTabCaptions[8] = {"",           " 基礎 ",     "     柱     ", "     梁      ",
                                     "   耐圧版   ", "   スラブ   ", "     壁     ", "基礎柱"};

// Writes the texts downwards, by default from row 1 so that the heading row stays free. A text
// that falls outside the grid is dropped but still uses up its row, so the later ones keep their
// places. A negative column or row is not checked here, unlike in Put.
void SetColumn(CellGrid& g, int col, std::initializer_list<const char*> texts, int firstRow = 1) {
  int r = firstRow;
  for (const char* t : texts) {
    if (r < g.RowCount && col < g.ColCount) g.Cell(col, r) = t;
    ++r;
  }
}

// The same for a row: writes rightwards, by default from column 1, past the caption column.
void SetRow(CellGrid& g, int row, std::initializer_list<const char*> texts, int firstCol = 1) {
  int c = firstCol;
  for (const char* t : texts) {
    if (row < g.RowCount && c < g.ColCount) g.Cell(c, row) = t;
    ++c;
  }
}

void Put(CellGrid& g, int col, int row, const std::string& text) {
  if (col >= 0 && row >= 0 && col < g.ColCount && row < g.RowCount) g.Cell(col, row) = text;
}

}  // namespace

// Place is a fixed position within the kind, not a running number, so a marker keeps its position
// when another is switched off. For a girder with flag 2 at zero and flag 11 set, the result is
// just pnJoint at place 1. An unknown kind gives an empty list.
std::vector<JointMarker> JointMarkersOf(int kind, const TInputDefaultsRec& d) {
  struct Entry { const char* name; int place; int flag; };
  std::vector<Entry> entries;
  switch (kind) {
    case kKindFooting: entries = {{"pnJoint", 1, 9}}; break;
    case kKindColumn:
    case kKindBaseColumn: entries = {{"pnJointL", 0, 1}, {"pnJoint", 1, 10}}; break;
    case kKindGirder: entries = {{"pnJointL", 0, 2}, {"pnJoint", 1, 11}}; break;
    case kKindMatSlab: entries = {{"pnJointL", 0, 3}, {"pnJointS", 1, 4}, {"pnJoint", 2, 12}}; break;
    case kKindSlab: entries = {{"pnJointL", 0, 5}, {"pnJointS", 1, 6}, {"pnJoint", 2, 13}}; break;
    case kKindWall: entries = {{"pnJointW", 0, 7}, {"pnJointH", 1, 8}, {"pnJoint", 2, 14}}; break;
    default: break;
  }
  std::vector<JointMarker> out;
  for (const Entry& e : entries) {
    if (d.JointFlag(e.flag) != 0) out.push_back({e.name, e.place});
  }
  return out;
}

// Only the girder prefix depends on the floor: FG on floor 1, G on the others.
std::string ListMenuState::KindPrefix() const {
  switch (ListKind) {
    case kKindFooting: return "F";
    case kKindColumn:
    case kKindBaseColumn: return "C";
    case kKindGirder: return Program().CurrentFloor == 1 ? "FG" : "G";
    case kKindMatSlab: return "FS";
    case kKindSlab: return "S";
    case kKindWall: return "W";
    default: return "";
  }
}

// The grids get their sizes first, because the caption helpers drop what lies outside the current
// rows and columns. Clearing comes next, so that no caption of the previous kind survives where
// the new kind writes none.
void ListMenuState::SetListGridCaptions() {
  SetListGridSizes();
  const int k = ListKind;
  edSection = (k >= 1 && k <= 7) ? kTabCaptions[k] : "";
  sgrSize.ClearData();
  sgrIron.ClearData();
  for (int g = 1; g <= 3; ++g) AddGrid(g).ClearData();
  FloorControlsEnabled = k == kKindColumn || k == kKindGirder || k == kKindBaseColumn;
  // The floor box counts from the top floor down: with 5 floors, floor 5 is index 0 and floor 1 is
  // index 4.
  if (FloorControlsEnabled) cbLstFloorIndex = Program().FloorCount - Program().CurrentFloor;
  EraseEnabled = k != kKindBaseColumn;
  // Shows the void rows until ShowSectionRecord has a slab record to decide by.
  VoidRowsShown = true;

  switch (k) {
    case kKindFooting:
      SetColumn(sgrSize, 0, {"ｻｲｽﾞ x ", "ｻｲｽﾞ y ", "ｻｲｽﾞ z ", "h1 (ﾍﾞｰｽ高)", "h2 (傾斜高)", "h3 (SL-ﾍﾞｰｽ底)"});
      SetRow(sgrIron, 0, {"径", "本数"});
      SetColumn(sgrIron, 0, {"横ベース", "縦ベース", "横ハカマ", "縦ハカマ", "ダイヤ", "フープ"});
      break;
    case kKindColumn:
    case kKindBaseColumn:
      SetColumn(sgrSize, 0, {"サイズ x", "サイズ y", "サイズ z", "フープ x", "フープ y"});
      SetRow(sgrIron, 0, {"径", "本数", "倍数"});
      if (k == kKindColumn) {
        SetColumn(sgrIron, 0, {"主筋Ａ", "主筋Ｂ", "柱脚補強", "柱頭補強", "Ｃフープ", "Ｇフープ", "ダイヤ",
                               "横巾止", "縦巾止", "ｷｿ柱ﾌｰﾌﾟ"});
      } else {
        // The rows marked *** here, 3, 4, 5 and 10, are the ones RebarCellText masks for this
        // kind. Change both together.
        SetColumn(sgrIron, 0,
                  {"主筋Ａ", "主筋Ｂ", "***", "***", "***", "ｷｿ柱ﾌｰﾌﾟ", "ダイヤ", "横巾止", "縦巾止", "***"});
      }
      break;
    case kKindGirder:
      SetRow(sgrSize, 0, {"外端（Ａ）", "中央（Ｂ）", "内端（Ｃ）"});
      SetColumn(sgrSize, 0, {"梁巾", "梁成", "ﾊﾝﾁ長 (L)", "梁天", "STP巾", "STP高"});
      SetRow(sgrIron, 0, {"外  端", "中  央", "内  端"});
      // Captions stand on the first row of each group. The rows left blank continue the group
      // above: RebarCellOf gives rows 7, 8 and 9 the kinds, values and multiplier of the same
      // slot.
      Put(sgrIron, 0, 1, "上端筋");
      Put(sgrIron, 0, 3, "下端筋");
      Put(sgrIron, 0, 5, "ＳＴＰ");
      Put(sgrIron, 0, 7, "補助STP");
      Put(sgrIron, 0, 10, "腹  筋");
      Put(sgrIron, 0, 11, "巾止め");
      break;
    case kKindMatSlab:
    case kKindSlab: {
      Put(sgrSize, 1, 0, k == kKindMatSlab ? "  厚ｍ" : " 厚ｍ");
      // These captions start at row 0, so each stands one row higher than its rebar row in
      // sgrIron. That is why SizeExRowHidden lists 1, 3, 6, 8, 9 where IronRowHidden lists 2, 4,
      // 7, 9, 10.
      SetColumn(sgrSizeE, 0,
                {"短.上", "*", "短.下", "*", "st巾止", "長.上", "*", "長.下", "*", "st巾止", "短.肩", "長.肩"}, 0);
      CellGrid& open = k == kKindMatSlab ? sgrRPlateOpen : sgrSlabOpen;
      // One heading row and five openings, over seven columns. The size has to be right before the
      // captions go in, or the last ones would be dropped.
      if (open.RowCount != 6) open.SetSize(6, 7);
      SetRow(open, 0, {" No", "Ｘｻｲｽﾞ", "Ｙｻｲｽﾞ", "位置", "コ控除", "型控除", "鉄控除"}, 0);
      SetColumn(open, 0, {"1", "2", "3", "4", "5"});
      break;
    }
    case kKindWall:
      SetColumn(sgrSize, 0, {"壁厚(上部)", "壁厚(底部)", "テーパー高 (H)"});
      SetRow(sgrIron, 0, {"径", "本数"});
      SetColumn(sgrIron, 0, {"縦筋(外側)", "縦筋(内側)", "横筋(外側)", "横筋(内側)", "巾止筋", "縦筋テーパー部",
                             "横筋テーパー部", "開口補強縦", "開口補強横", "開口補強斜"});
      break;
    default: break;
  }
}

// Takes a zero-based index and returns an empty string when the index or the floor lies outside
// its list, so callers may ask beyond the end. Names are kept as CP932 bytes in the records and
// converted on the way out.
std::string ListMenuState::SectionNameAt(int index) const {
  // Raised to 0 before the cast to an unsigned type, where a negative floor would become a huge
  // index.
  const int floor = std::max<int>(Program().CurrentFloor, 0);
  auto at = [&](const auto& list) -> std::string {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return "";
    return FromCp932(list[static_cast<std::size_t>(index)].RawName());
  };
  auto atFloor = [&](const auto& lists) -> std::string {
    if (static_cast<std::size_t>(floor) >= lists.size()) return "";
    return at(lists[static_cast<std::size_t>(floor)]);
  };
  switch (ListKind) {
    case kKindFooting: return at(Lists.FootingList);
    case kKindColumn: return atFloor(Lists.ColumnLists);
    case kKindGirder: return atFloor(Lists.GirderLists);
    case kKindMatSlab: return at(Lists.RPlateList);
    case kKindSlab: return at(Lists.SlabList);
    case kKindWall: return at(Lists.WallList);
    case kKindBaseColumn: return atFloor(Lists.BaseColumnLists);
    default: return "";
  }
}

// Each kind remembers its own button. A shape outside the kind's range is stored as 0: shape 5 is
// accepted for a footing, but for a column, which ends at 4, it becomes 0. Kinds without shape
// buttons leave the array untouched.
void ListMenuState::ShowShapeButtons(int shape) {
  int last = 0;
  switch (ListKind) {
    case kKindFooting: last = 5; break;
    case kKindColumn:
    case kKindBaseColumn: last = 4; break;
    default: return;
  }
  ShapeButton[static_cast<std::size_t>(ListKind)] = (shape >= 1 && shape <= last) ? shape : 0;
}

void ListMenuState::ShowVoidRows(bool isVoid) { VoidRowsShown = isVoid; }

// Hides rows for slabs that are not void; for other kinds it is false whatever VoidRowsShown
// holds.
bool ListMenuState::IronRowHidden(int row) const {
  return IsSlabKind(ListKind) && !VoidRowsShown && (row == 2 || row == 4 || row == 7 || row == 9 || row == 10);
}

bool ListMenuState::SizeExRowHidden(int row) const {
  return IsSlabKind(ListKind) && !VoidRowsShown && (row == 1 || row == 3 || row == 6 || row == 8 || row == 9);
}

// Maps a grid cell to a rebar slot and to the part of it shown there: type 1 is the kind pair, 2
// the values and 3 the multiplier, as RebarCellText reads them. A cell without a field gives a
// default RebarCell.
RebarCell ListMenuState::RebarCellOf(int col, int row) const {
  switch (ListKind) {
    case kKindFooting:
    case kKindColumn:
    case kKindWall:
    case kKindBaseColumn: return {col, row};
    // The three columns are the positions along the girder, and each group takes three consecutive
    // slots. Column 2, row 4 gives type 2 of slot 5, the values of the lower bars at the centre.
    // Row 10 differs: its columns are the parts of the single slot 13.
    case kKindGirder: {
      if (col < 1 || col > 3) return {};
      switch (row) {
        case 1: return {1, col};
        case 2: return {2, col};
        case 3: return {1, col + 3};
        case 4: return {2, col + 3};
        case 5: return {1, col + 6};
        case 6: return {2, col + 6};
        case 7: return {1, col + 9};
        case 8: return {2, col + 9};
        case 9: return {3, col + 9};
        case 10: return {col, 13};
        case 11: return {1, col + 13};
        case 12: return {2, col + 13};
        case 13: return {3, col + 13};
        default: return {};
      }
    }
    case kKindMatSlab:
    case kKindSlab: {
      if (col < 1 || col > 8) return {};
      const int type = col % 2 == 1 ? 1 : 2;
      // Two columns make one zone, kinds on the left and values on the right: columns 1 and 2 are
      // zone 0, columns 7 and 8 zone 3.
      const int z = (col - 1) / 2;  // zone 0..3
      const bool zone4 = z == 3;
      switch (row) {
        // The fourth zone has slots 15 to 18 of its own, because the plain sum would run into the
        // next row's slots: z + 1 would give 4, which row 3 uses for zone 0.
        case 1: return {type, zone4 ? 15 : z + 1};
        case 3: return {type, zone4 ? 16 : z + 4};
        case 6: return {type, zone4 ? 17 : z + 7};
        case 8: return {type, zone4 ? 18 : z + 10};
        case 11: return {type, 13};
        case 12: return {type, 14};
        // These rows hold values only, so both columns of a zone lead to the same type 2 field.
        // RebarCellText fills the even column with asterisks and shows the value once, in the odd
        // one.
        case 2: return {2, 19 + z};
        case 4: return {2, 23 + z};
        case 7: return {2, 27 + z};
        case 9: return {2, 31 + z};
        case 5: return {type, 35 + z};
        case 10: return {type, 39 + z};
        default: return {};
      }
    }
    default: return {};
  }
}

// The masks come first, because RebarCellOf would still find a slot for many masked cells. For the
// column kinds, column 3 holds multipliers, shown only in rows 8 and 9.
std::string ListMenuState::RebarCellText(int col, int row) {
  const int k = ListKind;
  if (k == kKindColumn && col == 3 && row != 8 && row != 9) return "***";
  if (k == kKindBaseColumn) {
    if (row == 3 || row == 4 || row == 5 || row == 10) return "***";
    if (col == 3 && row != 8 && row != 9) return "***";
  }
  if (k == kKindGirder && row == 10 && col == 3) return "***";
  if (IsSlabKind(k)) {
    if ((row == 2 || row == 4 || row == 7 || row == 9) && col % 2 == 0) return "*****";
    // Rows 11 and 12 have one slot each for the whole slab, so they are shown in the first two
    // columns and left blank in the rest.
    if ((row == 11 || row == 12) && col >= 3) return "";
  }
  const RebarCell cell = RebarCellOf(col, row);
  if (!HasRebarSlot(cell.slot)) return "";
  const TRebarEntryRec e = RebarSlot(cell.slot);
  switch (cell.type) {
    case 1: return RebarText(e.Kind1(), e.Kind2());
    case 2:
      return FormatRebarValues(e.Value1(), e.Value2(), RebarRowDiaCount(cell.slot), RebarRowByPitch(cell.slot),
                               cell.slot);
    case 3: return FormatMultiplier(e.Multiplier());
    default: return "";
  }
}

void ListMenuState::FiguresDirty() { FiguresChanged = 2; }

// Loads the record at RecordIndex into the edit record and fills the window from it. Some fields
// are normalised in the edit record on the way, so showing a section can change it. With showName
// false the name box text stays as it is, and for slabs so do the caption and the void rows.
void ListMenuState::ShowSectionRecord(bool showName) {
  // Stays set until the last line, while the add grids are filled and their cursor moves. A return
  // added in between would leave it locked.
  AddGridClickLock = 1;
  // At or past the end of the list nothing is loaded, and the edit record is shown as it stands.
  if (RecordIndex < SectionCount(ListKind)) LoadEditRecord();
  const ProgramState& p = Program();
  edNumber = "No" + std::to_string(RecordIndex + 1);
  lblMax = std::to_string(SectionCount(ListKind));
  cbLstFloorIndex = p.FloorCount - p.CurrentFloor;
  cbCopy.Text.clear();
  cbCopy.Items.clear();
  ShowFormworkKind();
  ShowConcreteKind();
  ShowCalcSwitches();

  auto rebarGrid = [&] {
    for (int r = 1; r < sgrIron.RowCount; ++r) {
      for (int c = 1; c < sgrIron.ColCount; ++c) sgrIron.Cell(c, r) = RebarCellText(c, r);
    }
  };
  auto name = [&](const std::string& raw) {
    if (showName) {
      cbLstName.Text = FromCp932(raw);
      cbLstName.Caret = cbLstName.Text.size();
    }
  };
  // Shared by the two column kinds, whose records both take the TColumnSecRec offsets used here.
  auto hoops = [&](auto& rec) {
    std::int32_t h = rec.HoopShapes();
    // The field packs two choices as C * 100 + G, each from 1. A value below 11 is a single index
    // and is expanded first: 0 becomes 101, 1 becomes 201 and 2 becomes 303. The packed form is
    // written back, so the split below sees one format; 201 gives indexes 1 and 0.
    if (h < 11) {
      const int c = h + 1, g = h == 1 ? 1 : h + 1;
      h = c * 100 + g;
      rec.template SetAt<std::int32_t>(TColumnSecRec::kHoopShapes, h);
    }
    rgCHoopIndex = h / 100 - 1;
    rgGHoopIndex = h % 100 - 1;
    // The multiplier of this slot also carries the range choice as 100 plus the index: 102 selects
    // 2, and anything below 100 selects 0.
    const std::int32_t tie = rec.Rebar(TColumnSecRec::kCHoop).Multiplier();
    rgHabaRangeIndex = tie >= 100 ? tie - 100 : 0;
    // A record without a shape gets shape 1 before the buttons are set, since 0 would leave none
    // selected.
    if (rec.Shape() == 0) rec.template SetAt<std::int32_t>(TColumnSecRec::kShape, 1);
    ShowShapeButtons(rec.Shape());
    const float sizes[5] = {rec.SizeX(), rec.SizeY(), rec.SizeZ(), rec.template GetAt<float>(TColumnSecRec::kHoopX),
                            rec.template GetAt<float>(TColumnSecRec::kHoopY)};
    for (int r = 1; r <= 5; ++r) Put(sgrSize, 1, r, Size10(sizes[r - 1]));
  };

  switch (ListKind) {
    case kKindFooting: {
      TFootingSecRec& f = EditFooting;
      name(f.RawName());
      const float sizes[6] = {f.SizeX(), f.SizeY(), f.SizeZ(), f.H1(), f.H2(), f.H3()};
      for (int r = 1; r <= 6; ++r) Put(sgrSize, 1, r, Size10(sizes[r - 1]));
      for (int r = 1; r <= 4; ++r) {
        Put(sgrSizeE, 1, r, Size10(f.Cut(static_cast<std::size_t>(r - 1), 0)));
        Put(sgrSizeE, 2, r, Size10(f.Cut(static_cast<std::size_t>(r - 1), 1)));
      }
      ShowThickness(1, f.BlindingThick());
      ShowThickness(2, f.GravelThick());
      ShowThickness(3, f.RubbleThick());
      rebarGrid();
      if (f.Shape() == 0) f.SetAt<std::int32_t>(TFootingSecRec::kShape, 1);
      ShowShapeButtons(f.Shape());
      FiguresDirty();
      break;
    }
    case kKindColumn:
      name(EditColumn.RawName());
      rebarGrid();
      rgBCHabaIndex = EditColumn.NoBaseTies();
      hoops(EditColumn);
      FiguresDirty();
      break;
    case kKindBaseColumn: {
      TBaseColumnSecRec& b = EditBaseColumn;
      name(b.RawName());
      rebarGrid();
      hoops(b);
      // kNone marks a level that was not given. It shows as 0 with the first choice selected,
      // while a level that really is 0 selects the second choice, so the index tells the two
      // apart.
      if (b.BaseTopLevel() == TBaseColumnSecRec::kNone) {
        RadioGroup1Index = 0, Edit2Text = "0";
      } else {
        Edit2Text = FormatFixed3(b.BaseTopLevel()), RadioGroup1Index = 1;
      }
      if (b.MainBarRise() == TBaseColumnSecRec::kNone) {
        rgMainBarHIndex = 0, edMainBarHText = "0";
      } else {
        edMainBarHText = FormatFixed3(b.MainBarRise()), rgMainBarHIndex = 1;
      }
      FiguresDirty();
      break;
    }
    case kKindGirder: {
      TGirderSecRec& g = EditGirder;
      using R = TGirderSecRec;
      name(g.RawName());
      auto f = [&](std::size_t off) { return Size10(g.GetAt<float>(off)); };
      // Asterisks fill the positions that have no field: the haunch exists at the two ends only,
      // and the top level is one value for the whole girder. The haunch lengths are already text
      // and go in unformatted.
      const std::string rows[6][3] = {
          {f(R::kWidthA), f(R::kWidthB), f(R::kWidthC)},
          {f(R::kDepthA), f(R::kDepthB), f(R::kDepthC)},
          {g.HaunchA(), "***", g.HaunchC()},
          {f(R::kTopLevel), "***", "***"},
          {f(R::kStpWidthA), f(R::kStpWidthB), f(R::kStpWidthC)},
          {f(R::kStpHeightA), f(R::kStpHeightB), f(R::kStpHeightC)},
      };
      for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 3; ++c) Put(sgrSize, c, r, rows[r - 1][c - 1]);
      }
      ShowThickness(1, g.BlindingThick());
      ShowThickness(2, g.GravelThick());
      rgStrIndex = g.StrShape();
      rebarGrid();
      FiguresDirty();
      // A footing name missing from the list selects nothing, and the box is emptied so that it
      // does not keep the previous girder's name.
      const std::string nuno = EditNunoName.Name();
      auto it = std::find(cbNbase.Items.begin(), cbNbase.Items.end(), nuno);
      cbNbaseIndex = it == cbNbase.Items.end() ? -1 : static_cast<int>(it - cbNbase.Items.begin());
      cbNbase.Text = cbNbaseIndex >= 0 ? nuno : "";
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = ListKind == kKindMatSlab;
      TSlabSecRec& s = EditSlabOf(ListKind);
      const TSlabVoidRec& v = EditSlabVoidOf(ListKind);
      ShowMeshSwitch();
      ShowBendSwitches();
      if (showName) {
        name(s.RawName());
        const bool isVoid = EditIsVoid();
        edSection = mat ? (isVoid ? "ボイド耐圧版" : "耐圧版") : (isVoid ? "ボイドスラブ" : "スラブ");
        ShowVoidRows(isVoid);
      }
      Put(sgrSize, 1, 1, Size10(s.Thickness()));
      ShowThickness(1, s.BlindingThick());
      ShowThickness(2, s.GravelThick());
      rebarGrid();
      for (std::size_t k = 0; k < 4; ++k) EndEdits[mat ? 1 : 0][k] = v.EndText(k);
      ShowOpenings();
      break;
    }
    case kKindWall: {
      TWallSecRec& w = EditWall;
      name(w.RawName());
      Put(sgrSize, 1, 1, Size10(w.ThickTop()));
      Put(sgrSize, 1, 2, Size10(w.ThickBottom()));
      Put(sgrSize, 1, 3, w.TaperHeight());
      ShowThickness(1, w.BlindingThick());
      ShowThickness(2, w.GravelThick());
      rebarGrid();
      // Other layer counts take the count of the record before, or 1 when there is none, and it is
      // stored in the edit record. The option index is one less than the count.
      if (w.Layers() != 1 && w.Layers() != 2) {
        std::int32_t layers = 1;
        if (RecordIndex > 0 && static_cast<std::size_t>(RecordIndex - 1) < Lists.WallList.size()) {
          layers = Lists.WallList[static_cast<std::size_t>(RecordIndex - 1)].Layers();
        }
        w.SetAt<std::int32_t>(TWallSecRec::kLayers, layers);
      }
      rgWallIndex = w.Layers() - 1;
      break;
    }
    default: break;
  }

  ShowAddRows();
  // After a tab change the add grids' cursor goes to column 3, row 1 once. Clearing the flag keeps
  // later records of the same tab from moving it again.
  if (TabSwitching == 1) {
    for (int g = 1; g <= 3; ++g) AddGrid(g).Col = 3, AddGrid(g).Row = 1;
    TabSwitching = 0;
  }
  SetFocus(ListControl::NameBox);
  cbLstName.Caret = cbLstName.Text.size();
  AddGridClickLock = 0;
}

// Shows the openings of the slab in edit and does nothing for kinds without an opening grid.
// Clearing wipes the captions area too as far as ClearData reaches, so rows of the previous slab
// do not stay behind a shorter list.
void ListMenuState::ShowOpenings() {
  CellGrid* grid = OpenGrid();
  if (!grid) return;
  if (grid->RowCount != 6 || grid->ColCount != 7) grid->SetSize(6, 7);
  grid->ClearData();
  const bool slab = ListKind == kKindSlab;
  const TSlabVoidRec& v = EditSlabVoidOf(ListKind);
  // For the slab kind two reserved sizes stand for the whole long or short side and are shown as L
  // and S. For a mat slab the same numbers print as plain lengths.
  auto size = [&](float x) -> std::string {
    if (slab && x == TSlabVoidRec::kWholeLong) return "L";
    if (slab && x == TSlabVoidRec::kWholeShort) return "S";
    return FormatFixed3(x);
  };
  for (std::size_t n = 0; n < TSlabVoidRec::kOpenings; ++n) {
    // The first opening with x at 0 ends the list, so openings must be stored without gaps: with 1
    // and 3 filled and 2 empty, only 1 appears.
    if (v.OpenX(n) == 0.0f) break;
    const int r = static_cast<int>(n) + 1;
    grid->Cell(1, r) = size(v.OpenX(n));
    grid->Cell(2, r) = size(v.OpenY(n));
    grid->Cell(3, r) = v.OpenPos(n);
    grid->Cell(4, r) = v.DeductConc(n) ? "1" : "0";
    grid->Cell(5, r) = v.DeductForm(n) ? "1" : "0";
    grid->Cell(6, r) = v.DeductRebar(n) ? "1" : "0";
  }
  grid->Col = 1, grid->Row = 1;
}

// Returns a pointer to a member grid, or null for the kinds that have no openings; callers must
// test it.
CellGrid* ListMenuState::OpenGrid() {
  if (ListKind == kKindSlab) return &sgrSlabOpen;
  if (ListKind == kKindMatSlab) return &sgrRPlateOpen;
  return nullptr;
}

}  // namespace mirn
