/*
 * Edits a register of excavation conditions, each made of depth rows with a formula and a caption,
 * and picks the one the excavation group uses, with the target parts and the ground level.
 * RegIndex is the record shown, and it indexes both YoboriList and the combo box; RegRow is the
 * grid row the formula maker fills. FormShow loads the controls and ShowRegisterRecord draws a
 * record. Button4Click copies the grids back into it, so cell edits not taken over that way are
 * lost when another record is shown. Closing goes through FormClose, which stores the choice and
 * saves the register to the work folder unless the user declines to overwrite a damaged one.
 */
#include "excavation/ui/loss_rate_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/number_format.h"
#include "excavation/plan_view.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "platform/ui/fit_to_content.h"

namespace mirn::excavation {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The class library's conversions: a text that is not a number shows its
// message and stops the handler.
bool ToFloat(const QString& text, double& out) {
  // On failure out keeps its value, and callers return at once, so a bad text changes nothing
  // further.
  long double v = 0;
  if (ParseFloatText(S(text), v)) {
    out = static_cast<double>(v);
    return true;
  }
  Dialogs().Show({DialogKind::Error, "'" + S(text) + "' は有効な浮動小数点数ではありません。", "",
                  DialogButtons::Ok, false});
  return false;
}

bool ToInt(const QString& text, int& out) {
  if (ParseIntText(S(text), out)) return true;
  Dialogs().Show({DialogKind::Error, "'" + S(text) + "' は有効な整数ではありません。", "", DialogButtons::Ok,
                  false});
  return false;
}

// Takes columns before rows, the reverse of QTableWidget's constructor: MakeGrid(6, 5, ...) makes
// five rows of six columns.
QTableWidget* MakeGrid(int cols, int rows, QWidget* parent) {
  auto* g = new QTableWidget(rows, cols, parent);
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  return g;
}

// Shows every cell at once: the grids are small and never scroll.
void FitGrid(QTableWidget* g) {
  // The frame counts on both sides. The sizes are computed once, so this must run again whenever a
  // column width changes; the width is a minimum, which lets the layout stretch the grid.
  int w = 2 * g->frameWidth();
  for (int c = 0; c < g->columnCount(); ++c) w += g->columnWidth(c);
  int h = 2 * g->frameWidth();
  for (int r = 0; r < g->rowCount(); ++r) h += g->rowHeight(r);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setMinimumWidth(w);
  g->setFixedHeight(h);
}

}  // namespace

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* lay = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    // The button's id is its position in the list, which itemIndex, setItemIndex and clickItem
    // depend on.
    group_->addButton(b, i);
    lay->addWidget(b);
  }
  // idClicked follows a click by the user or through click(), not setChecked, so setItemIndex
  // changes the choice without emitting clicked.
  connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit clicked(); });
}

// Gives -1 while no button is checked; callers that add 1 to get a row count then get 0.
int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  if (index >= 0 && index < count()) {
    group_->button(index)->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // an index out of range clears the choice.
  group_->setExclusive(false);
  for (auto* b : group_->buttons()) b->setChecked(false);
  group_->setExclusive(true);
}

// Acts like a user's click and so emits clicked, unlike setItemIndex.
void RadioGroup::clickItem(int index) {
  if (index >= 0 && index < count()) group_->button(index)->click();
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

void RadioGroup::setItems(const QStringList& items) {
  // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
  // loop. The new buttons get ids from 0 again, and none of them is checked.
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    layout()->addWidget(b);
  }
}

