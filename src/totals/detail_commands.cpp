/*
 * Edits the detail grid in blocks and reorders the excavation rows. The block commands share two
 * pieces of state: Block, whose start is the paste target and whose Width and Height keep the
 * shape of the last cut or copy, and Clip, which holds that block's texts. Grid edits reach the
 * model's rows only through StoreDetailGrid, while the delete-all and sort commands change the
 * rows directly and redraw afterwards. The sort works out a list of old positions first and then
 * applies it to the excavation, gravel and blinding lists.
 */
#include "totals/detail_commands.h"

#include <algorithm>
#include <optional>

#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace mirn::totals {

namespace {

constexpr int kFirstCol = 1, kLastCol = 7;
constexpr int kNameCol = 2;

}  // namespace

void DetailCommands::Press(int col, int row) {
  Block.StartCol = col;
  Block.StartRow = row;
}

void DetailCommands::Release(int col, int row) {
  Block.EndCol = col;
  Block.EndRow = row;
}

// Takes the rows from the caller but the columns from Block as they stand, so Take has to set the
// columns before it calls this. Afterwards start <= end holds in both directions.
void DetailCommands::OrderBlock(int topRow, int bottomRow) {
  Block.StartRow = topRow;
  Block.EndRow = bottomRow;
  if (Block.StartCol > Block.EndCol) std::swap(Block.StartCol, Block.EndCol);
  if (Block.StartRow > Block.EndRow) std::swap(Block.StartRow, Block.EndRow);
}

void DetailCommands::Take(int left, int top, int right, int bottom, bool cut) {
  Block.StartCol = left;
  Block.EndCol = right;
  OrderBlock(top, bottom);
  // Both are differences, not counts: columns 2 to 4 and rows 3 to 5 give Width 2 and Height 2 for
  // nine cells. Press and Release leave them alone, so the shape survives the click that chooses
  // the paste target.
  Block.Width = Block.EndCol - Block.StartCol;
  Block.Height = Block.EndRow - Block.StartRow;
  Clip.Cells.clear();
  for (int r = Block.StartRow; r <= Block.EndRow; ++r) {
    for (int c = Block.StartCol; c <= Block.EndCol; ++c) {
      Clip.Cells.push_back(m_.DetailGrid.Cell(c, r));
      if (cut) m_.DetailGrid.SetCell(c, r, "");
    }
  }
  Clip.Filled = true;
}

int DetailCommands::Paste() {
  if (!Clip.Filled) return 0;
  std::size_t k = 0;
  for (int r = Block.StartRow; r <= Block.StartRow + Block.Height; ++r) {
    for (int c = Block.StartCol; c <= Block.StartCol + Block.Width; ++c) {
      // Cells beyond the grid take no text; the fixed column is never written.
      std::string text = k < Clip.Cells.size() ? Clip.Cells[k] : std::string();
      // Counted for skipped cells too; otherwise a block that sticks out past the last column
      // would shift its remaining texts into the wrong cells.
      ++k;
      if (c >= kFirstCol && c <= kLastCol && r >= 1) m_.DetailGrid.SetCell(c, r, text);
    }
  }
  int next = Block.StartRow + Block.Height + 1;
  m_.StoreDetailGrid();
  // The cursor goes just below the pasted block, so that repeated pastes stack: start row 4 with
  // Height 2 gives 7. If that row is not in the grid, it stays at the start row.
  return next < m_.DetailGrid.RowCount() ? next : Block.StartRow;
}

void DetailCommands::DeleteRows(int topRow, int bottomRow) {
  OrderBlock(topRow, bottomRow);
  // Row 0 is the fixed heading row, so a selection that reaches it starts at 1.
  for (int r = std::max(Block.StartRow, 1); r <= Block.EndRow; ++r) m_.DetailGrid.SetCell(kNameCol, r, "");
  m_.StoreDetailGrid();
  m_.ShowItemDetail();
}

bool DeleteAllRows(TotalsModel& m) {
  if (!m.ItemExists(m.SelectedItem)) return false;
  const std::string name = m.ItemList[static_cast<std::size_t>(m.SelectedItem)].Name();
  if (Dialogs().Ask(DialogKind::Warning, name + "のデータをすべて抹消していいですか？", DialogButtons::YesNo,
                    false) != DialogResult::Yes) {
    return false;
  }
  m.DetailLists[static_cast<std::size_t>(m.SelectedItem)].clear();
  m.ShowItemDetail();
  m.RefreshItemGrid();
  return true;
}

