#include "platform/file_set.h"

#include <stdexcept>
#include <unistd.h>

#include "platform/files.h"

namespace mirn {

namespace {

// A hidden name beside the target: plain-file listings never see it.
std::string Beside(const std::string& target, const std::string& tag) {
  return files::Join(files::ParentFolder(target), "." + files::FileName(target) + tag + std::to_string(::getpid()));
}

}  // namespace

void FileSet::Commit() {
  // Targets are resolved once; the hidden names beside them need no resolving.
  namespace exact = files::resolved;
  struct Step {
    std::string name, target, staged, backup;
    bool write = false;
    bool movedAside = false;
    bool placed = false;
  };
  std::vector<Step> steps;
  auto discardStaged = [&] {
    for (const auto& s : steps)
      if (s.write) exact::DeleteFile(s.staged);
  };
  for (const auto& e : entries_) {
    Step s;
    s.name = e.name;
    s.target = files::Resolve(files::Join(folder_, e.name));
    s.backup = Beside(s.target, ".~old");
    s.write = !e.remove;
    if (s.write) s.staged = Beside(s.target, ".~set");
    // A copy keeps its source's bytes and modification time.
    std::optional<Bytes> copied;
    std::optional<std::int64_t> mtime;
    if (s.write && !e.data) {
      copied = files::ReadFile(e.source);
      mtime = files::ModificationTime(e.source);
      if (!copied) {
        discardStaged();
        throw std::runtime_error("「" + files::FileName(e.source) + "」を読み込めません。");
      }
    }
    steps.push_back(s);
    if (s.write && (!exact::WriteFileAtomic(s.staged, e.data ? *e.data : *copied) ||
                    (mtime && !files::SetModificationTime(s.staged, *mtime)))) {
      discardStaged();
      throw std::runtime_error("「" + e.name + "」を書き込めません。");
    }
  }
  // Old files aside, new ones in; on a failure everything goes back.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step& s = steps[i];
    bool ok = true;
    if (exact::FileExists(s.target)) {
      ok = exact::RenameFile(s.target, s.backup);
      s.movedAside = ok;
    }
    if (ok && s.write) {
      ok = exact::RenameFile(s.staged, s.target);
      s.placed = ok;
    }
    if (!ok) {
      for (std::size_t j = i + 1; j-- > 0;) {
        Step& done = steps[j];
        if (done.movedAside)
          exact::RenameFile(done.backup, done.target);
        else if (done.placed)
          exact::DeleteFile(done.target);
      }
      discardStaged();
      throw std::runtime_error("「" + s.name + "」を書き込めません。");
    }
  }
  for (const auto& s : steps)
    if (s.movedAside) exact::DeleteFile(s.backup);
  entries_.clear();
}

}  // namespace mirn