TLossRateForm::TLossRateForm(const LossRateContext& ctx, QWidget* owner) : QDialog(owner), ctx_(ctx) {
  setWindowTitle(kCaption);
  // The conditions scroll on a screen lower than the dialog; the register's
  // buttons and the closing 決定 below them stay in view.
  auto* outer = new QVBoxLayout(this);
  auto* body = new QWidget;
  auto* top = new QVBoxLayout(body);
  top->setContentsMargins(0, 0, 0, 0);

  auto* targets = new QGroupBox("根伐対象部材", this);
  auto* tl = new QHBoxLayout(targets);
  CheckBox1 = new QCheckBox("独立基礎", targets);
  CheckBox2 = new QCheckBox("地中梁", targets);
  CheckBox3 = new QCheckBox("地中壁", targets);
  CheckBox4 = new QCheckBox("耐圧版", targets);
  CheckBox5 = new QCheckBox("土間スラブ", targets);
  for (auto* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5}) {
    c->setChecked(true);
    tl->addWidget(c);
  }
  top->addWidget(targets);

  auto* gl = new QHBoxLayout;
  gl->addWidget(new QLabel("(Mirn)SL-GL", this));
  Label13 = new QLabel(this);
  gl->addWidget(Label13);
  gl->addWidget(new QLabel("SL-現状GL", this));
  edGLatSite = new QLineEdit(this);
  gl->addWidget(edGLatSite);
  gl->addWidget(new QLabel("mm", this));
  top->addLayout(gl);

  auto* reg = new QHBoxLayout;
  cbxRegister = new QComboBox(this);
  cbxRegister->addItem("積算基準");
  cbxRegister->addItem("");
  edyoboriname = new QLineEdit(this);
  lblNumber = new QLabel(this);
  reg->addWidget(cbxRegister);
  reg->addWidget(edyoboriname);
  reg->addWidget(lblNumber);
  top->addLayout(reg);

  sgrRegister = MakeGrid(6, 5, this);
  SizeTextColumns();
  // Text typed by the user and text written by SetCell both arrive here as a data change, so the
  // columns follow either.
  connect(sgrRegister->model(), &QAbstractItemModel::dataChanged, this, [this] { SizeTextColumns(); });
  top->addWidget(sgrRegister);
  top->addWidget(new QLabel("条件文中の深さ（浅い順）", this));
  sgrDepth = MakeGrid(4, 1, this);
  FitGrid(sgrDepth);
  top->addWidget(sgrDepth);

  auto* radios = new QHBoxLayout;
  rgD = new RadioGroup("条件文等号位置設定", {"<d", "<=d"}, this);
  rgD->setItemIndex(0);
  // The item index is the row count less one: the index 2 set below means three rows.
  rgRow = new RadioGroup("条件文の行数", {"１行", "２行", "３行", "４行", "５行"}, this);
  rgRow->setItemIndex(2);
  radios->addWidget(rgD);
  radios->addWidget(rgRow);
  top->addLayout(radios);

  auto* maker = new QGroupBox("計算式作成用（入力行をクリック）", this);
  auto* ml = new QGridLayout(maker);
  ml->addWidget(new QLabel("作業ゆとり幅", maker), 0, 0);
  edHaba = new QLineEdit(maker);
  ml->addWidget(edHaba, 0, 1);
  rgKoubai = new RadioGroup("勾配", {"○分", "角度", "固定値"}, maker);
  ml->addWidget(rgKoubai, 1, 0, 3, 1);
  edBu = new QLineEdit(maker);
  edDO = new QLineEdit(maker);
  edM = new QLineEdit(maker);
  ml->addWidget(edBu, 1, 1);
  ml->addWidget(new QLabel("分", maker), 1, 2);
  ml->addWidget(edDO, 2, 1);
  ml->addWidget(new QLabel("度", maker), 2, 2);
  ml->addWidget(edM, 3, 1);
  ml->addWidget(new QLabel("ｍ", maker), 3, 2);
  Button5 = new QPushButton("式作成", maker);
  ml->addWidget(Button5, 4, 1);
  top->addWidget(maker);
  top->addWidget(new QLabel("注）　数式の d は 根伐深さです", this));
  outer->addWidget(new ScrollWhenShort(body, Qt::Vertical, this), 1);

  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton("新規", this);
  Button4 = new QPushButton("決定", this);
  Button3 = new QPushButton("削除", this);
  Button6 = new QPushButton("取消・抹消", this);
  Button7 = new QPushButton("共有へ保存", this);
  Button8 = new QPushButton("全削除", this);
  for (auto* b : {Button1, Button4, Button3, Button6, Button7, Button8}) buttons->addWidget(b);
  outer->addLayout(buttons);
  Button2 = new QPushButton("余掘条件、根伐対象部材および現況GLの決定", this);
  outer->addWidget(Button2);
  ResizeWithinScreen(*this, sizeHint());

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  // activated is sent for a choice made by the user, not for setCurrentIndex or a refill, so
  // handlers can move the combo box without starting cbxRegisterChange.
  connect(cbxRegister, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cbxRegisterChange(); });
  connect(rgD, &RadioGroup::clicked, this, [this] { rgDClick(); });
  connect(rgRow, &RadioGroup::clicked, this, [this] { rgRowClick(); });
  connect(rgKoubai, &RadioGroup::clicked, this, [this] { rgKoubaiClick(); });
  // The grid's click event follows every move of its current cell (mouse,
  // arrow keys, or a row set by a handler), so RegRow tracks the current row.
  connect(sgrRegister, &QTableWidget::cellClicked, this, [this](int, int) { sgrRegisterClick(); });
  connect(sgrRegister, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { sgrRegisterClick(); });
  for (QWidget* w : {static_cast<QWidget*>(edyoboriname), static_cast<QWidget*>(sgrDepth),
                     static_cast<QWidget*>(edBu), static_cast<QWidget*>(edDO), static_cast<QWidget*>(edM),
                     static_cast<QWidget*>(edHaba)}) {
    w->installEventFilter(this);
  }
}

