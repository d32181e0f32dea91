#pragma once
// The base grid typed as spans: the span cells (two rows of texts in metres,
// X spans in row 0 and Y spans in row 1 from column 1 on), the Enter key of
// the span input, the rebuild of crossings, base points and base lines, and
// the duplicate-point check.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "grid/grid_file.h"

namespace mirn::grid {

inline constexpr int kSpanColumns = 50;  // at most 48 spans a direction

inline constexpr char kDuplicatePointsMessage[] =
    "同じ位置に２つ以上の点が存在しているところがあります。再入力して下さい";
inline constexpr char kConfirmBaseGridMessage[] = "基本線入力はこれで終了してよろしいですか？";
inline constexpr char kReenterQuestion[] = "この物件データを再入力（初期化）しますか？";
inline constexpr char kNotANumberMessage[] = "値を再入力してください!";
inline constexpr char kConfirmCaption[] = "確認";

// The texts of the span grid and its cursor.
struct SpanCells {
  std::array<std::array<std::string, kSpanColumns>, 2> cells;  // [row][col]
  int col = 1;
  int row = 0;

  std::string& At(int c, int r) { return cells.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)); }
  const std::string& At(int c, int r) const {
    return cells.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c));
  }
  // Empties the span cells (columns 1 and up of both rows).
  void ClearSpans();
};

// State of the base-line input beside the store.
struct BaseGridState {
  bool BaseGridFixed = false;  // confirmed, or loaded from a file
  float GridTotalX = 0;        // m
  float GridTotalY = 0;
};

// The span label texts: "X=" + total / 1000 with three decimals + "m".
std::string SpanLabelX(const GridData& g);
std::string SpanLabelY(const GridData& g);

// Rebuilds crossings, base points, spans, base line names and (while the
// base grid is not fixed) the base lines from the span cells. Empty cells
// that are read become "0".
void RebuildBaseGrid(GridData& g, SpanCells& spans, BaseGridState& state);

// Enter in the span grid on the cursor's cell: accepts the span, moves the
// cursor, ends the input on an empty row 1 (duplicate check and the
// confirmation, through Dialogs()), updates GridNX / GridNY and the heading
// cells and rebuilds the base grid. False when the handling stopped early
// (a text that is not a number, or duplicates reported).
bool SpanEnter(GridData& g, SpanCells& spans, BaseGridState& state);

// Pairs i < j of points at the same base position (within 0.001 in x and
// y). With skipAfterHit the point after j is not compared with i after a
// hit, as the end of the input and the close query check.
std::vector<std::pair<int, int>> FindDuplicatePoints(const GridData& g, bool skipAfterHit);
// "#i と#j が重複" for each pair through Dialogs(); true when any was found.
bool ReportDuplicatePoints(const GridData& g, bool skipAfterHit);
std::string DuplicatePairText(int i, int j);

}  // namespace mirn::grid
