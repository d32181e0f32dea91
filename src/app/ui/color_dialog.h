#pragma once
// Tfm_Color_Form: sets the two display colours (the grid and plan panels,
// the message panels) and stores them in "Color.Mrn" of the program folder.
#include <QDialog>

#include "core/program_state.h"
#include "platform/canvas.h"

class QPushButton;

namespace mirn {

class StringGrid;

class Tfm_Color_Form : public QDialog {
  Q_OBJECT
 public:
  explicit Tfm_Color_Form(ProgramState& state, QWidget* owner = nullptr);

  StringGrid* StringGrid1 = nullptr;
  QPushButton* Button2 = nullptr;  // 標準に戻す
  QPushButton* Button1 = nullptr;  // 色変更
  QPushButton* Button3 = nullptr;  // 決定
  QPushButton* Button4 = nullptr;  // ｷｬﾝｾﾙ

  void FormResize();
  // The row picked (1 or 2): the marker column shows "*" on it.
  void StringGrid1MouseDown(int row);
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click() { reject(); }
  // Draws one cell; false leaves it to the grid.
  bool StringGrid1DrawCell(Canvas& canvas, int col, int row, const Rect& cell);

  // How often "Color.Mrn" was written by this dialog.
  int WriteCount() const { return writes_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  void done(int result) override;  // FormClose

 private:
  void WriteColors();

  ProgramState& st_;
  int writes_ = 0;
  bool closed_ = false;
};

}  // namespace mirn
