// The tab controls of the section-list window besides its grids: shape
// buttons, hoop and option groups, the earthwork box, the end settings and
// openings of slabs, the footing-column levels and the memo columns.
#include <algorithm>

#include "core/input_checks.h"
#include "core/number_format.h"
#include "core/program_state.h"
#include "lists/list_menu_state.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace mirn {

namespace {

// The end-setting handlers test this before they pick a slab's void record; any other kind leaves
// them without a change.
bool IsSlabKind(int kind) { return kind == kKindMatSlab || kind == kKindSlab; }

// The UTF-8 character that starts at byte i.
std::string CharAt(const std::string& s, std::size_t i) {
  // The lead byte gives the length, so i must be the start of a character. For 値 the first byte is
  // 0xE5, 0xE5 >> 4 is 14, and three bytes are returned. Cutting a single byte would put broken
  // text in the message.
  const unsigned char b = static_cast<unsigned char>(s[i]);
  const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
  return s.substr(i, n);
}

// A plain decimal number; false for any other text.
bool ReadPlainNumber(const std::string& text, float& value) {
  // Parsed as long double, then narrowed to float, the type the records hold. On failure value
  // keeps what the caller put there.
  long double v = 0;
  if (!ParseFloatText(Trim(text), v)) return false;
  value = static_cast<float>(v);
  return true;
}

const char kReenter[] = "値を再入力してください!";

}  // namespace

void ListMenuState::ShapeButtonClick(int shape) {
  switch (ListKind) {
    case kKindFooting: EditFooting.SetAt<std::int32_t>(TFootingSecRec::kShape, shape); break;
    case kKindColumn: EditColumn.SetAt<std::int32_t>(TColumnSecRec::kShape, shape); break;
    case kKindBaseColumn: EditBaseColumn.SetAt<std::int32_t>(TBaseColumnSecRec::kShape, shape); break;
    // Kinds without a shape field leave here, before the buttons and figures are refreshed.
    default: return;
  }
  ShowShapeButtons(shape);
  FiguresDirty();
}

namespace {

// Two one-based choices share one integer: c in the hundreds, g in the last two digits. c = 2 and
// g = 3 give 203; 203 / 100 is 2 and 203 % 100 is 3. g must stay below 100 or it would spill into
// c.
template <typename R>
void SetHoops(R& rec, int c, int g) {
  rec.template SetAt<std::int32_t>(R::kHoopShapes, c * 100 + g);
}

}  // namespace

// The button index counts from 0 and the stored shape from 1. The % 100 carries the other group's
// choice over unchanged, just as rgGHoopClick keeps this one with / 100.
void ListMenuState::rgCHoopClick(int item) {
  if (ListKind == kKindColumn) SetHoops(EditColumn, item + 1, EditColumn.HoopShapes() % 100);
  if (ListKind == kKindBaseColumn) SetHoops(EditBaseColumn, item + 1, EditBaseColumn.HoopShapes() % 100);
  rgCHoopIndex = item;
}

void ListMenuState::rgGHoopClick(int item) {
  if (ListKind == kKindColumn) SetHoops(EditColumn, EditColumn.HoopShapes() / 100, item + 1);
  if (ListKind == kKindBaseColumn) SetHoops(EditBaseColumn, EditBaseColumn.HoopShapes() / 100, item + 1);
  rgGHoopIndex = item;
}

void ListMenuState::rgHabaRangeClick(int item) {
  if (ListKind != kKindColumn && ListKind != kKindBaseColumn) return;
  // The entry is edited in a local copy, so it takes effect only once SetRebarSlot puts it back.
  // The choice is kept as a multiplier of 100 or more: item 0 gives 100, item 2 gives 102.
  TRebarEntryRec e = RebarSlot(5);
  e.SetMultiplier(100 + item);
  SetRebarSlot(5, e);
  rgHabaRangeIndex = item;
}

void ListMenuState::rgBCHabaClick(int item) {
  // The first button stores 0 and any other index stores 1.
  const std::int32_t v = item == 0 ? 0 : 1;
  if (ListKind == kKindColumn) EditColumn.SetAt<std::int32_t>(TColumnSecRec::kNoBaseTies, v);
  if (ListKind == kKindBaseColumn) EditBaseColumn.SetAt<std::int32_t>(TBaseColumnSecRec::kNoBaseTies, v);
  rgBCHabaIndex = item;
}

void ListMenuState::rgStrClick(int item) {
  if (ListKind != kKindGirder) return;
  EditGirder.SetAt<std::int32_t>(TGirderSecRec::kStrShape, item);
  rgStrIndex = item;
}

