#include "app/project_entry_check.h"

#include "app/project_names.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

namespace {

bool NamedLikeDataFile(const std::string& name) {
  return AsciiLower(files::Extension(name)) == ".mrn" || AsciiLower(name) == AsciiLower(kArchiveName);
}

}  // namespace

std::string UnreadableEntriesMessage(const std::string& projectDir) {
  std::string text;
  auto add = [&](const std::string& line) { text += (text.empty() ? "" : "\r\n") + line; };
  for (const auto& e : files::ListFolders(projectDir)) {
    if (NamedLikeDataFile(e.name)) add("「" + files::NameAsText(e.name) + "」がファイルではなくフォルダになっています。");
  }
  for (const auto& e : files::ListFiles(projectDir)) {
    if (NamedLikeDataFile(e.name) && !files::ReadFile(files::Join(projectDir, e.name)))
      add("「" + files::NameAsText(e.name) + "」を読み込めません。");
  }
  if (!text.empty()) text += "\r\nこの物件は開けません。";
  return text;
}

}  // namespace mirn
