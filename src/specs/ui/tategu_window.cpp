/*
 * Runs the openings window: table_ holds the data, the string grid shows it, and grid_ applies the
 * entry rules to the table. FormShow reads the files into table_ and ShowTable copies it to the
 * cells. From then on most handlers follow one cycle: take the touched rows from the cells, let
 * grid_ change the table, show those rows again and put the cursor where grid_ says. A row must be
 * taken before grid_ works on it, or the newest typing is missing from the table. Printing and
 * closing take all rows, check them and save.
 */
#include "specs/ui/tategu_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "core/text_helpers.h"
#include "lists/section_lists.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"
#include "specs/opening_shapes.h"
#include "specs/openings_print.h"

namespace mirn {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
}  // namespace

// Members are initialized in the order the class declares them, so table_ must stay declared
// before grid_, which is built from it.
Tfm_Tategu::Tfm_Tategu(ProgramState& state, QWidget* owner)
    : QDialog(owner), state_(state), grid_(table_, state.WallMode) {
  setObjectName("fm_Tategu");
  setWindowTitle(U(kCaption));
  auto* root = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  Print1 = menu->addAction(U("印刷"));
  root->setMenuBar(menu);
  connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ScrollBox1");
  scroll->setFixedHeight(161);
  ScrollBox1 = scroll;
  auto* pictures = new QWidget;
  auto* pg = new QGridLayout(pictures);
  pg->setSpacing(4);
  // Shapes 1 to 16 fill two rows of eight; shape 9, for example, gives row 1, column 0.
  for (int s = 1; s <= 16; ++s) {
    auto* box = new PaintBox(pictures);
    box->setObjectName(QString("Image%1").arg(s));
    box->setFixedSize(kOpeningShapePicture, kOpeningShapePicture);
    // The shape number is captured by value because the box paints long after the loop variable is
    // gone.
    box->onPaint = [s](Canvas& c) { DrawOpeningShape(c, s); };
    pg->addWidget(box, (s - 1) / 8, (s - 1) % 8);
  }
  scroll->setWidget(pictures);
  root->addWidget(scroll);

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);
  sgr_Inp_11 = new StringGrid(this);
  sgr_Inp_11->setObjectName("sgr_Inp_11");
  body->addWidget(sgr_Inp_11, 1);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(97);
  auto* pl = new QVBoxLayout(Panel1);
  pl->setContentsMargins(0, 0, 0, 0);
  lbxWallG = new QListWidget(Panel1);
  lbxWallG->setObjectName("lbxWallG");
  lbxWallG->setSortingEnabled(true);
  pl->addWidget(lbxWallG, 1);
  Button1 = new QPushButton(U("閉じる"), Panel1);
  Button1->setObjectName("Button1");
  pl->addWidget(Button1);
  // Height 0 is the closed state of the girder list; DblClick opens it and Button1Click closes it
  // again.
  Panel1->setFixedHeight(0);
  body->addWidget(Panel1, 0, Qt::AlignTop);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(lbxWallG, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    lbxWallGClick(lbxWallG->row(item));
  });

  // The button is a child of the grid, so FormShow can place it in grid coordinates over the
  // heading row.
  btAdvice = new QPushButton(U("？"), sgr_Inp_11);
  btAdvice->setObjectName("btAdvice");
  QFont bold = btAdvice->font();
  bold.setBold(true);
  btAdvice->setFont(bold);
  btAdvice->installEventFilter(this);

  // True is returned for Enter alone: KeyDown has then already placed the cursor or moved the
  // focus itself.
  sgr_Inp_11->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    KeyDown(key);
    return IsEnter(key);
  };
  sgr_Inp_11->onKeyPress = [this](std::string& ch) { KeyPress(ch); };
  sgr_Inp_11->onKeyUp = [this](int key, Qt::KeyboardModifiers) { KeyUp(key); };
  sgr_Inp_11->onMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { MouseUp(); };
  sgr_Inp_11->onDblClick = [this](int, int) { DblClick(); };
  resize(760, 640);
}

