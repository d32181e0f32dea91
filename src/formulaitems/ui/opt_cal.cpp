/*
 * Shows an OptSheet as a dialog and turns keys, clicks and focus changes into calls on it. The
 * child fields report to eventFilter, which sends keys to HeaderKey or GridEditorKey; these commit
 * the text through the sheet and put the returned text back into the control. The Show methods go
 * the other way and refill header, grids and counts from the sheet. Each grid has one line editor
 * laid over the current cell, LstGridCol and LstGridRow hold its place, and filling_ keeps the
 * grids from opening it while code fills them. Entries are read on show and written on close,
 * print and kind change.
 */
#include "formulaitems/ui/opt_cal.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/number_format.h"
#include "core/program_state.h"
#include "platform/dialogs.h"
#include "formulaitems/opt_print.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/input_method.h"
#include "platform/ui/string_grid.h"
#include "specs/input_defaults.h"
#include "specs/record_files.h"

namespace mirn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
bool IsCtrlTab(int key, Qt::KeyboardModifiers m) { return key == Qt::Key_Tab && (m & Qt::ControlModifier); }

// The tables from here on are indexed directly by kind or grid number, so slot 0 is an empty
// filler and the order of the texts is fixed by those numbers.
constexpr const char* kKindCaptions[kOptKindCount + 1] = {"",     "基礎", "基礎柱", "柱",   "梁",   "耐圧版",
                                                          "スラブ", "壁",   "階段",   "雑部１", "雑部２", "雑部３"};
constexpr const char* kKindButtonNames[kOptKindCount + 1] = {"",    "btF", "btBC", "btC",   "btG",   "btR",
                                                             "btS", "btW", "btSTR", "btZ1", "btZ2", "btZ3"};
constexpr const char* kCountEditNames[kOptKindCount + 1] = {"",        "edFnum", "edBCnum", "edCnum",
                                                            "edGnum",  "edRnum", "edSnum",  "edWnum",
                                                            "edStrnum", "edZ1num", "edZ2num", "edZ3num"};
constexpr const char* kGridNames[kOptGridCount + 1] = {"",         "sgrConCal", "sgrKataCal", "sgrIronCal",
                                                       "sgrNegiri", "sgrMorido", "sgrZando",   "sgrUmemo",
                                                       "sgrSute",  "sgrChigyo", "sgrRappl",   "sgrSuki"};
constexpr const char* kEarthCaptions[kOptGridCount + 1] = {"", "", "", "", "根伐", "盛土", "残土",
                                                           "埋戻", "捨コン", "地業", "ラップルコン", "スキ取"};
constexpr const char* kCopyCaption = "コピー";
constexpr const char* kMemoCaption = "ﾒﾓ";
constexpr const char* kResultCaption = "Rt";

// Title i belongs to column i + 1, because column 0 holds the row numbers. The order has to match
// the roles that OptSheet::ColumnOf gives the columns.
std::vector<std::string> Titles(int grid) {
  if (grid == kGridConcrete) return {"種", "コンクリ計算式", "倍数", "結果", "メモ"};
  if (grid == kGridFormwork) return {"種", "型枠計算式", "倍数", "結果", "メモ"};
  if (grid == kGridRebar) return {"径", "鉄筋計算式", "定", "継", "余", "本数", "結果", "メモ"};
  return {std::string(kEarthCaptions[grid]) + "計算式", "倍数", "結果"};
}

// Qt makes push buttons in a dialog auto-default, which would let Enter in a field press one of
// them. Both properties are switched off because Enter commits fields here.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// A maxLength of 0 leaves Qt's own limit in place.
QLineEdit* Edit(const char* name, int maxLength, bool imeOpen, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  SetInputMethodOpen(e, imeOpen);
  return e;
}

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

