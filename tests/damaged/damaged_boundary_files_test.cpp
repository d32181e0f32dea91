// The main road with each floor's refill, embankment, dimension-line and
// boundary files (ERefill, EMount, EPrt, EBorder) damaged one at a time.
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedBoundaryFiles, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("boundary"); }

}  // namespace
}  // namespace mirn::test
