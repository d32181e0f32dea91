/*
 * Builds the totals dialog in Qt code and ties its grids, buttons and menus to the data held in
 * model_. Typed text goes from the open cell editor to the string grid, from there to the matching
 * grid of model_, and a model function then works it out. The Paint functions copy the result back
 * to the widgets. Handlers that read a cell after a key or a change of focus call CommitEditor
 * first, or they would see the text from before the edit. Two flags steer the events: painting_
 * mutes cursor moves made by the code, and shown_ marks the time between a successful FormShow and
 * FormClose.
 */
#include "totals/ui/add_form.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/input_method.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/system_printer.h"
#include "totals/merge_rows.h"
#include "totals/totals_gathering.h"
#include "totals/ui/calc_floor_window.h"

namespace mirn::totals {

namespace {

// Both conversions of Qt read and write UTF-8, so the std::string texts exchanged with the model
// must be UTF-8 as well.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// In a QDialog a push button is an auto-default button, and Enter in a line edit would click one
// of them. Both settings are turned off because Enter in this window confirms a cell or a title.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
  c->setObjectName(name);
  return c;
}

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

StringGrid* Grid(const char* name, QWidget* parent) {
  auto* g = new StringGrid(parent);
  g->setObjectName(name);
  return g;
}

// Paints a model grid onto a string grid (counts, then every cell).
void Paint(StringGrid* g, const TextGrid& t) {
  // Counts come first, so that every cell written below exists. Counts and cells that already
  // match are left alone, which makes it cheap to repaint whole grids after small changes.
  if (g->ColCount() != t.ColCount()) g->SetColCount(t.ColCount());
  if (g->RowCount() != t.RowCount()) g->SetRowCount(t.RowCount());
  for (int r = 0; r < t.RowCount(); ++r) {
    for (int c = 0; c < t.ColCount(); ++c) {
      if (g->Cells(c, r) != t.Cell(c, r)) g->SetCells(c, r, t.Cell(c, r));
    }
  }
}

// Both Enter keys map to one value. A key that is not listed comes out as Text, and that includes
// Shift, Ctrl and Alt, so the caller has to sort those out itself before it passes the result on.
GridKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return GridKey::Enter;
    case Qt::Key_Tab: return GridKey::Tab;
    case Qt::Key_Delete: return GridKey::Delete;
    case Qt::Key_Up: return GridKey::Up;
    case Qt::Key_Down: return GridKey::Down;
    case Qt::Key_Left: return GridKey::Left;
    case Qt::Key_Right: return GridKey::Right;
    case Qt::Key_Space: return GridKey::Space;
    default: return GridKey::Text;
  }
}

// Keys of a line edit or combo box reach `onEnter` on Enter.
class EnterFilter : public QObject {
 public:
  // The filter is a child of `parent` and is deleted with it; the places that install it need not
  // keep a pointer.
  EnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event)->key())) {
      onEnter_();
      // True ends the event here. The watched line edit and the dialog behind it do not see this
      // Enter, so neither can react to it a second time.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
};

// A right-button press on a grid's viewport goes to `onPress` only.
class RightPressFilter : public QObject {
 public:
  RightPressFilter(QObject* parent, std::function<void(const QPoint&)> onPress)
      : QObject(parent), onPress_(std::move(onPress)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::RightButton) {
        // The second press of a quick pair arrives as a double click. It is swallowed like the
        // first but does not call onPress_, so a fast double press opens the menu once. The
        // position is in the coordinates of the watched viewport.
        if (event->type() == QEvent::MouseButtonPress) onPress_(e->position().toPoint());
        return true;
      }
    }
    // The release is swallowed too, so the view does not get a release for a press it never saw.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
      return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(const QPoint&)> onPress_;
};

constexpr const char* kHelpText =
    "集計項目をクリックすると明細が表示されます。明細はセルを直接修正できます（Enterで確定）。"
    "右クリックで切り取り・コピー・貼り付け・行削除、Shift+Deleteで一行削除します。";
constexpr const char* kOrderHelpText =
    "出力順の番号を入力してEnterを押してください。ゼロまたは空欄で行を抹消します。";

}  // namespace

// BuildControls creates the grids that SetUpGrids then configures, so their order is fixed. No
// data is loaded here; that waits for FormShow. Focus changes may already arrive once the last
// line has run, and OnFocusChanged ignores them until shown_ is set.
TAddForm::TAddForm(ProgramState& program, QWidget* owner)
    : QDialog(owner), model_(program), commands_(model_) {
  setObjectName("AddForm");
  setWindowTitle(QString::fromUtf8("集計／補正／印刷"));
  QFont face(QString::fromUtf8("ＭＳ Ｐゴシック"));
  // A size in pixels keeps the text in step with the control places below, which are given in
  // pixels too.
  face.setPixelSize(12);
  setFont(face);
  BuildControls();
  SetUpGrids();
  ResizeWithinScreen(*this, {1100, 760});
  connect(qApp, &QApplication::focusChanged, this, &TAddForm::OnFocusChanged);
}

TAddForm::~TAddForm() = default;

// Adds the two things the constructor leaves out: the floor gatherer of the model and the reload
// command. Both share one floor calculation, which is given the form itself and so can only be
// made after it. Without a reload command Button3Click gathers nothing.
TAddForm* CreateAddForm(ProgramState& program, QWidget* owner) {
  auto* form = new TAddForm(program, owner);
  const FloorCalculation calculate = ModalFloorCalculation(form);
  form->Model().SetFloorGatherer(MakeFloorGatherer(calculate));
  form->SetReloadCommand(MakeReloadCommand(calculate));
  return form;
}

// --- Building ------------------------------------------------------------------

void TAddForm::BuildControls() {
  // With its settings unfolded the window scrolls on a low screen.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget;
  outer->addWidget(new ScrollWhenShort(content, Qt::Vertical, this));
  auto* root = new QVBoxLayout(content);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);
  root->addWidget(BuildPrintPanel());
  auto* body = new QHBoxLayout;
  body->setSpacing(4);
  body->addWidget(BuildLeftColumn());
  body->addWidget(BuildRightColumn(), 1);
  root->addLayout(body, 1);
}