// Focus lost to another window (a message box) or a popup is no exit.
bool IsExit(QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TOptCal::TOptCal(std::string workPath, std::string sharedPath, QWidget* owner)
    : QDialog(owner), sheet_(std::move(workPath)), sharedPath_(std::move(sharedPath)) {
  setObjectName("OptCal");
  setWindowTitle(QString::fromUtf8("計算式"));
  QFont face(QString::fromUtf8("ＭＳ Ｐゴシック"));
  face.setPixelSize(12);
  setFont(face);
  BuildControls();
  // FormCreate: the concrete kind names.
  ReadFixedFile(files::Join(sheet_.WorkPath(), kSpecTypeFile), SpecTypes.Raw().data(), TSpecTypeRec::kSize);
  // Printing goes through a replaceable function; this default shows a printer error as a message,
  // so it does not escape into the click handler that called it.
  PrintSheets = [](TOptCal& w) {
    try {
      PrintOptSheets(w.Sheet(), w.Kind(), w.SpecTypes);
    } catch (const PrinterError& e) {
      Dialogs().Error(e.what(), false);
    }
  };
  resize(792, 551);
}

// Only a sheet that has been shown hands its kind back. Kind 4 leaves as 3, while kinds 2 and 3
// both leave as 2, which FormShow opens as kind 3.
TOptCal::~TOptCal() {
  // The kind goes back to the program; kinds above 2 as one less.
  if (everShown_) Program().CurrentKind = sheet_.Kind > 2 ? sheet_.Kind - 1 : sheet_.Kind;
}

// --- Building --------------------------------------------------------------------

void TOptCal::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  // Kind buttons with their counts.
  auto* top = new QWidget(this);
  top->setObjectName("pnTop");
  // The counts as high as their texts need in this font (18 at least).
  int countHeight = 18;
  for (int k = 1; k <= kOptKindCount; ++k) {
    QPushButton* b = Button(kKindButtonNames[k], kKindCaptions[k], top);
    b->setGeometry(70 * (k - 1), 0, 70, 23);
    // The kind is captured by value, since the loop variable is gone when the button is clicked.
    connect(b, &QPushButton::clicked, this, [this, k] { btFClick(k); });
    KindButtons[static_cast<std::size_t>(k)] = b;
    QLineEdit* c = Edit(kCountEditNames[k], 0, false, top);
    c->setReadOnly(true);
    // The counts are display only; without this they would take part in the Tab order.
    c->setFocusPolicy(Qt::NoFocus);
    c->setStyleSheet("QLineEdit { background: #808080; color: yellow; }");
    countHeight = std::max(countHeight, c->minimumSizeHint().height());
    c->setGeometry(70 * (k - 1), 23, 70, countHeight);
    CountEdits[static_cast<std::size_t>(k)] = c;
  }
  top->setFixedHeight(23 + countHeight + 1);
  for (int slot = 1; slot <= 3; ++slot) {
    const std::string name = "BitBtn" + std::to_string(slot);
    QPushButton* b = Button(name.c_str(), "↑", top);
    // The arrow of slot 1 starts at x = 560, the left edge of kind 9, and so on to kind 11. It
    // lies on top of the count field there, hence the raise.
    b->setGeometry(70 * (7 + slot), 23, 14, countHeight);
    b->raise();
    connect(b, &QPushButton::clicked, this, [this, slot] { RenameMiscKind(slot); });
    RenameButtons[static_cast<std::size_t>(slot)] = b;
  }
  lblSecShow = new QLabel(top);
  lblSecShow->setObjectName("lblSecShow");
  lblSecShow->setAlignment(Qt::AlignCenter);
  lblSecShow->setStyleSheet("QLabel { background: #FFFFC0; font-size: 13px; }");
  // Zero width keeps the label invisible until ShowKindLabel lays it over the button of the kind
  // in use.
  lblSecShow->setGeometry(0, 0, 0, 23);
  edBuiName = Edit("edBuiName", 0, true, top);
  edBuiName->setGeometry(0, 0, 0, 23);
  // The filter brings Enter and the loss of focus to edBuiNameCommit; until RenameMiscKind gives
  // it a size, the edit has no width.
  edBuiName->installEventFilter(this);
  root->addWidget(top);

  // Entry header.
  auto* header = new QWidget(this);
  header->setObjectName("pnHeader");
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(2, 1, 2, 1);
  h->setSpacing(2);
  edNumOpt = Edit("edNumOpt", 0, false, header);
  edNumOpt->setReadOnly(true);
  edNumOpt->setFocusPolicy(Qt::NoFocus);
  edNumOpt->setFixedWidth(40);
  h->addWidget(edNumOpt);
  h->addWidget(Caption("名称", header));
  edName = Edit("edName", 0, false, header);
  edName->setFixedWidth(80);
  h->addWidget(edName);
  h->addWidget(Caption("×", header));
  edMember = Edit("edMember", 3, false, header);
  edMember->setFixedWidth(36);
  h->addWidget(edMember);
  cbFromFL = new QComboBox(header);
  cbFromFL->setObjectName("cbFromFL");
  cbToFL = new QComboBox(header);
  cbToFL->setObjectName("cbToFL");
  h->addWidget(cbFromFL);
  h->addWidget(Caption("～", header));
  h->addWidget(cbToFL);
  const char* numeralNames[3] = {"edNumeralA", "edNumeralB", "edNumeralC"};
  const char* numeralCaptions[3] = {" A=", " B=", " C="};
  for (int n = 0; n < 3; ++n) {
    h->addWidget(Caption(numeralCaptions[n], header));
    edNumeral[static_cast<std::size_t>(n)] = Edit(numeralNames[n], 6, false, header);
    edNumeral[static_cast<std::size_t>(n)]->setFixedWidth(60);
    h->addWidget(edNumeral[static_cast<std::size_t>(n)]);
  }
  h->addWidget(Caption("メ モ", header));
  edMemo = Edit("edMemo", 100, true, header);
  h->addWidget(edMemo, 1);
  root->addWidget(header);

  // The section panels open here, above the grids (height 0 while closed).
  pnSection = new QWidget(this);
  pnSection->setObjectName("pnSection");
  pnSection->setFixedHeight(0);
  root->addWidget(pnSection);
  BuildSectionArea();

  // The grids in three bands separated by two bevels (sized in LayOutBands).
  pnCalFormBase = new QWidget(this);
  pnCalFormBase->setObjectName("pnCalFormBase");
  auto* bands = new QVBoxLayout(pnCalFormBase);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(0);
  // Each pair is a grid number and its stretch, listed from left to right. The second and third
  // bands are not in numeric order, but each grid is still registered under its own number.
  const std::array<std::vector<std::pair<int, int>>, 3> rows = {
      std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 4}},
      std::vector<std::pair<int, int>>{{4, 1}, {7, 1}, {6, 1}, {5, 1}},
      std::vector<std::pair<int, int>>{{9, 1}, {8, 1}, {10, 1}, {11, 1}}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      auto* bevel = new QFrame(pnCalFormBase);
      bevel->setFrameShape(QFrame::HLine);
      bevel->setFrameShadow(QFrame::Sunken);
      bands->addWidget(bevel);
      Bevels[i - 1] = bevel;
    }
    auto* band = new QWidget(pnCalFormBase);
    auto* h = new QHBoxLayout(band);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(i == 0 ? 4 : 2);
    // The rebar panel takes 0.4 of band 1; the others share alike.
    for (auto [grid, stretch] : rows[i]) h->addWidget(BuildGridPanel(grid, band), stretch);
    bands->addWidget(band);
    Bands[i] = band;
  }
  bands->addStretch(1);
  QWidget* base = pnCalFormBase;
  root->addWidget(base, 1);

  // Commands.
  auto* bottom = new QWidget(this);
  bottom->setObjectName("pnBottom");
  bottom->setFixedHeight(31);
  auto* b = new QHBoxLayout(bottom);
  b->setContentsMargins(2, 2, 2, 2);
  bnToFormula = Button("bnToFormula", "計算式作成", bottom);
  bnToFormula->hide();
  bnToList = Button("bnToList", kSectionListCaption, bottom);
  btnIni = Button("btnIni", "初期化", bottom);
  btnErase = Button("btnErase", "抹消", bottom);
  btBack = Button("btBack", "前頁", bottom);
  btFore = Button("btFore", "次頁", bottom);
  cbCopyOpt = new QComboBox(bottom);
  cbCopyOpt->setObjectName("cbCopyOpt");
  // The box is editable only so that it can show a fixed caption instead of the chosen item; the
  // read-only line edit stops the user from typing over it.
  cbCopyOpt->setEditable(true);
  cbCopyOpt->lineEdit()->setReadOnly(true);
  cbCopyOpt->setEditText(QString::fromUtf8(kCopyCaption));
  cbCopyOpt->setMinimumWidth(160);
  // The focus can arrive at the box or at its inner line edit, so both are watched; cbCopyOptEnter
  // refills the list from there.
  cbCopyOpt->installEventFilter(this);
  cbCopyOpt->lineEdit()->installEventFilter(this);
  Button1 = Button("Button1", "印刷", bottom);
  btREinput = Button("btREinput", "修正", bottom);
  btNext = Button("btNext", "登録　次へ", bottom);
  for (QWidget* w : std::initializer_list<QWidget*>{bnToFormula, bnToList, btnIni, btnErase, btBack, btFore,
                                                     cbCopyOpt, Button1, btREinput, btNext}) {
    b->addWidget(w);
  }
  b->addStretch(1);
  root->addWidget(bottom);

  connect(bnToList, &QPushButton::clicked, this, &TOptCal::bnToListClick);
  connect(bnToFormula, &QPushButton::clicked, this, &TOptCal::bnToFormulaClick);
  connect(btREinput, &QPushButton::clicked, this, &TOptCal::btREinputClick);
  connect(btnIni, &QPushButton::clicked, this, &TOptCal::btnIniClick);
  connect(btnErase, &QPushButton::clicked, this, &TOptCal::btnEraseClick);
  connect(btBack, &QPushButton::clicked, this, &TOptCal::btBackClick);
  connect(btFore, &QPushButton::clicked, this, &TOptCal::btForeClick);
  connect(btNext, &QPushButton::clicked, this, &TOptCal::btNextClick);
  connect(Button1, &QPushButton::clicked, this, &TOptCal::Button1Click);
  // The activated signal comes from a choice of the user and not from setCurrentIndex, so
  // resetting the box in code starts no copy.
  connect(cbCopyOpt, &QComboBox::activated, this, &TOptCal::cbCopyOptClick);

  // This has to follow the building of the bands, because BuildGridPanel creates edAnchor,
  // edJoint, edyocho and edGas in the rebar panel. Any field added here is handled by HeaderKey
  // and HeaderExit.
  for (QWidget* w : std::initializer_list<QWidget*>{edName, edMember, cbFromFL, cbToFL, edNumeral[0], edNumeral[1],
                                                     edNumeral[2], edAnchor, edJoint, edyocho, edGas, edMemo}) {
    w->installEventFilter(this);
  }
}

