// The section area of the formula sheet: the stair or parapet pictures, the
// size tables and the bar table with its floating editor, opened by
// "断面リストの入力" and closed by its cancel or by "計算式作成".
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "formulaitems/ui/opt_cal.h"
#include "platform/ui/input_method.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"

namespace mirn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Two rows of 20 pixels, the heights set in LayOutSectionArea, plus 4 pixels to spare.
constexpr int kSizePanelHeight = 44;
constexpr int kHeadHeight = 20;

// A grid without scroll bars: LayOutSectionArea divides the available space among the columns, and
// PlaceStepEditor adds up widths and heights from the first cell, which is right only while
// nothing is scrolled.
StringGrid* Table(const char* name, QWidget* parent) {
  auto* g = new StringGrid(parent);
  g->setObjectName(name);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetInputMethodOpen(g, false);
  return g;
}

// Starts with width 0, which is how these editors are put out of sight here: they are resized to
// nothing, and placing one on a cell gives it a width again.
QLineEdit* FloatingEdit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(0, 0, 0, 20);
  e->setFrame(false);
  SetInputMethodOpen(e, false);
  return e;
}

}  // namespace

// Creates the widgets and their callbacks once, inside pnSection, which must exist already.
// Nothing gets its final place here. Sizes that depend on the formula kind are set by
// bnToListClick each time the area opens.
void TOptCal::BuildSectionArea() {
  auto panel = [&](const char* name) {
    auto* p = new QWidget(pnSection);
    p->setObjectName(name);
    return p;
  };
  auto head = [&](const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    return l;
  };
  pnMice_ReBar1 = panel("pnMice_ReBar1");
  pnReBar1Head = head("pnReBar1Head", pnMice_ReBar1);
  pbMice_ReBar1 = new PaintBox(pnMice_ReBar1);
  pbMice_ReBar1->setObjectName("pbMice_ReBar1");
  pbMice_ReBar1->setMouseTracking(true);
  sgrReBar1Edit = Table("sgrReBar1Edit", pnMice_ReBar1);

  pnMice_ReBar2 = panel("pnMice_ReBar2");
  Panel2 = head("Panel2", pnMice_ReBar2);
  Panel2->setText(QString::fromUtf8("手摺の配筋と基本サイズ"));
  pbMice_ReBar2 = new PaintBox(pnMice_ReBar2);
  pbMice_ReBar2->setObjectName("pbMice_ReBar2");
  pbMice_ReBar2->setMouseTracking(true);
  sgrReBar2Edit = Table("sgrReBar2Edit", pnMice_ReBar2);

  pnListEdit = panel("pnListEdit");
  sgrListEdit = Table("sgrListEdit", pnListEdit);
  sgrListEdit->SetColCount(5);
  sgrListEdit->SetFixedCols(1);
  sgrListEdit->SetFixedRows(1);
  cbStepType = new QComboBox(pnListEdit);
  cbStepType->setObjectName("cbStepType");
  SetInputMethodOpen(cbStepType, false);
  edStepList = FloatingEdit("edStepList", pnListEdit);
  // The window sees the editor's events before the editor does, so Enter and the arrows can move
  // between cells.
  edStepList->installEventFilter(this);
  for (int t = 1; t <= 2; ++t) {
    StringGrid* g = t == 1 ? sgrReBar1Edit : sgrReBar2Edit;
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    // The editor is a sibling of the grid, not its child, so its position is the grid's own
    // position plus the cell's offset.
    QLineEdit* e = FloatingEdit(t == 1 ? "edReBar1Edit" : "edReBar2Edit", g->parentWidget());
    e->installEventFilter(this);
    SizeEditors[static_cast<std::size_t>(t)] = e;
    // t and g are captured by value because they end with the loop pass. The row is not looked at:
    // a click on the title row opens the value cell below it.
    g->onMouseDown = [this, t, g](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
      int col = 0, row = 0;
      if (g->MouseToCell(QPoint(x, y), &col, &row) && col >= 1) FocusSizeCell(t, col);
    };
  }

  // The kind is asked at paint time, so one paint box serves both kinds without being rebuilt.
  pbMice_ReBar1->onPaint = [this](Canvas& c) {
    if (sections_.Stair()) DrawStairPicture(c, pbMice_ReBar1->width(), pbMice_ReBar1->height(), Mice);
    else DrawParapetPicture(c, pbMice_ReBar1->width(), pbMice_ReBar1->height(), Mice);
  };
  pbMice_ReBar2->onPaint = [this](Canvas& c) {
    if (sections_.Stair()) DrawRailPicture(c, pbMice_ReBar2->width(), pbMice_ReBar2->height(), Mice);
  };
  pbMice_ReBar1->onMouseMove = [this](Qt::KeyboardModifiers, int x, int y) { HitMiceLabel1(x, y); };
  pbMice_ReBar2->onMouseMove = [this](Qt::KeyboardModifiers, int x, int y) { HitMiceLabel2(x, y); };
  sgrListEdit->onMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    int col = 0, row = 0;
    if (sgrListEdit->MouseToCell(QPoint(x, y), &col, &row)) sgrListEditClick(col, row);
  };
  // activated is sent only when the user picks an item, so filling the list from code never
  // reaches cbStepTypeChange.
  connect(cbStepType, &QComboBox::activated, this, &TOptCal::cbStepTypeChange);
}