// Enter in one of the watched fields goes to that field's handler and is consumed; passed on, it
// could press the dialog's default button. Other keys and events take the normal way.
bool TLossRateForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnter(key)) {
      if (watched == edyoboriname) edyoborinameKeyDown(key);
      else if (watched == sgrDepth) sgrDepthKeyDown(key);
      else if (watched == edBu) edBuKeyDown(key);
      else if (watched == edDO) edDOKeyDown(key);
      else if (watched == edM) edMKeyDown(key);
      else if (watched == edHaba) edHabaKeyDown(key);
      else return QDialog::eventFilter(watched, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TLossRateForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous show comes from the window system, as when a minimized window is restored;
  // loading again then would overwrite what was typed.
  if (!e->spontaneous()) FormShow();
}

void TLossRateForm::closeEvent(QCloseEvent* e) {
  // QDialog::closeEvent rejects a visible dialog, which leads to done(). closing_ is set before
  // that, so the conditions are not taken and the register is not written a second time.
  if (!closing_) {
    if (!FormClose()) {
      e->ignore();
      return;
    }
    closing_ = true;
  }
  QDialog::closeEvent(e);
}

// Escape arrives here by way of reject() without a close event, so the same check is needed;
// returning early keeps the dialog open when the ground level is not a number.
void TLossRateForm::done(int r) {
  if (!closing_) {
    if (!FormClose()) return;
    closing_ = true;
  }
  QDialog::done(r);
}

void TLossRateForm::FocusTo(QWidget* w) {
  // Keeps the widget asked for, since setFocus in a window that is not active takes effect only
  // once it becomes active.
  focused_ = w;
  w->setFocus();
}

int TLossRateForm::RecordCount() const { return static_cast<int>(ctx_.reg->YoboriList.size()); }

// Takes column before row, while QTableWidget takes row first. A cell that never had an item reads
// as empty text.
std::string TLossRateForm::Cell(QTableWidget* grid, int col, int row) {
  auto* item = grid->item(row, col);
  return item ? S(item->text()) : std::string();
}

void TLossRateForm::SetCell(QTableWidget* grid, int col, int row, const std::string& text) {
  auto* item = grid->item(row, col);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, col, item);
  }
  item->setText(Q(text));
}

// Writes empty text instead of removing the items, so every cell has an item afterwards;
// edyoborinameKeyDown scrolls to the one at 0, 0 of sgrDepth.
void TLossRateForm::ClearGrid(QTableWidget* grid) {
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c) SetCell(grid, c, r, "");
}

// The entries must stand in the order of YoboriList, because one index serves both.
void TLossRateForm::RefillCombo() {
  cbxRegister->clear();
  for (const auto& rec : ctx_.reg->YoboriList) cbxRegister->addItem(Q(rec.name()));
}

void TLossRateForm::UpdateNumber() {
  // RegIndex counts from 0 and the label from 1: index 1 of four records shows 2/4.
  lblNumber->setText(Q(std::to_string(RegIndex + 1) + "/" + std::to_string(RecordCount())));
}

