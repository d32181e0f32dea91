#include "specs/spec_window_state.h"

#include <algorithm>
#include <cstring>

#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/record.h"
#include "platform/text.h"

namespace mirn {

namespace {

// Indexed by grid column. The window's order differs from the record's: column 3 is kMatSlab, part
// 5, and column 5 is kColumn, part 2. Entry 0 is -1 because grid column 0 holds no part.
constexpr int kParts[kSpecTypeColumns + 1] = {
    -1, TSpecTypeRec::kFooting, TSpecTypeRec::kBaseColumn, TSpecTypeRec::kMatSlab, TSpecTypeRec::kGroundBeam,
    TSpecTypeRec::kColumn, TSpecTypeRec::kGirder, TSpecTypeRec::kSlabOnGrade, TSpecTypeRec::kSlab,
    TSpecTypeRec::kWall};
const char* const kColumnCaptions[kSpecTypeColumns + 1] = {"",       "基礎",   "基礎柱　", "耐圧版", "地中梁",
                                                           "　柱　", "　梁　", "土　間",   "スラブ", "　壁　"};
constexpr const char* kUnnamedType = "該当するコンクリート種類は登録されていません。";
constexpr int kWindowKinds[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

// A whole number as the class library converts it; reports a text that is none.
bool IntegerOf(const std::string& text, int& n) {
  // On failure callers leave the record alone and show the stored value again.
  if (ParseIntText(text, n)) return true;
  Dialogs().Error("'" + text + "' は有効な整数値ではありません。", false);
  return false;
}

}  // namespace

std::vector<std::string>& RegisteredGrades() {
  // One list for the whole program, created empty on first use; callers get a reference, so their
  // changes are seen by OpenGradeInput.
  static std::vector<std::string> grades;
  return grades;
}

int SpecTypePartOfColumn(int col) { return col >= 1 && col <= kSpecTypeColumns ? kParts[col] : -1; }
const char* SpecTypeColumnCaption(int col) {
  return col >= 1 && col <= kSpecTypeColumns ? kColumnCaptions[col] : "";
}

// Keeps rows within the record's floors, whose offsets throw outside 1..100: a FloorCount of 0
// gives 1, 150 gives 100.
int SpecWindowState::Floors() const { return std::clamp(FloorCount, 1, TSpecTypeRec::kFloors); }

// Guards access to the type record: a cell that passes has a valid part and floor, so the record's
// accessors do not throw. Column 5 (柱) has no cell on floor 1.
bool SpecWindowState::TypeCell(int col, int row) const {
  if (col < 1 || col > kSpecTypeColumns || row < 1 || row > Floors()) return false;
  return !(col == 5 && row == 1);
}

std::string SpecWindowState::ConcreteTypeText(int col, int row) const {
  if (!TypeCell(col, row)) return "";
  const int v = data_.type.ConcreteType(SpecTypePartOfColumn(col), row);
  // Stored types are 0-based and shown from 1. Widening before the addition keeps the largest
  // 32-bit value from overflowing.
  if (DisplayMode == 0) return std::to_string(static_cast<long long>(v) + 1);
  // The name lookup throws outside its table, so such an index shows as an empty cell.
  if (v < 0 || v >= TSpecTypeRec::kNameEntries) return "";
  return data_.type.ConcreteTypeName(v);
}

std::string SpecWindowState::SpecTypeText(int col, int row) const {
  if (!TypeCell(col, row)) return "";
  return std::to_string(static_cast<long long>(data_.type.SpecType(SpecTypePartOfColumn(col), row)) + 1);
}

namespace {
// Next column of the same row; after the last, column 1 of the next row.
void NextTypeCell(const SpecWindowState& s, int& col, int& row) {
  // Works on copies, so at the last cell the caller's position stays unchanged. From column 4 of
  // row 1 the loop passes column 5 and stops at 6; from column 9 it goes to column 1 of the next
  // row.
  int c = col, r = row;
  do {
    if (c < kSpecTypeColumns) {
      ++c;
    } else if (r < s.Floors()) {
      c = 1;
      ++r;
    } else {
      return;
    }
  } while (!s.TypeCell(c, r));
  col = c;
  row = r;
}
}  // namespace

std::string SpecWindowState::ConcreteTypeEnter(int& col, int& row, const std::string& text) {
  // Set before any check, so even a refused entry makes this the grid that the copy commands act
  // on.
  ShiyoTypeGrid = TypeGrid::Concrete;
  if (!TypeCell(col, row) || DisplayMode != 0) return ConcreteTypeText(col, row);
  std::string t = Trim(text).empty() ? "1" : text;
  int n = 0;
  if (!IntegerOf(t, n)) return ConcreteTypeText(col, row);
  // Numbers below 1 become 1 silently, while an unnamed type is reported first. The upper bound is
  // tested before the name lookup because that throws past its table.
  if (n < 1) {
    n = 1;
  } else if (n > kConcreteNames || data_.type.ConcreteTypeName(n - 1).empty()) {
    Dialogs().Message(kUnnamedType);
    n = 1;
  }
  data_.type.SetConcreteType(SpecTypePartOfColumn(col), row, n - 1);
  // Taken before the move, since col and row then point at the next cell while the returned text
  // belongs to this one.
  const std::string shown = ConcreteTypeText(col, row);
  NextTypeCell(*this, col, row);
  return shown;
}

std::string SpecWindowState::SpecTypeEnter(int& col, int& row, const std::string& text) {
  ShiyoTypeGrid = TypeGrid::Spec;
  if (!TypeCell(col, row)) return SpecTypeText(col, row);
  int n = 1;
  if (!Trim(text).empty() && !IntegerOf(text, n)) return SpecTypeText(col, row);
  // Blank text and numbers outside 1..5 fall back to type 1 without a message: 7 is stored as 0
  // and shown as "1".
  if (n < 1 || n > 5) n = 1;
  data_.type.SetSpecType(SpecTypePartOfColumn(col), row, n - 1);
  const std::string shown = SpecTypeText(col, row);
  NextTypeCell(*this, col, row);
  return shown;
}

std::string SpecWindowState::ConcreteNameEnter(int& row, const std::string& text) {
  if (row < 1 || row > kConcreteNames) return text;
  std::string name = text;
  // Compares with the rows above; a repeated name is emptied and the empty text is stored.
  for (int r = 1; r < row; ++r) {
    if (!name.empty() && data_.type.ConcreteTypeName(r - 1) == name) {
      name.clear();
      Dialogs().Message("同じ名称がすでに登録されています。");
      break;
    }
  }
  data_.type.SetConcreteTypeName(row - 1, name);
  const std::string stored = data_.type.ConcreteTypeName(row - 1);
  // Above the last row a stored name moves the cursor one down; for an empty one the two steps
  // cancel and it stays.
  if (row < kConcreteNames) ++row;
  if (stored.empty()) --row;
  return stored;
}

// Closes gaps in the name list and renumbers the floors' types to match. With names A, empty, C
// the map is 0, 0, 1: a floor using C goes from 2 to 1, and one using the empty entry falls to 0.
void SpecWindowState::PackConcreteNames() {
  std::array<int, kConcreteNames> moved{};
  int next = 0;
  std::vector<std::string> names;
  for (int k = 0; k < kConcreteNames; ++k) {
    const std::string n = data_.type.ConcreteTypeName(k);
    if (n.empty()) {
      moved[static_cast<std::size_t>(k)] = 0;
      continue;
    }
    moved[static_cast<std::size_t>(k)] = next++;
    names.push_back(n);
  }
  for (int k = 0; k < kConcreteNames; ++k) {
    data_.type.SetConcreteTypeName(k, k < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k)] : "");
  }
  for (int p = 0; p < TSpecTypeRec::kParts; ++p) {
    // Runs over all floors of the record, not just Floors(), so types stay matched to their names
    // if the floor count is raised later.
    for (int f = 1; f <= TSpecTypeRec::kFloors; ++f) {
      const int v = data_.type.ConcreteType(p, f);
      if (v >= 0 && v < kConcreteNames) data_.type.SetConcreteType(p, f, moved[static_cast<std::size_t>(v)]);
    }
  }
}