// Stacks an optional heading or length strip above the grid and adds the floating editor and the
// memo button. The results land in the member arrays under the grid number, where the other
// methods look them up.
QWidget* TOptCal::BuildGridPanel(int grid, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString("pn%1").arg(kGridNames[grid]));
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  // A disabled one-row grid that just displays names. Column 0 is squeezed to nothing, so the five
  // names sit in columns 1 to 5, as FormShow and LayOutColumns expect.
  auto heading = [&](const char* name) {
    auto* g = new StringGrid(panel);
    g->setObjectName(name);
    g->SetColCount(6);
    g->SetRowCount(1);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColWidths(0, 0);
    g->setEnabled(false);
    g->setFixedHeight(22);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(g);
    return g;
  };
  if (grid == kGridConcrete) sgrConName = heading("sgrConName");
  if (grid == kGridFormwork) sgrKataName = heading("sgrKataName");
  if (grid == kGridRebar) {
    auto* strip = new QWidget(panel);
    auto* s = new QHBoxLayout(strip);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(2);
    s->addWidget(Caption(" 定", strip));
    edAnchor = Edit("edAnchor", 3, false, strip);
    s->addWidget(edAnchor);
    s->addWidget(Caption("  継", strip));
    edJoint = Edit("edJoint", 3, false, strip);
    s->addWidget(edJoint);
    s->addWidget(Caption("  余", strip));
    edyocho = Edit("edyocho", 3, false, strip);
    s->addWidget(edyocho);
    s->addWidget(Caption("  圧", strip));
    edGas = Edit("edGas", 4, false, strip);
    s->addWidget(edGas);
    s->addWidget(Caption("以上", strip));
    s->addStretch(1);
    strip->setFixedHeight(22);
    v->addWidget(strip);
  }
  auto* g = new StringGrid(panel);
  g->setObjectName(kGridNames[grid]);
  v->addWidget(g, 1);
  Grids[static_cast<std::size_t>(grid)] = g;
  g->onMouseDown = [this, grid, g](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    int col = 0, row = 0;
    // A press outside the cells gives no cell and is ignored. GridClick reads the current cell
    // from the grid itself.
    if (g->MouseToCell(QPoint(x, y), &col, &row)) GridClick(grid, col, row);
  };
  // A key that reaches the grid and not its editor opens the editor on the current cell. While
  // filling_ is set, the key is swallowed without doing so.
  g->onKeyDown = [this, grid](int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_F1 && grid <= kGridRebar) {
      MemoToggle(grid);
      return true;
    }
    if (filling_) return true;
    sheet_.CurrentGrid = grid;
    EditGridCell();
    return true;
  };
  const std::string editorName = "edGrid" + std::to_string(grid);
  // The editor is a child of the panel and not of the grid, so ShowGridEditor has to add the
  // grid's offset to the cell position.
  QLineEdit* e = Edit(editorName.c_str(), 25, false, panel);
  e->setGeometry(0, 0, 0, 20);
  e->installEventFilter(this);
  GridEditors[static_cast<std::size_t>(grid)] = e;
  if (grid <= kGridRebar) {
    const char* names[4] = {"", "btConMemo", "btKataMemo", "btIronMemo"};
    QPushButton* m = Button(names[grid], kMemoCaption, g);
    // Without focus of its own the button can be clicked while a cell is edited: the editor does
    // not lose the focus and is not closed by eventFilter.
    m->setFocusPolicy(Qt::NoFocus);
    m->setGeometry(0, 0, 20, 20);
    connect(m, &QPushButton::clicked, this, [this, grid] { MemoToggle(grid); });
    MemoButtons[static_cast<std::size_t>(grid)] = m;
  }
  return panel;
}

void TOptCal::SetUpGrids() {
  for (int grid = 1; grid <= kOptGridCount; ++grid) {
    StringGrid* g = Grids[static_cast<std::size_t>(grid)];
    g->SetColCount(OptSheet::ColumnCount(grid));
    // One row more than the record has, for the titles. Record row r is therefore grid row r + 1
    // in all the methods below.
    g->SetRowCount(TOptEntry::RowCount(grid) + 1);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    const auto titles = Titles(grid);
    for (std::size_t c = 0; c < titles.size(); ++c) g->SetCells(static_cast<int>(c) + 1, 0, titles[c]);
    // One-digit numbers get a leading space so that they line up with two-digit ones.
    for (int r = 1; r < g->RowCount(); ++r) g->SetCells(0, r, r < 10 ? " " + std::to_string(r) : std::to_string(r));
    g->SetColWidths(0, 20);
    // The index is clamped because only the first three grids have a memo button: grid 7 looks up
    // slot 3, and the second condition then rejects it.
    if (QPushButton* m = MemoButtons[static_cast<std::size_t>(std::min(grid, 3))]; grid <= kGridRebar && m) {
      m->setText(QString::fromUtf8(kMemoCaption));
      m->raise();
    }
  }
}

