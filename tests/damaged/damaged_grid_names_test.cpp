// The main road with the name of the last grid line of "Fsz1.mrn" (its last
// seven bytes, a string[6]) longer than its field: every message that tells
// of it names the file, and none tells it a second time without the file
// when the plan draws its grid.
#include "damaged/damaged_files.h"
#include "platform/record.h"

namespace mirn::test {
namespace {

TEST(DamagedGridNames, AGridLineNameLongerThanItsFieldIsToldWithItsFileOnly) {
  TempDir root;
  RunFixtureWriter({"project-multi", root / "project"});
  const std::string fsz = files::Join(root / "project", "Fsz1.mrn");
  Bytes plan = ReadBytes(fsz);
  ASSERT_EQ(plan[plan.size() - 7], 2);  // "X3"
  plan[plan.size() - 7] = 31;
  WriteBytes(fsz, plan);

  const RoadResult r = RunMainRoad(root / "project", root / "prog");
  EXPECT_TRUE(r.escaped.empty()) << r.escaped.front();
  const std::string detail = "文字列の長さ 31 が容量 6 を超えています。";
  int told = 0;
  bool last = false;  // the dialog before told it
  for (const auto& d : r.dialogs) {
    const bool tells = d.text.find(detail) != std::string::npos;
    if (tells) {
      ++told;
      EXPECT_EQ(d.text, DamagedData::Message("Fsz1.mrn", detail));
      // Each reading tells it once.
      EXPECT_FALSE(last) << r.Texts();
    }
    last = tells;
  }
  EXPECT_GE(told, 1) << r.Texts();
  EXPECT_EQ(ReadBytes(fsz), plan);
}

}  // namespace
}  // namespace mirn::test
