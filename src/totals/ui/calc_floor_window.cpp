/*
 * Builds the callable that runs one floor's calculation in a modal window and turns a window
 * closed without a run into a failed result.
 */
#include "totals/ui/calc_floor_window.h"

#include <memory>

#include "calc/ui/calc_menu.h"
#include "members/standard_passes.h"

namespace mirn::totals {

FloorCalculation ModalFloorCalculation(QWidget* owner) {
  // Shared ownership keeps the session alive after this call returns.
  auto session = std::make_shared<calc::CalcSession>();
  return [owner, session](const calc::CalcInputs& inputs, const calc::CalcHost& host) {
    calc::TCalcMenu menu(inputs, host, members::StandardPasses(), owner, session.get());
    menu.SetCloseOnFailure();
    menu.exec();
    if (menu.HasRun()) return menu.Result();
    calc::RunResult failed;
    failed.status = calc::RunStatus::Failed;
    return failed;
  };
}

}  // namespace mirn::totals
