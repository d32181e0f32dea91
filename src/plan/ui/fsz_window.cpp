#include "plan/ui/fsz_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "excavation/exca_list_texts.h"
#include "excavation/overlap_resolution.h"
#include "excavation/ui/loss_rate_form.h"
#include "platform/ui/paint_box.h"
#include "totals/add_items.h"

namespace mirn::plan {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

QString ColourStyle(std::uint32_t c) {
  return QString("color: #%1%2%3")
      .arg(c & 0xFF, 2, 16, QChar('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
}

const char* const kToolCaptions[12] = {"D調整", "H調整", "追加", "総掘", "境界", "断面",
                                       "寸法", "色分", "根切図", "初期化", "枠長", "全図"};
const char* const kToolNames[12] = {"BitBtn1",       "BitBtn2",    "bbItem3",    "BitBtn4",
                                    "bbItem4",       "bbStLineAdd", "bbXingDel",  "bbXingOffLine",
                                    "bbRLineAdd",    "bbLineDel",  "bbZoom",     "bbSizeOrg"};
constexpr int kEditingButtons = 10;
}  // namespace

TFsz::DialogRunner& TFsz::TestDriver() {
  static DialogRunner runner = [](QDialog& d) { d.exec(); };
  return runner;
}

TFsz::TFsz(ProgramState& state, QWidget* owner) : QDialog(owner), state_(state) {
  setObjectName("Fsz");
  setWindowTitle(Q(kCaption));
  QFont f(Q("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  setFont(f);
  session_ = std::make_unique<PlanSession>(state_, this);

  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  cbFloor = new QComboBox(this);
  cbFloor->setToolTip(Q("階の選択"));
  cbFloor->setMinimumWidth(120);
  bar->addWidget(cbFloor);
  for (int k = 0; k < 12; ++k) {
    ToolButtons[k] = new QPushButton(Q(kToolCaptions[k]), this);
    ToolButtons[k]->setObjectName(kToolNames[k]);
    ToolButtons[k]->setEnabled(false);
    bar->addWidget(ToolButtons[k]);
  }
  root->addLayout(bar);

  auto* middle = new QHBoxLayout;
  auto* planGrid = new QGridLayout;
  pbXStreet = new PaintBox(this);
  pbXStreet->setFixedHeight(20);
  pbYStreet = new PaintBox(this);
  pbYStreet->setFixedWidth(24);
  sbFszH = new QScrollArea(this);
  pbFszH = new PaintBox;
  pbFszH->setMinimumSize(400, 300);
  sbFszH->setWidget(pbFszH);
  sbFszH->setWidgetResizable(true);
  planGrid->addWidget(pbXStreet, 0, 1);
  planGrid->addWidget(pbYStreet, 1, 0);
  planGrid->addWidget(sbFszH, 1, 1);
  middle->addLayout(planGrid, 1);

  auto* side = new QVBoxLayout;
  pnExcaCond = new QLabel(this);
  pnObjParts = new QLabel(this);
  bbItem2 = new QPushButton(Q("根伐計算条件の指定・変更"), this);
  bbItem6 = new QPushButton(Q("根伐計算"), this);
  bbItem1 = new QPushButton(Q("元に戻す"), this);
  bbItem1->setEnabled(false);
  bbEnd = new QPushButton(Q("入力終了"), this);
  Button1 = new QPushButton(Q("枠内根切深"), this);
  Button1->setEnabled(false);
  Button4 = new QPushButton(Q("境界線コピー"), this);
  Button4->setEnabled(false);
  ComboBox3 = new QComboBox(this);
  ComboBox3->setEnabled(false);
  rgDisplayCond = new excavation::RadioGroup(Q("伏図表示"), {Q("躯体＋根切"), Q("根切線のみ"), Q("躯体線のみ")}, this);
  rgDisplayCond->setItemIndex(0);
  RadioGroup1 = new excavation::RadioGroup(Q("表示対象"), {Q("部材別"), Q("個   別")}, this);
  RadioGroup1->setItemIndex(0);
  RadioGroup2 = new excavation::RadioGroup(Q("強調表示"), {Q("強調無"), Q("根切線"), Q("根切部")}, this);
  RadioGroup2->setItemIndex(0);
  CheckBox1 = new QCheckBox(Q("隣接境界"), this);
  CheckBox2 = new QCheckBox(Q("寸法表示"), this);
  CheckBox3 = new QCheckBox(Q("下階根切枠内埋戻量の表示"), this);
  CheckBox4 = new QCheckBox(Q("敷地内で躯体外部の盛土量"), this);
  CheckBox6 = new QCheckBox(Q("深さ・総掘毎"), this);
  CheckBox7 = new QCheckBox(Q("躯体ﾌﾚｰﾑから"), this);
  lbListCaption = new QLabel(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();
  lbxListName = new QListWidget(this);
  lbSLGL = new QLabel(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->hide();
  pnHelp = new QPushButton(Q("Help"), this);
  pnHelp->setProperty("tag", 0);
  pnHelp->setToolTip(Q("操作方法を表示"));
  for (QWidget* w : std::initializer_list<QWidget*>{pnExcaCond, pnObjParts, bbItem2, bbItem6, bbItem1, bbEnd,
                                                    rgDisplayCond, RadioGroup1, RadioGroup2, CheckBox1, CheckBox2,
                                                    CheckBox3, CheckBox4,
                                                    CheckBox6, CheckBox7, Button1, ComboBox3, Button4, lbSLGL,
                                                    pnHelp, lbListCaption, ProgressBar1, lbxListName, Memo1})
    side->addWidget(w);
  auto* sidePanel = new QWidget(this);
  sidePanel->setLayout(side);
  sidePanel->setFixedWidth(260);
  middle->addWidget(sidePanel);
  root->addLayout(middle, 1);

  pbFszH->SetColour(static_cast<Colour>(state_.PlanColor) & 0xFFFFFF);
  pbFszH->onPaint = [this](Canvas& c) {
    RepaintPlan(*session_->store, *session_->walk, c, Options());
    pbXStreet->Invalidate();
    pbYStreet->Invalidate();
  };
  pbXStreet->onPaint = [this](Canvas& c) {
    PaintXRulerSpans(*session_->store, c, Options());
    PaintXRulerNames(*session_->store, c);
  };
  pbYStreet->onPaint = [this](Canvas& c) {
    PaintYRulerSpans(*session_->store, c);
    PaintYRulerNames(*session_->store, c);
  };
  connect(cbFloor, qOverload<int>(&QComboBox::activated), this, [this](int) { cbFloorChange(); });
  connect(bbItem2, &QPushButton::clicked, this, [this] { bbItem2Click(); });
  connect(bbItem6, &QPushButton::clicked, this, [this] { bbItem6Click(); });
  connect(bbEnd, &QPushButton::clicked, this, [this] { bnAddExcaCancelClick(); });
  connect(pnHelp, &QPushButton::clicked, this, [this] {
    pnHelp->setProperty("tag", pnHelp->property("tag").toInt() == 0 ? 1 : 0);
    ShowModeHelp();
  });
  connect(rgDisplayCond, &excavation::RadioGroup::clicked, this, [this] { RepaintAll(); });
  connect(RadioGroup1, &excavation::RadioGroup::clicked, this, [this] { RefillList(); });
  connect(CheckBox6, &QCheckBox::toggled, this, [this] { RefillList(); });
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    connect(box, &QCheckBox::toggled, this, [this] { RepaintAll(); });
  connect(RadioGroup2, &excavation::RadioGroup::clicked, this, [this] { RepaintAll(); });
  connect(lbxListName, &QListWidget::currentRowChanged, this, [this](int) { RepaintAll(); });
  resize(1280, 900);
}

TFsz::~TFsz() {
  if (shown_ && !closed_) FormClose();
}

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
  if (auto* item = lbxListName->currentItem()) o.listLine = item->text().toStdString();
  o.PlanWindowOpen = true;
  o.PlanColor = static_cast<Colour>(state_.PlanColor) & 0xFFFFFF;
  return o;
}

void TFsz::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) FormShow();
}

void TFsz::FormShow() {
  shown_ = true;
  setWindowTitle(Q(std::string(kCaption) + "  (" + state_.ProjectHeader.ProjectTitle() + ")"));
  if (!session_->Open(totals::LoadPlanAddItems(state_.WorkPath, state_.SharedPath))) {
    refusing_ = true;
    closed_ = true;
    QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    return;
  }
  cbFloor->clear();
  for (int f = state_.FloorCount; f >= 1; --f) cbFloor->addItem(Q(state_.FloorNames[static_cast<std::size_t>(f)]));
  cbFloor->setCurrentIndex(state_.FloorCount - state_.CurrentFloor);
  CheckBox3->setEnabled(false);
  SetModeCaptions();
  RefillList();
  RepaintAll();
}

void TFsz::EnableCalcButtons() {
  const bool computed = session_->Computed();
  for (int k = 0; k < kEditingButtons; ++k) ToolButtons[k]->setEnabled(computed);
}

void TFsz::SetModeCaptions() {
  auto& g = session_->store->exca;
  g.ShowFrameLength = 0;
  EnableCalcButtons();
  ToolButtons[10]->setEnabled(true);  // bbZoom in modes 0 and 6
  ToolButtons[11]->setEnabled(true);
  ShowModeHelp();
  CheckBox1->setEnabled(g.BorderCount[1] > 0);
  CheckBox2->setEnabled(g.DimLineCount > 0);
  const int floor = state_.CurrentFloor, basements = session_->Basements();
  if (floor >= 2 && floor <= basements + 1) {
    if (g.BodyFrameCount > 0) {
      CheckBox3->setEnabled(true);
    } else {
      CheckBox3->setChecked(false);
      CheckBox3->setEnabled(false);
    }
  }
  g.MountPresent = g.MountCount > 0 ? 1 : 0;
  CheckBox4->setEnabled(g.MountPresent != 0);
  if (!g.MountPresent) CheckBox4->setChecked(false);
}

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
  Memo1->clear();
  for (const auto& line : session_->ModeHelpLines()) Memo1->appendPlainText(Q(line));
}

void TFsz::bnAddExcaCancelClick() {
  session_->EndTool();
  SetModeCaptions();
  RefillList();
  RepaintAll();
}

void TFsz::cbFloorChange() {
  const int floor = state_.FloorCount - cbFloor->currentIndex();
  if (floor == state_.CurrentFloor) return;
  session_->ChangeFloor(floor);
  cbFloor->setCurrentIndex(state_.FloorCount - state_.CurrentFloor);
  SetModeCaptions();
  RefillList();
  RepaintAll();
}

void TFsz::bbItem2Click() {
  session_->store->exca.SelCount = 0;
  session_->store->ResetStateWords();
  session_->store->PlanItemKind = kItemFooting;
  session_->store->exca.PlanMode = 0;
  excavation::LossRateContext ctx;
  ctx.reg = &session_->store->yobori;
  ctx.exca = &session_->store->exca;
  ctx.floorSlGl = state_.ProjectHeader.SlabLevel(state_.CurrentFloor);
  ctx.workPath = state_.WorkPath;
  ctx.sharedPath = state_.SharedPath;
  ctx.view = this;
  excavation::TLossRateForm form(ctx, this);
  TestDriver()(form);
  session_->AfterConditions();
  RepaintAll();
}

void TFsz::bbItem6Click() {
  const CalculationResult r = session_->Calculate(CheckBox7->isChecked());
  if (!r.done) return;
  if (state_.CurrentFloor == 1) {
    CheckBox3->setChecked(false);
    CheckBox3->setEnabled(false);
  } else {
    CheckBox3->setEnabled(r.CheckBox3Enabled || CheckBox3->isEnabled());
    if (r.CheckBox3Checked) CheckBox3->setChecked(true);
  }
  SetModeCaptions();
  RefillList();
  RepaintAll();
}

void TFsz::RefillList() {
  excavation::FillExcaList(session_->store->exca, {RadioGroup1->itemIndex(), CheckBox6->isChecked()}, this);
}

void TFsz::RepaintAll() {
  pbFszH->Invalidate();
  pbFszH->update();
}

void TFsz::FormClose() {
  if (closed_) return;
  closed_ = true;
  session_->Close();
}

void TFsz::closeEvent(QCloseEvent* e) {
  if (!refusing_) FormClose();
  QDialog::closeEvent(e);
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
void TFsz::ShowListProgress(int max) {
  ProgressBar1->setRange(0, std::max(0, max));
  ProgressBar1->setValue(0);
  lbListCaption->hide();
  ProgressBar1->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
void TFsz::SetListProgress(int position) {
  ProgressBar1->setValue(std::min(position, ProgressBar1->maximum()));
}
void TFsz::HideListProgress() {
  ProgressBar1->hide();
  lbListCaption->show();
}
void TFsz::SetLbxListNameLines(const std::vector<std::string>& lines, int selected) {
  lbxListName->clear();
  for (const auto& s : lines) lbxListName->addItem(Q(s));
  if (selected >= 0 && selected < lbxListName->count()) lbxListName->setCurrentRow(selected);
}

}  // namespace mirn::plan
