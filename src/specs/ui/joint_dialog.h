#pragma once
// TShiyoHokyoForm: the joint reinforcement of ground beam and footing
// (地中梁の基礎接合部の補強) of one 仕様 type; it edits the program-wide
// joint records in memory.
#include <QDialog>

#include "specs/joint_rules.h"

class QLineEdit;
class QPushButton;

namespace mirn {

class PaintBox;
class StringGrid;

class TShiyoHokyoForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "地中梁の基礎接合部の補強";

  TShiyoHokyoForm(TSpecFgHokyoRec& rec, const TInputDefaultsRec& names, QWidget* owner = nullptr);

  PaintBox* pbHokyoF1;
  PaintBox* pbHokyoF2;
  QLineEdit* edHokyo11;
  QLineEdit* edHokyo12;
  QLineEdit* edHokyo21;
  QLineEdit* edHokyo22;
  StringGrid* sgrHokyoF1;
  StringGrid* sgrHokyoF2;
  QPushButton* btnNormalSet;
  QPushButton* btnHokyoIni;

  void ShowHokyoData();
  void btnNormalSetClick();
  void btnHokyoIniClick();
  void DepthKeyDown(QLineEdit* edit, int key);
  void GridKeyDown(StringGrid* grid, int key);
  QWidget* FocusedControl() const { return focused_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusTo(QWidget* w);

  TSpecFgHokyoRec& rec_;
  const TInputDefaultsRec& names_;
  QWidget* focused_ = nullptr;
};

// The dialog for 仕様 type `pattern` (0..4) of FgHokyoSpecs().
QDialog* CreateJointDialog(int pattern, const TInputDefaultsRec& names, QWidget* owner);

}  // namespace mirn