// The button's caption is the state itself; there is no separate flag. bnToListClick sets the
// cancel caption and CloseSectionInput takes it back, so changing the text elsewhere would change
// what the next click does.
bool TOptCal::SectionInputOpen() const { return bnToList->text() == QString::fromUtf8(kCancelCaption); }

// --- Opening and closing ----------------------------------------------------------------

void TOptCal::bnToListClick() {
  // The same button opens and cancels. The engine is told to cancel before the widgets are put
  // back.
  if (SectionInputOpen()) {
    sections_.Cancel();
    CloseSectionInput();
    return;
  }
  Mice.Reset();
  if (!sheet_.IsCounted()) {
    // The result is not used on this path: the area stays closed and the user is sent to the name
    // field.
    sections_.Open();  // reports
    FocusWidget(edName);
    return;
  }
  // HasPanels is asked first, so Open is not called for a kind without panels. A refusal by either
  // leaves the window as it was.
  if (!sections_.HasPanels() || !sections_.Open()) return;
  for (int g = 1; g <= kOptGridCount; ++g) HideEditor(g);
  // The button splits into the cancel and the generation.
  // (Never narrower than their captions.)
  listButtonWidth_ = bnToList->width();
  // From here on SectionInputOpen answers true. The full width was saved just before, because
  // CloseSectionInput needs it to undo the split.
  bnToList->setText(QString::fromUtf8(kCancelCaption));
  // A width of 101 gives 50 to the cancel and 51 to the generation, as long as both captions fit;
  // otherwise the size hints win and the pair grows wider than the old button.
  const int half = std::max(listButtonWidth_ / 2, bnToList->sizeHint().width());
  bnToList->setFixedWidth(half);
  bnToFormula->setFixedWidth(std::max(listButtonWidth_ - listButtonWidth_ / 2, bnToFormula->sizeHint().width()));
  bnToFormula->setToolTip(QString::fromUtf8("今画面表示されている断面リストを基に計算式を作成します。"));
  bnToFormula->show();
  // The area covers the earthwork grids and half of the first band.
  // (The bands' fixed heights: their geometry may not be laid out yet.)
  const int band1 = Bands[0]->maximumHeight();
  int height = band1 / 2 + Bands[1]->maximumHeight() + Bands[2]->maximumHeight() - 2;
  for (QFrame* bevel : Bevels) height += bevel->maximumHeight();
  // The rounding matches the height sum above: of a band of 101 the area takes 50 and the band
  // keeps 51, so no pixel is counted twice.
  Bands[0]->setFixedHeight(band1 - band1 / 2);
  for (QWidget* w : {static_cast<QWidget*>(Bands[1]), static_cast<QWidget*>(Bands[2]),
                     static_cast<QWidget*>(Bevels[0]), static_cast<QWidget*>(Bevels[1])}) {
    w->hide();
  }
  // The window keeps its size: the area takes what the hidden bands leave
  // (band 1's half its least).
  const QSize size = this->size();
  // The inner layout is activated before the outer one so that the hidden bands no longer count
  // when the window's layout is worked out. The resize afterwards restores the size read above.
  pnCalFormBase->setMinimumHeight(0);
  pnCalFormBase->layout()->activate();
  pnSection->setFixedHeight(std::max(height, 120));
  layout()->activate();
  resize(size);
  // These controls stay off while the area is open. CloseSectionInput turns the same seven on
  // again, so the two lists must be kept alike.
  for (QWidget* w : std::initializer_list<QWidget*>{btnErase, btBack, btFore, btNext, btnIni, cbCopyOpt, btREinput}) {
    w->setEnabled(false);
  }
  {
    // The chooser sends no signals while its list is rebuilt; the block ends with this scope. The
    // edit text then shows the current entry's name.
    QSignalBlocker block(cbStepType);
    cbStepType->clear();
    for (const std::string& item : sections_.ChooserItems()) cbStepType->addItem(Q(item));
    cbStepType->setEditable(true);
    cbStepType->setEditText(Q(sheet_.CurrentEntry.Name()));
  }
  pnReBar1Head->setText(QString::fromUtf8(sections_.Stair() ? "階段と踊場の配筋と基本サイズ" : "パラペット1 "));
  // Tables of the kind.
  sgrListEdit->SetRowCount(sections_.BarTableRows());
  // One more than the number of sizes, since column 0 is kept but hidden and the sizes start at
  // column 1.
  const int sizeCols = sections_.SizeColumns() + 1;
  sgrReBar1Edit->SetColCount(sizeCols);
  sgrReBar2Edit->SetColCount(OptSections::kRailColumns + 1);
  FillSectionSizes();
  FillSectionBars();
  SetMiceTableTitles();
  pnSection->show();
  LayOutSectionArea();
  // Must follow LayOutSectionArea: the editor is placed from the cell's rectangle, which is right
  // only once the column widths are set.
  FocusSizeCell(1, 1);
}

