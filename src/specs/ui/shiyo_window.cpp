/*
 * Edits the spec files of a project through state_, which works on the loaded data_ and decides
 * what each entry means. A cell handler commits the open edit, passes the text to state_ and
 * writes back the text it returns. Actions that may change the rule table go through
 * SetShiyoGridCaptions, which refreshes state_ before the grids are redrawn from it. FormShow has
 * to load data_ and set the starting kind, pattern and floor count before the handlers are used,
 * and done saves the data once.
 */
#include "specs/ui/shiyo_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/string_grid.h"
#include "specs/ui/joint_dialog.h"

namespace mirn {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
constexpr int kKinds[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
// Indexed by kind number, 1 to 12, which is why slot 0 is empty. The captions below use the same
// index.
const char* const kKindButtonNames[13] = {"",    "btF", "btFC", "btR", "btFG", "btC",      "btG",
                                          "btS", "btD", "btW",  "btCantiS", "btCG", "btVoidS"};
const char* const kKindButtonCaptions[13] = {"",   "基礎", "基礎柱",         "耐圧版", "地中梁",     "柱",   "梁",
                                             "床", "土間(ＤＳスラブ)", "壁", "ＣＳスラブ", "ＣＧ梁", "ＶＳスラブ"};

// Gives one fixed row and one fixed column; the rule table overrides both afterwards.
StringGrid* Grid(const char* name, int cols, int rows, QWidget* parent) {
  auto* g = new StringGrid(parent);
  g->setObjectName(name);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetDefaultRowHeight(20);
  return g;
}
}  // namespace

// state_ is constructed on data_ and keeps working on that same object, so later loads assign into
// data_ in place. Grids get provisional sizes here and their contents in FormShow.
TShiyo::TShiyo(ProgramState& state, TInputDefaultsRec& names, QWidget* owner)
    : QDialog(owner), program_(state), names_(names), state_(data_, names) {
  setObjectName("Shiyo");
  setWindowTitle(U(kCaption));
  auto* root = new QVBoxLayout(this);

  // Top bar.
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  top->addWidget(new QLabel(U("仕様基本データ"), this));
  lblSection = new QLabel(this);
  lblShiyo = new QLabel(this);
  for (QLabel* l : {lblSection, lblShiyo}) {
    l->setStyleSheet("background: yellow");
    l->setMinimumWidth(90);
    top->addWidget(l);
  }
  lblSection->setObjectName("lblSection");
  lblShiyo->setObjectName("lblShiyo");
  cbShiyoCopy = new QComboBox(this);
  cbShiyoCopy->setObjectName("cbShiyoCopy");
  cbShiyoCopy->setEditable(true);
  WidenComboToText(*cbShiyoCopy, U("仕様コピー"));
  top->addWidget(cbShiyoCopy);
  btKikaku = new QPushButton(U("規格入力"), this);
  btKikaku->setObjectName("btKikaku");
  top->addWidget(btKikaku);
  Button2 = new QPushButton(U("印刷"), this);
  Button2->setObjectName("Button2");
  top->addWidget(Button2);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setStyleSheet("color: navy");
  top->addWidget(Label1, 1);

  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);

