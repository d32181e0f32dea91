#pragma once
// TCalcMenu: the calculation window. The totals window creates one per floor
// it needs and shows it modally; the run happens when the window is shown,
// without user input. Its messages appear in one box at the end; after a
// completed run the window closes itself, after a failed one it stays open
// until the user closes it.
#include <QDialog>

#include "calc/calc_run.h"

class QLabel;
class QPushButton;

namespace mirn::calc {

class TCalcMenu : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kDesignCaption = "積算基準メニュー";
  static constexpr const char* kDesignLabel = "最新の土工事の結果を呼び込みました。";
  static constexpr const char* kCaptionHead = "土工事積算（MirnKT）・集計/補正/印刷 （ ";
  static constexpr const char* kCaptionTail = " ）";
  static constexpr const char* kLabelTail = "の最新の土工事の結果を呼び込みました";

  // With a session, the run is the session's next run.
  TCalcMenu(CalcInputs inputs, const CalcHost& host, PassTable passes, QWidget* owner = nullptr,
            CalcSession* session = nullptr);

  QLabel* Label1;
  QPushButton* Button1;

  // The show event's work: caption, label, the run, its messages, and the
  // close after a completed run.
  void FormShow();
  void Button1Click();

  // A failed run closes the window too (the totals' floor runs), after its
  // message.
  void SetCloseOnFailure() { closeOnFailure_ = true; }

  const RunResult& Result() const { return result_; }
  bool HasRun() const { return ran_; }

  // The caption and label texts of a run.
  static std::string CaptionFor(const std::string& projectName);
  static std::string LabelFor(const std::string& floorName);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CalcInputs inputs_;
  const CalcHost& host_;
  PassTable passes_;
  CalcSession* session_;
  RunResult result_;
  bool ran_ = false;
  bool closeOnFailure_ = false;
};

}  // namespace mirn::calc