// Puts the widgets back as they were before bnToListClick. It does not touch sections_, so the
// caller must have cancelled or generated first.
void TOptCal::CloseSectionInput() {
  edStepList->resize(0, edStepList->height());
  for (std::size_t t = 1; t <= 2; ++t) SizeEditors[t]->resize(0, SizeEditors[t]->height());
  pnSection->setFixedHeight(0);
  for (QWidget* w : {static_cast<QWidget*>(Bands[1]), static_cast<QWidget*>(Bands[2]),
                     static_cast<QWidget*>(Bevels[0]), static_cast<QWidget*>(Bevels[1])}) {
    w->show();
  }
  const QSize size = this->size();
  pnCalFormBase->layout()->activate();
  layout()->activate();
  resize(size);
  LayOutBands();
  LayOutColumns();
  bnToList->setText(QString::fromUtf8(kSectionListCaption));
  // Without a saved width the button is taken to be at half size and is doubled, for example from
  // 50 to 100.
  bnToList->setFixedWidth(listButtonWidth_ > 0 ? listButtonWidth_ : bnToList->width() * 2);
  bnToFormula->setFixedWidth(0);
  bnToFormula->hide();
  // Enables them without asking whether they were enabled before the area opened.
  for (QWidget* w : std::initializer_list<QWidget*>{btnErase, btBack, btFore, btNext, btnIni, cbCopyOpt, btREinput}) {
    w->setEnabled(true);
  }
}

// A kind below 8 returns at once and leaves the area as it is. Otherwise the formulas are
// generated first, so that the header and rows shown afterwards come from the updated sheet.
void TOptCal::bnToFormulaClick() {
  if (sheet_.Kind < 8) return;
  sections_.Generate();
  CloseSectionInput();
  ShowOptHeader();
  ShowOptEntry();
  FocusWidget(edName);
}

void TOptCal::btREinputClick() { FocusWidget(edName); }

// --- Layout and pictures --------------------------------------------------------------

