/*
 * Builds the plan window and connects its controls to a PlanSession, which holds the floor's
 * store, and to the PlanTools that work on it. The store's PlanMode drives the window: a tool
 * button or a choice in the side panel sets it, SetModeCaptions then rebuilds the side panel for
 * it, and mouse, Enter and Esc go to the tool current at that moment. Painting reads the controls
 * through Options(), so a handler that changes a control or the store ends by asking for a
 * repaint. The same object is the ToolControls the tools talk to: Widget() maps a Ctl to its Qt
 * widget and the accessors work on what it returns. The session opens on the first show, not in
 * the constructor, and closes through FormClose.
 */
#include "plan/ui/fsz_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "excavation/exca_cutting.h"
#include "excavation/exca_list_texts.h"
#include "excavation/overlap_resolution.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/calculation_command.h"
#include "plan/display_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/paint_box.h"
#include "totals/add_items.h"

namespace mirn::plan {

namespace {
// Texts outside Qt are taken as UTF-8 here; QString's fromStdString reads them that way.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The element a list line was set with, beside its text.
constexpr int kListElementRole = Qt::UserRole;
// Gives -1 for a line added without an element, so a caller can tell it from element 0.
std::int32_t ListElementOf(const QListWidgetItem* item) {
  const QVariant v = item->data(kListElementRole);
  return v.isValid() ? v.toInt() : -1;
}

// A caption colour of enabled controls; a disabled one keeps the greyed look.
QString ColourStyle(std::uint32_t c) {
  // The value is 0x00BBGGRR while a style sheet wants RRGGBB, so the lowest byte is written first:
  // 0x0000FF becomes #ff0000. Each byte is padded to two digits, or 0x0A would shorten the code.
  return QString("*:enabled { color: #%1%2%3 }")
      .arg(c & 0xFF, 2, 16, QChar('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
}

// The position in both tables is the button's index in ToolButtons, and ButtonOf uses a
// ToolButton's value as that index. Reordering here means reordering the enum and the literal
// indexes 9, 10 and 11 used below.
const char* const kToolCaptions[12] = {"D調整", "H調整", "追加", "総掘", "境界", "断面",
                                       "寸法", "色分", "根切図", "初期化", "枠長", "全図"};
// Object names, matched to the captions by position: 総掘 at index 3 is BitBtn4, 枠長 at index 10 is
// bbZoom.
const char* const kToolNames[12] = {"BitBtn1",       "BitBtn2",    "bbItem3",    "BitBtn4",
                                    "bbItem4",       "bbStLineAdd", "bbXingDel",  "bbXingOffLine",
                                    "bbRLineAdd",    "bbLineDel",  "bbZoom",     "bbSizeOrg"};
// Indexes 0 to 9 need a computed floor and are switched together; 枠長 (10) follows the mode and 全図
// (11) stays enabled.
constexpr int kEditingButtons = 10;
}  // namespace

// How a modal dialog opened here is run. The function returns a reference to one static runner, so
// assigning to it replaces exec() for each later dialog of the process, until it is assigned
// again.
TFsz::DialogRunner& TFsz::TestDriver() {
  static DialogRunner runner = [](QDialog& d) { d.exec(); };
  return runner;
}

// Builds the widgets, gives them their starting values, and only then connects the signals, so the
// values set here reach no handler. The store holds no opened floor yet; FormShow does that.
TFsz::TFsz(ProgramState& state, QWidget* owner) : QDialog(owner), state_(state) {
  setObjectName("Fsz");
  setWindowTitle(Q(kCaption));
  QFont f(Q("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  setFont(f);
  // The session comes before the tools, which are built on a reference to it. Both receive this
  // window while its widgets do not exist yet.
  session_ = std::make_unique<PlanSession>(state_, this);
  tools_ = std::make_unique<PlanTools>(*session_, *this);

  auto* root = new QVBoxLayout(this);
  cbFloor = new QComboBox(this);
  cbFloor->setToolTip(Q("階の選択"));
  std::vector<QWidget*> tools;
  for (int k = 0; k < 12; ++k) {
    ToolButtons[k] = new QPushButton(Q(kToolCaptions[k]), this);
    ToolButtons[k]->setObjectName(kToolNames[k]);
    ToolButtons[k]->setEnabled(k == 11);  // 全図 always
    tools.push_back(ToolButtons[k]);
  }
  // The floor selector, then the twelve buttons sharing the rest.
  auto* pnFunction = new SharedWidthBar(cbFloor, 150, tools, this);
  pnFunction->setObjectName("pnFunction");
  root->addWidget(pnFunction);

  auto* middle = new QHBoxLayout;
  auto* planGrid = new QGridLayout;
  pbXStreet = new PaintBox(this);
  pbXStreet->setFixedHeight(20);
  pbYStreet = new PaintBox(this);
  pbYStreet->setFixedWidth(24);
  sbFszH = new QScrollArea(this);
  pbFszH = new PaintBox;
  // The smallest plan, also the base of the scroll area's minimum below.
  pbFszH->setMinimumSize(400, 300);
  sbFszH->setWidget(pbFszH);
  // In this state the box fills the scroll area. SetViewport switches it off for a zoomed plan and
  // on again for 全図.
  sbFszH->setWidgetResizable(true);
  // A zoomed box is many times the window: only what the window shows of
  // it is painted.
  pbFszH->PaintVisiblePart(sbFszH->viewport());
  // The frame takes its width on both sides, so with a frame of 1 the minimum is 402 x 302 and the
  // smallest plan still fits without scroll bars.
  sbFszH->setMinimumSize(pbFszH->minimumSize() + QSize(2, 2) * sbFszH->frameWidth());
  planGrid->addWidget(pbXStreet, 0, 1);
  planGrid->addWidget(pbYStreet, 1, 0);
  planGrid->addWidget(sbFszH, 1, 1);
  middle->addLayout(planGrid, 1);

  // The section panel under the plan, hidden until the section tool opens it.
  pnFszVBottom = new QWidget(this);
  pbFszVBottomL = new PaintBox(pnFszVBottom);
  (new QVBoxLayout(pnFszVBottom))->addWidget(pbFszVBottomL);
  pnFszVBottom->hide();
  planGrid->addWidget(pnFszVBottom, 2, 1);

  auto* side = new QVBoxLayout;
  side->setSpacing(2);
  // A margin-free container, in a row by default or stacked with rows = true; add() below relies
  // on the layout it creates.
  auto panel = [this](bool rows = false) {
    auto* w = new QWidget(this);
    if (rows) new QVBoxLayout(w);
    else new QHBoxLayout(w);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    return w;
  };
  auto add = [](QWidget* p, std::initializer_list<QWidget*> ws) {
    for (QWidget* w : ws) p->layout()->addWidget(w);
  };
  pnExcaBasicCond = panel(true);
  pnExcaCond = new QLabel(this);
  pnObjParts = new QLabel(this);
  bbItem2 = new QPushButton(Q("根伐計算条件の指定・変更"), this);
  add(pnExcaBasicCond, {pnExcaCond, pnObjParts, bbItem2});
  Panel3 = panel();
  bbItem6 = new QPushButton(Q("根伐計算"), this);
  add(Panel3, {bbItem6});
  Panel1 = panel();
  bbItem1 = new QPushButton(Q("元に戻す"), this);
  bbItem1->setEnabled(false);
  bbEnd = new QPushButton(Q("入力終了"), this);
  bbEnd->setObjectName("bnAddExcaCancel");
  add(Panel1, {bbItem1, bbEnd});
  pnBDandMSR = new QWidget(this);
  auto* checks = new QGridLayout(pnBDandMSR);
  checks->setContentsMargins(0, 0, 0, 0);
  CheckBox1 = new QCheckBox(Q("隣接境界"), this);
  CheckBox2 = new QCheckBox(Q("寸法表示"), this);
  CheckBox3 = new QCheckBox(Q("下階根切枠内埋戻量の表示"), this);
  CheckBox4 = new QCheckBox(Q("敷地内で躯体外部の盛土量"), this);
  checks->addWidget(CheckBox1, 0, 0);
  checks->addWidget(CheckBox2, 0, 1);
  checks->addWidget(CheckBox3, 1, 0, 1, 2);
  checks->addWidget(CheckBox4, 2, 0, 1, 2);
  rgDisplayCond = new excavation::RadioGroup(Q("伏図表示"), {Q("躯体＋根切"), Q("根切線のみ"), Q("躯体線のみ")}, this);
  rgDisplayCond->setItemIndex(0);
  RadioGroup2 = new excavation::RadioGroup(Q("強調表示"), {Q("強調無"), Q("根切線"), Q("根切部")}, this);
  RadioGroup2->setItemIndex(0);
  RadioGroup1 = new excavation::RadioGroup(Q("表示対象"), {Q("部材別"), Q("個   別")}, this);
  RadioGroup1->setItemIndex(0);
  RadioGroup3 = new excavation::RadioGroup(QString(), {Q("余掘線指定"), Q("基準線設定")}, this);
  RadioGroup3->setItemIndex(0);
  RadioGroup4 = new excavation::RadioGroup(Q("移動制約"), {Q("Ｆｒｅｅ"), Q("Ｘ固定"), Q("Ｙ固定")}, this);
  RadioGroup4->setItemIndex(0);
  RadioGroup6 = new excavation::RadioGroup(Q("計測対象"), {Q("根伐－根伐"), Q("根伐－躯体")}, this);
  RadioGroup6->setItemIndex(0);
  RadioGroup7 = new excavation::RadioGroup(QString(), {Q("余掘現状維持"), Q("余掘再計算"), Q("削除")}, this);
  RadioGroup7->setItemIndex(0);
  pnCLine = panel();
  Label2 = new QLabel(Q("対象ﾒﾝﾊﾞ"), this);
  Edit5 = new QLineEdit(this);
  Edit5->setReadOnly(true);
  add(pnCLine, {Label2, Edit5});
  pnVsecDrawKB = panel();
  Button2 = new QPushButton(Q("根切図反映"), this);
  Button3 = new QPushButton(Q("反映取消"), this);
  add(pnVsecDrawKB, {Button2, Button3});
  Panel2 = panel();
  Label3 = new QLabel(Q("マウス移動単位"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->addItems({Q("１００mm"), Q("１０mm"), Q("１mm")});
  ComboBox1->setCurrentIndex(0);
  add(Panel2, {Label3, ComboBox1});
  pnMoveMeasure = panel(true);
  auto* xy = panel();
  Label6 = new QLabel(Q("X"), this);
  Edit1 = new QLineEdit(this);
  Label7 = new QLabel(Q("Y"), this);
  Edit2 = new QLineEdit(this);
  add(xy, {Label6, Edit1, Label7, Edit2});
  auto* body = panel();
  CheckBox7 = new QCheckBox(Q("躯体ﾌﾚｰﾑから"), this);
  Edit4 = new QLineEdit(Q("0"), this);
  add(body, {CheckBox7, Edit4});
  add(pnMoveMeasure, {xy, body});
  pnDepthDisp = panel();
  Button1 = new QPushButton(Q("枠内根切深"), this);
  Button1->setEnabled(false);
  add(pnDepthDisp, {Button1});
  pnDepthInput = panel();
  Label8 = new QLabel(Q("指定枠根切深→"), this);
  Edit3 = new QLineEdit(this);
  add(pnDepthInput, {Label8, Edit3});
  Panel5 = panel();
  ComboBox2 = new QComboBox(this);
  ComboBox2->setToolTip(Q("対象項目"));
  add(Panel5, {new QLabel(Q("対象項目"), this), ComboBox2});
  Panel6 = panel();
  ComboBox3 = new QComboBox(this);
  ComboBox3->setEnabled(false);
  Button4 = new QPushButton(Q("境界線コピー"), this);
  Button4->setEnabled(false);
  add(Panel6, {ComboBox3, Button4});
  pnSLGL = panel();
  lbSLGL = new QLabel(this);
  add(pnSLGL, {lbSLGL});
  auto* order = panel();
  CheckBox5 = new QCheckBox(Q("部材・入力順"), this);
  CheckBox5->setChecked(true);
  // CheckBox5 starts on and CheckBox6 off, the state OrderBoxClick keeps up: one of the two is
  // ticked, never both.
  CheckBox6 = new QCheckBox(Q("深さ・総掘毎"), this);
  add(order, {CheckBox5, CheckBox6});
  lbListCaption = new QLabel(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();
  lbxListName = new QListWidget(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->hide();
  pnHelp = new QPushButton(Q("Help"), this);
  // The tag is the button's state: 0 shows the list, 1 shows the help text in its place.
  // ShowModeHelp reads it.
  pnHelp->setProperty("tag", 0);
  pnHelp->setToolTip(Q("操作方法を表示"));
  edDumyDel = new QLineEdit(this);
  // A field of no size that takes the keyboard focus when a tool starts or the selection is reset,
  // so that no visible field keeps it.
  edDumyDel->setFixedSize(0, 0);
  Panel9 = panel();
  const char* const dumps[5] = {"excavation", "excaallpickup", "excavationrsv", "excaFrame", "地下階bodyframe"};
  for (int k = 0; k < 5; ++k) {
    DumpButtons[k] = new QPushButton(Q(dumps[k]), this);
    // The five buttons are named Button5 to Button9, and their position k is also the DumpList
    // value handed to DumpClick.
    DumpButtons[k]->setObjectName(QString("Button%1").arg(5 + k));
    Panel9->layout()->addWidget(DumpButtons[k]);
  }
  StringGrid1 = new QTableWidget(this);
  Panel9->layout()->addWidget(StringGrid1);
  Panel9->hide();
  // The order of this list is the order of the panels from top to bottom. Hidden panels take no
  // room, so those a mode opens close up.
  for (QWidget* w : std::initializer_list<QWidget*>{
           pnExcaBasicCond, Panel3, Panel1, Panel5, pnBDandMSR, rgDisplayCond, RadioGroup2, RadioGroup1, RadioGroup3,
           RadioGroup4, RadioGroup6, RadioGroup7, pnCLine, pnVsecDrawKB, Panel2, pnMoveMeasure, pnDepthDisp,
           pnDepthInput, Panel6, pnSLGL, order, pnHelp, lbListCaption, ProgressBar1, lbxListName, Memo1, edDumyDel,
           Panel9})
    side->addWidget(w);
  side->addStretch();
  for (QWidget* p : OptionalPanels()) SetPanelHeight(p, 0);
  // Not among the optional panels, so no change of mode collapses it.
  SetPanelHeight(pnSLGL, 20);
  // The side panel keeps its width; on a screen lower than what the mode
  // shows in it, it scrolls (入力終了 stands near its top).
  auto* pnlistname = new QWidget;
  pnlistname->setObjectName("pnlistname");
  pnlistname->setLayout(side);
  pnlistname->setFixedWidth(280);
  middle->addWidget(new ScrollWhenShort(pnlistname, Qt::Vertical, this));
  root->addLayout(middle, 1);

  // The plan and its rulers in the plan colour.
  for (PaintBox* box : {pbFszH, pbXStreet, pbYStreet}) box->SetColour(static_cast<Colour>(state_.PlanColor) & 0xFFFFFF);
  // Painting the plan also marks both rulers as out of date, so a plan drawn at a new scale or for
  // a new floor does not leave old rulers beside it.
  pbFszH->onPaint = [this](Canvas& c) {
    plan::RepaintPlan(*session_->store, *session_->walk, c, Options());
    pbXStreet->Invalidate();
    pbYStreet->Invalidate();
  };
  // The rulers follow the plan's scroll position.
  pbXStreet->onPaint = [this](Canvas& c) {
    // Shifts the origin by the scroll position so that the ruler is drawn in plan coordinates:
    // scrolled by 300, plan x 500 lands on ruler pixel 200.
    c.SetWindowOrg({session_->store->view.RulerScrollX, 0});
    PaintXRulerSpans(*session_->store, c, Options());
    PaintXRulerNames(*session_->store, c);
  };
  pbYStreet->onPaint = [this](Canvas& c) {
    c.SetWindowOrg({0, session_->store->view.RulerScrollY});
    PaintYRulerSpans(*session_->store, c);
    PaintYRulerNames(*session_->store, c);
  };
  // The paint box's mouse events go to the tool of the mode.
  auto event = [](MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    PlanMouseEvent e;
    // Whatever is neither right nor middle counts as left.
    e.button = b == MouseButton::Right ? PlanMouseButton::Right
               : b == MouseButton::Middle ? PlanMouseButton::Middle
                                          : PlanMouseButton::Left;
    e.shift = (m & Qt::ShiftModifier) != 0;
    e.x = x;
    e.y = y;
    return e;
  };
  pbFszH->onMouseDown = [this, event](MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    // The tool is looked up at each event, not kept, so a press that changes the mode sends the
    // following move and release to the new mode's tool.
    tools_->Current().Press(event(b, m, x, y));
  };
  pbFszH->onMouseMove = [this, event](Qt::KeyboardModifiers m, int x, int y) {
    // A move has no button of its own; the event carries Left merely as a filler, so a tool cannot
    // learn from it which button is held.
    tools_->Current().Move(event(MouseButton::Left, m, x, y));
  };
  pbFszH->onMouseUp = [this, event](MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    tools_->Current().Release(event(b, m, x, y));
  };
  connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit2KeyEnter(); });
  // The rulers lie outside the scroll area and do not scroll with it. The position is kept in the
  // store, where their paint handlers read it.
  connect(sbFszH->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    session_->store->view.RulerScrollX = v;
    pbXStreet->Invalidate();
  });
  connect(sbFszH->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    session_->store->view.RulerScrollY = v;
    pbYStreet->Invalidate();
  });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(RadioGroup6, &excavation::RadioGroup::clicked, this, [this] { RadioGroup6Click(); });
  // activated comes from the user's choice only. Setting the index in code, as OpenSession and
  // cbFloorChange do, does not change the floor again.
  connect(cbFloor, qOverload<int>(&QComboBox::activated), this, [this](int) { cbFloorChange(); });
  // The handlers of bbItem2 and bbItem6 run inside RunGuarded, as the opening, the change of floor
  // and the closing do.
  connect(bbItem2, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbItem2Click(); }); });
  connect(bbItem6, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbItem6Click(); }); });
  connect(bbEnd, &QPushButton::clicked, this, [this] { bnAddExcaCancelClick(); });
  connect(bbItem1, &QPushButton::clicked, this, [this] { bbItem1Click(); });
  // Flips the tag first; ShowModeHelp then shows what the new tag says.
  connect(pnHelp, &QPushButton::clicked, this, [this] {
    pnHelp->setProperty("tag", pnHelp->property("tag").toInt() == 0 ? 1 : 0);
    ShowModeHelp();
  });
  connect(rgDisplayCond, &excavation::RadioGroup::clicked, this, [this] { RepaintAll(); });
  connect(RadioGroup1, &excavation::RadioGroup::clicked, this, [this] { RefillList(); });
  // clicked, unlike toggled, is not sent by setChecked. OrderBoxClick sets the other box, which
  // would otherwise call it back.
  connect(CheckBox5, &QCheckBox::clicked, this, [this] { OrderBoxClick(CheckBox5); });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] { OrderBoxClick(CheckBox6); });
  // These eight start a tool through the one path of StartTool. 初期化, 枠長 and 全図 have handlers of
  // their own because they act at once and open no tool panel.
  for (ToolButton b : {ToolButton::BitBtn1, ToolButton::BitBtn2, ToolButton::bbItem3, ToolButton::BitBtn4,
                       ToolButton::bbItem4, ToolButton::bbStLineAdd, ToolButton::bbXingDel, ToolButton::bbXingOffLine})
    connect(ButtonOf(b), &QPushButton::clicked, this, [this, b] { StartTool(b); });
  connect(ToolButtons[9], &QPushButton::clicked, this, [this] { bbLineDelClick(); });
  // itemClicked reports the user's click only; a row selected in code goes to the
  // currentRowChanged connection below, which just repaints.
  connect(lbxListName, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lbxListNameClick(lbxListName->row(item)); });
  for (int k = 0; k < 5; ++k)
    connect(DumpButtons[k], &QPushButton::clicked, this, [this, k] { DumpClick(static_cast<DumpList>(k)); });
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyEnter(); });
  // textEdited is sent for typing but not for setText, so a tool that writes a depth into the
  // field does not receive it back as the user's input.
  connect(Edit3, &QLineEdit::textEdited, this, [this] { tools_->Current().EditTyped(Ctl::Edit3); });
  connect(RadioGroup3, &excavation::RadioGroup::clicked, this, [this] { RadioGroup3Click(); });
  connect(RadioGroup4, &excavation::RadioGroup::clicked, this, [this] { RadioGroup4Click(); });
  connect(RadioGroup7, &excavation::RadioGroup::clicked, this, [this] { RadioGroup7Click(); });
  connect(CheckBox7, &QCheckBox::clicked, this, [this] { CheckBox7Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(ComboBox2, qOverload<int>(&QComboBox::activated), this, [this](int) { ComboBox2Change(); });
  connect(ToolButtons[10], &QPushButton::clicked, this, [this] { bbZoomClick(); });
  connect(ToolButtons[11], &QPushButton::clicked, this, [this] { bbSizeOrgClick(); });
  // toggled also follows setChecked, so a handler that ticks one of these boxes gets its repaint
  // from here.
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    connect(box, &QCheckBox::toggled, this, [this] { RepaintAll(); });
  connect(RadioGroup2, &excavation::RadioGroup::clicked, this, [this] { RepaintAll(); });
  // Options() passes the current row to the plan, so a new row means a new picture even when it
  // was set in code.
  connect(lbxListName, &QListWidget::currentRowChanged, this, [this](int) { RepaintAll(); });
  WireSectionAndPrint();
  // Enter in a field belongs to the field (X copied into Y, the typed
  // point), never to a button the dialog would take as its default.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // The size the window takes when the user leaves the maximized state set next.
  ResizeWithinScreen(*this, {1280, 900});
  setWindowState(windowState() | Qt::WindowMaximized);
}

// A window destroyed without passing through closeEvent still closes its session here. One that
// was never shown, or whose opening failed, has no session to close and is skipped.
TFsz::~TFsz() {
  if (shown_ && !closed_) FormClose();
}

// Collects what the painting needs from the controls at this moment. Paint handlers call it each
// time, so no copy has to be kept in step with the side panel.
RepaintOptions TFsz::Options() const {
  RepaintOptions o;
  o.rgDisplayCond = rgDisplayCond->itemIndex();
  o.RadioGroup1 = RadioGroup1->itemIndex();
  o.RadioGroup2 = RadioGroup2->itemIndex();
  o.CheckBox1 = CheckBox1->isChecked();
  o.CheckBox2 = CheckBox2->isChecked();
  o.CheckBox3 = CheckBox3->isChecked();
  o.CheckBox4 = CheckBox4->isChecked();
  o.CheckBox6 = CheckBox6->isChecked();
  o.listIndex = lbxListName->currentRow();
  // With no current line the text and the element keep the defaults of RepaintOptions.
  if (auto* item = lbxListName->currentItem()) {
    o.listLine = item->text().toStdString();
    o.listElement = ListElementOf(item);
  }
  // In this mode the plan gets the whole list, not just the current line; SetModeCaptions
  // therefore empties the list on entering it.
  if (session_->store->exca.PlanMode == kModeDepth) {
    o.listLines = ListLines();
    o.listElements = ListElements();
  }
  o.PlanWindowOpen = true;
  o.PlanColor = static_cast<Colour>(state_.PlanColor) & 0xFFFFFF;
  return o;
}

// A window shown again after being hidden keeps its open session; only the first show opens one.
void TFsz::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) FormShow();
}

