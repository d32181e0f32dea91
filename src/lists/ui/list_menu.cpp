/*
 * Shows and edits the lists of building sections, one tab per kind, as a window laid over a
 * separate ListMenuState that holds the data and the rules. A user action goes through Act, which
 * runs a handler on the state and then Sync, which copies the state back into the widgets. Plain
 * typing is stored in the state without a Sync. The flag syncing_ is up while widgets are being
 * written, so the signals and focus changes this raises don't come back as user actions. The
 * widgets must be built before they are wired, and the combo boxes filled before the first Sync,
 * which selects their entries by index.
 */
#include "lists/ui/list_menu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "core/program_state.h"
#include "lists/section_figures.h"
#include "lists/ui/member_lst.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/input_method.h"
#include "platform/ui/paint_box.h"
#include "platform/ui/string_grid.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

// The state keeps its texts as UTF-8 bytes while widgets count UTF-16 units, so a caret position
// can't be passed across unchanged; EditorKey and SyncEditor convert it.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Qt reports the main Enter key and the one on the number pad as two different keys.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// These two kinds share one panel, one set of check boxes and one opening grid. Where their data
// differs, the code picks the state's member by kind.
bool SlabKind(int k) { return k == kKindMatSlab || k == kKindSlab; }

// The position in this table fixes the kind: tab index 0 is ListKind 1, and so on up to 7. Wire
// adds one to the index and Sync subtracts one, so reordering the captions would open the wrong
// list.
const char* const kTabs[7] = {" 基礎 ", "     柱     ", "     梁      ", "   耐圧版   ", "   スラブ   ",
                              "     壁     ", "基礎柱"};

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them. Enter is used here to finish cells and names.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

QToolButton* Tool(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(QString::fromUtf8(caption));
  return b;
}

// Gives each radio button its position in the list as its id, and that id is what the click
// handlers receive and SetItemIndex expects. Buttons fill row by row: with 4 columns, item 5 lands
// in row 1, column 1. The column count must not be zero. The widgets belong to the group box, and
// the box to the parent.
RadioGroup MakeRadio(const char* name, const char* caption, std::initializer_list<const char*> items, int columns,
                     QWidget* parent) {
  RadioGroup g;
  g.box = new QGroupBox(QString::fromUtf8(caption), parent);
  g.box->setObjectName(name);
  g.group = new QButtonGroup(g.box);
  auto* lay = new QGridLayout(g.box);
  lay->setContentsMargins(4, 2, 4, 2);
  lay->setSpacing(2);
  int i = 0;
  for (const char* item : items) {
    auto* r = new QRadioButton(QString::fromUtf8(item), g.box);
    g.group->addButton(r, i);
    lay->addWidget(r, i / columns, i % columns);
    ++i;
  }
  return g;
}

// The editor is a child of its grid because SyncEditor places it in the grid's own coordinates. It
// starts hidden and appears when the state marks its CellEditor visible.
QLineEdit* GridEditor(const char* name, StringGrid* grid) {
  auto* e = new QLineEdit(grid);
  e->setObjectName(name);
  e->hide();
  return e;
}

}  // namespace

// The result is -1 both for a group not yet built and for one with nothing checked.
int RadioGroup::ItemIndex() const { return group ? group->checkedId() : -1; }

// An index without a button, such as -1, clears the selection. Setting the check from code doesn't
// emit idClicked, so this never runs a click handler.
void RadioGroup::SetItemIndex(int i) {
  if (!group) return;
  if (QAbstractButton* b = group->button(i)) {
    b->setChecked(true);
  } else if (QAbstractButton* c = group->checkedButton()) {
    // An exclusive group refuses to leave all its buttons unchecked, so exclusiveness is lifted
    // just while the checked one is cleared.
    group->setExclusive(false);
    c->setChecked(false);
    group->setExclusive(true);
  }
}

QWidget* RadioGroup::Item(int i) const { return group ? group->button(i) : nullptr; }

TListMenu::TListMenu(QWidget* owner) : QDialog(owner), state_(std::make_unique<ListMenuState>()) {
  setObjectName("ListMenu");
  setWindowTitle(QString::fromUtf8("リスト部"));
  // Build has to come first, since Wire connects and installs filters on the widgets it creates.
  Build();
  Wire();
  // The member list is opened through a callable that takes the window, and Wire tests it before
  // the call. The list works directly on this window's state, and exec holds the caller until it
  // is closed, so the Sync that follows sees the changes made there.
  OpenMemberList = [](TListMenu& w) {
    TMemberLst list(w.State(), &w);
    list.exec();
  };
}