QWidget* TAddForm::BuildPrintPanel() {
  pnPrintSet = new QFrame(this);
  pnPrintSet->setObjectName("pnPrintSet");
  pnPrintSet->setFrameShape(QFrame::StyledPanel);
  pnPrintSet->setFixedHeight(kPrintSetFolded);
  QWidget* p = pnPrintSet;

  // Each control at its design place and size, widened to what its text
  // needs; a wider one pushes the rest of its row along.
  int edge = 0, panelWidth = 0;
  // Lays out one row from left to right; `edge` is the first free x, and setting it to 0 starts a
  // new row. An x of 0 means directly after the previous control. Button1 at 4 with width 90 gives
  // edge 98, so cbPrint1 stays at its 100 and ends with edge 174, where cbBui with x 0 goes. If
  // Button1 needed 120, edge would be 128 and cbPrint1 would move there.
  auto put = [&](QWidget* w, int x, int y, int width, int height) {
    x = std::max(x, edge);
    width = std::max(width, w->minimumSizeHint().width());
    w->setGeometry(x, y, width, std::max(height, w->minimumSizeHint().height()));
    edge = x + width + 4;
    panelWidth = std::max(panelWidth, edge);
  };
  Button1 = Button("Button1", "出力設定", p);
  put(Button1, 4, 4, 90, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });
  cbPrint1 = Check("cbPrint1", "総括表", p);
  put(cbPrint1, 100, 8, 70, 20);
  cbBui = Check("cbBui", "部位別集計", p);
  put(cbBui, 0, 8, 90, 20);
  cbKai = Check("cbKai", "階別集計", p);
  cbKai->setEnabled(false);
  put(cbKai, 0, 8, 80, 20);
  cbBuiKai = Check("cbBuiKai", "部位別階別集計", p);
  cbBuiKai->setEnabled(false);
  put(cbBuiKai, 0, 8, 110, 20);
  cbPrint2 = Check("cbPrint2", "全項目詳細", p);
  put(cbPrint2, 0, 8, 90, 20);
  cbPrint3 = Check("cbPrint3", "表示項目詳細", p);
  put(cbPrint3, 0, 8, 100, 20);
  IsNoMemo = Check("IsNoMemo", "階毎にページを変え、", p);
  put(IsNoMemo, 0, 8, 140, 20);
  // The caption's second line is placed out of turn. The edge behind the check box is kept so that
  // cbPrint4 continues from the box and not from the caption under it.
  const int afterNoMemo = edge;
  // The second line of the check box's caption, under its text.
  auto* noMemo = Caption("メモ欄を印刷しない", p);
  // With the old edge the caption would be pushed to the right of the check box instead of
  // standing below it.
  edge = 0;
  put(noMemo, IsNoMemo->x() + 18, 26, 120, 14);
  edge = afterNoMemo;
  cbPrint4 = Check("cbPrint4", "根伐、地業、均しｺﾝ詳細", p);
  put(cbPrint4, 0, 8, 160, 20);

  edge = 0;
  auto* titleLabel = Caption("総括表印刷タイトル", p);
  put(titleLabel, 4, 42, 110, 20);
  cbTitle = new QComboBox(p);
  cbTitle->setObjectName("cbTitle");
  cbTitle->setEditable(true);
  // Stops the combo box from adding typed text to its list by itself; cbTitleEnter does that on
  // Enter.
  cbTitle->setInsertPolicy(QComboBox::NoInsert);
  put(cbTitle, 116, 40, 180, 24);
  // In an editable combo box the keys go to its inner line edit, so the filter has to sit there
  // and not on the box.
  cbTitle->lineEdit()->installEventFilter(new EnterFilter(this, [this] { cbTitleEnter(); }));
  cbPage = Check("cbPage", "ページ印刷する", p);
  cbPage->setChecked(true);
  put(cbPage, 310, 42, 110, 20);
  edPage = new QLineEdit(p);
  edPage->setObjectName("edPage");
  edPage->setText("1");
  put(edPage, 424, 40, 50, 24);
  SetInputMethodOpen(edPage, false);
  auto* pageLabel = Caption("ﾍﾟｰｼﾞから", p);
  put(pageLabel, 478, 42, 70, 20);
  Button8 = Button("Button8", "印刷", p);
  put(Button8, 560, 38, 80, 27);
  connect(Button8, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button8Click(); }); });
  Button9 = Button("Button9", "CSV", p);
  put(Button9, 646, 38, 80, 27);
  connect(Button9, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button9Click(); }); });
  Button12 = Button("Button12", "プリンタ詳細", p);
  put(Button12, 732, 38, 100, 27);
  connect(Button12, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button12Click(); }); });
  edge = 0;
  BitBtn1 = Button("BitBtn1", "同じ項目をまとめる(1～７の項目）", p);
  put(BitBtn1, 4, 68, 230, 25);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn1Click(); }); });
  BitBtn2 = Button("BitBtn2", "同じ項目をまとめる(８～の項目）", p);
  put(BitBtn2, 240, 68, 230, 25);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { RunGuarded([this] { BitBtn2Click(); }); });
  // The controls are placed by setGeometry without a layout, so Qt cannot work out the width they
  // need. The widest row measured by put() supplies it.
  pnPrintSet->setMinimumWidth(panelWidth);

  // The order settings below the fold.
  auto* partGroup = new QGroupBox(QString::fromUtf8("部位出力順の設定"), p);
  // The groups have fixed places in the panel, and a child is clipped to its parent. Folding
  // therefore only changes the height of pnPrintSet and needs no hiding or showing of controls.
  partGroup->setGeometry(4, 100, 300, 292);
  StringGrid3 = Grid("StringGrid3", partGroup);
  StringGrid3->setGeometry(6, 20, 288, 232);
  Button10 = Button("Button10", "標準設定", partGroup);
  Button10->setGeometry(6, 258, 90, 25);
  connect(Button10, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button10Click(); }); });
  Button11 = Button("Button11", "クリア", partGroup);
  Button11->setGeometry(102, 258, 90, 25);
  connect(Button11, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button11Click(); }); });

  auto* itemGroup = new QGroupBox(QString::fromUtf8("集計項目出力順の設定"), p);
  itemGroup->setGeometry(310, 100, 300, 292);
  StringGrid4 = Grid("StringGrid4", itemGroup);
  StringGrid4->setGeometry(6, 20, 288, 232);
  Button4 = Button("Button4", "標準設定", itemGroup);
  Button4->setGeometry(6, 258, 90, 25);
  connect(Button4, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button4Click(); }); });
  Button5 = Button("Button5", "クリア", itemGroup);
  Button5->setGeometry(102, 258, 90, 25);
  connect(Button5, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button5Click(); }); });
  auto* zero = Caption("ゼロで抹消", itemGroup);
  zero->setGeometry(200, 262, 90, 18);

  Memo3 = new QPlainTextEdit(p);
  Memo3->setObjectName("Memo3");
  Memo3->setPlainText(QString::fromUtf8(kOrderHelpText));
  Memo3->setGeometry(620, 110, 300, 120);
  return pnPrintSet;
}