void TLossRateForm::FormShow() {
  ExcavationGroup& g = *ctx_.exca;
  // Levels are held in metres and shown in millimetres, so 0.25 appears as 250.
  Label13->setText(Q(FormatFixed0(ctx_.floorSlGl * 1000) + " mm"));
  edGLatSite->setText(Q(FormatFixed0(g.CurrentGL * 1000)));
  FocusTo(edGLatSite);
  setWindowTitle(kCaption);
  CheckBox1->setChecked(g.YoboriTargets[kTargetFooting] != 0);
  CheckBox2->setChecked(g.YoboriTargets[kTargetGirder] != 0);
  CheckBox3->setChecked(g.YoboriTargets[kTargetWall] != 0);
  CheckBox4->setChecked(g.YoboriTargets[kTargetMatSlab] != 0);
  CheckBox5->setChecked(g.YoboriTargets[kTargetSlab] != 0);
  RefillCombo();
  // The stored index may not fit the register now loaded; one out of range falls back to the first
  // record.
  if (g.YoboriIndex > RecordCount() - 1 || g.YoboriIndex < 0) g.YoboriIndex = 0;
  cbxRegister->setCurrentIndex(g.YoboriIndex);
  edyoboriname->setText(cbxRegister->currentText());
  RegIndex = g.YoboriIndex;
  ShowRegisterRecord();
  RegRow = 0;
  RegReady = 1;
  UpdateNumber();
}

void TLossRateForm::ShowRegisterRecord() {
  if (RegIndex < 0) RegIndex = 0;
  if (RegIndex < RecordCount()) {
    ctx_.reg->YoboriCur = RegIndex;
    const TYoboriRec& rec = ctx_.reg->YoboriList[static_cast<std::size_t>(RegIndex)];
    const int rows = rec.UsedRows();
    // The depths must be in sgrDepth before ShowConditionRows runs, as it copies the limits from
    // there into the register grid.
    ClearGrid(sgrDepth);
    // Limits stand between rows, so n rows have n - 1 of them: three rows with limits 1.5 and 3
    // fill the first two depth cells.
    for (int i = 0; i < rows - 1 && i < 4; ++i) SetCell(sgrDepth, i, 0, FormatFixed3(rec.limit(i)));
    ShowConditionRows(rec.mode(), rows);
    for (int i = 0; i < rows; ++i) {
      SetCell(sgrRegister, 4, i, rec.formula(i));
      SetCell(sgrRegister, 5, i, rec.caption(i));
    }
    // The radio groups follow the record shown, so that "決定" keeps its
    // mode and row count.
    rgD->setItemIndex(rec.mode());
    rgRow->setItemIndex(rows - 1);
    RegReady = 1;
  }
  UpdateNumber();
}

void TLossRateForm::SizeTextColumns() {
  for (int c : {4, 5}) {
    // Starting from 80 each time lets a column become narrow again after a long text is gone.
    sgrRegister->setColumnWidth(c, 80);
    WidenColumnToTexts(*sgrRegister, c);
  }
  FitGrid(sgrRegister);
}

// Draws each row as lower limit, sign, upper limit in columns 1 to 3. With mode 0, three rows and
// depths 1.500 and 3.000, the rows read d< 1.500, then 1.500 <=d< 3.000, then 3.000 <=d. Mode 1
// moves the equals sign, so that a depth of exactly 1.500 belongs to the first row instead of the
// second.
void TLossRateForm::ShowConditionRows(int mode, int rows) {
  SizeTextColumns();
  for (int r = 0; r < sgrRegister->rowCount(); ++r) SetCell(sgrRegister, 2, r, "");
  // A single row has no limit and covers every depth; a count of 0, from a radio group with
  // nothing checked, is shown the same way.
  if (rows <= 1) {
    SetCell(sgrRegister, 2, 0, "全");
    return;
  }
  rows = std::min(rows, 5);
  if (mode == 0 || mode == 1) {
    for (int r = 0; r < rows; ++r) {
      const char* text;
      if (r == 0) text = mode == 0 ? "  d<" : " d<=";
      else if (r == rows - 1) text = mode == 0 ? "<=d " : "<d ";
      else text = mode == 0 ? "<=d<" : "<d<=";
      SetCell(sgrRegister, 2, r, text);
    }
  }
  // Depth i is the upper limit of row i and the lower limit of row i + 1. An empty depth is passed
  // over and leaves both cells as they are.
  for (int i = 0; i < rows - 1; ++i) {
    std::string limit = Cell(sgrDepth, i, 0);
    if (limit.empty()) continue;
    SetCell(sgrRegister, 3, i, limit);
    SetCell(sgrRegister, 1, i + 1, limit);
  }
}

