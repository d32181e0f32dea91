/*
 * Runs one calculation from the window's first show event and keeps its outcome for the caller.
 * FormShow sets the texts, runs, reports the messages and then decides whether the window closes
 * by itself. SetCloseOnFailure must therefore be called before the window is shown.
 */
#include "calc/ui/calc_menu.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "platform/ui/post_call.h"

namespace mirn::calc {

// The host and session are not owned and must outlive the run.
TCalcMenu::TCalcMenu(CalcInputs inputs, const CalcHost& host, PassTable passes, QWidget* owner,
                     CalcSession* session)
    : QDialog(owner), inputs_(std::move(inputs)), host_(host), passes_(std::move(passes)), session_(session) {
  setWindowTitle(QString::fromUtf8(kDesignCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setFixedSize(347, 100);
  QFont f(QStringLiteral("IPAPGothic"));
  f.setPixelSize(12);
  setFont(f);
  Label1 = new QLabel(QString::fromUtf8(kDesignLabel), this);
  Label1->setGeometry(16, 16, 315, 20);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setGeometry(136, 60, 75, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

std::string TCalcMenu::CaptionFor(const std::string& projectName) {
  return std::string(kCaptionHead) + projectName + kCaptionTail;
}

std::string TCalcMenu::LabelFor(const std::string& floorName) {
  // The tail takes 36 of the 46 bytes, so a floor name over 10 bytes costs the end of the tail.
  return CutToCp932Length(floorName + kLabelTail, 46);
}

void TCalcMenu::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!ran_) FormShow();
}

void TCalcMenu::FormShow() {
  // Set before the run, so another show event during the run or its message box cannot start a
  // second one.
  ran_ = true;
  setWindowTitle(QString::fromStdString(CaptionFor(inputs_.ProjectName)));
  Label1->setText(QString::fromStdString(LabelFor(inputs_.FloorName(inputs_.Floor))));
  setFocus();
  result_ = session_ ? session_->Run(inputs_, host_, passes_) : RunCalculation(inputs_, host_, passes_);
  if (!result_.messages.empty()) Dialogs().Message(result_.DisplayText());
  // This still executes inside the show event, so the close is handed to PostCall.
  if (result_.status != RunStatus::Failed || closeOnFailure_) PostCall(this, [this] { Button1Click(); });
}

// Closing always gives the Rejected code, even after a completed run; callers must look at
// Result() instead.
void TCalcMenu::Button1Click() { reject(); }

}  // namespace mirn::calc