void TOptCal::LayOutSectionArea() {
  const int W = pnSection->width(), H = pnSection->height();
  const bool stair = sections_.Stair();
  const int w1 = stair ? W / 2 : W * 2 / 3;
  const int w2 = stair ? W / 5 : 0;
  pnMice_ReBar1->setGeometry(0, 0, w1, H);
  pnMice_ReBar2->setGeometry(w1, 0, w2, H);
  pnMice_ReBar2->setVisible(w2 > 0);
  pnListEdit->setGeometry(w1 + w2, 0, std::max(0, W - w1 - w2), H);
  // What the heading and the size table leave; both pictures use the same height, so their tables
  // line up.
  const int pictureH = std::max(0, H - kHeadHeight - kSizePanelHeight);
  pnReBar1Head->setGeometry(0, 0, w1, kHeadHeight);
  pbMice_ReBar1->setGeometry(0, kHeadHeight, w1, pictureH);
  sgrReBar1Edit->setGeometry(0, H - kSizePanelHeight, w1, kSizePanelHeight);
  Panel2->setGeometry(0, 0, w2, kHeadHeight);
  pbMice_ReBar2->setGeometry(0, kHeadHeight, w2, pictureH);
  sgrReBar2Edit->setGeometry(0, H - kSizePanelHeight, w2, kSizePanelHeight);
  sgrListEdit->setGeometry(0, 0, pnListEdit->width(), H);

  // Size tables: row height 20, column 0 hidden, the last column 2 narrower.
  const int n = sections_.SizeColumns();
  for (StringGrid* g : {sgrReBar1Edit, sgrReBar2Edit}) {
    g->SetRowHeights(0, 20);
    g->SetRowHeights(1, 20);
    g->SetColWidths(0, 0);
  }
  // With a width of 500 and n = 5 this gives 497 / 5 = 99, and the last column gets 97. n must be
  // at least 1, as it is the divisor.
  const int sizeW = (sgrReBar1Edit->width() - n + 2) / n;
  for (int c = 1; c <= n; ++c) sgrReBar1Edit->SetColWidths(c, c == n ? sizeW - 2 : sizeW);
  for (int c = 1; c <= OptSections::kRailColumns; ++c) sgrReBar2Edit->SetColWidths(c, (sgrReBar2Edit->width() - 1) / 3);

  // Bar table: five columns, the last row hidden; the chooser over the corner.
  const int colW = (sgrListEdit->width() - 3) / 5;
  // A height of 376 gives rows of 20, or 19 for a stair, whose rows are made one pixel lower.
  const int rowH = (sgrListEdit->height() - 16) / 18 - (stair ? 1 : 0);
  for (int c = 0; c < 5; ++c) sgrListEdit->SetColWidths(c, colW);
  const int rows = sections_.BarTableRows();
  // The last row gets height 0; sgrListEditClick and PlaceStepEditor count on it being out of
  // reach.
  for (int r = 0; r < rows; ++r) sgrListEdit->SetRowHeights(r, r == rows - 1 ? 0 : std::max(1, rowH));
  cbStepType->setGeometry(1, 1, std::max(0, colW - 1), std::max(0, rowH - 1));
  cbStepType->raise();
  pbMice_ReBar1->Invalidate();
  pbMice_ReBar2->Invalidate();
  pbMice_ReBar1->update();
  pbMice_ReBar2->update();
}

void TOptCal::DrawMicePanels() {
  LayOutSectionArea();
  SetMiceTableTitles();
  pbMice_ReBar1->Repaint();
  pbMice_ReBar2->Repaint();
}

// The title lists are indexed by row or column number, so each loop starts at 1 and position 0 is
// passed over.
void TOptCal::SetMiceTableTitles() {
  const bool stair = sections_.Stair();
  const auto rows = OptSections::BarRowTitles(stair);
  for (std::size_t r = 1; r < rows.size(); ++r) sgrListEdit->SetCells(0, static_cast<int>(r), rows[r]);
  const char* cols[5] = {"", "径(D)", "本数", "定着１", "定着２"};
  for (int c = 1; c < 5; ++c) sgrListEdit->SetCells(c, 0, cols[c]);
  const auto sizes = OptSections::SizeTitles(stair);
  for (std::size_t c = 1; c < sizes.size(); ++c) sgrReBar1Edit->SetCells(static_cast<int>(c), 0, sizes[c]);
  const auto rails = OptSections::RailTitles();
  for (std::size_t c = 1; c < rails.size(); ++c) sgrReBar2Edit->SetCells(static_cast<int>(c), 0, rails[c]);
}

// The texts count from 0 and the columns from 1, so text 0 goes to column 1. The rail table is
// filled for a stair only, as it is hidden otherwise.
void TOptCal::FillSectionSizes() {
  const auto first = sections_.SizeTexts(1);
  for (std::size_t c = 0; c < first.size(); ++c) sgrReBar1Edit->SetCells(static_cast<int>(c) + 1, 1, first[c]);
  if (sections_.Stair()) {
    const auto rail = sections_.SizeTexts(2);
    for (std::size_t c = 0; c < rail.size(); ++c) sgrReBar2Edit->SetCells(static_cast<int>(c) + 1, 1, rail[c]);
  }
}

