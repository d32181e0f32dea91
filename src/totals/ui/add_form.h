#pragma once
// TAddForm: the totals, correction and print window. The item grid, the
// per-floor grid and the detail grid show the texts of the totals model; the
// window paints them, hands every edit, key and command to the engine
// (totals_model.h, detail_commands.h, merge_rows.h, output_commands.h) and
// paints again. The gathering of the floors and the reload command are
// plugged in from outside (SetFloorGatherer on the model, SetReloadCommand).
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "totals/detail_commands.h"
#include "totals/output_commands.h"
#include "totals/totals_model.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mirn {

class StringGrid;

namespace totals {

class TAddForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kReloadCaption = "最新の土工事結果を呼び込む";
  static constexpr const char* kReloadingCaption = "呼び込み中";
  static constexpr int kPrintSetFolded = 96, kPrintSetOpen = 400;
  static constexpr int kPanel7Folded = 36, kPanel7Open = 232;

  // The reload "最新の土工事結果を呼び込む": gathers the floors again into
  // the model in the mode of rgRecalcMode (0 overwrite, 1 add, 2 keep the
  // rows the user added), asking its question first; true when the rows
  // were gathered (false when cancelled or failed).
  using ReloadCommand = std::function<bool(TotalsModel& model, int mode)>;

  explicit TAddForm(ProgramState& program, QWidget* owner = nullptr);
  ~TAddForm() override;

  TotalsModel& Model() { return model_; }
  DetailCommands& Commands() { return commands_; }
  void SetReloadCommand(ReloadCommand command) { reload_ = std::move(command); }

  // --- Controls ----------------------------------------------------------------
  QFrame* pnPrintSet = nullptr;
  QFrame* Panel7 = nullptr;
  QPushButton* Button1 = nullptr;  // 出力設定 / 設定閉じる
  QPushButton* Button2 = nullptr;  // 設定
  QPushButton* Button3 = nullptr;  // 最新の土工事結果を呼び込む
  QPushButton* Button4 = nullptr;  // item order 標準設定
  QPushButton* Button5 = nullptr;  // item order クリア
  QPushButton* Button6 = nullptr;  // 全部抹消
  QPushButton* Button7 = nullptr;  // 深さ順に並べる
  QPushButton* Button8 = nullptr;  // 印刷
  QPushButton* Button9 = nullptr;  // CSV
  QPushButton* Button10 = nullptr;  // part order 標準設定
  QPushButton* Button11 = nullptr;  // part order クリア
  QPushButton* Button12 = nullptr;  // プリンタ詳細
  QPushButton* BitBtn1 = nullptr;   // 同じ項目をまとめる(1～７の項目）
  QPushButton* BitBtn2 = nullptr;   // 同じ項目をまとめる(８～の項目）
  QCheckBox* cbPrint1 = nullptr;
  QCheckBox* cbBui = nullptr;
  QCheckBox* cbKai = nullptr;
  QCheckBox* cbBuiKai = nullptr;
  QCheckBox* cbPrint2 = nullptr;
  QCheckBox* cbPrint3 = nullptr;
  QCheckBox* IsNoMemo = nullptr;
  QCheckBox* cbPrint4 = nullptr;
  QCheckBox* cbPage = nullptr;
  QComboBox* cbTitle = nullptr;
  QLineEdit* edPage = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // 総掘で浮いた部材下の埋戻量を詳細表示する
  QCheckBox* CheckBox2 = nullptr;  // Dで始まるスラブ
  QCheckBox* CheckBox3 = nullptr;  // スラブ
  QCheckBox* CheckBox4 = nullptr;  // 耐圧版
  QGroupBox* rgRecalcMode = nullptr;
  QButtonGroup* recalcButtons = nullptr;
  QGroupBox* rgZando = nullptr;
  QButtonGroup* zandoButtons = nullptr;
  StringGrid* sgrAddSum = nullptr;
  StringGrid* sgrAddDetail = nullptr;
  StringGrid* StringGrid1 = nullptr;  // per floor
  StringGrid* StringGrid2 = nullptr;  // part names
  StringGrid* StringGrid3 = nullptr;  // part order
  StringGrid* StringGrid4 = nullptr;  // item order
  QComboBox* cbTanni = nullptr;
  QComboBox* cbDetailFloor = nullptr;
  QLineEdit* edItem = nullptr;
  QLineEdit* Edit1 = nullptr;  // 建築面積
  QLabel* Label1 = nullptr;
  QLabel* Label5 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* cut1 = nullptr;
  QAction* copy1 = nullptr;
  QAction* paste1 = nullptr;
  QAction* Delete1 = nullptr;

  // --- Handlers --------------------------------------------------------------------
  void FormShow();
  // Writes the window's files; false when the window stays open.
  bool FormClose();

  void sgrAddSumClick(int row);
  void sgrAddSumEnterKey();
  void sgrAddSumExit();
  void cbTanniClick(int index);
  // A key in the detail grid; true when handled.
  bool sgrAddDetailKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void sgrAddDetailExit();
  void sgrAddDetailMouseDown();
  void sgrAddDetailMouseUp(int x, int y);
  void sgrAddDetailDblClick();
  void cbDetailFloorClick(int index);
  void cut1Click();
  void copy1Click();
  void paste1Click();
  void Delete1Click();
  void Button6Click();
  void Button7Click();
  void BitBtn1Click();
  void BitBtn2Click();

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void rgZandoClick(int index);
  void CheckBox2Click();
  void cbTitleEnter();
  void StringGrid2Enter();
  void StringGrid3Enter();
  void StringGrid3Exit();
  void StringGrid4Enter();
  void StringGrid4Exit();
  void Button4Click();
  void Button5Click();
  void Button10Click();
  void Button11Click();
  void Button8Click();
  void Button9Click();
  void Button12Click();

  // Paints every grid and label from the model.
  void ShowModel();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  QWidget* BuildPrintPanel();
  QWidget* BuildLeftColumn();
  QWidget* BuildRightColumn();
  void SetUpGrids();
  void PaintItemGrid();
  void PaintDetailGrid();
  void PaintFloorGrid();
  void PaintPartNames();
  void PaintOrderGrids();
  void PaintLabels();
  // Ends an edit in place of `grid`, its text stored into the cell.
  void CommitEditor(StringGrid* grid);
  void UnfoldForOutput();
  // The settings panels folded or unfolded by `fold`; the window follows
  // them within the screen and, folded again, takes back the height it had.
  void FoldPanels(const std::function<void()>& fold);
  bool PanelsFolded() const;
  OutputChoices Choices() const;
  OutputSettings Settings() const;
  void OnFocusChanged(QWidget* old, QWidget* now);

  TotalsModel model_;
  DetailCommands commands_;
  ReloadCommand reload_;
  bool shown_ = false;
  bool painting_ = false;
  int foldedHeight_ = 0;  // the window's height before the panels unfolded
};

// The window for the main window's "集計／補正／印刷", gathering the floors'
// results (and reloading them) through the calculation window.
TAddForm* CreateAddForm(ProgramState& program, QWidget* owner);

}  // namespace totals
}  // namespace mirn
