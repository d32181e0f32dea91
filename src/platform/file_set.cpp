#include "platform/file_set.h"

#include <cerrno>
#include <csignal>
#include <set>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

#include "platform/files.h"

namespace mirn {

namespace {

namespace exact = files::resolved;
using Stamp = std::optional<files::ContentStamp>;

// The tags of hidden temporaries beside a target; the process id follows.
constexpr const char* kStagedTag = ".~set";
constexpr const char* kAsideTag = ".~old";
constexpr const char* kWriteTag = ".~tmp";
constexpr const char* kRecordHead = "MirnFileSet 1";

// One file of a swap as its record names it.
struct Swap {
  std::string name;    // for messages
  std::string target;  // resolved
  std::string staged;  // empty for a removal
  std::string aside;
  Stamp fresh;  // the staged bytes; none for a removal
  Stamp old;    // the target's bytes before; none when it did not exist
};

struct Record {
  long pid = 0;
  std::vector<Swap> swaps;
};

std::string StampText(const Stamp& s) {
  if (!s) return "-";
  std::string out = std::to_string(s->size) + ":";
  char hex[3];
  for (std::uint8_t b : s->hash) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    out += hex;
  }
  return out;
}

// False when the text is no stamp.
bool ParseStamp(const std::string& text, Stamp& out) {
  out.reset();
  if (text == "-") return true;
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || text.size() - colon - 1 != 64) return false;
  files::ContentStamp s;
  try {
    std::size_t used = 0;
    s.size = std::stoll(text.substr(0, colon), &used);
    if (used != colon || s.size < 0) return false;
    for (std::size_t i = 0; i < s.hash.size(); ++i) {
      std::size_t usedHex = 0;
      s.hash[i] = static_cast<std::uint8_t>(std::stoul(text.substr(colon + 1 + 2 * i, 2), &usedHex, 16));
      if (usedHex != 2) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  out = s;
  return true;
}

// Paths are kept relative to the folder, so a record still fits a folder
// that was moved or renamed.
std::string Relative(const std::string& dir, const std::string& path) {
  const std::string prefix = files::WithSlash(dir);
  return !dir.empty() && path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

std::string Absolute(const std::string& dir, const std::string& path) {
  return path.empty() || path.front() == '/' ? path : files::Join(dir, path);
}

std::string EncodeRecord(const std::string& dir, const std::vector<Swap>& swaps) {
  std::string text = std::string(kRecordHead) + "\npid " + std::to_string(::getpid()) + "\n";
  for (const auto& s : swaps) {
    text += std::string(s.staged.empty() ? "R" : "W") + "\t" + Relative(dir, s.target) + "\t" +
            Relative(dir, s.staged) + "\t" + Relative(dir, s.aside) + "\t" + StampText(s.fresh) + "\t" +
            StampText(s.old) + "\n";
  }
  return text;
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Nullopt when the record cannot be read or is no record of a swap.
std::optional<Record> ReadRecord(const std::string& dir, const std::string& path) {
  const auto data = files::ReadFile(path);
  if (!data || data->empty() || data->back() != '\n') return std::nullopt;
  std::vector<std::string> lines = Split(std::string(data->begin(), data->end() - 1), '\n');
  if (lines.size() < 2 || lines[0] != kRecordHead || lines[1].rfind("pid ", 0) != 0) return std::nullopt;
  Record r;
  try {
    r.pid = std::stol(lines[1].substr(4));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto f = Split(lines[i], '\t');
    if (f.size() != 6 || (f[0] != "W" && f[0] != "R") || f[1].empty() || f[3].empty() ||
        (f[0] == "W") == f[2].empty())
      return std::nullopt;
    Swap s;
    s.target = Absolute(dir, f[1]);
    s.staged = Absolute(dir, f[2]);
    s.aside = Absolute(dir, f[3]);
    if (!ParseStamp(f[4], s.fresh) || !ParseStamp(f[5], s.old) || s.fresh.has_value() == s.staged.empty())
      return std::nullopt;
    r.swaps.push_back(std::move(s));
  }
  return r;
}

// True while another process of that id runs (it may be swapping now).
bool OtherProcessRuns(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The process id a hidden temporary's name ends with after one of the tags; 0 when none.
long TemporaryOwner(const std::string& name) {
  if (name.empty() || name[0] != '.') return 0;
  for (const char* tag : {kStagedTag, kAsideTag, kWriteTag}) {
    const auto at = name.rfind(tag);
    if (at == std::string::npos || at == 0) continue;
    const std::string digits = name.substr(at + std::char_traits<char>::length(tag));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    return std::stol(digits);
  }
  return 0;
}

// Hidden temporaries of processes that ended: never part of the project.
void RemoveLeftTemporaries(const std::string& dir) {
  for (const auto& e : files::ListFiles(dir)) {
    const long owner = TemporaryOwner(e.name);
    if (owner != 0 && owner != static_cast<long>(::getpid()) && !OtherProcessRuns(owner))
      exact::DeleteFile(files::Join(dir, e.name));
  }
}

// What a file holds measured against a stamp.
enum class Holds { Nothing, That, Other };
struct Found {
  bool exists = false;
  Stamp stamp;
  Holds Against(const Stamp& s) const {
    if (!exists) return Holds::Nothing;
    return s && stamp == s ? Holds::That : Holds::Other;
  }
};
Found Look(const std::string& path) {
  Found f;
  if (path.empty() || !exact::FileExists(path)) return f;
  f.exists = true;
  f.stamp = files::StampOf(path);
  return f;
}

FileSet::Recovery Settle(const std::string& dir, const std::string& recordPath, const Record& record) {
  struct State {
    Found target, staged, aside;
    bool targetNew = false, targetOld = false;
  };
  std::vector<State> states;
  bool matches = true, allNew = true, allOld = true;
  for (const auto& s : record.swaps) {
    State st{Look(s.target), Look(s.staged), Look(s.aside)};
    st.targetNew = s.fresh && st.target.Against(s.fresh) == Holds::That;
    st.targetOld = s.old && st.target.Against(s.old) == Holds::That;
    // A staged or set-aside copy that holds other bytes (cut by a power
    // loss) counts as gone.
    const bool stagedNew = s.fresh && st.staged.Against(s.fresh) == Holds::That;
    const bool asideOld = s.old && st.aside.Against(s.old) == Holds::That;
    // Each target is at one point of its own swap: old, gone or new.
    matches = matches && (!st.target.exists || st.targetNew || st.targetOld);
    allNew = allNew && (!s.fresh || st.targetNew || stagedNew);
    allOld = allOld && (!s.old || st.targetOld || asideOld);
    states.push_back(st);
  }
  bool ok = true;
  FileSet::Recovery result = FileSet::Recovery::Cleared;
  if (matches && allNew) {
    result = FileSet::Recovery::Forward;
    for (std::size_t i = 0; i < states.size(); ++i) {
      const Swap& s = record.swaps[i];
      if (s.fresh && !states[i].targetNew)
        ok = exact::RenameFile(s.staged, s.target) && ok;
      else if (!s.fresh && states[i].target.exists)
        ok = exact::DeleteFile(s.target) && ok;
    }
  } else if (matches && allOld) {
    result = FileSet::Recovery::Back;
    for (std::size_t i = 0; i < states.size(); ++i) {
      const Swap& s = record.swaps[i];
      if (s.old && !states[i].targetOld)
        ok = exact::RenameFile(s.aside, s.target) && ok;
      else if (!s.old && states[i].target.exists)
        ok = exact::DeleteFile(s.target) && ok;
    }
  }
  ok = files::SyncFolder(dir) && ok;
  // What is left of the swap goes; the record last, once all is done.
  for (const auto& s : record.swaps)
    for (const std::string* p : {&s.staged, &s.aside})
      if (!p->empty() && exact::FileExists(*p)) ok = exact::DeleteFile(*p) && ok;
  if (ok) exact::DeleteFile(recordPath);
  return result;
}

}  // namespace

FileSet::Recovery FileSet::Recover(const std::string& folder) {
  const std::string dir = files::WithoutSlash(files::Resolve(folder));
  if (!files::FolderExists(dir)) return Recovery::None;
  const std::string recordPath = files::Join(dir, kFileSetRecordName);
  Recovery result = Recovery::None;
  if (exact::FileExists(recordPath)) {
    const auto record = ReadRecord(dir, recordPath);
    if (record && OtherProcessRuns(record->pid)) return Recovery::None;
    if (record) {
      result = Settle(dir, recordPath, *record);
    } else {
      // Written whole before any rename: a record that cannot be read was
      // never acted on.
      exact::DeleteFile(recordPath);
      result = Recovery::Cleared;
    }
  }
  RemoveLeftTemporaries(dir);
  return result;
}

void FileSet::Commit() {
  Recover(folder_);
  const std::string dir = files::WithoutSlash(files::Resolve(folder_));
  std::vector<Swap> steps;
  auto discardStaged = [&] {
    for (const auto& s : steps)
      if (!s.staged.empty()) exact::DeleteFile(s.staged);
  };
  auto fail = [&](const std::string& name) {
    discardStaged();
    throw std::runtime_error("「" + name + "」を書き込めません。");
  };
  // A file named twice takes what it was given last.
  std::set<std::string> named;
  std::vector<const Entry*> last;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (named.insert(files::Resolve(files::Join(folder_, it->name))).second) last.insert(last.begin(), &*it);
  for (const Entry* entry : last) {
    const Entry& e = *entry;
    Swap s;
    s.name = e.name;
    // Targets are resolved once; the hidden names beside them need no resolving.
    s.target = files::Resolve(files::Join(folder_, e.name));
    s.aside = files::TemporaryBeside(s.target, kAsideTag);
    if (!e.remove) s.staged = files::TemporaryBeside(s.target, kStagedTag);
    // A copy keeps its source's bytes and modification time.
    std::optional<Bytes> copied;
    std::optional<std::int64_t> mtime;
    if (!e.remove && !e.data) {
      copied = files::ReadFile(e.source);
      mtime = files::ModificationTime(e.source);
      if (!copied) {
        discardStaged();
        throw std::runtime_error("「" + files::FileName(e.source) + "」を読み込めません。");
      }
    }
    steps.push_back(s);
    if (!e.remove && (!exact::WriteFileAtomic(s.staged, e.data ? *e.data : *copied) ||
                      (mtime && !files::SetModificationTime(s.staged, *mtime)) ||
                      (sync_ && !files::SyncFile(s.staged))))
      fail(e.name);
  }
  // The record names the old and new bytes of every file before anything
  // is renamed, so a swap cut short can be completed or undone.
  for (auto& s : steps) {
    if (!s.staged.empty() && !(s.fresh = files::StampOf(s.staged))) fail(s.name);
    if (exact::FileExists(s.target) && !(s.old = files::StampOf(s.target))) fail(s.name);
  }
  if (steps.empty()) return;
  const std::string recordPath = files::Join(dir, kFileSetRecordName);
  if (!exact::WriteFileAtomic(recordPath, std::string_view(EncodeRecord(dir, steps))) ||
      (sync_ && (!files::SyncFile(recordPath) || !files::SyncFolder(dir)))) {
    exact::DeleteFile(recordPath);
    fail(steps.front().name);
  }
  // Old files aside, new ones in; on a failure everything goes back.
  std::vector<bool> movedAside(steps.size(), false), placed(steps.size(), false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Swap& s = steps[i];
    bool ok = true;
    if (exact::FileExists(s.target)) {
      ok = exact::RenameFile(s.target, s.aside);
      movedAside[i] = ok;
    }
    if (ok && !s.staged.empty()) {
      ok = exact::RenameFile(s.staged, s.target);
      placed[i] = ok;
    }
    if (!ok) {
      bool undone = true;
      for (std::size_t j = i + 1; j-- > 0;) {
        if (movedAside[j])
          undone = exact::RenameFile(steps[j].aside, steps[j].target) && undone;
        else if (placed[j])
          undone = exact::DeleteFile(steps[j].target) && undone;
      }
      discardStaged();
      files::SyncFolder(dir);
      // Left when undoing failed too: the next open settles the folder.
      if (undone) exact::DeleteFile(recordPath);
      throw std::runtime_error("「" + s.name + "」を書き込めません。");
    }
  }
  if (sync_) files::SyncFolder(dir);
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (movedAside[i]) exact::DeleteFile(steps[i].aside);
  exact::DeleteFile(recordPath);
  entries_.clear();
}

}  // namespace mirn
