/*
 * Drives the grid line editor window as a user would: spans typed into cells, tool buttons
 * clicked, mouse events passed to the drawing, then the close. The fixture points the global
 * program state at a temporary work folder, where the window loads and saves Grid.mrn, and the
 * tests check State(), the labels and the files left behind. Dialogs are scripted, so an
 * expectation has to be registered before the step that raises its dialog. The usual mouse order
 * is to choose a tool, hover to make an element hot, click left to mark it and click right to
 * apply.
 */
#include "grid/ui/grid_line_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <filesystem>

#include "core/program_state.h"
#include "excavation/grid_seeding.h"
#include "excavation/plan_files.h"
#include "grid_test_support.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::grid {
namespace {

namespace fs = std::filesystem;
using test::LineText;
using test::Want;

// Runs the event queue three times, because handling one event can post others, such as layout or
// focus changes after show().
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// sendEvent hands the key straight to the widget and returns once it is handled, so checks can
// follow at once and the widget does not need the keyboard focus.
void SendKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

// The fixture files are written once and shared by the suite, while work_ is new for each test.
// Tests therefore copy out of fixtures_ and change files only in work_. Whatever the window should
// load has to be in work_ before Open(), because the grid is read while the window opens.
class GridLineWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixtures_ = new mirn::test::TempDir;
    mirn::test::RunFixtureWriter({"project-multi", *fixtures_ / "project"});
    // The "4" matches the FloorCount of the end-to-end test, which compares the files of floors 1
    // to 4 with this output.
    mirn::test::RunFixtureWriter({"grid-editor-expected", *fixtures_ / "expected", "4"});
    mirn::test::RunFixtureWriter({"grid-sample", *fixtures_ / "damaged", "points-over-editor"});
  }
  static void TearDownTestSuite() {
    delete fixtures_;
    fixtures_ = nullptr;
  }

  void SetUp() override {
    ResetProgramState();
    Program().WorkDir = work_.path();
    Program().WorkPath = work_.path() + "/";
    // With no floors, closing the window has no plan files to seed. Tests about seeding raise the
    // count themselves.
    Program().FloorCount = 0;
  }
  // The program state is global, so it is reset here too; otherwise the next user of it would see
  // the path of a work folder that is about to be deleted.
  void TearDown() override { ResetProgramState(); }

  // The size is fixed before show() because the mouse tests depend on pixel positions, and
  // Settle() lets the pending layout finish before any position is read.
  std::unique_ptr<TGridLine> Open() {
    auto w = std::make_unique<TGridLine>(nullptr);
    w->resize(1000, 700);
    w->show();
    Settle();
    return w;
  }

  // Types the spans into the span grid (Enter after each, Enter on the
  // empty cells) and confirms with OK.
  void TypeSpans(TGridLine& w, const std::vector<std::string>& xs, const std::vector<std::string>& ys) {
    StringGrid* grid = w.SpanGrid();
    auto type = [&](const std::string& text) {
      // Writes into whichever cell is current, so the sequence works only because Enter moves the
      // current cell on after each span.
      grid->SetCells(grid->Col(), grid->Row(), text);
      SendKey(grid, Qt::Key_Return);
    };
    for (const auto& x : xs) type(x);
    // Enter on an empty cell ends the X spans and moves on to the Y row. For {"6", "6"} and {"5"}
    // the entries are 6, 6, empty, 5, empty.
    type("");
    for (const auto& y : ys) type(y);
    // Only the last Enter asks for confirmation, so the dialog script is opened just before it.
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, kConfirmBaseGridMessage, DialogKind::Warning, DialogButtons::OkCancel));
    type("");
  }

  // The common start of the mouse tests. Points are numbered along Y1 first and then Y2, so {"6",
  // "6"} with {"5"} gives 0-1-2 and 3-4-5; the lines are stored as Y1, Y2, X1, X2, X3 at indices 0
  // to 4.
  std::unique_ptr<TGridLine> OpenTyped(const std::vector<std::string>& xs, const std::vector<std::string>& ys) {
    auto w = Open();
    w->ToolButton(1)->click();
    TypeSpans(*w, xs, ys);
    return w;
  }

  // Looks the point up in the live grid at each call, so the index must be the current one:
  // inserting or deleting points can change the numbering.
  static Point PixelOf(TGridLine& w, int point) { return PointPixel(w.State().grid, point); }

  void Hover(TGridLine& w, Point p) { w.pbGridMouseMove(p.x, p.y); }
  // Moves to the place first because the tools act on the element that the last move made hot, not
  // on the position of the press alone.
  void Click(TGridLine& w, MouseButton b, Point p) {
    w.pbGridMouseMove(p.x, p.y);
    w.pbGridMouseDown(b, p.x, p.y);
    w.pbGridMouseUp(b, p.x, p.y);
  }

  static mirn::test::TempDir* fixtures_;
  mirn::test::TempDir work_;
};