QWidget* TAddForm::BuildLeftColumn() {
  auto* left = new QWidget(this);
  left->setFixedWidth(330);
  auto* v = new QVBoxLayout(left);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);

  Panel7 = new QFrame(left);
  Panel7->setObjectName("Panel7");
  Panel7->setFrameShape(QFrame::StyledPanel);
  Panel7->setFixedHeight(kPanel7Folded);
  Button2 = Button("Button2", "設定", Panel7);
  Button2->setGeometry(4, 5, 50, 25);
  connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button2Click(); }); });
  Button3 = Button("Button3", kReloadCaption, Panel7);
  Button3->setGeometry(60, 5, 260, 25);
  connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button3Click(); }); });
  rgRecalcMode = new QGroupBox(Panel7);
  rgRecalcMode->setObjectName("rgRecalcMode");
  rgRecalcMode->setGeometry(4, 36, 316, 82);
  recalcButtons = new QButtonGroup(this);
  const char* modes[] = {"現在のデータに上書き", "現在のデータに追加", "任意追加された分は残す"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(modes[i]), rgRecalcMode);
    b->setGeometry(8, 6 + 24 * i, 290, 20);
    // The id is the reload mode: Button3Click passes checkedId() on as 0, 1 or 2. Reordering the
    // captions would change what each choice does.
    recalcButtons->addButton(b, i);
  }
  recalcButtons->button(0)->setChecked(true);
  CheckBox1 = Check("CheckBox1", "総掘で浮いた部材下の埋戻量を詳細表示する", Panel7);
  CheckBox1->setGeometry(6, 122, 316, 20);
  rgZando = new QGroupBox(Panel7);
  rgZando->setObjectName("rgZando");
  rgZando->setGeometry(4, 146, 316, 58);
  zandoButtons = new QButtonGroup(this);
  const char* zando[] = {"総掘部の残土を分ける", "総掘部の残土を分けない"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(zando[i]), rgZando);
    b->setGeometry(8, 6 + 24 * i, 290, 20);
    // The id is stored as model_.ZandoMode by rgZandoClick, and FormShow picks the button back
    // from that value.
    zandoButtons->addButton(b, i);
  }
  zandoButtons->button(0)->setChecked(true);
  // idClicked is sent for clicks only. When FormShow checks a button from the model, nothing is
  // written back.
  connect(zandoButtons, &QButtonGroup::idClicked, this, [this](int id) { RunGuarded([&] { rgZandoClick(id); }); });
  v->addWidget(Panel7);

  auto* heads = new QHBoxLayout;
  heads->addWidget(Caption("集計項目", left));
  heads->addStretch(1);
  heads->addWidget(Caption("＊ は変更不可（1-7）", left));
  v->addLayout(heads);
  sgrAddSum = Grid("sgrAddSum", left);
  v->addWidget(sgrAddSum, 1);

  auto* unitRow = new QHBoxLayout;
  cbTanni = new QComboBox(left);
  cbTanni->setObjectName("cbTanni");
  cbTanni->setEditable(true);
  cbTanni->setInsertPolicy(QComboBox::NoInsert);
  for (const auto& u : UnitChoices()) cbTanni->addItem(Q(u));
  // No unit is selected at first. The prompt is mere edit text and not an entry of the list, so it
  // cannot be picked as a unit.
  cbTanni->setCurrentIndex(-1);
  cbTanni->setEditText(QString::fromUtf8("単位選択"));
  // `activated` comes only from a choice by the user, and it comes again when the same unit is
  // picked twice, so one unit can be given to several items in a row.
  connect(cbTanni, qOverload<int>(&QComboBox::activated), this, [this](int i) { RunGuarded([&] { cbTanniClick(i); }); });
  unitRow->addWidget(cbTanni);
  unitRow->addWidget(Caption("建築面積", left));
  Edit1 = new QLineEdit(left);
  Edit1->setObjectName("Edit1");
  Edit1->setFixedWidth(90);
  SetInputMethodOpen(Edit1, false);
  unitRow->addWidget(Edit1);
  v->addLayout(unitRow);

  auto* doma = new QGroupBox(QString::fromUtf8("土間地業として計上するもの"), left);
  auto* dh = new QHBoxLayout(doma);
  CheckBox2 = Check("CheckBox2", "Dで始まるスラブ", doma);
  CheckBox2->setChecked(true);
  CheckBox3 = Check("CheckBox3", "スラブ", doma);
  CheckBox4 = Check("CheckBox4", "耐圧版", doma);
  for (QCheckBox* c : {CheckBox2, CheckBox3, CheckBox4}) {
    dh->addWidget(c);
    // The three boxes share one handler because the model takes them together as one DomaOptions.
    // `clicked` is not sent for setChecked.
    connect(c, &QCheckBox::clicked, this, [this] { RunGuarded([this] { CheckBox2Click(); }); });
  }
  v->addWidget(doma);
  return left;
}