TListMenu::~TListMenu() {
  // A window destroyed while shown loses its focus on the way: no handler
  // may then run on the state already gone.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// ---- Building ---------------------------------------------------------------------

void TListMenu::Build() {
  // The order of the addWidget calls is the order on screen: tabs, section strip, scrolling body,
  // buttons. Only the body has a stretch factor, so it takes the spare height.
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  root->setSpacing(2);
  pcListControl = new QTabBar(this);
  pcListControl->setObjectName("pcListControl");
  for (const char* t : kTabs) pcListControl->addTab(QString::fromUtf8(t));
  root->addWidget(pcListControl);

  auto* top = new QWidget(this);
  top->setObjectName("pnMainbasis");
  root->addWidget(top);

  // The grids and figures scroll on a screen smaller than the window was
  // drawn for; the section's name above and the buttons below stay in view.
  auto* body = new QWidget;
  auto* bodyLay = new QHBoxLayout(body);
  bodyLay->setContentsMargins(0, 0, 0, 0);
  root->addWidget(new ScrollWhenShort(body, Qt::Horizontal | Qt::Vertical, this), 1);

  // Left: sizes, cut sizes, thicknesses and the tab's own controls.
  auto* left = new QWidget(body);
  auto* leftLay = new QVBoxLayout(left);
  leftLay->setContentsMargins(0, 0, 0, 0);
  sgrSize = new StringGrid(left);
  sgrSize->setObjectName("sgrSize");
  sgrSizeE = new StringGrid(left);
  sgrSizeE->setObjectName("sgrSizeE");
  sgrExtra = new StringGrid(left);
  sgrExtra->setObjectName("sgrExtra");
  leftLay->addWidget(sgrSize, 3);
  leftLay->addWidget(sgrSizeE, 2);
  // Kept because SyncLayout moves sgrSizeE out of this column on the slab tabs and later puts it
  // back at index 1, between sgrSize and sgrExtra.
  leftLay_ = leftLay;
  leftLay->addWidget(sgrExtra, 1);
  // The kind panels are appended to the layout of left, so that layout must already be installed
  // at this point.
  BuildKindPanels(left);
  bodyLay->addWidget(left, 3);

  // Middle: the rebar grid and the figures.
  auto* middle = new QWidget(body);
  auto* midLay = new QVBoxLayout(middle);
  midLay->setContentsMargins(0, 0, 0, 0);
  // The two-level heading of the slab rebar grid (中央部 | 両端部 over 端部 | 中央 | 端部 | 中央).
  pnSlabHeader = new QWidget(middle);
  pnSlabHeader->setObjectName("pnPic2S");
  auto* head = new QGridLayout(pnSlabHeader);
  head->setContentsMargins(0, 0, 0, 0);
  head->setSpacing(0);
  struct HeaderEdit { const char* name; const char* text; int row, col, span; };
  const HeaderEdit heads[6] = {
      {"edShow2", "                  　　　 中央部", 0, 0, 2}, {"edShow3", "                  　　　 両端部", 0, 2, 2},
      {"edShow4", "          　端部", 1, 0, 1},                {"edShow5", "          　中央", 1, 1, 1},
      {"edShow6", "          　端部", 1, 2, 1},                {"edShow13", "         　中央", 1, 3, 1},
  };
  // These edits serve as headings, so they are read-only and skipped by Tab. The upper two each
  // span two of the four columns: edShow2 covers edShow4 and edShow5, edShow3 covers edShow6 and
  // edShow13.
  for (const HeaderEdit& h : heads) {
    auto* e = new QLineEdit(QString::fromUtf8(h.text), pnSlabHeader);
    e->setObjectName(h.name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    head->addWidget(e, h.row, h.col, 1, h.span);
  }
  midLay->addWidget(pnSlabHeader);
  // On the slab tabs the second size grid carries the rebar rows' labels
  // and stands beside the rebar grid.
  auto* ironRow = new QWidget(middle);
  // Kept for SyncLayout, which inserts sgrSizeE at index 0 with stretch 1, beside the 5 given to
  // the rebar grid below.
  ironRowLay_ = new QHBoxLayout(ironRow);
  ironRowLay_->setContentsMargins(0, 0, 0, 0);
  ironRowLay_->setSpacing(0);
  sgrIron = new StringGrid(ironRow);
  sgrIron->setObjectName("sgrIron");
  ironRowLay_->addWidget(sgrIron, 5);
  midLay->addWidget(ironRow, 3);
  lblKataS = new QLabel(QString::fromUtf8("肩筋の本数分は他の鉄筋との差し替えになります"), middle);
  lblKataS->setObjectName("lblKataS");
  lblVoid = new QLabel(QString::fromUtf8("スラブ名を「VS」で始まる名称にするとボイド配筋が入力できます。"), middle);
  lblVoid->setObjectName("lblVoid");
  midLay->addWidget(lblKataS);
  midLay->addWidget(lblVoid);
  pnPictures = new QWidget(middle);
  auto* picLay = new QHBoxLayout(pnPictures);
  picLay->setContentsMargins(0, 0, 0, 0);
  pbPic1 = new PaintBox(pnPictures);
  pbPic2 = new PaintBox(pnPictures);
  pbPic3 = new PaintBox(pnPictures);
  pbPic1->setObjectName("pbPic1");
  pbPic2->setObjectName("pbPic2");
  pbPic3->setObjectName("pbPic3");
  for (PaintBox* p : {pbPic1, pbPic2, pbPic3}) {
    p->setMinimumSize(200, 200);
    p->SetColour(colours::White);
    picLay->addWidget(p);
  }
  midLay->addWidget(pnPictures, 2);
  bodyLay->addWidget(middle, 4);

  // Right: the added quantities.
  auto* right = new QWidget(body);
  auto* rightLay = new QVBoxLayout(right);
  rightLay->setContentsMargins(0, 0, 0, 0);
  // Slot 0 is a filler so that g runs from 1 to 3 here, in the state's sgrAdd and edAdd arrays and
  // in the handlers that take g.
  const char* gridNames[4] = {"", "sgrAddC", "sgrAddK", "sgrAddT"};
  const char* edNames[4] = {"", "edAdd1", "edAdd2", "edAdd3"};
  const char* memoNames[4] = {"", "btAddCMemo", "btAddKMemo", "btAddTMemo"};
  for (int g = 1; g <= 3; ++g) {
    auto* grid = new StringGrid(right);
    grid->setObjectName(gridNames[g]);
    grid->setToolTip(QString::fromUtf8("[Shift]+[DEL]で一行削除できます。"));
    sgrAdd[static_cast<std::size_t>(g)] = grid;
    edAdd[static_cast<std::size_t>(g)] = GridEditor(edNames[g], grid);
    // The memo button is a child of the grid and lies over its title row, outside any layout.
    // SyncLayout sets its place again whenever the column widths change.
    btAddMemo[static_cast<std::size_t>(g)] = Button(memoNames[g], "ﾒﾓ", grid);
    rightLay->addWidget(grid, 1);
  }
  const char* markers[5] = {"pnJoint", "pnJointL", "pnJointS", "pnJointW", "pnJointH"};
  const char* letters[5] = {"継", "L", "S", "W", "H"};
  // The markers float over the title row of the third added grid and start hidden. SyncLayout
  // finds them by object name, so these names must agree with those that JointMarkersOf returns.
  for (int i = 0; i < 5; ++i) {
    auto* m = new QLabel(QString::fromUtf8(letters[i]), sgrAdd[3]);
    m->setObjectName(markers[i]);
    m->setAlignment(Qt::AlignCenter);
    m->setStyleSheet("background: #ffe080; border: 1px solid #806000;");
    m->hide();
    JointMarkers[static_cast<std::size_t>(i)] = m;
  }
  btAddCKind = Button("btAddCKind", "種", sgrAdd[1]);
  btAddKKind = Button("btAddKKind", "種", sgrAdd[2]);
  bodyLay->addWidget(right, 3);

  // Each editor takes its grid as parent, so this has to follow the creation of all four grids.
  edInp = GridEditor("edInp", sgrSize);
  edIron1 = GridEditor("edIron1", sgrIron);
  edSizeE = GridEditor("edSizeE", sgrSizeE);
  edExtra = GridEditor("edExtra", sgrExtra);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("pnBottom");
  root->addWidget(bottom);
  BuildFrame(top, bottom);
  // The panels of a kind show with its tab (SyncLayout); all of them at
  // once would make the window's first size taller than any screen.
  for (QWidget* p : {pnFooting, pnColumn, pnGirder, pnSlab, pnWall, pnBaseColumn, pnSlabHeader, pnOpen})
    p->setVisible(false);
  ResizeWithinScreen(*this, {1280, 860});
}

void TListMenu::BuildFrame(QWidget* top, QWidget* bottom) {
  auto* lay = new QHBoxLayout(top);
  lay->setContentsMargins(2, 2, 2, 2);
  edNumber = new QLabel(top);
  edNumber->setObjectName("edNumber");
  lblMax = new QLabel(top);
  lblMax->setObjectName("lblMax");
  edSection = new QLineEdit(top);
  edSection->setObjectName("edSection");
  edSection->setReadOnly(true);
  edSection->setFocusPolicy(Qt::NoFocus);
  cbLstName = new QComboBox(top);
  cbLstName->setObjectName("cbLstName");
  cbLstName->setEditable(true);
  // Without this, a text typed and entered would be added to the box's own list, but the entries
  // come from the state and are refilled on each Sync.
  cbLstName->setInsertPolicy(QComboBox::NoInsert);
  cbLstName->setMinimumWidth(90);
  bbBack = Tool("bbBack", "◀", top);
  bbFore = Tool("bbFore", "▶", top);
  cbLstFloor = new QComboBox(top);
  cbLstFloor->setObjectName("cbLstFloor");
  bbDown = Tool("bbDown", "▼", top);
  bbUp = Tool("bbUp", "▲", top);
  auto* copyLabel = new QLabel(QString::fromUtf8("コピー"), top);
  copyLabel->setObjectName("Panel3");
  cbCopy = new QComboBox(top);
  cbCopy->setObjectName("cbCopy");
  cbCopy->setEditable(true);
  cbCopy->setInsertPolicy(QComboBox::NoInsert);
  cbCopy->setToolTip(QString::fromUtf8("=かｰで直前データコピー"));
  cbCopy->setMinimumWidth(80);
  cbCopyFl = new QComboBox(top);
  cbCopyFl->setObjectName("cbCopyFl");
  cbKatawaku = new QComboBox(top);
  cbKatawaku->setObjectName("cbKatawaku");
  cbConcrete = new QComboBox(top);
  cbConcrete->setObjectName("cbConcrete");
  ckbCalCon = new QCheckBox(QString::fromUtf8("コ"), top);
  ckbCalCon->setObjectName("ckbCalCon");
  ckbCalCon->setToolTip(QString::fromUtf8("コンクリを計算したくない時チェックをはずす"));
  ckbCalKata = new QCheckBox(QString::fromUtf8("型"), top);
  ckbCalKata->setObjectName("ckbCalKata");
  ckbCalKata->setToolTip(QString::fromUtf8("型枠を計算したくない時チェックをはずす"));
  ckbCalDo = new QCheckBox(QString::fromUtf8("土"), top);
  ckbCalDo->setObjectName("ckbCalDo");
  ckbCalDo->setToolTip(QString::fromUtf8("土工事を計算したくない時チェックをはずす"));
  // The order of this list is the order of the strip from left to right, and by default also the
  // order in which widgets were added to the layout; it need not match the order of creation
  // above.
  for (QWidget* w : std::initializer_list<QWidget*>{edNumber, lblMax, bbBack, cbLstName, bbFore, edSection,
                                                    cbLstFloor, bbDown, bbUp, copyLabel, cbCopy, cbCopyFl,
                                                    cbKatawaku, cbConcrete, ckbCalCon, ckbCalKata, ckbCalDo}) {
    lay->addWidget(w);
  }
  lay->addStretch(1);

  auto* b = new QHBoxLayout(bottom);
  b->setContentsMargins(2, 2, 2, 2);
  btNext = Button("btNext", "登録 /次へ", bottom);
  btUp = Button("btUp", "上階へ", bottom);
  btSecLst = Button("btSecLst", "一覧表/印刷", bottom);
  bnReInput = Button("bnReInput", "現ﾃﾞｰﾀ再入力", bottom);
  bnErase = Button("bnErase", "現ﾃﾞｰﾀ抹消", bottom);
  btnBColumn = Button("btnBColumn", "柱と同じ", bottom);
  for (QWidget* w : std::initializer_list<QWidget*>{btNext, btUp, btSecLst, bnReInput, bnErase, btnBColumn}) {
    b->addWidget(w);
  }
  b->addStretch(1);
}

void TListMenu::BuildKindPanels(QWidget* parent) {
  // The parent must already carry a QVBoxLayout. The cast is unchecked, so another layout type or
  // none at all would break the addWidget calls below.
  auto* lay = static_cast<QVBoxLayout*>(parent->layout());
  const char* hoops = "標準";
  (void)hoops;

  pnFooting = new QWidget(parent);
  pnFooting->setObjectName("pnFootingShapes");
  auto* fl = new QHBoxLayout(pnFooting);
  const char* fNames[6] = {"", "BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"};
  // Numbered from 1 because the number is passed to ShapeButtonClick and compared with the state's
  // ShapeButton. The buttons are in no exclusive group: a click toggles the button itself, and the
  // Sync after the handler then checks the one the state names and clears the others.
  for (int i = 1; i <= 5; ++i) {
    FootingShapes[static_cast<std::size_t>(i)] = Tool(fNames[i], std::to_string(i).c_str(), pnFooting);
    FootingShapes[static_cast<std::size_t>(i)]->setCheckable(true);
    fl->addWidget(FootingShapes[static_cast<std::size_t>(i)]);
  }
  lay->addWidget(pnFooting);

  pnColumn = new QWidget(parent);
  pnColumn->setObjectName("pnColumnOptions");
  auto* cl = new QVBoxLayout(pnColumn);
  auto* shapes = new QHBoxLayout();
  for (int i = 1; i <= 4; ++i) {
    const std::string n = "BitBtn" + std::to_string(i);
    ColumnShapes[static_cast<std::size_t>(i)] = Tool(n.c_str(), std::to_string(i).c_str(), pnColumn);
    ColumnShapes[static_cast<std::size_t>(i)]->setCheckable(true);
    shapes->addWidget(ColumnShapes[static_cast<std::size_t>(i)]);
  }
  cl->addLayout(shapes);
  // Deduces to an initializer_list whose array lives as long as this variable, so both hoop groups
  // can be built from it. They thus share the same ids, 0 to 7.
  const auto hoopItems = {"標準", "ｽﾊﾟｲﾗﾙ", "溶接１", "溶接２", "溶接３", "溶接４", "溶接５", "溶接６"};
  rgCHoop = MakeRadio("rgCHoop", "Ｃフープ形状", hoopItems, 4, pnColumn);
  rgGHoop = MakeRadio("rgGHoop", "Ｇフープ形状", hoopItems, 4, pnColumn);
  rgHabaRange = MakeRadio("rgHabaRange", "巾止筋の入る範囲", {"柱全域", "Cﾌｰﾌﾟの範囲のみ", "Gﾌｰﾌﾟの範囲のみ"}, 3,
                          pnColumn);
  rgBCHaba = MakeRadio("rgBCHaba", "ｷｿ柱部に巾止筋を入れますか？", {"はい", "いいえ"}, 2, pnColumn);
  for (RadioGroup* g : {&rgCHoop, &rgGHoop, &rgHabaRange, &rgBCHaba}) cl->addWidget(g->box);
  auto* tieHelp = Button("Button1", "?", pnColumn);
  cl->addWidget(tieHelp);
  // Help texts change nothing in the state, so this and the other help buttons bypass Act and need
  // no Sync.
  connect(tieHelp, &QPushButton::clicked, this, [] {
    Dialogs().Message("「はい」にチェックすると,巾止筋の入る範囲が「Ｃﾌｰﾌﾟの範囲のみ」\r\nとなっていてもｷｿ柱に巾止筋がはいることになります");
  });
  lay->addWidget(pnColumn);

  pnGirder = new QWidget(parent);
  pnGirder->setObjectName("pnGirderOptions");
  auto* gl = new QVBoxLayout(pnGirder);
  rgStr = MakeRadio("rgStr", "  ＳＴＲ 形状", {"標準", "ラッキョ", "スパイラル", "１点溶接", "２点溶接"}, 3, pnGirder);
  gl->addWidget(rgStr.box);
  pnNbase = new QWidget(pnGirder);
  pnNbase->setObjectName("pnNbase");
  auto* nb = new QHBoxLayout(pnNbase);
  nb->setContentsMargins(0, 0, 0, 0);
  nb->addWidget(new QLabel(QString::fromUtf8("布基礎名"), pnNbase));
  cbNbase = new QComboBox(pnNbase);
  cbNbase->setObjectName("cbNbase");
  nb->addWidget(cbNbase, 1);
  gl->addWidget(pnNbase);
  lay->addWidget(pnGirder);

  pnSlab = new QWidget(parent);
  pnSlab->setObjectName("pnSlabOptions");
  auto* sl = new QGridLayout(pnSlab);
  chkMochi = new QCheckBox(QString::fromUtf8("モチアミ配筋"), pnSlab);
  chkMochi->setObjectName("chkMochi");
  sl->addWidget(chkMochi, 0, 0, 1, 2);
  const char* bends[4] = {"短辺上端曲げ", "長辺上端曲げ", "短辺下端曲げ", "長辺下端曲げ"};
  // Box k stands for the k-th of four consecutive ListCheck values starting at BendS1 or BendS1R,
  // so captions and enum must keep the same order. In the grid, k = 3 goes to row 2, column 1.
  for (int k = 0; k < 4; ++k) {
    chkBend[static_cast<std::size_t>(k)] = new QCheckBox(QString::fromUtf8(bends[k]), pnSlab);
    sl->addWidget(chkBend[static_cast<std::size_t>(k)], 1 + k / 2, k % 2);
  }
  const char* ends[4] = {"edXU", "edYU", "edXD", "edYD"};
  const char* endLabels[4] = {"上端 X", "上端 Y", "下端 X", "下端 Y"};
  // Label and field alternate across four columns: k = 3 puts its label at row 4, column 2 and its
  // field at row 4, column 3. The same k indexes EndEdits in the state.
  for (int k = 0; k < 4; ++k) {
    sl->addWidget(new QLabel(QString::fromUtf8(endLabels[k]), pnSlab), 3 + k / 2, (k % 2) * 2);
    edEnd[static_cast<std::size_t>(k)] = new QLineEdit(pnSlab);
    edEnd[static_cast<std::size_t>(k)]->setObjectName(ends[k]);
    sl->addWidget(edEnd[static_cast<std::size_t>(k)], 3 + k / 2, (k % 2) * 2 + 1);
  }
  btOpen = Button("BitBtn10", "開口", pnSlab);
  sl->addWidget(btOpen, 5, 0);
  auto* voidHelp = Button("BitBtn12", "↑説明", pnSlab);
  sl->addWidget(voidHelp, 5, 1);
  connect(voidHelp, &QPushButton::clicked, this, [] {
    Dialogs().Message(
        "・ボイドスラブと通常のスラブとで入力欄が異なります。\r\n・ボイドスラブの入力の場合、「VS」で始まる名称をつけてください。"
        "\r\n・大文字でも小文字でも構いません。\r\n・ボイドスラブで表示される*マークの欄は、1ヵ所に複数の鉄筋が入るとき、"
        "\r\n　１ヶ所に入る鉄筋の本数を、直上の欄で入力された径の順番で入力します。\r\n　本2.1　　のように入力します。"
        "\r\n　直上の欄に入力された径がD13.D10で、ピッチが＠325だとすると、\r\n　1ヶ所に入る鉄筋がD13が2本、D10が1本で"
        "\r\n　そのセットが,325mm間隔で入るよう計算されます。");
  });
  auto* openHelp = Button("BitBtn14", "?", pnSlab);
  sl->addWidget(openHelp, 5, 2);
  connect(openHelp, &QPushButton::clicked, this, [] {
    Dialogs().Message(
        "Ａ、Ｂ、Ｃ、Ｄの位置は図１で確認してください。\r\n\r\n入力はＡ,Ｂ,Ｃ,Ｄのボタンをクリックしてください。直接入力しても構いません"
        "\r\n\r\n控除に関しては、コンクリ、型枠、鉄筋ごとに控除するかしないかを設定します。\r\n\r\n"
        "する、しないのボタンをクリックしてください。直接１か０を入力しても構いません。");
  });
  pnOpen = new QWidget(pnSlab);
  pnOpen->setObjectName("pnSlabOpen");
  auto* ol = new QGridLayout(pnOpen);
  sgrOpen = new StringGrid(pnOpen);
  sgrOpen->setObjectName("sgrSlabOpen");
  // This grid uses its own cell editor, unlike the other grids, which have a separate QLineEdit
  // laid over the current cell.
  sgrOpen->SetEditing(true);
  ol->addWidget(sgrOpen, 0, 0, 1, 6);
  const char* letters[4] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    // Gives Button2 to Button5. Button1 is the help button of the column panel, and Button6 and
    // Button7 follow below.
    const std::string n = "Button" + std::to_string(i + 2);
    btPosition[static_cast<std::size_t>(i)] = Button(n.c_str(), letters[i], pnOpen);
    ol->addWidget(btPosition[static_cast<std::size_t>(i)], 1, i);
  }
  btDeduct = Button("Button6", "する", pnOpen);
  btNoDeduct = Button("Button7", "しない", pnOpen);
  ol->addWidget(btDeduct, 1, 4);
  ol->addWidget(btNoDeduct, 1, 5);
  sl->addWidget(pnOpen, 6, 0, 1, 4);
  lay->addWidget(pnSlab);

  pnWall = new QWidget(parent);
  pnWall->setObjectName("pnWallOptions");
  auto* wl = new QVBoxLayout(pnWall);
  rgWall = MakeRadio("rgWall", "", {"シングル", "ダブル"}, 2, pnWall);
  wl->addWidget(rgWall.box);
  lay->addWidget(pnWall);

  pnBaseColumn = new QWidget(parent);
  pnBaseColumn->setObjectName("pnBaseColumnOptions");
  auto* bl = new QGridLayout(pnBaseColumn);
  RadioGroup1 = MakeRadio("RadioGroup1", "基礎柱の天端", {"地中梁の天端まで", "ＳＬから　　　　　　　　ｍ上がった高さ"}, 1,
                          pnBaseColumn);
  Edit2 = new QLineEdit(pnBaseColumn);
  Edit2->setObjectName("Edit2");
  rgMainBarH = MakeRadio("rgMainBarH", "主筋の立ち上げｍ", {"基礎柱天端まで", "基礎柱天端から　　　　　　ｍ立ち上げる"}, 1,
                         pnBaseColumn);
  edMainBarH = new QLineEdit(pnBaseColumn);
  edMainBarH->setObjectName("edMainBarH");
  Panel49 = Button("Panel49", "基礎柱の天端を他の基礎柱に適用する", pnBaseColumn);
  Panel51 = Button("Panel51", "主筋の立ち上げを他の基礎柱にも適用する", pnBaseColumn);
  bl->addWidget(RadioGroup1.box, 0, 0);
  bl->addWidget(Edit2, 0, 1);
  bl->addWidget(Panel49, 1, 0, 1, 2);
  bl->addWidget(rgMainBarH.box, 2, 0);
  bl->addWidget(edMainBarH, 2, 1);
  bl->addWidget(Panel51, 3, 0, 1, 2);
  lay->addWidget(pnBaseColumn);
}

// ---- Events -------------------------------------------------------------------------

void TListMenu::Act(const std::function<void()>& handler) {
  // The single gate for user actions: while Sync or a relayout is writing widgets, whatever they
  // signal is dropped. Otherwise the handler changes the state and Sync then shows the result, so
  // handlers never touch the widgets themselves.
  if (syncing_) return;
  handler();
  Sync();
}

void TListMenu::Wire() {
  // The callbacks below keep this reference, so the state object must stay the same one for as
  // long as the widgets are connected.
  ListMenuState& s = *state_;
  connect(pcListControl, &QTabBar::currentChanged, this, [this, &s](int index) {
    // The index is negative when the tab bar has no current tab. TabChanging must run before
    // TabChange, while the state still stands on the tab being left.
    if (syncing_ || index < 0) return;
    Act([&s, index] {
      s.TabChanging();
      s.TabChange(index + 1);
    });
  });
  connect(cbLstName, &QComboBox::textActivated, this, [this, &s](const QString& text) {
    Act([&s, text] {
      s.NameDropDown();
      s.NameChange(S(text));
    });
  });
  // textEdited fires on typing but not when code sets the text. The text is stored without a Sync,
  // because Sync clears and refills the box and would disturb the user in the middle of a word.
  connect(cbLstName->lineEdit(), &QLineEdit::textEdited, this, [this, &s](const QString& t) {
    if (!syncing_) s.cbLstName.Text = S(t);
  });
  connect(cbCopy->lineEdit(), &QLineEdit::textEdited, this, [this, &s](const QString& t) {
    if (!syncing_) s.cbCopy.Text = S(t);
  });
  // Picking a copy source only stores its text. The copy itself waits for Enter in the box, which
  // runs CopyKeyEnter from the event filter.
  connect(cbCopy, &QComboBox::textActivated, this, [this, &s](const QString& t) {
    if (!syncing_) s.cbCopy.Text = S(t);
  });
  connect(cbCopyFl, &QComboBox::activated, this, [this, &s](int i) { Act([&s, i] { s.CopyFloorChange(i); }); });
  connect(cbLstFloor, &QComboBox::activated, this, [this, &s](int i) { Act([&s, i] { s.LstFloorChange(i); }); });
  connect(cbKatawaku, &QComboBox::activated, this, [this, &s](int i) {
    Act([&s, i] {
      // The store call takes no argument, so the chosen index must be in the state before it. The
      // concrete box below works the same way.
      s.cbKatawakuIndex = i;
      s.StoreFormworkKind();
    });
  });
  connect(cbConcrete, &QComboBox::activated, this, [this, &s](int i) {
    Act([&s, i] {
      s.cbConcreteIndex = i;
      s.StoreConcreteKind();
    });
  });
  const std::pair<QCheckBox*, ListCheck> calc[3] = {
      {ckbCalCon, ListCheck::CalCon}, {ckbCalKata, ListCheck::CalKata}, {ckbCalDo, ListCheck::CalDo}};
  for (const auto& [box, which] : calc) {
    // A plain copy, because a structured binding can't be captured by a lambda before C++20.
    const ListCheck w = which;
    connect(box, &QCheckBox::clicked, this, [this, &s, w] {
      Act([&s, w] {
        s.ClickCheck(w);
        // This check needs a second step that the other two don't have, and it must see the value
        // ClickCheck has just set.
        if (w == ListCheck::CalDo) s.CalDoMouseUp();
      });
    });
  }
  connect(bbBack, &QToolButton::clicked, this, [this, &s] { Act([&s] { s.BackClick(); }); });
  connect(bbFore, &QToolButton::clicked, this, [this, &s] { Act([&s] { s.ForeClick(); }); });
  connect(bbDown, &QToolButton::clicked, this, [this, &s] { Act([&s] { s.DownClick(); }); });
  connect(bbUp, &QToolButton::clicked, this, [this, &s] { Act([&s] { s.UpClick(true); }); });
  connect(btUp, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.UpClick(false); }); });
  connect(btNext, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.NextClick(); }); });
  connect(bnReInput, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.ReInputClick(); }); });
  connect(bnErase, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.EraseClick(); }); });
  connect(btnBColumn, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.btnBColumnClick(); }); });
  connect(btSecLst, &QPushButton::clicked, this, [this, &s] {
    if (syncing_) return;
    // The state is prepared first, then the list holds the program until it is closed, and Sync
    // shows what it changed. With no list function set, the other two steps still run.
    s.BeforeMemberList();
    if (OpenMemberList) OpenMemberList(*this);
    Sync();
  });

  // Grids: a click or a key opens the grid's editor on its current cell.
  auto gridOpen = [this, &s](StringGrid* grid, CellGrid& model, std::function<void()> open) {
    // Column 0 and row 0 are titles and open nothing. The widget's current cell is copied into the
    // model before open runs, since the open handlers take no position. The model is kept by
    // reference and therefore has to be a member of the state.
    grid->onMouseDown = [this, grid, &model, open](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
      if (syncing_ || grid->Col() < 1 || grid->Row() < 1) return;
      Act([&, grid, open] {
        model.Col = grid->Col();
        model.Row = grid->Row();
        open();
      });
    };
    grid->onKeyDown = [this, grid, &model, open](int key, Qt::KeyboardModifiers) {
      // Any key except Tab opens the editor on a data cell and counts as handled. Tab is declined
      // so that it can still move the focus between controls.
      if (syncing_ || key == Qt::Key_Tab || grid->Col() < 1 || grid->Row() < 1) return false;
      Act([&, grid, open] {
        model.Col = grid->Col();
        model.Row = grid->Row();
        open();
      });
      return true;
    };
    (void)s;
  };
  gridOpen(sgrSize, s.sgrSize, [&s] { s.OpenSizeEditor(); });
  gridOpen(sgrIron, s.sgrIron, [&s] { s.OpenIronEditor(); });
  gridOpen(sgrSizeE, s.sgrSizeE, [&s] { s.SelectSizeExCell(); });
  gridOpen(sgrExtra, s.sgrExtra, [&s] { s.SelectExtraCell(); });
  for (int g = 1; g <= 3; ++g) {
    gridOpen(sgrAdd[static_cast<std::size_t>(g)], s.sgrAdd[static_cast<std::size_t>(g)], [&s, g] { s.AddGridClick(g); });
    connect(btAddMemo[static_cast<std::size_t>(g)], &QPushButton::clicked, this,
            [this, &s, g] { Act([&s, g] { s.ToggleAddMemo(g); }); });
  }
  connect(btAddCKind, &QPushButton::clicked, this, [this] {
    // The first entry of the box is the one numbered 0, so the highest valid number is one less
    // than the count: with 6 entries the message says 1 to 5. The formwork box has no such entry,
    // and its message uses the full count.
    Dialogs().Message("コンクリートの種類を１から" + std::to_string(cbConcrete->count() - 1) +
                      "までの数値で入力してください。\r\n０か＊を入力するとメイン部と同じ種類になります。");
  });
  connect(btAddKKind, &QPushButton::clicked, this, [this] {
    Dialogs().Message("型枠の種類を１から" + std::to_string(cbKatawaku->count()) +
                      "までの数値で入力してください。\r\n０か＊を入力するとメイン部と同じ種類になります。");
  });
  // The filter sees a key before the line edit does, which lets EditorKey take the arrows and
  // Enter for moving between cells.
  for (QLineEdit* e : {edInp, edIron1, edSizeE, edExtra, edAdd[1], edAdd[2], edAdd[3]}) {
    e->installEventFilter(this);
  }
  // Stored without a Sync, which would set the selection again after each letter. No syncing_ test
  // is needed, as textEdited doesn't fire when SyncEditor sets the text.
  connect(edInp, &QLineEdit::textEdited, this, [&s](const QString& t) { s.edInp.Text = S(t); });
  connect(edIron1, &QLineEdit::textEdited, this, [&s](const QString& t) { s.edIron1.Text = S(t); });
  connect(edSizeE, &QLineEdit::textEdited, this, [&s](const QString& t) { s.edSizeE.Text = S(t); });
  connect(edExtra, &QLineEdit::textEdited, this, [&s](const QString& t) { s.edExtra.Text = S(t); });
  for (int g = 1; g <= 3; ++g) {
    connect(edAdd[static_cast<std::size_t>(g)], &QLineEdit::textEdited, this,
            [&s, g](const QString& t) { s.edAdd[static_cast<std::size_t>(g)].Text = S(t); });
  }
  // An editable combo box and the line edit inside it are separate objects, and keys or focus may
  // arrive at either, so both are watched.
  for (QWidget* w : std::initializer_list<QWidget*>{cbLstName, cbLstName->lineEdit(), cbCopy, cbCopy->lineEdit(),
                                                    sgrSize, sgrIron, sgrOpen, Edit2, edMainBarH}) {
    w->installEventFilter(this);
  }
  for (QLineEdit* e : edEnd) e->installEventFilter(this);

  // Tab controls.
  for (int i = 1; i <= 5; ++i) {
    connect(FootingShapes[static_cast<std::size_t>(i)], &QToolButton::clicked, this,
            [this, &s, i] { Act([&s, i] { s.ShapeButtonClick(i); }); });
  }
  for (int i = 1; i <= 4; ++i) {
    connect(ColumnShapes[static_cast<std::size_t>(i)], &QToolButton::clicked, this,
            [this, &s, i] { Act([&s, i] { s.ShapeButtonClick(i); }); });
  }
  // The group is needed only while connecting; the click function is copied into the connection
  // and outlives this local lambda.
  auto radio = [this](RadioGroup& g, std::function<void(int)> click) {
    connect(g.group, &QButtonGroup::idClicked, this, [this, click](int id) { Act([click, id] { click(id); }); });
  };
  radio(rgCHoop, [&s](int i) { s.rgCHoopClick(i); });
  radio(rgGHoop, [&s](int i) { s.rgGHoopClick(i); });
  radio(rgHabaRange, [&s](int i) { s.rgHabaRangeClick(i); });
  radio(rgBCHaba, [&s](int i) { s.rgBCHabaClick(i); });
  radio(rgStr, [&s](int i) { s.rgStrClick(i); });
  radio(rgWall, [&s](int i) { s.rgWallClick(i); });
  radio(RadioGroup1, [&s](int i) { s.RadioGroup1Click(i); });
  radio(rgMainBarH, [&s](int i) { s.rgMainBarHClick(i); });
  connect(cbNbase, &QComboBox::textActivated, this,
          [this, &s](const QString& t) { Act([&s, t] { s.cbNbaseChange(S(t)); }); });
  connect(chkMochi, &QCheckBox::clicked, this, [this, &s] {
    // One check box serves both slab kinds, so the check it stands for is chosen when it is
    // clicked, not when it is wired.
    Act([&s] { s.ClickCheck(s.ListKind == kKindMatSlab ? ListCheck::MochiR : ListCheck::MochiS); });
  });
  for (int k = 0; k < 4; ++k) {
    connect(chkBend[static_cast<std::size_t>(k)], &QCheckBox::clicked, this, [this, &s, k] {
      Act([&s, k] {
        // The four bend checks of a kind must be consecutive in ListCheck: k = 2 means the second
        // value after the first one of that kind.
        const int first = static_cast<int>(s.ListKind == kKindMatSlab ? ListCheck::BendS1R : ListCheck::BendS1);
        s.ClickCheck(static_cast<ListCheck>(first + k));
      });
    });
    connect(edEnd[static_cast<std::size_t>(k)], &QLineEdit::textEdited, this,
            [this, &s, k](const QString& t) { if (!syncing_) s.EndEditChange(k, S(t)); });
  }
  connect(btOpen, &QPushButton::clicked, this, [this] {
    // Whether the opening panel is shown belongs to the window, not to the state. Sync has to run
    // before the focus is set, because SyncLayout makes the panel visible and a hidden grid can't
    // take the focus. The current cell is set to the first one that isn't a title.
    openShown_ = !openShown_;
    Sync();
    if (openShown_) {
      sgrOpen->SetCurrent(1, 1);
      sgrOpen->setFocus();
    }
  });
  sgrOpen->onCellEdited = [this, &s](int col, int row) {
    if (syncing_) return;
    // Edits and moves go straight into the model without a Sync, so the grid's own editor isn't
    // disturbed. OpenGrid may give no grid, and the change is then dropped.
    if (CellGrid* g = s.OpenGrid()) g->Cell(col, row) = sgrOpen->Cells(col, row);
  };
  sgrOpen->onCellMoved = [this, &s](int col, int row) {
    if (syncing_) return;
    if (CellGrid* g = s.OpenGrid()) g->Col = col, g->Row = row;
  };
  sgrOpen->onKeyDown = [this, &s](int key, Qt::KeyboardModifiers) {
    // Only Enter is taken; other keys stay with the grid.
    if (syncing_ || !IsEnter(key)) return false;
    Act([&s] { s.OpenGridEnter(); });
    return true;
  };
  const char* letters[4] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    const std::string letter = letters[i];
    connect(btPosition[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, &s, letter] { Act([&s, letter] { s.OpenPositionButton(letter); }); });
  }
  connect(btDeduct, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.OpenDeductButton(true); }); });
  connect(btNoDeduct, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.OpenDeductButton(false); }); });
  connect(Edit2, &QLineEdit::textEdited, this, [&s](const QString& t) { s.Edit2Text = S(t); });
  connect(edMainBarH, &QLineEdit::textEdited, this, [&s](const QString& t) { s.edMainBarHText = S(t); });
  connect(Panel49, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.ApplyBaseTopToFloor(); }); });
  connect(Panel51, &QPushButton::clicked, this, [this, &s] { Act([&s] { s.ApplyMainBarRiseToFloor(); }); });

  // The number given here tells PaintFigure which of the three figures the box stands for.
  pbPic1->onPaint = [this](Canvas& c) { PaintFigure(1, c); };
  pbPic2->onPaint = [this](Canvas& c) { PaintFigure(2, c); };
  pbPic3->onPaint = [this](Canvas& c) { PaintFigure(3, c); };
}