// Sets shown_ before opening, so another show event during the opening cannot start it a second
// time.
void TFsz::FormShow() {
  shown_ = true;
  setWindowTitle(Q(std::string(kCaption) + "  (" + state_.ProjectHeader.ProjectTitle() + ")"));
  bool opened = false;
  // A failure while opening closes the window without writing anything.
  if (!RunGuarded([&] { opened = OpenSession(); }) || !opened) {
    // refusing_ lets closeEvent pass without FormClose, and closed_ keeps the destructor from
    // closing the session later. Both must be set before the window is rejected.
    refusing_ = true;
    closed_ = true;
    // Queued because this still runs inside the show event: the rejection has to wait until the
    // window is shown and its event loop runs.
    QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
  }
}

// Opens the session and fills the controls that depend on it. Returns false when the session
// declines, and FormShow then closes the window as after a failure.
bool TFsz::OpenSession() {
  std::vector<totals::TAddItemRec> items;
  // The first function loads the items, the second supplies the default ones in its place. Both
  // fill the same local vector, which Open then takes over.
  session_->LoadOpeningFile([&] { items = totals::LoadPlanAddItems(state_.WorkPath, state_.SharedPath); },
                            [&] { items = totals::DefaultAddItems(); });
  if (!session_->Open(std::move(items))) return false;
  ComboBox2->clear();
  for (const auto& item : session_->store->items.AddItems) ComboBox2->addItem(Q(item.Name()));
  QFont bold = ComboBox2->font();
  bold.setBold(true);
  ComboBox2->setFont(bold);
  ComboBox2->setCurrentIndex(0);
  cbFloor->clear();
  // The highest floor comes first, so a floor's index is FloorCount minus its number: of 5 floors,
  // floor 2 stands at index 3. cbFloorChange turns an index back the same way.
  for (int f = state_.FloorCount; f >= 1; --f) cbFloor->addItem(Q(state_.FloorNames[static_cast<std::size_t>(f)]));
  cbFloor->setCurrentIndex(state_.FloorCount - state_.CurrentFloor);
  CheckBox3->setEnabled(false);
  EnableCalcButtons();
  // Needs the opened store, since it reads the mode and the floor's counts; the list and the
  // picture follow once the panels stand.
  SetModeCaptions();
  RefillList();
  RepaintAll();
  return true;
}

