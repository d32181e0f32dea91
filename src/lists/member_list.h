#pragma once
// The member name list of the section-list window: the names of one kind
// (of one floor for columns and girders) in a grid of 20 rows filled column
// by column, the duplicate warning, copying and deleting a designated range
// of sections, and the printouts in ten selections. It works on the
// section-list store and writes the kind's list files after each change.
#include <string>

#include "lists/list_menu_state.h"

namespace mirn {

// A block of the name grid, all four bounds included (grid columns/rows).
struct MemberRange {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
};

// Print commands of the list's menu.
enum class MemberPrint { AllFull = 7, AllBasic = 8, AllRebar = 9, KindFull = 11, KindBasic = 12, KindRebar = 13,
                         FloorFull = 15, FloorBasic = 16, FloorRebar = 17, FloorAdded = 18 };

class MemberListState {
 public:
  static constexpr int kRows = 20;     // names per grid column
  static constexpr int kCells = 300;   // names the grid shows

  explicit MemberListState(ListMenuState& menu) : Menu(menu) {}

  ListMenuState& Menu;
  CellGrid sgrMember;           // 21 rows x 31 columns, titles hidden
  std::string edRegNum;         // sections shown
  std::string edfloorM;         // floor name or "全階"
  bool FloorButtonsEnabled = false;
  bool HasDuplicates = false;
  MemberRange MemberSelection;
  int SourceFloor = 0;
  int DestFloor = 0;

  // The cell of section i.
  static int ColOf(int i) { return i / kRows + 1; }
  static int RowOf(int i) { return i % kRows + 1; }

  // Opening: the tab of the window's kind (footing columns show footings).
  void FormShow();
  void TabChange(int kind);  // 1..6
  void ShowMemberNames();
  void UpClick();
  void DownClick();
  void DesignateRange(const MemberRange& r);  // "コピー元範囲指定"
  void CopyRange();                           // "コピー先へコピー実行"
  void DeleteRange(const MemberRange& r);     // "抹消  実行"
  // The question of a print command on the shown kind; empty when none.
  std::string PrintQuestion(MemberPrint item) const;
  void Print(MemberPrint item);
  // Back in the section-list window on the shown kind.
  void FormClose();
};

}  // namespace mirn