mirn::test::TempDir* GridLineWindow::fixtures_ = nullptr;

// Before a base grid exists the editing buttons are off, while the two view buttons, 12 for
// zooming and 13 for the whole view, already work.
TEST_F(GridLineWindow, StartsEmptyWithTheEditingToolsOff) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle().toStdString(), "通り芯（基準線）");
  EXPECT_EQ(w->ToolButton(1)->text().toStdString(), "基準線");
  EXPECT_EQ(w->State().grid.GridPointCount, 0);
  for (int i : {2, 4, 5, 6, 7, 8, 9, 10}) EXPECT_FALSE(w->ToolButton(i)->isEnabled()) << i;
  EXPECT_TRUE(w->ToolButton(12)->isEnabled());
  EXPECT_TRUE(w->ToolButton(13)->isEnabled());
}

TEST_F(GridLineWindow, TypedSpansBuildTheGridAndEnableTheTools) {
  auto w = Open();
  w->ToolButton(1)->click();
  ASSERT_TRUE(w->SpanGrid()->isVisible());
  StringGrid* grid = w->SpanGrid();
  grid->SetCells(1, 0, "6");
  SendKey(grid, Qt::Key_Return);
  // Enter rewrites the typed "6" as metres with three decimals, padded to eight characters.
  EXPECT_EQ(grid->Cells(1, 0), "   6.000");
  EXPECT_EQ(grid->Col(), 2);
  // One span lies between two lines, so the row header already counts 2.
  EXPECT_EQ(grid->Cells(0, 0), "X=2通");
  EXPECT_EQ(w->SpanLabelXWidget()->text().toStdString(), "X=6.000m");
  grid->SetCells(2, 0, "4");
  SendKey(grid, Qt::Key_Return);
  // The current cell is now the empty one after 6 and 4, so this Enter closes the X row; the next
  // span goes into row 1.
  SendKey(grid, Qt::Key_Return);
  grid->SetCells(1, 1, "5");
  SendKey(grid, Qt::Key_Return);
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, kConfirmBaseGridMessage);
    SendKey(grid, Qt::Key_Return);
  }
  EXPECT_FALSE(w->SpanGrid()->isVisible());
  EXPECT_EQ(w->ToolButton(1)->text().toStdString(), "再入力");
  // Two X spans make three X lines and one Y span makes two Y lines: 3 x 2 = 6 crossings.
  EXPECT_EQ(w->State().grid.GridPointCount, 6);
  EXPECT_EQ(w->SpanLabelYWidget()->text().toStdString(), "Y=5.000m");
  for (int i : {2, 4, 5, 6, 7, 8, 9, 10}) EXPECT_TRUE(w->ToolButton(i)->isEnabled()) << i;
}

// Covers the path of real typing, where the digit opens an editor inside the cell and Enter
// arrives at that editor instead of the grid. The other tests set the cell text directly and
// bypass this.
TEST_F(GridLineWindow, ASpanTypedIntoTheCellEditorIsTakenOnEnter) {
  auto w = Open();
  w->ToolButton(1)->click();
  StringGrid* grid = w->SpanGrid();
  grid->setFocus();
  QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
  QCoreApplication::sendEvent(grid, &six);
  Settle();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // If the focus were still on the grid, the Return below would go to the grid itself and the
  // editor path would not be tested.
  ASSERT_NE(editor, grid);
  SendKey(editor, Qt::Key_Return);
  Settle();
  EXPECT_EQ(grid->Cells(1, 0), "   6.000");
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(w->State().grid.GridNX, 2);
}

