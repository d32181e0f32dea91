#pragma once
// The rows that 集計 gathers from a floor's stored excavation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan_window_rig.h"
#include "support/scoped_dialogs.h"
#include "totals/totals_gathering.h"
#include "totals/totals_model.h"

namespace mirn {

inline auto GatheredExcavationRows(WindowRig& w, int floor) {
  ProgramState& st = w.rig.St();
  totals::GatheredTotals target;
  target.ItemList = totals::DefaultAddItems();
  target.NextFreeItem = static_cast<int>(target.ItemList.size());
  totals::TotalsGathering gathering(st, target, [](const calc::CalcInputs&, const calc::CalcHost&) {
    return calc::RunResult{};
  });
  st.CurrentFloor = floor;
  gathering.LoadExcavationResults();
  return target.DetailLists[totals::kExcavationItem];
}

// The rows of one item of `floor` that 集計 gathers, as its window opens,
// whose memo begins with `memo`.
inline std::vector<totals::TAddDetailRec> GatheredRows(WindowRig& w, int floor, int item,
                                                       const std::string& memo = {}) {
  test::ScopedDialogs dialogs;  // the gathering reports nothing
  totals::TotalsModel m(w.rig.window->State());
  m.SetFloorGatherer(totals::MakeFloorGatherer(totals::DirectFloorCalculation()));
  m.Open();
  std::vector<totals::TAddDetailRec> rows;
  for (const auto& r : m.DetailLists[static_cast<std::size_t>(item)])
    if (r.Floor() == floor && r.Memo().rfind(memo, 0) == 0) rows.push_back(r);
  return rows;
}

inline double RowsSum(const std::vector<totals::TAddDetailRec>& rows) {
  double sum = 0;
  for (const auto& r : rows) sum += std::stod(r.Result());
  return sum;
}

// 集計 of `floor`: its 根切 and 残土 rows add up to `dug` and `surplus`
// (rows without a result counting nothing), and its one balancing row of
// 埋戻 reads `formula` and gives dug - surplus.
inline void ExpectGatheredBackfill(WindowRig& w, int floor, double dug, double surplus, const std::string& formula,
                                   double slack) {
  double gotDug = 0, gotSurplus = 0;
  for (const auto& r : GatheredRows(w, floor, totals::kExcavationItem))
    gotDug += r.Result().empty() ? 0.0 : std::stod(r.Result());
  for (const auto& r : GatheredRows(w, floor, totals::kSurplusItem))
    gotSurplus += r.Result().empty() ? 0.0 : std::stod(r.Result());
  EXPECT_NEAR(gotDug, dug, slack);
  EXPECT_NEAR(gotSurplus, surplus, 0.0005);
  std::vector<totals::TAddDetailRec> balancing;
  for (const auto& r : GatheredRows(w, floor, totals::kBackfillItem))
    if (r.Name() == totals::kBalancingRowName) balancing.push_back(r);
  ASSERT_EQ(balancing.size(), 1u);
  EXPECT_EQ(balancing[0].Formula(), formula);
  EXPECT_NEAR(std::stod(balancing[0].Result()), dug - surplus, slack);
}

}  // namespace mirn