void ListMenuState::rgWallClick(int item) {
  if (ListKind != kKindWall) return;
  // Layers count from 1 and buttons from 0, so the first button stores 1.
  EditWall.SetAt<std::int32_t>(TWallSecRec::kLayers, item + 1);
  rgWallIndex = item;
}

void ListMenuState::cbNbaseChange(const std::string& text) {
  // The record takes the name cut to a CP932 length of 6, while the combo box keeps the full text.
  // The list search below also uses the full text, and gives -1 for a name typed by hand that is
  // not in the list.
  EditNunoName = TNunoNameRec::Of(CutToCp932Length(text, 6));
  cbNbase.Text = text;
  auto it = std::find(cbNbase.Items.begin(), cbNbase.Items.end(), text);
  cbNbaseIndex = it == cbNbase.Items.end() ? -1 : static_cast<int>(it - cbNbase.Items.begin());
  FiguresDirty();
}

void ListMenuState::CalDoMouseUp() {
  std::size_t blinding = 0, gravel = 0;
  // Sets both offsets for the current kind, and returns false for kinds that have no such fields.
  // It must run before get and set are used, since both offsets start at 0.
  auto offsets = [&]() -> bool {
    switch (ListKind) {
      case kKindFooting: blinding = TFootingSecRec::kBlindingThick, gravel = TFootingSecRec::kGravelThick; return true;
      case kKindGirder: blinding = TGirderSecRec::kBlindingThick, gravel = TGirderSecRec::kGravelThick; return true;
      case kKindMatSlab:
      case kKindSlab: blinding = TSlabSecRec::kBlindingThick, gravel = TSlabSecRec::kGravelThick; return true;
      case kKindWall: blinding = TWallSecRec::kBlindingThick, gravel = TWallSecRec::kGravelThick; return true;
      default: return false;
    }
  };
  if (!offsets()) return;  // columns: no earthwork, nothing asked
  auto get = [&](std::size_t off) -> float {
    switch (ListKind) {
      case kKindFooting: return EditFooting.GetAt<float>(off);
      case kKindGirder: return EditGirder.GetAt<float>(off);
      case kKindWall: return EditWall.GetAt<float>(off);
      // Only the two slab kinds can reach this default, because offsets() has already turned away
      // the kinds not named above.
      default: return EditSlabOf(ListKind).GetAt<float>(off);
    }
  };
  auto set = [&](std::size_t off, float v) {
    switch (ListKind) {
      case kKindFooting: EditFooting.SetAt<float>(off, v); break;
      case kKindGirder: EditGirder.SetAt<float>(off, v); break;
      case kKindWall: EditWall.SetAt<float>(off, v); break;
      default: EditSlabOf(ListKind).SetAt<float>(off, v); break;
    }
  };
  // With the box checked nothing is changed; the user is only reminded of thicknesses that are
  // still zero. With it unchecked, both are zeroed, but only after OK; on Cancel the record keeps
  // its values.
  if (Checked(ListCheck::CalDo)) {
    const bool b0 = get(blinding) == 0.0f, g0 = get(gravel) == 0.0f;
    if (b0 || g0) {
      Dialogs().Message(std::string(b0 ? "捨コン厚" : "") + " " + (g0 ? "地業厚" : "") +
                        "がゼロになっています。必要ならば値の入力をしてください。");
    }
    return;
  }
  if (Dialogs().Ask(DialogKind::Confirmation, "捨コン、地業の厚さもゼロにしますか？", DialogButtons::OkCancel,
                    false) != DialogResult::Ok) {
    return;
  }
  set(blinding, 0.0f);
  set(gravel, 0.0f);
  // The display is refreshed from the same zeros, so the screen and the record agree.
  ShowThickness(1, 0.0f);
  ShowThickness(2, 0.0f);
}

// ---- End settings and openings -------------------------------------------------

void ListMenuState::EndEditChange(int k, const std::string& text) {
  if (!IsSlabKind(ListKind) || k < 0 || k > 3) return;
  // The edit text is kept whole, separately for mat slabs (1) and slabs (0). The record gets a
  // copy cut to the field's capacity; the four fields lie 11 bytes apart, so k = 2 is written 22
  // bytes after the first.
  EndEdits[ListKind == kKindMatSlab ? 1 : 0][static_cast<std::size_t>(k)] = text;
  EditSlabVoidOf(ListKind).SetStrAt(TSlabVoidRec::kEndTopA + 11 * static_cast<std::size_t>(k), TSlabVoidRec::kEndCap,
                                    CutToCp932Length(text, TSlabVoidRec::kEndCap));
}

