/*
 * Saves, loads, compares and deletes project folders, while one process-wide lock marks the
 * working folder in use. Loose transfers and compressed saves list plain files, queue copies and
 * removals in a FileSet and apply them together through CommitSet; a save first lets
 * RecoverSaveTarget settle what an earlier one left in the destination. The change checks share
 * NoChange, which is handed a comparison against either loose files or archive members. Stamps
 * taken with StampFolder around a step and reduced by StampsWritten have the form those checks
 * expect as their opening state.
 */
#include "core/folder_helpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/program_state.h"
#include "core/project_header.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/lha_command.h"
#include "platform/process_lock.h"
#include "platform/progress_window.h"

namespace mirn {
namespace fs = std::filesystem;

namespace {

constexpr const char* kWaitText = "し ば ら く お 待 ち 下 さ い";
constexpr const char* kTempFolderNotDeleted = "テンポラリファイルの\r\r削除に失敗しました。\r\r";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<files::Entry> PlainFiles(const std::string& folder) {
  std::vector<files::Entry> out;
  for (auto& e : files::ListFiles(folder))
    if (!e.hidden) out.push_back(std::move(e));
  return out;
}

// The upper-cased names of PlainFiles(folder), without their sizes and times.
std::vector<std::string> PlainFileNames(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // Each entry's type is asked with its own error code, kind, because ec also ends the loop: one
  // unreadable entry is left out without cutting the listing short. The link test is needed since
  // is_regular_file follows links.
  for (fs::directory_iterator it(files::Resolve(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (name[0] != '.' && !it->is_symlink(kind) && it->is_regular_file(kind)) out.push_back(AsciiUpper(name));
  }
  return out;
}

std::vector<files::Entry> PlainFilesMatching(const std::string& folder, const std::string& pattern) {
  std::vector<files::Entry> out;
  for (auto& e : PlainFiles(folder))
    if (lha::MatchesMask(files::NameAsText(e.name), pattern)) out.push_back(std::move(e));
  return out;
}

std::int64_t TotalSize(const std::vector<files::Entry>& list) {
  std::int64_t t = 0;
  for (const auto& e : list) t += e.size;
  return t;
}

// lstat looks at the entry itself, so a link is never judged by its target. One write bit of any
// class is enough to count as writable: mode 0444 is read-only, 0464 is not. A path that cannot be
// examined gives false and leaves the outcome to the operation that follows.
bool IsReadOnly(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return !S_ISLNK(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The platform's file delete: a read-only file is refused.
bool DeleteOneFile(const std::string& path) {
  std::string p = files::Resolve(path);
  // On POSIX systems removing a file depends on the permissions of its folder, not its own, so
  // without this test a read-only file would be deleted.
  if (IsReadOnly(p)) return false;
  return files::DeleteFile(p);
}

// Splits "folder/pattern" at its last separator.
void SplitMask(const std::string& mask, std::string& folder, std::string& pattern) {
  std::size_t i = mask.find_last_of("/\\");
  if (i == std::string::npos) {
    folder = ".";
    pattern = mask;
  } else {
    folder = i == 0 ? "/" : mask.substr(0, i);
    pattern = mask.substr(i + 1);
  }
}

// The first entry below folder (sorted, depth first; links neither
// followed nor refused) that DeleteFolderTree would not delete; "" when none.
std::string ReadOnlyBelow(const std::string& folder) {
  // Sub-folders are judged by their contents alone; only entries that are not folders are tested
  // for write permission.
  for (const auto& e : files::ListEntries(folder)) {
    const std::string path = files::Join(folder, e.name);
    if (e.kind == files::EntryKind::Folder) {
      if (std::string inner = ReadOnlyBelow(path); !inner.empty()) return inner;
    } else if (IsReadOnly(path)) {
      return path;
    }
  }
  return {};
}

// A folder the helpers may fill, empty or delete: a real folder, not a link
// to one (nor a missing one).
bool RealFolder(const std::string& folder) { return files::KindOf(folder) == files::EntryKind::Folder; }

// A folder a helper may create or fill: missing, or a real folder.
bool FolderOrMissing(const std::string& folder) {
  const files::EntryKind kind = files::KindOf(folder);
  return kind == files::EntryKind::Folder || kind == files::EntryKind::Missing;
}

ProgressRequest Texts(const char* first) { return {first, kWaitText}; }

ProgressRequest ArchiveTexts(const char* first) {
  ProgressRequest r{first, kWaitText};
  r.height = 90;
  r.gaugeHeight = 0;
  r.gaugeVisible = false;
  return r;
}

// Writes the set into dest; on a failure a dest made for it goes again.
bool CommitSet(FileSet& set, const std::string& dest, bool created) {
  // Only runtime_error is turned into false; other exceptions pass through to the caller. The
  // removal takes an empty folder only, so anything that did get into dest keeps it alive.
  try {
    set.Commit();
    return true;
  } catch (const std::runtime_error&) {
    std::error_code ec;
    if (created) fs::remove(files::Resolve(dest), ec);
    return false;
  }
}

// A save from src into dest settles a swap left in dest first. Upper-cased
// names it never removes from dest when src is dest's own working folder:
// those dest got back from that settling, and those src lacks only because
// a swap there was cut short.
std::set<std::string> RecoverSaveTarget(const std::string& src, const std::string& dest, bool created) {
  std::set<std::string> keep;
  if (created) return keep;
  const std::string project = files::Resolve(StripBackslash(dest));
  // With src "P/Tmp" the parent is "P"; if dest resolves to the same folder, src is its working
  // folder and the names to spare must be worked out. For any other pair dest is settled and
  // nothing is spared.
  if (files::ParentFolder(files::Resolve(StripBackslash(src))) != project) {
    FileSet::Recover(dest);
    return keep;
  }
  for (const auto& name : FileSet::CutShort(src)) keep.insert(AsciiUpper(name));
  // The plain files are listed before and after the settling, and the names that appear only
  // afterwards are the ones it put back. Without them in keep, the save would treat them as
  // leftovers and remove them.
  std::set<std::string> before;
  for (const auto& e : PlainFiles(dest)) before.insert(e.name);
  FileSet::Recover(dest);
  for (const auto& e : PlainFiles(dest))
    if (!before.count(e.name)) keep.insert(AsciiUpper(e.name));
  return keep;
}

// The mark of this process's working folder.
std::optional<ProcessLock>& WorkFolderLock() {
  // There is a single slot, so the process marks at most one working folder at a time. As a
  // function-local static it is created on first use and destroyed at normal exit.
  static std::optional<ProcessLock> lock;
  return lock;
}

// Stripping and resolving first gives "P/Tmp" and "P/Tmp/" the same lock path. Taking, testing and
// releasing rely on that, because the held lock is recognised by its path.
std::string WorkLockPath(const std::string& folder) {
  return files::Join(files::Resolve(StripBackslash(folder)), kWorkFolderLockName);
}

std::string HiddenListOf(const std::string& folder) {
  // A relative name without a parent part uses the list in the current folder.
  std::string parent = files::ParentFolder(files::WithoutSlash(folder));
  return files::Join(parent.empty() ? "." : parent, ".hidden");
}

}  // namespace

std::string WrongKindText(const std::string& name, files::EntryKind wanted, files::EntryKind found) {
  auto kindName = [](files::EntryKind kind) {
    switch (kind) {
      case files::EntryKind::PlainFile: return "ファイル";
      case files::EntryKind::Folder: return "フォルダ";
      case files::EntryKind::Link: return "リンク";
      default: return "特殊ファイル";
    }
  };
  return "「" + name + "」が" + kindName(wanted) + "ではなく" + kindName(found) + "になっています。";
}

std::string ShortPath(const std::string& path) {
  if (path.empty() || !files::Exists(path)) return path;
  return files::Resolve(path);
}

// Removes one separator at most: "a//" becomes "a/", and "/" becomes an empty string.
std::string StripBackslash(const std::string& s) {
  if (!s.empty() && IsSeparator(s.back())) return s.substr(0, s.size() - 1);
  return s;
}

std::string AddBackslash(const std::string& s) {
  if (s.empty() || IsSeparator(s.back())) return s;
  return s + "/";
}

// Of the attribute bits only faDirectory and faHidden have an effect: without them, folders and
// dot names are passed over. The others are accepted but filter nothing.
std::string FindFileName(const std::string& path, int attr) {
  std::string folder;
  std::string pattern;
  SplitMask(files::NormalizePath(path), folder, pattern);
  std::error_code ec;
  std::string dir = files::Resolve(folder);
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    auto st = it->symlink_status(ec);
    bool isDir = fs::is_directory(st);
    bool hidden = !name.empty() && name[0] == '.';
    if (isDir && !(attr & faDirectory)) continue;
    if (hidden && !(attr & faHidden)) continue;
    if (lha::MatchesMask(name, pattern)) names.push_back(name);
  }
  // Directory iteration has no defined order, so sorting makes the answer repeatable when a
  // wildcard matches several names; the lowest in byte order wins.
  std::sort(names.begin(), names.end());
  return names.empty() ? std::string() : names.front();
}

// Works from the last component back to the root: each call looks up one name on disk and recurses
// for its parent. A component that is not found ends the lookup, and the path handed to that call
// is used as it was. A path of one character or less stops the recursion.
std::string LongFolderPath(const std::string& path) {
  std::string p = StripBackslash(files::NormalizePath(path));
  if (p.size() <= 1) return path;
  std::string parent = files::ParentFolder(p);
  std::string name = FindFileName(p, faDirectory | faHidden | faSysFile);
  if (name.empty()) return path;
  return AddBackslash(parent.empty() ? std::string() : LongFolderPath(parent)) + name;
}

std::string LongPath(const std::string& path) {
  std::string p = files::NormalizePath(path);
  if (p.empty() || p.back() == '/') return LongFolderPath(p);
  std::string parent = files::ParentFolder(p);
  std::string name = FindFileName(p, faAnyFile);
  if (name.empty()) return path;
  if (parent.empty()) return name;
  return AddBackslash(LongFolderPath(parent)) + name;
}

// Climbs to the nearest existing ancestor, so space can be asked for a folder that has yet to be
// made. A relative path of which nothing exists ends at the current folder. A negative answer from
// the platform becomes 0.
double DiskFreeSpace(const std::string& path) {
  std::string p = files::NormalizePath(path);
  while (!p.empty() && !files::Exists(p)) p = files::ParentFolder(p);
  if (p.empty()) p = ".";
  std::int64_t free = files::FreeDiskSpace(p);
  return free < 0 ? 0.0 : static_cast<double>(free);
}

std::string SizeTextOf(double freeBytes) {
  // The value is kept as an integer in ten-thousandths of the current unit, which fixes the text
  // at four decimals or fewer. 10240000 therefore stands for 1024 units: 1536 bytes start as
  // 15360000, are divided once to 15000 and print as "1.5 KB".
  auto v = static_cast<std::int64_t>(std::nearbyint(freeBytes * 10000.0));
  int unit = 0;
  while (v > 10240000) {
    ++unit;
    v = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v) / 1024.0));
  }
  std::string text = std::to_string(v / 10000);
  std::int64_t frac = v % 10000;
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    // The zeros in front must be restored before those at the end are dropped: 1025 bytes give v =
    // 10010, so frac is 10, padded to "0010" and trimmed to "001", for "1.001 KB".
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  static const char* kUnits[] = {" Byte", " KB", " MB", " GB"};
  if (unit <= 3) text += kUnits[unit];
  return text;
}

std::string SizeText(const std::string& path) { return SizeTextOf(DiskFreeSpace(path)); }

bool DeleteFolderTree(const std::string& folder) {
  std::string f = files::Resolve(StripBackslash(folder));
  std::error_code ec;
  // A missing folder and a link both count as done here, with nothing removed; callers that must
  // refuse a link test for it themselves.
  if (!fs::is_directory(fs::symlink_status(f, ec))) return true;
  std::vector<fs::directory_entry> entries;
  // The entries are collected before anything is deleted, because whether a directory iterator
  // sees changes made during the walk is unspecified.
  for (fs::directory_iterator it(f, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  bool ok = true;
  for (const auto& e : entries) {
    std::string p = e.path().string();
    if (fs::is_directory(e.symlink_status(ec))) {
      // After a failure no further file of this folder is removed, but remaining sub-folders are
      // still descended into and emptied. A link is removed as an entry of its own and its target
      // is not entered.
      if (!DeleteFolderTree(p)) ok = false;
    } else if (ok) {
      if (IsReadOnly(p) || !fs::remove(p, ec) || ec) ok = false;
    }
  }
  if (ok) fs::remove(f, ec);
  return ok;
}

bool DeleteFilesWithProgress(const std::string& mask, int showProgress) {
  std::string folder;
  std::string pattern;
  SplitMask(mask, folder, pattern);
  // A missing folder has nothing to delete and counts as success, whereas a link or a file in its
  // place is a failure.
  if (!RealFolder(folder)) return files::KindOf(folder) == files::EntryKind::Missing;
  auto list = PlainFilesMatching(folder, pattern);
  std::unique_ptr<MsgWindow> window;
  if (showProgress == 1) {
    window = std::make_unique<MsgWindow>(Texts("フ ァ イ ル を 削 除 中 で す"));
    window->SetMaximum(TotalSize(list));
  }
  bool ok = true;
  for (const auto& e : list) {
    // The first failure ends the deleting but not the loop, so that the gauge still runs to its
    // maximum.
    if (ok && !DeleteOneFile(files::Join(folder, e.name))) ok = false;
    if (window) window->Advance(e.size);
  }
  return ok;
}

bool CopyNewerFiles(const std::string& srcMask, const std::string& destDir, int showProgress) {
  if (!RealFolder(destDir)) return false;
  std::string folder;
  std::string pattern;
  SplitMask(srcMask, folder, pattern);
  auto list = PlainFilesMatching(folder, pattern);
  std::unique_ptr<MsgWindow> window;
  if (showProgress == 1) {
    window = std::make_unique<MsgWindow>(Texts("フ ァ イ ル を コ ピ ー 中 で す"));
    window->SetMaximum(TotalSize(list));
  }
  bool ok = true;
  for (const auto& e : list) {
    std::string src = files::Join(folder, e.name);
    std::string dst = files::Join(destDir, files::NameAsText(e.name));
    // Bytes alone decide; no file time is compared, so an older source also replaces a differing
    // target. After a failed copy the remaining files only move the gauge, and those already
    // copied stay.
    if (ok && !files::SameContent(src, dst) && !files::CopyFile(src, dst)) ok = false;
    if (window) window->Advance(e.size);
  }
  return ok;
}

bool DeleteTempFolder(const std::string& folder) {
  if (folder.empty() || !files::FolderExists(folder)) return false;
  if (!RealFolder(folder)) {
    // A link to a folder: nothing through it is deleted, nor the link itself.
    Dialogs().Error(kTempFolderNotDeleted +
                        WrongKindText(StripBackslash(folder), files::EntryKind::Folder, files::EntryKind::Link),
                    true);
    return false;
  }
  if (WorkFolderInUse(folder)) return false;
  // Asked while the folder still exists, since the lock path is resolved from names on disk. The
  // release below waits until the deletes are over, and a lock held on some other folder is left
  // alone.
  const bool ours = WorkFolderLock() && WorkFolderLock()->Holds(WorkLockPath(folder));
  bool ok = true;
  Progress().RepaintMainWindow();
  {
    MsgWindow window(Texts("テ ン ポ ラ リ フ ァ イ ル を 削 除 中 で す"));
    auto list = PlainFiles(folder);
    window.SetMaximum(TotalSize(list));
    for (const auto& e : list) {
      if (ok && !DeleteOneFile(files::Join(folder, e.name))) ok = false;
      window.Advance(e.size);
    }
    if (ok) {
      // The visible plain files are gone by now. This takes what PlainFiles leaves out, namely
      // sub-folders and hidden files with the lock file among them, and then the folder itself. It
      // is not reached when a plain file could not be deleted.
      DeleteFolderTree(ShortPath(folder));
    } else {
      Dialogs().Error(kTempFolderNotDeleted, true);
    }
  }
  if (ours) ReleaseWorkFolder();
  Progress().RepaintMainWindow();
  return ok;
}

// Checks come first and change nothing, so each refusal among them reports Kept. Then the plain
// files go, then everything else, then the mark, then the folder. Failures after the name file's
// step report CutShort with the path that stopped the delete.
ProjectDeleteResult DeleteProjectFolder(const std::string& folder) {
  using State = ProjectDeleteResult::State;
  const std::string f = files::Resolve(StripBackslash(folder));
  const files::EntryKind kind = files::KindOf(f);
  // A link to a folder: nothing through it is deleted, nor the link itself.
  if (kind != files::EntryKind::Folder) return {State::Kept, f};
  if (WorkFolderInUse(f)) return {State::Kept, WorkLockPath(f)};
  const std::string nameUp = AsciiUpper(kProjectNameFile);
  const std::string headerUp = AsciiUpper(TProjectHeaderRec::kFileName);
  // The name file and the header first, then the other plain files.
  auto list = PlainFiles(f);
  std::stable_partition(list.begin(), list.end(), [&](const files::Entry& e) {
    const std::string up = AsciiUpper(e.name);
    return up == nameUp || up == headerUp;
  });
  // The first partition brings the name file and header to the front in listing order, the second
  // puts the name file ahead of the header. Both are stable, so the other files keep their order.
  std::stable_partition(list.begin(), list.end(),
                        [&](const files::Entry& e) { return AsciiUpper(e.name) == nameUp; });
  // A file that cannot be deleted stops the delete before anything goes,
  // also one in a sub-folder.
  for (const auto& e : list)
    if (IsReadOnly(files::Join(f, e.name))) return {State::Kept, files::Join(f, e.name)};
  for (const auto& e : files::ListFolders(f))
    if (std::string kept = ReadOnlyBelow(files::Join(f, e.name)); !kept.empty()) return {State::Kept, kept};
  const std::string mark = files::Join(f, kProjectDeleteMarkName);
  Progress().RepaintMainWindow();
  ProjectDeleteResult result;
  {
    MsgWindow window(Texts("テ ン ポ ラ リ フ ァ イ ル を 削 除 中 で す"));
    window.SetMaximum(TotalSize(list));
    for (const auto& e : list) {
      const std::string path = files::Join(f, e.name);
      // Being at the front of the list, the name file gets here before any file with another name
      // is deleted, which is why a failed rename can report Kept. A folder left by a delete cut
      // short has no name file any more and simply continues with the files that remain.
      if (AsciiUpper(e.name) == nameUp) {
        // The folder stops being a project in one step.
        if (!files::RenameFile(path, mark)) {
          result = {State::Kept, path};
          break;
        }
      } else if (!DeleteOneFile(path)) {
        result = {State::CutShort, path};
        break;
      }
      window.Advance(e.size);
    }
    // Then the sub-folders and hidden files, the mark last.
    if (result.state == State::Deleted) {
      for (const auto& e : files::ListEntries(f)) {
        const std::string path = files::Join(f, e.name);
        // The mark has to outlast everything else: if the loop stops here, ProjectDeleteMarked can
        // still recognise the folder.
        if (e.name == kProjectDeleteMarkName) continue;
        const bool gone = e.kind == files::EntryKind::Folder ? DeleteFolderTree(path) : files::DeleteFile(path);
        // The entry is looked up again because DeleteFolderTree also answers true when it found no
        // folder to delete.
        if (!gone || files::KindOf(path) != files::EntryKind::Missing) {
          result = {State::CutShort, path};
          break;
        }
      }
    }
    if (result.state == State::Deleted) {
      // A folder that had neither a name file nor an earlier mark has no mark to delete, and that
      // is no failure.
      if (files::KindOf(mark) != files::EntryKind::Missing && !files::DeleteFile(mark)) {
        result = {State::CutShort, mark};
      } else {
        std::error_code ec;
        fs::remove(f, ec);  // something put there meanwhile stays
      }
    }
  }
  Progress().RepaintMainWindow();
  return result;
}

bool ProjectDeleteMarked(const std::string& folder) {
  return files::FileExists(files::Join(StripBackslash(folder), kProjectDeleteMarkName));
}

FolderBelow ProjectOrWorkFolderBelow(const std::string& folder) {
  const std::string top = StripBackslash(folder);
  // Depth first below dir, whose path below top is rel.
  std::function<FolderBelow(const std::string&, const std::string&)> scan = [&](const std::string& dir,
                                                                               const std::string& rel) {
    for (const auto& e : files::ListEntries(dir)) {
      if (e.kind != files::EntryKind::Folder) continue;
      const std::string path = files::Join(dir, e.name);
      const std::string below = rel.empty() ? e.name : rel + "/" + e.name;
      if (WorkFolderInUse(path)) return FolderBelow{below, true};
      // The exemption holds for a direct child named Tmp in any letter case, and only for the
      // project test. A Tmp deeper down is tested like other folders, and the contents of the
      // exempt one are still scanned.
      const bool ownWorkFolder = rel.empty() && AsciiUpper(e.name) == "TMP";
      if (!ownWorkFolder && (files::FileExists(files::Join(path, kProjectNameFile)) ||
                             files::FileExists(files::Join(path, TProjectHeaderRec::kFileName))))
        return FolderBelow{below, false};
      FolderBelow inner = scan(path, below);
      if (!inner.path.empty()) return inner;
    }
    return FolderBelow{};
  };
  return scan(top, "");
}

bool TakeWorkFolder(const std::string& folder) {
  const std::string lockPath = WorkLockPath(folder);
  auto& held = WorkFolderLock();
  // Asking again for the folder already held succeeds without a second lock on the same file.
  if (held && held->Holds(lockPath)) return true;
  if (!files::FolderExists(folder) && !files::CreateFolder(folder)) return true;  // the writes tell
  auto lock = ProcessLock::OnFile(lockPath);
  if (!lock) return false;
  // The new lock is in hand before the old one is replaced, so a refused request leaves the
  // previous working folder marked.
  held = std::move(lock);
  return true;
}

void ReleaseWorkFolder() { WorkFolderLock().reset(); }

bool WorkFolderInUse(const std::string& folder) {
  const std::string lockPath = WorkLockPath(folder);
  const auto& held = WorkFolderLock();
  // This process's own lock is ruled out first, so it can load, save and delete in its own working
  // folder.
  return !(held && held->Holds(lockPath)) && ProcessLock::FileHeld(lockPath);
}

files::FolderStamps StampFolder(const std::string& folder) {
  files::FolderStamps out;
  for (const auto& e : PlainFiles(folder))
    if (auto stamp = files::StampOf(files::Join(folder, e.name))) out[e.name] = *stamp;
  return out;
}

files::FolderStamps StampsWritten(const files::FolderStamps& before, const files::FolderStamps& after) {
  files::FolderStamps out;
  // Only after is walked, so a file that the step deleted does not show up in the result.
  for (const auto& [name, stamp] : after) {
    auto it = before.find(name);
    if (it == before.end() || !(it->second == stamp)) out[name] = stamp;
  }
  return out;
}

namespace {

// Scans the files of workDir: a file for which sameAsProject(name, path) is
// false and that differs from its entry in opening is a change (bytes are
// compared before any hash is taken). The scan runs to the end for the
// gauge; after the first change nothing more is compared. A name of
// savedNames (upper-cased: the files of the project's copy) that workDir
// lacks altogether is a change too.
template <typename SameAsProject>
bool NoChange(const std::string& workDir, const std::string& saveDir, const files::FolderStamps& opening,
              const std::vector<std::string>& savedNames, SameAsProject sameAsProject) {
  Progress().RepaintMainWindow();
  bool changed = false;
  {
    MsgWindow window(Texts("デ ー タ を チ ェ ッ ク 中 で す"));
    if (!files::FolderExists(saveDir)) files::CreateFolder(saveDir);
    auto list = PlainFiles(workDir);
    window.SetMaximum(TotalSize(list));
    const std::string archiveName = AsciiUpper(kArchiveFileName);
    for (const auto& e : list) {
      // The archive a compressed save leaves here is never saved itself.
      if (!changed && AsciiUpper(e.name) != archiveName) {
        const std::string w = files::Join(workDir, e.name);
        if (!sameAsProject(e.name, w)) {
          auto entry = opening.find(e.name);
          // The tests run from cheap to costly: no entry, another size, then a fresh stamp. A file
          // that can no longer be stamped yields an empty optional, which differs from any stamp,
          // and so counts as changed.
          changed = entry == opening.end() || entry->second.size != e.size || files::StampOf(w) != entry->second;
        }
      }
      window.Advance(e.size);
    }
    // A working folder that is gone holds nothing to save; a name that is
    // there as something else than a plain file was not removed.
    if (!changed && files::FolderExists(workDir)) {
      std::set<std::string> present;
      for (const auto& e : list) present.insert(AsciiUpper(e.name));
      std::vector<std::string> missing;
      for (const auto& name : savedNames)
        if (name != archiveName && !present.count(name)) missing.push_back(name);
      // The wider listing is made only when a name is missing among the plain files. If "A.DB" has
      // become a folder or a link, it is found here and is not taken for a deletion.
      if (!missing.empty()) {
        for (const auto& e : files::ListEntries(workDir)) present.insert(AsciiUpper(e.name));
        changed = std::any_of(missing.begin(), missing.end(), [&](const auto& n) { return !present.count(n); });
      }
    }
  }
  Progress().RepaintMainWindow();
  return !changed;
}

}  // namespace

bool WorkFolderChanged(const std::string& workDir, const std::string& saveDir, const files::FolderStamps& opening,
                       bool saved) {
  std::vector<std::string> savedNames;
  if (saved) savedNames = PlainFileNames(saveDir);
  return NoChange(workDir, saveDir, opening, savedNames, [&](const std::string& name, const std::string& path) {
    return files::SameContent(path, files::Join(saveDir, name));
  });
}

bool ArchiveOutdated(const std::string& workDir, const std::string& saveDir, const files::FolderStamps& opening,
                     bool saved) {
  // The members by upper-cased file name; none when the archive is missing or damaged.
  const Bytes archive = files::ReadFile(files::Join(saveDir, kArchiveFileName)).value_or(Bytes());
  // Names are keyed in upper case, and emplace keeps the first of several members with the same
  // name. With a missing or damaged archive the map stays empty: each file is then judged by its
  // opening stamp alone, and no name can be missing.
  std::map<std::string, lha::Member> members;
  if (!archive.empty()) {
    lha::Listing listing = lha::ReadListing(archive);
    if (listing.result == lha::kOk)
      for (const auto& m : listing.members)
        if (!m.isDirectory && !m.isLink) members.emplace(AsciiUpper(m.FileName()), m);
  }
  // The members an unpack writes (no hidden names).
  std::vector<std::string> savedNames;
  if (saved)
    for (const auto& [name, m] : members)
      if (!name.empty() && name[0] != '.') savedNames.push_back(name);
  return NoChange(workDir, saveDir, opening, savedNames, [&](const std::string& name, const std::string& path) {
    auto it = members.find(AsciiUpper(name));
    // Comparing sizes first avoids unpacking a member that cannot match. A member that fails to
    // unpack counts as different, leaving the decision to the opening stamp.
    if (it == members.end() || files::FileSize(path) != static_cast<std::int64_t>(it->second.originalSize))
      return false;
    Bytes member;
    return lha::ExtractData(archive, it->second, member) == lha::kOk && files::SameContent(path, member);
  });
}

bool SyncProjectFolder(const std::string& src, const std::string& dest, int mode) {
  // Without a source there is nothing to copy: the destination stays as it is.
  if (!RealFolder(src) || !FolderOrMissing(dest)) return false;
  // A swap into src cut short is completed or undone before src is read;
  // one that could not be leaves nothing to copy.
  if (FileSet::Recover(src) == FileSet::Recovery::Unfinished) return false;
  static const char* kFirst[] = {"", "デ ー タ を 読 込 中 で す", "デ ー タ を 保 存 中 で す",
                                 "物 件 を 複 写 中 で す"};
  const char* first = mode >= 1 && mode <= 3 ? kFirst[mode] : "";
  const std::string archiveName = AsciiUpper(kArchiveFileName);
  bool ok = false;
  {
    MsgWindow window(Texts(first));
    const bool created = !files::FolderExists(dest);
    if (created) files::CreateFolder(dest);
    if (mode == 1 && files::FolderExists(dest)) SetFolderHidden(dest);
    FileSet set(dest);
    // The project's own folder, or a copy of it, is the user's data; a
    // working folder can be loaded again.
    std::set<std::string> spared;  // upper-cased names never removed
    if (mode != 1) {
      // The target is settled before its files are compared and listed below; otherwise the set
      // would be planned against contents that the settling then changes.
      spared = RecoverSaveTarget(src, dest, created);
      set.Durable(created);
    }
    std::set<std::string> kept;  // upper-cased names dest is to hold
    auto list = PlainFiles(src);
    window.SetMaximum(TotalSize(list));
    for (const auto& e : list) {
      const std::string up = AsciiUpper(e.name);
      if (mode == 3 || up != archiveName) {
        // A name counts as kept even when its bytes already match and nothing is copied, or the
        // removal loop below would delete the untouched file. In modes 1 and 2 the archive is not
        // kept, so a loose save also removes an older archive from dest unless it is spared.
        kept.insert(up);
        const std::string s = files::Join(src, e.name);
        if (!files::SameContent(s, files::Join(dest, e.name))) set.AddCopy(e.name, s);
      }
      window.Advance(e.size);
    }
    for (const auto& e : PlainFiles(dest))
      if (!kept.count(AsciiUpper(e.name)) && !spared.count(AsciiUpper(e.name))) set.Remove(e.name);
    ok = CommitSet(set, dest, created);
    // The working folder's archive is dropped only once the loose save has been committed; after a
    // failed save it stays.
    if (ok && mode == 2) {
      const std::string srcArchive = files::Join(src, kArchiveFileName);
      if (files::FileExists(srcArchive)) DeleteOneFile(srcArchive);
    }
    Progress().RepaintMainWindow();
  }
  return ok;
}

bool PackProjectFolder(const std::string& src, const std::string& dest, int mode) {
  if (!RealFolder(src) || !FolderOrMissing(dest)) return false;
  if (FileSet::Recover(src) == FileSet::Recovery::Unfinished) return false;
  bool ok = false;
  {
    MsgWindow window(ArchiveTexts(mode == 2 ? "デ ー タ を 圧 縮 保 存 中 で す" : "デ ー タ を 読 込 中 で す"));
    const bool created = !files::FolderExists(dest);
    if (created) files::CreateFolder(dest);
    if (mode == 1) {
      std::string cmd = "E -m -n1 -gn1 \"" + ShortPath(src) + "\\" + kArchiveFileName + "\" \"" +
                        ShortPath(dest) + "\\\"";
      ok = RunUnlha(cmd) == 0;
      // The folder is hidden even when unpacking failed, since it exists either way.
      if (files::FolderExists(dest)) SetFolderHidden(dest);
    } else if (mode == 2) {
      const std::string archive = ShortPath(src) + "\\" + kArchiveFileName;
      // The A command adds to an archive that is already there, so an old one is removed first to
      // keep members of files deleted since from surviving in the new save.
      if (files::FileExists(archive)) DeleteOneFile(archive);
      std::string cmd = "A -m -n1 -gn1 \"" + archive + "\" \"" + ShortPath(src) + "\\*.*\" ";
      // The new archive is checked before anything of dest changes; dest then
      // takes it and the name file, and loses its other plain files, as one set.
      if (RunUnlha(cmd) == 0 && files::FileExists(archive) &&
          lha::TestArchive(files::Resolve(archive)) == lha::kOk) {
        const std::string nameFile = Program().NameFileName;
        // Settling waits until the new archive has passed its test, so a failed packing leaves an
        // existing dest exactly as it was found.
        const std::set<std::string> spared = RecoverSaveTarget(src, dest, created);
        FileSet set(dest);
        set.Durable(created);
        set.AddCopy(kArchiveFileName, archive);
        set.AddCopy(nameFile, files::Join(src, nameFile));
        const std::string keepArchive = AsciiUpper(kArchiveFileName);
        const std::string keepName = AsciiUpper(nameFile);
        for (const auto& e : PlainFiles(dest)) {
          std::string up = AsciiUpper(e.name);
          if (up != keepArchive && up != keepName && !spared.count(up)) set.Remove(e.name);
        }
        ok = CommitSet(set, dest, created);
      } else if (created) {
        std::error_code ec;
        // Takes back the folder made above; being a plain remove, it succeeds only while the
        // folder is empty.
        fs::remove(files::Resolve(dest), ec);
      }
    }
    Progress().RepaintMainWindow();
  }
  Progress().RepaintMainWindow();
  return ok;
}

bool SetFolderHidden(const std::string& folder) {
  // Returning early keeps a folder from being listed twice. Otherwise the existing lines are read,
  // blank ones dropped, the name added and the whole list rewritten, which also gives a last line
  // without a line break its own.
  if (IsFolderHidden(folder)) return true;
  std::string list = HiddenListOf(folder);
  std::vector<std::string> lines;
  if (auto data = files::ReadFile(list)) {
    std::string text(data->begin(), data->end());
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  lines.push_back(files::FileName(files::WithoutSlash(folder)));
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return files::WriteFileAtomic(list, std::string_view(out));
}

bool IsFolderHidden(const std::string& folder) {
  std::string name = files::FileName(files::WithoutSlash(folder));
  if (!name.empty() && name[0] == '.') return true;
  auto data = files::ReadFile(HiddenListOf(folder));
  if (!data) return false;
  std::string text(data->begin(), data->end());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The whole line has to equal the name, so "Tmp2" in the list does not hide "Tmp". Letter case
    // counts.
    if (text.compare(start, end - start, name) == 0 && end - start == name.size()) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace mirn