QWidget* TAddForm::BuildRightColumn() {
  auto* right = new QWidget(this);
  auto* v = new QVBoxLayout(right);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);

  auto* top = new QHBoxLayout;
  edItem = new QLineEdit(right);
  edItem->setObjectName("edItem");
  edItem->setReadOnly(true);
  edItem->setFixedWidth(140);
  top->addWidget(edItem);
  Label1 = new QLabel(right);
  Label1->setObjectName("Label1");
  top->addWidget(Label1);
  Label5 = new QLabel(right);
  Label5->setObjectName("Label5");
  top->addWidget(Label5, 1);
  Button7 = Button("Button7", "深さ順に並べる", right);
  connect(Button7, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button7Click(); }); });
  top->addWidget(Button7);
  Button6 = Button("Button6", "全部抹消", right);
  connect(Button6, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button6Click(); }); });
  top->addWidget(Button6);
  cbDetailFloor = new QComboBox(right);
  cbDetailFloor->setObjectName("cbDetailFloor");
  // `activated` stays silent while FormShow clears and refills the list; an index-changed signal
  // would set a floor on the current row at that moment.
  connect(cbDetailFloor, qOverload<int>(&QComboBox::activated), this, [this](int i) { RunGuarded([&] { cbDetailFloorClick(i); }); });
  top->addWidget(cbDetailFloor);
  v->addLayout(top);

  StringGrid1 = Grid("StringGrid1", right);
  StringGrid1->setFixedHeight(104);
  v->addWidget(StringGrid1);
  sgrAddDetail = Grid("sgrAddDetail", right);
  v->addWidget(sgrAddDetail, 1);
  StringGrid2 = Grid("StringGrid2", right);
  StringGrid2->setFixedHeight(68);
  v->addWidget(StringGrid2);
  Memo2 = new QPlainTextEdit(right);
  Memo2->setObjectName("Memo2");
  Memo2->setPlainText(QString::fromUtf8(kHelpText));
  Memo2->setFixedHeight(40);
  v->addWidget(Memo2);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  cut1 = PopupMenu1->addAction(QString::fromUtf8("切り取り"));
  cut1->setObjectName("cut1");
  copy1 = PopupMenu1->addAction(QString::fromUtf8("コピー"));
  copy1->setObjectName("copy1");
  paste1 = PopupMenu1->addAction(QString::fromUtf8("貼り付け"));
  paste1->setObjectName("paste1");
  Delete1 = PopupMenu1->addAction(QString::fromUtf8("行削除"));
  Delete1->setObjectName("Delete1");
  connect(cut1, &QAction::triggered, this, [this] { RunGuarded([this] { cut1Click(); }); });
  connect(copy1, &QAction::triggered, this, [this] { RunGuarded([this] { copy1Click(); }); });
  connect(paste1, &QAction::triggered, this, [this] { RunGuarded([this] { paste1Click(); }); });
  connect(Delete1, &QAction::triggered, this, [this] { RunGuarded([this] { Delete1Click(); }); });
  return right;
}

void TAddForm::SetUpGrids() {
  // Item grid: 4 columns, 101 rows, names and units typed in place.
  sgrAddSum->SetColCount(4);
  sgrAddSum->SetRowCount(101);
  sgrAddSum->SetColWidths(0, 30);
  sgrAddSum->SetColWidths(1, 100);
  sgrAddSum->SetColWidths(2, 100);
  sgrAddSum->SetColWidths(3, 60);
  sgrAddSum->ShowAtLeastRows(8);  // the seven fixed items and the first free one
  sgrAddSum->SetEditing(true);
  // The model's grid must follow each edit, because Paint compares against it and would put the
  // old text back at the next repaint.
  sgrAddSum->onCellEdited = [this](int c, int r) { model_.ItemGrid.SetCell(c, r, sgrAddSum->Cells(c, r)); };
  // Moving the cursor to a row counts as a click on that item. Moves made by the code itself run
  // under painting_, or they would load the item again in the middle of a repaint.
  sgrAddSum->onCellMoved = [this](int, int r) {
    if (!painting_) sgrAddSumClick(r);
  };
  // True means the key is used up; with false the grid handles it in its own way. The other key
  // handlers here follow the same rule.
  sgrAddSum->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    if (!IsEnter(key)) return false;
    sgrAddSumEnterKey();
    return true;
  };

  // Detail grid: 8 columns; the block commands on its popup menu.
  sgrAddDetail->SetColCount(8);
  // 結果 is a little wider than 60 so that the padded results show whole.
  const int widths[] = {30, 50, 70, 250, 30, 72, 40, 200};
  for (int c = 0; c < 8; ++c) sgrAddDetail->SetColWidths(c, widths[c]);
  sgrAddDetail->ShowAtLeastRows(5);
  sgrAddDetail->SetRangeSelect(true);
  sgrAddDetail->SetEditing(true);
  // Dragging a header moves only the visual place of a column. Its logical index stays, so the
  // column numbers used for the cells and the model remain valid.
  sgrAddDetail->horizontalHeader()->setSectionsMovable(true);
  sgrAddDetail->onCellEdited = [this](int c, int r) { model_.DetailGrid.SetCell(c, r, sgrAddDetail->Cells(c, r)); };
  sgrAddDetail->onKeyDown = [this](int key, Qt::KeyboardModifiers mods) { return sgrAddDetailKeyDown(key, mods); };
  // Handles presses that reach the grid, while right-button presses are caught by the filter
  // below, which calls sgrAddDetailMouseDown itself.
  sgrAddDetail->onMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { sgrAddDetailMouseDown(); };
  sgrAddDetail->onMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
    if (b == Qt::LeftButton) sgrAddDetailMouseUp(x, y);
  };
  sgrAddDetail->onDblClick = [this](int, int) { sgrAddDetailDblClick(); };
  // The right button opens the popup menu and leaves the current cell and
  // the selected block where they are.
  sgrAddDetail->setContextMenuPolicy(Qt::PreventContextMenu);
  sgrAddDetail->viewport()->installEventFilter(new RightPressFilter(this, [this](const QPoint& p) {
    // Reports the current cell, not the one under the mouse, since the filter keeps the view from
    // moving its cursor. It also ends cell editing before the menu opens.
    sgrAddDetailMouseDown();
    PopupMenu1->popup(sgrAddDetail->viewport()->mapToGlobal(p));
  }));

  // Per-floor grid: no fixed column.
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetDefaultColWidth(64);

  // Part names: 2 rows, 100 columns.
  StringGrid2->SetColCount(101);
  StringGrid2->SetRowCount(2);
  // Column 0 holds the captions, which leaves columns 1 to 99 for the parts; the column number is
  // the part number given to PartName and RenamePart.
  StringGrid2->SetColCount(100);
  StringGrid2->SetColWidths(0, 64);
  StringGrid2->SetEditing(true);
  StringGrid2->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    if (!IsEnter(key)) return false;
    StringGrid2Enter();
    return true;
  };

  // Output orders: two fixed columns, only the number column takes input.
  for (StringGrid* g : {StringGrid3, StringGrid4}) {
    g->SetColCount(3);
    g->SetRowCount(g == StringGrid3 ? 100 : 101);
    g->SetFixedCols(2);
    g->SetColWidths(0, 30);
    g->SetColWidths(1, 150);
    g->SetColWidths(2, 70);
    g->SetEditing(true);
  }
  StringGrid3->onCellEdited = [this](int c, int r) { model_.PartOrderGrid.SetCell(c, r, StringGrid3->Cells(c, r)); };
  StringGrid4->onCellEdited = [this](int c, int r) { model_.ItemOrderGrid.SetCell(c, r, StringGrid4->Cells(c, r)); };
  StringGrid3->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    // Enter is taken over only in column 2, the number column. Elsewhere the grid keeps its own
    // handling.
    if (!IsEnter(key) || StringGrid3->Col() != 2) return false;
    StringGrid3Enter();
    return true;
  };
  StringGrid4->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    if (!IsEnter(key) || StringGrid4->Col() != 2) return false;
    StringGrid4Enter();
    return true;
  };
}