// Button 1 means re-entry once a grid is loaded, and it asks before discarding anything. Answering
// No has to leave the lines, the fixed base grid and the enabled tools untouched, and must not
// open the span grid.
TEST_F(GridLineWindow, DecliningReinputKeepsTheLoadedGrid) {
  mirn::test::RunFixtureWriter({"grid-sample", work_.path()});
  auto w = Open();
  ASSERT_EQ(w->State().grid.GridLineCount, 6);
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::No, kReenterQuestion));
    w->ToolButton(1)->click();
  }
  EXPECT_EQ(w->State().grid.GridLineCount, 6);
  EXPECT_EQ(w->State().grid.GridPointCount, 7);
  EXPECT_TRUE(w->State().base.BaseGridFixed);
  EXPECT_FALSE(w->SpanGrid()->isVisible());
  EXPECT_TRUE(w->ToolButton(2)->isEnabled());
  EXPECT_EQ(w->SpanLabelXWidget()->text().toStdString(), "X=12.000m");
}

TEST_F(GridLineWindow, RefusalsOfTheArcAndStreetTools) {
  auto w = OpenTyped({"6"}, {"5"});
  mirn::test::ScopedDialogs dialogs;
  w->ToolButton(6)->click();
  dialogs->Expect(Want(DialogResult::Ok, kFullCircleMessage, DialogKind::Plain));
  // Press and release on the same point give an arc that starts and ends at point 1, which is
  // refused. The tool stays active with no arc chosen.
  Click(*w, MouseButton::Left, PixelOf(*w, 1));
  EXPECT_EQ(w->State().GridMode, kModeAddArc);
  EXPECT_FALSE(w->State().ArcChosen);
  w->ToolButton(10)->click();
  dialogs->Expect(Want(DialogResult::Ok, kNoStreetMessage, DialogKind::Plain));
  // A right click normally ends the chain of street lines and goes on to naming. Here nothing has
  // been chosen, so the mode stays at the choosing step.
  Click(*w, MouseButton::Right, {5, 5});
  EXPECT_EQ(w->State().GridMode, kModeStreet);
}

TEST_F(GridLineWindow, HoverTextsNameThePointsLinesAndSegments) {
  auto w = OpenTyped({"6", "6"}, {"5"});
  w->ToolButton(2)->click();
  EXPECT_EQ(w->ToolButton(2)->styleSheet().toStdString(), "color: #FF0000;");
  Hover(*w, PixelOf(*w, 0));
  EXPECT_TRUE(w->InfoPanel()->isVisible());
  EXPECT_EQ(w->InfoLabel()->text().toStdString(), "#0(X1:Y1)");
  // State() carries the highlight: -2 is a point under the cursor. Hovering over another point has
  // to put the old one back to 0, as checked for point 0 below.
  EXPECT_EQ(w->State().grid.GridPoints[0].State(), -2);
  EXPECT_EQ(w->InfoPanel()->geometry().topLeft(), QPoint(PixelOf(*w, 0).x + 18, PixelOf(*w, 0).y + 18));
  Hover(*w, PixelOf(*w, 4));
  EXPECT_EQ(w->InfoLabel()->text().toStdString(), "#4(X2:Y2)");
  EXPECT_EQ(w->State().grid.GridPoints[0].State(), 0);
  EXPECT_EQ(w->InfoPanel()->geometry().topLeft(), QPoint(PixelOf(*w, 4).x + 18, PixelOf(*w, 4).y + 18));
  Hover(*w, PixelOf(*w, 2));  // near the right edge: the panel goes to the left
  // QRect::right() is left + width - 1, so 1 is added to get the true edge. The gap of 18 pixels
  // is the same as on the other side.
  EXPECT_EQ(w->InfoPanel()->geometry().right() + 1, PixelOf(*w, 2).x - 18);

  w->ToolButton(9)->click();  // tool 8 "線削除"
  const Point a = PixelOf(*w, 0), b = PixelOf(*w, 1);
  // Aims two pixels off the line, so the hit test has to accept a near miss. The text gives the
  // line, the two crossing lines that bound the segment, and its length.
  Hover(*w, {(a.x + b.x) / 2, a.y + 2});
  EXPECT_EQ(w->InfoLabel()->text().toStdString(), "(Y1:X1-X2)*6.000m");
  EXPECT_EQ(w->State().grid.Segment(0, 0).State(), -99);
}

