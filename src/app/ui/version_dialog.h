#pragma once
// TVersion_Form (バージョン情報): the program file's date and the free space
// of the program's and the data's drive.
#include <QDialog>
#include <string>

#include "core/program_state.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace mirn {

class TVersion_Form : public QDialog {
  Q_OBJECT
 public:
  // programFile: the program whose date is shown (the running executable
  // when empty).
  TVersion_Form(const ProgramState& state, std::string programFile = {}, QWidget* owner = nullptr);

  QLabel* Label2 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QPushButton* Button1 = nullptr;  // 確　認

  void FormShow();
  // The lines RichEdit1 shows.
  std::vector<std::string> Lines() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const ProgramState& st_;
  std::string programFile_;
};

}  // namespace mirn