// --- Painting ----------------------------------------------------------------------

// Columns grow to the texts they show.
void TAddForm::PaintItemGrid() {
  Paint(sgrAddSum, model_.ItemGrid);
  // The last column, 3, is left out and keeps its set width.
  for (int c = 0; c < 3; ++c) sgrAddSum->WidenColToTexts(c);
}

void TAddForm::PaintDetailGrid() {
  Paint(sgrAddDetail, model_.DetailGrid);
  // All but the last column are widened; with 8 columns these are 0 to 6, and column 7 keeps the
  // 200 from SetUpGrids however long its text is.
  for (int c = 0; c < sgrAddDetail->ColCount() - 1; ++c) sgrAddDetail->WidenColToTexts(c);
  // Whether the rows can be sorted by depth is decided by the model for the item shown, so the
  // button is updated with each repaint of the details.
  Button7->setVisible(model_.DepthSortVisible);
}

void TAddForm::PaintFloorGrid() {
  Paint(StringGrid1, model_.FloorGrid);
  for (int c = 0; c < StringGrid1->ColCount(); ++c) StringGrid1->WidenColToTexts(c);
}

// Fills the grid from PartName, as there is no model grid to compare with. ShowModel does not call
// it: FormShow fills the names once per opening, and StringGrid2Enter updates the one cell that
// changed.
void TAddForm::PaintPartNames() {
  StringGrid2->SetCells(0, 0, "入力番号");
  StringGrid2->SetCells(0, 1, "部位名称");
  for (int i = 1; i < StringGrid2->ColCount(); ++i) {
    StringGrid2->SetCells(i, 0, std::to_string(i));
    StringGrid2->SetCells(i, 1, model_.PartName(i));
  }
  for (int c = 0; c < StringGrid2->ColCount(); ++c) StringGrid2->WidenColToTexts(c);
}

void TAddForm::PaintOrderGrids() {
  Paint(StringGrid3, model_.PartOrderGrid);
  Paint(StringGrid4, model_.ItemOrderGrid);
  for (StringGrid* g : {StringGrid3, StringGrid4})
    for (int c = 0; c < g->ColCount(); ++c) g->WidenColToTexts(c);
}

void TAddForm::PaintLabels() {
  edItem->setText(Q(model_.ItemText));
  Label1->setText(Q(model_.Label1));
  Label5->setText(Q(model_.Label5));
}

// Repaints everything from the model except the part names. painting_ is a plain flag and not a
// counter, so it is false again on return even if the caller had set it. A caller that moves the
// cursor afterwards has to set it once more.
void TAddForm::ShowModel() {
  painting_ = true;
  PaintItemGrid();
  PaintDetailGrid();
  PaintFloorGrid();
  PaintOrderGrids();
  PaintLabels();
  painting_ = false;
}

