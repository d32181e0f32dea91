#pragma once
// The output settings of the totals window: the part and item output-order
// grids, the part names, and the print and CSV commands that run the
// printouts and writers for the ticked outputs on one running page number.
#include <string>

#include "totals/totals_output.h"

namespace mirn::totals {

inline constexpr char kReenterMessage[] = "値を再入力してください!";
inline constexpr char kNoOutputMessage[] = "出力対象にチェックをつけてください。";
inline constexpr char kPrintQuestion[] = "印刷を実行してよろしいですか？";
inline constexpr char kCsvQuestion[] = "CSVファイルを作成します。";

// Enter on the number cell (column 2) of a row of the part-order grid; the
// row the cursor goes to.
int EnterPartOrder(TotalsModel& m, int row);
// Enter on the number cell of a row of the item-order grid.
int EnterItemOrder(TotalsModel& m, int row);
// The orders taken back from their grids, place by place; a place whose
// cells are not both filled with a number it can take is emptied (-1).
void StorePartOrder(TotalsModel& m);
void StoreItemOrder(TotalsModel& m);
// "標準設定" and "クリア" of the two order grids.
void StandardItemOrder(TotalsModel& m);
void ClearItemOrder(TotalsModel& m);
void StandardPartOrder(TotalsModel& m);
void ClearPartOrder(TotalsModel& m);

// A part renamed in the part-name grid (column = part index): an empty text
// keeps the name; the name is cut to 30 bytes and shown in the 部位 cells
// of the rows on view. Returns the name the cell shows.
std::string RenamePart(TotalsModel& m, int part, const std::string& text);

// The item listed twice in the item order (the one of the last place that
// has a later repeat), or -1.
int RepeatedOrderItem(const TotalsModel& m);

// The ticked outputs.
struct OutputChoices {
  bool Summary = false;       // "総括表"
  bool ByPart = false;        // "部位別集計"
  bool AllDetails = false;    // "全項目詳細"
  bool ShownDetails = false;  // "表示項目詳細"
  bool SideBySide = false;    // "根伐、地業、均しｺﾝ詳細"
  bool ByFloor = false;       // "階毎にページを変え、" (detail lists floor by floor)
  bool Any() const { return Summary || ByPart || AllDetails || ShownDetails || SideBySide; }
};

// "印刷": the repeated-item warning, the check for a ticked output, the
// question, then one landscape job per ticked output in the order summary,
// by-part, all details, shown details, side-by-side list. Each job takes its
// first page number from `pageText` (an empty text becomes "1") and leaves
// the next one there. A job is ended even when its printout fails; a
// failure is reported and ends the command. True when every job ran.
bool RunPrintCommand(TotalsModel& m, const OutputChoices& choices, OutputSettings& settings, std::string& pageText);
// "CSV": the check for a ticked output, the question, then the writers in
// the same order.
bool RunCsvCommand(TotalsModel& m, const OutputChoices& choices, OutputSettings& settings, std::string& pageText);

}  // namespace mirn::totals