// The panels a mode may open. SetModeCaptions closes all of these before it opens its own, so a
// panel that depends on the mode but is left out here would stay open in the next one.
std::vector<QWidget*> TFsz::OptionalPanels() const {
  return {Panel1,      pnBDandMSR,  rgDisplayCond, RadioGroup2,   RadioGroup1, RadioGroup6,
          pnCLine,     pnVsecDrawKB, RadioGroup4,  RadioGroup3,   Panel2,      pnMoveMeasure,
          RadioGroup7, pnDepthDisp, pnDepthInput,  Panel3,        Panel5,      Panel6};
}

// Opens a panel at a height, or hides it with 0. The height asked for is kept as a property, so
// PanelHeight returns 30 even where the font made the panel taller.
void TFsz::SetPanelHeight(QWidget* panel, int height) {
  panel->setProperty("panelHeight", height);
  // No lower than its controls need in the window's font.
  panel->setMinimumHeight(height > 0 ? std::max(height, panel->minimumSizeHint().height()) : 0);
  panel->setVisible(height > 0);
}

// isHidden tells whether the panel itself was hidden. isVisible would also be false for an open
// panel while the window is not shown yet.
int TFsz::PanelHeight(const QWidget* panel) {
  return panel->isHidden() ? 0 : panel->property("panelHeight").toInt();
}

// Null for None, so callers have to test the result. bbItem1 stands in the side panel, outside the
// array, and is answered before the value is used as an index.
QPushButton* TFsz::ButtonOf(ToolButton b) const {
  if (b == ToolButton::bbItem1) return bbItem1;
  if (b == ToolButton::None) return nullptr;
  return ToolButtons[static_cast<int>(b)];
}

// On a computed floor the conditions and the calculation are locked and turn red, and the ten
// editing tools open. On one not computed it closes the tools but leaves bbItem2 and bbItem6 as
// they are; bbLineDelClick opens bbItem2 again itself.
void TFsz::EnableCalcButtons() {
  const bool computed = session_->Computed();
  if (computed) {
    SetBbItem2Enabled(false);
    SetBbItem2FontColor(kColorRed);
    SetBbItem6Enabled(false);
    SetBbItem6FontColor(kColorRed);
  }
  for (int k = 0; k < kEditingButtons; ++k) ToolButtons[k]->setEnabled(computed);
}

// While a tool runs, only its own button stays enabled. Everything is switched off first, bbItem1
// included, so a caller that wants bbItem1 on or off must set it after this call.
void TFsz::ShowPlanModeButtons() {
  for (int k = 0; k < kEditingButtons; ++k) ToolButtons[k]->setEnabled(false);
  bbItem1->setEnabled(false);
  const auto& store = *session_->store;
  if (QPushButton* b = ButtonOf(ActiveToolButton(store.PlanItemKind, store.exca.PlanMode))) b->setEnabled(true);
}

// The plan:: is needed: without it the name would mean this method and call itself without end.
void TFsz::ResetSelection() {
  plan::ResetSelection(*session_->store);
  edDumyDel->setFocus();
  lbxListName->setProperty("tag", 0);
  RepaintAll();
}