// Takes the dialog's choices into the excavation group and the plan view, which may be null. The
// record index and the targets are stored before the ground level is converted, so a false result
// means that the level and its label alone are unchanged.
bool TLossRateForm::CondDicided() {
  ExcavationGroup& g = *ctx_.exca;
  g.YoboriIndex = RegIndex;
  std::string name;
  if (RegIndex >= 0 && RegIndex < RecordCount()) {
    ctx_.reg->YoboriCur = RegIndex;
    name = ctx_.reg->YoboriList[static_cast<std::size_t>(RegIndex)].name();
  }
  if (ctx_.view) ctx_.view->SetPnExcaCondText(name);
  g.YoboriTargets[kTargetFooting] = CheckBox1->isChecked() ? 1 : 0;
  g.YoboriTargets[kTargetGirder] = CheckBox2->isChecked() ? 1 : 0;
  g.YoboriTargets[kTargetWall] = CheckBox3->isChecked() ? 1 : 0;
  g.YoboriTargets[kTargetMatSlab] = CheckBox4->isChecked() ? 1 : 0;
  g.YoboriTargets[kTargetSlab] = CheckBox5->isChecked() ? 1 : 0;
  std::string parts;
  auto add = [&parts](bool on, const char* label) {
    if (!on) return;
    // The plus sign goes between labels, not before the first: girders and walls alone give 梁+壁.
    if (!parts.empty()) parts += "+";
    parts += label;
  };
  add(CheckBox1->isChecked(), "F基礎");
  add(CheckBox2->isChecked(), "梁");
  add(CheckBox3->isChecked(), "壁");
  add(CheckBox4->isChecked(), "耐圧");
  add(CheckBox5->isChecked(), "土間");
  if (ctx_.view) {
    ctx_.view->SetPnObjPartsText(parts);
    ctx_.view->SetBbItem2FontColor(plan::kColorTeal);
    ctx_.view->SetBbItem6Enabled(true);
    ctx_.view->SetBbItem6FontColor(plan::kColorRed);
  }
  double gl = 0;
  if (!ToFloat(edGLatSite->text(), gl)) return false;
  // The field is in millimetres and CurrentGL in metres: -300 is stored as -0.3.
  g.CurrentGL = static_cast<float>(gl / 1000);
  if (ctx_.view) ctx_.view->SetLbSLGLText("現況GL(SL" + FormatFixed0(g.CurrentGL * 1000) + "mm)");
  return true;
}

bool TLossRateForm::FormClose() {
  if (!CondDicided()) return false;
  if (ctx_.registerDamaged) {
    if (Dialogs().Ask(DialogKind::Confirmation, kOverwriteDamagedQuestion, DialogButtons::YesNo, false) !=
        DialogResult::Yes) {
      // Declining still closes the dialog, with the file in the work folder left as it is.
      return true;
    }
    // Once the user agrees to overwrite, later saves need no question.
    ctx_.registerDamaged = false;
  }
  WriteRegister(true, false);
  return true;
}

void TLossRateForm::WriteRegister(bool work, bool shared) {
  std::string text;
  // Failures are gathered, so that the second folder is still tried when the first fails and the
  // user gets one message for both.
  auto write = [&](const std::string& folder, bool isShared) {
    if (SaveRegister(folder, ctx_.reg->YoboriList)) return;
    text += (text.empty() ? "" : "\r\n") + RegisterUnwrittenMessage(isShared);
  };
  if (work) write(ctx_.workPath, false);
  if (shared) write(ctx_.sharedPath, true);
  if (!text.empty()) ShowFailure(text);
}