void ListMenuState::EndEditExit(int k) {
  if (!IsSlabKind(ListKind) || k < 0 || k > 3) return;
  // Upper-casing comes first, so a typed s or l passes the character check and is stored as S or
  // L.
  const std::string text = AsciiUpper(EndEdits[ListKind == kKindMatSlab ? 1 : 0][static_cast<std::size_t>(k)]);
  const std::size_t bad = text.find_first_not_of("()*+-./0123456789LS");
  if (bad != std::string::npos) {
    Dialogs().Message(CharAt(text, bad) + " は使用できません。初期値に戻します。");
    // Goes through EndEditChange so that the edit text and the record are reset together.
    EndEditChange(k, "S/4");
    return;
  }
  std::string t = text;
  // For a trial calculation both spans are taken as 8. S/4 becomes 8/4 = 2, leaving 8 - 2 * 2 = 4
  // in the middle, so no message appears. S/2 gives 4 and leaves 0, which brings up the second
  // message.
  for (char& c : t) {
    if (c == 'S' || c == 'L') c = '8';
  }
  const double v = EvalOrZero(t);
  if (v <= 0) Dialogs().Message("端部の計算がゼロかマイナス値になる可能性があります。");
  if (8 - 2 * v <= 0) Dialogs().Message("中央部の長さがゼロかマイナス値になる可能性があります。");
  // The two messages above are warnings only: the upper-cased text is stored even when they
  // appear.
  EndEditChange(k, text);
}

void ListMenuState::OpenPositionButton(const std::string& letter) {
  CellGrid* g = OpenGrid();
  // The openings occupy rows 1 to 5; with the cursor on any other row the button does nothing.
  if (!g || g->Row < 1 || g->Row > 5) return;
  g->Cell(3, g->Row) = letter;
  if (ListKind == kKindSlab) g->Col = 4;
}

namespace {

// Moves right through columns 1 to 6, then to column 1 of the next row: from column 6 of row 2 to
// column 1 of row 3. At column 6 of row 5 the cursor stays put.
void OpenGridStep(CellGrid& g) {
  if (g.Col >= 6) {
    if (g.Row < 5) g.Col = 1, g.Row += 1;
  } else {
    g.Col += 1;
  }
}

}  // namespace

void ListMenuState::OpenDeductButton(bool deduct) {
  CellGrid* g = OpenGrid();
  if (!g || g->Row < 1 || g->Row > 5) return;
  // Columns 4 to 6 hold the deduction flags. Moving up to 4 keeps the flag from overwriting a size
  // or position. Since each click then steps on, three clicks from column 4 fill a row's flags.
  if (g->Col < 4) g->Col = 4;
  g->Cell(g->Col, g->Row) = deduct ? "1" : "0";
  SetFocus(ListControl::OpenGrid);
  OpenGridStep(*g);
}

void ListMenuState::OpenGridEnter() {
  CellGrid* g = OpenGrid();
  if (!g || g->Row < 1 || g->Row > 5 || g->Col < 1 || g->Col > 6) return;
  const std::string text = g->Cell(g->Col, g->Row);
  // Entries are only checked here: the cell keeps its text and the cursor moves on even after a
  // message. The sizes in columns 1 and 2 are left to OpenGridExit.
  if (g->Col == 3) {
    const std::string up = AsciiUpper(text);
    if (up != "A" && up != "B" && up != "C" && up != "D") Dialogs().Message("位置はA,B,C,Dのどれかを入力してください。");
  } else if (g->Col >= 4 && text != "1" && text != "0") {
    Dialogs().Message("控除は1か０を入力してください。");
  }
  OpenGridStep(*g);
}

