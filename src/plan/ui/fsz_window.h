#pragma once
// TFsz: the earthwork plan window. It shows one floor of the earthwork range
// at a time, computes its excavation and keeps every floor's results in the
// per-floor files; the engine work goes through PlanSession, the drawing
// through the plan repaint on the paint box's canvas.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/program_state.h"
#include "excavation/plan_view.h"
#include "plan/exca_print.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "plan/plan_tool.h"
#include "plan/tool_controls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace mirn {
class PaintBox;
}

namespace mirn::excavation {
class RadioGroup;
class TLossRateForm;
}  // namespace mirn::excavation

namespace mirn::plan {

class TFsz : public QDialog, public ToolControls {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "土工事　根切伏図";
  static constexpr const char* kMountFloorMessage = "敷地内盛土は地上面（G.L.）でのみ計算できます。";
  static constexpr const char* kMountBorderMessage = "境界線を設定してから敷地内盛土が計算できます。";
  static constexpr const char* kNoBorderMessage = "指定階では境界線が設定されていません！";
  static constexpr const char* kBorderAgainQuestion = "（注）隣地境界線は設定済みです。隣地境界線を設定し直しますか？";
  static constexpr const char* kInitialiseQuestion = "注意）現在の根切データを初期化します！本当によろしいですか？";

  TFsz(ProgramState& state, QWidget* owner = nullptr);
  ~TFsz() override;

  // Runs the modal dialogs the window opens; tests replace it.
  using DialogRunner = std::function<void(QDialog&)>;
  static DialogRunner& TestDriver();

  // Controls.
  QComboBox* cbFloor;
  // BitBtn1 D調整, BitBtn2 H調整, bbItem3 追加, BitBtn4 総掘, bbItem4 境界,
  // bbStLineAdd 断面, bbXingDel 寸法, bbXingOffLine 色分, bbRLineAdd 根切図,
  // bbLineDel 初期化, bbZoom 枠長, bbSizeOrg 全図.
  QPushButton* ToolButtons[12];
  PaintBox* pbFszH;
  PaintBox* pbXStreet;
  PaintBox* pbYStreet;
  QScrollArea* sbFszH;
  // The vertical section panel under the plan (height 0 while hidden).
  QWidget* pnFszVBottom;
  PaintBox* pbFszVBottomL;

  // Side panel. The optional panels get their height per mode
  // (SetModeCaptions); PanelHeight reads it back, 0 while hidden.
  QWidget* pnExcaBasicCond;  // condition, target members, bbItem2
  QLabel* pnExcaCond;
  QLabel* pnObjParts;
  QPushButton* bbItem2;  // 根伐計算条件の指定・変更
  QWidget* Panel3;       // the calculation button
  QPushButton* bbItem6;  // 根伐計算
  QWidget* Panel1;       // undo and end of input
  QPushButton* bbItem1;  // 元に戻す (also 再指定, 枠再指定, ひとつ戻す)
  QPushButton* bbEnd;    // 入力終了 (bnAddExcaCancel)
  QWidget* pnBDandMSR;   // check boxes 1 to 4
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  excavation::RadioGroup* rgDisplayCond;
  excavation::RadioGroup* RadioGroup2;
  excavation::RadioGroup* RadioGroup1;
  excavation::RadioGroup* RadioGroup3;
  excavation::RadioGroup* RadioGroup4;
  excavation::RadioGroup* RadioGroup6;
  excavation::RadioGroup* RadioGroup7;
  QWidget* pnCLine;  // the target of the mode
  QLabel* Label2;
  QLineEdit* Edit5;
  QWidget* pnVsecDrawKB;
  QPushButton* Button2;  // 根切図反映
  QPushButton* Button3;  // 反映取消
  QWidget* Panel2;       // mouse move step
  QLabel* Label3;
  QComboBox* ComboBox1;
  QWidget* pnMoveMeasure;  // X, Y offsets; body-frame boundary
  QLabel* Label6;
  QLineEdit* Edit1;
  QLabel* Label7;
  QLineEdit* Edit2;
  QCheckBox* CheckBox7;
  QLineEdit* Edit4;
  QWidget* pnDepthDisp;
  QPushButton* Button1;  // 枠内根切深
  QWidget* pnDepthInput;
  QLabel* Label8;
  QLineEdit* Edit3;
  QWidget* Panel5;  // 対象項目
  QComboBox* ComboBox2;
  QWidget* Panel6;  // boundary copy
  QComboBox* ComboBox3;
  QPushButton* Button4;  // 境界線コピー
  QWidget* pnSLGL;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;
  QLabel* lbListCaption;
  QProgressBar* ProgressBar1;  // laid over the list caption while a pass runs
  QListWidget* lbxListName;
  QLabel* lbSLGL;
  QPlainTextEdit* Memo1;
  QPushButton* pnHelp;  // Help / Vol
  QLineEdit* edDumyDel;  // takes the focus at a selection reset
  // Hidden dump panel.
  QWidget* Panel9;
  QPushButton* DumpButtons[5];  // Button5 .. Button9
  QTableWidget* StringGrid1;

  // The height the mode gave a panel; 0 while it is hidden.
  static int PanelHeight(const QWidget* panel);

  PlanSession& Session() { return *session_; }
  PlanTools& Tools() { return *tools_; }

