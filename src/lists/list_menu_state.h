#pragma once
// The working store of the section-list window: every section list in
// memory, one edit copy per member kind, the kind and position in edit, and
// the window's controls as values (grids as tables of cell texts with their
// current cell, the name box, check boxes and combos, the in-place editors
// and the control that holds the focus). The routines here are the window's
// rules; the window only mirrors this state into its widgets and passes its
// events in, so every rule runs in tests without a window.
//
// Kinds are the window's tab numbers (SectionKind): 1 footing, 2 column,
// 3 girder, 4 mat slab, 5 slab, 6 wall, 7 footing column. Columns, girders
// and footing columns keep one list per floor; the others one list.
// Program() gives CurrentFloor, FloorCount and the basement count.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/formula.h"
#include "lists/section_lists.h"
#include "lists/section_records.h"
#include "specs/input_defaults.h"
#include "specs/spec_records.h"

namespace mirn {

// Controls that can hold the focus.
enum class ListControl {
  None,
  NameBox,       // cbLstName
  SizeGrid,      // sgrSize
  SizeEditor,    // edInp
  IronGrid,      // sgrIron
  IronEditor,    // edIron1
  SizeExGrid,    // sgrSizeE
  SizeExEditor,  // edSizeE
  ExtraGrid,     // sgrExtra
  ExtraEditor,   // edExtra
  AddGridC,      // sgrAddC
  AddGridK,      // sgrAddK
  AddGridT,      // sgrAddT
  AddEditor1,    // edAdd1
  AddEditor2,    // edAdd2
  AddEditor3,    // edAdd3
  NextButton,    // btNext "登録 /次へ"
  CopyBox,       // cbCopy
  OpenGrid,      // sgrSlabOpen / sgrRPlateOpen
  EndEdit,       // the end-setting edits of the slab tabs
};

// A cell of the rebar grid: its notation (1 diameter, 2 count or pitch,
// 3 multiplier; 0 none) and its rebar slot.
struct RebarCell {
  int type = 0;
  int slot = 0;
  bool operator==(const RebarCell&) const = default;
};

// Keys the in-place editors pass on.
enum class ListKey { Enter, Space, Left, Right, Up, Down, Delete, F1 };

// Directions of a cursor move.
enum MoveCode : int { kMoveNext = 1, kMoveUp = 2, kMoveDown = 3, kMoveLeft = 4, kMoveRight = 5, kMoveEnter = 6 };

// A string grid: cell texts with the titles in row 0 and column 0.
struct CellGrid {
  int RowCount = 0;
  int ColCount = 0;
  int Col = 1;  // current cell
  int Row = 1;
  std::vector<std::string> Cells;  // row by row

  // New size with every cell empty.
  void SetSize(int rows, int cols);
  // Throws std::out_of_range outside the grid.
  std::string& Cell(int col, int row);
  const std::string& Cell(int col, int row) const;
  void ClearData();  // every cell below and right of the titles
};

// An edit control laid over a grid cell. Texts are UTF-8; MaxLength and the
// caret count CP932 bytes as the fields do.
struct CellEditor {
  bool Visible = false;
  int Col = 0;  // the cell it lies over
  int Row = 0;
  std::string Text;
  std::size_t Caret = 0;  // byte offset into Text
  bool AllSelected = false;
  std::size_t MaxLength = 0;  // 0: no limit
  bool ImeOpen = false;
};

struct NameBoxState {
  std::string Text;
  std::vector<std::string> Items;
  std::size_t Caret = 0;
};

// Check boxes of the window.
enum class ListCheck : int {
  CalCon, CalKata, CalDo,                  // "コ", "型", "土"
  MochiS, BendS1, BendL1, BendS2, BendL2,  // slab tab
  MochiR, BendS1R, BendL1R, BendS2R, BendL2R,  // mat-slab tab
  Count
};

// Answer of a look-up by name.
struct NameLookup {
  enum Result { Found, None, Refused } result = None;
  int index = 10000;  // the section found; 10000 otherwise
  bool operator==(const NameLookup&) const = default;
};

// The bar diameter in mm that a rebar name gives (its digits and points:
// "D13" 13, "D9.5" 9.5); 0 for index 0, an index outside the table or a
// name without a number.
double RebarKindDiameter(int kind);

// A marker on the added-rebar grid's heading telling that joints are added
// automatically: its name ("pnJoint", "pnJointL", ...) and its place (0 the
// middle of the formula column, 1 and 2 that plus 20 and 40 pixels).
struct JointMarker {
  std::string name;
  int place = 0;
  bool operator==(const JointMarker&) const = default;
};
// The markers a kind shows by the joint flags of the input defaults.
std::vector<JointMarker> JointMarkersOf(int kind, const TInputDefaultsRec& defaults);

class ListMenuState {
 public:
  ListMenuState();