  // Left: kind buttons, pattern buttons, rename panel.
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  for (int k = 1; k <= 12; ++k) {
    auto* b = new QPushButton(U(kKindButtonCaptions[k]), this);
    b->setObjectName(kKindButtonNames[k]);
    kindButtons[static_cast<std::size_t>(k)] = b;
    b->setFixedWidth(130);
    left->addWidget(b);
    // Kind 11 keeps its place in the column but is disabled, and the continue leaves it without a
    // click handler.
    if (k == 11) {
      b->setEnabled(false);
      continue;
    }
    connect(b, &QPushButton::clicked, this, [this, k] { btFClick(k); });
  }
  btnHokyoF = new QPushButton(U("基礎接合部"), this);
  btnHokyoF->setObjectName("btnHokyoF");
  left->addWidget(btnHokyoF);
  // Pattern p is 0 to 4 while the object names run from btPtn1 to btPtn5. The buttons have no text
  // until PutPatternCaptions runs.
  for (int p = 0; p < 5; ++p) {
    auto* b = new QPushButton(this);
    b->setFixedWidth(130);
    b->setObjectName(QString("btPtn%1").arg(p + 1));
    btPtn[static_cast<std::size_t>(p)] = b;
    left->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, p] { btPtnClick(p); });
  }
  Button1 = new QPushButton(U("仕様名変更"), this);
  Button1->setObjectName("Button1");
  left->addWidget(Button1);
  pnNameChg = new QWidget(this);
  pnNameChg->setObjectName("pnNameChg");
  auto* pl = new QVBoxLayout(pnNameChg);
  pl->setContentsMargins(0, 0, 0, 0);
  sgrNameChg = Grid("sgrNameChg", 2, 6, pnNameChg);
  sgrNameChg->SetEditing(true);
  pl->addWidget(sgrNameChg, 1);
  Panel16 = new QPushButton(U("終了"), pnNameChg);
  Panel16->setObjectName("Panel16");
  pl->addWidget(Panel16);
  // A height of 0 folds the rename panel away; Button1Click opens it and Panel16Click folds it
  // again.
  pnNameChg->setFixedHeight(0);
  left->addWidget(pnNameChg);
  left->addStretch(1);

  // Centre: the rule table.
  sgrShiyoBase = Grid("sgrShiyoBase", kSpecGridCols, kSpecGridRows, this);
  // With two caption columns, grade columns start at grid column 2, the offset that the key
  // handler below subtracts.
  sgrShiyoBase->SetFixedCols(2);
  sgrShiyoBase->SetFixedRows(0);  // row 0 holds the grade names
  sgrShiyoBase->SetEditing(true);
  sgrShiyoBase->SetDefaultColWidth(64);
  body->addWidget(sgrShiyoBase, 5);
  // A child of the rule table, so it lies over that table's cells and its geometry is relative to
  // them.
  sgrkikakuInput = Grid("sgrkikakuInput", 2, 10, sgrShiyoBase);
  sgrkikakuInput->SetEditing(true);
  sgrkikakuInput->setGeometry(0, 0, 0, 0);
  sgrkikakuInput->hide();
  popup = new QMenu(this);
  QAction* copy1 = popup->addAction(U("列コピー（規格毎）"));
  QAction* paste1 = popup->addAction(U("貼り付け"));
  QAction* delete1 = popup->addAction(U("削除"));
  // The menu actions read popupCol_ when they are triggered, so they act on the column of the
  // latest mouse press.
  connect(copy1, &QAction::triggered, this, [this] { Copy1Click(popupCol_); });
  connect(paste1, &QAction::triggered, this, [this] { Paste1Click(popupCol_); });
  connect(delete1, &QAction::triggered, this, [this] { Delete1Click(popupCol_); });
  // A press outside the cells returns early, leaving the remembered column as it was and opening
  // no menu. With another button than the right one, the column is recorded and nothing else
  // happens.
  sgrShiyoBase->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    int col = 0, row = 0;
    if (!sgrShiyoBase->MouseToCell(QPoint(x, y), &col, &row)) return;
    popupCol_ = col;
    if (b == Qt::RightButton) popup->popup(sgrShiyoBase->viewport()->mapToGlobal(QPoint(x, y)));
  };

  // Right: type grids and names.
  auto* right = new QVBoxLayout;
  body->addLayout(right, 3);
  right->addWidget(new QLabel(U("仕様設定"), this));
  sgrShiyoType = Grid("sgrShiyoType", 10, 100, this);
  sgrShiyoType->SetEditing(true);
  right->addWidget(sgrShiyoType, 1);
  auto* sButtons = new QHBoxLayout;
  btRightCopyS = new QPushButton(U("ｺﾋﾟｰ(&R)"), this);
  btDownCopyS = new QPushButton(U("ｺﾋﾟｰ(&D)"), this);
  btRightCopyS->setObjectName("btRightCopyS");
  btDownCopyS->setObjectName("btDownCopyS");
  sButtons->addWidget(btRightCopyS);
  sButtons->addWidget(btDownCopyS);
  right->addLayout(sButtons);
  right->addWidget(new QLabel(U("コンクリートタイプ設定"), this));
  sgrConType = Grid("sgrConType", 10, 100, this);
  sgrConType->SetEditing(true);
  right->addWidget(sgrConType, 1);
  right->addWidget(new QLabel(U("↑各階各部位ごとにコンクリートのタイプを設定します。"), this));
  auto* cButtons = new QHBoxLayout;
  btRightCopy = new QPushButton(U("ｺﾋﾟｰ(&R)"), this);
  btDownCopy = new QPushButton(U("ｺﾋﾟｰ(&D)"), this);
  btRightCopy->setObjectName("btRightCopy");
  btDownCopy->setObjectName("btDownCopy");
  btDispMode = new QPushButton(U("入力モード"), this);
  btDispMode->setObjectName("btDispMode");
  cButtons->addWidget(btRightCopy);
  cButtons->addWidget(btDownCopy);
  cButtons->addWidget(btDispMode);
  right->addLayout(cButtons);
  auto* nameRow = new QHBoxLayout;
  // FormShow numbers rows 1 to kConcreteNames under the header, so the row count must stay above
  // that constant.
  sgrConName = Grid("sgrConName", 2, 101, this);
  sgrConName->SetEditing(true);
  nameRow->addWidget(sgrConName, 1);
  auto* notes = new QVBoxLayout;
  for (const char* t : {"←コンクリートタイプの出力時の項目名を登録", "（６バイト以内で登録・変更可能）",
                        "土間として集計されるのは　D( ｄ )で始まるスラブです。",
                        "コンクリート強度は表示モードでは変更できません。"}) {
    auto* l = new QLabel(U(t), this);
    l->setWordWrap(true);
    notes->addWidget(l);
  }
  notes->addStretch(1);
  nameRow->addLayout(notes, 1);
  right->addLayout(nameRow, 1);

  // Wraps a handler so that it runs for Enter alone. The inner lambda holds its own copy of f,
  // because it is still called long after this constructor has returned.
  auto enterOnly = [](std::function<void(int)> f) {
    return [f](int key, Qt::KeyboardModifiers) {
      if (!IsEnter(key)) return false;
      f(key);
      return true;
    };
  };
  sgrConType->onKeyDown = enterOnly([this](int k) { sgrConTypeKeyDown(k); });
  sgrShiyoType->onKeyDown = enterOnly([this](int k) { sgrShiyoTypeKeyDown(k); });
  sgrConName->onKeyDown = enterOnly([this](int k) { sgrConNameKeyDown(k); });
  sgrShiyoBase->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    // Updated on any key, before the Enter test, from the column current at that moment. Grid
    // column 4 gives grade 2, and a caption column would give a negative number, so it is held at
    // 0.
    state_.ShiyoGradeCol = std::max(0, sgrShiyoBase->Col() - 2);
    if (!IsEnter(key)) return false;
    sgrShiyoBaseKeyDown(key);
    return true;
  };
  // Remembers which type grid was last moved in. Clicking a copy button may take the focus, so
  // focus could not tell the copy handlers which grid is meant.
  sgrConType->onCellMoved = [this](int, int) { state_.ShiyoTypeGrid = TypeGrid::Concrete; };
  sgrShiyoType->onCellMoved = [this](int, int) { state_.ShiyoTypeGrid = TypeGrid::Spec; };
  // The cell editor is a child of the grid, so focus passing between the two must not count as
  // leaving. The exit handler runs when the old widget was inside and the new one is outside; a
  // null new widget, as when the application loses focus, counts as outside.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old && (old == sgrConName || sgrConName->isAncestorOf(old)) && now != sgrConName &&
        !sgrConName->isAncestorOf(now))
      sgrConNameExit();
  });

  connect(btDispMode, &QPushButton::clicked, this, [this] { btDispModeClick(); });
  // Both pairs of copy buttons share these handlers; the grid acted on comes from ShiyoTypeGrid,
  // not from the button pressed.
  connect(btRightCopy, &QPushButton::clicked, this, [this] { btRightCopyClick(); });
  connect(btRightCopyS, &QPushButton::clicked, this, [this] { btRightCopyClick(); });
  connect(btDownCopy, &QPushButton::clicked, this, [this] { btDownCopyClick(); });
  connect(btDownCopyS, &QPushButton::clicked, this, [this] { btDownCopyClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Panel16, &QPushButton::clicked, this, [this] { Panel16Click(); });
  connect(btKikaku, &QPushButton::clicked, this, [this] { btKikakuClick(); });
  connect(btnHokyoF, &QPushButton::clicked, this, [this] { btnHokyoFClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  // The activated signal comes from the user's choice and not from setCurrentIndex, so resetting
  // the box in code does not start another copy.
  connect(cbShiyoCopy, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cbShiyoCopyClick(i); });
  ResizeWithinScreen(*this, {1200, 760});
}

void TShiyo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

// The buttons are set first because the label takes its text from one of them. Items are added in
// pattern order, so the index of a chosen item is the pattern number. Index -1 with the edit text
// makes the box show its prompt instead of a name.
void TShiyo::PutPatternCaptions() {
  for (int p = 0; p < 5; ++p) btPtn[static_cast<std::size_t>(p)]->setText(U(data_.names.Name(p)));
  lblShiyo->setText(btPtn[static_cast<std::size_t>(state_.ShiyoPattern)]->text());
  cbShiyoCopy->clear();
  for (int p = 0; p < 5; ++p) cbShiyoCopy->addItem(U(data_.names.Name(p)));
  cbShiyoCopy->setCurrentIndex(-1);
  cbShiyoCopy->setEditText(U("仕様コピー"));
}

void TShiyo::FormShow() {
  // Also set here so that a direct call before the first show is not followed by a second load
  // from showEvent.
  shown_ = true;
  sgrkikakuInput->hide();
  pnNameChg->setFixedHeight(0);
  std::string suffix;
  folder_ = ChooseShiyoFolder(program_.WorkPath, program_.SharedPath, program_.ProjectHeader.ProjectTitle(), &suffix);
  setWindowTitle(U(std::string(kCaption) + suffix));
  // Starts from default contents, so nothing from an earlier load remains where LoadShiyoFiles
  // sets no value.
  data_ = SpecFiles();
  LoadShiyoFiles(folder_, data_);
  // Concrete-type names longer than their field: the message naming the
  // file, then the window goes on as without it.
  if (!RunGuarded([this] { CheckConcreteTypeNames(data_.type); })) data_.type = SpecFiles().type;
  state_.ShiyoKind = 1;
  state_.ShiyoPattern = 0;
  state_.DisplayMode = 0;
  // Has to be set before Floors() is asked for below, since the grids take their row count from
  // it.
  state_.FloorCount = program_.FloorCount;
  PutPatternCaptions();
  btDispMode->setText(U("入力モード"));
  sgrConType->SetEditing(true);
  const int floors = state_.Floors();
  for (StringGrid* g : {sgrConType, sgrShiyoType}) {
    g->SetRowCount(floors + 1);
    // A tenth of the visible width less one pixel, but at least 36: a viewport of 400 gives 39,
    // while 300 would give 29 and so gets 36.
    g->SetDefaultColWidth(std::max(36, g->viewport()->width() / 10 - 1));
    for (int c = 1; c <= kSpecTypeColumns; ++c) g->SetCells(c, 0, SpecTypeColumnCaption(c));
    // Floors count from 1 in both the grid and FloorNames, as row 0 holds the column captions.
    for (int f = 1; f <= floors; ++f) g->SetCells(0, f, program_.FloorNames[static_cast<std::size_t>(f)]);
  }
  sgrConName->SetCells(0, 0, "入力記号");
  sgrConName->SetCells(1, 0, "タイプ名");
  for (int r = 1; r <= kConcreteNames; ++r) sgrConName->SetCells(0, r, std::to_string(r));
  ClearSpecBaseGrid(state_.Base);
  ShowConcreteTypes();
  SetShiyoGridCaptions();
}

// Copies state_.Base to the grid, so state_ must have been refreshed first. Widths are reset for
// the two caption columns and then fitted to the new texts.
void TShiyo::ShowBaseGrid() {
  sgrShiyoBase->SetColWidths(0, 78);
  sgrShiyoBase->SetColWidths(1, 95);
  for (int c = 0; c < kSpecGridCols; ++c) {
    for (int r = 0; r < kSpecGridRows; ++r) {
      // Base is indexed by column first and row second, in the same order as the grid's Cells.
      const std::string& t = state_.Base[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (sgrShiyoBase->Cells(c, r) != t) sgrShiyoBase->SetCells(c, r, t);
    }
  }
  Label1->setText(U(state_.Label1));
  // The captions and the grades take the widths they need; the captions
  // and the first grade always show.
  for (int c = 0; c < kSpecGridCols; ++c) sgrShiyoBase->WidenColToTexts(c);
  // Adds up the two caption columns, the first grade, the frame on both sides and the vertical
  // scroll bar, so that shrinking the window cannot hide them.
  sgrShiyoBase->setMinimumWidth(sgrShiyoBase->ColWidths(0) + sgrShiyoBase->ColWidths(1) + sgrShiyoBase->ColWidths(2) +
                                2 * sgrShiyoBase->frameWidth() + sgrShiyoBase->verticalScrollBar()->sizeHint().width());
}

// The type and name grids show every column at the width its texts need,
// and every floor.
void TShiyo::FitTypeGrids() {
  for (StringGrid* g : {sgrConType, sgrShiyoType, sgrConName}) {
    for (int c = 0; c < g->ColCount(); ++c) g->WidenColToTexts(c);
    g->ShowEveryCol(36);
  }
  // The name grid is left out because its rows are concrete types, not floors.
  for (StringGrid* g : {sgrConType, sgrShiyoType}) g->ShowAtLeastRows(state_.Floors());
}

// The common redraw after a change of kind, pattern or rules. Refresh must come first, because the
// rule table and Label1 are read from what state_ holds afterwards.
void TShiyo::SetShiyoGridCaptions() {
  state_.Refresh();
  lblSection->setText(U(SpecKindCaption(state_.ShiyoKind)));
  ShowBaseGrid();
  ShowConcreteTypes();
  ShowSpecTypes();
}

void TShiyo::ShowConcreteTypes() {
  // Grid rows start at 1 and stored names at 0, so row 1 shows name 0.
  for (int r = 1; r <= kConcreteNames; ++r) sgrConName->SetCells(1, r, data_.type.ConcreteTypeName(r - 1));
  for (int f = 1; f <= state_.Floors(); ++f) {
    for (int c = 1; c <= kSpecTypeColumns; ++c) sgrConType->SetCells(c, f, state_.ConcreteTypeText(c, f));
  }
  FitTypeGrids();
}

void TShiyo::ShowSpecTypes() {
  for (int f = 1; f <= state_.Floors(); ++f) {
    for (int c = 1; c <= kSpecTypeColumns; ++c) sgrShiyoType->SetCells(c, f, state_.SpecTypeText(c, f));
  }
  FitTypeGrids();
}

void TShiyo::btFClick(int kind) {
  state_.SelectKind(kind);
  SetShiyoGridCaptions();
}

void TShiyo::btPtnClick(int pattern) {
  state_.SelectPattern(pattern);
  // Uses the pattern that state_ now holds rather than the argument, so the label agrees with the
  // selection in force.
  lblShiyo->setText(btPtn[static_cast<std::size_t>(state_.ShiyoPattern)]->text());
  SetShiyoGridCaptions();
}

// Switches between 0, where concrete types can be typed, and 1, where that grid is locked. The
// spec grid stays editable in both, and the concrete grid is redrawn under the new mode.
void TShiyo::btDispModeClick() {
  if (state_.DisplayMode == 0) {
    state_.DisplayMode = 1;
    btDispMode->setText(U("表示モード"));
    sgrConType->SetEditing(false);
  } else {
    state_.DisplayMode = 0;
    btDispMode->setText(U("入力モード"));
    sgrConType->SetEditing(true);
  }
  ShowConcreteTypes();
}

// ConcreteTypeEnter receives c and r by reference and moves them to the next cell. The entered
// cell is therefore kept in c0 and r0: the returned text goes there, and the cursor goes to the
// new c and r. The cell text is read as an argument, before the call can change them.
void TShiyo::sgrConTypeKeyDown(int key) {
  if (!IsEnter(key)) return;
  sgrConType->CommitEdit();
  int c = sgrConType->Col(), r = sgrConType->Row();
  const int c0 = c, r0 = r;
  const std::string shown = state_.ConcreteTypeEnter(c, r, sgrConType->Cells(c, r));
  sgrConType->SetCells(c0, r0, shown);
  sgrConType->SetCurrent(c, r);
}

void TShiyo::sgrShiyoTypeKeyDown(int key) {
  if (!IsEnter(key)) return;
  sgrShiyoType->CommitEdit();
  int c = sgrShiyoType->Col(), r = sgrShiyoType->Row();
  const int c0 = c, r0 = r;
  const std::string shown = state_.SpecTypeEnter(c, r, sgrShiyoType->Cells(c, r));
  sgrShiyoType->SetCells(c0, r0, shown);
  sgrShiyoType->SetCurrent(c, r);
}

// As in the type grids, but the column is always 1, so the row alone is moved by the call.
void TShiyo::sgrConNameKeyDown(int key) {
  if (!IsEnter(key)) return;
  sgrConName->CommitEdit();
  int r = sgrConName->Row();
  const int r0 = r;
  const std::string shown = state_.ConcreteNameEnter(r, sgrConName->Cells(1, r));
  sgrConName->SetCells(1, r0, shown);
  sgrConName->SetCurrent(1, r);
}

// After packing, the names and the type grid are both redrawn from the data, so the screen shows
// the packed result.
void TShiyo::sgrConNameExit() {
  sgrConName->CommitEdit();
  state_.PackConcreteNames();
  ShowConcreteTypes();
}

void TShiyo::sgrShiyoBaseKeyDown(int key) {
  if (!IsEnter(key)) return;
  sgrShiyoBase->CommitEdit();
  const int c = sgrShiyoBase->Col(), r = sgrShiyoBase->Row();
  const std::string shown = state_.BaseEnter(c, r, sgrShiyoBase->Cells(c, r));
  sgrShiyoBase->SetCells(c, r, shown);
  // The cursor goes down after a non-empty result; an empty one keeps it in place, and the last
  // row has nowhere further to go.
  if (r < kSpecGridRows - 1 && !shown.empty()) sgrShiyoBase->SetCurrent(c, r + 1);
}

// Copies from the current cell of the grid last moved in. The edit is committed first, and both
// grids are redrawn whichever one was the source.
void TShiyo::btRightCopyClick() {
  StringGrid* g = state_.ShiyoTypeGrid == TypeGrid::Spec ? sgrShiyoType : sgrConType;
  g->CommitEdit();
  state_.CopyRight(g->Col(), g->Row());
  ShowConcreteTypes();
  ShowSpecTypes();
}

void TShiyo::btDownCopyClick() {
  StringGrid* g = state_.ShiyoTypeGrid == TypeGrid::Spec ? sgrShiyoType : sgrConType;
  g->CommitEdit();
  state_.CopyDown(g->Col(), g->Row());
  ShowConcreteTypes();
  ShowSpecTypes();
}

void TShiyo::Button1Click() {
  pnNameChg->setFixedHeight(135);
  for (int p = 0; p < 5; ++p) {
    std::string n = data_.names.Name(p);
    // An unnamed pattern is offered a numbered name, so pattern 2 appears as "仕様 3". Panel16Click
    // stores all five rows as shown, so an offer left unchanged becomes the stored name.
    if (n.empty()) n = "仕様 " + std::to_string(p + 1);
    sgrNameChg->SetCells(1, p + 1, n);
  }
}

// Names are stored before PutPatternCaptions, which rereads them for the buttons, the label and
// the copy list.
void TShiyo::Panel16Click() {
  sgrNameChg->CommitEdit();
  for (int p = 0; p < 5; ++p) data_.names.SetName(p, sgrNameChg->Cells(1, p + 1));
  pnNameChg->setFixedHeight(0);
  PutPatternCaptions();
}

// The index is the pattern chosen in the list. The box then goes back to its prompt, so the same
// pattern can be picked again.
void TShiyo::cbShiyoCopyClick(int index) {
  state_.CopySpecType(index);
  SetShiyoGridCaptions();
  cbShiyoCopy->setCurrentIndex(-1);
  cbShiyoCopy->setEditText(U("仕様コピー"));
}

void TShiyo::btKikakuClick() {
  // The button's caption is the open or closed state of the grade input. The text compared here
  // must stay identical to the one set in the constructor and on closing, or the second press
  // would open the input again.
  if (btKikaku->text() == U("規格入力")) {
    const int dw = sgrShiyoBase->ColWidths(2);
    // Starts two grade-column widths from the left: with a width of 64 the input begins at 128. It
    // is 138 wide and 220 high, room for ten rows of 20 and a margin.
    sgrkikakuInput->setGeometry(2 * dw, 0, 2 * 64 + 10, 10 * 20 + 20);
    // All nine rows are cleared first, as fewer names may follow than last time; names past the
    // ninth are not shown.
    for (int r = 1; r <= 9; ++r) sgrkikakuInput->SetCells(1, r, "");
    const std::vector<std::string> names = state_.OpenGradeInput();
    for (std::size_t i = 0; i < names.size() && i < 9; ++i) sgrkikakuInput->SetCells(1, static_cast<int>(i) + 1, names[i]);
    sgrkikakuInput->SetCells(1, 0, "　規格");
    for (int r = 1; r <= 9; ++r) sgrkikakuInput->SetCells(0, r, std::to_string(r));
    sgrkikakuInput->show();
    sgrkikakuInput->SetCurrent(1, 1);
    sgrkikakuInput->setFocus();
    btKikaku->setText(U("規格入力終了"));
    return;
  }
  btKikaku->setText(U("規格入力"));
  // The open cell is committed before the rows are read, so a grade typed without Enter is still
  // included. Grid rows 1 to 9 become entries 0 to 8.
  sgrkikakuInput->CommitEdit();
  std::array<std::string, 9> rows;
  for (int r = 1; r <= 9; ++r) rows[static_cast<std::size_t>(r - 1)] = sgrkikakuInput->Cells(1, r);
  state_.CloseGradeInput(rows);
  sgrkikakuInput->hide();
  SetShiyoGridCaptions();
}

// Copying changes no cell, so updating the message label is enough; pasting and deleting need the
// full redraw.
void TShiyo::Copy1Click(int col) {
  state_.CopyGradeColumn(col);
  Label1->setText(U(state_.Label1));
}

void TShiyo::Paste1Click(int col) {
  state_.PasteGradeColumn(col);
  SetShiyoGridCaptions();
}

void TShiyo::Delete1Click(int col) {
  state_.DeleteGradeColumn(col);
  SetShiyoGridCaptions();
}

void TShiyo::btnHokyoFClick() {
  // The dialog is modal and is destroyed on leaving this function. Although it also has a parent,
  // deleting it first removes it from the parent's children, so it is not deleted twice.
  std::unique_ptr<QDialog> d(CreateJointDialog(state_.ShiyoPattern, names_, this));
  d->exec();
}

void TShiyo::Button2Click() {
  try {
    // If printing throws a PrinterError, the assignment does not happen, PrintUnit keeps its
    // former value and the message is shown instead.
    program_.PrintUnit = state_.PrintBaseGrid(ThePrinter());
  } catch (const PrinterError& e) {
    Dialogs().Error(e.what(), false);
  }
}

void TShiyo::FormClose() {
  SaveShiyoOnClose(program_.WorkPath, program_.SharedPath, program_.ProjectHeader.ProjectTitle(), data_);
}

// Accepting, rejecting and closing the window all end here, so each of them saves. The flag is set
// before FormClose, so a nested or later call cannot save twice.
void TShiyo::done(int r) {
  if (!closed_) {
    closed_ = true;
    FormClose();
  }
  QDialog::done(r);
}

// The concrete and joint names come from the same InputDefaults() record that the input-default
// window edits, and the owner deletes the dialog.
QDialog* CreateShiyoWindow(ProgramState& state, QWidget* owner) { return new TShiyo(state, InputDefaults(), owner); }

}  // namespace mirn