// The hot point survives a move to an empty place, so a click there still marks it. Point 4 goes
// from hot to chosen (-90), its panel opens, and Enter in the second field applies both shifts and
// clears the mark.
TEST_F(GridLineWindow, AClickAwayFromEveryPointActsOnTheLastHotPoint) {
  auto w = OpenTyped({"6", "6"}, {"5"});
  w->ToolButton(2)->click();
  Hover(*w, PixelOf(*w, 4));
  const Point away{PixelOf(*w, 4).x + 100, PixelOf(*w, 4).y + 60};
  Click(*w, MouseButton::Left, away);
  EXPECT_EQ(w->State().grid.GridPoints[4].State(), -90);
  ASSERT_TRUE(w->State().InfoShown);
  w->Field(GridField::XingMoveX)->setText("0.5");
  SendKey(w->Field(GridField::XingMoveX), Qt::Key_Return);
  w->Field(GridField::XingMoveY)->setText("-0.25");
  SendKey(w->Field(GridField::XingMoveY), Qt::Key_Return);
  // 0.5 and -0.25 have exact binary forms, so exact comparison of the floats is fine here.
  EXPECT_EQ(w->State().grid.GridPoints[4].DX(), 0.5f);
  EXPECT_EQ(w->State().grid.GridPoints[4].DY(), -0.25f);
  EXPECT_FALSE(w->State().InfoShown);
  EXPECT_EQ(w->State().grid.GridPoints[4].State(), 0);
}

TEST_F(GridLineWindow, ZoomByASmallRectangleARightClickAndBackToTheWholeView) {
  auto w = OpenTyped({"6", "6"}, {"5"});
  const QSize view = w->DrawingBox()->viewport()->size();
  w->ToolButton(12)->click();
  // A 10 x 50 rectangle: 1.2 about the release point.
  const int rx = view.width() / 2, ry = view.height() / 2;
  // Calls the handlers directly, without the leading move of Click(), because the zoom rectangle
  // runs from the press point to the release point.
  w->pbGridMouseDown(MouseButton::Left, rx - 10, ry - 50);
  w->pbGridMouseMove(rx, ry);
  w->pbGridMouseUp(MouseButton::Left, rx, ry);
  ASSERT_TRUE(w->Zoomed());
  EXPECT_EQ(w->Drawing()->width(), std::lround(view.width() * 1.2));
  EXPECT_EQ(w->Drawing()->height(), std::lround(view.height() * 1.2));
  EXPECT_EQ(w->RulerX()->width(), w->Drawing()->width());
  const int hx = w->DrawingBox()->horizontalScrollBar()->value();
  // The release point lies at rx * 1.2 on the enlarged drawing. Subtracting half the viewport
  // centres it: with a viewport 900 wide, 540 - 450 = 90. The tolerance covers rounding to whole
  // pixels.
  EXPECT_NEAR(hx, rx * 1.2 - view.width() / 2.0, 1.0);  // the release point in the middle
  // A right click zooms out by 0.8: below the visible area, the whole view.
  Click(*w, MouseButton::Right, {400, 300});
  // 1.2 x 0.8 = 0.96, which is smaller than the viewport, so the zoom ends instead of shrinking
  // the drawing further.
  EXPECT_FALSE(w->Zoomed());
  // A large rectangle zooms to fit it.
  w->pbGridMouseDown(MouseButton::Left, 100, 100);
  w->pbGridMouseMove(100 + view.width() / 4, 100 + view.height() / 2);
  w->pbGridMouseUp(MouseButton::Left, 100 + view.width() / 4, 100 + view.height() / 2);
  EXPECT_TRUE(w->Zoomed());
  // The rectangle is a quarter of the view wide and half of it high. The width would allow a
  // factor of 4 but the height only 2, and the smaller one wins so that the whole rectangle fits.
  EXPECT_NEAR(w->Drawing()->height(), view.height() * 2, 2);
  w->ToolButton(13)->click();  // 全図
  EXPECT_FALSE(w->Zoomed());
}

