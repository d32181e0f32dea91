/*
 * Edits one input-default record through five tabs, with the record read from the project's folder
 * at construction and written back as the dialog ends. Text typed in a grid or line edit reaches
 * the record when Enter is pressed, while the joint check boxes are read together just before
 * saving. A tab change sets RangeTab, and FillRangeTab then loads that tab from the record. On the
 * rebar tab two line edits lie over the grid, and RangeCol and RangeRow name the cell they edit,
 * so both must be current before an editor is shown or a value stored.
 */
#include "specs/ui/mx_range.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/number_format.h"
#include "platform/ui/string_grid.h"
#include "specs/input_defaults_old.h"

namespace mirn {

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

// Index i belongs to joint flag i + 1, in step with kJointNames and jointBoxes. Index 8, for
// instance, is flag 9, so reordering one table alone would tie a caption to another flag.
constexpr const char* kJointCaptions[TInputDefaultsRec::kJointFlagCount] = {
    "柱でＬを使用したとき", "梁でＬを使用したとき", "耐圧版でＬを使用したとき", "耐圧版でＳを使用したとき",
    "スラブでＬを使用したとき", "スラブでＳを使用したとき", "壁でＷを使用したとき", "壁でＨを使用したとき",
    "基礎", "柱", "梁", "耐圧版", "スラブ", "壁"};
constexpr const char* kJointNames[TInputDefaultsRec::kJointFlagCount] = {
    "cbColumnJotL", "cbGirderJotL", "cbRplateJotL", "cbRplateJotS", "cbSlabJotL", "cbSlabJotS", "cbWallJotW",
    "cbWallJotH", "cbFootingJot", "cbColumnJot", "cbGirderJot", "cbRplateJot", "cbSlabJot", "cbWallJot"};
// Row order matches the index passed to BlindingThick and GravelThick; the first entry also labels
// the single rubble row.
constexpr const char* kThicknessRows[5] = {"基　礎", "    梁  ", "耐圧版", "スラブ", "　　壁"};

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// One row and one column are fixed headers, so a grid made with 6 rows has five data rows,
// numbered 1 to 5.
StringGrid* MakeGrid(const char* name, int cols, int rows, QWidget* parent) {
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

// Keeps references to state and rec for the dialog's whole life, so both must outlive it. Widgets
// are built empty here; their values arrive in FormShow, after the record has been read.
TMxRange::TMxRange(ProgramState& state, TInputDefaultsRec& rec, QWidget* owner)
    : QDialog(owner), state_(state), rec_(rec) {
  setObjectName("MxRange");
  setWindowTitle(U(kCaption));
  setFont(QFont("IPAPGothic"));
  auto* root = new QVBoxLayout(this);
  pcMxRange = new QTabWidget(this);
  pcMxRange->setObjectName("pcMxRange");
  root->addWidget(pcMxRange, 1);

  // Tab 1: formwork names.
  auto* tab1 = new QWidget;
  auto* l1 = new QVBoxLayout(tab1);
  sgrKataName = MakeGrid("sgrKataName", 2, 6, tab1);
  sgrKataName->SetEditing(true);
  sgrKataName->SetColWidths(1, 120);
  l1->addWidget(sgrKataName);
  pcMxRange->addTab(tab1, U("1型枠種類"));

  // Tab 2: rebar kinds with the two overlay editors.
  auto* tab2 = new QWidget;
  auto* l2 = new QVBoxLayout(tab2);
  // FillRangeTab writes rows 1 to kRebarTableRows under the header, so this row count must stay
  // above that constant.
  sgrIronKind = MakeGrid("sgrIronKind", 3, 21, tab2);
  l2->addWidget(sgrIronKind);
  edKei = new QLineEdit(sgrIronKind);
  edKei->setObjectName("edKei");
  edKei->setMaxLength(4);
  edWeight = new QLineEdit(sgrIronKind);
  edWeight->setObjectName("edWeight");
  for (QLineEdit* e : {edKei, edWeight}) {
    e->setStyleSheet("background: yellow");
    // A width of 0 is how an idle overlay editor is kept out of sight; PlaceRebarEditor gives it
    // the width of its cell.
    e->setGeometry(0, 0, 0, 20);
    e->installEventFilter(this);
  }
  pcMxRange->addTab(tab2, U("2鉄筋種類"));

  // Tab 3: thicknesses.
  auto* tab3 = new QWidget;
  auto* l3 = new QHBoxLayout(tab3);
  sgrSuteA = MakeGrid("sgrSuteA", 2, 6, tab3);
  sgrChiA = MakeGrid("sgrChiA", 2, 6, tab3);
  sgrRaA = MakeGrid("sgrRaA", 2, 2, tab3);
  for (StringGrid* g : {sgrSuteA, sgrChiA, sgrRaA}) {
    g->SetEditing(true);
    g->SetColWidths(0, 60);
    g->SetColWidths(1, 90);
    l3->addWidget(g, 0, Qt::AlignTop);
    // The grid pointer is captured by value, so each handler passes its own grid, and
    // ThicknessKeyDown picks the record field by comparing that pointer.
    g->onKeyDown = [this, g](int key, Qt::KeyboardModifiers) {
      if (!IsEnter(key)) return false;
      ThicknessKeyDown(g, key);
      return true;
    };
  }
  pcMxRange->addTab(tab3, U("3捨コン・地業.・ラップル厚"));

  // Tab 4: girder web bars and tie bar.
  auto* tab4 = new QWidget;
  auto* g4 = new QGridLayout(tab4);
  for (int i = 0; i < kWebEditCount; ++i) {
    auto* e = new QLineEdit(tab4);
    e->setObjectName(WebEditName(static_cast<WebEdit>(i)));
    e->setFixedWidth(60);
    e->installEventFilter(this);
    webEdits[static_cast<std::size_t>(i)] = e;
  }
  auto label = [&](const char* t, int row, int col) { g4->addWidget(new QLabel(U(t), tab4), row, col); };
  label("腹筋", 0, 0);
  // WebEditor reads webEdits, so the loop that fills the array has to run before the first put.
  auto put = [&](WebEdit e, int row, int col) { g4->addWidget(WebEditor(e), row, col); };
  put(WebEdit::Mm1, 1, 0); label("m以上", 1, 1); put(WebEdit::Mx1, 1, 2); label("m未満", 1, 3);
  put(WebEdit::KeiH1, 1, 4); put(WebEdit::HonH1, 1, 5); label("本", 1, 6);
  put(WebEdit::Mm2, 2, 0); label("m以上", 2, 1); put(WebEdit::Mx2, 2, 2); label("m未満", 2, 3);
  put(WebEdit::KeiH2, 2, 4); put(WebEdit::HonH2, 2, 5); label("本", 2, 6);
  // The third band has a lower bound and no upper one, and the row below it has no bounds at all.
  put(WebEdit::Mm3, 3, 0); label("m以上", 3, 1);
  put(WebEdit::KeiH3, 3, 4); put(WebEdit::HonH3, 3, 5); label("本", 3, 6);
  put(WebEdit::KeiH4, 4, 4); put(WebEdit::HonH4, 4, 5); label("本", 4, 6);
  label("巾止筋", 5, 0); put(WebEdit::HabaD, 5, 4); label("@", 5, 5); put(WebEdit::HabaH, 5, 6);
  g4->setRowStretch(6, 1);
  g4->setColumnStretch(7, 1);
  pcMxRange->addTab(tab4, U("4　梁"));

  // Tab 5: joint flags.
  auto* tab5 = new QWidget;
  auto* l5 = new QVBoxLayout(tab5);
  for (const char* t : {"【リストの鉄筋を追加入力した場合】", "Ｄ１３以下は６ｍごとに、Ｄ16以上は7m",
                        "ごとに継手を自動計上しますか？", "計上したい項目にチェックをいれて下さい。"}) {
    l5->addWidget(new QLabel(U(t), tab5));
  }
  for (int i = 0; i < TInputDefaultsRec::kJointFlagCount; ++i) {
    // Splits the boxes into two groups: flags 1 to 8 stand above this label and flags 9 to 14
    // below it.
    if (i == 8) l5->addWidget(new QLabel(U("記号入力ではなく数値入力の場合"), tab5));
    auto* b = new QCheckBox(U(kJointCaptions[i]), tab5);
    b->setObjectName(kJointNames[i]);
    jointBoxes[static_cast<std::size_t>(i)] = b;
    l5->addWidget(b);
  }
  l5->addStretch(1);
  pcMxRange->addTab(tab5, U("リスト追加鉄筋継手処理"));

  btEnd = new QPushButton(U("閉じる"), this);
  btEnd->setObjectName("btEnd");
  root->addWidget(btEnd, 0, Qt::AlignRight);
  connect(btEnd, &QPushButton::clicked, this, [this] { accept(); });

  sgrKataName->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    if (!IsEnter(key)) return false;
    sgrKataNameKeyDown(key);
    return true;
  };
  sgrIronKind->onCellMoved = [this](int, int) { SyncRebarEditor(); };
  sgrIronKind->onKeyDown = [this](int, Qt::KeyboardModifiers) {
    SyncRebarEditor();
    return false;
  };
  // The shown_ test keeps tab changes from filling or focusing anything before FormShow has set
  // the window up.
  connect(pcMxRange, &QTabWidget::currentChanged, this, [this](int) {
    if (shown_) pcMxRangeChange();
  });
  resize(520, 620);

  // FormCreate: an old file of the project is converted, the project's own
  // file read (no fallback to the shared copy here).
  ConvertInputDefaultsFolder(state_.WorkPath, rec_);
  // Must follow the conversion, so that a file converted from the old form is there to be read.
  ReadInputDefaultsFile(state_.ProjectFile(TInputDefaultsRec::kFileName), rec_);
}

void TMxRange::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) FormShow();
}