void TOptCal::FillSectionBars() {
  for (int r = 1; r <= sections_.LastBarRow(); ++r) {
    const int bar = sections_.BarOfRow(r);
    // A row without a bar is blanked explicitly, or it would keep text from an earlier filling.
    if (bar == 0) {
      for (int c = 1; c <= 4; ++c) sgrListEdit->SetCells(c, r, "");
      continue;
    }
    sgrListEdit->SetCells(1, r, sections_.DiameterText(bar));
    sgrListEdit->SetCells(2, r, sections_.FormatBarCount(bar));
    sgrListEdit->SetCells(3, r, sections_.AnchorText(bar, 1));
    sgrListEdit->SetCells(4, r, sections_.AnchorText(bar, 2));
  }
}

// A refused choice leaves the table untouched. An accepted one refreshes the bars only; the size
// tables keep their texts.
void TOptCal::cbStepTypeChange(int index) {
  if (!sections_.ChooseRecord(index)) return;
  FillSectionBars();
}

void TOptCal::HitMiceLabel1(int x, int y) {
  // The qualified name is needed: inside this method the plain name finds the member itself, which
  // hides the free function. Redrawing only on true spares a repaint for every mouse move.
  if (::mirn::HitMiceLabel1(Mice, x, y)) DrawMicePanels();
}

void TOptCal::HitMiceLabel2(int x, int y) {
  if (::mirn::HitMiceLabel2(Mice, x, y)) DrawMicePanels();
}

// --- The bar table's editor ----------------------------------------------------------

void TOptCal::sgrListEditClick(int col, int row) {
  // Heading rows and the hidden last row open no editor.
  if (col < 1 || col > 4 || row < 1 || row > sections_.LastBarRow()) return;
  if (OptSections::IsHeadingRow(sections_.Stair(), row)) return;
  // PlaceStepEditor does not record the cell, and StepEditorKey works from these two fields, so
  // they must be set along with it.
  StepCol = col;
  StepRow = row;
  PlaceStepEditor(col, row);
}

// Lays the editor over a cell by adding up the columns and rows before it, with one pixel for each
// grid line: with columns 60 wide, column 2 starts 122 pixels in. The text is reloaded from the
// cell, so typing that was not entered is dropped.
void TOptCal::PlaceStepEditor(int col, int row) {
  StringGrid* g = sgrListEdit;
  int left = g->x(), top = g->y();
  for (int c = 0; c < col; ++c) left += g->ColWidths(c) + 1;
  for (int r = 0; r < row; ++r) top += g->RowHeights(r) + 1;
  const int width = row >= sections_.BarTableRows() - 1 ? 0 : g->ColWidths(col);
  edStepList->setGeometry(left, top, width, std::max(g->RowHeights(1), 16));
  edStepList->setText(Q(g->Cells(col, row)));
  edStepList->raise();
  g->SetCurrent(col, row);
  FocusWidget(edStepList);
  edStepList->setCursorPosition(static_cast<int>(edStepList->text().size()));
}

