// The main road with the plan files of every floor, the grid, the project
// header, the extra-digging register and the lower items damaged one at a
// time.
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedPlanFiles, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("plan"); }

}  // namespace
}  // namespace mirn::test
