#pragma once
// The rows that 集計 gathers from a floor's stored excavation.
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

}  // namespace mirn