void Tfm_Tategu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Qt sends a show event each time the window appears again; without the flag the files would be
  // read over unsaved edits.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void Tfm_Tategu::FormShow() {
  shown_ = true;
  Panel1->setFixedHeight(0);
  setWindowTitle(U(kCaption));
  StringGrid* g = sgr_Inp_11;
  g->SetColCount(9);
  g->SetRowCount(kOpeningRows + 1);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetDefaultRowHeight(20);
  g->SetEditing(true);
  const char* headings[9] = {"", "形", "建具名称", "壁梁", "ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
  for (int c = 0; c < 9; ++c) g->SetCells(c, 0, headings[c]);
  const bool wall = state_.WallMode == kWallModeGirders;
  const int u = std::max(20, g->width() / 19);
  g->SetColWidths(0, u);
  g->SetColWidths(1, u);
  g->SetColWidths(2, 3 * u);
  // Without wall girders the column gets width 0 but is not removed, so column numbers 4 to 8 mean
  // the same in both modes.
  g->SetColWidths(3, wall ? 3 * u : 0);
  // The widths add up to 18 units with the girder column, and a unit is a 19th of the grid width
  // but at least 20. A 760 wide grid gives 40 per unit, so 120 for the name.
  for (int c = 4; c <= 8; ++c) g->SetColWidths(c, 2 * u);
  for (int r = 1; r <= kOpeningRows; ++r) g->SetCells(0, r, ZeroPad(3, r));
  btAdvice->setGeometry(g->ColWidths(0) + g->ColWidths(1) + g->ColWidths(2) + 10, 2, wall ? 17 : 0, 17);

  // Wall girders of every floor, each once, sorted.
  SectionListsContext ctx;
  ctx.workPath = state_.WorkPath;
  ctx.floorCount = state_.FloorCount;
  lbxWallG->clear();
  for (const std::string& name : LoadWallGirderNames(ctx)) lbxWallG->addItem(U(name));

  // Rows are emptied first, so nothing from an earlier showing stays in a row that the read does
  // not fill.
  for (auto& row : table_.rows) row.Clear();
  try {
    Tategu_Read(table_, state_.WorkPath);
  } catch (const std::runtime_error& e) {
    Dialogs().Error(e.what(), false);
  }
  grid_.col = 2;
  grid_.row = 1;
  ShowTable();
  PlaceCursor();
}

// The row index is not checked here, unlike in TakeRow, so callers must pass 1 to kOpeningRows.
void Tfm_Tategu::ShowRow(int r) {
  OpeningRow& row = table_.rows[static_cast<std::size_t>(r)];
  for (int c = 1; c <= 8; ++c) {
    if (sgr_Inp_11->Cells(c, r) != row.Cell(c)) sgr_Inp_11->SetCells(c, r, row.Cell(c));
  }
}

void Tfm_Tategu::TakeRow(int r) {
  if (r < 1 || r > kOpeningRows) return;
  OpeningRow& row = table_.rows[static_cast<std::size_t>(r)];
  for (int c = 1; c <= 8; ++c) row.Cell(c) = sgr_Inp_11->Cells(c, r);
}

void Tfm_Tategu::ShowTable() {
  for (int r = 1; r <= kOpeningRows; ++r) ShowRow(r);
}

void Tfm_Tategu::SyncCursorFromGrid() {
  // The open editor's text must reach its cell before any TakeRow reads the cells.
  sgr_Inp_11->CommitEdit();
  // Column 0 and row 0 hold numbers and headings, so the cursor is kept within the data cells.
  grid_.col = std::clamp(sgr_Inp_11->Col(), 1, 8);
  grid_.row = std::clamp(sgr_Inp_11->Row(), 1, kOpeningRows);
}

void Tfm_Tategu::PlaceCursor() { sgr_Inp_11->SetCurrent(grid_.col, grid_.row); }

void Tfm_Tategu::KeyDown(int key) {
  // Only the keys that act on the cell take the open editor's text; others
  // go on to the editor.
  if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down) {
    SyncCursorFromGrid();
  } else {
    grid_.col = std::clamp(sgr_Inp_11->Col(), 1, 8);
    grid_.row = std::clamp(sgr_Inp_11->Row(), 1, kOpeningRows);
  }
  const int c = grid_.col, r = grid_.row;
  if (IsEnter(key)) {
    TakeRow(r);
    const bool ok = grid_.Enter();
    // r is the row before Enter moved the cursor; it and its neighbours are redrawn, with the
    // range cut at the ends of the table.
    for (int rr = std::max(1, r - 1); rr <= std::min(kOpeningRows, r + 1); ++rr) ShowRow(rr);
    if (ok && grid_.leftGrid) {
      // In wall girder mode this focus change also brings up the advice, through eventFilter.
      btAdvice->setFocus();
      return;
    }
    PlaceCursor();
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    TakeRow(r);
    // No PlaceCursor follows here: the grid makes the move itself, and the handlers read the new
    // position from it later.
    grid_.TidyBeforeRowMove();
    ShowRow(r);
    return;
  }
  // First-key rule of the shape and length columns.
  if (IsArrow(key) || key == Qt::Key_Shift || key == Qt::Key_Control) return;
  // The first key in a cell wipes its old value, and EditCol and EditRow then mark the cell so
  // later keys add to it. Typing 12 over 900 clears at the 1 and leaves the cell alone at the 2.
  // Cell and table are cleared together to stay equal.
  if ((c == 1 || c >= 4) && (c != grid_.EditCol || r != grid_.EditRow)) {
    sgr_Inp_11->SetCells(c, r, "");
    table_.rows[static_cast<std::size_t>(r)].Cell(c).clear();
    grid_.EditCol = c;
    grid_.EditRow = r;
  }
}

