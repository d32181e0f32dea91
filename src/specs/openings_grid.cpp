/*
 * Checks, normalises and tidies the openings table while the user moves through its grid. Enter
 * checks the cell at row and col and then moves on, while the Tidy methods deal with rows left by
 * key or click. EditRow remembers the row of the last click, so that it can be tidied once the
 * cursor is elsewhere. The shape number decides the last usable column, and lengths to the right
 * of it are emptied.
 */
#include "specs/openings_grid.h"


#include "core/number_format.h"
#include "core/text_helpers.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace mirn {

namespace {

const char kShapeRange[] = "値が入力範囲外です。入力範囲は\r1 から 16 までです。";
const char kLengthRange[] = "値が入力範囲外です。入力範囲は\r0 から 99.999 までです。";

void ShowError(const std::string& text) {
  Dialogs().Show({DialogKind::Error, text, "", DialogButtons::Ok, false});
}

std::optional<double> ToNumber(const std::string& kept) {
  long double v = 0;
  if (!ParseFloatText(kept, v)) return std::nullopt;
  return static_cast<double>(v);
}

// The parser's refusal of kept characters that form no number.
void NotANumber(const std::string& kept) { ShowError("'" + kept + "' は数値ではありません。"); }

}  // namespace

int OpeningGrid::LastColumn(int r) const {
  auto shape = ShapeNumberOf(Row(r).shape);
  // An unreadable shape gives -1 and so column 8, which keeps all lengths until the shape is
  // corrected.
  return Cell_XMax(shape.value_or(-1));
}

void OpeningGrid::EmptyRightOf(int r, int last) {
  for (int c = last + 1; c <= 8; ++c) {
    // Shape, name and wall girder are never emptied here. For shape 15, whose last column is 4,
    // columns 5 to 8 are cleared.
    if (c >= 4) Row(r).Cell(c).clear();
  }
}

void OpeningGrid::Clamp(int r) {
  int last = LastColumn(r);
  if (r == row && col > last) col = last;
  EmptyRightOf(r, last);
}

bool OpeningGrid::UniqueNameAndGirder() const {
  // Name and wall girder form the key together, so a name may appear again under another girder.
  const std::string key = Row(row).name + Row(row).wallGirder;
  for (int r = 1; r <= kOpeningRows; ++r) {
    if (r != row && Row(r).name + Row(r).wallGirder == key) return false;
  }
  return true;
}

bool OpeningGrid::CheckShape() {
  std::string& cell = Row(row).shape;
  const std::string kept = NumericChars(cell);
  auto v = ShapeNumberOf(cell);
  if (!v) {
    NotANumber(kept);
    return false;
  }
  if (*v < 1 || *v > 16) {
    ShowError(kShapeRange);
    // A number out of range is removed from the cell, while text that forms no number stays for
    // correction.
    cell.clear();
    return false;
  }
  cell = ZeroPad(2, *v);
  return true;
}

bool OpeningGrid::CheckName(bool wallGirder) {
  OpeningRow& r = Row(row);
  const std::string& text = wallGirder ? r.wallGirder : r.name;
  if (wallGirder) {
    // A missing or unsuitable wall girder is refused without a message, unlike a name.
    if (text.empty() || Ank_Cut(text).empty()) return false;
  } else {
    if (text.empty()) {
      ShowError("未入力です");
      return false;
    }
    if (Ank_Cut(text).empty()) {
      ShowError("一文字目はアルファベットを入力して下さい");
      return false;
    }
  }
  // Six is the width of the stored name field, kNameCap; a longer name would be cut on saving.
  if (Cp932Length(Trim(text)) > 6) {
    ShowError("名称は６文字以内で入力して下さい");
    return false;
  }
  if (!UniqueNameAndGirder()) {
    ShowError("すでに存在しています");
    return false;
  }
  // Tategu_Write skips rows without a shape, so a named row gets shape 1 by default.
  if (r.shape.empty()) r.shape = "01";
  return true;
}

bool OpeningGrid::CheckLength() {
  std::string& cell = Row(row).Cell(col);
  const std::string kept = NumericChars(cell);
  auto v = ToNumber(kept);
  if (!v) {
    NotANumber(kept);
    return false;
  }
  if (*v < 0 || *v > 99.999) {
    ShowError(kLengthRange);
    cell.clear();
    return false;
  }
  cell = FormatOpeningLength(*v);
  return true;
}

bool OpeningGrid::FormatLengths(int r, int last) {
  for (int c = 4; c <= last && c <= 8; ++c) {
    std::string& cell = Row(r).Cell(c);
    const std::string kept = NumericChars(cell);
    auto v = ToNumber(kept);
    // Stops at the first bad cell; cells before it are already reformatted. No range is checked
    // here, unlike in CheckLength.
    if (!v) {
      NotANumber(kept);
      return false;
    }
    cell = FormatOpeningLength(*v);
  }
  return true;
}

bool OpeningGrid::Enter() {
  leftGrid = false;
  bool ok = true;
  switch (col) {
    case 1: ok = CheckShape(); break;
    case 2: ok = CheckName(false); break;
    case 3: ok = CheckName(true); break;
    default: ok = CheckLength(); break;
  }
  if (!ok) return false;
  // Asked after the check, which may have changed the shape and with it the last column.
  const int last = LastColumn(row);
  if (col < last) {
    // Enter goes from the name straight to length a and passes over the wall girder in column 3.
    col = col == 2 ? 4 : col + 1;
    return true;
  }
  // There is no row after 500, so the cursor stays and leftGrid tells the caller that the grid is
  // finished.
  if (row == kOpeningRows) {
    leftGrid = true;
    return true;
  }
  EmptyRightOf(row, last);
  const std::string above = Row(row).name;
  ++row;
  // An empty name starts with the letters of the one above: after "AW12" the next row offers "AW".
  if (Row(row).name.empty()) Row(row).name = Ank_Cut(above);
  col = 2;
  return true;
}

void OpeningGrid::TidyBeforeRowMove() {
  OpeningRow& r = Row(row);
  bool allBlank = true;
  for (const auto& d : r.dims) allBlank = allBlank && Trim(d).empty();
  // A row without a shape number, a name or any length is emptied as a whole, so no half-filled
  // row remains.
  if (NumericChars(r.shape) == "0" || Trim(r.name).empty() || allBlank) {
    r.Clear();
  } else if (auto n = ShapeNumberOf(r.shape)) {
    r.shape = ZeroPad(2, *n);
    const int last = LastColumn(row);
    // After a bad length the row is left as it stands, without emptying columns, so the user can
    // correct it.
    if (!FormatLengths(row, last)) return;
    EmptyRightOf(row, last);
  } else {
    NotANumber(NumericChars(r.shape));
    return;
  }
  Clamp(row);
}

void OpeningGrid::TidyAfterKeyUp() {
  // Zero means that no row has been marked yet.
  if (EditRow == 0) return;
  if (row != EditRow) {
    OpeningRow& r = Row(EditRow);
    if (!IsCompleteOpeningRow(r)) {
      r.Clear();
    } else {
      const int last = LastColumn(EditRow);
      if (!FormatLengths(EditRow, last)) return;
      EmptyRightOf(EditRow, last);
    }
  }
  Clamp(row);
}

void OpeningGrid::TidyAfterClick() {
  if (EditRow != 0 && row != EditRow && Trim(Row(EditRow).name).empty()) Row(EditRow).Clear();
  // Set after the row left behind has been handled, because the line above still needs the old
  // value.
  EditRow = row;
  Clamp(row);
}

}  // namespace mirn
