/*
 * Folds equal detail rows together and changes the model only if the whole command succeeds. Both
 * commands hand a merge step to MergeAll, which runs it on a copy of the detail lists. The step
 * compares rows on untouched key copies and joins equal ones with Fold. A multiplier that is not
 * an integer leaves the step as an exception, so the copy is dropped and the user is told which
 * row stopped the command.
 */
#include "totals/merge_rows.h"

#include <optional>
#include <stdexcept>

#include "core/number_format.h"
#include "core/text_helpers.h"
#include "formula/formula.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "totals/totals_output.h"

namespace mirn::totals {

namespace {

constexpr std::size_t kMemoBytes = 100;

bool SameRow(const TAddDetailRec& a, const TAddDetailRec& b) {
  return a.Name() == b.Name() && a.Formula() == b.Formula() && a.Result() == b.Result() && a.Floor() == b.Floor();
}

// A fold that cannot be made: the row whose multiplier is not an integer.
struct BadMultiplier {
  int item;
  const TAddDetailRec* row;
};

int MultiplierOf(const TAddDetailRec& row, int item) {
  int v = 0;
  // The exception points to the row itself. This holds because the row lies in the copy owned by
  // MergeAll, which is still alive in its catch block; a row of a list local to the merge step
  // would be gone.
  if (!ParseIntText(row.Multiplier(), v)) throw BadMultiplier{item, &row};
  return v;
}

// Folds b into a. The key of a was taken before, so later equal rows keep
// folding into a as it first stood.
void Fold(TAddDetailRec& a, const TAddDetailRec& b, int item, bool dropMark) {
  int ma = MultiplierOf(a, item), mb = MultiplierOf(b, item);
  std::string mult = FormatFixed0(static_cast<float>(ma + mb));
  std::string memo = b.Memo();
  if (dropMark) memo = MemoWithoutMark(memo);
  // Both values are read before a changes, as they are needed if the formula gives no value.
  double oldA = RowValue(a), valueB = RowValue(b);
  a.SetMultiplier(mult);
  a.SetMemo(CutToCp932Length(a.Memo() + memo, kMemoBytes));
  TFormula f;
  f.SetText(a.Formula());
  bool ok = !a.Formula().empty() && !f.HasError() && !f.EvaluationFailed();
  if (ok) {
    // A formula "2*3" with multipliers 1 and 2 becomes "6*3", so the result is 18.000.
    f.SetText(ShortestText(static_cast<float>(f.Value())) + "*" + mult);
    ok = !f.HasError() && !f.EvaluationFailed();
  }
  // A formula without a value would make the result 0: the results add up instead.
  a.SetResult(FormatFixed3(static_cast<float>(ok ? f.Value() : oldA + valueB)));
}

void MergeSingle(std::array<DetailRows, kDetailListCount>& lists, int item) {
  DetailRows& rows = lists[static_cast<std::size_t>(item)];
  std::vector<bool> removed(rows.size(), false);
  // Fold changes the result of the row it keeps, so comparing the live rows would miss a third
  // equal row. Rows of 6.000 still match here after the first two have become 12.000.
  const DetailRows keys = rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (removed[i]) continue;
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (removed[j] || !SameRow(keys[i], keys[j])) continue;
      Fold(rows[i], rows[j], item, false);
      removed[j] = true;
    }
  }
  DetailRows kept;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!removed[i]) kept.push_back(rows[i]);
  }
  rows = std::move(kept);
}

void MergeTriple(std::array<DetailRows, kDetailListCount>& lists) {
  auto& ex = lists[kExcavationItem];
  auto& gr = lists[kGravelItem];
  auto& bl = lists[kBlindingItem];
  // Only places that exist in all three lists can form a triple; rows beyond the shortest list are
  // kept as they are.
  std::size_t n = std::min({ex.size(), gr.size(), bl.size()});
  const DetailRows kEx = ex, kGr = gr, kBl = bl;
  std::vector<bool> removed(n, false);
  auto marked = [&](std::size_t i) { return kEx[i].Memo().find(kOriginMark) != std::string::npos; };
  for (std::size_t i = 0; i < n; ++i) {
    if (removed[i] || !marked(i)) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (removed[j] || !marked(j)) continue;
      // All three lists must match at the same two places. One shared removed flag then takes the
      // row out of each list, which keeps the triples aligned.
      if (!SameRow(kEx[i], kEx[j]) || !SameRow(kGr[i], kGr[j]) || !SameRow(kBl[i], kBl[j])) continue;
      Fold(ex[i], ex[j], kExcavationItem, true);
      Fold(gr[i], gr[j], kGravelItem, true);
      Fold(bl[i], bl[j], kBlindingItem, true);
      removed[j] = true;
    }
  }
  for (auto* list : {&ex, &gr, &bl}) {
    DetailRows kept;
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i >= n || !removed[i]) kept.push_back((*list)[i]);
    }
    *list = std::move(kept);
  }
}

// Runs `merge` on a copy of the rows; the rows change only when every fold could be made.
template <typename Merge>
bool MergeAll(TotalsModel& m, Merge merge) {
  auto lists = m.DetailLists;
  try {
    merge(lists);
  } catch (const BadMultiplier& bad) {
    std::string item = m.ItemExists(bad.item) ? m.ItemList[static_cast<std::size_t>(bad.item)].Name() : "";
    Dialogs().Message("倍数が整数でない行があるため、まとめられません。\r\n(" + item + "  " + bad.row->Name() +
                      "  倍数 " + bad.row->Multiplier() + ")");
    return false;
  }
  m.DetailLists = std::move(lists);
  m.ShowItemDetail();
  return true;
}

}  // namespace

bool MergeFixedItems(TotalsModel& m) {
  int count = static_cast<int>(m.ItemList.size());
  return MergeAll(m, [&](std::array<DetailRows, kDetailListCount>& lists) {
    MergeTriple(lists);
    for (int item = kSurplusItem; item <= kStrippingItem && item < count; ++item) MergeSingle(lists, item);
  });
}

bool MergeFreeItems(TotalsModel& m) {
  return MergeAll(m, [&](std::array<DetailRows, kDetailListCount>& lists) {
    // Runs over every detail list and not just the named items; an empty list passes through
    // unchanged.
    for (int item = kFixedItemCount; item < kDetailListCount; ++item) MergeSingle(lists, item);
  });
}

}  // namespace mirn::totals
