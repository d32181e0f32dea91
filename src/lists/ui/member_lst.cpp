/*
 * Shows the member list as a tabbed grid with copy, erase and print menus, and keeps the list's
 * state in a MemberListState rather than in the widgets. Most user actions follow one path: a
 * signal handler calls a method on state_, then Sync copies the result back into the widgets. The
 * first show sizes the grid, runs FormShow and only then syncs, while done runs the matching
 * FormClose. Sync and the tab handler share syncing_, which stops a refresh from being taken for a
 * user's tab change.
 */
#include "lists/ui/member_lst.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/string_grid.h"

namespace mirn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The number does three jobs: it forms the action's object name ("N7"), is the index into
// PrintItems, and is cast to MemberPrint. It must therefore stay a valid index and agree with that
// enum. Numbers 10 and 14 have no item.
struct PrintItem {
  int number;
  const char* caption;
};
const PrintItem kPrintItems[] = {
    {7, "全部位印刷　　　　　　　　全項目"},           {8, "全部位印刷　　　　　　　　基本データのみ"},
    {9, "全部位印刷　　　　　　　　鉄筋のみ"},         {11, "部位毎印刷（全階）　　　　全項目"},
    {12, "部位毎印刷(全階）　　　　基本データのみ"},   {13, "部位毎印刷（全階）　　　　鉄筋のみ"},
    {15, "部位毎印刷（指定階）　　全項目"},           {16, "部位毎印刷（指定階）　　基本データのみ"},
    {17, "部位毎印刷（指定階）　　鉄筋のみ"},         {18, "部位毎印刷（指定階）　　追加部のみ"},
};

}  // namespace