  // The list routines' view of the project, from Program().
  static SectionListsContext Context();

  // ---- State ---------------------------------------------------------
  int ListKind = kKindFooting;
  int RecordIndex = 0;
  SectionLists Lists;

  TFootingSecRec EditFooting;
  TColumnSecRec EditColumn;
  TBaseColumnSecRec EditBaseColumn;
  TGirderSecRec EditGirder;
  TNunoNameRec EditNunoName = TNunoNameRec::Of(kNoStripFooting);
  // Until a section of the kind is shown, the supplements are a new section's.
  TSlabSecRec EditRPlate;
  TSlabVoidRec EditRPlateVoid = TSlabVoidRec::NewSupplement(true);
  TSlabSecRec EditSlab;
  TSlabVoidRec EditSlabVoid = TSlabVoidRec::NewSupplement(false);
  TWallSecRec EditWall;

  int CopyFloor = 0;
  int FiguresChanged = 0;
  std::uint8_t NameDroppedDown = 0;
  std::uint8_t TabSwitching = 0;
  // Memo column of the added-quantity grids 1..3 (index 0 unused): 1 = memo
  // shown, result hidden.
  std::array<std::uint8_t, 4> AddMemoShown{};
  std::uint8_t AddGridClickLock = 0;
  bool FootColCreated = false;
  int LstGridCol = 0;
  int LstGridRow = 0;
  int MoveDir = kMoveNext;
  TSpecTypeRec SpecTypes;
  TFormula Formula2;

  // ---- Controls --------------------------------------------------------
  CellGrid sgrSize, sgrSizeE, sgrIron, sgrExtra;
  std::array<CellGrid, 4> sgrAdd;  // 1 concrete, 2 formwork, 3 rebar
  CellEditor edInp, edIron1, edSizeE, edExtra;
  std::array<CellEditor, 4> edAdd;  // 1..3
  NameBoxState cbLstName;
  std::string edNumber;  // "No" + position
  std::string lblMax;    // the section count
  int cbKatawakuIndex = 0;
  int cbConcreteIndex = 0;
  int cbLstFloorIndex = 0;
  int cbCopyFlIndex = 0;
  ListControl Focus = ListControl::None;
  int FocusMoves = 0;  // counts SetFocus calls: the window runs a control's enter rule after each

  // Section display and the tab's own controls.
  std::string edSection;                  // kind caption of the section
  std::array<int, 8> ShapeButton{};       // pressed shape button per kind (0 none)
  int rgCHoopIndex = -1, rgGHoopIndex = -1, rgHabaRangeIndex = -1, rgBCHabaIndex = -1;
  int rgStrIndex = -1, rgWallIndex = -1;
  int RadioGroup1Index = -1, rgMainBarHIndex = -1;  // footing-column top and bar rise
  std::string Edit2Text, edMainBarHText = "1.000";
  // End settings XU, YU, XD, YD of the slab (index 0) and mat-slab (1) tabs.
  std::array<std::array<std::string, 4>, 2> EndEdits{};
  CellGrid sgrSlabOpen, sgrRPlateOpen;  // opening grids, 6 rows x 7 columns
  bool VoidRowsShown = true;            // rows of void sections in the slab grids
  NameBoxState cbNbase;                 // strip-footing names of girders
  int cbNbaseIndex = -1;
  bool cbNbaseEnabled = false;
  NameBoxState cbCopy;
  bool FloorControlsEnabled = false;    // cbLstFloor, cbCopyFl, btUp
  bool EraseEnabled = true;             // bnErase

  bool Checked(ListCheck c) const { return checks_[static_cast<int>(c)]; }
  // Sets a check box as the program does: when the state changes its click
  // rule runs (a calculation box may untick itself again).
  void SetChecked(ListCheck c, bool on);
  // The user's click: the box toggles and its rule runs.
  void ClickCheck(ListCheck c);
  // Moves the focus; an in-place editor that loses it is hidden.
  void SetFocus(ListControl c);

