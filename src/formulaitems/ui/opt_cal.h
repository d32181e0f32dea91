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

#include "formulaitems/opt_section_pictures.h"
#include "formulaitems/opt_sections.h"
#include "formulaitems/opt_sheet.h"
#include "specs/spec_records.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mirn {

class PaintBox;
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

  static constexpr const char* kCancelCaption = "キャンセル";

  OptSheet& Sheet() { return sheet_; }
  OptSections& Sections() { return sections_; }
  int Kind() const { return sheet_.Kind; }

  // What the print button reaches after storing and writing the entries:
  // the printout of the kind's entries on ThePrinter().
  std::function<void(TOptCal&)> PrintSheets;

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

  // The section area (pnListBase): height 0 while the formula grids are in use.
  QWidget* pnSection = nullptr;
  QWidget* pnMice_ReBar1 = nullptr;
  QLabel* pnReBar1Head = nullptr;
  PaintBox* pbMice_ReBar1 = nullptr;
  StringGrid* sgrReBar1Edit = nullptr;
  QWidget* pnMice_ReBar2 = nullptr;
  QLabel* Panel2 = nullptr;
  PaintBox* pbMice_ReBar2 = nullptr;
  StringGrid* sgrReBar2Edit = nullptr;
  QWidget* pnListEdit = nullptr;
  StringGrid* sgrListEdit = nullptr;
  QComboBox* cbStepType = nullptr;
  QLineEdit* edStepList = nullptr;
  // The editors of the two size tables, laid over their current cell.
  std::array<QLineEdit*, 3> SizeEditors{};  // [1], [2]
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
  MiceLabels Mice;
  int StepCol = 1, StepRow = 1;  // cell of the bar or size table in edit
  int SizeTable = 1;             // size table whose editor is in use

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
  // --- Section input ---------------------------------------------------------------
  bool SectionInputOpen() const;
  void bnToListClick();
  void bnToFormulaClick();
  void btREinputClick();
  void DrawMicePanels();
  void SetMiceTableTitles();
  void FillSectionSizes();
  void FillSectionBars();
  void cbStepTypeChange(int index);
  void sgrListEditClick(int col, int row);
  void PlaceStepEditor(int col, int row);
  // The keys of the bar table's editor and of a size table's editor; true when handled.
  bool StepEditorKey(int key);
  bool SizeTableKey(int table, int key);
  // The size table's editor on (col, 1), focused.
  void FocusSizeCell(int table, int col);
  void HitMiceLabel1(int x, int y);
  void HitMiceLabel2(int x, int y);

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
  void BuildSectionArea();
  void CloseSectionInput();
  void LayOutSectionArea();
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
  OptSections sections_{sheet_};
  int listButtonWidth_ = 0;
  std::string sharedPath_;
  bool shown_ = false;
  bool everShown_ = false;
  bool filling_ = false;  // grids are being filled: clicks are ignored
};

}  // namespace mirn