namespace {

// The depth text of an excavation row: its formula after the last "*".
std::string DepthText(const TAddDetailRec& row) {
  std::string formula = row.Formula();
  auto star = formula.rfind('*');
  // "2*3*1.5" gives "1.5"; a formula without "*" counts as the depth itself.
  return star == std::string::npos ? formula : formula.substr(star + 1);
}

// "<" and the name's text after its first two characters (総掘).
std::string MassTag(const std::string& name) {
  // Counted in CP932, where each of the two characters takes two bytes: 総掘1 gives "<1", and 総掘
  // alone gives just "<".
  std::string cp = ToCp932(name);
  return "<" + (cp.size() > 4 ? FromCp932(cp.substr(4)) : std::string());
}

bool EndsWithTagAtFirst(const std::string& name, const std::string& tag) {
  // The tag must run to the end of the name, so "<1" accepts "F1<1" but not "F1<12". Only its
  // first occurrence is tested.
  auto at = name.find(tag);
  return at != std::string::npos && name.compare(at, std::string::npos, tag) == 0;
}

// The rows of `rows` reordered by positions: the rows at `order` up to the
// first position beyond the list, then the others in their order.
DetailRows FollowOrder(const DetailRows& rows, const std::vector<std::int32_t>& order) {
  DetailRows out;
  std::vector<bool> taken(rows.size(), false);
  for (auto pos : order) {
    // With three rows and the order 1, 3, 0 this takes row 1 and stops at 3; the loop below then
    // adds rows 0 and 2, so no row is lost.
    if (pos < 0 || static_cast<std::size_t>(pos) >= rows.size()) break;
    if (taken[static_cast<std::size_t>(pos)]) continue;
    taken[static_cast<std::size_t>(pos)] = true;
    out.push_back(rows[static_cast<std::size_t>(pos)]);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!taken[i]) out.push_back(rows[i]);
  }
  return out;
}

}  // namespace

// Builds `order`, in which entry k is the old position of the row that ends up at k. `taken` lets
// each row in exactly once, whichever of the passes reaches it first.
bool SortExcavationByDepth(TotalsModel& m) {
  if (!m.ItemExists(kExcavationItem)) return false;
  const DetailRows& rows = m.DetailLists[kExcavationItem];
  const std::size_t n = rows.size();

  // Every depth is read before anything moves.
  std::vector<std::optional<long double>> depth(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string text = DepthText(rows[i]);
    // An empty depth text is not an error; the row just stays without a depth.
    if (text.empty()) continue;
    long double v = 0;
    if (!ParseFloatText(text, v)) {
      Dialogs().Message("深さが数値ではない行があるため、並べ替えできません。\r\n(" + std::to_string(i + 1) +
                        "行目 " + rows[i].Name() + "  " + rows[i].Formula() + ")");
      return false;
    }
    depth[i] = v;
  }

  std::vector<std::int32_t> order;
  std::vector<bool> taken(n, false);
  int floors = static_cast<int>(m.FloorChoices.size());
  for (int f = 1; f <= floors; ++f) {
    // Mass excavations, each with the members tagged with its number.
    for (std::size_t i = 0; i < n; ++i) {
      if (taken[i] || rows[i].Floor() != f) continue;
      std::string name = rows[i].Name();
      if (name.find("総掘") == std::string::npos) continue;
      taken[i] = true;
      order.push_back(static_cast<std::int32_t>(i));
      std::string tag = MassTag(name);
      // Only rows below the mass excavation are searched; a tagged row above it is sorted with the
      // others by depth.
      for (std::size_t j = i + 1; j < n; ++j) {
        if (taken[j] || rows[j].Floor() != f) continue;
        if (!EndsWithTagAtFirst(rows[j].Name(), tag)) continue;
        taken[j] = true;
        order.push_back(static_cast<std::int32_t>(j));
      }
    }
    // The others, deepest first; equal depths keep their order, rows
    // without a depth go last.
    std::vector<std::size_t> section;
    for (std::size_t i = 0; i < n; ++i) {
      if (taken[i] || rows[i].Floor() != f) continue;
      taken[i] = true;
      if (!depth[i]) {
        section.push_back(i);
        continue;
      }
      std::size_t at = 0;
      // Searches from the back for the last row at least as deep and inserts behind it, passing
      // over rows without a depth. With 3.0, 1.5 and one without depth, a 2.0 lands at index 1 and
      // a 1.0 at index 2, still ahead of the row without depth.
      for (std::size_t k = section.size(); k-- > 0;) {
        const auto& d = depth[section[k]];
        if (d && *d >= *depth[i]) {
          at = k + 1;
          break;
        }
      }
      section.insert(section.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    for (auto i : section) order.push_back(static_cast<std::int32_t>(i));
  }
  // Rows of a floor outside the floor table keep their order at the end.
  for (std::size_t i = 0; i < n; ++i) {
    if (!taken[i]) order.push_back(static_cast<std::int32_t>(i));
  }

  DetailRows sorted;
  for (auto i : order) sorted.push_back(rows[static_cast<std::size_t>(i)]);
  // `rows` refers to this very list, so the sorted copy has to be complete before it is replaced.
  m.DetailLists[kExcavationItem] = std::move(sorted);
  m.ExcaOrgOrder = order;
  for (int item : {kGravelItem, kBlindingItem}) {
    if (!m.ItemExists(item)) continue;
    auto& list = m.DetailLists[static_cast<std::size_t>(item)];
    list = FollowOrder(list, order);
  }
  m.ShowItemDetail();
  return true;
}

}  // namespace mirn::totals
