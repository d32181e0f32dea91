#include "damaged/damaged_files.h"

#include <regex>
#include <utility>
#include <vector>

namespace mirn::test {

// Plain files of a folder (not its working folder) with their bytes.
std::map<std::string, Bytes> FolderBytes(const std::string& folder) {
  std::map<std::string, Bytes> out;
  for (const auto& e : files::ListFiles(folder))
    if (!e.hidden) out[e.name] = *files::ReadFile(files::Join(folder, e.name));
  return out;
}

// A text that says what is wrong with a file's contents, as the readers say
// it (the string-length, number and record texts of platform/record.h).
bool SaysWhatIsDamaged(const std::string& text) {
  for (const char* detail : {"文字列の長さ", "が数値ではありません", "扱える範囲", "レコードが途中で終わっています"})
    if (text.find(detail) != std::string::npos) return true;
  return false;
}

// The sample after one road (its working folder), and every damaged variant
// of the files of one group the road reads under variants/<kind>/<file>
// (groups: excavation, boundary, plan, sections, totals, second, third). A folder
// there stands in place of the file; a "MirnData.Lzh" makes the project a
// compressed one (its name file and the archive alone).
void RunDamagedGroup(const std::string& group) {
  TempDir root;
  RunFixtureWriter({"project-multi", root / "sample"});
  const RoadResult computed = RunMainRoad(root / "sample", root / "prog0");
  ASSERT_TRUE(computed.opened && computed.planShown && computed.totalsShown) << computed.Texts();
  ASSERT_TRUE(computed.escaped.empty()) << computed.escaped.front();
  const auto sample = FolderBytes(root / "sample/Tmp");
  RunFixtureWriter({"damaged-variants", root / "variants", root / "sample/Tmp", group});

  int cases = 0;
  for (const auto& kindEntry : files::ListFolders(root / "variants")) {
    const std::string kind = kindEntry.name;
    const std::string kindFolder = files::Join(root / "variants", kind);
    std::vector<std::pair<std::string, bool>> entries;  // name, a folder
    for (const auto& e : files::ListFiles(kindFolder)) entries.emplace_back(e.name, false);
    for (const auto& e : files::ListFolders(kindFolder)) entries.emplace_back(e.name, true);
    for (const auto& [file, folder] : entries) {
      SCOPED_TRACE(file + " " + kind);
      ++cases;
      const std::string project = root / ("case" + std::to_string(cases));
      files::CreateFolder(project);
      const bool archive = !folder && file == "MirnData.Lzh";
      Bytes damaged;
      for (const auto& [name, bytes] : sample) {
        if (!archive || name == "物件名.Txt") files::WriteFileAtomic(files::Join(project, name), bytes);
      }
      if (folder) {
        files::DeleteFile(files::Join(project, file));
        files::CreateFolder(files::Join(project, file + "/inner"));
      } else {
        damaged = *files::ReadFile(files::Join(kindFolder, file));
        files::WriteFileAtomic(files::Join(project, file), damaged);
      }
      const auto before = FolderBytes(project);

      const RoadResult r = RunMainRoad(project, project + "-prog");

      for (const auto& e : r.escaped) ADD_FAILURE() << "left a handler: " << e;
      const std::string named = "「" + file + "」";
      EXPECT_TRUE(r.Shows(named)) << r.Texts();
      // What is wrong is never told without the file.
      for (const auto& d : r.dialogs) {
        if (SaysWhatIsDamaged(d.text)) {
          EXPECT_NE(d.text.find(named), std::string::npos) << d.text;
        }
      }
      static const std::regex english("[A-Za-z]{3,} [a-z]{2,} [a-z]{2,}");
      EXPECT_FALSE(std::regex_search(r.Texts(), english)) << r.Texts();
      EXPECT_EQ(FolderBytes(project), before);
      if (folder) {
        // Refused when opening: nothing was read.
        EXPECT_FALSE(r.opened);
        EXPECT_TRUE(files::FolderExists(files::Join(project, file)));
      } else if (!archive) {
        // The working copy of the damaged file is as it came.
        const auto working = files::ReadFile(files::Join(project + "/Tmp", file));
        EXPECT_TRUE(working && *working == damaged);
      }
      files::DeleteFolderTree(project);
      files::DeleteFolderTree(project + "-prog");
    }
  }
  EXPECT_GT(cases, 20);
}

}  // namespace mirn::test
