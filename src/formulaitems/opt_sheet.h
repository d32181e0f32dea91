#pragma once
// The formula sheet's data and rules without its window: the entries of the
// kind in use, the shared stair, parapet and balcony lists, the entry in
// edit with its section images, the files they live in, row evaluation, the
// header commits and the cell rules of the grids. The window (ui/opt_cal.h)
// shows what this holds and routes the user's input here; every message and
// question goes through Dialogs().
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formula/formula.h"
#include "formulaitems/opt_records.h"

namespace mirn {

inline constexpr const char* kNoFurtherEntryMessage = "これ以上は登録されていません";
inline constexpr const char* kNothingStoredMessage = "登録データがありません";
inline constexpr const char* kNothingToEraseMessage = "抹消データがありません";
inline constexpr const char* kCopyBeforeNameMessage = "名称の入力が終わってから\r\nコピーを行ってください";
inline constexpr const char* kCopyQuestion = "コピーしてもよろしいですか？";
inline constexpr const char* kBadCharacterMessage = "使用できない文字が表記されています";
inline constexpr const char* kBadFormulaMessage = "式の表記が正しくありません";
inline constexpr const char* kZeroDivisionRefusal = "ゼロによる除算はできません";
inline constexpr const char* kResultTooLargeMessage = "値が大きすぎます。結果の値は9999999まで有効です。";
inline constexpr const char* kSharedNamesQuestion = "雑部の名称が編集されています。共有データとしても保存しますか？";
// Asked before the first write of a file read damaged.
std::string DamagedSaveQuestion(const std::string& file);

// The refusals of a typed number that does not convert.
void ShowNotInteger(const std::string& text);
void ShowNotNumber(const std::string& text);

// What a column of a grid holds.
enum class OptColumn { None, Kind, BarName, Formula, AnchorCount, JointCount, ExtraCount, Multiplier, Result, Memo };

// Where the cell editor goes after a key.
struct OptCellMove {
  int grid = 1;
  int col = 1;
  int row = 1;
  bool toNextButton = false;  // past the last grid: the focus goes to "登録　次へ"
  bool rowChanged = false;
};

// The texts of the entry header as the edits show them.
struct OptHeaderTexts {
  std::string number;  // entry number, padded to 4
  std::string name, memberCount;
  int fromPosition = -1, toPosition = -1;  // list positions of the floor boxes
  std::array<std::string, 3> numerals;
  std::string anchor, joint, extra, gasWeld, memo;
};

class OptSheet {
 public:
  explicit OptSheet(std::string workPath);

  // --- State --------------------------------------------------------------
  std::array<std::int32_t, kOptKindCount + 1> EntryCounts{};  // [kind], 1..11
  int Kind = 1;
  std::vector<TOptEntry> Entries;  // the stored entries of Kind, in file order
  std::vector<TStepKindRec> StairList;
  std::vector<TParaKindRec> ParapetList;
  std::vector<TBalconyKindRec> BalconyList;
  TOptEntry CurrentEntry;
  int EntryIndex = 0;
  int StairIndex = kNoSection, ParapetIndex = kNoSection, BalconyIndex = kNoSection;
  TStepKindRec CurrentStair;
  TParaKindRec CurrentParapet;
  TBalconyKindRec CurrentBalcony;
  std::uint8_t SilentInit = 0;
  std::uint8_t SilentErase = 0;
  int CurrentGrid = kGridConcrete;
  TFormula Formula1;

  const std::string& WorkPath() const { return workPath_; }

  // --- Entries and files ----------------------------------------------------
  int OptEntryCount() const;
  bool IsNewEntry() const { return EntryIndex == OptEntryCount(); }
  bool IsCounted() const { return OptEntryCount() >= EntryIndex + 1; }
  // The data part of starting a new entry: EntryIndex := the count, no
  // current section records. The rows are left as they are.
  void BeginNewEntry();
  void SetNewOptDefaults();
  void StoreOptEntry();
  void LoadOptEntry();
  void ClearOptEntry();
  void StoreAndAdvance();
  void RemoveOptEntry();
  // True when the entry became counted.
  bool IncOptCount();
  void DecOptCount();
  // Writes the entry file of Kind (and of other kinds whose links changed),
  // the counts and the three section files as one set. Throws
  // std::runtime_error naming the file that could not be written; the
  // previous files then stay whole. A file read damaged is written only
  // after the user's Yes to DamagedSaveQuestion, asked before its first
  // write; after a No it is never written while the sheet lives.
  void WriteOptFiles();
  // Reads the counts, the entries of Kind and the section lists. Returns
  // what was found missing or short (one text per file).
  std::vector<std::string> ReadOptFiles();
  // The same, showing a failure or what was found as error messages.
  bool WriteOptFilesReporting();
  void ReadOptFilesReporting();

  // Text of a cell (grid 1..11, column of the grid, row 0-based) of CurrentEntry.
  std::string OptCellText(int grid, int col, int row);