TEST_F(GridLineWindow, ALeftDragBeyondTheRightEdgeScrollsTwentyPixelsATickUntilRelease) {
  auto w = OpenTyped({"6", "6"}, {"5"});
  w->ToolButton(12)->click();
  Click(*w, MouseButton::Left, {300, 200});  // zoom in: something to scroll
  ASSERT_TRUE(w->Zoomed());
  // Leaves the zoom tool, so that the drag below scrolls the view and does not draw a zoom
  // rectangle.
  w->ToolButton(2)->click();
  QScrollBar* h = w->DrawingBox()->horizontalScrollBar();
  h->setValue(0);
  const int viewW = w->DrawingBox()->viewport()->width();
  w->pbGridMouseDown(MouseButton::Left, 200, 200);
  EXPECT_TRUE(w->TimerRunning());
  w->pbGridMouseMove(viewW + 30, 200);
  // Calls the tick by hand, so the distance scrolled does not depend on how often the real timer
  // fires.
  w->AutoScrollTick();
  EXPECT_EQ(h->value(), 20);
  w->AutoScrollTick();
  EXPECT_EQ(h->value(), 40);
  // The cursor stays still on the screen while the drawing moves under it, so its place on the
  // drawing grows with the scroll: viewW + 30 + 2 x 20 = viewW + 70.
  EXPECT_EQ(w->State().MouseX, viewW + 70);  // the cursor's place on the drawing
  w->pbGridMouseUp(MouseButton::Left, viewW + 70, 200);
  EXPECT_FALSE(w->TimerRunning());
  EXPECT_FALSE(w->State().Dragging);
}

TEST_F(GridLineWindow, CloseQueryWithCoincidentPoints) {
  auto w = OpenTyped({"6"}, {"5"});
  // Moves point 1 from x = 6 to x = 0, exactly onto point 0.
  w->State().grid.GridPoints[1].SetX(0.0f);
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, "#0と#1が重複", DialogKind::Plain));
    // The answers read the unusual way round: OK goes back to editing and writes nothing, while
    // Cancel in the second round closes the window and saves the grid with the duplicates in it.
    dialogs->Expect(Want(DialogResult::Ok, kDuplicatePointsMessage, DialogKind::Error, DialogButtons::OkCancel));
    w->reject();
  }
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(files::FileExists(work_ / "Grid.mrn"));
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, "#0と#1が重複", DialogKind::Plain));
    dialogs->Expect(Want(DialogResult::Cancel, kDuplicatePointsMessage));
    w->reject();
  }
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(files::FileExists(work_ / "Grid.mrn"));
  EXPECT_EQ(w->State().grid.GridPointCount, 0);  // cleared after writing
}

TEST_F(GridLineWindow, EscClearsEveryHighlight) {
  auto w = OpenTyped({"6", "6"}, {"5"});
  w->ToolButton(7)->click();  // tool 7 "点線削"
  Click(*w, MouseButton::Left, PixelOf(*w, 1));
  Click(*w, MouseButton::Left, PixelOf(*w, 5));
  auto& g = w->State().grid;
  // Both a marked point and a marked segment must exist first, or the loops below would pass on a
  // grid that never had a mark.
  ASSERT_EQ(g.GridPoints[1].State(), -90);
  ASSERT_EQ(g.Segment(0, 0).State(), 99);
  SendKey(w.get(), Qt::Key_Escape);
  // reject() is the path that saves and closes, so a window that is still visible shows that Esc
  // was used up by clearing the marks.
  EXPECT_TRUE(w->isVisible());
  for (int i = 0; i < g.GridPointCount; ++i) EXPECT_EQ(g.GridPoints[i].State(), 0) << i;
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) EXPECT_EQ(g.Segment(l, j).State(), 0);
  }

  // Esc in the panel of tool 3 abandons the step.
  w->ToolButton(4)->click();
  Click(*w, MouseButton::Left, PixelOf(*w, 0));
  ASSERT_TRUE(w->State().InfoShown);
  SendKey(w->Field(GridField::LocalX), Qt::Key_Escape);
  EXPECT_FALSE(w->State().InfoShown);
  EXPECT_FALSE(w->InfoPanel()->isVisible());
  EXPECT_EQ(g.GridPoints[0].State(), 0);
}

