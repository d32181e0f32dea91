// The main road with each floor's excavation files (EEExca, EAddData, EKutai)
// damaged one at a time.
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedExcavationFiles, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("excavation"); }

}  // namespace
}  // namespace mirn::test