  // The grid sizes of ListKind (titles included).
  void SetListGridSizes();

  // ---- Lists and the edit copy -----------------------------------------
  // Number of sections of a kind (of CurrentFloor for columns, girders and
  // footing columns); 1 for a kind outside 1..7.
  int SectionCount(int kind) const;
  int SectionCountOnFloor(int kind, int floor) const;

  void LoadEditRecord();
  // Appends (Index = count) or replaces the section at Index of Floor; the
  // count is shown. RecordIndex is not changed.
  void StoreEditRecord(int index, int floor);
  // Removes the section at RecordIndex and clears the edit copy; nothing
  // when RecordIndex is not below the count.
  void DeleteEditRecord();
  // The edit copy of ListKind zero-filled for a new section (girder: strip
  // footing "なし"; slabs: supplement cleared, end widths "S/4").
  void ClearEditRecord();
  // Switches and thicknesses of a new section, shown in the thickness grid.
  void ApplyNewSectionDefaults();
  // Which 1 concrete, 2 formwork, 3 earthwork.
  void SetCalcSwitch(int which, std::uint8_t value);
  void ShowCalcSwitches();
  void ShowFormworkKind();
  void ShowConcreteKind();
  void StoreFormworkKind();
  void StoreConcreteKind();
  void ShowMeshSwitch();
  void ShowBendSwitches();
  void FillNameList();
  // Loads the section at RecordIndex (when it exists) and shows it in every
  // grid and control of the tab; without showName the name box, the slab
  // caption and the void rows stay as they are.
  void ShowSectionRecord(bool showName = true);
  // Row and column captions of the kind's grids; every data cell emptied.
  void SetListGridCaptions();
  // Name of the section at index of ListKind (CurrentFloor for per-floor
  // kinds); empty beyond the count.
  std::string SectionNameAt(int index) const;
  void ShowShapeButtons(int shape);
  void ShowVoidRows(bool isVoid);
  bool IronRowHidden(int row) const;
  bool SizeExRowHidden(int row) const;
  // The rebar cell (col, row) of ListKind.
  RebarCell RebarCellOf(int col, int row) const;
  // The text of a rebar cell as shown (marks of empty rows set to their
  // defaults); "***" or "*****" for cells without input.
  std::string RebarCellText(int col, int row);

  // ---- Cursor and entry automation --------------------------------------
  void MoveSizeCell(int col, int row, int dir);
  void MoveIronCell(int col, int row, int dir);
  void SelectEditorNumber();
  void CopySizeForward(float value, int row, int col);
  void DefaultRebarCell(int col, int row, int slot, int type);
  void FillRebarRow(int col, int row, int slot, int type);
  // Parses text into slot with the routine of type and writes the result
  // into the rebar cell (col, row).
  void ParseRebarCell(const std::string& text, int slot, int type, int col, int row);
  // Keys of the size editor (edInp) and the rebar editor (edIron1).
  void SizeEditorKey(ListKey key);
  void IronEditorKey(ListKey key);
  // A click or key on a grid: its editor on the grid's current cell.
  void OpenSizeEditor();
  void OpenIronEditor();
  // Entering the size grid (a wall asks for double bars) and the rebar grid
  // (a slab asks for mesh bars).
  void SizeGridEnter();
  void IronGridEnter();
  // Figures to be drawn again (the window repaints them).
  void FiguresDirty();