// Sets up the side panel for the store's PlanMode: closes and resets what the last mode left, then
// opens what the new one needs. Whoever changes PlanMode to start or end a tool calls this
// afterwards. Handlers that only move between the sub-modes of one tool change the few controls
// concerned themselves.
void TFsz::SetModeCaptions() {
  auto& store = *session_->store;
  auto& g = store.exca;
  const int floor = state_.CurrentFloor, basements = session_->Basements();
  // Comes first, as the panels below are chosen from the store's state after it.
  ApplyModeToStore(store);
  for (QWidget* p : OptionalPanels()) SetPanelHeight(p, 0);
  // The conditions show up to one floor above the basements: with 2 basements on floors 1 to 3,
  // not on floor 4.
  SetPanelHeight(pnExcaBasicCond, floor < basements + 2 ? 80 : 0);
  // The calculation starts disabled in each mode and is enabled later, by the input that completes
  // the mode's task.
  bbItem6->setEnabled(false);
  ToolButtons[10]->setEnabled(false);  // bbZoom
  Label2->setEnabled(true);
  Edit5->setEnabled(true);
  // What the last mode showed there is no target of this one.
  Edit5->clear();
  ShowModeHelp();
  pbFszH->unsetCursor();
  CheckBox1->setEnabled(g.BorderCount[1] > 0);
  CheckBox2->setEnabled(g.DimLineCount > 0);
  // Floor 1 has nothing below it and floors above basements + 1 are left alone: with 2 basements
  // this covers floors 2 and 3. The box is offered only where body frames exist; otherwise it is
  // also unticked, since a disabled tick would still reach the plan through Options().
  if (floor >= 2 && floor <= basements + 1) {
    if (g.BodyFrameCount > 0) {
      CheckBox3->setStyleSheet("background-color: #EBD3B6");
      CheckBox3->setEnabled(true);
    } else {
      CheckBox3->setStyleSheet(QString());
      CheckBox3->setChecked(false);
      CheckBox3->setEnabled(false);
    }
  }
  // Derived afresh from the count at each change of mode, so it cannot outlive the elements it
  // stands for.
  g.MountPresent = g.MountCount > 0 ? 1 : 0;
  CheckBox4->setStyleSheet(g.MountPresent ? "background-color: #FEF3A5" : QString());
  CheckBox4->setEnabled(g.MountPresent != 0);
  if (!g.MountPresent) CheckBox4->setChecked(false);
  switch (g.PlanMode) {
    case kModeNotComputed:
      ToolButtons[10]->setEnabled(true);
      SetPanelHeight(Panel3, 30);
      break;
    case kModeStandard:
      SetPanelHeight(pnBDandMSR, 60);
      SetPanelHeight(rgDisplayCond, 60);
      SetPanelHeight(RadioGroup2, 40);
      SetPanelHeight(RadioGroup1, 40);
      Label2->setText(Q("対象ﾒﾝﾊﾞ"));
      SetPanelHeight(pnCLine, 30);
      ToolButtons[10]->setEnabled(true);
      RefillList();
      break;
    case kModeFrame:
    case kModeFrameStrip:
    case kModeFrameAdd: {
      // The item chosen in ComboBox2, already shortened by ComboBox2Change. The captions below
      // name it.
      const QString item = Q(session_->store->items.PendingName);
      for (QWidget* p : {Panel5, Panel2, pnMoveMeasure, pnDepthDisp, pnDepthInput, Panel3, Panel1}) SetPanelHeight(p, 30);
      ShowMoveConstraint();
      bbItem6->setText(Q("指定枠内") + item + Q("変更再計算"));
      bbItem1->setEnabled(true);
      bbItem1->setText(Q("枠再指定"));
      Label8->setEnabled(true);
      Label8->setText(Q("指定枠内") + item + Q("深"));
      Edit3->setEnabled(true);
      Edit3->clear();
      // The dimension modes may have left these disabled.
      for (QWidget* w : MoveControls()) w->setEnabled(true);
      Button1->setEnabled(true);
      Button1->setText(Q("枠内根切深さ表示"));
      ComboBox1->setCurrentIndex(0);
      break;
    }
    case kModeDepth:
      SetPanelHeight(pnCLine, 30);
      RadioGroup7->setItems({Q("余掘現状維持"), Q("余掘再計算"), Q("削除")});
      RadioGroup7->setItemIndex(0);
      RadioGroup7->setEnabled(true);
      SetPanelHeight(RadioGroup7, 70);
      // Back to the first of the two borders; the border mode shows this value as the chosen item
      // of RadioGroup7.
      g.CurBorder = 0;
      SetPanelHeight(pnDepthInput, 30);
      bbItem6->setText(Q("指定ﾒﾝﾊﾞの根切深さ変更再計算"));
      Label2->setText(Q("対象ﾒﾝﾊﾞ"));
      Label8->setEnabled(true);
      Label8->setText(Q("指定ﾒﾝﾊﾞ根切深"));
      Edit3->setEnabled(true);
      Edit3->clear();
      bbItem1->setEnabled(true);
      bbItem1->setText(Q("再指定"));
      SetPanelHeight(Panel3, 30);
      SetPanelHeight(Panel1, 30);
      // Lines left by the last mode would otherwise go to the plan, as Options() passes the whole
      // list in this mode.
      lbxListName->clear();
      break;
    case kModeMass:
      RadioGroup7->setItems({Q("垂直掘"), Q("法面掘")});
      RadioGroup7->setItemIndex(0);
      RadioGroup7->setEnabled(true);
      SetPanelHeight(RadioGroup7, 40);
      ShowMoveConstraint();
      for (QWidget* p : {Panel2, pnMoveMeasure, pnDepthInput, pnDepthDisp, Panel3, Panel1}) SetPanelHeight(p, 30);
      bbItem6->setText(Q("指定枠内を総掘計算"));
      Label8->setEnabled(true);
      Label8->setText(Q("指定枠内総堀深"));
      // The depth field starts empty; it stays disabled until the frame closes.
      Edit3->clear();
      Button1->setEnabled(true);
      bbItem1->setEnabled(true);
      bbItem1->setText(Q("枠再指定"));
      ComboBox1->setCurrentIndex(0);
      RefillList();
      break;
    // The clickItem(0) below ends in RadioGroup3Click, so entering with either mode leaves
    // PlanMode at kModeEdgePick, matching 余掘線指定.
    case kModeEdgeRef:
    case kModeEdgePick:
      RadioGroup3->setItems({Q("余掘線指定"), Q("基準線設定")});
      SetPanelHeight(RadioGroup3, 40);
      // As a click on it: the tool works as the item shown says, whichever
      // item it was left on.
      RadioGroup3->clickItem(0);
      for (QWidget* p : {Panel2, pnMoveMeasure, Panel3, Panel1}) SetPanelHeight(p, 30);
      ComboBox1->setCurrentIndex(0);
      bbItem6->setText(Q("基準線に指定余掘線を揃える"));
      break;
    case kModeDimRef:
    case kModeDimMeasure:
    case kModeDimMove:
    case kModeDimDelete:
    case kModeDimDirect: {
      // Taken before the radio groups are filled again, so the choices below rest on the mode this
      // call began with.
      const std::int32_t mode = g.PlanMode;
      RadioGroup3->setItems({Q("計測線指定"), Q("寸法直記入"), Q("基準線設定"), Q("寸法線編集")});
      RadioGroup3->setItemIndex(0);
      SetPanelHeight(RadioGroup3, 60);
      SetPanelHeight(Panel2, 30);
      SetPanelHeight(pnMoveMeasure, 30);
      RadioGroup7->setItems({Q("列毎記入"), Q("個別記入")});
      RadioGroup7->setItemIndex(0);
      SetPanelHeight(RadioGroup7, 40);
      Label8->setText(Q("列最小根切巾"));
      Edit3->setText(Q("100"));
      SetPanelHeight(pnDepthInput, 30);
      // RadioGroup4 serves here for editing dimension lines instead of as the move constraint. The
      // emptied title is the sign by which ShowMoveConstraint knows that it must restore the
      // group.
      RadioGroup4->setTitle(QString());
      RadioGroup4->setItems({Q("個別"), Q("列毎"), Q("削除")});
      RadioGroup4->setItemIndex(0);
      SetPanelHeight(RadioGroup4, 40);
      SetPanelHeight(Panel3, 30);
      SetPanelHeight(Panel1, 30);
      ComboBox1->setCurrentIndex(0);
      // Moving and deleting lines need neither the measured object nor the target field, so their
      // panels stay closed there.
      if (mode == kModeDimRef || mode == kModeDimMeasure || mode == kModeDimDirect) {
        bbItem6->setText(Q("基準線上に指定線の寸法記入"));
        SetPanelHeight(RadioGroup6, 40);
        SetPanelHeight(pnCLine, 30);
        Label2->setText(Q("角度変更"));
      }
      EnableSubModeControls(mode);
      break;
    }
    case kModeBorder: {
      SetPanelHeight(Panel6, 30);
      std::vector<std::string> floors;
      // Lists floors from basements + 1 down to 1, each marked ○ when its border is stored. With 2
      // basements floor 3 is index 0 and floor 2 is index 1. Button4Click depends on both the
      // order and the mark. Floors past kMaxBorderFloors have no entry in BorderState and show ×.
      for (int f = basements + 1; f >= 1; --f)
        floors.push_back(std::string(f <= excavation::kMaxBorderFloors && g.BorderState[static_cast<std::size_t>(f - 1)]
                                         ? "○"
                                         : "×") +
                         " " + state_.FloorNames[static_cast<std::size_t>(f)]);
      SetComboBox3Items(floors, basements + 1 - floor);
      // Without basements the list has a single floor, so there is no other floor to copy from.
      ComboBox3->setEnabled(basements > 0);
      Button4->setEnabled(basements > 0);
      RadioGroup7->setItems({Q("一時的境界"), Q("隣接地境界")});
      RadioGroup7->setItemIndex(g.CurBorder);
      RadioGroup7->setEnabled(true);
      SetPanelHeight(RadioGroup7, 40);
      SetPanelHeight(Panel2, 30);
      SetPanelHeight(pnMoveMeasure, 50);
      SetPanelHeight(Panel3, 30);
      SetPanelHeight(Panel1, 30);
      bbItem6->setText(Q("境界線を考慮し根切再計算"));
      bbItem1->setText(Q("ひとつ戻す"));
      bbItem1->setFixedWidth(80);
      Label3->setEnabled(true);
      ComboBox1->setEnabled(true);
      ComboBox1->setCurrentIndex(0);
      lbxListName->clear();
      break;
    }
    case kModeColour:
      SetPanelHeight(pnCLine, 30);
      SetPanelHeight(Panel1, 30);
      Label2->setText(Q("対象ﾒﾝﾊﾞ"));
      // Switches to 根切部, the item that highlights the excavated parts.
      RadioGroup2->setItemIndex(2);
      bbItem1->setEnabled(true);
      break;
    case kModeSection:
      SetPanelHeight(pnCLine, 30);
      SetPanelHeight(pnVsecDrawKB, 30);
      SetPanelHeight(Panel1, 30);
      Label2->setText(Q("通り名"));
      Button2->setText(Q("根切図反映"));
      Button3->setText(Q("反映取消"));
      // In this mode the list holds the section lines in place of the excavation elements.
      ShowSectionLines();
      break;
    case kModePrint: SetPanelHeight(Panel1, 30); break;
    default: break;
  }
}