// Enter hands the text to the engine, stores the answer in the cell and moves on; the arrows move
// without storing. A false return leaves the key to the edit itself.
bool TOptCal::StepEditorKey(int key) {
  const bool stair = sections_.Stair();
  const int last = sections_.LastBarRow();
  const int bar = sections_.BarOfRow(StepRow);
  // Rows 7 and 12 of the stair table are headings: a move lands beyond them.
  auto skipDown = [&](int row) { return stair && (row == 7 || row == 12) ? row + 1 : row; };
  // One step is enough because the two headings are not adjacent: up from row 8 lands on 6, down
  // from row 6 lands on 8.
  auto skipUp = [&](int row) { return stair && (row == 7 || row == 12) ? row - 1 : row; };
  if (IsEnter(key)) {
    if (bar == 0) return true;
    const std::string text = S(edStepList->text());
    std::string shown;
    switch (StepCol) {
      case 1:
        shown = sections_.ParseBarDiameter(text, bar);
        break;
      case 2:
        shown = sections_.ParseBarCount(text, bar);
        break;
      default: {
        auto anchor = sections_.ParseAnchor(text, bar, StepCol == 3 ? 1 : 2);
        // A refused anchor leaves the cell and the typed text alone, so the user can correct it in
        // place.
        if (!anchor) {
          FocusWidget(edStepList);
          return true;
        }
        shown = *anchor;
        break;
      }
    }
    // The cell gets the engine's form of the value, not the text as typed.
    sgrListEdit->SetCells(StepCol, StepRow, shown);
    if (StepCol == 1 && text == "D") {
      // No bar: straight on to the next row's diameter.
      if (StepRow < last) StepRow = skipDown(StepRow + 1);
    } else if (StepCol < 4) {
      ++StepCol;
    } else if (StepRow < last) {
      // Past the anchors: the next row; the last row keeps its cell.
      StepCol = 1;
      StepRow = skipDown(StepRow + 1);
    }
    // Even when the cell has not changed, as at the end of the last row, this reloads the editor
    // with the stored form.
    PlaceStepEditor(StepCol, StepRow);
    return true;
  }
  switch (key) {
    case Qt::Key_Space:
      if (StepCol == 2 && bar > 0) edStepList->setText(Q(sections_.ToggleBarForm(bar)));
      else edStepList->setCursorPosition(static_cast<int>(edStepList->text().size()));
      return false;  // the blank is typed after the mark
    case Qt::Key_Left:
      // At an edge the column stays, but the editor is still placed again. The arrows therefore
      // never move the caret within the text.
      if (StepCol > 1) --StepCol;
      break;
    case Qt::Key_Right:
      if (StepCol < 4) ++StepCol;
      break;
    case Qt::Key_Up:
      if (StepRow > 1) StepRow = skipUp(StepRow - 1);
      break;
    case Qt::Key_Down:
      if (StepRow < last) StepRow = skipDown(StepRow + 1);
      break;
    default:
      return false;
  }
  PlaceStepEditor(StepCol, StepRow);
  return true;
}

// --- The size tables ----------------------------------------------------------------------

void TOptCal::FocusSizeCell(int table, int col) {
  StringGrid* g = table == 1 ? sgrReBar1Edit : sgrReBar2Edit;
  QLineEdit* e = SizeEditors[static_cast<std::size_t>(table)];
  for (int t = 1; t <= 2; ++t) {
    if (t != table) SizeEditors[static_cast<std::size_t>(t)]->resize(0, 20);
  }
  // StepCol and StepRow are shared with the bar table, so its last position is lost here.
  SizeTable = table;
  StepCol = col;
  StepRow = 1;
  g->SetCurrent(col, 1);
  const QRect cell = g->CellRect(col, 1);
  e->setGeometry(g->x() + cell.x() + 1, g->y() + cell.y() + 1, cell.width(), std::max(cell.height(), 18));
  e->setText(Q(g->Cells(col, 1)));
  e->raise();
  e->show();
  FocusWidget(e);
  e->selectAll();
}

bool TOptCal::SizeTableKey(int table, int key) {
  StringGrid* g = table == 1 ? sgrReBar1Edit : sgrReBar2Edit;
  QLineEdit* e = SizeEditors[static_cast<std::size_t>(table)];
  const int lastCol = table == 1 ? sections_.SizeColumns() : OptSections::kRailColumns;
  int col = StepCol;
  if (IsEnter(key)) {
    const std::string typed = S(e->text());
    // The engine numbers the sizes of both tables in one run: the rail's columns come after 9, so
    // its column 1 is size 10.
    auto shown = sections_.StoreSectionSize(typed, table == 1 ? col : col + 9);
    if (!shown) {
      // Refused text stays visible in the cell, and the editor does not move.
      g->SetCells(col, 1, typed);
      return true;
    }
    g->SetCells(col, 1, *shown);
    if (col < lastCol) {
      FocusSizeCell(table, col + 1);
    } else if (table == 1 && sections_.Stair()) {
      FocusSizeCell(2, 1);
    } else {
      e->resize(0, e->height());
      // Still holding the last size column, these must go back to 1 before the bar table's editor
      // opens, or its next key would act on the wrong cell.
      StepCol = 1;
      StepRow = 1;
      PlaceStepEditor(1, 1);
    }
    return true;
  }
  switch (key) {
    case Qt::Key_Left:
      if (col > 1) FocusSizeCell(table, col - 1);
      return true;
    case Qt::Key_Right:
      if (col < lastCol) FocusSizeCell(table, col + 1);
      return true;
    case Qt::Key_Space:
    // Taken without effect: a size table has a single row of values, and a blank is not let into
    // the text.
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace mirn