// Offers a key pressed in a cell editor to the state. True means the key is used up, false lets
// the line edit handle it as normal typing or caret movement. Keys outside the switch are left to
// the line edit at once.
bool TListMenu::EditorKey(QObject* watched, int key, Qt::KeyboardModifiers mods) {
  ListMenuState& s = *state_;
  ListKey k;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: k = ListKey::Enter; break;
    case Qt::Key_Space: k = ListKey::Space; break;
    case Qt::Key_Left: k = ListKey::Left; break;
    case Qt::Key_Right: k = ListKey::Right; break;
    case Qt::Key_Up: k = ListKey::Up; break;
    case Qt::Key_Down: k = ListKey::Down; break;
    case Qt::Key_Delete: k = ListKey::Delete; break;
    case Qt::Key_F1: k = ListKey::F1; break;
    default: return false;
  }
  // The cast relies on eventFilter, which passes on only the seven cell editors.
  auto* line = static_cast<QLineEdit*>(watched);
  const std::string text = S(line->text());
  // The caret is counted in UTF-8 bytes, to match the state's text. In \"本2\" with the cursor
  // after the first character, the widget says 1 and the state gets 3, out of a length of 4.
  const std::size_t caret = static_cast<std::size_t>(line->text().left(line->cursorPosition()).toUtf8().size());
  if (watched == edInp) {
    if (k == ListKey::Space || k == ListKey::Delete || k == ListKey::F1) return false;
    Act([&] {
      // The widget's text is stored again just before the key is handled, so the handler judges
      // exactly what the user sees. The other editors do the same.
      s.edInp.Text = text;
      s.SizeEditorKey(k);
    });
    return true;
  }
  if (watched == edIron1) {
    if (k == ListKey::Delete || k == ListKey::F1) return false;
    Act([&] {
      s.edIron1.Text = text;
      s.IronEditorKey(k);
    });
    return true;
  }
  if (watched == edSizeE || watched == edExtra) {
    if (k == ListKey::Delete || k == ListKey::F1) return false;
    Act([&] {
      if (watched == edSizeE) {
        s.edSizeE.Text = text;
        s.SizeExKeyDown(k);
      } else {
        s.edExtra.Text = text;
        s.ExtraKeyDown(k);
      }
    });
    // A space is reported to the state and is still passed on to the line edit; the other keys
    // handled here end with the state.
    return k != ListKey::Space;
  }
  for (int g = 1; g <= 3; ++g) {
    if (watched != edAdd[static_cast<std::size_t>(g)]) continue;
    // Plain Delete edits the text in the cell. With Shift it goes on to the state, where it is the
    // row deletion named in the grid's tooltip.
    if (k == ListKey::Delete && !(mods & Qt::ShiftModifier)) return false;
    // Left leaves the cell only from the start of the text and Right only from its end. In \"D13\"
    // with the caret at 1, Right moves the caret; at 3 it goes to AddEditKeyDown.
    if ((k == ListKey::Left && caret > 0) || (k == ListKey::Right && caret < text.size())) return false;
    Act([&] {
      CellEditor& e = s.edAdd[static_cast<std::size_t>(g)];
      e.Text = text;
      e.Caret = caret;
      if (k == ListKey::F1) {
        s.ToggleAddMemo(g);
      } else {
        s.AddEditKeyDown(k, g, (mods & Qt::ShiftModifier) != 0);
      }
    });
    return true;
  }
  return false;
}