  // ---- Tab options -------------------------------------------------------
  void ShapeButtonClick(int shape);
  void rgCHoopClick(int item);
  void rgGHoopClick(int item);
  void rgHabaRangeClick(int item);
  void rgBCHabaClick(int item);
  void rgStrClick(int item);
  void rgWallClick(int item);
  void cbNbaseChange(const std::string& text);
  // After the user's click on "土".
  void CalDoMouseUp();
  // End settings k = 0 XU, 1 YU, 2 XD, 3 YD of the tab in edit.
  void EndEditChange(int k, const std::string& text);
  void EndEditExit(int k);
  // Opening grid of the tab in edit (nullptr on other tabs).
  CellGrid* OpenGrid();
  void OpenPositionButton(const std::string& letter);
  void OpenDeductButton(bool deduct);
  void OpenGridEnter();
  // Stores the opening rows into the supplement; false (and nothing stored)
  // when a size is no number.
  bool OpenGridExit();
  void ShowOpenings();
  // Footing column: top of the column and rise of its main bars.
  void RadioGroup1Click(int item);
  void Edit2Exit();
  void Edit2Enter();
  void rgMainBarHClick(int item);
  void edMainBarHExit();
  void edMainBarHEnter();
  // "基礎柱の天端を他の基礎柱に適用する" / "主筋の立ち上げを他の基礎柱にも適用する".
  void ApplyBaseTopToFloor();
  void ApplyMainBarRiseToFloor();
  void btnBColumnClick();
  // The memo column of added grid g (1..3) on or off.
  void ToggleAddMemo(int g);

  // ---- Window frame -------------------------------------------------------
  // Opening: the list files checked, the kind in use, floor 1, lists read,
  // the new-section position.
  void FormShow();
  // Reads every kind's list files; when some are damaged, shows what is
  // wrong with each and asks whether the lists may be saved as read. Unless
  // the user agrees, the damaged kinds are never saved (columns and footing
  // columns go together: the footing columns follow the columns).
  void CheckListFiles();
  // Writes the lists of a kind unless their files were found damaged and the
  // user kept them; a file that cannot be written is reported.
  void SaveKindLists(int kind);
  // Kinds (1..7) not to be saved.
  std::array<bool, 8> SaveRefused{};
  void TabChanging();
  void TabChange(int kind);
  void StoreRule();
  void NewSectionPosition();
  void StripFootingNames();
  void ReadKindLists();
  void NameKeyEnter();
  void NameDropDown() { NameDroppedDown = 1; }
  void NameChange(const std::string& chosen);
  void CopyEnter();
  // Index of the floor name chosen in cbCopyFl (0 = top floor).
  void CopyFloorChange(int index);
  void CopyKeyEnter();
  void NextClick();
  void BackClick();
  void ForeClick();
  void DownClick();
  void UpClick(bool nbaseRule);
  void LstFloorChange(int index);
  void ReInputClick();
  void EraseClick();
  // Before the member list opens.
  void BeforeMemberList();
  // After the member list closed on kind `kind`.
  void AfterMemberList(int kind);
  void FormClose();
  // The name prefix of the kind ("F", "C", "FG"/"G", "FS", "S", "W").
  std::string KindPrefix() const;

  // ---- Names and copies ------------------------------------------------
  NameLookup FindSectionByName(const std::string& name, int floor);
  // Copies section source of fromFloor over the edit copy and stores it at
  // target of CurrentFloor; false when nothing was copied.
  bool CheckSectionCopy(int target, int source, int fromFloor, bool keepSourceName);
  // Range -99.99..99.99, then into the size field of (row, col).
  void StoreSizeValue(float value, int row, int col);
  void NormaliseListFloor();

  // ---- Rebar rows by slot ----------------------------------------------
  int RebarRowDiaCount(int slot) const;
  int RebarRowTimes(int slot) const;
  void SetRebarRowByPitch(int slot, std::uint8_t value);
  std::uint8_t RebarRowByPitch(int slot) const;
  // After a blank diameter: on to the next diameter cell or control.
  void SkipBlankRebarRow(int col, int row, int slot);

  // ---- Rebar notation --------------------------------------------------
  std::string FormatRebarValues(std::int32_t value1, std::int32_t value2, int diaCount, std::uint8_t isPitch,
                                int slot);
  static std::string FormatMultiplier(std::int32_t n);
  // store false: slot is the row 0..9 of the added rebar grid.
  std::string ParseRebarDiameter(const std::string& text, int slot, bool store);
  std::string ParseRebarValues(const std::string& text, int slot);
  std::string ParseRebarMultiplier(const std::string& text, int slot);
  std::string ToggleRebarPitch(int slot);
  bool RebarHasValues(int slot) const;
  void StoreRebarDiameters(int kind1, int kind2, int slot);
  void StoreRebarValues(std::int32_t value1, std::int32_t value2, int slot);
  void StoreRebarMultiplier(std::int32_t n, int slot);
  static bool IsBadNumberText(const std::string& text);
  // Default mark of a slot: 1 pitch, 0 count.
  std::uint8_t DefaultRebarMark(int slot) const;