bool ListMenuState::OpenGridExit() {
  CellGrid* g = OpenGrid();
  if (!g) return true;
  const bool slab = ListKind == kKindSlab;
  struct Row { float x = 0, y = 0; std::string pos; std::uint8_t dc = 0, df = 0, dr = 0; };
  std::vector<Row> rows;
  // Every row is converted before any is stored.
  for (int r = 1; r <= 5; ++r) {
    // A blank first size ends the reading, so rows below a gap are not taken even if they are
    // filled.
    if (Trim(g->Cell(1, r)).empty()) break;
    Row row;
    for (int c = 1; c <= 2; ++c) {
      const std::string t = Trim(g->Cell(c, r));
      const std::string up = AsciiUpper(t);
      float v = 0;
      // For slabs, L and S in a size cell stand for a whole span and are stored as special values
      // instead of a length. A blank second size counts as 0 for slabs.
      if (slab && up == "L") {
        v = TSlabVoidRec::kWholeLong;
      } else if (slab && up == "S") {
        v = TSlabVoidRec::kWholeShort;
      } else if (slab && t.empty()) {
        v = 0;
      } else if (!ReadPlainNumber(t, v)) {
        Dialogs().Error("開口 " + std::to_string(r) + " 行目: '" + t + "' は数値ではありません。", false);
        // Leaves before the record has been touched, so one bad cell keeps all the earlier
        // openings as they were.
        return false;
      }
      (c == 1 ? row.x : row.y) = v;
    }
    row.pos = CutToCp932Length(g->Cell(3, r), 1);
    // Only the exact text 1 sets a flag; a blank or anything else is stored as 0.
    row.dc = g->Cell(4, r) == "1", row.df = g->Cell(5, r) == "1", row.dr = g->Cell(6, r) == "1";
    rows.push_back(row);
  }
  TSlabVoidRec& v = EditSlabVoidOf(ListKind);
  // Each field is an array of its own in the record, with its own step: 4 bytes for sizes, 2 for
  // positions, 1 for flags. The third row (n = 2) thus lands at +8, +4 and +2.
  for (std::size_t n = 0; n < rows.size(); ++n) {
    v.SetAt<float>(TSlabVoidRec::kOpenX + 4 * n, rows[n].x);
    v.SetAt<float>(TSlabVoidRec::kOpenY + 4 * n, rows[n].y);
    v.SetStrAt(TSlabVoidRec::kOpenPos + 2 * n, TSlabVoidRec::kOpenPosCap, rows[n].pos);
    v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductConc + n, rows[n].dc);
    v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductForm + n, rows[n].df);
    v.SetAt<std::uint8_t>(TSlabVoidRec::kDeductRebar + n, rows[n].dr);
  }
  // An emptied row ends the openings: later rows are no longer read.
  if (rows.size() < TSlabVoidRec::kOpenings) v.SetAt<float>(TSlabVoidRec::kOpenX + 4 * rows.size(), 0.0f);
  return true;
}

// ---- Footing columns ---------------------------------------------------------------

void ListMenuState::RadioGroup1Click(int item) {
  if (ListKind != kKindBaseColumn) return;
  RadioGroup1Index = item;
  // Button 1 takes the level from the edit box, with an empty box read as 0. Any other button
  // stores kNone, the mark for no level of its own. If the text is not a number, the record keeps
  // its former level.
  if (item == 1) {
    if (Edit2Text.empty()) Edit2Text = "0";
    float v = 0;
    if (!ReadPlainNumber(Edit2Text, v)) {
      Dialogs().Message(kReenter);
      return;
    }
    EditBaseColumn.SetBaseTopLevel(v);
  } else {
    EditBaseColumn.SetBaseTopLevel(TBaseColumnSecRec::kNone);
  }
}

void ListMenuState::Edit2Exit() {
  // A level at or above kNone means none is set, so leaving the box must not replace that mark
  // with the text still standing in it.
  if (ListKind != kKindBaseColumn || EditBaseColumn.BaseTopLevel() >= TBaseColumnSecRec::kNone) return;
  float v = 0;
  if (!ReadPlainNumber(Edit2Text, v)) {
    Dialogs().Message(kReenter);
    return;
  }
  EditBaseColumn.SetBaseTopLevel(v);
}

void ListMenuState::Edit2Enter() {
  if (ListKind != kKindBaseColumn) return;
  float v = 0;
  if (!ReadPlainNumber(Edit2Text, v)) {
    Dialogs().Message(kReenter);
    return;
  }
  EditBaseColumn.SetBaseTopLevel(v);
  // The box is rewritten from the stored float, so it shows the value actually kept.
  Edit2Text = FormatFixed3(v);
  SetFocus(ListControl::NextButton);
}

void ListMenuState::rgMainBarHClick(int item) {
  if (ListKind != kKindBaseColumn) return;
  rgMainBarHIndex = item;
  // Works as RadioGroup1Click does for the level: button 1 reads the edit box, any other stores
  // kNone.
  if (item == 1) {
    if (edMainBarHText.empty()) edMainBarHText = "0";
    float v = 0;
    if (!ReadPlainNumber(edMainBarHText, v)) {
      Dialogs().Message(kReenter);
      return;
    }
    EditBaseColumn.SetMainBarRise(v);
  } else {
    EditBaseColumn.SetMainBarRise(TBaseColumnSecRec::kNone);
  }
}

