// The main road with damage of the third pass, one file at a time: names
// holding a byte the Shift-JIS decoder refuses or DEL in every named list,
// member names of the plan files, footing-column sizes that are no numbers,
// a name or a text of length 255 in each section list, the girder list's
// bytes in lists of other layouts and a damaged header. Then 上書保存 after
// the road: every file read damaged is still in the project folder as it
// came, a loose one or a member of "MirnData.Lzh".
#include <map>
#include <set>

#include "app/project_data.h"
#include "core/folder_helpers.h"
#include "damaged/damaged_files.h"
#include "platform/lha_archive.h"

namespace mirn::test {
namespace {

TEST(DamagedThirdPass, AreNamedAndNothingIsWrittenOverThem) { RunDamagedGroup("third"); }

// The computed sample and the third pass's variants, made once.
class DamagedSave : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    RunFixtureWriter({"project-multi", *root_ / "sample"});
    const RoadResult computed = RunMainRoad(*root_ / "sample", *root_ / "prog0");
    ASSERT_TRUE(computed.opened && computed.planShown && computed.totalsShown) << computed.Texts();
    RunFixtureWriter({"damaged-variants", *root_ / "variants", *root_ / "sample/Tmp", "third"});
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  static std::map<std::string, Bytes> Sample() { return FolderBytes(*root_ / "sample/Tmp"); }
  static Bytes Variant(const std::string& kind, const std::string& file) {
    return ReadBytes(*root_ / ("variants/" + kind + "/" + file));
  }
  // A project folder of loose files.
  static std::string Project(const std::string& name, const std::map<std::string, Bytes>& files) {
    const std::string project = *root_ / name;
    files::CreateFolder(project);
    for (const auto& [file, bytes] : files) WriteBytes(files::Join(project, file), bytes);
    return project;
  }
  static TempDir* root_;
};
TempDir* DamagedSave::root_ = nullptr;

// Each damaged header: the open names "Bukken.mrn", the save keeps it byte
// for byte, and the next open names it again.
TEST_F(DamagedSave, ADamagedHeaderIsStillThereAfterTheSaveAsItCame) {
  int cases = 0;
  for (const auto& kind : files::ListFolders(*root_ / "variants")) {
    if (!files::FileExists(*root_ / ("variants/" + kind.name + "/Bukken.mrn"))) continue;
    SCOPED_TRACE(kind.name);
    ++cases;
    auto files = Sample();
    const Bytes damaged = Variant(kind.name, "Bukken.mrn");
    files["Bukken.mrn"] = damaged;
    const std::string project = Project("header-" + kind.name, files);

    const RoadResult r = RunMainRoad(project, project + "-prog", /*save=*/true);
    EXPECT_TRUE(r.escaped.empty());
    EXPECT_TRUE(r.Shows("ファイル「Bukken.mrn」が壊れているため読み込めません。")) << r.Texts();
    EXPECT_TRUE(r.Shows(kDamagedHeaderMessage)) << r.Texts();
    EXPECT_EQ(r.saveResult, 1) << r.Texts();
    ASSERT_TRUE(files::FileExists(files::Join(project, "Bukken.mrn")));
    EXPECT_EQ(ReadBytes(files::Join(project, "Bukken.mrn")), damaged);
    // No question named the header: nothing else asked to replace it.
    for (const auto& d : r.dialogs) {
      if (d.buttons != DialogButtons::Ok) {
        EXPECT_EQ(d.text.find("Bukken.mrn"), std::string::npos) << d.text;
      }
    }

    const RoadResult again = RunMainRoad(project, project + "-prog2");
    EXPECT_TRUE(again.Shows("ファイル「Bukken.mrn」が壊れているため読み込めません。")) << again.Texts();
    EXPECT_EQ(ReadBytes(files::Join(project, "Bukken.mrn")), damaged);
  }
  EXPECT_EQ(cases, 6);
}

// A project kept in "MirnData.Lzh" with a header cut to 10 bytes, saved in
// the compressed form: the new archive holds the header as it came.
TEST_F(DamagedSave, ACompressedSaveKeepsTheDamagedHeaderInTheArchive) {
  auto files = Sample();
  const Bytes damaged = Variant("header-cut", "Bukken.mrn");
  files["Bukken.mrn"] = damaged;
  Bytes archive;
  for (const auto& [name, bytes] : files) {
    if (name == kProjectNameFile) continue;
    const Bytes m = lha::EncodeMember({ToCp932(name), bytes, 1700000000});
    archive.insert(archive.end(), m.begin(), m.end());
  }
  archive.push_back(lha::kEndOfArchive);
  const std::string project = Project("compressed", {{kProjectNameFile, files[kProjectNameFile]},
                                                     {kArchiveFileName, archive}});

  const RoadResult r = RunMainRoad(project, project + "-prog", /*save=*/true);
  EXPECT_TRUE(r.Shows("ファイル「Bukken.mrn」が壊れているため読み込めません。")) << r.Texts();
  EXPECT_EQ(r.saveResult, 1) << r.Texts();
  const Bytes saved = ReadBytes(files::Join(project, kArchiveFileName));
  EXPECT_NE(saved, archive);  // packed anew
  const lha::Listing listing = lha::ReadListing(saved);
  ASSERT_EQ(listing.result, lha::kOk);
  bool found = false;
  for (const auto& m : listing.members) {
    if (m.FileName() != "Bukken.mrn") continue;
    found = true;
    Bytes data;
    ASSERT_EQ(lha::ExtractData(saved, m, data), lha::kOk);
    EXPECT_EQ(data, damaged);
  }
  EXPECT_TRUE(found);
}

// Many files damaged at once, the header sound, so that the plan window, the
// calculation and the totals read them: after the road and the save each is
// in the project folder as it came.
TEST_F(DamagedSave, EveryFileReadDamagedIsKeptByTheSave) {
  const std::pair<const char*, const char*> damage[] = {
      {"name-undefined-byte", "FootingLstNew2.mrn"}, {"name-delete", "ColumnLstNew2.mrn"},
      {"text-length-255", "GirderLstNew2.mrn"},      {"name-delete", "NunoLst.mrn"},
      {"girder-bytes", "WallLstNew2.mrn"},           {"girder-bytes", "SlabLstNew2.mrn"},
      {"name-length-255", "RPlateLstNew2.mrn"},      {"size-nan", "BColumnLstNew2.mrn"},
      {"plan-wall-name-5", "Fsz2.mrn"},
  };
  auto files = Sample();
  std::map<std::string, Bytes> damaged;
  for (const auto& [kind, file] : damage) files[file] = damaged[file] = Variant(kind, file);
  const std::string project = Project("together", files);

  const RoadResult r = RunMainRoad(project, project + "-prog", /*save=*/true);
  EXPECT_TRUE(r.escaped.empty());
  EXPECT_TRUE(r.planShown && r.totalsShown) << r.Texts();
  EXPECT_EQ(r.saveResult, 1) << r.Texts();
  std::set<std::string> named;
  for (const auto& [file, bytes] : damaged) {
    SCOPED_TRACE(file);
    if (r.Shows("「" + file + "」")) named.insert(file);
    EXPECT_EQ(ReadBytes(files::Join(project, file)), bytes);
  }
  // The road read every one: the plan window or the calculation named it.
  EXPECT_EQ(named.size(), damaged.size()) << r.Texts();
}

}  // namespace
}  // namespace mirn::test