  // ---- Added quantities (grid g: 1 concrete, 2 formwork, 3 rebar) -------
  void AddGridClick(int g);  // the grid's click: nothing while locked
  void SelectAddCell(int g);
  void PlaceAddEditor(int col, int row, int g);
  void AddEditKeyDown(ListKey key, int g, bool shift = false);
  void StoreAddCell(const std::string& text, int g, int row);
  void SetAddRebarKind(int kind, int row);
  void RecalcAddRow(int g, int row);
  // Empty text when refused (after its message).
  std::string CheckAddFormula(int g, int row, const std::string& text);
  // The bar diameter in mm of an added rebar row's kind; 0 when none.
  double AddRowDiameter(int row) const;
  void MoveAddCursor(int col, int row, int move, int g);
  void ShowAddRows();
  void ShowAddRow(int row);

  // ---- Cut sizes and thicknesses ---------------------------------------
  void SelectSizeExCell();
  void SelectExtraCell();
  void PlaceSizeExEditor(int col, int row, int move);
  void PlaceExtraEditor(int col, int row, int move);
  void SizeExKeyDown(ListKey key);
  void ExtraKeyDown(ListKey key);
  void StoreSizeExValue(float value, int row, int col);
  void StoreExtraValue(float value, int row, int col);
  void MoveSizeExCursor(int col, int row, int move);
  void MoveExtraCursor(int col, int row, int move);
  // The size and rebar editors on a cell (the window adds its skipping).
  void ShowSizeEditor(int col, int row, int dir);
  void ShowIronEditor(int col, int row, int dir);

  // ---- Floors and the bend check ---------------------------------------
  void FloorStepUp();
  void FloorStepDown();
  // Direction 1 short, 2 long. Verdict 0 none, 1 bend, 2 reverse bend.
  int DetectBendBars(int direction);
  void UpdateBendChecks(int direction);
  float EvalEdgeFormula(const std::string& text);

  // ---- Footing columns -------------------------------------------------
  // Re-reads columns and footing columns and rebuilds the footing columns
  // after the columns; ends on kind 7. Returns the read problems.
  std::vector<std::string> SyncBaseColumnLists();
  // "柱と同じ": the edit copy from the column of that name on CurrentFloor.
  std::vector<std::string> CopyColumnToBaseColumn(const std::string& name);

  // Edit copy of a mat slab (kind 4) or slab (5) and its supplement.
  TSlabSecRec& EditSlabOf(int kind) { return kind == kKindMatSlab ? EditRPlate : EditSlab; }
  TSlabVoidRec& EditSlabVoidOf(int kind) { return kind == kKindMatSlab ? EditRPlateVoid : EditSlabVoid; }
  const TSlabSecRec& EditSlabOf(int kind) const { return kind == kKindMatSlab ? EditRPlate : EditSlab; }
  const TSlabVoidRec& EditSlabVoidOf(int kind) const {
    return kind == kKindMatSlab ? EditRPlateVoid : EditSlabVoid;
  }
  // The void flag of the slab or mat slab in edit.
  bool EditIsVoid() const;
  // Added row `row` (0..9) of the edit copy of ListKind (1..6); empty for 7.
  AddedQtyRow AddedRow(added_qty::Group g, int row) const;

  // Rebar entry of a slot of the edit copy (pairs: Value1 and Value2 only).
  bool HasRebarSlot(int slot) const;
  TRebarEntryRec RebarSlot(int slot) const;
  void SetRebarSlot(int slot, const TRebarEntryRec& e);

 private:
  void CheckClicked(ListCheck c);
  void SetAddedRow(added_qty::Group g, int row, const AddedQtyRow& r);
  CellEditor& AddEditor(int g) { return edAdd.at(static_cast<std::size_t>(g)); }
  CellGrid& AddGrid(int g) { return sgrAdd.at(static_cast<std::size_t>(g)); }
  void ShowThickness(int row, float value);
  // Evaluates a display formula: 0 when it does not parse or fails.
  double EvalOrZero(const std::string& text);

  std::array<bool, static_cast<int>(ListCheck::Count)> checks_{};
  int cursorDepth_ = 0;  // guards the skipping moves against a grid of skipped cells
};

}  // namespace mirn
