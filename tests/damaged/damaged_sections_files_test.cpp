// The main road with the section lists with their counts and strip-footing
// names damaged one at a time.
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedSectionLists, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("sections"); }

}  // namespace
}  // namespace mirn::test