// Sets the check boxes once from the record; later tab changes leave them alone, so ticks survive
// switching tabs. Clearing shown_ silences currentChanged while the second tab is selected, and
// the direct call then fills that tab exactly once, even if it was already current and no signal
// came.
void TMxRange::FormShow() {
  for (int i = 0; i < TInputDefaultsRec::kJointFlagCount; ++i) {
    jointBoxes[static_cast<std::size_t>(i)]->setChecked(rec_.JointFlag(i + 1) == 1);
  }
  shown_ = false;
  pcMxRange->setCurrentIndex(1);
  shown_ = true;
  pcMxRangeChange();
}

// focused_ is set before setFocus because Qt can deliver FocusOut to the old control inside that
// call, and eventFilter compares focused_ with the control losing focus.
void TMxRange::FocusTo(QWidget* w) {
  focused_ = w;
  if (w) w->setFocus();
}

void TMxRange::pcMxRangeChange() {
  RangeTab = pcMxRange->currentIndex() + 1;
  FillRangeTab();
  switch (RangeTab) {
    case 1: FocusTo(sgrKataName); break;
    case 2:
      FocusTo(sgrIronKind);
      RangeCol = 1;
      RangeRow = kFirstFreeRebarRow;
      ShowRebarEditor(1, kFirstFreeRebarRow);
      break;
    case 3: FocusTo(sgrSuteA); break;
    default: break;
  }
}