bool SpecWindowState::CopyValue(int col, int row, std::string& text, int& value) const {
  if (!TypeCell(col, row)) return false;
  if (ShiyoTypeGrid == TypeGrid::Spec) {
    text = SpecTypeText(col, row);
    if (!ParseIntText(text, value) || value < 1 || value > 5) return false;
    return true;
  }
  // In the other display modes the cell shows a name instead of a number, so there is no value to
  // copy.
  if (DisplayMode != 0) return false;
  text = ConcreteTypeText(col, row);
  if (!ParseIntText(text, value) || value < 1 || value > kConcreteNames) return false;
  return !data_.type.ConcreteTypeName(value - 1).empty();
}

void SpecWindowState::SetTypeValue(int col, int row, int value) {
  // Skips cells without a type, so copying right from column 4 on floor 1 writes columns 6 to 9
  // and passes over 5.
  if (!TypeCell(col, row)) return;
  if (ShiyoTypeGrid == TypeGrid::Spec) {
    data_.type.SetSpecType(SpecTypePartOfColumn(col), row, value - 1);
  } else {
    data_.type.SetConcreteType(SpecTypePartOfColumn(col), row, value - 1);
  }
}

bool SpecWindowState::CopyRight(int col, int row) {
  std::string text;
  int value = 0;
  if (!CopyValue(col, row, text, value)) return false;
  for (int c = col + 1; c <= kSpecTypeColumns; ++c) SetTypeValue(c, row, value);
  return true;
}