  // --- Row setters ------------------------------------------------------------
  // The shown text, or nullopt when the text is no integer (reported).
  std::optional<std::string> SetAnchorCount(const std::string& text, int row);
  std::optional<std::string> SetJointCount(const std::string& text, int row);
  std::optional<std::string> SetExtraCount(const std::string& text, int row);
  // Stores the index of the last of RebarNames[1..20] equal to name into
  // GasWeldKind or the row's bar kind; returns the shown text ("D" when none).
  std::string LookupRebarName(const std::string& name, int row, bool toGasWeld);
  std::string SetRowKind(int grid, const std::string& text, int row);

  // --- Evaluation -----------------------------------------------------------
  // The result text of a row of grid CurrentGrid; row is the record row
  // (rebar rows only).
  std::string EvaluateOptRow(std::string formula, const std::string& multiplier, int row);
  // The text when acceptable, "DEL" when empty, empty when refused (shown).
  // A multiplier takes no "d".
  std::string CheckOptFormula(const std::string& formula, bool multiplier = false);
  static int BarDiameterOfName(const std::string& name, bool emptyDigitsAs100);
  int RowBarDiameter(int row) const;
  int KindBarDiameter(int kind) const;

  // --- Header -----------------------------------------------------------------
  // Applies the new-entry defaults while the entry is new, sets the numeral
  // variables and returns the texts to show.
  OptHeaderTexts ShowOptHeader();
  // The name edit's text afterwards ("***" when it was empty).
  std::string CommitOptName(const std::string& text);
  // The edit's text afterwards, or nullopt when the text is no number
  // (reported; the field keeps its value).
  std::optional<std::string> CommitMemberCount(const std::string& text);
  std::optional<std::string> CommitNumeral(int n, const std::string& text);  // n = 0..2 for A..C
  std::optional<std::string> CommitBarLength(int which, const std::string& text);  // 0 anchor, 1 joint, 2 extra
  std::string CommitGasWeld(const std::string& text);
  void CommitMemo(const std::string& text);
  // Floor boxes: position -1 for an empty box; returns the position to select.
  int CommitFromFloor(int position);
  int CommitToFloor(int toPosition, int fromPosition);
  // Floor of a list position and back (the top floor first).
  static int FloorOfPosition(int position);
  static int PositionOfFloor(int floor);

  // --- Grid cells -------------------------------------------------------------
  static OptColumn ColumnOf(int grid, int col);
  static int ColumnCount(int grid);  // including the row-number column
  static int ResultColumn(int grid);
  static int MemoColumn(int grid);  // 0 for the earthwork grids
  static int FormulaColumn(int grid);
  static int MultiplierColumn(int grid);
  // Stores the text of a cell on Enter (row 0-based). Returns the cell's
  // new text, or nullopt when refused (nothing stored, the editor stays).
  // *recalc tells whether the row's result must be refreshed.
  std::optional<std::string> StoreCell(int grid, int col, int row, const std::string& text, bool* recalc);
  // Shift+Del: zeroes the record row and returns the texts of columns
  // 1..ColumnCount - 1 (the result column's text empty).
  std::vector<std::string> ClearGridRow(int grid, int row);
  static OptCellMove MoveGridCell(int grid, int col, int row, int direction, bool memoShown);
  static int NextGrid(int grid);  // 0 after the last

  // --- Commands of the window ---------------------------------------------------
  // Each returns true when the entry shown must be shown anew.
  bool ChangeKind(int kind);  // stores, writes, reads the other kind, new entry
  bool NextEntry();           // "登録　次へ"
  bool BackEntry();           // "前頁"
  bool ForeEntry();           // "次頁"
  bool InitEntry(const std::string& nameText);
  bool EraseEntry(const std::string& nameText);
  // Copy list items; nullopt when the entry is not counted (reported).
  std::optional<std::vector<std::string>> CopyItems();
  bool CopyEntry(int position);
  // Stores the entry in edit and writes the files (close, print).
  bool StoreAndWrite();
  // Stores the entry in edit at its position and writes the files; the
  // entry stays in edit (a print during the section input).
  bool StoreInPlaceAndWrite();

 private:
  void ReadKindEntries(int kind, std::vector<TOptEntry>& out, std::vector<std::string>* issues);
  // Deletes the section record of type at pos and relinks every entry above
  // it, in Kind and in the other kinds that may link to that type. While a
  // file of that pair was read damaged and may be kept, the record stays.
  void DeleteSectionRecord(int type, int pos);
  // True for a file read damaged and not written since: not yet asked
  // about, or kept by the user's No.
  bool MayStay(const std::string& file) const;
  std::size_t SectionListSize(int type) const;
  std::optional<std::int32_t> ReadInt(const std::string& text);
  std::optional<std::string> SetCount(int which, const std::string& text, int row);

  // Asks about a file read damaged before its first write; false when it
  // is not to be written.
  bool MayWrite(const std::string& file);

  std::string workPath_;
  // Entries of other kinds whose section links changed; written with the set.
  std::map<int, std::vector<TOptEntry>> relinked_;
  // Files read damaged not yet asked about, and those the user kept.
  std::set<std::string> damaged_, keep_;
  // The counts as the counts file held them, for a kind whose entry file is kept.
  std::array<std::int32_t, kOptKindCount + 1> countsRead_{};
};

}  // namespace mirn