void TLossRateForm::Button2Click() {
  // close() runs CondDicided again through FormClose and stores the same values. Checking here
  // first means a bad ground level gives its message once and no close is attempted.
  if (!CondDicided()) return;
  close();
}

void TLossRateForm::Button1Click() {
  // The old count is the index of the record appended next.
  RegIndex = RecordCount();
  ctx_.reg->YoboriList.push_back(TYoboriRec{});
  ctx_.reg->YoboriCur = RegIndex;
  // ShowRegisterRecord can leave a radio group with nothing checked when a record's value has no
  // button; a new record then starts with mode 0 and three rows.
  if (rgD->itemIndex() < 0) rgD->setItemIndex(0);
  if (rgRow->itemIndex() < 0) rgRow->setItemIndex(2);
  // Cleared before ShowConditionRows, which would otherwise copy the previous record's depths into
  // the new one.
  ClearGrid(sgrDepth);
  ClearGrid(sgrRegister);
  ShowConditionRows(rgD->itemIndex(), rgRow->itemIndex() + 1);
  edyoboriname->clear();
  // Keeps the combo box as long as the list. The entry carries the current text until Enter in the
  // name field renames it.
  cbxRegister->addItem(cbxRegister->currentText());
  FocusTo(edyoboriname);
}

// Stores the grids, the name and both radio choices in the shown record. A missing depth, a depth
// that is not a number or a formula that fails its check ends it with a message and the record
// untouched.
void TLossRateForm::Button4Click() {
  const int rows = rgRow->itemIndex() + 1;
  for (int i = 0; i < rows - 1; ++i) {
    if (Cell(sgrDepth, i, 0).empty()) {
      Dialogs().Message(kDepthMissingMessage);
      return;
    }
  }
  // Everything is converted and checked before the record changes.
  float limits[4] = {};
  for (int i = 0; i < rows - 1; ++i) {
    double v = 0;
    if (!ToFloat(Q(Cell(sgrDepth, i, 0)), v)) return;
    limits[i] = static_cast<float>(v);
  }
  for (int i = 0; i < rows; ++i) {
    // The formula is checked at the length kFormulaCap allows, because one that is valid in full
    // may no longer be so once cut.
    std::string problem = CheckConditionFormula(CutToCp932Length(Cell(sgrRegister, 4, i), yobori_layout::kFormulaCap));
    if (!problem.empty()) {
      Dialogs().Message(problem);
      return;
    }
  }
  // ShowConditionRows blanks column 2 alone, so limits left in columns 1 and 3 from a larger row
  // count have to be cleared here.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c <= 3; ++c) SetCell(sgrRegister, c, r, "");
  ShowConditionRows(rgD->itemIndex(), rows);
  if (RegIndex < 0 || RegIndex >= RecordCount()) return;
  ctx_.reg->YoboriCur = RegIndex;
  TYoboriRec& rec = ctx_.reg->YoboriList[static_cast<std::size_t>(RegIndex)];
  rec.set_name(S(edyoboriname->text()));
  rec.set_mode(rgD->itemIndex());
  rec.set_rows(rows);
  // All five slots are reset first: going from five rows to two must not leave limits or formulas
  // in the other three.
  for (int i = 0; i < 5; ++i) {
    rec.set_limit(i, 0);
    rec.set_formula(i, "");
  }
  for (int i = 0; i < rows - 1; ++i) rec.set_limit(i, limits[i]);
  for (int i = 0; i < rows; ++i) {
    rec.set_formula(i, Cell(sgrRegister, 4, i));
    rec.set_caption(i, Cell(sgrRegister, 5, i));
  }
  cbxRegister->setCurrentIndex(RegIndex);
  if (ctx_.view) ctx_.view->SetButton1Enabled(true);
}

