#pragma once
// The 根切 rows that 集計 gathers from a floor's stored excavation.
#include <string>
#include <vector>

#include "plan_window_rig.h"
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

inline double RowsSum(const std::vector<totals::TAddDetailRec>& rows) {
  double sum = 0;
  for (const auto& r : rows) sum += std::stod(r.Result());
  return sum;
}

}  // namespace mirn
