#pragma once
// The rule table of the 仕様 window: for every member kind the rows of
// the base grid (captions, the field of the grade entry each row holds and
// how its cell is shown and checked), the checks of typed texts and the
// store of one cell. Messages go through Dialogs().
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "specs/input_defaults.h"
#include "specs/spec_files.h"

namespace mirn {

enum class SpecCellKind { GradeName, Weld, Length, Height, Allowance, Flag, Separator };
// Which grades show "***" in a row.
enum class SpecStars { None, OtherGrades, AllGrades };

struct SpecRowDef {
  int row;
  const char* col0;
  const char* col1;
  SpecCellKind kind;
  std::size_t offset;  // in the grade entry, head included
  SpecStars stars = SpecStars::None;
};

// Member kinds of the window: 1 基礎 .. 9 壁, 10 ＣＳスラブ, 12 ＶＳスラブ
// (11 has no rows).
constexpr int kSpecGridCols = 12, kSpecGridRows = 35;
const char* SpecKindCaption(int shiyoKind);
// The rows of a kind below row 1 (row 0 grade name and row 1 weld are
// common); empty for kinds without a table.
const std::vector<SpecRowDef>& SpecRows(int shiyoKind);
// The size of a kind's grade entry (0 for none).
std::size_t SpecGradeEntrySize(int shiyoKind);
// The bytes of the grade entry of grade g, type t of a kind (nullptr when
// the kind has none).
std::uint8_t* SpecGradeEntry(SpecFiles& data, int shiyoKind, int g, int t);
const std::uint8_t* SpecGradeEntry(const SpecFiles& data, int shiyoKind, int g, int t);

// Checks of typed texts.
std::string CheckNumericPart(const std::string& text);
std::string CheckLengthText(const std::string& text);
std::string CheckHeightText(const std::string& text);
float TextToSingle(const std::string& text);
// RebarNames[index], or "なし" for 0 and for an index outside the table.
std::string WeldFromText(const TInputDefaultsRec& rec, int index);
// The index of the last rebar name 1..100 equal to text; 0 when none.
int WeldFromIndex(const TInputDefaultsRec& rec, const std::string& text);
std::string FlagText(std::uint8_t flag);

using SpecBaseGrid = std::array<std::array<std::string, kSpecGridRows>, kSpecGridCols>;  // [col][row]

// Writes captions and the grade entries of the kind and type into the grid
// (rows the kind does not use keep what they held).
void FillSpecBaseGrid(SpecBaseGrid& grid, const SpecFiles& data, const TInputDefaultsRec& names, int shiyoKind,
                      int pattern);
// Empties rows 1.. of every column.
void ClearSpecBaseGrid(SpecBaseGrid& grid);

// Enter on a base-grid cell (col 2..11, row 0..34) holding `text`: checks
// it, stores it into the grade entry and returns the cell's new text (what
// is stored). A text longer than its field is refused with its message and
// stores nothing.
std::string StoreSpecBaseCell(SpecFiles& data, const TInputDefaultsRec& names, int shiyoKind, int pattern, int col,
                              int row, const std::string& text);

}  // namespace mirn