// The arc is built in steps: drag from point to point to choose the chord, enter a height in the
// panel to get the preview, click left to flip it to the other side, click right to insert it.
TEST_F(GridLineWindow, ArcToolPreviewsFlipsAndInserts) {
  auto w = OpenTyped({"4"}, {"3"});
  w->ToolButton(6)->click();
  const Point p0 = PixelOf(*w, 0), p1 = PixelOf(*w, 1);
  Hover(*w, p0);
  w->pbGridMouseDown(MouseButton::Left, p0.x, p0.y);
  Hover(*w, p1);
  w->pbGridMouseUp(MouseButton::Left, p1.x, p1.y);
  ASSERT_TRUE(w->State().ArcChosen);
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, kNoArcMessage, DialogKind::Plain));
    w->Field(GridField::LocalR)->setText("0.1");
    SendKey(w->Field(GridField::LocalR), Qt::Key_Return);
  }
  // A refused value leaves the chosen chord in place, so another height can be entered without
  // dragging again.
  EXPECT_FALSE(w->State().ArcReady);
  w->Field(GridField::LocalR)->setText("1");
  SendKey(w->Field(GridField::LocalR), Qt::Key_Return);
  ASSERT_TRUE(w->State().ArcReady);
  EXPECT_FLOAT_EQ(w->State().ArcPreview->ArcMidY(), 1.0f);
  w->pbGridMouseDown(MouseButton::Left, 10, 10);  // flips the side
  w->pbGridMouseUp(MouseButton::Left, 10, 10);
  EXPECT_FLOAT_EQ(w->State().ArcPreview->ArcMidY(), -1.0f);
  Click(*w, MouseButton::Right, {10, 10});
  ASSERT_EQ(w->State().grid.GridLineCount, 5);
  EXPECT_EQ(w->State().grid.Segment(4, 0).Kind(), kSegArc);
  // The radius follows from half the chord and the height: chord 4 and height 1 give (2 x 2 + 1 x
  // 1) / (2 x 1) = 2.5.
  EXPECT_FLOAT_EQ(w->State().grid.Segment(4, 0).ArcR(), 2.5f);
}

