// The main road with the names of the fourth pass damaged, one file at a
// time (DEL, ESC, NUL, a byte that is no character, a lead byte before a
// line feed, a lone lead byte; the totals' first unit, a part name of 64
// bytes): the lower items, a floor name, the project name, the totals'
// items, rows and part names and the footing and stair formula entries.
// Each is named with its file; the project folder and the working copy
// stay as they came. A damaged project name is kept by the save.
#include "app/project_data.h"
#include "damaged/damaged_files.h"

namespace mirn::test {
namespace {

TEST(DamagedFourthPass, EveryDamagedNameIsNamedWithItsFile) { RunDamagedGroup("fourth"); }

// The project name with a lead byte before a line feed: named on opening,
// the save keeps "Bukken.mrn" byte for byte, and the name file the save
// writes holds the name the project folder gave, not the damaged one.
TEST(DamagedFourthPass, ADamagedProjectNameIsKeptByTheSave) {
  TempDir root;
  RunFixtureWriter({"project-multi", root / "project"});
  const std::string project = root / "project";
  const Bytes nameFile = ReadBytes(files::Join(project, kProjectNameFile));
  Bytes header = ReadBytes(files::Join(project, "Bukken.mrn"));
  header[0] = 3;
  header[1] = 'N';
  header[2] = 0x83;
  header[3] = 0x0A;
  WriteBytes(files::Join(project, "Bukken.mrn"), header);

  const RoadResult r = RunMainRoad(project, root / "prog", /*save=*/true);
  EXPECT_TRUE(r.escaped.empty());
  EXPECT_TRUE(r.Shows(DamagedData::Message("Bukken.mrn", "物件名が壊れています。"))) << r.Texts();
  EXPECT_TRUE(r.Shows(kDamagedHeaderMessage)) << r.Texts();
  EXPECT_EQ(r.saveResult, 1) << r.Texts();
  EXPECT_EQ(ReadBytes(files::Join(project, "Bukken.mrn")), header);
  EXPECT_EQ(ReadBytes(files::Join(project, kProjectNameFile)), nameFile);
}

}  // namespace
}  // namespace mirn::test