// Handles three events of the watched widgets: keys are offered to the state, and gaining or
// losing the focus runs the enter and exit steps. Key presses are settled inside their own block,
// while focus events always go on to the base class, since the widget itself has to see them too.
bool TListMenu::eventFilter(QObject* watched, QEvent* event) {
  ListMenuState& s = *state_;
  if (event->type() == QEvent::KeyPress && !syncing_) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    if (watched == edInp || watched == edIron1 || watched == edSizeE || watched == edExtra || watched == edAdd[1] ||
        watched == edAdd[2] || watched == edAdd[3]) {
      return EditorKey(watched, key, k->modifiers());
    }
    if (watched == cbLstName || watched == cbLstName->lineEdit()) {
      // Cleared for every key pressed in the name box, not just Enter, so it stands before the
      // test.
      s.NameDroppedDown = 0;
      if (IsEnter(key)) {
        Act([&s, this] {
          s.cbLstName.Text = S(cbLstName->currentText());
          s.NameKeyEnter();
        });
        // Enter ends here, so the combo box doesn't act on it as well and report the same text
        // once more through textActivated.
        return true;
      }
      return false;
    }
    if (watched == cbCopy || watched == cbCopy->lineEdit()) {
      if (IsEnter(key)) {
        Act([&s, this] {
          s.cbCopy.Text = S(cbCopy->currentText());
          s.CopyKeyEnter();
        });
        return true;
      }
      return false;
    }
    for (int i = 0; i < 4; ++i) {
      if (watched != edEnd[static_cast<std::size_t>(i)] || !IsEnter(key)) continue;
      // Enter walks through the four fields in index order and then on to btNext. Nothing is
      // stored here: the field being left loses the focus, and that runs its EndEditExit below.
      if (i < 3) {
        edEnd[static_cast<std::size_t>(i + 1)]->setFocus();
      } else {
        btNext->setFocus();
      }
      return true;
    }
    if (watched == Edit2 && IsEnter(key)) {
      Act([&s] { s.Edit2Enter(); });
      return true;
    }
    if (watched == edMainBarH && IsEnter(key)) {
      Act([&s] { s.edMainBarHEnter(); });
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::FocusIn && !syncing_ && shown_) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Only a click or Tab counts as entering. ApplyFocus uses OtherFocusReason, so focus set by
    // the program doesn't run the enter steps, and neither does the window becoming active again
    // after a message.
    const bool user = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (user && (watched == cbLstName || watched == cbLstName->lineEdit())) {
      Act([&s] {
        // The state has to learn of the new focus first, because the Sync that ends Act puts the
        // focus wherever the state says it is.
        s.SetFocus(ListControl::NameBox);
        s.FillNameList();
      });
    } else if (user && (watched == cbCopy || watched == cbCopy->lineEdit())) {
      Act([&s] { s.CopyEnter(); });
    } else if (user && watched == sgrSize) {
      Act([&s] { s.SizeGridEnter(); });
    } else if (user && watched == sgrIron) {
      Act([&s] { s.IronGridEnter(); });
    }
  }
  if (event->type() == QEvent::FocusOut && !syncing_ && shown_) {
    for (int i = 0; i < 4; ++i) {
      if (watched == edEnd[static_cast<std::size_t>(i)]) Act([&s, i] { s.EndEditExit(i); });
    }
    // The grid's own cell editor taking the focus is not leaving the grid.
    QWidget* next = QApplication::focusWidget();
    // When no widget holds the focus, next is null, and that counts as leaving the grid.
    if (watched == sgrOpen && !(next && sgrOpen->isAncestorOf(next))) Act([&s] { s.OpenGridExit(); });
    if (watched == Edit2) Act([&s] { s.Edit2Exit(); });
    if (watched == edMainBarH) Act([&s] { s.edMainBarHExit(); });
  }
  return QDialog::eventFilter(watched, event);
}

