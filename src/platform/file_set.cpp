#include "platform/file_set.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process_lock.h"

namespace mirn {

namespace {

namespace exact = files::resolved;
using Stamp = std::optional<files::ContentStamp>;

// Anything at a path as it stands: a link, a folder or a special file too.
bool Present(const std::string& path) { return exact::KindOf(path) != files::EntryKind::Missing; }

// The tags of hidden temporaries beside a target; the process id follows.
constexpr const char* kStagedTag = ".~set";
constexpr const char* kAsideTag = ".~old";
constexpr const char* kWriteTag = ".~tmp";
constexpr const char* kRecordHead = "MirnFileSet 1";
// A record takes about 150 bytes a file; a larger one is no record of ours.
constexpr std::size_t kRecordMaxBytes = 1 << 20;
constexpr std::size_t kRecordMaxFiles = 4096;
// A record that is not acted on is put aside under this name (a number
// added when it is taken).
constexpr const char* kRefusedName = ".MirnFileSet.refused";

// One file of a swap as its record names it.
struct Swap {
  std::string name;    // for messages; in a record read back, the name in the folder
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

// A whole number as std::to_string writes it; -1 when the text is none.
long long NumberText(const std::string& text) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos ||
      (text.size() > 1 && text[0] == '0'))
    return -1;
  return std::stoll(text);
}

// False when the text is no stamp as StampText writes it.
bool ParseStamp(const std::string& text, Stamp& out) {
  out.reset();
  if (text == "-") return true;
  const auto colon = text.find(':');
  if (colon == std::string::npos || text.size() - colon - 1 != 64) return false;
  files::ContentStamp s;
  s.size = NumberText(text.substr(0, colon));
  if (s.size < 0) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (std::size_t i = 0; i < s.hash.size(); ++i) {
    const int hi = digit(text[colon + 1 + 2 * i]), lo = digit(text[colon + 2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    s.hash[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = s;
  return true;
}

// A name Commit writes a file under: one plain, visible name directly in
// the folder.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 255 || name[0] == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '/' || c == '\\';
  });
}

// The hidden name beside a target that a process of that id writes.
std::string HiddenName(const std::string& target, const char* tag, const std::string& pid) {
  return "." + target + tag + pid;
}

// Paths are kept relative to the folder, so a record still fits a folder
// that was moved or renamed.
std::string Relative(const std::string& dir, const std::string& path) {
  const std::string prefix = files::WithSlash(dir);
  return !dir.empty() && path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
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

// The record only as this program writes it: a plain file of bounded size,
// every target a plain name in the folder (a plain file or missing), every
// staged and set-aside name exactly the hidden name Commit gives it, each
// target once. Nullopt for anything else: such a record is not acted on.
std::optional<Record> TrustedRecord(const std::string& dir, const std::string& path) {
  const auto size = exact::FileExists(path) ? files::FileSize(path) : std::nullopt;
  if (!size || *size <= 0 || static_cast<std::size_t>(*size) > kRecordMaxBytes) return std::nullopt;
  const auto data = files::ReadFile(path);
  if (!data || data->empty() || data->size() > kRecordMaxBytes || data->back() != '\n') return std::nullopt;
  const std::vector<std::string> lines = Split(std::string(data->begin(), data->end() - 1), '\n');
  if (lines.size() < 3 || lines.size() - 2 > kRecordMaxFiles || lines[0] != kRecordHead ||
      lines[1].rfind("pid ", 0) != 0)
    return std::nullopt;
  const std::string pid = lines[1].substr(4);
  Record r;
  r.pid = static_cast<long>(NumberText(pid));
  if (r.pid <= 0 || pid.size() > 10) return std::nullopt;
  std::set<std::string> targets;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto f = Split(lines[i], '\t');
    if (f.size() != 6 || (f[0] != "W" && f[0] != "R")) return std::nullopt;
    const bool written = f[0] == "W";
    if (!PlainName(f[1]) || !targets.insert(f[1]).second ||
        f[2] != (written ? HiddenName(f[1], kStagedTag, pid) : "") || f[3] != HiddenName(f[1], kAsideTag, pid))
      return std::nullopt;
    Swap s;
    s.name = f[1];
    s.target = files::Join(dir, f[1]);
    s.staged = written ? files::Join(dir, f[2]) : "";
    s.aside = files::Join(dir, f[3]);
    if (!ParseStamp(f[4], s.fresh) || !ParseStamp(f[5], s.old) || s.fresh.has_value() != written)
      return std::nullopt;
    // Nothing but plain files is ever renamed or deleted.
    for (const std::string* p : {&s.target, &s.staged, &s.aside})
      if (!p->empty() && Present(*p) && !exact::FileExists(*p)) return std::nullopt;
    r.swaps.push_back(std::move(s));
  }
  return r;
}

// True while another process of that id runs.
bool OtherProcessRuns(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A hidden temporary's name: "." + target + tag + process id.
struct Temporary {
  const char* tag = nullptr;
  long owner = 0;
};
std::optional<Temporary> TemporaryOf(const std::string& name) {
  if (name.empty() || name[0] != '.') return std::nullopt;
  for (const char* tag : {kStagedTag, kAsideTag, kWriteTag}) {
    const auto at = name.rfind(tag);
    if (at == std::string::npos || at <= 1) continue;
    const std::string digits = name.substr(at + std::char_traits<char>::length(tag));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    return Temporary{tag, std::stol(digits)};
  }
  return std::nullopt;
}

// Hidden temporaries of swaps and writes that ended, while no record names
// them: a write's, and a staged copy (without a record, nothing was renamed
// yet or all is done). A set-aside copy without a record may be the only
// copy of its file, and so may every copy a record put aside names: those
// stay. Locked: no other process swaps files in the folder now.
void RemoveLeftTemporaries(const std::string& dir, bool locked) {
  const auto list = files::ListFiles(dir);
  const bool recordPutAside = std::any_of(list.begin(), list.end(), [](const files::Entry& e) {
    return e.name.rfind(kRefusedName, 0) == 0;
  });
  for (const auto& e : list) {
    const auto t = TemporaryOf(e.name);
    if (!t || t->owner == static_cast<long>(::getpid())) continue;
    const bool ended = !OtherProcessRuns(t->owner);
    const std::string path = files::Join(dir, e.name);
    if (t->tag == kWriteTag && ended)
      exact::DeleteFile(path);
    else if (t->tag == kStagedTag && !recordPutAside && (locked || ended))
      exact::DeleteFile(path);
  }
}

// A target missing while a set-aside copy of its own is there, and no
// record names it (none was left, or it was not trusted): the copy is put
// back under its name, without the record. Both names lie in the folder and
// nothing is written over; a target with copies of more than one swap
// stays as it is. Names put back and names that could not be.
struct PutBack {
  std::vector<std::string> back, failed;
};
PutBack PutBackSetAside(const std::string& dir, bool locked) {
  std::map<std::string, std::vector<std::string>> copies;  // target -> set-aside copies
  for (const auto& e : files::ListFiles(dir)) {
    const auto t = TemporaryOf(e.name);
    if (!t || t->tag != kAsideTag || t->owner == static_cast<long>(::getpid())) continue;
    // Without locks, a running process of that id may be swapping.
    if (!locked && OtherProcessRuns(t->owner)) continue;
    const std::string target = e.name.substr(1, e.name.rfind(kAsideTag) - 1);
    if (PlainName(target) && !Present(files::Join(dir, target))) copies[target].push_back(e.name);
  }
  PutBack out;
  for (const auto& [target, names] : copies) {
    const bool ok = names.size() == 1 &&
                    exact::RenameIfFree(files::Join(dir, names.front()), files::Join(dir, target));
    (ok ? out.back : out.failed).push_back(files::Join(dir, target));
  }
  if (!out.back.empty()) files::SyncFolder(dir);
  return out;
}

std::string PutBackText(const PutBack& p) {
  std::string text;
  for (const auto& path : p.back) text += "\r\r「" + path + "」を、途中で終わった保存の前の内容に戻しました。";
  for (const auto& path : p.failed) text += "\r\r「" + path + "」を、元に戻せませんでした。";
  return text;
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

// The file a step of the settling could not change, if any, and the
// copies the settled swap left that could not be deleted.
struct Settled {
  FileSet::Recovery how = FileSet::Recovery::Cleared;
  std::string failed;
  bool inPlace = false;  // every file settled and on the disk
  std::vector<std::string> stayed;
};

// Deletes a set-aside copy a finished swap left; one that cannot be deleted
// goes under the name of a write's temporary of its process, which is never
// put back and goes once that process ended. True when no copy is left
// under its set-aside name.
bool DropSetAside(const std::string& aside, const std::string& target, const std::string& pid,
                  std::vector<std::string>& stayed) {
  if (exact::DeleteFile(aside)) return true;
  stayed.push_back(aside);
  return exact::RenameFile(aside, files::Join(files::ParentFolder(target), HiddenName(files::FileName(target), kWriteTag, pid)));
}

// What the user is told of copies that stayed.
std::string StayedText(const std::vector<std::string>& stayed) {
  std::string text;
  for (const auto& path : stayed) text += (text.empty() ? "「" : "\r\r「") + path + "」を、削除できませんでした。";
  return text;
}

// Completes or undoes the swap a record names. Only copies that hold the
// bytes the record gives them are renamed or deleted, and a copy of a file
// that is not in place stays; when a step fails every copy stays with the
// record, for the next time.
Settled Settle(const std::string& dir, const std::string& recordPath, const Record& record) {
  struct State {
    Found target;
    bool targetNew = false, targetOld = false, stagedNew = false, asideOld = false;
    bool stagedMoved = false, asideMoved = false;
  };
  std::vector<State> states;
  bool matches = true, allNew = true, allOld = true;
  for (const auto& s : record.swaps) {
    State st{Look(s.target)};
    st.targetNew = s.fresh && st.target.Against(s.fresh) == Holds::That;
    st.targetOld = s.old && st.target.Against(s.old) == Holds::That;
    // A staged or set-aside copy that holds other bytes (cut by a power
    // loss) counts as gone.
    st.stagedNew = s.fresh && Look(s.staged).Against(s.fresh) == Holds::That;
    st.asideOld = s.old && Look(s.aside).Against(s.old) == Holds::That;
    // Each target is at one point of its own swap: old, gone or new.
    matches = matches && (!st.target.exists || st.targetNew || st.targetOld);
    allNew = allNew && (!s.fresh || st.targetNew || st.stagedNew);
    allOld = allOld && (!s.old || st.targetOld || st.asideOld);
    states.push_back(st);
  }
  using Recovery = FileSet::Recovery;
  Settled out;
  out.how = matches && allNew ? Recovery::Forward : matches && allOld ? Recovery::Back : Recovery::Cleared;
  auto step = [&](bool ok, const Swap& s) {
    if (!ok && out.failed.empty()) out.failed = s.name;
    return ok;
  };
  for (std::size_t i = 0; i < states.size(); ++i) {
    const Swap& s = record.swaps[i];
    State& st = states[i];
    if (out.how == Recovery::Forward) {
      if (s.fresh && !st.targetNew)
        st.stagedMoved = step(exact::RenameFile(s.staged, s.target), s);
      else if (!s.fresh && st.target.exists)
        step(exact::DeleteFile(s.target), s);
    } else if (out.how == Recovery::Back) {
      if (s.old && !st.targetOld)
        st.asideMoved = step(exact::RenameFile(s.aside, s.target), s);
      else if (!s.old && st.target.exists)
        step(exact::DeleteFile(s.target), s);
    } else if (!st.target.exists && s.fresh && s.old) {
      // The folder no longer matches the record; a file that is neither
      // old nor new nor rightly gone gets back what a copy proves.
      if (st.asideOld)
        st.asideMoved = step(exact::RenameFile(s.aside, s.target), s);
      else if (st.stagedNew)
        st.stagedMoved = step(exact::RenameFile(s.staged, s.target), s);
    }
  }
  if (!out.failed.empty() || !files::SyncFolder(dir)) return out;
  out.inPlace = true;
  // The copies the swap left go; the record last, once no set-aside copy
  // is left (a staged one left goes with the other temporaries).
  bool ok = true;
  const std::string pid = std::to_string(record.pid);
  for (std::size_t i = 0; i < states.size(); ++i) {
    const Swap& s = record.swaps[i];
    const State& st = states[i];
    if (!exact::FileExists(s.target) && s.fresh && s.old) continue;
    if (st.stagedNew && !st.stagedMoved) exact::DeleteFile(s.staged);
    if (st.asideOld && !st.asideMoved) ok = DropSetAside(s.aside, s.target, pid, out.stayed) && ok;
  }
  if (ok) exact::DeleteFile(recordPath);
  return out;
}

// Folders whose trouble the user was told of: told once until it is over.
std::set<std::string>& Told() {
  static std::set<std::string> told;
  return told;
}

void TellOnce(const std::string& dir, const std::string& text, bool again) {
  if (Told().insert(dir).second || again) Dialogs().Error(text);
}

// Puts a record that is not acted on aside under a name of its own,
// never over another file.
bool PutAside(const std::string& dir, const std::string& recordPath) {
  for (int n = 1; n < 100; ++n) {
    const std::string aside = files::Join(dir, kRefusedName + (n == 1 ? std::string() : std::to_string(n)));
    if (!Present(aside)) return exact::RenameFile(recordPath, aside);
  }
  return false;
}

// Recover with the folder's lock taken (locked false: the file system keeps
// no locks). Again: a trouble told before is told again.
FileSet::Recovery RecoverLocked(const std::string& dir, bool locked, bool again) {
  const std::string recordPath = files::Join(dir, kFileSetRecordName);
  FileSet::Recovery result = FileSet::Recovery::None;
  if (Present(recordPath)) {
    const auto record = TrustedRecord(dir, recordPath);
    if (!record) {
      const bool putAside = PutAside(dir, recordPath);
      const PutBack back = PutBackSetAside(dir, locked);
      const std::string text =
          "「" + dir +
          "」に、途中で終わった保存の記録がありますが、壊れているか、このプログラムが書いたものではないため、"
          "使いませんでした。\r\rこのフォルダーのファイルは、そのままにしてあります。" +
          PutBackText(back);
      // Told once: put aside, it is not read again; a file not put back
      // is told again only by a command that stops on it.
      if (putAside) {
        Dialogs().Error(text);
        if (!back.failed.empty()) Told().insert(dir);
      } else {
        TellOnce(dir, text, again);
      }
      return FileSet::Recovery::Refused;
    }
    // Without locks, a running process of the record's id may be swapping.
    if (!locked && OtherProcessRuns(record->pid)) return FileSet::Recovery::None;
    const Settled settled = Settle(dir, recordPath, *record);
    if (!settled.failed.empty()) {
      TellOnce(dir,
               "途中で終わった保存を、最後まで行えませんでした。\r\r「" + files::Join(dir, settled.failed) +
                   "」を書き込めません。\r\r次に物件を開くときに、もう一度行います。",
               again);
    }
    // Kept when a step failed: its copies are needed.
    if (!settled.inPlace && Present(recordPath)) return FileSet::Recovery::Unfinished;
    if (!settled.stayed.empty()) Dialogs().Error(StayedText(settled.stayed));
    Told().erase(dir);
    // Kept while a copy of the settled swap stays under its set-aside
    // name: the next settling deletes it, nothing puts it back.
    if (Present(recordPath)) return settled.how;
    result = settled.how;
  }
  const PutBack back = PutBackSetAside(dir, locked);
  if (!back.back.empty()) {
    Dialogs().Error(PutBackText(back).substr(2));
    if (back.failed.empty()) Told().erase(dir);
    else Told().insert(dir);
  } else if (!back.failed.empty()) {
    TellOnce(dir, PutBackText(back).substr(2), again);
  }
  RemoveLeftTemporaries(dir, locked);
  return result;
}

// --- holds of this process ---------------------------------------------

using FolderKey = std::pair<dev_t, ino_t>;

std::optional<FolderKey> KeyOf(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderKey{st.st_dev, st.st_ino};
}

struct Held;
std::map<FolderKey, std::weak_ptr<Held>>& Holds() {
  static std::map<FolderKey, std::weak_ptr<Held>> holds;
  return holds;
}

// A folder this process holds; gone from the list with its last holder.
struct Held {
  FolderKey key;
  std::optional<ProcessLock> lock;
  bool write = false;
  bool Locked() const { return lock && lock->Held(); }
  ~Held() { Holds().erase(key); }
};

std::shared_ptr<Held> HeldHere(const std::string& dir) {
  const auto key = KeyOf(dir);
  if (!key) return nullptr;
  const auto it = Holds().find(*key);
  return it == Holds().end() ? nullptr : it->second.lock();
}

std::chrono::milliseconds& WaitLimit() {
  static std::chrono::milliseconds limit{30000};
  return limit;
}

std::function<void()>& WaitHook() {
  static std::function<void()> hook;
  return hook;
}

// The folder's lock within the wait limit; nullopt when another still has it.
std::optional<ProcessLock> LockWithin(const std::string& dir, bool shared) {
  return ProcessLock::OnFolderWithin(dir, shared, WaitLimit(), WaitHook());
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// True when name stands in dir under its own name, as a set-aside or staged
// copy of a swap, or in a trusted record. Nothing is changed.
bool TraceOf(const std::string& dir, const std::string& name) {
  for (const auto& e : files::ListEntries(dir)) {
    if (SameNameIgnoringCase(e.name, name)) return true;
    const auto t = TemporaryOf(e.name);
    if (t && t->tag != kWriteTag && SameNameIgnoringCase(e.name.substr(1, e.name.rfind(t->tag) - 1), name))
      return true;
  }
  const std::string recordPath = files::Join(dir, kFileSetRecordName);
  if (!Present(recordPath)) return false;
  const auto record = TrustedRecord(dir, recordPath);
  return record && std::any_of(record->swaps.begin(), record->swaps.end(),
                               [&](const Swap& s) { return SameNameIgnoringCase(s.name, name); });
}

}  // namespace

FileSet::Recovery FileSet::Recover(const std::string& folder, bool tellAgain) {
  const std::string dir = files::WithoutSlash(files::Resolve(folder));
  if (!files::FolderExists(dir)) return Recovery::None;
  // Held here for reading: it was settled when taken, and nobody swaps.
  if (const auto held = HeldHere(dir)) return held->write ? RecoverLocked(dir, held->Locked(), tellAgain) : Recovery::None;
  // Held: another process swaps files there now.
  const auto lock = ProcessLock::OnFolder(dir, false);
  if (!lock) return Recovery::None;
  return RecoverLocked(dir, lock->Held(), tellAgain);
}

void FileSet::SetWaitLimit(std::chrono::milliseconds limit) { WaitLimit() = limit; }
void FileSet::SetWaitHook(std::function<void()> hook) { WaitHook() = std::move(hook); }

FileSet::Hold FileSet::HoldForReading(const std::string& folder, bool tellAgain, const std::string& mustHold) {
  const std::string dir = files::WithoutSlash(files::Resolve(folder));
  Hold out;
  const auto key = KeyOf(dir);
  if (!key) {
    if (!mustHold.empty()) out.state = Hold::State::Absent;
    return out;
  }
  if (auto held = HeldHere(dir)) {
    out.token_ = held;
    return out;
  }
  // Alone while a record left behind is settled; then shared with other
  // readers. A lock lost between the two (the change is not atomic
  // everywhere), or a record found after it, starts again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto lock = LockWithin(dir, false);
    if (!lock) {
      out.state = Hold::State::Busy;
      return out;
    }
    if (!mustHold.empty() && !TraceOf(dir, mustHold)) {
      out.state = Hold::State::Absent;
      return out;
    }
    out.recovery = RecoverLocked(dir, lock->Held(), tellAgain);
    if (out.recovery == Recovery::Unfinished) {
      out.state = Hold::State::Unfinished;
      return out;
    }
    const std::string recordPath = files::Join(dir, kFileSetRecordName);
    const bool recordLeft = Present(recordPath);
    if (!lock->Share() || (!recordLeft && Present(recordPath))) continue;
    auto held = std::make_shared<Held>();
    held->key = *key;
    held->lock = std::move(lock);
    Holds()[*key] = held;
    out.token_ = held;
    return out;
  }
  out.state = Hold::State::Busy;
  return out;
}

FileSet::Hold FileSet::HoldForWriting(const std::string& folder) {
  const std::string dir = files::WithoutSlash(files::Resolve(folder));
  Hold out;
  const auto key = KeyOf(dir);
  // A folder still to be made: its commit takes the lock.
  if (!key) return out;
  if (auto held = HeldHere(dir)) {
    // A hold for reading here is not made one for writing.
    if (held->write) out.token_ = held;
    else out.state = Hold::State::Busy;
    return out;
  }
  auto lock = LockWithin(dir, false);
  if (!lock) {
    out.state = Hold::State::Busy;
    return out;
  }
  auto held = std::make_shared<Held>();
  held->key = *key;
  held->lock = std::move(lock);
  held->write = true;
  Holds()[*key] = held;
  out.token_ = held;
  return out;
}

std::vector<std::string> FileSet::CutShort(const std::string& folder) {
  const std::string dir = files::WithoutSlash(files::Resolve(folder));
  std::set<std::string> out;
  for (const auto& e : files::ListFiles(dir)) {
    const auto t = TemporaryOf(e.name);
    if (!t || t->tag == kWriteTag) continue;
    const std::string target = e.name.substr(1, e.name.rfind(t->tag) - 1);
    if (PlainName(target) && !Present(files::Join(dir, target))) out.insert(target);
  }
  return {out.begin(), out.end()};
}

namespace {
// What a durable set forces before its first rename.
std::vector<std::string> StagedAndRecord(const std::vector<Swap>& steps, const std::string& recordPath) {
  std::vector<std::string> paths;
  for (const auto& s : steps)
    if (!s.staged.empty()) paths.push_back(s.staged);
  paths.push_back(recordPath);
  return paths;
}
}  // namespace

void FileSet::Commit() {
  const std::string dir = files::WithoutSlash(files::Resolve(folder_));
  // One swap at a time in a folder, none while it is recovered or read
  // under a hold; a hold of this process for writing stands for the lock.
  const auto held = HeldHere(dir);
  std::optional<ProcessLock> lock;
  if (!held || !held->write) {
    // A hold of this process for reading would keep it waiting on itself.
    if (!held) lock = LockWithin(dir, false);
    if (!lock) throw FolderBusy("「" + dir + "」は、他のプログラムが保存中か読込中です。");
  }
  const bool locked = held && held->write ? held->Locked() : lock->Held();
  std::vector<Swap> steps;
  auto discardStaged = [&] {
    for (const auto& s : steps)
      if (!s.staged.empty()) exact::DeleteFile(s.staged);
  };
  auto fail = [&](const std::string& name) {
    discardStaged();
    throw std::runtime_error("「" + name + "」を書き込めません。");
  };
  const std::string recordPath = files::Join(dir, kFileSetRecordName);
  // A swap cut short is settled before anything is written over it.
  if (Present(recordPath)) {
    RecoverLocked(dir, locked, false);
    // One that could not be settled keeps its record and copies.
    if (Present(recordPath) && !entries_.empty()) fail(entries_.front().name);
  }
  // A file named twice takes what it was given last. Targets are resolved
  // once; the hidden names beside them need no resolving.
  std::set<std::string> named;
  std::vector<std::pair<const Entry*, std::string>> last;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    std::string target = files::Resolve(files::Join(folder_, it->name));
    if (named.insert(target).second) last.emplace_back(&*it, std::move(target));
  }
  std::reverse(last.begin(), last.end());
  for (auto& [entry, target] : last) {
    const Entry& e = *entry;
    Swap s;
    s.name = e.name;
    s.target = std::move(target);
    // Only what a record read back is trusted with.
    if (!PlainName(Relative(dir, s.target))) fail(e.name);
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
    // The record names the old and new bytes of every file before anything
    // is renamed, so a swap cut short can be completed or undone.
    if (!e.remove) {
      const Bytes& data = e.data ? *e.data : *copied;
      steps.back().fresh = files::StampOf(data);
      if (!exact::WriteTemporary(s.staged, data) || (mtime && !files::SetModificationTime(s.staged, *mtime)))
        fail(e.name);
    }
    if (exact::FileExists(s.target) && !(steps.back().old = files::StampOf(s.target))) fail(e.name);
  }
  if (steps.empty()) return;
  const std::string recordText = EncodeRecord(dir, steps);
  if (recordText.size() > kRecordMaxBytes || steps.size() > kRecordMaxFiles) fail(steps.front().name);
  // Durable: the staged files and the record reach the disk together, before
  // the first rename.
  if (!exact::WriteFileAtomic(recordPath, std::string_view(recordText)) ||
      (durable_ && !files::SyncFilesOfFolder(dir, StagedAndRecord(steps, recordPath), newFolder_))) {
    exact::DeleteFile(recordPath);
    fail(steps.front().name);
  }
  // Old files aside, new ones in; on a failure everything goes back.
  std::vector<bool> movedAside(steps.size(), false), placed(steps.size(), false);
  auto undo = [&](std::size_t upTo, const std::string& name) {
    bool undone = true;
    for (std::size_t j = upTo; j-- > 0;) {
      if (movedAside[j])
        undone = exact::RenameFile(steps[j].aside, steps[j].target) && undone;
      else if (placed[j])
        undone = exact::DeleteFile(steps[j].target) && undone;
    }
    discardStaged();
    if (durable_) files::SyncFolder(dir);
    // Left when undoing failed too: the next open settles the folder.
    if (undone) exact::DeleteFile(recordPath);
    throw std::runtime_error("「" + name + "」を書き込めません。");
  };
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
    if (!ok) undo(i + 1, s.name);
  }
  // A durable set is in place only once the folder says so on the disk.
  if (durable_ && !files::SyncFolder(dir)) undo(steps.size(), steps.front().name);
  // The record goes once no old file is left under its set-aside name:
  // else the next settling finishes the clean-up instead of undoing it.
  std::vector<std::string> stayed;
  bool cleared = true;
  const std::string pid = std::to_string(::getpid());
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (movedAside[i]) cleared = DropSetAside(steps[i].aside, steps[i].target, pid, stayed) && cleared;
  if (cleared) exact::DeleteFile(recordPath);
  entries_.clear();
  if (!stayed.empty()) Dialogs().Error(StayedText(stayed));
}

}  // namespace mirn