void TOptCal::LayOutColumns() {
  // Widths share out the grid's cell area (the row numbers are 20 wide).
  for (int grid = 1; grid <= kOptGridCount; ++grid) {
    StringGrid* g = Grids[static_cast<std::size_t>(grid)];
    g->SetColWidths(0, 20);
    const int w = std::max(0, g->viewport()->width() - 2);
    // Formula takes half of the rest, multiplier half of what remains and the last column the
    // remainder, so rounding loses no pixel. For w = 220 that is 20, 100, 50 and 50. Result and
    // memo share one place: the one not shown has width 0.
    if (grid < kGridRebar) {
      const int rest = std::max(0, w - 20);
      const int formula = rest / 2, multiplier = (rest - formula) / 2;
      const int result = std::max(0, rest - formula - multiplier);
      const bool memo = MemoShown[static_cast<std::size_t>(grid)] != 0;
      g->SetColWidths(1, 20);
      g->SetColWidths(2, formula);
      g->SetColWidths(3, multiplier);
      g->SetColWidths(4, memo ? 0 : result);
      g->SetColWidths(5, memo ? result : 0);
    } else if (grid == kGridRebar) {
      // The three count columns take 60 in all. For w = 336 the rest is 300, the formula gets 100,
      // and the remaining 140 are split into 70 for the number of bars and 70 for result or memo.
      const int rest = std::max(0, w - 36);
      const int formula = rest / 3, remains = std::max(0, rest - formula - 60);
      const int count = remains / 2, result = std::max(0, remains - count);
      const bool memo = MemoShown[3] != 0;
      g->SetColWidths(1, 36);
      g->SetColWidths(2, formula);
      for (int c = 3; c <= 5; ++c) g->SetColWidths(c, 20);
      g->SetColWidths(6, count);
      g->SetColWidths(7, memo ? 0 : result);
      g->SetColWidths(8, memo ? result : 0);
    } else {
      const int formula = w / 2, multiplier = (w - formula) / 2;
      g->SetColWidths(1, formula);
      g->SetColWidths(2, multiplier);
      g->SetColWidths(3, std::max(0, w - formula - multiplier));
    }
  }
  for (StringGrid* heading : {sgrConName, sgrKataName}) {
    const int w = std::max(0, heading->width() - 4) / 5;
    for (int c = 1; c <= 5; ++c) heading->SetColWidths(c, w);
  }
}

// --- Show, activate, close ----------------------------------------------------------

void TOptCal::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    everShown_ = true;
    FormShow();
  }
}

// Brings the sheet to its starting state on each opening. The grids are set up first, then the
// files are read, and only then is the new entry shown, because its index comes from the counts
// just read.
void TOptCal::FormShow() {
  ProgramState& st = Program();
  MiscNamesEdited = 0;
  sheet_.SilentErase = 0;
  LstGridCol = 1;
  LstGridRow = 1;
  edBuiName->resize(0, edBuiName->height());
  for (int slot = 1; slot <= 3; ++slot) KindButtons[static_cast<std::size_t>(8 + slot)]->setText(Q(st.MiscNames[slot]));
  for (int g = 1; g <= kOptGridCount; ++g) HideEditor(g);
  lblSecShow->resize(0, lblSecShow->height());
  sheet_.Kind = 1;
  bnToList->setEnabled(false);
  sheet_.SilentInit = 0;
  MemoShown = {};
  SetUpGrids();
  setWindowTitle(Q("計算式  (" + st.ProjectHeader.ProjectTitle() + ")"));
  // Moving the current cell must not open an editor on any of the grids.
  filling_ = true;
  for (int g = 1; g <= kOptGridCount; ++g) Grids[static_cast<std::size_t>(g)]->SetCurrent(1, 1);
  filling_ = false;
  sheet_.CurrentGrid = kGridConcrete;
  int kind = st.CurrentKind;
  // Undoes the shift made in the destructor: 1 stays 1, 2 becomes 3 and 10 becomes 11. Zero or
  // less falls back to 1, and the minimum below stops at the last kind.
  if (kind > 1) ++kind;
  if (kind <= 0) kind = 1;
  sheet_.Kind = std::min(kind, kOptKindCount);
  bnToList->setEnabled(sheet_.Kind >= 8);
  ShowKindLabel();
  sheet_.ReadOptFilesReporting();
  // The floor boxes need their items before NewOptEntry, because ShowOptHeader selects nothing for
  // a position beyond the end of the list.
  FillFloorLists();
  NewOptEntry();
  // Maximised; without a window manager that honours it, the screen's area
  // less the frame.
  if (QScreen* sc = screen()) {
    move(sc->availableGeometry().topLeft());
    ResizeWithinScreen(*this, sc->availableGeometry().size());
  }
  setWindowState(windowState() | Qt::WindowMaximized);
  // The layout follows the resizing, since it divides up the heights and widths the window has by
  // now.
  LayOutBands();
  LayOutColumns();
  const TInputDefaultsRec& defaults = InputDefaults();
  for (int i = 1; i <= 5; ++i) {
    sgrConName->SetCells(i, 0, "(" + std::to_string(i) + ")" + SpecTypes.ConcreteTypeName(i - 1));
    sgrKataName->SetCells(i, 0, "(" + std::to_string(i) + ")" + defaults.FormworkName(i - 1));
  }
}

// Activation before the first show is ignored, because the sheet is not filled yet. Later ones
// refresh the floor boxes from the floor names and count that Program() holds at that moment.
void TOptCal::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_) FormActivate();
}

void TOptCal::FormActivate() { FillFloorLists(); }

void TOptCal::FillFloorLists() {
  const ProgramState& st = Program();
  for (QComboBox* box : {cbFromFL, cbToFL}) {
    QSignalBlocker block(box);
    box->clear();
    // The top floor comes first, so with FloorCount 5 position 0 is floor 5 and position 4 is
    // floor 1. PositionOfFloor must use the same order.
    for (int f = st.FloorCount; f >= 1; --f) box->addItem(Q(st.FloorNames[static_cast<std::size_t>(f)]));
  }
  // The boxes show the stored floors again.
  cbFromFL->setCurrentIndex(OptSheet::PositionOfFloor(sheet_.CurrentEntry.FromFloor()));
  cbToFL->setCurrentIndex(OptSheet::PositionOfFloor(sheet_.CurrentEntry.ToFloor()));
}

