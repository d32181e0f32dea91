#pragma once
// TInputCondition (入力処理設定（伏図）): two flags of the plan-input
// settings; closing writes the whole record to "InpCond.mrn" of the program folder.
#include <QDialog>

#include "core/program_state.h"

class QButtonGroup;
class QGroupBox;

namespace mirn {

class TInputCondition : public QDialog {
  Q_OBJECT
 public:
  explicit TInputCondition(ProgramState& state, QWidget* owner = nullptr);

  // The radio groups' chosen items (0 or 1; -1 when none).
  int ItemIndex(const QButtonGroup* group) const;
  void SetItemIndex(QButtonGroup* group, int index);

  QGroupBox* rgCHeightToGBox = nullptr;
  QGroupBox* rgReDrawBox = nullptr;
  QButtonGroup* rgCHeightToG = nullptr;
  QButtonGroup* rgReDraw = nullptr;

  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;

 public slots:
  void done(int result) override;  // FormClose

 private:
  ProgramState& st_;
  bool closed_ = false;
};

}  // namespace mirn