  // Handlers.
  void FormShow();
  void cbFloorChange();
  void bbItem2Click();
  void bbItem6Click();
  // False when the floor could not be saved and the user keeps the window.
  bool FormClose();
  void RepaintAll();
  RepaintOptions Options() const;
  void RefillList();
  void SetModeCaptions();
  // 移動制約 shown with its constraint items (Ｆｒｅｅ after the dimension
  // modes' editing items).
  void ShowMoveConstraint();
  void ShowModeHelp();
  void bnAddExcaCancelClick();
  void bbItem1Click();
  // A tool button of the tool bar: the tool's mode with its side panel.
  void StartTool(ToolButton button);
  // 対象項目: the total item of the free frame tool.
  void ComboBox2Change();
  void lbxListNameClick(int row);
  void DumpClick(DumpList list);  // Button5 .. Button9
  void Edit1KeyEnter();     // Enter in X: the value copied into Y
  void Edit2KeyEnter();     // Enter in Y: the typed point of the mode
  void RadioGroup3Click();  // sub-mode
  void RadioGroup4Click();  // dimension editing: move or delete
  void RadioGroup7Click();
  void CheckBox7Click();    // boundary from the body outline
  void Button4Click();      // 境界線コピー
  void bbLineDelClick();   // 初期化
  void bbZoomClick();      // 枠長
  void bbSizeOrgClick();   // 全図
  void Button1Click();     // 枠内根切深 / the reference-line toggle
  void Button2Click();     // 根切図反映
  void Button3Click();     // 反映取消
  void RadioGroup6Click();  // 計測対象
  // The reflected grid lines in the element list.
  void ShowSectionLines();
  void OrderBoxClick(QCheckBox* box);  // CheckBox5, CheckBox6
  // 根切図: the print options window, shown modally.
  void bbRLineAddClick();
  // The ten editing buttons by the computed state.
  void EnableCalcButtons();
  // Only the active tool's button enabled.
  void ShowPlanModeButtons();
  QPushButton* ButtonOf(ToolButton b) const;

  // PlanView.
  void SetComboBox3Items(const std::vector<std::string>& items, int selected) override;
  void SetComboBox3Enabled(bool enabled) override;
  void SetButton4Enabled(bool enabled) override;
  void SetPnExcaCondText(const std::string& text) override;
  void SetPnObjPartsText(const std::string& text) override;
  void SetLbSLGLText(const std::string& text) override;
  void SetBbItem2Enabled(bool enabled) override;
  void SetBbItem2FontColor(std::uint32_t color) override;
  void SetBbItem6Enabled(bool enabled) override;
  void SetBbItem6FontColor(std::uint32_t color) override;
  void SetButton1Enabled(bool enabled) override;
  void SetLbListCaptionText(const std::string& text) override;
  void ClearLbxListName() override;
  void SetLbxListNameLines(const std::vector<std::string>& lines, int selected) override;
  void SetLbxListNameItems(const std::vector<std::string>& lines, const std::vector<std::int32_t>& elements,
                           int selected) override;
  void ShowListProgress(int max) override;
  void SetListProgress(int position) override;
  void HideListProgress() override;

  // ToolControls.
  std::string Text(Ctl c) const override;
  void SetText(Ctl c, const std::string& text) override;
  int ItemIndex(Ctl c) const override;
  void SetItemIndex(Ctl c, int index) override;
  void ClickItem(Ctl c, int index) override;
  bool Checked(Ctl c) const override;
  void SetChecked(Ctl c, bool checked) override;
  bool Enabled(Ctl c) const override;
  void SetEnabled(Ctl c, bool enabled) override;
  void SetReadOnly(Ctl c, bool readOnly) override;
  void SetColour(Ctl c, Colour colour) override;
  void SetFontColour(Ctl c, Colour colour) override;
  void Focus(Ctl c) override;
  std::vector<std::string> ListLines() const override;
  std::vector<std::int32_t> ListElements() const override;
  int ListIndex() const override;
  void SetListIndex(int index) override;
  void RedrawPlan() override;
  Canvas* PlanCanvas() override;
  void SetPlanCursor(PlanCursor cursor) override;
  void RepaintSection() override;
  PlanViewport Viewport() const override;
  void SetViewport(const PlanViewport& view, bool fill) override;
  QWidget* Widget(Ctl c) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Esc goes to the tool of the mode; the window stays open.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ResetSelection();
  // FormShow's work: the files read, the controls filled. False when the
  // window refuses to open.
  bool OpenSession();
  // The mouse step and the X, Y offsets.
  std::vector<QWidget*> MoveControls() const;
  // The controls of the dimension or extra-digging sub-mode enabled for it
  // (moving, direct entry or editing), the others disabled.
  void EnableSubModeControls(std::int32_t mode);
  // The section strip's painting and the 根切図 button.
  void WireSectionAndPrint();
  PrintContext PrintContextOf() const;
  void SetPanelHeight(QWidget* panel, int height);
  std::vector<QWidget*> OptionalPanels() const;

  ProgramState& state_;
  std::unique_ptr<PlanSession> session_;
  std::unique_ptr<PlanTools> tools_;
  bool shown_ = false;
  bool closed_ = false;
  bool refusing_ = false;
};

}  // namespace mirn::plan