// Text in an open cell editor is not yet in the grid. This stores it and closes the editor, so
// that Cells() returns what the user typed. Without an open editor it does nothing.
void TAddForm::CommitEditor(StringGrid* grid) {
  // The open cell editor is the visible line edit on the grid's viewport.
  QLineEdit* editor = nullptr;
  // A closed editor can remain as a hidden child until its deferred deletion runs, so only a
  // visible one counts as open.
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>()) {
    if (e->isVisible()) editor = e;
  }
  if (editor) {
    // commitData and closeEditor are protected slots of QAbstractItemView, and calling them by
    // name gets round that. The direct connection makes both finish before this function returns.
    // The text has to be committed before the editor closes, or it would be lost.
    QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

// --- Show and close -------------------------------------------------------------------

void TAddForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events can come more than once while the window is open. shown_ makes the loading run
  // once per opening, and FormClose clears it so that the next opening loads again.
  if (!shown_) {
    shown_ = true;
    // A failure while opening closes the window without writing anything.
    if (!RunGuarded([this] { FormShow(); })) {
      shown_ = false;
      // The closing is queued because the dialog is still inside its own show event.
      // QDialog::reject is named directly to pass by the override below, which would run
      // FormClose.
      QMetaObject::invokeMethod(this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
    }
  }
}

// Runs once per opening. The model gets its row count and check box options first, then Open()
// loads it, and only after that are the widgets filled from it. The caption, floor list and
// building area all come from the opened model and cannot be moved before Open().
void TAddForm::FormShow() {
  pnPrintSet->setFixedHeight(kPrintSetFolded);
  Panel7->setFixedHeight(kPanel7Folded);
  model_.SetDetailGridRows(30);
  model_.Doma = DomaOptions{CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()};
  model_.Open();
  setWindowTitle(Q(model_.Caption()));
  // Any ZandoMode other than 1 selects the first button, so a value outside 0 and 1 cannot lead to
  // a button that does not exist.
  zandoButtons->button(model_.ZandoMode == 1 ? 1 : 0)->setChecked(true);
  CheckBox1->setChecked(model_.UmeDetail == 1);
  cbDetailFloor->clear();
  for (const auto& f : model_.FloorChoices) cbDetailFloor->addItem(Q(f));
  // The list starts afresh with the default title, so titles added by Enter last only until the
  // next opening.
  cbTitle->clear();
  cbTitle->addItem(QString::fromUtf8(kDefaultSummaryTitle));
  cbTitle->setCurrentIndex(0);
  Edit1->setText(Q(model_.BuildingAreaText()));
  PaintPartNames();
  ShowModel();
  // ShowModel has lowered the flag again. It is raised here so that setting the cursor of the item
  // grid does not count as a click on row 1.
  painting_ = true;
  sgrAddSum->SetCurrent(1, 1);
  sgrAddDetail->SetCurrent(1, 1);
  painting_ = false;
}

// Returns whether the window may close. Both orders are stored here although leaving their grids
// stores them too, because the focus may still be inside one when the window closes. They go in
// before Close(). If Close() refuses, shown_ stays set and the window carries on as before. A
// window that is not open has nothing to store.
bool TAddForm::FormClose() {
  if (!shown_) return true;
  CommitEditor(StringGrid3);
  CommitEditor(StringGrid4);
  StorePartOrder(model_);
  StoreItemOrder(model_);
  if (!model_.Close()) return false;
  shown_ = false;
  return true;
}

// Esc and the close button of the title bar both end up here, since QDialog turns a close request
// into reject(). The window stays open only if FormClose ran through and returned false; after an
// error it closes, so a failing write cannot trap the user.
void TAddForm::reject() {
  bool close = false;
  if (!RunGuarded([&] { close = FormClose(); })) close = true;  // nothing more to write
  if (close) QDialog::reject();
}

void TAddForm::OnFocusChanged(QWidget* old, QWidget* now) {
  // Focus lost to another window (a message box) or to nothing is no exit.
  if (!shown_ || !old || !now || now->window() != this || old->window() != this) return;
  // An open cell editor is a child of its grid, so going from a grid into its own editor does not
  // count as leaving the grid.
  auto within = [](StringGrid* g, QWidget* w) { return w == g || g->isAncestorOf(w); };
  if (within(sgrAddSum, old) && !within(sgrAddSum, now)) sgrAddSumExit();
  if (within(sgrAddDetail, old) && !within(sgrAddDetail, now)) sgrAddDetailExit();
  if (within(StringGrid3, old) && !within(StringGrid3, now)) StringGrid3Exit();
  if (within(StringGrid4, old) && !within(StringGrid4, now)) StringGrid4Exit();
  // The input method: Japanese for item names, direct for the detail cells.
  if (within(sgrAddSum, now) && !within(sgrAddSum, old)) SetInputMethodOpen(sgrAddSum, true);
  if (within(sgrAddDetail, now) && !within(sgrAddDetail, old)) SetInputMethodOpen(sgrAddDetail, false);
}

// --- Item grid ------------------------------------------------------------------------

void TAddForm::sgrAddSumClick(int row) {
  // Row 0 is the heading and names no item.
  if (row < 1) return;
  // The model switches to the item first; then only the parts that depend on the choice are
  // repainted, the item grid itself not.
  model_.ItemGridClick(row);
  painting_ = true;
  PaintDetailGrid();
  PaintFloorGrid();
  PaintLabels();
  painting_ = false;
}

void TAddForm::sgrAddSumEnterKey() {
  CommitEditor(sgrAddSum);
  int c = sgrAddSum->Col(), r = sgrAddSum->Row();
  if (r < 1) return;
  // The cell goes into the model before EnterItemCell, which gets only the position and not the
  // text.
  model_.ItemGrid.SetCell(c, r, sgrAddSum->Cells(c, r));
  GridCell next = model_.EnterItemCell(c, r);
  ShowModel();
  painting_ = true;
  // The model chooses the next cell. Because of painting_ the move does not reach sgrAddSumClick.
  sgrAddSum->SetCurrent(next.col, next.row);
  painting_ = false;
}

void TAddForm::sgrAddSumExit() {
  CommitEditor(sgrAddSum);
  model_.LeaveItemGrid();
  ShowModel();
  sgrAddSum->scrollToTop();
}

void TAddForm::cbTanniClick(int index) {
  // An index below 0 means that no list entry was chosen.
  if (index < 0) return;
  model_.ChooseUnit(S(cbTanni->itemText(index)));
  ShowModel();
}

// --- Detail grid ----------------------------------------------------------------------

bool TAddForm::sgrAddDetailKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  int c = sgrAddDetail->Col(), r = sgrAddDetail->Row();
  if (c < 0 || r < 1) return false;
  GridKey k = KeyOf(key);
  // Pressing a modifier alone must not reach the model, where KeyOf would have turned it into
  // Text.
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) return false;
  // Enter and Tab finish a cell, so the text still in its editor has to be in the model's grid
  // before DetailKey looks at it. For other keys the editor stays open.
  if (k == GridKey::Enter || k == GridKey::Tab) {
    CommitEditor(sgrAddDetail);
    model_.DetailGrid.SetCell(c, r, sgrAddDetail->Cells(c, r));
  }
  DetailKeyResult res = model_.DetailKey(c, r, k, modifiers & Qt::ShiftModifier);
  painting_ = true;
  // An empty `editing` means leave the edit mode alone. The comparison spares a switch to the mode
  // already set.
  if (res.editing && *res.editing != sgrAddDetail->Editing()) sgrAddDetail->SetEditing(*res.editing);
  // A key that was not consumed goes on to the grid, so the item and detail grids are not
  // repainted under it. The floor grid is repainted in both cases.
  if (res.consumed) {
    PaintItemGrid();
    PaintDetailGrid();
    PaintLabels();
  }
  PaintFloorGrid();
  // Keeps the cursor off the heading: if the model answers row 0, max(0, 1) gives row 1.
  if (res.cursor) sgrAddDetail->SetCurrent(res.cursor->col, std::max(res.cursor->row, 1));
  painting_ = false;
  return res.consumed;
}