// Opens the move constraint. The title tells whether the dimension modes have taken the group
// over; if they have not, the user's chosen constraint is kept.
void TFsz::ShowMoveConstraint() {
  // Back from the dimension modes' editing items: nothing the user chose
  // there is a constraint.
  if (RadioGroup4->title() != Q("移動制約")) {
    RadioGroup4->setTitle(Q("移動制約"));
    RadioGroup4->setItems({Q("Ｆｒｅｅ"), Q("Ｘ固定"), Q("Ｙ固定")});
    RadioGroup4->setItemIndex(0);
  }
  SetPanelHeight(RadioGroup4, 40);
}

// Starts a tool: the store gets its mode first, the controls get the tool's starting values,
// SetModeCaptions opens the panels, and ShowPlanModeButtons locks the other tools. The adjustments
// after SetModeCaptions have to stay there, since it would overwrite them.
void TFsz::StartTool(ToolButton button) {
  auto& store = *session_->store;
  // 寸法's panel starts on item 0 of both groups (SetModeCaptions): so does
  // its mode, whatever an earlier tool left there.
  const bool dimensions = button == ToolButton::bbXingDel;
  StartToolInStore(store, button, dimensions ? 0 : RadioGroup3->itemIndex(),
                   dimensions ? 0 : RadioGroup4->itemIndex());
  edDumyDel->setFocus();
  lbxListName->setProperty("tag", 0);
  switch (button) {
    case ToolButton::BitBtn2: ComboBox1->setCurrentIndex(0); break;
    case ToolButton::bbItem3:
      // In 追加 the X and Y fields start green and read-only, so at first they show the point and
      // take no typing.
      for (QLineEdit* e : {Edit1, Edit2}) {
        e->setStyleSheet("background-color: #00FF00");
        e->setReadOnly(true);
      }
      ComboBox1->setCurrentIndex(0);
      RadioGroup2->setItemIndex(0);
      break;
    case ToolButton::BitBtn4:
      // The point and depth fields start disabled, and the kModeMass case of SetModeCaptions
      // leaves them so.
      for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, Edit1, Edit2, Edit3, Label6, Label7, CheckBox1,
                                                        CheckBox2, CheckBox4})
        w->setEnabled(false);
      break;
    case ToolButton::bbItem4:
      CheckBox7->setChecked(false);
      for (QWidget* w : std::initializer_list<QWidget*>{Label6, Edit1, Label7, Edit2}) w->setEnabled(true);
      for (QLineEdit* e : {Edit1, Edit2}) {
        e->setStyleSheet("background-color: #00FF00");
        e->setReadOnly(true);
      }
      break;
    case ToolButton::bbStLineAdd:
      // A section panel that is already open keeps its height. A new one takes a third of the
      // window, and at least 1 so that the height is never 0.
      if (!pnFszVBottom->isVisible()) {
        RadioGroup1->setItemIndex(0);
        pnFszVBottom->setFixedHeight(std::max(1, height() / 3));
        pnFszVBottom->show();
        store.ui.SectionViewOn = 1;
      }
      break;
    // Dimension lines are drawn only while this box is ticked; unticked, the user would not see
    // what the tool adds.
    case ToolButton::bbXingDel: CheckBox2->setChecked(true); break;
    case ToolButton::bbXingOffLine: RadioGroup1->setItemIndex(0); break;
    default: break;
  }
  SetModeCaptions();
  // A constraint the mode hides would still steer its clicks unseen.
  if (PanelHeight(RadioGroup4) == 0) RadioGroup4->setItemIndex(0);
  ShowPlanModeButtons();
  // 境界 and 寸法 begin with nothing to step back from, so the button goes off even if the mode
  // enabled it.
  if (button == ToolButton::bbItem4 || button == ToolButton::bbXingDel) bbItem1->setEnabled(false);
  if (button == ToolButton::bbItem4 && ComboBox3->isEnabled())
    ComboBox3->setCurrentIndex(session_->Basements() + 1 - state_.CurrentFloor);
  RepaintAll();
}

// The list and the help text share one place, and the tag of pnHelp says which is seen.
// SetModeCaptions calls this too, so open help changes with the mode. The button names the view it
// would switch to.
void TFsz::ShowModeHelp() {
  if (pnHelp->property("tag").toInt() == 0) {
    Memo1->hide();
    lbxListName->show();
    pnHelp->setText(Q("Help"));
    pnHelp->setToolTip(Q("操作方法を表示"));
    return;
  }
  lbxListName->hide();
  Memo1->show();
  pnHelp->setText(Q("Vol"));
  pnHelp->setToolTip(Q("根切量の詳細等を表示"));
  // Shown from its first line.
  QStringList lines;
  for (const auto& line : session_->ModeHelpLines()) lines << Q(line);
  Memo1->setPlainText(lines.join('\n'));
}

// Ends the running tool. What depends on the tool is put back first, while PlanMode still names
// it; EndTool then changes the mode, and the buttons, panels and picture follow the new one.
void TFsz::bnAddExcaCancelClick() {
  auto& g = session_->store->exca;
  switch (g.PlanMode) {
    case kModeFrame:
    case kModeMass:
    case kModeFrameStrip:
    case kModeFrameAdd:
    case kModeMount:
    case kModeMassPicked:
      ComboBox1->setCurrentIndex(0);
      RadioGroup2->setItemIndex(0);
      bbItem1->setEnabled(false);
      break;
    case kModeSection: pnFszVBottom->hide(); break;
    default: break;
  }
  session_->EndTool();
  EnableCalcButtons();
  SetModeCaptions();
  RepaintAll();
}

void TFsz::bbItem1Click() {
  auto& g = session_->store->exca;
  // Kept because the undo may change the mode, while the steps after it depend on the mode the
  // button was pressed in.
  const std::int32_t mode = g.PlanMode;
  UndoInStore(*session_->store, this);
  if (mode == kModeFrame || mode == kModeFrameStrip || mode == kModeFrameAdd || mode == kModeRunPicked) {
    ComboBox1->setCurrentIndex(0);
    RadioGroup2->setItemIndex(0);
  }
  if (mode == kModeBorderDone) bbItem1->setText(Q("ひとつ戻す"));
  // 対象ﾒﾝﾊﾞ names the member under the mouse with the depth it has again.
  if (mode == kModeDepth || mode == kModeDepthListed) {
    const auto& ui = session_->store->ui;
    // The mouse has not moved, so no move event would refresh the text; the last position is
    // looked up again instead.
    ShowElementAt(*session_->store, *this, ui.MouseX, ui.MouseY);
  }
  ShowPlanModeButtons();
  // After ShowPlanModeButtons, which may enable this button. Both stay off until new input gives
  // them something to undo or to calculate.
  bbItem1->setEnabled(false);
  bbItem6->setEnabled(false);
  RepaintAll();
}

// Chooses the item a frame's calculation is for. Item 5 works from the border with one typed
// height; the other accepted items work from a frame drawn on the plan. A refused choice falls
// back to item 0 and is then handled as if item 0 had been chosen.
void TFsz::ComboBox2Change() {
  auto& store = *session_->store;
  auto& g = store.exca;
  int item = ComboBox2->currentIndex();
  auto refuse = [this] {
    // Keeps the combo box's signals back while the choice is reset, so that no connected slot sees
    // it as a new one.
    QSignalBlocker block(ComboBox2);
    ComboBox2->setCurrentIndex(0);
  };
  // Items 1 to 4 cannot be chosen here and go back to item 0 without a message.
  if (item >= 1 && item <= 4) {
    refuse();
    item = 0;
  } else if (item == 5) {
    const char* message = nullptr;
    // Item 5 needs floor basements + 1 (floor 3 with 2 basements) and points in the border now in
    // use. The floor is tested first, so its message wins when both are lacking.
    if (state_.CurrentFloor != session_->Basements() + 1) message = kMountFloorMessage;
    else if (g.BorderCount[static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0)] == 0) message = kMountBorderMessage;
    if (message) {
      Dialogs().Message(message);
      refuse();
      item = 0;
    }
  }
  // The box may be empty (-1), and the item list may be shorter than the index.
  if (item < 0 || static_cast<std::size_t>(item) >= store.items.AddItems.size()) return;
  store.items.PendingName = CutToCp932Length(store.items.AddItems[static_cast<std::size_t>(item)].Name(), 6);
  const QString name = Q(store.items.PendingName);
  bbItem6->setEnabled(false);
  bbItem6->setText(Q("指定枠内") + name + Q("変更再計算"));
  Label8->setText(Q("枠内") + name + Q("深さ"));
  const std::initializer_list<QWidget*> controls{RadioGroup4, Label3, ComboBox1, Label6, Label7,
                                                 Edit1,       Edit2,  Button1,   bbItem1};
  // The frames come from the border, so the controls for placing points are switched off and the
  // focus goes to the height, the only value left to enter.
  if (item == 5) {
    store.items.PendingPart = 0;
    session_->BuildMountFrames();
    CheckBox4->setChecked(true);
    bbItem6->setText(Q("敷地内") + name + Q("計算"));
    Label8->setText(Q("敷地内") + name + Q("高さ"));
    for (QWidget* w : controls) w->setEnabled(false);
    Edit3->setFocus();
    g.PlanMode = kModeMount;
  } else {
    // PendingPart is 6 for item 6 and 0 for the others. The controls are enabled again because
    // item 5 may have disabled them.
    store.items.PendingPart = item == 6 ? 6 : 0;
    CheckBox4->setChecked(false);
    for (QWidget* w : controls) w->setEnabled(true);
    g.PlanMode = kModeFrame;
  }
  RepaintAll();
}