namespace {

// The rise typed: false (after its message) when not a number or negative.
bool ReadRise(std::string& text, float& v) {
  if (!ReadPlainNumber(text, v)) {
    Dialogs().Message(kReenter);
    return false;
  }
  // Zero is accepted. For a negative number the text is reset to 0 but v still holds the negative
  // value, so callers must not use v after false.
  if (v < 0) {
    Dialogs().Message("マイナス値は入力できません！");
    text = "0";
    return false;
  }
  return true;
}

}  // namespace

void ListMenuState::edMainBarHExit() {
  // As in Edit2Exit, a rise marked kNone is left alone.
  if (ListKind != kKindBaseColumn || EditBaseColumn.MainBarRise() >= TBaseColumnSecRec::kNone) return;
  float v = 0;
  if (ReadRise(edMainBarHText, v)) EditBaseColumn.SetMainBarRise(v);
}

void ListMenuState::edMainBarHEnter() {
  if (ListKind != kKindBaseColumn) return;
  float v = 0;
  if (!ReadRise(edMainBarHText, v)) return;
  EditBaseColumn.SetMainBarRise(v);
  edMainBarHText = FormatFixed3(v);
  SetFocus(ListControl::NextButton);
}

namespace {

void ApplyToFloor(ListMenuState& s, bool top) {
  if (s.ListKind != kKindBaseColumn) return;
  TBaseColumnSecRec& b = s.EditBaseColumn;
  // Starts from the edit record so that kNone passes through unchanged to the whole floor.
  // Otherwise the number is read again from the edit box, so text typed but not yet stored is what
  // gets applied.
  float value = top ? b.BaseTopLevel() : b.MainBarRise();
  std::string question;
  if (value != TBaseColumnSecRec::kNone) {
    std::string& text = top ? s.Edit2Text : s.edMainBarHText;
    if (!ReadPlainNumber(text, value)) {
      Dialogs().Message(kReenter);
      return;
    }
    question = top ? "この階のすべての基礎柱の天端は、ＳＬから" + text + "mの位置としてよろしいですか？"
                   : "この階のすべての基礎柱の主筋の立ち上げは、基礎柱の天端から" + text + "mの位置としてよろしいですか？";
  } else {
    question = top ? "この階のすべての基礎柱の天端は、基礎梁の天端までとしてよろしいですか？"
                   : "この階のすべての基礎柱の主筋の立ち上げは、基礎柱の天端までとしてよろしいですか？";
  }
  if (Dialogs().Ask(DialogKind::Confirmation, question, DialogButtons::OkCancel, false) != DialogResult::Ok) return;
  // The record being edited is changed as well as the floor's list, otherwise storing it later
  // would bring the old value back.
  top ? b.SetBaseTopLevel(value) : b.SetMainBarRise(value);
  const int floor = Program().CurrentFloor;
  // Must come before the list is indexed by floor. A negative floor has no list, so then only the
  // edit record changes.
  s.Lists.EnsureFloors(std::max(floor, 1));
  if (floor < 0) return;
  for (TBaseColumnSecRec& r : s.Lists.BaseColumnLists[static_cast<std::size_t>(floor)]) {
    top ? r.SetBaseTopLevel(value) : r.SetMainBarRise(value);
  }
}

}  // namespace

void ListMenuState::ApplyBaseTopToFloor() { ApplyToFloor(*this, true); }
void ListMenuState::ApplyMainBarRiseToFloor() { ApplyToFloor(*this, false); }

void ListMenuState::btnBColumnClick() {
  if (ListKind != kKindBaseColumn) return;
  // Held as a separate string, because the copy below works on the edit record the name comes
  // from.
  const std::string name = EditBaseColumn.Name();
  if (Dialogs().Ask(DialogKind::Confirmation, "基礎柱" + name + "に柱と同じデータを設定してよろしいですか？",
                    DialogButtons::OkCancel, false) != DialogResult::Ok) {
    return;
  }
  CopyColumnToBaseColumn(name);
  // The copied data is stored under the current record and floor first, and then the window is
  // shown again.
  StoreEditRecord(RecordIndex, Program().CurrentFloor);
  ShowSectionRecord(true);
}

void ListMenuState::ToggleAddMemo(int g) {
  if (g < 1 || g > 3) return;
  // Groups are numbered from 1 and used directly as the index; the exclusive or flips the mark
  // between 0 and 1.
  AddMemoShown[static_cast<std::size_t>(g)] ^= 1;
}

}  // namespace mirn
