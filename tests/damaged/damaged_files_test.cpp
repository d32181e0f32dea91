// The main road through the real windows on copies of the computed
// multi-floor sample, each with one file the road reads damaged in one way
// (cut to half, a count past the file, a negative count, a short string
// longer than its field, emptied, a float that is no number). Whatever the
// damage: no exception leaves a handler, a message names the file, no raw
// English text is shown, the project folder is byte for byte as it was and
// the damaged file itself is not written over without the user's Yes.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "app/project_data.h"
#include "damaged/main_road.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::test {
namespace {

// Plain files of a folder (not its working folder) with their bytes.
std::map<std::string, Bytes> FolderBytes(const std::string& folder) {
  std::map<std::string, Bytes> out;
  for (const auto& e : files::ListFiles(folder))
    if (!e.hidden) out[e.name] = *files::ReadFile(files::Join(folder, e.name));
  return out;
}

// The sample after one road (its working folder), and every damaged variant
// of the files the road reads under variants/<kind>/<file>.
class DamagedMainRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    RunFixtureWriter({"project-multi", *root_ / "sample"});
    const RoadResult r = RunMainRoad(*root_ / "sample", *root_ / "prog0");
    ASSERT_TRUE(r.opened && r.planShown && r.totalsShown) << r.Texts();
    ASSERT_TRUE(r.escaped.empty()) << r.escaped.front();
    computed_ = new std::map<std::string, Bytes>(FolderBytes(*root_ / "sample/Tmp"));
    RunFixtureWriter({"damaged-variants", *root_ / "variants", *root_ / "sample/Tmp"});
  }
  static void TearDownTestSuite() {
    delete computed_;
    delete root_;
  }

  static TempDir* root_;
  static std::map<std::string, Bytes>* computed_;
};

TempDir* DamagedMainRoad::root_ = nullptr;
std::map<std::string, Bytes>* DamagedMainRoad::computed_ = nullptr;

TEST_F(DamagedMainRoad, EveryDamagedFileIsNamedAndNothingIsWrittenOverIt) {
  int cases = 0;
  for (const auto& kindEntry : files::ListFolders(*root_ / "variants")) {
    const std::string kind = kindEntry.name;
    for (const auto& fileEntry : files::ListFiles(files::Join(*root_ / "variants", kind))) {
      const std::string file = fileEntry.name;
      SCOPED_TRACE(file + " " + kind);
      ++cases;
      const Bytes damaged = *files::ReadFile(files::Join(files::Join(*root_ / "variants", kind), file));
      const std::string project = *root_ / ("case" + std::to_string(cases));
      files::CreateFolder(project);
      for (const auto& [name, bytes] : *computed_) files::WriteFileAtomic(files::Join(project, name), bytes);
      files::WriteFileAtomic(files::Join(project, file), damaged);
      const auto before = FolderBytes(project);

      const RoadResult r = RunMainRoad(project, project + "-prog");

      for (const auto& e : r.escaped) ADD_FAILURE() << "left a handler: " << e;
      // A storey count out of range has the header's own message.
      const bool ownMessage = file == "Bukken.mrn" && kind == "negative-count";
      EXPECT_TRUE(r.Shows(ownMessage ? std::string(kDamagedHeaderMessage) : "「" + file + "」")) << r.Texts();
      static const std::regex english("[A-Za-z]{3,} [a-z]{2,} [a-z]{2,}");
      EXPECT_FALSE(std::regex_search(r.Texts(), english)) << r.Texts();
      EXPECT_EQ(FolderBytes(project), before);
      // The working copy of the damaged file is as it came (the header's
      // own path removes a damaged header from the working folder).
      const auto working = files::ReadFile(files::Join(project + "/Tmp", file));
      if (file != "Bukken.mrn") {
        EXPECT_TRUE(working && *working == damaged);
      }
      files::DeleteFolderTree(project);
      files::DeleteFolderTree(project + "-prog");
    }
  }
  EXPECT_GT(cases, 150);
}

}  // namespace
}  // namespace mirn::test
