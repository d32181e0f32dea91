#pragma once
// Folding equal detail rows into one row with a larger multiplier. Two rows
// are equal when their name, formula, result and floor are each equal. The
// later row folds into the earlier one: the multipliers add up, the memos
// are joined (cut to 100 bytes) and the result becomes the formula's value
// times the new multiplier, with three decimals.
#include "totals/totals_model.h"

namespace mirn::totals {

// "同じ項目をまとめる(1～７の項目）": 根切, 地業 and 均しコンクリート as
// aligned triples (only where the 根切 row carries the origin mark), then
// 残土, 埋戻, 盛土 and すき取 each by itself.
// A multiplier that is not an integer in a row that would fold is reported
// and nothing changes; false then.
bool MergeFixedItems(TotalsModel& m);
// "同じ項目をまとめる(８～の項目）": every item from the eighth on, each by itself.
bool MergeFreeItems(TotalsModel& m);

}  // namespace mirn::totals
