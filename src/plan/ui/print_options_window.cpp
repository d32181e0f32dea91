/*
 * Builds the print dialog and carries its settings between the widgets and the print routines. The
 * constructor makes two option pages in one scrolling body, of which ShowPage leaves one visible.
 * The first show event runs FormShow, which loads the stored options into the widgets; the print,
 * scale check and close paths then each take a fresh PrintControls snapshot through Controls.
 * FormClose hands the last snapshot over for keeping, once, whether it is reached from the close
 * event or from the destructor. Printer errors end in a message box and do not leave the button
 * handlers.
 */
#include "plan/ui/print_options_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/system_printer.h"

namespace mirn::plan {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The range is set before the value because QSpinBox clamps to the range in force. The box has no
// parent yet; the layout it is added to gives it one.
QSpinBox* Spin(int lo, int hi, int value) {
  auto* s = new QSpinBox;
  s->setRange(lo, hi);
  s->setValue(value);
  return s;
}

}  // namespace

// The context and path are copied, but the store and walk are held by reference and must outlive
// the dialog.
TFsz_Prt::TFsz_Prt(TFszStore& store, MemberWalk& walk, const PrintContext& context, std::string sharedPath,
                   QWidget* owner)
    : QDialog(owner), store_(store), walk_(walk), context_(context), sharedPath_(std::move(sharedPath)) {
  setObjectName("Fsz_Prt");
  setWindowTitle(Q(kCaption));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QFont(Q("ＭＳ Ｐゴシック")));
  resize(252, 404);
  auto* root = new QVBoxLayout(this);
  lbFszPrint = new QLabel;
  root->addWidget(lbFszPrint);

  auto* calib = new QGridLayout;
  calib->addWidget(new QLabel(Q("計測数値（ｍ）")), 0, 0);
  edScale = new QLineEdit;
  edScale->setToolTip(Q("計測した値をｍ単位で入力"));
  calib->addWidget(edScale, 0, 1);
  bbtb974 = new QPushButton(Q("縮 尺 設 定"));
  BitBtn1 = new QPushButton(Q("縮 尺 確 認"));
  calib->addWidget(bbtb974, 1, 0);
  calib->addWidget(BitBtn1, 1, 1);
  root->addLayout(calib);

  auto* buttons = new QHBoxLayout;
  bbtb972 = new QPushButton(Q("印刷実行"));
  bbLetterApo = new QPushButton(Q("文字/線指定"));
  bbLetterApo->setEnabled(false);
  bbtb973 = new QPushButton(Q("プリンタ詳細"));
  for (QPushButton* b : {bbtb972, bbLetterApo, bbtb973}) buttons->addWidget(b);
  root->addLayout(buttons);

  // The options scroll on a screen lower than the window; the buttons
  // above them stay in view.
  auto* body = new QWidget;
  auto* bodyLay = new QVBoxLayout(body);
  bodyLay->setContentsMargins(0, 0, 0, 0);
  pnFszPrtPartApo = new QWidget;
  auto* part = new QVBoxLayout(pnFszPrtPartApo);
  // Each call appends to the page, so the order of the calls below is the order on screen. The
  // numbered and the named boxes are mixed for that reason, and an index in CheckBox says nothing
  // about the row.
  auto box = [&](const char* text) {
    auto* b = new QCheckBox(Q(text));
    part->addWidget(b);
    return b;
  };
  cbFszPrtCol = box("　基礎・柱名称");
  cbFszPrtBeam = box("　梁　名称");
  cbFszPrtWall = box("　壁　名称");
  CheckBox[0] = box("☆根切図印刷");
  cbFszPrtFs = box("　耐圧版名称");
  cbFszPrtSlab = box("　スラブ名称");
  cbFszPrtSNum = box("スラブ番号");
  // Zero width keeps the box out of sight, while Controls and ApplyControls still carry its value.
  cbFszPrtSNum->setFixedWidth(0);
  CheckBox[1] = box("☆色分根切図");
  CheckBox[2] = box("☆根切深表示");
  CheckBox[3] = box("☆横通り断面");
  CheckBox[4] = box("☆縦通り断面");
  // The user cannot change a disabled box, but Controls still reads its state.
  CheckBox[4]->setEnabled(false);
  CheckBox[5] = box("☆寸法線表示");
  CheckBox[6] = box("☆詳細番号表示");
  CheckBox[7] = box("☆根切総量表示");
  part->addWidget(new QLabel(Q("部材名、番号、深さの文字サイズ")));
  seFixLetter = Spin(30, 70, 60);
  part->addWidget(seFixLetter);
  cbFszPrtExcaAll = box("　総掘名称");
  CheckBox[8] = box("☆境界線の表示");
  bodyLay->addWidget(pnFszPrtPartApo);

  pnFszPrtLetter = new QWidget;
  auto* letters = new QGridLayout(pnFszPrtLetter);
  letters->addWidget(new QLabel(Q("字")), 0, 1);
  letters->addWidget(new QLabel(Q("線")), 0, 2);
  seColLine = Spin(1, 9, 3);
  // Read-only stops typing and stepping by the user; setValue in ApplyControls still works.
  seColLine->setReadOnly(true);
  seBeamLine = Spin(1, 9, 3);
  seWallLIne = Spin(1, 9, 2);
  seColLetter = Spin(30, 70, 60);
  seBeamLetter = Spin(30, 70, 60);
  seWallLetter = Spin(30, 70, 60);
  seRSlabLetter = Spin(30, 70, 60);
  seSlabletter = Spin(30, 70, 60);
  // A null second box marks a part that has a letter size but no line width; its third column
  // stays empty.
  const std::pair<const char*, std::pair<QSpinBox*, QSpinBox*>> rows[] = {
      {"基礎/柱", {seColLetter, seColLine}}, {"    梁", {seBeamLetter, seBeamLine}},
      {"    壁", {seWallLetter, seWallLIne}}, {"耐圧版", {seRSlabLetter, nullptr}},
      {"スラブ", {seSlabletter, nullptr}}};
  // Row 0 holds the two column headings.
  int r = 1;
  for (const auto& [label, spins] : rows) {
    letters->addWidget(new QLabel(Q(label)), r, 0);
    letters->addWidget(spins.first, r, 1);
    if (spins.second) letters->addWidget(spins.second, r, 2);
    ++r;
  }
  bodyLay->addWidget(pnFszPrtLetter);
  bodyLay->addStretch();
  // Stretch 1 gives this area the spare height, so the buttons above keep their natural size.
  root->addWidget(new ScrollWhenShort(body, Qt::Vertical, this), 1);

  connect(bbtb972, &QPushButton::clicked, this, [this] { bbtb972Click(); });
  connect(bbLetterApo, &QPushButton::clicked, this, [this] { bbLetterApoClick(); });
  connect(bbtb973, &QPushButton::clicked, this, [this] { bbtb973Click(); });
  connect(bbtb974, &QPushButton::clicked, this, [this] { bbtb974Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Handles a dialog that was shown but got no close event. The child widgets still exist while this
// body runs, so FormClose can read them; a dialog that was never shown has nothing to keep.
TFsz_Prt::~TFsz_Prt() {
  if (shown_ && !closed_) FormClose();
}

void TFsz_Prt::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Showing the dialog again after hiding it must not reload the options over the user's entries.
  // FormShow sets the flag.
  if (!shown_) {
    // FormShow comes before the resize because it hides one page, and the size hint depends on
    // which page is visible. The larger value counts in each direction: a hint of 300 x 380 gives
    // 300 x 404.
    FormShow();
    // As tall as the page shown needs, where the screen has room.
    ResizeWithinScreen(*this, QSize(252, 404).expandedTo(sizeHint()));
  }
}

void TFsz_Prt::closeEvent(QCloseEvent* e) {
  FormClose();
  QDialog::closeEvent(e);
}

// Hiding a page does not clear it, so Controls reads both pages whichever is visible. The button
// text names the page a click would bring, not the current one.
void TFsz_Prt::ShowPage(bool letters) {
  LetterPanelShown = letters ? 1 : 0;
  pnFszPrtLetter->setVisible(letters);
  pnFszPrtPartApo->setVisible(!letters);
  bbLetterApo->setText(Q(letters ? "印刷部位指定" : "文字/線指定"));
  bbLetterApo->setToolTip(Q(letters ? "印刷対象部位の指定へ切り替え" : "文字/線の大きさ指定へ切り替え"));
}

// Takes a copy, so later edits in the widgets do not reach a snapshot already handed to a print
// routine.
PrintControls TFsz_Prt::Controls() const {
  PrintControls c;
  c.edScale = edScale->text().toStdString();
  for (int k = 0; k < 9; ++k) c.CheckBox[k] = CheckBox[k]->isChecked();
  c.cbFszPrtCol = cbFszPrtCol->isChecked();
  c.cbFszPrtBeam = cbFszPrtBeam->isChecked();
  c.cbFszPrtWall = cbFszPrtWall->isChecked();
  c.cbFszPrtFs = cbFszPrtFs->isChecked();
  c.cbFszPrtSlab = cbFszPrtSlab->isChecked();
  c.cbFszPrtSNum = cbFszPrtSNum->isChecked();
  c.cbFszPrtExcaAll = cbFszPrtExcaAll->isChecked();
  c.seColLine = seColLine->value();
  c.seBeamLine = seBeamLine->value();
  c.seWallLIne = seWallLIne->value();
  c.seColLetter = seColLetter->value();
  c.seBeamLetter = seBeamLetter->value();
  c.seWallLetter = seWallLetter->value();
  c.seFixLetter = seFixLetter->value();
  c.seRSlabLetter = seRSlabLetter->value();
  c.seSlabletter = seSlabletter->value();
  return c;
}

void TFsz_Prt::ApplyControls(const PrintControls& c) {
  edScale->setText(Q(c.edScale));
  cbFszPrtCol->setChecked(c.cbFszPrtCol);
  cbFszPrtBeam->setChecked(c.cbFszPrtBeam);
  cbFszPrtWall->setChecked(c.cbFszPrtWall);
  cbFszPrtFs->setChecked(c.cbFszPrtFs);
  cbFszPrtSlab->setChecked(c.cbFszPrtSlab);
  cbFszPrtSNum->setChecked(c.cbFszPrtSNum);
  cbFszPrtExcaAll->setChecked(c.cbFszPrtExcaAll);
  // The spin boxes clamp what they are given: a line width of 12 becomes 9, and a letter size of
  // 80 becomes 70.
  seColLine->setValue(c.seColLine);
  seBeamLine->setValue(c.seBeamLine);
  seWallLIne->setValue(c.seWallLIne);
  seColLetter->setValue(c.seColLetter);
  seBeamLetter->setValue(c.seBeamLetter);
  seWallLetter->setValue(c.seWallLetter);
  seFixLetter->setValue(c.seFixLetter);
  seRSlabLetter->setValue(c.seRSlabLetter);
  seSlabletter->setValue(c.seSlabletter);
}

void TFsz_Prt::FormShow() {
  shown_ = true;
  closed_ = false;
  store_.ui.PrintingPlan = 0;
  ThePrinter().SetOrientation(Orientation::Landscape);
  lbFszPrint->setText(Q(context_.floorName));
  ShowPage(false);
  // Starting from the widgets means that a field ShowPrintOptions leaves alone keeps the
  // constructor's default, such as letter size 60.
  PrintControls c = Controls();
  ShowPrintOptions(options_, c, sharedPath_);
  ApplyControls(c);
}

void TFsz_Prt::FormClose() {
  // The close event and the destructor can both lead here; the flag keeps the options from being
  // handed over twice.
  if (closed_) return;
  closed_ = true;
  ClosePrintOptions(options_, Controls(), sharedPath_);
  store_.ui.PrintingPlan = 0;
}

PrintCommandResult TFsz_Prt::bbtb972Click() {
  PrintControls c = Controls();
  // Stays Cancelled when a printer error cuts the command short.
  PrintCommandResult r = PrintCommandResult::Cancelled;
  try {
    r = RunPrintCommand(store_, walk_, options_, c, context_, ThePrinter());
  } catch (const PrinterError& e) {
    Dialogs().Error(e.what(), false);
  }
  // The command works on c and may alter the scale text, so it is written back, also after an
  // error.
  edScale->setText(Q(c.edScale));
  return r;
}

void TFsz_Prt::bbLetterApoClick() { ShowPage(LetterPanelShown == 0); }

void TFsz_Prt::bbtb973Click() { RunPrinterSetupDialog(this); }

bool TFsz_Prt::bbtb974Click() {
  // A printer error is shown to the user and reported as false, the same as a sheet that returned
  // false.
  try {
    return PrintScaleSheet(options_, ThePrinter());
  } catch (const PrinterError& e) {
    Dialogs().Error(e.what(), false);
    return false;
  }
}

bool TFsz_Prt::BitBtn1Click() {
  try {
    // Passes the current controls as well, so a scale value just typed counts without closing the
    // dialog first.
    return PrintScaleCheckSheet(options_, Controls(), ThePrinter());
  } catch (const PrinterError& e) {
    Dialogs().Error(e.what(), false);
    return false;
  }
}

}  // namespace mirn::plan