// A click on a line means something else in each mode: a depth to reuse, a section to show, a
// member to change, or otherwise just a line to highlight.
void TFsz::lbxListNameClick(int row) {
  auto& store = *session_->store;
  auto& g = store.exca;
  switch (g.PlanMode) {
    case kModeFrameStrip:
    case kModeFrameAdd:
    case kModeMassPicked:
      // The line's text is taken over as the depth, as if typed, though without the textEdited
      // signal that typing sends.
      if (auto* item = lbxListName->item(row)) Edit3->setText(item->text());
      break;
    case kModeSection:
      // The row is the index into SectionLines, so the list must keep that order. It is tested
      // against the count in use and the size of the array.
      if (row >= 0 && row < g.SectionLineCount && row < excavation::kMaxSectionLines) {
        store.ui.SectionPickLine = g.SectionLines[static_cast<std::size_t>(row)];
        const auto line = static_cast<std::size_t>(store.ui.SectionPickLine);
        // A line number outside the names gives an empty field; a negative one turns into a huge
        // unsigned value and falls under the same test.
        Edit5->setText(line < store.grid.GridLineNames.size() ? Q(store.grid.GridLineNames[line].Text()) : QString());
        pbFszVBottomL->Invalidate();
        pbFszVBottomL->update();
      }
      break;
    case kModeDepth:
      // Records that the member came from the list and not from a click on the plan; bbItem1Click
      // treats both modes alike.
      g.PlanMode = kModeDepthListed;
      Button2->setEnabled(true);
      Button3->setEnabled(true);
      RepaintAll();
      break;
    default:
      // 100 marks a click made under 部材別, 0 one under 個別. ResetSelection and StartTool set it back
      // to 0.
      lbxListName->setProperty("tag", RadioGroup1->itemIndex() == 0 ? 100 : 0);
      RepaintAll();
      break;
  }
}

// Shows one of the store's lists as a table. The first row gives the number of columns, and the
// table owns the cells created here and deletes them at the next clear.
void TFsz::DumpClick(DumpList list) {
  const auto rows = DumpRows(*session_->store, list);
  StringGrid1->clear();
  StringGrid1->setRowCount(static_cast<int>(rows.size()));
  StringGrid1->setColumnCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      StringGrid1->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(Q(rows[r][c])));
}

// Enter in X or Y goes to the current tool with the field's name, so what a typed point does is
// decided by the mode.
void TFsz::Edit1KeyEnter() { tools_->Current().EditEnter(Ctl::Edit1); }

void TFsz::Edit2KeyEnter() { tools_->Current().EditEnter(Ctl::Edit2); }

// Changes the sub-mode of the edge and dimension tools. Whatever was picked under the old one is
// dropped first, then the mode is taken from the chosen item, and last the reference line and the
// controls are matched to it.
void TFsz::RadioGroup3Click() {
  auto& store = *session_->store;
  auto& g = store.exca;
  auto& ui = store.ui;
  // 9999 stands for nothing picked; Button2Click, for one, rejects a HitIndex from 9000 up.
  ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
  ui.PrevHit = ui.PrevHitGroup = 9999;
  const QPoint corner = sbFszH->mapToGlobal(QPoint(0, 0));
  ui.ClickX = corner.x();
  ui.ClickY = corner.y();
  ui.RefOffsetX = ui.RefOffsetY = 100;
  ui.HitFound = ui.HitFound2 = 0;
  const int item = RadioGroup3->itemIndex();
  // The old mode decides below whether the deletion caption must go and whether the reference line
  // may stay.
  const std::int32_t before = g.PlanMode;
  const bool dimensions = IsDimensionMode(g.PlanMode);
  const bool direct = dimensions && item == 1;
  const bool editing = dimensions && item == 3;
  if (editing && RadioGroup4->itemIndex() == 2) bbItem6->setText(Q("指定寸法線の削除実行"));
  if (dimensions) {
    // Indexed by the item: 0 measures, 1 writes directly, 2 sets the reference line, 3 edits.
    // Editing becomes deletion when RadioGroup4 stands on 削除, which the next lines settle.
    static constexpr std::int32_t kBySubMode[4] = {kModeDimMeasure, kModeDimDirect, kModeDimRef, kModeDimMove};
    if (item >= 0 && item < 4) g.PlanMode = kBySubMode[item];
    if (editing && RadioGroup4->itemIndex() == 2) g.PlanMode = kModeDimDelete;
  } else if (g.PlanMode == kModeEdgeRef || g.PlanMode == kModeEdgePick) {
    g.PlanMode = item == 1 ? kModeEdgeRef : kModeEdgePick;
  }
  // Out of 削除 the button no longer offers the deletion.
  if (before == kModeDimDelete && g.PlanMode != kModeDimDelete) {
    bbItem6->setText(Q("基準線上に指定線の寸法記入"));
    bbItem6->setEnabled(false);
  }
  // The reference line set under 基準線設定 stays for the lines picked
  // after it (and back): the help's steps set it first, then pick.
  if (direct) SetDefaultRefLine(store);
  else if (!IsRefLineMode(before) || !IsRefLineMode(g.PlanMode)) ClearRefLine();
  EnableSubModeControls(g.PlanMode);
  RepaintAll();
}

// The mouse step and the point fields, which are enabled and disabled together.
std::vector<QWidget*> TFsz::MoveControls() const { return {Label3, ComboBox1, Label6, Label7, Edit1, Edit2}; }

// Gives each dimension sub-mode its own controls: measuring and the reference line get the point
// fields, direct entry gets the target and width fields, moving and deleting get RadioGroup4. The
// edge modes come through here too and are handled like measuring.
void TFsz::EnableSubModeControls(std::int32_t mode) {
  const bool direct = mode == kModeDimDirect;
  const bool editing = mode == kModeDimMove || mode == kModeDimDelete;
  for (QWidget* w : MoveControls()) w->setEnabled(!direct && !editing);
  for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup6, RadioGroup7, Label8, Edit3, pnCLine, Label2, Edit5})
    w->setEnabled(direct);
  RadioGroup4->setEnabled(editing);
}

// 個別 and 列毎 move lines (115), 削除 deletes them (155); each choice
// starts with no line marked.
void TFsz::RadioGroup4Click() {
  auto& g = session_->store->exca;
  // In other modes the group is the move constraint, and choosing one must touch neither the mode
  // nor the dimension lines.
  if (g.PlanMode != kModeDimMove && g.PlanMode != kModeDimDelete) return;
  for (int i = 0; i < g.DimLineCount && i < excavation::kMaxDimLines; ++i) g.DimLines[static_cast<std::size_t>(i)].set_status(0);
  bbItem6->setEnabled(false);
  if (RadioGroup4->itemIndex() == 2) {
    bbItem6->setText(Q("指定寸法線の削除実行"));
    // The deletion is offered at once, while moving keeps the button off until there is something
    // to carry out.
    bbItem6->setEnabled(true);
    for (QWidget* w : MoveControls()) w->setEnabled(false);
    g.PlanMode = kModeDimDelete;
  } else {
    bbItem6->setText(Q("基準線上に指定線の寸法記入"));
    g.PlanMode = kModeDimMove;
  }
  RepaintAll();
}

// RadioGroup7 has different items in each mode, so the same index means different things: how
// dimensions are written, which border is drawn, or what happens to a member's extra excavation.
void TFsz::RadioGroup7Click() {
  auto& g = session_->store->exca;
  const int item = RadioGroup7->itemIndex();
  if (g.PlanMode == kModeDimDirect && item == 0) {
    // 列毎記入 works only with 根伐－根伐. RadioGroup6Click holds the same rule from the other side, so the
    // pair cannot drift apart.
    RadioGroup6->setItemIndex(0);
  } else if (g.PlanMode == kModeBorder || g.PlanMode == kModeBorderDone) {
    // CurBorder is 0 for the temporary border and 1 for the neighbouring one, and is the index
    // into BorderCount.
    g.CurBorder = item == 1 ? 1 : 0;
    if (item == 0) {
      // Choosing the temporary border starts it anew without asking; a neighbouring border is
      // dropped only after a Yes.
      g.BorderCount[0] = 0;
      g.BorderClosed = 0;
    } else if (g.BorderCount[1] > 0) {
      // Asked for before the question, so the plan behind the dialog can show the border the
      // question is about.
      RepaintAll();
      if (Dialogs().Ask(DialogKind::Confirmation, kBorderAgainQuestion, DialogButtons::YesNo, false) ==
          DialogResult::Yes) {
        g.BorderCount[1] = 0;
        g.BorderClosed = 0;
      } else {
        // Keeping the border makes it count as finished: it is closed, can be calculated with, and
        // bbItem1 offers to specify it again.
        g.PlanMode = kModeBorderDone;
        g.BorderClosed = 1;
        bbItem1->setText(Q("再指定"));
        bbItem6->setEnabled(true);
      }
    }
    RepaintAll();
  } else if (g.PlanMode == kModeDepth) {
    bbItem6->setText(Q(item == 2 ? "指定ﾒﾝﾊﾞの根切削除" : "指定ﾒﾝﾊﾞの根切深さ変更再計算"));
  }
}

// Ticking the box takes the border from the body outline at the offset in Edit4, so nothing has to
// be drawn and the mode goes straight to finished. Unticking changes nothing here.
void TFsz::CheckBox7Click() {
  if (!CheckBox7->isChecked()) return;
  bbItem6->setEnabled(true);
  session_->store->exca.PlanMode = kModeBorderDone;
}

// Copies another floor's border into this one. The index is turned back into a floor as the list
// was built: with 2 basements index 0 is floor 3. The leading ○ is tested first, so a floor
// without a border is never asked for.
void TFsz::Button4Click() {
  const std::string item = ComboBox3->currentText().toStdString();
  const int floor = session_->Basements() + 1 - ComboBox3->currentIndex();
  if (item.rfind("○", 0) != 0 || !session_->CopyBorderFrom(floor)) {
    Dialogs().Message(kNoBorderMessage);
    return;
  }
  CheckBox1->setEnabled(true);
  CheckBox1->setChecked(true);
  bbItem1->setEnabled(true);
  bbItem6->setEnabled(true);
  session_->store->exca.PlanMode = kModeBorderDone;
  RepaintAll();
}