// Works on the position that KeyDown stored for the same key. Emptying the character drops it,
// which keeps asterisks out of the cells.
void Tfm_Tategu::KeyPress(std::string& character) {
  if (character == "*") {
    character.clear();
    return;
  }
  const int c = grid_.col, r = grid_.row;
  // The girder column has its first-key rule here; the carriage return is left out so that Enter
  // does not wipe the name.
  if (c == 3 && character != "\r" && (c != grid_.EditCol || r != grid_.EditRow)) {
    sgr_Inp_11->SetCells(c, r, "");
    table_.rows[static_cast<std::size_t>(r)].Cell(c).clear();
    grid_.EditCol = c;
    grid_.EditRow = r;
  }
}

void Tfm_Tategu::KeyUp(int key) {
  // Row 0 means no cell is marked as edited, so there is nothing to tidy.
  if (grid_.EditRow == 0) return;
  if (!(IsEnter(key) || IsArrow(key))) return;
  const int editRow = grid_.EditRow;
  grid_.col = std::clamp(sgr_Inp_11->Col(), 1, 8);
  grid_.row = std::clamp(sgr_Inp_11->Row(), 1, kOpeningRows);
  // The cursor may have left the edited row by now, so both that row and the current one are
  // taken, tidied and shown.
  TakeRow(editRow);
  TakeRow(grid_.row);
  grid_.TidyAfterKeyUp();
  ShowRow(editRow);
  ShowRow(grid_.row);
  PlaceCursor();
}

void Tfm_Tategu::MouseUp() {
  SyncCursorFromGrid();
  // The row is remembered before the tidy, so the right row is redrawn even if EditRow changes.
  const int editRow = grid_.EditRow;
  if (editRow > 0) TakeRow(editRow);
  TakeRow(grid_.row);
  grid_.TidyAfterClick();
  if (editRow > 0) ShowRow(editRow);
  ShowRow(grid_.row);
  PlaceCursor();
}

void Tfm_Tategu::DblClick() {
  if (state_.WallMode != kWallModeGirders) return;
  Panel1->setFixedHeight(300);
}

void Tfm_Tategu::Button1Click() { Panel1->setFixedHeight(0); }

void Tfm_Tategu::lbxWallGClick(int index) {
  if (state_.WallMode != kWallModeGirders || index < 0 || index >= lbxWallG->count()) return;
  SyncCursorFromGrid();
  if (grid_.col != 3) return;
  const std::string name = lbxWallG->item(index)->text().toStdString();
  table_.rows[static_cast<std::size_t>(grid_.row)].wallGirder = name;
  ShowRow(grid_.row);
  // Stepping down lets repeated clicks in the list fill one row after another; at the last row the
  // cursor stays.
  if (grid_.row < kOpeningRows) ++grid_.row;
  PlaceCursor();
  sgr_Inp_11->setFocus();
}

void Tfm_Tategu::btAdviceEnter() {
  if (state_.WallMode != kWallModeGirders) return;
  Dialogs().Message(kAdvice);
}

bool Tfm_Tategu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btAdvice && event->type() == QEvent::FocusIn) btAdviceEnter();
  // The event is passed on, so the button still handles its own focus change.
  return QDialog::eventFilter(watched, event);
}

bool Tfm_Tategu::Save() {
  try {
    Tategu_Write(table_, state_.WorkPath, state_.WallMode);
  } catch (const std::runtime_error& e) {
    Dialogs().Error(e.what(), false);
    return false;
  }
  return true;
}

void Tfm_Tategu::Print1Click() {
  SyncCursorFromGrid();
  for (int r = 1; r <= kOpeningRows; ++r) TakeRow(r);
  if (!ConfirmShapelessRows(table_)) return;
  if (!Save()) return;
  // The table is read back after the save, so grid and printout show what the files return.
  for (auto& row : table_.rows) row.Clear();
  try {
    Tategu_Read(table_, state_.WorkPath);
  } catch (const std::runtime_error& e) {
    Dialogs().Error(e.what(), false);
  }
  ShowTable();
  try {
    PrintOpeningTable(ThePrinter(), table_, state_.ProjectHeader.ProjectTitle());
  } catch (const PrinterError& e) {
    Dialogs().Error(e.what(), false);
  }
}

bool Tfm_Tategu::FormClose() {
  SyncCursorFromGrid();
  for (int r = 1; r <= kOpeningRows; ++r) TakeRow(r);
  if (!ConfirmShapelessRows(table_)) return false;
  Save();
  ShowTable();
  return true;
}

// QDialog's accept and reject both end here. Returning before QDialog::done keeps the window open
// when FormClose refuses, and closed_ is set only after it agrees, so the check and save are not
// repeated.
void Tfm_Tategu::done(int r) {
  if (!closed_) {
    if (!FormClose()) return;
    closed_ = true;
  }
  QDialog::done(r);
}

// The owner deletes the window as its child; with a null owner the caller has to.
QDialog* CreateTateguWindow(ProgramState& state, QWidget* owner) { return new Tfm_Tategu(state, owner); }

}  // namespace mirn