bool SpecWindowState::CopyDown(int col, int row) {
  std::string text;
  int value = 0;
  if (!CopyValue(col, row, text, value)) return false;
  for (int r = row + 1; r <= Floors(); ++r) SetTypeValue(col, r, value);
  return true;
}

void SpecWindowState::SelectKind(int kind) {
  Label1.clear();
  ShiyoKind = kind;
  // Filling leaves rows the new kind does not use as they were, so texts of the previous kind
  // would remain without this.
  ClearSpecBaseGrid(Base);
  Refresh();
}

void SpecWindowState::SelectPattern(int pattern) {
  // The pattern indexes the five 仕様 types, and the name lookup throws outside 0..4.
  ShiyoPattern = std::clamp(pattern, 0, 4);
  Refresh();
}

std::string SpecWindowState::BaseEnter(int col, int row, const std::string& text) {
  // Grades start at column 2, so column 5 is grade 3; the caption columns count as grade 0.
  ShiyoGradeCol = std::max(0, col - 2);
  std::string shown = StoreSpecBaseCell(data_, names_, ShiyoKind, ShiyoPattern, col, row, text);
  if (col >= 0 && col < kSpecGridCols && row >= 0 && row < kSpecGridRows) {
    Base[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = shown;
  }
  return shown;
}

void SpecWindowState::CopySpecType(int s) {
  if (s < 0 || s > 4) return;
  const std::string q = data_.names.Name(ShiyoPattern) + "　に" + data_.names.Name(s) +
                        "　のデータをコピーしてもよろしいですか？";
  if (Dialogs().Ask(DialogKind::Warning, q, DialogButtons::YesNo, false) != DialogResult::Yes) return;
  // The current pattern is the target and s the source. Grade entries of all ten grades are
  // overwritten, names included, but the names of the 仕様 types stay.
  const auto t = static_cast<std::size_t>(ShiyoPattern), from = static_cast<std::size_t>(s);
  for (int g = 0; g < spec_layout::kGrades; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    data_.grades[gi][t] = data_.grades[gi][from];
    data_.cantiGrades[gi][t] = data_.cantiGrades[gi][from];
    data_.voidGrades[gi][t] = data_.voidGrades[gi][from];
  }
  ClearSpecBaseGrid(Base);
  Refresh();
}

// Collects the distinct names of grades 1 to 9 for the current kind and pattern, leaving out grade
// 0. Answering No returns just these; Yes appends registered grades not yet listed.
std::vector<std::string> SpecWindowState::OpenGradeInput() {
  std::vector<std::string> listed;
  for (int g = 1; g < spec_layout::kGrades; ++g) {
    const std::uint8_t* e = SpecGradeEntry(data_, ShiyoKind, g, ShiyoPattern);
    if (e == nullptr) break;
    const std::string n = FromCp932(bytes::LoadShortRaw(e, spec_layout::kGradeNameCap));
    if (!n.empty() && std::find(listed.begin(), listed.end(), n) == listed.end()) listed.push_back(n);
  }
  const std::string q = listed.empty()
                            ? "「入力初期値設定」の鉄筋名称登録で入力されている規格を表示しますか？"
                            : "「入力初期値設定」の鉄筋名称登録で入力されている規格を追加しますか？";
  if (Dialogs().Ask(DialogKind::Confirmation, q, DialogButtons::YesNo, false) == DialogResult::Yes) {
    for (const std::string& n : RegisteredGrades()) {
      // Nine is the number of rows CloseGradeInput takes, one for each of grades 1 to 9.
      if (!n.empty() && listed.size() < 9 && std::find(listed.begin(), listed.end(), n) == listed.end())
        listed.push_back(n);
    }
  }
  return listed;
}

void SpecWindowState::CloseGradeInput(const std::array<std::string, 9>& rows) {
  // No is not a cancel: the names are still stored, but for the current kind only. Either way just
  // the current pattern is changed.
  const bool all = Dialogs().Ask(DialogKind::Confirmation, "この規格をすべての部位に適用してもいいですか？",
                                 DialogButtons::YesNo, false) == DialogResult::Yes;
  for (int k : kWindowKinds) {
    if (!all && k != ShiyoKind) continue;
    for (int g = 1; g < spec_layout::kGrades; ++g) {
      std::uint8_t* e = SpecGradeEntry(data_, k, g, ShiyoPattern);
      // Writes the name field alone, so the other values of the entry stay. Row 0 of the input is
      // grade 1, and an empty row clears that grade's name.
      if (e) bytes::StoreShortRaw(e, spec_layout::kGradeNameCap, ToCp932(rows[static_cast<std::size_t>(g - 1)]));
    }
  }
  Refresh();
}

void SpecWindowState::CopyGradeColumn(int col) {
  if (col < 2 || col >= kSpecGridCols) return;
  // Remembers the index, not the data: the paste reads the entry as it is then, under the kind and
  // pattern chosen at that time.
  CopyGradeCol = col - 2;
  Label1 = Base[static_cast<std::size_t>(col)][0] + "から";
}

void SpecWindowState::PasteGradeColumn(int col) {
  if (col < 2 || col >= kSpecGridCols) return;
  Label1 += Base[static_cast<std::size_t>(col)][0] + "へコピー";
  const std::size_t size = SpecGradeEntrySize(ShiyoKind);
  std::uint8_t* to = SpecGradeEntry(data_, ShiyoKind, col - 2, ShiyoPattern);
  const std::uint8_t* from = SpecGradeEntry(data_, ShiyoKind, CopyGradeCol, ShiyoPattern);
  if (to && from && to != from) {
    // Starts after the 12-byte head so the target keeps its own grade name; for a footing entry of
    // 84 bytes, 72 are copied. Source and target must differ because memcpy does not allow
    // overlap.
    std::memcpy(to + spec_layout::kGradeHead, from + spec_layout::kGradeHead, size - spec_layout::kGradeHead);
  }
  Refresh();
}

void SpecWindowState::DeleteGradeColumn(int col) {
  Label1.clear();
  // Column 2, grade 0, cannot be deleted.
  if (col < 3 || col >= kSpecGridCols) return;
  const std::string q = Base[static_cast<std::size_t>(col)][0] + "を削除してもいいですか？";
  if (Dialogs().Ask(DialogKind::Confirmation, q, DialogButtons::OkCancel, false) != DialogResult::Ok) return;
  const std::size_t size = SpecGradeEntrySize(ShiyoKind);
  if (size == 0) return;
  // Moves later grades down one place, names included, and then zeroes the last. Deleting column 5
  // (grade 3) moves grades 4..9 to 3..8 and clears 9.
  for (int g = col - 2; g < spec_layout::kGrades - 1; ++g) {
    std::memcpy(SpecGradeEntry(data_, ShiyoKind, g, ShiyoPattern),
                SpecGradeEntry(data_, ShiyoKind, g + 1, ShiyoPattern), size);
  }
  std::memset(SpecGradeEntry(data_, ShiyoKind, spec_layout::kGrades - 1, ShiyoPattern), 0, size);
  Refresh();
}

int SpecWindowState::PrintBaseGrid(Printer& printer) const {
  printer.SetOrientation(Orientation::Landscape);
  const int pw = printer.PageWidth(), ph = printer.PageHeight();
  const int W = pw - 10, H = ph - 100;
  const int unit = W * 89 / 1000;
  const int ML = unit / 120, MT = H * 25 / 300;
  // Cell sizes follow from the page by integer division. A page of 10010 by 7100 gives W 10000, H
  // 7000, unit 890, ML 7, MT 583, and so CW 832 and RH 183.
  const int CW = (W - ML) / 12, RH = (H - MT) / 35;
  const int bottom = ph - 100 - RH;
  printer.SetTitle("計算仕様");
  // Nothing is drawn when the document cannot be started; the result is the same unit as after a
  // full print.
  if (!printer.BeginDoc()) return unit;
  Canvas& c = printer.GetCanvas();
  Font f;
  f.face = "ＭＳ Ｐ明朝";
  f.fixedPitch = true;
  f.size = 10;
  c.SetFont(f);
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetPenWidth(6);
  c.Rectangle(ML, MT, W - 1, bottom - 1);
  c.SetPenWidth(2);
  for (int i = 1; i <= 11; ++i) {
    c.MoveTo(ML + CW * i, MT);
    c.LineTo(ML + CW * i, MT + 34 * RH);
  }
  for (int i = 1; i <= 33; ++i) {
    c.MoveTo(ML, MT + RH * i);
    c.LineTo(W, MT + RH * i);
  }
  c.SetFontSize(12);
  c.TextOut(ML + unit / 3, MT - MT / 3,
            std::string("{仕様} ") + SpecKindCaption(ShiyoKind) + "  " + data_.names.Name(ShiyoPattern));
  c.SetFontSize(10);
  for (int col = 0; col < kSpecGridCols; ++col) {
    for (int r = 0; r < kSpecGridRows; ++r) {
      // Prints the texts held in Base, not the records, so the page matches the grid as last
      // refreshed.
      const std::string& t = Base[static_cast<std::size_t>(col)][static_cast<std::size_t>(r)];
      if (!t.empty()) c.TextOut(ML + CW * col + unit / 60, MT + RH * r + MT / 20, t);
    }
  }
  printer.EndDoc();
  return unit;
}

}  // namespace mirn