void TFsz::bbLineDelClick() {
  ResetSelection();
  auto& g = session_->store->exca;
  g.PlanMode = kModeNotComputed;
  bbItem6->setText(Q("根切計算"));
  if (Dialogs().Ask(DialogKind::Confirmation, kInitialiseQuestion, DialogButtons::YesNo, false) != DialogResult::Yes)
    return;
  pbFszH->SetColour(static_cast<Colour>(state_.PlanColor) & 0xFFFFFF);
  // Before the calls below, which read the state it leaves: whether the floor is computed, its
  // mode and its counts.
  session_->Initialise();
  EnableCalcButtons();
  SetModeCaptions();
  RefillList();
  RepaintAll();
  // Not computed any more: the conditions open again for a new calculation.
  SetBbItem2Enabled(true);
  SetBbItem2FontColor(kColorRed);
}

void TFsz::bbZoomClick() {
  // The lengths are drawn on the picture already there. Only update() follows, because
  // invalidating would draw the plan afresh and wipe them out.
  session_->TraceFrameLengths(&pbFszH->GetCanvas());
  pbFszH->update();
}

void TFsz::bbSizeOrgClick() {
  auto& store = *session_->store;
  store.ui.PrevHit = 0;
  // With fill set the empty viewport's values are not used; the box takes the size of the scroll
  // area.
  SetViewport({}, true);
  sbFszH->horizontalScrollBar()->setValue(0);
  sbFszH->verticalScrollBar()->setValue(0);
  // A bar that already stands at 0 sends no valueChanged, so the stored positions are cleared here
  // as well.
  store.view.RulerScrollX = store.view.RulerScrollY = 0;
  // The selection is reset with no item kind in force; the excavation is made the current kind
  // again afterwards.
  store.PlanItemKind = kItemNone;
  ResetSelection();
  store.PlanItemKind = kItemExcavation;
}

// The button does different work by mode: it splits the excavation by the border, switches between
// moving the reference line and picking lines, or lists the depths inside the frame.
void TFsz::Button1Click() {
  auto& store = *session_->store;
  auto& g = store.exca;
  const std::int32_t mode = g.PlanMode;
  if (mode == kModeBorder) {
    // The whole group is copied before the split changes it, because a split that fails needs the
    // earlier state for RefuseOverlapSteps.
    const excavation::ExcavationGroup before = g;
    if (!excavation::SplitExcaByFrame(g)) RefuseOverlapSteps(g, &before);
  } else if (mode == kModeEdgeRef || mode == kModeDimRef) {
    for (QWidget* w : MoveControls()) w->setEnabled(true);
    g.PlanMode = mode == kModeEdgeRef ? kModeEdgePick : kModeDimMeasure;
    Button1->setText(Q("移動線・基準線設定"));
  } else if (mode == kModeEdgePick || mode == kModeDimMeasure) {
    for (QWidget* w : MoveControls()) w->setEnabled(false);
    g.PlanMode = mode == kModeEdgePick ? kModeEdgeRef : kModeDimRef;
    Button1->setText(Q("基準線（茶色）の移動"));
  } else {
    // No line is selected, so none of the depths looks chosen before the user clicks one.
    SetLbxListNameLines(ListDepthsInFrame(store), -1);
    return;
  }
  RepaintAll();
}

void TFsz::Button2Click() {
  auto& store = *session_->store;
  // HitIndex is the grid line last hit; negative values and those from 9000 up mean there was
  // none.
  if (store.ui.HitIndex < 0 || store.ui.HitIndex >= 9000) return;
  if (AddSectionLine(store, store.ui.HitIndex)) ShowSectionLines();
}

// The selected row is the index of the section line to remove, which holds because the list is
// refilled after each change.
void TFsz::Button3Click() {
  auto& store = *session_->store;
  const int selected = lbxListName->currentRow();
  if (selected < 0 || selected >= store.exca.SectionLineCount) return;
  RemoveSectionLine(store, selected);
  ShowSectionLines();
}

void TFsz::ShowSectionLines() {
  SetLbListCaptionText(kSectionListCaption);
  // Selects the first line. This does not count as a click, so the section being shown stays until
  // the user picks a line.
  SetLbxListNameLines(ListSectionLines(*session_->store), 0);
}

void TFsz::RadioGroup6Click() {
  if (session_->store->exca.PlanMode == kModeDimDirect && RadioGroup7->itemIndex() == 0) RadioGroup6->setItemIndex(0);
}

// The two orders exclude each other: ticking one box clears the other, and clearing one ticks the
// other, so the list has an order at any time.
void TFsz::OrderBoxClick(QCheckBox* box) {
  QCheckBox* other = box == CheckBox5 ? CheckBox6 : CheckBox5;
  other->setChecked(!box->isChecked());
  RefillList();
  lbxListName->setFocus();
}

void TFsz::cbFloorChange() {
  // The reverse of the order in which OpenSession filled the box: of 5 floors, index 3 is floor 2.
  const int floor = state_.FloorCount - cbFloor->currentIndex();
  if (floor == state_.CurrentFloor) return;
  RunGuarded([&] {
    // May fail or leave the floor unchanged, so what follows reads CurrentFloor from the state and
    // not the floor asked for.
    session_->ChangeFloor(floor);
    cbFloor->setCurrentIndex(state_.FloorCount - state_.CurrentFloor);
    pbFszH->SetColour(static_cast<Colour>(state_.PlanColor) & 0xFFFFFF);
    EnableCalcButtons();
    SetModeCaptions();
    RefillList();
  });
  // The selector shows the floor the store holds, whatever happened.
  cbFloor->setCurrentIndex(state_.FloorCount - state_.CurrentFloor);
  RepaintAll();
}

// Opens the calculation conditions. The form works directly on the store through the pointers in
// ctx, so its changes are in the store when it returns.
void TFsz::bbItem2Click() {
  ResetSelection();
  session_->store->PlanItemKind = kItemFooting;
  session_->store->exca.PlanMode = kModeNotComputed;
  session_->store->ui.ToolArmed = 1;
  excavation::LossRateContext ctx;
  ctx.reg = &session_->store->yobori;
  ctx.exca = &session_->store->exca;
  ctx.floorSlGl = state_.ProjectHeader.SlabLevel(state_.CurrentFloor);
  ctx.workPath = state_.WorkPath;
  ctx.sharedPath = state_.SharedPath;
  ctx.view = this;
  ctx.registerDamaged = session_->ReadAsDamaged(excavation::kRegisterFile);
  excavation::TLossRateForm form(ctx, this);
  TestDriver()(form);
  // Runs however the form was closed, as its result is not looked at.
  session_->AfterConditions();
  RepaintAll();
}

// Runs the calculation and brings the controls in line with its result. When the command declines,
// nothing in the window changes.
void TFsz::bbItem6Click() {
  CalculationResult r;
  if (!RunCalculationCommand(*tools_, r)) return;
  auto& g = session_->store->exca;
  // Floor 1 has no floor below whose refill could be shown. Elsewhere a result can enable the box,
  // but a box already enabled is not disabled by it.
  if (state_.CurrentFloor == 1 || r.CheckBox3Disabled) {
    CheckBox3->setChecked(false);
    CheckBox3->setEnabled(false);
  } else {
    CheckBox3->setEnabled(r.CheckBox3Enabled || CheckBox3->isEnabled());
    if (r.CheckBox3Checked) CheckBox3->setChecked(true);
  }
  // Before the list is refilled, so that the refill figures belong to the new calculation.
  ComputeRefillFigures(g);
  if (g.PlanMode == kModeStandard) {
    // May move PlanMode away from kModeStandard, which is why the mode is tested again below and
    // not remembered.
    session_->ApplyFloorMode();
    SetModeCaptions();
    EnableCalcButtons();
  }
  if (g.PlanMode == kModeStandard || g.PlanMode == kModeFrame || g.PlanMode == kModeMass) RefillList();
  RepaintAll();
}

void TFsz::RefillList() {
  excavation::FillExcaList(session_->store->exca, {RadioGroup1->itemIndex(), CheckBox6->isChecked()}, this);
}

// Drops the kept picture and asks for a paint. The paint comes later from the event loop, so
// several calls in one handler cost a single drawing; RedrawPlan is for callers that need the
// picture at once.
void TFsz::RepaintAll() {
  pbFszH->Invalidate();
  pbFszH->update();
}

// Closes the session once; later calls just return true. False means that the window has to stay
// open.
bool TFsz::FormClose() {
  if (closed_) return true;
  // Stays true when Close fails with an exception, since it then assigns nothing, and the window
  // closes all the same.
  bool close = true;
  RunGuarded([&] { close = session_->Close(); });
  closed_ = close;
  return close;
}

void TFsz::closeEvent(QCloseEvent* e) {
  // The floor could not be saved and the user keeps the window.
  if (!refusing_ && !FormClose()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc would make QDialog close the window. It goes to the current tool instead; other keys keep
// their usual meaning.
void TFsz::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(e);
    return;
  }
  e->accept();
  tools_->Current().Escape();
}

