#include "grid/base_grid.h"

#include <gtest/gtest.h>

#include "grid/grid_drawing.h"
#include "grid_test_support.h"
#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"

namespace mirn::grid {
namespace {

using test::LineNames;
using test::Want;
using test::LineText;
using test::TypeSpans;

TEST(SpanInput, EnterAcceptsPositiveSpansOnly) {
  struct Case {
    std::string typed;
    std::string cell;  // after Enter
    int col;           // cursor after Enter
    int nx;
  };
  const std::vector<Case> cases = {
      {"6", "   6.000", 2, 2},
      {"6.00004", "   6.000", 2, 2},
      {"12.3456", "  12.346", 2, 2},
      {"0", "0", 1, 1},
      {"-2", "-2", 1, 1},
      {"0.00004", "0.00004", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    GridData g;
    SpanCells spans;
    BaseGridState state;
    spans.At(1, 0) = c.typed;
    EXPECT_TRUE(SpanEnter(g, spans, state));
    EXPECT_EQ(spans.At(1, 0), c.cell);
    EXPECT_EQ(spans.col, c.col);
    EXPECT_EQ(spans.row, 0);
    EXPECT_EQ(g.GridNX, c.nx);
    EXPECT_EQ(spans.At(0, 0), "X=" + std::to_string(c.nx) + "通");
    EXPECT_EQ(spans.At(0, 1), "Y=0通");
  }
}

TEST(SpanInput, TextThatIsNotANumberIsReportedAndChangesNothing) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  spans.At(1, 0) = "6";
  SpanEnter(g, spans, state);
  spans.At(2, 0) = "6m";
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(Want(DialogResult::Ok, kNotANumberMessage, DialogKind::Plain));
  EXPECT_FALSE(SpanEnter(g, spans, state));
  EXPECT_EQ(spans.col, 2);
  EXPECT_EQ(spans.At(2, 0), "6m");
  EXPECT_EQ(g.GridNX, 2);
}

TEST(SpanInput, SpansSixFourAndFiveGiveSixPointsAndFiveLines) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  TypeSpans(g, spans, state, {"6", "4"}, {"5"});
  EXPECT_TRUE(state.BaseGridFixed);
  EXPECT_EQ(g.GridNX, 3);
  EXPECT_EQ(g.GridNY, 2);
  ASSERT_EQ(g.GridPointCount, 6);
  const float want[6][2] = {{0, 0}, {6, 0}, {10, 0}, {0, 5}, {6, 5}, {10, 5}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.GridPoints[i].X(), want[i][0]) << i;
    EXPECT_EQ(g.GridPoints[i].Y(), want[i][1]) << i;
    EXPECT_EQ(g.GridCrosses[i].X(), want[i][0]) << i;
    EXPECT_EQ(g.GridCrosses[i].Y(), want[i][1]) << i;
  }
  EXPECT_EQ(LineNames(g), (std::vector<std::string>{"Y1", "Y2", "X1", "X2", "X3"}));
  std::vector<std::string> lines;
  for (int l = 0; l < g.GridLineCount; ++l) lines.push_back(LineText(g, l));
  EXPECT_EQ(lines, (std::vector<std::string>{"0-1 1-2", "3-4 4-5", "0-3", "1-4", "2-5"}));
  EXPECT_EQ(g.GridSpanX[0], 6000.0f);
  EXPECT_EQ(g.GridSpanX[1], 4000.0f);
  EXPECT_EQ(g.GridSpanX[2], 0.0f);
  EXPECT_EQ(g.GridSpanY[0], 5000.0f);
  EXPECT_EQ(SpanLabelX(g), "X=10.000m");
  EXPECT_EQ(SpanLabelY(g), "Y=5.000m");
  EXPECT_EQ(state.GridTotalX, 10.0f);
  EXPECT_EQ(state.GridTotalY, 5.0f);
  // The cursor goes back to the first X span.
  EXPECT_EQ(spans.col, 1);
  EXPECT_EQ(spans.row, 0);
}

TEST(SpanInput, EmptyCellInTheXRowMovesToTheYRowWithoutEndingTheInput) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  spans.At(1, 0) = "6";
  SpanEnter(g, spans, state);
  EXPECT_TRUE(SpanEnter(g, spans, state));  // no dialog
  EXPECT_EQ(spans.row, 1);
  EXPECT_EQ(spans.col, 1);
  EXPECT_EQ(g.GridNY, 1);
  EXPECT_FALSE(state.BaseGridFixed);
  EXPECT_EQ(g.GridPointCount, 2);
}