void TListMenu::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Cell sizes are shares of the grid sizes, so a resize needs a new layout but no copying of
  // data. The flag also stops a nested resize, caused by the layout itself, from starting another
  // pass.
  if (shown_ && !syncing_) {
    syncing_ = true;
    SyncLayout();
    syncing_ = false;
  }
}

void TListMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The set-up below is for the first showing; hiding and showing the window again leaves the
  // state as it is.
  if (shown_) return;
  state_->FormShow();
  // The entries must exist before Sync selects them by index. shown_ is set after them, and until
  // then resizes and focus changes are ignored.
  FillCombos();
  shown_ = true;
  Sync();
}

void TListMenu::done(int result) {
  // Accepting and rejecting a dialog both end in done, so this is where the state is closed.
  // closed_ keeps FormClose to a single call, and a window that was never shown skips it, having
  // had no FormShow.
  if (!closed_ && shown_) {
    closed_ = true;
    state_->FormClose();
  }
  QDialog::done(result);
}

// ---- Mirroring ----------------------------------------------------------------------

void TListMenu::FillCombos() {
  syncing_ = true;
  const ProgramState& p = Program();
  cbLstFloor->clear();
  cbCopyFl->clear();
  // Floors are listed from the top down, and both boxes use the same order. With 5 floors, index 0
  // is floor 5 and index 4 is floor 1.
  for (int f = p.FloorCount; f >= 1; --f) {
    const QString name = Q(std::string(p.FloorNames[static_cast<std::size_t>(f)]));
    cbLstFloor->addItem(name);
    cbCopyFl->addItem(name);
  }
  cbKatawaku->clear();
  const TInputDefaultsRec& d = InputDefaults();
  // The list ends at the first empty name or after 100 entries. Labels count from 1, so the entry
  // at index 0 reads \"1.\" followed by its name.
  for (int k = 0; k < 100 && !d.FormworkName(k).empty(); ++k) {
    cbKatawaku->addItem(Q(std::to_string(k + 1) + "." + d.FormworkName(k)));
  }
  cbConcrete->clear();
  // This extra first entry shifts the others by one, so for concrete the index equals the number
  // shown, while for formwork it is one lower.
  cbConcrete->addItem(QString::fromUtf8("0(*).仕様書"));
  for (int k = 0; k < 100 && !state_->SpecTypes.ConcreteTypeName(k).empty(); ++k) {
    cbConcrete->addItem(Q(std::to_string(k + 1) + "." + state_->SpecTypes.ConcreteTypeName(k)));
  }
  syncing_ = false;
}