void TAddForm::sgrAddDetailExit() {
  CommitEditor(sgrAddDetail);
  model_.StoreDetailGrid();
  // Storing the details can change what the other grids show, so the whole window is repainted.
  ShowModel();
}

// Leaving edit mode lets a drag mark a block of cells instead of opening an editor. A double click
// turns it on again, and so can a key through DetailKey. The press is recorded at the current cell
// as the start of the block.
void TAddForm::sgrAddDetailMouseDown() {
  if (sgrAddDetail->Editing()) sgrAddDetail->SetEditing(false);
  commands_.Press(sgrAddDetail->Col(), sgrAddDetail->Row());
}

void TAddForm::sgrAddDetailMouseUp(int x, int y) {
  int c = 0, r = 0;
  if (sgrAddDetail->MouseToCell(QPoint(x, y), &c, &r)) {
    commands_.Release(c, r);
  } else {
    // A release outside the cells is reported as a cell beyond the grid, for 8 columns as column
    // 9, so it cannot be taken for a real one.
    commands_.Release(sgrAddDetail->ColCount() + 1, sgrAddDetail->RowCount() + 1);
  }
}

void TAddForm::sgrAddDetailDblClick() {
  if (!sgrAddDetail->Editing()) sgrAddDetail->SetEditing(true);
}

// The floor applies to the row of the cursor. The index counts the entries in the order of
// model_.FloorChoices, from which FormShow filled the list.
void TAddForm::cbDetailFloorClick(int index) {
  model_.ChooseDetailFloor(sgrAddDetail->Row(), index);
  PaintDetailGrid();
}

void TAddForm::copy1Click() {
  GridRect s = sgrAddDetail->Selection();
  commands_.Copy(s.left, s.top, s.right, s.bottom);
}

void TAddForm::cut1Click() {
  GridRect s = sgrAddDetail->Selection();
  commands_.Cut(s.left, s.top, s.right, s.bottom);
  PaintDetailGrid();
}

void TAddForm::paste1Click() {
  int row = commands_.Paste();
  // Row 0 is the heading and so serves as the answer for nothing pasted; screen and focus then
  // stay as they are.
  if (row == 0) return;
  ShowModel();
  painting_ = true;
  sgrAddDetail->SetCurrent(std::max(sgrAddDetail->Col(), 1), row);
  painting_ = false;
  // If the focus was in the detail grid, this move runs sgrAddDetailExit by way of OnFocusChanged,
  // which stores the grid with the pasted rows.
  sgrAddSum->setFocus();
}

void TAddForm::Delete1Click() {
  GridRect s = sgrAddDetail->Selection();
  // DeleteRows takes only the rows; the columns of the selection are handed over through Block and
  // must be set before the call.
  commands_.Block.StartCol = s.left;
  commands_.Block.EndCol = s.right;
  commands_.DeleteRows(s.top, s.bottom);
  ShowModel();
}

void TAddForm::Button6Click() {
  // The command returns false when there is nothing to show, and the repaint is skipped. The three
  // handlers below work the same way.
  if (DeleteAllRows(model_)) ShowModel();
}

void TAddForm::Button7Click() {
  if (SortExcavationByDepth(model_)) ShowModel();
}

void TAddForm::BitBtn1Click() {
  if (MergeFixedItems(model_)) ShowModel();
}

void TAddForm::BitBtn2Click() {
  if (MergeFreeItems(model_)) ShowModel();
}

// --- Settings ---------------------------------------------------------------------------

bool TAddForm::PanelsFolded() const {
  // The heights are the only record of the folding, so a panel must be set to exactly one of its
  // two constants for the comparisons to work.
  return pnPrintSet->height() == kPrintSetFolded && Panel7->height() == kPanel7Folded;
}

// Remembers the window height just before the first panel opens and asks for it again once both
// are folded. From a height of 760, opening both panels and folding one keeps the current height;
// folding the second returns to 760. `fold` must change the panel heights itself, as they are
// compared before and after it.
void TAddForm::FoldPanels(const std::function<void()>& fold) {
  if (PanelsFolded()) foldedHeight_ = height();
  fold();
  if (isVisible()) RefitWithinScreen(*this, {width(), PanelsFolded() ? foldedHeight_ : height()});
}

void TAddForm::Button1Click() {
  FoldPanels([this] {
    // Works as a toggle, so code that wants the panel open has to check its height first, as
    // UnfoldForOutput does.
    if (pnPrintSet->height() != kPrintSetOpen) {
      pnPrintSet->setFixedHeight(kPrintSetOpen);
      Button1->setText(QString::fromUtf8("設定閉じる"));
    } else {
      pnPrintSet->setFixedHeight(kPrintSetFolded);
      Button1->setText(QString::fromUtf8("出力設定"));
    }
  });
}

