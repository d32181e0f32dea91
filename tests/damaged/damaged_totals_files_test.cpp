// The main road with the lines that arrive with the project, the total items
// and detail rows, the misc prefixes damaged one at a time.
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedTotalsFiles, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("totals"); }

}  // namespace
}  // namespace mirn::test
