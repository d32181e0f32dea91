#include "app/project_names.h"

#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

std::string NameFileOf(const std::string& folder) { return files::Join(folder, kProjectNameFile); }

bool HoldsProject(const std::string& folder) {
  return !folder.empty() && files::FileExists(NameFileOf(folder));
}

std::string ReadProjectName(const std::string& folder) {
  auto lines = files::ReadTextLines(NameFileOf(folder));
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
  if (at == 0) return "/";
  return p.substr(0, at);
}

bool IsUsableFolderName(const std::string& name) {
  static const std::string kBlank = " ";
  static const std::string kWideBlank = "\xE3\x80\x80";  // U+3000
  // Only blanks.
  std::size_t i = 0;
  bool onlyBlanks = true;
  while (i < name.size()) {
    if (name.compare(i, 1, kBlank) == 0) {
      ++i;
    } else if (name.compare(i, 3, kWideBlank) == 0) {
      i += 3;
    } else {
      onlyBlanks = false;
      break;
    }
  }
  if (onlyBlanks) return false;
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  const char last = name.back();
  if (last == '.' || last == ' ') return false;
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, kWideBlank) == 0) return false;
  return true;
}

}  // namespace mirn