// Loads the tab named by RangeTab and no other. Values come from the record, so text left in a
// cell without Enter is replaced when the user returns to the tab. The fifth tab has no case
// because FormShow sets its boxes.
void TMxRange::FillRangeTab() {
  switch (RangeTab) {
    case 1: {
      sgrKataName->SetCells(0, 0, "入力記号");
      sgrKataName->SetCells(1, 0, "タイプ名");
      const char* digits[5] = {"１", "２", "３", "４", "５"};
      for (int k = 0; k < 5; ++k) {
        sgrKataName->SetCells(0, k + 1, digits[k]);
        sgrKataName->SetCells(1, k + 1, rec_.FormworkName(k));
      }
      break;
    }
    case 2:
      sgrIronKind->SetColWidths(0, 25);
      sgrIronKind->SetColWidths(1, 40);
      sgrIronKind->SetColWidths(2, 55);
      sgrIronKind->SetCells(0, 0, "No");
      sgrIronKind->SetCells(1, 0, "種類名");
      sgrIronKind->SetCells(2, 0, "単位重量");
      for (int r = 1; r <= kRebarTableRows; ++r) {
        sgrIronKind->SetCells(0, r, std::to_string(r));
        sgrIronKind->SetCells(1, r, rec_.RebarName(r));
        sgrIronKind->SetCells(2, r, MassText(rec_.RebarMass(r)));
      }
      break;
    case 3:
      sgrSuteA->SetCells(1, 0, "捨ｺﾝ厚 m");
      sgrChiA->SetCells(1, 0, "地業厚 m");
      for (int k = 0; k < 5; ++k) {
        sgrSuteA->SetCells(0, k + 1, kThicknessRows[k]);
        sgrChiA->SetCells(0, k + 1, kThicknessRows[k]);
        sgrSuteA->SetCells(1, k + 1, ThicknessText(rec_.BlindingThick(k)));
        sgrChiA->SetCells(1, k + 1, ThicknessText(rec_.GravelThick(k)));
      }
      sgrRaA->SetCells(1, 0, "ﾗｯﾌﾟﾙ厚 m");
      sgrRaA->SetCells(0, 1, kThicknessRows[0]);
      sgrRaA->SetCells(1, 1, ThicknessText(rec_.RubbleThick()));
      break;
    case 4:
      for (int i = 0; i < kWebEditCount; ++i) {
        const auto e = static_cast<WebEdit>(i);
        WebEditor(e)->setText(U(WebEditText(rec_, e)));
      }
      break;
    default: break;
  }
}

