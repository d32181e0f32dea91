#pragma once
// TOptCal: the formula sheet. One formula kind at a time, one entry at a
// time: the entry header on top, eleven grids of formula rows below, each
// edited through a single-line editor laid over the cell. The entries, the
// rules and the files are the engine's (formulaitems/opt_sheet.h); this
// window shows them and routes the user's keys and clicks.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "formulaitems/opt_sheet.h"
#include "specs/spec_records.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mirn {

class StringGrid;

class TOptCal : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kSectionListCaption = "断面リストの入力";
  static constexpr const char* kPrintQuestion = "印刷を開始してよろしいですか？";
  static constexpr const char* kSpecTypeFile = "ShiyoType.mrn";

  // workPath: the working folder; sharedPath: the program folder.
  TOptCal(std::string workPath, std::string sharedPath, QWidget* owner = nullptr);
  ~TOptCal() override;

  OptSheet& Sheet() { return sheet_; }
  int Kind() const { return sheet_.Kind; }

  // What the print button and the section-list button reach.
  std::function<void(TOptCal&)> PrintSheets;
  std::function<void(TOptCal&)> OpenSectionPanels;

  // --- Controls ---------------------------------------------------------------
  std::array<QPushButton*, kOptKindCount + 1> KindButtons{};  // btF..btZ3, [1..11]
  std::array<QLineEdit*, kOptKindCount + 1> CountEdits{};     // edFnum..edZ3num
  std::array<QPushButton*, 4> RenameButtons{};                // BitBtn1..3, [1..3]
  QLabel* lblSecShow = nullptr;
  QLineEdit* edBuiName = nullptr;

  QLineEdit* edNumOpt = nullptr;
  QLineEdit* edName = nullptr;
  QLineEdit* edMember = nullptr;
  QComboBox* cbFromFL = nullptr;
  QComboBox* cbToFL = nullptr;
  std::array<QLineEdit*, 3> edNumeral{};  // edNumeralA..C
  QLineEdit* edAnchor = nullptr;
  QLineEdit* edJoint = nullptr;
  QLineEdit* edyocho = nullptr;
  QLineEdit* edGas = nullptr;
  QLineEdit* edMemo = nullptr;

  std::array<StringGrid*, kOptGridCount + 1> Grids{};       // [1..11] by grid number
  std::array<QLineEdit*, kOptGridCount + 1> GridEditors{};  // edGrid1..11
  StringGrid* sgrConName = nullptr;
  StringGrid* sgrKataName = nullptr;
  std::array<QPushButton*, 4> MemoButtons{};  // btConMemo, btKataMemo, btIronMemo at [1..3]

  QWidget* pnSection = nullptr;  // holds the section panels when they are open
  QWidget* pnCalFormBase = nullptr;
  std::array<QWidget*, 3> Bands{};
  std::array<QFrame*, 2> Bevels{};

  QPushButton* bnToFormula = nullptr;
  QPushButton* bnToList = nullptr;
  QPushButton* btnIni = nullptr;
  QPushButton* btnErase = nullptr;
  QPushButton* btBack = nullptr;
  QPushButton* btFore = nullptr;
  QComboBox* cbCopyOpt = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btREinput = nullptr;
  QPushButton* btNext = nullptr;

  // --- State --------------------------------------------------------------------
  std::array<std::uint8_t, 4> MemoShown{};  // [1..3]
  std::uint8_t MiscNamesEdited = 0;
  int MiscNameSlot = 0;
  int LstGridCol = 1, LstGridRow = 1;
  TSpecTypeRec SpecTypes;

  // --- Handlers -------------------------------------------------------------------
  void FormShow();
  void FormActivate();
  void btFClick(int kind);
  void NextKind();
  void btNextClick();
  void btBackClick();
  void btForeClick();
  void btnIniClick();
  void btnEraseClick();
  void cbCopyOptEnter();
  void cbCopyOptClick(int index);
  void Button1Click();
  void MemoToggle(int grid);
  void RenameMiscKind(int slot);
  void edBuiNameCommit();
  // A click on a grid cell (col, row).
  void GridClick(int grid, int col, int row);

  void NewOptEntry();
  void ShowOptHeader();
  void ShowOptEntry();
  void ShowOptCounts();
  void ClearOptGrids();
  void ShowKindLabel();
  void EditGridCell();
  void ShowGridEditor(int col, int row);
  void RecalcGridRow(int grid, int row);
  // The keys of a grid editor; true when handled.
  bool GridEditorKey(int grid, int key, Qt::KeyboardModifiers modifiers);
  // The keys of a header edit or floor box; true when handled.
  bool HeaderKey(QWidget* field, int key, Qt::KeyboardModifiers modifiers);
  void HeaderExit(QWidget* field);
  // The grid whose editor is e, 0 when none.
  int GridOfEditor(const QObject* e) const;
  int CurrentGrid() const { return sheet_.CurrentGrid; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildGridPanel(int grid, QWidget* parent);
  void SetUpGrids();
  void FillFloorLists();
  void LayOutBands();
  void LayOutColumns();
  void HideEditor(int grid);
  void ApplyMove(const OptCellMove& m);
  void ClearRow(int grid);
  void FormClose();
  void FocusWidget(QWidget* w);

  OptSheet sheet_;
  std::string sharedPath_;
  bool shown_ = false;
  bool everShown_ = false;
  bool filling_ = false;  // grids are being filled: clicks are ignored
};

}  // namespace mirn