TEST_F(GridLineWindow, DeletionToolsMarkWithTheLeftButtonAndApplyWithTheRight) {
  auto w = OpenTyped({"6", "6", "6"}, {"5"});  // Y1 0-1-2-3, Y2 4-5-6-7
  auto& g = w->State().grid;
  // Tool 8: the middle segment of Y1 becomes a gap.
  w->ToolButton(9)->click();
  const Point a = PixelOf(*w, 1), b = PixelOf(*w, 2);
  const Point mid{(a.x + b.x) / 2, a.y};
  Click(*w, MouseButton::Left, mid);
  EXPECT_EQ(g.Segment(0, 1).State(), 99);
  Click(*w, MouseButton::Right, mid);
  // The deleted segment stays in the line as a gap with its two end points, so the later segments
  // keep their indices and the line keeps one entry.
  EXPECT_EQ(LineText(g, 0), "0-1 x1-2 2-3");
  // Tool 10 refuses a base crossing; after X2 and X3 go, point 5 inside Y2 goes.
  w->ToolButton(8)->click();
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, kPointNotDeletableMessage, DialogKind::Plain));
    Click(*w, MouseButton::Left, PixelOf(*w, 5));
  }
  EXPECT_EQ(g.GridPoints[5].State(), 0);
  w->ToolButton(9)->click();
  // X2 runs from point 1 to 5 and X3 from 2 to 6. Both are marked at half height and then removed
  // by one right click, which applies all marks wherever it lands.
  for (int x : {1, 2}) {
    const Point top = PixelOf(*w, x + 4), bottom = PixelOf(*w, x);
    Click(*w, MouseButton::Left, {top.x, (top.y + bottom.y) / 2});
  }
  Click(*w, MouseButton::Right, {5, 5});
  EXPECT_EQ(test::LineNames(g), (std::vector<std::string>{"Y1", "Y2", "X1", "X4"}));
  w->ToolButton(8)->click();
  Click(*w, MouseButton::Left, PixelOf(*w, 5));
  EXPECT_EQ(g.GridPoints[5].State(), -90);
  Click(*w, MouseButton::Right, {5, 5});
  EXPECT_EQ(g.GridPointCount, 7);
  // Without old point 5 the line would read 4-6 6-7. The points above the deleted one move down by
  // one, which gives 4-5 5-6.
  EXPECT_EQ(LineText(g, 1), "4-5 5-6");
  // Tool 3: a point at (2, 2) from point 0 through the panel; on X1 refused.
  w->ToolButton(4)->click();
  Click(*w, MouseButton::Left, PixelOf(*w, 0));
  // The empty X field counts as 0, so the new point would be at (0, 2), which lies on X1.
  w->Field(GridField::LocalX)->setText("");
  SendKey(w->Field(GridField::LocalX), Qt::Key_Down);
  w->Field(GridField::LocalY)->setText("2");
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, kNoPointHereMessage, DialogKind::Plain));
    SendKey(w->Field(GridField::LocalY), Qt::Key_Return);
  }
  EXPECT_EQ(g.GridPointCount, 7);
  // The refusal ended the step, so point 0 has to be chosen again before new values are entered.
  Click(*w, MouseButton::Left, PixelOf(*w, 0));
  w->Field(GridField::LocalX)->setText("2");
  SendKey(w->Field(GridField::LocalX), Qt::Key_Down);
  w->Field(GridField::LocalY)->setText("2");
  SendKey(w->Field(GridField::LocalY), Qt::Key_Return);
  ASSERT_EQ(g.GridPointCount, 8);
  EXPECT_EQ(g.GridPoints[7].X(), 2.0f);
  EXPECT_EQ(g.GridPoints[7].Y(), 2.0f);
}

TEST_F(GridLineWindow, ADamagedGridFileIsReportedAndTheEditorDoesNotOpen) {
  // The damaged file is in place before Open(), and the dialog script has to surround Open()
  // because the error is reported during it.
  fs::copy_file(*fixtures_ / "damaged/Grid.mrn", work_ / "Grid.mrn");
  const Bytes before = mirn::test::ReadBytes(work_ / "Grid.mrn");
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Ok, std::nullopt, DialogKind::Error));
    auto w = Open();
    Settle();
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(dialogs->Shown().at(0).request.text.find("Grid.mrn"), std::string::npos);
  }
  // Refusing to open must also leave the file alone, so its bytes are compared with the copy taken
  // before.
  EXPECT_EQ(mirn::test::ReadBytes(work_ / "Grid.mrn"), before);
}

TEST_F(GridLineWindow, AGridFileThatCannotBeWrittenIsReportedAndNothingIsSeeded) {
  // A directory with the file's name makes the save fail, yet the window still opens as if no grid
  // had been saved.
  fs::create_directory(work_ / "Grid.mrn");
  // There are floors to seed, so the absence of Fsz1.mrn at the end shows that the failed save
  // stopped the seeding.
  Program().FloorCount = 2;
  auto w = OpenTyped({"6"}, {"5"});
  mirn::test::ScopedDialogs dialogs;
  dialogs->Expect(Want(DialogResult::Ok, "「Grid.mrn」を書き込めませんでした。各階の伏図データは作成しません。",
                       DialogKind::Error));
  w->reject();
  EXPECT_FALSE(files::FileExists(work_ / "Fsz1.mrn"));
}