void TAddForm::Button2Click() {
  FoldPanels([this] { Panel7->setFixedHeight(Panel7->height() == kPanel7Open ? kPanel7Folded : kPanel7Open); });
}

void TAddForm::Button3Click() {
  // The check box has no handler of its own. Its state reaches the model here, before the
  // gathering starts.
  model_.UmeDetail = CheckBox1->isChecked() ? 1 : 0;
  // checkedId() is -1 when no button is checked; max turns that into mode 0.
  int mode = std::max(recalcButtons->checkedId(), 0);
  if (!reload_) return;
  Button3->setText(QString::fromUtf8(kReloadingCaption));
  bool gathered = reload_(model_, mode);
  if (gathered) {
    // The marks are applied to the newly gathered rows first, then the item list and the details
    // are rebuilt from them, and painting comes last. If nothing was gathered, the old rows stay
    // on screen.
    model_.ApplyDomaMarks();
    model_.RefreshItemGrid();
    model_.ShowItemDetail();
    ShowModel();
    sgrAddSum->setFocus();
  }
  Button3->setText(QString::fromUtf8(kReloadCaption));
}

void TAddForm::rgZandoClick(int index) { model_.ZandoMode = index; }

void TAddForm::CheckBox2Click() {
  model_.SetDomaOptions(DomaOptions{CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()});
  ShowModel();
}

void TAddForm::cbTitleEnter() { cbTitle->addItem(cbTitle->currentText()); }

void TAddForm::StringGrid2Enter() {
  CommitEditor(StringGrid2);
  int c = StringGrid2->Col();
  if (c < 1) return;
  // The name returned by RenamePart is shown, which need not be the text as typed. The current
  // column is the part number; column 0 was turned away above.
  std::string shown = RenamePart(model_, c, StringGrid2->Cells(c, StringGrid2->Row()));
  StringGrid2->SetCells(c, 1, shown);
  PaintDetailGrid();
}

void TAddForm::StringGrid3Enter() {
  CommitEditor(StringGrid3);
  int r = StringGrid3->Row();
  // EnterPartOrder is given only the row, so the typed number has to be in the model's grid first.
  // It returns the row for the cursor, which is set after the repaint. StringGrid4Enter follows
  // the same steps for the items.
  model_.PartOrderGrid.SetCell(2, r, StringGrid3->Cells(2, r));
  int next = EnterPartOrder(model_, r);
  PaintOrderGrids();
  StringGrid3->SetCurrent(2, next);
}

void TAddForm::StringGrid3Exit() {
  CommitEditor(StringGrid3);
  StorePartOrder(model_);
  PaintOrderGrids();
}

void TAddForm::StringGrid4Enter() {
  CommitEditor(StringGrid4);
  int r = StringGrid4->Row();
  model_.ItemOrderGrid.SetCell(2, r, StringGrid4->Cells(2, r));
  int next = EnterItemOrder(model_, r);
  PaintOrderGrids();
  StringGrid4->SetCurrent(2, next);
}

void TAddForm::StringGrid4Exit() {
  CommitEditor(StringGrid4);
  StoreItemOrder(model_);
  PaintOrderGrids();
}

void TAddForm::Button4Click() {
  StandardItemOrder(model_);
  PaintOrderGrids();
}

void TAddForm::Button5Click() {
  ClearItemOrder(model_);
  PaintOrderGrids();
}

void TAddForm::Button10Click() {
  StandardPartOrder(model_);
  PaintOrderGrids();
}

void TAddForm::Button11Click() {
  ClearPartOrder(model_);
  PaintOrderGrids();
}

// --- Output -------------------------------------------------------------------------------

void TAddForm::UnfoldForOutput() {
  // Opens the panel with the order settings when the summary or the by-part table is chosen.
  // Button1Click toggles, so the height check keeps it from folding a panel that is already open.
  if (pnPrintSet->height() == kPrintSetFolded && (cbPrint1->isChecked() || cbBui->isChecked())) Button1Click();
}

OutputChoices TAddForm::Choices() const {
  OutputChoices c;
  c.Summary = cbPrint1->isChecked();
  c.ByPart = cbBui->isChecked();
  c.AllDetails = cbPrint2->isChecked();
  c.ShownDetails = cbPrint3->isChecked();
  c.SideBySide = cbPrint4->isChecked();
  // The name of the box speaks of the memo column, but the choice it sets is the output by floor.
  c.ByFloor = IsNoMemo->isChecked();
  return c;
}

// The page number is missing here on purpose of the callers: they pass it separately as text,
// since it has to come back into its field.
OutputSettings TAddForm::Settings() const {
  OutputSettings s;
  s.PageNumbers = cbPage->isChecked();
  s.SummaryTitle = S(cbTitle->currentText());
  s.BuildingArea = S(Edit1->text());
  return s;
}

void TAddForm::Button8Click() {
  UnfoldForOutput();
  OutputSettings settings = Settings();
  // `page` and `settings` are local copies handed to the command and written back to the fields
  // afterwards, so a page number or building area it changed shows up in the window and is used by
  // the next output.
  std::string page = S(edPage->text());
  RunPrintCommand(model_, Choices(), settings, page);
  edPage->setText(Q(page));
  Edit1->setText(Q(settings.BuildingArea));
  ShowModel();
}

void TAddForm::Button9Click() {
  UnfoldForOutput();
  OutputSettings settings = Settings();
  std::string page = S(edPage->text());
  // Takes the same choices and writes back the same two fields as printing does, so both outputs
  // share one page number field.
  RunCsvCommand(model_, Choices(), settings, page);
  edPage->setText(Q(page));
  Edit1->setText(Q(settings.BuildingArea));
  ShowModel();
}

void TAddForm::Button12Click() { RunPrinterSetupDialog(this); }

}  // namespace mirn::totals
