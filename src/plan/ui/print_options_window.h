#pragma once
// TFsz_Prt "伏図印刷": what the printed excavation drawing of the current
// floor shows, the printer scale calibration and the print. Its values are
// kept from one showing to the next in "FszMesuring.mrn" in the program
// folder.
#include <QDialog>

#include "plan/exca_print.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace mirn::plan {

class TFsz_Prt : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "伏図印刷";

  TFsz_Prt(TFszStore& store, MemberWalk& walk, const PrintContext& context, std::string sharedPath,
           QWidget* owner = nullptr);
  ~TFsz_Prt() override;

  QLabel* lbFszPrint;
  QLineEdit* edScale;
  QPushButton* bbtb974;  // 縮 尺 設 定
  QPushButton* BitBtn1;  // 縮 尺 確 認
  QPushButton* bbtb972;  // 印刷実行
  QPushButton* bbLetterApo;
  QPushButton* bbtb973;  // プリンタ詳細
  QWidget* pnFszPrtPartApo;
  QWidget* pnFszPrtLetter;
  QCheckBox *cbFszPrtCol, *cbFszPrtBeam, *cbFszPrtWall, *cbFszPrtFs, *cbFszPrtSlab, *cbFszPrtSNum,
      *cbFszPrtExcaAll;
  // CheckBox0 ☆根切図印刷 .. CheckBox8 ☆境界線の表示.
  QCheckBox* CheckBox[9];
  QSpinBox *seFixLetter, *seColLine, *seBeamLine, *seWallLIne, *seColLetter, *seBeamLetter, *seWallLetter,
      *seRSlabLetter, *seSlabletter;

  void FormShow();
  void FormClose();
  PrintCommandResult bbtb972Click();
  void bbLetterApoClick();
  void bbtb973Click();
  bool bbtb974Click();
  bool BitBtn1Click();

  PrintOptions& Options() { return options_; }
  std::uint8_t LetterPanelShown = 0;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  PrintControls Controls() const;
  void ApplyControls(const PrintControls& c);
  void ShowPage(bool letters);

  TFszStore& store_;
  MemberWalk& walk_;
  PrintContext context_;
  std::string sharedPath_;
  PrintOptions options_;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace mirn::plan