// Runs the whole workflow and compares the result byte for byte with the fixture writer's files.
// The steps must reproduce the same grid, so the order of the insertions matters as well as the
// final shape.
TEST_F(GridLineWindow, EndToEndTheSampleProjectsGridRetypedWithADiagonalAndAStreet) {
  for (const auto& e : fs::directory_iterator(*fixtures_ / "project")) fs::copy(e.path(), work_ / e.path().filename().string());
  Program().FloorCount = 4;
  auto w = Open();
  ASSERT_EQ(w->ToolButton(1)->text().toStdString(), "再入力");
  ASSERT_EQ(w->State().grid.GridPointCount, 6);
  {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(Want(DialogResult::Yes, kReenterQuestion, DialogKind::Confirmation,
                         DialogButtons::YesNoDefaultNo, "確認"));
    w->ToolButton(1)->click();
  }
  ASSERT_EQ(w->State().grid.GridPointCount, 0);
  TypeSpans(*w, {"6", "6"}, {"6"});
  ASSERT_EQ(w->State().grid.GridPointCount, 6);

  // A diagonal from point 0 to point 5 crossing X2 at (6, 3).
  w->ToolButton(5)->click();
  Hover(*w, PixelOf(*w, 0));
  w->pbGridMouseDown(MouseButton::Left, PixelOf(*w, 0).x, PixelOf(*w, 0).y);
  Hover(*w, PixelOf(*w, 5));
  w->pbGridMouseUp(MouseButton::Left, PixelOf(*w, 5).x, PixelOf(*w, 5).y);
  ASSERT_EQ(w->State().grid.GridLineCount, 6);
  // The diagonal runs from (0, 0) to (12, 6) and meets X2 halfway. The crossing becomes new point
  // 6, and the line is split there.
  EXPECT_EQ(LineText(w->State().grid, 5), "0-6 6-5");

  // X1 named "A".
  w->ToolButton(10)->click();
  const Point x1a = PixelOf(*w, 0), x1b = PixelOf(*w, 3);
  const Point onX1{x1a.x + 1, (x1a.y + x1b.y) / 2};
  Hover(*w, onX1);
  // The numbers in brackets count from 1: line index 2 and segment index 0 are shown as #3,1.
  EXPECT_EQ(w->InfoLabel()->text().toStdString(), "(X1)  [#3,1]");
  Click(*w, MouseButton::Left, onX1);
  Click(*w, MouseButton::Right, onX1);
  ASSERT_EQ(w->State().GridMode, kModeStreetName);
  EXPECT_EQ(w->InfoLabel()->text().toStdString(), "Base St. = [ X1 ]");
  w->Field(GridField::StreetName)->setText("A");
  // The second right click accepts the name and returns to choosing lines.
  Click(*w, MouseButton::Right, onX1);
  EXPECT_EQ(w->State().GridMode, kModeStreet);
  EXPECT_EQ(w->State().grid.GridLineNames[2].Text(), "A");

  {
    mirn::test::ScopedDialogs dialogs;
    // The copied project already has plan files, so closing asks before it replaces them.
    dialogs->Expect(Want(DialogResult::Yes, excavation::kReseedQuestion, DialogKind::Confirmation,
                         DialogButtons::YesNoDefaultNo, "確認"));
    w->reject();
  }
  EXPECT_FALSE(w->isVisible());
  std::vector<std::string> names = {"Grid.mrn"};
  for (int n = 1; n <= 4; ++n) {
    names.push_back(excavation::FszFileName(n));
    names.push_back(excavation::FszIronFileName(n));
    names.push_back(excavation::FszSRFileName(n));
  }
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const Bytes got = mirn::test::ReadBytes(work_ / name), want = mirn::test::ReadBytes(*fixtures_ / ("expected/" + name));
    // Finds the first differing byte for the failure message, since a dump of two whole files
    // would hardly show where they part.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    EXPECT_EQ(got, want) << "first difference at byte " << at << " of " << got.size() << " / " << want.size();
  }
}

}  // namespace
}  // namespace mirn::grid