void TOptCal::LayOutBands() {
  // H: the height of the concrete grid's title row and its line.
  const int h = Grids[kGridConcrete]->RowHeights(0) + 1;
  const int area = pnCalFormBase->height();
  const int band1 = 11 * h + 20;
  int bands23 = 11 * h, spacer = 2;
  // With h = 20 the limit is 688. An area of 800 gives bevels of 53 and full lower bands of 220;
  // an area of 600 keeps bevels of 2 and leaves (600 - 240 - 4) / 2 = 178 for each lower band.
  if (area > 33 * h + 28) {
    spacer = std::max(2, (area - (33 * h + 28)) / 2 - 3);
  } else {
    bands23 = std::max(0, (area - band1 - 2 * spacer) / 2);
  }
  Bands[0]->setFixedHeight(band1);
  Bands[1]->setFixedHeight(bands23);
  Bands[2]->setFixedHeight(bands23);
  for (QFrame* bevel : Bevels) bevel->setFixedHeight(spacer);
  // The bands follow the area, not the area the bands: the sheet may be made
  // lower until bands 2 and 3 keep their titles and three rows.
  pnCalFormBase->setMinimumHeight(band1 + 2 * 2 + 2 * 4 * h);
}

// Nothing is laid out before the first show, when the grids have no columns yet. While the section
// input is open, the bands keep their heights and the section area is laid out instead.
void TOptCal::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (shown_ && !SectionInputOpen()) LayOutBands();
  if (shown_) LayOutColumns();
  if (shown_) ShowKindLabel();
  if (shown_ && SectionInputOpen()) LayOutSectionArea();
}