void TListMenu::SyncGrid(StringGrid* w, const CellGrid& g) {
  // The size is adjusted before the cells are written. Counts and cells are touched only where
  // they differ, so an unchanged grid isn't written again on every action.
  if (w->RowCount() != g.RowCount) w->SetRowCount(g.RowCount);
  if (w->ColCount() != g.ColCount) w->SetColCount(g.ColCount);
  for (int r = 0; r < g.RowCount; ++r) {
    for (int c = 0; c < g.ColCount; ++c) {
      if (w->Cells(c, r) != g.Cell(c, r)) w->SetCells(c, r, g.Cell(c, r));
    }
  }
  // A grid with nothing but titles has no cell to stand on, so its current cell is left alone.
  if (g.ColCount > 1 && g.RowCount > 1) w->SetCurrent(g.Col, g.Row);
}

// Places one editor over its cell and gives it the state's text and selection. The grid must
// already have its final column widths and row heights, or the editor would sit on the wrong spot.
void TListMenu::SyncEditor(QLineEdit* ed, const CellEditor& e, StringGrid* grid) {
  if (!e.Visible) {
    ed->hide();
    return;
  }
  QRect r = grid->CellRect(e.Col, e.Row);
  // A cell without a visible area gives an empty rectangle. The editor then gets a fixed place in
  // the grid's corner, so that it can still be seen and used.
  if (r.isEmpty()) r = QRect(0, 0, 60, 20);
  ed->setGeometry(r);
  SetInputMethodOpen(ed, e.ImeOpen);
  // Setting a text moves the cursor and drops the undo steps, so it is done only when the texts
  // differ.
  if (S(ed->text()) != e.Text) ed->setText(Q(e.Text));
  ed->show();
  ed->raise();
  if (e.AllSelected) {
    ed->selectAll();
  } else {
    // Turns the byte caret back into a character position: for \"本2\" and Caret 3, the first three
    // bytes are one character, so pos is 1. The limit keeps substr from throwing when Caret lies
    // past the end.
    const int pos = Q(e.Text.substr(0, std::min(e.Caret, e.Text.size()))).size();
    // Everything from the caret to the end is selected, so the next letter typed replaces it. With
    // the caret at the end nothing is selected.
    ed->setSelection(pos, ed->text().size() - pos);
  }
}

