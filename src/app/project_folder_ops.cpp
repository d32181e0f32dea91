/*
 * Keeps one program-wide set of replaceable folder operations and compares paths by location.
 * FolderOps hands out the live set by reference, so a function assigned through it stays in force
 * until ResetFolderOps builds the defaults again. SameFolder and InsideFolder bring both paths to
 * one canonical form first, so different spellings of a folder still match.
 */
#include "app/project_folder_ops.h"

#include <filesystem>

#include "core/folder_helpers.h"
#include "platform/files.h"

namespace mirn {

namespace {

ProjectFolderOps Defaults() {
  ProjectFolderOps ops;
  ops.SyncProjectFolder = [](const std::string& s, const std::string& d, int m) {
    return mirn::SyncProjectFolder(s, d, m);
  };
  ops.PackProjectFolder = [](const std::string& s, const std::string& d, int m) {
    return mirn::PackProjectFolder(s, d, m);
  };
  ops.DeleteTempFolder = [](const std::string& f) { return mirn::DeleteTempFolder(f); };
  ops.WorkFolderChanged = [](const std::string& w, const std::string& s, const files::FolderStamps& opening,
                          bool saved) { return mirn::WorkFolderChanged(w, s, opening, saved); };
  ops.ArchiveOutdated = [](const std::string& w, const std::string& s, const files::FolderStamps& opening,
                          bool saved) { return mirn::ArchiveOutdated(w, s, opening, saved); };
  return ops;
}

ProjectFolderOps g_ops = Defaults();

std::filesystem::path Canonical(const std::string& p) {
  // weakly_canonical resolves links in the part of the path that exists and tidies the rest as
  // text. After an error the whole path is only tidied as text.
  std::error_code ec;
  auto c = std::filesystem::weakly_canonical(std::filesystem::path(files::NormalizePath(p)), ec);
  if (ec) return std::filesystem::path(files::NormalizePath(p)).lexically_normal();
  return c;
}

}  // namespace

ProjectFolderOps& FolderOps() { return g_ops; }
void ResetFolderOps() { g_ops = Defaults(); }

std::string ShortForm(const std::string& path) { return StripBackslash(ShortPath(files::NormalizePath(path))); }

std::string LongForm(const std::string& path) {
  if (path.empty()) return path;
  return StripBackslash(LongPath(files::NormalizePath(path)));
}

bool SameFolder(const std::string& a, const std::string& b) {
  // An empty path matches nothing, not even another empty one.
  if (a.empty() || b.empty()) return false;
  return Canonical(ShortPath(a)) == Canonical(ShortPath(b));
}

bool InsideFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  const std::string p = files::WithoutSlash(Canonical(ShortPath(path)).generic_string());
  const std::string f = files::WithoutSlash(Canonical(ShortPath(folder)).generic_string());
  if (f.empty() || f == "/") return true;  // the root holds everything
  // The added slash keeps siblings apart: for folder "/a/b", "/a/b/c" is inside but "/a/bc" is
  // not.
  return p == f || p.compare(0, f.size() + 1, f + "/") == 0;
}

}  // namespace mirn
