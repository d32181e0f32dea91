/*
 * Exercises the Qt widgets and services that imitate a Windows-style form: the string grid, posted
 * calls, the paint box and the system printer. The tests set callbacks, then send synthetic events
 * or grab the widget, which paints it at once, and compare what the callbacks saw or which pixels
 * resulted. Work that is posted shows its effect only after processEvents, and several tests check
 * both sides of that moment. The dialogs and the current printer are global, so the tests that use
 * them script or reset them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <map>
#include <regex>
#include <set>

#include "platform/guard.h"
#include "platform/painter_canvas.h"
#include "platform/record.h"
#include "platform/recording_canvas.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/post_call.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/system_printer.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

TEST(StringGrid, CellsIncludeTheFixedRowAndColumn) {
  StringGrid g;
  g.SetColCount(4);
  g.SetRowCount(3);
  g.SetCells(0, 0, "角");
  // Cell addresses are column first and count the fixed row and column, and each text spells its
  // own address, so a swap of column and row would show.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      if (c || r) g.SetCells(c, r, std::to_string(c) + ":" + std::to_string(r));
  EXPECT_EQ(g.Cells(0, 0), "角");
  EXPECT_EQ(g.Cells(2, 0), "2:0");  // heading row
  EXPECT_EQ(g.Cells(0, 2), "0:2");  // heading column
  EXPECT_EQ(g.Cells(3, 2), "3:2");
  EXPECT_EQ(g.Cells(4, 0), "");      // outside
  EXPECT_EQ(g.columnCount(), 3);     // one column is the header
  // Qt keeps the headings outside its items and takes the row first: grid column 2 is header
  // section 1, and item(1, 2) is grid cell (3, 2).
  EXPECT_EQ(g.horizontalHeaderItem(1)->text().toStdString(), "2:0");
  EXPECT_EQ(g.item(1, 2)->text().toStdString(), "3:2");

  // Growing keeps the texts; removing the fixed column keeps them too.
  g.SetRowCount(5);
  EXPECT_EQ(g.Cells(3, 2), "3:2");
  EXPECT_EQ(g.Cells(3, 4), "");
  // Column 0 turns from Qt's vertical header into an ordinary column, so Qt's column count rises
  // to 4 while the grid's addresses stay the same.
  g.SetFixedCols(0);
  EXPECT_EQ(g.columnCount(), 4);
  EXPECT_EQ(g.Cells(0, 2), "0:2");
  EXPECT_EQ(g.Cells(3, 2), "3:2");
  EXPECT_EQ(g.Cells(1, 0), "1:0");

  g.ClearCells();
  EXPECT_EQ(g.Cells(3, 2), "");
}

TEST(StringGrid, RowsAddedOneByOneKeepTheirLook) {
  StringGrid g;
  g.SetColCount(8);
  g.SetRowCount(1);
  g.SetEditing(true);
  for (int r = 1; r <= 2000; ++r) {
    g.SetRowCount(r + 1);
    g.SetCells(3, r, std::to_string(r));
  }
  EXPECT_EQ(g.Cells(3, 2000), "2000");
  // Editing was switched on when only the heading row existed; rows added later have to pick it
  // up, even in cells never given a text.
  EXPECT_TRUE(g.item(1999, 2)->flags() & Qt::ItemIsEditable);
  // The header item has to exist with an empty text, because Qt shows the row number where there
  // is none.
  EXPECT_EQ(g.verticalHeaderItem(1999)->text(), "");
}

TEST(StringGrid, FixedCellsCannotBeCurrentOrEdited) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(3);
  // Qt's header holds only row 0, so the second fixed row is made of ordinary items that have to
  // be locked one by one: item(0, 0) is grid cell (1, 1).
  g.SetFixedRows(2);  // row 1 is a grey cell row
  g.SetEditing(true);
  EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(g.item(1, 0)->flags() & Qt::ItemIsEditable);
  g.SetCurrent(1, 1);
  // The move onto a fixed cell is refused, so there is still no current cell and the row stays -1.
  EXPECT_EQ(g.Row(), -1);
  g.SetCurrent(2, 2);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 2);
}

TEST(StringGrid, SelectionIsTheBlockOrTheCurrentCell) {
  StringGrid g;
  g.SetColCount(5);
  g.SetRowCount(10);
  // Without a current cell all four edges are -1, which sets it apart from a selection at the
  // origin.
  EXPECT_EQ(g.Selection(), (GridRect{-1, -1, -1, -1}));
  g.SetCurrent(2, 3);
  EXPECT_EQ(g.Selection(), (GridRect{2, 3, 2, 3}));
  g.SetRangeSelect(true);
  g.SetSelection({1, 4, 3, 7});
  EXPECT_EQ(g.Selection(), (GridRect{1, 4, 3, 7}));
  g.SetSelection({0, 0, 9, 99});  // fixed cells and the outside are left out
  // The edges are clamped to the data cells: columns 0 to 9 become 1 to 4 and rows 0 to 99 become
  // 1 to 9.
  EXPECT_EQ(g.Selection(), (GridRect{1, 1, 4, 9}));
  g.SetRowSelect(true);
  g.SetSelection({2, 5, 2, 6});
  // Row selection widens the block to all data columns, so column 2 alone becomes 1 to 4 while the
  // rows stay.
  EXPECT_EQ(g.Selection(), (GridRect{1, 5, 4, 6}));
}

TEST(StringGrid, SelectCellCanRefuseAMove) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(4);
  std::vector<std::pair<int, int>> moved;
  // Returning false vetoes the move before it happens.
  g.onSelectCell = [](int, int row) { return row != 3; };
  g.onCellMoved = [&](int c, int r) { moved.emplace_back(c, r); };
  g.SetCurrent(1, 1);
  g.SetCurrent(2, 3);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
  g.SetRow(2);
  // The refused move to row 3 is not reported, and SetRow changed the row alone, leaving column 1.
  EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
}

TEST(StringGrid, WidthsHeightsAndCellRects) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(4);
  g.resize(400, 300);
  // Shown so that the layout exists; the rectangles below are taken from it.
  g.show();
  g.SetColWidths(0, 50);
  g.SetColWidths(1, 80);
  g.SetColWidths(2, 120);
  g.SetRowHeights(2, 30);
  EXPECT_EQ(g.ColWidths(1), 80);
  EXPECT_EQ(g.ColWidths(2), 120);
  EXPECT_EQ(g.RowHeights(2), 30);
  EXPECT_EQ(g.verticalHeader()->width(), 50);
  QRect r = g.CellRect(2, 2);
  EXPECT_NEAR(r.width(), 120, 1);  // less the grid line
  EXPECT_NEAR(r.height(), 30, 1);
  EXPECT_EQ(g.CellRect(0, 1), QRect());  // fixed
  int col = -1, row = -1;
  // CellRect answers in the grid's coordinates and MouseToCell takes the viewport's, so the
  // viewport's offset, which covers the headings, is subtracted.
  ASSERT_TRUE(g.MouseToCell(r.center() - g.viewport()->pos(), &col, &row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
}

TEST(StringGrid, HeadingSizesHoldBeforeTheGridIsShown) {
  // Windows lay out their grids before they are shown.
  StringGrid g;
  g.SetColCount(4);
  g.SetRowCount(4);
  EXPECT_EQ(g.ColWidths(0), 64);
  EXPECT_EQ(g.RowHeights(0), 24);
  EXPECT_EQ(g.ColWidths(1), 64);
  EXPECT_EQ(g.RowHeights(1), 24);
  g.SetColWidths(0, 20);
  g.SetRowHeights(0, 30);
  EXPECT_EQ(g.ColWidths(0), 20);
  EXPECT_EQ(g.RowHeights(0), 30);
  g.SetColWidths(0, 0);  // hidden heading column
  EXPECT_EQ(g.ColWidths(0), 0);
  // A new default replaces the individual sizes as well, including the heading column hidden just
  // before.
  g.SetDefaultColWidth(50);
  g.SetDefaultRowHeight(17);
  EXPECT_EQ(g.ColWidths(0), 50);
  EXPECT_EQ(g.ColWidths(3), 50);
  EXPECT_EQ(g.RowHeights(0), 17);
  // Showing makes Qt lay out its headers again, which must not bring back sizes of its own.
  g.show();
  EXPECT_EQ(g.ColWidths(0), 50);
  EXPECT_EQ(g.RowHeights(0), 17);

  // Changing the fixed counts keeps every size.
  g.SetColWidths(2, 33);
  g.SetRowHeights(2, 21);
  // Rows and columns now move between Qt's headers and its cells. Sizes belong to the grid's
  // index, not to the Qt section that happens to show it.
  g.SetFixedRows(2);
  g.SetFixedCols(0);
  EXPECT_EQ(g.RowHeights(0), 17);
  EXPECT_EQ(g.RowHeights(2), 21);
  EXPECT_EQ(g.ColWidths(0), 50);
  EXPECT_EQ(g.ColWidths(2), 33);
  g.SetFixedRows(0);
  EXPECT_EQ(g.RowHeights(0), 17);
  EXPECT_EQ(g.RowHeights(2), 21);
}

TEST(StringGrid, KeysGoToTheHandlerFirst) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(4);
  g.SetCurrent(1, 1);
  std::vector<int> keys;
  // True means the key is dealt with and goes no further; false leaves it to the grid.
  g.onKeyDown = [&](int key, Qt::KeyboardModifiers) {
    keys.push_back(key);
    return key == Qt::Key_Return;
  };
  QTest::keyClick(&g, Qt::Key_Return);
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Down}));
  EXPECT_EQ(g.Row(), 2);  // Down was left to the grid
}

TEST(StringGrid, TypedCharactersPassTheKeyPressHandlerInTheEditorToo) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(3);
  g.SetEditing(true);
  g.resize(300, 200);
  g.show();
  std::string log;
  g.onKeyDown = [&](int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return) log += "[down Return]";
    if (key == Qt::Key_Down) log += "[down Down]";
    return false;
  };
  // The character comes by reference: clearing it drops the key and replacing it changes what is
  // typed.
  g.onKeyPress = [&](std::string& ch) {
    log += ch == "\r" ? "[press CR]" : "[press " + ch + "]";
    if (ch == "\r" || (ch >= "a" && ch <= "z")) ch.clear();  // dropped
    else if (ch == "1") ch = "9";                            // changed
  };
  int released = 0;
  g.onKeyUp = [&](int, Qt::KeyboardModifiers) { ++released; };

  // In the grid itself: a changed character still opens the editor with it.
  g.SetCurrent(1, 1);
  QTest::keyClick(&g, Qt::Key_1, Qt::NoModifier);
  // The open editor is a child of the viewport, which is how the test gets hold of it.
  auto* editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "9");
  // In the editor: letters dropped, digits changed, Enter held back.
  QTest::keyClicks(editor, "a1b2");
  QTest::keyClick(editor, Qt::Key_Return);
  // Starting from "9": a is dropped, 1 becomes 9, b is dropped and 2 passes, giving "992".
  EXPECT_EQ(editor->text(), "992");
  EXPECT_EQ(log, "[press 1][press a][press 1][press b][press 2][down Return][press CR]");
  // The released keys are a, 1, b, 2 and Return.
  EXPECT_EQ(released, 5);  // the releases in the editor
  EXPECT_TRUE(editor->isVisible());  // Enter did not close the editor
  // The text is still in the open editor and reaches the cell only when the editor closes.
  EXPECT_EQ(g.Cells(1, 1), "");

  // Each key reaches the handlers once: a key that opens the editor, and one
  // the editor leaves to the grid.
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(g.Row(), 2);
  // Qt deletes a closed editor later, through a posted event. Handling that event now keeps the
  // next findChild from returning the old editor.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  log.clear();
  QTest::keyClick(&g, Qt::Key_5);
  editor = g.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Down);
  // One entry for each key, although both the editor and the grid could have handled them.
  EXPECT_EQ(log, "[press 5][down Down]");
}

TEST(StringGrid, MouseDownComesAfterTheCurrentCellMoved) {
  StringGrid g;
  g.SetColCount(4);
  g.SetRowCount(4);
  g.resize(400, 300);
  g.show();
  g.SetCurrent(1, 1);
  std::vector<std::string> log;
  // Translates the coordinates given to the mouse handlers back to a cell, which also shows that
  // they are the viewport's.
  auto cellAt = [&](int x, int y) {
    int col = -1, row = -1;
    g.MouseToCell({x, y}, &col, &row);
    return std::to_string(col) + "," + std::to_string(row);
  };
  g.onMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    // The current cell is logged at the moment of the call. The grid starts on (1, 1), so the
    // expected 3,2 shows that the move came before the handler.
    log.push_back(std::string(b == Qt::RightButton ? "right" : "left") + " down " + cellAt(x, y) +
                  " current " + std::to_string(g.Col()) + "," + std::to_string(g.Row()));
  };
  g.onMouseUp = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { log.push_back("up " + cellAt(x, y)); };
  const QRect cell = g.CellRect(3, 2);
  // A null rectangle would put the click on some other place, so the test stops here.
  ASSERT_FALSE(cell.isNull());
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center() - g.viewport()->pos());
  EXPECT_EQ(log, (std::vector<std::string>{"left down 3,2 current 3,2", "up 3,2"}));
}

TEST(StringGrid, EditInPlaceReportsTheCell) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(3);
  g.SetEditing(true);
  std::vector<std::pair<int, int>> edited;
  g.onCellEdited = [&](int c, int r) { edited.emplace_back(c, r); };
  g.SetCells(1, 1, "by code");  // not an edit
  // Changing the item directly stands in for the user's typing. Item (1, 0) is reported by its
  // grid address, column 1 and row 2.
  g.item(1, 0)->setText("typed");
  EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(g.Cells(1, 2), "typed");
}

TEST(StringGrid, DrawCellHandlerPaintsDataAndFixedCells) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(3);
  g.SetColWidths(0, 40);
  g.resize(300, 150);
  std::set<std::pair<int, int>> asked;
  // True tells the grid that the cell has been drawn; false leaves its normal drawing in place.
  g.onDrawCell = [&](Canvas& c, int col, int row, const Rect& cell) {
    asked.insert({col, row});
    if (col != 2) return false;
    c.SetBrush({colours::Fuchsia, BrushStyle::Solid});
    c.FillRect(cell);
    return true;
  };
  // Grabbing paints the grid into an image straight away, so it needs neither show nor the event
  // loop, and the handler has run when it returns.
  QImage shot = g.grab().toImage();
  EXPECT_TRUE(asked.count({2, 0}));  // heading row
  EXPECT_TRUE(asked.count({0, 1}));  // heading column
  EXPECT_TRUE(asked.count({1, 2}));
  QRect r = g.CellRect(2, 1);
  ASSERT_FALSE(r.isNull());
  EXPECT_EQ(shot.pixelColor(r.center()), QColor(255, 0, 255));
  // The neighbouring column, which the handler declined, has to stay free of the colour.
  EXPECT_NE(shot.pixelColor(g.CellRect(1, 1).center()), QColor(255, 0, 255));
}

TEST(StringGrid, TheTopLeftCellShowsItsTextAndIsDrawnByTheHandler) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(3);
  g.SetColWidths(0, 60);
  g.resize(300, 150);
  g.show();
  // Qt's table puts a button where the two headers meet, and that button has to show cell (0, 0).
  auto* corner = g.findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  // Counts dark pixels as evidence of text, without depending on the exact shape of the glyphs.
  auto dark = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++n;
    return n;
  };
  // Measured before the text is set, because the button's own frame may already hold dark pixels.
  const int empty = dark(corner->grab().toImage());
  g.SetCells(0, 0, "X=12通");
  EXPECT_EQ(g.Cells(0, 0), "X=12通");
  EXPECT_GT(dark(corner->grab().toImage()), empty + 10);  // the text shows

  std::set<std::pair<int, int>> asked;
  g.onDrawCell = [&](Canvas& c, int col, int row, const Rect& cell) {
    asked.insert({col, row});
    if (col != 0 || row != 0) return false;
    // No brush is set first: the canvas arrives with the fixed colour, which the pixel check below
    // finds as C0C0C0.
    c.FillRect(cell);  // the fixed colour
    return true;
  };
  const QImage drawn = corner->grab().toImage();
  EXPECT_TRUE(asked.count({0, 0}));
  EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(0xC0, 0xC0, 0xC0));
  // The handler returned true, so the grid does not draw the text over the filled cell.
  EXPECT_EQ(dark(drawn), 0);

  // Clicking it selects nothing.
  g.SetCurrent(1, 1);
  // In a plain Qt table this button selects everything, so the test makes sure the one-cell
  // selection survives.
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(g.Selection(), (GridRect{1, 1, 1, 1}));
}

TEST(StringGrid, DrawCellCanvasComesWithTheCellColours) {
  StringGrid g;
  g.SetColCount(4);
  g.SetRowCount(4);
  g.SetFixedRows(2);
  g.resize(300, 200);
  QFont font("IPAGothic");
  font.setPixelSize(13);
  // Set in pixels so that the expected canvas height is exact: the canvas follows the Windows
  // convention, where a negative height is the character size, here -13.
  g.setFont(font);
  g.SetRowSelect(true);
  g.SetCurrent(2, 3);
  // Records the brush and font on arrival; a cell painted more than once keeps its last entry.
  std::map<std::pair<int, int>, std::pair<Brush, Font>> seen;
  g.onDrawCell = [&](Canvas& c, int col, int row, const Rect&) {
    seen[{col, row}] = {c.GetBrush(), c.GetFont()};
    return false;
  };
  g.grab();
  // Read from the palette rather than written as constants, so the test holds under whatever theme
  // is in use.
  const Colour window = ColourOf(g.palette().color(QPalette::Base).rgb());
  const Colour highlight = ColourOf(g.palette().color(QPalette::Highlight).rgb());
  const Colour highlightText = ColourOf(g.palette().color(QPalette::HighlightedText).rgb());
  struct Row {
    int col, row;
    Colour brush, text;
  };
  for (const Row& r : std::vector<Row>{{2, 0, colours::BtnFace, colours::Black},   // heading row
                                       {1, 1, colours::BtnFace, colours::Black},   // second fixed row
                                       {0, 2, colours::BtnFace, colours::Black},   // heading column
                                       {1, 2, window, colours::Black},
                                       {1, 3, highlight, highlightText},           // the selected row
                                       {2, 3, highlight, highlightText}}) {        // its current cell too
    SCOPED_TRACE(std::to_string(r.col) + "," + std::to_string(r.row));
    // Checked before the lookup below, because operator[] would insert an empty entry for a cell
    // that was never drawn.
    ASSERT_TRUE(seen.count({r.col, r.row}));
    const auto& [brush, f] = seen[{r.col, r.row}];
    EXPECT_EQ(brush, (Brush{r.brush, BrushStyle::Solid}));
    EXPECT_EQ(f.colour, r.text);
    EXPECT_EQ(f.face, "IPAGothic");
    EXPECT_EQ(f.height, -13);
  }
}

TEST(PostCall, RunsLaterAndNotAfterTheReceiverIsGone) {
  QObject keep;
  auto* gone = new QObject;
  std::vector<int> order;
  PostCall(&keep, [&] { order.push_back(2); });
  PostCall(gone, [&] { order.push_back(99); });
  // Runs before both posted calls, even though it comes after them in the code.
  order.push_back(1);
  // The call is tied to its receiver, so deleting that object while the call still waits must drop
  // it, and 99 never appears.
  delete gone;
  QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(PostCall, PostedKeyReachesTheGridLater) {
  StringGrid g;
  g.SetColCount(3);
  g.SetRowCount(4);
  g.SetCurrent(1, 1);
  std::vector<int> keys;
  g.onKeyDown = [&](int key, Qt::KeyboardModifiers) {
    keys.push_back(key);
    return false;
  };
  PostKey(&g, Qt::Key_Down);
  // The key is only queued so far; once the event loop runs it takes the normal path through
  // onKeyDown and then moves the row from 1 to 2.
  EXPECT_TRUE(keys.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Down}));
  EXPECT_EQ(g.Row(), 2);
}

TEST(PaintBox, RepaintsThroughOnPaintAndShowsDirectDrawing) {
  PaintBox box;
  box.resize(60, 40);
  box.SetColour(colours::Black);
  int paints = 0;
  box.onPaint = [&](Canvas& c) {
    ++paints;
    c.SetBrushColour(colours::Blue);
    c.FillRect({0, 0, 10, 10});
  };
  // Only marks the picture as out of date; several requests before the next paint event would need
  // no more than one paint.
  box.Invalidate();
  EXPECT_EQ(paints, 0);  // at the next paint event
  box.grab();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(box.ImageCanvas().PixelAt(5, 5), colours::Blue);
  // The handler filled just the corner, so the rest shows the box colour laid down before it ran.
  EXPECT_EQ(box.ImageCanvas().PixelAt(30, 30), colours::Black);
  EXPECT_EQ(box.ImageCanvas().image().size(), QSize(60, 40));

  // Rubber line in XOR on top of the picture, then erased.
  const QImage before = box.ImageCanvas().image().copy();
  // XOR with the same pen over the same pixels undoes itself, so the second pass of the loop
  // restores the picture exactly.
  box.GetCanvas().SetPen({colours::White, 1, PenStyle::Dot, PenMode::Xor});
  for (int i = 0; i < 2; ++i) {
    box.GetCanvas().MoveTo(0, 20);
    box.GetCanvas().LineTo(59, 20);
  }
  EXPECT_EQ(box.ImageCanvas().image(), before);
  // The box keeps its picture in an image and copies it to the screen, so a paint event alone does
  // not call onPaint.
  box.grab();  // nothing invalid: no new paint
  EXPECT_EQ(paints, 1);
  // Paints immediately, unlike Invalidate.
  box.Repaint();
  EXPECT_EQ(paints, 2);
}

TEST(PaintBox, SeenThroughAViewportHoldsTheShownPartAndPaintsOnlyWhenItMoves) {
  QScrollArea area;
  auto* box = new PaintBox;
  box->resize(600, 400);
  // The scroll area takes ownership of the box, so the test does not delete it.
  area.setWidget(box);
  area.resize(220, 170);
  // The image is now only as large as the viewport and covers the part of the box that shows
  // through it.
  box->PaintVisiblePart(area.viewport());
  int paints = 0;
  box->onPaint = [&](Canvas& c) {
    ++paints;
    c.SetBrushColour(colours::Blue);
    c.FillRect({300, 200, 310, 210});
  };
  area.show();
  QCoreApplication::processEvents();
  const QSize shown = area.viewport()->size();
  // The square is drawn from x 300 on, so it has to start out of view for the later scroll to
  // prove anything.
  ASSERT_LT(shown.width(), 300);
  box->grab();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(box->ImageCanvas().image().size(), shown);
  // Paints with nothing moved, and drawing on the canvas, paint nothing again.
  box->grab();
  box->GetCanvas().SetBrushColour(colours::Red);
  box->GetCanvas().FillRect({0, 0, 5, 5});
  box->grab();
  EXPECT_EQ(paints, 1);
  // Direct drawing goes into the kept image, so the grab after it still shows it without a new
  // paint.
  EXPECT_EQ(box->ImageCanvas().PixelAt(2, 2), colours::Red);

  // Scrolled: the picture follows, in the box's pixels.
  area.horizontalScrollBar()->setValue(250);
  area.verticalScrollBar()->setValue(150);
  box->grab();
  // Both scroll bars moved, yet one paint at the final position is enough.
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(box->PaintedPart(), QRect(QPoint(250, 150), shown));
  // Pixels are addressed in the box's coordinates: with the part starting at (250, 150), this is
  // (55, 55) within the image.
  EXPECT_EQ(box->ImageCanvas().PixelAt(305, 205), colours::Blue);

  // Moved with no move event reaching the box: the next paint still shows
  // nothing the picture lacks.
  struct EatMoves : QObject {
    // Returning true stops the event before the box sees it, so the box cannot rely on being told
    // that it moved.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Move; }
  } eatMoves;
  box->installEventFilter(&eatMoves);
  box->move(-10, -20);
  box->grab();
  EXPECT_EQ(paints, 3);
  // A box placed at (-10, -20) shows its point (10, 20) in the viewport's corner, and the part has
  // to start there.
  EXPECT_EQ(box->ImageCanvas().Part().left, 10);
  EXPECT_EQ(box->ImageCanvas().Part().top, 20);
  box->grab();
  EXPECT_EQ(paints, 3);
}

TEST(PaintBox, AFailingPaintOrClickIsShownOnceAndNeverLeavesTheBox) {
  test::ScopedDialogs dialogs;
  PaintBox box;
  box.resize(60, 40);
  bool fail = true;
  box.onPaint = [&](Canvas&) {
    // An exception must not travel through Qt's event handling, so the box has to catch it inside
    // the paint.
    if (fail) throw DamagedData("名称が壊れています。", "Fsz1.mrn");
  };
  box.onMouseDown = [](MouseButton, Qt::KeyboardModifiers, int, int) { throw std::out_of_range("index"); };
  // Two failing paints: one message, after the paint.
  dialogs->Expect(DialogResult::Ok, "ファイル「Fsz1.mrn」が壊れているため読み込めません。\r\n名称が壊れています。");
  EXPECT_NO_THROW(box.Repaint());
  EXPECT_NO_THROW(box.Repaint());
  // Opening a modal dialog in the middle of a paint could cause further paints, so the message
  // waits for the event loop.
  EXPECT_EQ(dialogs->Shown().size(), 0u);
  QCoreApplication::processEvents();
  // The second failure adds no message, so a picture that keeps failing does not bury the user in
  // dialogs.
  EXPECT_EQ(dialogs->Shown().size(), 1u);
  // A paint that works again re-arms the message.
  fail = false;
  box.Repaint();
  // A click whose work fails: the guard's own words, not the exception's.
  dialogs->Expect(DialogResult::Ok, kUnexpectedFailureMessage);
  // The exception here is not DamagedData, so its text "index" means nothing to the user and a
  // general message takes its place.
  EXPECT_NO_THROW(QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
}

TEST(PaintBox, EachPaintStartsWithTheBoxColourAsBrush) {
  PaintBox box;
  box.resize(40, 30);
  EXPECT_EQ(box.GetColour(), colours::BtnFace);  // the window face by default
  std::vector<Brush> seen;
  box.onPaint = [&](Canvas& c) {
    // The handler keeps the brush it was given, fills with another and puts the first back, as
    // drawing code that relies on the incoming colour does.
    const Brush given = c.GetBrush();
    seen.push_back(given);
    c.SetBrushColour(colours::Black);
    c.FillRect({0, 0, 40, 30});
    c.SetBrush(given);
    c.SetPen({colours::Navy, 1, PenStyle::Solid, PenMode::Copy});
    c.Pie(10, 10, 20, 20, 20, 20, 20, 20);  // a dot filled with the brush
    // Left behind on purpose: neither the red nor the clear style may reach the next paint.
    c.SetBrush({colours::Red, BrushStyle::Clear});
  };
  box.Repaint();
  // This point lies inside the dot, about 3 pixels from its centre at (15, 15) and away from its
  // edge, so it shows the brush and not the navy pen.
  EXPECT_EQ(box.ImageCanvas().PixelAt(12, 16), colours::BtnFace);
  box.SetColour(colours::Aqua);
  // Touching the brush between paints makes no difference either; the second paint still starts
  // with solid aqua.
  box.GetCanvas().SetBrushStyle(BrushStyle::Solid);
  box.Repaint();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Brush{colours::BtnFace, BrushStyle::Solid}));
  EXPECT_EQ(seen[1], (Brush{colours::Aqua, BrushStyle::Solid}));
  EXPECT_EQ(box.ImageCanvas().PixelAt(12, 16), colours::Aqua);
}

TEST(PaintBox, EachPaintStartsWithTheBoxFontAndKeepsThePen) {
  PaintBox box;
  box.resize(40, 30);
  Font font;
  font.face = "ＭＳ ゴシック";
  font.height = -12;
  box.SetBoxFont(font);
  std::vector<Font> fonts;
  std::vector<Pen> pens;
  box.onPaint = [&](Canvas& c) {
    fonts.push_back(c.GetFont());
    pens.push_back(c.GetPen());
    // The angle and size set here must not leak into the second paint, or its labels would come
    // out turned and resized.
    c.SetFontEscapement(900);  // a turned label left in the canvas
    c.SetFontSize(20);
    c.SetPenColour(colours::Red);
  };
  box.Repaint();
  box.Repaint();
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0], font);
  EXPECT_EQ(fonts[1], font);
  EXPECT_EQ(pens[0].colour, colours::Black);
  // The pen is treated differently from the font and brush: the red left by the first paint is
  // still there in the second.
  EXPECT_EQ(pens[1].colour, colours::Red);
}

// Qt's warnings while a scope runs.
class QtWarnings {
 public:
  // Qt has one message handler for the whole process, so the former one is kept and put back by
  // the destructor.
  QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Handle); }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  // The handler is a plain function with no object to write to, so the list is static. It outlives
  // each instance, and a test has to clear it before use.
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }

 private:
  // Messages are stored and not passed on to the previous handler.
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) {
    Seen().push_back(text.toStdString());
  }
  QtMessageHandler previous_;
};

TEST(SystemPrinter, WithoutPrintersEveryJobGoesToAPdfFileOfItsOwn) {
  SystemPrinter printer;
  // With a real printer installed the jobs would go to it, so the file behaviour can be tested
  // only without one.
  if (!printer.PrintsToFile()) GTEST_SKIP() << "a system printer is installed";
  test::TempDir dir;
  test::ScopedDialogs dialogs;
  QtWarnings warnings;
  QtWarnings::Seen().clear();
  EXPECT_EQ(printer.Resolution(), kPdfResolution);
  printer.SetOrientation(Orientation::Landscape);
  EXPECT_GT(printer.PageWidth(), printer.PageHeight());
  // One answer for each BeginDoc: the first is a cancel, which makes it return false and start no
  // job, and the next two name the files.
  dialogs->ExpectSaveFile(std::nullopt).ExpectSaveFile(dir / "p.pdf").ExpectSaveFile(dir / "q.pdf");
  EXPECT_FALSE(printer.BeginDoc());
  ASSERT_TRUE(printer.BeginDoc());
  printer.GetCanvas().TextOut(100, 100, "一頁");
  printer.NewPage();
  printer.GetCanvas().TextOut(100, 100, "二頁");
  printer.EndDoc();
  printer.SetTitle("二件目");
  ASSERT_TRUE(printer.BeginDoc());
  printer.GetCanvas().TextOut(100, 100, "別の頁");
  printer.EndDoc();
  // The job's title becomes the suggested file name, with the extension added.
  EXPECT_EQ(dialogs->Choosers().back().request.fileName, "二件目.pdf");
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(QtWarnings::Seen().empty()) << QtWarnings::Seen().front();
  for (const auto& [file, pages] : {std::pair{"p.pdf", 2}, std::pair{"q.pdf", 1}}) {
    std::string info;
    // Needs the pdfinfo tool on the machine. It reads the finished files from outside, so EndDoc
    // has to have closed them.
    ASSERT_EQ(test::RunProcess({"pdfinfo", dir / file}, &info), 0);
    // The word boundary keeps an expected 1 from matching a count such as 12.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+" + std::to_string(pages) + "\\b"))) << file << info;
  }

  // A file chosen in the set-up dialog: the jobs still ask, in its folder.
  test::TempDir other;
  // Sets the name on Qt's printer directly, as the set-up dialog would, and lets TakeSetUp pick it
  // up.
  printer.QtPrinter().setOutputFileName(QString::fromStdString(other / "set-up.pdf"));
  printer.TakeSetUp();
  dialogs->ExpectSaveFile(other / "r.pdf");
  ASSERT_TRUE(printer.BeginDoc());
  printer.EndDoc();
  // Only the folder of the chosen file is carried over, as the place where the next question
  // starts.
  EXPECT_EQ(dialogs->Choosers().back().request.folder, other.path());
  EXPECT_EQ(printer.Resolution(), kPdfResolution);
}

TEST(SystemPrinter, SetUpDialogNeedsTheSystemPrinter) {
  RecordingPrinter other;
  SetPrinter(&other);
  // The current printer is a recording one without system settings to edit, so the call returns
  // false at once.
  EXPECT_FALSE(RunPrinterSetupDialog(nullptr));

  SystemPrinter& printer = InstallSystemPrinter();
  EXPECT_EQ(&ThePrinter(), static_cast<Printer*>(&printer));
  bool shown = false;
  // Queued first because the set-up dialog blocks the call below until it is closed.
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    shown = w != nullptr;
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
  EXPECT_FALSE(RunPrinterSetupDialog(nullptr));  // cancelled
  // Both calls return false; this tells a dialog that was cancelled from one that never opened.
  EXPECT_TRUE(shown);
  // The current printer is global and would otherwise stay set for the tests that follow.
  SetPrinter(nullptr);
}

}  // namespace
}  // namespace mirn