TMemberLst::TMemberLst(ListMenuState& menu, QWidget* owner) : QDialog(owner), state_(menu) {
  setObjectName("MemberLst");
  setWindowTitle(QString::fromUtf8("一覧表"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  MainMenu1 = new QMenuBar(this);
  root->setMenuBar(MainMenu1);
  QMenu* copy = MainMenu1->addMenu(QString::fromUtf8("コピー"));
  N3 = copy->addAction(QString::fromUtf8("コピー元範囲指定"));
  N4 = copy->addAction(QString::fromUtf8("コピー先へコピー実行"));
  QMenu* erase = MainMenu1->addMenu(QString::fromUtf8("抹消"));
  N5 = erase->addAction(QString::fromUtf8("抹消  中止"));
  N6 = erase->addAction(QString::fromUtf8("抹消  実行"));
  QMenu* print = MainMenu1->addMenu(QString::fromUtf8("印刷"));
  for (const PrintItem& item : kPrintItems) {
    // Splits the menu into three groups: 7 to 9, 11 to 13 and 15 to 18.
    if (item.number == 11 || item.number == 15) print->addSeparator();
    QAction* a = print->addAction(QString::fromUtf8(item.caption));
    a->setObjectName(Q("N" + std::to_string(item.number)));
    PrintItems[static_cast<std::size_t>(item.number)] = a;
    const auto which = static_cast<MemberPrint>(item.number);
    connect(a, &QAction::triggered, this, [this, which] {
      // Set before printing because resizeEvent skips LayOut while the lock is 1 or more.
      ResizeLock = 1;
      state_.Print(which);
      Sync();
    });
  }

  pcMember = new QTabBar(this);
  pcMember->setObjectName("pcMember");
  for (const char* t : {"基礎", "柱", "梁", "耐圧版", "スラブ", "壁"}) pcMember->addTab(QString::fromUtf8(t));
  root->addWidget(pcMember);
  auto* strip = new QHBoxLayout();
  edRegNum = new QLineEdit(this);
  edRegNum->setObjectName("edRegNum");
  edRegNum->setReadOnly(true);
  edfloorM = new QLineEdit(this);
  edfloorM->setObjectName("edfloorM");
  edfloorM->setReadOnly(true);
  bbDownM = new QToolButton(this);
  bbDownM->setObjectName("bbDownM");
  bbDownM->setText(QString::fromUtf8("▼"));
  bbUpM = new QToolButton(this);
  bbUpM->setObjectName("bbUpM");
  bbUpM->setText(QString::fromUtf8("▲"));
  edChoufuku = new QLineEdit(QString::fromUtf8("重複名称有り！！"), this);
  edChoufuku->setObjectName("edChoufuku");
  edChoufuku->setReadOnly(true);
  for (QWidget* w : std::initializer_list<QWidget*>{edRegNum, edfloorM, bbDownM, bbUpM, edChoufuku}) strip->addWidget(w);
  strip->addStretch(1);
  root->addLayout(strip);
  sgrMember = new StringGrid(this);
  sgrMember->setObjectName("sgrMember");
  sgrMember->SetRangeSelect(true);
  root->addWidget(sgrMember, 1);

  // Connected after the tabs are added, since adding the first tab to a QTabBar already emits
  // currentChanged and would reach the state too early. Tabs count from 0 and list kinds from 1,
  // so clicking the third tab (index 2) passes 3.
  connect(pcMember, &QTabBar::currentChanged, this, [this](int index) {
    if (syncing_ || index < 0) return;
    state_.TabChange(index + 1);
    Sync();
  });
  connect(bbUpM, &QToolButton::clicked, this, [this] {
    state_.UpClick();
    Sync();
  });
  connect(bbDownM, &QToolButton::clicked, this, [this] {
    state_.DownClick();
    Sync();
  });
  connect(N3, &QAction::triggered, this, [this] { state_.DesignateRange(Selected()); });
  connect(N4, &QAction::triggered, this, [this] {
    state_.CopyRange();
    Sync();
  });
  connect(N5, &QAction::triggered, this, [this] { sgrMember->SetCurrent(1, 1); });
  // The selection must be read before the cursor goes back to cell (1, 1), as it tells DeleteRange
  // what to erase.
  connect(N6, &QAction::triggered, this, [this] {
    state_.DeleteRange(Selected());
    Sync();
    sgrMember->SetCurrent(1, 1);
  });
  resize(384, 560);
}

TMemberLst::~TMemberLst() = default;

// Order is column before row: a selection over columns 2 to 4 and rows 3 to 5 gives {2, 3, 4, 5}.
MemberRange TMemberLst::Selected() const {
  const GridRect r = sgrMember->Selection();
  return {r.left, r.top, r.right, r.bottom};
}

// Column 0 and row 0 get zero size, which leaves columns 1 to 30 and rows 1 to 20 for data. Sync
// starts its loops at 1 for the same reason.
void TMemberLst::LayOut() {
  sgrMember->SetColCount(31);
  sgrMember->SetRowCount(21);
  sgrMember->SetColWidths(0, 0);
  sgrMember->SetRowHeights(0, 0);
  sgrMember->SetDefaultColWidth(70);
  sgrMember->SetDefaultRowHeight(20);
}

void TMemberLst::Sync() {
  // setCurrentIndex below can emit currentChanged, whose handler would call TabChange and Sync
  // again. The flag must be cleared on every way out, or later tab clicks would be ignored.
  syncing_ = true;
  const MemberListState& s = state_;
  // A ListKind outside 1 to 6 has no tab, so the current one stays selected.
  if (s.Menu.ListKind >= 1 && s.Menu.ListKind <= 6) pcMember->setCurrentIndex(s.Menu.ListKind - 1);
  edRegNum->setText(Q(s.edRegNum));
  edfloorM->setText(Q(s.edfloorM));
  for (QWidget* w : std::initializer_list<QWidget*>{edfloorM, bbUpM, bbDownM}) w->setEnabled(s.FloorButtonsEnabled);
  edChoufuku->setText(QString::fromUtf8(s.HasDuplicates ? "重複名称有り" : "重複名称有り！！"));
  edChoufuku->setFixedWidth(s.HasDuplicates ? 105 : 0);
  edChoufuku->setVisible(s.HasDuplicates);
  for (int r = 1; r < s.sgrMember.RowCount; ++r) {
    for (int c = 1; c < s.sgrMember.ColCount; ++c) sgrMember->SetCells(c, r, s.sgrMember.Cell(c, r));
  }
  syncing_ = false;
}

void TMemberLst::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Setup happens on the first show only; showing the dialog again keeps the grid and state as
  // they are.
  if (shown_) return;
  shown_ = true;
  ResizeLock = 0;
  LayOut();
  state_.FormShow();
  Sync();
}

void TMemberLst::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes that arrive before the first show are ignored, because showEvent does the first layout
  // itself.
  if (!shown_ || ResizeLock >= 1) return;
  LayOut();
}

void TMemberLst::done(int result) {
  // FormClose runs at most once, and only if FormShow had its turn; a dialog ended without being
  // shown skips it. Accept and reject also come through here, so the state is closed whichever way
  // the dialog ends.
  if (!closed_ && shown_) {
    closed_ = true;
    state_.FormClose();
  }
  QDialog::done(result);
}

}  // namespace mirn