void TFsz::SetComboBox3Items(const std::vector<std::string>& items, int selected) {
  ComboBox3->clear();
  for (const auto& s : items) ComboBox3->addItem(Q(s));
  ComboBox3->setCurrentIndex(selected);
}
void TFsz::SetComboBox3Enabled(bool enabled) { ComboBox3->setEnabled(enabled); }
void TFsz::SetButton4Enabled(bool enabled) { Button4->setEnabled(enabled); }
void TFsz::SetPnExcaCondText(const std::string& text) { pnExcaCond->setText(Q(text)); }
void TFsz::SetPnObjPartsText(const std::string& text) { pnObjParts->setText(Q(text)); }
void TFsz::SetLbSLGLText(const std::string& text) { lbSLGL->setText(Q(text)); }
void TFsz::SetBbItem2Enabled(bool enabled) { bbItem2->setEnabled(enabled); }
void TFsz::SetBbItem2FontColor(std::uint32_t color) { bbItem2->setStyleSheet(ColourStyle(color)); }
void TFsz::SetBbItem6Enabled(bool enabled) { bbItem6->setEnabled(enabled); }
void TFsz::SetBbItem6FontColor(std::uint32_t color) { bbItem6->setStyleSheet(ColourStyle(color)); }
void TFsz::SetButton1Enabled(bool enabled) { Button1->setEnabled(enabled); }
void TFsz::SetLbListCaptionText(const std::string& text) { lbListCaption->setText(Q(text)); }
void TFsz::ClearLbxListName() { lbxListName->clear(); }
// The bar takes the caption's place while a long list is filled; HideListProgress has to follow to
// bring the caption back.
void TFsz::ShowListProgress(int max) {
  ProgressBar1->setRange(0, std::max(0, max));
  ProgressBar1->setValue(0);
  lbListCaption->hide();
  ProgressBar1->show();
  // Lets the bar appear although the caller is still busy. User input is held back, so no click
  // can start another action in the middle of the filling.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
void TFsz::SetListProgress(int position) {
  // QProgressBar ignores a value beyond its range, so without the cap a position of 41 with a
  // maximum of 40 would leave the bar where it was.
  ProgressBar1->setValue(std::min(position, ProgressBar1->maximum()));
}
void TFsz::HideListProgress() {
  ProgressBar1->hide();
  lbListCaption->show();
}
void TFsz::SetLbxListNameLines(const std::vector<std::string>& lines, int selected) {
  SetLbxListNameItems(lines, {}, selected);
}
// Replaces the list. elements may be shorter than lines; the lines past its end have no element
// and read as -1. A selected value outside the list leaves no line current.
void TFsz::SetLbxListNameItems(const std::vector<std::string>& lines, const std::vector<std::int32_t>& elements,
                               int selected) {
  lbxListName->clear();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto* item = new QListWidgetItem(Q(lines[k]));
    if (k < elements.size()) item->setData(kListElementRole, elements[k]);
    lbxListName->addItem(item);
  }
  if (selected >= 0 && selected < lbxListName->count()) lbxListName->setCurrentRow(selected);
}

// The one place that ties a Ctl to a widget. A new Ctl needs a case here; without one it gives
// null, and the accessors below then do nothing or return an empty value.
QWidget* TFsz::Widget(Ctl c) const {
  switch (c) {
    case Ctl::Edit1: return Edit1;
    case Ctl::Edit2: return Edit2;
    case Ctl::Edit3: return Edit3;
    case Ctl::Edit4: return Edit4;
    case Ctl::Edit5: return Edit5;
    case Ctl::Label2: return Label2;
    case Ctl::Label6: return Label6;
    case Ctl::Label7: return Label7;
    case Ctl::Label8: return Label8;
    case Ctl::ComboBox1: return ComboBox1;
    case Ctl::ComboBox2: return ComboBox2;
    case Ctl::ComboBox3: return ComboBox3;
    case Ctl::RadioGroup1: return RadioGroup1;
    case Ctl::RadioGroup2: return RadioGroup2;
    case Ctl::RadioGroup3: return RadioGroup3;
    case Ctl::RadioGroup4: return RadioGroup4;
    case Ctl::RadioGroup6: return RadioGroup6;
    case Ctl::RadioGroup7: return RadioGroup7;
    case Ctl::CheckBox1: return CheckBox1;
    case Ctl::CheckBox2: return CheckBox2;
    case Ctl::CheckBox3: return CheckBox3;
    case Ctl::CheckBox4: return CheckBox4;
    case Ctl::CheckBox5: return CheckBox5;
    case Ctl::CheckBox6: return CheckBox6;
    case Ctl::CheckBox7: return CheckBox7;
    case Ctl::bbItem1: return bbItem1;
    case Ctl::bbItem2: return bbItem2;
    case Ctl::bbItem6: return bbItem6;
    case Ctl::Button1: return Button1;
    case Ctl::Button2: return Button2;
    case Ctl::Button3: return Button3;
    case Ctl::Button4: return Button4;
    case Ctl::lbxListName: return lbxListName;
    case Ctl::lbListCaption: return lbListCaption;
  }
  return nullptr;
}

// Finds the text by the widget's real type. A cast of null gives null, so an unknown control falls
// through to the empty string, as does a list with no current line.
std::string TFsz::Text(Ctl c) const {
  QWidget* w = Widget(c);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text().toStdString();
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText().toStdString();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentItem() ? l->currentItem()->text().toStdString() : "";
  if (auto* b = qobject_cast<QCheckBox*>(w)) return b->text().toStdString();
  return {};
}

void TFsz::SetText(Ctl c, const std::string& text) {
  QWidget* w = Widget(c);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(text));
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(Q(text));
  else if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(Q(text));
  else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setText(Q(text));
}

// A list counts as well as radio groups and combo boxes; -1 means no choice or a control that has
// none.
int TFsz::ItemIndex(Ctl c) const {
  QWidget* w = Widget(c);
  if (auto* r = qobject_cast<excavation::RadioGroup*>(w)) return r->itemIndex();
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
  return -1;
}

void TFsz::SetItemIndex(Ctl c, int index) {
  QWidget* w = Widget(c);
  if (auto* r = qobject_cast<excavation::RadioGroup*>(w)) r->setItemIndex(index);
  else if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(index);
  else if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(index);
}

void TFsz::ClickItem(Ctl c, int index) {
  if (auto* r = qobject_cast<excavation::RadioGroup*>(Widget(c))) r->clickItem(index);
  else SetItemIndex(c, index);
}

bool TFsz::Checked(Ctl c) const {
  auto* b = qobject_cast<QCheckBox*>(Widget(c));
  return b && b->isChecked();
}

void TFsz::SetChecked(Ctl c, bool checked) {
  if (auto* b = qobject_cast<QCheckBox*>(Widget(c))) b->setChecked(checked);
}

bool TFsz::Enabled(Ctl c) const {
  QWidget* w = Widget(c);
  return w && w->isEnabled();
}

void TFsz::SetEnabled(Ctl c, bool enabled) {
  if (QWidget* w = Widget(c)) w->setEnabled(enabled);
}

void TFsz::SetReadOnly(Ctl c, bool readOnly) {
  if (auto* e = qobject_cast<QLineEdit*>(Widget(c))) e->setReadOnly(readOnly);
}

// Takes 0x00BBGGRR like ColourStyle: 0x00FFFF becomes #ffff00. The style sheet is replaced as a
// whole, so this and SetFontColour undo each other on the same control.
void TFsz::SetColour(Ctl c, Colour colour) {
  if (QWidget* w = Widget(c))
    w->setStyleSheet(QString("background-color: #%1%2%3")
                         .arg(colour & 0xFF, 2, 16, QChar('0'))
                         .arg((colour >> 8) & 0xFF, 2, 16, QChar('0'))
                         .arg((colour >> 16) & 0xFF, 2, 16, QChar('0')));
}

void TFsz::SetFontColour(Ctl c, Colour colour) {
  if (QWidget* w = Widget(c)) w->setStyleSheet(ColourStyle(colour));
}

void TFsz::Focus(Ctl c) {
  if (QWidget* w = Widget(c)) w->setFocus();
}

std::vector<std::string> TFsz::ListLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < lbxListName->count(); ++i) lines.push_back(lbxListName->item(i)->text().toStdString());
  return lines;
}

// One entry for each line, so entry k belongs to line k of ListLines().
std::vector<std::int32_t> TFsz::ListElements() const {
  std::vector<std::int32_t> elements;
  for (int i = 0; i < lbxListName->count(); ++i) elements.push_back(ListElementOf(lbxListName->item(i)));
  return elements;
}

int TFsz::ListIndex() const { return lbxListName->currentRow(); }

void TFsz::SetListIndex(int index) { lbxListName->setCurrentRow(index); }

// Repaint draws the picture now and update() brings it to the screen, so a tool may put marks on
// PlanCanvas() straight afterwards.
void TFsz::RedrawPlan() {
  pbFszH->Repaint();
  pbFszH->update();
}

// The kept picture itself: marks drawn on it last until the plan is drawn again.
Canvas* TFsz::PlanCanvas() { return &pbFszH->GetCanvas(); }

void TFsz::SetPlanCursor(PlanCursor cursor) {
  if (cursor == PlanCursor::Cross) pbFszH->setCursor(Qt::CrossCursor);
  else pbFszH->unsetCursor();
}

void TFsz::RepaintSection() {
  pbFszVBottomL->Invalidate();
  pbFszVBottomL->update();
}

PlanViewport TFsz::Viewport() const {
  // The order is that of PlanViewport's fields: box, client area, scroll position.
  return {pbFszH->width(),
          pbFszH->height(),
          sbFszH->viewport()->width(),
          sbFszH->viewport()->height(),
          sbFszH->horizontalScrollBar()->value(),
          sbFszH->verticalScrollBar()->value()};
}

// Fills the scroll area or sets a zoomed size with its scroll position, then draws the plan at
// once and marks the rulers to follow.
void TFsz::SetViewport(const PlanViewport& view, bool fill) {
  if (fill) {
    sbFszH->setWidgetResizable(true);
    pbFszH->resize(sbFszH->viewport()->size());
  } else {
    // Must be off before the resize, or the scroll area would pull the box back to its own size.
    sbFszH->setWidgetResizable(false);
    pbFszH->resize(view.boxW, view.boxH);
    // After the resize, because the range of the scroll bars follows the size of the box and a
    // position beyond the old range would be cut off.
    sbFszH->horizontalScrollBar()->setValue(view.scrollX);
    sbFszH->verticalScrollBar()->setValue(view.scrollY);
  }
  pbFszH->Repaint();
  pbXStreet->Invalidate();
  pbYStreet->Invalidate();
}

}  // namespace mirn::plan
