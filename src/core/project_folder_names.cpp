/*
 * Recognises a project folder by its name file, reads and replaces the name stored there, and
 * splits paths into last part and parent. Paths are normalised and lose their trailing slash
 * before splitting.
 */
#include "core/project_folder_names.h"

#include "core/program_state.h"
#include "platform/files.h"

namespace mirn {

std::string NameFileOf(const std::string& folder) { return files::Join(folder, kProjectNameFile); }

bool HoldsProject(const std::string& folder) {
  return !folder.empty() && files::FileExists(NameFileOf(folder));
}

std::string ReadProjectName(const std::string& folder) {
  auto lines = files::ReadTextLines(NameFileOf(folder));
  // A missing file and an empty one look alike to the caller; HoldsProject tells them apart.
  if (!lines || lines->empty()) return {};
  return (*lines)[0];
}

bool WriteProjectName(const std::string& folder, const std::string& name) {
  return files::WriteTextLines(NameFileOf(folder), {name});
}

std::string LastComponent(const std::string& path) {
  std::string p = files::WithoutSlash(files::NormalizePath(path));
  auto at = p.rfind('/');
  return at == std::string::npos ? std::string() : p.substr(at + 1);
}

std::string ParentOf(const std::string& path) {
  std::string p = files::WithoutSlash(files::NormalizePath(path));
  auto at = p.rfind('/');
  if (at == std::string::npos) return std::string();
  // Without this case "/data" would give an empty parent.
  if (at == 0) return "/";
  return p.substr(0, at);
}

}  // namespace mirn
