#pragma once
// The state and commands of the 仕様 window apart from its widgets: the
// per-floor type grids, the concrete type names, the copy buttons, the rule
// table of the kind and type shown with its grade columns, the copy of a
// whole 仕様 type and the printout of the rule table. Questions and
// messages go through Dialogs().
#include <array>
#include <string>
#include <vector>

#include "specs/spec_grid_rules.h"

namespace mirn {

class Printer;

// Grade names a user may pick in the grade input; nothing fills it yet.
std::vector<std::string>& RegisteredGrades();

// Columns 1..9 of the type grids: 基礎, 基礎柱, 耐圧版, 地中梁, 柱, 梁,
// 土間, スラブ, 壁; the part of the type record each holds.
int SpecTypePartOfColumn(int col);
const char* SpecTypeColumnCaption(int col);
constexpr int kSpecTypeColumns = 9;
constexpr int kConcreteNames = 100;  // names shown and packed: entries 0..99

enum class TypeGrid { Concrete = 1, Spec = 2 };

class SpecWindowState {
 public:
  SpecWindowState(SpecFiles& data, const TInputDefaultsRec& names) : data_(data), names_(names) {}

  SpecFiles& Data() { return data_; }
  const TInputDefaultsRec& Names() const { return names_; }

  int ShiyoKind = 1;
  int ShiyoPattern = 0;
  TypeGrid ShiyoTypeGrid = TypeGrid::Concrete;
  int ShiyoGradeCol = 0;
  int CopyGradeCol = 0;
  std::uint8_t DisplayMode = 0;
  int FloorCount = 1;
  std::string Label1;
  SpecBaseGrid Base{};

  // Floors shown in the type grids: 1..FloorCount, at most 100.
  int Floors() const;
  // A cell of the type grids that holds a value (column 5 starts at floor 2).
  bool TypeCell(int col, int row) const;
  std::string ConcreteTypeText(int col, int row) const;
  std::string SpecTypeText(int col, int row) const;

  // Enter in a type cell: checks and stores the text, returns what the cell
  // shows and moves (col, row) on when the text was taken.
  std::string ConcreteTypeEnter(int& col, int& row, const std::string& text);
  std::string SpecTypeEnter(int& col, int& row, const std::string& text);
  // Enter in the name grid (row 1..100); returns the cell's text.
  std::string ConcreteNameEnter(int& row, const std::string& text);
  // Leaving the name grid: the names move up over the empty ones and every
  // floor's concrete type follows its name (an emptied name gives type 1).
  void PackConcreteNames();
  // The copy buttons on the grid entered last; false when the cell's value
  // is not one its own Enter takes.
  bool CopyRight(int col, int row);
  bool CopyDown(int col, int row);

  // The rule table.
  void SelectKind(int kind);
  void SelectPattern(int pattern);
  void Refresh() { FillSpecBaseGrid(Base, data_, names_, ShiyoKind, ShiyoPattern); }
  // Enter in the base grid; returns the cell's new text.
  std::string BaseEnter(int col, int row, const std::string& text);
  // Copies every grade entry of type s over the type shown, after asking.
  void CopySpecType(int s);
  // Grade input: the names to show when it opens (asks about the registered
  // grades), and storing rows 1..9 when it closes (asks whether for every
  // kind).
  std::vector<std::string> OpenGradeInput();
  void CloseGradeInput(const std::array<std::string, 9>& rows);
  // Popup commands on a base-grid column.
  void CopyGradeColumn(int col);
  void PasteGradeColumn(int col);
  void DeleteGradeColumn(int col);
  // The rule table shown, one landscape page; returns the layout unit.
  int PrintBaseGrid(Printer& printer) const;

 private:
  bool CopyValue(int col, int row, std::string& text, int& value) const;
  void SetTypeValue(int col, int row, int value);

  SpecFiles& data_;
  const TInputDefaultsRec& names_;
};

}  // namespace mirn