void TOptCal::keyPressEvent(QKeyEvent* event) {
  // Fields commit on key down; Enter never reaches a button and Escape
  // does not close the sheet.
  if (IsEnter(event->key()) || event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A failed write is reported inside FormClose, and the window closes all the same.
void TOptCal::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

// Does its work once per showing: a second close event finds shown_ false and neither writes nor
// asks again. The misc names always go to the work folder, but to the shared folder only if a
// rename was started and the user agrees.
void TOptCal::FormClose() {
  if (!shown_) return;
  sheet_.StoreAndWrite();
  ProgramState& st = Program();
  if (!WriteMiscKindNames(files::Join(sheet_.WorkPath(), MiscKindNames::kFileName), st.MiscNames)) {
    Dialogs().Error("「" + std::string(MiscKindNames::kFileName) + "」を書き込めません。", false);
  }
  if (MiscNamesEdited &&
      Dialogs().Ask(DialogKind::Warning, kSharedNamesQuestion, DialogButtons::YesNo, false) == DialogResult::Yes) {
    if (!WriteMiscKindNames(files::Join(sharedPath_, MiscKindNames::kFileName), st.MiscNames)) {
      Dialogs().Error("「" + std::string(MiscKindNames::kFileName) + "」を書き込めません。", false);
    }
  }
  // Reset last; from here on eventFilter ignores lost focus, so nothing is committed after the
  // files have been written.
  shown_ = false;
}

// --- Entries ---------------------------------------------------------------------------

void TOptCal::FocusWidget(QWidget* w) { w->setFocus(Qt::OtherFocusReason); }

// The order counts: the index must be set before the header is shown, and ShowOptHeader prepares
// the numeral variables before ShowOptEntry evaluates the rows.
void TOptCal::NewOptEntry() {
  sheet_.BeginNewEntry();
  ShowOptHeader();
  ShowOptEntry();
  ShowOptCounts();
  FocusWidget(edName);
}

void TOptCal::ShowOptHeader() {
  const OptHeaderTexts t = sheet_.ShowOptHeader();
  edNumOpt->setText(Q(t.number));
  edName->setText(Q(t.name));
  edMember->setText(Q(t.memberCount));
  // A stored floor may lie beyond the floors now listed; the box then shows no selection.
  cbFromFL->setCurrentIndex(t.fromPosition < cbFromFL->count() ? t.fromPosition : -1);
  cbToFL->setCurrentIndex(t.toPosition < cbToFL->count() ? t.toPosition : -1);
  for (std::size_t n = 0; n < 3; ++n) edNumeral[n]->setText(Q(t.numerals[n]));
  edAnchor->setText(Q(t.anchor));
  edJoint->setText(Q(t.joint));
  edyocho->setText(Q(t.extra));
  edGas->setText(Q(t.gasWeld));
  edMemo->setText(Q(t.memo));
}

// Starts at row 1 and column 1, so titles and row numbers survive. Only the display is emptied,
// not the record.
void TOptCal::ClearOptGrids() {
  for (int grid = 1; grid <= kOptGridCount; ++grid) {
    StringGrid* g = Grids[static_cast<std::size_t>(grid)];
    for (int r = 1; r < g->RowCount(); ++r) {
      for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, r, "");
    }
    g->scrollToTop();
  }
}

// Refills all grids from CurrentEntry with filling_ set. CurrentGrid ends up at the last grid of
// the loop, so code that opens an editor afterwards has to set it first.
void TOptCal::ShowOptEntry() {
  filling_ = true;
  ClearOptGrids();
  for (int grid : {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11}) {
    sheet_.CurrentGrid = grid;
    StringGrid* g = Grids[static_cast<std::size_t>(grid)];
    for (int r = 0; r < TOptEntry::RowCount(grid); ++r) {
      for (int c = 1; c < g->ColCount(); ++c) {
        // A result is not read from the record: RecalcGridRow computes it once the formula and
        // multiplier cells of the row are filled.
        if (c == OptSheet::ResultColumn(grid)) continue;
        g->SetCells(c, r + 1, sheet_.OptCellText(grid, c, r));
      }
      RecalcGridRow(grid, r);
    }
  }
  filling_ = false;
}

void TOptCal::ShowOptCounts() {
  for (int k = 1; k <= kOptKindCount; ++k) {
    CountEdits[static_cast<std::size_t>(k)]->setText(Q(PadLeft(std::to_string(sheet_.EntryCounts[static_cast<std::size_t>(k)]), 13)));
  }
}

// The label covers the button of the current kind and copies its text, so it has to be called
// again after the kind or that text changes.
void TOptCal::ShowKindLabel() {
  QPushButton* b = KindButtons[static_cast<std::size_t>(sheet_.Kind)];
  lblSecShow->setGeometry(b->geometry());
  lblSecShow->setText(b->text());
  lblSecShow->raise();
  lblSecShow->show();
}

void TOptCal::btFClick(int kind) {
  // The caption of bnToList serves as a state: the kind can change only while it reads
  // kSectionListCaption.
  if (bnToList->text() != QString::fromUtf8(kSectionListCaption)) return;
  cbCopyOpt->setEditText(QString::fromUtf8(kCopyCaption));
  sheet_.ChangeKind(kind);
  // Kind is read back from the sheet and not taken from the argument, because ChangeKind keeps the
  // old kind when the files could not be written.
  bnToList->setEnabled(sheet_.Kind >= 8);
  ShowKindLabel();
  NewOptEntry();
}

// Wraps around from kind 11 to kind 1.
void TOptCal::NextKind() { btFClick(sheet_.Kind >= kOptKindCount ? 1 : sheet_.Kind + 1); }

void TOptCal::btNextClick() {
  if (sheet_.NextEntry()) NewOptEntry();
}

// The counts are not refreshed, since paging does not change them.
void TOptCal::btBackClick() {
  if (!sheet_.BackEntry()) return;
  ShowOptHeader();
  ShowOptEntry();
  FocusWidget(edName);
}

void TOptCal::btForeClick() {
  if (!sheet_.ForeEntry()) return;
  ShowOptHeader();
  ShowOptEntry();
  FocusWidget(edName);
}

void TOptCal::btnIniClick() {
  if (!sheet_.InitEntry(S(edName->text()))) return;
  ClearOptGrids();
  ShowOptHeader();
  ShowOptEntry();
  FocusWidget(edName);
}

void TOptCal::btnEraseClick() {
  if (!sheet_.EraseEntry(S(edName->text()))) return;
  ClearOptGrids();
  ShowOptHeader();
  ShowOptEntry();
  ShowOptCounts();
  FocusWidget(edName);
}

void TOptCal::cbCopyOptEnter() {
  auto items = sheet_.CopyItems();
  if (!items) {
    // CopyItems has already told the user why; moving the focus to the name leads to the field
    // that must be finished first.
    FocusWidget(edName);
    return;
  }
  QSignalBlocker block(cbCopyOpt);
  cbCopyOpt->clear();
  for (const std::string& item : *items) cbCopyOpt->addItem(Q(item));
  // Qt selects the first item added to an empty box, so the selection is taken back and the
  // caption restored.
  cbCopyOpt->setCurrentIndex(-1);
  cbCopyOpt->setEditText(QString::fromUtf8(kCopyCaption));
}

// The index is the position in Entries, because cbCopyOptEnter added the items in that order. The
// box returns to its caption whatever the answer was.
void TOptCal::cbCopyOptClick(int index) {
  const bool copied = sheet_.CopyEntry(index);
  {
    QSignalBlocker block(cbCopyOpt);
    cbCopyOpt->setCurrentIndex(-1);
    cbCopyOpt->setEditText(QString::fromUtf8(kCopyCaption));
  }
  if (!copied) return;
  ShowOptHeader();
  ShowOptEntry();
  ShowOptCounts();
  // The copy exists only in the entry in edit so far, so the focus goes to the button that stores
  // it.
  FocusWidget(btNext);
}

void TOptCal::Button1Click() {
  if (Dialogs().Ask(DialogKind::Warning, kPrintQuestion, DialogButtons::YesNo, false) != DialogResult::Yes) return;
  if (SectionInputOpen()) {
    // The input edits this entry's record and its generation is still to
    // come: the entry is stored where it stands and stays in edit, with
    // its record image and the copy the cancel goes back to.
    sheet_.StoreInPlaceAndWrite();
    if (PrintSheets) PrintSheets(*this);
    ShowOptCounts();
    return;
  }
  sheet_.StoreAndWrite();
  // Taken after StoreAndWrite, which moves a counted entry on to the new position: with five
  // entries, index 2 has become 5 here. It is put back after printing, as the print function gets
  // the whole window and may move the index.
  const int kept = sheet_.EntryIndex;
  sheet_.ReadOptFilesReporting();
  if (PrintSheets) PrintSheets(*this);
  sheet_.EntryIndex = kept;
  ShowOptHeader();
  ShowOptEntry();
  ShowOptCounts();
}

// Only the layout changes, as result and memo cells are both filled all the time. The button names
// what the next press brings up, so it reads kResultCaption while the memos are visible.
void TOptCal::MemoToggle(int grid) {
  if (grid < kGridConcrete || grid > kGridRebar) return;
  auto& shown = MemoShown[static_cast<std::size_t>(grid)];
  shown = shown ? 0 : 1;
  MemoButtons[static_cast<std::size_t>(grid)]->setText(QString::fromUtf8(shown ? kResultCaption : kMemoCaption));
  LayOutColumns();
}

// Lays the name edit over the button of kind 8 + slot. MiscNameSlot must be set by the time the
// edit loses the focus, because edBuiNameCommit does nothing without it.
void TOptCal::RenameMiscKind(int slot) {
  MiscNamesEdited = 1;
  QPushButton* b = KindButtons[static_cast<std::size_t>(8 + slot)];
  edBuiName->setGeometry(b->geometry());
  edBuiName->setText(Q(Program().MiscNames[slot]));
  edBuiName->raise();
  MiscNameSlot = slot;
  FocusWidget(edBuiName);
}

void TOptCal::edBuiNameCommit() {
  if (MiscNameSlot < 1 || MiscNameSlot > 3) return;
  const int slot = MiscNameSlot;
  // Cleared first so that the name is committed once: after Enter the edit may still lose the
  // focus and call this again, which then returns at the top.
  MiscNameSlot = 0;
  std::string& name = Program().MiscNames[slot];
  const std::string text = S(edBuiName->text());
  if (!text.empty()) {
    // The name is cut by its length in code page 932 and not by characters, since a full-width
    // character takes two bytes there. An empty text keeps the old name.
    name = CutToCp932Length(text, MiscKindNames::kNameCap);
    KindButtons[static_cast<std::size_t>(8 + slot)]->setText(Q(name));
    // The label hides the button of the current kind, so without this it would go on showing the
    // old name.
    if (sheet_.Kind == 8 + slot) ShowKindLabel();
  } else {
    edBuiName->setText(Q(name));
  }
  edBuiName->resize(0, edBuiName->height());
}

// --- Header keys --------------------------------------------------------------------

bool TOptCal::HeaderKey(QWidget* field, int key, Qt::KeyboardModifiers modifiers) {
  if (IsCtrlTab(key, modifiers)) {
    NextKind();
    return true;
  }
  // Tab commits only in the memo, the last header field; in the others it returns false and keeps
  // its usual meaning.
  const bool commit = IsEnter(key) || (field == edMemo && key == Qt::Key_Tab && !(modifiers & Qt::ControlModifier));
  if (!commit) return false;
  const auto numeral = std::find(edNumeral.begin(), edNumeral.end(), field);
  if (field == edName) {
    edName->setText(Q(sheet_.CommitOptName(S(edName->text()))));
    ShowOptCounts();
    FocusWidget(edMember);
  } else if (field == edMember) {
    auto shown = sheet_.CommitMemberCount(S(edMember->text()));
    // A refused number has been reported by the sheet. The key counts as handled and the focus
    // stays, so the user can correct the text.
    if (!shown) return true;
    edMember->setText(Q(*shown));
    FocusWidget(cbFromFL);
  } else if (field == cbFromFL) {
    cbFromFL->setCurrentIndex(sheet_.CommitFromFloor(cbFromFL->currentIndex()));
    FocusWidget(cbToFL);
  } else if (field == cbToFL) {
    cbToFL->setCurrentIndex(sheet_.CommitToFloor(cbToFL->currentIndex(), cbFromFL->currentIndex()));
    FocusWidget(edNumeral[0]);
  } else if (numeral != edNumeral.end()) {
    const int n = static_cast<int>(numeral - edNumeral.begin());
    auto shown = sheet_.CommitNumeral(n, S((*numeral)->text()));
    if (!shown) return true;
    (*numeral)->setText(Q(*shown));
    // A leads to B, B to C, and C to the anchor length.
    FocusWidget(n < 2 ? static_cast<QWidget*>(edNumeral[static_cast<std::size_t>(n + 1)]) : edAnchor);
  } else if (field == edAnchor || field == edJoint || field == edyocho) {
    const int which = field == edAnchor ? 0 : field == edJoint ? 1 : 2;
    auto* edit = static_cast<QLineEdit*>(field);
    auto shown = sheet_.CommitBarLength(which, S(edit->text()));
    if (!shown) return true;
    edit->setText(Q(*shown));
    if (which == 2) {
      FocusWidget(edGas);
      edGas->setCursorPosition(static_cast<int>(edGas->text().size()));
    } else {
      FocusWidget(which == 0 ? edJoint : edyocho);
    }
  } else if (field == edGas) {
    edGas->setText(Q(sheet_.CommitGasWeld(S(edGas->text()))));
    FocusWidget(edMemo);
  } else if (field == edMemo) {
    sheet_.CommitMemo(S(edMemo->text()));
    // Kinds 1 to 7 go straight to the first concrete cell. From kind 8 on, where btFClick enables
    // bnToList, the focus goes to that button.
    if (sheet_.Kind <= 7) {
      sheet_.CurrentGrid = kGridConcrete;
      FocusWidget(Grids[kGridConcrete]);
      ShowGridEditor(1, 1);
    } else {
      FocusWidget(bnToList);
    }
  }
  return true;
}

// Leaving the floor boxes or the memo commits them, so a choice made with the mouse counts without
// Enter. Enter commits before it moves the focus, so the refresh in the last branch then shows the
// new value and discards nothing.
void TOptCal::HeaderExit(QWidget* field) {
  if (field == cbFromFL) {
    cbFromFL->setCurrentIndex(sheet_.CommitFromFloor(cbFromFL->currentIndex()));
  } else if (field == cbToFL) {
    cbToFL->setCurrentIndex(sheet_.CommitToFloor(cbToFL->currentIndex(), cbFromFL->currentIndex()));
  } else if (field == edMemo) {
    sheet_.CommitMemo(S(edMemo->text()));
  } else {
    // What was typed but not committed is discarded.
    ShowOptHeader();
  }
}

// --- Grid editing ------------------------------------------------------------------

int TOptCal::GridOfEditor(const QObject* e) const {
  for (int g = 1; g <= kOptGridCount; ++g) {
    if (GridEditors[static_cast<std::size_t>(g)] == e) return g;
  }
  // Zero means that the object is no grid editor; eventFilter uses this to tell cells from the
  // other fields.
  return 0;
}

void TOptCal::GridClick(int grid, int, int) {
  if (filling_) return;
  sheet_.CurrentGrid = grid;
  EditGridCell();
}

void TOptCal::EditGridCell() {
  StringGrid* g = Grids[static_cast<std::size_t>(sheet_.CurrentGrid)];
  // A value from 101 up names a column in advance: 103 opens column 3 once, whatever column the
  // grid has current. Below that, the grid's own column is used, but never the row-number column
  // 0.
  if (LstGridCol < 101) LstGridCol = std::max(1, g->Col());
  else LstGridCol -= 100;
  // Row 0 holds the titles and can't be edited.
  LstGridRow = std::max(1, g->Row());
  ShowGridEditor(LstGridCol, LstGridRow);
}

// Opens the editor of CurrentGrid, so callers set that first. The text always comes from the cell,
// which drops anything typed before but not stored.
void TOptCal::ShowGridEditor(int col, int row) {
  const int grid = sheet_.CurrentGrid;
  StringGrid* g = Grids[static_cast<std::size_t>(grid)];
  QLineEdit* e = GridEditors[static_cast<std::size_t>(grid)];
  for (int other = 1; other <= kOptGridCount; ++other) {
    if (other != grid) HideEditor(other);
  }
  filling_ = true;
  g->SetCurrent(col, row);
  filling_ = false;
  // PlaceGridEditor: over the cell, with the length and input method of its column.
  const QRect cell = g->CellRect(col, row);
  e->setGeometry(g->x() + cell.x(), g->y() + cell.y(), cell.width(), g->RowHeights(row) + 2);
  const OptColumn role = OptSheet::ColumnOf(grid, col);
  // The limit has to be set before the text, because a QLineEdit cuts its text to the limit in
  // force, and the one left from the previous column may be shorter.
  switch (role) {
    case OptColumn::Kind:
      e->setMaxLength(1);
      break;
    case OptColumn::Formula:
      e->setMaxLength(static_cast<int>(kOptFormulaCap));
      break;
    case OptColumn::Multiplier:
      e->setMaxLength(static_cast<int>(kOptMultiplierCap));
      break;
    case OptColumn::Memo:
      e->setMaxLength(static_cast<int>(kOptRowMemoCap));
      break;
    case OptColumn::BarName:
      e->setMaxLength(4);
      break;
    case OptColumn::AnchorCount:
    case OptColumn::JointCount:
    case OptColumn::ExtraCount:
      e->setMaxLength(2);
      break;
    default:
      break;
  }
  if (grid <= kGridRebar) SetInputMethodOpen(e, role == OptColumn::Memo);
  e->setText(Q(g->Cells(col, row)));
  e->raise();
  FocusWidget(e);
  // Short kind and count cells are selected whole, so typing replaces the value; in the others the
  // caret goes to the end for further typing.
  const bool selectAll = (grid < kGridRebar && col == 1) || (grid == kGridRebar && col >= 3 && col <= 5);
  if (selectAll) e->selectAll();
  else e->setCursorPosition(static_cast<int>(e->text().size()));
  LstGridCol = col;
  LstGridRow = row;
}

// Shrinks the editor to zero width and does not hide it, because hiding a widget that has the
// focus makes Qt pass the focus on.
void TOptCal::HideEditor(int grid) {
  QLineEdit* e = GridEditors[static_cast<std::size_t>(grid)];
  e->resize(0, e->height());
}

// Works from the texts in the cells, so they must be up to date before the call. The row is the
// record row, counted from 0, and CurrentGrid is set because EvaluateOptRow goes by it.
void TOptCal::RecalcGridRow(int grid, int row) {
  StringGrid* g = Grids[static_cast<std::size_t>(grid)];
  const std::string formula = g->Cells(OptSheet::FormulaColumn(grid), row + 1);
  const std::string multiplier = g->Cells(OptSheet::MultiplierColumn(grid), row + 1);
  sheet_.CurrentGrid = grid;
  g->SetCells(OptSheet::ResultColumn(grid), row + 1, sheet_.EvaluateOptRow(formula, multiplier, row));
}

// Carries out a move worked out by MoveGridCell. CurrentGrid has to change before ShowGridEditor,
// which opens the editor of whichever grid is current.
void TOptCal::ApplyMove(const OptCellMove& m) {
  const int grid = sheet_.CurrentGrid;
  if (m.toNextButton) {
    FocusWidget(btNext);
    HideEditor(grid);
    return;
  }
  if (m.grid != grid) {
    sheet_.CurrentGrid = m.grid;
    FocusWidget(Grids[static_cast<std::size_t>(m.grid)]);
    HideEditor(grid);
  }
  ShowGridEditor(m.col, m.row);
}

// Uses the row of the open editor. The record is cleared by the sheet, the returned texts fill the
// cells from column 1, and the recalculation at the end supplies the result cell.
void TOptCal::ClearRow(int grid) {
  const int n = LstGridRow;
  StringGrid* g = Grids[static_cast<std::size_t>(grid)];
  GridEditors[static_cast<std::size_t>(grid)]->clear();
  const auto texts = sheet_.ClearGridRow(grid, n - 1);
  for (std::size_t c = 0; c < texts.size(); ++c) g->SetCells(static_cast<int>(c) + 1, n, texts[c]);
  RecalcGridRow(grid, n - 1);
}

// True means the key is used up, false leaves it to the line edit. Only Enter stores a cell; the
// arrow keys move on without storing the typed text.
bool TOptCal::GridEditorKey(int grid, int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_F1 && grid <= kGridRebar) {
    MemoToggle(grid);
    return true;
  }
  if (IsCtrlTab(key, modifiers)) {
    NextKind();
    return true;
  }
  sheet_.CurrentGrid = grid;
  QLineEdit* e = GridEditors[static_cast<std::size_t>(grid)];
  const bool memo = MemoShown[static_cast<std::size_t>(std::min(grid, 3))] != 0 && grid <= kGridRebar;
  // The caret before the key: the start of a selection.
  const int caret = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  // The directions passed on are 1 for Enter, 2 up, 3 down, 4 left and 5 right.
  auto move = [&](int direction) {
    ApplyMove(OptSheet::MoveGridCell(grid, LstGridCol, LstGridRow, direction, memo));
    return true;
  };
  switch (key) {
    case Qt::Key_Down:
      return move(3);
    case Qt::Key_Up:
      return move(2);
    case Qt::Key_Right:
      // Right leaves the cell only from the end of the text, and left only from its start;
      // elsewhere the caret moves within the text as usual.
      return caret >= static_cast<int>(e->text().size()) ? move(5) : false;
    case Qt::Key_Left:
      return caret == 0 ? move(4) : false;
    case Qt::Key_Delete:
      if (!(modifiers & Qt::ShiftModifier)) return false;
      ClearRow(grid);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const int r = LstGridRow - 1;
      // The result is computed and not stored, so Enter there just moves on.
      if (OptSheet::ColumnOf(grid, LstGridCol) != OptColumn::Result) {
        bool recalc = false;
        auto shown = sheet_.StoreCell(grid, LstGridCol, r, S(e->text()), &recalc);
        // The sheet refused the text and has stored nothing; the editor stays open with it.
        if (!shown) return true;
        // The cell must be written before the recalculation, which reads the formula and
        // multiplier from the grid.
        Grids[static_cast<std::size_t>(grid)]->SetCells(LstGridCol, LstGridRow, *shown);
        if (recalc) RecalcGridRow(grid, r);
      }
      return move(1);
    }
    default:
      return false;
  }
}

