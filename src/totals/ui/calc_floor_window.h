#pragma once
// The calculation of a floor as the totals window runs it: the calculation
// window TCalcMenu, created with the totals window as owner, shown modally
// and freed when it closes. The runs of one FloorCalculation (and of its
// copies) are those of one calculation session.
#include "totals/totals_gathering.h"

class QWidget;

namespace mirn::totals {

// The run's result; a window that closed without running counts as failed.
FloorCalculation ModalFloorCalculation(QWidget* owner);

}  // namespace mirn::totals
