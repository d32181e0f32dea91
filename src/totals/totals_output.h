#pragma once
// What the printouts and the CSV files of the totals window share: the
// settings the window hands them, the quantities of rows, the item sums,
// the marked rows of the side-by-side list and small text rules.
#include <cstdint>
#include <string>
#include <vector>

#include "totals/totals_model.h"

namespace mirn::totals {

// The window's output controls as the printouts and writers read them.
struct OutputSettings {
  bool PageNumbers = true;       // "ページ印刷する"
  bool AllItemsOutput = true;    // every item, or only SelectedItem
  std::string SummaryTitle = kDefaultSummaryTitle;
  std::string BuildingArea;      // the building-area field; "0" is written into an empty one
  std::int32_t PrintPageNumber = 1;  // the next page's number, carried from printout to printout
};

inline constexpr char kOriginMark[] = "(MirnKT)";

// The number a Result text holds; empty or not a number counts 0.
double RowValue(const TAddDetailRec& row);
// The same taken as a single-precision number.
float RowSingle(const TAddDetailRec& row);
bool HasResult(const TAddDetailRec& row);
bool IsMarked(const TAddDetailRec& row);
bool IsDomaName(const std::string& name);

// "*" replaced by "x".
std::string ReplaceStarsWithX(const std::string& text);
// The memo without its first origin mark.
std::string MemoWithoutMark(const std::string& memo);
// The first n CP932 bytes, or n + 1 when byte n starts a double-byte
// character, so that no character is split; shorter texts stay whole.
std::string CutAtCharacter(const std::string& text, std::size_t n);

// Sums of one item over its rows with a result (values taken as singles):
// Total and FloorSum[f] over the foundation rows (every row but the "(土間)"
// rows of 地業), Doma and DomaFloorSum[f] over the "(土間)" rows of 地業.
struct ItemSums {
  double Total = 0;
  float Doma = 0;
  std::vector<double> FloorSum, DomaFloorSum;  // index 0..floors
  std::vector<int> ListedFloors;               // floors with a row with a result, ascending
  bool Printable(int item) const { return item == kGravelItem ? (Total != 0 || Doma != 0) : Total != 0; }
};
ItemSums SumItem(const TotalsModel& m, int item);

// The three factors of a Formula for the side-by-side list: with two or more
// "*" the texts before, between and after the first two (c takes the rest);
// with one "*", a empty and b, c around it; with none all empty. `stars`
// gets the count.
struct Factors {
  std::string a, b, c;
  int stars = 0;
};
Factors SplitFormula(const std::string& formula);

// The rows of an item that carry the origin mark, in order.
std::vector<const TAddDetailRec*> MarkedRows(const TotalsModel& m, int item);

// Header totals and unmarked sums of the side-by-side list.
struct SideBySideSums {
  double ex = 0, kiso = 0, doma = 0, bl = 0;
  float uEx = 0, uGr = 0, uBl = 0;
  int count = 0;  // marked excavation rows
};
SideBySideSums SumSideBySide(const TotalsModel& m);

// Items of the item output order that exist, in order (an item listed twice
// comes twice).
std::vector<int> ListedItems(const TotalsModel& m);
// Parts of the part output order up to its first entry below 1.
std::vector<int> ListedParts(const TotalsModel& m);

// The building area of the field, "0" written into an empty field.
float BuildingAreaValue(OutputSettings& settings);

}  // namespace mirn::totals