// Shows what belongs to the current kind and divides the grids' space among their cells. The steps
// build on each other: visibility and the place of sgrSizeE first, then the default cell sizes,
// then the single rows and columns that differ from them, and last the overlaid buttons and
// markers, whose positions are read from the final widths.
void TListMenu::SyncLayout() {
  const ListMenuState& s = *state_;
  const int k = s.ListKind;
  pnFooting->setVisible(k == kKindFooting);
  pnColumn->setVisible(k == kKindColumn || k == kKindBaseColumn);
  pnGirder->setVisible(k == kKindGirder);
  pnSlab->setVisible(SlabKind(k));
  pnWall->setVisible(k == kKindWall);
  pnBaseColumn->setVisible(k == kKindBaseColumn);
  pnPictures->setVisible(k == kKindFooting || k == kKindColumn || k == kKindGirder || k == kKindBaseColumn);
  pbPic1->setVisible(k == kKindFooting || k == kKindGirder);
  sgrSizeE->setVisible(k == kKindFooting || SlabKind(k));
  sgrExtra->setVisible(s.sgrExtra.ColCount > 0);
  // The footing column keeps only the G hoop group, captioned as its hoop.
  rgCHoop.box->setVisible(k == kKindColumn);
  rgHabaRange.box->setVisible(k == kKindColumn);
  rgBCHaba.box->setVisible(k == kKindColumn);
  rgGHoop.box->setTitle(QString::fromUtf8(k == kKindBaseColumn ? "フープ形状" : "Ｇフープ形状"));
  // The same four buttons serve both column kinds, and only their object names follow the tab.
  // Code that looks them up by name must use the name of the current kind.
  for (int i = 1; i <= 4; ++i) {
    const std::string name = (k == kKindBaseColumn ? "SpeedButton" : "BitBtn") + std::to_string(i);
    ColumnShapes[static_cast<std::size_t>(i)]->setObjectName(Q(name));
  }
  for (RadioGroup* g : {&rgCHoop, &rgGHoop, &rgHabaRange, &rgBCHaba}) {
    g->box->setEnabled(k == kKindColumn || k == kKindBaseColumn);
  }
  rgStr.box->setEnabled(k == kKindGirder);
  rgWall.box->setEnabled(k == kKindWall);
  // The strip-footing names show only in the wall mode that uses them.
  pnNbase->setVisible(k == kKindGirder && Program().WallMode == 5555);
  btnBColumn->setVisible(k == kKindBaseColumn);
  bnErase->setEnabled(s.EraseEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{cbLstFloor, cbCopyFl, btUp, bbDown, bbUp}) {
    w->setEnabled(s.FloorControlsEnabled);
    // On a kind without floors these controls disappear, except btUp, which stays in its place but
    // disabled.
    w->setVisible(s.FloorControlsEnabled || w == btUp);
  }
  edSection->setFixedWidth(SlabKind(k) ? 100 : 51);
  // openShown_ survives a change of tab, so a panel left open is back when the user returns to a
  // slab tab.
  pnOpen->setVisible(openShown_ && SlabKind(k));
  pnSlabHeader->setVisible(SlabKind(k));
  pnSlabHeader->setObjectName(k == kKindMatSlab ? "pnPic2R" : "pnPic2S");
  lblKataS->setVisible(SlabKind(k));
  lblVoid->setVisible(SlabKind(k));
  sgrOpen->setObjectName(k == kKindMatSlab ? "sgrRPlateOpen" : "sgrSlabOpen");
  btOpen->setObjectName(k == kKindMatSlab ? "BitBtn11" : "BitBtn10");

  // Cells share the grids' areas (at least a readable size).
  const bool slab = SlabKind(k);
  // The parent tells where the grid stands now, so it is moved only when the tab changes between a
  // slab and another kind. Inserting it into the other layout also gives it the new parent.
  if (slab && sgrSizeE->parentWidget() != sgrIron->parentWidget()) {
    ironRowLay_->insertWidget(0, sgrSizeE, 1);
  } else if (!slab && sgrSizeE->parentWidget() == sgrIron->parentWidget()) {
    leftLay_->insertWidget(1, sgrSizeE, 2);
  }
  auto share = [](StringGrid* g, int col, int row) {
    // The lower limits keep cells readable in a small window, and the grid then scrolls. Sizes are
    // set only when they change.
    col = std::max(col, 24);
    row = std::max(row, 18);
    if (g->horizontalHeader()->defaultSectionSize() != col) g->SetDefaultColWidth(col);
    if (g->verticalHeader()->defaultSectionSize() != row) g->SetDefaultRowHeight(row);
  };
  {
    const CellGrid& m = s.sgrSize;
    // At least 2 is assumed for both counts, because c - 1 and r - 1 are divisors below.
    const int c = std::max(m.ColCount, 2), r = std::max(m.RowCount, 2);
    const int w = sgrSize->width(), h = sgrSize->height();
    // Title columns and rows that are hidden further down don't take a share. With width 400 and 3
    // columns, a slab gives (400 - 3 - 1) / 2 = 198 each, other kinds 396 / 3 = 132. With height
    // 200 and 5 rows, a girder gives 195 / 5 - 1 = 38, while a column, whose title row is hidden,
    // gives 195 / 4 - 1 = 47.
    share(sgrSize, slab ? (w - c - 1) / (c - 1) : (w - c - 1) / c,
          slab ? (h - r) / r - 1 : k == kKindGirder ? (h - r) / r - 1 : (h - r) / (r - 1) - 1);
  }
  {
    const int c = std::max(s.sgrSizeE.ColCount, 2), r = std::max(s.sgrSizeE.RowCount, 2);
    const int w = sgrSizeE->width(), h = sgrSizeE->height();
    // On slabs column 1 of this grid is hidden below, so the label column gets the whole width.
    share(sgrSizeE, slab ? w - c - 1 : (w - c - 1) / c, (h - r) / r);
  }
  if (s.sgrExtra.ColCount > 0) {
    const int c = s.sgrExtra.ColCount, r = std::max(s.sgrExtra.RowCount, 2);
    // The title row of this grid is always hidden, so the height is shared by r - 1 rows. The
    // width is divided by c itself, which the test above keeps from being zero.
    share(sgrExtra, (sgrExtra->width() - c - 1) / c, (sgrExtra->height() - r - 2) / (r - 1) - 2);
  }
  {
    const int c = std::max(s.sgrIron.ColCount, 2), r = std::max(s.sgrIron.RowCount, 2);
    const int w = sgrIron->width(), h = sgrIron->height();
    share(sgrIron, slab ? (w - c - 1) / (c - 1) : (w - c - 1) / c - 1, slab ? (h - r + 1) / (r - 1) : (h - r) / r - 1);
  }
  // Slab grids: the rebar grid's own titles have no size; void rows hide.
  sgrIron->SetRowHeights(0, slab ? 0 : std::max(sgrIron->verticalHeader()->defaultSectionSize(), 18));
  // On slabs the rebar grid's own titles give way to sgrSizeE on its left and pnSlabHeader above
  // it.
  sgrIron->SetColWidths(0, slab ? 0 : sgrIron->horizontalHeader()->defaultSectionSize());
  sgrSize->SetColWidths(0, slab ? 0 : sgrSize->horizontalHeader()->defaultSectionSize());
  // The title row shows only for girders and slabs. This condition has to agree with the row share
  // computed for sgrSize above.
  sgrSize->SetRowHeights(0, k == kKindGirder || slab ? std::max(sgrSize->verticalHeader()->defaultSectionSize(), 18) : 0);
  sgrSizeE->SetColWidths(1, slab ? 0 : sgrSizeE->horizontalHeader()->defaultSectionSize());
  const int ironRow = sgrIron->verticalHeader()->defaultSectionSize();
  // The labels of the slab rebar rows stand level with their rows.
  if (slab && sgrSizeE->verticalHeader()->defaultSectionSize() != ironRow) sgrSizeE->SetDefaultRowHeight(ironRow);
  const int sizeERow = sgrSizeE->verticalHeader()->defaultSectionSize();
  // Rows that aren't hidden get their height back explicitly, because a row hidden for the last
  // section may be needed for this one. Row 0 was already set above.
  for (int r = 1; r < s.sgrIron.RowCount; ++r) sgrIron->SetRowHeights(r, s.IronRowHidden(r) ? 0 : ironRow);
  for (int r = 1; r < s.sgrSizeE.RowCount; ++r) sgrSizeE->SetRowHeights(r, s.SizeExRowHidden(r) ? 0 : sizeERow);
  sgrExtra->SetRowHeights(0, 0);
  // At its least size a section grid still shows all its rows, and columns
  // (which share its width) as wide as their texts.
  auto least = [](StringGrid* g, int cols, int rows) {
    // All columns get the width of the widest text. With 3 columns, a text of 40 and a frame of 1,
    // the least width is 3 * 41 + 2 = 125; 4 rows need 4 * 19 + 2 = 78, where 19 is the least row
    // height of 18 and a line.
    int col = 24;
    for (int c = 0; c < g->ColCount(); ++c) col = std::max(col, g->ColTextWidth(c));
    g->setMinimumSize(cols * (col + 1) + 2 * g->frameWidth(), rows * 19 + 2 * g->frameWidth());
  };
  least(sgrSize, slab ? 1 : std::max(s.sgrSize.ColCount, 2), std::max(s.sgrSize.RowCount, 2));
  least(sgrSizeE, slab ? 1 : std::max(s.sgrSizeE.ColCount, 2), std::max(s.sgrSizeE.RowCount, 2));
  if (s.sgrExtra.ColCount > 0) least(sgrExtra, s.sgrExtra.ColCount, std::max(s.sgrExtra.RowCount - 1, 1));
  // On slabs the title row and column are hidden and so aren't counted.
  least(sgrIron, std::max(s.sgrIron.ColCount - (slab ? 1 : 0), 1), std::max(s.sgrIron.RowCount - (slab ? 1 : 0), 1));
  for (int g = 1; g <= 3; ++g) {
    StringGrid* grid = sgrAdd[static_cast<std::size_t>(g)];
    QPushButton* memoButton = btAddMemo[static_cast<std::size_t>(g)];
    // Columns 4 and 5 share one place: the memo flag gives the width to one of them and zero to
    // the other, so the switch doesn't change the grid's total width.
    const bool memo = s.AddMemoShown[static_cast<std::size_t>(g)] != 0;
    memoButton->setText(QString::fromUtf8(memo ? "Rt" : "ﾒﾓ"));
    // The design widths, or what the titles and the buttons over them need.
    const int w0 = std::max({20, grid->ColTextWidth(0), CellTextWidth(*memoButton, memoButton->text())});
    const int w1 = std::max({g == 3 ? 30 : 20, grid->ColTextWidth(1), CellTextWidth(*memoButton, QString::fromUtf8("種"))});
    const int w4 = std::max(50, grid->ColTextWidth(memo ? 5 : 4));
    const int pw = grid->width();
    // What the narrow columns leave is split about two to one between columns 2 and 3. At width
    // 415 the first grid has 300 left, giving 200 and 100. At the same width the third has 290,
    // giving 192 and 98: column 3 takes the remainder, so nothing is lost to rounding.
    const int rest = std::max(pw - (g == 3 ? 125 : 115), 40);
    grid->SetColWidths(0, w0);
    grid->SetColWidths(1, w1);
    grid->SetColWidths(2, std::max(2 * (rest / 3), grid->ColTextWidth(2)));
    grid->SetColWidths(3, std::max(rest - 2 * (rest / 3), grid->ColTextWidth(3)));
    grid->SetColWidths(4, memo ? 0 : w4);
    grid->SetColWidths(5, memo ? w4 : 0);
    // Counts the titles' widths, the frame and a vertical scroll bar, so that the titles still fit
    // once the rows start to scroll.
    grid->setMinimumWidth(w0 + w1 + grid->ColTextWidth(2) + grid->ColTextWidth(3) + w4 + 2 * grid->frameWidth() +
                          grid->verticalScrollBar()->sizeHint().width());
    grid->ShowAtLeastRows(grid->RowCount() - 1);
    // Covers the title cell of column 0, so it must come after that column's width is set.
    memoButton->setGeometry(1, 2, grid->ColWidths(0), 20);
  }
  // Joint markers from the middle of the added-rebar formula column.
  for (QLabel* m : JointMarkers) m->hide();
  StringGrid* t = sgrAdd[3];
  const int base = 1 + t->ColWidths(0) + t->ColWidths(1) + t->ColWidths(2) / 2;
  // Each marker takes 20 pixels from the base. With columns of 20, 30 and 160, base is 1 + 20 + 30
  // + 80 = 131, and place 2 starts at 171. All markers were hidden just before, so those of the
  // last tab don't remain.
  for (const JointMarker& jm : JointMarkersOf(k, InputDefaults())) {
    for (QLabel* m : JointMarkers) {
      if (m->objectName().toStdString() != jm.name) continue;
      m->setGeometry(base + 20 * jm.place, 4, 20, 15);
      m->show();
      m->raise();
    }
  }
  // The two kind buttons lie over the title of column 1 and follow its width, but never get
  // narrower than 20.
  btAddCKind->setGeometry(sgrAdd[1]->ColWidths(0) + 2, 2, std::max(sgrAdd[1]->ColWidths(1), 20), 20);
  btAddKKind->setGeometry(sgrAdd[2]->ColWidths(0) + 2, 2, std::max(sgrAdd[2]->ColWidths(1), 20), 20);
}