// Builds a formula in d from the margin and the chosen slope. With margin 0.5, a slope of 3 in 分
// gives d*0.3/2+0.500 and an angle of 45 gives d/1.000/2+0.500. With the slope field empty, or no
// kind chosen, the margin alone remains, as +0.500; with both empty the formula is empty.
void TLossRateForm::Button5Click() {
  std::string margin;
  if (!edHaba->text().isEmpty()) {
    double v = 0;
    if (!ToFloat(edHaba->text(), v)) return;
    margin = "+" + FormatFixed3(static_cast<float>(v));
  }
  std::string formula = margin;
  std::string caption;
  QLineEdit* slope = nullptr;
  switch (rgKoubai->itemIndex()) {
    case 0:
      slope = edBu;
      if (!edBu->text().isEmpty()) {
        int n = 0;
        if (!ToInt(edBu->text(), n)) return;
        caption = S(edBu->text()) + "分勾配";
        formula = "d*" + FormatFixed1(static_cast<float>(n / 10.0)) + "/2" + margin;
      }
      break;
    case 1:
      slope = edDO;
      if (!edDO->text().isEmpty()) {
        int n = 0;
        if (!ToInt(edDO->text(), n)) return;
        caption = S(edDO->text()) + "度勾配";
        formula = "d/" + FormatFixed3(static_cast<float>(std::tan(n / 180.0 * 3.141592653589793))) + "/2" + margin;
      }
      break;
    case 2:
      slope = edM;
      if (!edM->text().isEmpty()) {
        double v = 0;
        if (!ToFloat(edM->text(), v)) return;
        // A fixed value replaces the whole formula, so the margin is not added to it.
        formula = FormatFixed3(static_cast<float>(v));
      }
      break;
    default:
      break;
  }
  // The last used row has the same index as the checked item of rgRow; with three rows, a RegRow
  // of 3 or 4 writes nothing.
  if (RegRow <= rgRow->itemIndex()) {
    SetCell(sgrRegister, 4, RegRow, formula);
    SetCell(sgrRegister, 5, RegRow, caption);
    // Moves on one row so that the next formula goes below this one. currentRow is -1 until a cell
    // has been made current, and RegRow stands in for it; the fifth row is the last and is not
    // left.
    const int current = sgrRegister->currentRow() < 0 ? RegRow : sgrRegister->currentRow();
    if (current < 4) {
      sgrRegister->setCurrentCell(current + 1, std::max(sgrRegister->currentColumn(), 0));
      RegRow = current + 1;
    }
  }
  if (slope) FocusTo(slope);
}

// Removes the shown record from the list and the combo box together, so that their indexes still
// agree. The last remaining record is refused, which keeps the register from becoming empty.
void TLossRateForm::DeleteShown() {
  if (RegIndex > RecordCount() - 1 || RegIndex < 0) return;
  if (RecordCount() <= 1) {
    Dialogs().Message(kLastConditionMessage);
    return;
  }
  ctx_.reg->YoboriList.erase(ctx_.reg->YoboriList.begin() + RegIndex);
  if (RegIndex < cbxRegister->count()) cbxRegister->removeItem(RegIndex);
  // The record before the removed one is shown next: removing index 2 of three shows index 1. At
  // index 0 the number stays and now means the record that followed.
  if (RegIndex > 0) {
    --RegIndex;
    cbxRegister->setCurrentIndex(RegIndex);
    edyoboriname->setText(cbxRegister->currentText());
  }
  ClearGrid(sgrRegister);
  if (RecordCount() > 0) ShowRegisterRecord();
}

void TLossRateForm::Button3Click() {
  // The name comes from the combo box, so one renamed with Enter but not yet stored in the record
  // appears in the question as the user sees it.
  std::string name = RegIndex >= 0 && RegIndex < cbxRegister->count() ? S(cbxRegister->itemText(RegIndex)) : "";
  if (Dialogs().Ask(DialogKind::Confirmation, name + kDeleteQuestionTail, DialogButtons::YesNo, false) !=
      DialogResult::Yes) {
    return;
  }
  DeleteShown();
}

// Deletes without the question that Button3Click asks.
void TLossRateForm::Button6Click() { DeleteShown(); }

void TLossRateForm::Button7Click() {
  if (Dialogs().Ask(DialogKind::Confirmation, kSaveSharedQuestion, DialogButtons::YesNo, false) ==
      DialogResult::Yes) {
    // Writes to the shared folder alone; closing the dialog saves to the work folder.
    WriteRegister(false, true);
  }
}

