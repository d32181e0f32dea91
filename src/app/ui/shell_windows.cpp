/*
 * Ties each window kind to a small creator function, so callers ask the factory for a kind and
 * need not know the dialog class. Registering builds no dialog: a creator runs when it is called,
 * reads Program() at that moment and hands its owner on to the new dialog.
 */
#include "app/ui/shell_windows.h"

#include "app/ui/color_dialog.h"
#include "app/ui/input_condition_dialog.h"
#include "app/ui/merge_dialog.h"
#include "app/ui/placeholder_windows.h"
#include "app/ui/version_dialog.h"
#include "calc/ui/calc_menu.h"
#include "core/program_state.h"
#include "members/standard_passes.h"
#include "specs/input_defaults.h"

namespace mirn {

void RegisterShellWindows() {
  SetWorkWindowFactory(WorkWindow::Tougou, [](QWidget* owner) -> QDialog* { return new Tfm_Tougou(Program(), owner); });
  SetWorkWindowFactory(WorkWindow::ColorForm,
                       [](QWidget* owner) -> QDialog* { return new Tfm_Color_Form(Program(), owner); });
  SetWorkWindowFactory(WorkWindow::InputCondition,
                       [](QWidget* owner) -> QDialog* { return new TInputCondition(Program(), owner); });
  SetWorkWindowFactory(WorkWindow::VersionForm,
                       [](QWidget* owner) -> QDialog* { return new TVersion_Form(Program(), {}, owner); });
  SetWorkWindowFactory(WorkWindow::CalcMenu, [](QWidget* owner) -> QDialog* {
    // Opened from the main window no totals window is open: the run has no
    // excavation elements of its own and computes the floor in use.
    static const calc::CalcHost noTotalsWindow;
    const ProgramState& st = Program();
    // Keeps a valid current floor and falls back to 1 otherwise. With FloorCount 3, floor 2 stays
    // 2, while 0 and 4 become 1; with FloorCount 0 the result is 1.
    const int floor = st.CurrentFloor >= 1 && st.CurrentFloor <= st.FloorCount ? st.CurrentFloor : 1;
    return new calc::TCalcMenu(calc::CalcInputs::FromProgram(st, InputDefaults(), floor), noTotalsWindow,
                               members::StandardPasses(), owner);
  });
}

}  // namespace mirn
