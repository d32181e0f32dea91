#pragma once
// The totals window's engine: the total items with their detail rows, the
// part names, output orders and settings, their files, the item totals with
// the balancing backfill rows, and every edit of the item grid and the detail
// grid as an operation. The grids are held as texts (TextGrid) that the
// window paints; the window forwards its events to the operations below.
//
// Life cycle: Open() when the window is shown, Close() when it closes.
// Project data (folders, header, floor table, lower items, misc names) come
// from the ProgramState given; messages and questions go through Dialogs().
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "excavation/exca_element.h"
#include "totals/add_files.h"
#include "totals/add_items.h"
#include "totals/text_grid.h"

namespace mirn::totals {

// The fixed items by index.
enum FixedItem : int {
  kExcavationItem = 0,  // 根切
  kGravelItem = 1,      // 地業
  kBlindingItem = 2,    // 均しコンクリート
  kSurplusItem = 3,     // 残土
  kBackfillItem = 4,    // 埋戻
  kEmbankmentItem = 5,  // 盛土
  kStrippingItem = 6,   // すき取
  kFixedItemCount = 7,
};

inline constexpr int kOtherPart = 12;  // 他
inline constexpr char kBalancingRowName[] = "*埋戻量";
inline constexpr char kDomaPrefix[] = "(土間)";
inline constexpr char kDefaultSummaryTitle[] = "　総　括　表";

// The entries of the unit choice, in order.
const std::vector<std::string>& UnitChoices();

// The group "土間地業として計上するもの".
struct DomaOptions {
  bool StartsWithD = true;  // "Dで始まるスラブ"
  bool Slab = false;        // "スラブ"
  bool MatSlab = false;     // "耐圧版"
};

// True when a gravel-bed row named `name` (without the prefix) of part
// `part` counts as 土間地業.
bool IsDomaRow(const std::string& name, int part, const DomaOptions& options);

// A floor's name as the totals window lists it: "基礎" as "ｷｿ階", a name
// with "/" cut before its first "/".
std::string FloorDisplayName(const std::string& floorName);

// Keys the detail grid hands to DetailKey.
enum class GridKey { Text, Enter, Tab, Delete, Up, Down, Left, Right, Space };

// What the detail grid does after a key.
struct DetailKeyResult {
  bool consumed = false;            // the grid does not process the key itself
  std::optional<GridCell> cursor;   // where the cursor goes
  std::optional<bool> editing;      // editing switched on or off
  bool clearCell = false;           // the cell under the cursor is emptied first
};

// The question of Close after a damaged read.
inline constexpr const char* kSaveAfterDamageQuestion =
    "壊れていたファイルがあったため、集計データが不完全なおそれがあります。\r\n"
    "集計データを保存しますか？（いいえ：どのファイルも書き換えずに閉じます）";

class TotalsModel {
 public:
  // Gathers floor `floor` into the model (CurrentFloor already set to it).
  using FloorGatherer = std::function<void(TotalsModel&, int floor)>;

  explicit TotalsModel(ProgramState& program);

  ProgramState& Program() { return program_; }
  const ProgramState& Program() const { return program_; }

  // Runs for each earthwork floor when no saved rows exist; none by default.
  void SetFloorGatherer(FloorGatherer gatherer) { gatherer_ = std::move(gatherer); }
  // Rows of the detail grid the window gives it (the grid has at least these).
  void SetDetailGridRows(int rows) { detailBaseRows_ = std::max(rows, 2); }

  // Loads the saved totals or gathers them afresh and fills the grids.
  // Damaged files are reported in one message; the rest loads.
  void Open();
  // Writes the window's files. False when the user chose to keep the window
  // open after a failed write. After a damaged read (ReadDamaged) it asks
  // first; No closes without writing any file.
  bool Close();
  // What Open() found damaged.
  const Issues& LoadIssues() const { return issues_; }

  // --- State ---------------------------------------------------------------
  // What the window shows came (in part) from a file read as damaged: Open
  // reported issues or a gathering met a damaged file.
  bool ReadDamaged = false;
  std::vector<TAddItemRec> ItemList;
  std::array<DetailRows, kDetailListCount> DetailLists;
  std::vector<excavation::TExcaElementRec> ExcaList;
  std::vector<std::int32_t> ExcaOrgOrder;
  OrgCounts OrgDetailCounts{};
  int SelectedItem = 0;
  float FloorGL = 0;
  std::int32_t ExcaCount = 0;
  std::uint8_t UmeDetail = 0;
  TPartNamesRec PartNames;
  OutputOrders Orders;  // PartOrder (1..100) and ItemOrder (0..99)
  std::string ProjectMemo;
  int NextFreeItem = 0;
  std::int32_t ZandoMode = 0;
  DomaOptions Doma;
  // The floor choice: display names of floors 1..FloorCount (floor f at f - 1).
  std::vector<std::string> FloorChoices;

  // --- Views -----------------------------------------------------------------
  TextGrid ItemGrid{4, 101};   // No, 集計項目, 合計, 単位
  TextGrid DetailGrid{8, 2};   // No, 部位, 名称, 計算式, 倍数, 結果, 階, メモ
  TextGrid FloorGrid;          // per-floor totals, FloorCount + 1 columns, 4 rows
  TextGrid PartOrderGrid{3, 100};
  TextGrid ItemOrderGrid{3, 101};
  std::string ItemText;        // the selected item's name
  std::string Label1, Label5;  // summary labels
  bool DepthSortVisible = false;

  std::string Caption() const;
  std::string BuildingAreaText() const;
  std::string PartName(int part) const { return PartNames.Name(part); }
  // Entry floor - 1 of the floor choice; "" outside.
  std::string FloorChoice(int floor) const;
  bool ItemExists(int item) const { return item >= 0 && item < static_cast<int>(ItemList.size()); }

  // --- Totals ------------------------------------------------------------------
  void RefreshItemGrid();
  void UpdateItemTotal();
  void SplitGravelBed();
  void ApplyDomaMarks();
  void ShowItemDetail();
  // The 土間 options changed.
  void SetDomaOptions(const DomaOptions& options);

  // --- Item grid -----------------------------------------------------------------
  void ItemGridClick(int row);
  // Enter on a cell holding the text the user typed; returns the new cursor.
  GridCell EnterItemCell(int col, int row);
  // The grid lost the focus: the items are rebuilt from its rows.
  void LeaveItemGrid();
  void ChooseUnit(const std::string& unit);

  // --- Detail grid -----------------------------------------------------------------
  DetailKeyResult DetailKey(int col, int row, GridKey key, bool shift = false);
  void ApplyDetailCell(int item, int col, const std::string& partText, std::string text, int row);
  void StoreDetailGrid();
  void ChooseDetailFloor(int row, int choice);

  int PartIndexOfName(const std::string& text) const;
  int FloorIndexOfName(const std::string& text) const;

 private:
  void LoadFiles();
  void FillStaticGrids();
  void FillDetailGrid();
  // Label1 and Label5 of the selected item, from its rows as they stand.
  void UpdateSummaryLabels();
  void RebuildBalancingRows();
  double RowsSum(int item, int floor) const;
  void RestoreItemNames();
  std::optional<TAddDetailRec>& SourceOf(int row);

  ProgramState& program_;
  FloorGatherer gatherer_;
  Issues issues_;
  int detailBaseRows_ = 30;
  // The record behind each detail grid row, so unchanged bytes survive a rebuild.
  std::vector<std::optional<TAddDetailRec>> detailSources_;
};

}  // namespace mirn::totals