// Commits the open cell editor before reading the cell, then shows the name as read back from the
// record. Row 3 maps to name index 2; on row 5 the name is stored and the cursor stays.
void TMxRange::sgrKataNameKeyDown(int key) {
  if (!IsEnter(key)) return;
  sgrKataName->CommitEdit();
  const int row = sgrKataName->Row();
  if (row < 1 || row > 5) return;
  rec_.SetFormworkName(row - 1, sgrKataName->Cells(1, row));
  sgrKataName->SetCells(1, row, rec_.FormworkName(row - 1));
  if (row < 5) sgrKataName->SetCurrent(1, row + 1);
}

void TMxRange::ThicknessKeyDown(StringGrid* grid, int key) {
  if (!IsEnter(key)) return;
  grid->CommitEdit();
  const int row = grid->Row();
  if (row < 1 || row >= grid->RowCount()) return;
  auto v = CheckedReal(grid->Cells(1, row), -99.99f, 99.99f);
  // Without a valid number the record, the cell and the cursor are all left as they were, so the
  // user stays on the entry.
  if (!v) return;
  if (grid == sgrSuteA) rec_.SetBlindingThick(row - 1, *v);
  else if (grid == sgrChiA) rec_.SetGravelThick(row - 1, *v);
  else rec_.SetRubbleThick(*v);
  grid->SetCells(1, row, ThicknessText(*v));
  // Enter walks down a grid, then on to the next: from row 5 of sgrSuteA to sgrChiA, and from
  // there to sgrRaA. In sgrRaA, row 1 is already the last, so nothing moves.
  if (row < grid->RowCount() - 1) {
    grid->SetCurrent(1, row + 1);
  } else if (grid == sgrSuteA) {
    FocusTo(sgrChiA);
  } else if (grid == sgrChiA) {
    FocusTo(sgrRaA);
  }
}

// Follows the grid's current cell with the overlay editor. A RangeCol of 101 or more means
// RebarEditorKey is moving the grid: the column is then taken from RangeCol less 100 rather than
// from the grid. Header cells show no editor.
void TMxRange::SyncRebarEditor() {
  if (RangeCol < 101) {
    RangeCol = sgrIronKind->Col();
  } else {
    RangeCol -= 100;
  }
  RangeRow = sgrIronKind->Row();
  if (RangeCol < 1 || RangeCol > 2 || RangeRow < 1) return;
  ShowRebarEditor(RangeCol, RangeRow);
}

void TMxRange::PlaceRebarEditor(int col, int row) {
  // Scrolling comes first because it changes where the cell lies, which CellRect reports. The
  // model does not count the fixed row and column, so cell (1, 10) is index row 9, column 0.
  sgrIronKind->scrollTo(sgrIronKind->model()->index(row - 1, col - 1));
  QRect r = sgrIronKind->CellRect(col, row);
  QLineEdit* e = col == 1 ? edKei : edWeight;
  QLineEdit* other = col == 1 ? edWeight : edKei;
  other->setGeometry(other->x(), other->y(), 0, other->height());
  e->setGeometry(r.left(), r.top(), r.width() + 2, r.height() + 2);
  e->raise();
}

// Loads the editor from the grid, not from its own earlier text, so an entry abandoned with an
// arrow key is not carried into the next cell.
void TMxRange::ShowRebarEditor(int col, int row) {
  PlaceRebarEditor(col, row);
  QLineEdit* e = col == 1 ? edKei : edWeight;
  e->setText(U(sgrIronKind->Cells(col, row)));
  FocusTo(e);
  if (col == 1) e->setCursorPosition(static_cast<int>(e->text().size()));
}

