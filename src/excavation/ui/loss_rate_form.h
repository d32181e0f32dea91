#pragma once
// TLossRateForm: the dialog of the extra-digging condition register, the
// member kinds that get excavation frames and the current ground level.
// Created per use with the plan window as owner and shown modally; however
// it is closed, the choices go to the plan window (CondDicided) and the
// register is written to the working folder.
#include <QDialog>
#include <QGroupBox>
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/extra_digging_register.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mirn::plan {
class PlanView;
}

namespace mirn::excavation {

// A titled group of exclusive radio items with an item index (-1 = none).
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent);
  int itemIndex() const;
  void setItemIndex(int index);
  // As a click of the user on item `index`.
  void clickItem(int index);
  int count() const;
  // New items (none chosen); the title too when given.
  void setItems(const QStringList& items);

 signals:
  void clicked();

 private:
  QButtonGroup* group_;
};

struct LossRateContext {
  RegisterGroup* reg = nullptr;
  ExcavationGroup* exca = nullptr;  // YoboriIndex, YoboriTargets, CurrentGL
  float floorSlGl = 0;              // SL-GL of the current floor (project header), m
  std::string workPath;
  std::string sharedPath;
  plan::PlanView* view = nullptr;
  // The working copy of the register was read as damaged: closing asks
  // before writing over it.
  bool registerDamaged = false;
};

class TLossRateForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "余掘条件、根切対象部材および現況GL設定";
  static constexpr const char* kDepthMissingMessage = "深さの入力が不足しています。";
  static constexpr const char* kUnitMessage = "単位はｍです。";
  static constexpr const char* kDeleteQuestionTail = "のデータを削除していいですか？";
  static constexpr const char* kSaveSharedQuestion = "余掘計算基準の全データを共有データに上書きしていいですか？";
  static constexpr const char* kDeleteAllQuestion =
      "余掘条件の全部のデータを削除していいですか？ただし積算基準の条件は残ります。";
  static constexpr const char* kLastConditionMessage = "余掘条件が１つしかないため削除できません。";
  static constexpr const char* kOverwriteDamagedQuestion =
      "「YoboriRegister.mrn」は壊れていたため読み込んでいません。\r\nいまの余掘条件で書き換えますか？";

  TLossRateForm(const LossRateContext& ctx, QWidget* owner = nullptr);

  // Controls.
  QCheckBox* CheckBox1;  // 独立基礎
  QCheckBox* CheckBox2;  // 地中梁
  QCheckBox* CheckBox3;  // 地中壁
  QCheckBox* CheckBox4;  // 耐圧版
  QCheckBox* CheckBox5;  // 土間スラブ
  QLabel* Label13;
  QLineEdit* edGLatSite;
  QComboBox* cbxRegister;
  QLineEdit* edyoboriname;
  QLabel* lblNumber;
  QTableWidget* sgrRegister;
  QTableWidget* sgrDepth;
  RadioGroup* rgD;
  RadioGroup* rgRow;
  RadioGroup* rgKoubai;
  QLineEdit* edHaba;
  QLineEdit* edBu;
  QLineEdit* edDO;
  QLineEdit* edM;
  QPushButton* Button1;  // 新規
  QPushButton* Button2;  // 決定 of the whole dialog
  QPushButton* Button3;  // 削除
  QPushButton* Button4;  // 決定 of the condition
  QPushButton* Button5;  // 式作成
  QPushButton* Button6;  // 取消・抹消
  QPushButton* Button7;  // 共有へ保存
  QPushButton* Button8;  // 全削除

  std::int32_t RegIndex = 0;
  std::int32_t RegRow = 0;

  // Handlers.
  void FormShow();
  // CondDicided, then the working copy of the register; false when the
  // ground level does not convert (the dialog then stays open). A copy of
  // the register that cannot be written is told, here and in the two
  // buttons that write the shared copy.
  bool FormClose();
  void Button2Click();
  bool CondDicided();
  void Button1Click();
  void Button4Click();
  void Button5Click();
  void Button3Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void cbxRegisterChange();
  void edyoborinameKeyDown(int key);
  void rgDClick();
  void rgRowClick();
  void sgrRegisterClick();
  void sgrDepthKeyDown(int key);
  void rgKoubaiClick();
  void edBuKeyDown(int key);
  void edDOKeyDown(int key);
  void edMKeyDown(int key);
  void edHabaKeyDown(int key);

  void ShowConditionRows(int mode, int rows);
  void ShowRegisterRecord();

  // Text of a grid cell (column, row), "" when empty.
  static std::string Cell(QTableWidget* grid, int col, int row);
  static void SetCell(QTableWidget* grid, int col, int row, const std::string& text);
  // The control last given the focus by a handler.
  QWidget* FocusedControl() const { return focused_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int r) override;

 private:
  void FocusTo(QWidget* w);
  void RefillCombo();
  void UpdateNumber();
  void DeleteShown();
  // Writes the register to the copies asked for; one message names each
  // copy that could not be written.
  void WriteRegister(bool work, bool shared);
  void ClearGrid(QTableWidget* grid);
  int RecordCount() const;
  // The formula and caption columns 80 pixels wide, wider where a text
  // needs it, and the grid showing every column.
  void SizeTextColumns();

  LossRateContext ctx_;
  std::uint8_t RegReady = 0;
  bool closing_ = false;
  QWidget* focused_ = nullptr;
};

}  // namespace mirn::excavation
