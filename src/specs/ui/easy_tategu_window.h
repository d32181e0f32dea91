#pragma once
// TEasyTategu: the bulk wall openings of a floor (建具一括入力), filled from
// pick lists above the grid or typed; saved per floor on every floor change,
// on printing and on closing.
#include <QDialog>
#include <array>

#include "core/program_state.h"
#include "specs/easy_tategu.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace mirn {

class StringGrid;

class TEasyTategu : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "建具一括入力";

  TEasyTategu(ProgramState& state, const TInputDefaultsRec& names, QWidget* owner = nullptr);

  QComboBox* cbTateguKai;
  QComboBox* cbTateguCopy;
  QPushButton* Button1;
  QListWidget* lbTateguName;
  QListWidget* lbTateguWall;
  std::array<QLabel*, 16> pads{};  // pn1..pn15 by index 1..15
  QListWidget* lbNum;
  QListWidget* lbKei;
  QListWidget* lbHonsu;
  std::array<QButtonGroup*, 4> radios{};  // rgTateType, rgConcrete, rgKatawaku, rgIron
  StringGrid* sgrEasyTategu;
  QPlainTextEdit* Memo1;

  EasyTateguGrid& Grid() { return grid_; }

  void FormShow();
  bool FormCloseQuery();
  void HandleGridKey(int key, bool shift);
  void PickTateguName(int index);
  void PickWall(int index);
  void PadClick(int pad);
  void PickNum(int index);
  void PickKei(int index);
  void PickHonsu(int index);
  void RadioClick(int group, int item);
  void cbTateguKaiChange(int index);
  void cbTateguCopyClick(int index);
  void Button1Click();
  void ShowGrid();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int r) override;

 private:
  void Load();
  void Save();
  void TakeCell();
  void PlaceCursor();
  void EnterCell();
  void ShowPad();
  int FloorOfItem(int index) const { return state_.FloorCount - index; }

  ProgramState& state_;
  const TInputDefaultsRec& names_;
  EasyTateguGrid grid_;
  bool shown_ = false;
  bool closed_ = false;
};

QDialog* CreateEasyTateguWindow(ProgramState& state, QWidget* owner);

}  // namespace mirn