// Turns a key into a move of the edited cell. MoveRebarCell changes c and r in place and returns
// false when there is no move, which leaves the editor and its text untouched.
void TMxRange::RebarEditorKey(int key) {
  RebarMove move;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: move = RebarMove::Enter; break;
    case Qt::Key_Left: move = RebarMove::Left; break;
    case Qt::Key_Up: move = RebarMove::Up; break;
    case Qt::Key_Right: move = RebarMove::Right; break;
    case Qt::Key_Down: move = RebarMove::Down; break;
    default: return;
  }
  int c = RangeCol > 100 ? RangeCol - 100 : RangeCol;
  int r = RangeRow;
  if (!MoveRebarCell(c, r, move)) return;
  const bool rowChanged = r != RangeRow;
  RangeCol = c;
  RangeRow = r;
  // The grid's current cell is moved for a row change alone. Going down from column 2 sets
  // RangeCol to 102; a cell-moved callback during SetCurrent brings it back to 2, and the test
  // after it does so if no callback ran.
  if (rowChanged) {
    RangeCol += 100;
    sgrIronKind->SetCurrent(c, r);
    if (RangeCol > 100) RangeCol -= 100;
  }
  ShowRebarEditor(c, r);
}

// Enter stores the name, and the grid cell is refreshed if StoreRebarName accepts it. The move
// follows in either case; arrow keys move without storing.
void TMxRange::edKeiKeyDown(int key) {
  if (IsEnter(key) && StoreRebarName(rec_, RangeRow, edKei->text().toStdString())) {
    sgrIronKind->SetCells(1, RangeRow, rec_.RebarName(RangeRow));
  }
  RebarEditorKey(key);
}

// Unlike a refused name, a refused mass stops the move, so the editor stays on the cell with the
// typed text.
void TMxRange::edWeightKeyDown(int key) {
  if (IsEnter(key)) {
    auto v = CheckedReal(edWeight->text().toStdString(), -99.99f, 99.99f);
    if (!v) return;
    rec_.SetRebarMass(RangeRow, *v);
    sgrIronKind->SetCells(2, RangeRow, MassText(*v));
  }
  RebarEditorKey(key);
}

// EnterWebEdit decides everything: the text to show, a partner edit whose text changes too, and
// the edit to go to next. The last two are optional and skipped when absent.
void TMxRange::WebEditKeyDown(WebEdit e, int key) {
  if (!IsEnter(key)) return;
  WebEnterResult res = EnterWebEdit(rec_, e, WebEditor(e)->text().toStdString());
  WebEditor(e)->setText(U(res.text));
  if (res.partner) WebEditor(*res.partner)->setText(U(res.partnerText));
  if (res.next) FocusTo(WebEditor(*res.next));
}

bool TMxRange::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == edKei || watched == edWeight) {
      // Arrow keys are consumed here, so Left and Right change cells instead of moving the text
      // cursor. Other keys return false and reach the line edit for normal typing.
      const bool handled = IsEnter(key) || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                           key == Qt::Key_Down;
      watched == edKei ? edKeiKeyDown(key) : edWeightKeyDown(key);
      return handled;
    }
    for (int i = 0; i < kWebEditCount; ++i) {
      if (watched == webEdits[static_cast<std::size_t>(i)] && IsEnter(key)) {
        WebEditKeyDown(static_cast<WebEdit>(i), key);
        return true;
      }
    }
  } else if (event->type() == QEvent::FocusOut && (watched == edKei || watched == edWeight)) {
    auto* e = static_cast<QLineEdit*>(watched);
    // Folds the editor away once a handler has given the focus to another control. If focus leaves
    // in some other way, focused_ still names this editor and it stays open.
    if (focused_ != e) e->setGeometry(e->x(), e->y(), 0, e->height());
  }
  return QDialog::eventFilter(watched, event);
}

// The boxes must be copied into flags 1 to 14 before the save, since ticking a box does not touch
// the record.
void TMxRange::FormCloseQuery() {
  for (int i = 0; i < TInputDefaultsRec::kJointFlagCount; ++i) {
    rec_.SetJointFlag(i + 1, jointBoxes[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0);
  }
  SaveInputDefaultsOnClose(rec_, state_.WorkPath, state_.SharedPath);
}

// Closing by button, Escape or title bar ends here, so each of them saves. closed_ keeps a
// repeated call from saving again.
void TMxRange::done(int r) {
  if (!closed_) {
    closed_ = true;
    FormCloseQuery();
  }
  QDialog::done(r);
}

// Works on the record returned by InputDefaults(), so edits take effect in memory before the
// dialog closes.
QDialog* CreateMxRangeWindow(ProgramState& state, QWidget* owner) {
  auto* w = new TMxRange(state, InputDefaults(), owner);
  return w;
}

}  // namespace mirn