// Specific fields are tested first, as HeaderKey takes whatever watched widget is left. A true
// result stops the event; focus events always go on, so the widgets can update themselves.
bool TOptCal::eventFilter(QObject* watched, QEvent* event) {
  const int grid = GridOfEditor(watched);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (grid > 0) return GridEditorKey(grid, k->key(), k->modifiers());
    if (watched == edStepList) return StepEditorKey(k->key());
    if (watched == SizeEditors[1]) return SizeTableKey(1, k->key());
    if (watched == SizeEditors[2]) return SizeTableKey(2, k->key());
    if (watched == edBuiName) {
      if (IsEnter(k->key())) {
        edBuiNameCommit();
        return true;
      }
      return false;
    }
    // The copy box handles its own keys and must not fall through to HeaderKey.
    if (watched == cbCopyOpt || (cbCopyOpt && watched == cbCopyOpt->lineEdit())) return false;
    if (widget) return HeaderKey(widget, k->key(), k->modifiers());
    return false;
  }
  if (event->type() == QEvent::FocusIn && (watched == cbCopyOpt || watched == cbCopyOpt->lineEdit())) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus coming back after a message box is no new entry. Without this test the message shown
    // by CopyItems would return the focus here and be shown again.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) cbCopyOptEnter();
    return false;
  }
  // After FormClose shown_ is false, so fields losing the focus while the window goes away commit
  // nothing.
  if (IsExit(event) && shown_) {
    if (grid > 0) HideEditor(grid);
    else if (watched == edStepList) edStepList->resize(0, edStepList->height());
    else if (watched == SizeEditors[1] || watched == SizeEditors[2]) return QDialog::eventFilter(watched, event);
    else if (watched == edBuiName) edBuiNameCommit();
    else if (watched != cbCopyOpt && widget && widget != cbCopyOpt->lineEdit()) HeaderExit(widget);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mirn
