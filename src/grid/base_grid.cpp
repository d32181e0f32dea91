/*
 * Turns the typed span texts into a rectangular grid of points and base lines. SpanEnter drives
 * it: it checks the cells, accepts or skips the one under the cursor, lets the cursor position set
 * the grid size and then has everything rebuilt from the texts. The span cells are therefore the
 * source, and points, spans and totals are derived from them on each rebuild. Ending the input
 * runs the duplicate check on the points of the previous rebuild and can fix the base lines.
 */
#include "grid/base_grid.h"

#include <cmath>

#include "core/number_format.h"
#include "platform/dialogs.h"

namespace mirn::grid {

void SpanCells::ClearSpans() {
  for (auto& row : cells) {
    // Column 0 is left alone because it holds the heading texts that SpanEnter writes.
    for (int c = 1; c < kSpanColumns; ++c) row[static_cast<std::size_t>(c)].clear();
  }
}

std::string SpanLabelX(const GridData& g) { return "X=" + FormatFixed3(g.SpanTotalX() / 1000.0f) + "m"; }
std::string SpanLabelY(const GridData& g) { return "Y=" + FormatFixed3(g.SpanTotalY() / 1000.0f) + "m"; }

namespace {

// The value of a span cell; an empty cell becomes "0". False when the text
// is not a number.
bool CellValue(SpanCells& spans, int col, int row, float& out) {
  // A column outside the table counts as a span of 0, so the rebuild may ask for more spans than
  // there are cells.
  if (col < 0 || col >= kSpanColumns) {
    out = 0;
    return true;
  }
  std::string& text = spans.At(col, row);
  if (text.empty()) text = "0";
  long double v = 0;
  if (!ParseFloatText(text, v)) return false;
  out = static_cast<float>(v);
  return true;
}

// Unlike CellValue, this leaves an empty cell empty, so checking the whole table does not fill it
// with zeros.
bool CellIsNumber(const SpanCells& spans, int col, int row) {
  if (col < 0 || col >= kSpanColumns) return true;
  const std::string& text = spans.At(col, row);
  long double v = 0;
  return text.empty() || ParseFloatText(text, v);
}

}  // namespace

void RebuildBaseGrid(GridData& g, SpanCells& spans, BaseGridState& state) {
  const int nx = g.GridNX;
  const int ny = g.GridNY;
  const int count = nx * ny;
  g.GridPointCount = count;
  // X pass: columns restart at 0 in every row.
  float sum = 0;
  int col = 1;
  // Points are numbered row by row, so point i lies in column i % nx. Spans of 3 and 4 with nx = 3
  // give x = 0, 3, 7 in each row. An unreadable cell leaves v at 0.
  for (int i = 0; i < count; ++i) {
    float x = 0;
    if (i % nx == 0) {
      col = 1;
      sum = 0;
    } else {
      float v = 0;
      CellValue(spans, col, 0, v);
      x = sum + v;
      sum += v;
      ++col;
    }
    g.GridCrosses[i].SetX(x);
    g.GridPoints[i].SetX(x);
  }
  state.GridTotalX = sum;
  // Y pass: a row's points lie at the sum of the spans below it.
  sum = 0;
  col = 1;
  for (int i = 0; i < count; ++i) {
    // The first point of each row after the first adds one more Y span; the rest of the row shares
    // that sum.
    if (i % nx == 0 && i > 0) {
      float v = 0;
      CellValue(spans, col, 1, v);
      sum += v;
      ++col;
    }
    g.GridCrosses[i].SetY(sum);
    g.GridPoints[i].SetY(sum);
  }
  state.GridTotalY = sum;
  for (int k = 0; k + 1 < nx; ++k) {
    float v = 0;
    CellValue(spans, k + 1, 0, v);
    g.GridSpanX[k] = v * 1000.0f;
  }
  // There is one span fewer than there are lines, so the last entry is closed with 0.
  if (nx > 0) g.GridSpanX[nx - 1] = 0;
  for (int k = 0; k + 1 < ny; ++k) {
    float v = 0;
    CellValue(spans, k + 1, 1, v);
    g.GridSpanY[k] = v * 1000.0f;
  }
  if (ny > 0) g.GridSpanY[ny - 1] = 0;

  g.GridLineCount = nx + ny;
  // The ny lines along the rows come first and the nx lines along the columns follow from index
  // ny. The segments below use the same order, so names and segments must change together.
  for (int k = 0; k < ny; ++k) g.GridLineNames[k] = GridName::Of("Y" + std::to_string(k + 1));
  for (int k = 0; k < nx; ++k) g.GridLineNames[ny + k] = GridName::Of("X" + std::to_string(k + 1));
  // Once the base grid is fixed, segments and their counts keep their contents, while the points,
  // spans and names above are still renewed.
  if (state.BaseGridFixed) return;
  for (int r = 0; r < ny; ++r) {
    g.GridSegCounts[r] = nx > 0 ? nx - 1 : 0;
    for (int c = 0; c + 1 < nx; ++c) {
      TGridSegmentRec& s = g.Segment(r, c);
      s.SetFromPoint(r * nx + c);
      s.SetToPoint(r * nx + c + 1);
    }
  }
  for (int c = 0; c < nx; ++c) {
    g.GridSegCounts[ny + c] = ny > 0 ? ny - 1 : 0;
    for (int r = 0; r + 1 < ny; ++r) {
      TGridSegmentRec& s = g.Segment(ny + c, r);
      s.SetFromPoint(c + r * nx);
      s.SetToPoint(c + (r + 1) * nx);
    }
  }
}

bool SpanEnter(GridData& g, SpanCells& spans, BaseGridState& state) {
  // These are references, so moving col or row moves the stored cursor itself.
  int& col = spans.col;
  int& row = spans.row;
  if (col < 1 || col >= kSpanColumns || row < 0 || row > 1) return false;
  // Every cell the rebuild reads must be a number before anything changes.
  for (int r = 0; r < 2; ++r) {
    for (int c = 1; c < kSpanColumns; ++c) {
      if (!CellIsNumber(spans, c, r)) {
        Dialogs().Message(kNotANumberMessage);
        return false;
      }
    }
  }
  std::string& text = spans.At(col, row);
  if (!text.empty()) {
    long double value = 0;
    ParseFloatText(text, value);
    // Rounding to four decimals decides whether the span counts: 2.50004 becomes 25000 and is
    // accepted as 2.5. Zero, negative and vanishingly small values keep their text and the cursor
    // stays, yet the grid is still rebuilt.
    const long double n = std::nearbyint(value * 10000.0L);
    if (n > 0) {
      text = PadLeft(FixedText(n / 10000.0L, 3, 11), 8);
      if (col + 1 < kSpanColumns) ++col;
    }
  } else {
    // Two empty cells in a row end the input of this row. If only the current cell is empty, the
    // cursor stays where it is.
    const bool rightEmpty = col + 1 >= kSpanColumns || spans.At(col + 1, row).empty();
    if (rightEmpty) {
      if (row == 0) {
        row = 1;
        col = 1;
      } else {
        // Returning here skips the rebuild and leaves the cursor in row 1, so the spans can be
        // corrected.
        if (ReportDuplicatePoints(g, true)) {
          Dialogs().Show({DialogKind::Error, kDuplicatePointsMessage, "", DialogButtons::YesOnly, false});
          return false;
        }
        if (Dialogs().Ask(DialogKind::Warning, kConfirmBaseGridMessage, DialogButtons::OkCancel, false) ==
            DialogResult::Ok) {
          state.BaseGridFixed = true;
        }
        row = 0;
        col = 1;
      }
    }
  }
  // The cursor has already moved on, so its column equals the number of lines: after one accepted
  // span it is 2, and one span lies between two lines. The size only grows here.
  if (row == 0 && col > g.GridNX) g.GridNX = col;
  if (row == 1 && col > g.GridNY) g.GridNY = col;
  spans.At(0, 0) = "X=" + std::to_string(g.GridNX) + "通";
  spans.At(0, 1) = "Y=" + std::to_string(g.GridNY) + "通";
  RebuildBaseGrid(g, spans, state);
  return true;
}

std::vector<std::pair<int, int>> FindDuplicatePoints(const GridData& g, bool skipAfterHit) {
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < g.GridPointCount; ++i) {
    const TGridPointRec& a = g.GridPoints[i];
    for (int j = i + 1; j < g.GridPointCount; ++j) {
      const TGridPointRec& b = g.GridPoints[j];
      if (std::fabs(a.X() - b.X()) < 0.001f && std::fabs(a.Y() - b.Y()) < 0.001f) {
        pairs.emplace_back(i, j);
        // Together with the loop's own step this passes over one point. If points 0, 1 and 2
        // coincide, the result is (0, 1) and (1, 2) instead of also (0, 2). Whether any pair is
        // found does not depend on the flag.
        if (skipAfterHit) ++j;
      }
    }
  }
  return pairs;
}

std::string DuplicatePairText(int i, int j) {
  return "#" + std::to_string(i) + "と#" + std::to_string(j) + "が重複";
}

bool ReportDuplicatePoints(const GridData& g, bool skipAfterHit) {
  auto pairs = FindDuplicatePoints(g, skipAfterHit);
  for (auto [i, j] : pairs) Dialogs().Message(DuplicatePairText(i, j));
  return !pairs.empty();
}

}  // namespace mirn::grid
