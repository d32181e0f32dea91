// The main road with damage of the second pass, one file at a time: counts
// of places beyond ±99,999 in the formula entries, section names that are
// no Shift-JIS, fixed-size files emptied or cut, a concrete-type name longer
// than its field, a folder in place of a file and an archive whose end mark
// hides members.
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedSecondPass, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("second"); }

}  // namespace
}  // namespace mirn::test