void TLossRateForm::Button8Click() {
  if (Dialogs().Ask(DialogKind::Confirmation, kDeleteAllQuestion, DialogButtons::YesNo, false) !=
      DialogResult::Yes) {
    return;
  }
  ctx_.reg->YoboriList.clear();
  ctx_.exca->YoboriIndex = 0;
  // The default record goes in before the save, so neither the list nor the files written are left
  // without a condition, and index 0 is valid for what follows.
  ctx_.reg->YoboriList.push_back(DefaultYoboriRec());
  WriteRegister(true, true);
  RefillCombo();
  cbxRegister->setCurrentIndex(ctx_.exca->YoboriIndex);
  edyoboriname->setText(cbxRegister->currentText());
  RegIndex = ctx_.exca->YoboriIndex;
  ShowRegisterRecord();
  RegRow = 0;
  RegReady = 1;
  UpdateNumber();
}

void TLossRateForm::cbxRegisterChange() {
  RegIndex = cbxRegister->currentIndex();
  edyoboriname->setText(cbxRegister->currentText());
  // ShowRegisterRecord fills just the rows its record uses, so the rows of a longer record shown
  // before must be blanked first.
  ClearGrid(sgrRegister);
  ShowRegisterRecord();
}

void TLossRateForm::edyoborinameKeyDown(int key) {
  if (!IsEnter(key)) return;
  if (RegIndex >= 0 && RegIndex < cbxRegister->count()) {
    // Renames the entry in the combo box; the record itself gets the name in Button4Click.
    cbxRegister->setItemText(RegIndex, edyoboriname->text());
    cbxRegister->setCurrentIndex(RegIndex);
  }
  sgrDepth->scrollToItem(sgrDepth->item(0, 0));
  FocusTo(rgD);
}

void TLossRateForm::rgDClick() {
  // Clicks are ignored until a record has been shown and RegReady set.
  if (RegReady == 1) ShowConditionRows(rgD->itemIndex(), rgRow->itemIndex() + 1);
}

void TLossRateForm::rgRowClick() { ShowConditionRows(rgD->itemIndex(), rgRow->itemIndex() + 1); }

void TLossRateForm::sgrRegisterClick() { RegRow = sgrRegister->currentRow(); }

void TLossRateForm::sgrDepthKeyDown(int key) {
  if (!IsEnter(key)) return;
  // The last depth column in use: three rows have index 2 and so depths in columns 0 and 1. With
  // one row this is -1 and Enter does nothing.
  const int last = rgRow->itemIndex() - 1;
  const int col = std::max(sgrDepth->currentColumn(), 0);
  if (col > last) return;
  // Goes to the next depth in use, and from the last one back to the first.
  sgrDepth->setCurrentCell(0, col < last ? col + 1 : 0);
  ShowConditionRows(rgD->itemIndex(), rgRow->itemIndex() + 1);
}

void TLossRateForm::rgKoubaiClick() {
  switch (rgKoubai->itemIndex()) {
    case 0: FocusTo(edBu); break;
    case 1: FocusTo(edDO); break;
    case 2: FocusTo(edM); break;
    default: break;
  }
}

void TLossRateForm::edBuKeyDown(int key) {
  if (!IsEnter(key)) return;
  // setItemIndex does not emit clicked, so rgKoubaiClick does not run and the focus can go on to
  // the button instead of back to this field.
  rgKoubai->setItemIndex(0);
  FocusTo(Button5);
}

void TLossRateForm::edDOKeyDown(int key) {
  if (!IsEnter(key)) return;
  rgKoubai->setItemIndex(1);
  FocusTo(Button5);
}

void TLossRateForm::edMKeyDown(int key) {
  if (!IsEnter(key)) return;
  rgKoubai->setItemIndex(2);
  FocusTo(Button5);
}

void TLossRateForm::edHabaKeyDown(int key) {
  if (!IsEnter(key) || edHaba->text().isEmpty()) return;
  double v = 0;
  if (!ToFloat(edHaba->text(), v)) return;
  // A width above 99 is refused with the unit message; its text is selected so that typing
  // replaces it, and the focus stays here.
  if (v > 99) {
    Dialogs().Message(kUnitMessage);
    edHaba->selectAll();
    return;
  }
  // Called directly to move the focus to the field of the slope kind already chosen; with none
  // chosen the focus does not move.
  rgKoubaiClick();
}

}  // namespace mirn::excavation