TEST(SpanInput, NoXSpanLeavesAnEmptyGridThatStillDraws) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  EXPECT_TRUE(SpanEnter(g, spans, state));  // empty first X cell: on to the Y row
  spans.At(1, 1) = "5";
  EXPECT_TRUE(SpanEnter(g, spans, state));
  EXPECT_EQ(g.GridNX, 0);
  EXPECT_EQ(g.GridNY, 2);
  EXPECT_EQ(g.GridPointCount, 0);
  EXPECT_EQ(LineNames(g), (std::vector<std::string>{"Y1", "Y2"}));
  EXPECT_EQ(g.GridSegCounts[0], 0);
  RecordingCanvas c({400, 300});
  GridView v;
  PaintGrid(c, g, v, 400, 300);
  PaintStreetX(c, g, 400);
  PaintStreetY(c, g, 300);
  EXPECT_EQ(c.Lines("LineTo").size(), 2u);  // the rulers' base lines
}

TEST(SpanInput, CancelledConfirmationKeepsTheInputOpen) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  TypeSpans(g, spans, state, {"6"}, {"5"}, false);
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(Want(DialogResult::Cancel, kConfirmBaseGridMessage, DialogKind::Warning, DialogButtons::OkCancel));
  SpanEnter(g, spans, state);
  EXPECT_FALSE(state.BaseGridFixed);
  EXPECT_EQ(spans.col, 1);
  EXPECT_EQ(spans.row, 0);
}

TEST(SpanInput, CoincidentPointsAreReportedPairByPairAndTheInputStaysOpen) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  TypeSpans(g, spans, state, {"6"}, {}, false);
  // Zero spans are not accepted, the cursor stays; the arrows move it on.
  for (int col : {1, 2, 3}) {
    spans.col = col;
    spans.At(col, 1) = "0";
    SpanEnter(g, spans, state);
    EXPECT_EQ(spans.col, col);
  }
  ASSERT_EQ(g.GridNY, 3);
  ASSERT_EQ(g.GridPointCount, 6);
  spans.col = 4;
  mirn::test::ScopedDialogs dialogs;
  // After a hit the point following j is skipped for that i.
  for (const char* t : {"#0と#2が重複", "#0と#4が重複", "#1と#3が重複", "#1と#5が重複", "#2と#4が重複", "#3と#5が重複"}) {
    dialogs->Expect(Want(DialogResult::Ok, t, DialogKind::Plain));
  }
  dialogs->Expect(Want(DialogResult::Yes, kDuplicatePointsMessage, DialogKind::Error, DialogButtons::YesOnly));
  EXPECT_FALSE(SpanEnter(g, spans, state));
  EXPECT_FALSE(state.BaseGridFixed);
  EXPECT_EQ(spans.row, 1);
  EXPECT_EQ(FindDuplicatePoints(g, false).size(), 6u);
}

TEST(SpanInput, EveryEnterDropsPointsAndLinesAddedBeforeTheConfirmation) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  TypeSpans(g, spans, state, {"6"}, {"5"}, false);
  g.GridPointCount = 5;
  g.GridLineCount = 5;
  spans.At(2, 1) = "3";
  spans.col = 2;
  SpanEnter(g, spans, state);
  EXPECT_EQ(g.GridPointCount, 6);
  EXPECT_EQ(g.GridLineCount, 5);
  EXPECT_EQ(LineText(g, 3), "0-2 2-4");  // X1 over three rows
}

TEST(DuplicatePoints, ComparesBasePositionsWithoutShifts) {
  GridData g = test::BaseGrid({"6"}, {"5"});
  g.GridPoints[1].SetDX(-6);  // drawn on point 0 but stored apart
  EXPECT_TRUE(FindDuplicatePoints(g, true).empty());
  g.GridPoints[3].SetX(0.0005f);
  g.GridPoints[3].SetY(0.0f);
  EXPECT_EQ(FindDuplicatePoints(g, true), (std::vector<std::pair<int, int>>{{0, 3}}));
  // Three points on one place: after the hit 0-1 the check skips 0-2.
  g.GridPoints[3].SetX(6.0f);
  g.GridPoints[3].SetY(5.0f);
  g.GridPoints[1].SetX(0);
  g.GridPoints[2].SetY(0);
  EXPECT_EQ(FindDuplicatePoints(g, true), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
  EXPECT_EQ(FindDuplicatePoints(g, false), (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}));
}

}  // namespace
}  // namespace mirn::grid