// Puts the keyboard where the state wants it. It has to run after the editors are shown, since a
// target that isn't visible is skipped and the focus stays where it was. A state value without a
// case also leaves the focus alone.
void TListMenu::ApplyFocus() {
  const ListMenuState& s = *state_;
  QWidget* target = nullptr;
  switch (s.Focus) {
    case ListControl::NameBox: target = cbLstName; break;
    case ListControl::SizeGrid: target = sgrSize; break;
    case ListControl::SizeEditor: target = edInp; break;
    case ListControl::IronGrid: target = sgrIron; break;
    case ListControl::IronEditor: target = edIron1; break;
    case ListControl::SizeExGrid: target = sgrSizeE; break;
    case ListControl::SizeExEditor: target = edSizeE; break;
    case ListControl::ExtraGrid: target = sgrExtra; break;
    case ListControl::ExtraEditor: target = edExtra; break;
    case ListControl::AddGridC: target = sgrAdd[1]; break;
    case ListControl::AddGridK: target = sgrAdd[2]; break;
    case ListControl::AddGridT: target = sgrAdd[3]; break;
    case ListControl::AddEditor1: target = edAdd[1]; break;
    case ListControl::AddEditor2: target = edAdd[2]; break;
    case ListControl::AddEditor3: target = edAdd[3]; break;
    case ListControl::NextButton: target = btNext; break;
    case ListControl::CopyBox: target = cbCopy; break;
    case ListControl::OpenGrid: target = sgrOpen; break;
    default: break;
  }
  if (target && target->isVisible()) target->setFocus(Qt::OtherFocusReason);
}

void TListMenu::Sync() {
  // Copies the whole state into the widgets. A call made while another pass is writing is dropped,
  // because that pass already carries the state over.
  if (syncing_) return;
  ListMenuState& s = *state_;
  // Entering a control may change the store (name prefix, copy list).
  if (s.FocusMoves != seenFocusMoves_) {
    // These steps run before any widget is written, so the lists they refill appear in this same
    // pass.
    if (s.Focus == ListControl::NameBox) s.FillNameList();
    if (s.Focus == ListControl::CopyBox) s.CopyEnter();
    // Read after the two calls, so a focus move they make themselves counts as seen and doesn't
    // repeat them next time.
    seenFocusMoves_ = s.FocusMoves;
  }
  syncing_ = true;
  const int k = s.ListKind;
  const ProgramState& p = Program();
  if (pcListControl->currentIndex() != k - 1) pcListControl->setCurrentIndex(k - 1);
  setWindowTitle(Q("リスト部  (" + p.ProjectHeader.ProjectTitle() + ")"));

  cbLstName->clear();
  for (const std::string& n : s.cbLstName.Items) cbLstName->addItem(Q(n));
  // The edit text has to be set after the entries, because adding the first entry to an empty box
  // selects it and overwrites the text.
  cbLstName->setEditText(Q(s.cbLstName.Text));
  cbLstName->lineEdit()->setCursorPosition(Q(s.cbLstName.Text.substr(0, std::min(s.cbLstName.Caret, s.cbLstName.Text.size()))).size());
  edSection->setText(Q(s.edSection));
  edNumber->setText(Q(s.edNumber));
  lblMax->setText(Q(s.lblMax));
  cbLstFloor->setCurrentIndex(s.cbLstFloorIndex);
  cbCopyFl->setCurrentIndex(s.cbCopyFlIndex);
  cbCopy->clear();
  for (const std::string& n : s.cbCopy.Items) cbCopy->addItem(Q(n));
  cbCopy->setEditText(Q(s.cbCopy.Text));
  // An index beyond the filled entries becomes -1, which shows no selection. The concrete box is
  // treated the same way.
  cbKatawaku->setCurrentIndex(s.cbKatawakuIndex < cbKatawaku->count() ? s.cbKatawakuIndex : -1);
  cbConcrete->setCurrentIndex(s.cbConcreteIndex < cbConcrete->count() ? s.cbConcreteIndex : -1);
  ckbCalCon->setChecked(s.Checked(ListCheck::CalCon));
  ckbCalKata->setChecked(s.Checked(ListCheck::CalKata));
  ckbCalDo->setChecked(s.Checked(ListCheck::CalDo));

  // The order matters from here on: the layout measures the texts of the filled grids, and the
  // editors need the cell rectangles that the layout has settled.
  SyncGrid(sgrSize, s.sgrSize);
  SyncGrid(sgrSizeE, s.sgrSizeE);
  SyncGrid(sgrIron, s.sgrIron);
  SyncGrid(sgrExtra, s.sgrExtra);
  for (int g = 1; g <= 3; ++g) SyncGrid(sgrAdd[static_cast<std::size_t>(g)], s.sgrAdd[static_cast<std::size_t>(g)]);
  SyncLayout();
  SyncEditor(edInp, s.edInp, sgrSize);
  SyncEditor(edIron1, s.edIron1, sgrIron);
  SyncEditor(edSizeE, s.edSizeE, sgrSizeE);
  SyncEditor(edExtra, s.edExtra, sgrExtra);
  for (int g = 1; g <= 3; ++g) {
    SyncEditor(edAdd[static_cast<std::size_t>(g)], s.edAdd[static_cast<std::size_t>(g)], sgrAdd[static_cast<std::size_t>(g)]);
  }

  // The state keeps a chosen shape for each kind, so switching tabs brings back that kind's own
  // shape.
  const int shape = s.ShapeButton[static_cast<std::size_t>(k)];
  for (int i = 1; i <= 5; ++i) FootingShapes[static_cast<std::size_t>(i)]->setChecked(k == kKindFooting && shape == i);
  for (int i = 1; i <= 4; ++i) ColumnShapes[static_cast<std::size_t>(i)]->setChecked(shape == i);
  rgCHoop.SetItemIndex(s.rgCHoopIndex);
  rgGHoop.SetItemIndex(s.rgGHoopIndex);
  rgHabaRange.SetItemIndex(s.rgHabaRangeIndex);
  rgBCHaba.SetItemIndex(s.rgBCHabaIndex);
  rgStr.SetItemIndex(s.rgStrIndex);
  rgWall.SetItemIndex(s.rgWallIndex);
  RadioGroup1.SetItemIndex(s.RadioGroup1Index);
  rgMainBarH.SetItemIndex(s.rgMainBarHIndex);
  Edit2->setText(Q(s.Edit2Text));
  edMainBarH->setText(Q(s.edMainBarHText));
  cbNbase->clear();
  for (const std::string& n : s.cbNbase.Items) cbNbase->addItem(Q(n));
  cbNbase->setCurrentIndex(s.cbNbaseIndex);
  cbNbase->setEnabled(s.cbNbaseEnabled);
  // Outside the slab tabs these widgets are hidden and keep their old values. The checks, the end
  // fields and the opening grid are filled from the set of the current slab kind; in EndEdits,
  // index 1 is the mat slab and 0 the other.
  if (SlabKind(k)) {
    const bool mat = k == kKindMatSlab;
    chkMochi->setChecked(s.Checked(mat ? ListCheck::MochiR : ListCheck::MochiS));
    const int first = static_cast<int>(mat ? ListCheck::BendS1R : ListCheck::BendS1);
    for (int i = 0; i < 4; ++i) chkBend[static_cast<std::size_t>(i)]->setChecked(s.Checked(static_cast<ListCheck>(first + i)));
    for (int i = 0; i < 4; ++i) {
      edEnd[static_cast<std::size_t>(i)]->setText(Q(s.EndEdits[mat ? 1 : 0][static_cast<std::size_t>(i)]));
    }
    if (CellGrid* g = s.OpenGrid()) SyncGrid(sgrOpen, *g);
  }
  // Done while syncing_ is still set, so the focus changes it causes don't run the enter and exit
  // handlers.
  ApplyFocus();
  syncing_ = false;
  // Only the value 2 asks for a repaint. PaintFigure puts it back to 0 once the figures are drawn.
  if (s.FiguresChanged == 2) {
    pbPic1->Invalidate();
    pbPic2->Invalidate();
    pbPic3->Invalidate();
    pbPic1->update();
    pbPic2->update();
    pbPic3->update();
  }
}

// Draws one of the three boxes for the current kind, preparing the figure from the state at each
// paint. Box 1 stays empty except for girders; slabs and walls have no figures here and return
// without touching the flag.
void TListMenu::PaintFigure(int box, Canvas& canvas) {
  ListMenuState& s = *state_;
  switch (s.ListKind) {
    case kKindFooting: {
      if (box == 1) return;
      const FootingFigure f = PrepareFootingFigure(s);
      box == 2 ? DrawFootingPlan(canvas, f) : DrawFootingElevation(canvas, f);
      break;
    }
    case kKindColumn:
    case kKindBaseColumn: {
      if (box == 1) return;
      const ColumnFigure f = PrepareColumnFigure(s);
      box == 2 ? DrawColumnFootSection(canvas, f) : DrawColumnHeadSection(canvas, f);
      break;
    }
    case kKindGirder: {
      const GirderFigure f = PrepareGirderFigure(s);
      if (box == 1) DrawGirderSectionA(canvas, f);
      if (box == 2) DrawGirderSectionB(canvas, f);
      if (box == 3) DrawGirderSectionC(canvas, f);
      break;
    }
    default: return;
  }
  // Each kind drawn above uses box 3, so painting it marks the figures as up to date. Returning
  // early for box 1 leaves the request standing.
  if (box == 3) s.FiguresChanged = 0;
}

// The program argument is unused, as the window reads the global Program(). The owner, when given,
// deletes the window as its parent; without one the caller has to. The window isn't shown here, so
// its state is set up only at the first showing.
QDialog* CreateListMenu(ProgramState& /*program*/, QWidget* owner) {
  auto* w = new TListMenu(owner);
  w->setWindowState(Qt::WindowMaximized);
  return w;
}

}  // namespace mirn
